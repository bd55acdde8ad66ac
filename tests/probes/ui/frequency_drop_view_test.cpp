// The XSV and air-launched XBT drop views: columns, cells by data mode and units, the graph menu, the live
// readouts; and pictures of both live views.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/app_fakes.h"
#include "displays/graph/graphgenerator.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xbtair/ui/probe_xbtair_drop_frame.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "probes/xsv/ui/probe_xsv_drop_frame.h"
#include "support/ui/state_bar_check.h"
namespace {

using frequency_test::AXBTFrequencyFor;
using frequency_test::XSVFrequencyFor;

// Does nothing unless PELAGON_SCREENSHOT_DIR is set, so an ordinary run neither resizes nor shows
// the widget here. The result of save() is ignored: a folder that does not exist costs the
// picture, not the test.
void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    widget.resize(1100, 700);
    widget.show();
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
  }
}

// Takes the same route for both families: the probe's own factory makes the live drop, and the
// cast gives the test its concrete type. The cast yields null when the factory makes another type,
// and the callers dereference the result at once, so Drop must match the probe. The drop is made
// with the run's application, so each test declares the run first and it is destroyed last.
template <class Drop, class Probe>
std::shared_ptr<Drop> NewLiveDrop(app_test::CHeadlessRun& run, Probe& probe) {
  CProbeDropConfiguration configuration(&run.application);
  return std::dynamic_pointer_cast<Drop>(probe.CreateProbeDropAcquisition(&run.application, configuration));
}

// One drop is taken through its life in order: records still queued, the first finished row before
// launch, then a terminated drop with a spike. The later row numbers count on every record added
// earlier, so adding or removing one shifts them.
TEST(XSVDropView, ColumnsCellsModesAndUnits) {
  app_test::CHeadlessRun run;
  auto probe = NewXSVPrototype(XSVModels::XSV01);
  auto drop = NewLiveDrop<CXSVProbeDropAcquisition>(run, *probe);
  CXSVProcessing& processing = drop->GetXSVProcessing();
  TXSVProbeDropFrame frame(*drop);
  // These five go straight to the processing and the next ones through the drop, yet both land in
  // one sequence: row 0 below is the first of these, at 200.00 Hz.
  for (int i = 0; i < 5; ++i) processing.AddRawRecord(CFrequencyRawRecord(200.0, 70368744177664.0, 1e12, 0, 0));
  for (int i = 0; i < 5; ++i) drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(1450.0)));
  EXPECT_EQ(frame.GetRecordCount(), 0);  // ten records, none through both queues
  // Each row trails the input by ten records: 5 + 5 records give no row, and the eleventh pushes
  // the first one out.
  drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(1450.0)));
  EXPECT_EQ(frame.GetRecordCount(), 1);
  ASSERT_EQ(frame.GetColumnCount(), 7);
  const char* headings[] = {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Frequency (Hz)",
                            "Sound Velocity (m/sec)",     "Input Power (dBFS)",  "Signal Power (dBFS)"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), headings[i]) << i;
  // A column past the last gives an empty string, not the "//" of a missing value; the cell checks
  // below hold for a row past the end too.
  EXPECT_EQ(frame.GetColumnHeading(7), QString());
  // Before the launch: no drop time, depth or sound velocity; the powers are shown.
  EXPECT_EQ(frame.GetCellText(0, 1), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 2), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 3), QStringLiteral("200.00"));
  EXPECT_EQ(frame.GetCellText(0, 4), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 5), QStringLiteral("0.0"));
  EXPECT_EQ(frame.GetCellText(0, 7), QString());
  EXPECT_EQ(frame.GetCellText(1, 0), QString());

  // A spike in a steady run: shown as measured, missing in the noise-reduced mode.
  for (int i = 0; i < 30; ++i)
    drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(i == 10 ? 1555.0 : 1450.0)));
  // Ends the drop before the modes are compared, so that the cells below are read from a finished
  // run.
  processing.TerminateAtLastRecord();
  frame.Refresh();
  // The 5 + 5 + 1 records added before the loop fill rows 0 to 10, so the record with i == 10 is
  // row 11 + 10 = 21.
  const int spike = 21;
  // The three modes are told apart by this one row: mode 1 gives the measured 1555.0, mode 2
  // blanks it but keeps its neighbour, and mode 3 gives 1450.0. A mean that still took in the
  // spike would come out above 1450.0.
  frame.MenuDataModeClick(1);
  EXPECT_EQ(frame.GetCellText(spike, 4), QStringLiteral("1555.0"));
  frame.MenuDataModeClick(2);
  EXPECT_EQ(frame.GetCellText(spike, 4), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(spike - 1, 4), QStringLiteral("1450.0"));
  frame.MenuDataModeClick(3);
  EXPECT_EQ(frame.GetCellText(spike, 4), QStringLiteral("1450.0"));
  // Back to the measured data first, so that the unit check changes one thing only.
  frame.MenuDataModeClick(1);
  frame.MenuUnitsClick(true);
  EXPECT_EQ(frame.GetColumnHeading(2), QStringLiteral("Depth (ft)"));
  EXPECT_EQ(frame.GetColumnHeading(4), QStringLiteral("Sound Velocity (ft/sec)"));
  // 1450.0 m/sec divided by 0.3048 is 4757.22 ft/sec, shown with one decimal.
  EXPECT_EQ(frame.GetCellText(spike - 1, 4), QStringLiteral("4757.2"));

  // The popup menu ends with a separator and "Set Default Scaling".
  const QList<QAction*> items = frame.PopupMenu->actions();
  // Stops the test here if the menu is too short, since the index size() - 2 below would be out of
  // range.
  ASSERT_GE(items.size(), 2);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(items.back()->text(), QStringLiteral("Set Default Scaling"));
  // Compares the action itself, not its caption: the columns object must hold the very item that
  // the menu shows.
  EXPECT_EQ(items.back(), frame.GetColumns().MenuGraphicalDisplayDefaultScaling);
}

