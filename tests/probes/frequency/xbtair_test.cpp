// The air-launched XBT: the frequency polynomial and band, depth equations, processing (launch, filters,
// terminal depth, processing anew), stored drops, configuration, columns and attributes.
#include <cmath>
#include <concepts>
#include <type_traits>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/seawater.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xbtair/probe_xbtair_record_wrappers.h"

// Every air-launched XBT column shares the family base.
static_assert(std::is_base_of_v<VerudUvizez::XBTAir::Wrappers::CXBTAir, VerudUvizez::XBTAir::Wrappers::CDepth> &&
              std::is_base_of_v<VerudUvizez::XBTAir::Wrappers::CXBTAir,
                                VerudUvizez::XBTAir::Wrappers::CTemperature>);

namespace {

using frequency_test::AXBTFrequencyFor;
using frequency_test::CFakeFrequencyDropFile;

// Both ends of the band count as inside it: 1300 and 2700 Hz give a temperature, 1299.99 and
// 2700.01 Hz give none, and neither does a missing frequency.
TEST(XBTAirRecord, TemperatureFromFrequencyInsideTheBandOnly) {
  CXBTAirProbeConfiguration c;
  struct Case {
    double frequency;
    double temperature;  // the invalid value: none
  } cases[] = {{1300.0, -4.5789},         {2000.0, 15.5830},          {2700.0, 35.2610},
               {1299.99, InvalidValue},   {2700.01, InvalidValue},    {4294967295.0, InvalidValue},
               {InvalidValue, InvalidValue}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frequency);
    CXBTAirRecord r{CFrequencyRawRecord(k.frequency)};
    r.ComputeTemperature(c);
    // One expectation serves both answers, so the window test and the temperature computation have
    // to agree on where the band ends.
    EXPECT_EQ(r.IsFrequencyInWindow(c), !IsInvalidValue(k.temperature));
    if (IsInvalidValue(k.temperature)) {
      EXPECT_TRUE(IsInvalidValue(r.GetTemperature()));
    } else {
      EXPECT_NEAR(r.GetTemperature(), k.temperature, 0.00005);
    }
  }
}

TEST(XBTAirRecord, DepthsSoundVelocityDensityAndTheNoiseTest) {
  CXBTAirProbeConfiguration c;
  CXBTAirRecord r{CFrequencyRawRecord(2000.0)};
  r.ComputeTemperature(c);
  // Index 100 is 10 s at ten records a second, so the standard equation gives 1.6103 * 10 -
  // 0.000163 * 100 = 16.0867 m. With no custom coefficients set yet, both depths are this one.
  r.SetDropIndex(100, c);
  EXPECT_NEAR(r.GetDepth(), 16.0867, 1e-9);
  EXPECT_NEAR(r.GetDepthCustom(), 16.0867, 1e-9);
  EXPECT_FALSE(IsInvalidValue(r.GetSoundVelocity()));
  // Custom coefficients give the custom depth, which sound velocity and density take; the depth stays the
  // standard equation's and the terminal test reads it.
  ASSERT_TRUE(c.SetCustomCoefficientB(2.0));
  // The depths are worked out from the configuration handed in here, so the index is set again for
  // the new coefficient to reach them: 2.0 * 10 - 0.0163 = 19.9837 m for the custom depth.
  r.SetDropIndex(100, c);
  EXPECT_NEAR(r.GetDepth(), 16.0867, 1e-9);
  EXPECT_NEAR(r.GetDepthCustom(), 19.9837, 1e-9);
  EXPECT_EQ(r.GetSoundVelocity(),
            ComputeSoundVelocityChenMillero(r.GetTemperature(), r.GetDepthCustom(), c.GetSalinity()));
  // 17 m lies between the two depths, 16.0867 and 19.9837, so the answer shows which one is
  // tested: the custom depth would already have reached it.
  ASSERT_TRUE(c.SetCustomTerminalDepth(17.0));
  EXPECT_FALSE(r.ReachedTerminalDepth(c));
  ASSERT_TRUE(c.SetCustomTerminalDepth(16.0));
  EXPECT_TRUE(r.ReachedTerminalDepth(c));
  // A temperature beyond 0.2 from the median fails; its sound velocity stays the first one, no density.
  const double first = r.GetSoundVelocity();
  // The argument is the reference to compare with, not a temperature to store. The derived values
  // are computed after the test because they depend on its outcome.
  r.AcceptTemperature(r.GetTemperature() + 0.21, c);
  r.ComputeDerivedValues(c);
  EXPECT_TRUE(IsInvalidValue(r.GetTemperatureNoiseReduced()));
  EXPECT_EQ(r.GetSoundVelocity(), first);
  EXPECT_TRUE(IsInvalidValue(r.GetDensity()));
  EXPECT_TRUE(IsInvalidValue(r.GetSalinity()));
  // Accepting again replaces the earlier refusal. The noise-reduced value is then the record's own
  // temperature, not the reference 0.19 above it.
  r.AcceptTemperature(r.GetTemperature() + 0.19, c);
  r.ComputeDerivedValues(c);
  EXPECT_EQ(r.GetTemperatureNoiseReduced(), r.GetTemperature());
  // The configuration's salinity was never set here, so 30 is its default. It reaches the record
  // only once a temperature has been accepted.
  EXPECT_EQ(r.GetSalinity(), 30.0);
  EXPECT_EQ(r.GetSalinityAveraged(), 30.0);
  EXPECT_GT(r.GetDensity(), 1000.0);
}

