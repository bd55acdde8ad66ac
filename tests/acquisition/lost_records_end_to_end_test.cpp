// Records lost between the unit and the drop, on the path the data takes: the live drop against the simulated
// unit on the test's clock. The GUI thread is held off while the unit writes on, so that the unit laps the host
// (XBT, XCTD) or the host ring drops whole FIFO blocks (XBP) by a known number of records; every record after
// the gap must keep its own time (the unit's record number), and so its true depth.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/xbp_probe_drop_task.h"
#include "acquisition/xbt_probe_drop_task.h"
#include "acquisition/xcp_probe_drop_task.h"
#include "acquisition/xctd_air_probe_drop_task.h"
#include "acquisition/xctd_probe_drop_task.h"
#include "foundation/invalid_value.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_state_texts.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/probe_xcp_processing.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "simulated_drop_fixture.h"
#include "support/drop_information_access.h"
#include "support/session_bytes.h"

namespace lost_records_end_to_end_test {

namespace {

using zr40_test::ProfileAt;
using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Slots of the unit's ring in these tests: small, so that a lap comes soon after the host ring is full.
constexpr int kUnitRing = 64;
// How far the paced unit may run ahead of the drop: below the unit's ring, so that nothing is lost by pacing.
constexpr std::uint64_t kAhead = 40;
constexpr double kXBTTerminalDepth = 1200.0;
// The unit's seconds each command takes while it writes loop-resistance readings, for the first commands of the
// test: slow enough that the unit laps the host, then sound again so that the test gets its readings.
constexpr double kReadingCommandSeconds = 0.3;
constexpr std::uint64_t kSlowReadingCommands = 40;

// A straight line whose depth is known: 0.02 °C a metre, so that even one XBT record's fall (0.6 m) moves a
// record's temperature well past the conversion's resolution.
const std::vector<unitsim::ProfilePoint> kLine = {{0, 30.0, 55.0}, {1500, 0.0, 25.0}};

double Float(const std::vector<std::uint16_t>& words) {
  return std::bit_cast<float>((std::uint32_t{words[0]} << 16) | words[1]);
}

class LostRecordsEndToEnd : public SimulatedDropTestBase, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  // The GUI thread stays away while the unit writes `hostRing` records, which the unit's worker fetches into
  // its host ring (each step once the worker has fetched the one before), then `count` more, which it has no
  // room for: a few at a time, each step once the worker has looked at the ring again (a lap of a whole ring
  // between two looks could not be seen).
  ::testing::AssertionResult WriteWhileHeld(unitsim::UnitSimulator& sim, std::uint64_t hostRing, std::uint64_t count,
                                            double rate, std::uint64_t wordsPerRecord = 2) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (std::uint64_t filled = 0; filled < hostRing;) {
      const std::uint64_t step = std::min<std::uint64_t>(16, hostRing - filled);
      const std::uint64_t read = sim.RingWordsRead();
      sim.AdvanceClock(static_cast<double>(step) / rate);
      while (sim.RingWordsRead() < read + step * wordsPerRecord)
        if (std::chrono::steady_clock::now() > deadline)
          return ::testing::AssertionFailure() << "the unit's worker stopped fetching";
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      filled += step;
    }
    const std::uint64_t target = sim.RecordCount() + count;
    while (sim.RecordCount() < target) {
      const std::uint64_t step = std::min<std::uint64_t>(16, target - sim.RecordCount());
      sim.AdvanceClock(static_cast<double>(step) / rate);
      if (!zr40_test::WaitForTheWorkerToReadOn(sim, deadline))
        return ::testing::AssertionFailure() << "the unit's worker stopped reading";
    }
    if (sim.RecordCount() != target)
      return ::testing::AssertionFailure() << "the unit wrote " << sim.RecordCount() << ", not " << target;
    return ::testing::AssertionSuccess();
  }

