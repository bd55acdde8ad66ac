// The probe drop tasks of every family against the simulated unit on a loopback port, with fake drops.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/frequency_probe_drop_task.h"
#include "acquisition/xbp_probe_drop_task.h"
#include "acquisition/xbp_raw_record.h"
#include "acquisition/xcp_probe_drop_task.h"
#include "acquisition/xctd_air_probe_drop_task.h"
#include "acquisition/zr40_ethernet.h"
#include "drop_task_fakes.h"
#include "fake_unit_transport.h"
#include "foundation/invalid_value.h"
#include "foundation/log.h"
#include "unit_simulator.h"
#include "zr40_unit_fixture.h"

using namespace zr40_test;
using namespace drop_fakes;

namespace {

unitsim::SimulatorOptions Options(double timeScale) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = timeScale;
  options.max_run_seconds = 100;
  // A ring of many seconds of real time even at fifty times real time (the simulator keeps it within the
  // unit's words): a host held off its cores for a while catches up, as a real host does, rather than
  // meeting a lapped ring.
  options.ring_records = 24000;
  return options;
}

bool Has(const std::vector<std::uint8_t>& codes, std::uint8_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The launched state: both lamps off and bit 5 on.
bool LaunchedByteSent(const unitsim::UnitSimulator& sim) {
  const auto bytes = sim.ControlBytes();
  return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return (b & 0xE0) == 0x20; });
}

// An Ethernet unit that keeps its latest drop task, so that a test can ask it about its ring.
class CWatchedUnit : public CZR40Ethernet {
 public:
  CWatchedUnit() : CZR40Ethernet(nullptr) {}
  std::shared_ptr<CZR40Task> CreateXSVProbeDropTask(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) override {
    // Some units read each record with one block read.
    latest = blockReads ? std::make_shared<CPelagonXSVRecordAcqProbeDropTask>(std::move(bridge), &GetLog())
                        : CZR40Ethernet::CreateXSVProbeDropTask(std::move(bridge));
    return latest;
  }
  CEventToken StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) override {
    return StartDrop(std::move(bridge), [this](auto b) {
      latest = std::make_shared<CPelagonXBTAirProbeDropTask>(std::move(b), &GetLog());
      return latest;
    });
  }
  CEventToken StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge> bridge) override {
    return StartDrop(std::weak_ptr<CXCTDTSKAirAcquisitionBridge>(bridge), [this](auto b) {
      latest = std::make_shared<CPelagonXCTDTSKAirProbeDropTask>(std::move(b), &GetLog());
      return latest;
    });
  }
  std::shared_ptr<CZR40Task> latest;
  bool blockReads = false;
};

// One simulated unit and the Ethernet unit connected to it.
struct Bench {
  explicit Bench(double timeScale) : sim(Options(timeScale)) {
    unit.SetName("Sim unit");
    unit.SetIPAddress("127.0.0.1");
    unit.GetEthernetTransport().SetPort(sim.Start());
  }
  ~Bench() { unit.DisableCommunication(); }
  unitsim::UnitSimulator sim;
  CWatchedUnit unit;
};

class DropTaskTest : public UnitTestBase {
 protected:
  void Connect(Bench& bench) {
    bench.unit.EnableCommunication();
    ASSERT_TRUE(RunUntil([&] {
      return bench.unit.GetTaskMode() == CZR40Impl::IdleTaskActive && bench.unit.GetInformation().HasSerialNumber();
    }));
  }
  bool Idle(Bench& bench) { return bench.unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }
};

struct FamilyCase {
  const char* name;
  std::function<std::shared_ptr<CFakeDrop>()> make;
  std::uint8_t modeCode;  // the DSP command that starts the family's records
  std::vector<std::string> phases;
  bool launchedLamp;  // the launched lamp state follows the drop's launch
  const char* startLine;
  const char* endLine;
  const char* extraLine = nullptr;  // one more line the unit's log must hold
  bool blockReads = false;
  // Simulated seconds per real second. XBP writes many packets a second into a ring of 50, so it runs at
  // real time: faster, a loaded test machine's GUI thread falls behind, which a real unit never asks of it.
  double timeScale = 50;
};

