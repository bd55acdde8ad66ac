/*
 * Lists one descriptor group in a table and steps in and out of nested sequences. The selector
 * decides which group is current, the frame maps a row number to a descriptor according to its
 * mode, and the model asks the frame for cell text when the view paints, so no row text is stored.
 * The model does store a row count, which Refresh brings back in line with the group; navigation
 * therefore moves the selector first and refreshes afterwards. The configuration dialog reuses the
 * frame on the service's shared message, limited to configurable members.
 */
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"

#include "foundation/ui/foundation_form_design.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "bufr/ui/wmobufr_descriptor_display_vcl.h"
#include "bufr/wmobufr_messaging.h"
#include "foundation/ui/foundation_ui_text.h"

QVariant CDescriptorGroupModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(index.column() == 0 || index.column() == 7 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                         : Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  // The stored row count can outlive the group it was taken from until the next Refresh.
  // GetMemberAt gives null when no group is current, and the cell is then left blank.
  CDescriptorPtr descriptor = frame.GetMemberAt(static_cast<std::uint32_t>(index.row()));
  return descriptor ? frame.CellText(*descriptor, index.column()) : QString();
}

QVariant CDescriptorGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kCaptions[] = {"Name", "F", "X", "Y", "Units", "Bits", "Value", "Bit Image"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 7) return {};
  return QString(kCaptions[section]);
}

// A model reset makes the view drop its selection and current row, so Refresh calls this only when
// the count differs.
void CDescriptorGroupModel::SetRowCount(int count) {
  beginResetModel();
  rows = count;
  endResetModel();
}

// Makes the view read the rows again without losing the selection. The range is clamped to
// existing rows: with 10 rows, a request for 8 to 14 repaints 8 and 9, and one for 12 to 14 does
// nothing. Callers can therefore pass a row number taken before the list shrank.
void CDescriptorGroupModel::RepaintRows(int first, int last) {
  if (rows == 0) return;
  first = std::max(0, first);
  last = std::min(rows - 1, last);
  if (first <= last) emit dataChanged(index(first, 0), index(last, 7));
}

TDescriptorGroupFrame::TDescriptorGroupFrame(CDescriptorGroupSelector* selector, QWidget* parent)
    : QWidget(parent), selector(selector), image(512) {
  bits.reserve(512);
  PanelUpper = new QWidget(this);
  PanelUpper->setFixedHeight(30);
  ButtonNavigateUp = new QPushButton("Navigate Up", PanelUpper);
  LabelDescriptor = new QLabel(PanelUpper);
  auto* upper = new QHBoxLayout(PanelUpper);
  upper->setContentsMargins(0, 0, 0, 0);
  upper->addWidget(ButtonNavigateUp);
  upper->addWidget(LabelDescriptor, 1);
  ListView = new QTableView(this);
  model = new CDescriptorGroupModel(*this, ListView);
  ListView->setModel(model);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->verticalHeader()->hide();
  ListView->setShowGrid(false);
  ListView->setWordWrap(false);
  ListView->verticalHeader()->setDefaultSectionSize(ListView->fontMetrics().height() + 4);
  // "Bits" keeps the list's default width; the style's least width would widen "F" past its 25.
  ListView->horizontalHeader()->setMinimumSectionSize(1);
  const int widths[] = {250, 25, 35, 35, 125, ListView->horizontalHeader()->defaultSectionSize(), 125, 200};
  for (int c = 0; c < 8; ++c) ListView->setColumnWidth(c, widths[c]);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PanelUpper);
  layout->addWidget(ListView, 1);
  connect(ButtonNavigateUp, &QPushButton::clicked, this, [this] { NavigateUp(); });
  connect(ListView, &QTableView::doubleClicked, this, [this](const QModelIndex&) { ShowSelected(); });
}

// Must follow the same mode as GetMemberAt, because rows 0 to count - 1 are handed to that method
// as indices.
std::uint32_t TDescriptorGroupFrame::GetMemberCount() {
  CDescriptorGroup* group = selector ? selector->GetCurrentGroup() : nullptr;
  if (!group) return 0;
  return mode == Mode::AllMembers ? group->GetCount() : group->GetConfigurableCount();
}

CDescriptorPtr TDescriptorGroupFrame::GetMemberAt(std::uint32_t row) {
  CDescriptorGroup* group = selector ? selector->GetCurrentGroup() : nullptr;
  if (!group) return nullptr;
  return mode == Mode::AllMembers ? group->GetAt(row) : group->GetConfigurableAt(row);
}

