// The XBT drop views: columns by calibration mode, cell texts, missing values and the live readouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_fakes.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"

namespace {

double Ohms(double celsius) {
  // By the thermistor equation, near enough for the table texts (bisection on the monotone equation).
  double lo = 3000.0, hi = 18600.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = (lo + hi) / 2;
    (CXBTRecord::ThermistorTemperature(mid) > celsius ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(XBTDropView, ColumnsAndCells) {
  app_test::CHeadlessRun run;
  auto probe = NewXBTPrototype(XBTModels::T7);
  auto drop = std::dynamic_pointer_cast<CXBTModelProbeDrop>(probe->CreateProbeDrop(&run.application));
  for (int i = 0; i < 3; ++i) drop->GetXBTProcessing().AddSample(1.0e6);
  for (int i = 0; i < 200; ++i) drop->GetXBTProcessing().AddSample(Ohms(10.0));
  drop->GetXBTProcessing().TerminateAtLastRecord();
  TXBTProbeDropFrame frame(*drop);
  frame.Refresh();
  CXBTDropColumns& columns = frame.GetColumns();

  struct Case {
    int mode;
    int columns;
    std::vector<std::string> headings;
  };
  const Case cases[] = {
      {1, 7, {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Resistance (ohms)",
              "Temperature (\u00B0C)", "Sound Velocity (m/sec)", "Density (kg/m\u00B3)"}},
      {2, 7, {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Resistance Calibrated (ohms)",
              "Temperature Calibrated (\u00B0C)", "Sound Velocity (m/sec)", "Density (kg/m\u00B3)"}},
      {3, 9, {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Resistance (ohms)",
              "Resistance Calibrated (ohms)", "Temperature (\u00B0C)", "Temperature Calibrated (\u00B0C)",
              "Sound Velocity (m/sec)", "Density (kg/m\u00B3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    columns.SetCalibrationMode(c.mode);
    ASSERT_EQ(frame.GetColumnCount(), c.columns);
    for (int i = 0; i < c.columns; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), c.headings[i]) << i;
    EXPECT_EQ(frame.GetColumnHeading(c.columns), QString());
  }
  columns.SetCalibrationMode(1);
  EXPECT_EQ(frame.GetRecordCount(), 203);
  // Before the launch: acquisition time, resistance and temperature (none: open loop), "//" elsewhere.
  EXPECT_EQ(frame.GetCellText(0, 1), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 2), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 3), QStringLiteral("1000000.0"));
  EXPECT_EQ(frame.GetCellText(0, 4), QStringLiteral("//"));
  // After it: drop time, depth by the coefficients in use, temperature to three decimals.
  EXPECT_EQ(frame.GetCellText(103, 1), frame.FormatTime1(10.0));
  EXPECT_EQ(frame.GetCellText(103, 2), QStringLiteral("64.50"));
  EXPECT_EQ(frame.GetCellText(103, 4), QStringLiteral("10.000"));
  EXPECT_EQ(frame.GetCellText(203, 0), QString());
  columns.SetCalibrationMode(2);
  EXPECT_EQ(frame.GetCellText(103, 4), QStringLiteral("//"));  // no calibration
}

TEST(XBTDropView, TheLiveViewShowsTheNewestRecordAndTheLaunchVerification) {
  app_test::CHeadlessRun run;
  auto probe = NewXBTPrototype(XBTModels::T7);
  CProbeDropConfiguration configuration(&run.application);
  auto drop = std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
  TXBTProbeDropAcquisitionFrame frame(*drop);
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelDepthLabel->text(), QStringLiteral("Depth (m)"));
  for (int i = 0; i < 12; ++i) drop->GetXBTProcessing().AddSample(Ohms(8.0));
  EXPECT_EQ(frame.GetVerifyingLaunchText(*drop), QStringLiteral("Verifying launch (record 11 of 30)"));
  for (int i = 0; i < 100; ++i) drop->GetXBTProcessing().AddSample(Ohms(8.0));
  frame.OnNewData();
  EXPECT_EQ(frame.LabelTemperature->text(), QStringLiteral("8.000"));
  EXPECT_NE(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelTemperatureCal->text(), QString());  // only Enhanced Grey Kelp shows it
}

}  // namespace
