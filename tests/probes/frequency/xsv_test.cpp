// The XSV family: record conversions, configuration and its settings records, processing, stored drops and
// the drop's columns and attributes.
#include <cfloat>
#include <cmath>
#include <concepts>
#include <type_traits>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "dataset/data_set.h"
#include "foundation/message_handler.h"
#include "platform/headless_driver.h"

#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/probe_drop_filters.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "probes/xsv/probe_xsv_record_wrappers.h"

// Every XSV column shares the family base, and the live drop hands out its frame by the family's name.
static_assert(std::is_base_of_v<VerudUvizez::XSV::Wrappers::CXSV, VerudUvizez::XSV::Wrappers::CDepth> &&
              std::is_base_of_v<VerudUvizez::XSV::Wrappers::CXSV, VerudUvizez::XSV::Wrappers::CSignalPower>);
// The constraint compares the exact return type, so a drop that returned a pointer to a class
// derived from CElementFrame would fail to compile here as well.
static_assert(requires(CXSVProbeDropAcquisition& drop) {
  { drop.CreateAcquisitionFrame() } -> std::same_as<CElementFrame*>;
});

namespace {

using frequency_test::CFakeFrequencyDropFile;
using frequency_test::XSVFrequencyFor;

// Makes a record from a bare frequency and derives its sound velocity at once, with no processing
// object in between. The configuration supplies the frequency window that decides whether there is
// a velocity at all.
CXSVRecord RecordOf(double frequency, const CXSVProbeConfiguration& configuration) {
  CXSVRecord record{CFrequencyRawRecord(frequency)};
  record.ComputeSoundVelocity(configuration);
  return record;
}

// Both ends of the window belong to it: 208.0 and 233.0 give a velocity, while 207.99 and 233.01,
// a hundredth outside, leave the missing value.
TEST(XSVRecord, SoundVelocityFromFrequencyInsideItsWindowOnly) {
  CXSVProbeConfiguration c(XSVModels::XSV01);
  struct Case {
    double frequency;
    double velocity;  // the invalid value: none
  } cases[] = {{208.0, 1393.23}, {220.0, 1474.15}, {233.0, 1561.87},       {207.99, InvalidValue},
               {233.01, InvalidValue}, {InvalidValue, InvalidValue}, {0.0, InvalidValue}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.frequency);
    const CXSVRecord r = RecordOf(k.frequency, c);
    // One expected value serves two checks: a velocity in the table also means that the frequency
    // must count as inside the window, and a missing one that it must not.
    EXPECT_EQ(r.IsFrequencyInWindow(c), !IsInvalidValue(k.velocity));
    if (IsInvalidValue(k.velocity)) {
      EXPECT_TRUE(IsInvalidValue(r.GetSoundVelocity()));
    } else {
      // The table gives velocities to two decimals, so half of the last digit is the tolerance.
      EXPECT_NEAR(r.GetSoundVelocity(), k.velocity, 0.005);
    }
  }
  // The inverse the simulated unit uses.
  EXPECT_NEAR(RecordOf(XSVFrequencyFor(1480.0), c).GetSoundVelocity(), 1480.0, 1e-9);
}

// The depth is the model's standard equation's and the terminal test reads it; the custom depth is the one by
// the coefficients in use.
TEST(XSVRecord, DepthsByTheStandardAndTheCoefficientsInUseAndTheTerminalTest) {
  CXSVProbeConfiguration c(XSVModels::XSV01);
  CXSVRecord r{CFrequencyRawRecord(220.0)};
  // A drop index counts tenths of a second, so index 100 is 10 s. The standard equation then gives
  // 5.367 * 10 - 0.001476 * 100 = 53.5224 m, and without custom coefficients the custom depth is
  // the same.
  r.SetDropIndex(100, c);
  EXPECT_DOUBLE_EQ(r.GetDropTime(), 10.0);
  EXPECT_NEAR(r.GetDepth(), 53.5224, 1e-9);
  EXPECT_NEAR(r.GetDepthCustom(), 53.5224, 1e-9);
  // With A = 0, B = 6 and C = 0 the custom depth at 10 s becomes 6 * 10 = 60 m.
  ASSERT_TRUE(c.SetCustomFallRateCoefficients(0.0, 6.0, 0.0));
  // The depth getters take no configuration, so the index is set again to bring the new
  // coefficients into the record. The standard depth must come out unchanged.
  r.SetDropIndex(100, c);
  EXPECT_NEAR(r.GetDepth(), 53.5224, 1e-9);
  EXPECT_NEAR(r.GetDepthCustom(), 60.0, 1e-9);
  // 55 m lies between the two depths of this record, 53.5224 m by the standard equation and 60 m
  // by the custom one. The answer "not reached" therefore proves that the standard depth is the
  // one compared.
  ASSERT_TRUE(c.SetCustomTerminalDepth(55.0));
  EXPECT_FALSE(r.ReachedTerminalDepth(c));
  // 53.5 m is just above the record's 53.5224 m, so now the same record has reached the end.
  ASSERT_TRUE(c.SetCustomTerminalDepth(53.5));
  EXPECT_TRUE(r.ReachedTerminalDepth(c));
  // A record that never got a drop index has no depth to compare and must not end a profile.
  CXSVRecord before{CFrequencyRawRecord(220.0)};
  EXPECT_FALSE(before.HasDropIndex());
  EXPECT_FALSE(before.ReachedTerminalDepth(c));
}

