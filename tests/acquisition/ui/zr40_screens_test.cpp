#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputDialog>
#include <QScreen>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "acquisition/discovery/zr40_ethernet_finder.h"
#include "acquisition/management/zr40_manager.h"
#include "acquisition/management/zr40_popup_menus.h"
#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/ui/zr40_ethernet_finder_form.h"
#include "acquisition/ui/zr40_firmware_update_form.h"
#include "acquisition/ui/zr40_manager_frame.h"
#include "acquisition/ui/zr40_status_frames.h"
#include "acquisition/zr40.h"
#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "foundation/program_folders.h"
#include "foundation/ui/foundation_qt_user_interaction.h"
#include "foundation/ui/modal_script.h"
#include "framework/framework_fakes.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "platform/socket.h"
#include "support/test_home.h"
#include "support/ui/clipped_texts.h"
#include "support/ui/form_design_check.h"
#include "unit_simulator.h"

namespace {



CZR40EthernetFinderRecord LoopbackRecord(std::uint8_t last) {
  std::uint8_t bytes[112] = {};
  bytes[0] = 1;
  bytes[1] = 1;
  const std::uint8_t mac[6] = {0x00, 0x50, 0xC2, 0x00, 0x00, last};
  const std::uint8_t ip[4] = {127, 0, 0, 1};
  const std::uint8_t mask[4] = {255, 0, 0, 0};
  for (int i = 0; i < 6; ++i) bytes[14 + i] = mac[i];
  for (int i = 0; i < 4; ++i) bytes[20 + i] = ip[i], bytes[24 + i] = mask[i], bytes[28 + i] = ip[i];
  CZR40EthernetFinderRecord record;
  record.Parse(bytes);
  return record;
}

// Keeps the captions and states of the last menu shown and picks nothing.
struct RecordingPresenter : CPopupMenuPresenter {
  void Popup(const std::vector<std::string>& c, std::function<void(int)>) override {
    captions = c;
    enabled.assign(c.size(), true);
  }
  void PopupWithStates(const std::vector<std::string>& c, const std::vector<bool>& e,
                       std::function<void(int)> chosen) override {
    captions = c;
    enabled = e;
    pick = std::move(chosen);
  }
  std::function<void(int)> pick;
  std::vector<std::string> captions;
  std::vector<bool> enabled;
};

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() { manager.SetConfigurationFolder(folder); }
  ~ScreensTest() override { CScreenRegistry::Clear(); }

  // The screens are there before the manager, which makes its own list as it is made.
  static bool RegisterScreens() {
    RegisterZR40StatusFrames();
    RegisterZR40ManagerScreens();
    return true;
  }
  bool registered = RegisterScreens();
  ZR40Timing::CScaleGuard timing{1, 200};
  std::string folder = pelagon_test::MakeTempDir("screens") + "/";
  CSystemNavigator navigator;
  CZR40Manager manager{&navigator};
};

// A simulated unit on a free loopback port, fifty times faster than real time.
unitsim::SimulatorOptions FastSimulatorOptions() {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 50;
  options.max_run_seconds = 60;
  return options;
}

