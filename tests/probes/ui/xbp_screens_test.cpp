// The XBP screens: the calibration dialog, the configuration dialog in its modes, the drop views over the
// reduced records, the live read-outs and "Start Probe Drop"; and a picture of the live view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/xbp_raw_record.h"
#include "app/app_fakes.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "foundation/scripted_dialogs.h"
#include "probes/xbp/probe_xbp_drop.h"
#include "probes/xbp/ui/probe_xbp_drop_frame.h"
#include "probes/xbp/ui/probe_xbp_forms.h"
#include "support/test_home.h"
#include "support/ui/form_design_check.h"
#include "support/ui/state_bar_check.h"
namespace {

TEST(XBPCalibrationForm, ListOfTenthsAndAStoredValueOffTheList) {
  CXBPProbeConfiguration configuration;
  TXBPCalibrationForm form(configuration);
  // Centred on the screen, not over the window that owns it.
  EXPECT_EQ(FormDesign::PositionOf(&form), FormDesign::Position::ScreenCentre);
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&form));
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
  // Centred on the screen, not over the window that owns it.
  EXPECT_EQ(FormDesign::PositionOf(&form), FormDesign::Position::ScreenCentre);
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&form));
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
  form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("abc"));
  // The list of fields that are no number comes in an error box.
  std::string told;
  QTimer::singleShot(0, [&told] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    told = box->text().toStdString();
    box->accept();
  });
  EXPECT_FALSE(form.ValidateInput());
  EXPECT_EQ(told, "The following fields have invalid input:\n\nCustom Coefficient B\n");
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

// A live drop's launch and termination indexes count the reduced rows it shows and writes, not its full records.
TEST(XBPDropView, ALiveDropsIndexesCountItsRows) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 400, 161);  // reduced rows 0, 80, 160, 240, 320; launch at 160
  drop->GetXBPProcessing().TerminateAtLastRecord();
  ASSERT_EQ(drop->GetXBPProcessing().GetLaunchIndex(), 160);
  ASSERT_EQ(drop->GetXBPProcessing().GetTerminationIndex(), 399);
  int first = -2, last = -2;
  drop->GetAttributeInt(ProbeDropAttribute::LaunchIndex, &first);
  drop->GetAttributeInt(ProbeDropAttribute::TerminationIndex, &last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 4);
}

// "Edit Probe Configuration..." of the stored and of the live view edits the depth equation alone.
TEST(XBPDropView, EditProbeConfigurationEditsTheEquationOnly) {
  static std::vector<CXBPProbeConfiguration::FormMode> modes;
  modes.clear();
  CXBPProbeConfiguration::SetEditor([](CXBPProbeConfiguration&, CXBPProbeConfiguration::FormMode mode) {
    modes.push_back(mode);
    return false;
  });
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 400, 161);
  {
    TXBPProbeDropFrame stored(*drop);
    stored.MenuEditProbeConfiguration->trigger();
  }
  {
    TXBPProbeDropAcquisitionFrame live(*drop);
    live.MenuEditProbeConfiguration->trigger();
  }
  CXBPProbeConfiguration::SetEditor(nullptr);
  EXPECT_EQ(modes, (std::vector<CXBPProbeConfiguration::FormMode>{CXBPProbeConfiguration::FormMode::EquationOnly,
                                                                  CXBPProbeConfiguration::FormMode::EquationOnly}));
}

// A deceleration is written with six decimals and its sign, in the list and in the live readout, also when it
// rounds to zero.
TEST(XBPDropView, ADecelerationIsWrittenWithItsSign) {
  struct Case {
    double voltage;
    const char* shown;
  };
  const Case cases[] = {{1.0e-4, "-0.000000"}, {-1.0e-4, "0.000000"}, {0.0, "-0.000000"}, {524.288, "-1.000000"}};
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
  StateBarCheck::ExpectEveryStateLineWhole(frame, "XBP");
  // The information box below the readouts is as high as its fields down to the unit's name.
  EXPECT_EQ(frame.ScrollBox->height(), frame.LabelDAQName->y() + frame.LabelDAQName->height() + 10);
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

// An export data file of an XBP drop: its header, then one row per (time, voltage, deceleration), the depth
// by the standard equation.
std::string ExportDataFile(const char* note, const std::vector<std::vector<double>>& rows) {
  std::string text =
      "// ZR40 EXPORT DATA FILE  (EDF)\r\n// File Information\r\nRaw Data Filename:  XBP 20261219195338\r\n"
      "// System Information\r\nUnits            :  Metric\r\n// Probe Information\r\nProbe Type       :  XBP\r\n"
      "Terminal Depth   :  200 m\r\nDepth Equation   :  \r\nDepth Coeff. 1   :  0.0\r\n"
      "Depth Coeff. 2   :  6.301\r\nDepth Coeff. 3   :  -0.00216\r\nDepth Coeff. 4   :  0.0\r\n"
      "// Launch Information\r\nNum Info Fields  :  6\r\nDate of Launch   :  12/19/2026\r\n"
      "Time of Launch   :  19:53:38\r\nSequence Number  :  00003\r\nLatitude         :  \r\n"
      "Longitude        :  \r\nSerial Number    :  \r\n// Memo\r\n// Hardware\r\n"
      "ZR40 Device      :  ZR40 Ethernet\r\n// Calibration Coefficients - XBP\r\nProbe Sensitivity:  10\r\n"
      "// Data Fields\r\nNum Data Fields  :  5\r\nField 1          : Data Index\r\nField 2          : Time (sec)\r\n"
      "Field 3          : Depth (meters)\r\nField 4          : Voltage (mV)\r\nField 5          : Deceleration (g)\r\n";
  if (*note) text += std::string(note) + "\r\n";
  text += "// Data\r\n";
  for (const std::vector<double>& row : rows) {
    const double t = row[0];
    char line[160];
    std::snprintf(line, sizeof line, "%.0f\t%.5f\t%.5f\t%.0f\t%.6f\r\n", std::round(t * 16000.0), t,
                  6.301 * t - 0.00216 * t * t, row[1], row[2]);
    text += line;
  }
  return text;
}

// Rows `apart` seconds from each other from 0.004 s on, the voltage a slow wave (the deceleration follows it).
std::vector<std::vector<double>> Rows(int count, double apart) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < count; ++i) {
    const double mV = std::round(200.0 * std::sin(i / 40.0));
    rows.push_back({0.004 + i * apart, mV, mV * -1.0 / 52.4288});
  }
  return rows;
}

