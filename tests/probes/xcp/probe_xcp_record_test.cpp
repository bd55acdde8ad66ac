#include "probes/xcp/probe_xcp_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "foundation/invalid_value.h"
#include "geomag/magnetic_field.h"
#include "probes/xcp/probe_xcp_configuration.h"

namespace {

constexpr double kPi = 3.141592653589793;

CXCPRawRecord Raw(double tPower, double ePower, double hPower, double tFreq, double eFreq, double hFreq, double eDev,
                  double hDev, double im, double re) {
  return CXCPRawRecord(1, {tPower, ePower, hPower, tFreq, eFreq, hFreq, eDev, hDev, im, re});
}

TEST(XCPRawRecord, EmptyRecordAndDecibels) {
  const CXCPRawRecord empty;
  EXPECT_EQ(empty.GetSampleIndex(), -1);
  for (int k = 0; k < CXCPRawRecord::kValues; ++k) EXPECT_EQ(empty.GetValue(k), 0.0);
  EXPECT_EQ(empty.GetPhaseAngle(), 0.0);
  const struct {
    double power, db;
  } cases[] = {{1.0, 0.0}, {1e-15, -150.0}, {0.0, InvalidValue}, {-1.0, InvalidValue}, {InvalidValue, InvalidValue}};
  for (const auto& c : cases) EXPECT_EQ(CXCPRawRecord::PowerToDecibels(c.power), c.db) << c.power;
}

TEST(XCPRawRecord, SmoothingWeightsAndGates) {
  // τ = 0.1 s: weight 1, the smoothed record follows the samples, deviations as square roots.
  CXCPRawRecord s;
  s.Smooth(Raw(1e-3, 1e-3, 1e-3, 1500, 16, 16, 4.0, 9.0, 3.0, 4.0), 1e-6, 0.1);
  EXPECT_DOUBLE_EQ(s.GetFrequencyHField(), 16.0);
  EXPECT_DOUBLE_EQ(s.GetDeviationEField(), 2.0);
  EXPECT_DOUBLE_EQ(s.GetDeviationHField(), 3.0);
  EXPECT_DOUBLE_EQ(s.GetPhaseAngle(), std::atan2(3.0, 4.0));
  EXPECT_DOUBLE_EQ(s.GetCorrectionPower(), 25.0 / 36.0);
  EXPECT_EQ(s.GetSampleIndex(), -1);

  // τ = 0.5 s: weight 0.2 from zero.
  CXCPRawRecord w;
  w.Smooth(Raw(1e-3, 1e-3, 1e-3, 1500, 16, 16, 4, 9, 3, 4), 1e-6, 0.5);
  EXPECT_DOUBLE_EQ(w.GetChannelPowerHField(), 2e-4);
  EXPECT_DOUBLE_EQ(w.GetFrequencyHField(), 3.2);

  // A weak E channel zeroes E and the correlation even with a strong compass.
  CXCPRawRecord g = s;
  g.Smooth(Raw(1e-3, 1e-6, 1e-3, 1500, 16, 16, 4, 9, 3, 4), 1e-6, 0.1);
  EXPECT_EQ(g.GetFrequencyEField(), 0.0);
  EXPECT_EQ(g.GetDeviationEField(), 0.0);
  EXPECT_EQ(g.GetRealComponentEtoH(), 0.0);
  EXPECT_EQ(g.GetPhaseAngle(), 0.0);
  EXPECT_EQ(g.GetCorrectionPower(), 0.0);
  EXPECT_DOUBLE_EQ(g.GetFrequencyHField(), 16.0);
  // Strict signal tests, rotation test passes on equality.
  EXPECT_FALSE(g.HasEFieldSignal(1e-6));
  EXPECT_TRUE(g.HasMinimumRotation(16.0));
}

class XCPRecordPhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    config.UseStandardFallRate();  // 4.68, 4.276, -0.00063
    ASSERT_TRUE(field.SetCustomValues(27000.0, 0.0, 40000.0));
  }
  CXCPRecord Computed(const CXCPRawRecord& smoothed, int n = 100) {
    CXCPRecord record(smoothed, smoothed);
    record.SetRecordIndex(n + 50, config);
    record.ComputeTemperature(config);
    record.ComputeProfile(n, field, config);
    return record;
  }
  // Smoothed record with the given rotation, deviations (as smoothed: square roots) and correlation.
  static CXCPRawRecord Smoothed(double f, double sigmaE, double sigmaH, double im, double re) {
    CXCPRawRecord raw = Raw(1e-3, 1e-3, 1e-3, 1500, f, f, sigmaE * sigmaE, sigmaH * sigmaH, im, re);
    CXCPRawRecord s;
    s.Smooth(raw, 1e-6, 0.1);
    return s;
  }
  CXCPProbeConfigurationSea config;
  CMagneticField field;
};

