// The unit core against the simulated unit on a loopback port.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/frequency_probe_drop_task.h"
#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_fifo.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_task_switch.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "acquisition/zr60/zr60_task_xcp.h"
#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "platform/gui_queue.h"
#include "unit_simulator.h"
#include "drop_task_fakes.h"
#include "zr40_unit_fixture.h"

namespace zr40_simulator_test {

using namespace zr40_test;

namespace {

// A time-out scale at which a reply that is to come in time is awaited as long as it takes: a thousandfold.
constexpr std::uint32_t kPatient = 1000000;

unitsim::SimulatorOptions Options(double timeScale, int ringRecords = 512) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = timeScale;
  options.max_run_seconds = 100;
  options.ring_records = ringRecords;
  return options;
}

std::vector<std::uint8_t> Opcodes(const unitsim::UnitSimulator& sim) {
  std::vector<std::uint8_t> opcodes;
  for (const auto& command : sim.Commands()) opcodes.push_back(command.bytes[0]);
  return opcodes;
}

class EthernetUnitTest : public UnitTestBase {
 protected:
  EthernetUnitTest() {
    unit.SetName("Sim unit");
    unit.SetIPAddress("127.0.0.1");
    unit.GetEthernetTransport().SetPort(sim.Start());
  }
  ~EthernetUnitTest() override { unit.DisableCommunication(); }
  void Connect() {
    unit.EnableCommunication();
    ASSERT_TRUE(RunUntil([&] {
      return unit.GetTaskMode() == CZR40Impl::IdleTaskActive && unit.GetInformation().HasSerialNumber();
    }));
  }
  std::size_t Pings() {
    const auto opcodes = Opcodes(sim);
    return static_cast<std::size_t>(std::count(opcodes.begin(), opcodes.end(), 7));
  }

  unitsim::UnitSimulator sim{Options(50)};
  CZR40Ethernet unit{nullptr};
};

TEST_F(EthernetUnitTest, ConnectsAsksItsVersionSwitchAndIdentityThenIdles) {
  Connect();
  EXPECT_TRUE(unit.IsCommunicationEstablished());
  EXPECT_EQ(unit.GetReadinessText(), "Ready to perform probe drop");
  EXPECT_TRUE(unit.IsSwitchInRun());
  // Firmware version first, the switch, then the system information: hold, release, DSP 0 and 18, the
  // ring pointers, 12 identity words and four text blocks of 32 words.
  const auto opcodes = Opcodes(sim);
  ASSERT_GE(opcodes.size(), 2u + 4 + 3 + 12 + 128);
  EXPECT_EQ(opcodes[0], 9);
  EXPECT_EQ(opcodes[1], 7);
  EXPECT_EQ(std::vector<std::uint8_t>(opcodes.begin() + 2, opcodes.begin() + 6), std::vector<std::uint8_t>(4, 4));
  EXPECT_EQ(std::count(opcodes.begin() + 6, opcodes.begin() + 6 + 143, 2), 143);
  const CZR40Information& info = unit.GetInformation();
  EXPECT_EQ(unit.GetSerialNumberText(), "004711");
  EXPECT_EQ(info.GetManufactureYear(), 2021);
  EXPECT_EQ(info.GetManufactureMonth(), 6);
  EXPECT_EQ(info.GetManufactureDay(), 15);
  EXPECT_EQ(info.GetBTScaleFactor(), 1.0);
  EXPECT_EQ(info.GetDSPFirmwareVersion(), "March 5, 2021 rev 3.2");
  EXPECT_EQ(info.GetPartNumber(), "806274-3");
  EXPECT_EQ(info.GetFirmwareVersion(), "2.1.7.0");
  EXPECT_EQ(unit.GetEthernetFirmwareVersion(), "2.1.7.0");
  EXPECT_TRUE(unit.HasCurrentFirmware());
  for (const char* line : {"Communication opened", "mode = run", "zr40 part number = 806274-3",
                           "zr40 board serial number = 004711", "zr40 ethernet firmware version = 2.1.7.0",
                           "zr40 dsp firmware version = March 5, 2021 rev 3.2", "zr40 bt offset = 0",
                           "zr40 bt scale factor = 1", "zr40 manufacture date (yyyy/mm/dd) = 2021/06/15",
                           "starting idle task"})
    EXPECT_EQ(LogCount(unit.GetLog(), line), 1) << line;
  // The idle task parks the unit: DSP held, lamps off.
  ASSERT_TRUE(RunUntil([&] { return Pings() >= 2; }));
  EXPECT_FALSE(sim.DspRunning());
  EXPECT_FALSE(sim.LaunchLamp());
  EXPECT_FALSE(sim.ReloadLamp());
}

TEST_F(EthernetUnitTest, IdlePingsFollowTheRunProgramSwitch) {
  Connect();
  const std::size_t pings = Pings();
  ASSERT_TRUE(RunUntil([&] { return Pings() > pings + 1; }));
  sim.SetProgramSwitch(true);
  ASSERT_TRUE(RunUntil([&] { return unit.IsSwitchInProgram(); }));
  EXPECT_EQ(LogCount(unit.GetLog(), "run/program switch changed to program"), 1);
  EXPECT_EQ(unit.GetReadinessText(), "Ready to perform probe drop");
  sim.SetProgramSwitch(false);
  ASSERT_TRUE(RunUntil([&] { return unit.IsSwitchInRun(); }));
  EXPECT_EQ(LogCount(unit.GetLog(), "run/program switch changed to run"), 1);
}

TEST_F(EthernetUnitTest, AConnectionTheUnitDropsIsOpenedAgain) {
  Connect();
  const std::size_t pings = Pings();
  ASSERT_TRUE(RunUntil([&] { return Pings() > pings + 1; }));  // the idle task has heard the unit
  unitsim::WireFault close;
  close.kind = unitsim::WireFault::Kind::Close;
  close.opcode = 7;
  sim.AddFault(close);
  ASSERT_TRUE(RunUntil([&] { return sim.Connections() == 2 && LogCount(unit.GetLog(), "Communication opened") == 2; }));
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_EQ(LogCount(unit.GetLog(), "Communication closed"), 1);
  EXPECT_EQ(LogCount(unit.GetLog(), "lost communication with the zr40"), 1);
  EXPECT_TRUE(unit.IsCommunicationEstablished());
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 board serial number = 004711"), 2);
}

TEST_F(EthernetUnitTest, UnansweredIdlePingsMarkTheLinkLostAndPingOn) {
  Connect();
  const std::size_t pings = Pings();
  ASSERT_TRUE(RunUntil([&] { return Pings() > pings + 1; }));
  unitsim::WireFault silent;
  silent.kind = unitsim::WireFault::Kind::Silent;
  silent.opcode = 7;
  silent.count = 2;  // the ping and the transport's retry of it
  sim.AddFault(silent);
  // Marked lost, then heard again by the same idle task: no stop, no new start, no second identity read.
  ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "established communication with the zr40") == 1; }));
  EXPECT_TRUE(unit.IsCommunicationEstablished());
  EXPECT_EQ(LogCount(unit.GetLog(), "lost communication with the zr40"), 1);
  EXPECT_EQ(LogCount(unit.GetLog(), "Communication closed"), 0);
  EXPECT_EQ(LogCount(unit.GetLog(), "Communication opened"), 1);
  EXPECT_EQ(LogCount(unit.GetLog(), "starting idle task"), 1);
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskActive);
}

