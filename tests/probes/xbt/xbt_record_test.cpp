// One XBT record: temperature by the thermistor equation, calibration, noise reduction and times.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_record.h"
#include "xbt_test_support.h"

namespace {

TEST(XBTRecord, TemperatureOnlyWithinTheResistanceRange) {
  struct Case {
    double ohms;
    bool hasTemperature;
    double celsius;
  };
  const Case cases[] = {
      {7855.160757, true, 15.0}, {3000.0, true, 37.0696}, {18600.0, true, -2.5324},
      {2999.9, false, 0},        {18600.1, false, 0},     {InvalidValue, false, 0},
  };
  CXBTModelProbeConfiguration c(XBTModels::T7);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ohms);
    CXBTRecord r(k.ohms);
    EXPECT_EQ(r.IsValidSample(c), k.hasTemperature);
    r.ComputeTemperature(c);
    if (k.hasTemperature) {
      EXPECT_NEAR(r.GetTemperature(), k.celsius, k.celsius == 15.0 ? 1e-9 : 1e-4);
    } else {
      EXPECT_TRUE(CXBTRecord::IsInvalidValue(r.GetTemperature()));
    }
  }
  CXBTRecord rebuilt(7000.0);
  rebuilt.SetTemperature(12.5);
  EXPECT_FALSE(rebuilt.IsValidSample(c));
  rebuilt.ComputeTemperature(c);
  EXPECT_EQ(rebuilt.GetTemperature(), 12.5);
  EXPECT_TRUE(CXBTRecord::IsInvalidValue(AlternateInvalidValue));
}

// Another thermistor: a derived configuration replaces the default coefficients and limits, and the records
// take them (the air-launched probes carry such a thermistor).
TEST(XBTRecord, DerivedConfigurationReplacesTheThermistorDefaults) {
  struct OtherThermistor : CXBTModelProbeConfiguration {
    OtherThermistor() : CXBTModelProbeConfiguration(XBTModels::T7) {}
    double GetDefaultMinimumResistance() const override { return 2000.0; }
    double GetDefaultThermistorCoefficientA() const override { return 0.00128; }
    double GetDefaultThermistorCoefficientB() const override { return 0.00024; }
    double GetDefaultThermistorCoefficientC() const override { return 4.0e-07; }
    double GetDefaultThermistorCoefficientD() const override { return 8.0e-08; }
  };
  OtherThermistor c;
  EXPECT_EQ(c.GetMinimumResistance(), 2000.0);
  EXPECT_EQ(c.GetMaximumResistance(), 18600.0);
  EXPECT_EQ(c.GetThermistorCoefficientC(), 4.0e-07);
  for (const double ohms : {2500.0, 7855.160757}) {
    SCOPED_TRACE(ohms);
    CXBTRecord r(ohms);
    ASSERT_TRUE(r.IsValidSample(c));
    r.ComputeTemperature(c);
    const double l = std::log(ohms);
    EXPECT_NEAR(r.GetTemperature(), 1.0 / (0.00128 + 0.00024 * l + 4.0e-07 * l * l + 8.0e-08 * l * l * l) - 273.15,
                1e-9);
  }
  auto copy = c.Clone();
  EXPECT_EQ(static_cast<CXBTProbeConfiguration&>(*copy).GetThermistorCoefficientA(),
            CXBTProbeConfiguration::kThermistorA);  // a model clone is a plain model again
}

// Only calibration point B counts, and only for 14.95 to 15.05 °C (to the hundredth).
TEST(XBTRecord, CalibrationByPointB) {
  struct Case {
    double tcal;
    double rcal;
    double ohms;
    bool calibrated;
    double expectedOhms;
  };
  const Case cases[] = {
      {15.00, 7000.0, 7000.0, true, 7855.160757},
      {15.004, 7000.0, 7000.0, true, 7855.160757},
      {14.95, 7000.0, 7000.0, true, 7873.46797},
      {15.05, 8000.0, 4000.0, true, 7836.901659 / 2},
      {15.06, 7000.0, 7000.0, false, 0},
      {0.0, 7000.0, 7000.0, false, 0},
      {15.00, 2000.0, 7000.0, false, 0},  // calibration resistance out of range
      {InvalidValue, 7000.0, 7000.0, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tcal);
    CXBTModelProbeConfiguration c(XBTModels::EnhancedGreyKelp);
    c.SetTemperatureCalibrationB(k.tcal);
    c.SetResistanceCalibrationB(k.rcal);
    CXBTRecord r(k.ohms);
    r.ComputeCalibratedValues(c);
    if (k.calibrated) {
      EXPECT_NEAR(r.GetResistanceCal(), k.expectedOhms, 1e-6);
      EXPECT_NEAR(r.GetTemperatureCal(), CXBTRecord::ThermistorTemperature(k.expectedOhms), 1e-12);
    } else {
      EXPECT_TRUE(CXBTRecord::IsInvalidValue(r.GetResistanceCal()));
      EXPECT_TRUE(CXBTRecord::IsInvalidValue(r.GetTemperatureCal()));
    }
  }
  CXBTModelProbeConfiguration c(XBTModels::T7);
  c.SetTemperatureCalibrationB(15.0);
  c.SetResistanceCalibrationB(6500.0);
  CXBTRecord r(6500.0);
  r.ComputeCalibratedValues(c);
  EXPECT_NEAR(r.GetTemperatureCal(), 15.0, 1e-9);
}