TEST(XSVRecord, PowersInDecibelsOfFullScaleAndTheNoiseTestIsStrict) {
  // Zero decibels is a power of 70368744177664, which is 2^46. The second case is 2^36, a factor
  // of 1024 less, and 10 * log10(1/1024) = -30.103. A power as small as 1e-16 gives the missing
  // value instead of a huge negative level.
  struct Case {
    double power;
    double dbfs;
  } cases[] = {{70368744177664.0, 0.0}, {68719476736.0, -30.103}, {InvalidValue, InvalidValue},
               {1e-16, InvalidValue}};
  for (const Case& k : cases) {
    // Input and signal power get the same number, so one expected level checks both conversions.
    CXSVRecord r{CFrequencyRawRecord(220.0, k.power, k.power, 0, 0)};
    if (IsInvalidValue(k.dbfs)) {
      EXPECT_TRUE(IsInvalidValue(r.GetInputPower()));
      EXPECT_TRUE(IsInvalidValue(r.GetSignalPower()));
    } else {
      EXPECT_NEAR(r.GetInputPower(), k.dbfs, 0.0005);
      EXPECT_NEAR(r.GetSignalPower(), k.dbfs, 0.0005);
    }
  }
  CXSVProbeConfiguration c(XSVModels::XSV01);
  // The reference is compared as it comes: the missing value is a tiny number, within 100 of a velocity
  // below 100 m/s.
  struct Noise {
    // A velocity is accepted when it differs from the reference by less than 100 m/s: 1580 against
    // 1480 is exactly 100 and is refused, 1579.999 passes. A missing velocity is refused even
    // against a missing reference, although their difference is 0.
    double velocity, reference;
    bool accepted;
  } noise[] = {{1480.0, 1580.0, false}, {1480.0, 1579.999, true}, {1480.0, InvalidValue, false},
               {50.0, InvalidValue, true}, {InvalidValue, InvalidValue, false}};
  for (const Noise& k : noise) {
    SCOPED_TRACE(testing::Message() << k.velocity << " against " << k.reference);
    CXSVRecord r;
    // The velocity is set directly, without a frequency, because 50 m/s could not come from a
    // frequency inside the window.
    r.SetSoundVelocity(k.velocity);
    r.AcceptSoundVelocity(k.reference, c);
    // Acceptance shows in the noise-reduced velocity: it is filled for an accepted record and
    // stays missing for a refused one.
    EXPECT_EQ(!IsInvalidValue(r.GetSoundVelocityNoiseReduced()), k.accepted);
  }
}

