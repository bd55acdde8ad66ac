#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "foundation/met_file_io.h"
#include "foundation/ui/modal_script.h"
#include "support/ui/program_run_unit.h"

namespace fs = std::filesystem;

namespace app_startup_exit_ui_test {

// Runs the whole program once with a fresh configuration, so that every settings file is on disk.
void FirstRun() {
  bool loopReached = false;
  ModalScript dialogs;
  ASSERT_EQ(RunPelagon(*qApp, {}, program_run_test::ClosingAtTheLoop(loopReached)), 0);
  ASSERT_EQ(dialogs.Unexpected(), 0);
}

// A settings path that is a folder (the operator's, with a file in it) cannot be read: the start goes on, the
// path is named once, the folder is kept whole beside, and the exit writes a sound file in its place.
TEST(StartupSettings, ASettingsFileThatCannotBeReadIsNamedOnceKeptAndStartsFromItsDefaults) {
  const std::string config = app_test::UseFreshDocumentsFolder();
  FirstRun();
  const std::vector<std::string> folders = {"zr40/zr40.cfg", "displays/displays.cfg", "locationinput.cfg"};
  for (const std::string& name : folders) {
    fs::remove(config + name);
    fs::create_directories(config + name);
    app_test::WriteFile(config + name + "/notes.txt", "the operator's own");
  }
  std::vector<std::string> shown;
  ModalScript dialogs;
  for (std::size_t i = 0; i < folders.size(); ++i)
    dialogs.Then<QMessageBox>([&shown](QMessageBox* box) {
      shown.push_back(box->text().toStdString());
      box->accept();
    });
  bool loopReached = false;
  const int exitCode = RunPelagon(*qApp, {}, program_run_test::ClosingAtTheLoop(loopReached));
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(loopReached) << "the start did not come up";
  EXPECT_EQ(dialogs.Unexpected(), 0);
  std::string all;
  for (const std::string& text : shown) all += text + "\n--\n";
  for (const std::string& name : folders) {
    SCOPED_TRACE(name);
    EXPECT_EQ(app_test::Occurrences(all, config + name + " could not be read"), 1u) << all;
    EXPECT_NE(all.find("It is kept as " + fs::path(name).filename().string() + ".damaged"), std::string::npos) << all;
    EXPECT_EQ(app_test::ReadFile(config + name + ".damaged/notes.txt"), "the operator's own");
    std::string fault;
    ASSERT_TRUE(fs::is_regular_file(config + name));
    EXPECT_TRUE(MetFileIO::CheckRecords(app_test::ReadFile(config + name), fault)) << fault;
  }
}

enum class When { StartupBox, ExitBox, WindowGoing };

// SIGTERM or SIGINT at moments outside the main loop: while a box of the start-up is up, while a box of the
// exit is up, and a second one while the program's window goes. Each time the program ends in order with 0:
// no signal reaches the default action, no later box waits, the log tells the way out.
TEST(SignalledExit, ASignalDuringTheStartUpOrTheExitEndsTheProgramInOrder) {
  const struct {
    const char* what;
    When when;
    int signal;
    std::vector<std::string> logged;
  } cases[] = {
      {"SIGTERM while a damaged settings box is up at the start",
       When::StartupBox,
       SIGTERM,
       {"SIGTERM received: shutting down", "not shown, nobody to answer: The configuration file ",
        "configuration written, program ends"}},
      {"SIGINT while a settings box is up at the exit",
       When::ExitBox,
       SIGINT,
       {"SIGINT received: shutting down",
        "not shown, nobody to answer: The settings file messaging.cfg could not be written.",
        "program ends; what could not be written is logged above"}},
      {"a second SIGTERM while the window goes", When::WindowGoing, SIGTERM, {"configuration written, program ends"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string config = app_test::UseFreshDocumentsFolder();
    if (c.when == When::StartupBox) {
      FirstRun();
      // Two damaged files: the signal comes at the first one's box; the second is not shown.
      app_test::WriteFile(config + "displays/displays.cfg", "junk, no records");
      app_test::WriteFile(config + "zr40/zr40.cfg", "junk, no records");
    }
    const std::size_t logBefore = app_test::ProgramLogsOfThisProcess().size();
    app_test::StraySignals strays;
    ModalScript dialogs;
    if (c.when != When::WindowGoing)
      dialogs.Then<QMessageBox>([&c](QMessageBox*) { std::raise(c.signal); });  // the box is left up
    bool loopReached = false;
    CProgramRun hooks;
    hooks.beforeLoop = [&](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
      QTimer::singleShot(0, &form, [&] {
        loopReached = true;
        if (c.when == When::ExitBox) {
          // Two settings files that cannot be written: a box for the first, then the signal.
          for (const char* name : {"zr40/zr40.cfg", "messaging/messaging.cfg"}) {
            fs::remove(config + name);
            fs::create_directories(config + name);
          }
          form.close();
        } else {
          QObject::connect(&form, &QObject::destroyed, [] { std::raise(SIGTERM); });
          std::raise(SIGTERM);
        }
      });
    };
    const int exitCode = RunPelagon(*qApp, {}, hooks);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(app_test::StraySignals::Count().load(), 0) << "a signal went past the program's handler";
    EXPECT_EQ(dialogs.Unexpected(), 0) << "a box waited after the signal";
    EXPECT_EQ(loopReached, c.when != When::StartupBox);
    const std::string log = app_test::ProgramLogsOfThisProcess().substr(logBefore);
    std::size_t at = 0;
    for (const std::string& line : c.logged) {
      const std::size_t found = log.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\n" << log;
      if (found != std::string::npos) at = found;
    }
    for (const char* file : {"probeconfig/probeconfig.cfg", "displays/displays.cfg", "locationinput.cfg"})
      EXPECT_TRUE(fs::is_regular_file(config + file)) << file;
  }
}

}  // namespace app_startup_exit_ui_test
