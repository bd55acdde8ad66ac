// An XBP drop from start to termination: the live drop, its bridge and processing against the unit's XBP
// task and the simulated unit on a loopback port at 16,000 samples a second (on a clock the test moves as
// fast as the drop takes the samples), then the format services writing the drop.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/formats/zr12a_dta.h"
#include "acquisition/xbp_probe_drop_task.h"
#include "probes/probe_drop_state_texts.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "simulated_drop_fixture.h"
#include "support/drop_information_access.h"
#include "support/session_bytes.h"

namespace xbp_drop_end_to_end_test {

namespace {

using zr40_test::SimulatedDropTestBase;
using zr40_test::SimulatedUnitBench;

// Deceleration in g against depth, as the scenario gives it.
const std::vector<unitsim::ProfilePoint> kProfile = {
    {0, 0, 0, 0, 2.0}, {50, 0, 0, 0, 3.5}, {120, 0, 0, 0, 6.0}, {250, 0, 0, 0, 4.0}};
constexpr double kLaunchDelay = 3.0;
constexpr double kRate = 16000.0;

double ScenarioDeceleration(double depth) { return zr40_test::ProfileAt(kProfile, depth).extra; }
double StandardDepth(double t) { return 6.301 * t - 0.00216 * t * t; }

// One sample the unit wrote, decoded from the word layout apart from the code under test: its value (NaN for
// the invalid samples of a gap) and the unit's sample number (-1 inside a gap).
struct Written {
  double value;
  std::int64_t sample;
};

// Every sample of the FIFO blocks the simulator wrote, in order: a gap marker (0) and the count of lost
// samples after it make two invalid samples and move the sample number on by that count; 1 is filler.
std::vector<Written> WrittenSamples(const std::vector<std::vector<std::uint16_t>>& blocks, int& gaps) {
  std::vector<Written> out;
  std::int64_t next = 0;
  bool afterMarker = false;
  gaps = 0;
  for (const auto& block : blocks)
    for (std::uint16_t w : block) {
      if (afterMarker) {
        out.push_back({NAN, -1});
        next += w;
        afterMarker = false;
        ++gaps;
      } else if (w == 0) {
        out.push_back({NAN, -1});
        afterMarker = true;
      } else if (w != 1) {
        std::int32_t m = (w >> 2) & 0x3FFF;
        if (m >= 0x2000) m -= 0x4000;
        const int shift = (3 - (w & 3)) * 2;
        std::int32_t v = m * (1 << shift);
        if (m < 0) v += (1 << shift) - 1;
        out.push_back({static_cast<double>(v), next++});
      }
    }
  return out;
}


long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class XBPDropEndToEnd : public SimulatedDropTestBase {};

TEST_F(XBPDropEndToEnd, AManuallyStartedDropAgainstTheSimulatedUnit) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.launch_delay_seconds = kLaunchDelay;
  SimulatedUnitBench bench;
  // The unit's clock is the test's: it moves only as far as keeps the unit at most half its FIFO (4096
  // samples) ahead of what the drop has taken. However slow the machine, no sample is lost and the launch
  // comes when the test says; on a fast one the drop runs at many times real time.
  // Nothing here is meant to time out: every reply is awaited 5 s, so that a loaded machine does not make an
  // ordinary FIFO reply late (a lost block).
  ZR40Timing::CScaleGuard patient(1, 5000);
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 600));
  unitsim::UnitSimulator& sim = *bench.sim;
  const CXBPProcessing* taken = nullptr;
  auto advance = [&](std::uint64_t upTo) {
    const std::uint64_t produced = sim.RecordCount();
    const std::uint64_t limit = std::min<std::uint64_t>(upTo, (taken ? taken->GetRecordCount() : 0) + 2048);
    if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
  };
  constexpr std::uint64_t kEver = std::numeric_limits<std::uint64_t>::max();

  const long memoryBefore = PeakResidentKilobytes();
  CXBPProbeConfiguration probe;
  auto drop = StartDrop<CXBPProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  taken = &processing;
  // "Start Probe Drop" once the samples up to the launch have come, and no more: the probe leaves the
  // launcher its delay after the launch lamp came on.
  std::uint64_t launchSamples = std::numeric_limits<std::uint64_t>::max();
  ASSERT_TRUE(RunUntil(
      [&] {
        if (const double at = sim.LaunchSeconds(); std::isfinite(at))
          launchSamples = static_cast<std::uint64_t>(std::ceil(at * kRate - 1e-6));
        advance(launchSamples);
        return processing.GetRecordCount() >= launchSamples;
      },
      120000));
  EXPECT_TRUE(sim.LaunchLamp());
  EXPECT_GE(launchSamples, static_cast<std::uint64_t>(kLaunchDelay * kRate));
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  ASSERT_EQ(processing.GetRecordCount(), launchSamples);
  ASSERT_TRUE(drop->StartDropManually());
  ASSERT_TRUE(RunUntil(
      [&] {
        advance(kEver);
        return drop->GetState() == StateTerminated;
      },
      300000));
  const long memoryAfter = PeakResidentKilobytes();
  ASSERT_TRUE(RunUntil([&] {
    advance(kEver);
    return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive;
  }));

  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);
  const auto& phases = ProbeLoadPhasesOf(drop->GetInformation());
  ASSERT_GE(phases.size(), 2u);
  EXPECT_EQ(phases[phases.size() - 2], "Starting XBP data acquisition");
  EXPECT_EQ(phases.back(), "Performing XBP data acquisition");

  // Every sample the unit wrote reached a record, in order, up to the termination.
  int gaps = 0;
  const std::vector<Written> written = WrittenSamples(sim.Records(), gaps);
  const auto& records = processing.GetRecordList();
  const auto end = static_cast<std::size_t>(processing.GetTerminationIndex());
  ASSERT_GE(written.size(), end + 1);
  EXPECT_EQ(records.size(), end + 1);
  const double gain = probe.GetGain();
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i <= end; ++i) {
    const CXBPRecord& r = records[i];
    if (std::isnan(written[i].value)) {
      mismatches += r.GetVoltage() == AlternateInvalidValue ? 0 : 1;
      continue;
    }
    mismatches += r.GetVoltage() == written[i].value && r.GetDeceleration() == gain * written[i].value ? 0 : 1;
  }
  EXPECT_EQ(mismatches, 0u);
  std::cout << "XBP drop: " << records.size() << " records, " << gaps << " gap markers, "
            << processing.GetReducedRecordList().size() << " reduced records; peak resident memory "
            << memoryBefore / 1024 << " MiB before the drop, " << memoryAfter / 1024 << " MiB after it\n";

  // Depth from the operator's launch by the standard equation; deceleration as the scenario gives it at the
  // sample's true depth (the unit's sample number counts the lost samples of a gap too).
  const std::size_t launch = static_cast<std::size_t>(processing.GetLaunchIndex());
  ASSERT_GE(written[launch].sample, 0);
  const double launchSeconds = sim.LaunchSeconds();
  const auto launchSample = static_cast<std::int64_t>(launchSamples);
  bool gapAfterLaunch = false;
  std::size_t compared = 0;
  for (std::size_t i = launch + 1; i <= end; ++i) {
    const CXBPRecord& r = records[i];
    if (written[i].sample < 0) {
      gapAfterLaunch = true;
      continue;
    }
    EXPECT_NEAR(r.GetDepth(), StandardDepth((i - launch) / kRate), 1e-9);
    if (!gapAfterLaunch && gaps == 0) {
      EXPECT_EQ(static_cast<std::int64_t>(i - launch), written[i].sample - written[launch].sample);
    }
    const double depth = StandardDepth(written[i].sample / kRate - launchSeconds);
    if (depth > 1.0) {
      EXPECT_NEAR(r.GetDeceleration(), ScenarioDeceleration(depth), 0.002) << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 400000u);
  // The press came at the probe's launch: its last sample before the press is the launch record.
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(launch + 1, launchSamples);
  if (gaps == 0) {
    EXPECT_LE(std::llabs(written[launch].sample - launchSample), 256);
  }
  // Terminated at the first record at 200 m, about 32.1 s after the launch, the store never reserved whole.
  EXPECT_GE(records[end].GetDepth(), 200.0);
  EXPECT_LT(records[end - 1].GetDepth(), 200.0);
  EXPECT_NEAR(processing.GetDropDuration(), 32.09, 0.01);
  EXPECT_GE(sim.RecordCount(), 35u * 16000u);

  // The reduced profile: every 80th record, 200 a second.
  const auto& reduced = processing.GetReducedRecordList();
  EXPECT_EQ(reduced.size(), end / 80 + 1);
  for (std::size_t k = 0; k < reduced.size(); k += 997) EXPECT_EQ(reduced[k], records[k * 80]);

  // The XBP files of the format services, written from the reduced profile.
  zr40_test::FormatServicesBench services(driver);
  services.zr12a->SetXBPDisplayReducedByTen();  // a line per reduced record, not only the inflection points
  services.Add(drop);
  const std::string asciiText = SessionBytes(*services.ascii, *drop);
  const std::string edfText = SessionBytes(*services.edf, *drop);
  const std::string zrText = SessionBytes(*services.zr12a, *drop);
  EXPECT_NE(asciiText.find("XBP"), std::string::npos) << asciiText.substr(0, 400);
  // The inflection points of the deceleration profile, from the launch to the end.
  // The scenario's profile bends at 50 m and 120 m: those are its inflection points, with the launch and
  // the terminal depth.
  std::vector<std::pair<double, double>> points;
  for (const std::string& line : SplitLines(asciiText))
    if (!line.empty() && line[0] != '/') points.emplace_back(std::stod(line), std::stod(line.substr(line.find(',') + 1)));
  const std::pair<double, double> expected[] = {{0.0, 2.0}, {50.0, 3.5}, {120.0, 6.0}, {200.0, ScenarioDeceleration(200.0)}};
  if (gaps == 0) {
    ASSERT_EQ(points.size(), 4u) << asciiText;
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(points[k].first, expected[k].first, 0.2) << k;
      EXPECT_NEAR(points[k].second, expected[k].second, 0.01) << k;
    }
  } else {
    // Samples lost in a gap are not counted as time: the bends come a little shallower, and a lost sample is
    // never a point of its own.
    ASSERT_GE(points.size(), 4u) << asciiText;
    for (const auto& [depth, deceleration] : points) EXPECT_TRUE(deceleration >= 1.99 && deceleration <= 6.01) << asciiText;
  }
  EXPECT_GT(SplitLines(edfText).size(), 20u) << edfText.substr(0, 400);
  EXPECT_NE(zrText.find("Sensitivity   = 10.0"), std::string::npos) << zrText.substr(0, 400);
  EXPECT_GT(SplitLines(zrText).size(), reduced.size() / 10) << zrText.substr(0, 900) << "\n---\n" << asciiText.substr(0, 600);
  bench.unit->DisableCommunication();
}

