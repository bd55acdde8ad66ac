// Air-launched XBT and XSV drops from start to terminal depth: the live drop, its bridge and processing, the
// unit's frequency-probe tasks and the simulated unit on a loopback port, many times faster than real time,
// then the drop through the output formats.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "simulated_drop_fixture.h"
#include "support/drop_information_access.h"
#include "support/session_bytes.h"

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Temperature and sound velocity over depth; gentle enough that a tenth of a second of fall changes them
// far less than the noise.
const std::vector<unitsim::ProfilePoint> kProfile = {{0, 24.0, 0, 1532.0},    {60, 23.5, 0, 1531.0},
                                                     {150, 14.0, 0, 1504.0},  {400, 8.5, 0, 1488.0},
                                                     {1000, 4.5, 0, 1483.0},  {2000, 2.8, 0, 1490.0}};

unitsim::ProfilePoint ProfileAt(double depth) { return zr40_test::ProfileAt(kProfile, depth); }

std::size_t CountLines(const std::string& bytes, bool (*wanted)(const std::string&)) {
  std::size_t n = 0;
  for (const std::string& line : SplitLines(bytes)) n += wanted(line) ? 1 : 0;
  return n;
}
bool IsDataLine(const std::string& line) {
  return !line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == ' ' || line[0] == '-');
}
bool IsSentence(const std::string& line) { return !line.empty() && line[0] == '$'; }

class FrequencyDropEndToEnd : public SimulatedDropTestBase {
 protected:
  // The unit's clock is the test's (see RunPacedDropToEnd).
  void StartUnit(const unitsim::Scenario& scenario) {
    SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 120));
  }

  // Fewer records ahead of the drop than the 20 slots between the unit's worker and the drop.
  template <class Drop>
  ::testing::AssertionResult RunPacedDropToEnd(Drop& drop) {
    return SimulatedDropTestBase::RunPacedDropToEnd(bench, drop, 10);
  }

  // Each output format writes the drop: a session per service with at least one line per profile record.
  void ExpectOutputs(const std::shared_ptr<CProbeDrop>& drop, bool binary) {
    zr40_test::FormatServicesBench services(driver);
    auto standard = std::make_shared<CStandardBinaryMessaging>(&services.drops);
    services.Add(drop);
    const CProbeDropProcessing& processing = drop->GetProcessing();
    const std::size_t profile =
        static_cast<std::size_t>(processing.GetTerminationIndex() - processing.GetLaunchIndex() + 1);
    EXPECT_GE(CountLines(SessionBytes(*services.ascii, *drop), IsDataLine), profile / 2);
    EXPECT_GE(CountLines(SessionBytes(*services.edf, *drop), IsDataLine), profile / 2);
    EXPECT_GE(CountLines(SessionBytes(*services.zr12a, *drop), IsDataLine), profile / 2);
    EXPECT_GT(CountLines(SessionBytes(*services.nmea, *drop), IsSentence), 10u);
    if (binary) {
      EXPECT_GT(SessionBytes(*standard, *drop).size(), profile);
    }
    standard.reset();
  }

  // Records lost between unit and drop would shift every later depth.
  static void ExpectNoRecordLost(CProbeDrop& drop) {
    for (const std::string& phase : ProbeLoadPhasesOf(drop.GetInformation()))
      EXPECT_EQ(phase.find("lost between the unit and the drop"), std::string::npos) << phase;
  }

  SimulatedUnitBench bench;
};

TEST_F(FrequencyDropEndToEnd, AnAirLaunchedXBTDropAgainstTheSimulatedUnit) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.noise = 0.01;
  scenario.launch_delay_seconds = 3.0;
  StartUnit(scenario);
  CXBTAirProbeConfiguration probe;
  ASSERT_TRUE(probe.SetCustomTerminalDepth(400.0));
  auto drop = StartDrop<CXBTAirProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedDropToEnd(*drop));
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "Sim unit");
  ExpectNoRecordLost(*drop);

  const CXBTAirProcessing& processing = drop->GetXBTAirProcessing();
  ASSERT_TRUE(processing.IsTerminated());
  const auto& records = processing.GetRecordQueue();
  // The launch is the unit's first in-band record: the probe's entry into the water.
  const std::int32_t launch = processing.GetLaunchIndex();
  ASSERT_GT(launch, 0);
  EXPECT_FALSE(records[launch - 1].IsFrequencyInWindow(drop->GetXBTAirConfiguration()));
  std::size_t compared = 0;
  for (const CXBTAirRecord& r : records) {
    if (!r.HasDropIndex()) {
      EXPECT_TRUE(IsInvalidValue(r.GetTemperature()));
      continue;
    }
    SCOPED_TRACE(r.GetDepth());
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(r.GetDepth()).temperature, 5 * 0.01 + 0.001);
    ++compared;
  }
  EXPECT_GT(compared, 2500u);
  // Terminated at the first record at the terminal depth.
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_GE(records[end].GetDepth(), 400.0);
  EXPECT_LT(records[end - 1].GetDepth(), 400.0);
  EXPECT_EQ(static_cast<std::size_t>(end + 1), records.size());
  EXPECT_FALSE(IsInvalidValue(records[end - 20].GetSoundVelocityAveraged()));
  ExpectOutputs(drop, false);
  bench.unit->DisableCommunication();
}

TEST_F(FrequencyDropEndToEnd, AnXSVDropAgainstTheSimulatedUnit) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.noise = 0.5;
  scenario.launch_delay_seconds = 2.0;
  StartUnit(scenario);
  auto probe = NewXSVPrototype(XSVModels::XSV01);
  auto drop = StartDrop<CXSVProbeDropAcquisition>(bench, *probe);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedDropToEnd(*drop));
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  ExpectNoRecordLost(*drop);

  const CXSVProcessing& processing = drop->GetXSVProcessing();
  ASSERT_TRUE(processing.IsTerminated());
  const auto& records = processing.GetRecordQueue();
  const std::int32_t launch = processing.GetLaunchIndex();
  ASSERT_GT(launch, 0);
  EXPECT_FALSE(records[launch - 1].IsFrequencyInWindow(drop->GetXSVConfiguration()));
  std::size_t compared = 0;
  for (const CXSVRecord& r : records) {
    if (!r.HasDropIndex()) continue;
    SCOPED_TRACE(r.GetDepth());
    EXPECT_NEAR(r.GetSoundVelocity(), ProfileAt(r.GetDepth()).sound_velocity, 5 * 0.5 + 0.01);
    ++compared;
  }
  EXPECT_GT(compared, 1600u);
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_GE(records[end].GetDepth(), 850.0);
  EXPECT_LT(records[end - 1].GetDepth(), 850.0);
  EXPECT_NEAR(records[end].GetDropTime(), 165.9, 0.15);
  EXPECT_FALSE(IsInvalidValue(records[end - 20].GetSoundVelocityAveraged()));
  ExpectOutputs(drop, true);
  bench.unit->DisableCommunication();
}

}  // namespace
