// An XBT T-7 drop from start to termination: the live drop, its bridge and processing against the unit
// task and the simulated unit on a loopback port, many times faster than real time.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/invalid_value.h"
#include "probes/probe_drop_state_texts.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "simulated_drop_fixture.h"

namespace xbt_drop_end_to_end_test {

namespace {

using zr40_test::ProfileAt;
using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Straight segments, gentle enough that the running mean stays within 0.01 °C of the line.
const std::vector<unitsim::ProfilePoint> kProfile = {
    {0, 20.0}, {150, 18.0}, {350, 14.0}, {600, 10.0}, {900, 7.0}};

double ProfileTemperature(double depth) { return ProfileAt(kProfile, depth).temperature; }

bool NearACorner(double depth) {
  for (const auto& p : kProfile)
    if (std::fabs(depth - p.depth) < 15.0) return true;
  return depth < 15.0;
}

class XBTDropEndToEnd : public SimulatedDropTestBase {
 protected:
  // Runs a T-7 drop against the simulated unit playing `scenario` and hands the terminated drop to `check`
  // while the unit is still there.
  void RunT7Drop(const unitsim::Scenario& scenario, const std::function<void(CXBTProbeDropAcquisition&)>& check) {
    SimulatedUnitBench bench;
    // The unit's clock is the test's, at most 100 records ahead of the drop: the 300 slots between the unit's
    // worker and the drop never fill.
    StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 100));
    auto t7 = NewXBTPrototype(XBTModels::T7);
    auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
    ASSERT_TRUE(drop);
    ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 100));
    check(*drop);
    bench.unit->DisableCommunication();
  }

  // Every record from the launch to the termination against the profile at the depth the drop gives it.
  static void ExpectTheProfileToTheTerminalDepth(const CXBTProcessing& processing) {
    EXPECT_EQ(processing.GetState(), 4);
    const auto& records = processing.GetRecordContainer();
    ASSERT_EQ(records.size(), processing.GetRawRecordCount());
    ASSERT_GT(records.size(), 1000u);
    // Terminated at the first record at or below 760 m.
    EXPECT_GE(records.back().GetDepth(), 760.0);
    EXPECT_LT(records[records.size() - 2].GetDepth(), 760.0);
    EXPECT_EQ(static_cast<std::size_t>(processing.GetTerminationIndex()), records.size() - 1);
    std::size_t compared = 0;
    for (const CXBTRecord& r : records) {
      if (!r.HasDropIndex()) continue;
      SCOPED_TRACE(r.GetDepth());
      ASSERT_FALSE(IsInvalidValue(r.GetTemperature())) << "a record without data above the terminal depth";
      if (NearACorner(r.GetDepth()) || r.GetDepth() > 745.0) continue;
      const double expected = ProfileTemperature(r.GetDepth());
      EXPECT_NEAR(r.GetTemperature(), expected, 0.01);
      EXPECT_NEAR(r.GetTemperatureNoiseReduced(), expected, 0.01);
      EXPECT_NEAR(r.GetTemperatureAveraged(), expected, 0.01);
      ++compared;
    }
    EXPECT_GT(compared, 900u);
  }
};

TEST_F(XBTDropEndToEnd, AT7DropAgainstTheSimulatedUnit) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.fall_a = 6.472;  // the T-7's standard fall rate
  scenario.fall_b = -0.00216;
  scenario.launch_delay_seconds = 2.0;
  RunT7Drop(scenario, [](CXBTProbeDropAcquisition& drop) {
    const CXBTProcessing& processing = drop.GetXBTProcessing();
    EXPECT_EQ(drop.GetTerminationCode(), 0);
    // The probe enters the water after 2 s: the 21st sample is the launch.
    EXPECT_EQ(processing.GetLaunchIndex(), 20);
    ExpectTheProfileToTheTerminalDepth(processing);

    const auto& records = processing.GetRecordContainer();
    const std::vector<CXBTRecord> before(records.begin(), records.end());
    drop.Reprocess();
    EXPECT_EQ(std::vector<CXBTRecord>(records.begin(), records.end()), before);

    // New coefficients and a shallower terminal depth on the ended drop: the custom depth column follows the
    // new equation, the depth column the standard one, by which the profile ends at the new terminal depth.
    drop.GetXBTConfiguration().SetCustomCoefficientB(6.0);
    drop.GetXBTConfiguration().SetCustomTerminalDepth(400.0);
    drop.Reprocess();
    CDataWrapper* depth = drop.GetDataWrapper(3);
    CDataWrapper* custom = drop.GetDataWrapper(5);
    ASSERT_TRUE(depth && custom);
    std::int64_t termination = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const CXBTRecord& r = records[i];
      if (!r.HasDropIndex()) continue;
      const double t = r.GetDropTime();
      ASSERT_NEAR(r.GetDepthCustom(), 6.0 * t - 0.00216 * t * t, 1e-9) << i;
      ASSERT_NEAR(r.GetDepth(), 6.472 * t - 0.00216 * t * t, 1e-9) << i;
      ASSERT_EQ(custom->GetValueAt(static_cast<unsigned>(i)), r.GetDepthCustom()) << i;
      ASSERT_EQ(depth->GetValueAt(static_cast<unsigned>(i)), r.GetDepth()) << i;
      if (termination == -1 && r.GetDepth() >= 400.0) termination = static_cast<std::int64_t>(i);
    }
    ASSERT_NE(termination, -1);
    EXPECT_EQ(processing.GetTerminationIndex(), termination);
    EXPECT_EQ(processing.GetDropDuration(), records[static_cast<std::size_t>(termination)].GetDropTime());
  });
}