// Runs a task on a controller of its own over an Ethernet transport to the simulator.
class SimulatorTaskTest : public UnitTestBase {
 protected:
  class CNoEvents : public CZR40TaskControllerEventHandler {
   public:
    void OnCommunicationOpened() override { opened = true; }
    void OnCommunicationClosed() override {}
    void OnTaskFinished() override {}
    void OnTaskError(std::uint32_t sequence) override { errors.push_back(GetErrorText(*owner->GetTaskError(sequence))); }
    void SetCurrentTaskName(std::string) override {}
    void ClearCurrentTaskName(std::shared_ptr<CZR40Task>) override { ++done; }
    CZR40TaskControllerImpl* owner = nullptr;
    bool opened = false;
    int done = 0;
    std::vector<std::string> errors;
  };

  void Open(unitsim::UnitSimulator& sim) {
    transport.SetIPAddress("127.0.0.1");
    transport.SetPort(sim.Start());
    events.owner = &controller;
    controller.Start();
    ASSERT_TRUE(RunUntil([&] { return events.opened; }));
  }
  ~SimulatorTaskTest() override { controller.Stop(); }

  CZR40EthernetTransport transport;
  CNoEvents events;
  CZR40TaskControllerImpl controller{transport, events};
};

// A cancel left by a stop that came while the controller was connecting (the transport never opened, so no
// Close ended it) does not cut the next start's connect short.
TEST_F(SimulatorTaskTest, ACancelLeftOnAClosedTransportDoesNotStopTheNextStart) {
  unitsim::UnitSimulator sim(Options(50));
  transport.CancelIO();
  Open(sim);
  EXPECT_TRUE(transport.IsOpen());
  EXPECT_TRUE(events.errors.empty());
}

// Starts the XBT records and follows the ring; the processor may step the unit's clock.
class CRingTask : public CZR40DSPTask, public CDualPortRAMProcessor {
 public:
  explicit CRingTask(unitsim::UnitSimulator& sim) : sim_(sim) {}
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    HoldDSP(transport);
    ReleaseDSP(transport);
    SendDSPCommand(transport, 8);
    SendDSPCommand(transport, 9);
    sim_.AdvanceClock(0.3);  // three records wait
    CDualPortRAMTask memory(*this);
    memory.RunValueRecordLoop(control, transport, *this);
    lost = memory.GetLostRecordCount();
  }
  std::string GetName() const override { return "ring"; }
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override {
    records.push_back(record);
    // While the host handles its first record, the unit writes 14 more: past the host's read index.
    if (records.size() == 1) sim_.AdvanceClock(1.4);
    return records.size() < 16;
  }
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }

  std::vector<std::vector<std::uint16_t>> records;
  std::uint32_t lost = 0;

 private:
  unitsim::UnitSimulator& sim_;
};

