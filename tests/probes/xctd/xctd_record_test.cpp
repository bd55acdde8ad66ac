// XCTD conversions: counts to conductivity and temperature, depth, PSS-78 salinity and the derived values.
#include <gtest/gtest.h>

#include <cmath>

#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_record.h"
#include "xctd_test_support.h"

using namespace xctd_test;

namespace {

TEST(XCTDConversions, CountsTemperatureConductivityAndDepth) {
  CXCTDTSK01ProbeConfiguration c;
  struct Case {
    std::int32_t count;
    double celsius, conductivity;
  };
  // Temperatures by the thermistor equation with the default (identity) calibration.
  const Case cases[] = {{0, -5.7366, 0.0}, {1024, 4.0, 15.0}, {2048, 14.9999, 30.0}, {4095, 35.6294, 59.985351}};
  for (const Case& k : cases) {
    if (k.count != 1024) {
      EXPECT_NEAR(TemperatureFromCount(k.count, c), k.celsius, 1e-4) << k.count;
    }
    EXPECT_NEAR(ConductivityFromCount(k.count, c), k.conductivity, 1e-6) << k.count;
  }
  EXPECT_EQ(ConductivityFromCount(1024, c), 15.0);  // the launch conductivity, exactly
  // The root solves the thermistor equation ln(R/R0) = beta(1/T - 1/T0) - K1 (T - T0)^2 / (T0 T).
  for (std::int32_t n : {0, 700, 2048, 4095}) {
    const double r = 55.5913 / (n * 0.000976563 + 1.97534) - 6.129;
    const double tk = ThermistorTemperatureOfCount(n) + 273.15;
    EXPECT_NEAR(std::log(r / 16.329), 3813.65 * (1 / tk - 1 / 273.15) - 1.74817 * (tk - 273.15) * (tk - 273.15) / (273.15 * tk),
                1e-12);
  }
  // Calibration polynomials and the fall rate.
  ASSERT_TRUE(c.SetCustomTemperatureCoefficient(0, 0.5));
  ASSERT_TRUE(c.SetCustomTemperatureCoefficient(2, 0.01));
  const double x = ThermistorTemperatureOfCount(2048);
  EXPECT_DOUBLE_EQ(TemperatureFromCount(2048, c), 0.5 + x + 0.01 * x * x);
  EXPECT_NEAR(DepthFromTime(100.0, c), 337.8402, 1e-9);
  EXPECT_DOUBLE_EQ(FramesToSeconds(50, c), 2.0);

  const std::uint32_t frame = 0x80000000u | (2048u << 18) | (2048u << 6);
  EXPECT_EQ(ConductivityCountOf(frame), 2048);
  EXPECT_EQ(TemperatureCountOf(frame), 2048);
}

TEST(XCTDRecord, ConvertRawFrameAndSetFromValues) {
  CXCTDTSK01ProbeConfiguration c;
  for (std::uint32_t empty : {0u, 0xFFFFFFFFu}) {
    CXCTDTSKRecord r(empty);
    r.ConvertRawFrame(c);
    EXPECT_EQ(r.GetConductivityCount(), -1);
    EXPECT_TRUE(CXCTDTSKRecord::IsMissing(r.GetTemperature()));
    CXCTDTSKRecord v;
    v.SetFromValues(3, empty, 10, 10, 10, 10, 10, 1000, c);
    EXPECT_EQ(v.GetConductivityCount(), empty ? 4095 : 0);
    EXPECT_EQ(v.GetDropTime(), 3 / 25.0);
  }
  struct Case {
    double depth, temperature, conductivity, salinity, soundVelocity, density;
    bool kept[6];
  };
  const Case cases[] = {
      {0, -5, 0, 0, 0, 1, {true, true, true, true, true, true}},
      {100000, 100, 200, 120, 3200, 2000, {true, true, true, true, true, true}},
      {-0.1, -5.01, -0.1, -0.1, -0.1, 0.5, {false, false, false, false, false, false}},
      {100000.1, 100.1, 200.1, 120.1, 3200.1, 2000.1, {false, false, false, false, false, false}},
      {InvalidValue, InvalidValue, InvalidValue, InvalidValue, InvalidValue, InvalidValue,
       {false, false, false, false, false, false}},
  };
  for (const Case& k : cases) {
    CXCTDTSKRecord r;
    r.SetFromValues(0, 0x80000026u, k.depth, k.temperature, k.conductivity, k.salinity, k.soundVelocity, k.density, c);
    const double got[6] = {r.GetDepth(), r.GetTemperature(), r.GetConductivity(), r.GetSalinity(), r.GetSoundVelocity(),
                           r.GetDensity()};
    const double given[6] = {k.depth, k.temperature, k.conductivity, k.salinity, k.soundVelocity, k.density};
    for (int i = 0; i < 6; ++i) {
      if (k.kept[i]) {
        EXPECT_EQ(got[i], given[i]) << i;
      } else {
        EXPECT_TRUE(CXCTDTSKRecord::IsMissing(got[i])) << i << " " << given[i];
      }
    }
    EXPECT_TRUE(CXCTDTSKRecord::IsMissing(r.GetTemperatureNoiseReduced()));
  }
}

// The launch test compares the minimum with the conductivity as it stands: the missing value is a small
// positive number, above a minimum of 0 and below any other.
TEST(XCTDRecord, LaunchConductivityComparesTheValueAsItStands) {
  struct Case {
    double minimum, conductivity;
    bool above;
  };
  const Case cases[] = {{15, 20, true}, {15, 15, true}, {15, 14.9, false}, {0, InvalidValue, true},
                        {0.05, InvalidValue, false}, {0, 0, true}};
  for (const Case& k : cases) {
    CXCTDTSK01ProbeConfiguration c;
    ASSERT_TRUE(c.SetMinimumConductivity(k.minimum));
    CXCTDTSKRecord r;
    r.SetFromValues(0, 0x80000026u, 10, 10, k.conductivity, 10, 1500, 1000, c);
    EXPECT_EQ(r.IsAboveLaunchConductivity(c), k.above) << k.minimum << " " << k.conductivity;
  }
}

TEST(XCTDRecord, NoiseThresholdBands) {
  struct Case {
    double depth, temperature, conductivity;
  };
  const Case cases[] = {{InvalidValue, 3.0, 5.0}, {0, 3.0, 5.0},    {10, 3.0, 5.0},  {10.01, 0.5, 2.0},
                        {20, 0.5, 2.0},           {20.01, 0.5, 1.0}, {50, 0.5, 1.0}, {50.01, 0.2, 0.2}};
  for (const Case& k : cases) {
    EXPECT_EQ(CXCTDTSKRecord::TemperatureThreshold(k.depth), k.temperature) << k.depth;
    EXPECT_EQ(CXCTDTSKRecord::ConductivityThreshold(k.depth), k.conductivity) << k.depth;
  }
  // A difference equal to the threshold fails; a smaller one passes (15.0 mS/cm, no depth: 5.0 mS/cm).
  CXCTDTSK01ProbeConfiguration c;
  CStatistics median;
  median.SetWindowSize(2);
  median.AddValue(20.0);
  median.AddValue(20.0);
  CXCTDTSKRecord r(XCTDTSKFrame::MakeFrame(1024, 2048));
  r.ConvertRawFrame(c);
  ASSERT_EQ(r.GetConductivity(), 15.0);
  r.ApplyConductivityNoiseFilter(median);
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(r.GetConductivityNoiseReduced()));
  median.AddValue(19.9);
  median.AddValue(19.9);
  r.ApplyConductivityNoiseFilter(median);
  EXPECT_EQ(r.GetConductivityNoiseReduced(), 15.0);
}

