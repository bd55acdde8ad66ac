// The serial-port unit: identity by part number, its settings and their bytes, and whole sessions with the
// simulated ZR60 on a socat serial pair (connect sequence, XCP and XCTD drops, firmware update).
#include <algorithm>
#include <thread>
#include <random>
#include <cstring>
#include <chrono>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/serial/zr40_task_firmware_version_serial.h"
#include "acquisition/zr60/zr60_task_firmwareupdate.h"
#include "acquisition/zr40_protocol.h"
#include "drop_task_fakes.h"
#include "fake_unit_transport.h"
#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "platform/serial_port.h"
#include "pty_keepers.h"
#include "support/loopback_peers.h"
#include "support/test_home.h"
#include "unit_simulator.h"
#include "zr40_unit_fixture.h"

namespace zr40_serialport_test {

using namespace zr40_test;

namespace {

constexpr int kPort = 73;

class RecordingManager : public CZR40SerialPortManager {
 public:
  bool AddSerialPortUnit() override { return false; }
  void OnSerialPortUnitTaskFinished(std::string name, CZR40*) override { finished.push_back(name); }
  void AddLogLine(const char*) override {}
  void AddLogLine(const std::string&) override {}
  void AddLogError(std::shared_ptr<CError>) override {}
  std::vector<std::string> finished;
};

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(SerialPortUnit, TypeAndModelFollowThePartNumberExactly) {
  struct Case {
    const char* part;
    const char* type;
    const char* model;
  } cases[] = {
      {"806497-3", "ZRC60 Serial Port", "ZRC60 Serial Port (part number 806497-3)"},
      {"806521-3", "ZRC60 Serial Port", "ZRC60 Serial Port (part number 806521-3)"},
      {"806452-3", "ZRR60 Serial Port", "ZRR60 Serial Port (part number 806452-3)"},
      {"806488-3", "ZRR60 Serial Port", "ZRR60 Serial Port (part number 806488-3)"},
      {"806521-3 ", "ZR60 Serial Port", "ZR60 Serial Port (custom)"},
      {"", "ZR60 Serial Port", "ZR60 Serial Port (custom)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CZR40SerialPort::TypeNameFor(c.part), c.type) << c.part;
    EXPECT_EQ(CZR40SerialPort::ModelTextFor(c.part), c.model) << c.part;
  }
  struct Title {
    const char* title;
    const char* caption;
  } titles[] = {{"Pelagon", "Add ZRC60 Serial/USB Port..."},
                {"Zedezodora", "Add ZRR60 Serial Port..."},
                {"pelagon", "Add ZR60 Serial/USB Port..."}};
  for (const Title& t : titles) {
    SetProgramTitle(t.title);
    EXPECT_EQ(CZR40SerialPort::AddCaption(), t.caption) << t.title;
  }
  SetProgramTitle("");
}

// The serial port's firmware version query is a task of its own beside the Ethernet unit's, under its own
// name, empty until it has asked.
// The model text and the shown serial number are the unit's own operations, which a kind made on it
// answers in their place wherever the unit is asked.
TEST(SerialPortUnit, AKindOnItAnswersTheModelTextAndTheShownSerialNumber) {
  struct OwnTexts : CZR40SerialPort {
    using CZR40SerialPort::CZR40SerialPort;
    std::string GetModelText() override { return "own model"; }
    std::string GetSerialNumberDisplayText() override { return "own serial"; }
  };
  OwnTexts own(nullptr);
  own.GetInformation().SetPartNumber("806497-3");
  CZR40SerialPort& unit = own;
  EXPECT_EQ(unit.GetModelText(), "own model");
  EXPECT_EQ(unit.GetSerialNumberDisplayText(), "own serial");

  CZR40SerialPort plain(nullptr);
  plain.GetInformation().SetPartNumber("806497-3");
  EXPECT_EQ(plain.GetModelText(), "ZRC60 Serial Port (part number 806497-3)");
  EXPECT_EQ(plain.GetSerialNumberDisplayText(), "");
}

TEST(SerialPortUnit, TheFirmwareVersionQueryIsATaskOfItsOwn) {
  static_assert(std::is_base_of_v<CZR40Task, CZR40FirmwareVersionSerialPortTask>);
  static_assert(!std::is_base_of_v<CZR40FirmwareVersionEthernetTask, CZR40FirmwareVersionSerialPortTask>);
  CZR40FirmwareVersionSerialPortTask task;
  EXPECT_EQ(task.GetName(), "zr40 serial port firmware version");
  EXPECT_FALSE(task.Succeeded());
  EXPECT_EQ(task.GetFirmwareVersionText(), "");
}

TEST(SerialPortUnit, OutOfRangeSettingsAreIgnored) {
  CZR40SerialPort unit(nullptr);
  struct Case {
    std::uint32_t port, baud, wantPort, wantBaud;
  } cases[] = {{0, 0, 1, 115200}, {101, 10000001, 1, 115200}, {100, 10000000, 100, 10000000}, {7, 9600, 7, 9600}};
  for (const Case& c : cases) {
    unit.SetPortNumber(c.port);
    unit.SetBaudRate(c.baud);
    EXPECT_EQ(unit.GetPortNumber(), c.wantPort) << c.port;
    EXPECT_EQ(unit.GetBaudRate(), c.wantBaud) << c.baud;
  }
}

TEST(SerialPortUnit, ItsSettingsAreStoredAndReadBack) {
  CZR40SerialPort unit(nullptr);
  std::ostringstream out;
  unit.WriteTo(out);
  const std::string bytes = out.str();
  EXPECT_NE(bytes.find(std::string("<TNX>ZR40SRPORT") + Bytes({4, 0, 0, 0, 1, 0, 0, 0})), std::string::npos);
  EXPECT_NE(bytes.find(std::string("<TNX>ZR40SRBAUD") + Bytes({4, 0, 0, 0, 0x00, 0xC2, 0x01, 0x00})),
            std::string::npos);

  CZR40SerialPort copy(nullptr);
  copy.SetPortNumber(9);
  copy.SetBaudRate(4800);
  std::istringstream in(bytes);
  copy.ReadFrom(in);
  EXPECT_EQ(copy.GetPortNumber(), 1u);
  EXPECT_EQ(copy.GetBaudRate(), 115200u);

  CZR40SerialPort untouched(nullptr);
  untouched.SetPortNumber(5);
  std::istringstream none(std::string("<TNX>OTHERKEYXX") + Bytes({1, 0, 0, 0, 1}));
  untouched.ReadFrom(none);
  EXPECT_EQ(untouched.GetPortNumber(), 5u);
  EXPECT_EQ(untouched.GetBaudRate(), 115200u);
}

class SerialUnitTest : public UnitTestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.Ok()) << pair.Problem();
    platform::SetComPortPath(kPort, pair.DeviceEnd());
    keepers = pelagon_test::KeepPtyEnds(pair);
  }
  void TearDown() override {
    unit.reset();
    if (sim) sim->Stop();
    platform::SetComPortPath(kPort, "");
  }
  void StartUnit(double timeScale = 50, bool ownIdentity = true, int ringRecords = 256) {
    unitsim::SimulatorOptions options;
    options.serial_device = pair.PeerEnd();
    options.time_scale = timeScale;
    options.max_run_seconds = 120;
    options.ring_records = ringRecords;
    options.firmware_version = {3, 1, 4, 1};
    sim = std::make_unique<unitsim::UnitSimulator>(options);
    if (ownIdentity) {
      unitsim::Identity identity;
      identity.family_part_number = "806536";
      identity.zr60_serial_number = "ZRC60-0001";
      sim->SetIdentity(identity);
    }
    sim->Start();
    unit = std::make_shared<CZR40SerialPort>(&manager);
    unit->SetName("Serial unit");
    unit->SetPortNumber(kPort);
  }
  void Connect() {
    unit->EnableCommunication();
    ASSERT_TRUE(RunUntil([&] {
      return unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber();
    }));
  }
  pelagon_test::PtyPair pair;
  pelagon_test::PtyKeepers keepers;
  std::unique_ptr<unitsim::UnitSimulator> sim;
  RecordingManager manager;
  std::shared_ptr<CZR40SerialPort> unit;
};

