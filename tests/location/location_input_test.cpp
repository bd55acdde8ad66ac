#include "location/location_input.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/comm_socket_configuration.h"
#include "devices/device.h"
#include "devices/device_serial_configuration.h"
#include "foundation/error.h"
#include "foundation/message_handler.h"
#include "location/location_log.h"
#include "location/location_test_support.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "platform/serial_port.h"
#include "support/record_bytes.h"
#include "support/test_home.h"

namespace location_input_test {

namespace {

using location_test::Sentence;
using pelagon_test::MakeTempDir;
constexpr std::uint32_t kWait = 10000;

// The owner's window: every notification in order.
class Owner : public CMessageHandler {
 public:
  void HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) override { messages.push_back(message); }
  std::size_t Count(std::uint32_t message) const {
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
  }
  std::vector<std::uint32_t> messages;
};

// A device the test drives: it hands bytes to the parser as a worker would and can close itself.
class CPortVanished : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("port vanished"); }
};

class FakeDevice : public CDevice {
 public:
  explicit FakeDevice(CParser* parser, int* made) : parser(parser) { ++*made; }
  bool Open() override { return open = opens; }
  void Close() override { open = false; }
  bool IsOpen() override { return open; }
  bool Write(const char*, unsigned, bool, unsigned) override { return false; }
  bool WriteAndWaitReply(const char*, unsigned, const platform::EventHandle&, unsigned) override { return false; }
  void Reserved1() override {}
  void Reserved2() override {}
  unsigned GetParseBufferData() override { return 0; }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }
  void Receive(const std::string& bytes) { parser->Parse(bytes.data(), static_cast<unsigned>(bytes.size())); }
  void SetNotificationTarget(const CMessageHandlerToken& token) override { target = token; }
  bool GetNextError(std::shared_ptr<CError>& error) override {
    if (errors.empty()) return false;
    error = errors.front();
    errors.erase(errors.begin());
    return true;
  }
  // What a worker does when the port goes away: an error queued, and its owner told.
  void Fail() {
    errors.push_back(std::make_shared<CPortVanished>());
    target.Post(DEVICE_MSG_ERROR);
  }

  CParser* parser;
  CMessageHandlerToken target;
  std::vector<std::shared_ptr<CError>> errors;
  bool open = false;
  bool opens = true;
};

class LocationInputTest : public ::testing::Test {
 protected:
  LocationInputTest() {
    SetLocationLogSink([this](const std::string& line) { log.push_back(line); });
  }
  ~LocationInputTest() override {
    SetLocationLogSink(nullptr);
    SetLocationInputClock(nullptr);
  }

  // Serial input through a fake device that the test keeps.
  void UseFakeDevice() {
    input.SetDeviceFactory([this](CDeviceConfiguration&, CParser* parser) {
      device = new FakeDevice(parser, &devicesMade);
      device->opens = nextOpens;
      return device;
    });
    input.SetSerialInput();
  }
  std::size_t LogLinesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : log) n += line.find(part) != std::string::npos;
    return n;
  }

  platform::HeadlessDriver driver;
  Owner owner;
  CLocationInput input{&owner};
  FakeDevice* device = nullptr;
  int devicesMade = 0;
  bool nextOpens = true;
  std::vector<std::string> log;
};

const std::string kGGA = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kGLL = Sentence("GPGLL,4916.45,N,12311.12,W,225444,A");

std::string Numbered(int i) { return Sentence("GPGGA," + std::to_string(100000 + i) + ",4807.038,N,01131.000,E,1,08,0.9,1,M,,M,,"); }

TEST_F(LocationInputTest, ANewServiceAcceptsGGAOnlyAndEveryDeviceSentenceNotifies) {
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  device->Receive(kGLL + "\r\n");
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kRecordsAccepted), 1u);
  EXPECT_EQ(input.GetRecordCount(), 0u);
  CLocationInputRecord latest;
  EXPECT_FALSE(input.GetLatestRecord(latest, 10));
  // Half a sentence is no received sentence: the owner hears nothing of it.
  device->Receive(kGGA.substr(0, 20));
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kRecordsAccepted), 1u);
  device->Receive(kGGA.substr(20) + "\r\n");
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kRecordsAccepted), 2u);
  EXPECT_EQ(input.GetRecordCount(), 1u);
  EXPECT_EQ(input.GetBytesReceived(), kGLL.size() + kGGA.size() + 4);
  double latitude = 0, longitude = 0, depth = 0, offset = 0;
  EXPECT_TRUE(input.GetPosition(latitude, longitude, depth, offset, 10));
  EXPECT_NEAR(latitude, 48.1173, 1e-4);
}