std::string ZR12aDataFile(const char* rate, int rows) {
  std::string text = " Probe Type = XBP\r\n       Date = 2019/07/04\r\n       Time = 09:05:07\r\n"
                     "Serial Number = 1234567\r\nSensitivity   = 10.0\r\n";
  text += rate;
  text += "\r\n  Deceleration (G's, 1G = 9.81m/s^2)\r\n\r\n";
  for (int i = 0; i < rows; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%.6f\r\n", 2.0 * std::sin(i / 40.0));
    text += line;
  }
  return text;
}

// A stored drop's graph draws the profile its table holds: one line through every row with a depth and a
// deceleration, from the first to the last, whatever the file keeps of the drop (the inflection points,
// seconds apart; the reduced records; every sample) and in either kind of file.
TEST(XBPDropView, AStoredDropsGraphDrawsTheRowsOfItsTable) {
  const std::filesystem::path folder(pelagon_test::MakeTempDir("pelagon_xbp_stored_graph"));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"points.edf",
       ExportDataFile("// This XBP export file displays only the inflection points.",
                      {{0.00406, -8, 0.015259}, {5.5, 10, 1.5}, {15.5, 10, -2.0}, {25.5, 10, 3.0},
                       {32.09406, 24, -0.045776}})},
      {"reduced.edf",
       ExportDataFile("// This XBP export file has been data reduced by a factor of 10.", Rows(300, 0.005))},
      {"complete.edf", ExportDataFile("", Rows(4000, 1.0 / 16000.0))},
      {"rated.dta", ZR12aDataFile("Output Rate   = 1.60 ksps\r\n", 800)},
      {"points.dta", ZR12aDataFile("", 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / c.name).string();
    std::ofstream(path, std::ios::binary) << c.text;
    app_test::CHeadlessRun run;
    CProbeDropFile::CProgressDisplay progress;
    std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
    ASSERT_TRUE(reader);
    CXBPProbeConfiguration probe;
    CXBPProbeDrop drop(&run.application, probe);
    reader->SetProgressDisplay(progress);
    drop.SetInformation(*reader);
    TXBPProbeDropFrame frame(drop);
    frame.Refresh();
    ASSERT_EQ(frame.GetGraphDisplay().GetProfileCount(), 1u);
    CProfile& profile = **frame.GetGraphDisplay().ProfilesBegin();
    const CProfileConfiguration& configuration = profile.GetConfiguration();
    EXPECT_EQ(configuration.GetHorizontalDataId(), 5010);
    profile.SetPlotRectangle(0, 0, 400, 1000);
    // The table's rows that have a place on the graph, as pixel rows.
    std::vector<int> shown;
    for (int row = 0; row < frame.GetRecordCount(); ++row) {
      const QString depth = frame.GetCellText(row, 2);
      if (depth == QStringLiteral("//") || frame.GetCellText(row, 3) == QStringLiteral("//")) continue;
      shown.push_back(static_cast<int>(
          configuration.GetVerticalLocator()->ValueToPixel(depth.toDouble(), configuration.GetVerticalScale())));
    }
    ASSERT_GE(shown.size(), 5u);
    CRecordingCanvas canvas;
    profile.DrawDataSet(canvas, drop);
    std::vector<int> ends;
    for (const std::string& line : CurveLines(canvas, "")) {
      int x1, y1, x2, y2;
      ASSERT_EQ(std::sscanf(line.c_str(), "line %d,%d,%d,%d", &x1, &y1, &x2, &y2), 4) << line;
      if (ends.empty()) ends.push_back(y1);
      ends.push_back(y2);
    }
    ASSERT_EQ(ends.size(), shown.size()) << "a line from each row to the next";
    EXPECT_NEAR(ends.front(), shown.front(), 1);
    EXPECT_NEAR(ends.back(), shown.back(), 1);
  }
  std::filesystem::remove_all(folder);
}

// The drop configuration's display choices are the live view's last word, its readouts made.
TEST(XBPDropView, TheLiveViewEndsOnTheDropConfigurationsChoices) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 400, 161);
  drop->GetConfiguration().SetShowGraphicalDisplay(false);
  drop->GetConfiguration().SetShowInformation(false);
  drop->GetConfiguration().UseSecondDisplayUnits();
  TXBPProbeDropAcquisitionFrame frame(*drop);
  EXPECT_TRUE(frame.GraphView->isHidden());
  EXPECT_FALSE(frame.ListView->isHidden());
  EXPECT_TRUE(frame.PanelLeft->isHidden());
  EXPECT_TRUE(frame.IsEnglishUnits());
  EXPECT_EQ(frame.LabelDepthLabel->text(), QStringLiteral("Depth (ft)"));
  EXPECT_EQ(frame.LabelDepth->text(), frame.GetCellText(frame.GetRecordCount() - 1, 2));
}

}  // namespace