TEST_F(ScreensTest, TheStatusFrameShowsAConnectedUnitItsIdentityAndItsSelfTests) {
  unitsim::UnitSimulator sim(FastSimulatorOptions());
  manager.SetEthernetUnitPort(sim.Start());
  manager.SetSelfTestNewUnits(false);  // the rows below set the results themselves
  manager.OnZR40UnitFound(LoopbackRecord(0x42));
  auto unit = std::dynamic_pointer_cast<CZR40Ethernet>(manager.FindByName("00-50-C2-00-00-42"));
  ASSERT_TRUE(unit);
  std::unique_ptr<CElementFrame> created(unit->CreateFrame());
  auto* frame = dynamic_cast<TZR40EthernetStatusFrame*>(created.get());
  ASSERT_TRUE(frame);
  const auto shown = [frame](QWidget* w) { return w->isVisibleTo(frame); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return unit->IsCommunicationEstablished() && unit->GetName() == "ZR40_eNet_004711"; },
                              60000));
  frame->UpdateStatus();
  EXPECT_EQ(frame->LabelSerialNumber->text(), "004711");
  EXPECT_EQ(frame->LabelManufactureDate->text(), "2021/06/15");
  EXPECT_EQ(frame->LabelBTScaleFactor->text(), "1.00");
  EXPECT_EQ(frame->LabelIPAddress->text(), "127.0.0.1");
  EXPECT_EQ(frame->LabelSubnetMask->text(), "255.0.0.0");
  EXPECT_EQ(frame->LabelDHCPEnabled->text(), "false");
  EXPECT_EQ(frame->LabelEthernetFirmwareVersion->text(), "2.1.7.0");
  EXPECT_EQ(frame->LabelMode->text(), "Run");
  EXPECT_TRUE(shown(frame->ImageCommEnabledGood) && !shown(frame->ImageCommEnabledBad));
  EXPECT_TRUE(shown(frame->ImageCommEstablishedGood) && !shown(frame->ImageCommEstablishedBad));

  // Self tests: established and not run, failed, passed; then communication off.
  struct Row {
    const char* what;
    int result;  // -1 not run, 0 failed, 1 passed
    bool disable;
    bool passedImage, notPerformed;
  } rows[] = {{"not run", -1, false, false, true},
              {"failed", 0, false, false, false},
              {"passed", 1, false, true, false},
              {"communication off", 1, true, false, false}};
  for (const Row& row : rows) {
    if (row.result >= 0) unit->SetSelfTestXBTResult(row.result == 1);
    if (row.disable) {
      ASSERT_TRUE(manager.DisableUnit(unit->GetName()));
    }
    frame->UpdateStatus();
    EXPECT_EQ(shown(frame->ImageSelfTestXBTPassed), row.passedImage) << row.what;
    EXPECT_EQ(shown(frame->ImageSelfTestXBTFailed), !row.passedImage) << row.what;
    EXPECT_EQ(shown(frame->LabelSelfTestXBTNotPerformed), row.notPerformed) << row.what;
  }
  EXPECT_TRUE(shown(frame->ImageCommEnabledBad) && !shown(frame->ImageCommEnabledGood));
  EXPECT_TRUE(shown(frame->LabelSelfTestNonXBTNotPerformed) == false);
}

// The frame reads the unit at its refresh, which the window that shows it runs once it holds the frame.
TEST_F(ScreensTest, TheStatusFrameReadsTheUnitAtItsRefresh) {
  CZR40Ethernet unit(nullptr);
  TZR40EthernetStatusFrame frame(&unit);
  EXPECT_TRUE(frame.LabelMode->text().isEmpty()) << "as designed until the first refresh";
  EXPECT_TRUE(frame.LabelManufactureDate->text().isEmpty());
  frame.Refresh();
  EXPECT_EQ(frame.LabelMode->text(), "Unknown");
  EXPECT_FALSE(frame.LabelManufactureDate->text().isEmpty());
  EXPECT_EQ(frame.LabelIPAddress->text(), QString::fromStdString(unit.GetIPAddress()));
  EXPECT_TRUE(frame.ImageCommEnabledBad->isVisibleTo(&frame) && !frame.ImageCommEnabledGood->isVisibleTo(&frame));
}

TEST_F(ScreensTest, TheEthernetStatusBoxHasItsSizeAndFollowsTheFrameOnAllSides) {
  CZR40Ethernet unit(nullptr);
  TZR40EthernetStatusFrame frame(&unit);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QGroupBox* box = frame.GroupBoxEthernetStatus;
  struct Size {
    int frameWidth, frameHeight;
    QRect box;
  } sizes[] = {{338, 500, QRect(3, 346, 299, 125)},
               {438, 560, QRect(3, 346, 399, 185)},
               {338, 500, QRect(3, 346, 299, 125)}};
  for (const Size& size : sizes) {
    frame.resize(size.frameWidth, size.frameHeight);
    QApplication::processEvents();
    EXPECT_EQ(box->geometry(), size.box) << size.frameWidth << " x " << size.frameHeight;
  }
  // Five rows of a caption (110 wide, or what a wider font needs) and its value (150 wide, 5 pixels right of
  // the captions).
  std::vector<int> captionWidths, valueWidths;
  for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    (label->x() == 5 ? captionWidths : valueWidths).push_back(label->width());
  }
  ASSERT_EQ(captionWidths.size(), 5u);
  EXPECT_GE(captionWidths[0], 110);
  EXPECT_EQ(captionWidths, std::vector<int>(5, captionWidths[0]));
  EXPECT_EQ(valueWidths, std::vector<int>(5, 150));
  for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label->x() != 5) EXPECT_EQ(label->x(), std::max(120, 10 + captionWidths[0]));
  // All ten white and transparent, in Tahoma 11 px; each caption whole.
  for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const std::string name = label->text().toStdString();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << name;
    EXPECT_FALSE(label->autoFillBackground()) << name;
    FormDesignCheck::ExpectFont(label->font(), {}, name);
    if (label->x() == 5) FormDesignCheck::ExpectTextsFit(label, {label->text()}, "Ethernet status caption");
  }
}

