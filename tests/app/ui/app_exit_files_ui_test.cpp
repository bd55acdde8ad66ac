#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_impl.h"
#include "foundation/paths.h"
#include "foundation/ui/modal_script.h"
#include "messaging/basictext.h"
#include "messaging/ui/basictext_container_frame.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_processing.h"
#include "probes/ui/probe_drop_frame.h"
#include "support/test_home.h"
#include "support/ui/program_run_unit.h"
#include "unit_simulator.h"

namespace fs = std::filesystem;

namespace app_exit_files_ui_test {

// Writes of files beyond a size fail while the limit holds, as on a full disk (the write that crosses it is
// cut short, the next one fails). The limit is the whole process's.
class DiskFull {
 public:
  void Fill(rlim_t bytes) {
    if (filled) return;
    previous = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
    filled = true;
  }
  void MakeRoom() {
    if (!filled) return;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    filled = false;
  }
  ~DiskFull() { MakeRoom(); }

 private:
  rlimit old{};
  void (*previous)(int) = SIG_DFL;
  bool filled = false;
};

std::string SessionBytes(CBasicTextSession& session) {
  std::ostringstream out(std::ios::binary);
  session.WriteRecords(out);
  return out.str();
}

CBasicTextMessaging* ServiceWithExtension(CVerudUvizezApplication& application, const std::string& extension) {
  CMessagingManager& manager = *application.GetMessagingManager();
  for (auto it = manager.Begin(); it != manager.End(); ++it)
    if (auto* service = dynamic_cast<CBasicTextMessaging*>(it->get()))
      if (service->GetSavedMessagesExtension() == extension) return service;
  return nullptr;
}

// The messages of every service for the drop, by service name, as the sessions hold them.
std::vector<std::pair<std::string, std::string>> AllMessages(CVerudUvizezApplication& application, int dropId) {
  std::vector<std::pair<std::string, std::string>> all;
  CMessagingManager& manager = *application.GetMessagingManager();
  for (auto it = manager.Begin(); it != manager.End(); ++it)
    if (auto* service = dynamic_cast<CBasicTextMessaging*>(it->get()))
      if (auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(
              service->FindSession(static_cast<std::uint32_t>(dropId))))
        if (!session->GetFileName().empty() || session->IsAutoSaveOwed())
          all.emplace_back(service->GetName(), SessionBytes(*session));
  return all;
}

// The files of the folder (not below it) whose names end in the extension.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == extension) files.push_back(it->path().string());
  return files;
}


enum class Fault { DiskFills, FolderBlocked };
enum class Room { WhileRunning, AtExit, Never };

// One whole program with a T-7 drop on the simulated unit whose export data file cannot be written: the fault
// comes, the drop runs to its end, the test looks at the screens, makes room as the case says and ends the
// program by closing its window or by SIGTERM.
struct DropRun {
  Fault fault = Fault::DiskFills;
  Room room = Room::WhileRunning;
  bool bySignal = false;
  // Settings files made unwritable before the end (paths inside the configuration folder).
  std::vector<std::string> blockedSettings;

  // What the test saw.
  bool started = false, ended = false, quitInTime = true;
  std::string stateWhenOwed, statusWhenOwed, fileColumnWhenOwed, edfWhenOwed, stateAfterRoom, statusAfterRoom;
  bool owedSeen = false, owedAfterRoom = true;
  std::vector<std::pair<std::string, std::string>> messages;  // at the end
  std::string edfFolder, edfName;
  std::string config;
  int exitCode = -1;
  int unexpectedDialogs = 0;

