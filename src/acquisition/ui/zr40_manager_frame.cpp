/*
 * Shows the list of units with its buttons, and the options that steer discovery. The widget frame
 * lays out the controls, writes each option to the manager or its Ethernet finder as soon as the
 * operator clicks it, and starts a search from what the boxes and network rows show. The callbacks
 * frame handles the list: it turns the selected row into a name, lets the manager do the work,
 * then refreshes the row found by the unit's id. Options are read back when the widget is built
 * and before each dialog, and a flag keeps that refill from being taken for operator input.
 */
#include "acquisition/ui/zr40_manager_frame.h"
#include "foundation/ui/foundation_form_design.h"

#include <algorithm>
#include <initializer_list>
#include <list>

#include "acquisition/ui/zr40_ethernet_finder_form.h"
#include "devices/comm_network_adapters.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"

namespace {

// The buttons form one column at the right: 568 + 125 ends at 693, which leaves 5 pixels of the
// 698 wide frame.
QPushButton* PlaceButton(QPushButton* button, int y) {
  button->setGeometry(568, y, 125, 38);
  button->setFont(FormDesign::Tahoma(11, true));
  return button;
}

}  // namespace

// The order matters: the controls are made at their design sizes, then widened to suit the font,
// and filled last. The list and the buttons that are not created here come from the base frame.
TZR40ManagerFrame::TZR40ManagerFrame(CZR40ManagerFrame* callbacks, QWidget* parent)
    : TSystemComponentFrame(callbacks, parent), callbacks(callbacks) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(698, 465)});
  ListView->setGeometry(10, 10, 553, 117);
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
  ListView->setColumnWidth(0, 150);
  PlaceButton(ButtonRemove, 10);
  PlaceButton(ButtonRename, 50);
  PlaceButton(ButtonSetDefault, 90);
  ButtonEnableDisable = PlaceButton(MakeButton("Enable/Disable", 130), 130);
  ButtonSearchNow = PlaceButton(MakeButton("Search now...", 170), 170);
  PlaceButton(ButtonAdd, 210);
  PlaceButton(ButtonConfigure, 250);
  connect(ButtonEnableDisable, &QPushButton::clicked, this, [this] { ButtonEnableDisableClick(); });
  connect(ButtonSearchNow, &QPushButton::clicked, this, [this] { ButtonSearchNowClick(); });

  LabelAvailableZR40sInstructions =
      new QLabel(QStringLiteral("Additional DAQs can be added to the list by performing a search "), this);
  LabelAvailableZR40sInstructions->setGeometry(10, 132, 455, 16);
  GroupBoxZR40AdditionalSearch = new QGroupBox(QStringLiteral("DAQ unit discovery at Pelagon start up"), this);
  GroupBoxZR40AdditionalSearch->setGeometry(10, 152, 552, 305);
  GroupBoxZR40AdditionalSearch->setFont(FormDesign::Tahoma(11, true));
  CheckBoxSearchForZR40USBs = MakeCheckBox("Search for ZR40 USBs (part number 806319)", 21);
  CheckBoxSearchForZR40LegacyUSBs = MakeCheckBox("Search for ZR40 Legacy USBs (part number 914067)", 43);
  CheckBoxSearchExistingZR40Ethernets = MakeCheckBox("Search IP addresses of existing Ethernet DAQs", 65);
  CheckBoxSearchZR40HardcodedAddresses = MakeCheckBox(
      "Search all Ethernet DAQ hardcoded IP addresses (192.168.0.37/57/77 and 192.168.1.37/57/77)", 87);
  CheckBoxSearchForZR60Serial = MakeCheckBox("Search for ZR60 serial port connections", 109);
  CheckBoxPerformSelfTest = MakeCheckBox("Automatically perform all self-tests when a new DAQ is found", 131);
  LabelNetworksLabel = new QLabel(
      QStringLiteral("The networks checked below will be searched automatically when Pelagon starts, or when the "
                     "Search now... button is clicked.  To disable this type of search at start up, uncheck all "
                     "networks listed."),
      GroupBoxZR40AdditionalSearch);
  LabelNetworksLabel->setWordWrap(true);
  // The label takes over the bold font of its group box, so the weight is removed here; the
  // networks list uses the same font.
  QFont normal = LabelNetworksLabel->font();
  normal.setBold(false);
  normal.setPixelSize(11);
  LabelNetworksLabel->setFont(normal);
  LabelNetworksLabel->setGeometry(8, 153, 527, 27);
  ListViewNetworks = new QTreeWidget(GroupBoxZR40AdditionalSearch);
  ListViewNetworks->setFont(normal);
  ListViewNetworks->setGeometry(8, 186, 537, 109);
  ListViewNetworks->setRootIsDecorated(false);
  ListViewNetworks->setColumnCount(4);
  ListViewNetworks->setHeaderLabels({QStringLiteral("Network Name"), QStringLiteral("IP Address"),
                                     QStringLiteral("Subnet Mask"), QStringLiteral("Broadcast Address")});
  ListViewNetworks->setColumnWidth(0, 150);
  ListViewNetworks->setColumnWidth(1, 100);
  ListViewNetworks->setColumnWidth(2, 100);
  ListViewNetworks->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewNetworks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // This signal also comes when code changes a row, not just when the operator does, so the
  // handler needs the fillingNetworks guard. Column 0 carries the check box.
  connect(ListViewNetworks, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* row, int column) {
            if (column == 0) ListViewNetworksItemChecked(row);
          });

  // The handlers below capture these two by reference, so the manager and its finder must outlive
  // the frame.
  CZR40Manager& manager = callbacks->GetManager();
  CZR40EthernetFinder& finder = manager.GetEthernetFinder();
  // All these boxes use clicked rather than toggled: setChecked does not emit clicked, so
  // LoadOptions can show the stored options without writing them back.
  connect(CheckBoxSearchForZR40USBs, &QCheckBox::clicked, this, [&manager](bool on) { manager.SetSearchZR40USB(on); });
  connect(CheckBoxSearchForZR40LegacyUSBs, &QCheckBox::clicked, this,
          [&manager](bool on) { manager.SetSearchZR40LegacyUSB(on); });
  connect(CheckBoxSearchForZR60Serial, &QCheckBox::clicked, this,
          [&manager](bool on) { manager.SetSearchZR60Serial(on); });
  connect(CheckBoxPerformSelfTest, &QCheckBox::clicked, this, [&manager](bool on) { manager.SetSelfTestNewUnits(on); });
  connect(CheckBoxSearchExistingZR40Ethernets, &QCheckBox::clicked, this,
          [&finder](bool on) { finder.SetSearchExistingUnits(on); });
  connect(CheckBoxSearchZR40HardcodedAddresses, &QCheckBox::clicked, this,
          [&finder](bool on) { finder.SetSearchBuiltInAddresses(on); });

  // Must run before the boxes are measured, because it may lengthen a caption, and before
  // LoadOptions, which looks at whether the box is enabled.
  ShowLegacyUSBAvailability();
  // The desktop's font may be wider than the one these sizes were made for: the frame grows (and with it the
  // dialog that shows it) so that its longest check box shows whole; the buttons keep to its right edge.
  const std::initializer_list<QCheckBox*> boxes = {CheckBoxSearchForZR40USBs, CheckBoxSearchForZR40LegacyUSBs,
                                                   CheckBoxSearchExistingZR40Ethernets,
                                                   CheckBoxSearchZR40HardcodedAddresses, CheckBoxSearchForZR60Serial,
                                                   CheckBoxPerformSelfTest};
  // All the boxes are 535 wide, so a single excess serves them all. A longest box that needs 560
  // gives 25: the frame grows from 698 to 723 and the buttons move from x 568 to 593.
  int extra = 0;
  for (QCheckBox* box : boxes) extra = std::max(extra, box->sizeHint().width() - box->width());
  if (extra > 0) {
    resize(width() + extra, height());
    // Keeps a surrounding layout from squeezing the frame back to a width that cuts the captions.
    setMinimumWidth(width());
    for (QWidget* grown : std::initializer_list<QWidget*>{ListView, LabelAvailableZR40sInstructions,
                                                          GroupBoxZR40AdditionalSearch, LabelNetworksLabel,
                                                          ListViewNetworks})
      grown->resize(grown->width() + extra, grown->height());
    for (QCheckBox* box : boxes) box->resize(box->width() + extra, box->height());
    for (QPushButton* moved : std::initializer_list<QPushButton*>{ButtonRemove, ButtonRename, ButtonSetDefault,
                                                                  ButtonEnableDisable, ButtonSearchNow, ButtonAdd,
                                                                  ButtonConfigure})
      moved->move(moved->x() + extra, moved->y());
  }
  // The same for the bold buttons: all grow to the widest caption.
  const std::initializer_list<QPushButton*> buttons = {ButtonRemove, ButtonRename, ButtonSetDefault,
                                                       ButtonEnableDisable, ButtonSearchNow, ButtonAdd,
                                                       ButtonConfigure};
  // Each caption gets 16 pixels of room beside its text. A caption 130 wide needs 146, so 21 are
  // missing from 125 and both the frame and all the buttons grow by 21; the gap at the right edge
  // stays the same.
  int missing = 0;
  for (QPushButton* button : buttons)
    missing = std::max(missing, button->fontMetrics().horizontalAdvance(button->text()) + 16 - button->width());
  if (missing > 0) {
    resize(width() + missing, height());
    setMinimumWidth(width());
    for (QPushButton* button : buttons) button->resize(button->width() + missing, button->height());
  }
  // The networks sentence takes as many lines as the font needs at its width; the networks list gives up
  // the room.
  if (const int lower = LabelNetworksLabel->heightForWidth(LabelNetworksLabel->width()) - LabelNetworksLabel->height();
      lower > 0) {
    // Measured after the widening above, since the number of lines depends on the label's final
    // width. If the text needs 39 instead of 27, the label grows by 12 and the list starts at 198
    // instead of 186 with a height of 97 instead of 109, so its lower edge stays at 295.
    LabelNetworksLabel->resize(LabelNetworksLabel->width(), LabelNetworksLabel->height() + lower);
    ListViewNetworks->setGeometry(ListViewNetworks->x(), ListViewNetworks->y() + lower, ListViewNetworks->width(),
                                  ListViewNetworks->height() - lower);
  }
  // Its whole height too: the discovery group reaches almost to the bottom, and a shorter section area would
  // cut its list of networks.
  setMinimumHeight(height());
  // Comes last because it needs every box, the networks list and the final enabled state of the
  // legacy box.
  LoadOptions();
}