// The two depths each follow their own coefficients: Depth the standard fall rate, never the operator's
// custom one, DepthCustom the resolved one; none before the launch; a stored row's depth is both. The record
// carries no third depth by an IGOSS set.
template <class Record>
concept HasIGOSSDepth = requires(const Record& r) { r.GetDepthIGOSS(); };
// Checked while compiling: a GetDepthIGOSS() callable on a const record would stop the build here,
// before any test runs.
static_assert(!HasIGOSSDepth<CXBTAirRecord>);

TEST(XBTAirRecord, TheDepthsByTheirOwnCoefficients) {
  CXBTAirProbeConfiguration c;
  CXBTAirRecord r{CFrequencyRawRecord(2000.0)};
  EXPECT_TRUE(IsInvalidValue(r.GetDepth()));
  EXPECT_TRUE(IsInvalidValue(r.GetDepthCustom()));
  ASSERT_TRUE(c.SetCustomCoefficientB(2.0));
  // One record takes the three indices in turn, and each call replaces the depths of the one
  // before. They stand for 0, 10 and 500 s; at 500 s the depths are 764.4 and 959.25 m.
  for (std::uint32_t n : {0u, 100u, 5000u}) {
    SCOPED_TRACE(n);
    r.SetDropIndex(n, c);
    const double t = n / 10.0;
    EXPECT_NEAR(r.GetDepth(), 1.6103 * t - 0.000163 * t * t, 1e-9);
    EXPECT_NEAR(r.GetDepthCustom(), 2.0 * t - 0.000163 * t * t, 1e-9);
  }
  // Compared after the loop, with the record at index 5000, because at index 0 both equations give
  // 0 m and could not be told apart.
  EXPECT_NE(r.GetDepth(), r.GetDepthCustom());
  CXBTAirRecord stored;
  stored.SetFromStoredValues(7, 3, 42.5, 1500.0, 10.0, 1450.0, c);
  EXPECT_EQ(stored.GetDepth(), 42.5);
  EXPECT_EQ(stored.GetDepthCustom(), 42.5);
  // The same record is filled a second time, so a refused depth must also clear the 42.5 m left by
  // the first call.
  stored.SetFromStoredValues(7, 3, -1.0, 1500.0, 10.0, 1450.0, c);
  EXPECT_TRUE(IsInvalidValue(stored.GetDepth()));
  EXPECT_TRUE(IsInvalidValue(stored.GetDepthCustom()));
}