  void Go() {
    config = app_test::UseFreshDocumentsFolder();
    const std::string documents = config.substr(0, config.size() - std::string("config/").size());
    const std::string blocker = documents + "blocker";
    ZR40Timing::CScaleGuard timing(1, 1000);
    const std::uint32_t period = CBasicTextDataSetSession::GetAutoSaveRetryPeriodMs();
    CBasicTextDataSetSession::SetAutoSaveRetryPeriodMs(room == Room::WhileRunning ? 20 : 3600000);
    unitsim::SimulatorOptions options = program_run_test::T7SimulatorOptions();
    options.time_scale = 40;  // the drop's end is what matters
    unitsim::UnitSimulator sim(options);
    sim.SetScenario(program_run_test::T7Scenario());
    const std::uint16_t port = sim.Start();
    DiskFull disk;

    std::shared_ptr<CZR40Ethernet> unit;
    CBasicTextMessaging* edf = nullptr;
    CProgramRun hooks;
    hooks.afterStartup = [&](CVerudUvizezApplication& application) {
      unit = program_run_test::AddSimulatedUnit(application, port);
      edf = ServiceWithExtension(application, ".edf");
      ASSERT_NE(edf, nullptr);
      if (fault == Fault::FolderBlocked) {
        std::ofstream(blocker) << "not a folder";
        edf->SetAutoSaveFolder(blocker + "/edf/");
      }
      edfFolder = edf->GetAutoSaveFolder();
    };
    hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
      edf->Show();  // the service's list, as the operator opens it
      auto* poll = new QTimer(&form);
      auto polls = std::make_shared<int>(0);
      QObject::connect(poll, &QTimer::timeout, &form, [&, polls, poll] {
        if (++*polls > 12000) {  // about two minutes: give up rather than hang
          quitInTime = false;
          poll->stop();
          form.close();
          return;
        }
        if (!started && unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber()) {
          std::int32_t id = 0;
          application.GetProbeDropManager()->StartProbeDropOnDevice("T7", "Sim unit", id, false);
          started = true;
        }
        auto* drop = started ? dynamic_cast<CProbeDropAcquisition*>(application.GetDataSetManager()->GetDataSetAt(0))
                             : nullptr;
        if (!drop) return;
        auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(
            edf->FindSession(static_cast<std::uint32_t>(drop->GetId())));
        if (!session) return;
        // The disk fills well into the profile, once the file (made with the session) holds records: it cannot
        // grow beyond what it holds now.
        std::error_code sizeError;
        const std::uintmax_t held =
            session->GetFileName().empty() ? 0 : fs::file_size(session->GetFileName(), sizeError);
        if (fault == Fault::DiskFills && drop->GetProcessing().GetRecordCount() > 100 && !sizeError && held > 0)
          disk.Fill(static_cast<rlim_t>(held));
        if (drop->IsActive() || ended) return;
        auto* frame = dynamic_cast<TProbeDropFrame*>(drop->GetFrame());
        auto* list = dynamic_cast<TBasicTextMessagingContainerFrame*>(edf->GetViewControl());
        auto rowText = [list, drop](int column) {
          QTreeWidgetItem* row = list ? list->RowOf(drop->GetId()) : nullptr;
          return row ? row->text(column).toStdString() : std::string("(no row)");
        };
        // The service hears of the drop's end through the GUI queue, after the drop's own window.
        if (rowText(TBasicTextMessagingContainerFrame::kStatus).rfind("Terminated", 0) != 0 && *polls < 11000) return;
        ended = true;
        poll->stop();
        // The drop has ended: what the operator sees.
        owedSeen = session->IsAutoSaveOwed();
        if (frame) stateWhenOwed = frame->PanelTop->text().toStdString();
        statusWhenOwed = rowText(TBasicTextMessagingContainerFrame::kStatus);
        fileColumnWhenOwed = rowText(TBasicTextMessagingContainerFrame::kFileName);
        edfName = session->GetOwedFileName();
        if (!session->GetFileName().empty()) edfWhenOwed = app_test::ReadFile(session->GetFileName());
        for (const std::string& name : blockedSettings) {
          fs::remove(config + name);
          fs::create_directories(config + name);
        }
        auto finish = [&, drop, frame, rowText] {
          messages = AllMessages(application, drop->GetId());
          if (frame) stateAfterRoom = frame->PanelTop->text().toStdString();
          statusAfterRoom = rowText(TBasicTextMessagingContainerFrame::kStatus);
          if (bySignal)
            std::raise(SIGTERM);
          else
            form.close();
        };
        if (room != Room::Never) {
          disk.MakeRoom();
          fs::remove(blocker);
        }
        if (room != Room::WhileRunning) {
          finish();
          return;
        }
        // Room is back: the file is written whole at the next retry.
        auto* wait = new QTimer(&form);
        auto waits = std::make_shared<int>(0);
        QObject::connect(wait, &QTimer::timeout, &form, [&, session, wait, waits, finish] {
          owedAfterRoom = session->IsAutoSaveOwed();
          if (owedAfterRoom && ++*waits < 6000) return;
          wait->stop();
          finish();
        });
        wait->start(10);
      });
      poll->start(10);
    };
    {
      ModalScript dialogs;  // no dialog is expected: each one is closed and counted
      exitCode = RunPelagon(*qApp, {}, hooks);
      unexpectedDialogs = dialogs.Unexpected();
    }
    disk.MakeRoom();
    CBasicTextDataSetSession::SetAutoSaveRetryPeriodMs(period);
    unit.reset();
  }
};

struct FileCase {
  const char* what;
  Fault fault;
  Room room;
};