// On a real clock the unit samples through the host's settling wait, seconds in which nobody reads its FIFO;
// an operator launches the probe only once the launch lamp says the unit is ready, and the rows begin then.
// So "Start Probe Drop" pressed as the rows begin (the probe launched at the lamp) starts the profile at the
// probe's start: every depth of the drop holds the scenario's deceleration there.
TEST_F(XBPDropEndToEnd, TheProbeLeavesOnceTheUnitIsReadyAndTheProfileStartsThere) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.launch_delay_seconds = 0.0;
  SimulatedUnitBench bench;
  // The host's waits at a tenth: the settling wait before the launch lamp lasts long enough for the unit's
  // clock to be moved through it as a real one runs.
  ZR40Timing::CScaleGuard patient(100, 5000);
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 600));
  unitsim::UnitSimulator& sim = *bench.sim;
  const CXBPProcessing* taken = nullptr;
  double settled = 0.0;
  // The samples the unit made up to the lamp, and of them those its FIFO held (and the gap marker after them).
  std::uint64_t atLamp = 0;
  constexpr std::uint64_t kHeld = 4096 + 2;
  auto advance = [&](std::uint64_t upTo) {
    if (atLamp == 0 && sim.LaunchLamp()) atLamp = sim.RecordCount();
    // Twenty seconds of the unit's samples while it settles, most of them past what its FIFO holds.
    if (atLamp == 0 && sim.Acquiring() && settled < 20.0) {
      sim.AdvanceClock(0.5);
      settled += 0.5;
      return;
    }
    const std::uint64_t unread = atLamp > kHeld ? atLamp - kHeld : 0;
    const std::uint64_t produced = sim.RecordCount();
    const std::uint64_t limit = std::min<std::uint64_t>(upTo, unread + (taken ? taken->GetRecordCount() : 0) + 2048);
    if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
  };
  constexpr std::uint64_t kEver = std::numeric_limits<std::uint64_t>::max();
  CXBPProbeConfiguration probe;
  auto drop = StartDrop<CXBPProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  taken = &processing;
  ASSERT_TRUE(RunUntil(
      [&] {
        advance(kEver);
        return processing.GetRecordCount() > 0;
      },
      60000));
  EXPECT_GE(settled, 5.0) << "the unit sampled through the host's settling wait";
  EXPECT_GT(atLamp, 5u * 16000u);
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  ASSERT_TRUE(drop->StartDropManually());
  ASSERT_TRUE(RunUntil(
      [&] {
        advance(kEver);
        return drop->GetState() == StateTerminated;
      },
      300000));
  ASSERT_TRUE(RunUntil([&] {
    advance(kEver);
    return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive;
  }));
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationTerminalDepth);

  // The samples the unit's FIFO held from before the lamp lie between the press and the probe's start: the
  // drop's depths run ahead by at most their quarter second.
  const auto& records = processing.GetRecordList();
  const auto launch = static_cast<std::size_t>(processing.GetLaunchIndex());
  const auto end = static_cast<std::size_t>(processing.GetTerminationIndex());
  std::size_t compared = 0, off = 0;
  for (std::size_t i = launch + 1; i <= end; i += 160) {
    const CXBPRecord& r = records[i];
    if (r.GetVoltage() == AlternateInvalidValue || r.GetDepth() < 5.0) continue;
    ++compared;
    if (std::fabs(r.GetDeceleration() - ScenarioDeceleration(r.GetDepth())) > 0.1 && ++off <= 3)
      ADD_FAILURE() << "at " << r.GetDepth() << " m the drop reads " << r.GetDeceleration() << " g, the scenario "
                    << ScenarioDeceleration(r.GetDepth()) << " g";
  }
  EXPECT_GT(compared, 2500u);
  EXPECT_EQ(off, 0u);
  bench.unit->DisableCommunication();
}