TEST_F(SimulatorTaskTest, ARingLappedByTheUnitIsDetectedAndReadingGoesOnInOrder) {
  unitsim::UnitSimulator sim(Options(0, 16));
  Open(sim);
  auto task = std::make_shared<CRingTask>(sim);
  controller.AddTask(task);
  ASSERT_TRUE(RunUntil([&] { return events.done == 1; }));
  EXPECT_EQ(task->lost, 1u);
  ASSERT_EQ(events.errors.size(), 1u);
  EXPECT_EQ(events.errors[0], "zr40 ring overrun: 1 records were overwritten before they were read ");
  // Every record the unit wrote but the one it overwrote, in order.
  auto written = sim.Records();
  ASSERT_GE(written.size(), 17u);
  written.erase(written.begin() + 1);
  written.resize(16);
  EXPECT_EQ(task->records, written);
}

// One exchange on the transport, from the controller's thread.
class CExchangeTask : public CZR40Task {
 public:
  CExchangeTask(ZR40Protocol::Command command, std::uint32_t asked) : command_(command), asked_(asked) {}
  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl&, CZR40Transport& transport) override {
    std::uint8_t response[64] = {};
    std::uint32_t writeCount = 40;
    received = asked_;
    transport.Transact(command_.data(), writeCount, 1000, response, received, 1000);
  }
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "exchange"; }
  std::uint32_t received = 0;

 private:
  ZR40Protocol::Command command_;
  std::uint32_t asked_;
};

TEST_F(SimulatorTaskTest, LateSplitShortAndMissingReplies) {
  unitsim::UnitSimulator sim(Options(50));
  // Replies are awaited 1 s, as the unit's are: the late reply is held until the host has given up on it,
  // whatever the time-out. The split one comes whole 100 ms after its first piece; the host awaits it as long
  // as it takes (the test's own bound ends a hang), so no machine is too slow for that pause.
  ZR40Timing::CScaleGuard timing(1, 1000);
  Open(sim);
  using Kind = unitsim::WireFault::Kind;
  struct Case {
    const char* name;
    Kind kind;
    int count;
    int delayMs;             // -1: held until the host gives up on it
    std::uint32_t received;  // 0: the exchange fails
    std::size_t commands;    // pings the unit received
  } cases[] = {
      {"late reply: the exchange is repeated once", Kind::Late, 1, -1, 32, 2},
      {"split reply: read whole", Kind::Split, 1, 100, 32, 1},
      {"short reply", Kind::Short, 1, 0, 31, 1},
      {"no reply twice: fails", Kind::Silent, 2, 0, 0, 2},
  };
  for (const Case& c : cases) {
    ZR40Timing::SetTimeoutScale(c.delayMs > 0 ? kPatient : 1000);
    const std::size_t before = sim.Commands().size();
    unitsim::WireFault fault;
    fault.kind = c.kind;
    fault.opcode = 7;
    fault.count = c.count;
    fault.delay_ms = c.delayMs < 0 ? 0 : c.delayMs;
    fault.held = c.delayMs < 0;
    sim.AddFault(fault);
    const std::size_t errors = events.errors.size();
    const int done = events.done;
    auto task = std::make_shared<CExchangeTask>(ZR40Protocol::PingCommand(), 32);
    controller.AddTask(task);
    ASSERT_TRUE(RunUntil([&] { return events.done == done + 1; })) << c.name;
    EXPECT_EQ(sim.Commands().size() - before, c.commands) << c.name;
    if (c.received == 0) {
      ASSERT_EQ(events.errors.size(), errors + 1) << c.name;
      EXPECT_EQ(events.errors.back(), "socket error: read socket wait timeout socket error: read socket wait timeout ");
    } else {
      EXPECT_EQ(task->received, c.received) << c.name;
      EXPECT_EQ(events.errors.size(), errors) << c.name;
    }
  }
}

// Reads the run/program switch from the last byte of the ping's status block.
class CSwitchTask : public CZR40Task {
 public:
  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    result = ReadRunProgramSwitch(control, transport, *this);
  }
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "switch"; }
  int result = 0;
};

// Nothing in a reply says how long it is: the transport reads until it has the length asked for, so a reply
// in two pieces is taken whole, and one that stays short is never taken for a whole one. The switch in
// the missing last byte would read as Run; the read fails instead.
TEST_F(SimulatorTaskTest, TheSwitchIsReadFromASplitReplyWholeAndNeverFromAShortOne) {
  unitsim::UnitSimulator sim(Options(50));
  sim.SetProgramSwitch(true);
  // Replies are awaited 500 ms (the switch read's own time-out). The second piece of a reply split within
  // the time-out comes 150 ms after the first, and the host awaits it as long as it takes (the test's own
  // bound ends a hang); the one after the time-out is held until the host has given up on it. Neither depends
  // on how slow the machine is.
  ZR40Timing::CScaleGuard timing(1, 1000);
  Open(sim);
  using Kind = unitsim::WireFault::Kind;
  struct Case {
    const char* name;
    bool faulty;
    Kind kind;
    int delayMs;  // -1: held until the host gives up on it
    int result;   // 0: the read fails
  } cases[] = {
      {"whole reply", false, Kind::Split, 0, 2},
      {"in two pieces within the time-out", true, Kind::Split, 150, 2},
      {"the second piece after the time-out", true, Kind::Split, -1, 0},
      {"one byte short", true, Kind::Short, 0, 0},
  };
  for (const Case& c : cases) {
    ZR40Timing::SetTimeoutScale(c.result != 0 ? kPatient : 1000);
    if (c.faulty) {
      unitsim::WireFault fault;
      fault.kind = c.kind;
      fault.opcode = 7;
      fault.delay_ms = c.delayMs < 0 ? 0 : c.delayMs;
      fault.held = c.delayMs < 0;
      sim.AddFault(fault);
    }
    const std::size_t errors = events.errors.size();
    const int done = events.done;
    auto task = std::make_shared<CSwitchTask>();
    controller.AddTask(task);
    ASSERT_TRUE(RunUntil([&] { return events.done == done + 1; })) << c.name;
    EXPECT_EQ(task->result, c.result) << c.name;
    if (c.result == 0) {
      ASSERT_EQ(events.errors.size(), errors + 1) << c.name;
      EXPECT_NE(events.errors.back().find("switch - command failed - 7"), std::string::npos) << events.errors.back();
    } else {
      EXPECT_EQ(events.errors.size(), errors) << c.name;
    }
  }
}