TEST_F(LocationInputTest, TheHandOverQueueNeverOverwritesAndCountsAndLogsWhatItDrops) {
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  // 40 sentences arrive before the GUI thread gets to any of them.
  std::string burst;
  for (int i = 1; i <= 40; ++i) burst += Numbered(i) + "\r\n";
  device->Receive(burst);
  driver.ProcessPending();
  EXPECT_EQ(input.GetRecordCount(), 25u);
  EXPECT_EQ(input.GetDroppedSentenceCount(), 15u);
  std::string text;
  for (std::uint32_t index = 0; index < 25; ++index) {
    ASSERT_TRUE(input.GetRecordText(index, text));
    EXPECT_EQ(text, Numbered(25 - static_cast<int>(index))) << "the first 25, in order, each once";
  }
  EXPECT_EQ(LogLinesWith("15 sentences dropped"), 1u);
  // Afterwards input flows again; no new drop, no new log line.
  device->Receive(Numbered(41));
  driver.ProcessPending();
  ASSERT_TRUE(input.GetRecordText(0, text));
  EXPECT_EQ(text, Numbered(41));
  EXPECT_EQ(LogLinesWith("dropped"), 1u);
}

// A failure of the clock while a sentence is merged goes to whoever called: out of the message handler to the
// loop's boundary, which tells it and goes on, out of ParseStream to its caller. The sentence is not counted
// and the fix keeps what it held, though it has already taken its place in the list (here the oldest of a full
// list); once the clock answers again sentences are taken as before.
TEST_F(LocationInputTest, AClockFailureWhileMergingPassesToTheCaller) {
  std::string full;
  for (int i = 1; i <= 25; ++i) full += Numbered(i) + "\n";
  std::istringstream first(full);
  input.ParseStream(first);
  ASSERT_EQ(input.GetRecordCount(), 25u);
  std::vector<std::string> caught;
  const platform::DispatchExceptionHook previous =
      platform::SetDispatchExceptionHook([&caught](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          caught.emplace_back(e.what());
        } catch (...) {
          caught.emplace_back("?");
        }
      });
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  SetLocationInputClock([]() -> boost::posix_time::ptime {
    throw std::out_of_range("Day of month is not valid for year");
  });
  device->Receive(kGGA);
  driver.ProcessPending();
  EXPECT_EQ(caught, std::vector<std::string>{"Day of month is not valid for year"});
  EXPECT_EQ(input.GetRecordCount(), 25u);
  std::string text;
  ASSERT_TRUE(input.GetRecordText(24, text));
  EXPECT_EQ(text, kGGA);
  ASSERT_TRUE(input.GetRecordText(0, text));
  EXPECT_EQ(text, Numbered(25));
  std::istringstream file(kGGA + "\r\n" + kGGA);
  EXPECT_THROW(input.ParseStream(file), std::out_of_range);
  EXPECT_EQ(input.GetRecordCount(), 25u);
  EXPECT_EQ(LogLinesWith("Day of month"), 0u);
  SetLocationInputClock(nullptr);
  CLocationInputRecord latest;
  ASSERT_TRUE(input.GetLatestRecord(latest, 10));
  EXPECT_EQ(latest.GetHour() * 10000 + latest.GetMinute() * 100 + latest.GetSecond(), 100025)
      << "the fix is still the last sentence merged";
  device->Receive(kGGA);
  driver.ProcessPending();
  EXPECT_EQ(input.GetRecordCount(), 26u);
  platform::SetDispatchExceptionHook(previous);
}