// The noise test asks only for a temperature and a depth: the reference is compared as it comes, so the
// missing value (a tiny number) passes exactly the temperatures within the threshold of 0 °C.
TEST(XBTAirRecord, TheNoiseTestComparesAnyReference) {
  // The difference may be up to about 0.2 either way: 15.0 against 15.15 passes, against 15.25
  // fails. Against the missing value the difference is practically the temperature itself, so 0.1
  // passes and 15.0 does not.
  CXBTAirProbeConfiguration c;
  struct Case {
    double celsius, reference;
    bool accepted;
  } cases[] = {{0.1, InvalidValue, true}, {-0.1, InvalidValue, true}, {15.0, InvalidValue, false},
               {15.0, 15.15, true}, {15.0, 15.25, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.celsius << " against " << k.reference);
    CXBTAirRecord r;
    r.SetFromStoredValues(7, 3, 10.0, 1500.0, k.celsius, 1450.0, c);
    // Makes sure the stored temperature was taken, so that a refusal below can come only from the
    // comparison and not from a missing temperature.
    ASSERT_FALSE(IsInvalidValue(r.GetTemperature()));
    r.AcceptTemperature(k.reference, c);
    EXPECT_EQ(!IsInvalidValue(r.GetTemperatureNoiseReduced()), k.accepted);
  }
}

// The limits themselves are accepted: depth up to 100000, temperature from -5 to 100, sound
// velocity from 0 to 3200. The second case steps just past a limit in each column.
TEST(XBTAirRecord, StoredValuesOutsideTheirRangesAreDropped) {
  CXBTAirProbeConfiguration c;
  struct Case {
    double depth, temperature, velocity;
    bool depthTaken, temperatureTaken, velocityTaken;
  } cases[] = {{100000.0, -5.0, 3200.0, true, true, true}, {100000.1, -5.1, 3200.5, false, false, false},
               {0.0, 100.0, 0.0, true, true, true}};
  for (const Case& k : cases) {
    CXBTAirRecord r;
    r.SetFromStoredValues(7, 3, k.depth, 1500.0, k.temperature, k.velocity, c);
    // The drop index stands or falls with the depth: a row whose depth is refused also loses its
    // place in the drop.
    EXPECT_EQ(r.HasDropIndex(), k.depthTaken);
    EXPECT_EQ(!IsInvalidValue(r.GetDepth()), k.depthTaken);
    EXPECT_EQ(!IsInvalidValue(r.GetTemperature()), k.temperatureTaken);
    // In the last case a velocity of 0 is a value in range and must not be taken for a missing
    // one.
    EXPECT_EQ(!IsInvalidValue(r.GetSoundVelocity()), k.velocityTaken);
    // The first argument, 7, is the record's place in the file; at ten records a second that is
    // 0.7 s. It holds even when the row's other values are refused.
    EXPECT_DOUBLE_EQ(r.GetAcquisitionTime(), 0.7);
  }
}

TEST(XBTAirConfiguration, IdentityAndClone) {
  CXBTAirProbeConfiguration c;
  EXPECT_EQ(c.GetTypeName(), "AXBT Air-launched");
  EXPECT_EQ(c.GetPartNumberText(), "AN/SSQ-36");
  EXPECT_EQ(c.GetProbeDescription(), "AXBT Air-launched");  // the name with part number is the long name alone
  EXPECT_EQ(c.GetShortProbeName(), "AXBT");
  EXPECT_EQ(c.GetFileNamePrefix(), "AB_");
  EXPECT_EQ(c.GetProbeFileExtension(), ".probe_xbtair");
  EXPECT_EQ(c.GetPartNumber(), "AN/SSQ-36");
  EXPECT_EQ(c.GetTerminalDepth(), 800.0);
  EXPECT_EQ(c.GetProbeTypeId(), 121);
  // Custom coefficients are kept beside the standard and IGOSS ones, which must still answer
  // 1.6103 afterwards. The 2.0 is looked for again after the stream has been read.
  ASSERT_TRUE(c.SetCustomFallRateCoefficients(0.0, 2.0, -0.0001));
  EXPECT_EQ(c.GetStandardCoefficientB(), 1.6103);
  EXPECT_EQ(c.GetIGOSSCoefficientB(), 1.6103);
  // The polynomial's a0 to a3 answer the thermistor getters, a4 and a5 their own.
  const double polynomial[6] = {c.GetThermistorCoefficientA(), c.GetThermistorCoefficientB(),
                                c.GetThermistorCoefficientC(), c.GetThermistorCoefficientD(),
                                c.GetConversionCoefficientE(),  c.GetConversionCoefficientF()};
  // AXBTFrequencyFor carries the same six numbers, so a change of the polynomial has to be made in
  // both places; otherwise the frequencies it gives no longer match the temperatures the tests
  // expect.
  const double expected[6] = {-126.662, 0.219954, -0.000170596, 7.70534e-08, -1.79581e-11, 1.73823e-15};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(polynomial[k], expected[k]) << k;
  ASSERT_TRUE(c.SetCustomTerminalDepth(650.0));
  ASSERT_TRUE(c.SetSalinity(35.0));
  ASSERT_TRUE(c.SetAveragingWindow(5));
  std::stringstream stream;
  // The clone is written rather than the original, so a setting lost in cloning shows up just as
  // one lost in writing or reading.
  c.CloneXBTAir()->WriteTo(stream);
  // A fresh configuration still has its defaults, such as 800 m and salinity 30, so the changed
  // values found below can only have come from the stream.
  CXBTAirProbeConfiguration read;
  read.ReadFrom(stream);
  EXPECT_EQ(read.GetTerminalDepth(), 650.0);
  EXPECT_EQ(read.GetFallRateCoefficientB(), 2.0);
  EXPECT_EQ(read.GetSalinity(), 35.0);
  EXPECT_EQ(read.GetAveragingWindow(), 5u);
  EXPECT_EQ(read.GetSampleRate(), 10.0);
}

