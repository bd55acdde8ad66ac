#include "probes/xcp/probe_xcp_processing.h"

#include <vector>

#include <gtest/gtest.h>

#include "foundation/invalid_value.h"
#include "geomag/magnetic_field.h"
#include "probes/xcp/probe_xcp_configuration.h"

namespace {

// With a smoothing constant of 0.1 s the smoothed record follows the samples, so each sample decides alone.
class XCPProcessingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config.SetSmoothingTimeConstant(0.1));
    ASSERT_TRUE(field.SetCustomValues(27000.0, 1000.0, 40000.0));
  }
  static CXCPRawRecord Sample(std::int32_t index, double rotation, double fieldPower = 1e-3) {
    return CXCPRawRecord(index, {1e-3, fieldPower, fieldPower, 1500.0, rotation, rotation, 1e-6, 1e-2, 1e-9, 2e-9});
  }
  void Feed(int count, double rotation, double fieldPower = 1e-3) {
    for (int i = 0; i < count; ++i) processing.ProcessRecord(Sample(next++, rotation, fieldPower));
  }
  void ExpectPositionsAreIndexes() {
    for (std::uint32_t i = 0; i < processing.GetRecordCount(); ++i)
      ASSERT_EQ(processing.GetRecord(i).GetRecordIndex(), static_cast<std::int32_t>(i));
  }
  CXCPProbeConfigurationSea config;
  CMagneticField field;
  CXCPProcessing processing{config, field};
  std::int32_t next = 0;
};

TEST_F(XCPProcessingTest, LaunchIsConfirmedAfterFiftyTurningSamples) {
  Feed(10, 5.0);
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseAwaitingLaunch);
  Feed(49, 16.0);
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseVerifyingLaunch);
  EXPECT_EQ(processing.GetRecordCount(), 10u);  // 49 held
  Feed(1, 5.0);                                 // a false launch
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseAwaitingLaunch);
  EXPECT_EQ(processing.GetRecordCount(), 60u);
  Feed(50, 16.0);
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  EXPECT_EQ(processing.GetLaunchIndex(), 60);
  EXPECT_EQ(processing.GetRecord(60).GetDropIndex(), 0);
  EXPECT_EQ(processing.GetRecord(109).GetDropTime(), 4.9);
  EXPECT_FALSE(processing.GetRecord(59).HasDropIndex());
  ExpectPositionsAreIndexes();
}

TEST_F(XCPProcessingTest, SignalLossEndsAfter150SamplesWithoutBothFields) {
  Feed(50, 16.0);
  Feed(149, 16.0, 1e-7);  // E and H at -70 dB: below the -60 dB threshold
  Feed(1, 16.0);
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  Feed(149, 16.0, 1e-7);
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  Feed(1, 16.0, 1e-7);
  EXPECT_TRUE(processing.IsTerminated());
  EXPECT_TRUE(processing.IsEndedNoSignal());
  // The profile ends at the record before the 150th silent one, which is still kept after it.
  EXPECT_EQ(processing.GetTerminationIndex(), next - 2);
  EXPECT_EQ(processing.GetRecordCount(), static_cast<std::uint32_t>(next));
  Feed(5, 16.0);  // ignored
  EXPECT_EQ(processing.GetRecordCount(), static_cast<std::uint32_t>(next - 5));
}

// The profile ends at the last record above the terminal depth; the one that reached it is kept after it.
TEST_F(XCPProcessingTest, TerminalDepthEndsTheProfileAtTheRecordBeforeTheOneThatReachedIt) {
  ASSERT_TRUE(config.SetCustomTerminalDepth(50.0));  // 12.18 + 4.276 t - 0.00063 t^2 reaches 50 m at t ≈ 8.9 s
  Feed(200, 16.0);
  ASSERT_TRUE(processing.IsEndedAtTerminalDepth());
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_EQ(processing.GetRecordCount(), static_cast<std::uint32_t>(end + 2));
  EXPECT_LT(processing.GetRecord(end).GetDepth(), 50.0);
  EXPECT_GE(processing.GetRecord(end + 1).GetDepth(), 50.0);
  EXPECT_DOUBLE_EQ(processing.GetDropDuration(), processing.GetRecord(end).GetDropTime());
  // Ended at its last record from then on, the profile keeps where it ended.
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetTerminationIndex(), end);
  EXPECT_TRUE(processing.IsEndedAtLastRecord());
}