// Asked for the position while the clock fails, the service passes the failure to the drop that asks; the
// outputs keep what the caller set.
TEST_F(LocationInputTest, AClockFailureDuringTheAgeTestPassesToTheCaller) {
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  device->Receive(kGGA);
  driver.ProcessPending();
  ASSERT_EQ(input.GetRecordCount(), 1u);
  SetLocationInputClock([]() -> boost::posix_time::ptime {
    throw std::out_of_range("Year is out of valid range");
  });
  double latitude = -1, longitude = -2, depth = -3, offset = -4;
  EXPECT_THROW(input.GetPosition(latitude, longitude, depth, offset, 10), std::out_of_range);
  EXPECT_EQ(latitude, -1);
  EXPECT_EQ(longitude, -2);
  EXPECT_EQ(depth, -3);
  EXPECT_EQ(offset, -4);
  CLocationInputRecord latest;
  EXPECT_THROW(input.GetLatestRecord(latest, 10), std::out_of_range);
  EXPECT_EQ(latest.GetKind(), 0);
  EXPECT_EQ(LogLinesWith("Year is out of valid range"), 0u);
  SetLocationInputClock(nullptr);
  EXPECT_TRUE(input.GetPosition(latitude, longitude, depth, offset, 10));
  EXPECT_NEAR(latitude, 48.1173, 1e-4);
}

// A block of bytes adds its size whatever the count held; Disable empties the accepted list and the count but
// keeps the fix, which answers while it is younger than the limit: 9 seconds is, 10 is not.
TEST_F(LocationInputTest, DisableKeepsTheFixWhichAnswersUntilItIsTenSecondsOld) {
  using boost::posix_time::seconds;
  const boost::posix_time::ptime merged(boost::gregorian::date(2026, 9, 17), boost::posix_time::hours(10));
  boost::posix_time::ptime now = merged;
  SetLocationInputClock([&now] { return now; });
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  std::string block = "noise before the sentence\r\n" + kGGA + "\r\n";
  block.insert(0, 300 - block.size(), ' ');
  ASSERT_EQ(block.size(), 300u);
  device->Receive(block);
  driver.ProcessPending();
  EXPECT_EQ(input.GetBytesReceived(), 300u);
  device->Receive(block);
  driver.ProcessPending();
  EXPECT_EQ(input.GetBytesReceived(), 600u);
  ASSERT_EQ(input.GetRecordCount(), 2u);
  input.Disable();
  EXPECT_EQ(input.GetRecordCount(), 0u);
  EXPECT_EQ(input.GetBytesReceived(), 0u);
  std::string text;
  EXPECT_FALSE(input.GetRecordText(0, text));
  struct Case {
    int age;
    bool answers;
  };
  for (const Case& c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{11, false}}) {
    now = merged + seconds(c.age);
    double latitude = 0, longitude = 0, depth = 0, offset = 0;
    EXPECT_EQ(input.GetPosition(latitude, longitude, depth, offset, 10), c.answers) << c.age << " s old";
    EXPECT_NEAR(latitude, c.answers ? 48.1173 : 0.0, 1e-4) << c.age << " s old";
    CLocationInputRecord latest;
    EXPECT_EQ(input.GetLatestRecord(latest, 10), c.answers) << c.age << " s old";
  }
  ASSERT_TRUE(input.Enable());
  device->Receive(block);
  driver.ProcessPending();
  EXPECT_EQ(input.GetBytesReceived(), 300u);
  input.Disable();
  SetLocationInputClock(nullptr);  // the clock reads a local of this test
}

TEST_F(LocationInputTest, EnableReplacesADeviceThatClosedItselfAndTheStateTextFollows) {
  UseFakeDevice();
  std::string state;
  nextOpens = false;
  EXPECT_FALSE(input.Enable());
  EXPECT_FALSE(input.GetStateText(state));
  EXPECT_EQ(owner.Count(LocationInputMessages::kEnabled), 0u);
  nextOpens = true;
  ASSERT_TRUE(input.Enable());
  EXPECT_TRUE(input.Enable()) << "enabled already: nothing new";
  EXPECT_EQ(devicesMade, 2);
  EXPECT_TRUE(input.GetStateText(state));
  EXPECT_EQ(state, "Enabled");
  device->open = false;  // the device closes itself after an error
  EXPECT_FALSE(input.IsEnabled());
  EXPECT_FALSE(input.GetStateText(state));
  EXPECT_EQ(state, "Disabled");
  ASSERT_TRUE(input.Enable());
  EXPECT_EQ(devicesMade, 3) << "a new device takes the dead one's place";
  EXPECT_TRUE(input.IsEnabled());
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kEnabled), 2u);
  input.Disable();
  input.Disable();
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kDisabled), 1u);
  input.SetInputOff();
  EXPECT_FALSE(input.Enable());
}

