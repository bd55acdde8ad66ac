// XCTD drops from start to termination: the live drop, its bridge, processing and the format services
// against the unit's XCTD tasks and the simulated unit on a loopback port, many times faster than real time.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "simulated_drop_fixture.h"
#include "support/drop_information_access.h"
#include "support/session_bytes.h"

namespace xctd_drop_end_to_end_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Gentle segments: between two frames the profile moves far less than the noise.
const std::vector<unitsim::ProfilePoint> kProfile = {
    {0, 20.0, 50.0}, {150, 18.0, 48.0}, {300, 12.0, 42.0}, {600, 8.0, 38.0}, {1200, 4.0, 33.0}};
constexpr double kNoise = 0.01;
constexpr double kTerminalDepth = 400.0;

unitsim::ProfilePoint ProfileAt(double depth) { return zr40_test::ProfileAt(kProfile, depth); }

// The standard fall rate, which the simulator follows and the probe's EEPROM carries.
double DepthAfter(double t) { return 3.425432 * t - 0.0004703 * t * t; }

// The profile above, with its noise, reached `launchDelay` seconds after the start.
unitsim::Scenario SeaScenario(double launchDelay) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.noise = kNoise;
  scenario.launch_delay_seconds = launchDelay;
  return scenario;
}


class XCTDDropEndToEnd : public SimulatedDropTestBase {
 protected:
  using Bench = SimulatedUnitBench;

  void StartUnit(Bench& bench, const unitsim::Scenario& scenario, double timeScale) {
    SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(timeScale, 120));
  }

  std::shared_ptr<CXCTDTSKProbeDropAcquisition> StartDrop(Bench& bench, const XCTDTSKModel& model) {
    auto probe = NewXCTDTSKPrototype(model);
    probe->SetCustomTerminalDepth(kTerminalDepth);
    return SimulatedDropTestBase::StartDrop<CXCTDTSKProbeDropAcquisition>(bench, *probe);
  }

  // Every record in the water holds the profile's values at its depth, within the noise (five standard
  // deviations) and half a count of the frame's resolution; `offset` is how many frames the drop's launch
  // lies behind the probe's entry into the water.
  void ExpectProfile(const CXCTDTSKProcessing& processing, int firstInWater) {
    std::size_t compared = 0;
    for (const CXCTDTSKRecord& r : processing.GetRecordList()) {
      if (r.GetFrameIndex() < firstInWater || CXCTDTSKRecord::IsMissing(r.GetTemperature())) continue;
      const double depth = DepthAfter((r.GetFrameIndex() - firstInWater) / 25.0);
      if (depth > kTerminalDepth) break;
      SCOPED_TRACE(depth);
      const unitsim::ProfilePoint p = ProfileAt(depth);
      EXPECT_NEAR(r.GetTemperature(), p.temperature, 5 * kNoise + 0.01);
      EXPECT_NEAR(r.GetConductivity(), p.conductivity, 5 * kNoise + 0.0074);
      ++compared;
    }
    EXPECT_GT(compared, 2500u);
  }

  // The drop through the ASCII, export data file, NMEA and ZR12A services: each writes the drop's data lines.
  void ExpectOutputs(Bench& bench, const std::shared_ptr<CXCTDTSKProbeDropAcquisition>& drop) {
    zr40_test::FormatServicesBench services(driver);
    services.Add(drop);
    const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
    const std::size_t profile =
        static_cast<std::size_t>(processing.GetTerminationIndex() - processing.GetLaunchIndex() + 1);

    auto count = [](const std::vector<std::string>& lines, auto predicate) {
      std::size_t n = 0;
      for (const auto& l : lines) n += predicate(l) ? 1 : 0;
      return n;
    };
    const auto asciiLines = SplitLines(SessionBytes(*services.ascii, *drop));
    EXPECT_GE(count(asciiLines, [](const std::string& l) { return !l.empty() && l[0] != '/' && l.find(',') != std::string::npos; }),
              profile);
    const auto edfLines = SplitLines(SessionBytes(*services.edf, *drop));
    EXPECT_GE(edfLines.size(), profile);
    const auto nmeaLines = SplitLines(SessionBytes(*services.nmea, *drop));
    EXPECT_GT(count(nmeaLines, [](const std::string& l) { return !l.empty() && l[0] == '$'; }), 10u);
    // ZR12A writes each record's frame word as 32 binary digits: the records' own words.
    const auto zrLines = SplitLines(SessionBytes(*services.zr12a, *drop));
    std::string launchFrame;
    const std::uint32_t word = processing.GetRecordList()[processing.GetLaunchIndex()].GetRawFrame();
    for (int bit = 31; bit >= 0; --bit) launchFrame += ((word >> bit) & 1u) ? '1' : '0';
    EXPECT_GT(count(zrLines, [&](const std::string& l) { return l.find(launchFrame) != std::string::npos; }), 0u);
  }
};