// The group box must exist before the first call, as it is the parent. Its bold font passes to its
// children, so each box is set back to normal weight.
QCheckBox* TZR40ManagerFrame::MakeCheckBox(const char* caption, int y) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), GroupBoxZR40AdditionalSearch);
  QFont normal = box->font();
  normal.setBold(false);
  box->setFont(normal);
  normal.setPixelSize(11);
  box->setFont(normal);
  box->setGeometry(8, y, 535, 17);
  return box;
}

// Brings the boxes and networks in line with the stored options. It can be called at any time, as
// it changes nothing in the manager or the finder.
void TZR40ManagerFrame::LoadOptions() {
  CZR40Manager& manager = callbacks->GetManager();
  CZR40EthernetFinder& finder = manager.GetEthernetFinder();
  CheckBoxSearchExistingZR40Ethernets->setChecked(finder.GetSearchExistingUnits());
  CheckBoxSearchZR40HardcodedAddresses->setChecked(finder.GetSearchBuiltInAddresses());
  CheckBoxSearchForZR60Serial->setChecked(manager.GetSearchZR60Serial());
  CheckBoxSearchForZR40USBs->setChecked(manager.GetSearchZR40USB());
  // A disabled box stays unchecked whatever is stored; otherwise the search button, which looks
  // only at the check mark, would start a legacy search where it is not supported. The stored
  // option itself is left alone.
  if (CheckBoxSearchForZR40LegacyUSBs->isEnabled()) CheckBoxSearchForZR40LegacyUSBs->setChecked(manager.GetSearchZR40LegacyUSB());
  CheckBoxPerformSelfTest->setChecked(manager.GetSelfTestNewUnits());
  FillNetworkList();
}