  // Paces the unit until the drop holds `records` records and every record the unit wrote.
  template <class Drop>
  ::testing::AssertionResult RunPacedTo(SimulatedUnitBench& bench, Drop& drop, std::uint64_t records, double rate,
                                        std::uint64_t ahead = kAhead) {
    const bool ok = RunUntil(
        [&] {
          const std::uint64_t produced = bench.sim->RecordCount();
          const std::uint64_t taken = drop.GetProcessing().GetRawRecordCount();
          if (produced < records && produced < taken + ahead)
            bench.sim->AdvanceClock(static_cast<double>(std::min(records, taken + ahead) - produced) / rate);
          return taken >= records && taken == bench.sim->RecordCount();
        },
        60000);
    if (!ok)
      return ::testing::AssertionFailure() << "the drop took " << drop.GetProcessing().GetRawRecordCount()
                                           << " of " << bench.sim->RecordCount() << " records";
    return ::testing::AssertionSuccess();
  }

  static unitsim::SimulatorOptions Options() {
    unitsim::SimulatorOptions options = zr40_test::SimulatedUnitOptions(0, 600);
    options.ring_records = kUnitRing;
    return options;
  }
};

// A T-7 drop: 10 records a second, its 300-slot host ring, then the unit's ring laps by L records.
TEST_P(LostRecordsEndToEnd, XBTRecordsAfterAGapKeepTheirTimeAndTheirTrueDepth) {
  const std::uint32_t lost = GetParam();
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  scenario.launch_delay_seconds = 2.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  auto t7 = NewXBTPrototype(XBTModels::T7);
  t7->SetCustomTerminalDepth(kXBTTerminalDepth);  // below the deepest gap
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedTo(bench, *drop, 200, 10.0));
  ASSERT_TRUE(WriteWhileHeld(*bench.sim, CXBTProbeDropTask::kRingSize, (kUnitRing - 1) + lost, 10.0));
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, kAhead));

  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), lost);
  const CXBTProcessing& processing = drop->GetXBTProcessing();
  const auto& records = processing.GetRecordContainer();
  const auto written = bench.sim->Records();
  ASSERT_EQ(records.size(), processing.GetRawRecordCount());
  ASSERT_LE(records.size(), written.size());
  // Record i is the unit's record i, or one of a single run of lost records.
  std::size_t gapStart = 0, gapRecords = 0, misplaced = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].IsLost()) {
      if (gapRecords == 0) gapStart = i;
      misplaced += i == gapStart + gapRecords ? 0 : 1;
      ++gapRecords;
      continue;
    }
    misplaced += records[i].GetResistance() == Float(written[i]) ? 0 : 1;
  }
  EXPECT_EQ(gapRecords, lost);
  EXPECT_EQ(misplaced, 0u);
  EXPECT_GT(gapStart, 200u);
  // Every measured record of the straight line at the depth the drop gives it; the lost ones measured nothing.
  std::size_t compared = 0;
  for (const CXBTRecord& r : records) {
    if (!r.HasDropIndex()) continue;
    if (r.IsLost()) {
      EXPECT_TRUE(IsInvalidValue(r.GetTemperature()) && IsInvalidValue(r.GetTemperatureAveraged()));
      EXPECT_FALSE(IsInvalidValue(r.GetDepth()));
      continue;
    }
    if (r.GetDepth() < 5.0) continue;
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(kLine, r.GetDepth()).temperature, 0.005) << r.GetDepth();
    ++compared;
  }
  EXPECT_GT(compared, 100u);
  // The drop ends at the first record at the terminal depth of its true depth, the probe's.
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_GE(records.back().GetDepth(), kXBTTerminalDepth);
  EXPECT_LT(records[records.size() - 2].GetDepth(), kXBTTerminalDepth);
  CXBTModelProbeConfiguration& fall = drop->GetXBTConfiguration();
  const double t = (static_cast<double>(records.size() - 1) - processing.GetLaunchIndex()) / 10.0;
  EXPECT_NEAR(records.back().GetDepth(),
              fall.GetFallRateCoefficientA() + fall.GetFallRateCoefficientB() * t + fall.GetFallRateCoefficientC() * t * t,
              1e-6);
  // The export data file keeps a row per lost record at its own time and depth, its measured values missing
  // (-99), and the first record after the gap at its true depth with its own temperature.
  zr40_test::FormatServicesBench services(driver);
  services.Add(drop);
  const auto edf = SplitLines(SessionBytes(*services.edf, *drop));
  auto rowAt = [&](double depth) {
    char text[24];
    std::snprintf(text, sizeof text, "\t%.4f\t", depth);
    for (const std::string& line : edf)
      if (line.find(text) != std::string::npos) return line;
    return std::string();
  };
  const std::string inGap = rowAt(records[gapStart + lost / 2].GetDepth());
  EXPECT_NE(inGap.find("\t-99\t"), std::string::npos) << inGap;
  const CXBTRecord& after = records[gapStart + lost];
  char temperature[24];
  std::snprintf(temperature, sizeof temperature, "\t%.2f\t", after.GetTemperature());
  const std::string afterGap = rowAt(after.GetDepth());
  EXPECT_NE(afterGap.find(temperature), std::string::npos) << afterGap;
  bench.unit->DisableCommunication();
}

