// The XCTD drop views: the table (hidden below 100 records), cells by data mode, the live readouts, the
// launch timer and the manual launch button; and a picture of the live view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fakes.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_frame.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "probes/xctd/ui/probe_xctdtsk_drop_frame.h"
#include "probes/xctd/xctd_test_support.h"
#include "support/test_home.h"
#include "support/ui/state_bar_check.h"
namespace {

using namespace xctd_test;

// The probe's EEPROM, then n frames in the water: 15 °C (count 2048) and 30 mS/cm (count 2048).
void Feed(CXCTDTSKProbeDropAcquisition& drop, int n) {
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) drop.AddRawWord(f);
  for (int i = 0; i < n; ++i) drop.AddRawWord(XCTDTSKFrame::MakeFrame(2048 + (i / 10) % 5, 2048 - i / 4));
}

std::shared_ptr<CXCTDTSKProbeDropAcquisition> NewDrop(app_test::CHeadlessRun& run, const XCTDTSKModel& model,
                                                      CProbeDropConfiguration& configuration) {
  auto probe = NewXCTDTSKPrototype(model);
  return std::dynamic_pointer_cast<CXCTDTSKProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
}

// "Save Probe Drop To File..." writes the debug file; a path that cannot be written is told with its path.
TEST(XCTDDropView, SavingTheDebugFileTellsOfAFailure) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  Feed(*drop, 140);
  TXCTDTSKProbeDropFrame frame(*drop);
  const std::string folder = pelagon_test::MakeTempDir("xctdsave") + "/";
  std::ofstream(folder + "plain") << "x";
  for (const std::string& name : {std::string("saved.xctd_debug"), std::string("plain/saved.xctd_debug")}) {
    SCOPED_TRACE(name);
    pelagon_test::CScriptedDialogs dialogs;
    ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      dialog->setDirectory(QString::fromStdString(folder));
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(folder + name));
      AcceptDialog(dialog);
    });
    frame.MenuSaveToFile->trigger();
    EXPECT_TRUE(script.Finished());
    if (name == "saved.xctd_debug") {
      EXPECT_TRUE(std::ifstream(folder + name).good());
      EXPECT_TRUE(dialogs.shown.empty());
    } else {
      EXPECT_EQ(dialogs.shown,
                std::vector<std::string>{"message: The XCTD debug file could not be written: " + folder + name});
    }
  }
}

TEST(XCTDDropView, TableShownFromOneHundredRecords) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  Feed(*drop, 99 + 32);  // 99 records through both filters
  TXCTDTSKProbeDropFrame frame(*drop);
  frame.Refresh();
  EXPECT_EQ(drop->GetXCTDProcessing().GetRecordList().size(), 99u);
  EXPECT_EQ(frame.GetRecordCount(), 0);
  drop->AddRawWord(XCTDTSKFrame::MakeFrame(2048, 2048));
  EXPECT_EQ(frame.GetRecordCount(), 100);
  ASSERT_EQ(frame.GetColumnCount(), 8);
  const char* headings[] = {"Acquisition Time (mm:ss.x)", "Drop Time (mm:ss.x)", "Depth (m)", "Temperature (\u00B0C)",
                            "Conductivity (mS/cm)"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), headings[i]) << i;
  EXPECT_EQ(frame.GetColumnHeading(8), QString());
  EXPECT_EQ(frame.GetCellText(0, 3), QStringLiteral("15.000"));
  EXPECT_EQ(frame.GetCellText(0, 4), QStringLiteral("30.00"));
  EXPECT_EQ(frame.GetCellText(0, 2), QStringLiteral("0.00"));
  EXPECT_EQ(frame.GetCellText(0, 8), QString());
  EXPECT_EQ(frame.GetCellText(100, 0), QString());
}