TEST_F(XCPRecordPhysics, DepthPolynomialAndFallRate) {
  const struct {
    int n;
    double depth, fallRate;
  } cases[] = {{0, 4.68, 4.276}, {100, 47.377, 4.2634}, {1000, 4.68 + 427.6 - 6.3, 4.276 - 0.126}};
  for (const auto& c : cases) {
    const CXCPRecord r = Computed(Smoothed(10.0, 1e-4, 1e-4, 0, 1e-9), c.n);  // below the minimum rotation
    EXPECT_NEAR(r.GetDepth(), c.depth, 1e-9) << c.n;
    EXPECT_NEAR(r.GetFallRate(), c.fallRate, 1e-12) << c.n;
    EXPECT_EQ(r.GetDropTime(), c.n / 10.0);
    // No rotation: no gains, no velocity.
    EXPECT_EQ(r.GetGcca(), InvalidValue);
    EXPECT_EQ(r.GetVelocityNorthSouth(), InvalidValue);
  }
}

TEST_F(XCPRecordPhysics, TemperatureFromFrequencyAndCorrection) {
  const CXCPCalibration& cal = config.GetCalibration();
  const double f = 1500.0;
  double expected = 0.0;
  const double c[6] = {cal.TemperatureCoefficient1, cal.TemperatureCoefficient2, cal.TemperatureCoefficient3,
                       cal.TemperatureCoefficient4, cal.TemperatureCoefficient5, cal.TemperatureCoefficient6};
  for (int k = 0; k < 6; ++k) expected += c[k] * std::pow(f, k);
  EXPECT_NEAR(CXCPRecord::TemperatureFromFrequency(f, cal), expected, 1e-9);
  CXCPCalibration apl;
  apl.SetUWAPLDefaults();
  EXPECT_DOUBLE_EQ(CXCPRecord::CorrectTemperature(10.0, 100.0, apl), 10.0 - 0.1 - 0.0075);
  EXPECT_EQ(CXCPRecord::CorrectTemperature(10.0, InvalidValue, apl), 10.0);
  EXPECT_EQ(CXCPRecord::CorrectTemperature(InvalidValue, 1.0, apl), InvalidValue);
}

TEST_F(XCPRecordPhysics, EffectiveAreaCapAndVelocityError) {
  // Effective area = σH / (Gcvfa · Gcca · Fh · 2π f), with the factory set at f = 16 Hz:
  // Gcca = 1813 · 1.0099.
  const double f = 16.0;
  const double j = 500.0 * 1813.0 * 1.0099 * 27000e-9 * 2.0 * kPi * f;
  const struct {
    double sigmaH, area;
  } areas[] = {{0.01 * j, 0.01}, {0.0625 * j, 0.0625}, {0.2 * j, 0.0625}};
  for (const auto& a : areas) {
    const CXCPRecord r = Computed(Smoothed(f, 1e-3, a.sigmaH, 0.0, 1e-9));
    EXPECT_NEAR(r.GetEffectiveArea(), a.area, 1e-12);
    EXPECT_NEAR(r.GetAreaRatio(), r.GetEffectiveArea() / 0.058, 1e-12);
  }
  // Correction power below 0.25 counts as 0.25: error = 0.35 · |v| · √3; exactly 1: no error.
  const double sigmaE = 2e-3, sigmaH = 0.01 * j;
  const CXCPRecord low = Computed(Smoothed(f, sigmaE, sigmaH, 0.0, 1e-12));
  EXPECT_NEAR(low.GetVelocityError(), 0.35 * std::abs(low.GetVelocity()) * std::sqrt(3.0), 1e-12);
  const CXCPRecord one = Computed(Smoothed(f, sigmaE, sigmaH, 0.0, sigmaE * sigmaH));
  EXPECT_NEAR(one.GetSmoothedRecord().GetCorrectionPower(), 1.0, 1e-12);
  EXPECT_NEAR(one.GetVelocityError(), 0.0, 1e-15);
  EXPECT_EQ(one.GetTemperatureNoiseReduced(), one.GetTemperature());
}