// A device that fails under the input is logged once and closed: the input reads as disabled and is not
// opened again of itself; the next Enable makes a new device.
TEST_F(LocationInputTest, ADeviceFailureIsLoggedAndLeavesTheInputDisabledUntilEnabled) {
  UseFakeDevice();
  ASSERT_TRUE(input.Enable());
  device->Fail();
  driver.ProcessPending();
  EXPECT_EQ(LogLinesWith("port vanished"), 1u);
  EXPECT_FALSE(input.IsEnabled());
  std::string state;
  EXPECT_FALSE(input.GetStateText(state));
  EXPECT_EQ(state, "Disabled");
  EXPECT_EQ(devicesMade, 1);
  EXPECT_EQ(owner.Count(LocationInputMessages::kSettingsChanged), 1u) << "the serial choice only";
  ASSERT_TRUE(input.Enable());
  EXPECT_EQ(devicesMade, 2);
  EXPECT_TRUE(input.IsEnabled());
}

TEST_F(LocationInputTest, RingsAndCountsFollowTheAcceptedSentences) {
  std::string file;
  for (int i = 1; i <= 30; ++i) file += Numbered(i) + "\n";
  std::istringstream stream(file);
  input.ParseStream(stream);
  driver.ProcessPending();
  EXPECT_EQ(owner.Count(LocationInputMessages::kRecordsAccepted), 1u) << "one notification for the whole file";
  EXPECT_EQ(input.GetRecordCount(), 30u);
  std::string text;
  ASSERT_TRUE(input.GetRecordText(0, text));
  EXPECT_EQ(text, Numbered(30));
  ASSERT_TRUE(input.GetRecordText(24, text));
  EXPECT_EQ(text, Numbered(6));
  EXPECT_FALSE(input.GetRecordText(25, text));
  EXPECT_EQ(input.GetBytesReceived(), 0u) << "a file is not received bytes";

  input.ClearRecords();
  std::istringstream three(Numbered(1) + Numbered(2) + Numbered(3));
  input.ParseStream(three);
  ASSERT_TRUE(input.GetRecordText(5, text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(input.GetRecordText(0, text));
  EXPECT_EQ(text, Numbered(3));

  // GLL switched off: nothing accepted, nothing posted.
  driver.ProcessPending();
  owner.messages.clear();
  std::istringstream gll(kGLL + "\r\n" + kGLL);
  input.ParseStream(gll);
  driver.ProcessPending();
  EXPECT_TRUE(owner.messages.empty());
}

TEST_F(LocationInputTest, ATextFileOfSentencesIsPlayedIn) {
  const std::string path = pelagon_test::MakeTempDir("nmea") + "/track.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "log of a passage\r\n"
        << Sentence("GNRMC,101500.00,A,3751.6500,S,14507.3600,E,5.1,90.0,170926,,,A") << "\r\n"
        << "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n"  // bad checksum
        << Sentence("GPGGA,101501.00,3751.6600,S,14507.3700,E,1,09,0.9,12.5,M,,M,,") << "\r\n"
        << Sentence("SDDPT,230.5,0.7") << "\r\n"
        << Sentence("GPGGA,101502.00,,,,,0,00,99.9,,,,,,") << "\r\n";
  }
  input.EnableRMC();
  input.EnableDPT();
  std::ifstream file(path, std::ios::binary);
  input.ParseStream(file);
  EXPECT_EQ(input.GetRecordCount(), 4u) << "RMC, GGA, DPT and the void GGA; the bad checksum is skipped";
  CLocationInputRecord latest;
  ASSERT_TRUE(input.GetLatestRecord(latest, 60));
  EXPECT_NEAR(latest.GetLatitude(), -(37 + 51.66 / 60), 1e-9) << "the void GGA leaves the position";
  EXPECT_NEAR(latest.GetLongitude(), 145 + 7.37 / 60, 1e-9);
  EXPECT_NEAR(latest.GetAltitude(), 12.5, 1e-9);
  EXPECT_EQ(latest.GetYear(), 2026);
  EXPECT_EQ(latest.GetSecond(), 2);
  EXPECT_NEAR(latest.GetDepthMeters(), 230.5, 1e-9);
  EXPECT_FALSE(input.IsEnabled());
}

TEST_F(LocationInputTest, SettingsAreWrittenAsRecordsAndReadBackByteForByte) {
  std::ostringstream fresh(std::ios::binary);
  input.WriteTo(fresh);
  CSerialPortConfigurationDeluxe serial;
  CUDPInSocketConfiguration udp;
  std::ostringstream serialBlock(std::ios::binary), udpBlock(std::ios::binary);
  serial.Write(serialBlock);
  udp.Write(udpBlock);
  const std::string one("\x01", 1), zero("\x00", 1);
  const std::string expected = Record("LOCINPTGGA", one) + Record("LOCINPTGLL", zero) + Record("LOCINPTRMA", zero) +
                               Record("LOCINPTRMC", zero) + Record("LOCINPTZDA", zero) + Record("LOCINPTDBT", zero) +
                               Record("LOCINPTDPT", zero) + Record("LOCINPTENA", Int32(0)) +
                               Record("LOCINPTTYP", Le32(0)) + Record("LOCINPTSPT", serialBlock.str()) +
                               Record("LOCINPTUDP", udpBlock.str());
  EXPECT_EQ(fresh.str(), expected);

  // Changed settings, read into a new service in another order, with a record of another key between.
  input.DisableGGA();
  input.EnableRMC();
  input.EnableDPT();
  input.SetUDPInput();
  input.GetUDPConfiguration().ParseIPAddress("127.0.0.1");
  input.GetUDPConfiguration().SetPort(4001);
  input.GetSerialConfiguration().SetBaudRate(4800);
  std::ostringstream changed(std::ios::binary);
  input.WriteTo(changed);
  EXPECT_NE(changed.str().find(Record("LOCINPTTYP", Le32(10))), std::string::npos);

  Owner otherOwner;
  CLocationInput other(&otherOwner);
  std::vector<std::string> records = location_test::SplitRecords(changed.str());
  ASSERT_EQ(records.size(), 11u) << "the eleven settings records and nothing else";
  std::string shuffled = Record("SOMEOTHER_", "x");
  for (auto it = records.rbegin(); it != records.rend(); ++it) shuffled += *it + Record("OTHERKEY__", Int32(7));
  std::istringstream in(shuffled, std::ios::binary);
  other.ReadFrom(in);
  EXPECT_FALSE(other.IsEnabled());
  EXPECT_TRUE(other.IsUDPInput());
  EXPECT_FALSE(other.IsGGAEnabled());
  EXPECT_TRUE(other.IsRMCEnabled());
  std::ostringstream again(std::ios::binary);
  other.WriteTo(again);
  EXPECT_EQ(again.str(), changed.str());

  // The file as the program keeps it: written, read back into a new service, written again.
  const std::string path = pelagon_test::MakeTempDir("cfg") + "/locationinput.cfg";
  {
    std::ofstream file(path, std::ios::binary);
    other.WriteTo(file);
  }
  CLocationInput third(&otherOwner);
  std::ifstream file(path, std::ios::binary);
  third.ReadFrom(file);
  std::ostringstream thirdBytes(std::ios::binary);
  third.WriteTo(thirdBytes);
  std::ifstream reread(path, std::ios::binary);
  std::ostringstream onDisk;
  onDisk << reread.rdbuf();
  EXPECT_EQ(thirdBytes.str(), onDisk.str());
}

TEST_F(LocationInputTest, ReadingEnabledSettingsOpensTheInputOnlyForAKnownType) {
  UseFakeDevice();
  struct Case {
    std::uint32_t type;
    std::int32_t enabled;
    bool opens;
  };
  const Case cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {7, 1, false}};
  for (const Case& c : cases) {
    input.Disable();
    std::istringstream stream(Record("LOCINPTENA", Int32(c.enabled)) + Record("LOCINPTTYP", Le32(c.type)),
                              std::ios::binary);
    input.ReadFrom(stream);
    EXPECT_EQ(input.IsEnabled(), c.opens) << "type " << c.type << " enabled " << c.enabled;
  }
}

