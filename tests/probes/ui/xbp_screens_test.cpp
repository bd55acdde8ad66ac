// The XBP screens: the calibration dialog, the configuration dialog in its modes, the drop views over the
// reduced records, the live read-outs and "Start Probe Drop"; and a picture of the live view.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "acquisition/xbp_raw_record.h"
#include "app/app_fakes.h"
#include "foundation/scripted_dialogs.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "probes/xbp/ui/probe_xbp_drop_frame.h"
#include "probes/xbp/ui/probe_xbp_forms.h"

namespace {

TEST(XBPCalibrationForm, ListOfTenthsAndAStoredValueOffTheList) {
  CXBPProbeConfiguration configuration;
  TXBPCalibrationForm form(configuration);
  ASSERT_EQ(form.ComboBoxProbeSensitivity->count(), 21);
  EXPECT_EQ(form.ComboBoxProbeSensitivity->itemText(0), QStringLiteral("9.0"));
  EXPECT_EQ(form.ComboBoxProbeSensitivity->itemText(20), QStringLiteral("11.0"));
  EXPECT_EQ(form.ComboBoxProbeSensitivity->itemData(20).toInt(), 110);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComboBoxProbeSensitivity->currentText(), QStringLiteral("10.0"));
  form.ComboBoxProbeSensitivity->setCurrentIndex(form.ComboBoxProbeSensitivity->findData(95));
  form.SaveToConfiguration();
  EXPECT_DOUBLE_EQ(configuration.GetSensitivity(), 9.5);
  EXPECT_DOUBLE_EQ(configuration.GetGain(), -0.002007735402960526);
  // A stored drop's 12.5 mV/g is no item: OK keeps it unless another is picked.
  configuration.SetSensitivity(12.5);
  TXBPCalibrationForm other(configuration);
  other.LoadFromConfiguration();
  EXPECT_EQ(other.ComboBoxProbeSensitivity->currentText(), QStringLiteral("12.5"));
  other.SaveToConfiguration();
  EXPECT_EQ(configuration.GetSensitivity(), 12.5);
  configuration.SetSensitivity(9.55);
  other.LoadFromConfiguration();
  other.SaveToConfiguration();
  EXPECT_EQ(configuration.GetSensitivity(), 9.55);
  other.ButtonSetDefaultClick();
  other.SaveToConfiguration();
  EXPECT_DOUBLE_EQ(configuration.GetSensitivity(), 10.0);
}

TEST(XBPConfigurationForm, TextsEquationAndMaximumDepth) {
  CXBPProbeConfiguration configuration;
  configuration.SetName("Deep");
  TXBPProbeConfigurationForm form(configuration);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.MakeCaption(true), QStringLiteral("XBP Probe Configuration - Deep (Read-only)"));
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("200 meters"));
  EXPECT_EQ(form.LabelStandardDepthEquation->text(), QString::fromUtf8("0 + 6.301\u2219t - 0.00216\u2219t\u00B2"));
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->count(), 41);
  EXPECT_EQ(form.ComboBoxMaximumDropDuration->count(), 4);
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_FALSE(form.EditCustomDepthCoefficient[0]->isEnabled());
  form.ComboBoxMaximumDropDuration->setCurrentIndex(0);  // 2 minutes
  EXPECT_EQ(form.LabelMaximumDropDepthLabel->text(), QStringLiteral("(Maximum depth: 725 meters)"));
  // Typed coefficients: an out-of-range one turns red and is not taken; text that is no number is named.
  form.CheckBoxCalculateCustom->setChecked(true);
  EXPECT_TRUE(form.EditCustomDepthCoefficient[1]->isEnabled());
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("6.5"));
  EXPECT_EQ(form.GetWorkingCoefficient(1), 6.5);
  form.EditCustomDepthCoefficient[2]->setText(QStringLiteral("150"));
  EXPECT_EQ(form.GetWorkingCoefficient(2), -0.00216);
  EXPECT_EQ(form.EditCustomDepthCoefficient[2]->palette().color(QPalette::Base), QColor(Qt::red));
  pelagon_test::CScriptedDialogs dialogs;
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("abc"));
  EXPECT_FALSE(form.ValidateInput());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0], "message: The following fields have invalid input:\n\nCustom Coefficient B\n");
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("6.5"));
  EXPECT_TRUE(form.ValidateInput());
  form.CheckBoxCustomDepth->setChecked(true);
  form.ComboBoxCustomTerminalDepth->setCurrentIndex(form.ComboBoxCustomTerminalDepth->findData(350));
  form.SaveToConfiguration();
  EXPECT_EQ(configuration.GetTerminalDepth(), 350.0);
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 6.5);
  EXPECT_EQ(configuration.GetFallRateCoefficientC(), -0.00216);
  EXPECT_EQ(configuration.GetMaximumDuration(), 2u);
  // A terminal depth off the list leaves the list unselected, and OK keeps the depth.
  configuration.SetCustomTerminalDepth(1234.0);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentIndex(), -1);
  form.SaveToConfiguration();
  EXPECT_EQ(configuration.GetTerminalDepth(), 1234.0);
  // A duration off the list (a settings file may hold 1 to 10) is kept too.
  configuration.SetMaximumDuration(8);
  form.LoadFromConfiguration();
  form.SaveToConfiguration();
  EXPECT_EQ(configuration.GetMaximumDuration(), 8u);
}

