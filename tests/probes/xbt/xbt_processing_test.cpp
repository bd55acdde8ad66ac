// The XBT processing pipeline: launch detection, lags, termination, reprocessing and stored drops.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/seawater.h"
#include "probes/xbt/probe_xbt_processing.h"
#include "xbt_test_support.h"

namespace xbt_processing_test {

namespace {

using xbt_test::ResistanceFor;
constexpr double kOpen = 1.0e6;  // an open loop: no valid sample

// A smooth profile that cools with every sample, warm at the surface.
double ProfileAt(std::size_t i) { return 22.0 - 0.01 * static_cast<double>(i); }

struct Feed {
  std::size_t invalid;  // samples before the probe is in the water
  std::size_t valid;
};

void RunFeeds(CXBTProcessing& p, const std::vector<Feed>& feeds) {
  std::size_t n = 0;
  for (const Feed& f : feeds) {
    for (std::size_t i = 0; i < f.invalid; ++i, ++n) p.AddSample(kOpen);
    for (std::size_t i = 0; i < f.valid; ++i, ++n) p.AddSample(ResistanceFor(ProfileAt(n)));
  }
}

TEST(XBTProcessing, LaunchIsFoundFromARunOfValidSamples) {
  struct Case {
    const char* name;
    std::vector<Feed> feeds;
    int state;
    int launchIndex;
    unsigned records;
    unsigned raw;
  };
  const std::vector<Case> cases = {
      {"first sample invalid", {{1, 0}}, 1, -1, 1, 1},
      {"first sample valid", {{0, 1}}, 2, -1, 0, 1},
      {"30 valid", {{0, 30}}, 2, -1, 0, 30},
      {"31 valid confirm, 21 records at once", {{0, 31}}, 3, 0, 21, 31},
      {"records trail the samples by 10", {{0, 51}}, 3, 0, 41, 51},
      {"after a break 30 suffice", {{3, 10}, {1, 30}}, 3, 14, 34, 44},
      {"after a break 29 do not", {{3, 10}, {1, 29}}, 2, -1, 14, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    CXBTProcessing p(&configuration);
    EXPECT_EQ(p.GetState(), 0);
    RunFeeds(p, c.feeds);
    EXPECT_EQ(p.GetState(), c.state);
    EXPECT_EQ(p.GetLaunchIndex(), c.launchIndex);
    EXPECT_EQ(p.GetRecordCount(), c.records);
    EXPECT_EQ(p.GetRawRecordCount(), c.raw);
    const auto& records = p.GetRecordContainer();
    for (std::size_t i = 0; i < records.size(); ++i) {
      ASSERT_EQ(records[i].GetAcquisitionIndex(), i);
      EXPECT_EQ(records[i].HasDropIndex(), c.launchIndex >= 0 && static_cast<int>(i) >= c.launchIndex);
    }
    p.TerminateAtLastRecord();
    EXPECT_EQ(p.GetState(), 4);
    // Every sample reaches the records at the end, also those of a run still being verified.
    ASSERT_EQ(p.GetRecordCount(), p.GetRawRecordCount());
    EXPECT_EQ(p.GetRecordContainer().back().GetAcquisitionIndex(), c.raw - 1);
    p.GetDropDuration();
  }
}

TEST(XBTProcessing, TerminationAtTheTerminalDepthAndByCall) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTRecord at(7000.0);
  at.SetDropIndex(200, configuration);
  configuration.SetCustomTerminalDepth(at.GetDepth());  // exactly the depth of drop index 200
  CXBTProcessing p(&configuration);
  RunFeeds(p, {{5, 400}});
  EXPECT_EQ(p.GetState(), 4);
  EXPECT_EQ(p.GetTerminationIndex(), 205);
  EXPECT_EQ(p.GetRawRecordCount(), 206u);
  EXPECT_EQ(p.GetRecordCount(), 206u);
  EXPECT_NEAR(p.GetDropDuration(), 20.0, 1e-12);
  const std::vector<CXBTRecord> before(p.GetRecordContainer().begin(), p.GetRecordContainer().end());
  p.AddSample(7000.0);
  p.TerminateAtLastRecord();
  EXPECT_EQ(std::vector<CXBTRecord>(p.GetRecordContainer().begin(), p.GetRecordContainer().end()), before);

  configuration.SetCustomTerminalDepth(kNoTerminationDepth);
  CXBTProcessing endless(&configuration);
  RunFeeds(endless, {{0, 20000}});
  EXPECT_EQ(endless.GetState(), 3);

  CXBTProcessing empty(&configuration);
  empty.TerminateAtLastRecord();
  EXPECT_EQ(empty.GetState(), 0);
  EXPECT_EQ(empty.GetDropDuration(), 0.0);

  CXBTProcessing waiting(&configuration);
  RunFeeds(waiting, {{4, 0}});
  waiting.TerminateAtLastRecord();
  EXPECT_EQ(waiting.GetState(), 4);
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(waiting.GetDropDuration()));
}

// Custom coefficients give the custom depth, which sound velocity and density take; the profile still ends
// where the standard equation reaches the terminal depth.
TEST(XBTProcessing, ACustomFallRateMovesNeitherTheDepthNorTheEnd) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTRecord at(7000.0);
  at.SetDropIndex(200, configuration);
  configuration.SetCustomTerminalDepth(at.GetDepth());
  ASSERT_TRUE(configuration.SetCustomFallRateCoefficients(0.0, 2.0 * configuration.GetStandardCoefficientB(),
                                                          configuration.GetStandardCoefficientC()));
  configuration.SetSalinity(35.0);
  CXBTProcessing p(&configuration);
  RunFeeds(p, {{5, 400}});
  EXPECT_EQ(p.GetTerminationIndex(), 205);
  const CXBTRecord& r = p.GetRecordContainer()[105];  // drop index 100, ten seconds
  const double t = 10.0;
  EXPECT_NEAR(r.GetDepth(), 6.472 * t - 0.00216 * t * t, 1e-9);
  EXPECT_NEAR(r.GetDepthCustom(), 12.944 * t - 0.00216 * t * t, 1e-9);
  ASSERT_FALSE(CXBTRecord::IsInvalidValue(r.GetTemperatureNoiseReduced()));
  EXPECT_EQ(r.GetSoundVelocity(), ComputeSoundVelocityChenMillero(r.GetTemperatureNoiseReduced(), r.GetDepthCustom(), 35.0));
  EXPECT_EQ(r.GetDensity(), ComputeDensityEOS80(r.GetTemperatureNoiseReduced(), r.GetDepthCustom(), 35.0));
}