// The readouts show "//" until a record has left the queues, then follow the drop when OnNewData
// is called. The test asks only that a depth and a value appear, not which ones.
TEST(XSVDropView, LiveReadoutsFollowTheNewestFinishedRecord) {
  app_test::CHeadlessRun run;
  auto probe = NewXSVPrototype(XSVModels::XSV02);
  auto drop = NewLiveDrop<CXSVProbeDropAcquisition>(run, *probe);
  TXSVProbeDropAcquisitionFrame frame(*drop);
  // Checked before any record arrives, while the view is as it was built.
  StateBarCheck::ExpectEveryStateLineWhole(frame, "XSV");
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelValue->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelValueLabel->text(), QStringLiteral("Sound Velocity (m/sec)"));
  // Ten records are still one short of the first finished row, so the readouts must not take a
  // value from a record in the queues.
  for (int i = 0; i < 10; ++i) drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(1480.0)));
  frame.OnNewData();
  EXPECT_EQ(frame.LabelValue->text(), QStringLiteral("//"));
  // The sound velocity swings between 1460 and 1500 m/sec, through more than two full waves over
  // the 1500 records, which gives the picture a curve instead of a straight line.
  for (int i = 0; i < 1500; ++i)
    drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(1480.0 + 20.0 * std::sin(i / 100.0))));
  frame.OnNewData();
  EXPECT_NE(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_NE(frame.LabelValue->text(), QStringLiteral("//"));
  frame.MenuUnitsClick(true);
  frame.Refresh();
  EXPECT_EQ(frame.LabelDepthLabel->text(), QStringLiteral("Depth (ft)"));
  EXPECT_EQ(frame.LabelValueLabel->text(), QStringLiteral("Sound Velocity (ft/sec)"));
  // Metric units again, so the picture does not show the state left by the unit check.
  frame.MenuUnitsClick(false);
  SaveScreenshot(frame, "xsv_live_view");
}

