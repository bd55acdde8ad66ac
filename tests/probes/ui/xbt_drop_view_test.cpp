// The XBT drop views: columns by calibration mode, cell texts, missing values and the live readouts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/app_fakes.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_frame.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"
#include "probes/xbt/xbt_test_support.h"
#include "support/ui/state_bar_check.h"
#include "units/units_length.h"
namespace xbt_drop_view_test {

namespace {

// An ended T-7 drop: three records in air, then `count` in water at `temperature(i)` degrees.
struct EndedT7Drop {
  EndedT7Drop(app_test::CHeadlessRun& run, int count, const std::function<double(int)>& temperature)
      : probe(NewXBTPrototype(XBTModels::T7)),
        drop(std::dynamic_pointer_cast<CXBTModelProbeDrop>(probe->CreateProbeDrop(&run.application))) {
    for (int i = 0; i < 3; ++i) drop->GetXBTProcessing().AddSample(1.0e6);
    for (int i = 0; i < count; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(temperature(i)));
    drop->GetXBTProcessing().TerminateAtLastRecord();
  }
  std::unique_ptr<CXBTModelProbeConfiguration> probe;
  std::shared_ptr<CXBTModelProbeDrop> drop;
};

TEST(XBTDropView, ColumnsAndCells) {
  app_test::CHeadlessRun run;
  EndedT7Drop t7(run, 200, [](int) { return 10.0; });
  auto& drop = t7.drop;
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
  StateBarCheck::ExpectEveryStateLineWhole(frame, "XBT");
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelDepthLabel->text(), QStringLiteral("Depth (m)"));
  for (int i = 0; i < 12; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(8.0));
  EXPECT_EQ(frame.GetVerifyingLaunchText(*drop), QStringLiteral("Verifying launch (record 11 of 30)"));
  for (int i = 0; i < 100; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(8.0));
  frame.OnNewData();
  EXPECT_EQ(frame.LabelTemperature->text(), QStringLiteral("8.000"));
  EXPECT_NE(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelTemperatureCal->text(), QString());  // only Enhanced Grey Kelp shows it
}

// Before the first record every readout of the live view shows the missing-value text, the Enhanced Grey
// Kelp's calibrated temperature included; other models leave that label empty.
TEST(XBTDropView, TheLiveReadoutsShowMissingBeforeTheFirstRecord) {
  struct Case {
    const XBTModel* model;
    QString calibrated;
  };
  const Case cases[] = {{&XBTModels::EnhancedGreyKelp, QStringLiteral("//")}, {&XBTModels::T7, QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model->typeName);
    app_test::CHeadlessRun run;
    auto probe = NewXBTPrototype(*c.model);
    CProbeDropConfiguration configuration(&run.application);
    auto drop = std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(
        probe->CreateProbeDropAcquisition(&run.application, configuration));
    TXBTProbeDropAcquisitionFrame frame(*drop);
    EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
    EXPECT_EQ(frame.LabelTemperature->text(), QStringLiteral("//"));
    EXPECT_EQ(frame.LabelTemperatureCal->text(), c.calibrated);
  }
}

// The pixels of the drop's curve colour on the graph's plot picture.
int CurvePixels(const TProbeDropFrame& frame) {
  const QImage& plot = frame.GetGraphFrame()->GetPlotBitmap();
  const TColor c = (*frame.GetGraphDisplay().ProfilesBegin())->GetDataSetColor(frame.GetDrop().GetId());
  const QRgb curve = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  int count = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x)
      if (plot.pixel(x, y) == curve) ++count;
  return count;
}