// The configuration is declared first because members are built in that order and the processing
// takes it at construction. The processing goes on reading this same object, so a test can change
// a setting here and then call Reprocess().
struct XBTAirProcessingTest : ::testing::Test {
  CXBTAirProbeConfiguration configuration;
  CXBTAirProcessing processing{configuration};
  void Add(double frequency, int count = 1) {
    for (int i = 0; i < count; ++i) processing.AddRawRecord(CFrequencyRawRecord(frequency));
  }
  const std::deque<CXBTAirRecord>& Records() const { return processing.GetRecordQueue(); }
};

// Three records below the band take indices 0 to 2, so the first one at 1300 Hz, the band's lower
// edge, is the launch at index 3. The launch is known at once, while the processed records come
// out eight behind the raw ones.
TEST_F(XBTAirProcessingTest, LaunchAtTheFirstInBandRecordAndTheQueuesLag) {
  Add(1000.0, 3);
  EXPECT_EQ(processing.GetState(), CProbeDropProcessing::PhaseAwaitingLaunch);
  Add(1300.0);
  EXPECT_EQ(processing.GetLaunchIndex(), 3);
  EXPECT_TRUE(processing.HasLaunched());
  Add(1300.0, 4);
  // Eight raw records are in and none has come out yet; the next one releases the first.
  EXPECT_EQ(processing.GetRecordCount(), 0u);
  Add(1300.0);  // the ninth
  EXPECT_EQ(processing.GetRecordCount(), 1u);
  processing.TerminateAtLastRecord();
  // Terminating releases the eight records still held back, so a test that needs the whole profile
  // terminates before it reads the queue.
  EXPECT_EQ(processing.GetRecordCount(), 9u);
  EXPECT_TRUE(processing.IsTerminated());
  EXPECT_TRUE(processing.HasLaunched());
  // Records from before the launch stay in the queue but have no drop index; counting starts at 0
  // with the launch record.
  EXPECT_FALSE(Records()[2].HasDropIndex());
  EXPECT_EQ(Records()[3].GetDropIndex(), 0u);
  processing.Clear();
  EXPECT_FALSE(processing.HasLaunched());
  // Twenty records are well past the lag of eight, so the missing launch is due to the frequency
  // and not to records still waiting. An index of -1 means no launch.
  Add(4294967295.0, 20);
  EXPECT_EQ(processing.GetLaunchIndex(), -1);
}

// The probe stops sending (its frequency leaves the band) at about 250 m: the records without a temperature
// stay in the profile, which ends at the record that reaches the terminal depth.
TEST_F(XBTAirProcessingTest, RecordsWithoutTemperatureStayInTheProfileToTheTerminalDepth) {
  // 1600 records last 160 s, which brings the probe to about 253 m. The 4000 that follow reach 560
  // s, beyond the 524.7 s at which 800 m is passed.
  Add(AXBTFrequencyFor(12.0), 1600);
  Add(0.0, 4000);
  ASSERT_TRUE(processing.IsTerminated());
  const std::int32_t end = processing.GetTerminationIndex();
  // Index 1599 is the last record with a temperature; an end after it shows that losing the signal
  // does not terminate the drop.
  ASSERT_GT(end, 1599);
  ASSERT_EQ(Records().size(), static_cast<std::size_t>(end) + 1);
  EXPECT_GE(Records()[end].GetDepth(), 800.0);
  EXPECT_LT(Records()[end - 1].GetDepth(), 800.0);
  EXPECT_TRUE(IsInvalidValue(Records()[end].GetTemperature()));
  EXPECT_FALSE(IsInvalidValue(Records()[1599].GetTemperature()));
}