const std::vector<std::string> kLauncher = {"Waiting for launcher to be emptied", "Waiting for launcher to be loaded"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<FamilyCase> Families() {
  return {
      {"XBT", [] { return std::make_shared<CFakeXBTDrop>(); }, 8,
       {"waiting for launcher to be emptied", "waiting for launcher to be loaded", "starting self test for xbt probes",
        "Starting Deep Blue calibration", "Starting Deep Blue data acquisition",
        "Performing Deep Blue data acquisition"},
       true, "Deep Blue probe drop: starting", "Deep Blue probe drop: ended",
       "self test for xbt probes ended - test passed - loop resistance = 20000"},
      // Frequency records pass a host ring of 20: at fifty times real time a GUI thread held off its cores for
      // 40 ms loses records, which a real unit (10 records a second: 2 s) never asks of it; at twice, 1 s.
      {"XSV", [] { return std::make_shared<CFakeFrequencyDrop>(true); }, 10,
       Join(kLauncher, {"Starting XSV-02 data acquisition", "Performing XSV-02 data acquisition"}), true,
       "XSV-02 probe drop: starting", "XSV-02 probe drop: ended", nullptr, false, 2},
      {"XSV read in blocks", [] { return std::make_shared<CFakeFrequencyDrop>(true); }, 10,
       Join(kLauncher, {"Starting XSV-02 data acquisition", "Performing XSV-02 data acquisition"}), true,
       "XSV-02 probe drop: starting", "XSV-02 probe drop: ended", nullptr, true, 2},
      {"air-launched XBT", [] { return std::make_shared<CFakeFrequencyDrop>(false); }, 28,
       {"Starting  data acquisition", "Performing  data acquisition"}, false,
       "XBT air-launched probe drop: starting", "XBT air-launched probe drop: ended", nullptr, false, 2},
      // An XCP record takes 32 of the unit's words, so its ring holds only some 1500 records, 3 s of real time at
      // fifty times real time: at ten times, 15 s, which a host held off its cores catches up.
      {"XCP", [] { return std::make_shared<CFakeXCPDrop>(); }, 27,
       {"Starting XCP data acquisition", "Performing XCP data acquisition"}, false, "XCP probe drop: starting",
       "XCP probe drop: ended", nullptr, false, 10},
      {"XBP", [] { return std::make_shared<CFakeXBPDrop>(); }, 34,
       Join(kLauncher, {"Starting XBP data acquisition", "Performing XBP data acquisition"}), true,
       "XBP probe drop: starting", "XBP probe drop: ended", nullptr, false, 1},
      {"XCTD", [] { return std::make_shared<CFakeXCTDDrop>(false, false); }, 13,
       Join(kLauncher, {"Initializing XCTD-1 probe", "Starting XCTD-1 data acquisition"}), true,
       "XCTD-1 probe drop: starting", "XCTD-1 probe drop: ended"},
      {"XCTD test device, launcher checks skipped", [] { return std::make_shared<CFakeXCTDDrop>(true, true); }, 37,
       {"Initializing XCTD-1 probe", "Starting XCTD-1 data acquisition"}, true, "XCTD-1 probe drop: starting",
       "XCTD-1 probe drop: ended"},
      {"XCTD air",
       [] {
         auto drop = std::make_shared<CFakeXCTDAirDrop>();
         drop->endAfter = 120;  // the unit reports the launch after 50 frames
         return drop;
       },
       35,
       {"xctd air signal levels:", "  initial signal level = 0.05", "  launch reduction factor = 1",
        "  launch tone = 0.05", "intializing system for xctd air probe drop",
        "successfully transferred xctd air signal thresholds", "waiting for probe launch",
        "xctd air probe launch detected"},
       false, "XCTD Air probe drop: starting", "XCTD Air probe drop: ended"},
  };
}

// Each family from the launcher check to the drop's own end: every record reaches the drop in the order the
// unit wrote it, none missing, none twice; then the unit is free again.
TEST_F(DropTaskTest, EachFamilyRunsFromLauncherCheckToItsEndWithEveryRecordInOrder) {
  for (const FamilyCase& family : Families()) {
    SCOPED_TRACE(family.name);
    // No reply is meant to be late here: a reply the host gave up on is a lost record, and on a machine
    // starved of CPU the shortened time-out would end a reply that was only slow.
    ZR40Timing::CScaleGuard patientReplies{1, 30000};
    Bench bench(family.timeScale);
    bench.unit.blockReads = family.blockReads;
    // Records alike would hide one lost or doubled: before the unit's probe is in the water and without noise,
    // every record of a family is the same.
    unitsim::Scenario scenario;
    scenario.launch_delay_seconds = 0;
    scenario.noise = 0.5;
    bench.sim.SetScenario(scenario);
    Connect(bench);
    std::shared_ptr<CFakeDrop> drop = family.make();
    CEventToken token = drop->Start(bench.unit, drop);
    ASSERT_FALSE(token.IsEmpty());
    EXPECT_EQ(bench.unit.GetTaskMode(), CZR40Impl::ForegroundTaskActive);
    ASSERT_TRUE(RunUntil([&] { return drop->Count() >= drop->endAfter && Idle(bench); }));

    // The unit reports an air launch until the acceptance reaches its worker: how many reports that takes
    // depends on how busy the machine is, and each one is told like the first.
    std::vector<std::string> phases = drop->phases;
    phases.erase(std::unique(phases.begin(), phases.end(),
                             [](const std::string& a, const std::string& b) {
                               return a == b && a == "xctd air probe launch detected";
                             }),
                 phases.end());
    EXPECT_EQ(phases, family.phases);
    EXPECT_EQ(drop->CompareWithUnit(bench.sim.Records()), "");
    EXPECT_EQ(drop->termination, "");
    EXPECT_EQ(drop->device, (std::vector<std::string>{"Sim unit", "ZR40 Ethernet", "806274-3", "004711"}));
    EXPECT_TRUE(Has(bench.sim.DspCodes(), family.modeCode));
    EXPECT_EQ(LaunchedByteSent(bench.sim), family.launchedLamp);
    EXPECT_EQ(LogCount(bench.unit.GetLog(), family.startLine), 1);
    EXPECT_EQ(LogCount(bench.unit.GetLog(), family.endLine), 1);
    EXPECT_FALSE(LogHas(bench.unit.GetLog(), "overrun"));
    if (family.extraLine) {
      EXPECT_EQ(LogCount(bench.unit.GetLog(), family.extraLine), 1);
    }
    const auto commands = bench.sim.Commands();
    EXPECT_EQ(std::any_of(commands.begin(), commands.end(), [](const auto& c) { return c.bytes[0] == 11; }),
              family.blockReads);
    if (auto air = std::dynamic_pointer_cast<CFakeXCTDAirDrop>(drop)) {
      EXPECT_GE(air->launchesTaken, 1);
      EXPECT_EQ(static_cast<std::size_t>(air->launchesTaken),
                static_cast<std::size_t>(std::count(drop->phases.begin(), drop->phases.end(),
                                                    "xctd air probe launch detected")));
    }
  }
}

// An XBT probe whose wire breaks: the samples go on to the open loop in order, the drop ends itself, and the
// unit stops its acquisition and is free again.
TEST_F(DropTaskTest, ABrokenWireEndsTheXBTDropAndFreesTheUnit) {
  Bench bench(50);
  unitsim::Scenario scenario;
  scenario.broken_wire_depth = 30;
  bench.sim.SetScenario(scenario);
  Connect(bench);
  auto drop = std::make_shared<CFakeXBTDrop>();
  drop->endAfter = std::numeric_limits<std::size_t>::max();
  drop->launchAfter = std::numeric_limits<std::size_t>::max();
  drop->endOnBrokenWire = true;
  ASSERT_FALSE(drop->Start(bench.unit, drop).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->ended && Idle(bench); }));
  EXPECT_EQ(drop->termination, "broken wire");
  EXPECT_EQ(drop->CompareWithUnit(bench.sim.Records()), "");
  ASSERT_FALSE(drop->received.empty());
  const auto& last = drop->received.back();
  EXPECT_GE(WordsToDouble(last[0], last[1]), 1e6);
  EXPECT_FALSE(bench.sim.DspRunning());
  EXPECT_EQ(LogCount(bench.unit.GetLog(), "Deep Blue probe drop: ended"), 1);
}