// Enabled, the unit opens its port with its settings, asks the firmware version first, then its identity,
// and tells the manager after each task.
TEST_F(SerialUnitTest, TheConnectSequenceOverASerialLine) {
  StartUnit();
  Connect();
  EXPECT_TRUE(LogHas(unit->GetLog(), "ZR60 Serial Port configuration: COM73,115200,8,None,1,No flow control"));
  const auto commands = sim->Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front().bytes[0], 9);
  EXPECT_EQ(unit->GetFirmwareVersionText(), "3.1.4.1");
  EXPECT_EQ(unit->GetInformation().GetPartNumber(), "806497-3");
  EXPECT_EQ(unit->GetTypeName(), "ZRC60 Serial Port");
  EXPECT_EQ(unit->GetModelText(), "ZRC60 Serial Port (part number 806497-3)");
  EXPECT_EQ(unit->GetSerialNumberDisplayText(), "ZRC60-0001");
  EXPECT_TRUE(unit->IsCommunicationEstablished());
  EXPECT_FALSE(manager.finished.empty());
}

// The simulated unit on a serial line is a ZRC60 of its own accord (as the README's recipe starts it), so the
// unit is named after its family and serial number and its drops carry its part number.
TEST_F(SerialUnitTest, TheSimulatorOnASerialLineIsAZrc60WithItsSerialNumber) {
  StartUnit(50, false);
  Connect();
  EXPECT_EQ(unit->GetPartNumberText(), "806497-3");
  EXPECT_EQ(unit->GetSerialNumberDisplayText(), "ZRC60-4711");
}