TEST(XCTDDropView, LivePanelTimerAndLaunchButton) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto sea = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*sea);
  StateBarCheck::ExpectEveryStateLineWhole(frame, "XCTD");
  EXPECT_EQ(frame.LabelLaunchTimer->text(), QStringLiteral("00:05:00"));
  EXPECT_TRUE(frame.ButtonLaunch->isHidden());
  EXPECT_FALSE(frame.LabelLaunchTimer->isHidden());
  EXPECT_EQ(frame.LabelTemperature->text(), QStringLiteral("//"));
  const struct {
    QWidget* control;
    int pixels;
  } fonts[] = {{frame.LabelRecordCountLabel, 13}, {frame.LabelRecordCount, 24}, {frame.LabelDepthLabel, 13},
               {frame.LabelTemperature, 24},      {frame.LabelLaunchTimerLabel, 15}, {frame.LabelLaunchTimer, 24},
               {frame.ButtonLaunch, 13}};
  for (const auto& f : fonts) {
    EXPECT_EQ(f.control->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.control->font().pixelSize(), f.pixels);
    EXPECT_TRUE(f.control->font().bold());
  }
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) sea->AddRawWord(f);
  frame.Refresh();
  EXPECT_EQ(frame.LabelRecordCount->text(), QStringLiteral("0 / 73"));
  // Ended, both hide; back before the launch (a restart) with more than a minute left, they change only below
  // 60 seconds, so they stay hidden; the top panel carries the state text and no hint.
  sea->SetTerminatedState();
  frame.Refresh();
  EXPECT_TRUE(frame.LabelLaunchTimer->isHidden());
  EXPECT_TRUE(frame.LabelLaunchTimerLabel->isHidden());
  sea->SetWaitingForLaunchState();
  frame.Refresh();
  EXPECT_TRUE(frame.LabelLaunchTimer->isHidden());
  EXPECT_TRUE(frame.LabelLaunchTimerLabel->isHidden());
  EXPECT_FALSE(frame.PanelTop->text().isEmpty());
  EXPECT_TRUE(frame.PanelTop->toolTip().isEmpty());

  auto air = NewDrop(run, XCTDTSKModels::XCTD01Air, configuration);
  TXCTDTSKProbeDropAcquisitionFrame airFrame(*air);
  StateBarCheck::ExpectEveryStateLineWhole(airFrame, "AXCTD");
  EXPECT_FALSE(airFrame.ButtonLaunch->isHidden());
  // The launch button carries its own 24 x 24 image, none of the exit button's.
  ASSERT_FALSE(airFrame.ButtonLaunch->icon().isNull());
  EXPECT_EQ(airFrame.ButtonLaunch->iconSize(), QSize(24, 24));
  const QImage launchImage = airFrame.ButtonLaunch->icon().pixmap(24, 24).toImage();
  for (QStyle::StandardPixmap exitImage : {QStyle::SP_MediaStop, QStyle::SP_DialogCloseButton})
    EXPECT_NE(launchImage, airFrame.style()->standardIcon(exitImage).pixmap(24, 24).toImage());
  EXPECT_TRUE(airFrame.LabelLaunchTimer->isHidden());
  EXPECT_TRUE(airFrame.LabelLaunchTimerLabel->isHidden());
}

// The air drop's "Manual Launch" button stays enabled in every state; on an ended drop its click changes
// The probe's serial number, read from its EEPROM while the drop runs, reaches the open window's
// information panel at once: the window's own updates redraw the records, not the panel.
TEST(XCTDDropView, TheSerialNumberReadFromTheProbeIsShownAtOnce) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto sea = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  auto* frame = new TXCTDTSKProbeDropAcquisitionFrame(*sea);
  sea->ShowFrameIn(frame, nullptr);
  frame->Refresh();
  ASSERT_NE(frame->LabelProbeSerialNumber->GetFullText(), "12345678");
  Feed(*sea, 0);
  sea->NotifyUpdated();
  sea->CopyProbeSerialNumber();
  EXPECT_EQ(sea->GetInformation().GetProbeSerialNumber(), "12345678");
  EXPECT_EQ(frame->LabelProbeSerialNumber->GetFullText(), "12345678");
  sea->DestroyWindow();
}