TEST_F(ScreensTest, TheManagerFrameListsUnitsWithTypesKeepsOptionsAndMovesTheSelectionOnRemoval) {
  for (int kind : {CZR40Ethernet::kPartNumberValue, CZR60Ethernet::kPartNumberValue, CZR40Ethernet::kPartNumberValue}) {
    auto unit = manager.NewElement(kind);
    unit->SetName(kind == CZR60Ethernet::kPartNumberValue ? "B" : "A");
    manager.AddElement(unit);
  }
  manager.GetEthernetFinder().CheckNetwork("absent network");
  CZR40ManagerFrame list(&manager);
  TZR40ManagerFrame* frame = list.GetManagerFrame();
  list.FillList();
  QTreeWidget* rows = frame->ListView;
  ASSERT_EQ(rows->topLevelItemCount(), 3);
  EXPECT_EQ(rows->topLevelItem(0)->text(0), "A (default)");
  EXPECT_EQ(rows->topLevelItem(0)->text(1), "ZR40 Ethernet");
  EXPECT_EQ(rows->topLevelItem(1)->text(0), "A [2]");
  EXPECT_EQ(rows->topLevelItem(2)->text(1), "ZRC60 Ethernet");
  // Filling the networks list does not change the finder's networks.
  frame->FillNetworkList();
  EXPECT_EQ(manager.GetEthernetFinder().GetCheckedNetworks(), std::list<std::string>{"absent network"});
  // Legacy USB cannot be used here: the box says why, stays off and leaves the option alone.
  EXPECT_FALSE(frame->CheckBoxSearchForZR40LegacyUSBs->isEnabled());
  EXPECT_FALSE(frame->CheckBoxSearchForZR40LegacyUSBs->isChecked());
  EXPECT_TRUE(frame->CheckBoxSearchForZR40LegacyUSBs->text().endsWith(" (only available on the 32-bit version of Windows)"));
  // Options take effect on the click.
  frame->CheckBoxPerformSelfTest->click();
  EXPECT_FALSE(manager.GetSelfTestNewUnits());
  frame->CheckBoxSearchZR40HardcodedAddresses->click();
  EXPECT_TRUE(manager.GetEthernetFinder().GetSearchBuiltInAddresses());

  ScriptedUser user;
  frame->SelectId(manager.GetElementId("B"));
  list.OnRemove();
  EXPECT_EQ(user.questions, std::vector<std::string>{"Remove B?"});
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  EXPECT_EQ(rows->currentItem()->text(0), "A [2]") << "removing the bottom row selects the row above";
  frame->SelectId(manager.GetElementId("A"));
  list.OnRemove();
  EXPECT_EQ(rows->currentItem()->text(0), "A [2]") << "removing another row selects the row below";
  EXPECT_EQ(manager.GetElementCount(), 1u);
}

TEST_F(ScreensTest, PopupMenusOfferOnlyWhatTheUnitCanDoNow) {
  auto presenter = std::make_shared<RecordingPresenter>();
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  // Nothing listens on this port: communication is enabled but never established.
  int fd = -1;
  platform::CreateSocket(SOCK_STREAM, fd);
  platform::BindSocket(fd, platform::MakeAddress("127.0.0.1", 0));
  sockaddr_in local{};
  platform::LocalAddressOf(fd, local);
  platform::CloseSocket(fd);
  manager.SetEthernetUnitPort(ntohs(local.sin_port));
  manager.OnZR40UnitFound(LoopbackRecord(0x43));
  auto unit = manager.FindByName("00-50-C2-00-00-43");
  ASSERT_TRUE(unit);
  CSystemNavigatorElement* node = unit.get();
  manager.ShowChildPopupMenu(node);
  // An Ethernet unit has no "Configure..." in its menu; its address is configured from the unit list.
  EXPECT_EQ(presenter->captions,
            (std::vector<std::string>{"Disable", "Remove", "Rename", "-", "Update Firmware...", "Verify Firmware...",
                                      "Perform self-test for XBT probes", "Perform self-test for non-XBT probes"}));
  EXPECT_EQ(presenter->enabled, (std::vector<bool>{true, true, true, true, false, false, false, false}));
  ASSERT_TRUE(manager.DisableUnit(unit->GetName()));
  manager.ShowChildPopupMenu(node);
  EXPECT_EQ(presenter->captions.front(), "Enable");
  // A serial-port unit shows it; after it, the Ethernet unit's menu is without it again.
  auto serial = std::make_shared<CZR40SerialPort>(&manager);
  serial->SetName("Serial");
  manager.AddElement(serial);
  CSystemNavigatorElement* serialNode = serial.get();
  manager.ShowChildPopupMenu(serialNode);
  ASSERT_EQ(presenter->captions.size(), 9u);
  EXPECT_EQ(presenter->captions[3], "Configure...");
  EXPECT_EQ(presenter->enabled, (std::vector<bool>{true, true, true, true, true, false, false, false, false}));
  manager.ShowChildPopupMenu(node);
  EXPECT_EQ(presenter->captions.size(), 8u);

  SetProgramTitle("pelagon");
  CZR40ManagerPopupMenu lowerCase(&manager);
  EXPECT_EQ(lowerCase.GetCaption(CZR40ManagerPopupMenu::AddSerialPortUnit), "Add ZR60 Serial/USB Port...");
  SetProgramTitle("Pelagon");
  CZR40ManagerPopupMenu menu(&manager);
  EXPECT_EQ(menu.GetCaption(CZR40ManagerPopupMenu::AddSerialPortUnit), "Add ZRC60 Serial/USB Port...");
  SetProgramTitle("");
  manager.ShowPopupMenu();
  EXPECT_EQ(presenter->captions.size(), 4u);
  EXPECT_EQ(presenter->enabled, (std::vector<bool>{true, true, true, true}));
}