// 800 m is reached at about 524.7 s; a rebuild after the terminal depth was raised keeps every record.
TEST_F(XBTAirProcessingTest, TerminalDepthAndAShallowerOneOnRebuild) {
  const double f = AXBTFrequencyFor(12.0);
  EXPECT_FALSE(processing.IsAtTerminalDepth());
  Add(f, 100);
  EXPECT_FALSE(processing.IsAtTerminalDepth());
  // 6000 records in all would last 600 s, but the drop ends at index 5247: 799.9 m at 524.6 s,
  // 800.05 m at 524.7 s.
  Add(f, 5900);
  ASSERT_TRUE(processing.IsTerminated());
  EXPECT_TRUE(processing.IsAtTerminalDepth());
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_NEAR(Records()[end].GetDropTime(), 524.7, 0.1);
  EXPECT_GE(Records()[end].GetDepth(), 800.0);
  EXPECT_LT(Records()[end - 1].GetDepth(), 800.0);
  // Raw records that arrive after the termination are not kept, so 5248 remain of the 6000 sent.
  EXPECT_EQ(processing.GetRawRecordCount(), static_cast<std::uint32_t>(end + 1));
  EXPECT_NEAR(Records()[100].GetTemperature(), 12.0, 1e-6);
  EXPECT_NEAR(Records()[100].GetTemperatureAveraged(), 12.0, 1e-6);
  EXPECT_FALSE(IsInvalidValue(Records()[100].GetDensityAveraged()));

  const std::uint32_t count = processing.GetRecordCount();
  // 300 m is passed at 190.0 s, so the rebuild moves the termination index from 5247 to 1900. The
  // records behind it stay in the queue with their temperatures and depths.
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(300.0));
  processing.Reprocess();
  EXPECT_EQ(processing.GetRecordCount(), count);
  EXPECT_TRUE(processing.IsTerminated());
  const std::int32_t shallower = processing.GetTerminationIndex();
  EXPECT_GE(Records()[shallower].GetDepth(), 300.0);
  EXPECT_LT(Records()[shallower - 1].GetDepth(), 300.0);
  EXPECT_NEAR(Records().back().GetTemperature(), 12.0, 1e-6);
  EXPECT_FALSE(IsInvalidValue(Records().back().GetDepth()));
}

// The operator's launch record holds even when earlier records lie in the band.
TEST_F(XBTAirProcessingTest, AChosenLaunchRecordIsNotOverriddenByEarlierInBandRecords) {
  Add(2000.0, 40);
  // Brings all 40 records into the queue, which would otherwise lag behind, so that the indices
  // below can be read.
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  processing.SetLaunchRecord(12);
  EXPECT_EQ(processing.GetLaunchIndex(), 12);
  EXPECT_FALSE(Records()[0].HasDropIndex());
  EXPECT_EQ(Records()[12].GetDropIndex(), 0u);
  // Drop indices are counted anew from the chosen launch: 20 - 12 = 8.
  EXPECT_EQ(Records()[20].GetDropIndex(), 8u);
  EXPECT_EQ(processing.GetRecordCount(), 40u);
  // 40 is one past the last record, index 39. Such a choice is ignored and the launch stays where
  // it was.
  processing.SetLaunchRecord(40);
  EXPECT_EQ(processing.GetLaunchIndex(), 12);
  // Drops the operator's choice and returns to the automatic search, which finds the first in-band
  // record again.
  processing.ResetLaunch();
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
}