// nothing but the refresh.
TEST(XCTDDropView, TheLaunchButtonStaysEnabledAndAnEndedDropIgnoresIt) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto air = NewDrop(run, XCTDTSKModels::XCTD01Air, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*air);
  const struct {
    const char* state;
    void (CProbeDropAcquisition::*enter)();
    bool enabled;
  } states[] = {
      {"initializing", &CProbeDropAcquisition::SetInitializingState, true},
      {"waiting for launch", &CProbeDropAcquisition::SetWaitingForLaunchState, true},
      {"in progress", &CProbeDropAcquisition::SetInProgressState, true},
      {"terminated", &CProbeDropAcquisition::SetTerminatedState, true},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    ((*air).*s.enter)();
    frame.Refresh();
    EXPECT_FALSE(frame.ButtonLaunch->isHidden());
    EXPECT_EQ(frame.ButtonLaunch->isEnabled(), s.enabled);
  }
  frame.ButtonLaunch->click();
  EXPECT_EQ(air->GetState(), StateTerminated);
  EXPECT_EQ(air->GetXCTDProcessing().GetLaunchIndex(), -1);
}

// The air drop's "Manual Launch" button stands on the state bar left of the exit button, at any width of
// the view, and the state text ends before it: the operator reads "Waiting for launch..." whole.
TEST(XCTDDropView, TheLaunchButtonLeavesTheStateTextReadable) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto air = NewDrop(run, XCTDTSKModels::XCTD01Air, configuration);
  air->SetWaitingForLaunchState();
  TXCTDTSKProbeDropAcquisitionFrame frame(*air);
  frame.Refresh();
  frame.show();
  auto* bar = dynamic_cast<TStateBarLabel*>(frame.PanelTop);
  ASSERT_NE(bar, nullptr);
  for (const int width : {800, 1200}) {
    SCOPED_TRACE(width);
    frame.resize(width, 600);
    QApplication::processEvents();
    const QRect launch = frame.ButtonLaunch->geometry(), exit = frame.ButtonExit->geometry();
    ASSERT_FALSE(frame.ButtonLaunch->isHidden());
    EXPECT_FALSE(launch.intersects(exit));
    // Right beside the exit button, anchored right with it: at 490 of 800 where the exit button keeps 150.
    EXPECT_EQ(launch.right() + 1, exit.left());
    EXPECT_EQ(launch.size(), QSize(150, 33));
    if (exit.width() == 150) EXPECT_EQ(launch.left(), frame.width() - 310);
    EXPECT_GT(launch.left(), bar->width() / 2);
    EXPECT_FALSE(bar->TextArea().intersects(launch));
    EXPECT_EQ(bar->text(), QStringLiteral("Waiting for launch..."));
    EXPECT_EQ(bar->GetShownText(), bar->text());
  }
}

// The data ids of the graph's profiles, in order.
std::vector<int> ProfileIds(TProbeDropFrame& frame) {
  std::vector<int> ids;
  CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
  for (auto it = graph.ProfilesBegin(); it != graph.ProfilesEnd(); ++it)
    ids.push_back((*it)->GetConfiguration().GetHorizontalDataId());
  return ids;
}

// The pixels of the drop's first curve colour on the graph's plot picture.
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

// The view opens on temperature and conductivity against depth; each "Graphical Display" item shows its
// profile and ticks itself alone, the data modes keep the kind of graph, and "Set Default Scaling" brings the
// depth axis back to -25 m and below the terminal depth.
// An XCTD terminal depth may lie above the surface (down to -100 m): the depth axis still ends at whole hundreds
// plus 100, as for any other depth.
TEST(XCTDDropView, TheDepthAxisOfATerminalDepthAboveTheSurface) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropFrame frame(*drop);
  const std::pair<double, double> depths[] = {{-50.0, 100.0}, {-99.5, 100.0}, {-0.5, 100.0}, {0.0, 100.0},
                                              {760.0, 800.0}, {1830.0, 1900.0}};
  for (const auto& [terminal, axis] : depths) {
    ASSERT_TRUE(drop->GetXCTDConfiguration().SetCustomTerminalDepth(terminal)) << terminal;
    EXPECT_EQ(frame.GetDepthAxisMaximum(), axis) << terminal;
  }
  frame.ResetDepthAxes();
  for (auto it = frame.GetGraphDisplay().ProfilesBegin(); it != frame.GetGraphDisplay().ProfilesEnd(); ++it)
    EXPECT_EQ((*it)->GetConfiguration().GetVerticalMaximum(), 1900.0);
}