TEST_F(ScreensTest, AConnectedUnitOffersItsMaintenanceAndRunsTheChosenSelfTest) {
  auto presenter = std::make_shared<RecordingPresenter>();
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  unitsim::UnitSimulator sim(FastSimulatorOptions());
  manager.SetEthernetUnitPort(sim.Start());
  manager.SetSelfTestNewUnits(false);
  manager.OnZR40UnitFound(LoopbackRecord(0x44));
  auto found = manager.FindByName("00-50-C2-00-00-44");
  ASSERT_TRUE(found);
  auto* unit = dynamic_cast<CZR40Impl*>(found.get());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return unit->IsCommunicationEstablished() && unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 60000));
  CSystemNavigatorElement* node = found.get();
  manager.ShowChildPopupMenu(node);
  ASSERT_EQ(presenter->captions.size(), 8u);
  EXPECT_EQ(presenter->enabled, (std::vector<bool>(8, true)));
  ASSERT_TRUE(presenter->pick);
  presenter->pick(7);  // "Perform self-test for non-XBT probes"
  ASSERT_TRUE(QTest::qWaitFor([&] { return unit->HasSelfTestNonXBTRun(); }, 60000));
  EXPECT_TRUE(unit->IsSelfTestNonXBTPassed());
  ASSERT_TRUE(QTest::qWaitFor([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 60000));
  EXPECT_TRUE(manager.DisableUnit(unit->GetName()));
}

// The maintenance entries need a unit that answers and is free, not one ready for a drop: a unit whose
// identity cannot be read is still offered its firmware update and its self tests.
TEST_F(ScreensTest, AUnitWhoseIdentityCannotBeReadIsStillOfferedItsMaintenance) {
  auto presenter = std::make_shared<RecordingPresenter>();
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  unitsim::UnitSimulator sim(FastSimulatorOptions());
  // Every dual-port RAM word read comes back a byte short: the identity is never read.
  unitsim::WireFault shortReads;
  shortReads.kind = unitsim::WireFault::Kind::Short;
  shortReads.opcode = 2;
  shortReads.count = 100000;
  sim.AddFault(shortReads);
  manager.SetEthernetUnitPort(sim.Start());
  manager.SetSelfTestNewUnits(false);
  manager.OnZR40UnitFound(LoopbackRecord(0x45));
  auto found = manager.FindByName("00-50-C2-00-00-45");
  ASSERT_TRUE(found);
  auto* unit = dynamic_cast<CZR40Impl*>(found.get());
  const auto identityFailed = [unit] {
    return !unit->IsIdentityRead() && unit->GetReadinessText() == "Not ready - unit identity not read";
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return unit->IsCommunicationEstablished() && identityFailed() && !unit->IsForegroundTaskActive(); },
      60000));
  CSystemNavigatorElement* node = found.get();
  manager.ShowChildPopupMenu(node);
  ASSERT_EQ(presenter->captions.size(), 8u);
  EXPECT_EQ(presenter->enabled, (std::vector<bool>(8, true)));
  EXPECT_TRUE(manager.DisableUnit(unit->GetName()));
}

