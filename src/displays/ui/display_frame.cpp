#include "displays/ui/display_frame.h"

#include <QVBoxLayout>

#include "foundation/ui/foundation_ui_text.h"

TDisplayContainerFrame::TDisplayContainerFrame(CDisplay* display, CDataSetManager* manager, QWidget* parent)
    : TSystemElementFrame(display, parent), display(display), manager(manager) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter = new QSplitter(Qt::Vertical, this);
  viewArea = new QWidget(Splitter);
  auto* viewLayout = new QVBoxLayout(viewArea);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  ListView = new QTreeWidget(Splitter);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setHeaderLabels({QStringLiteral("Name")});
  Splitter->addWidget(viewArea);
  Splitter->addWidget(ListView);
  Splitter->setStretchFactor(0, 1);
  Splitter->setSizes({400, 97});
  layout->addWidget(Splitter);
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    if (!selected.isEmpty() && viewFrame) this->display->SetCurrentDataSet(RowId(selected.front()));
  });
  FillList();
}

TDisplayContainerFrame::~TDisplayContainerFrame() {
  ListView->clear();
  delete viewFrame;
  viewFrame = nullptr;
}

void TDisplayContainerFrame::SetDisplayFrame(TDisplayFrame* frame) {
  if (viewFrame || !frame) return;
  viewFrame = frame;
  frame->setParent(viewArea);
  viewArea->layout()->addWidget(frame);
  frame->show();
}

int TDisplayContainerFrame::RowId(const QTreeWidgetItem* row) { return row ? row->data(0, Qt::UserRole).toInt() : -1; }

QTreeWidgetItem* TDisplayContainerFrame::FindRow(int id) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    if (RowId(ListView->topLevelItem(i)) == id) return ListView->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TDisplayContainerFrame::AddRow(CDataSet* dataSet) {
  auto* row = new QTreeWidgetItem(ListView);
  row->setData(0, Qt::UserRole, dataSet->GetId());
  SetDataSetItem(row, dataSet);
  return row;
}

void TDisplayContainerFrame::FillList() {
  ListView->clear();
  if (!manager) return;
  for (unsigned i = 0; i < manager->GetDataSetCount(); ++i)
    if (CDataSet* dataSet = manager->GetDataSetAt(i)) AddRow(dataSet);
}

void TDisplayContainerFrame::SetDataSetItem(QTreeWidgetItem* row, CDataSet* dataSet) {
  row->setText(0, ToQString(dataSet->GetName()));
}

void TDisplayContainerFrame::OnNewData() {
  if (viewFrame) viewFrame->ShowNewRecords();
}

void TDisplayContainerFrame::Refresh() {
  if (viewFrame) viewFrame->RefreshAll();
}

void TDisplayContainerFrame::OnDataSetAdded(int id) {
  CDataSet* dataSet = manager ? manager->GetDataSetById(id) : nullptr;
  if (!dataSet) return;
  QTreeWidgetItem* row = FindRow(id);
  if (!row) row = AddRow(dataSet);
  if (ListView->selectedItems().isEmpty()) row->setSelected(true);
}

void TDisplayContainerFrame::OnDataSetRemoved(int id) { delete FindRow(id); }

void TDisplayContainerFrame::OnDataSetUpdated(int id) {
  if (viewFrame) viewFrame->OnDataSetUpdated(id);
  CDataSet* dataSet = manager ? manager->GetDataSetById(id) : nullptr;
  if (QTreeWidgetItem* row = FindRow(id); row && dataSet) UpdateDataSetItem(row, dataSet);
}

void TDisplayContainerFrame::OnDataSetChanged(int id) {
  if (viewFrame) viewFrame->OnDataSetChanged(id);
  CDataSet* dataSet = manager ? manager->GetDataSetById(id) : nullptr;
  if (QTreeWidgetItem* row = FindRow(id); row && dataSet) SetDataSetItem(row, dataSet);
}

void TDisplayContainerFrame::OnCurrentDataSetChanged(int id) {
  if (viewFrame) viewFrame->SetCurrentDataSet(id);
  // The row of the data set shown in front is the selected one, however it became current.
  QTreeWidgetItem* row = FindRow(id);
  if (row && !row->isSelected()) {
    ListView->clearSelection();
    ListView->setCurrentItem(row);
    row->setSelected(true);
  }
}
