/*
 * Builds the list widget with its column of command buttons, and two modal dialogs that can show
 * it. The buttons and a double click on a row carry out nothing themselves: they call the callback
 * objects, which then change the rows through SetRow, RemoveRow, SelectId and SortRows. A row is
 * tied to its element by the id kept under Qt::UserRole in column 0, so its caption and position
 * may change freely. The dialogs borrow a frame: they make it their child on construction and let
 * go of it on destruction.
 */
#include "framework/ui/system_component_frame.h"

#include <QKeyEvent>
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

// The callbacks pointer is kept but not owned, so its object must be alive whenever a button can
// be clicked.
TSystemComponentFrame::TSystemComponentFrame(CSystemComponentFrame* callbacks, QWidget* parent)
    : QWidget(parent), callbacks(callbacks) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(700, 162)});
  ListView = new QTreeWidget(this);
  ListView->setGeometry(10, 10, 555, 145);
  ListView->setColumnCount(1);
  ListView->setHeaderLabels({QStringLiteral("Name")});
  ListView->setColumnWidth(0, 150);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ButtonAdd = MakeButton("Add...", 10);
  ButtonRemove = MakeButton("Remove", 40);
  ButtonConfigure = MakeButton("Configure...", 70);
  ButtonRename = MakeButton("Rename", 100);
  ButtonSetDefault = MakeButton("Make Default Item", 130);
  anchoredRight = {ButtonAdd, ButtonRemove, ButtonConfigure, ButtonRename, ButtonSetDefault};
  // The parameter hides the member of the same name, and the lambda captures only this; hence
  // this->callbacks.
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { this->callbacks->OnAdd(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { this->callbacks->OnRemove(); });
  connect(ButtonConfigure, &QPushButton::clicked, this, [this] { this->callbacks->OnConfigure(); });
  connect(ButtonRename, &QPushButton::clicked, this, [this] { this->callbacks->OnRename(); });
  connect(ButtonSetDefault, &QPushButton::clicked, this, [this] { this->callbacks->OnMakeDefault(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { this->callbacks->OnListDoubleClick(); });
  FitButtons();
}

void TSystemComponentFrame::FitButtons() {
  // Taken from the children, not from a fixed set, so buttons added by a derived frame are
  // measured too.
  const QList<QPushButton*> buttons = findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
  // A caption needs its width and the button's frame, 4 pixels each side.
  int widest = 125;
  for (QPushButton* button : buttons)
    widest = std::max(widest, button->fontMetrics().horizontalAdvance(button->text()) + 8);
  // In the designed width of 700 a widest of 125 gives 700 - 5 - 125 = 570, the column MakeButton
  // uses. A caption 133 wide needs 141 and moves the column to 554.
  const int x = width() - 5 - widest;
  for (QPushButton* button : buttons)
    if (button->x() >= ListView->geometry().right()) button->setGeometry(x, button->y(), widest, button->height());
  // The list can only shrink here: x = 570 allows 570 - 5 - 10 = 555, its designed width, while x
  // = 554 leaves 539.
  ListView->resize(std::min(ListView->width(), x - 5 - ListView->x()), ListView->height());
}

void TSystemComponentFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A size that comes without an old one is the first layout at showing: the places are the designed ones.
  if (!event->oldSize().isValid()) return;
  // Working with the difference keeps whatever column FitButtons chose. From 700 to 760, dx is 60:
  // a list of 555 becomes 615 and a button at 570 goes to 630.
  const int dx = event->size().width() - event->oldSize().width();
  if (dx == 0) return;
  ListView->resize(ListView->width() + dx, ListView->height());
  for (QWidget* button : anchoredRight) button->move(button->x() + dx, button->y());
}

QPushButton* TSystemComponentFrame::MakeButton(const char* caption, int y) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  // No default button: hosted in a dialog, Qt would make the first of these the dialog's default, and Return
  // in the list would press it.
  button->setAutoDefault(false);
  button->setFont(FormDesign::Tahoma(11, true));
  FormDesign::Place(button, 570, y, 125, 25);
  return button;
}