// Noise reduction against the running median: a spike is left out, its neighbours pass, and the mean
// around it holds only the others.
// The processing reads its settings when a pass starts: settings given to the configuration after the
// processing was made, before its first sample (a drop configured before it starts), reach every record.
TEST(XBTProcessing, SettingsGivenBeforeTheFirstSampleCount) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTProcessing p(&configuration);
  CXBTRecord at(7000.0);
  at.SetDropIndex(200, configuration);
  configuration.SetCustomTerminalDepth(at.GetDepth());
  configuration.SetSalinity(35.0);
  configuration.SetTemperatureCalibrationB(15.0);
  configuration.SetResistanceCalibrationB(7870.0);
  RunFeeds(p, {{5, 400}});
  EXPECT_EQ(p.GetTerminationIndex(), 205);
  const CXBTRecord& r = p.GetRecordContainer()[100];
  EXPECT_EQ(r.GetSalinity(), 35.0);
  EXPECT_FALSE(CXBTRecord::IsInvalidValue(r.GetTemperatureCal()));
}

// Each record is computed with the configuration as it stands when the record is computed: a salinity set
// during a pass reaches the records computed after it, and the records before keep theirs.
TEST(XBTProcessing, RecordsReadTheConfigurationAsItStands) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTProcessing p(&configuration);
  RunFeeds(p, {{5, 100}});
  ASSERT_TRUE(configuration.SetSalinity(35.0));
  RunFeeds(p, {{0, 100}});
  const auto& records = p.GetRecordContainer();
  ASSERT_GT(records.size(), 150u);
  EXPECT_EQ(records[60].GetSalinity(), 30.0);
  EXPECT_EQ(records[150].GetSalinity(), 35.0);
}

TEST(XBTProcessing, ASpikeIsLeftOutOfTheNoiseReducedAndAveragedProfile) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTProcessing p(&configuration);
  const std::size_t spike = 100;
  for (std::size_t i = 0; i < 200; ++i) p.AddSample(ResistanceFor(i == spike ? 30.0 : 10.0));
  p.TerminateAtLastRecord();
  const auto& r = p.GetRecordContainer();
  EXPECT_NEAR(r[spike].GetTemperature(), 30.0, 1e-9);
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(r[spike].GetTemperatureNoiseReduced()));
  for (std::size_t i = 1; i < 200; ++i) {
    if (i == spike) continue;
    SCOPED_TRACE(i);
    EXPECT_NEAR(r[i].GetTemperatureNoiseReduced(), 10.0, 1e-9);
    EXPECT_NEAR(r[i].GetTemperatureAveraged(), 10.0, 1e-9);
    EXPECT_FALSE(CXBTRecord::IsInvalidValue(r[i].GetSoundVelocity()));
    EXPECT_EQ(r[i].GetSalinity(), 30.0);
  }
}