// A launch record already at the terminal depth ends the profile at itself: the record before it would leave
// a terminated profile with the index of one still open.
TEST_F(XCPProcessingTest, ALaunchRecordAtTheTerminalDepthEndsTheProfileThere) {
  ASSERT_TRUE(config.SetCustomTerminalDepth(10.0));  // the launch record lies at 12.18 m
  Feed(60, 16.0);
  ASSERT_TRUE(processing.IsEndedAtTerminalDepth());
  EXPECT_EQ(processing.GetTerminationIndex(), processing.GetLaunchIndex());
  EXPECT_EQ(processing.GetDropDuration(), 0.0);
}

// Records lost on their way hold their places: inside a launch's verification run they neither break it nor
// start it again (the launch stays where the probe began to turn), after the launch they get their own depth
// but no measurement and count neither as signal nor as its loss; a rebuild keeps them where they were.
TEST_F(XCPProcessingTest, LostRecordsKeepTheirPlacesThroughVerificationSignalLossAndRebuild) {
  Feed(10, 5.0);
  Feed(20, 16.0);
  processing.AddLostRecords(40);
  next += 40;
  ASSERT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  const CXCPRecord& lost = processing.GetRecord(69);
  EXPECT_TRUE(lost.IsLost());
  EXPECT_EQ(lost.GetDropIndex(), 59);
  EXPECT_FALSE(IsInvalidValue(lost.GetDepth()));
  EXPECT_TRUE(IsInvalidValue(lost.GetTemperature()));
  EXPECT_EQ(lost.GetRawRecord().GetSampleIndex(), -1);
  Feed(149, 16.0, 1e-7);
  processing.AddLostRecords(10);
  next += 10;
  EXPECT_EQ(processing.GetState(), CXCPProcessing::PhaseLaunched);
  Feed(1, 16.0, 1e-7);
  ASSERT_TRUE(processing.IsEndedNoSignal());
  EXPECT_EQ(processing.GetTerminationIndex(), next - 2);
  ExpectPositionsAreIndexes();

  std::vector<std::uint32_t> lostBefore;
  for (std::uint32_t i = 0; i < processing.GetRecordCount(); ++i)
    if (processing.GetRecord(i).IsLost()) lostBefore.push_back(i);
  ASSERT_EQ(lostBefore.size(), 50u);
  processing.Reprocess();
  std::vector<std::uint32_t> lostAfter;
  for (std::uint32_t i = 0; i < processing.GetRecordCount(); ++i)
    if (processing.GetRecord(i).IsLost()) lostAfter.push_back(i);
  EXPECT_EQ(lostAfter, lostBefore);
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  EXPECT_EQ(processing.GetTerminationIndex(), next - 2);
}

// The smoothing is per sample: a sample after lost records moves the smoothed record by one sample's share.
TEST_F(XCPProcessingTest, ASampleAfterLostRecordsTakesOneSamplesWeight) {
  ASSERT_TRUE(config.SetSmoothingTimeConstant(0.5));
  processing.ProcessRecord(Sample(0, 0.0));
  processing.AddLostRecords(2);
  processing.ProcessRecord(Sample(3, 0.0));
  ASSERT_EQ(processing.GetRecordCount(), 4u);
  EXPECT_DOUBLE_EQ(processing.GetRecord(0).GetSmoothedRecord().GetChannelPowerHField(), 2e-4);
  EXPECT_DOUBLE_EQ(processing.GetRecord(3).GetSmoothedRecord().GetChannelPowerHField(), 0.8 * 2e-4 + 0.2 * 1e-3);
}

TEST_F(XCPProcessingTest, EndingDuringVerificationKeepsTheHeldRecords) {
  Feed(5, 5.0);
  Feed(30, 16.0);
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetRecordCount(), 35u);
  EXPECT_EQ(processing.GetTerminationIndex(), 34);
  // Ended without a confirmed launch: the last record has no drop time, and neither has the drop.
  EXPECT_TRUE(IsInvalidValue(processing.GetDropDuration()));
  ExpectPositionsAreIndexes();
}

TEST_F(XCPProcessingTest, ChosenLaunchKeepsTheRecordsBeforeIt) {
  Feed(20, 5.0);
  Feed(60, 16.0);
  ASSERT_EQ(processing.GetLaunchIndex(), 20);
  processing.SetLaunchRecord(10);
  EXPECT_EQ(processing.GetRecordCount(), 80u);
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  EXPECT_FALSE(processing.GetRecord(9).HasDropIndex());
  EXPECT_EQ(processing.GetRecord(10).GetDropIndex(), 0);
  EXPECT_EQ(processing.GetRecord(30).GetDropTime(), 2.0);
  ExpectPositionsAreIndexes();
  processing.SetLaunchRecord(80);  // past the end: nothing changes
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  processing.ProcessNewRecords();  // a rebuild finds the launch from the samples again
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
  EXPECT_EQ(processing.GetRecordCount(), 80u);
}

}  // namespace