TEST(XBTRecord, NoiseReductionIsStrictlyBelowTheThreshold) {
  CXBTModelProbeConfiguration c(XBTModels::T7);
  c.SetNoiseThreshold(10.0);  // stored only: the test keeps its constant
  struct Case {
    double temperature;
    double median;
    bool passes;
  };
  const Case cases[] = {{0.0, 0.2, false}, {0.0, -0.2, false}, {0.0, 0.19999, true},
                        {5.0, 5.0, true},  {5.0, 9.0, false},  {InvalidValue, 0.0, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.median);
    CXBTRecord r;
    r.SetTemperature(k.temperature);
    r.ApplyNoiseReduction(k.median, c);
    EXPECT_EQ(!CXBTRecord::IsInvalidValue(r.GetTemperatureNoiseReduced()), k.passes);
    if (k.passes) {
      EXPECT_EQ(r.GetTemperatureNoiseReduced(), k.temperature);
    }
  }
  CXBTRecord r;
  r.SetAcquisitionIndex(25, c);
  EXPECT_EQ(r.GetAcquisitionTime(), 2.5);
  r.SetAcquisitionIndex(0, c);
  EXPECT_EQ(r.GetAcquisitionTime(), 0.0);
  EXPECT_EQ(r.GetSalinity(), r.GetSalinityAveraged());
}

// One record through the steps of a drop, a moved launch and a reset: the times follow the indices (missing
// until they are set), the custom depth is the depth, a noise reduction takes the temperatures near its
// median and leaves what the record holds otherwise (a later median far from them keeps what an earlier pass
// took), and kept temperatures stay through a moved launch until the record is reset.
TEST(XBTRecord, ValuesThroughTheStepsOfADrop) {
  CXBTModelProbeConfiguration c(XBTModels::T7);
  c.SetTemperatureCalibrationB(15.0);
  c.SetResistanceCalibrationB(7000.0);
  CXBTProbeConfiguration& s = c;
  const auto fallen = [&c](double t) {
    return c.GetFallRateCoefficientA() + c.GetFallRateCoefficientB() * t +
           c.GetFallRateCoefficientC() * t * t;
  };
  const auto median = [&s](double offset) {
    return [&s, offset](CXBTRecord& r) {
      r.ApplyNoiseReduction(r.GetTemperature() + offset, s);
      r.ApplyNoiseReductionCal(r.GetTemperatureCal() + offset, s);
    };
  };
  constexpr double X = InvalidValue;
  struct Step {
    const char* name;
    std::function<void(CXBTRecord&)> apply;
    double acquisitionTime, dropTime, depth;
    bool kept;  // the noise reduction kept both temperatures
  };
  const std::vector<Step> steps = {
      {"new", [](CXBTRecord&) {}, X, X, X, false},
      {"sample 7",
       [&s](CXBTRecord& r) {
         r.SetAcquisitionIndex(7, s);
         r.ComputeTemperature(s);
         r.ComputeCalibratedValues(s);
       },
       0.7, X, X, false},
      {"far from the median", median(1.0), 0.7, X, X, false},
      {"launched, drop sample 3", [&s](CXBTRecord& r) { r.SetDropIndex(3, s); }, 0.7, 0.3, fallen(0.3),
       false},
      {"near the median", median(0.1), 0.7, 0.3, fallen(0.3), true},
      // A later pass that finds the temperature far from its median leaves what an earlier pass took.
      {"far from a later median", median(1.0), 0.7, 0.3, fallen(0.3), true},
      {"near a median again", median(-0.1), 0.7, 0.3, fallen(0.3), true},
      {"launch moved", [](CXBTRecord& r) { r.ClearDropValues(); }, 0.7, X, X, true},
      {"launched over a stored depth",
       [&s](CXBTRecord& r) {
         r.SetStoredDepth(42.0);
         r.SetDropIndex(5, s);
       },
       0.7, 0.5, 42.0, true},
      {"reset", [](CXBTRecord& r) { r.Reset(); }, X, X, X, false},
  };
  CXBTRecord r(7855.160757);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.apply(r);
    EXPECT_EQ(r.GetAcquisitionTime(), step.acquisitionTime);
    EXPECT_EQ(r.GetDropTime(), step.dropTime);
    EXPECT_EQ(r.GetDepth(), step.depth);
    EXPECT_EQ(r.GetDepthCustom(), step.depth);
    EXPECT_EQ(r.GetTemperatureNoiseReduced(), step.kept ? r.GetTemperature() : X);
    EXPECT_EQ(r.GetTemperatureCalNoiseReduced(), step.kept ? r.GetTemperatureCal() : X);
    if (step.kept) {
      EXPECT_FALSE(CXBTRecord::IsInvalidValue(r.GetTemperature()));
      EXPECT_FALSE(CXBTRecord::IsInvalidValue(r.GetTemperatureCal()));
    }
  }
}

}  // namespace