TEST_F(ScreensTest, TheFirmwareProgressWindowShowsTheStepAndItsBytes) {
  TPelagonFirmwareUpdateTaskForm form;
  form.ShowProgramStep(48);
  form.ShowProgramProgress(32);
  TPelagonFirmwareUpdateTaskFormQt window;
  window.Show(form.GetState());
  EXPECT_EQ(window.windowTitle(), "ZR40 Firmware Update");
  // Dialog border without a close button, Tahoma 11 px, 315 x 161 or as wide as its longest line needs.
  FormDesignCheck::Expected design;
  design.buttons = FormDesign::NoButtons;
  design.client = QSize(315, 161);
  design.position = FormDesign::Position::ScreenCentre;
  FormDesignCheck::ExpectDesign(&window, design, "firmware progress window");
  const auto labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), "32 of 48 program memory bytes");
  EXPECT_EQ(labels[1]->text(), "Programming ZR40 program memory... (step 2 of 3)");
  const auto bars = window.findChildren<QProgressBar*>();
  ASSERT_EQ(bars.size(), 2);
  EXPECT_EQ(bars[0]->minimum(), 1);
  EXPECT_EQ(bars[0]->maximum(), 48);
  EXPECT_EQ(bars[0]->value(), 32);
  EXPECT_EQ(bars[1]->maximum(), 4);
  EXPECT_EQ(bars[1]->value(), 2);
  EXPECT_FALSE(window.isVisible());  // shown only from the Program-mode confirmation on
}

// Rename and Make Default Item change the row where it stands: only filling the list sorts. The default
// marker moves from the old row to the new one, and a renamed row keeps its place even when its new name
// would sort first. Configure and Rename hand the keyboard focus back to the list.
TEST_F(ScreensTest, RowsKeepTheirPlaceOnRenameAndMakeDefault) {
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
    auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
    unit->SetName(name);
    manager.AddElement(unit);
  }
  ASSERT_EQ(manager.GetDefaultElementName(), "Alpha");
  CZR40ManagerFrame list(&manager);
  TZR40ManagerFrame* frame = list.GetManagerFrame();
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  list.FillList();
  QTreeWidget* rows = frame->ListView;
  const auto captions = [rows] {
    std::vector<std::string> texts;
    for (int i = 0; i < rows->topLevelItemCount(); ++i) texts.push_back(rows->topLevelItem(i)->text(0).toStdString());
    return texts;
  };
  ASSERT_EQ(captions(), (std::vector<std::string>{"Alpha (default)", "Bravo", "Charlie"}));
  // Two columns: the name, 150 pixels wide, and the type in the rest.
  ASSERT_EQ(rows->columnCount(), 2);
  EXPECT_EQ(rows->headerItem()->text(0), QStringLiteral("Name"));
  EXPECT_EQ(rows->headerItem()->text(1), QStringLiteral("Type"));
  EXPECT_EQ(rows->columnWidth(0), 150);
  EXPECT_EQ(rows->topLevelItem(0)->text(1).toStdString(), manager.FindByName("Alpha")->GetTypeName());

  frame->SelectId(manager.GetElementId("Charlie"));
  list.OnMakeDefault();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie (default)"}));
  EXPECT_EQ(rows->currentItem()->text(0), "Charlie (default)");

  ScriptedUser user;
  user.typed = {"Aardvark"};
  frame->SelectId(manager.GetElementId("Bravo"));
  frame->ButtonRemove->setFocus();
  list.OnRename();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "Aardvark", "Charlie (default)"}));
  EXPECT_EQ(rows->currentItem()->text(0), "Aardvark");
  EXPECT_TRUE(rows->hasFocus());

  // Configure: whatever the dialog's answer, the list has the focus again.
  frame->ButtonRemove->setFocus();
  frame->SelectId(manager.GetElementId("Alpha"));
  ModalScript script;
  script.Then<QDialog>([](QDialog* dialog) { dialog->reject(); });
  list.OnConfigure();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Alpha", "Aardvark", "Charlie (default)"}));
  EXPECT_TRUE(rows->hasFocus());

  // Filling the list sorts it.
  list.FillList();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Aardvark", "Alpha", "Charlie (default)"}));
}

// "Remove" of a unit whose drop runs tells why and asks nothing: the unit stays, with its row.
TEST_F(ScreensTest, RemoveKeepsAUnitWhoseDropRuns) {
  auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
  unit->SetName("Busy");
  manager.AddElement(unit);
  auto impl = std::dynamic_pointer_cast<CZR40Impl>(unit);
  ASSERT_TRUE(impl);
  impl->EndIdleForForegroundTask();  // as a drop's start leaves it
  ASSERT_TRUE(impl->IsForegroundTaskActive());
  CZR40ManagerFrame list(&manager);
  list.FillList();
  list.GetManagerFrame()->SelectId(manager.GetElementId("Busy"));
  ScriptedUser user;
  list.OnRemove();
  EXPECT_EQ(user.messages, std::vector<std::string>{CZR40Manager::kBusyMessage});
  EXPECT_TRUE(user.questions.empty());
  EXPECT_TRUE(manager.FindByName("Busy"));
  EXPECT_EQ(list.GetManagerFrame()->ListView->topLevelItemCount(), 1);
}