// A port that is not there yet is logged and tried again: the unit connects once the line appears.
TEST_F(SerialUnitTest, AMissingPortIsLoggedAndTriedAgainUntilItIsThere) {
  platform::SetComPortPath(kPort, "/nonexistent/tty");
  auto alone = std::make_shared<CZR40SerialPort>(&manager);
  alone->SetName("Lonely unit");
  alone->SetPortNumber(kPort);
  alone->EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return LogHas(alone->GetLog(), "\\\\.\\COM" + std::to_string(kPort)); }));
  EXPECT_TRUE(alone->IsCommunicationEnabled());
  EXPECT_FALSE(alone->IsCommunicationEstablished());

  StartUnit();
  platform::SetComPortPath(kPort, pair.DeviceEnd());
  EXPECT_TRUE(RunUntil([&] { return alone->IsCommunicationEstablished(); }));
  alone->DisableCommunication();
}

TEST_F(SerialUnitTest, AnXcpDropOverTheSerialLineGetsEveryFrameInOrder) {
  StartUnit(20);
  Connect();
  auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
  CEventToken token = drop->Start(*unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 300; }, 60000));
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_EQ(drop->CompareWithUnit(sim->Records()), "");
  EXPECT_EQ(drop->phases,
            (std::vector<std::string>{"Starting XCP data acquisition", "Performing XCP data acquisition"}));
  const auto codes = sim->DspCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 101), codes.end());
  EXPECT_EQ(LogCount(unit->GetLog(), "closing zrc60 xcp probe drop"), 1);
}

TEST_F(SerialUnitTest, XctdDropsFetchTwentyWordRecordsWithOneBlockReadEach) {
  // No record is meant to be lost here: replies are awaited long, and the unit's ring holds as many records
  // as its words take, many seconds of real time, so that a host held off its cores catches up.
  ZR40Timing::CScaleGuard patientReplies{1, 30000};
  for (bool testDevice : {false, true}) {
    SCOPED_TRACE(testDevice ? "test device" : "probe");
    StartUnit(50, true, 24000);
    Connect();
    auto drop = std::make_shared<drop_fakes::CFakeXCTDDrop>(testDevice, true);
    drop->endAfter = 400;
    CEventToken token = drop->Start(*unit, drop);
    ASSERT_FALSE(token.IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 400 && unit->GetTaskMode() == CZR40Impl::IdleTaskActive; },
                         60000));
    // The unit's records, ten frames each, in the order it wrote them.
    std::vector<drop_fakes::Words> frames;
    for (const auto& record : sim->Records())
      for (std::size_t i = 0; i + 1 < record.size() && i < 20; i += 2) frames.push_back({record[i], record[i + 1]});
    EXPECT_EQ(drop->CompareWithUnit(frames), "");
    const auto codes = sim->DspCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), testDevice ? 37 : 40), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), testDevice ? 40 : 13), codes.end());
    const auto commands = sim->Commands();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [](const auto& c) { return c.bytes[0] == 11 && c.bytes[5] == 20; }));
    unit.reset();
    sim->Stop();
  }
}