TEST(XBTAirStoredDrop, LaunchAtTheFirstRowAtZeroDepthAndNoOffsetFromAnInvalidDuration) {
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXBTAirProbeConfiguration prototype;
  CFakeFrequencyDropFile file;
  file.probeName = "AXBT";
  file.rows = 60;
  for (std::uint32_t i = 0; i < file.rows; ++i) {
    // Rows 0 to 19 lie above the surface, row 20 is at 0 m and each later row is 1.6 m deeper, so
    // row 30 is at 16 m. The file has no frequencies, so only the depths can give the launch.
    file.depths.push_back(i < 20 ? -1.0 : (i - 20) * 1.6);
    file.temperatures.push_back(15.0);
    file.velocities.push_back(1500.0);
  }
  file.depths[5] = InvalidValue;  // a missing depth is no launch
  CXBTAirProbeDrop drop(&run.application, prototype);
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  const CXBTAirProcessing& processing = drop.GetXBTAirProcessing();
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
  ASSERT_EQ(processing.GetRecordCount(), 60u);
  EXPECT_EQ(processing.GetRecordQueue()[20].GetDropIndex(), 0u);
  EXPECT_EQ(processing.GetRecordQueue()[30].GetDepth(), 16.0);
  EXPECT_EQ(processing.GetRecordQueue()[30].GetTemperature(), 15.0);
  EXPECT_TRUE(processing.IsTerminated());
  // From row 20 to row 59 there are 39 steps of 0.1 s. The launch time is set off by the whole
  // seconds of this duration, cut and not rounded: 3.9 s gives 3.
  EXPECT_DOUBLE_EQ(processing.GetDropDuration(), 3.9);
  const CProbeDropInformation& information = drop.GetInformation();
  EXPECT_EQ(information.GetLaunchTime() - information.GetDropTime(), boost::posix_time::seconds(3));
  EXPECT_EQ(information.GetProbePartNumber(), "AN/SSQ-36");

  // No row at 0 m or deeper: no launch, an invalid duration, and the launch time stays as read.
  CFakeFrequencyDropFile unlaunched = file;
  // Overwrites every row, including the missing depth in row 5, so that none can be taken for the
  // launch.
  for (double& d : unlaunched.depths) d = -1.0;
  CXBTAirProbeDrop stored(&run.application, prototype);
  unlaunched.SetProgressDisplay(progress);
  stored.SetInformation(unlaunched);
  EXPECT_EQ(stored.GetXBTAirProcessing().GetLaunchIndex(), -1);
  EXPECT_TRUE(IsInvalidValue(stored.GetXBTAirProcessing().GetDropDuration()));
  EXPECT_EQ(stored.GetInformation().GetLaunchTime(), stored.GetInformation().GetDropTime());
}

TEST(XBTAirStoredDrop, FeetFallRateFromTheFile) {
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXBTAirProbeConfiguration prototype;
  CFakeFrequencyDropFile file;
  file.feet = true;
  // The file is in feet and the configuration in metres: 2624.67 * 0.3048 = 799.999 m, and the
  // linear coefficient 5.0 becomes 1.524. The file has no rows; only its header values matter
  // here.
  file.terminalDepth = 2624.67;
  file.linear = 5.0;
  file.quadratic = -0.0005;
  CXBTAirProbeDrop drop(&run.application, prototype);
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  EXPECT_NEAR(drop.GetXBTAirConfiguration().GetTerminalDepth(), 799.999, 0.001);
  EXPECT_NEAR(drop.GetXBTAirConfiguration().GetFallRateCoefficientB(), 1.524, 1e-9);
  // The file still states a terminal depth, but without the linear coefficient that depth is not
  // taken over either. A second drop is needed because the first already carries the file's
  // values.
  file.linear = InvalidValue;
  CXBTAirProbeDrop partial(&run.application, prototype);
  file.SetProgressDisplay(progress);
  partial.SetInformation(file);
  EXPECT_TRUE(partial.GetXBTAirConfiguration().UsesStandardTerminalDepth());
}

