/*
 * Lets the operator choose where to look for Ethernet units, starts the search and shows its
 * progress. The form gathers addresses from its check boxes, the typed list and the ticked
 * networks into one list and passes it to the finder. A second, modal window then polls the finder
 * on a timer until the search ends or is cancelled. Both windows work on the same finder, which
 * holds the search state; errors raised on the way go to the manager's log.
 */
#include "acquisition/ui/zr40_ethernet_finder_form.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFontMetrics>

#include "acquisition/discovery/zr40_ethernet_finder.h"
#include "acquisition/zr40_ethernet.h"
#include "devices/comm_network_adapters.h"
#include "devices/comm_socket_configuration.h"
#include "foundation/error.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"

namespace {

// What a title bar takes beside its caption: the window icon, three buttons and their spacing.
constexpr int kFinderTitleBarRoom = 120;

// The bold font is a copy of the button's own with one property changed, so the family and size
// still come from the form.
QPushButton* MakeBoldButton(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(x, y, width, 25);
  QFont bold = button->font();
  bold.setBold(true);
  button->setFont(bold);
  return button;
}

QLabel* MakeBoldLabel(QWidget* parent, const char* caption, int x, int y, int width) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setGeometry(x, y, width, 13);
  QFont bold = label->font();
  bold.setBold(true);
  bold.setPixelSize(11);
  label->setFont(bold);
  label->adjustSize();  // the desktop's font may be wider than the one these sizes were made for
  return label;
}

