// The serial-port unit's configuration dialog and status frame, the USB unit's status frame, and the
// manager's menu with its USB and serial entries. With PELAGON_SCREENSHOT_DIR set (by hand) each is saved as
// a picture.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/serial_port.h"

#include "acquisition/management/zr40_manager.h"
#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/ui/zr40_manager_frame.h"
#include "acquisition/ui/zr40_serialport_frames.h"
#include "acquisition/ui/zr40_status_frames.h"
#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "acquisition/zr40_timing.h"
#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "support/loopback_peers.h"
#include "support/test_home.h"
#include "acquisition/pty_keepers.h"
#include "unit_simulator.h"

namespace zr40_serialport_screens_test {

namespace {

// Does nothing unless the environment variable is set, so a normal run writes no files. grab()
// renders the widget without it being on screen. The folder has to exist already, because
// QPixmap::save creates none, and the result of the save has no influence on the test.
void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Runs steps on the modal dialog once it is shown: each step gets the dialog and the frame in it.
void OnDialog(std::function<void(QDialog&, TZR40SerialPortConfigurationFrame&)> step) {
  // Call this before Configure(): the zero timer is only queued here and fires once the dialog
  // runs its own event loop, at which point it is the active modal widget. The step is copied into
  // the lambda because OnDialog has returned long before it runs.
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT_TRUE returns from this lambda alone, so the step is never handed a missing
    // dialog or frame.
    ASSERT_TRUE(dialog);
    auto* frame = dialog->findChild<TZR40SerialPortConfigurationFrame*>();
    ASSERT_TRUE(frame);
    step(*dialog, *frame);
  });
}

// Finds a button by its exact text, which for Qt includes any '&' shortcut mark, and gives null
// when none matches.
QPushButton* Button(QDialog& dialog, const char* text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == QLatin1String(text)) return button;
  return nullptr;
}

// The screen registrations are process-wide, so each test makes them in the constructor and the
// destructor takes them back, along with whatever presenter the test put in the registry.
class SerialScreensTest : public ::testing::Test {
 protected:
  SerialScreensTest() { RegisterZR40SerialPortScreens(); }
  ~SerialScreensTest() override {
    SetZR40SerialPortScreens(nullptr);
    CScreenRegistry::Clear();
  }
  // As a member, the guard is built before the constructor body and destroyed after the destructor
  // body, so it covers the whole test including its cleanup.
  ZR40Timing::CScaleGuard timing{1, 200};
};

TEST_F(SerialScreensTest, TheFrameShowsTheUnitsPortAndBaudRate) {
  CZR40SerialPort unit(nullptr);
  unit.SetPortNumber(7);
  unit.SetBaudRate(9600);
  // The hundred port texts COM1 to COM100, in order, whatever devices this computer has.
  TZR40SerialPortConfigurationFrame frame;
  // Asserted rather than expected, since the loop below reads a hundred items by index.
  ASSERT_EQ(frame.ComboBoxSerialPort->count(), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(frame.ComboBoxSerialPort->itemText(i), QStringLiteral("COM%1").arg(i + 1));
    // Each item carries its port number as data, one more than its index: port 7 sits at index 6,
    // which is what the check after LoadFromUnit relies on.
    EXPECT_EQ(frame.ComboBoxSerialPort->itemData(i).toInt(), i + 1);
  }
  EXPECT_EQ(frame.EditBaudRate->maxLength(), 7);
  frame.LoadFromUnit(unit);
  EXPECT_EQ(frame.ComboBoxSerialPort->currentIndex(), 6);
  EXPECT_EQ(frame.EditBaudRate->text(), "9600");
  SaveScreenshot(frame, "zr60_serial_configuration");

  CZR40SerialPort none(nullptr);
  // The explicit length 8 keeps the zero bytes; a string built from the literal alone would end
  // after its first byte.
  std::istringstream file(std::string("<TNX>ZR40SRPORT") + std::string("\x04\0\0\0\0\0\0\0", 8));
  none.ReadFrom(file);
  EXPECT_EQ(none.GetPortNumber(), 0u);
  frame.LoadFromUnit(none);
  // Port 0 has no item in the list. The frame still had index 6 selected from the unit before, so
  // this also shows that loading clears an old selection.
  EXPECT_EQ(frame.ComboBoxSerialPort->currentIndex(), -1);

  CZR40SerialPort far(nullptr);
  far.SetPortNumber(77);
  frame.LoadFromUnit(far);
  EXPECT_EQ(frame.ComboBoxSerialPort->currentText(), "COM77");
  // Storing without touching the frame must give back what was loaded: 77 selects COM77, and COM77
  // stores 77.
  frame.StoreToUnit(far);
  EXPECT_EQ(far.GetPortNumber(), 77u);
}