// ---- Real devices on loopback

TEST_F(LocationInputTest, PositionsArriveOverLoopbackUdpFromEverySender) {
  const std::uint16_t port = location_test::FreeUdpPort();
  ASSERT_NE(port, 0);
  input.SetUDPInput();
  input.GetUDPConfiguration().ParseIPAddress("127.0.0.1");
  input.GetUDPConfiguration().SetPort(port);
  ASSERT_TRUE(input.Enable());

  location_test::UdpSender first("127.0.0.1");
  location_test::UdpSender second("127.0.0.2");
  ASSERT_TRUE(first.SendTo(port, kGGA + "\r\n"));
  double latitude = 0, longitude = 0, depth = 0, offset = 0;
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetPosition(latitude, longitude, depth, offset, 10); }, kWait));
  EXPECT_NEAR(latitude, 48.1173, 1e-4);
  EXPECT_NEAR(longitude, 11.516667, 1e-6);
  EXPECT_EQ(input.GetRecordCount(), 1u);

  // The UDP input takes what reaches its port, whoever sent it, and names no sender in the log.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(first.SendTo(port, Numbered(i)));
    ASSERT_TRUE(second.SendTo(port, Numbered(10 + i)));
  }
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetRecordCount() == 7; }, kWait));
  EXPECT_EQ(LogLinesWith("127.0.0.2"), 0u);
  EXPECT_EQ(LogLinesWith("sender"), 0u);
  input.Disable();
  EXPECT_FALSE(input.IsEnabled()) << "disabled: a drop takes no position";
}

