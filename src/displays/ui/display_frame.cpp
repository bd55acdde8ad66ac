/*
 * Puts a display's view above a list of its data sets and keeps the two in step. View frames share
 * one off-screen picture, counted by their constructor and destructor. In the container, calls
 * that name a data set find its list row by the id stored in column 0, pass the event to the view
 * and rewrite the row. User selections and check marks travel the other way, through the list's
 * signals to the display. The filling flag marks changes made by the code itself, so that the
 * signal handlers ignore them.
 */
#include "displays/ui/display_frame.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

#include "dataset/data_set.h"
#include "displays/ui/display_qt_canvas.h"
#include "foundation/ui/foundation_form_design.h"

QImage* TDisplayFrame::sSharedBitmap = nullptr;
int TDisplayFrame::sFrameCount = 0;

QPoint GetCursorPositionInPaintBox(const QWidget& frame, const QWidget& paintBox) {
  return ScreenToPaintBox(QCursor::pos(), frame, paintBox);
}

QPoint ScreenToPaintBox(const QPoint& screen, const QWidget& frame, const QWidget& paintBox) {
  // The paint box must lie inside the frame, directly or deeper, for mapTo to work. With the frame
  // at screen (100, 50) and the box at (10, 20) in it, screen point (130, 90) becomes (30, 40) in
  // the frame and (20, 20) in the box.
  return frame.mapFromGlobal(screen) - paintBox.mapTo(&frame, QPoint(0, 0));
}

TDisplayFrame::TDisplayFrame(QWidget* parent) : QWidget(parent) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(11), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(647, 606)});
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
  setPalette(colours);
  setAutoFillBackground(true);
  // Only the first frame allocates the picture, so the count is raised after this test. Without a
  // primary screen it is 1024 by 768.
  if (sFrameCount == 0) {
    QSize size(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->size();
    sSharedBitmap = new QImage(size, QImage::Format_RGB32);
  }
  ++sFrameCount;
  mDrawingEnabled = true;
}

TDisplayFrame::~TDisplayFrame() {
  // Clearing the pointer lets a frame made later start again from a count of zero with a new
  // picture.
  if (--sFrameCount == 0) {
    delete sSharedBitmap;
    sSharedBitmap = nullptr;
  }
}

QImage* TDisplayFrame::GetSharedBitmap() { return sSharedBitmap; }

TDisplayContainerFrame::TDisplayContainerFrame(CDisplay* display, CDataSetManager* manager, QWidget* parent)
    : TSystemElementFrame(display, parent), mDisplay(display), mDataSetManager(manager) {
  resize(808, 729);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setHandleWidth(5);
  layout->addWidget(Splitter);
  ListView = new QTreeWidget(Splitter);
  QFont listFont(QStringLiteral("Tahoma"));
  listFont.setPixelSize(13);
  ListView->setFont(listFont);
  ListView->setColumnCount(1);
  ListView->setHeaderLabels({QStringLiteral("Name")});
  ListView->setColumnWidth(0, 100);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setMinimumHeight(40);
  Splitter->addWidget(ListView);
  Splitter->setSizes({729 - 157 - 5, 157});
  // Clearing the selection also raises this signal, and the empty case is dropped here, so the
  // display keeps its current data set.
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    const auto selected = ListView->selectedItems();
    if (!selected.isEmpty()) ListViewSelectItem(selected.first(), true);
  });
  // Qt raises itemChanged for text and flags as well as check marks, hence the tests: no filling
  // in progress, check boxes in use, and column 0, which holds them.
  connect(ListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
    if (!filling && checkBoxes && column == 0) ListViewItemChecked(row);
  });
}

TDisplayContainerFrame::~TDisplayContainerFrame() {
  // Emptying the list must not reach the handlers while the window is being torn down.
  filling = true;
  ListView->blockSignals(true);
  ListView->clear();
  if (mDisplayFrame) {
    auto* widget = dynamic_cast<QWidget*>(mDisplayFrame);
    // The member is cleared before the view is deleted, so nothing run during the deletion can
    // reach the view through it. The display is told last, once the view is gone.
    mDisplayFrame = nullptr;
    if (widget) {
      widget->setParent(nullptr);
      delete widget;
    }
  }
  if (mDisplay) mDisplay->DetachViewControl();
}