// Starts the XBP FIFO and reads blocks until it has the number asked for.
class CFIFOReadTask : public CZR40DSPTask, public CFIFOProcessor {
 public:
  explicit CFIFOReadTask(std::size_t wanted) : wanted_(wanted) {}
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    ReleaseDSP(transport);
    SendDSPCommand(transport, 34);
    EnableLaunchLamp(transport);  // the probe leaves the launcher once the lamp is on
    CFIFOTask fifo(*this);
    fifo.RunFIFOLoop(control, transport, *this);
    lost = fifo.GetLostBlockCount();
  }
  void ProcessFIFOData(const std::uint8_t* bytes, std::uint32_t count) override {
    std::vector<std::uint16_t> block;
    for (std::uint32_t i = 0; i + 1 < count; i += 2) block.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
    blocks.push_back(block);
    if (afterBlock) afterBlock(blocks.size());
    if (blocks.size() >= wanted_) RequestEnd();
  }
  std::string GetName() const override { return "fifo"; }
  std::vector<std::vector<std::uint16_t>> blocks;
  std::uint32_t lost = 0;
  std::function<void(std::size_t)> afterBlock;  // on the controller's thread, between two reads

 private:
  std::size_t wanted_;
};

// A FIFO read takes its block out of the unit: a reply that comes too late, or only in part, is a lost block,
// counted and told; it never passes for the next read's block.
//
// The three faulty replies are held until the host has given up on them, so each is late whatever the host's
// time-out and however slow the machine. The ordinary replies are awaited the unit's own time-out (1 s); one
// that a loaded machine makes later still is a lost block too, as it would be on a real unit. So the test
// counts on what it can know rather than on how fast the machine is: the held replies' blocks are never
// handed on, every block handed on is one the unit sent, in the order sent and none twice, and every block
// the unit sent is handed on or counted (and told) lost.
TEST_F(SimulatorTaskTest, FIFOBlocksOfLateOrSplitRepliesAreCountedLostNeverMixedIn) {
  ZR40Timing::CScaleGuard timing(1, 1000);  // replies are awaited 1 s, as the unit's are
  using Kind = unitsim::WireFault::Kind;
  for (Kind kind : {Kind::Late, Kind::Split}) {
    SCOPED_TRACE(kind == Kind::Late ? "late replies" : "split replies");
    unitsim::UnitSimulator sim(Options(1));  // a block every 16 ms
    unitsim::Scenario scenario;
    // Launched at once into noise: every sample differs, so no block can pass for another.
    scenario.launch_delay_seconds = 0;
    scenario.noise = 1.0;
    sim.SetScenario(scenario);
    controller.Stop();
    events = {};
    events.owner = &controller;
    Open(sim);
    auto task = std::make_shared<CFIFOReadTask>(60);
    // The read after the 10th, 25th and 40th block handed on is the faulty one, whatever the time: never two
    // in a row (the retry of a held read is answered), and never before the loop runs.
    task->afterBlock = [&sim, kind](std::size_t handedOn) {
      if (handedOn != 10 && handedOn != 25 && handedOn != 40) return;
      unitsim::WireFault fault;
      fault.kind = kind;
      fault.opcode = 3;
      fault.held = true;
      sim.AddFault(fault);
    };
    controller.AddTask(task);
    ASSERT_TRUE(RunUntil([&] { return events.done == 1; }, 30000));
    ASSERT_EQ(sim.FaultsApplied(), 3);
    // The task read what it asked for and ended: no exchange failed.
    ASSERT_EQ(task->blocks.size(), 60u);
    const auto written = sim.Records();
    const auto held = sim.FaultedFifoBlocks();
    ASSERT_EQ(held.size(), 3u);
    for (std::size_t i = 1; i < written.size(); ++i)
      ASSERT_NE(written[i], written[i - 1]) << "blocks alike at " << i;
    // Each block handed on is the next one the unit sent that was not lost: none out of order, twice, or made
    // of two replies.
    std::vector<bool> delivered(written.size(), false);
    std::size_t next = 0;
    for (const auto& block : task->blocks) {
      while (next < written.size() && written[next] != block) ++next;
      ASSERT_LT(next, written.size()) << "a block the unit never sent, or not after the one before";
      delivered[next++] = true;
    }
    for (std::size_t index : held)
      EXPECT_FALSE(delivered[index]) << "the held reply's block " << index << " was handed on";
    // Every block the unit sent is handed on or counted lost: the held ones, and any ordinary reply the
    // machine made later than the time-out.
    const std::uint32_t lost = static_cast<std::uint32_t>(written.size() - task->blocks.size());
    EXPECT_GE(lost, 3u);
    EXPECT_EQ(task->lost, lost);
    EXPECT_EQ(task->GetLostRecordCount(), lost * CFIFOTask::kWordsPerBlock);  // each block's samples
    // And told, with its cause, as many as were lost.
    std::uint32_t told = 0;
    const std::string cause = " blocks lost with replies that did not come in time";
    for (const auto& error : events.errors) {
      const auto at = error.find(cause);
      ASSERT_NE(at, std::string::npos) << error;
      const auto number = error.rfind(' ', at - 1) + 1;
      told += static_cast<std::uint32_t>(std::stoul(error.substr(number, at - number)));
    }
    EXPECT_EQ(told, lost);
  }
}