// Reads the network adapters afresh, so adapters that came or went since the last fill are
// reflected. The check marks come from the finder, which knows a network by its friendly name.
void TZR40ManagerFrame::FillNetworkList() {
  // Without this flag, setting a row's name below would already signal a change while its box is
  // unchecked. The handler would then uncheck that network in the finder before its stored state
  // is read.
  fillingNetworks = true;
  ListViewNetworks->clear();
  std::list<CNetworkInterfaceCard> cards;
  GetNetworkInterfaceCards(&cards);
  const CZR40EthernetFinder& finder = callbacks->GetManager().GetEthernetFinder();
  for (const CNetworkInterfaceCard& card : cards) {
    auto* row = new QTreeWidgetItem(ListViewNetworks);
    row->setText(0, ToQString(card.FriendlyName));
    row->setText(1, ToQString(card.IPAddress));
    row->setText(2, ToQString(card.SubnetMask));
    row->setText(3, ToQString(card.BroadcastAddress));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, finder.IsNetworkChecked(card.FriendlyName) ? Qt::Checked : Qt::Unchecked);
  }
  fillingNetworks = false;
}

// Stores the operator's choice at once; there is no separate step that saves the networks.
void TZR40ManagerFrame::ListViewNetworksItemChecked(QTreeWidgetItem* row) {
  if (fillingNetworks || !row) return;
  CZR40EthernetFinder& finder = callbacks->GetManager().GetEthernetFinder();
  const std::string name = ToAnsiString(row->text(0));
  if (row->checkState(0) == Qt::Checked)
    finder.CheckNetwork(name);
  else
    finder.UncheckNetwork(name);
}

