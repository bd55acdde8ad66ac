// The Ethernet unit's address dialog: typed values checked on OK, the unit reconnecting to a new address, and
// "Add..." leaving no unit without an address behind.
#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "acquisition/management/zr40_manager.h"
#include "acquisition/ui/zr40_ethernet_configuration_frame.h"
#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "foundation/scripted_dialogs.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "support/test_home.h"
#include "unit_simulator.h"

namespace {

// Runs the step on the modal dialog once it is shown.
void OnDialog(std::function<void(QDialog&, TZR40EthernetConfigurationFrame&)> step) {
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    auto* frame = dialog->findChild<TZR40EthernetConfigurationFrame*>();
    ASSERT_TRUE(frame);
    step(*dialog, *frame);
  });
}

void Click(QDialog& dialog, const char* text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == QLatin1String(text)) return QTest::mouseClick(button, Qt::LeftButton);
  ADD_FAILURE() << "no button " << text;
}

class NewUnitDialog : public CNewElementDialog {
 public:
  NewUnitDialog(std::string name, int type) : name_(std::move(name)), type_(type) {}
  void AddType(const std::string&, int) override {}
  bool Execute() override { return !std::exchange(shown_, true); }
  std::string GetName() const override { return name_; }
  int GetSelectedType() const override { return type_; }

 private:
  std::string name_;
  int type_;
  bool shown_ = false;
};

unitsim::SimulatorOptions LoopbackSimulator() {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 50;
  options.max_run_seconds = 60;
  return options;
}

class EthernetScreensTest : public ::testing::Test {
 protected:
  EthernetScreensTest() {
    RegisterZR40EthernetScreens();
    manager.SetConfigurationFolder(folder);
    manager.SetSelfTestNewUnits(false);
  }
  ~EthernetScreensTest() override {
    SetZR40EthernetScreens(nullptr);
    CScreenRegistry::Clear();
  }
  ZR40Timing::CScaleGuard timing{1, 200};
  std::string folder = pelagon_test::MakeTempDir("ethernet") + "/";
  CSystemNavigator navigator;
  CZR40Manager manager{&navigator};
};

// Each bad text is refused with a message naming its field, the dialog stays open and the unit keeps its
// address; good values are handed to the unit on OK, Cancel changes nothing.
TEST_F(EthernetScreensTest, OkRefusesABadAddressOrPortNamingTheFieldAndStoresGoodOnes) {
  pelagon_test::CScriptedDialogs dialogs;
  CZR40Ethernet unit(nullptr);
  unit.SetIPAddress("10.0.0.5");
  const std::string badPort = "message: Port must be a whole number from 1 to 65535.";
  const std::string badAddress = std::string("message: ") + TZR40EthernetConfigurationFrame::kBadAddress;
  struct Case {
    const char* address;
    const char* port;
    std::string message;
  } cases[] = {{"", "3562", badAddress},          {"192.168.0", "3562", badAddress},
               {"256.1.1.1", "3562", badAddress}, {"host.example", "3562", badAddress},
               {"127.0.0.1", "", badPort},        {"127.0.0.1", "0", badPort},
               {"127.0.0.1", "65536", badPort},   {"127.0.0.1", "35.5", badPort},
               {"127.0.0.1", "12ab", badPort}};
  OnDialog([&](QDialog& dialog, TZR40EthernetConfigurationFrame& frame) {
    EXPECT_EQ(frame.EditIPAddress->text(), "10.0.0.5");
    EXPECT_EQ(frame.EditPort->text(), "3562");
    for (const Case& c : cases) {
      frame.EditIPAddress->setText(QString::fromLatin1(c.address));
      frame.EditPort->setText(QString::fromLatin1(c.port));
      const std::size_t before = dialogs.shown.size();
      Click(dialog, "OK");
      EXPECT_TRUE(dialog.isVisible()) << c.address << " " << c.port;
      ASSERT_EQ(dialogs.shown.size(), before + 1) << c.address << " " << c.port;
      EXPECT_EQ(dialogs.shown.back(), c.message) << c.address << " " << c.port;
      EXPECT_EQ(unit.GetIPAddress(), "10.0.0.5");
    }
    frame.EditIPAddress->setText(" 127.0.0.1 ");
    frame.EditPort->setText("4000");
    Click(dialog, "OK");
  });
  EXPECT_TRUE(unit.Configure());
  EXPECT_EQ(unit.GetIPAddress(), "127.0.0.1");
  EXPECT_EQ(unit.GetEthernetTransport().GetPort(), 4000);

  OnDialog([](QDialog& dialog, TZR40EthernetConfigurationFrame& frame) {
    frame.EditIPAddress->setText("10.1.1.1");
    Click(dialog, "Cancel");
  });
  EXPECT_FALSE(unit.Configure());
  EXPECT_EQ(unit.GetIPAddress(), "127.0.0.1");

  // The port a unit was given by hand survives saving; one saved without it keeps the manager's.
  std::stringstream file;
  unit.WriteTo(file);
  CZR40Ethernet loaded(nullptr);
  loaded.ReadFrom(file);
  EXPECT_EQ(loaded.GetIPAddress(), "127.0.0.1");
  EXPECT_EQ(loaded.GetEthernetTransport().GetPort(), 4000);
}