// UNESCO (1983) check values of PSS-78, given as conductivity ratio R, temperature and pressure (dbar).
TEST(XCTDSalinity, UnescoCheckValues) {
  struct Case {
    double ratio, temperature, pressure, salinity, tolerance;
  };
  const Case cases[] = {
      {1.0, 15, 0, 35.0000, 2e-5},
      {1.2, 20, 2000, 37.245628, 2e-5},
      {0.65, 5, 1500, 27.995347, 2e-5},
      {1.888091, 40, 10000, 40.0000, 2e-5},
      {50.0 / 42.896, 20, 1000, 36.3748, 5e-5},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ComputeSalinityPSS78(k.temperature, k.ratio * 42.896, k.pressure), k.salinity, k.tolerance)
        << k.ratio << " " << k.temperature << " " << k.pressure;
  for (double t : {0.0, 20.0, 35.0})
    EXPECT_NEAR(ComputeSalinityPSS78(t, 0.0, 0.0), 0.008 + (t - 15) / (1 + 0.0162 * (t - 15)) * 0.0005, 1e-15);
}

// Reference values from the TEOS-10 toolbox (python3-gsw 3.6.16), made once with
//   gsw.SP_from_C(C * 42.914 / 42.896, T / 1.00024, depth)
// The toolbox scales conductivity by C(35, 15, 0) = 42.914 mS/cm and takes ITS-90 temperatures; the two
// factors make its input the same seawater as ours. With the standard's full c0 = 0.6766097 and
// c2 = 1.104259e-4 the two agree to 1e-13; the shortened coefficients of the XCTD processing account for
// the remaining difference, at most 4.8e-5 over this grid.
TEST(XCTDSalinity, AgreesWithTheTeos10ToolboxOverAGrid) {
  struct Case {
    double temperature, conductivity, depth, salinity;
  };
  const Case cases[] = {
    {-2, 20, 0, 24.8691009640},
    {-2, 20, 500, 24.6274971952},
    {-2, 20, 1000, 24.3976821281},
    {-2, 20, 2000, 23.9711306755},
    {-2, 35, 0, 46.0591743955},
    {-2, 35, 500, 45.6537984009},
    {-2, 35, 1000, 45.2675778004},
    {-2, 35, 2000, 44.5491042633},
    {-2, 50, 0, 69.0247330728},
    {-2, 50, 500, 68.4615938786},
    {-2, 50, 1000, 67.9244778265},
    {-2, 50, 2000, 66.9237678994},
    {-2, 60, 0, 85.4433728056},
    {-2, 60, 500, 84.7737929858},
    {-2, 60, 1000, 84.1348014161},
    {-2, 60, 2000, 82.9433637841},
    {0, 20, 0, 23.2648526901},
    {0, 20, 500, 23.0506984539},
    {0, 20, 1000, 22.8467924082},
    {0, 20, 2000, 22.4678088953},
    {0, 35, 0, 43.0821861110},
    {0, 35, 500, 42.7207165896},
    {0, 35, 1000, 42.3760438680},
    {0, 35, 2000, 41.7341230567},
    {0, 50, 0, 64.4952372260},
    {0, 50, 500, 63.9920114671},
    {0, 50, 1000, 63.5116866723},
    {0, 50, 2000, 62.6158646100},
    {0, 60, 0, 79.7440989818},
    {0, 60, 500, 79.1458043847},
    {0, 60, 1000, 78.5744432803},
    {0, 60, 2000, 77.5080673854},
    {10, 20, 0, 17.2260436211},
    {10, 20, 500, 17.1048187961},
    {10, 20, 1000, 16.9889133813},
    {10, 20, 2000, 16.7722307275},
    {10, 35, 0, 31.8730212182},
    {10, 35, 500, 31.6629242878},
    {10, 35, 1000, 31.4618806220},
    {10, 35, 2000, 31.0855973363},
    {10, 50, 0, 47.5441100418},
    {10, 50, 500, 47.2476293773},
    {10, 50, 1000, 46.9637466316},
    {10, 50, 2000, 46.4319490839},
    {10, 60, 0, 58.5603717586},
    {10, 60, 500, 58.2066180160},
    {10, 60, 1000, 57.8677816413},
    {10, 60, 2000, 57.2327382126},
    {20, 20, 0, 13.3525440525},
    {20, 20, 500, 13.2798995024},
    {20, 20, 1000, 13.2102305573},
    {20, 20, 2000, 13.0794263933},
    {20, 35, 0, 24.6798891789},
    {20, 35, 500, 24.5514813851},
    {20, 35, 1000, 24.4282770747},
    {20, 35, 2000, 24.1968106255},
    {20, 50, 0, 36.7346287784},
    {20, 50, 500, 36.5510251672},
    {20, 50, 1000, 36.3747965335},
    {20, 50, 2000, 36.0435391049},
    {20, 60, 0, 45.1504459119},
    {20, 60, 500, 44.9301176686},
    {20, 60, 1000, 44.7185956627},
    {20, 60, 2000, 44.3208806010},
    {30, 20, 0, 10.7306253420},
    {30, 20, 500, 10.6847206814},
    {30, 20, 1000, 10.6405987142},
    {30, 20, 2000, 10.5574998865},
    {30, 35, 0, 19.8107389915},
    {30, 35, 500, 19.7284585522},
    {30, 35, 1000, 19.6493536230},
    {30, 35, 2000, 19.5003154365},
    {30, 50, 0, 29.4411112900},
    {30, 50, 500, 29.3222139666},
    {30, 50, 1000, 29.2078809092},
    {30, 50, 2000, 28.9924057584},
    {30, 60, 0, 36.1366021362},
    {30, 60, 500, 35.9931590508},
    {30, 60, 1000, 35.8552054627},
    {30, 60, 2000, 35.5951689431},
    {35, 20, 0, 9.7283011062},
    {35, 20, 500, 9.6911461071},
    {35, 20, 1000, 9.6554028122},
    {35, 20, 2000, 9.5880010784},
    {35, 35, 0, 17.9497314027},
    {35, 35, 500, 17.8827807005},
    {35, 35, 1000, 17.8183618628},
    {35, 35, 2000, 17.6968543202},
    {35, 50, 0, 26.6580098185},
    {35, 50, 500, 26.5608498403},
    {35, 50, 1000, 26.4673490644},
    {35, 50, 2000, 26.2909465213},
    {35, 60, 0, 32.7033618403},
    {35, 60, 500, 32.5858732925},
    {35, 60, 1000, 32.4727988812},
    {35, 60, 2000, 32.2594393388},
  };
  double worst = 0;
  for (const Case& k : cases) {
    const double s = ComputeSalinityPSS78(k.temperature, k.conductivity, k.depth);
    EXPECT_NEAR(s, k.salinity, 5e-5) << k.temperature << " " << k.conductivity << " " << k.depth;
    worst = std::max(worst, std::fabs(s - k.salinity));
  }
  RecordProperty("worst_difference", std::to_string(worst));
}

