#include <gtest/gtest.h>

#include "foundation/met_file_io.h"
#include "foundation/scripted_dialogs.h"
#include "messaging/messaging_screens.h"
#include "messaging/messaging_test_support.h"

namespace {

using messaging_test::Fixture;

// What a service writes it reads back: ports as nested records (with their own keys), the folder and the
// three flags; a flag holding anything but 1, or missing, reads as off.
TEST(MessagingService, SettingsRoundTripAndFlagValues) {
  Fixture f;
  auto serial = f.format->AddSerialPort();
  serial->SetTXDelay(100);
  f.format->AddTCPIPPort()->SetAutoUse();
  f.format->SetAutoSaveFolder("");  // also turns auto-save off
  f.format->SetSelectPortsAtStart(true);
  std::ostringstream written(std::ios::binary);
  f.format->WriteTo(written);

  messaging_test::CTestFormat read(&f.drops);
  std::istringstream in(written.str(), std::ios::binary);
  read.ReadFrom(in);
  std::vector<std::string> names;
  for (auto it = read.TransportsBegin(); it != read.TransportsEnd(); ++it) names.push_back((*it)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Serial Port 1", "TCPIP 1"}));
  EXPECT_EQ(read.FindTransport("Serial Port 1")->GetTXDelay(), 100u);
  EXPECT_EQ(read.FindTransport("Serial Port 1")->GetDeviceConfiguration()->GetTypeId(), 1);
  EXPECT_TRUE(read.FindTransport("TCPIP 1")->GetAutoUse());
  EXPECT_FALSE(read.GetAutoSave());
  EXPECT_TRUE(read.GetSelectPortsAtStart());
  EXPECT_FALSE(read.GetTransmitAtEnd());

  struct Case {
    int stored;
    bool expected;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const Case& c : cases) {
    std::ostringstream records(std::ios::binary);
    MetFileIO::WriteElement<int>(records, c.stored, "MSGAUTOSAV");
    MetFileIO::WriteElement<int>(records, c.stored, "MSGTXATEND");
    messaging_test::CTestFormat service(&f.drops);
    std::istringstream stream(records.str(), std::ios::binary);
    service.ReadFrom(stream);
    EXPECT_EQ(service.GetAutoSave(), c.expected);
    EXPECT_EQ(service.GetTransmitAtEnd(), c.expected);
  }
  messaging_test::CTestFormat empty(&f.drops);
  std::istringstream nothing(std::string(), std::ios::binary);
  empty.ReadFrom(nothing);
  EXPECT_FALSE(empty.GetAutoSave());  // a new service has it on; a file without the key turns it off
}

// Default names take the smallest free number of their kind; a port with launches is not removed.
TEST(MessagingService, PortNamesAndRefusedRemoval) {
  Fixture f;
  pelagon_test::CScriptedDialogs dialogs;
  EXPECT_EQ(f.format->AddSerialPort()->GetName(), "Serial Port 1");
  EXPECT_EQ(f.format->AddSerialPort()->GetName(), "Serial Port 2");
  EXPECT_EQ(f.format->AddTCPIPPort()->GetName(), "TCPIP 1");
  EXPECT_EQ(f.format->AddUDPPort()->GetName(), "UDP 1");
  EXPECT_TRUE(f.format->RemoveTransport("Serial Port 1"));
  EXPECT_EQ(f.format->AddSerialPort()->GetName(), "Serial Port 1");
  f.format->FindTransport("TCPIP 1")->SetName("tcpip 2");
  EXPECT_EQ(f.format->AddTCPIPPort()->GetName(), "TCPIP 1");
  EXPECT_EQ(f.format->AddTCPIPPort()->GetName(), "TCPIP 2");  // names compare exactly

  f.format->FindTransport("UDP 1")->SetAutoUse();
  auto drop = f.AddDrop("Drop 5");
  EXPECT_FALSE(f.format->RemoveTransport("UDP 1"));
  EXPECT_EQ(dialogs.shown.back(), "message: This port cannot be removed while it is transmitting data.");
  f.drops.RemoveById(drop->GetId());
  EXPECT_TRUE(f.format->RemoveTransport("UDP 1"));
  EXPECT_FALSE(f.format->RemoveTransport("UDP 1"));
}

// The log of a real-time drop, in order: begin, position (the drop does not take it from the GPS), the
// assigned ports, end.
TEST(MessagingService, RealTimeSessionLogLines) {
  Fixture f;
  auto port = f.format->AddUDPPort();
  port->SetAutoUse();
  auto drop = std::make_shared<messaging_test::CDrop>("Drop 6");
  drop->partNumber = "0815";
  drop->latitude = 45.5;
  drop->longitude = -12.25;
  f.drops.AddElement(drop);
  f.drops.RemoveById(drop->GetId());
  const std::string log = messaging_test::LogText(f.format->GetLog());
  const std::string lines[] = {
      "begin generating messages for real-time launch: P/N(0815) Drop 6",
      "Launch Latitude: 45 30.00000N  Longitude: 12 15.00000W",
      "messages for launch Drop 6 to be transmitted on transmission port: UDP 1",
      "this transmission port has communication settings: " + port->GetCommunicationSettingsText(),
      "end generating messages for real-time launch: Drop 6"};
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log;
    at = found;
  }
  EXPECT_EQ(port->GetLaunchCount(), 0u);
}

TEST(MessagingService, PendingTransmissionsAndIgnoredDataSets) {
  Fixture f;
  std::ostringstream none;
  EXPECT_FALSE(f.format->DescribePendingTransmissions(none));
  EXPECT_EQ(none.str(), "");
  auto a = f.format->AddTCPIPPort(), b = f.format->AddUDPPort();
  a->SetAutoUse();
  b->SetAutoUse();
  auto drop = f.AddDrop("Drop 8");
  std::ostringstream lines;
  EXPECT_TRUE(f.format->DescribePendingTransmissions(lines));
  EXPECT_EQ(lines.str(),
            "Buoy: on transmission port TCPIP 1, Test Format being transmitted for launch(es) Drop 8\r\n"
            "Buoy: on transmission port UDP 1, Test Format being transmitted for launch(es) Drop 8\r\n");

  // A data set the format makes no session for is ignored by every notification.
  auto other = std::make_shared<CStubDataSet>("Not a drop");
  f.drops.AddElement(other);
  EXPECT_FALSE(f.format->FindSession(other->GetId()));
  other->NotifyUpdated();
  f.driver.ProcessPending();
  EXPECT_EQ(f.format->GetSessions().size(), 1u);
}

}  // namespace