void CheckDropFileRun(const FileCase& c) {
  SCOPED_TRACE(c.what);
  DropRun run;
  run.fault = c.fault;
  run.room = c.room;
  run.Go();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.quitInTime);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.unexpectedDialogs, 0);

  EXPECT_TRUE(run.owedSeen);
  EXPECT_NE(run.stateWhenOwed.find("Probe drop terminated: "), std::string::npos) << run.stateWhenOwed;
  // The messaging list and the log tell the unwritten file; the state line keeps to the drop's state.
  EXPECT_EQ(run.stateWhenOwed.find("Not saved"), std::string::npos) << run.stateWhenOwed;
  EXPECT_EQ(run.statusWhenOwed, "Terminated");
  EXPECT_NE(run.fileColumnWhenOwed.find("(not saved: write failed)"), std::string::npos) << run.fileColumnWhenOwed;
  if (c.fault == Fault::DiskFills) {
    // What is on disk meanwhile ends with a whole row, never in the middle of one.
    ASSERT_GE(run.edfWhenOwed.size(), 2u);
    EXPECT_EQ(run.edfWhenOwed.substr(run.edfWhenOwed.size() - 2), "\r\n");
  }
  if (c.room == Room::WhileRunning) {
    EXPECT_FALSE(run.owedAfterRoom);
    EXPECT_EQ(run.stateAfterRoom.find("Not saved"), std::string::npos) << run.stateAfterRoom;
    EXPECT_EQ(run.statusAfterRoom, "Terminated");
  }

  // Every file of the drop holds its whole message, the export data file among them.
  ASSERT_FALSE(run.messages.empty());
  const std::vector<std::string> edfFiles = FilesIn(run.edfFolder, ".edf");
  ASSERT_EQ(edfFiles.size(), 1u);
  EXPECT_EQ(GetFileNameOfPath(edfFiles.front()), run.edfName);
  bool edfChecked = false;
  for (const auto& [service, bytes] : run.messages) {
    if (app_test::ReadFile(edfFiles.front()) == bytes) edfChecked = true;
    EXPECT_FALSE(bytes.empty()) << service;
  }
  EXPECT_TRUE(edfChecked) << "the export data file does not hold the drop's whole message";
}

// A drop whose export data file cannot be written says so on its window's state line and in the service's
// list, leaves no cut row as its only copy, and is written whole once there is room: while the program runs,
// or at the latest when it ends. (Two suites, so that each whole-program run has its own time.)
TEST(DropFilesOnAFullDisk, ADropWhoseFileCannotBeWrittenSaysSoAndIsWrittenWholeOnceThereIsRoom) {
  for (const FileCase& c : {FileCase{"room while the program runs", Fault::DiskFills, Room::WhileRunning},
                            FileCase{"room only at the exit", Fault::DiskFills, Room::AtExit}})
    CheckDropFileRun(c);
}

TEST(DropFilesInAFolderThatCannotBeMade, TheDropSaysSoAndItsFileIsWrittenAtTheExitOnceThereIsRoom) {
  CheckDropFileRun({"the folder cannot be made, room only at the exit", Fault::FolderBlocked, Room::AtExit});
}

// SIGTERM while settings files cannot be written (here: files that are folders) ends the program without a
// dialog: what could not be written is logged, and the drop's files are written before the settings.
TEST(SignalledExit, SigtermWhileSettingsCannotBeWrittenEndsWithoutWaitingOnADialog) {
  const struct {
    const char* what;
    Room room;
  } cases[] = {
      {"room for the drop's file at the exit", Room::AtExit},
      {"no room for the drop's file either", Room::Never},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t logBefore = app_test::ProgramLogsOfThisProcess().size();
    DropRun run;
    run.fault = Fault::FolderBlocked;
    run.room = c.room;
    run.bySignal = true;
    run.blockedSettings = {"zr40/zr40.cfg", "messaging/messaging.cfg"};
    run.Go();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.quitInTime);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.unexpectedDialogs, 0) << "the exit waited on a dialog";

    const std::string log = app_test::ProgramLogsOfThisProcess().substr(logBefore);
    const std::size_t settings =
        log.find("not shown, nobody to answer: The settings file zr40.cfg could not be written.");
    EXPECT_NE(settings, std::string::npos) << log;
    EXPECT_NE(log.find("not shown, nobody to answer: The settings file messaging.cfg could not be written."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("program ends; what could not be written is logged above"), std::string::npos) << log;
    EXPECT_EQ(log.find("configuration written, program ends"), std::string::npos) << log;
    const std::vector<std::string> edfFiles = FilesIn(run.edfFolder, ".edf");
    if (c.room == Room::AtExit) {
      ASSERT_EQ(edfFiles.size(), 1u);
      EXPECT_FALSE(app_test::ReadFile(edfFiles.front()).empty());
    } else {
      EXPECT_TRUE(edfFiles.empty());
      // The drop came first: its loss is logged before the settings that failed.
      const std::size_t drop = log.find("drop file not written at exit: ");
      EXPECT_NE(drop, std::string::npos) << log;
      EXPECT_LT(drop, settings) << log;
    }
  }
}

}  // namespace app_exit_files_ui_test