// The launcher as the operator finds it: a spent canister must come out first; an empty launcher only needs
// a probe; a launcher nobody loads holds the drop until the operator ends it, which frees the unit.
TEST_F(DropTaskTest, TheLauncherCheckAsksForWhatTheLauncherNeeds) {
  struct Case {
    const char* name;
    bool loaded;
    double reloadSeconds;
    std::vector<std::string> phases;
    std::vector<std::string> states;
    bool endedByOperator;
  };
  const std::vector<Case> cases = {
      {"spent canister", true, 1.0, Join(kLauncher, {"Starting XSV-02 data acquisition"}),
       {"spent canister", "load probe", "waiting for launch"}, false},
      {"empty launcher", false, 1.0, {"Waiting for launcher to be loaded", "Starting XSV-02 data acquisition"},
       {"load probe", "waiting for launch"}, false},
      {"never loaded", false, 0.0, {"Waiting for launcher to be loaded"}, {"load probe"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(50);
    unitsim::Scenario scenario;
    scenario.reload_seconds = c.reloadSeconds;
    bench.sim.SetScenario(scenario);
    Connect(bench);
    bench.sim.SetLauncherLoaded(c.loaded);
    auto drop = std::make_shared<CFakeFrequencyDrop>(true);
    drop->endAfter = 5;
    CEventToken token = drop->Start(bench.unit, drop);
    ASSERT_FALSE(token.IsEmpty());
    if (c.endedByOperator) {
      ASSERT_TRUE(RunUntil([&] { return !drop->phases.empty(); }));
      token.Signal();
      ASSERT_TRUE(RunUntil([&] { return Idle(bench); }));
      EXPECT_TRUE(LogHas(bench.unit.GetLog(), "The wait for launcher to be loaded ended forcefully"));
      EXPECT_EQ(drop->termination, "");  // the operator's end is no failure to report to the drop
      EXPECT_FALSE(Has(bench.sim.DspCodes(), 10));
    } else {
      ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 5 && Idle(bench); }));
    }
    std::vector<std::string> phases(drop->phases.begin(),
                                    drop->phases.begin() + std::min(drop->phases.size(), c.phases.size()));
    EXPECT_EQ(phases, c.phases);
    EXPECT_EQ(drop->states, c.states);
  }
}