// Meant to run once, from the constructor: each further run would append the suffix again.
void TZR40ManagerFrame::ShowLegacyUSBAvailability() {
  if (CZR40USBARSTechManager::IsSupported()) return;
  CheckBoxSearchForZR40LegacyUSBs->setText(CheckBoxSearchForZR40LegacyUSBs->text() + QString::fromLatin1(kLegacySuffix));
  CheckBoxSearchForZR40LegacyUSBs->setChecked(false);
  CheckBoxSearchForZR40LegacyUSBs->setEnabled(false);
}

// Works from the rows as shown, not from the finder's stored names. Two checked adapters with the
// same broadcast address yield one target, so that the network is not searched twice. Entries
// already in the list are kept.
void TZR40ManagerFrame::GetCheckedNetworkAddresses(std::list<std::string>& targets) const {
  for (int i = 0; i < ListViewNetworks->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListViewNetworks->topLevelItem(i);
    if (row->checkState(0) != Qt::Checked) continue;
    const std::string address = ToAnsiString(row->text(3));
    if (std::find(targets.begin(), targets.end(), address) == targets.end())
      targets.push_back(address);
  }
}

// The USB searches come first, then one Ethernet search over all gathered targets: checked
// networks, addresses of existing units, built-in addresses. The check marks decide, not the
// stored options. The finder is called even when no target was gathered.
void TZR40ManagerFrame::ButtonSearchNowClick() {
  CZR40Manager& manager = callbacks->GetManager();
  // Checked before anything starts, so a refused search leaves no part of it done.
  if (manager.IsAnyForegroundTaskActive()) {
    ::ShowMessage(CZR40Manager::kSearchRefused);
    return;
  }
  if (CheckBoxSearchForZR40USBs->isChecked()) manager.SearchSiliconLabsUSBUnits();
  if (CheckBoxSearchForZR40LegacyUSBs->isChecked()) manager.SearchLegacyUSBUnits();
  std::list<std::string> targets;
  GetCheckedNetworkAddresses(targets);
  if (CheckBoxSearchExistingZR40Ethernets->isChecked()) manager.GetUnitIPAddresses(targets);
  if (CheckBoxSearchZR40HardcodedAddresses->isChecked()) CZR40EthernetFinder::AddBuiltInAddresses(targets);
  manager.GetEthernetFinder().Search(targets);
}