// Carries bytes between the host's end of one serial pair and the unit's end of another. Once the unit has
// sent armAfter bytes, every seventh block it reads from the unit loses a few bytes or has one byte changed
// (seeded: every run damages alike), until disarmed. Stops when destroyed, or by itself after two minutes.
class CuttingSerialProxy {
 public:
  CuttingSerialProxy(const std::string& hostSide, const std::string& unitSide, std::size_t armAfter)
      : host_(::open(hostSide.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)),
        unit_(::open(unitSide.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)),
        armAfter_(armAfter),
        thread_([this] { Run(); }) {}
  ~CuttingSerialProxy() {
    stop_ = true;
    thread_.join();
    if (host_ >= 0) ::close(host_);
    if (unit_ >= 0) ::close(unit_);
  }
  bool Ok() const { return host_ >= 0 && unit_ >= 0; }
  void Disarm() { armed_ = false; }
  int DamagedBlocks() const { return damaged_.load(); }

 private:
  static void WriteAll(int fd, const std::uint8_t* bytes, std::size_t count) {
    for (int tries = 0; count > 0 && tries < 1000; ++tries) {
      const ssize_t n = ::write(fd, bytes, count);
      if (n > 0) {
        bytes += n;
        count -= static_cast<std::size_t>(n);
      } else {
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, 10);
      }
    }
  }
  void Run() {
    std::mt19937 random(1234);
    std::uint8_t buffer[512];
    std::size_t fromUnit = 0;
    int blocks = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      pollfd fds[2] = {{host_, POLLIN, 0}, {unit_, POLLIN, 0}};
      if (::poll(fds, 2, 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(host_, buffer, sizeof buffer);
        if (n > 0) WriteAll(unit_, buffer, static_cast<std::size_t>(n));
      }
      if (fds[1].revents & POLLIN) {
        ssize_t n = ::read(unit_, buffer, sizeof buffer);
        if (n <= 0) continue;
        fromUnit += static_cast<std::size_t>(n);
        if (armed_ && fromUnit > armAfter_ && ++blocks % 7 == 0) {
          const std::size_t at = random() % static_cast<std::size_t>(n);
          if (random() % 2 == 0) {
            const std::size_t cut = std::min<std::size_t>(1 + random() % 20, static_cast<std::size_t>(n) - at);
            std::memmove(buffer + at, buffer + at + cut, static_cast<std::size_t>(n) - at - cut);
            n -= static_cast<ssize_t>(cut);
          } else {
            buffer[at] ^= 0x10;
          }
          ++damaged_;
        }
        WriteAll(host_, buffer, static_cast<std::size_t>(n));
      }
    }
  }

  int host_;
  int unit_;
  std::size_t armAfter_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> armed_{true};
  std::atomic<int> damaged_{0};
  std::thread thread_;
};