// A drop the operator ends, or closes, in the middle of its task frees the unit at once: during the XBT
// loop-resistance measurement (the unit here never delivers its readings; the attempt that follows the
// failed one stops at its end test after DSP command 1), while XCTD frames arrive (the DSP goes back to its
// XCTD mode), and with the drop destroyed while XCP records arrive.
TEST_F(DropTaskTest, ADropEndedMidTaskFreesTheUnitAtOnce) {
  struct Case {
    const char* name;
    double timeScale;
    std::function<std::shared_ptr<CFakeDrop>()> make;
    std::function<bool(Bench&, CFakeDrop&)> midTask;
    bool closeDrop;  // destroy the drop instead of signalling its token
    std::uint8_t lastCode;
  };
  const std::vector<Case> cases = {
      {"XBT during the loop-resistance measurement", 0, [] { return std::make_shared<CFakeXBTDrop>(); },
       [](Bench& bench, CFakeDrop& drop) {
         // The manual clock never moves: the operator loads the launcher, and no reading ever comes.
         if (!bench.sim.LauncherLoaded() && !drop.phases.empty()) bench.sim.SetLauncherLoaded(true);
         const auto codes = bench.sim.DspCodes();
         return Has(codes, 7) && codes.back() == 9 && bench.sim.Commands().back().bytes[0] == 2;
       },
       false, 1},
      {"XCTD while frames arrive", 50, [] { return std::make_shared<CFakeXCTDDrop>(false, true); },
       [](Bench&, CFakeDrop& drop) { return drop.Count() >= 3; }, false, 14},
      {"XCP closed while records arrive", 50, [] { return std::make_shared<CFakeXCPDrop>(); },
       [](Bench&, CFakeDrop& drop) { return drop.Count() >= 3; }, true, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.timeScale);
    Connect(bench);
    bench.sim.SetLauncherLoaded(false);
    std::shared_ptr<CFakeDrop> drop = c.make();
    drop->endAfter = std::numeric_limits<std::size_t>::max();
    CEventToken token = drop->Start(bench.unit, drop);
    ASSERT_FALSE(token.IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return c.midTask(bench, *drop); }));
    const std::size_t received = drop->Count();
    std::weak_ptr<CFakeDrop> watch = drop;
    if (c.closeDrop)
      drop.reset();
    else
      token.Signal();
    ASSERT_TRUE(RunUntil([&] { return Idle(bench); }));
    EXPECT_TRUE(watch.expired() || watch.lock()->termination.empty());
    EXPECT_EQ(bench.sim.DspCodes().back(), c.lastCode);
    if (!c.closeDrop) { EXPECT_GE(drop->Count(), received); }
  }
}

// Communication switched off while a drop's records come, in each kind of record loop: the loop ends as the
// stop asks, and the drop hears why and ends, rather than waiting for records that never come.
TEST_F(DropTaskTest, AStopUnderARunningRecordLoopEndsTheDropWithTheReason) {
  struct Case {
    const char* name;
    double timeScale;
    std::function<std::shared_ptr<CFakeDrop>()> make;
    const char* endLine;
  };
  const std::vector<Case> cases = {
      {"XCP: the value record loop", 10, [] { return std::make_shared<CFakeXCPDrop>(); }, "XCP probe drop: ended"},
      {"XSV: the frequency record loop", 2, [] { return std::make_shared<CFakeFrequencyDrop>(true); },
       "probe drop: ended"},
      {"XBP: the FIFO loop", 1, [] { return std::make_shared<CFakeXBPDrop>(); }, "XBP probe drop: ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZR40Timing::CScaleGuard patientReplies{1, 30000};
    Bench bench(c.timeScale);
    Connect(bench);
    std::shared_ptr<CFakeDrop> drop = c.make();
    drop->endAfter = std::numeric_limits<std::size_t>::max();
    ASSERT_FALSE(drop->Start(bench.unit, drop).IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 3; }));
    bench.unit.DisableCommunication();
    driver.ProcessPending();
    // The stop's reason, or the cut short exchange's (its socket closing) when it came during one.
    EXPECT_TRUE(drop->termination.rfind("communication ", 0) == 0 ||
                drop->termination == "socket error: local socket closing")
        << drop->termination;
    EXPECT_FALSE(LogHas(bench.unit.GetLog(), c.endLine));
  }
}