TEST(XCTDDropView, TheGraphMenuChoosesTheProfile) {
  app_test::CHeadlessRun run;
  auto probe = NewXCTDTSKPrototype(XCTDTSKModels::XCTD01);
  auto drop = std::dynamic_pointer_cast<CXCTDTSKProbeDrop>(probe->CreateProbeDrop(&run.application));
  ASSERT_TRUE(drop);
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) drop->GetXCTDProcessing().AddFrameWord(f);
  for (int i = 0; i < 600; ++i)
    drop->GetXCTDProcessing().AddFrameWord(XCTDTSKFrame::MakeFrame(2048 - i, 2048 + i / 2));
  drop->GetXCTDProcessing().TerminateAtLastRecord();
  TXCTDTSKProbeDropFrame frame(*drop);
  frame.resize(1000, 800);
  frame.show();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  frame.Refresh();
  ASSERT_NE(frame.GetGraphFrame(), nullptr);
  EXPECT_EQ(ProfileIds(frame), (std::vector<int>{9, 10}));
  EXPECT_GT(CurvePixels(frame), 100) << "the drop's temperature curve is drawn";

  QMenu* graphs = frame.GetColumns().MenuGraphicalDisplay;
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->title(), QStringLiteral("Graphical Display"));
  ASSERT_EQ(graphs->actions().size(), 6);
  EXPECT_TRUE(graphs->actions()[0]->isChecked());
  struct Case {
    int item;
    const char* caption;
    std::vector<int> original, noiseReduced, averaged;
  };
  const Case cases[] = {
      {1, "Temperature", {9}, {15}, {16}},        {2, "Conductivity", {10}, {19}, {17}},
      {3, "Sound Velocity", {11}, {20}, {23}},    {4, "Density", {13}, {13}, {25}},
      {5, "Salinity", {12}, {12}, {24}},          {0, "Temperature, Conductivity", {9, 10}, {15, 19}, {16, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    frame.MenuDisplayOriginalData->trigger();
    QAction* item = graphs->actions()[c.item];
    EXPECT_EQ(item->text(), QString::fromLatin1(c.caption));
    item->trigger();
    EXPECT_EQ(ProfileIds(frame), c.original);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(graphs->actions()[i]->isChecked(), i == c.item) << i;
    frame.MenuDisplayNoiseReducedData->trigger();
    EXPECT_EQ(ProfileIds(frame), c.noiseReduced);
    frame.MenuDisplayAveragedData->trigger();
    EXPECT_EQ(ProfileIds(frame), c.averaged);
  }
  frame.MenuDisplayOriginalData->trigger();

  CProfileConfiguration& depth = (*frame.GetGraphDisplay().ProfilesBegin())->GetConfiguration();
  EXPECT_EQ(depth.GetVerticalMaximum(), 1100.0) << "XCTD-01 ends at 1000 m";
  depth.SetVerticalMinimum(100.0);
  depth.SetVerticalMaximum(300.0);
  ASSERT_NE(frame.GetColumns().MenuGraphicalDisplayDefaultScaling, nullptr);
  EXPECT_EQ(frame.GetColumns().MenuGraphicalDisplayDefaultScaling->text(), QStringLiteral("Set Default Scaling"));
  frame.GetColumns().MenuGraphicalDisplayDefaultScaling->trigger();
  CProfileConfiguration& reset = (*frame.GetGraphDisplay().ProfilesBegin())->GetConfiguration();
  EXPECT_EQ(reset.GetVerticalMinimum(), -25.0);
  EXPECT_EQ(reset.GetVerticalMaximum(), 1100.0);
}

// The depth axis names custom coefficients only for a probe that falls at another rate: a probe whose memory
// gives the model's own coefficients, or a file that wrote them to six digits, keeps the standard depth.
TEST(XCTDDropView, TheDepthAxisIsCustomOnlyForAnotherFallRate) {
  struct Case {
    const char* what;
    const char* coefficientB;
    int depthId;
  };
  const Case cases[] = {
      {"the model's own from the probe", "+34254320+00", 3},
      {"the model's own as a file writes them", "+34254300+00", 3},
      {"a probe of another fall rate", "+35000000+00", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_test::CHeadlessRun run;
    auto probe = NewXCTDTSKPrototype(XCTDTSKModels::XCTD01);
    auto drop = std::dynamic_pointer_cast<CXCTDTSKProbeDrop>(probe->CreateProbeDrop(&run.application));
    ASSERT_TRUE(drop);
    ProbeEEPROM eeprom;
    eeprom.rows[2] = c.coefficientB;
    for (std::uint32_t f : eeprom.Transmission()) drop->GetXCTDProcessing().AddFrameWord(f);
    for (int i = 0; i < 600; ++i)
      drop->GetXCTDProcessing().AddFrameWord(XCTDTSKFrame::MakeFrame(2048 - i, 2048 + i / 2));
    drop->GetXCTDProcessing().TerminateAtLastRecord();
    ASSERT_FALSE(drop->GetXCTDConfiguration().UsesStandardFallRate()) << "the probe's coefficients are in use";
    TXCTDTSKProbeDropFrame frame(*drop);
    frame.resize(1000, 800);
    frame.show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    frame.Refresh();
    ASSERT_NE(frame.GetGraphFrame(), nullptr);
    CGraphGeneratorDisplay& graph = frame.GetGraphDisplay();
    ASSERT_GT(graph.GetProfileCount(), 0u);
    for (auto it = graph.ProfilesBegin(); it != graph.ProfilesEnd(); ++it)
      EXPECT_EQ((*it)->GetConfiguration().GetVerticalDataId(), c.depthId);
  }
}

// The live view has the same graph, and draws the records as they arrive.
TEST(XCTDDropView, TheLiveGraphGrowsWithTheDrop) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*drop);
  ASSERT_NE(frame.GetGraphFrame(), nullptr);
  EXPECT_EQ(ProfileIds(frame), (std::vector<int>{9, 10}));
  frame.GetGraphFrame()->PaintBox->resize(600, 500);
  frame.GetGraphFrame()->FrameResize();
  ASSERT_FALSE(frame.GetGraphFrame()->GetPlotBitmap().isNull());
  const int empty = CurvePixels(frame);
  Feed(*drop, 300);
  frame.OnNewData();
  const int some = CurvePixels(frame);
  EXPECT_GT(some, empty + 20);
  for (int i = 0; i < 300; ++i) drop->AddRawWord(XCTDTSKFrame::MakeFrame(2000 - i, 2000 - i));
  frame.OnNewData();
  EXPECT_GT(CurvePixels(frame), some + 20);
}