// The GUI thread held off while the unit's worker reads on: the worker fills the host ring, then drops whole
// blocks it has no room for. Each dropped block loses its 256 samples, and the drop is told of them as
// samples (its records), counts them, keeps them among its phases and shows them when it ends; the unit's
// log says the same number. The unit is on the test's clock, moved by whole FIFOs, so the blocks lost are
// known: the ring's 40 blocks, then the 24 after them.
TEST_F(XBPDropEndToEnd, SamplesOfBlocksTheHostRingHadNoRoomForAreToldToTheDrop) {
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  scenario.launch_delay_seconds = kLaunchDelay;
  SimulatedUnitBench bench;
  ZR40Timing::CScaleGuard patient(1, 5000);
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(0, 600));
  unitsim::UnitSimulator& sim = *bench.sim;
  constexpr std::uint64_t kFifo = 4096;  // samples the unit holds: 16 blocks
  constexpr std::uint64_t kRing = CXBPProbeDropTask::kRingSize * 256;
  constexpr std::uint64_t kLost = 24 * 256;
  CXBPProbeConfiguration probe;
  auto drop = StartDrop<CXBPProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  const CXBPProcessing& processing = drop->GetXBPProcessing();
  const auto launchSamples = static_cast<std::uint64_t>(kLaunchDelay * kRate);
  // The lost samples take their places in the drop with the first packet after them: until then the unit is
  // let run that much further ahead.
  std::uint64_t unplaced = 0;
  auto advance = [&](std::uint64_t upTo) {
    if (processing.GetRecordCount() > launchSamples + kRing) unplaced = 0;
    const std::uint64_t produced = sim.RecordCount();
    const std::uint64_t limit = std::min<std::uint64_t>(upTo, processing.GetRecordCount() + unplaced + 2048);
    if (produced < limit) sim.AdvanceClock(static_cast<double>(std::min<std::uint64_t>(limit - produced, 1024)) / kRate);
  };
  auto sent = [&] {
    int gaps = 0;
    return static_cast<std::uint64_t>(WrittenSamples(sim.Records(), gaps).size());
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        advance(launchSamples);
        return processing.GetRecordCount() >= launchSamples;
      },
      120000));
  ASSERT_TRUE(drop->StartDropManually());
  ASSERT_EQ(sent(), launchSamples);  // the drop holds every sample sent: the host ring is empty

  // The GUI thread stays away while the unit writes four whole FIFOs and the worker reads them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (std::uint64_t k = 1; k <= (kRing + kLost) / kFifo; ++k) {
    sim.AdvanceClock(static_cast<double>(kFifo) / kRate);
    while (sent() < launchSamples + k * kFifo && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(sent(), launchSamples + kRing + kLost);
  ASSERT_TRUE(zr40_test::WaitForTheWorkerToReadOn(sim, deadline)) << "the unit's worker stopped reading";
  unplaced = kLost;
  // The unit's log keeps only its newest lines on display: the overrun is read from it as the drop runs on.
  const std::string kOverrun = "host ring overrun: ";
  std::set<std::string> overrunLines;
  auto runOn = [&] {
    advance(std::numeric_limits<std::uint64_t>::max());
    for (const std::string& line : zr40_test::LogLines(bench.unit->GetLog()))
      if (line.find(kOverrun) != std::string::npos) overrunLines.insert(line);
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        runOn();
        return drop->GetState() == StateTerminated;
      },
      300000));
  ASSERT_TRUE(RunUntil([&] {
    runOn();
    return bench.unit->GetTaskMode() == CZR40Impl::IdleTaskActive;
  }));

  CProbeDropInformation& information = drop->GetInformation();
  EXPECT_EQ(information.GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_EQ(information.GetLostRecordCount(), kLost);
  std::uint64_t told = 0;
  for (const std::string& phase : ProbeLoadPhasesOf(information))
    if (phase.find(" lost between the unit and the drop") != std::string::npos) told += std::stoull(phase);
  EXPECT_EQ(told, kLost);
  EXPECT_EQ(GetTerminationText(information), "Probe drop terminated: probe has exceeded terminal depth");
  EXPECT_EQ(GetLostRecordsNoteOf(information), "6144 records lost between the unit and the drop");
  std::uint64_t logged = 0;
  for (const std::string& line : overrunLines) logged += std::stoull(line.substr(line.find(kOverrun) + kOverrun.size()));
  EXPECT_EQ(logged, kLost);

  // The drop holds the unit's samples up to the end of the ring, then records without a value in the places
  // of the lost ones, then those after the lost blocks, each at its own time.
  int gaps = 0;
  const std::vector<Written> written = WrittenSamples(sim.Records(), gaps);
  ASSERT_EQ(gaps, 0);
  const auto& records = processing.GetRecordList();
  ASSERT_GT(records.size(), launchSamples + kRing + kLost);
  ASSERT_GE(written.size(), records.size());
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const bool inGap = i >= launchSamples + kRing && i < launchSamples + kRing + kLost;
    mismatches += records[i].GetVoltage() == (inGap ? AlternateInvalidValue : written[i].value) ? 0 : 1;
  }
  EXPECT_EQ(mismatches, 0u);
  bench.unit->DisableCommunication();
}