// The drop's ring on the host: while the GUI thread does not take the records, the worker fills the ring and
// then drops and counts the records that would overwrite untaken ones; the drop gets the records it gets
// unchanged and in order, and the loss reaches the unit's log.
TEST_F(DropTaskTest, AFullHostRingDropsAndCountsRecordsInsteadOfOverwritingThem) {
  Bench bench(50);
  Connect(bench);
  bench.sim.SetLauncherLoaded(false);
  auto drop = std::make_shared<CFakeFrequencyDrop>(false);
  drop->endAfter = std::numeric_limits<std::size_t>::max();
  ASSERT_FALSE(drop->Start(bench.unit, drop).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->phases.size() == 2; }));
  auto* task = dynamic_cast<CFrequencyProbeDropTask*>(bench.unit.latest.get());
  ASSERT_NE(task, nullptr);
  // The GUI thread stays away until the worker has met the full ring: what the unit has written says nothing
  // of how far a worker held off its cores has read.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (task->GetOverrunCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= CFrequencyProbeDropTask::kRingSize + 10; }));

  // The first ring's worth are the unit's first records; every later one is a later record of the unit.
  const auto unitRecords = bench.sim.Records();
  std::size_t next = 0;
  for (std::size_t i = 0; i < drop->received.size(); ++i) {
    auto same = [&](const Words& unit) {
      return unit.size() >= 8 && drop->received[i] == Words{unit[0], unit[1], unit[6], unit[7]};
    };
    while (next < unitRecords.size() && !same(unitRecords[next])) ++next;
    ASSERT_LT(next, unitRecords.size()) << "record " << i << " is not a later record of the unit";
    if (i < CFrequencyProbeDropTask::kRingSize) { EXPECT_EQ(next, i); }
    ++next;
  }
  EXPECT_GT(task->GetOverrunCount(), 0u);
  ASSERT_TRUE(RunUntil([&] { return LogHas(bench.unit.GetLog(), "host ring overrun"); }));
  // The drop hears how many it lost; the unit's log says it once per run of losses, not once per record.
  auto told = [&] {
    std::uint64_t lost = 0;
    for (const auto& phase : drop->phases)
      if (phase.find(" lost between the unit and the drop") != std::string::npos) lost += std::stoull(phase);
    return lost;
  };
  ASSERT_TRUE(RunUntil([&] { return told() > 0; }));
  int lines = 0;
  for (const auto& line : LogLines(bench.unit.GetLog()))
    if (line.find("host ring overrun") != std::string::npos) ++lines;
  EXPECT_LE(lines, 3);
  EXPECT_LE(told(), task->GetOverrunCount());
}

// The XCTD tasks' ring on the host: while the GUI thread does not take the words, the worker leaves them in
// the unit's ring once its own is full, and fetches them when there is room again: the drop gets every word
// of the unit, in order, and nothing is counted lost.
TEST_F(DropTaskTest, AFullHostRingLeavesXCTDWordsInTheUnit) {
  Bench bench(50);
  Connect(bench);
  auto drop = std::make_shared<CFakeXCTDAirDrop>();
  drop->endAfter = std::numeric_limits<std::size_t>::max();
  ASSERT_FALSE(drop->Start(bench.unit, drop).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return !drop->received.empty(); }));
  // The GUI thread stays away until the unit has written three times the host ring's worth.
  const std::uint64_t start = bench.sim.RecordCount();
  const std::size_t ring = CXCTDTSKAirProbeDropTask::kRingSize;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (bench.sim.RecordCount() < start + 3 * ring && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= start + 3 * ring; }));

  const auto unitRecords = bench.sim.Records();
  ASSERT_LE(drop->received.size(), unitRecords.size());
  for (std::size_t i = 0; i < drop->received.size(); ++i) {
    ASSERT_GE(unitRecords[i].size(), 2u);
    ASSERT_EQ(drop->received[i], (Words{unitRecords[i][0], unitRecords[i][1]})) << "word " << i;
  }
  auto* task = dynamic_cast<CXCTDTSKAirProbeDropTask*>(bench.unit.latest.get());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetOverrunCount(), 0u);
  for (const auto& phase : drop->phases) EXPECT_EQ(phase.find("lost"), std::string::npos) << phase;
  EXPECT_FALSE(LogHas(bench.unit.GetLog(), "host ring overrun"));
}