void TDisplayContainerFrame::OnNewData() {
  if (mDisplayFrame) mDisplayFrame->ShowNewRecords();
}

void TDisplayContainerFrame::Refresh() {
  if (mDisplayFrame) mDisplayFrame->RefreshAll();
}

void TDisplayContainerFrame::SetDisplayFrame(CDisplayViewFrame* frame) {
  // The first view stays for the life of the window; a second one is ignored, and so is a frame
  // that is not a widget.
  if (mDisplayFrame || !frame) return;
  auto* widget = dynamic_cast<QWidget*>(frame);
  if (!widget) return;
  mDisplayFrame = frame;
  auto* view = dynamic_cast<TDisplayFrame*>(frame);
  // Drawing is off while the splitter takes the view in and resizes it, and comes back on once the
  // sizes are set.
  if (view) view->DisableDrawing();
  Splitter->insertWidget(0, widget);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 0);
  // The list gets 157 pixels, the handle 5 and the view the rest: 567 at a height of 729. The
  // stretch factors then give later growth to the view.
  Splitter->setSizes({height() - 157 - 5, 157});
  if (view) view->EnableDrawing();
}

void TDisplayContainerFrame::EnableDataSetCheckBoxes() {
  checkBoxes = true;
  // Without the flag, each new check mark would call ShowDataSet through itemChanged. Rows added
  // later get their box in NewRow.
  filling = true;
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView->topLevelItem(i);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
  }
  filling = false;
}

int TDisplayContainerFrame::RowId(const QTreeWidgetItem* row) {
  return row ? row->data(0, Qt::UserRole).toInt() : CDisplay::kNoDataSet;
}

QTreeWidgetItem* TDisplayContainerFrame::RowOf(int id) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i)
    if (RowId(ListView->topLevelItem(i)) == id) return ListView->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TDisplayContainerFrame::NewRow(int id) {
  // Constructing the row with the list as parent appends it. Both callers set filling first, so
  // the check mark set below does not reach the display.
  auto* row = new QTreeWidgetItem(ListView);
  row->setData(0, Qt::UserRole, id);
  if (checkBoxes) {
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Checked);
  }
  return row;
}

void TDisplayContainerFrame::SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) {
  row->setText(0, CanvasText(dataSet.GetName()));
}

void TDisplayContainerFrame::LoadDataSets() {
  filling = true;
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  // The selection is remembered by position, and before any row is deleted, since the selected row
  // may be among those removed.
  const int previous = selected.isEmpty() ? -1 : ListView->indexOfTopLevelItem(selected.first());
  const int count = mDataSetManager ? static_cast<int>(mDataSetManager->GetDataSetCount()) : 0;
  while (ListView->topLevelItemCount() < count) NewRow(-1);
  while (ListView->topLevelItemCount() > count) delete ListView->topLevelItem(ListView->topLevelItemCount() - 1);
  for (int i = 0; i < count; ++i) {
    CDataSet* dataSet = mDataSetManager->GetDataSetAt(static_cast<unsigned>(i));
    // An empty slot keeps its row with the id it already had, so that row positions still match
    // the manager's.
    if (!dataSet) continue;
    QTreeWidgetItem* row = ListView->topLevelItem(i);
    row->setData(0, Qt::UserRole, dataSet->GetId());
    if (checkBoxes) row->setCheckState(0, Qt::Checked);
    SetDataSetItem(row, *dataSet);
  }
  int select = -1;
  // The old position is kept where it still exists. With 3 data sets, position 1 stays 1, position
  // 4 becomes 2, and no earlier selection gives 0; with no data sets nothing is selected.
  if (count > 0) select = previous < 0 ? 0 : (previous < count ? previous : count - 1);
  ListView->clearSelection();
  if (select >= 0) {
    QTreeWidgetItem* row = ListView->topLevelItem(select);
    ListView->setCurrentItem(row);
    row->setSelected(true);
  }
  filling = false;
  if (select >= 0) {
    const int id = ListView->topLevelItem(select)->data(0, Qt::UserRole).toInt();
    // The selection made above was ignored because of filling, so the display is told here
    // directly, once.
    mDisplay->SetCurrentDataSet(id);
    mLastSelectedId = id;
  }
}