// Rows 0 to 2 are recorded before the launch and row 3 is the first with a temperature. The graph
// menu is tried last, after the cells, because it changes the state of the view.
TEST(XBTAirDropView, ColumnsGraphChoiceAndLiveReadouts) {
  app_test::CHeadlessRun run;
  CXBTAirProbeConfiguration probe;
  auto drop = NewLiveDrop<CXBTAirProbeDropAcquisition>(run, probe);
  TXBTAirProbeDropAcquisitionFrame frame(*drop);
  StateBarCheck::ExpectEveryStateLineWhole(frame, "AXBT");
  // Seven columns, density last: the unit's input and signal power are not the operator's.
  ASSERT_EQ(frame.GetColumnCount(), 7);
  EXPECT_EQ(frame.GetColumnHeading(4).toStdString(), "Temperature (\u00B0C)");
  EXPECT_EQ(frame.GetColumnHeading(6).toStdString(), "Density (kg/m\u00B3)");
  // Seven columns have the indexes 0 to 6, so 7 and 8 lie beyond the table and must give empty
  // headings, as their cells do further down.
  for (int column : {7, 8}) EXPECT_EQ(frame.GetColumnHeading(column), QString()) << column;
  EXPECT_EQ(frame.LabelValueLabel->text().toStdString(), "Temperature (\u00B0C)");
  // Fewer than nine records: nothing finished, the readouts stay missing.
  for (int i = 0; i < 8; ++i) drop->AddRecord(CFrequencyRawRecord(i < 3 ? 1000.0 : AXBTFrequencyFor(20.0)));
  frame.OnNewData();
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelValue->text(), QStringLiteral("//"));
  // Cools by 0.01 degrees a record, from 20.0 down to 8.01, so the first record of this loop
  // continues the 20 degrees before it.
  for (int i = 0; i < 1200; ++i) drop->AddRecord(CFrequencyRawRecord(AXBTFrequencyFor(20.0 - i * 0.01)));
  frame.OnNewData();
  EXPECT_EQ(frame.GetCellText(0, 1), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 4), QStringLiteral("//"));
  EXPECT_EQ(frame.GetCellText(0, 3), QStringLiteral("1000.00"));
  // The drop starts at row 3, the first record that is not at 1000 Hz: its depth is 0.00, while
  // row 0 has no drop time or temperature but still shows its frequency.
  EXPECT_EQ(frame.GetCellText(3, 2), QStringLiteral("0.00"));
  EXPECT_EQ(frame.GetCellText(3, 4), QStringLiteral("20.000"));
  for (int column : {7, 8}) EXPECT_EQ(frame.GetCellText(3, column), QString()) << column;
  EXPECT_NE(frame.LabelValue->text(), QStringLiteral("//"));
  // The graph menu: Temperature first and checked; Density chosen is the default graph from then on.
  ASSERT_NE(frame.GetColumns().MenuGraphicalDisplay, nullptr);
  const auto items = frame.GetColumns().MenuGraphicalDisplay->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Temperature"));
  EXPECT_TRUE(items[0]->isChecked());
  // trigger() acts like a user's click. The items exclude each other: checking the third must
  // clear the first.
  items[2]->trigger();
  EXPECT_TRUE(items[2]->isChecked());
  EXPECT_FALSE(items[0]->isChecked());
  // The family's items follow the shared ones after a separator: the graph menu, then the scaling.
  const QList<QAction*> popup = frame.PopupMenu->actions();
  // Guards the index size() - 3 below.
  ASSERT_GE(popup.size(), 3);
  EXPECT_TRUE(popup[popup.size() - 3]->isSeparator());
  EXPECT_EQ(popup[popup.size() - 2]->menu(), frame.GetColumns().MenuGraphicalDisplay);
  EXPECT_EQ(popup.back()->text(), QStringLiteral("Set Default Scaling"));
  SaveScreenshot(frame, "axbt_live_view");

  // A second view, of the stored kind, on the same drop: both read their rows from the drop, so
  // count and cells must agree with the live view.
  TXBTAirProbeDropFrame stored(*drop);
  EXPECT_EQ(stored.GetRecordCount(), frame.GetRecordCount());
  EXPECT_EQ(stored.GetCellText(3, 4), QStringLiteral("20.000"));
}