// The drop's configure is its configuration's dialog alone; "Edit Probe Configuration..." then processes the
// records anew, once.
TEST(XBTAirDrop, ConfigureIsTheDialogAndTheEditProcessesAnew) {
  drop_config_test::CTestRun run;
  CXBTAirProbeConfiguration prototype;
  CXBTAirProbeDrop drop(&run.application, prototype);
  for (int i = 0; i < 30; ++i) drop.GetXBTAirProcessing().AddRawRecord(CFrequencyRawRecord(2000.0));
  drop.GetXBTAirProcessing().TerminateAtLastRecord();
  const double before = drop.GetDataWrapper(12)->GetValueAt(5);
  // Stands in for the dialog: it sets the salinity and reports whether that was accepted.
  CXBTAirProbeConfiguration::SetEditor([](CXBTProbeConfiguration& c, bool) { return c.SetSalinity(35.0); });
  EXPECT_TRUE(drop.Configure());
  EXPECT_EQ(drop.GetXBTAirConfiguration().GetSalinity(), 35.0);
  // The column shows the salinity the records were processed with, so a changed configuration
  // alone does not alter it; processing anew does.
  EXPECT_EQ(drop.GetDataWrapper(12)->GetValueAt(5), before);
  EXPECT_TRUE(drop.EditProbeConfiguration());
  EXPECT_EQ(drop.GetDataWrapper(12)->GetValueAt(5), 35.0);
  // The editor is shared by the whole class, not held by this drop, so it is removed again or
  // later tests would run with it.
  CXBTAirProbeConfiguration::SetEditor(nullptr);
}

TEST(XBTAirDrop, ColumnsAndAttributes) {
  drop_config_test::CTestRun run;
  CXBTAirProbeConfiguration prototype;
  CXBTAirProbeDrop drop(&run.application, prototype);
  for (int i = 0; i < 30; ++i) drop.GetXBTAirProcessing().AddRawRecord(CFrequencyRawRecord(2000.0));
  drop.GetXBTAirProcessing().TerminateAtLastRecord();
  const int ids[] = {0, 1, 3, 5, 9, 15, 16, 11, 23, 12, 24, 13, 25, 14, 30, 31};
  for (int id : ids) {
    // NewDataWrapper makes a new column that the caller owns, hence the unique_ptr. GetDataWrapper
    // gives the drop's own column, the same object at each call, which must not be deleted.
    std::unique_ptr<CDataWrapper> column(drop.NewDataWrapper(id));
    ASSERT_NE(column, nullptr) << id;
    EXPECT_EQ(column->GetDataId(), id);
  }
  for (int id : {2, 4, 6, 7, 8, 10, 17, 20, 22, 26, 29, 32}) EXPECT_EQ(drop.GetDataWrapper(id), nullptr) << id;
  EXPECT_EQ(drop.GetDataWrapper(14), drop.GetDataWrapper(14));
  std::unique_ptr<CDataWrapper> fresh(drop.NewDataWrapper(14));
  EXPECT_NE(fresh.get(), drop.GetDataWrapper(14));
  EXPECT_NEAR(drop.GetDataWrapper(9)->GetValueAt(5), 15.583, 0.001);
  EXPECT_EQ(drop.GetDataWrapper(12)->GetValueAt(5), drop.GetDataWrapper(24)->GetValueAt(5));
  // Depth maps back to acquisition time.
  const double end = 2.9;
  CDataWrapper* depth = drop.GetDataWrapper(3);
  // The window end is handed over as an acquisition time: the last of the 30 records, index 29,
  // lies at 2.9 s.
  ASSERT_TRUE(depth->SetWindowEnd(&end));

  // The attributes read the configuration directly, so the new coefficient shows without the
  // records being processed anew.
  ASSERT_TRUE(drop.GetXBTAirConfiguration().SetCustomCoefficientB(9.0));
  double value = -1;
  drop.GetAttributeDouble(1022, &value);
  EXPECT_EQ(value, 9.0);
  drop.GetAttributeDouble(1024, &value);
  EXPECT_EQ(value, 0.0);
  // The header's salinity is the one behind the sound velocities, not a missing value.
  ASSERT_TRUE(drop.GetXBTAirConfiguration().SetSalinity(31.5));
  drop.GetAttributeDouble(1026, &value);
  EXPECT_EQ(value, 31.5);
  for (auto [id, expected] : std::vector<std::pair<int, bool>>{{2005, true}, {2000, false}, {2001, false}}) {
    // Starts at the opposite of the expected answer, so an attribute that writes nothing fails the
    // check.
    bool answer = !expected;
    drop.GetAttributeBool(id, &answer);
    EXPECT_EQ(answer, expected) << id;
  }
}

}  // namespace