// Searches the top-level rows one by one. A row without a stored id would read as 0, which is why
// SetRow stores the id as soon as it creates a row.
QTreeWidgetItem* TSystemComponentFrame::RowOf(int id) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListView->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toInt() == id) return item;
  }
  return nullptr;
}

int TSystemComponentFrame::SelectedId() const {
  QTreeWidgetItem* item = ListView->currentItem();
  // Qt can keep a current item that is no longer selected, so both are checked. As 0 means no
  // selection, no element may use it as its id.
  return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TSystemComponentFrame::SelectId(int id) {
  if (QTreeWidgetItem* item = RowOf(id)) {
    ListView->setCurrentItem(item);
    item->setSelected(true);
  }
}

QTreeWidgetItem* TSystemComponentFrame::SetRow(int id, const QString& caption) {
  QTreeWidgetItem* item = RowOf(id);
  if (!item) {
    // Constructing the item with the list as parent appends it at the end; putting it in order is
    // left to the caller.
    item = new QTreeWidgetItem(ListView);
    item->setData(0, Qt::UserRole, id);
  }
  item->setText(0, caption);
  return item;
}

void TSystemComponentFrame::RemoveRow(int id) {
  QTreeWidgetItem* row = RowOf(id);
  if (!row) return;
  const int index = ListView->indexOfTopLevelItem(row);
  // topLevelItem gives null past the end. Removing the last of four rows (index 3) finds nothing
  // at 4 and takes 2; removing the only row leaves no neighbour.
  QTreeWidgetItem* neighbour = ListView->topLevelItem(index + 1);
  if (!neighbour && index > 0) neighbour = ListView->topLevelItem(index - 1);
  if (neighbour) {
    ListView->setCurrentItem(neighbour);
    neighbour->setSelected(true);
    ListView->scrollToItem(neighbour);
  }
  // Deleting an item also takes it out of its tree. It comes last because the neighbour is found
  // from this row's index.
  delete row;
}

TNavigableSystemComponentFrame::TNavigableSystemComponentFrame(CNavigableSystemComponentFrame* navigableCallbacks,
                                                               CSystemComponentFrame* callbacks, QWidget* parent)
    : TSystemComponentFrame(callbacks, parent), navigableCallbacks(navigableCallbacks) {
  resize(700, 253);
  ListView->setGeometry(10, 10, 555, 235);
  ButtonDefault = MakeButton("Set Up Default Set...", 160);
  ButtonMoveUp = MakeButton("Move Up", 190);
  ButtonMoveDown = MakeButton("Move Down", 220);
  // Without this, resizeEvent would leave the three added buttons where they are when the width
  // changes.
  anchoredRight.insert(anchoredRight.end(), {ButtonDefault, ButtonMoveUp, ButtonMoveDown});
  connect(ButtonDefault, &QPushButton::clicked, this, [this] { this->navigableCallbacks->OnSetUpDefaultSet(); });
  connect(ButtonMoveUp, &QPushButton::clicked, this, [this] { this->navigableCallbacks->OnMoveUp(); });
  connect(ButtonMoveDown, &QPushButton::clicked, this, [this] { this->navigableCallbacks->OnMoveDown(); });
  FitButtons();
}

void TNavigableSystemComponentFrame::SortRows() {
  // Taking the rows out of the list loses the selection, so its id is remembered and selected
  // again at the end.
  const int selected = SelectedId();
  std::vector<QTreeWidgetItem*> items;
  while (ListView->topLevelItemCount() > 0) items.push_back(ListView->takeTopLevelItem(0));
  // A stable insertion sort that never leaves the rows: a comparison under which a row equals every other
  // (a name missing from the display order) is no strict order, and the library's sorts may then run past
  // the first row.
  for (std::size_t i = 1; i < items.size(); ++i) {
    QTreeWidgetItem* item = items[i];
    std::size_t j = i;
    // Only a negative result shifts a row, so equal rows keep their order. Display positions 2, 0,
    // 1 become 0, 2, 1 and then 0, 1, 2.
    while (j > 0 && navigableCallbacks->Compare(item->data(0, Qt::UserRole).toInt(),
                                                items[j - 1]->data(0, Qt::UserRole).toInt()) < 0) {
      items[j] = items[j - 1];
      --j;
    }
    items[j] = item;
  }
  // takeTopLevelItem handed over ownership of the rows; adding them back returns it to the list.
  for (QTreeWidgetItem* item : items) ListView->addTopLevelItem(item);
  if (selected != 0) SelectId(selected);
}

void SetHostedFrameColour(QWidget* frame) {
  QPalette palette = frame->palette();
  palette.setColor(QPalette::Window, Qt::black);
  frame->setPalette(palette);
  // The black is not painted: a frame's own labels and check boxes draw black text straight on it (the unit
  // search notes of the unit list), and a black fill would hide them.
  frame->setAutoFillBackground(false);
}

namespace {
QPushButton* DialogButton(QDialog* dialog, const char* caption, int x, int y) {
  auto* button = new QPushButton(QString::fromLatin1(caption), dialog);
  button->setAutoDefault(false);
  button->setGeometry(x, y, 89, 25);
  return button;
}

void Host(QDialog* dialog, QWidget* frame) {
  // Leaves 5 pixels on both sides of the frame and 100 below it for the dialog's buttons: a 700 x
  // 162 frame asks for 710 x 262.
  FormDesign::ApplyFormDesign(
      dialog, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::CloseButton,
               QSize(frame->width() + 10, frame->height() + 100), FormDesign::Position::ScreenCentre});
  frame->setParent(dialog);
  frame->move(5, 0);
  SetHostedFrameColour(frame);
  // setParent hides a widget, even one that was visible before, so it has to be shown again.
  frame->show();
}
}  // namespace

