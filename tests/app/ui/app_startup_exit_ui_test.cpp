#include <gtest/gtest.h>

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

namespace fs = std::filesystem;

namespace app_startup_exit_ui_test {

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Runs the whole program once with a fresh configuration, so that every settings file is on disk.
void FirstRun() {
  CProgramRun hooks;
  hooks.beforeLoop = [](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&form] { form.close(); });
  };
  ModalScript dialogs;
  ASSERT_EQ(RunPelagon(*qApp, {}, hooks), 0);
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
  CProgramRun hooks;
  hooks.beforeLoop = [&](CVerudUvizezApplication&, TVerudUvizezMainForm& form) {
    QTimer::singleShot(0, &form, [&] {
      loopReached = true;
      form.close();
    });
  };
  const int exitCode = RunPelagon(*qApp, {}, hooks);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(loopReached) << "the start did not come up";
  EXPECT_EQ(dialogs.Unexpected(), 0);
  std::string all;
  for (const std::string& text : shown) all += text + "\n--\n";
  for (const std::string& name : folders) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Occurrences(all, config + name + " could not be read"), 1u) << all;
    EXPECT_NE(all.find("It is kept as " + fs::path(name).filename().string() + ".damaged"), std::string::npos) << all;
    EXPECT_EQ(app_test::ReadFile(config + name + ".damaged/notes.txt"), "the operator's own");
    std::string fault;
    ASSERT_TRUE(fs::is_regular_file(config + name));
    EXPECT_TRUE(MetFileIO::CheckRecords(app_test::ReadFile(config + name), fault)) << fault;
  }
}

}  // namespace app_startup_exit_ui_test