TEST(XSVConfiguration, ModelsSettersAndTexts) {
  struct Case {
    const XSVModel* model;
    double terminal, b, c;
    const char* extension;
    const char* prefix;
    // The text is in single bytes, with \xB7 for the middle dot and \xB2 for the raised two.
    // Coefficients appear with six significant digits, so 1.430276 of the third model reads
    // 1.43028.
    const char* equation;
  } cases[] = {{&XSVModels::XSV01, 850, 5.367, -0.001476, ".probe_xsv01", "S1_", "0 + 5.367\xB7t - 0.001476\xB7t\xB2"},
               {&XSVModels::XSV02, 2000, 5.5895, -0.001476, ".probe_xsv02", "S2_", "0 + 5.5895\xB7t - 0.001476\xB7t\xB2"},
               {&XSVModels::XSV03, 850, 1.430276, -0.000151, ".probe_xsv03", "S3_", "0 + 1.43028\xB7t - 0.000151\xB7t\xB2"}};
  std::vector<int> ids;
  for (const Case& k : cases) {
    CXSVProbeConfiguration c(*k.model);
    SCOPED_TRACE(c.GetTypeName());
    EXPECT_EQ(c.GetTerminalDepth(), k.terminal);
    EXPECT_TRUE(c.UsesStandardTerminalDepth());
    EXPECT_TRUE(c.UsesStandardCoefficients());
    EXPECT_EQ(c.GetFallRateCoefficientB(), k.b);
    EXPECT_EQ(c.GetFallRateCoefficientC(), k.c);
    EXPECT_EQ(c.GetProbeFileExtension(), k.extension);
    EXPECT_EQ(c.GetFileNamePrefix(), k.prefix);
    EXPECT_EQ(c.GetFallRateEquationText(), k.equation);
    EXPECT_EQ(c.GetTypeDescription(), c.GetTypeName() + " (part number " + c.GetPartNumber() + ")");
    // The drop information's probe part number is the part number alone.
    EXPECT_EQ(c.GetPartNumberText(), c.GetPartNumber());
    EXPECT_EQ(c.GetAveragingLag(), 6u);
    ids.push_back(c.GetProbeTypeId());
  }
  // The ids are collected in the order of the table above, so each model is tied to its own id.
  EXPECT_EQ(ids, (std::vector<int>{115, 116, 117}));

  CXSVProbeConfiguration c(XSVModels::XSV02);
  EXPECT_FALSE(c.SetCustomTerminalDepth(-1.0));
  // Zero is a real custom depth and must not be taken for "nothing set".
  EXPECT_TRUE(c.SetCustomTerminalDepth(0.0));
  EXPECT_EQ(c.GetTerminalDepth(), 0.0);
  // The marker for "no termination" goes through the same setter as a depth. Returning to the
  // standard depth below also switches termination on again.
  EXPECT_TRUE(c.SetCustomTerminalDepth(kNoTerminationDepth));
  EXPECT_TRUE(c.IsTerminationDisabled());
  c.UseStandardTerminalDepth();
  EXPECT_FALSE(c.IsTerminationDisabled());
  // The range for a coefficient is open below and closed above: 100 is taken, -100 and 100.0001
  // are refused.
  EXPECT_TRUE(c.SetCustomCoefficientA(100.0));
  EXPECT_FALSE(c.SetCustomCoefficientA(-100.0));
  EXPECT_FALSE(c.SetCustomCoefficientA(100.0001));
  c.UseStandardCoefficients();
  // The three coefficients are set together or not at all. B = 200 is out of range, so A = 1.0 is
  // not stored either and the standard coefficients stay in use.
  EXPECT_FALSE(c.SetCustomFallRateCoefficients(1.0, 200.0, 0.0));
  EXPECT_TRUE(c.UsesStandardCoefficients());
  // Setting B alone leaves A and C at the model's standard values, so custom and standard
  // coefficients can be mixed.
  ASSERT_TRUE(c.SetCustomCoefficientB(7.0));
  EXPECT_EQ(c.GetFallRateCoefficientA(), 0.0);
  EXPECT_EQ(c.GetFallRateCoefficientB(), 7.0);
  EXPECT_EQ(c.GetFallRateCoefficientC(), -0.001476);
  // The missing value lies inside the interval: set, it brings the standard coefficient back.
  EXPECT_TRUE(c.SetCustomCoefficientB(InvalidValue));
  EXPECT_TRUE(c.UsesStandardCoefficients());
  // A missing value among the three is no reason to refuse the call; the B given with it takes
  // effect.
  EXPECT_TRUE(c.SetCustomFallRateCoefficients(InvalidValue, 6.0, InvalidValue));
  EXPECT_EQ(c.GetFallRateCoefficientB(), 6.0);
}

// A custom terminal depth is refused only below 0; the invalid value stored means the standard depth.
TEST(XSVConfiguration, CustomTerminalDepthsTheSetterTakes) {
  // The fields standard and terminal describe the configuration after the call, whether or not the
  // depth was taken.
  struct Case {
    double depth;
    bool taken;
    bool standard;
    double terminal;
  };
  // A refused -1 leaves the earlier 300. The missing value is taken and brings back the model's
  // 850, while the alternate missing value is stored like an ordinary custom depth.
  const Case cases[] = {{-1.0, false, false, 300.0}, {0.0, true, false, 0.0},
                        {4294967295.0, true, false, 4294967295.0}, {InvalidValue, true, true, 850.0},
                        {AlternateInvalidValue, true, false, AlternateInvalidValue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CXSVProbeConfiguration configuration(XSVModels::XSV01);
    // Starting from a custom 300 m tells the outcomes apart: a refusal keeps 300, a return to the
    // standard gives 850, and a depth that was taken shows itself.
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(300.0));
    EXPECT_EQ(configuration.SetCustomTerminalDepth(c.depth), c.taken);
    EXPECT_EQ(configuration.UsesStandardTerminalDepth(), c.standard);
    EXPECT_EQ(configuration.GetTerminalDepth(), c.terminal);
  }
}