// Reprocessing without a change gives the very same records: every filter starts empty at every pass, so
// the end of a profile does not leak into its beginning.
TEST(XBTProcessing, ReprocessingReproducesTheRecords) {
  struct Case {
    const char* name;
    std::vector<Feed> feeds;
    bool terminate;
  };
  const std::vector<Case> cases = {
      {"terminated drop", {{20, 2000}}, true},
      {"drop in progress", {{20, 600}}, false},
      {"launch being verified", {{7, 12}}, false},
      {"broken runs", {{3, 10}, {2, 40}, {1, 300}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    CXBTProcessing p(&configuration);
    RunFeeds(p, c.feeds);
    if (c.terminate) p.TerminateAtLastRecord();
    const unsigned raw = p.GetRawRecordCount();
    const std::vector<CXBTRecord> before(p.GetRecordContainer().begin(), p.GetRecordContainer().end());
    p.Reprocess();
    EXPECT_EQ(p.GetRawRecordCount(), raw);
    EXPECT_EQ(p.GetState() == 4, c.terminate);
    if (c.terminate) {
      EXPECT_EQ(std::vector<CXBTRecord>(p.GetRecordContainer().begin(), p.GetRecordContainer().end()), before);
    }
    p.TerminateAtLastRecord();
    EXPECT_EQ(p.GetRecordCount(), raw);
  }
  // A changed setting reaches every record; moving the launch renumbers the drop from there.
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  CXBTProcessing p(&configuration);
  RunFeeds(p, {{10, 500}});
  p.TerminateAtLastRecord();
  configuration.SetSalinity(35.0);
  p.Reprocess();
  EXPECT_EQ(p.GetRecordContainer()[300].GetSalinity(), 35.0);
  const double keptBefore = p.GetRecordContainer()[49].GetTemperatureNoiseReduced();
  ASSERT_FALSE(CXBTRecord::IsInvalidValue(keptBefore));
  p.SetLaunchRecord(50);
  EXPECT_EQ(p.GetLaunchIndex(), 50);
  EXPECT_TRUE(p.GetRecordContainer()[50].HasDropIndex());
  EXPECT_EQ(p.GetRecordContainer()[50].GetDropTime(), 0.0);
  EXPECT_FALSE(p.GetRecordContainer()[49].HasDropIndex());
  EXPECT_EQ(p.GetRecordContainer()[60].GetDropTime(), 1.0);
  // A record before the new launch is in the air again, with what the noise reduction kept of it.
  const CXBTRecord& air = p.GetRecordContainer()[49];
  EXPECT_FALSE(air.HasDropIndex());
  EXPECT_EQ(air.GetAcquisitionTime(), 4.9);
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(air.GetDropTime()));
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(air.GetDepthCustom()));
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(air.GetSoundVelocity()));
  EXPECT_EQ(air.GetTemperatureNoiseReduced(), keptBefore);
  EXPECT_EQ(p.GetRecordCount(), 510u);
  p.SetLaunchRecord(510);
  EXPECT_EQ(p.GetLaunchIndex(), 50);
}

// A stored drop is rebuilt as it was stored: never cut at the terminal depth, and a drop without
// resistances keeps its temperatures, also when it is processed anew.
TEST(XBTProcessing, StoredDropsAreRebuiltWhole) {
  CProbeDropFile::CProgressDisplay progress;
  struct Case {
    const char* name;
    bool resistances;
    bool feet;
  };
  const Case cases[] = {{"resistances", true, false}, {"temperatures", false, false}, {"°F", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::T10);  // ends at 200 m, after about 34 s
    xbt_test::CFakeDropFile file;
    file.feet = c.feet;
    const std::size_t n = 1000;  // 100 s, about 600 m
    for (std::size_t i = 0; i < n; ++i) {
      const double t = ProfileAt(i);
      if (c.resistances) {
        file.resistances.push_back(i < 40 ? kOpen : ResistanceFor(t));
      } else {
        file.temperatures.push_back(c.feet ? t / 0.555556 + 32.0 : t);
      }
    }
    CXBTProcessing p(&configuration);
    file.SetProgressDisplay(progress);
    p.LoadFromDropFile(file);
    EXPECT_EQ(p.GetState(), 4);
    ASSERT_EQ(p.GetRecordCount(), n);
    EXPECT_GT(p.GetRecordContainer().back().GetDepth(), 500.0);
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      ASSERT_EQ(p.GetRecordCount(), n);
      for (std::size_t i = 100; i < n; i += 97) {
        EXPECT_NEAR(p.GetRecordContainer()[i].GetTemperature(), ProfileAt(i), 1e-5);
        // The window of ten holds one more sample after a record than before it: half a step deeper.
        EXPECT_NEAR(p.GetRecordContainer()[i].GetTemperatureAveraged(), ProfileAt(i) - 0.005, 1e-5);
      }
      if (!c.resistances) {
        EXPECT_NEAR(p.GetRecordContainer()[25].GetDropTime(), 2.5, 1e-12);
      }
      p.Reprocess();
    }
  }
}