// An XCTD-01 drop: 25 frames a second, its 750-slot host ring, then the unit's ring laps by L frames.
TEST_P(LostRecordsEndToEnd, XCTDFramesAfterAGapKeepTheirTimeAndTheirTrueDepth) {
  const std::uint32_t lost = GetParam();
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  scenario.launch_delay_seconds = 3.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  auto probe = NewXCTDTSKPrototype(XCTDTSKModels::XCTD01);
  probe->SetCustomTerminalDepth(400.0);
  auto drop = StartDrop<CXCTDTSKProbeDropAcquisition>(bench, *probe);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedTo(bench, *drop, 400, 25.0));
  ASSERT_TRUE(WriteWhileHeld(*bench.sim, CXCTDTSKProbeDropTask::kRingSize, (kUnitRing - 1) + lost, 25.0));
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, kAhead, 25.0));

  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), lost);
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  const auto& words = processing.GetRawWords();
  const auto written = bench.sim->Records();
  ASSERT_LE(words.size(), written.size());
  std::size_t gapStart = 0, gapFrames = 0, misplaced = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == 0) {
      if (gapFrames == 0) gapStart = i;
      misplaced += i == gapStart + gapFrames ? 0 : 1;
      ++gapFrames;
      continue;
    }
    misplaced += words[i] == ((std::uint32_t{written[i][0]} << 16) | written[i][1]) ? 0 : 1;
  }
  EXPECT_EQ(gapFrames, lost);
  EXPECT_EQ(misplaced, 0u);
  std::size_t compared = 0;
  for (const CXCTDTSKRecord& r : processing.GetRecordList()) {
    if (CXCTDTSKRecord::IsMissing(r.GetTemperature()) || CXCTDTSKRecord::IsMissing(r.GetDepth())) continue;
    if (r.GetDepth() < 5.0 || r.GetDepth() > 400.0) continue;
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(kLine, r.GetDepth()).temperature, 0.02) << r.GetDepth();
    ++compared;
  }
  EXPECT_GT(compared, 500u);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  bench.unit->DisableCommunication();
}