void Settle() {
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// Shows the view at a size where its graph and table both have room, laid out.
void ShowSettled(TXBTProbeDropFrame& frame) {
  frame.resize(1000, 800);
  frame.show();
  Settle();
  frame.Refresh();
}

// Every XBT view has its graph: temperature against depth at first; the "Graphical Display" items and the
// data modes choose the curve, the units the axes, "Set Default Scaling" the depth range below the terminal
// depth; hiding the graphical display hides the graph itself.
TEST(XBTDropView, TheGraphShowsTheChosenProfileInTheViewsUnits) {
  app_test::CHeadlessRun run;
  EndedT7Drop t7(run, 300, [](int i) { return 20.0 - i * 0.03; });
  auto& drop = t7.drop;
  TXBTProbeDropFrame frame(*drop);
  ShowSettled(frame);
  ASSERT_NE(frame.GetGraphFrame(), nullptr);
  EXPECT_EQ(frame.GetGraphView(), frame.GetGraphFrame());
  CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
  ASSERT_EQ(graph.GetProfileCount(), 1u);
  auto profile = [&graph]() -> CProfileConfiguration& { return (*graph.ProfilesBegin())->GetConfiguration(); };
  EXPECT_EQ(profile().GetHorizontalDataId(), 9);
  EXPECT_EQ(profile().GetVerticalDataId(), 3);
  EXPECT_EQ(profile().GetVerticalMinimum(), -25.0);
  EXPECT_EQ(profile().GetVerticalMaximum(), 800.0) << "T-7 ends at 760 m";
  EXPECT_GT(CurvePixels(frame), 100) << "the drop's curve is drawn";

  QMenu* graphs = frame.GetColumns().MenuDataInGraphicalDisplay;
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->title(), QStringLiteral("Graphical Display"));
  ASSERT_EQ(graphs->actions().size(), 3);
  EXPECT_TRUE(graphs->actions()[0]->isChecked());
  struct Case {
    int item;
    const char* caption;
    int original, averaged;
  };
  const Case cases[] = {{1, "Sound Velocity", 11, 23}, {2, "Density", 13, 25}, {0, "Temperature", 9, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    frame.MenuDisplayOriginalData->trigger();
    QAction* item = graphs->actions()[c.item];
    EXPECT_EQ(item->text(), QString::fromLatin1(c.caption));
    item->trigger();
    EXPECT_EQ(profile().GetHorizontalDataId(), c.original);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(graphs->actions()[i]->isChecked(), i == c.item);
    frame.MenuDisplayAveragedData->trigger();  // the data mode keeps the kind of graph
    EXPECT_EQ(profile().GetHorizontalDataId(), c.averaged);
    EXPECT_EQ(profile().GetVerticalMaximum(), 800.0);
  }
  frame.MenuDisplayOriginalData->trigger();

  frame.MenuUnitsEnglish->trigger();
  EXPECT_EQ(profile().GetVerticalConversion()->GetId(), CFeet().GetId());
  EXPECT_EQ(profile().GetHorizontalConversion()->GetId(), CFahrenheit().GetId());
  frame.MenuUnitsMetric->trigger();
  EXPECT_EQ(profile().GetVerticalConversion()->GetId(), CMeters().GetId());
  EXPECT_EQ(profile().GetHorizontalConversion()->GetId(), CCelsius().GetId());

  const double temperatureMinimum = profile().GetHorizontalMinimum();
  profile().SetVerticalMinimum(100.0);
  profile().SetVerticalMaximum(300.0);
  profile().SetHorizontalMinimum(temperatureMinimum + 5.0);
  ASSERT_NE(frame.GetColumns().MenuGraphicalDisplayDefaultScaling, nullptr);
  EXPECT_EQ(frame.GetColumns().MenuGraphicalDisplayDefaultScaling->text(), QStringLiteral("Set Default Scaling"));
  frame.GetColumns().MenuGraphicalDisplayDefaultScaling->trigger();
  EXPECT_EQ(profile().GetVerticalMinimum(), -25.0);
  EXPECT_EQ(profile().GetVerticalMaximum(), 800.0);
  EXPECT_EQ(profile().GetHorizontalMinimum(), temperatureMinimum);

  // The depth axis ends below the terminal depth, cut down to whole hundreds.
  const std::pair<double, double> depths[] = {{760.0, 800.0}, {800.0, 900.0}, {1830.0, 1900.0}, {150.5, 200.0}};
  for (const auto& [terminal, axis] : depths) {
    ASSERT_TRUE(drop->GetXBTConfiguration().SetCustomTerminalDepth(terminal)) << terminal;
    EXPECT_EQ(frame.GetDepthAxisMaximum(), axis) << terminal;
  }

  frame.MenuHideGraphicalDisplay->trigger();
  EXPECT_TRUE(frame.GetGraphFrame()->isHidden());
  frame.MenuHideGraphicalDisplay->trigger();
  EXPECT_FALSE(frame.GetGraphFrame()->isHidden());
}

// A drop processed again with another fall rate: the graph plots the depth the table shows, its read-out of the
// last value and its depth axis follow it (the curve's end is not cut off below a standard terminal depth), and
// back on the standard equation it plots the standard depth again.
TEST(XBTDropView, TheGraphFollowsTheFallRateInUse) {
  app_test::CHeadlessRun run;
  // Past the 760 m the T-7 ends at by the standard equation.
  EndedT7Drop t7(run, 1300, [](int i) { return 20.0 - i * 0.01; });
  auto& drop = t7.drop;
  TXBTProbeDropFrame frame(*drop);
  ShowSettled(frame);
  CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
  ASSERT_EQ(graph.GetProfileCount(), 1u);
  CProfile& profile = **graph.ProfilesBegin();
  CXBTProbeConfiguration& configuration = drop->GetXBTConfiguration();

  struct Case {
    const char* what;
    std::function<void()> edit;
    int depthId;
  };
  const Case cases[] = {
      {"custom B 7.0", [&] { ASSERT_TRUE(configuration.SetCustomCoefficientB(7.0)); }, 5},
      {"and a terminal depth of 700 m", [&] { ASSERT_TRUE(configuration.SetCustomTerminalDepth(700.0)); }, 5},
      {"the IGOSS equation", [&] { configuration.UseIGOSSFallRate(); }, 4},
      {"the standard equation", [&] { configuration.UseStandardFallRate(); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.edit();
    drop->Reprocess();
    frame.Refresh();
    EXPECT_EQ(profile.GetConfiguration().GetVerticalDataId(), c.depthId);
    const int last = frame.GetRecordCount() - 1;
    const double tableLast = frame.GetCellText(last, 2).toDouble();
    EXPECT_NEAR(std::atof(profile.FormatLastVerticalValue(*drop).c_str()), tableLast, 0.01)
        << profile.FormatLastVerticalValue(*drop) << " against " << tableLast;
    int termination = -1;
    drop->GetAttributeInt(1010, &termination);
    ASSERT_GE(termination, 0);
    const double curveEnd = frame.GetCellText(termination, 2).toDouble();
    EXPECT_GT(profile.GetConfiguration().GetVerticalMaximum(), curveEnd) << "the curve's end is on the axis";
    EXPECT_EQ(profile.GetConfiguration().GetVerticalConversion()->GetId(), CMeters().GetId());
  }
  EXPECT_EQ(profile.GetConfiguration().GetVerticalMaximum(), 800.0) << "a standard T-7 ends above 800 m";
}

// The live view draws the records as they arrive.
TEST(XBTDropView, TheLiveGraphGrowsWithTheDrop) {
  app_test::CHeadlessRun run;
  auto probe = NewXBTPrototype(XBTModels::T7);
  CProbeDropConfiguration configuration(&run.application);
  auto drop = std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
  TXBTProbeDropAcquisitionFrame frame(*drop);
  ASSERT_NE(frame.GetGraphFrame(), nullptr);
  // The plot picture at a paint box size of its own: the view is not shown.
  frame.GetGraphFrame()->PaintBox->resize(600, 500);
  frame.GetGraphFrame()->FrameResize();
  ASSERT_FALSE(frame.GetGraphFrame()->GetPlotBitmap().isNull());
  EXPECT_EQ(frame.GetGraphDisplay().GetProfileCount(), 1u);
  const int empty = CurvePixels(frame);
  for (int i = 0; i < 200; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(20.0 - i * 0.05));
  frame.OnNewData();
  const int some = CurvePixels(frame);
  EXPECT_GT(some, empty + 20);
  for (int i = 200; i < 400; ++i) drop->GetXBTProcessing().AddSample(xbt_test::ResistanceFor(20.0 - i * 0.05));
  frame.OnNewData();
  EXPECT_GT(CurvePixels(frame), some + 20);
}

}  // namespace

}  // namespace xbt_drop_view_test