TEST_F(XCTDDropEndToEnd, AnXCTD01SeaDropAgainstTheSimulatedUnit) {
  Bench bench;
  unitsim::Scenario scenario = SeaScenario(2.0);
  StartUnit(bench, scenario, 25);
  auto drop = StartDrop(bench, XCTDTSKModels::XCTD01);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunDropToEnd(bench, *drop));

  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  // The EEPROM image came whole, its serial number reached the information and its coefficients the drop.
  EXPECT_TRUE(processing.HasProbeCoefficients());
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "12345678");
  EXPECT_FALSE(drop->GetXCTDConfiguration().UsesStandardFallRate());
  EXPECT_EQ(drop->GetXCTDConfiguration().GetDepthCoefficient(1), 3.425432);
  // Launch at the first frame of at least 15 mS/cm: the first in the water, 77 frames after the start.
  const auto& records = processing.GetRecordList();
  const int launch = processing.GetLaunchIndex();
  ASSERT_GT(launch, 0);
  EXPECT_LT(records[launch - 1].GetConductivity(), 15.0);
  EXPECT_GE(records[launch].GetConductivity(), 15.0);
  EXPECT_EQ(processing.GetFirstDataFrameIndex(), 73);
  ExpectProfile(processing, launch);
  // Terminated at the first record at or below the terminal depth.
  const int end = processing.GetTerminationIndex();
  EXPECT_GE(records[end].GetDepth(), kTerminalDepth);
  EXPECT_LT(records[end - 1].GetDepth(), kTerminalDepth);
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(records[end - 100].GetSalinityAveraged()));
  // Every frame the drop took is a record, the last ones after the terminal depth too (they waited in the
  // filters), each the word the unit wrote for it.
  ASSERT_EQ(records.size(), processing.GetRecordCount());
  ASSERT_GT(records.size(), static_cast<std::size_t>(end) + 1);
  const auto unitRecords = bench.sim->Records();
  const std::size_t first = static_cast<std::size_t>(processing.GetFirstDataFrameIndex());
  ASSERT_LE(first + records.size(), unitRecords.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& u = unitRecords[first + i];
    ASSERT_EQ(u.size(), 2u);
    ASSERT_EQ(records[i].GetFrameIndex(), static_cast<std::int32_t>(i));
    ASSERT_EQ(records[i].GetRawFrame(), (std::uint32_t{u[0]} << 16) | u[1]) << i;
    if (static_cast<std::int32_t>(i) >= launch) {
      ASSERT_FALSE(CXCTDTSKRecord::IsMissing(records[i].GetTemperature())) << i;
    }
  }
  ExpectOutputs(bench, drop);
  bench.unit->DisableCommunication();
}

TEST_F(XCTDDropEndToEnd, AnAirLaunchedDropAgainstTheSimulatedUnit) {
  Bench bench;
  unitsim::Scenario scenario = SeaScenario(5.0);
  // The launch is the newest frame the drop holds when the unit reports it, so the unit runs on the test's
  // clock, at most one second (25 frames) ahead of what the drop has taken: on a real clock a GUI thread held
  // off its cores took the report while far behind the unit's frames.
  SimulatedDropTestBase::StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 120));
  auto drop = StartDrop(bench, XCTDTSKModels::XCTD01Air);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 25, 25.0));

  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  // Not one word lost or out of place: the drop's words are the unit's, in order, from the first.
  const auto unitRecords = bench.sim->Records();
  const auto& words = processing.GetRawWords();
  ASSERT_LE(words.size(), unitRecords.size());
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t unitWord =
        unitRecords[i].size() >= 2 ? (std::uint32_t{unitRecords[i][0]} << 16) | unitRecords[i][1] : 0u;
    if (words[i] != unitWord && ++mismatches <= 3) ADD_FAILURE() << "word " << i << " is not the unit's";
  }
  EXPECT_EQ(mismatches, 0u);
  for (const std::string& phase : ProbeLoadPhasesOf(drop->GetInformation()))
    EXPECT_EQ(phase.find("lost"), std::string::npos) << phase;
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  EXPECT_TRUE(processing.HasProbeCoefficients());
  EXPECT_EQ(drop->GetInformation().GetProbeSerialNumber(), "12345678");
  // The unit reports the launch some frames after the probe enters the water: the launch is the newest
  // frame at that moment; the probe's real entry is its first frame of at least 15 mS/cm.
  const auto& records = processing.GetRecordList();
  int firstInWater = -1;
  for (const auto& r : records)
    if (!CXCTDTSKRecord::IsMissing(r.GetConductivity()) && r.GetConductivity() >= 15.0) {
      firstInWater = r.GetFrameIndex();
      break;
    }
  ASSERT_GE(firstInWater, 0);
  // The unit's report and the words travel separately: the launch lies within two seconds of the entry.
  EXPECT_NEAR(processing.GetLaunchIndex(), firstInWater, 50);
  ExpectProfile(processing, firstInWater);
  EXPECT_TRUE(records[processing.GetTerminationIndex()].IsAtTerminalDepth(drop->GetXCTDConfiguration()));
  ExpectOutputs(bench, drop);
  bench.unit->DisableCommunication();
}