// Zeros are settings like any other: a custom terminal depth of 0 and a custom C of 0 come back from the
// file, and the missing value comes back as "standard". A value no setter takes does not enter.
TEST(XSVConfiguration, SettingsRecordsKeepZerosAndPassTheSetters) {
  CXSVProbeConfiguration written(XSVModels::XSV01);
  written.SetName("Bay");
  ASSERT_TRUE(written.SetCustomTerminalDepth(0.0));
  ASSERT_TRUE(written.SetCustomFallRateCoefficients(0.0, 6.0, 0.0));
  std::stringstream stream;
  written.WriteTo(stream);
  const auto records = drop_config_test::Records(stream.str());
  std::vector<std::string> keys;
  for (const auto& [key, value] : records) keys.push_back(key);
  // The checks below step back four places from the end, which needs at least four records.
  ASSERT_GE(keys.size(), 4u);
  // The family's own four records come last, after the settings written before them, in this fixed
  // order.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"XSVTRMDPTH", "XSVDPTHCFA", "XSVDPTHCFB", "XSVDPTHCFC"}));
  // Each value is stored as the eight bytes of a double, which the overwriting of bytes further
  // down relies on.
  for (auto it = records.end() - 4; it != records.end(); ++it) EXPECT_EQ(it->second.size(), 8u);
  // The largest finite double is the settings files' "no value": its record is left out.
  {
    CXSVProbeConfiguration huge(XSVModels::XSV01);
    ASSERT_TRUE(huge.SetCustomTerminalDepth(DBL_MAX));
    std::stringstream out;
    huge.WriteTo(out);
    EXPECT_EQ(out.str().find("XSVTRMDPTH"), std::string::npos);
    EXPECT_NE(out.str().find("XSVDPTHCFA"), std::string::npos);
  }

  CXSVProbeConfiguration read(XSVModels::XSV01);
  stream.seekg(0);
  read.ReadFrom(stream);
  EXPECT_EQ(read.GetName(), "Bay");
  // A depth of 0 must come back as a custom one. Had the reader taken 0 for "not set", the
  // terminal depth would be the model's 850 here.
  EXPECT_FALSE(read.UsesStandardTerminalDepth());
  EXPECT_EQ(read.GetTerminalDepth(), 0.0);
  EXPECT_FALSE(read.UsesStandardCoefficients());
  // The same for C: the stored 0 must win over the model's -0.001476.
  EXPECT_EQ(read.GetFallRateCoefficientC(), 0.0);
  EXPECT_EQ(read.GetFallRateCoefficientB(), 6.0);

  // Out-of-range values from a file, and the missing value meaning "standard".
  std::stringstream bad;
  {
    CXSVProbeConfiguration source(XSVModels::XSV01);
    // All three values are in range, so the file is valid until two of its records are overwritten
    // below. B = 2 stays as it is and shows that reading goes on after a refused value.
    ASSERT_TRUE(source.SetCustomFallRateCoefficients(1.0, 2.0, 3.0));
    source.WriteTo(bad);
  }
  std::string bytes = bad.str();
  // Terminal depth -5 and coefficient A 250 written into the records by hand.
  const double minus5 = -5.0, big = 250.0;
  // A value starts 14 bytes after the start of its key: ten for the key's letters and four more
  // before the eight bytes of the double. Both keys must be present in the bytes, the depth's too
  // although the source uses the standard depth.
  const std::size_t depthAt = bytes.find("XSVTRMDPTH") + 14, aAt = bytes.find("XSVDPTHCFA") + 14;
  std::memcpy(&bytes[depthAt], &minus5, 8);
  std::memcpy(&bytes[aAt], &big, 8);
  CXSVProbeConfiguration guarded(XSVModels::XSV01);
  // The custom A set beforehand shows what a refused value leaves behind: 250 from the file is not
  // taken and 4 stays. Unlike the setter for all three coefficients, reading judges each one by
  // itself, so B = 2 still comes in.
  ASSERT_TRUE(guarded.SetCustomCoefficientA(4.0));
  std::stringstream in(bytes);
  guarded.ReadFrom(in);
  EXPECT_TRUE(guarded.UsesStandardTerminalDepth());
  EXPECT_EQ(guarded.GetFallRateCoefficientA(), 4.0);
  EXPECT_EQ(guarded.GetFallRateCoefficientB(), 2.0);
}

// The processing is built on the configuration next to it, and tests change that configuration
// afterwards and expect the processing to follow. The configuration is declared first because
// members are constructed in the order of their declaration.
struct XSVProcessingTest : ::testing::Test {
  CXSVProbeConfiguration configuration{XSVModels::XSV01};
  CXSVProcessing processing{configuration};
  // Feeds the same frequency count times, one raw record each, as a steady signal would arrive.
  void Add(double frequency, int count = 1) {
    for (int i = 0; i < count; ++i) processing.AddRawRecord(CFrequencyRawRecord(frequency));
  }
  const std::deque<CXSVRecord>& Records() const { return processing.GetRecordQueue(); }
};