// The unit stops answering mid-drop for longer than a break is bridged: the unit's task fails, and the drop
// hears of it and ends with the reason instead of waiting in its state for ever; every sample that came is kept.
// The silence starts once the drop holds its samples, not once the unit has written them: a host held off
// its cores lags the unit.
TEST_F(XBPDropEndToEnd, AFailedUnitTaskEndsTheDrop) {
  ZR40Timing::CScaleGuard shortTimeouts{1, 200};  // the unit's silence is to be noticed soon
  unitsim::Scenario scenario;
  scenario.profile = kProfile;
  SimulatedUnitBench bench;
  StartUnit(bench, scenario, zr40_test::SimulatedUnitOptions(4, 60));
  CXBPProbeConfiguration probe;
  auto drop = StartDrop<CXBPProbeDropAcquisition>(bench, probe);
  ASSERT_TRUE(drop);
  bool silenced = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!silenced && drop->GetXBPProcessing().GetRecordCount() >= 30000u) {
          bench.sim->AddFault(zr40_test::SilentUnit(3, 0, 100));
          silenced = true;
        }
        return drop->GetState() == StateTerminated;
      },
      60000));
  EXPECT_TRUE(silenced);
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
  EXPECT_FALSE(TerminationMessageOf(drop->GetInformation()).empty());
  EXPECT_GE(drop->GetXBPProcessing().GetRecordCount(), 30000u);
  bench.unit->DisableCommunication();
}

}  // namespace

}  // namespace xbp_drop_end_to_end_test