// A task that fails ends its drop with the failure's text, unless the drop has already ended for it, and
// the unit is free again.
TEST_F(DropTaskTest, AFailingTaskEndsItsDropWithTheError) {
  struct Case {
    const char* name;
    std::function<void(unitsim::Scenario&)> scenario;
    std::function<std::shared_ptr<CFakeDrop>()> make;
    std::string termination;  // a line the drop's termination text holds; empty: none given
    std::string logged;       // a line of the unit's log
    // The unit stops answering word reads once the drop holds records: the task is in its record loop then,
    // however fast the machine got it there (a count of the unit's own records could come before).
    bool silentOnceRecordsCome = false;
  };
  unitsim::WireFault silentReads;
  silentReads.kind = unitsim::WireFault::Kind::Silent;
  silentReads.opcode = 2;
  silentReads.count = 100;
  const std::vector<Case> cases = {
      {"XCTD air thresholds read back changed", [](unitsim::Scenario& s) { s.threshold_mismatch = true; },
       [] { return std::make_shared<CFakeXCTDAirDrop>(); },
       "Failed to transfer signal threshold information to zr40",
       "Failed to transfer signal threshold information to zr40"},
      {"XCP records no longer answered", [](unitsim::Scenario&) {},
       [] { return std::make_shared<CFakeXCPDrop>(); }, "link to the unit lost for ",
       "socket error: read socket wait timeout", true},
      {"XBT loop resistance out of range", [](unitsim::Scenario& s) { s.loop_resistance = 60000; },
       [] { return std::make_shared<CFakeXBTDrop>(); }, "", "xbt loop resistance out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(50);
    unitsim::Scenario scenario;
    c.scenario(scenario);
    bench.sim.SetScenario(scenario);
    Connect(bench);
    bench.sim.SetLauncherLoaded(false);
    std::shared_ptr<CFakeDrop> drop = c.make();
    drop->endAfter = std::numeric_limits<std::size_t>::max();
    ASSERT_FALSE(drop->Start(bench.unit, drop).IsEmpty());
    if (c.silentOnceRecordsCome) {
      ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 5; }));
      bench.sim.AddFault(silentReads);
    }
    ASSERT_TRUE(RunUntil([&] { return LogHas(bench.unit.GetLog(), c.logged) && Idle(bench); }));
    if (c.termination.empty()) {
      EXPECT_EQ(drop->termination, "");
    } else {
      EXPECT_NE(drop->termination.find(c.termination), std::string::npos) << drop->termination;
    }
    EXPECT_FALSE(LogHas(bench.unit.GetLog(), "probe drop: ended"));
    if (auto xbt = std::dynamic_pointer_cast<CFakeXBTDrop>(drop)) {
      EXPECT_EQ(xbt->loopResistance, 60000);
      EXPECT_FALSE(Has(bench.sim.DspCodes(), 8));
    }
    if (auto air = std::dynamic_pointer_cast<CFakeXCTDAirDrop>(drop)) {
      // The drop hears of the failed transfer through the task's end alone.
      EXPECT_EQ(air->states, (std::vector<std::string>{"initializing"}));
      EXPECT_EQ(std::count(air->phases.begin(), air->phases.end(), "failed to transfer xctd air signal thresholds"), 0);
      EXPECT_FALSE(Has(bench.sim.DspCodes(), 35));
    }
  }
}