// The first record appears with the eleventh raw record, and 50 raw records give 40. Ending the
// profile turns the ten still waiting into records, which makes 50.
TEST_F(XSVProcessingTest, RecordsLagTheRawRecordsByTenAndFlushAtTheEnd) {
  Add(220.0, 10);
  EXPECT_EQ(processing.GetRecordCount(), 0u);
  EXPECT_EQ(processing.GetRawRecordCount(), 10u);
  EXPECT_EQ(processing.GetState(), CProbeDropProcessing::PhaseNoRecord);
  EXPECT_TRUE(processing.IsWaitingForData());
  Add(220.0);
  ASSERT_EQ(processing.GetRecordCount(), 1u);
  EXPECT_EQ(Records()[0].GetRecordIndex(), 0u);
  Add(220.0, 39);
  EXPECT_EQ(processing.GetRecordCount(), 40u);
  EXPECT_EQ(processing.GetState(), CProbeDropProcessing::PhaseLaunched);
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetRecordCount(), 50u);
  EXPECT_EQ(processing.GetState(), CProbeDropProcessing::PhaseTerminated);
  // Position and record index must agree over the flushed tail too, with no gap or repeat where
  // the ten late records join.
  for (std::size_t i = 0; i < Records().size(); ++i) EXPECT_EQ(Records()[i].GetRecordIndex(), i);
  // The flushed tail shares one mean.
  EXPECT_EQ(Records()[45].GetSoundVelocityAveraged(), Records()[49].GetSoundVelocityAveraged());
  // Once the profile has ended, further raw records are not even counted: the number stays at 50.
  Add(220.0);
  EXPECT_EQ(processing.GetRawRecordCount(), 50u);
}

TEST_F(XSVProcessingTest, TheLaunchIsTheFirstRecordInsideTheWindow) {
  // 200 Hz is below the window's 208, so these hundred records come before the launch and the
  // first 220 Hz record, at index 100, starts the drop.
  Add(200.0, 100);
  Add(220.0, 50);
  EXPECT_EQ(processing.GetLaunchIndex(), 100);
  const CXSVRecord& launch = Records()[100];
  EXPECT_EQ(launch.GetDropIndex(), 0u);
  EXPECT_EQ(launch.GetDropTime(), 0.0);
  EXPECT_EQ(launch.GetDepth(), 0.0);
  EXPECT_EQ(launch.GetDepthCustom(), 0.0);
  // Drop time counts from the launch, not from the first record: record 110 is ten tenths of a
  // second after record 100.
  EXPECT_DOUBLE_EQ(Records()[110].GetDropTime(), 1.0);
  for (int i : {0, 50, 99}) {
    EXPECT_FALSE(Records()[i].HasDropIndex());
    EXPECT_TRUE(IsInvalidValue(Records()[i].GetDepth()));
    EXPECT_TRUE(IsInvalidValue(Records()[i].GetSoundVelocity()));
  }
}

// A probe that stops sending leaves records without a frequency in the window; they stay in the profile
// without a sound velocity, which ends at the record that reaches the terminal depth, or at the last record
// taken, with or without a measurement.
TEST_F(XSVProcessingTest, RecordsWithoutSoundVelocityStayInTheProfileToItsEnd) {
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(100.0));
  // The last of these records is at 14.9 s, so the terminal depth of 100 m has to be reached by
  // records that follow without a measurement.
  Add(XSVFrequencyFor(1480.0), 150);  // about 80 m
  Add(0.0, 250);
  ASSERT_TRUE(processing.IsTerminated());
  const std::int32_t end = processing.GetTerminationIndex();
  // The depth comes from the time alone. At 18.7 s the standard equation gives 99.85 m and at 18.8
  // s 100.38 m, so the end falls at index 188, well inside the records without a frequency.
  ASSERT_GT(end, 149);
  // Nothing is kept beyond the end: the record that reaches the terminal depth is the last one,
  // although 400 raw records were sent.
  ASSERT_EQ(Records().size(), static_cast<std::size_t>(end) + 1);
  EXPECT_GE(Records()[end].GetDepth(), 100.0);
  EXPECT_LT(Records()[end - 1].GetDepth(), 100.0);
  EXPECT_TRUE(IsInvalidValue(Records()[end].GetSoundVelocity()));
  EXPECT_DOUBLE_EQ(processing.GetDropDuration(), Records()[end].GetDropTime());
  // Processing the stored records again must find the same end and must not cut the profile back
  // to the last measured velocity.
  processing.Reprocess();
  EXPECT_EQ(processing.GetTerminationIndex(), end);

  // After clearing, the same object takes a new profile. Its 80 records end at 7.9 s, about 42 m,
  // so here the explicit call ends the profile at index 79 and not the terminal depth.
  processing.Clear();
  Add(XSVFrequencyFor(1480.0), 60);
  Add(0.0, 20);
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetTerminationIndex(), 79);
  EXPECT_DOUBLE_EQ(processing.GetDropDuration(), Records()[79].GetDropTime());
}

