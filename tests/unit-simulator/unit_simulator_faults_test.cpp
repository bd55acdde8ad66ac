#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "scripted_host.h"
#include "unit_simulator.h"

namespace unit_simulator_faults_test {

namespace {

using namespace unitsim_test;
using unitsim::Scenario;
using unitsim::SimulatorOptions;
using unitsim::UnitSimulator;
using unitsim::WireFault;
using Records = std::vector<std::vector<uint16_t>>;

SimulatorOptions ManualClock(int ring_records = 512) {
  SimulatorOptions o;
  o.port = 0;
  o.time_scale = 0;
  o.max_run_seconds = 30;
  o.ring_records = ring_records;
  return o;
}

// DSP 8 then 9, as the host starts an XBT drop's acquisition.
ScriptedHost::Ring StartXbt(ScriptedHost& host) {
  host.Hold();
  host.Release();
  host.Dsp(1);
  host.Dsp(8);
  for (uint16_t a = 1; a <= 4; ++a) host.Write(a, 0);
  host.Dsp(9);
  return host.OpenRing();
}

double Ohms(const std::vector<uint16_t>& record) { return WordsToDouble(record[0], record[1]); }

// Every wire fault hits only once armed (after the records it waits for), and shows as the host sees it.
// What must come is awaited as long as it takes and must not come before its delay; what must not come is
// looked for during a fixed spell, which a loaded machine only makes longer.
TEST(UnitSimulatorFaults, WireFaultsShowAsTheHostReadsThem) {
  constexpr int kDelayMs = 500;
  struct Case {
    const char* name;
    WireFault::Kind kind;
    int delay_ms;
    // what one receive of the 20-byte block-read answer gets, and how long after the command at the earliest
    size_t first_receive;
    int first_not_before_ms;
    // what the next receive gets (nothing within 600 ms, where 0), and how long after the command at the earliest
    size_t later;
    int later_not_before_ms;
    bool closes;
  } cases[] = {
      {"late", WireFault::Kind::Late, kDelayMs, 20, kDelayMs, 0, 0, false},
      {"silent", WireFault::Kind::Silent, 0, 0, 0, 0, 0, false},
      {"split", WireFault::Kind::Split, kDelayMs, 10, 0, 10, kDelayMs, false},
      {"short", WireFault::Kind::Short, 0, 19, 0, 0, 0, false},
      {"close", WireFault::Kind::Close, 0, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitSimulator sim(ManualClock());
    ScriptedHost host(sim.Start());
    WireFault fault;
    fault.kind = c.kind;
    fault.opcode = 11;
    fault.after_records = 5;
    fault.delay_ms = c.delay_ms;
    sim.AddFault(fault);
    auto ring = StartXbt(host);
    sim.AdvanceClock(0.3);  // three records: not armed yet
    EXPECT_EQ(host.Transact(BlockRead(ring.start, 10), 20).size(), 20u);
    sim.AdvanceClock(0.3);
    const auto sent = std::chrono::steady_clock::now();
    const auto sinceSent = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
    };
    host.Send(BlockRead(ring.start, 10));
    const bool answers = c.first_receive > 0;
    const auto first = host.ReceiveOnce(20, answers || c.closes ? ScriptedHost::kPatientMs : 600);
    EXPECT_EQ(first.size(), c.first_receive);
    if (answers) {
      EXPECT_GE(sinceSent(), c.first_not_before_ms);
    }
    const auto later = host.ReceiveOnce(20, c.later > 0 ? ScriptedHost::kPatientMs : 600);
    EXPECT_EQ(later.size(), c.later);
    if (c.later > 0) {
      EXPECT_GE(sinceSent(), c.later_not_before_ms);
    }
    EXPECT_EQ(host.closed(), c.closes);
    EXPECT_EQ(sim.FaultsApplied(), 1);
    if (!c.closes) {  // one command only: the next is answered whole
      EXPECT_EQ(host.Transact(BlockRead(ring.start, 10), 20).size(), 20u);
    } else {
      ScriptedHost again(sim.Port());  // the unit takes the next connection
      EXPECT_EQ(again.Transact(FirmwareVersion(), 4).size(), 4u);
    }
  }
}

// A held reply (Late) or second piece (Split) waits for the host to give up on it, however long that takes:
// it goes out only when the host sends its next command (ahead of that command's own reply) or connects
// anew (on the connection given up).
TEST(UnitSimulatorFaults, AHeldReplyWaitsUntilTheHostGivesUpOnIt) {
  for (WireFault::Kind kind : {WireFault::Kind::Late, WireFault::Kind::Split}) {
    for (bool connectsAnew : {false, true}) {
      SCOPED_TRACE(std::string(kind == WireFault::Kind::Late ? "late" : "split") +
                   (connectsAnew ? ", the host connects anew" : ", the host asks again"));
      UnitSimulator sim(ManualClock());
      ScriptedHost host(sim.Start());
      WireFault fault;
      fault.kind = kind;
      fault.opcode = 11;
      fault.after_records = 1;
      fault.delay_ms = 0;  // not used when held
      fault.held = true;
      sim.AddFault(fault);
      auto ring = StartXbt(host);
      sim.AdvanceClock(0.3);
      host.Send(BlockRead(ring.start, 10));
      const size_t first = kind == WireFault::Kind::Split ? 10 : 0;
      EXPECT_EQ(host.ReceiveOnce(20, first > 0 ? ScriptedHost::kPatientMs : 150).size(), first);
      EXPECT_EQ(host.ReceiveOnce(20, 1000).size(), 0u) << "the held part came before the host gave up";
      EXPECT_EQ(sim.FaultsApplied(), 1);
      if (connectsAnew) {
        ScriptedHost again(sim.Port());
        EXPECT_EQ(host.ReceiveOnce(20 - first, ScriptedHost::kPatientMs).size(), 20 - first);  // on the connection given up
        EXPECT_EQ(again.Transact(BlockRead(ring.start, 10), 20).size(), 20u);
      } else {
        host.Send(BlockRead(ring.start, 10));
        EXPECT_EQ(host.ReceiveOnce(20 - first, ScriptedHost::kPatientMs).size(), 20 - first);
        EXPECT_EQ(host.ReceiveOnce(20, ScriptedHost::kPatientMs).size(), 20u);
      }
    }
  }
}

TEST(UnitSimulatorFaults, LaunchDelayBrokenWireAndNoiseShowInTheXbtRecords) {
  struct Case {
    const char* name;
    double launch_delay, broken_wire, noise;
    size_t open_before;       // records before the launch
    double in_water_until_s;  // after the launch; NaN: to the end of the run
  } cases[] = {
      {"plain", 2.0, NAN, 0.0, 20, NAN},
      {"late launch", 4.5, NAN, 0.0, 45, NAN},
      {"broken wire at 30 m", 1.0, 30.0, 0.0, 10, 4.7},  // 6.472 t - 0.00216 t^2 = 30 m at t = 4.65 s
      {"noisy", 1.0, NAN, 0.3, 10, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitSimulator sim(ManualClock());
    Scenario s;
    s.profile = {{0, 15.0}, {500, 15.0}};
    s.launch_delay_seconds = c.launch_delay;
    s.broken_wire_depth = c.broken_wire;
    s.noise = c.noise;
    sim.SetScenario(s);
    ScriptedHost host(sim.Start());
    auto ring = StartXbt(host);
    Records got;
    for (int i = 0; i < 30; ++i) {
      sim.AdvanceClock(0.5);
      host.ReadWaiting(ring, 2, 2, got);
    }
    ASSERT_EQ(got.size(), 150u);
    size_t open_before = 0;
    while (open_before < got.size() && Ohms(got[open_before]) > 18600) ++open_before;
    EXPECT_EQ(open_before, c.open_before);
    const double nominal = unitsim::ThermistorResistance(15.0);
    double spread = 0;
    for (size_t i = open_before; i < got.size(); ++i) {
      const double t = static_cast<double>(i - open_before) / 10.0;
      const bool in_water = std::isnan(c.in_water_until_s) || t < c.in_water_until_s - 1e-9;
      if (!in_water) {
        EXPECT_GT(Ohms(got[i]), 18600) << i;
        continue;
      }
      EXPECT_GT(Ohms(got[i]), 3000) << i;
      EXPECT_LT(Ohms(got[i]), 18600) << i;
      spread = std::max(spread, std::fabs(Ohms(got[i]) - nominal));
    }
    // 0.3 degrees C is about 100 ohms near 15 degrees C.
    if (c.noise > 0) {
      EXPECT_GT(spread, 50.0);
    } else {
      EXPECT_LT(spread, 0.01);
    }
  }
}

// The unit writes a whole ring at once: the write index comes round to where the host is, so the host
// sees nothing new and those records are lost without trace.
TEST(UnitSimulatorFaults, RingLapLosesAWholeRingWithoutTheHostNoticing) {
  for (bool lap : {false, true}) {
    SCOPED_TRACE(lap ? "lap" : "no lap");
    UnitSimulator sim(ManualClock(8));
    Scenario s;
    s.lap_at_record = lap ? 20 : -1;
    sim.SetScenario(s);
    ScriptedHost host(sim.Start());
    auto ring = StartXbt(host);
    Records got;
    for (int i = 0; i < 40; ++i) {
      sim.AdvanceClock(0.1);
      host.ReadWaiting(ring, 2, 2, got);
    }
    Records expected = sim.Records();
    if (lap) {
      ASSERT_GT(expected.size(), 28u);
      expected.erase(expected.begin() + 20, expected.begin() + 28);
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(UnitSimulatorFaults, ThresholdsSelfTestAndStartFaults) {
  for (bool faulty : {false, true}) {
    SCOPED_TRACE(faulty ? "faulty" : "sound");
    UnitSimulator sim(ManualClock());
    Scenario s;
    s.threshold_mismatch = faulty;
    s.self_test_fails = faulty;
    s.ignore_start_commands = faulty ? 2 : 0;
    sim.SetScenario(s);
    ScriptedHost host(sim.Start());

    // XCTD air thresholds: written, then read back word by word.
    bool all_equal = true;
    for (uint16_t a = 64; a <= 73; ++a) {
      const uint16_t v = static_cast<uint16_t>(0x4723 + a * 77);
      host.Write(a, v);
      all_equal = all_equal && host.Word(a) == v;
    }
    EXPECT_EQ(all_equal, !faulty);

    // Non-XBT self test: word 9 polled every 100 ms.
    host.Dsp(15);
    std::vector<uint16_t> status;
    for (int i = 0; i < 20; ++i) {
      status.push_back(host.Word(9));
      sim.AdvanceClock(0.1);
    }
    EXPECT_EQ(status.back(), faulty ? 2 : 1);
    EXPECT_NE(std::find(status.begin(), status.end(), 2), status.end());
    EXPECT_EQ(uint32_t(host.Word(12)) << 16 | host.Word(11), 1000u);
    EXPECT_EQ(uint32_t(host.Word(14)) << 16 | host.Word(13), 2000u);

    // Acquisition start: DSP 9 until word 1 is nonzero.
    host.Hold();
    host.Release();
    host.Dsp(8);
    for (uint16_t a = 1; a <= 4; ++a) host.Write(a, 0);
    int starts = 0;
    while (starts < 5 && host.Word(1) == 0) {
      host.Dsp(9);
      ++starts;
    }
    EXPECT_EQ(starts, faulty ? 3 : 1);
  }
}

TEST(UnitSimulatorFaults, ScenarioTextSetsEveryFaultAndNamesTheBadLine) {
  const Scenario s = unitsim::ParseScenario(
      "# a drop with everything\n"
      "launch_delay = 3.5\n"
      "noise = 0.01   # degrees\n"
      "seed = 9\n"
      "fall_rate = 6.472 -0.00216\n"
      "terminal_depth = 760\n"
      "broken_wire_depth = 300\n"
      "loop_resistance = 21000\n"
      "reload_seconds = 0\n"
      "lap_at_record = 100\n"
      "threshold_mismatch = yes\n"
      "self_test = fail\n"
      "ignore_start = 1\n"
      "stream_unasked = yes\n"
      "ring_pointers_out = 70\n"
      "write_index_jump = 50 300\n"
      "repeat_frame = 12\n"
      "far_index = 13\n"
      "point = 0 20\n"
      "point = 100 12 40 1500 0.5\n"
      "fault = split opcode=2 after=10 count=3 delay_ms=50\n"
      "fault = close after=200 held=1\n"
      "fault = long opcode=9 count=2 extra=100\n");
  EXPECT_DOUBLE_EQ(s.launch_delay_seconds, 3.5);
  EXPECT_DOUBLE_EQ(s.noise, 0.01);
  EXPECT_EQ(s.seed, 9u);
  EXPECT_DOUBLE_EQ(s.fall_a, 6.472);
  EXPECT_DOUBLE_EQ(s.fall_b, -0.00216);
  EXPECT_DOUBLE_EQ(s.terminal_depth, 760);
  EXPECT_DOUBLE_EQ(s.broken_wire_depth, 300);
  EXPECT_DOUBLE_EQ(s.loop_resistance, 21000);
  EXPECT_DOUBLE_EQ(s.reload_seconds, 0);
  EXPECT_EQ(s.lap_at_record, 100);
  EXPECT_TRUE(s.threshold_mismatch);
  EXPECT_TRUE(s.self_test_fails);
  EXPECT_EQ(s.ignore_start_commands, 1);
  EXPECT_TRUE(s.stream_unasked);
  EXPECT_EQ(s.ring_pointers_out_at_record, 70);
  EXPECT_EQ(s.write_index_jump_at_record, 50);
  EXPECT_EQ(s.write_index_jump, 300);
  EXPECT_EQ(s.repeat_frame_at_record, 12);
  EXPECT_EQ(s.far_index_at_record, 13);
  ASSERT_EQ(s.profile.size(), 2u);
  EXPECT_DOUBLE_EQ(s.profile[0].temperature, 20);
  EXPECT_DOUBLE_EQ(s.profile[0].conductivity, 0);
  EXPECT_DOUBLE_EQ(s.profile[1].conductivity, 40);
  EXPECT_DOUBLE_EQ(s.profile[1].sound_velocity, 1500);
  EXPECT_DOUBLE_EQ(s.profile[1].extra, 0.5);
  ASSERT_EQ(s.faults.size(), 3u);
  EXPECT_EQ(s.faults[0].kind, WireFault::Kind::Split);
  EXPECT_EQ(s.faults[0].opcode, 2);
  EXPECT_EQ(s.faults[0].after_records, 10u);
  EXPECT_EQ(s.faults[0].count, 3);
  EXPECT_EQ(s.faults[0].delay_ms, 50);
  EXPECT_FALSE(s.faults[0].held);
  EXPECT_EQ(s.faults[1].kind, WireFault::Kind::Close);
  EXPECT_EQ(s.faults[1].after_records, 200u);
  EXPECT_TRUE(s.faults[1].held);
  EXPECT_EQ(s.faults[2].kind, WireFault::Kind::Long);
  EXPECT_EQ(s.faults[2].opcode, 9);
  EXPECT_EQ(s.faults[2].count, 2);
  EXPECT_EQ(s.faults[2].extra_bytes, 100);

  const char* bad[] = {
      "noise = \n",
      "noise = 1x\n",
      "launch_delay 3\n",
      "colour = blue\n",
      "point = 10\n",
      "fault = explode\n",
      "fault = late after=-1\n",
      "fault = late when=3\n",
      "threshold_mismatch = maybe\n",
      "seed = 1 2\n",
  };
  for (const char* text : bad) {
    const std::string with_line = std::string("seed = 1\n") + text;
    try {
      unitsim::ParseScenario(with_line);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(unitsim::LoadScenarioFile("/nonexistent/scenario.txt"), std::runtime_error);
}

}  // namespace

}  // namespace unit_simulator_faults_test