// A unit whose communication is on moves to the new address at once: it is connected to one simulated unit,
// the operator points it at a second, and the second is reached while the first is still up.
TEST_F(EthernetScreensTest, AConfirmedNewAddressReconnectsTheUnit) {
  unitsim::UnitSimulator first(LoopbackSimulator());
  unitsim::UnitSimulator second(LoopbackSimulator());
  const std::uint16_t firstPort = first.Start();
  const std::uint16_t secondPort = second.Start();
  auto unit = std::make_shared<CZR40Ethernet>(&manager);
  unit->SetName("Bench");
  unit->SetIPAddress("127.0.0.1");
  unit->GetEthernetTransport().SetPort(firstPort);
  manager.AddElement(unit);
  unit->EnableCommunication();
  // A unit busy with its start-up tasks is not configured: wait until it idles.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return unit->IsCommunicationEstablished() && unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 60000));
  EXPECT_EQ(second.Connections(), 0);

  OnDialog([&](QDialog& dialog, TZR40EthernetConfigurationFrame& frame) {
    frame.EditPort->setText(QString::number(secondPort));
    Click(dialog, "OK");
  });
  EXPECT_TRUE(manager.ConfigureElement("Bench"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.Connections() > 0 && unit->IsCommunicationEstablished(); }, 60000));
  EXPECT_EQ(unit->GetEthernetTransport().GetPort(), secondPort);
  unit->DisableCommunication();
}

// "Add..." of an Ethernet unit asks for its address: cancelled or confirmed, the unit stays in the list with
// its communication off; confirmed, it has the address.
TEST_F(EthernetScreensTest, AddingAnEthernetUnitAsksForItsAddress) {
  CScreenRegistry::SetNewElementDialogFactory(
      [] { return std::make_unique<NewUnitDialog>("Deck", CZR40Ethernet::kPartNumberValue); });
  OnDialog([](QDialog& dialog, TZR40EthernetConfigurationFrame& frame) {
    frame.EditIPAddress->setText("127.0.0.1");
    Click(dialog, "Cancel");
  });
  auto cancelled = std::dynamic_pointer_cast<CZR40Ethernet>(manager.AddUnitInteractive());
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(manager.FindByName("Deck"), cancelled);
  EXPECT_FALSE(cancelled->IsCommunicationEnabled());
  ASSERT_TRUE(manager.RemoveWithFile("Deck"));

  OnDialog([](QDialog& dialog, TZR40EthernetConfigurationFrame& frame) {
    frame.EditIPAddress->setText("127.0.0.1");
    frame.EditPort->setText("1");
    Click(dialog, "OK");
  });
  auto added = std::dynamic_pointer_cast<CZR40Ethernet>(manager.AddUnitInteractive());
  ASSERT_TRUE(added);
  EXPECT_EQ(manager.FindByName("Deck"), added);
  EXPECT_EQ(added->GetIPAddress(), "127.0.0.1");
  EXPECT_FALSE(added->IsCommunicationEnabled());
}

}  // namespace