// A stored XSV drop takes its file's fall rate as custom coefficients; the model's own coefficients (the
// file's 5.367 and -0.001476 of an XSV-01) keep the standard depth on the axis, others name the custom one.
TEST(XSVDropView, TheDepthAxisIsCustomOnlyForAnotherFallRate) {
  struct Case {
    const char* what;
    double b, c;
    // The expected id of the vertical axis: 3 for the standard depth, 5 for the custom one.
    int depthId;
  };
  const Case cases[] = {
      {"the model's own", 5.367, -0.001476, 3},
      {"another linear coefficient", 5.5, -0.001476, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_test::CHeadlessRun run;
    auto probe = NewXSVPrototype(XSVModels::XSV01);
    auto drop = NewLiveDrop<CXSVProbeDropAcquisition>(run, *probe);
    // Fatal if a coefficient is refused, since the case would then run on another fall rate than
    // the one it names. In the second case 5.5 alone differs from the model's 5.367, and that is
    // enough to make the axis custom.
    ASSERT_TRUE(drop->GetXSVConfiguration().SetCustomCoefficientB(c.b));
    ASSERT_TRUE(drop->GetXSVConfiguration().SetCustomCoefficientC(c.c));
    for (int i = 0; i < 400; ++i) drop->AddRecord(CFrequencyRawRecord(XSVFrequencyFor(1450.0 + i * 0.01)));
    drop->GetXSVProcessing().TerminateAtLastRecord();
    TXSVProbeDropFrame frame(*drop);
    frame.resize(1000, 700);
    frame.show();
    // Lets the events posted by show() run before the graph is refreshed and read.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    frame.Refresh();
    CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
    // With no profile the loop below would check nothing and pass.
    ASSERT_GT(graph.GetProfileCount(), 0u);
    for (auto it = graph.ProfilesBegin(); it != graph.ProfilesEnd(); ++it)
      EXPECT_EQ((*it)->GetConfiguration().GetVerticalDataId(), c.depthId);
  }
}

// The air-launched XBT's configuration dialog is the XBT dialog on a working copy: OK takes the name and
// settings, Cancel nothing.
TEST(XBTAirConfigurationDialog, WorksOnACopy) {
  RegisterXBTAirProbeScreens();
  CXBTAirProbeConfiguration configuration;
  configuration.SetName("Air");
  // Cancel comes first, while the salinity is still 30: had OK stored 35 before it, a Cancel that
  // wrongly stored 35 would go unnoticed.
  for (bool accept : {false, true}) {
    // Queued before Configure(), which does not return until the dialog closes. The timer fires
    // inside the dialog's own event loop, finds the dialog as the active modal widget and presses
    // a button.
    QTimer::singleShot(0, [accept] {
      auto* form = dynamic_cast<TXBTProbeConfigurationForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->LabelDefaultTerminalDepth->text(), QStringLiteral("800 meters"));
      form->EditSalinity->setText(QStringLiteral("35"));
      if (accept)
        form->ButtonOK->click();
      else
        form->ButtonCancel->click();
    });
    EXPECT_EQ(configuration.Configure(), accept);
    // The text typed is the same both times; only the button decides whether 35 reaches the
    // configuration or 30 stays.
    EXPECT_EQ(configuration.GetSalinity(), accept ? 35.0 : 30.0);
    EXPECT_EQ(configuration.GetName(), "Air");
  }
  // The editor is set on the class, not on this object, so it would outlast the test if it were
  // not taken back.
  CXBTAirProbeConfiguration::SetEditor(nullptr);
}

}  // namespace

namespace {

// The live views' readouts: their sizes and look, and the information below them down to the unit's name.
struct ReadoutDesign {
  const char* family;
  int headingHeight;
  bool headingsWrap;
  bool opaque;
};

// The frame must have been shown and its events processed, because the check reads final
// positions. It is a template so that it can reach the labels by name in either frame type.
template <class Frame>
void ExpectReadoutDesign(Frame& frame, const ReadoutDesign& design) {
  const std::string what = design.family;
  for (QLabel* heading : {frame.LabelDepthLabel, frame.LabelValueLabel}) {
    // As designed, or as high as Tahoma's substitute needs so that the text is not cut.
    EXPECT_EQ(heading->height(), std::max(design.headingHeight, heading->fontMetrics().height())) << what;
    EXPECT_EQ(heading->font().pixelSize(), 13) << what;
    EXPECT_EQ(heading->wordWrap(), design.headingsWrap) << what;
  }
  for (QLabel* value : {frame.LabelDepth, frame.LabelValue}) {
    EXPECT_EQ(value->height(), std::max(25, value->fontMetrics().height())) << what;
    EXPECT_GE(value->height(), value->fontMetrics().height()) << what << ": figures whole";
    EXPECT_EQ(value->font().pixelSize(), 24) << what;
  }
  for (QLabel* label : {frame.LabelDepthLabel, frame.LabelDepth, frame.LabelValueLabel, frame.LabelValue}) {
    EXPECT_EQ(label->width(), 250) << what;
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma")) << what;
    EXPECT_TRUE(label->font().bold()) << what;
    EXPECT_EQ(label->autoFillBackground(), design.opaque) << what;
  }
  // Each figure stands 17 below its heading, and the second pair 50 below the first: 5 and 22,
  // then 55 and 72.
  const QPoint places[] = {{2, 5}, {2, 22}, {2, 55}, {2, 72}};
  QLabel* const labels[] = {frame.LabelDepthLabel, frame.LabelDepth, frame.LabelValueLabel, frame.LabelValue};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->pos(), places[i]) << what << " label " << i;
  // The box is as high as its content needs: it ends 10 pixels below the last line, the unit's
  // name, so a line added above that name makes the box grow.
  EXPECT_EQ(frame.ScrollBox->height(), frame.LabelDAQName->y() + frame.LabelDAQName->height() + 10) << what;
  // The box stands at the foot of the panel, below the readouts.
  EXPECT_EQ(frame.ScrollBox->geometry().bottom(), frame.PanelLeft->height() - 1) << what;
  EXPECT_GT(frame.ScrollBox->y(), frame.LabelValue->geometry().bottom()) << what;
}