// The search targets take the broadcast address of every checked network row, top to bottom, an empty one
// too (the finder skips it), leaving out only what the list holds already.
TEST_F(ScreensTest, TheManagerFramesSearchTakesEveryCheckedNetwork) {
  CZR40ManagerFrame list(&manager);
  TZR40ManagerFrame* frame = list.GetManagerFrame();
  frame->ListViewNetworks->clear();
  const struct {
    const char* broadcast;
    bool checked;
  } rows[] = {{"10.0.0.255", true}, {"", true}, {"10.1.255.255", false}, {"10.0.0.255", true}, {"10.2.255.255", true}};
  for (const auto& r : rows) {
    auto* row = new QTreeWidgetItem(frame->ListViewNetworks);
    row->setText(3, QString::fromLatin1(r.broadcast));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
  }
  std::list<std::string> targets{"10.2.255.255"};
  frame->GetCheckedNetworkAddresses(targets);
  EXPECT_EQ(targets, (std::list<std::string>{"10.2.255.255", "10.0.0.255", ""}));
}

TEST_F(ScreensTest, TheDiscoveryDialogBuildsItsListAndLeavesTheStoredOptionsAlone) {
  ScriptedUser user;
  CZR40EthernetFinder& finder = manager.GetEthernetFinder();
  TZR40EthernetFinderForm form(finder, manager);
  EXPECT_TRUE(form.CheckBoxSearchExistingZR40s->isChecked());
  EXPECT_FALSE(form.CheckBoxSearchHardcodedZR40IPaddresses->isChecked());
  struct Typed {
    const char* text;
    bool added;
  } typed[] = {{"010.000.000.005", true}, {"1.2.3", false}, {"1.2.3.256", false}, {"10.0.0.5", true}};
  for (const Typed& t : typed) EXPECT_EQ(form.AddIndividualIPAddress(t.text), t.added) << t.text;
  EXPECT_EQ(user.messages, (std::vector<std::string>{"The IP address entered is not valid",
                                                     "The IP address entered is not valid"}));
  form.CheckBoxSearchExistingZR40s->setChecked(false);
  form.CheckBoxSearchHardcodedZR40IPaddresses->setChecked(true);
  std::list<std::string> list = form.BuildSearchList();
  std::list<std::string> expected;
  CZR40EthernetFinder::AddBuiltInAddresses(expected);
  expected.push_back("10.0.0.5");
  expected.push_back("10.0.0.5");
  EXPECT_EQ(list, expected);
  EXPECT_TRUE(finder.GetSearchExistingUnits());
  EXPECT_FALSE(finder.GetSearchBuiltInAddresses());
}

// "Add..." asks for an address in a box whose caption "ZR40 Ethernet Discovery" shows whole in its title bar:
// the box is as wide as the caption in a bold title font plus a title bar's icon and three buttons (they took
// 102 pixels under openbox, which cut the caption of the 200-pixel box to "ZR40 ... covery"). The address
// typed there joins the list.
TEST_F(ScreensTest, TheDiscoveryAddressBoxShowsItsCaptionWhole) {
  CQtUserInteraction boxes;
  TZR40EthernetFinderForm form(manager.GetEthernetFinder(), manager);
  QString title;
  int width = 0;
  ModalScript script;
  script.Then<QInputDialog>([&](QInputDialog* box) {
    title = box->windowTitle();
    width = box->width();
    box->setTextValue(QStringLiteral("10.0.0.7"));
    // When PELAGON_SCREENSHOT_DIR is set (by hand, on a screen with a window manager), the box is saved there
    // with its title bar as a picture for the notes.
    if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
      QTest::qWait(500);
      QGuiApplication::primaryScreen()
          ->grabWindow(0)
          .copy(box->frameGeometry().adjusted(-4, -4, 4, 4))
          .save(QString::fromLocal8Bit(folder) + QStringLiteral("/discovery_address_box.png"));
    }
    box->accept();
  });
  form.ButtonAddIndividualIPAddress->click();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
  EXPECT_EQ(title, QStringLiteral("ZR40 Ethernet Discovery"));
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 102);
  ASSERT_EQ(form.ListViewIndividualIPAddresses->topLevelItemCount(), 1);
  EXPECT_EQ(form.ListViewIndividualIPAddresses->topLevelItem(0)->text(0), QStringLiteral("10.0.0.7"));
}