TEST_F(LocationInputTest, PositionsArriveOverASerialPortPair) {
  location_test::PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "socat is not available";
  constexpr int kPort = 57;
  platform::SetComPortPath(kPort, pty.DeviceEnd());
  input.SetSerialInput();
  input.GetSerialConfiguration().SetPort(kPort);
  input.GetSerialConfiguration().SetBaudRate(4800);
  ASSERT_TRUE(input.Enable());
  const int peer = ::open(pty.PeerEnd().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  // Sentences split across writes, as a receiver's UART delivers them.
  const std::string bytes = "\r\n" + kGLL + "\r\n" + kGGA + "\r\n";
  for (std::size_t at = 0; at < bytes.size(); at += 17) {
    const std::string piece = bytes.substr(at, 17);
    ASSERT_EQ(::write(peer, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  }
  double latitude = 0, longitude = 0, depth = 0, offset = 0;
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetPosition(latitude, longitude, depth, offset, 10); }, kWait));
  EXPECT_NEAR(latitude, 48.1173, 1e-4);
  EXPECT_EQ(input.GetRecordCount(), 1u);
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetBytesReceived() == bytes.size(); }, kWait));
  ::close(peer);
  input.Disable();
  platform::SetComPortPath(kPort, "");
}

// A serial receiver that vanishes (its pseudo-terminal hangs up) is logged once and the input reads as
// disabled; nothing opens it again of itself: once it is back, Enable opens it and its sentences come.
TEST_F(LocationInputTest, AVanishedSerialDeviceIsReportedOnceAndOpenedAgainByEnable) {
  location_test::PtyPair pty;
  if (!pty.Ok()) GTEST_SKIP() << "socat is not available";
  constexpr int kPort = 58;
  platform::SetComPortPath(kPort, pty.DeviceEnd());
  const std::uint32_t period = DeviceReconnectPeriodMs();
  SetDeviceReconnectPeriodMs(20);
  input.SetSerialInput();
  input.GetSerialConfiguration().SetPort(kPort);
  ASSERT_TRUE(input.Enable());
  // The receiver's end stays open while socat runs: a pseudo-terminal nobody holds hangs up.
  int peer = ::open(pty.PeerEnd().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  auto send = [&](const std::string& sentence) {
    const std::string bytes = sentence + "\r\n";
    return ::write(peer, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  };
  ASSERT_TRUE(send(kGGA));
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetRecordCount() == 1; }, kWait));

  // The device's file goes first, as when a USB receiver is pulled out, then its line hangs up.
  ::unlink(pty.DeviceEnd().c_str());
  pty.Stop();
  ::close(peer);
  ASSERT_TRUE(driver.RunUntil([&] { return LogLinesWith("failed (") == 1; }, kWait));
  std::string state;
  EXPECT_FALSE(input.GetStateText(state));
  EXPECT_EQ(state, "Disabled");
  EXPECT_FALSE(input.IsEnabled());
  const std::uint32_t until = platform::GetTickCount() + 200;
  driver.RunUntil([&] { return platform::GetTickCount() >= until; }, kWait);
  EXPECT_EQ(LogLinesWith("failed ("), 1u);
  EXPECT_EQ(LogLinesWith("is back"), 0u);

  ASSERT_TRUE(pty.Restart()) << pty.Problem();
  peer = ::open(pty.PeerEnd().c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(peer, 0);
  const std::uint32_t later = platform::GetTickCount() + 200;
  driver.RunUntil([&] { return platform::GetTickCount() >= later; }, kWait);
  EXPECT_FALSE(input.IsEnabled()) << "not opened again of itself";
  ASSERT_TRUE(input.Enable());
  EXPECT_TRUE(input.GetStateText(state));
  EXPECT_EQ(state, "Enabled");
  ASSERT_TRUE(send(Numbered(7)));
  ASSERT_TRUE(driver.RunUntil([&] { return input.GetRecordCount() == 2; }, kWait));
  EXPECT_EQ(LogLinesWith("failed ("), 1u);
  input.Disable();
  ::close(peer);
  EXPECT_FALSE(input.IsEnabled());
  SetDeviceReconnectPeriodMs(period);
  platform::SetComPortPath(kPort, "");
}