QString TDescriptorGroupFrame::CellText(const CDescriptor& d, int column) {
  // A value of -1 gives a blank cell; others are padded with zeros to the given digits, so 5
  // becomes "5" for F, "05" for X and "005" for Y.
  auto number = [](std::int32_t value, int digits) {
    return value == -1 ? QString() : QString("%1").arg(value, digits, 10, QChar('0'));
  };
  switch (column) {
    case 0: return ToQString(d.GetName());
    case 1: return number(d.GetF(), 1);
    case 2: return number(d.GetX(), 2);
    case 3: return number(d.GetY(), 3);
    case 4: return ToQString(d.GetUnits());
    case 5: return QString::number(d.GetWidth());
    case 6: return ToQString(d.GetValueText());
    case 7:
      if (d.IsSequence()) return "(sequence)";
      // The image and the bit string are members shared by all rows and still hold the row painted
      // last, so both are emptied before this descriptor is written. The result is copied into a
      // QString, which later rows cannot change.
      image.Clear();
      d.Encode(image);
      bits.clear();
      image.GetBitText(bits);
      return QString::fromStdString(bits);
  }
  return {};
}

void TDescriptorGroupFrame::Refresh() {
  const std::uint32_t count = GetMemberCount();
  // A different count needs a reset. With an equal count only the rows in view are repainted,
  // which keeps the selection and scroll position; rows outside the view are read when they scroll
  // in. For example, a 300 pixel viewport with 20 pixel rows and top row 4 repaints rows 4 to 20,
  // the extra one covering partly visible rows.
  if (model->rowCount() != static_cast<int>(count)) {
    model->SetRowCount(static_cast<int>(count));
  } else if (count != 0) {
    const int top = std::max(0, ListView->rowAt(0));
    const int visible = ListView->viewport()->height() / std::max(1, ListView->verticalHeader()->defaultSectionSize());
    model->RepaintRows(top, top + visible + 1);
  }
  LabelDescriptor->setText(selector ? ToQString(selector->GetPathText()) : QString());
  ButtonNavigateUp->setEnabled(selector && selector->GetDepth() != 0);
}

CDescriptorPtr TDescriptorGroupFrame::Selected() {
  const QModelIndex current = ListView->currentIndex();
  // Qt can keep a current index after its row has been deselected, so the row must also be
  // selected to count.
  if (!current.isValid() || !ListView->selectionModel()->isRowSelected(current.row(), QModelIndex())) return nullptr;
  return GetMemberAt(static_cast<std::uint32_t>(current.row()));
}

void TDescriptorGroupFrame::ShowSelected() {
  CDescriptorPtr descriptor = Selected();
  if (!descriptor) return;
  // The row is noted before Show, since stepping into a sequence refreshes the list and may reset
  // the current index.
  const int row = ListView->currentIndex().row();
  CVCLDescriptorDisplay display(this);
  descriptor->Show(display);
  model->RepaintRows(row, row);
}

void TDescriptorGroupFrame::ShowSelectedSpecial() {
  CDescriptorPtr descriptor = Selected();
  if (!descriptor) return;
  const int row = ListView->currentIndex().row();
  CVCLDescriptorDisplay display(this);
  descriptor->ShowSpecial(display);
  model->RepaintRows(row, row);
}

bool TDescriptorGroupFrame::SelectedHasSpecialDisplay() {
  CDescriptorPtr descriptor = Selected();
  return descriptor && descriptor->HasSpecialDisplay();
}

void TDescriptorGroupFrame::NavigateInto(DescriptorId serialId) {
  if (selector) selector->Push(serialId);
  Refresh();
}

void TDescriptorGroupFrame::NavigateUp() {
  if (selector) selector->Pop();
  Refresh();
}

TWMOBUFRConfigurationForm::TWMOBUFRConfigurationForm(CWMOBUFRMessaging& service, QWidget* parent)
    : QDialog(parent), selector(std::make_unique<CDescriptorGroupSelectorBasic>(service.GetSharedMessage())) {
  setWindowTitle("WMO BUFR Descriptor Configuration");
  LabelCaption = new QLabel("Default values can be given to the descriptors listed below.", this);
  QFont bold = LabelCaption->font();
  bold.setBold(true);
  LabelCaption->setFont(bold);
  Frame = new TDescriptorGroupFrame(selector.get(), this);
  ButtonClose = new QPushButton("Close", this);
  ButtonClose->setFixedSize(75, 25);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  // The frame fills the client width less 5 on each side, from 25 down to 30 above "Close".
  FormDesign::Place(LabelCaption, 5, 5, LabelCaption->sizeHint().width(), LabelCaption->sizeHint().height());
  FormDesign::Place(ButtonClose, 711, 372, 75, 25);
  FormDesign::Place(Frame, 5, 25, 794 - 10, 372 - 30);
  // Choosing the mode does not touch the list; the Refresh after it fetches the matching row
  // count.
  Frame->ShowConfigurableMembers();
  Frame->Refresh();
  FormDesign::ApplyFormDesign(this, {font(), FormDesign::Border::Dialog, FormDesign::CloseButton,
                                     QSize(794, 405), FormDesign::Position::ScreenCentre});
}

TWMOBUFRConfigurationForm::~TWMOBUFRConfigurationForm() {
  // Members are destroyed before QWidget deletes its children, so without this the frame would
  // briefly outlive the selector it points to. Deleting a child also removes it from its parent,
  // so it is not deleted twice.
  delete Frame;
  Frame = nullptr;
}