// A text given with OK goes to the address check: a wrong one, an empty one included, is refused with the
// message and nothing is added; a cancelled box asks nothing more.
TEST_F(ScreensTest, AMistypedDiscoveryAddressIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // none: the box is cancelled
    bool refused;
    int rows;
  };
  const Case cases[] = {
      {"mistyped", {"127.0.0.x"}, true, 0},
      {"empty", {""}, true, 0},
      {"cancelled", {}, false, 0},
      {"good", {"127.0.0.9"}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUser user;
    user.typed = c.typed;
    TZR40EthernetFinderForm form(manager.GetEthernetFinder(), manager);
    form.ButtonAddIndividualIPAddress->click();
    EXPECT_EQ(user.inputs, (std::vector<std::string>{"ZR40 Ethernet Discovery|Enter an IP address|"}));
    EXPECT_EQ(user.messages,
              c.refused ? std::vector<std::string>{"The IP address entered is not valid"} : std::vector<std::string>{});
    ASSERT_EQ(form.ListViewIndividualIPAddresses->topLevelItemCount(), c.rows);
    if (c.rows == 1) EXPECT_EQ(form.ListViewIndividualIPAddresses->topLevelItem(0)->text(0), QStringLiteral("127.0.0.9"));
  }
}

// Remove and Clear ask in a confirmation box (not a plain question); Remove without a selected row asks
// nothing, Clear asks even for an empty list, and a No keeps the rows.
TEST_F(ScreensTest, RemovingDiscoveryAddressesIsConfirmedFirst) {
  struct ConfirmingUser : ScriptedUser {
    bool Confirm(const std::string& text) override {
      confirmations.push_back(text);
      return yes;
    }
    std::vector<std::string> confirmations;
  };
  struct Case {
    const char* name;
    bool select;
    bool clear;
    bool yes;
    std::vector<std::string> asked;
    int rowsLeft;
  };
  const Case cases[] = {
      {"remove", true, false, true, {"Remove IP address 10.0.0.2?"}, 1},
      {"remove, no", true, false, false, {"Remove IP address 10.0.0.2?"}, 2},
      {"remove, nothing selected", false, false, true, {}, 2},
      {"clear", false, true, true, {"Remove all manually entered IP addresses?"}, 0},
      {"clear, no", false, true, false, {"Remove all manually entered IP addresses?"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfirmingUser user;
    user.yes = c.yes;
    TZR40EthernetFinderForm form(manager.GetEthernetFinder(), manager);
    ASSERT_TRUE(form.AddIndividualIPAddress("10.0.0.1"));
    ASSERT_TRUE(form.AddIndividualIPAddress("10.0.0.2"));
    form.ListViewIndividualIPAddresses->clearSelection();
    form.ListViewIndividualIPAddresses->setCurrentItem(nullptr);
    if (c.select) {
      QTreeWidgetItem* row = form.ListViewIndividualIPAddresses->topLevelItem(1);
      form.ListViewIndividualIPAddresses->setCurrentItem(row);
      row->setSelected(true);
    }
    (c.clear ? form.ButtonClearIndividualIPAddresses : form.ButtonRemoveIndividualIPAddress)->click();
    EXPECT_EQ(user.confirmations, c.asked);
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(form.ListViewIndividualIPAddresses->topLevelItemCount(), c.rowsLeft);
  }
}

// The discovery's progress box shows its longest line and, in its title bar, its caption whole.
TEST_F(ScreensTest, TheDiscoveryProgressBoxShowsItsTextsWhole) {
  TZR40EthernetFinderProgressDisplay box(manager.GetEthernetFinder());
  box.LabelFound->setText(QStringLiteral("100 percent complete, found 12 ZR40 Ethernets"));
  box.show();
  QApplication::processEvents();
  EXPECT_EQ(pelagon_test::ClippedTexts(box), std::vector<std::string>{});
  QFont bold = QApplication::font();
  bold.setBold(true);
  EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 102);
  EXPECT_LE(box.ButtonCancel->geometry().bottom(), box.height());
  box.ButtonCancelClick();
}

// Escape does not close the progress display: only its Cancel does, and that stops the search it shows.
TEST_F(ScreensTest, TheDiscoveryProgressEndsOnlyByCancelWhichStopsTheSearch) {
  CZR40EthernetFinder& finder = manager.GetEthernetFinder();
  finder.SetLocalAddress("127.0.0.1");
  finder.SetLocalPort(0);
  finder.SetTargetPort(9);
  finder.Search({"127.0.0.1"});
  ASSERT_TRUE(finder.IsSearching());
  TZR40EthernetFinderProgressDisplay box(finder);
  box.show();
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_TRUE(box.isVisible());
  EXPECT_TRUE(finder.IsSearching());
  box.ButtonCancel->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(finder.IsSearching());
}

// The discovery dialog and its progress display: Tahoma 11 px, no title-bar buttons, fixed at least at their
// client areas (a wider substitute font grows them only as far as their texts need).
TEST_F(ScreensTest, TheUnitFormsAndFramesHaveTheirDesign) {
  TZR40EthernetFinderForm form(manager.GetEthernetFinder(), manager);
  TZR40EthernetFinderProgressDisplay progress(manager.GetEthernetFinder());
  const struct {
    const char* name;
    QWidget* form;
    QSize client;
  } cases[] = {{"discovery", &form, QSize(515, 409)}, {"progress", &progress, QSize(260, 103)}};
  for (const auto& c : cases)
    FormDesignCheck::ExpectDesign(c.form,
                                  {.buttons = FormDesign::NoButtons,
                                   .client = c.client,
                                   .position = FormDesign::Position::ScreenCentre},
                                  c.name);
  for (QWidget* bold : std::initializer_list<QWidget*>{form.LabelSelectLabel, form.ButtonSearch, form.ButtonCancel,
                                                       form.GroupBoxZR40AdditionalSearch}) {
    EXPECT_EQ(bold->font().family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(bold->font().bold());
  }
  EXPECT_FALSE(form.CheckBoxSearchExistingZR40s->font().bold());
  EXPECT_EQ(form.ButtonCancel->size(), QSize(75, 25));
  EXPECT_EQ(progress.ButtonCancel->size(), QSize(75, 25));

  // The unit list frame: Tahoma 11 px, its buttons bold, 125 x 38 at x 568 at the least.
  CZR40ManagerFrame list(&manager);
  TZR40ManagerFrame* frame = list.GetManagerFrame();
  FormDesignCheck::ExpectDesign(frame, {.checkButtons = false, .client = QSize(698, 465)}, "unit list");
  for (QPushButton* button : {frame->ButtonEnableDisable, frame->ButtonSearchNow}) {
    // A wider substitute font moves and widens them only as far as the frame's texts need.
    EXPECT_GE(button->x(), 568);
    EXPECT_GE(button->width(), 125);
    EXPECT_EQ(button->height(), 38);
    EXPECT_EQ(button->font().family(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(button->font().bold());
  }
  EXPECT_EQ(frame->GroupBoxZR40AdditionalSearch->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(frame->CheckBoxPerformSelfTest->font().family(), QStringLiteral("Tahoma"));
  EXPECT_FALSE(frame->CheckBoxPerformSelfTest->font().bold());
  // A unit's status frame: tabs in Tahoma 15 px, bold Tahoma 11 px groups, Tahoma 11 px labels.
  auto unit = manager.NewElement(CZR40Ethernet::kPartNumberValue);
  std::unique_ptr<CElementFrame> created(unit->CreateFrame());
  auto* status = dynamic_cast<TZR40StatusFrame*>(created.get());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->PageControl->tabBar()->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(status->PageControl->tabBar()->font().pixelSize(), 15);
  EXPECT_EQ(status->GroupBoxStatus->font().family(), QStringLiteral("Tahoma"));
  EXPECT_TRUE(status->GroupBoxStatus->font().bold());
  for (QLabel* label : status->GroupBoxStatus->findChildren<QLabel*>()) {
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(label->font().pixelSize(), 11);
  }
  // Its three groups are anchored left, top and right: a wider frame widens them, at their places.
  auto* statusWidget = dynamic_cast<QWidget*>(status);
  ASSERT_TRUE(statusWidget);
  statusWidget->show();
  struct Group {
    QGroupBox* box;
    QRect designed;
  } groups[] = {{status->GroupBoxStatus, QRect(3, 7, 323, 174)},
                {status->GroupBoxBasicParameters, QRect(3, 182, 323, 90)},
                {status->GroupBoxXBT, QRect(3, 273, 323, 70)}};
  for (int extra : {0, 100}) {
    statusWidget->resize(338 + extra, statusWidget->height());
    QApplication::processEvents();
    for (const Group& g : groups)
      EXPECT_EQ(g.box->geometry(), g.designed.adjusted(0, 0, extra, 0)) << g.box->title().toStdString() << " +" << extra;
  }
  statusWidget->hide();
}

// The unit dialogs at their own size show every text whole, whatever the desktop's font.
TEST_F(ScreensTest, UnitDialogsShowTheirTextsWhole) {
  TZR40EthernetFinderForm finder(manager.GetEthernetFinder(), manager);
  EXPECT_EQ(pelagon_test::ClippedTexts(finder), std::vector<std::string>{});
  CZR40ManagerFrame list(&manager);
  EXPECT_EQ(pelagon_test::ClippedTexts(*list.GetManagerFrame()), std::vector<std::string>{});
}

}  // namespace