// An air-launched XCTD-01 drop: 25 bit-stream words a second, each 32 bits (one frame's time) of a stream whose
// frames lie off the words' boundaries, its 50-slot host ring, then the unit's ring laps by L words. Each lost
// word must go through the frame synchroniser as one word, so that every later frame keeps its time.
TEST_P(LostRecordsEndToEnd, AirXCTDWordsAfterAGapKeepTheirTimeAndTheirTrueDepth) {
  const std::uint32_t lost = GetParam();
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  scenario.launch_delay_seconds = 3.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  auto probe = NewXCTDTSKPrototype(XCTDTSKModels::XCTD01Air);
  probe->SetCustomTerminalDepth(400.0);
  auto drop = StartDrop<CXCTDTSKProbeDropAcquisition>(bench, *probe);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedTo(bench, *drop, 400, 25.0));
  ASSERT_TRUE(WriteWhileHeld(*bench.sim, CXCTDTSKAirProbeDropTask::kRingSize, (kUnitRing - 1) + lost, 25.0));
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, kAhead, 25.0));

  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), lost);
  const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
  const auto& words = processing.GetRawWords();
  const auto written = bench.sim->Records();
  ASSERT_LE(words.size(), written.size());
  std::size_t gapStart = 0, gapWords = 0, misplaced = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::uint32_t unitWord = (std::uint32_t{written[i][0]} << 16) | written[i][1];
    if (words[i] == 0 && unitWord != 0) {
      if (gapWords == 0) gapStart = i;
      misplaced += i == gapStart + gapWords ? 0 : 1;
      ++gapWords;
      continue;
    }
    misplaced += words[i] == unitWord ? 0 : 1;
  }
  EXPECT_EQ(gapWords, lost);
  EXPECT_EQ(misplaced, 0u);
  // The synchronised frames: each record in the water holds the line's temperature at the depth of its own
  // time since the probe's entry (its first frame in sea water), before the gap and after it.
  const auto& records = processing.GetRecordList();
  int firstInWater = -1;
  for (const CXCTDTSKRecord& r : records)
    if (!CXCTDTSKRecord::IsMissing(r.GetConductivity()) && r.GetConductivity() >= 15.0) {
      firstInWater = r.GetFrameIndex();
      break;
    }
  ASSERT_GE(firstInWater, 0);
  std::size_t before = 0, after = 0;
  for (const CXCTDTSKRecord& r : records) {
    if (r.GetFrameIndex() < firstInWater || CXCTDTSKRecord::IsMissing(r.GetTemperature())) continue;
    const double t = (r.GetFrameIndex() - firstInWater) / 25.0;
    const double depth = 3.425432 * t - 0.0004703 * t * t;
    if (depth < 5.0 || depth > 400.0) continue;
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(kLine, depth).temperature, 0.01) << depth;
    ++(static_cast<std::size_t>(r.GetFrameIndex()) < gapStart ? before : after);
  }
  EXPECT_GT(before, 100u);
  EXPECT_GT(after, 500u);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  bench.unit->DisableCommunication();
}

// An XBP drop at 16,000 samples a second: the 40 blocks of its host ring, then L samples in the blocks the
// ring had no room for.
TEST_P(LostRecordsEndToEnd, XBPSamplesAfterAGapKeepTheirTime) {
  const std::uint32_t lost = GetParam();
  constexpr double kRate = 16000.0;
  unitsim::Scenario scenario;
  scenario.profile = {{0, 0, 0, 0, 2.0}, {300, 0, 0, 0, 8.0}};
  scenario.launch_delay_seconds = 1.0;
  SimulatedUnitBench bench;
  ZR40Timing::CScaleGuard patient(1, 5000);
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 600));
  unitsim::UnitSimulator& sim = *bench.sim;
  CXBPProbeConfiguration probe;
  auto drop = StartDrop<CXBPProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  std::uint64_t gap = 0;
  auto advance = [&](std::uint64_t upTo) {
    const std::uint64_t produced = sim.RecordCount();
    const std::uint64_t limit = std::min<std::uint64_t>(upTo, processing.GetRecordCount() + 2048);
    if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
  };
  const auto launch = static_cast<std::uint64_t>(kRate);
  ASSERT_TRUE(RunUntil(
      [&] {
        advance(launch);
        return processing.GetRecordCount() >= launch;
      },
      120000));
  ASSERT_TRUE(drop->StartDropManually());
  // Whole FIFOs while the GUI thread stays away: the ring's 40 full blocks, then `lost` samples.
  auto sent = [&] {
    std::uint64_t n = 0;
    for (const auto& block : sim.Records()) n += static_cast<std::uint64_t>(std::count_if(block.begin(), block.end(), [](std::uint16_t w) { return w > 1; }));
    return n;
  };
  ASSERT_EQ(sent(), launch);  // the drop holds every sample sent: the host ring is empty
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::uint64_t left = CXBPProbeDropTask::kRingSize * 256 + lost;
  while (left > 0) {
    const std::uint64_t now = std::min<std::uint64_t>(left, 4096);
    const std::uint64_t target = sent() + now;
    sim.AdvanceClock(static_cast<double>(now) / kRate);
    while (sent() < target)
      if (std::chrono::steady_clock::now() > deadline)
        FAIL() << "the unit's worker stopped reading";
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    left -= now;
  }
  ASSERT_TRUE(zr40_test::WaitForTheWorkerToReadOn(sim, deadline)) << "the unit's worker stopped reading";
  gap = lost;
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::uint64_t produced = sim.RecordCount();
        const std::uint64_t limit = processing.GetRecordCount() + 2048;
        if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
        return drop->GetState() == StateTerminated;
      },
      300000));
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), gap);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  // Record i is the unit's sample i, or one of the lost ones right after the ring's blocks.
  std::vector<double> samples;
  for (const auto& block : sim.Records())
    for (std::uint16_t w : block)
      if (w > 1) {
        std::int32_t m = (w >> 2) & 0x3FFF;
        if (m >= 0x2000) m -= 0x4000;
        const int shift = (3 - (w & 3)) * 2;
        std::int32_t v = m * (1 << shift);
        if (m < 0) v += (1 << shift) - 1;
        samples.push_back(v);
      }
  const auto& records = processing.GetRecordList();
  ASSERT_LE(records.size(), samples.size());
  const std::size_t gapStart = launch + CXBPProbeDropTask::kRingSize * 256;
  std::size_t misplaced = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i >= gapStart && i < gapStart + lost)
      misplaced += records[i].GetVoltage() == AlternateInvalidValue ? 0 : 1;
    else
      misplaced += records[i].GetVoltage() == samples[i] ? 0 : 1;
  }
  EXPECT_EQ(misplaced, 0u);
  bench.unit->DisableCommunication();
}