// Waits on the transport (a reply that never comes) or on its own waits, for as long as it is let.
class CStuckTask : public CZR40Task {
 public:
  explicit CStuckTask(bool onTransport) : onTransport_(onTransport) {}
  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    started = true;
    if (onTransport_) {
      std::uint8_t reply[8];
      transport.Read(reply, sizeof reply, 3600000);
    } else if (!control.WaitUnlessEnding(*this, 3600000)) {
      ThrowTaskIsEnding(*this);
    }
  }
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "stuck"; }
  std::atomic<bool> started{false};

 private:
  bool onTransport_;
};

// Each of these would hold the GUI thread for an hour if the stop waited for it: the test could not end.
TEST_F(EthernetUnitTest, DisablingReturnsAtOnceWhileATaskWaitsOnTheUnit) {
  Connect();
  for (bool onTransport : {true, false}) {
    unit.StopIdleTask();
    auto task = std::make_shared<CStuckTask>(onTransport);
    unit.GetTaskController().AddTask(task);
    ASSERT_TRUE(RunUntil([&] { return task->started.load(); }));
    unit.DisableCommunication();
    EXPECT_FALSE(unit.IsCommunicationEnabled());
    driver.ProcessPending();
    unit.EnableCommunication();
    ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  }
  EXPECT_TRUE(LogHas(unit.GetLog(), "socket error: local socket closing"));
  EXPECT_TRUE(LogHas(unit.GetLog(), "zr40 task is ending: stuck"));
}

TEST(EthernetUnitUnreachable, DisablingReturnsAtOnceWhileTheUnitCannotBeReached) {
  platform::HeadlessDriver driver;
  // The pause between connection attempts becomes 5000 s: only a stop that cuts it short lets this end.
  ZR40Timing::CScaleGuard timing(1000000, 1000);
  std::uint16_t unusedPort = 0;
  {
    unitsim::UnitSimulator probe(Options(1));
    unusedPort = probe.Start();
  }  // nobody listens there any more
  CZR40Ethernet unit(nullptr);
  unit.SetName("Unreachable");
  unit.SetIPAddress("127.0.0.1");
  unit.GetEthernetTransport().SetPort(unusedPort);
  unit.EnableCommunication();
  ASSERT_TRUE(driver.RunUntil([&] { return LogHas(unit.GetLog(), "socket error: network events"); }, 20000));
  unit.DisableCommunication();
  driver.ProcessPending();
  EXPECT_FALSE(unit.IsCommunicationEnabled());
  EXPECT_FALSE(unit.IsCommunicationEstablished());
  EXPECT_EQ(unit.GetReadinessText(), "Not ready - no communication");
}

TEST(EthernetUnitUnreachable, TheAddressChangesWhileTheControllerKeepsTryingToConnect) {
  platform::HeadlessDriver driver;
  ZR40Timing::CScaleGuard timing(1, 1000);  // a new attempt every 5 ms
  std::uint16_t unusedPort = 0;
  {
    unitsim::UnitSimulator probe(Options(1));
    unusedPort = probe.Start();
  }
  CZR40Ethernet unit(nullptr);
  unit.SetName("Moving");
  unit.GetEthernetTransport().SetPort(unusedPort);
  unit.EnableCommunication();
  int changes = 0;
  // Discovery may move a unit while its thread connects: the address is read and written under a lock.
  // The thread tries again every 5 ms, each attempt told in the unit's log.
  ASSERT_TRUE(driver.RunUntil(
      [&] {
        unit.SetIPAddress(++changes % 2 ? "127.0.0.1" : "127.0.0.2");
        return changes >= 200 && LogCount(unit.GetLog(), "socket error: network events") >= 3;
      },
      20000));
  unit.DisableCommunication();
  EXPECT_EQ(unit.GetIPAddress().rfind("127.0.0.", 0), 0u);
}