TSystemComponentContainerFormClose::TSystemComponentContainerFormClose(QWidget* frame)
    : QDialog(DialogOwner()), frame(frame) {
  Host(this, frame);
  // Host comes first because it sizes the dialog these coordinates are taken from. At 710 x 262
  // the button is at 613, 229 and ends 8 pixels from the right and bottom edges.
  ButtonClose = DialogButton(this, "Close", width() - 97, height() - 33);
  connect(ButtonClose, &QPushButton::clicked, this, [this] { done(8); });
}

TSystemComponentContainerFormClose::~TSystemComponentContainerFormClose() {
  // A QWidget deletes its children, but CSystemComponentListFrame deletes this frame itself and
  // may show it again in another dialog.
  if (frame) frame->setParent(nullptr);
}

TSystemComponentContainerFormOKCancel::TSystemComponentContainerFormOKCancel(QWidget* frame)
    : QDialog(DialogOwner()), frame(frame) {
  Host(this, frame);
  ButtonOK = DialogButton(this, "OK", width() - 192, height() - 33);
  ButtonCancel = DialogButton(this, "Cancel", width() - 97, height() - 33);
  // ShowInOKCancelDialog calls ApplyChanges only when exec returns Accepted, so Cancel skips it.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TSystemComponentContainerFormOKCancel::~TSystemComponentContainerFormOKCancel() {
  if (frame) frame->setParent(nullptr);
}

namespace {
bool IsPlainEscape(const QKeyEvent* event) {
  // Escape together with a modifier is not caught here and goes on to QDialog.
  return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}
}  // namespace

void TSystemComponentContainerFormClose::keyPressEvent(QKeyEvent* event) {
  // QDialog would answer Escape with reject, so the key is accepted here and not passed on.
  if (IsPlainEscape(event)) return event->accept();
  QDialog::keyPressEvent(event);
}

void TSystemComponentContainerFormOKCancel::keyPressEvent(QKeyEvent* event) {
  if (IsPlainEscape(event)) return event->accept();
  QDialog::keyPressEvent(event);
}