// Without a selected unit the name is empty and nothing happens. The row is refreshed only when
// the manager hands back the unit.
void TZR40ManagerFrame::ButtonEnableDisableClick() {
  const std::string name = callbacks->GetSelectedName();
  if (name.empty()) return;
  if (auto unit = callbacks->GetManager().ToggleCommunication(name)) {
    callbacks->RefreshRow(*unit);
    ListView->setFocus();
  }
}

// The widget is requested here and not left to the base constructor, because a virtual call made
// there would not reach this class's CreateFrameWidget. Several handlers below use the frame
// pointer directly and rely on it being set.
CZR40ManagerFrame::CZR40ManagerFrame(CZR40Manager* manager) : Base(manager) { GetFrame(); }

// Rebuilds all rows and sorts once at the end by name. Adding a row also selects it, so the unit
// added last is the selected one afterwards, wherever the sort puts it.
void CZR40ManagerFrame::FillList() {
  GetFrame()->ListView->clear();
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it) AddRow(**it);
  frame->ListView->sortItems(0, Qt::AscendingOrder);
}

void CZR40ManagerFrame::ShowInCloseDialog() {
  // The widget lives on between dialogs, so options and networks may have changed since it was
  // last filled.
  GetManagerFrame()->LoadOptions();
  Base::ShowInCloseDialog();
}

bool CZR40ManagerFrame::ShowInOKCancelDialog() {
  GetManagerFrame()->LoadOptions();
  return Base::ShowInOKCancelDialog();
}

void CZR40ManagerFrame::OnAdd() {
  auto unit = manager->AddUnitInteractive();
  // No unit means that nothing was added, so the list stays as it is.
  if (!unit) return;
  AddRow(*unit);
  frame->ListView->setFocus();
}

// Refusal comes before the question, so the operator is not asked to confirm something that cannot
// be done.
void CZR40ManagerFrame::OnRemove() {
  const std::string name = GetSelectedName();
  if (name.empty()) return;
  // Removing a unit whose drop runs would end its communication under the drop and lose the drop's records.
  if (manager->RefuseWhileAcquiring(name)) return;
  if (!ConfirmYesNo("Remove " + name + "?")) return;
  // The id is fetched while the unit still exists; after the removal its name could no longer be
  // looked up. The row goes only if the removal succeeded.
  const int id = manager->GetElementId(name);
  if (manager->RemoveWithFile(name)) RemoveRow(id);
  frame->ListView->setFocus();
}

void CZR40ManagerFrame::RemoveRow(int id) {
  QTreeWidget* list = GetFrame()->ListView;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() != id) continue;
    // With three rows, removing the first selects the second, and removing the last also selects
    // the second. For a sole row the index is -1, which gives null, and nothing is selected.
    QTreeWidgetItem* next = list->topLevelItem(i + 1 < list->topLevelItemCount() ? i + 1 : i - 1);
    if (next && next != list->topLevelItem(i)) {
      list->setCurrentItem(next);
      next->setSelected(true);
      list->scrollToItem(next);
    }
    // Taking an item out of the tree passes its ownership to the caller, hence the delete. The
    // selection was moved beforehand, while both rows were still in place.
    delete list->takeTopLevelItem(i);
    return;
  }
}