// The terminal depth ends the profile at the first record whose depth reaches it; a rebuild with a
// shallower terminal depth moves only the termination index and keeps every record with its values.
TEST_F(XSVProcessingTest, ShallowerTerminalDepthOnRebuildKeepsEveryRecord) {
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(100.0));
  Add(XSVFrequencyFor(1480.0), 400);
  ASSERT_TRUE(processing.IsTerminated());
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_GE(Records()[end].GetDepth(), 100.0);
  EXPECT_LT(Records()[end - 1].GetDepth(), 100.0);
  EXPECT_EQ(processing.GetRecordCount(), static_cast<std::uint32_t>(end + 1));
  EXPECT_DOUBLE_EQ(processing.GetDropDuration(), Records()[end].GetDropTime());

  const std::uint32_t count = processing.GetRecordCount();
  // By the standard equation 50 m is passed between 9.3 s (49.79 m) and 9.4 s (50.32 m). With the
  // custom B of 6 it would be passed at 8.4 s, but the terminal test reads the standard depth, so
  // the end is at index 94.
  ASSERT_TRUE(configuration.SetCustomTerminalDepth(50.0));
  ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
  processing.Reprocess();
  // The records between the new end and the old one stay in the queue, so a later rebuild with a
  // deeper setting still has them.
  EXPECT_EQ(processing.GetRecordCount(), count);
  EXPECT_TRUE(processing.IsTerminated());
  const std::int32_t shallower = processing.GetTerminationIndex();
  EXPECT_LT(shallower, end);
  EXPECT_GE(Records()[shallower].GetDepth(), 50.0);
  EXPECT_LT(Records()[shallower - 1].GetDepth(), 50.0);
  // New coefficients move the depth, not the measurement.
  const CXSVRecord& last = Records().back();
  EXPECT_NEAR(last.GetDepthCustom(), 6.0 * last.GetDropTime() - 0.001476 * last.GetDropTime() * last.GetDropTime(), 1e-9);
  EXPECT_NEAR(last.GetSoundVelocity(), 1480.0, 1e-9);
}

TEST_F(XSVProcessingTest, AChosenLaunchRecordHoldsAndResetFindsTheWindowAgain) {
  Add(200.0, 30);
  Add(220.0, 30);
  processing.TerminateAtLastRecord();
  // The record count is one past the last valid index. Such a launch record is ignored and the
  // launch found by the window, at 30, stays.
  processing.SetLaunchRecord(static_cast<std::int32_t>(processing.GetRecordCount()));
  EXPECT_EQ(processing.GetLaunchIndex(), 30);
  // A chosen launch holds although record 5 was taken at 200 Hz, outside the window. The drop
  // indices are counted anew from it, and the record before it has none.
  processing.SetLaunchRecord(5);
  EXPECT_EQ(processing.GetLaunchIndex(), 5);
  EXPECT_EQ(Records()[5].GetDropIndex(), 0u);
  EXPECT_FALSE(Records()[4].HasDropIndex());
  EXPECT_EQ(processing.GetRecordCount(), 60u);
  processing.ResetLaunch();
  EXPECT_EQ(processing.GetLaunchIndex(), 30);
}

