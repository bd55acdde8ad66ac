// An XBT T-7 drop from start to termination: the live drop, its bridge and processing against the unit
// task and the simulated unit on a loopback port, many times faster than real time.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "probes/xbt/probe_xbt_drop.h"
#include "simulated_drop_fixture.h"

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

class XBTDropEndToEnd : public SimulatedDropTestBase {};

TEST_F(XBTDropEndToEnd, AT7DropAgainstTheSimulatedUnit) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.fall_a = 6.472;  // the T-7's standard fall rate
  scenario.fall_b = -0.00216;
  scenario.launch_delay_seconds = 2.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(50, 100));

  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunDropToEnd(bench, *drop));

  const CXBTProcessing& processing = drop->GetXBTProcessing();
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_EQ(processing.GetState(), 4);
  // The probe enters the water after 2 s: the 21st sample is the launch.
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
  const auto& records = processing.GetRecordContainer();
  ASSERT_EQ(records.size(), processing.GetRawRecordCount());
  ASSERT_GT(records.size(), 1000u);
  // Terminated at the first record at or below 760 m.
  EXPECT_GE(records.back().GetDepth(), 760.0);
  EXPECT_LT(records[records.size() - 2].GetDepth(), 760.0);
  EXPECT_EQ(static_cast<std::size_t>(processing.GetTerminationIndex()), records.size() - 1);
  std::size_t compared = 0;
  for (const CXBTRecord& r : records) {
    if (!r.HasDropIndex() || NearACorner(r.GetDepth()) || r.GetDepth() > 745.0) continue;
    SCOPED_TRACE(r.GetDepth());
    const double expected = ProfileTemperature(r.GetDepth());
    EXPECT_NEAR(r.GetTemperature(), expected, 0.01);
    EXPECT_NEAR(r.GetTemperatureNoiseReduced(), expected, 0.01);
    EXPECT_NEAR(r.GetTemperatureAveraged(), expected, 0.01);
    ++compared;
  }
  EXPECT_GT(compared, 900u);

  const std::vector<CXBTRecord> before(records.begin(), records.end());
  drop->Reprocess();
  EXPECT_EQ(std::vector<CXBTRecord>(records.begin(), records.end()), before);
  bench.unit->DisableCommunication();
}

}  // namespace