// An XCP drop: 10 records a second, its 300-slot host ring, then the unit's ring laps by L records. The
// smoothing runs over the raw records, so a lost record must neither move later ones nor pull the smoothed
// channels towards its missing values.
TEST_P(LostRecordsEndToEnd, XCPRecordsAfterAGapKeepTheirTimeTheirTrueDepthAndTheirSignal) {
  const std::uint32_t lost = GetParam();
  // Nearly uniform water: the smoothing's lag moves a temperature by far less than the tolerance, a shift of
  // 100 records (43 m) well past it.
  const std::vector<unitsim::ProfilePoint> water = {{0, 20.0, 0, 0, 0.1, 0.2}, {1500, 17.0, 0, 0, 0.1, 0.2}};
  constexpr double kTerminalDepth = 900.0;
  unitsim::Scenario scenario;
  scenario.profile = water;
  scenario.launch_delay_seconds = 3.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  bench.run.application.CreateBuiltInProbeConfigurations();
  auto probe = std::dynamic_pointer_cast<CXCPProbeConfiguration>(
      bench.run.application.GetProbeConfigurationManager()->FindByTypeId(119));
  ASSERT_TRUE(probe);
  probe->UseStandardFallRate();
  ASSERT_TRUE(probe->SetCustomTerminalDepth(kTerminalDepth));
  auto drop = StartDrop<CXCPProbeDropAcquisition>(bench, *probe);
  ASSERT_TRUE(drop);
  // The drop holds up to 49 records back while it verifies the launch: the pacing runs further ahead, still
  // within the unit's ring.
  constexpr std::uint64_t kVerifyingAhead = 60;
  ASSERT_TRUE(RunPacedTo(bench, *drop, 200, 10.0, kVerifyingAhead));
  ASSERT_TRUE(WriteWhileHeld(*bench.sim, CXCPProbeDropTask::kRingSize, (kUnitRing - 1) + lost, 10.0, 22));
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, kVerifyingAhead));

  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), lost);
  const CXCPProcessing& processing = drop->GetXCPProcessing();
  const auto& records = processing.GetRecords();
  const auto written = bench.sim->Records();
  ASSERT_EQ(records.size(), processing.GetRawRecordCount());
  ASSERT_LE(records.size(), written.size());
  ASSERT_GE(processing.GetLaunchIndex(), 30);
  ASSERT_LE(processing.GetLaunchIndex(), 40);
  // Record i is the unit's record i (its index and its first channel), or one of a single run of lost ones.
  std::size_t gapStart = 0, gapRecords = 0, misplaced = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CXCPRawRecord& raw = records[i].GetRawRecord();
    if (records[i].IsLost()) {
      if (gapRecords == 0) gapStart = i;
      misplaced += i == gapStart + gapRecords && raw.GetSampleIndex() == -1 ? 0 : 1;
      ++gapRecords;
      continue;
    }
    const std::vector<std::uint16_t>& unit = written[i];
    const auto index = static_cast<std::int32_t>((std::uint32_t{unit[0]} << 16) | unit[1]);
    misplaced += raw.GetSampleIndex() == index && raw.GetChannelPowerTemperature() == Float({unit[2], unit[3]}) ? 0 : 1;
  }
  EXPECT_EQ(gapRecords, lost);
  EXPECT_EQ(misplaced, 0u);
  EXPECT_GT(gapStart, 200u);
  // Every record at the depth of its own time (the simulated probe starts to turn 3 s into the records; the
  // launch is seen that many samples late); the lost ones measured nothing, the measured ones give back the
  // water. The smoothing weighs each sample alike, so for a few samples after the gap the smoothed channels
  // still come from the water before it: those records are measured, and give back the water once it settled.
  const double lateBy = (processing.GetLaunchIndex() - 30) / 10.0;
  const auto standardDepth = [](double t) { return 4.68 + 4.276 * t - 0.00063 * t * t; };
  std::size_t compared = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CXCPRecord& r = records[i];
    if (!r.HasDropIndex()) continue;
    const double after = static_cast<double>(i) / 10.0 - 3.0;
    ASSERT_NEAR(r.GetDepth(), standardDepth(after - lateBy), 1e-6) << i;
    if (r.IsLost()) {
      EXPECT_TRUE(IsInvalidValue(r.GetTemperature()) && IsInvalidValue(r.GetVelocityNorthSouth()) &&
                  IsInvalidValue(r.GetRotation()))
          << i;
      continue;
    }
    if (r.GetDropTime() < 3.0) continue;
    ASSERT_FALSE(IsInvalidValue(r.GetTemperature())) << i;
    constexpr std::size_t kSettling = 30;
    if (gapRecords > 0 && i >= gapStart + gapRecords && i < gapStart + gapRecords + kSettling) continue;
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(water, standardDepth(after)).temperature, 0.05) << i;
    EXPECT_GE(r.GetRotation(), probe->GetMinimumProbeRotation()) << i;
    ++compared;
  }
  EXPECT_GT(compared, 1000u);
  // The drop ends at the first record at the terminal depth of its true depth.
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_GE(records.back().GetDepth(), kTerminalDepth);
  EXPECT_LT(records[records.size() - 2].GetDepth(), kTerminalDepth);
  bench.unit->DisableCommunication();
}