// A picture of a live sea drop a few hundred records in, for a person to look at (PELAGON_SCREENSHOT_DIR).
TEST(XCTDDropView, LiveViewPicture) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  Feed(*drop, 400);
  TXCTDTSKProbeDropAcquisitionFrame frame(*drop);
  frame.resize(1000, 700);
  frame.Refresh();
  frame.OnNewData();
  EXPECT_EQ(frame.LabelRecordCount->text(), QStringLiteral("368 / 473"));
  if (const char* dir = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    EXPECT_TRUE(frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/xctd_live_view.png")));
  }
}

// The live view is the XCTD drop view itself: the same calibration and graph menu, the same table, and the
// state bar of the running drop with its exit button.
TEST(XCTDDropView, LiveViewIsTheXCTDDropView) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto sea = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*sea);
  TProbeDropFrame* view = &frame;
  auto* xctdView = dynamic_cast<TXCTDTSKProbeDropFrame*>(view);
  ASSERT_NE(xctdView, nullptr);
  ASSERT_NE(xctdView->GetColumns().MenuEditProbeCalibration, nullptr);
  EXPECT_EQ(xctdView->GetColumns().MenuEditProbeCalibration->text(), QStringLiteral("Edit Probe Calibration..."));
  EXPECT_EQ(frame.PopupMenu->actions().count(xctdView->GetColumns().MenuEditProbeCalibration), 1);
  EXPECT_TRUE(frame.MenuSaveToFile->isVisible());
  EXPECT_EQ(frame.GetColumnCount(), 8);
  EXPECT_EQ(frame.PanelTop->text(), frame.GetStateText(*sea));
  Feed(*sea, 100 + 32);
  frame.OnNewData();
  EXPECT_EQ(frame.GetRecordCount(), 100);
  EXPECT_EQ(frame.PanelTop->text(), frame.GetStateText(*sea));
}