// A drop of any family waiting for a unit that cannot be reached says so, and why, while the unit keeps
// trying; a stop ends it with the reason.
TEST(EthernetUnitUnreachable, AWaitingDropOfEveryFamilyIsToldWhyAndEndedByTheStop) {
  platform::HeadlessDriver driver;
  ZR40Timing::CScaleGuard timing(1, 1000);
  std::uint16_t unusedPort = 0;
  {
    unitsim::UnitSimulator probe(Options(1));
    unusedPort = probe.Start();
  }
  const std::pair<const char*, std::function<std::shared_ptr<drop_fakes::CFakeDrop>()>> families[] = {
      {"XBT", [] { return std::make_shared<drop_fakes::CFakeXBTDrop>(); }},
      {"XCTD", [] { return std::make_shared<drop_fakes::CFakeXCTDDrop>(false, false); }},
      {"XCTD air", [] { return std::make_shared<drop_fakes::CFakeXCTDAirDrop>(); }},
      {"XBP", [] { return std::make_shared<drop_fakes::CFakeXBPDrop>(); }},
      {"air-launched XBT", [] { return std::make_shared<drop_fakes::CFakeFrequencyDrop>(false); }},
      {"XSV", [] { return std::make_shared<drop_fakes::CFakeFrequencyDrop>(true); }},
      {"XCP", [] { return std::make_shared<drop_fakes::CFakeXCPDrop>(); }},
  };
  for (const auto& [name, make] : families) {
    SCOPED_TRACE(name);
    CZR40Ethernet unit(nullptr);
    unit.SetName("Away");
    unit.SetIPAddress("127.0.0.1");
    unit.GetEthernetTransport().SetPort(unusedPort);
    unit.EnableCommunication();
    std::shared_ptr<drop_fakes::CFakeDrop> drop = make();
    ASSERT_FALSE(drop->Start(unit, drop).IsEmpty());
    const std::string told = "unit cannot be reached (connection refused), trying again";
    auto toldCount = [&] { return std::count(drop->phases.begin(), drop->phases.end(), told); };
    // Said once, however often the unit is tried meanwhile (the XCTD air drop names its levels first).
    ASSERT_TRUE(driver.RunUntil([&] { return toldCount() == 1; }, 20000));
    ASSERT_TRUE(driver.RunUntil([&] { return LogCount(unit.GetLog(), "Connection refused") >= 1; }, 20000));
    EXPECT_EQ(drop->phases.back(), told);
    unit.DisableCommunication();
    driver.ProcessPending();
    EXPECT_EQ(drop->termination, "communication with the unit stopped");
    EXPECT_EQ(toldCount(), 1);
  }
}

TEST(EthernetUnitSettings, KindTextsAndStoredAddresses) {
  CZR40Ethernet unit(nullptr);
  EXPECT_EQ(unit.GetFileExtension(), ".zr40_806274_3");
  EXPECT_EQ(unit.GetTypeName(), "ZR40 Ethernet");
  EXPECT_EQ(unit.GetModelPartNumber(), "806274-3");
  EXPECT_EQ(unit.GetModelText(), "ZR40 Ethernet (part number 806274-3)");
  EXPECT_EQ(CZR40Ethernet::kPartNumberValue, 8062743);
  unit.SetName("eNet");
  unit.SetMACAddress("00-50-C2-1A-0B-42");
  unit.SetIPAddress("127.0.0.9");
  unit.SetSubnetMask("255.0.0.0");
  unit.SetDHCP();
  unit.SetEthernetFirmwareVersion("2.1.7.0");
  // Nothing to configure: the address comes from discovery or the stored file, the port is the unit's own.
  EXPECT_FALSE(unit.Configure());
  unit.GetEthernetTransport().SetPort(4000);
  std::ostringstream out(std::ios::binary);
  unit.WriteTo(out);
  EXPECT_EQ(out.str().find("ZR40IPPORT"), std::string::npos);
  CZR40Ethernet loaded(nullptr);
  loaded.SetIPAddress("127.0.0.5");
  std::istringstream in(out.str(), std::ios::binary);
  loaded.ReadFrom(in);
  EXPECT_EQ(loaded.GetMACAddress(), "00-50-C2-1A-0B-42");
  EXPECT_EQ(loaded.GetIPAddress(), "127.0.0.9");
  EXPECT_EQ(loaded.GetSubnetMask(), "");
  EXPECT_FALSE(loaded.IsDHCPEnabled());
  EXPECT_EQ(loaded.GetEthernetFirmwareVersion(), "");
  EXPECT_EQ(loaded.GetEthernetTransport().GetPort(), CZR40EthernetTransport::kDefaultPort);
  // A file without the address leaves none.
  std::istringstream empty(std::string{}, std::ios::binary);
  loaded.ReadFrom(empty);
  EXPECT_EQ(loaded.GetIPAddress(), "");
}