INSTANTIATE_TEST_SUITE_P(GapSizes, LostRecordsEndToEnd, ::testing::Values(1u, 10u, 100u, 1000u));

class SlowLinkEndToEnd : public LostRecordsEndToEnd {};

// A link slower than the unit's records: every command lets the unit write a third of its ring, so that it
// laps the host before any record is fetched whole. The drop hears of every record the unit's side counts
// as lost, and ends with the reason instead of waiting for records that never come.
TEST_F(SlowLinkEndToEnd, ADropThatGetsNothingIsToldWhyAndEnds) {
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunPacedTo(bench, *drop, 50, 10.0));
  const std::uint32_t taken = drop->GetXBTProcessing().GetRawRecordCount();
  bench.sim->SetClockPerCommand(kUnitRing / 3 / 10.0);
  ASSERT_TRUE(RunUntil([&] { return drop->GetState() == StateTerminated; }, 60000));
  ASSERT_TRUE(RunUntil([&] { return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  bench.sim->SetClockPerCommand(0);

  EXPECT_EQ(drop->GetXBTProcessing().GetRawRecordCount(), taken);
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
  EXPECT_NE(TerminationMessageOf(drop->GetInformation()).find("link to the unit too slow"), std::string::npos)
      << TerminationMessageOf(drop->GetInformation());
  std::uint64_t logged = 0;
  const std::string kOverrun = "zr40 ring overrun: ";
  for (const std::string& line : zr40_test::LogLines(bench.unit->GetLog()))
    if (const auto at = line.find(kOverrun); at != std::string::npos) logged += std::stoull(line.substr(at + kOverrun.size()));
  EXPECT_GT(logged, 0u);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), logged);
  bench.unit->DisableCommunication();
}