// Density (EOS-80) and sound velocity (Chen and Millero) of the derived values against TEOS-10 in-situ
// density and sound speed, made once with python3-gsw 3.6.16:
//   SA = gsw.SR_from_SP(S); CT = gsw.CT_from_t(SA, T / 1.00024, p); gsw.rho(SA, CT, p), gsw.sound_speed(SA, CT, p)
// with p in dbar by each formula's own depth rule (density: depth x 1.008; sound velocity: depth x 3.2808 x
// 0.3048). TEOS-10 is a different equation of state: the tolerances are the known spread between the two
// (a few hundredths of a kg/m3; Chen and Millero lie up to 0.8 m/s above at 2000 m), which a wrong pressure
// rule or unit exceeds many times over.
TEST(XCTDDerived, DensityAndSoundVelocityAgreeWithTeos10) {
  struct Case {
    double salinity, temperature, depth, density, soundVelocity;
  };
  const Case cases[] = {
    {30, 0, 0, 1024.074782, 1442.32607},
    {30, 0, 500, 1026.484653, 1450.39993},
    {30, 0, 1000, 1028.868022, 1458.56036},
    {30, 0, 2000, 1033.556459, 1475.13278},
    {30, 10, 0, 1023.053829, 1483.73550},
    {30, 10, 500, 1025.339850, 1491.87396},
    {30, 10, 1000, 1027.602033, 1500.05463},
    {30, 10, 2000, 1032.056168, 1516.53793},
    {30, 20, 0, 1020.958916, 1515.80994},
    {30, 20, 500, 1023.164171, 1524.04821},
    {30, 20, 1000, 1025.346919, 1532.28976},
    {30, 20, 2000, 1029.646395, 1548.78596},
    {30, 30, 0, 1017.985669, 1540.14115},
    {30, 30, 500, 1020.140732, 1548.48779},
    {30, 30, 1000, 1022.273870, 1556.80948},
    {30, 30, 2000, 1026.476052, 1573.39313},
    {35, 0, 0, 1028.107022, 1449.00627},
    {35, 0, 500, 1030.495329, 1457.07840},
    {35, 0, 1000, 1032.857628, 1465.23786},
    {35, 0, 2000, 1037.505331, 1481.80958},
    {35, 10, 0, 1026.954522, 1489.80906},
    {35, 10, 500, 1029.223316, 1497.94882},
    {35, 10, 1000, 1031.468600, 1506.12994},
    {35, 10, 2000, 1035.889899, 1522.61056},
    {35, 20, 0, 1024.766646, 1521.37918},
    {35, 20, 500, 1026.957383, 1529.61373},
    {35, 20, 1000, 1029.125872, 1537.84917},
    {35, 20, 2000, 1033.397604, 1554.32476},
    {35, 30, 0, 1021.728383, 1545.32415},
    {35, 30, 500, 1023.870670, 1553.65178},
    {35, 30, 1000, 1025.991290, 1561.95032},
    {35, 30, 2000, 1030.169223, 1578.47386},
    {40, 0, 0, 1032.141857, 1455.72639},
    {40, 0, 500, 1034.508920, 1463.78084},
    {40, 0, 1000, 1036.850503, 1471.92250},
    {40, 0, 2000, 1041.458287, 1488.45719},
    {40, 10, 0, 1030.861446, 1495.92284},
    {40, 10, 500, 1033.113192, 1504.04617},
    {40, 10, 1000, 1035.341802, 1512.20915},
    {40, 10, 2000, 1039.730853, 1528.64719},
    {40, 20, 0, 1028.582601, 1526.99281},
    {40, 20, 500, 1030.758899, 1535.20466},
    {40, 20, 1000, 1032.913259, 1543.41411},
    {40, 20, 2000, 1037.157662, 1559.82666},
    {40, 30, 0, 1025.480384, 1550.56462},
    {40, 30, 500, 1027.609913, 1558.85311},
    {40, 30, 1000, 1029.718085, 1567.10746},
    {40, 30, 2000, 1033.872065, 1583.52616},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.salinity << " " << k.temperature << " " << k.depth);
    EXPECT_NEAR(ComputeDensityEOS80(k.temperature, k.depth, k.salinity), k.density, 0.02);
    EXPECT_NEAR(ComputeSoundVelocityChenMillero(k.temperature, k.depth, k.salinity), k.soundVelocity, 1.0);
  }
}

