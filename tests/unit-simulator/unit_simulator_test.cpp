#include "unit_simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "scripted_host.h"

namespace unit_simulator_test {

namespace {

using namespace unitsim_test;
using unitsim::Scenario;
using unitsim::SimulatorOptions;
using unitsim::UnitSimulator;
using unitsim::WireFault;

SimulatorOptions ManualClock(int ring_records = 512) {
  SimulatorOptions o;
  o.port = 0;
  o.time_scale = 0;  // only AdvanceClock moves the unit's time
  o.max_run_seconds = 30;
  o.ring_records = ring_records;
  return o;
}

std::string BlockText(ScriptedHost& host, uint16_t from) {
  std::string text;
  for (int i = 0; i < 32; ++i) {
    const uint16_t w = host.Word(static_cast<uint16_t>(from + i));
    if (w == 0) break;
    text += static_cast<char>(w & 0xFF);
  }
  return text;
}

uint32_t Combine(uint16_t high, uint16_t low) { return uint32_t(high) << 16 | low; }

// The host's start-up: firmware version, switch, then the system information read back word by word.
TEST(UnitSimulator, AnswersTheHostConnectSequenceWithItsIdentityVersionAndSwitch) {
  UnitSimulator sim(ManualClock());
  unitsim::Identity id;
  id.serial_number = 123456;
  id.year = 2022, id.month = 11, id.day = 3;
  id.bt_offset = 0.25f, id.bt_scale_factor = -1.5f;
  id.dsp_firmware = "October 14, 2020 build 9";
  id.family_part_number = "806536";
  id.part_number = "806274-3";
  id.zr60_serial_number = "ZRC60-0001";
  sim.SetIdentity(id);
  sim.SetFirmwareVersion({1, 2, 10, 0});
  ScriptedHost host(sim.Start());

  EXPECT_EQ(host.Transact(FirmwareVersion(), 4), (std::vector<uint8_t>{1, 2, 10, 0}));

  for (bool program : {false, true, false}) {
    sim.SetProgramSwitch(program);
    const auto status = host.Transact(Ping(), 32);
    ASSERT_EQ(status.size(), 32u);
    EXPECT_EQ((status[31] & 0x40) != 0, program);
  }

  host.Hold();
  EXPECT_FALSE(sim.DspRunning());
  host.Release();
  EXPECT_TRUE(sim.DspRunning());
  host.Dsp(0);
  host.Dsp(18);
  const uint16_t r = host.Word(1);
  ASSERT_NE(r, 0);
  host.Word(2);
  host.Word(3);
  std::vector<uint16_t> w;
  for (int i = 0; i < 12; ++i) w.push_back(host.Word(static_cast<uint16_t>(r + i)));
  EXPECT_EQ(static_cast<int32_t>(Combine(w[0], w[1])), 123456);
  EXPECT_EQ(Combine(w[2], w[3]), 2022u);
  EXPECT_EQ(Combine(w[4], w[5]), 11u);
  EXPECT_EQ(Combine(w[6], w[7]), 3u);
  EXPECT_DOUBLE_EQ(WordsToDouble(w[8], w[9]), 0.25);
  EXPECT_DOUBLE_EQ(WordsToDouble(w[10], w[11]), -1.5);
  EXPECT_EQ(BlockText(host, static_cast<uint16_t>(r + 100)), "October 14, 2020 build 9");
  EXPECT_EQ(BlockText(host, static_cast<uint16_t>(r + 200)), "806536");
  EXPECT_EQ(BlockText(host, static_cast<uint16_t>(r + 300)), "806274-3");
  EXPECT_EQ(BlockText(host, static_cast<uint16_t>(r + 400)), "ZRC60-0001");
  EXPECT_EQ(sim.DspCodes(), (std::vector<uint8_t>{0, 18}));
}

// Lamp and DSP states follow the control bytes the host computes from its shadow.
TEST(UnitSimulator, ShowsDspRunAndLampsFromTheControlByte) {
  UnitSimulator sim(ManualClock());
  ScriptedHost host(sim.Start());
  struct Step {
    uint8_t byte;
    bool run, reload, launch, launched;
  } steps[] = {
      {0x0E, false, false, false, false},  // hold
      {0x0F, true, false, false, false},   // release
      {0x4F, true, true, false, false},    // reload lamp on
      {0x0F, true, false, false, false},   // reload lamp off
      {0x8F, true, false, true, false},    // launch lamp on
      {0x2F, true, false, false, true},    // launched
      {0x0F, true, false, false, false},   // all lamps off
  };
  for (const Step& s : steps) {
    host.SetControl(s.byte);
    EXPECT_EQ(sim.ControlByte(), s.byte);
    EXPECT_EQ(sim.DspRunning(), s.run) << int(s.byte);
    EXPECT_EQ(sim.ReloadLamp(), s.reload) << int(s.byte);
    EXPECT_EQ(sim.LaunchLamp(), s.launch) << int(s.byte);
    EXPECT_EQ(sim.LaunchedLamp(), s.launched) << int(s.byte);
  }
  EXPECT_EQ(sim.ControlBytes().size(), std::size(steps));
}

// The simulated operator follows the program's prompts: however long the host takes between its reads of
// the launcher, it sees the spent canister (its "empty it" prompt), then the launcher empty twice (the end of
// its wait for an empty launcher, then its "load it" prompt), then the new probe; a state the operator left
// at once would pass unseen between two reads, and the drop would skip a prompt or wait for ever.
TEST(UnitSimulator, AReloadWaitsForTheHostToReadEachOfItsStates) {
  struct Case {
    const char* name;
    bool spent;
    double lookAfter;  // simulated seconds between the host's reads
  };
  for (const Case& c : std::vector<Case>{{"spent, read often", true, 0.5},
                                         {"spent, read long after the reload time", true, 10.0},
                                         {"empty, read long after the reload time", false, 10.0}}) {
    SCOPED_TRACE(c.name);
    UnitSimulator sim(ManualClock(8));
    Scenario scenario;
    scenario.reload_seconds = 1.0;
    sim.SetScenario(scenario);
    sim.SetLauncherLoaded(c.spent);
    ScriptedHost host(sim.Start());
    host.Hold();
    host.Release();
    host.Dsp(6);
    std::vector<uint16_t> seen;
    while (seen.size() < 10 && (seen.size() < 2 || seen.back() != 0)) {
      sim.AdvanceClock(c.lookAfter);
      seen.push_back(host.Word(5));
    }
    EXPECT_EQ(seen, c.spent ? std::vector<uint16_t>({0, 1, 1, 0}) : std::vector<uint16_t>({1, 1, 0}));
  }
}

// The host's XBT drop, step by step: launcher check, loop resistance, calibration, acquisition. The ring
// holds 8 records, so a drop of a few hundred records laps it many times; every record must come back in
// order and complete.
TEST(UnitSimulator, XbtDropRecordsComeBackInOrderAndCompleteAcrossRingLaps) {
  UnitSimulator sim(ManualClock(8));
  Scenario scenario;
  scenario.launch_delay_seconds = 1.0;
  scenario.reload_seconds = 1.0;
  scenario.terminal_depth = 120;
  scenario.profile = {{0, 20.0}, {50, 18.0}, {100, 10.0}, {200, 6.0}};
  sim.SetScenario(scenario);
  sim.SetLauncherLoaded(true);  // a spent canister: the launcher must be emptied and loaded again
  ScriptedHost host(sim.Start());

  host.Hold();
  host.SetControl(host.shadow() & 0x7F);
  host.SetControl(host.shadow() | 0x40);
  EXPECT_TRUE(sim.ReloadLamp());
  host.Hold();
  host.Release();
  host.Dsp(6);
  std::vector<uint16_t> launcher;
  for (int i = 0; i < 12; ++i) {
    launcher.push_back(host.Word(5));
    sim.AdvanceClock(0.5);
  }
  // Loaded (spent) first, then emptied by the operator, then loaded again.
  ASSERT_EQ(launcher.front(), 0);
  const auto empty = std::find(launcher.begin(), launcher.end(), 1);
  ASSERT_NE(empty, launcher.end());
  EXPECT_NE(std::find(empty, launcher.end(), 0), launcher.end());
  host.SetControl(host.shadow() & 0xBF);

  // Loop resistance: ten readings of the configured value.
  host.Hold();
  host.Release();
  host.Dsp(1);
  host.Dsp(7);
  for (uint16_t a = 1; a <= 4; ++a) host.Write(a, 0);
  host.Dsp(9);
  ASSERT_NE(host.Word(1), 0);
  auto ring = host.OpenRing();
  std::vector<std::vector<uint16_t>> readings;
  for (int guard = 0; guard < 50 && readings.size() < 10; ++guard) {
    sim.AdvanceClock(0.2);
    host.ReadWaiting(ring, 2, 2, readings);
  }
  ASSERT_GE(readings.size(), 10u);
  for (const auto& rec : readings) EXPECT_DOUBLE_EQ(WordsToDouble(rec[0], rec[1]), 20000.0);
  host.Hold();
  EXPECT_FALSE(sim.Acquiring());

  // Calibration and the drop itself.
  host.Hold();
  host.Release();
  host.Dsp(1);
  host.Dsp(8);
  for (uint16_t a = 1; a <= 4; ++a) host.Write(a, 0);
  EXPECT_EQ(host.Word(1), 0);
  host.Dsp(9);
  ASSERT_NE(host.Word(1), 0);
  host.SetControl(host.shadow() | 0x80);
  ring = host.OpenRing();
  EXPECT_EQ(ring.limit - ring.start, 16);
  std::vector<std::vector<uint16_t>> got;
  for (int step = 0; step < 250; ++step) {
    sim.AdvanceClock(0.5);  // five records: fewer than the ring holds
    host.ReadWaiting(ring, 2, 2, got);
  }
  host.Hold();
  const auto written = sim.Records();
  ASSERT_GT(written.size(), 100u);
  EXPECT_EQ(got, written);

  // What the records say: open circuit before the launch, the thermistor along the profile after it.
  const double first = WordsToDouble(got[0][0], got[0][1]);
  EXPECT_GT(first, 18600.0);
  const double at_launch = WordsToDouble(got[10][0], got[10][1]);
  EXPECT_NEAR(at_launch, unitsim::ThermistorResistance(20.0), 1.0);
  EXPECT_LT(at_launch, 18600.0);
  EXPECT_GT(at_launch, 3000.0);
  for (size_t i = 11; i < 160 && i < got.size(); ++i)  // colder with depth: the resistance grows
    EXPECT_GE(WordsToDouble(got[i][0], got[i][1]), WordsToDouble(got[i - 1][0], got[i - 1][1]) - 0.5);
}

// What DSP 9 starts depends on the last of 7 (loop resistance) and 8 (XBT drop); the self test's DSP 0
// between them keeps the choice.
TEST(UnitSimulator, StartCommandRunsWhatTheCodesBeforeItChose) {
  struct Case {
    std::vector<uint8_t> codes;
    double first_reading;
  } cases[] = {
      {{1, 7, 9}, 20000.0},         // drop: loop-resistance attempt
      {{0, 7, 0, 9}, 20000.0},      // self test
      {{1, 8, 9}, 1.0e6},           // drop: acquisition, not launched yet
      {{1, 7, 9, 1, 8, 9}, 1.0e6},  // the drop after its loop-resistance attempt
      {{9}, 1.0e6},
  };
  for (const Case& c : cases) {
    UnitSimulator sim(ManualClock());
    ScriptedHost host(sim.Start());
    host.Hold();
    host.Release();
    for (uint8_t code : c.codes) host.Dsp(code);
    auto ring = host.OpenRing();
    sim.AdvanceClock(0.25);
    std::vector<std::vector<uint16_t>> got;
    host.ReadWaiting(ring, 2, 2, got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(WordsToDouble(got[0][0], got[0][1]), c.first_reading) << int(c.codes.size());
    host.Hold();
    EXPECT_FALSE(sim.Acquiring());
  }
}

}  // namespace

}  // namespace unit_simulator_test