// Launch reports the unit keeps posting until the acceptance reaches it: none is taken before the probe's
// data is complete and the drop can take it, each one after is taken like the first (the phase text again);
// a drop gone by then ends the task quietly.
TEST_F(DropTaskTest, AnXCTDAirLaunchIsAcceptedFromTheFirstReportTheDropCanTake) {
  CLog log;
  auto drop = std::make_shared<CFakeXCTDAirDrop>();
  drop->completeAfter = 1;
  CPelagonXCTDTSKAirProbeDropTask task(drop, &log);
  task.HandleMessage(CXCTDTSKAirProbeDropTask::kLaunchDetected, 0, 0);
  EXPECT_EQ(drop->launchesTaken, 0);  // the probe's data is not complete yet
  drop->received.push_back({0, 0});
  drop->takesLaunch = false;  // complete, but its data frames are still on their way
  task.HandleMessage(CXCTDTSKAirProbeDropTask::kLaunchDetected, 0, 0);
  EXPECT_EQ(std::count(drop->phases.begin(), drop->phases.end(), "xctd air probe launch detected"), 0);
  drop->takesLaunch = true;
  for (int i = 0; i < 3; ++i) task.HandleMessage(CXCTDTSKAirProbeDropTask::kLaunchDetected, 0, 0);
  EXPECT_EQ(drop->launchesTaken, 3);
  EXPECT_EQ(std::count(drop->phases.begin(), drop->phases.end(), "xctd air probe launch detected"), 3);
  EXPECT_FALSE(task.IsEndRequested());
  drop.reset();
  task.HandleMessage(CXCTDTSKAirProbeDropTask::kWaitingForLaunch, 0, 0);
  EXPECT_TRUE(task.IsEndRequested());
}

// Each concrete frequency task's Run goes through the sequence it was made with, which a task of its own
// may replace.
TEST(FrequencyDropTask, RunGoesThroughTheReplaceableSequence) {
  struct CWatchedAir : CPelagonXBTAirProbeDropTask {
    using CPelagonXBTAirProbeDropTask::CPelagonXBTAirProbeDropTask;
    void RunWithoutLauncherCheck(CZR40TaskControl&, CZR40Transport&) override { ++without; }
    void RunWithLauncherCheck(CZR40TaskControl&, CZR40Transport&) override { ++with; }
    int without = 0, with = 0;
  };
  struct CWatchedXSV : CPelagonXSVProbeDropTask {
    using CPelagonXSVProbeDropTask::CPelagonXSVProbeDropTask;
    void RunWithoutLauncherCheck(CZR40TaskControl&, CZR40Transport&) override { ++without; }
    void RunWithLauncherCheck(CZR40TaskControl&, CZR40Transport&) override { ++with; }
    int without = 0, with = 0;
  };
  CLog log;
  CPassingTaskControl control;
  CFakeUnitTransport transport;
  CWatchedAir air({}, &log);
  air.Run(control, transport);
  EXPECT_EQ(air.without, 1);
  EXPECT_EQ(air.with, 0);
  CWatchedXSV xsv({}, &log);
  xsv.Run(control, transport);
  EXPECT_EQ(xsv.without, 0);
  EXPECT_EQ(xsv.with, 1);
  EXPECT_TRUE(transport.Commands().empty());
}