namespace {

// Screens whose port selection removes the drop while the form would be open.
struct RemovingSelection : CMessagingScreens {
  CSystemComponentFrame* CreateManagerFrame(CMessagingManager&) override { return nullptr; }
  void ShowManagerDialog(CMessagingManager&) override {}
  void RunConfigurationForm(CBasicTextMessaging&) override {}
  void SelectTransports(CBasicTextMessaging& service, CBasicTextSession& session) override {
    ++shown;
    if (removeId != 0) drops->RemoveById(removeId);
    else session.AddTransport(service.FindTransport("UDP 1"));
  }
  CNavigableDataSetManager* drops = nullptr;
  int removeId = 0;
  int shown = 0;
};

// With the port choice at the start on, the selection decides the ports; a drop removed while it was asked
// for gets no session. A service made during the run logs from the start.
TEST(MessagingService, PortChoiceAtStartAndDropRemovedMeanwhile) {
  Fixture f;
  RemovingSelection screens;
  screens.drops = &f.drops;
  CMessagingScreens* previous = SetMessagingScreens(&screens);
  f.format->AddTCPIPPort()->SetAutoUse();
  f.format->AddUDPPort();
  f.format->SetSelectPortsAtStart(true);
  auto chosen = f.AddDrop("Drop 11");
  EXPECT_EQ(f.format->FindSession(chosen->GetId())->GetTransportsText(), "UDP 1");
  auto drop = std::make_shared<messaging_test::CDrop>("Drop 12");
  screens.removeId = drop->GetId();
  f.drops.AddElement(drop);
  EXPECT_EQ(screens.shown, 2);
  EXPECT_FALSE(f.format->FindSession(static_cast<std::uint32_t>(drop->GetId())));
  EXPECT_EQ(f.format->GetSessions().size(), 1u);
  SetMessagingScreens(previous);

  messaging_test::CTestFormat made(&f.drops);
  made.SetName("Made now");
  made.OnCreated();
  made.AddUDPPort();
  EXPECT_NE(messaging_test::LogText(made.GetLog()).find("adding new transmission port: UDP 1"), std::string::npos);
}

}  // namespace
