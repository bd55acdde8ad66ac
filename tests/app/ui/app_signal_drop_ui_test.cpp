#include <chrono>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_impl.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "framework/veruduvizez_errors.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_manager.h"
#include "probes/probe_drop_processing.h"
#include "probes/ui/probe_drop_frame.h"
#include "foundation/ui/modal_script.h"
#include "support/test_home.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

namespace fs = std::filesystem;

namespace app_signal_drop_ui_test {

// Every file under the folder, with its size.
std::string Listing(const std::string& folder) {
  std::string text;
  if (!fs::exists(folder)) return text;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      text += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "\n";
  return text;
}


// The whole program with a T-7 drop running on the simulated unit: SIGTERM ends the drop, whose data file is
// written, writes the configuration and the log lines of the orderly way out, and the program quits.
TEST(ProgramRun, SigtermDuringADropOnTheSimulatedUnitEndsItWritesItsFilesAndQuits) {
  const std::string config = app_test::UseFreshDocumentsFolder();
  const std::string documents = config.substr(0, config.size() - std::string("config/").size());
  const std::size_t logBefore = app_test::ProgramLogsOfThisProcess().size();
  ZR40Timing::CScaleGuard timing(1, 1000);
  unitsim::UnitSimulator sim(program_run_test::T7SimulatorOptions());
  sim.SetScenario(program_run_test::T7Scenario());
  const std::uint16_t port = sim.Start();

  std::shared_ptr<CZR40Ethernet> unit;
  bool started = false, signalled = false, quitInTime = true;
  std::string shownWhenSignalled;
  CProgramRun hooks;
  hooks.afterStartup = [&](CVerudUvizezApplication& application) {
    unit = program_run_test::AddSimulatedUnit(application, port);
  };
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    auto* poll = new QTimer(&form);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &form, [&, polls] {
      if (++*polls > 6000) {  // about a minute: give up rather than hang
        quitInTime = false;
        form.close();
        return;
      }
      if (!started && unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber()) {
        std::int32_t id = 0;
        application.GetProbeDropManager()->StartProbeDropOnDevice("T7", "Sim unit", id, false);
        started = true;
      }
      // Well into the profile as the drop holds it (a GUI thread held off its cores lags the unit): the
      // signal comes.
      auto* drop = started ? dynamic_cast<CProbeDrop*>(application.GetDataSetManager()->GetDataSetAt(0)) : nullptr;
      if (drop && !signalled && drop->GetProcessing().GetRecordCount() > 300) {
        if (auto* frame = dynamic_cast<TProbeDropFrame*>(drop->GetFrame())) {
          shownWhenSignalled = frame->PanelTop->text().toStdString();
          if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
            form.grab().save(QString(folder) + "/sigterm_drop_running.png");
        }
        signalled = true;
        std::raise(SIGTERM);
      }
    });
    poll->start(10);
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_TRUE(quitInTime);
  ASSERT_TRUE(started);
  ASSERT_TRUE(signalled);
  EXPECT_EQ(shownWhenSignalled.rfind("Probe drop in progress", 0), 0u) << shownWhenSignalled;

  // The program's log tells the way out; the drop's data and the configuration are on disk.
  // The program opens its log once per process: an earlier run's documents folder holds it.
  const std::string log = app_test::ProgramLogsOfThisProcess().substr(logBefore);
  EXPECT_NE(log.find("SIGTERM received: shutting down, ending the drops in progress first"), std::string::npos) << log;
  EXPECT_NE(log.find("configuration written, program ends"), std::string::npos) << log;
  // The drop's export data file, written as the drop ended.
  const std::string files = Listing(documents);
  EXPECT_NE(files.find(".edf "), std::string::npos) << files;
  for (const char* file : {"probeconfig/probeconfig.cfg", "zr40/zr40.cfg", "messaging/messaging.cfg"})
    EXPECT_TRUE(fs::exists(config + file)) << file;
  unit.reset();
}

using app_test::Occurrences;

// A file named on the command line that cannot be read: its refusal box is up when SIGTERM comes. The
// program takes the orderly way out from there: the box's loop ends, the log tells the signal and the end,
// and the configuration is written.
TEST(ProgramRun, SigtermWhileTheCommandLineFileIsRefusedTakesTheOrderlyWayOut) {
  const std::string config = app_test::UseFreshDocumentsFolder();
  const std::string before = app_test::ProgramLogsOfThisProcess();
  const std::size_t signalledBefore = Occurrences(before, "SIGTERM received: shutting down");
  const std::size_t endedBefore = Occurrences(before, "configuration written, program ends");
  const std::string bad = pelagon_test::MakeTempDir("cmdline") + "/damaged.dta";
  std::ofstream(bad) << "not a data file\n";
  auto strays = std::make_unique<app_test::StraySignals>();

  QString refused;
  ModalScript script;
  script.Then<QMessageBox>([&](QMessageBox* box) {
    refused = box->text();
    std::raise(SIGTERM);  // the box is left up
  });
  // The loop is reached only when the signal did not end the run: the window is closed rather than hang.
  bool loopReached = false;
  EXPECT_EQ(RunPelagon(*qApp, {bad}, program_run_test::ClosingAtTheLoop(loopReached)), 0);
  const int strayCount = app_test::StraySignals::Count().load();
  strays.reset();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(refused.isEmpty());
  EXPECT_EQ(strayCount, 0) << "the signal came before the program's handler was installed";
  EXPECT_FALSE(loopReached) << "the program went on into its main loop after the signal";

  const std::string log = app_test::ProgramLogsOfThisProcess();
  EXPECT_EQ(Occurrences(log, "SIGTERM received: shutting down"), signalledBefore + 1) << log;
  EXPECT_EQ(Occurrences(log, "configuration written, program ends"), endedBefore + 1) << log;
  for (const char* file : {"probeconfig/probeconfig.cfg", "zr40/zr40.cfg", "locationinput.cfg"})
    EXPECT_TRUE(fs::exists(config + file)) << file;
}

// A start-up that fails after SIGTERM came: no box can be shown then, so the log keeps the error's own text
// (a box would have shown it empty), and the run still ends with 1.
TEST(ProgramRun, AFailedStartAfterSigtermIsLoggedWithItsText) {
  app_test::UseFreshDocumentsFolder();
  const std::string logBefore = app_test::ProgramLogsOfThisProcess();
  const std::size_t before = Occurrences(logBefore, "Unknown error");
  const std::size_t noticedBefore = Occurrences(logBefore, "SIGTERM received");
  auto strays = std::make_unique<app_test::StraySignals>();
  CProgramRun hooks;
  hooks.afterStartup = [noticedBefore](CVerudUvizezApplication&) {
    std::raise(SIGTERM);
    // The start-up fails only once the program has taken the signal in, however long a loaded machine takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Occurrences(app_test::ProgramLogsOfThisProcess(), "SIGTERM received") == noticedBefore &&
           std::chrono::steady_clock::now() < giveUp)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ThrowError<VerudUvizez::CUnknownError>();
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 1);
  strays.reset();
  const std::string log = app_test::ProgramLogsOfThisProcess();
  EXPECT_EQ(Occurrences(log, "Unknown error"), before + 1) << log.substr(log.size() > 800 ? log.size() - 800 : 0);
}

}  // namespace app_signal_drop_ui_test