TEST(XCTDRecord, DerivedValuesOnlyForMissingFieldsAndNonNegativeSalinity) {
  CXCTDTSK01ProbeConfiguration c;
  CStatistics t, k;
  t.SetWindowSize(2);
  k.SetWindowSize(2);
  // A record at 100 m with noise-reduced and averaged values.
  CXCTDTSKRecord r(XCTDTSKFrame::MakeFrame(2928, 2048));  // 42.89 mS/cm, 15 °C
  r.SetFrameIndex(0, c);
  r.ConvertRawFrame(c);
  r.SetDropFrame(731, c);
  for (int i = 0; i < 2; ++i) {
    t.AddValue(r.GetTemperature());
    k.AddValue(r.GetConductivity());
  }
  r.ApplyTemperatureNoiseFilter(t);
  r.ApplyConductivityNoiseFilter(k);
  r.SetAveragedTemperature(t);
  r.SetAveragedConductivity(k);
  r.ComputeDerived();
  const double s = ComputeSalinityPSS78(r.GetTemperature(), r.GetConductivity(), r.GetDepth());
  EXPECT_EQ(r.GetSalinity(), s);
  EXPECT_EQ(r.GetSalinityAveraged(), s);
  EXPECT_EQ(r.GetDensity(), ComputeDensityEOS80(r.GetTemperature(), r.GetDepth(), s));
  EXPECT_EQ(r.GetSoundVelocityAveraged(), ComputeSoundVelocityChenMillero(r.GetTemperature(), r.GetDepth(), s));

  // Stored values stay; a negative salinity leaves sound velocity and density missing.
  CXCTDTSKRecord stored;
  stored.SetFromValues(0, 0, 100, 15, 40, 33.3, InvalidValue, InvalidValue, c);
  stored.ComputeDerived();
  EXPECT_EQ(stored.GetSalinity(), 33.3);
  CXCTDTSKRecord fresh(XCTDTSKFrame::MakeFrame(0, 0));  // no conductivity at -5.7 °C: S < 0
  fresh.ConvertRawFrame(c);
  fresh.SetDropFrame(0, c);
  t.AddValue(fresh.GetTemperature());
  t.AddValue(fresh.GetTemperature());
  k.AddValue(0.0);
  k.AddValue(0.0);
  fresh.SetAveragedTemperature(t);
  fresh.SetAveragedConductivity(k);
  fresh.ComputeDerived();
  EXPECT_LT(fresh.GetSalinityAveraged(), 0.0);
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(fresh.GetSoundVelocityAveraged()));
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(fresh.GetDensityAveraged()));
}

}  // namespace