// A stored drop with sound velocities only: launch at its first row, a spike rejected; processing the
// records again keeps every sound velocity; feet per second are converted by the feet factor of lengths and
// a missing velocity stays missing (converted, its marker would pass as 0 m/s).
TEST(XSVStoredDrop, StoredVelocitiesSurviveAConfigurationChange) {
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV01);
  CXSVProbeDrop drop(&run.application, prototype);
  CFakeFrequencyDropFile file;
  file.rows = 60;
  // The spike is 120 m/s away from its neighbours, more than the 100 the noise test allows.
  for (std::uint32_t i = 0; i < file.rows; ++i) file.velocities.push_back(i == 30 ? 1600.0 : 1480.0);
  file.velocities[2] = InvalidValue;
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  // The reference is taken once and read again after the rebuild, so the later checks see the same
  // queue with its new contents.
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  ASSERT_EQ(records.size(), 60u);
  EXPECT_EQ(drop.GetXSVProcessing().GetLaunchIndex(), 0);
  EXPECT_TRUE(drop.GetXSVProcessing().IsTerminated());
  EXPECT_EQ(records[30].GetSoundVelocity(), 1600.0);
  // The spike keeps its raw velocity but gets no noise-reduced one, and the mean around record 25
  // stays exactly 1480.
  EXPECT_TRUE(IsInvalidValue(records[30].GetSoundVelocityNoiseReduced()));
  EXPECT_DOUBLE_EQ(records[25].GetSoundVelocityAveraged(), 1480.0);
  EXPECT_TRUE(IsInvalidValue(records[2].GetSoundVelocity()));

  ASSERT_TRUE(drop.GetXSVConfiguration().SetCustomCoefficientB(6.0));
  drop.GetXSVProcessing().Reprocess();
  ASSERT_EQ(records.size(), 60u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    // The comparison is exact and covers the missing row 2 and the spike in row 30: a rebuild must
    // neither fill, drop nor alter a stored velocity.
    EXPECT_EQ(records[i].GetSoundVelocity(), file.velocities[i]);
  }
  EXPECT_EQ(drop.GetXSVProcessing().GetLaunchIndex(), 0);
  // Record 10 is 1 s after the launch, so its custom depth is B + C, here 6 - 0.001476.
  EXPECT_NEAR(records[10].GetDepthCustom(), 6.0 - 0.001476, 1e-9);

  CFakeFrequencyDropFile feet;
  feet.feet = true;
  feet.rows = 3;
  feet.velocities = {4855.0, InvalidValue, 4855.0};
  CXSVProbeDrop english(&run.application, prototype);
  feet.SetProgressDisplay(progress);
  english.SetInformation(feet);
  const auto& converted = english.GetXSVProcessing().GetRecordQueue();
  ASSERT_EQ(converted.size(), 3u);
  // 4855 feet per second times 0.3048 is 1479.804 m/s. The exact check that follows fixes the
  // digits of the factor itself.
  EXPECT_NEAR(converted[0].GetSoundVelocity(), 1479.804, 0.001);
  EXPECT_DOUBLE_EQ(converted[0].GetSoundVelocity(), 4855.0 * 0.3048000000012192);
  EXPECT_TRUE(IsInvalidValue(converted[1].GetSoundVelocity()));
}

// Counts the data-set change notices a manager would get.
class CChangeCounter : public CMessageHandler {
 public:
  void HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) override {
    if (message == kDataSetChangedMessage) ++changed;
  }
  int changed = 0;
};

// The drop's own dialogs rebuild the profile and tell nobody; the drop's configuration command rebuilds and
// tells the displays once.
TEST(XSVStoredDrop, ConfigurationDialogsRebuildAndTheCommandTellsTheDisplaysOnce) {
  platform::HeadlessDriver driver;
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV01);
  CXSVProbeDrop drop(&run.application, prototype);
  CFakeFrequencyDropFile file;
  file.rows = 20;
  for (std::uint32_t i = 0; i < file.rows; ++i) file.velocities.push_back(1480.0);
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  CChangeCounter manager;
  drop.SetManagerTarget(manager.GetToken());
  // Loading the drop may leave notices waiting. They are delivered and the counter is set back, so
  // that only what the commands below cause is counted.
  driver.ProcessPending();
  manager.changed = 0;
  // The editor below captures nothing, so the value it sets reaches it through a static. The
  // separate assignment sets it again whenever the test is repeated in one process.
  static double b;
  b = 6.0;
  // This editor stands in for the dialog: it changes B and returns whether the setter took the
  // value. Each command below is told apart from the one before by a new B.
  CXSVProbeConfiguration::SetEditor(
      [](CXSVProbeConfiguration& edited, CXSVProbeConfiguration::EditMode) { return edited.SetCustomCoefficientB(b); });
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  static_assert(std::is_same_v<decltype(drop.GetProcessing()), CXSVProcessing&>);
  static_assert(std::is_same_v<decltype(std::as_const(drop).GetXSVConfiguration()), const CXSVProbeConfiguration&>);

  EXPECT_TRUE(drop.Configure());
  driver.ProcessPending();
  // Messages are delivered by ProcessPending, so the count says something only after that call.
  EXPECT_EQ(manager.changed, 0);
  EXPECT_NEAR(records[10].GetDepthCustom(), 6.0 - 0.001476, 1e-9);

  b = 7.0;
  EXPECT_TRUE(drop.EditCoefficients());
  driver.ProcessPending();
  EXPECT_EQ(manager.changed, 0);
  EXPECT_NEAR(records[10].GetDepthCustom(), 7.0 - 0.001476, 1e-9);

  b = 8.0;
  EXPECT_TRUE(drop.EditProbeConfiguration());
  driver.ProcessPending();
  EXPECT_EQ(manager.changed, 1);
  EXPECT_NEAR(records[10].GetDepthCustom(), 8.0 - 0.001476, 1e-9);
  // The editor belongs to the class and not to this drop, so it is removed before other tests run.
  CXSVProbeConfiguration::SetEditor(nullptr);
}