// The view's menu: the drop's own commands, the calibration item before "Save Probe Drop To File...", then
// the graph choices and the default scaling, then the data and unit choices; the same in the live view.
TEST(XCTDDropView, PopupMenuOrder) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  const std::vector<std::string> expected = {"Hide Graphical Display",
                                             "Hide Tabular Display",
                                             "Hide Probe Drop Info",
                                             "-",
                                             "Edit Probe Drop Information...",
                                             "Edit Probe Configuration...",
                                             "Edit Probe Calibration...",
                                             "Save Probe Drop To File...",
                                             "-",
                                             "Graphical Display",
                                             "Set Default Scaling",
                                             "-",
                                             "Data: Original ",
                                             "Data: Noise Reduced",
                                             "Data: Averaged",
                                             "-",
                                             "Units: Metric",
                                             "Units: English"};
  auto texts = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* item : menu->actions()) out.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    return out;
  };
  TXCTDTSKProbeDropFrame stored(*drop);
  EXPECT_EQ(texts(stored.PopupMenu), expected);
  TXCTDTSKProbeDropAcquisitionFrame live(*drop);
  EXPECT_EQ(texts(live.PopupMenu), expected);
  const std::vector<std::string> graphs = {"Temperature, Conductivity", "Temperature", "Conductivity",
                                           "Sound Velocity",            "Density",     "Salinity"};
  EXPECT_EQ(texts(stored.GetColumns().MenuGraphicalDisplay), graphs);
}

// The live readouts stand at their designed places at the head of the left panel, the information box below
// them as high as its fields down to the unit name.
TEST(XCTDDropView, LiveReadoutsAtTheirPlaces) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto sea = NewDrop(run, XCTDTSKModels::XCTD01, configuration);
  TXCTDTSKProbeDropAcquisitionFrame frame(*sea);
  const struct {
    QLabel* label;
    QRect place;
  } places[] = {{frame.LabelRecordCountLabel, {17, 5, 250, 16}},   {frame.LabelRecordCount, {17, 22, 250, 25}},
                {frame.LabelDepthLabel, {17, 55, 250, 16}},         {frame.LabelDepth, {17, 72, 250, 25}},
                {frame.LabelTemperatureLabel, {17, 105, 250, 16}},  {frame.LabelTemperature, {17, 122, 250, 25}},
                {frame.LabelConductivityLabel, {17, 155, 250, 16}}, {frame.LabelConductivity, {17, 172, 250, 25}},
                {frame.LabelLaunchTimerLabel, {17, 222, 250, 18}},  {frame.LabelLaunchTimer, {17, 238, 250, 28}}};
  QWidget* readouts = frame.LabelRecordCountLabel->parentWidget();
  for (const auto& p : places) {
    SCOPED_TRACE(p.label->text().toStdString());
    EXPECT_EQ(p.label->parentWidget(), readouts);
    // At its designed place, as high as designed or as its font where Tahoma's substitute is taller; opaque.
    QRect place = p.place;
    place.setHeight(std::max(place.height(), p.label->fontMetrics().height()));
    EXPECT_EQ(p.label->geometry(), place);
    EXPECT_TRUE(p.label->autoFillBackground());
  }
  EXPECT_EQ(frame.ScrollBox->height(), frame.LabelDAQName->y() + frame.LabelDAQName->height() + 10);
}

}  // namespace