// OK stores the port, then the baud rate. A rate out of range is ignored by the setter and the dialog is
// confirmed with no message; a text that is no number is the conversion error, told in a box, after the port
// was stored: the baud rate keeps its value and the dialog ends unconfirmed. With no port selected the unit
// keeps its port.
TEST_F(SerialScreensTest, OkStoresThePortThenTheBaudRateWhichTheSetterChecks) {
  // One run of the dialog: what is entered, then what Configure() returns, the port and baud rate
  // the unit holds afterwards, and the message boxes shown on the way.
  struct Case {
    const char* typed;
    int portIndex;  // -1: none selected
    bool confirmed;
    std::uint32_t port, baud;
    std::vector<std::string> shown;
  };
  // Index 9 stands for port 10. In the second row the port therefore moves from 2 to 10 while the
  // rate stays at 4800; in the last, index -1 leaves port 2 but 300 is still stored.
  const Case cases[] = {
      {"19200", 9, true, 10, 19200, {}},
      {"0", 9, true, 10, 4800, {}},
      {"", 9, false, 10, 4800, {"message: '' is not a valid integer value"}},
      {"300", -1, true, 2, 300, {}},
  };
  // The title is shared by the whole process, so it is set for the loop and emptied after it.
  SetProgramTitle("Zedezodora");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Created anew for each case, so that shown holds the messages of this case only.
    pelagon_test::CScriptedDialogs dialogs;
    CZR40SerialPort unit(nullptr);
    // The starting values 2 and 4800 differ from everything the cases enter, which makes a kept
    // value distinguishable from a stored one.
    unit.SetPortNumber(2);
    unit.SetBaudRate(4800);
    std::vector<std::string> captions;
    // Capturing by reference works because Configure() below runs the dialog to its end while
    // these locals are still alive.
    OnDialog([&](QDialog& dialog, TZR40SerialPortConfigurationFrame& frame) {
      captions.push_back(dialog.windowTitle().toStdString());
      frame.ComboBoxSerialPort->setCurrentIndex(c.portIndex);
      frame.EditBaudRate->setText(QString::fromLatin1(c.typed));
      QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    });
    EXPECT_EQ(unit.Configure(), c.confirmed);
    // Comparing the whole vector also proves that the step ran exactly once.
    EXPECT_EQ(captions, std::vector<std::string>{"Add ZRR60 Serial Port..."});
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_EQ(unit.GetPortNumber(), c.port);
    EXPECT_EQ(unit.GetBaudRate(), c.baud);
  }
  SetProgramTitle("");

  CZR40SerialPort unit(nullptr);
  unit.SetBaudRate(19200);
  // Only the port is changed here; the baud rate field keeps the text loaded from the unit, so OK
  // writes 19200 back.
  OnDialog([](QDialog& dialog, TZR40SerialPortConfigurationFrame& frame) {
    frame.ComboBoxSerialPort->setCurrentIndex(9);
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
  });
  EXPECT_TRUE(unit.Configure());
  EXPECT_EQ(unit.GetPortNumber(), 10u);

  OnDialog([](QDialog& dialog, TZR40SerialPortConfigurationFrame& frame) {
    frame.EditBaudRate->setText("300");
    QTest::mouseClick(Button(dialog, "Cancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(unit.Configure());
  // The typed 300 is dropped by Cancel. The value also confirms that the OK before it left the
  // rate at 19200.
  EXPECT_EQ(unit.GetBaudRate(), 19200u);
}

TEST_F(SerialScreensTest, TheStatusFramesShowWhatTheUnitsAdd) {
  CZR40SerialPort unit(nullptr);
  unit.SetName("ZRC60_com3_ZRC60-0001");
  unit.SetPortNumber(3);
  unit.GetInformation().SetPartNumber("806497-3");
  unit.GetInformation().SetZR60SerialNumber("ZRC60-0001");
  unit.SetFirmwareVersionText("3.1.4.1");
  TZR40SerialPortStatusFrame frame(&unit);
  EXPECT_TRUE(frame.LabelComport->text().isEmpty()) << "filled at the first refresh";
  frame.Refresh();
  EXPECT_EQ(frame.LabelComport->text(), "COM 3");
  // No baud rate was set on this unit, so this is the rate a new unit starts with.
  EXPECT_EQ(frame.LabelBaudRate->text(), "115200");
  EXPECT_EQ(frame.LabelPartNumber->text(), "806497-3");
  EXPECT_EQ(frame.LabelSerialNumber->text(), "ZRC60-0001");
  EXPECT_EQ(frame.LabelSerialPortFirmwareVersion->text(), "3.1.4.1");
  EXPECT_EQ(frame.GroupBoxSerialPortStatus->title(), "Serialport Status");
  // This caption is looked up by its text among the labels of the group box, and one match is
  // enough.
  bool firmwareDate = false;
  for (QLabel* label : frame.GroupBoxBasicParameters->findChildren<QLabel*>())
    firmwareDate = firmwareDate || label->text() == "Firmware date";
  EXPECT_TRUE(firmwareDate);
  frame.resize(338, 520);
  SaveScreenshot(frame, "zr60_serial_status");

  CZR40SiliconLabsUSB usb;
  usb.SetName("ZR40_USB_004711");
  usb.GetInformation().SetManufactureYear(2021);
  usb.GetInformation().SetManufactureMonth(6);
  usb.GetInformation().SetManufactureDay(15);
  usb.GetInformation().SetBTOffset(0.5);
  TZR40USBSiliconLabsStatusFrame usbFrame(&usb);
  EXPECT_EQ(usbFrame.GroupBoxUSBSettings->title(), "USB driver status");
  // The text depends on the driver, so only its presence is checked.
  EXPECT_FALSE(usbFrame.LabelUSBXpressVersion->text().isEmpty());
  // The driver texts are given at creation, the unit's state at the first refresh; value labels are 150 wide.
  EXPECT_TRUE(usbFrame.LabelManufactureDate->text().isEmpty());
  usbFrame.Refresh();
  // Month and day are padded to two digits: 2021, 6 and 15 become 2021/06/15. The offset below
  // likewise gets two decimals, 0.5 becoming 0.50.
  EXPECT_EQ(usbFrame.LabelManufactureDate->text(), "2021/06/15");
  EXPECT_EQ(usbFrame.LabelMode->text(), "Unknown");
  EXPECT_EQ(usbFrame.LabelBTOffset->text(), "0.50");
  for (QLabel* label : {usbFrame.LabelSerialNumber, usbFrame.LabelManufactureDate, usbFrame.LabelDSPFirmwareVersion,
                        usbFrame.LabelBTOffset, usbFrame.LabelBTScaleFactor})
    EXPECT_EQ(label->width(), 150);
  usbFrame.resize(338, 450);
  SaveScreenshot(usbFrame, "zr40_usb_status");
}

// The manager's menu as the operator sees it: every entry enabled, the serial entry captioned by program.
TEST_F(SerialScreensTest, TheManagersMenuOffersTheUSBSearchAndTheSerialPort) {
  // Stands in for the real popup: it records captions and states for the test, draws the menu for
  // the picture, and never calls back with a choice.
  struct MenuPresenter : CPopupMenuPresenter {
    void Popup(const std::vector<std::string>& c, std::function<void(int)> chosen) override {
      PopupWithStates(c, {}, std::move(chosen));
    }
    void PopupWithStates(const std::vector<std::string>& c, const std::vector<bool>& e,
                         std::function<void(int)>) override {
      captions = c;
      enabled = e;
      QMenu menu;
      for (std::size_t i = 0; i < c.size(); ++i) {
        QAction* action = menu.addAction(QString::fromStdString(c[i]));
        // An entry without a state of its own stays enabled, as a new QAction is; that is the case
        // for all entries coming from Popup, which passes an empty list.
        if (i < e.size()) action->setEnabled(e[i]);
      }
      menu.adjustSize();
      SaveScreenshot(menu, "zr40_manager_menu");
    }
    std::vector<std::string> captions;
    std::vector<bool> enabled;
  };
  auto presenter = std::make_shared<MenuPresenter>();
  // The test keeps its own shared pointer so it can read the recorded menu after the manager has
  // used the presenter.
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  // Has to be set before the menu is built, because the serial entry's caption depends on it.
  SetProgramTitle("Pelagon");
  std::string folder = pelagon_test::MakeTempDir("serial screens") + "/";
  CSystemNavigator navigator;
  CZR40Manager manager(&navigator);
  manager.SetConfigurationFolder(folder);
  manager.ShowPopupMenu();
  SetProgramTitle("");
  EXPECT_EQ(presenter->captions, (std::vector<std::string>{"Find ZR40 USBs...", "Find Ethernet DAQs...",
                                                           "Add ZRC60 Serial/USB Port...", "Configuration..."}));
  EXPECT_EQ(presenter->enabled, (std::vector<bool>{true, true, true, true}));
}

// A ready serial-port unit's menu: "Configure..." and every maintenance entry enabled, "Verify Firmware..."
// included, as for any unit that is ready.
TEST_F(SerialScreensTest, AReadySerialUnitOffersConfigureAndItsMaintenance) {
  // Popup records no states, so the check for nine enabled entries holds only if the menu arrives
  // through PopupWithStates.
  struct MenuPresenter : CPopupMenuPresenter {
    void Popup(const std::vector<std::string>& c, std::function<void(int)>) override { captions = c; }
    void PopupWithStates(const std::vector<std::string>& c, const std::vector<bool>& e,
                         std::function<void(int)>) override {
      captions = c;
      enabled = e;
    }
    std::vector<std::string> captions;
    std::vector<bool> enabled;
  };
  pelagon_test::PtyPair pair;
  ASSERT_TRUE(pair.Ok()) << pair.Problem();
  constexpr std::uint32_t kPort = 74;
  // Maps the port number to one end of the pseudo-terminal pair, so the unit opens it like an
  // ordinary COM port while the simulator works on the other end.
  platform::SetComPortPath(kPort, pair.DeviceEnd());
  pelagon_test::PtyKeepers keepers = pelagon_test::KeepPtyEnds(pair);
  unitsim::SimulatorOptions options;
  options.serial_device = pair.PeerEnd();
  options.time_scale = 50;
  options.max_run_seconds = 60;
  unitsim::UnitSimulator sim(options);
  // Running before communication is enabled, so that the unit finds a partner that answers.
  sim.Start();
  auto presenter = std::make_shared<MenuPresenter>();
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  CSystemNavigator navigator;
  CZR40Manager manager(&navigator);
  manager.SetConfigurationFolder(pelagon_test::MakeTempDir("serial menu") + "/");
  manager.SetSelfTestNewUnits(false);
  auto unit = std::make_shared<CZR40SerialPort>(&manager);
  unit->SetName("Serial");
  unit->SetPortNumber(kPort);
  manager.AddElement(unit);
  unit->EnableCommunication();
  // Waits up to 60 seconds while still processing events. An established connection alone is not
  // enough: the unit must also have reached its idle task, since the menu expected below is that
  // of a ready unit.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return unit->IsCommunicationEstablished() && unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 60000));
  CSystemNavigatorElement* node = unit.get();
  manager.ShowChildPopupMenu(node);
  EXPECT_EQ(presenter->captions,
            (std::vector<std::string>{"Disable", "Remove", "Rename", "Configure...", "-", "Update Firmware...",
                                      "Verify Firmware...", "Perform self-test for XBT probes",
                                      "Perform self-test for non-XBT probes"}));
  // Nine counts the separator "-" too, which is reported as enabled like the rest.
  EXPECT_EQ(presenter->enabled, std::vector<bool>(9, true));
  // Taken down in reverse: the unit stops talking first, then the simulator ends, and last the
  // process-wide port mapping is emptied for later tests.
  unit->DisableCommunication();
  sim.Stop();
  platform::SetComPortPath(kPort, "");
}

}  // namespace

}  // namespace zr40_serialport_screens_test