// A configured, renamed or newly default unit keeps its row where it is: only filling the list sorts, so the
// row the operator just worked on does not jump away under the pointer.
void CZR40ManagerFrame::OnConfigure() {
  const std::string name = GetSelectedName();
  if (name.empty()) return;
  // The unit is looked up again after the dialog, and its row is refreshed only if it is found
  // under that name.
  if (manager->ConfigureElement(name))
    if (auto unit = manager->FindByName(name)) RefreshRow(*unit);
  frame->ListView->setFocus();
}

void CZR40ManagerFrame::OnRename() {
  const std::string name = GetSelectedName();
  if (name.empty()) return;
  // The refresh goes by the unit's id, so the row is found although the name has changed. Without
  // a returned unit the row stays untouched.
  if (auto unit = manager->RenameInteractive(name)) {
    RefreshRow(*unit);
    frame->ListView->setFocus();
  }
}

void CZR40ManagerFrame::OnMakeDefault() {
  const std::string name = GetSelectedName();
  // Read before the change, because the former default's row must be refreshed too. Choosing the
  // unit that is already the default does nothing.
  const std::string old = manager->GetDefaultElementName();
  if (name.empty() || name == old) return;
  manager->SetDefaultElementName(name);
  // The former default goes first: a refresh also selects the row, so the new default has to come
  // last to end up selected.
  if (auto previous = manager->FindByName(old)) RefreshRow(*previous);
  if (auto unit = manager->FindByName(name)) RefreshRow(*unit);
}

// Adds the row through the base list, then fills in its type and selects it, so a unit found by a
// search becomes the selected row.
void CZR40ManagerFrame::AddRow(CZR40& unit) {
  UpdateItem(unit);
  RefreshRow(unit);
}

void CZR40ManagerFrame::RefreshRow(CZR40& unit) {
  // Must come before FindRow, which searches the list as this call leaves it.
  UpdateItem(unit);
  UpdateRow(unit, FindRow(unit.GetId()));
}

// Rows are matched by the id kept in the user data of column 0, so neither sorting nor renaming
// breaks the link to the unit. Without a widget there is no row to find.
QTreeWidgetItem* CZR40ManagerFrame::FindRow(int id) const {
  if (!frame) return nullptr;
  for (int i = 0; i < frame->ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = frame->ListView->topLevelItem(i);
    if (row->data(0, Qt::UserRole).toInt() == id) return row;
  }
  return nullptr;
}

QTreeWidgetItem* CZR40ManagerFrame::FindRowByName(const std::string& name) const {
  return FindRow(manager->GetElementId(name));
}

// A null row is accepted, so callers can pass the result of FindRow unchecked.
void CZR40ManagerFrame::UpdateRow(CZR40& unit, QTreeWidgetItem* row) {
  if (!row) return;
  row->setText(1, ToQString(unit.GetTypeName()));
  frame->ListView->setCurrentItem(row);
  row->setSelected(true);
}

namespace {

// Both calls make the same kind of frame and differ only in the interface they return. Each call
// creates a new one and hands it out as a plain pointer.
class CZR40ManagerScreensQt : public CZR40ManagerScreens {
 public:
  CSystemComponentFrame* CreateManagerFrame(CZR40Manager& manager) override { return new CZR40ManagerFrame(&manager); }
  CZR40ManagerFrameRows* CreateOwnFrame(CZR40Manager& manager) override { return new CZR40ManagerFrame(&manager); }
};

// Has static storage, so the pointer registered below stays valid until the program ends.
CZR40ManagerScreensQt zr40ManagerScreens;

}  // namespace

// Also registers the discovery dialogs, so one call sets up both.
void RegisterZR40ManagerScreens() {
  SetZR40ManagerScreens(&zr40ManagerScreens);
  RegisterZR40EthernetFinderScreens();
}