// The unit's XCP stream through a line that cuts and changes bytes: no damaged frame reaches the drop, and
// the drop is told of every frame lost, as many as the gaps in the sample indices of what it received.
TEST_F(SerialUnitTest, AnXcpDropThroughADamagingLineIsToldOfEveryFrameLost) {
  pelagon_test::PtyPair unitPair;
  ASSERT_TRUE(unitPair.Ok()) << unitPair.Problem();
  pelagon_test::PtyKeepers unitKeepers = pelagon_test::KeepPtyEnds(unitPair);
  unitsim::SimulatorOptions options;
  options.serial_device = unitPair.PeerEnd();
  options.time_scale = 20;
  options.max_run_seconds = 120;
  options.ring_records = 256;
  sim = std::make_unique<unitsim::UnitSimulator>(options);
  sim->Start();
  // Damage starts well after the connect sequence's replies, in the stream.
  CuttingSerialProxy proxy(pair.PeerEnd(), unitPair.DeviceEnd(), 4096);
  ASSERT_TRUE(proxy.Ok());
  unit = std::make_shared<CZR40SerialPort>(&manager);
  unit->SetName("Serial unit");
  unit->SetPortNumber(kPort);
  Connect();
  struct CountingDrop : drop_fakes::CFakeXCPDrop {
    void AddLostRecords(std::uint32_t count) override { lost += count; }
    std::uint64_t lost = 0;
  };
  auto drop = std::make_shared<CountingDrop>();
  drop->endAfter = 1000000;
  CEventToken token = drop->Start(*unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 400 && proxy.DamagedBlocks() >= 10; }, 60000));
  proxy.Disarm();
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000));

  const auto written = sim->Records();
  std::uint64_t gaps = 0;
  std::int64_t previous = -1;
  for (const drop_fakes::Words& record : drop->received) {
    const std::int64_t index = static_cast<std::int64_t>(record[0]) << 16 | record[1];
    ASSERT_LT(index, static_cast<std::int64_t>(written.size()));
    const auto& unitRecord = written[static_cast<std::size_t>(index)];
    ASSERT_TRUE(std::equal(record.begin(), record.end(), unitRecord.begin())) << "record " << index << " damaged";
    ASSERT_GT(index, previous) << "out of order";
    if (previous >= 0) gaps += static_cast<std::uint64_t>(index - previous - 1);
    previous = index;
  }
  EXPECT_GT(gaps, 0u);
  EXPECT_EQ(drop->lost, gaps);
  EXPECT_TRUE(LogHas(unit->GetLog(), "frames lost (sample index "));
  EXPECT_FALSE(LogHas(unit->GetLog(), "bytes of damaged or cut frames dropped"));
}

// A verification request does nothing on a serial unit, ready or not; an update request during a drop is
// refused without a question, and the drop runs on.
TEST_F(SerialUnitTest, VerifyDoesNothingAndAnUpdateDuringADropIsRefused) {
  StartUnit(20);
  Connect();
  pelagon_test::CScriptedDialogs dialogs;
  dialogs.answers = {true, true};
  unit->StartFirmwareVerify();
  EXPECT_EQ(unit->GetTaskMode(), CZR40Impl::IdleTaskActive);
  EXPECT_TRUE(unit->IsReadyForProbeDrop());
  auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
  CEventToken token = drop->Start(*unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 20; }, 60000));
  unit->StartFirmwareUpdate();
  unit->StartFirmwareVerify();
  const std::size_t frames = drop->Count();
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= frames + 20; }, 60000));
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(sim->UpdateRequested());
  EXPECT_TRUE(unit->IsCommunicationEnabled());
  EXPECT_EQ(drop->CompareWithUnit(sim->Records()), "");
}

// A No sends nothing and keeps the port, yet the programmer starts and the reminder follows; a Yes sends
// "update" and frees the port before the programmer starts.
TEST_F(SerialUnitTest, AFirmwareUpdateAsksFirstAndFreesThePortForTheProgrammer) {
  StartUnit();
  Connect();
  {
    ::setenv(CZR60FirmwareUpdateTask::kProgrammerVariable, "/bin/true", 1);
    pelagon_test::CScriptedDialogs dialogs;
    dialogs.answers = {false};
    unit->StartFirmwareUpdate();
    ASSERT_TRUE(RunUntil([&] { return dialogs.shown.size() == 2; }));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{std::string("yesno: ") + CZR60FirmwareUpdateTask::kQuestion,
                                                       std::string("message: ") +
                                                           CZR60FirmwareUpdateTask::kRunModeMessage}));
    EXPECT_TRUE(unit->IsCommunicationEnabled());
    EXPECT_TRUE(RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }));
    EXPECT_FALSE(sim->UpdateRequested());
    EXPECT_FALSE(LogHas(unit->GetLog(), "daq is in run mode, it needs to be in program mode"));
    EXPECT_TRUE(LogHas(unit->GetLog(), "ZR60 Firmware Update - daq is in program mode, it needs to be in run mode"));
  }
  struct Case {
    const char* programmer;  // null: none set
    const char* lastMessage;
  } cases[] = {{"/bin/true", CZR60FirmwareUpdateTask::kRunModeMessage},
               {nullptr, CZR60FirmwareUpdateTask::kLaunchFailure},
               {"/nonexistent/programmer", CZR60FirmwareUpdateTask::kLaunchFailure}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programmer ? c.programmer : "none");
    if (!unit->IsCommunicationEnabled()) {
      sim->Stop();
      StartUnit();
      Connect();
    }
    if (c.programmer)
      ::setenv(CZR60FirmwareUpdateTask::kProgrammerVariable, c.programmer, 1);
    else
      ::unsetenv(CZR60FirmwareUpdateTask::kProgrammerVariable);
    pelagon_test::CScriptedDialogs dialogs;
    dialogs.answers = {true};
    unit->StartFirmwareUpdate();
    ASSERT_TRUE(RunUntil([&] { return dialogs.shown.size() == 3; }));
    EXPECT_FALSE(unit->IsCommunicationEnabled());
    EXPECT_TRUE(RunUntil([&] { return sim->UpdateRequested(); }));
    EXPECT_EQ(dialogs.shown,
              (std::vector<std::string>{std::string("yesno: ") + CZR60FirmwareUpdateTask::kQuestion,
                                        std::string("message: ") + CZR60FirmwareUpdateTask::kProgramModeMessage,
                                        std::string("message: ") + c.lastMessage}));
    EXPECT_TRUE(LogHas(unit->GetLog(), "ZR60 Firmware Update - daq is in run mode, it needs to be in program mode"));
  }
  ::unsetenv(CZR60FirmwareUpdateTask::kProgrammerVariable);
}