void TDisplayContainerFrame::SelectDataSet(int id) {
  if (mDisplayFrame) mDisplayFrame->SelectDataSet(id);
}

bool TDisplayContainerFrame::RefreshDataSetItem(int id) {
  QTreeWidgetItem* row = RowOf(id);
  if (!row) return false;
  if (mDisplayFrame) mDisplayFrame->SelectDataSet(id);
  CDataSet* dataSet = mDataSetManager ? mDataSetManager->GetDataSetById(id) : nullptr;
  if (!dataSet) return false;
  SetDataSetItem(row, *dataSet);
  return true;
}

void TDisplayContainerFrame::AddDataSet(int id) {
  CDataSet* dataSet = mDataSetManager ? mDataSetManager->GetDataSetById(id) : nullptr;
  if (!dataSet) return;
  filling = true;
  QTreeWidgetItem* row = RowOf(id);
  // An id that already has a row reuses it, so adding it twice does not duplicate it.
  if (!row) row = NewRow(id);
  SetDataSetItem(row, *dataSet);
  filling = false;
  // Filling is already off, so selecting the row runs the normal handler and, when a view is
  // present, makes this data set the current one.
  if (ListView->selectedItems().isEmpty()) {
    ListView->setCurrentItem(row);
    row->setSelected(true);
  }
}

void TDisplayContainerFrame::RemoveDataSet(int id) {
  // Deleting the selected row can move the selection; the flag keeps that from changing the
  // display's current data set. An id without a row deletes null, which does nothing.
  filling = true;
  delete RowOf(id);
  filling = false;
}

void TDisplayContainerFrame::OnDataSetUpdated(int id) {
  QTreeWidgetItem* row = RowOf(id);
  if (!row) return;
  // The view hears of the update before the row is rewritten, and only for a data set that has a
  // row. Subclasses can make this rewrite differ from the one in OnDataSetChanged.
  if (mDisplayFrame) mDisplayFrame->OnDataSetUpdated(id);
  if (CDataSet* dataSet = mDataSetManager ? mDataSetManager->GetDataSetById(id) : nullptr) {
    filling = true;
    UpdateDataSetItem(row, *dataSet);
    filling = false;
  }
}

void TDisplayContainerFrame::OnDataSetChanged(int id) {
  QTreeWidgetItem* row = RowOf(id);
  if (!row) return;
  if (mDisplayFrame) mDisplayFrame->OnDataSetChanged(id);
  if (CDataSet* dataSet = mDataSetManager ? mDataSetManager->GetDataSetById(id) : nullptr) {
    filling = true;
    SetDataSetItem(row, *dataSet);
    filling = false;
  }
}

void TDisplayContainerFrame::ListViewSelectItem(QTreeWidgetItem* row, bool selected) {
  if (filling || !selected || !mDisplayFrame || !row) return;
  const int id = row->data(0, Qt::UserRole).toInt();
  // A selection of the id handled last is dropped once, and the reset to -1 lets the next one
  // through. After 7 was made current, selecting 7 does nothing, and selecting 7 again calls
  // SetCurrentDataSet(7).
  if (id == mLastSelectedId) {
    mLastSelectedId = -1;
    return;
  }
  mDisplay->SetCurrentDataSet(id);
  mLastSelectedId = id;
}

void TDisplayContainerFrame::ListViewItemChecked(QTreeWidgetItem* row) {
  const int id = row->data(0, Qt::UserRole).toInt();
  if (row->checkState(0) == Qt::Checked)
    mDisplay->ShowDataSet(id);
  else
    mDisplay->HideDataSet(id);
}