TEST(XSVStoredDrop, FallRateFromTheFileInFeetOnlyWhenAllThreeAreThere) {
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV01);
  CFakeFrequencyDropFile file;
  file.feet = true;
  // In feet: 2000 ft are 609.6 m, a linear term of 10 becomes 3.048 and a quadratic one of -0.005
  // becomes -0.001524.
  file.terminalDepth = 2000.0;
  file.linear = 10.0;
  file.quadratic = -0.005;
  CXSVProbeDrop drop(&run.application, prototype);
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  EXPECT_NEAR(drop.GetXSVConfiguration().GetTerminalDepth(), 609.6, 1e-6);
  EXPECT_NEAR(drop.GetXSVConfiguration().GetFallRateCoefficientB(), 3.048, 1e-6);
  EXPECT_NEAR(drop.GetXSVConfiguration().GetFallRateCoefficientC(), -0.001524, 1e-9);
  // The file gives no constant term, so A stays missing among the custom coefficients instead of
  // being stored as 0.
  EXPECT_TRUE(IsInvalidValue(drop.GetXSVConfiguration().GetCustomCoefficient(0)));

  // Without the terminal depth the linear and quadratic terms still in the file are not used
  // either, and the second drop keeps all of its model's standards.
  file.terminalDepth = InvalidValue;
  CXSVProbeDrop without(&run.application, prototype);
  file.SetProgressDisplay(progress);
  without.SetInformation(file);
  EXPECT_TRUE(without.GetXSVConfiguration().UsesStandardTerminalDepth());
  EXPECT_TRUE(without.GetXSVConfiguration().UsesStandardCoefficients());
}

TEST(XSVDrop, ColumnsAndAttributes) {
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV02);
  CXSVProbeDrop drop(&run.application, prototype);
  // The input power is ten times the signal power, so a column that read the wrong one would be 10
  // dB off.
  for (int i = 0; i < 30; ++i) drop.GetXSVProcessing().AddRawRecord(CFrequencyRawRecord(220.0, 1e12, 1e11, 0, 0));
  drop.GetXSVProcessing().TerminateAtLastRecord();
  const int ids[] = {0, 1, 3, 5, 11, 23, 14, 30, 31};
  for (int id : ids) {
    // NewDataWrapper hands over a new column that the caller must delete, while GetDataWrapper
    // below returns one that the drop keeps.
    std::unique_ptr<CDataWrapper> column(drop.NewDataWrapper(id));
    ASSERT_NE(column, nullptr) << id;
    EXPECT_EQ(column->GetDataId(), id);
    EXPECT_EQ(column->GetRecordCount(), 30u);
  }
  // Ids the family has no column for give a null pointer and not an empty column.
  for (int id : {2, 4, 9, 10, 12, 13, 15, 16}) EXPECT_EQ(drop.NewDataWrapper(id), nullptr) << id;
  CDataWrapper* sv = drop.GetDataWrapper(11);
  // Id 20 leads to the very same column object as 11, and that object reports 11 as its id.
  EXPECT_EQ(drop.GetDataWrapper(20), sv);
  EXPECT_EQ(sv->GetDataId(), 11);
  EXPECT_EQ(drop.GetDataWrapper(3), drop.GetDataWrapper(3));
  EXPECT_NEAR(drop.GetDataWrapper(14)->GetValueAt(3), 220.0, 1e-12);
  EXPECT_NEAR(drop.GetDataWrapper(30)->GetValueAt(3), 10.0 * std::log10(1e12 / 70368744177664.0), 1e-9);

  // Drop time counts from the key window; depth maps back to its key.
  CDataWrapper* dropTime = drop.GetDataWrapper(1);
  EXPECT_DOUBLE_EQ(dropTime->MapValueToTime(12.5), 12.5);
  const double start = 2.5;
  // The start of the window is passed by address. From then on the time is measured from it: 12.5
  // - 2.5 = 10.
  ASSERT_TRUE(dropTime->SetWindowStart(&start));
  EXPECT_DOUBLE_EQ(dropTime->MapValueToTime(12.5), 10.0);
  // A clone takes over the window start but no reading position: it begins at the end.
  std::unique_ptr<CDataWrapper> clone(dropTime->Clone());
  EXPECT_DOUBLE_EQ(clone->GetWindowStart(), 2.5);
  EXPECT_TRUE(clone->IsAtEnd());

  double value = -1;
  drop.GetAttributeDouble(1024, &value);
  EXPECT_EQ(value, 0.0);
  drop.GetAttributeDouble(1022, &value);
  EXPECT_EQ(value, 5.5895);
  for (auto [id, expected] : std::vector<std::pair<int, bool>>{{2001, true}, {2110, true}, {2109, false}, {2111, false}, {2000, false}}) {
    // The answer starts as the opposite of what is expected, so an id that leaves the variable
    // untouched fails too.
    bool answer = !expected;
    drop.GetAttributeBool(id, &answer);
    EXPECT_EQ(answer, expected) << id;
  }
}

}  // namespace