// A write of the update command that fails ends the run step with the transport's own error, which the task
// controller records: no line of the task's own is added to it.
TEST(ZR60FirmwareUpdate, AFailedUpdateCommandEndsTheRunWithTheTransportsError) {
  class CFailingWrite : public zr40_test::CFakeUnitTransport {
   public:
    std::uint32_t Write(const std::uint8_t*, std::uint32_t, std::uint32_t) override {
      ThrowError<zr40_test::CFakeTransportError>();
    }
  };
  CZR40SerialPort unit(nullptr);
  CZR60FirmwareUpdateTask task(&unit);
  zr40_test::CPassingTaskControl control;
  pelagon_test::CScriptedDialogs dialogs;
  dialogs.answers = {true};
  ASSERT_TRUE(task.OnStarted(control));
  CFailingWrite transport;
  std::vector<std::string> lines;
  try {
    task.Run(control, transport);
  } catch (const std::shared_ptr<CError>& error) {
    lines = error->Lines();
  }
  EXPECT_EQ(lines, std::vector<std::string>{"fake transport failure"});
}

// The programmer is the program the variable names, started with no arguments: the operator chooses the port
// in it.
TEST_F(SerialUnitTest, TheFlashProgrammerStartsWithoutArguments) {
  StartUnit();
  Connect();
  const std::string folder = pelagon_test::MakeTempDir("programmer");
  const std::string script = folder + "/programmer";
  const std::string counted = folder + "/arguments";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\necho \"$#\" > \"" << counted << ".part\" && mv \"" << counted << ".part\" \"" << counted
        << "\"\n";
  }
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  ::setenv(CZR60FirmwareUpdateTask::kProgrammerVariable, script.c_str(), 1);
  EXPECT_EQ(CZR60FirmwareUpdateTask::GetFlashProgrammerPath(), script);
  pelagon_test::CScriptedDialogs dialogs;
  dialogs.answers = {false};
  unit->StartFirmwareUpdate();
  ASSERT_TRUE(RunUntil([&] { return dialogs.shown.size() == 2; }));
  EXPECT_EQ(dialogs.shown.back(), std::string("message: ") + CZR60FirmwareUpdateTask::kRunModeMessage);
  ASSERT_TRUE(RunUntil([&] { return ::access(counted.c_str(), F_OK) == 0; }));
  std::ifstream in(counted);
  std::string count;
  std::getline(in, count);
  EXPECT_EQ(count, "0");
  ::unsetenv(CZR60FirmwareUpdateTask::kProgrammerVariable);
  EXPECT_EQ(CZR60FirmwareUpdateTask::GetFlashProgrammerPath(), "");
}

}  // namespace

}  // namespace zr40_serialport_test