// A live drop with n reduced records: samples of 1 g (or of the voltage given), the launch after
// `launchAfter` samples.
std::shared_ptr<CXBPProbeDropAcquisition> LiveDrop(app_test::CHeadlessRun& run, CProbeDropConfiguration& configuration,
                                                   int samples, int launchAfter, double voltage = -524.288) {
  CXBPProbeConfiguration probe;
  auto drop = std::dynamic_pointer_cast<CXBPProbeDropAcquisition>(
      probe.CreateProbeDropAcquisition(&run.application, configuration));
  for (int i = 0; i < samples; ++i) {
    drop->GetXBPProcessing().AddVoltage(voltage);
    if (i + 1 == launchAfter) drop->GetXBPProcessing().StartAtLastRecord();
  }
  return drop;
}

TEST(XBPDropView, ReducedRecordsAsRows) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 400, 161);  // reduced rows 0, 80, 160 before; 240, 320 after
  TXBPProbeDropFrame frame(*drop);
  frame.Refresh();
  EXPECT_EQ(frame.GetRecordCount(), 5);
  ASSERT_EQ(frame.GetColumnCount(), 4);
  const char* headings[] = {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Deceleration (g)"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), headings[i]) << i;
  EXPECT_EQ(frame.GetColumnHeading(4), QString());
  EXPECT_EQ(frame.GetCellText(5, 0), QString());
  EXPECT_EQ(frame.GetCellText(1, 0), TProbeDropFrame::FormatTime3(80.0 / 16000.0));
  for (int column = 1; column < 4; ++column) EXPECT_EQ(frame.GetCellText(1, column), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(3, 1), TProbeDropFrame::FormatTime3(80.0 / 16000.0));
  EXPECT_EQ(frame.GetCellText(3, 3), QStringLiteral("1.000000"));
  const double depth = drop->GetXBPProcessing().GetReducedRecordList()[3].GetCustomDepth();
  char text[32];
  std::snprintf(text, sizeof text, "%.03f", depth);
  EXPECT_EQ(frame.GetCellText(3, 2).toStdString(), text);
  frame.UseEnglishUnits();
  EXPECT_EQ(frame.GetColumnHeading(2), QStringLiteral("Depth (ft)"));
  std::snprintf(text, sizeof text, "%.03f", depth / 0.3048);
  EXPECT_EQ(frame.GetCellText(3, 2).toStdString(), text);
}

// A deceleration that rounds to zero shows no sign, in the list and in the live readout; a real one keeps it.
TEST(XBPDropView, ADecelerationThatRoundsToZeroHasNoSign) {
  struct Case {
    double voltage;
    const char* shown;
  };
  const Case cases[] = {{1.0e-4, "0.000000"}, {-1.0e-4, "0.000000"}, {0.0, "0.000000"}, {524.288, "-1.000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voltage);
    app_test::CHeadlessRun run;
    CProbeDropConfiguration configuration(&run.application);
    auto drop = LiveDrop(run, configuration, 400, 161, c.voltage);
    TXBPProbeDropAcquisitionFrame frame(*drop);
    frame.Refresh();
    EXPECT_EQ(frame.GetCellText(3, 3).toStdString(), c.shown);
    frame.OnNewData();
    EXPECT_EQ(frame.LabelDeceleration->text().toStdString(), c.shown);
  }
}

TEST(XBPDropView, StartProbeDropBeforeDataStaysAvailable) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 0, -1);
  drop->SetWaitingForLaunchState();
  TXBPProbeDropAcquisitionFrame frame(*drop);
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  frame.SpeedButtonStartDrop->click();
  EXPECT_TRUE(frame.SpeedButtonStartDrop->isEnabled());
  EXPECT_FALSE(drop->GetXBPProcessing().HasLaunchRecord());
  for (int i = 0; i < 300; ++i) drop->GetXBPProcessing().AddVoltage(-524.288);
  frame.SpeedButtonStartDrop->click();
  EXPECT_FALSE(frame.SpeedButtonStartDrop->isEnabled());
  EXPECT_EQ(drop->GetXBPProcessing().GetLaunchIndex(), 299);
  EXPECT_EQ(drop->GetState(), StateInProgress);
}

// A picture of a live drop ten seconds after its launch, for a person to look at (PELAGON_SCREENSHOT_DIR).
TEST(XBPDropView, LiveViewPicture) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  CXBPProbeConfiguration probe;
  auto drop = std::dynamic_pointer_cast<CXBPProbeDropAcquisition>(
      probe.CreateProbeDropAcquisition(&run.application, configuration));
  CXBPProcessing& processing = drop->GetXBPProcessing();
  for (int i = 0; i < 16000; ++i) processing.AddVoltage(0.0);
  processing.StartAtLastRecord();
  for (int i = 0; i < 160000; ++i) {
    const double g = 2.0 + 3.0 * std::sin(i / 30000.0) + 0.2 * std::sin(i / 900.0);
    processing.AddVoltage(std::round(g * -524.288));
  }
  drop->SetInProgressState();
  TXBPProbeDropAcquisitionFrame frame(*drop);
  frame.resize(1000, 700);
  frame.Refresh();
  frame.OnNewData();
  EXPECT_NE(frame.LabelDeceleration->text(), QStringLiteral("//"));
  EXPECT_FALSE(frame.SpeedButtonStartDrop->isEnabled());
  if (const char* dir = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    EXPECT_TRUE(frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/xbp_live_view.png")));
  }
}

}  // namespace