// The input under a flood, with the GUI queue's timers on a clock the test moves.
class LocationInputFloodTest : public ::testing::Test {
 protected:
  LocationInputFloodTest() {
    SetLocationLogSink([this](const std::string& line) { log.push_back(line); });
    input.SetDeviceFactory([this](CDeviceConfiguration&, CParser* parser) { return device = new FakeDevice(parser, &made); });
    input.SetSerialInput();
  }
  ~LocationInputFloodTest() override { SetLocationLogSink(nullptr); }
  std::size_t LogLinesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : log) n += line.find(part) != std::string::npos;
    return n;
  }

  platform::ManualClock clock{1000};
  platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
  Owner owner;
  CLocationInput input{&owner};
  FakeDevice* device = nullptr;
  int made = 0;
  std::vector<std::string> log;
};

// However fast sentences come, one message at a time waits in the GUI queue; dropped sentences and those
// refused for their checksum are counted and logged at once, then at most once a second.
TEST_F(LocationInputFloodTest, PostsAreCoalescedAndDropsAndBadChecksumsAreLoggedOnceASecond) {
  ASSERT_TRUE(input.Enable());
  std::string bad = kGGA;
  bad.back() = bad.back() == '0' ? '1' : '0';
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 100; ++i) device->Receive(Numbered(i % 50) + "\r\n" + bad + "\r\n");
    driver.ProcessPending();
  }
  EXPECT_EQ(owner.Count(LocationInputMessages::kRecordsAccepted), 5u) << "one notification per round, not per sentence";
  EXPECT_EQ(input.GetRecordCount(), 5u * 25u);
  EXPECT_EQ(input.GetDroppedSentenceCount(), 5u * 75u);
  EXPECT_EQ(input.GetChecksumRefusedCount(), 500u);
  EXPECT_EQ(input.GetBytesReceived(), 500u * (Numbered(0).size() + bad.size() + 4));
  EXPECT_EQ(LogLinesWith("sentences dropped"), 1u);
  EXPECT_EQ(LogLinesWith("NMEA input: 75 sentences dropped"), 1u) << "the first report goes out at once";
  EXPECT_EQ(LogLinesWith("100 sentences refused for a bad checksum (100 in all)"), 1u);
  clock.Advance(1000);
  driver.ProcessPending();
  EXPECT_EQ(LogLinesWith("300 sentences dropped, they came faster than they could be handled (375 in all)"), 1u);
  EXPECT_EQ(LogLinesWith("400 sentences refused for a bad checksum (500 in all)"), 1u);
  clock.Advance(1000);
  driver.ProcessPending();
  EXPECT_EQ(log.size(), 4u) << "nothing new, nothing logged";
  // A quiet second later the next drop is reported at once again.
  for (int i = 0; i < 30; ++i) device->Receive(Numbered(i));
  driver.ProcessPending();
  EXPECT_EQ(LogLinesWith("NMEA input: 5 sentences dropped"), 1u);
  input.Disable();
}

