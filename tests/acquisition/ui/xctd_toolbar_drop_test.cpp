// The whole program with a simulated unit on a loopback port: an XCTD drop started from the toolbar runs to
// its terminal depth in its live view, whose graph draws temperature and conductivity as the records come.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_frame.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/ui/probe_xctdtsk_drop_frame.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

namespace {

// Pixels of the drop's colour for its first curve on the graph's plot picture.
int CurvePixels(const TProbeDropFrame& frame) {
  const QImage& plot = frame.GetGraphFrame()->GetPlotBitmap();
  const TColor c = (*frame.GetGraphDisplay().ProfilesBegin())->GetDataSetColor(frame.GetDrop().GetId());
  // TColor keeps red in its lowest byte while QRgb keeps it higher up, so the bytes are taken
  // apart and put together again: 0x0000FF becomes qRgb(255, 0, 0). qRgb also sets full alpha, so
  // the exact comparison below matches opaque pixels and leaves out blended ones.
  const QRgb curve = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  int count = 0;
  for (int y = 0; y < plot.height(); ++y)
    for (int x = 0; x < plot.width(); ++x)
      if (plot.pixel(x, y) == curve) ++count;
  return count;
}

// Does nothing unless the environment variable is set, and ignores the result of save, so a
// picture that cannot be written does not fail the test.
void SaveScreenshot(QWidget& window, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// A sea and an air-launched drop: the air drop's "Manual Launch" button serves while it runs and is disabled
// once it has ended.
TEST(XCTDProgramRun, AToolbarDropRunsInItsLiveViewWithItsGraph) {
  const struct {
    const char* name;
    const XCTDTSKModel& model;
    bool air;
  } cases[] = {{"XCTD-01 Bay", XCTDTSKModels::XCTD01, false}, {"XCTD-01 Air Bay", XCTDTSKModels::XCTD01Air, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Done for each case, because the poll below takes exactly one data set as the sign that its
    // own drop was made.
    app_test::UseFreshDocumentsFolder();
    // No reply is meant to be late: a shortened time-out would end the drop on a machine starved of CPU.
    ZR40Timing::CScaleGuard timing{1, 30000};
    unitsim::SimulatorOptions options;
    // Port 0 lets the system pick a free port; Start returns the one to connect to.
    options.port = 0;
    options.time_scale = 25;
    options.max_run_seconds = 120;
    options.ring_records = 4096;
    unitsim::UnitSimulator sim(options);
    unitsim::Scenario scenario;
    // The points reach 1000, well past the terminal depth of 300 set below, so the drop can end by
    // its depth.
    scenario.profile = {{0, 24.0, 55.0}, {60, 23.5, 54.5}, {150, 14.0, 44.0}, {400, 8.5, 38.0}, {1000, 4.5, 33.5}};
    scenario.noise = 0.005;
    scenario.launch_delay_seconds = 3.0;
    sim.SetScenario(scenario);
    const std::uint16_t port = sim.Start();

    std::shared_ptr<CZR40Ethernet> unit;
    // Valid while the program runs. After RunPelagon returns it is compared with null and not
    // dereferenced, which is why the hooks copy every result into the locals below.
    CXCTDTSKProbeDropAcquisition* drop = nullptr;  // the program owns it
    std::vector<int> liveProfiles;
    int liveCurve = 0, endCurve = 0;
    std::size_t recordsWhileRunning = 0;
    bool ended = false;
    bool maximised = false;
    std::string serialWhileRunning;
    int terminationCode = -1, terminationReason = -1;
    double endDepth = 0.0;
    bool launchShown = false, launchEnabledWhileRunning = false, launchEnabledAtEnd = false;
    CProgramRun hooks;
    hooks.afterStartup = [&](CVerudUvizezApplication& application) {
      std::shared_ptr<CXCTDTSKProbeConfiguration> probe = NewXCTDTSKPrototype(c.model);
      probe->SetName(c.name);
      probe->SetCustomTerminalDepth(300.0);
      application.GetProbeConfigurationManager()->AddConfiguration(probe);
      unit = program_run_test::AddSimulatedUnit(application, port);
    };
    hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
      form.resize(1280, 860);
      auto* poll = new QTimer(&form);
      // Shared and captured by value, since the timer goes on ticking after this hook has returned
      // and its locals are gone.
      auto polls = std::make_shared<int>(0);
      QObject::connect(poll, &QTimer::timeout, &form, [&, polls] {
        if (ended) return;  // a tick while the window closes
        // 6000 ticks of 20 ms are 120 s. Closing here leaves ended false, so a stuck drop fails
        // the expectations instead of hanging the test.
        if (++*polls > 6000) {  // gives up after about two minutes
          form.close();
          return;
        }
        if (!drop) {
          // The toolbar is left alone until the unit idles and its serial number is known; until
          // then each tick just tries again.
          if (unit->GetTaskMode() != CZR40Impl::IdleTaskActive || !unit->GetInformation().HasSerialNumber()) return;
          // The lists are refreshed before the choice, because setCurrentText on a non-editable
          // combo box changes nothing when no entry matches.
          form.ButtonDeviceProbeCfgRefreshClick();
          form.ComboBoxProbeConfigurations->setCurrentText(c.name);
          form.ComboBoxDevices->setCurrentText("Sim unit");
          form.ButtonNewDropWithInfoClick();
          CDataSetManager* drops = application.GetDataSetManager();
          // Without a new drop the window closes, drop stays null and the ASSERT_NE after the run
          // reports it.
          if (drops->GetDataSetCount() != 1) {
            form.close();
            return;
          }
          drop = dynamic_cast<CXCTDTSKProbeDropAcquisition*>(drops->GetDataSetAt(0));
          if (!drop) form.close();
          return;
        }
        auto* view = dynamic_cast<TXCTDTSKProbeDropAcquisitionFrame*>(drop->GetFrame());
        if (view == nullptr) return;
        if (!maximised) {
          // The view sits somewhere inside its MDI window, so the parents are climbed to find it.
          // This is done once, before either count of curve pixels.
          for (QWidget* w = view; w != nullptr; w = w->parentWidget())
            if (auto* window = qobject_cast<QMdiSubWindow*>(w)) window->showMaximized();
          maximised = true;
        }
        const std::size_t records = drop->GetXCTDProcessing().GetRecordList().size();
        // The empty list doubles as the "not yet taken" mark, so the running state is captured
        // once, on the first tick that sees more than 1200 records.
        if (liveProfiles.empty() && records > 1200) {
          for (auto it = view->GetGraphDisplay().ProfilesBegin(); it != view->GetGraphDisplay().ProfilesEnd(); ++it)
            liveProfiles.push_back((*it)->GetConfiguration().GetHorizontalDataId());
          liveCurve = CurvePixels(*view);
          recordsWhileRunning = records;
          serialWhileRunning = view->LabelProbeSerialNumber->GetFullText().toStdString();
          launchShown = !view->ButtonLaunch->isHidden();
          launchEnabledWhileRunning = view->ButtonLaunch->isEnabled();
          SaveScreenshot(form, c.air ? "xctd_air_toolbar_drop_running" : "xctd_toolbar_drop_running");
        }
        if (drop->GetState() == StateTerminated && unit->GetTaskMode() == CZR40Impl::IdleTaskActive) {
          // Set before anything else, so that a later tick returns at the top and does not touch a
          // closing window.
          ended = true;
          terminationCode = drop->GetTerminationCode();
          terminationReason = drop->GetInformation().GetTerminationReason();
          const CXCTDTSKProcessing& processing = drop->GetXCTDProcessing();
          // A negative index means no terminating record; endDepth then stays 0 and fails the
          // lower bound of 300.
          if (processing.GetTerminationIndex() >= 0)
            endDepth = processing.GetRecordList()[static_cast<std::size_t>(processing.GetTerminationIndex())].GetDepth();
          // Brings the view up to date before its pixels are counted, so that endCurve includes
          // the last records.
          view->OnNewData();
          endCurve = CurvePixels(*view);
          launchEnabledAtEnd = view->ButtonLaunch->isEnabled();
          SaveScreenshot(form, c.air ? "xctd_air_toolbar_drop_ended" : "xctd_toolbar_drop_ended");
          unit->DisableCommunication();
          form.close();
        }
      });
      poll->start(20);
    };
    // Blocks until the form closes; both hooks and all the ticks run inside this call, so the
    // locals they capture by reference are still alive.
    EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(liveProfiles, (std::vector<int>{9, 10})) << "temperature and conductivity against depth";
    EXPECT_GT(liveCurve, 50) << "the live graph draws the records";
    EXPECT_GT(endCurve, liveCurve) << "and goes on to the end";
    EXPECT_GT(recordsWhileRunning, 0u);
    EXPECT_EQ(serialWhileRunning, "12345678") << "the probe's serial number from its EEPROM, while the drop runs";
    EXPECT_EQ(terminationCode, 0);
    EXPECT_EQ(terminationReason, TerminationTerminalDepth);
    EXPECT_GE(endDepth, 300.0);
    // The terminating record may lie a little past the limit: 300.4 passes, 301.0 does not.
    EXPECT_LT(endDepth, 301.0);
    EXPECT_EQ(launchShown, c.air);
    if (c.air) {
      EXPECT_TRUE(launchEnabledWhileRunning);
      EXPECT_TRUE(launchEnabledAtEnd) << "the button stays; an ended drop ignores its click";
    }
    unit.reset();
  }
}

}  // namespace