// Rows can't be edited in place. An address therefore enters the typed list only through
// AddIndividualIPAddress, which checks it.
void SetUpList(QTreeWidget* list) {
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace

// Places the controls at fixed pixel positions first, then widens the form where the font needs
// it, and fills in the networks last, when the lists and check boxes exist.
TZR40EthernetFinderForm::TZR40EthernetFinderForm(CZR40EthernetFinder& finder, CZR40EthernetManager& manager,
                                                 QWidget* parent)
    : QDialog(parent), finder(finder), manager(manager) {
  setWindowTitle(QStringLiteral("Ethernet DAQ Discovery"));
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::SingleFixed, FormDesign::NoButtons, QSize(515, 409),
             FormDesign::Position::ScreenCentre});
  LabelSelectLabel =
      MakeBoldLabel(this, "Perform a broadcast search on the following networks to find Ethernet DAQs ", 7, 10, 500);
  ListView = new QTreeWidget(this);
  ListView->setGeometry(7, 26, 500, 115);
  SetUpList(ListView);
  ListView->setColumnCount(4);
  ListView->setHeaderLabels({QStringLiteral("Network Name"), QStringLiteral("IP Address"),
                             QStringLiteral("Subnet Mask"), QStringLiteral("Broadcast Address")});
  // These three columns take 350 of the list's 500 pixels and leave the rest to the broadcast
  // address.
  ListView->setColumnWidth(0, 150);
  ListView->setColumnWidth(1, 100);
  ListView->setColumnWidth(2, 100);
  LabelManuallyEnterIPAddresses =
      MakeBoldLabel(this, "Manually enter individual IP addresses on which to search", 8, 148, 355);
  ListViewIndividualIPAddresses = new QTreeWidget(this);
  ListViewIndividualIPAddresses->setGeometry(8, 164, 400, 118);
  SetUpList(ListViewIndividualIPAddresses);
  ListViewIndividualIPAddresses->setHeaderLabels({QStringLiteral("IP Address")});
  ButtonAddIndividualIPAddress = MakeBoldButton(this, "Add...", 414, 164, 93);
  ButtonRemoveIndividualIPAddress = MakeBoldButton(this, "Remove", 414, 192, 93);
  ButtonClearIndividualIPAddresses = MakeBoldButton(this, "Clear", 414, 221, 93);
  GroupBoxZR40AdditionalSearch = new QGroupBox(QStringLiteral("Additional discovery options"), this);
  GroupBoxZR40AdditionalSearch->setGeometry(8, 292, 499, 66);
  QFont bold = GroupBoxZR40AdditionalSearch->font();
  bold.setBold(true);
  GroupBoxZR40AdditionalSearch->setFont(bold);
  // The group box is bold for its title and its children would inherit that, so the two check
  // boxes get this normal copy.
  QFont normal = bold;
  normal.setBold(false);
  CheckBoxSearchExistingZR40s =
      new QCheckBox(QStringLiteral("Search IP addresses of existing Ethernet DAQs"), GroupBoxZR40AdditionalSearch);
  CheckBoxSearchExistingZR40s->setGeometry(6, 18, 362, 17);
  CheckBoxSearchExistingZR40s->setFont(normal);
  CheckBoxSearchHardcodedZR40IPaddresses = new QCheckBox(
      QStringLiteral("Search all hardcoded IP addresses (192.168.0.37/57/77 and 192.168.1.37/57/77)"),
      GroupBoxZR40AdditionalSearch);
  CheckBoxSearchHardcodedZR40IPaddresses->setGeometry(6, 41, 485, 17);
  CheckBoxSearchHardcodedZR40IPaddresses->setFont(normal);
  ButtonSearch = MakeBoldButton(this, "Search Now...", 334, 375, 93);
  ButtonSearch->setDefault(true);
  ButtonCancel = MakeBoldButton(this, "Cancel", 433, 375, 75);
  connect(ButtonAddIndividualIPAddress, &QPushButton::clicked, this, [this] { ButtonAddIndividualIPAddressClick(); });
  connect(ButtonRemoveIndividualIPAddress, &QPushButton::clicked, this,
          [this] { ButtonRemoveIndividualIPAddressClick(); });
  connect(ButtonClearIndividualIPAddresses, &QPushButton::clicked, this,
          [this] { ButtonClearIndividualIPAddressesClick(); });
  connect(ButtonSearch, &QPushButton::clicked, this, [this] { ButtonSearchClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The desktop's font may be wider than the one these sizes were made for: the dialog grows so that its
  // longest check box shows whole.
  QCheckBox* longest = CheckBoxSearchHardcodedZR40IPaddresses;
  // If the check box needs 520 pixels instead of 485, extra is 35: the address list grows from 400
  // to 435 and "Add..." moves from 414 to 449. The list then ends at 443, which keeps the 6-pixel
  // gap between them.
  if (const int extra = longest->sizeHint().width() - longest->width(); extra > 0) {
    setFixedSize(width() + extra, height());
    for (QWidget* grown : std::initializer_list<QWidget*>{ListView, ListViewIndividualIPAddresses,
                                                          GroupBoxZR40AdditionalSearch, longest})
      grown->resize(grown->width() + extra, grown->height());
    for (QWidget* moved : std::initializer_list<QWidget*>{ButtonAddIndividualIPAddress, ButtonRemoveIndividualIPAddress,
                                                          ButtonClearIndividualIPAddresses, ButtonSearch, ButtonCancel})
      moved->move(moved->x() + extra, moved->y());
  }
  // The same for the bold "Search Now...": it grows to the left, beside "Cancel".
  if (const int missing = ButtonSearch->fontMetrics().horizontalAdvance(ButtonSearch->text()) + 16 - ButtonSearch->width();
      missing > 0)
    ButtonSearch->setGeometry(ButtonSearch->x() - missing, ButtonSearch->y(), ButtonSearch->width() + missing,
                              ButtonSearch->height());
  LoadNetworks();
}

// Clears the list first, so another call doesn't double the rows. The finder knows a network by
// its friendly name, which decides whether its row starts ticked.
void TZR40EthernetFinderForm::LoadNetworks() {
  ListView->clear();
  std::list<CNetworkInterfaceCard> cards;
  GetNetworkInterfaceCards(&cards);
  for (const CNetworkInterfaceCard& card : cards) {
    auto* row = new QTreeWidgetItem(ListView);
    row->setText(0, ToQString(card.FriendlyName));
    row->setText(1, ToQString(card.IPAddress));
    row->setText(2, ToQString(card.SubnetMask));
    row->setText(3, ToQString(card.BroadcastAddress));
    // The flag lets the operator change the tick, which AddSelectedNetworks later reads from
    // column 0.
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, finder.IsNetworkChecked(card.FriendlyName) ? Qt::Checked : Qt::Unchecked);
  }
  CheckBoxSearchExistingZR40s->setChecked(finder.GetSearchExistingUnits());
  CheckBoxSearchHardcodedZR40IPaddresses->setChecked(finder.GetSearchBuiltInAddresses());
}