// A sentence sent without its checksum is not taken, but the log says so; counts are worded for one and for
// many.
TEST_F(LocationInputFloodTest, SentencesWithoutAChecksumAndSingleRefusalsAreLogged) {
  ASSERT_TRUE(input.Enable());
  std::string bad = kGGA;
  bad.back() = bad.back() == '0' ? '1' : '0';
  const std::string bare = kGGA.substr(0, kGGA.find('*'));
  device->Receive(bare + "\r\n" + bad + "\r\n" + Numbered(1) + "\r\n");
  driver.ProcessPending();
  EXPECT_EQ(input.GetRecordCount(), 1u) << "the sentence after them is still taken";
  EXPECT_EQ(LogLinesWith("NMEA input: 1 sentence without a checksum ignored (1 in all)"), 1u);
  EXPECT_EQ(LogLinesWith("NMEA input: 1 sentence refused for a bad checksum (1 in all)"), 1u);
  clock.Advance(1000);
  driver.ProcessPending();
  device->Receive(bare + "\n" + bare + "\n");
  driver.ProcessPending();
  clock.Advance(1000);
  driver.ProcessPending();
  EXPECT_EQ(LogLinesWith("NMEA input: 2 sentences without a checksum ignored (3 in all)"), 1u);
  input.Disable();
}

// A stop is seen between datagrams: Close does not wait for a flood that is already queued. The UDP input is
// the device its configuration makes.
TEST(LocationUDPInput, CloseIsSeenBetweenQueuedDatagrams) {
  const std::uint16_t port = location_test::FreeUdpPort();
  ASSERT_NE(port, 0);
  class CHeldParser : public CParser {
   public:
    unsigned Parse(const char*, unsigned count) override {
      if (++calls == 1) {
        inFirst.Set();
        platform::WaitAny({platform::Waitable::ForEvent(release)}, kWait);
      }
      return count;
    }
    std::atomic<int> calls{0};
    platform::Event inFirst{platform::EventMode::ManualReset};
    platform::Event release{platform::EventMode::ManualReset};
  } parser;
  CUDPInSocketConfiguration configuration;
  configuration.ParseIPAddress("127.0.0.1");
  configuration.SetPort(port);
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  CDevice& udp = *device;
  ASSERT_TRUE(udp.Open());
  location_test::UdpSender sender("127.0.0.1");
  ASSERT_TRUE(sender.SendTo(port, kGGA));
  ASSERT_EQ(platform::WaitAny({platform::Waitable::ForEvent(parser.inFirst)}, kWait), 0);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(sender.SendTo(port, kGGA));  // queued behind the held one
  std::thread closer([&] { udp.Close(); });
  // Close has set its stop by the time the held datagram is let go (a generous real wait: no timing is
  // asserted, only what the reader did next).
  platform::SleepMs(300);
  parser.release.Set();
  closer.join();
  EXPECT_EQ(parser.calls.load(), 1) << "the reader looked at its stop before the next datagram";
}

// The age of the latest position, not of the latest sentence: void sentences keep coming, the fix ages.
TEST_F(LocationInputTest, TheFixAgesWhileVoidSentencesComeAndIsNoFixPastTheLaunchLimit) {
  UseFakeDevice();
  input.EnableRMA();
  ASSERT_TRUE(input.Enable());
  boost::posix_time::ptime now = boost::posix_time::time_from_string("2026-12-17 10:00:00");
  SetLocationInputClock([&now] { return now; });
  EXPECT_EQ(input.GetFixAgeSeconds(), -1);
  device->Receive(kGGA);
  driver.ProcessPending();
  EXPECT_EQ(input.GetFixAgeSeconds(), 0);
  for (int second = 1; second <= 12; ++second) {
    now += boost::posix_time::seconds(1);
    device->Receive(Sentence("GPGGA,002153.000,,,,,0,00,99.99,,,,,,"));
    device->Receive(Sentence("GPRMA,V,3352.000,S,15112.000,E,,,,,,"));
    driver.ProcessPending();
  }
  EXPECT_EQ(input.GetFixAgeSeconds(), 12);
  double latitude = 0, longitude = 0, depth = 0, offset = 0;
  EXPECT_FALSE(input.GetPosition(latitude, longitude, depth, offset, 10)) << "an RMA with status V gave no position";
  CLocationInputRecord latest;
  EXPECT_TRUE(input.GetLatestRecord(latest, 60)) << "the sentences themselves are young";
}

}  // namespace

}  // namespace location_input_test