// The same link from the drop's start: the loop-resistance test before the records gets too few readings in
// each of its attempts. The drop ends saying the link is too slow, and no resistance is told of that the
// test did not measure: a sound probe is not blamed.
TEST_F(SlowLinkEndToEnd, ALinkTooSlowFromTheStartIsToldAndTheProbeNotBlamed) {
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  bench.sim->SetClockPerCommand(kUnitRing / 3 / 10.0);
  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  ASSERT_TRUE(RunUntil([&] { return drop->GetState() == StateTerminated; }, 60000));
  ASSERT_TRUE(RunUntil([&] { return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  bench.sim->SetClockPerCommand(0);

  EXPECT_EQ(drop->GetXBTProcessing().GetRawRecordCount(), 0u);
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
  const std::string message = TerminationMessageOf(drop->GetInformation());
  EXPECT_EQ(message.rfind("link to the unit too slow", 0), 0u) << message;
  for (const std::string& line : zr40_test::LogLines(bench.unit->GetLog())) {
    EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
    EXPECT_EQ(line.find("loop resistance: 0"), std::string::npos) << line;
  }
  // The readings the test lost were never records of the drop.
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 0u);
  EXPECT_EQ(GetLostRecordsNoteOf(drop->GetInformation()), "");
  bench.unit->DisableCommunication();
}

// A link slow only while the unit writes the loop-resistance readings of the test before the drop: the unit laps
// the host during the test, which still gets its readings, and the drop that follows on a sound link holds every
// record the unit wrote for it. The readings lapped are the test's, not the drop's: no loss is told to the drop.
TEST_F(SlowLinkEndToEnd, ReadingsLappedDuringTheTestBeforeTheDropAreNoRecordsOfTheDrop) {
  unitsim::Scenario scenario;
  scenario.profile = kLine;
  scenario.launch_delay_seconds = 2.0;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, Options());
  bench.sim->SetClockPerReadingCommand(kReadingCommandSeconds, kSlowReadingCommands);
  auto t7 = NewXBTPrototype(XBTModels::T7);
  auto drop = StartDrop<CXBTProbeDropAcquisition>(bench, *t7);
  ASSERT_TRUE(drop);
  // The drop's first records: the test before it is over, its lines still in the unit's log.
  ASSERT_TRUE(RunPacedTo(bench, *drop, 20, 10.0));
  std::uint64_t lapped = 0;
  const std::string kOverrun = "zr40 ring overrun: ";
  for (const std::string& line : zr40_test::LogLines(bench.unit->GetLog()))
    if (const auto at = line.find(kOverrun); at != std::string::npos) lapped += std::stoull(line.substr(at + kOverrun.size()));
  ASSERT_GT(lapped, 0u) << "the unit never lapped the host during the test: nothing was tried";
  ASSERT_TRUE(RunPacedDropToEnd(bench, *drop, kAhead));

  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  // Record i of the drop is the unit's record i of the drop, none of them a row of lost records.
  const auto& records = drop->GetXBTProcessing().GetRecordContainer();
  const auto written = bench.sim->Records();
  ASSERT_LE(records.size(), written.size());
  std::size_t misplaced = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    misplaced += !records[i].IsLost() && records[i].GetResistance() == Float(written[i]) ? 0 : 1;
  EXPECT_EQ(misplaced, 0u);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 0u);
  EXPECT_EQ(GetLostRecordsNoteOf(drop->GetInformation()), "");
  for (const std::string& phase : ProbeLoadPhasesOf(drop->GetInformation()))
    EXPECT_EQ(phase.find("lost"), std::string::npos) << phase;
  bench.unit->DisableCommunication();
}

}  // namespace

}  // namespace lost_records_end_to_end_test