// The text is parsed into four numbers and written out again from them, so the row shows the
// formatted address and not the raw typing. Formatting is tried only if parsing succeeded. On
// failure the operator is told and the list stays as it is. A repeated address gets another row.
bool TZR40EthernetFinderForm::AddIndividualIPAddress(const std::string& typed) {
  std::uint32_t a = 0, b = 0, c = 0, d = 0;
  std::string text;
  if (!ParseIPAddressText(typed, a, b, c, d) || !FormatIPAddress(text, a, b, c, d)) {
    ::ShowMessage("The IP address entered is not valid");
    return false;
  }
  auto* row = new QTreeWidgetItem(ListViewIndividualIPAddresses);
  row->setText(0, ToQString(text));
  return true;
}

void TZR40EthernetFinderForm::ButtonAddIndividualIPAddressClick() {
  std::string typed;
  if (!::InputQueryText("ZR40 Ethernet Discovery", "Enter an IP address", typed)) return;
  // The result can be ignored: a refused address has already been reported to the operator.
  AddIndividualIPAddress(typed);
}

void TZR40EthernetFinderForm::ButtonRemoveIndividualIPAddressClick() {
  QTreeWidgetItem* row = ListViewIndividualIPAddresses->currentItem();
  // A tree can have a current row that isn't selected. Without the second test, a row that isn't
  // highlighted could be offered for removal.
  if (!row || !row->isSelected()) return;
  // Deleting the item also takes its row out of the tree.
  if (::ConfirmYesNo("Remove IP address " + ToAnsiString(row->text(0)) + "?")) delete row;
}

void TZR40EthernetFinderForm::ButtonClearIndividualIPAddressesClick() {
  if (::ConfirmYesNo("Remove all manually entered IP addresses?")) ListViewIndividualIPAddresses->clear();
}

std::list<std::string> TZR40EthernetFinderForm::BuildSearchList() {
  std::list<std::string> list;
  if (CheckBoxSearchHardcodedZR40IPaddresses->isChecked()) CZR40EthernetFinder::AddBuiltInAddresses(list);
  if (CheckBoxSearchExistingZR40s->isChecked()) finder.AddExistingUnitAddresses(list);
  AddIndividualIPAddresses(list);
  AddSelectedNetworks(list);
  return list;
}

// The rows need no further check, as their text was parsed and formatted on the way in.
void TZR40EthernetFinderForm::AddIndividualIPAddresses(std::list<std::string>& list) const {
  for (int i = 0; i < ListViewIndividualIPAddresses->topLevelItemCount(); ++i)
    list.push_back(ToAnsiString(ListViewIndividualIPAddresses->topLevelItem(i)->text(0)));
}

void TZR40EthernetFinderForm::AddSelectedNetworks(std::list<std::string>& list) const {
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView->topLevelItem(i);
    // The tick sits in column 0, but what is searched is the broadcast address in column 3, not
    // the adapter's own address in column 1.
    if (row->checkState(0) == Qt::Checked) list.push_back(ToAnsiString(row->text(3)));
  }
}

void TZR40EthernetFinderForm::ButtonSearchClick() {
  try {
    // The search has to start before the progress window opens: that window closes at its first
    // tick if the finder isn't searching. ShowProgress returns when the window closes, and this
    // form then stays open for another search.
    finder.Search(BuildSearchList());
    TZR40EthernetFinderProgressDisplay::ShowProgress(finder);
  } catch (const std::shared_ptr<CError>& error) {
    // An error from building the list, starting the search or showing progress ends up here. It is
    // logged and the form stays usable.
    manager.LogError(error);
  }
}