// A stored drop of a few seconds is too short for the launch check to confirm its launch: the launch is the
// file's first stored depth, so the drop opens with depths and temperatures.
TEST(XBTProcessing, AShortStoredDropOpensAtItsStoredLaunch) {
  CProbeDropFile::CProgressDisplay progress;
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  xbt_test::CFakeDropFile file;
  constexpr std::size_t launch = 6, n = 30;
  for (std::size_t i = 0; i < n; ++i) {
    file.resistances.push_back(i < launch ? kOpen : ResistanceFor(ProfileAt(i)));
    file.depths.push_back(i < launch ? InvalidValue : 0.65 * static_cast<double>(i - launch));
  }
  CXBTProcessing p(&configuration);
  file.SetProgressDisplay(progress);
  p.LoadFromDropFile(file);
  ASSERT_EQ(p.GetRecordCount(), n);
  EXPECT_EQ(p.GetLaunchIndex(), static_cast<std::int32_t>(launch));
  for (std::size_t i = launch; i < n; ++i) {
    const CXBTRecord& r = p.GetRecordContainer()[i];
    EXPECT_FALSE(CXBTRecord::IsInvalidValue(r.GetDepth())) << i;
    EXPECT_NEAR(r.GetTemperature(), ProfileAt(i), 1e-5) << i;
  }
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(p.GetRecordContainer()[launch - 1].GetDepth()));
}

// A drop processed anew after its terminal depth changed keeps every record with its values; only the end of
// the profile moves, to the first record at the new depth, and back to the last record when the new depth
// lies beyond the drop.
TEST(XBTProcessing, ANewTerminalDepthMovesOnlyTheTermination) {
  CProbeDropFile::CProgressDisplay progress;
  enum Source { Live, StoredResistances, StoredTemperatures };
  const std::pair<const char*, Source> cases[] = {
      {"processed drop", Live}, {"stored resistances", StoredResistances}, {"stored temperatures", StoredTemperatures}};
  for (const auto& [name, source] : cases) {
    SCOPED_TRACE(name);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);  // 760 m: deeper than the drop
    CXBTProcessing p(&configuration);
    xbt_test::CFakeDropFile file;
    for (std::size_t i = 0; i < 1005; ++i) {
      if (source == StoredTemperatures)
        file.temperatures.push_back(ProfileAt(i));
      else
        file.resistances.push_back(i < 5 ? kOpen : ResistanceFor(ProfileAt(i)));
    }
    if (source == Live) {
      RunFeeds(p, {{5, 1000}});
      p.TerminateAtLastRecord();
    } else {
      file.SetProgressDisplay(progress);
      p.LoadFromDropFile(file);
    }
    const std::vector<CXBTRecord> before(p.GetRecordContainer().begin(), p.GetRecordContainer().end());
    ASSERT_EQ(before.size(), 1005u);
    ASSERT_EQ(p.GetTerminationIndex(), 1004);
    ASSERT_LT(before.back().GetDepth(), 760.0);

    configuration.SetCustomTerminalDepth(300.0);
    p.Reprocess();
    ASSERT_EQ(p.GetRecordCount(), 1005u);
    std::int32_t expected = -1;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const CXBTRecord& r = p.GetRecordContainer()[i];
      EXPECT_EQ(r.GetTemperature(), before[i].GetTemperature()) << i;
      EXPECT_EQ(r.GetDepth(), before[i].GetDepth()) << i;
      if (expected == -1 && r.GetDepth() >= 300.0 && !CXBTRecord::IsInvalidValue(r.GetDepth()))
        expected = static_cast<std::int32_t>(i);
    }
    ASSERT_GT(expected, 0);
    EXPECT_EQ(p.GetTerminationIndex(), expected);
    EXPECT_EQ(p.GetState(), 4);
    EXPECT_EQ(p.GetDropDuration(), p.GetRecordContainer()[static_cast<std::size_t>(expected)].GetDropTime());

    configuration.SetCustomTerminalDepth(1000.0);
    p.Reprocess();
    EXPECT_EQ(p.GetRecordCount(), 1005u);
    EXPECT_EQ(p.GetTerminationIndex(), 1004);
    EXPECT_EQ(p.GetRecordContainer().back().GetTemperature(), before.back().GetTemperature());
  }
}

}  // namespace

}  // namespace xbt_processing_test