// Ship and air drops of the model's own terminal depth (1000 m) end at their first record at or below it,
// and their export data file's rows stop there.
TEST_F(XCTDDropEndToEnd, DropsEndAtTheModelsTerminalDepth) {
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::XCTD01Air}) {
    SCOPED_TRACE(model == &XCTDTSKModels::XCTD01 ? "ship" : "air");
    Bench bench;
    SimulatedDropTestBase::StartUnit(bench, SeaScenario(5.0), zr40_test::SimulatedUnitOptions(0, 400));
    auto probe = NewXCTDTSKPrototype(*model);
    ASSERT_EQ(probe->GetTerminalDepth(), 1000.0);
    auto drop = SimulatedDropTestBase::StartDrop<CXCTDTSKProbeDropAcquisition>(bench, *probe);
    ASSERT_TRUE(drop);
    ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, 25, 25.0));
    const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
    const auto& records = processing.GetRecordList();
    const std::int32_t end = processing.GetTerminationIndex();
    ASSERT_GT(end, processing.GetLaunchIndex());
    EXPECT_GE(records[end].GetDepth(), 1000.0);
    EXPECT_LT(records[end - 1].GetDepth(), 1000.0);
    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);

    zr40_test::FormatServicesBench services(driver);
    services.Add(drop);
    double deepest = 0.0;
    for (const std::string& line : SplitLines(SessionBytes(*services.edf, *drop))) {
      if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
      const std::size_t first = line.find('\t');
      const std::size_t second = line.find('\t', first + 1);
      ASSERT_NE(second, std::string::npos) << line;
      deepest = std::max(deepest, std::atof(line.c_str() + second + 1));
    }
    EXPECT_NEAR(deepest, records[end].GetDepth(), 0.001);
    EXPECT_LT(deepest, 1000.2);
    bench.unit->DisableCommunication();
  }
}

// The unit stops answering mid-drop for longer than a break is bridged: the drop ends with the reason, and every
// record that came is kept.
TEST_F(XCTDDropEndToEnd, ADropCutByTheUnitKeepsItsRecords) {
  ZR40Timing::CScaleGuard shortTimeouts{1, 200};  // the unit's silence is to be noticed soon
  Bench bench;
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.faults = {zr40_test::SilentUnit(2, 1500, 100)};
  StartUnit(bench, scenario, 25);
  auto drop = StartDrop(bench, XCTDTSKModels::XCTD01);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunUntil([&] { return drop->GetState() == StateTerminated; }, 60000));
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
  // Longer than the unit's ring can bridge: the reason says so and counts what was not read.
  const std::string reason = TerminationMessageOf(drop->GetInformation());
  EXPECT_NE(reason.find("link to the unit lost"), std::string::npos) << reason;
  EXPECT_NE(reason.find("records not read"), std::string::npos) << reason;
  EXPECT_GT(processing.GetRawRecordCount(), 1000u);
  EXPECT_EQ(processing.GetRecordList().size(), processing.GetRecordCount());
  EXPECT_EQ(processing.GetRecordCount() + 73, processing.GetRawRecordCount());
  bench.unit->DisableCommunication();
}

// The probe's wire runs out at 300 m, above the terminal depth of 400 m: from there the probe sends gap
// frames, which become records without values and run on by time to the terminal depth. The drop still ends
// there, but its profile ends at the last record that measured something: no empty row below it reaches the
// export data file. Every frame the drop took is a record.
TEST_F(XCTDDropEndToEnd, AProbeWhoseWireRunsOutEndsItsProfileAtItsLastMeasurement) {
  Bench bench;
  unitsim::Scenario scenario = SeaScenario(2.0);
  scenario.terminal_depth = 300.0;
  StartUnit(bench, scenario, 25);
  auto drop = StartDrop(bench, XCTDTSKModels::XCTD01);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunDropToEnd(bench, *drop));
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  const auto& records = processing.GetRecordList();
  ASSERT_EQ(records.size(), processing.GetRecordCount());
  const std::int32_t end = processing.GetTerminationIndex();
  ASSERT_GT(end, processing.GetLaunchIndex());
  EXPECT_NEAR(records[end].GetDepth(), 300.0, 0.5);
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(records[end].GetTemperature()));
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(records[end + 1].GetTemperature()));
  ASSERT_GT(records.back().GetDepth(), kTerminalDepth) << "the gap records ran on to the terminal depth";

  zr40_test::FormatServicesBench services(driver);
  services.Add(drop);
  std::size_t rows = 0;
  for (const std::string& line : SplitLines(SessionBytes(*services.edf, *drop))) {
    // Time, frame word, depth, temperature, conductivity, ...
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from = tab + 1))
      cells.push_back(line.substr(from, tab - from));
    cells.push_back(line.substr(from));
    if (cells.size() < 5 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    ++rows;
    EXPECT_NE(cells[3], "-99") << line;
    EXPECT_NE(cells[4], "-99") << line;
    EXPECT_LE(std::atof(cells[2].c_str()), 300.5) << line;
  }
  EXPECT_EQ(rows, static_cast<std::size_t>(end - processing.GetLaunchIndex() + 1));
  bench.unit->DisableCommunication();
}

}  // namespace

}  // namespace xctd_drop_end_to_end_test