// The ZRC60 on Ethernet: its kind texts, the model text by the exact program title, the firmware requests
// it refuses, its part and serial numbers from what the unit reports, and its own XCP task only.
TEST(Zrc60EthernetUnit, KindTextsRefusalsAndTheReportedIdentity) {
  CZR60Ethernet unit(nullptr);
  EXPECT_EQ(unit.GetFileExtension(), ".ZRC60_Ethernet");
  EXPECT_EQ(unit.GetTypeName(), "ZRC60 Ethernet");
  EXPECT_EQ(CZR60Ethernet::PartNumber(), 8064973);
  EXPECT_FALSE(unit.IsConfigurable());
  struct Title {
    const char* title;
    const char* model;
  } titles[] = {
      {"dezodoro", "ZRC60 Ethernet (part number 806521-3)"},
      {"rodozozaz", "ZRC60 Ethernet (part number 806521-3)"},
      {"Dezodoro", "ZRC60 Ethernet (part number 806497-3)"},
      {"dezodoro2", "ZRC60 Ethernet (part number 806497-3)"},
      {"Pelagon", "ZRC60 Ethernet (part number 806497-3)"},
  };
  for (const Title& t : titles) {
    SetProgramTitle(t.title);
    EXPECT_EQ(CZR60Ethernet::ModelText(), t.model) << t.title;
    EXPECT_EQ(unit.GetModelText(), t.model) << t.title;
  }
  SetProgramTitle("");

  // Never reported: empty part number and shown serial number; then what the unit told.
  EXPECT_EQ(unit.GetModelPartNumber(), "");
  EXPECT_EQ(unit.GetDisplaySerialNumber(), "");
  unit.GetInformation().SetPartNumber("806521-3");
  unit.GetInformation().SetZR60SerialNumber("ZRC60-0042");
  unit.GetInformation().SetSerialNumber(42);
  EXPECT_EQ(unit.GetModelPartNumber(), "806521-3");
  EXPECT_EQ(unit.GetPartNumberText(), "806521-3");
  EXPECT_EQ(unit.GetDisplaySerialNumber(), "ZRC60-0042");
  CZR40Ethernet zr40(nullptr);
  zr40.GetInformation().SetSerialNumber(42);
  zr40.GetInformation().SetZR60SerialNumber("ZRC60-0042");
  EXPECT_EQ(zr40.GetDisplaySerialNumber(), "000042");

  // The update is refused with a box whatever its answer; the verification does nothing at all.
  for (bool answer : {true, false}) {
    pelagon_test::CScriptedDialogs dialogs;
    dialogs.answers = {answer};
    unit.StartFirmwareUpdate();
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                                 "okcancel: Firmware updates for the ZRC60 can only be\n\nperformed using USB or "
                                 "serial communication."}));
    EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
    unit.StartFirmwareVerify();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
  }

  // XCP drops run the unit's frame-stream task; XSV stays on the shared task.
  EXPECT_NE(std::dynamic_pointer_cast<CZrc60PelagonXcpTask>(unit.CreateXCPProbeDropTask({})), nullptr);
  const auto xsv = unit.CreateXSVProbeDropTask({});
  EXPECT_NE(std::dynamic_pointer_cast<CPelagonXSVProbeDropTask>(xsv), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<CPelagonXSVRecordAcqProbeDropTask>(xsv), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<CZrc60PelagonXcpTask>(zr40.CreateXCPProbeDropTask({})), nullptr);
}