TEST(FrequencyLiveView, ReadoutsAndTheInformationBelowThem) {
  app_test::CHeadlessRun run;
  auto xsv = NewXSVPrototype(XSVModels::XSV01);
  auto xsvDrop = NewLiveDrop<CXSVProbeDropAcquisition>(run, *xsv);
  TXSVProbeDropAcquisitionFrame xsvFrame(*xsvDrop);
  CXBTAirProbeConfiguration air;
  auto airDrop = NewLiveDrop<CXBTAirProbeDropAcquisition>(run, air);
  TXBTAirProbeDropAcquisitionFrame airFrame(*airDrop);
  // The two frames have different types, so the list needs the cast to their common base.
  for (QWidget* frame : {static_cast<QWidget*>(&xsvFrame), static_cast<QWidget*>(&airFrame)}) {
    frame->resize(1100, 700);
    frame->show();
  }
  // The box's place at the foot of the panel depends on the size just set, so pending events run
  // before anything is measured.
  QApplication::processEvents();
  ExpectReadoutDesign(xsvFrame, {"XSV", 19, true, true});
  ExpectReadoutDesign(airFrame, {"AXBT", 16, false, false});
}

// The drop configuration's display choices are the live view's last word: hidden graph or table, hidden
// information, averaged data and English units hold once the view is made, readouts included.
TEST(FrequencyLiveView, TheDropConfigurationsChoicesHoldOnceTheViewIsMade) {
  app_test::CHeadlessRun run;
  struct Case {
    const char* what;
    bool graph, table, information, averaged, english;
  };
  // The second case is the opposite of the first in every flag, so each choice is tested both
  // ways.
  const Case cases[] = {{"graph hidden, English, averaged", false, true, false, true, true},
                        {"table hidden, metric, original", true, false, true, false, false}};
  for (const Case& c : cases) {
    auto xsv = NewXSVPrototype(XSVModels::XSV01);
    auto xsvDrop = NewLiveDrop<CXSVProbeDropAcquisition>(run, *xsv);
    CXBTAirProbeConfiguration air;
    auto airDrop = NewLiveDrop<CXBTAirProbeDropAcquisition>(run, air);
    for (CProbeDropAcquisition* drop : {static_cast<CProbeDropAcquisition*>(xsvDrop.get()),
                                        static_cast<CProbeDropAcquisition*>(airDrop.get())}) {
      CProbeDropConfiguration& configuration = drop->GetConfiguration();
      configuration.SetShowGraphicalDisplay(c.graph);
      configuration.SetShowTabularDisplay(c.table);
      configuration.SetShowInformation(c.information);
      // There is no else branch: the second case relies on the first data format and metric units
      // being the configuration's defaults.
      if (c.averaged) configuration.UseSecondDataFormat();
      if (c.english) configuration.UseSecondDisplayUnits();
    }
    // The views are built only after the choices are set, because it is their construction that
    // must apply them.
    TXSVProbeDropAcquisitionFrame xsvFrame(*xsvDrop);
    TXBTAirProbeDropAcquisitionFrame airFrame(*airDrop);
    // Lets one loop check both views: the shared members through the base class, the heading label
    // taken from each concrete frame.
    struct View {
      TProbeDropFrame& frame;
      QLabel* depthHeading;
    } views[] = {{xsvFrame, xsvFrame.LabelDepthLabel}, {airFrame, airFrame.LabelDepthLabel}};
    for (const View& view : views) {
      SCOPED_TRACE(c.what);
      // The views are never shown here, so isVisible() would be false for every part; isHidden()
      // tells whether the part itself was hidden.
      EXPECT_EQ(view.frame.GraphView->isHidden(), !c.graph);
      EXPECT_EQ(view.frame.ListView->isHidden(), !c.table);
      EXPECT_EQ(view.frame.PanelLeft->isHidden(), !c.information);
      EXPECT_EQ(view.frame.IsDataModeAveraged(), c.averaged);
      EXPECT_EQ(view.frame.MenuDisplayAveragedData->isChecked(), c.averaged);
      EXPECT_EQ(view.frame.IsEnglishUnits(), c.english);
      EXPECT_EQ(view.depthHeading->text(),
                c.english ? QStringLiteral("Depth (ft)") : QStringLiteral("Depth (m)"));
    }
  }
}

}  // namespace