// The velocity written out from the published scheme with the factory calibration at f = 16 Hz, where both
// gain corrections reduce to their constant parts: the electric-field term from σE, the correction term from
// σH and the fall term from the fall rate, each turned by its phase.
TEST_F(XCPRecordPhysics, VelocityFromTheElectrodeAndCompassChannels) {
  const CXCPCalibration& cal = config.GetCalibration();
  const double f = 16.0, fh = 27000e-9, fz = 40000e-9, d2r = kPi / 180.0;
  const double gcca = 1813.0 * 1.0099;
  const double p = cal.PhaseGainCorrection1;
  const double gccp = (-179.2832 + 0.0058 * f - 0.0011 * f * f) * d2r + p;
  const double gefa = 25268.0;
  const double gefp = (19.82 - 1.22 * f + 0.025 * f * f) * d2r + p;
  const double gcora = 918.0;
  const double gcorp = (-170.4116 - 0.0121 * f - 0.0105 * f * f) * d2r + p;
  const struct {
    double sigmaE, sigmaH, im, re;
    bool trueNorth, tilt, reverse;
  } cases[] = {
      {0.5, 1e-2, 1e-6, 2e-6, false, false, false},
      {0.2, 3e-2, -4e-6, 1e-6, true, false, false},
      {1.0, 2e-2, 2e-6, -3e-6, false, true, false},
      {1.0, 2e-2, 2e-6, -3e-6, false, false, true},
  };
  ASSERT_TRUE(field.SetCustomValues(0.0 + 1e-9, 27000.0, 40000.0));  // declination ≈ (0, 1)
  // Recompute with a field of the same intensities: H 27000, Z 40000.
  for (const auto& c : cases) {
    config.SetTrueNorth(c.trueNorth);
    config.SetTiltCorrection(c.tilt);
    config.SetReverseCoilFix(c.reverse);
    const CXCPRecord r = Computed(Smoothed(f, c.sigmaE, c.sigmaH, c.im, c.re), 100);
    const double w = 4.276 - 2 * 0.00063 * 10.0;
    const double phi = std::atan2(c.im, c.re);
    const double efp = gefp + (c.reverse ? kPi : 0.0);
    const double ePhase = phi - efp;
    const double cPhase = gcorp - gccp - efp;
    const double k1 = -c.sigmaE / (500.0 * gefa * 1.97 * 0.0519 * fz);
    const double k2 = gcora * c.sigmaH / (500.0 * gcca * gefa * 1.97 * 0.0519 * fz);
    double k3 = 0.98 * fh * w / (1.97 * fz);
    const double area = std::min(c.sigmaH / (500.0 * gcca * fh * 2 * kPi * f), 0.0625);
    if (c.tilt) k3 *= area / 0.058;
    std::complex<double> v = k1 * std::complex<double>(-std::cos(ePhase), std::sin(ePhase)) +
                             k2 * std::complex<double>(-std::cos(cPhase), std::sin(cPhase)) + k3;
    if (c.trueNorth) v = std::complex<double>(-v.imag(), v.real());
    EXPECT_NEAR(r.GetVelocityNorthSouth(), v.real(), 1e-9) << c.sigmaE;
    EXPECT_NEAR(r.GetVelocityEastWest(), v.imag(), 1e-9) << c.sigmaE;
    EXPECT_GT(std::abs(k1), 1e-3);  // the electrode term weighs in
  }
}

// The smoothed channels still pass the rotation test in the first samples after the probe's field signals
// fade: a sample whose own electrode or coil channel is silent gives no current, while its depth and
// temperature are still computed.
TEST_F(XCPRecordPhysics, ASampleWithoutItsOwnFieldSignalsGivesNoCurrent) {
  const CXCPRawRecord smoothed = Smoothed(16.0, 1e-3, 1e-2, 0.0, 1e-9);
  const struct {
    const char* name;
    CXCPRawRecord raw;
    bool current;
  } cases[] = {
      {"both field channels", Raw(1e-3, 1e-3, 1e-3, 1500, 16, 16, 1e-6, 1e-4, 0.0, 1e-9), true},
      {"silent electrodes", Raw(1e-3, 0.0, 1e-3, 1500, 16, 16, 1e-6, 1e-4, 0.0, 1e-9), false},
      {"silent coil", Raw(1e-3, 1e-3, 0.0, 1500, 16, 16, 1e-6, 1e-4, 0.0, 1e-9), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CXCPRecord record(c.raw, smoothed);
    record.SetRecordIndex(150, config);
    record.ComputeTemperature(config);
    record.ComputeProfile(100, field, config);
    EXPECT_NEAR(record.GetDepth(), 47.377, 1e-9);
    EXPECT_NE(record.GetTemperature(), InvalidValue);
    EXPECT_EQ(record.GetVelocityNorthSouth() != InvalidValue, c.current);
    EXPECT_EQ(record.GetVelocityEastWest() != InvalidValue, c.current);
    EXPECT_EQ(record.GetVelocityError() != InvalidValue, c.current);
  }
}

TEST(XCPRecord, StoredValuesAndRanges) {
  CXCPProbeConfigurationSea config;
  const CXCPRecord kept(20, 100.0, 10.0, 0.1, -0.2, 0.01, 15.0, config);
  EXPECT_EQ(kept.GetDropTime(), 2.0);
  EXPECT_EQ(kept.GetDepth(), 100.0);
  EXPECT_NE(kept.GetSoundVelocity(), InvalidValue);
  EXPECT_EQ(kept.GetVelocityNorthSouth(), 0.1);
  EXPECT_EQ(kept.GetVelocityEastWest(), -0.2);
  EXPECT_EQ(kept.GetRotation(), 15.0);
  for (const auto& [depth, temperature] : {std::pair{-0.1, 10.0}, {100000.1, 10.0}, {10.0, -5.1}, {10.0, 100.1}}) {
    const CXCPRecord dropped(1, depth, temperature, 0, 0, 0, 0, config);
    EXPECT_EQ(dropped.GetSoundVelocity(), InvalidValue);
    EXPECT_EQ(dropped.GetDensity(), InvalidValue);
  }
  const CXCPRecord before;
  EXPECT_FALSE(before.HasDropIndex());
  EXPECT_EQ(before.GetDepth(), InvalidValue);
}

}  // namespace