// A unit that answers but has not told who it is: the identity read failed (replies longer than their
// commands, or a ZR60 streaming frames nobody asked for between its replies). It is not ready for a drop,
// its readiness text and check say why, a drop start is refused, and the read is made again after a pause
// that the GUI queue's clock, moved by the test, measures.
TEST(HostileUnit, AUnitWhoseIdentityReadFailedIsNotReadyAndIsAskedAgain) {
  struct Case {
    const char* name;
    bool zr60;
    bool recovers;  // the fault ends, and the next read succeeds
  };
  const std::string failedRead = "zr40 command error: Retrieving ZR40 system information";
  // Each failed read is in the log once, as its task error (whose first line this is); the unit adds no line
  // of its own.
  const std::string notReady = "zr40 command failed";
  for (const Case c : {Case{"ZR40, two over-long replies to the identity read", false, true},
                       Case{"ZRC60 streaming unasked", true, false}}) {
    SCOPED_TRACE(c.name);
    platform::ManualClock clock{1000};
    platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
    ZR40Timing::CScaleGuard timing(1, 200);
    unitsim::SimulatorOptions options = Options(50);
    options.zr60 = c.zr60;
    unitsim::UnitSimulator sim(options);
    unitsim::Scenario scenario;
    scenario.stream_unasked = c.zr60;
    if (!c.zr60) {
      unitsim::WireFault longer;
      longer.kind = unitsim::WireFault::Kind::Long;
      longer.opcode = 2;
      longer.count = 2;
      scenario.faults.push_back(longer);
    }
    sim.SetScenario(scenario);
    std::unique_ptr<CZR40Ethernet> unit =
        c.zr60 ? std::make_unique<CZR60Ethernet>(nullptr) : std::make_unique<CZR40Ethernet>(nullptr);
    unit->SetName("Hostile unit");
    unit->SetIPAddress("127.0.0.1");
    unit->GetEthernetTransport().SetPort(sim.Start());
    unit->EnableCommunication();
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          return unit->IsCommunicationEstablished() && unit->GetTaskMode() == CZR40Impl::IdleTaskActive &&
                 LogHas(unit->GetLog(), failedRead);
        },
        20000));
    EXPECT_FALSE(unit->GetInformation().HasSerialNumber());
    EXPECT_FALSE(unit->IsIdentityRead());
    // The firmware update and the self tests stay open to it: an update may be what it needs.
    EXPECT_TRUE(unit->IsReadyForProbeDrop());
    EXPECT_EQ(unit->GetReadinessText(), "Not ready - unit identity not read");
    std::string refusal;
    try {
      unit->CheckReadyForProbeDrop();
    } catch (const std::shared_ptr<CError>& error) {
      refusal = error ? GetErrorText(*error) : "";
    }
    EXPECT_NE(refusal.find("identity could not be read"), std::string::npos) << refusal;
    EXPECT_EQ(LogCount(unit->GetLog(), notReady), 1);
    EXPECT_EQ(LogCount(unit->GetLog(), "reading it again in 5 s"), 0);
    auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
    CEventToken token = drop->Start(*unit, drop);
    EXPECT_TRUE(token.IsEmpty()) << "a drop was started on a unit that has not told who it is";
    if (!token.IsEmpty()) {
      driver.RunUntil([&] { return drop->Count() > 100; }, 5000);
      token.Signal();
      driver.RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000);
    }
    EXPECT_EQ(drop->Count(), 0u);

    // Each time the pause passes, the identity is read again, until a read succeeds.
    const auto readAgain = [&] {
      const int failures = LogCount(unit->GetLog(), notReady);
      // The pause starts when the failed read's task has ended, which can come after its line in the log: the
      // clock moves on by the whole pause (whatever the timing scale and the queue's shortest timer make of
      // it) until the next read has ended.
      return driver.RunUntil(
          [&] {
            if (unit->IsIdentityRead() || LogCount(unit->GetLog(), notReady) > failures) return true;
            clock.Advance(CZR40Impl::kIdentityRetryPauseMs);
            return false;
          },
          20000);
    };
    if (c.recovers) {
      for (int read = 0; read < 3 && !unit->IsIdentityRead(); ++read) ASSERT_TRUE(readAgain());
      ASSERT_TRUE(unit->IsIdentityRead());
      EXPECT_EQ(unit->GetSerialNumberText(), "004711");
      EXPECT_EQ(unit->GetReadinessText(), "Ready to perform probe drop");
      EXPECT_NO_THROW(unit->CheckReadyForProbeDrop());
    } else {
      // The streamed frames fall between the replies as the two sides' timing has it: on a loaded machine a
      // read can come through whole, and then the unit is asked no more.
      for (int read = 0; read < 2 && !unit->IsIdentityRead(); ++read) ASSERT_TRUE(readAgain());
      if (!unit->IsIdentityRead()) EXPECT_EQ(LogCount(unit->GetLog(), notReady), 3);
    }
    unit->DisableCommunication();
  }
}

// A drop queued while its unit cannot be reached waits, once the link opens, until the unit has said who it
// is: it then runs with the unit's serial number, and a unit whose identity read fails refuses it with the
// reason, before any record.
TEST(HostileUnit, ADropQueuedWhileTheUnitIsAwayWaitsForItsIdentity) {
  struct Case {
    const char* name;
    bool identityFails;
  };
  for (const Case c : {Case{"identity read", false}, Case{"identity read fails", true}}) {
    SCOPED_TRACE(c.name);
    platform::HeadlessDriver driver;
    ZR40Timing::CScaleGuard timing(1, 1000);
    std::uint16_t unusedPort = 0;
    {
      unitsim::UnitSimulator probe(Options(1));
      unusedPort = probe.Start();
    }
    CZR40Ethernet unit(nullptr);
    unit.SetName("Away");
    unit.SetIPAddress("127.0.0.1");
    unit.GetEthernetTransport().SetPort(unusedPort);
    unit.EnableCommunication();
    auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
    ASSERT_FALSE(drop->Start(unit, drop).IsEmpty());
    ASSERT_TRUE(driver.RunUntil([&] { return LogCount(unit.GetLog(), "Connection refused") >= 1; }, 20000));

    unitsim::UnitSimulator sim(Options(50));
    unitsim::Scenario scenario;
    if (c.identityFails) {
      unitsim::WireFault longer;
      longer.kind = unitsim::WireFault::Kind::Long;
      longer.opcode = 2;
      longer.count = 2;
      scenario.faults.push_back(longer);
    }
    sim.SetScenario(scenario);
    unit.GetEthernetTransport().SetPort(sim.Start());
    ASSERT_TRUE(driver.RunUntil([&] { return drop->Count() >= drop->endAfter || !drop->termination.empty(); }, 20000));
    if (c.identityFails) {
      EXPECT_EQ(drop->Count(), 0u) << "records taken from a unit that has not said who it is";
      EXPECT_NE(drop->termination.find("identity could not be read"), std::string::npos) << drop->termination;
    } else {
      EXPECT_EQ(drop->termination, "");
      EXPECT_GT(drop->Count(), 0u);
      ASSERT_EQ(drop->device.size(), 4u);
      EXPECT_EQ(drop->device[3], "004711");
    }
    unit.DisableCommunication();
    driver.ProcessPending();
  }
}

}  // namespace

}  // namespace zr40_simulator_test