TEST(DropTaskDecoding, FrequencyRecordsAndSignallingNaN) {
  struct Case {
    const char* name;
    Words words;
    double frequency;
    std::int32_t word7;
  };
  const double invalid = InvalidValue;
  const std::vector<Case> cases = {
      {"plain", {0x4000, 0x0000, 0x3F80, 0x0000, 0x3F80, 0x0000, 0x1234, 0xFFFF}, 2.0, 0x1234},
      {"signalling NaN frequency", {0x7F80, 0x0001, 0x3F80, 0x0000, 0x3F80, 0x0000, 0x1234, 0x0002}, invalid, -1},
      {"signalling NaN signal power", {0x4000, 0x0000, 0x3F80, 0x0000, 0x7FBF, 0xFFFF, 7, 8}, invalid, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CFrequencyRawRecord record = CFrequencyProbeDropTask::DecodeRecord(c.words);
    EXPECT_EQ(record.GetFrequency(), c.frequency);
    EXPECT_EQ(record.GetWord7(), c.word7);
    if (c.frequency == invalid) { EXPECT_EQ(record.GetInputPower(1.0), invalid); }
  }
  // A quiet NaN is a value like any other: it is passed on.
  const CFrequencyRawRecord quiet = CFrequencyProbeDropTask::DecodeRecord({0x7FC0, 0, 0x3F80, 0, 0x3F80, 0, 1, 2});
  EXPECT_TRUE(std::isnan(quiet.GetFrequency()));
  EXPECT_EQ(quiet.GetWord8(), 2);
}

// An XCP record: the sample index high word first (a negative one too), then ten singles, each high word first.
TEST(DropTaskDecoding, XCPRecordsIndexHighWordFirstThenTenSingles) {
  struct Case {
    const char* name;
    std::uint16_t high, low;
    std::int32_t index;
  } cases[] = {{"small", 0x0000, 0x0102, 0x0102}, {"past 16 bits", 0x0001, 0x0000, 0x10000}, {"all ones", 0xFFFF, 0xFFFF, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Words words{c.high, c.low};
    for (int k = 0; k < 10; ++k) {
      const Words value = FloatWords(0.5 * (k + 1));
      words.insert(words.end(), value.begin(), value.end());
    }
    XCPTaskRecord entry;
    CXCPProbeDropTask::DecodeRecord(words, entry);
    EXPECT_EQ(entry.sampleIndex, c.index);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(entry.values[static_cast<std::size_t>(k)], 0.5 * (k + 1)) << k;
  }
}

TEST(DropTaskDecoding, XBPPacketsUnpackGapsFillerAndFloatingScale) {
  const double gap = InvalidValue;
  // -100000 goes as the mantissa -6250 times 16; the four bits the scaling frees read as ones.
  std::vector<std::uint32_t> words = {unitsim::XbpSampleWord(1000), 1, 0, 77, unitsim::XbpSampleWord(-3),
                                      unitsim::XbpSampleWord(-100000), unitsim::XbpSampleWord(100000), 0};
  CXBPRawRecord packet;
  packet.Unpack(words.data(), static_cast<std::uint32_t>(words.size()));
  EXPECT_EQ(packet.GetSamples(), (std::vector<double>{1000, gap, gap, -3, -99985, 100000, gap}));
  EXPECT_EQ(packet.GetPlainValues(), (std::vector<std::uint32_t>{77}));
  EXPECT_EQ(packet.GetGapWordSum(), 77);
  // A gap marker at the end of one block does not make the next block's first word a plain value.
  std::vector<std::uint32_t> next = {unitsim::XbpSampleWord(5)};
  packet.Unpack(next.data(), 1);
  EXPECT_EQ(packet.GetSamples(), (std::vector<double>{5}));
  EXPECT_TRUE(packet.GetPlainValues().empty());
}

// A FIFO read that brought fewer than 512 bytes: past them the buffer still holds the previous block, and
// none of those words may reach the drop again.
TEST(DropTaskDecoding, AShortXBPReadHandsOnOnlyTheWordsItBrought) {
  class CWatchedXBPTask : public CXBPProbeDropTask {
   public:
    void OnPacket(const std::uint32_t* words, std::uint32_t count) override {
      packets.emplace_back(words, words + count);
    }
    std::vector<std::vector<std::uint32_t>> packets;
  };
  CWatchedXBPTask task;
  std::uint8_t buffer[CFIFOTask::kBlockSize];
  for (std::uint32_t i = 0; i < CFIFOTask::kWordsPerBlock; ++i) {
    const std::uint16_t word = unitsim::XbpSampleWord(static_cast<std::int32_t>(i) + 10);
    buffer[2 * i] = static_cast<std::uint8_t>(word & 0xFF);
    buffer[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
  }
  task.ProcessFIFOData(buffer, CFIFOTask::kBlockSize);
  const std::uint16_t fresh = unitsim::XbpSampleWord(-7);
  buffer[0] = static_cast<std::uint8_t>(fresh & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(fresh >> 8);
  task.ProcessFIFOData(buffer, 3);  // one whole word and a byte
  task.ProcessFIFOData(buffer, 0);
  task.TakeRingEntry(0);
  task.TakeRingEntry(1);
  task.TakeRingEntry(2);
  ASSERT_EQ(task.packets.size(), 2u);
  EXPECT_EQ(task.packets[0].size(), CFIFOTask::kWordsPerBlock);
  EXPECT_EQ(task.packets[1], (std::vector<std::uint32_t>{fresh}));

  // The drop's packet holds the samples of those words only.
  CLog log;
  auto drop = std::make_shared<CFakeXBPDrop>();
  CPelagonXBPProbeDropTask pelagon(std::weak_ptr<CXBPAcquisitionBridge>(drop), &log);
  const std::uint32_t words[CFIFOTask::kWordsPerBlock] = {fresh};
  pelagon.OnPacket(words, 1);
  ASSERT_EQ(drop->packets.size(), 1u);
  EXPECT_EQ(drop->packets[0], (std::vector<double>{-7}));
}

TEST(DropTaskDecoding, XCTDAirThresholdWords) {
  struct Case {
    unsigned levels[3];
    std::array<std::uint32_t, 5> patterns;
  };
  const std::vector<Case> cases = {
      {{5, 100, 5}, {0x4723D70A, 0x4583126E, 0x4723D70A, 0x4583126E, 0x48CCCCCB}},
      {{10, 50, 20}, {0x47A3D70A, 0x4603126E, 0x4723D70A, 0x4583126E, 0x49CCCCCB}},
  };
  for (const Case& c : cases) EXPECT_EQ(XCTDAirThresholdPatterns(c.levels[0], c.levels[1], c.levels[2]), c.patterns);
}

}  // namespace