TZR40EthernetFinderProgressDisplay::TZR40EthernetFinderProgressDisplay(CZR40EthernetFinder& finder, QWidget* parent)
    : QDialog(parent), finder(finder) {
  setWindowTitle(QStringLiteral("Discovering ZR40 Ethernets..."));
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(),
                                     FormDesign::Border::Dialog,
                                     FormDesign::NoButtons,
                                     {},
                                     FormDesign::Position::ScreenCentre});
  LabelFound = new QLabel(this);
  // As wide as the longest progress line and as the caption in a bold title font beside the title bar's
  // buttons, whichever is more: at 260 pixels both were cut ("found 1 ZR40 Etherne", "Discoverin...").
  QFont bold = QApplication::font();
  bold.setBold(true);
  // The largest of the three wins. A caption of 200 pixels asks for 200 + 120 - 24 = 296, which
  // makes the window 316 wide with the 20 pixels added below.
  const int inner = std::max({240, LabelFound->fontMetrics().horizontalAdvance(
                                       QStringLiteral("100 percent complete, found 999 ZR40 Ethernets")) + 4,
                              QFontMetrics(bold).horizontalAdvance(windowTitle()) + kFinderTitleBarRoom - 24});
  // A font 16 pixels high gives the minimum of 103; one of 20 gives 107. The bar is placed from
  // the bottom, so the gap of 6 pixels between it and the label stays the same for taller fonts.
  setFixedSize(inner + 20, std::max(103, LabelFound->fontMetrics().height() + 87));
  // The size is known only now, after the form design was applied, so the window is centred again.
  FormDesign::CentreOnScreen(this);
  LabelFound->setGeometry(12, 14, inner, std::max(16, LabelFound->fontMetrics().height()));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setGeometry(12, height() - 67, inner, 17);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(width() - 83, height() - 33, 75, 25);
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  Timer = new QTimer(this);
  Timer->setInterval(kPollMs);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  // Ticks arrive only once an event loop runs, which for this window is exec in ShowProgress.
  Timer->start();
}

// Blocks until the window closes. The window lives on the stack, and its timer is its child, so no
// tick can come after the return.
void TZR40EthernetFinderProgressDisplay::ShowProgress(CZR40EthernetFinder& finder) {
  TZR40EthernetFinderProgressDisplay display(finder);
  display.exec();
}

// A search that has already ended closes the window at once, without a last update of the bar or
// text. Otherwise both are refreshed, and reaching 100 percent closes the window within the same
// tick.
void TZR40EthernetFinderProgressDisplay::TimerTimer() {
  if (!finder.IsSearching()) {
    accept();
    return;
  }
  ProgressBar->setValue(static_cast<int>(finder.GetProgress()));
  ProgressBar->repaint();
  // Two numbers of at most 11 characters and 40 characters of fixed text need 63 bytes with the
  // terminator, so the line always fits.
  char text[96];
  std::snprintf(text, sizeof text, "%d percent complete, found %d ZR40 Ethernets", static_cast<int>(finder.GetProgress()),
                static_cast<int>(finder.GetFoundCount()));
  LabelFound->setText(QString::fromLatin1(text));
  if (finder.GetProgress() >= 100u) accept();
}

// The search is stopped before the window closes, so the form gets control back after the finder
// was told to stop.
void TZR40EthernetFinderProgressDisplay::ButtonCancelClick() {
  finder.StopSearch();
  accept();
}

namespace {

class CZR40EthernetFinderScreensQt : public CZR40EthernetFinderScreens {
 public:
  void ShowDialog(CZR40EthernetFinder& finder, CZR40EthernetManager& manager) override {
    // Modal and on the stack: the finder and manager are held by reference and need to outlive
    // only this call.
    TZR40EthernetFinderForm form(finder, manager);
    form.exec();
  }
};

// Lives as long as the program, since registration hands out its address.
CZR40EthernetFinderScreensQt finderScreens;

}  // namespace

void RegisterZR40EthernetFinderScreens() { SetZR40EthernetFinderScreens(&finderScreens); }