// The ended T-7 drop processed again, as an accepted edit of its coefficients does: the profile's end moves
// with the new settings, while the termination reason stays the one the acquisition ended for. The terminal
// depth is tested on the standard equation's depth, so a slower fall rate keeps the end; a terminal depth
// below the last record ends the profile at that record, and one the profile reaches ends it there.
TEST_F(XBTDropEndToEnd, AnEndedDropProcessedAgainKeepsTheReasonItEndedFor) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.fall_a = 6.472;
  scenario.fall_b = -0.00216;
  scenario.launch_delay_seconds = 2.0;
  RunT7Drop(scenario, [](CXBTProbeDropAcquisition& drop) {
    const std::string ended = "Probe drop terminated: ";
    const std::string atDepth = ended + "probe has exceeded terminal depth";
    ASSERT_EQ(GetTerminationText(drop.GetInformation()), atDepth);
    const struct {
      const char* what;
      double linear, terminalDepth;
      bool reached;
    } steps[] = {
        {"a slower fall rate", 6.0, 760.0, true},
        {"a terminal depth below the profile", 6.0, 800.0, false},
        {"the slower fall rate and a terminal depth it reaches", 6.0, 400.0, true},
        {"the standard fall rate and the terminal depth it does not reach", 6.472, 800.0, false},
    };
    const CXBTProcessing& processing = drop.GetXBTProcessing();
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      ASSERT_TRUE(drop.GetXBTConfiguration().SetCustomCoefficientB(step.linear));
      ASSERT_TRUE(drop.GetXBTConfiguration().SetCustomTerminalDepth(step.terminalDepth));
      drop.Reprocess();
      ASSERT_TRUE(processing.IsTerminated());
      const auto& records = processing.GetRecordContainer();
      const CXBTRecord& end = records[static_cast<std::size_t>(processing.GetTerminationIndex())];
      if (step.reached) {
        EXPECT_GE(end.GetDepth(), step.terminalDepth);
      } else {
        EXPECT_EQ(static_cast<std::size_t>(processing.GetTerminationIndex()), records.size() - 1);
        EXPECT_LT(end.GetDepth(), step.terminalDepth);
        EXPECT_GE(end.GetDepth(), 760.0);
      }
      EXPECT_EQ(drop.GetInformation().GetTerminationReason(), TerminationTerminalDepth);
      EXPECT_EQ(GetTerminationText(drop.GetInformation()), atDepth);
    }
  });
}

// A scenario that leaves the fall rate to the simulated unit, with the wire running out just below the
// T-7's 760 m: the unit's probe falls as the T-7 configuration computes, so no record up to the terminal
// depth is missing and each one holds the temperature at its depth.
TEST_F(XBTDropEndToEnd, TheSimulatedUnitsOwnFallRateIsTheT7s) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.terminal_depth = 762.0;
  scenario.launch_delay_seconds = 2.0;
  RunT7Drop(scenario, [](CXBTProbeDropAcquisition& drop) {
    EXPECT_EQ(drop.GetTerminationCode(), 0);
    ExpectTheProfileToTheTerminalDepth(drop.GetXBTProcessing());
  });
}

}  // namespace

}  // namespace xbt_drop_end_to_end_test
