#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_fakes.h"

namespace fs = std::filesystem;
using namespace app_test;

// The displays live in the displays folder: the default set is written at the first start and read back,
// unchanged, at the next.
TEST(StartupShutdown, DefaultDisplaysAreWrittenOnceAndComeBackUnchanged) {
  const std::string config = UseFreshDocumentsFolder();
  const char* const files[] = {"Graphical Temperature.display_graphgen", "Graphical Conductivity.display_graphgen",
                               "Graphical Sound Velocity.display_graphgen",
                               "Tabular Verud Uvizez Data.display_datatab", "displays.cfg"};
  std::vector<std::string> first;
  {
    CHeadlessRun run;
    run.application.Startup();
    for (const char* file : files) {
      EXPECT_TRUE(fs::exists(config + "displays/" + file)) << file;
      first.push_back(ReadFile(config + "displays/" + file));
    }
    run.application.Shutdown();
  }
  CHeadlessRun second;
  second.application.Startup();
  second.application.Shutdown();
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ReadFile(config + "displays/" + files[i]), first[i]) << files[i];
  EXPECT_EQ(std::distance(fs::directory_iterator(config + "displays"), fs::directory_iterator()), 5);
}

// A pid that no process holds any more: a child that has ended and been reaped.
static pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// A next start makes the default set only where no display was loaded: the displays of a first start that
// was killed part-way stay as they were found. It clears the temporaries of the saves that were cut short.
TEST(StartupShutdown, AStartCutShortMakesDefaultsOnlyWithoutDisplaysAndLeavesNoTemporaries) {
  const std::string displays = "displays/";
  const char* const defaults[] = {"Graphical Temperature.display_graphgen", "Graphical Conductivity.display_graphgen",
                                  "Graphical Sound Velocity.display_graphgen",
                                  "Tabular Verud Uvizez Data.display_datatab"};
  struct Case {
    const char* what;
    bool keepSettingsFile;
    int displayFilesKept;
    unsigned displaysAfter;
  } cases[] = {
      {"settings file naming displays whose files were never written", true, 1, 1},
      {"some display files, no settings file", false, 2, 2},
      {"only the settings file", true, 0, 4},
  };
  for (const Case& c : cases) {
    const std::string config = UseFreshDocumentsFolder();
    {
      CHeadlessRun run;
      run.application.Startup();
    }
    for (int i = c.displayFilesKept; i < 4; ++i) fs::remove(config + displays + defaults[i]);
    if (!c.keepSettingsFile) fs::remove(config + displays + "displays.cfg");
    const std::string gone = std::to_string(GonePid());
    const std::string stale[] = {config + displays + "displays.cfg.~" + gone + "-0",
                                 config + displays + defaults[0] + std::string(".~") + gone + "-7",
                                 config + "locationinput.cfg.~" + gone + "-12"};
    for (const std::string& path : stale) WriteFile(path, "half");
    const std::string running = config + displays + "displays.cfg.~1-3";  // pid 1 is always there
    WriteFile(running, "a running program's");
    {
      CHeadlessRun run;
      run.application.Startup();
      EXPECT_EQ(run.application.GetDisplayManager()->GetElementCount(), c.displaysAfter) << c.what;
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fs::exists(config + displays + defaults[i]), i < c.displayFilesKept || c.displaysAfter == 4)
            << c.what << ": " << defaults[i];
      for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << c.what << ": " << path;
      EXPECT_TRUE(fs::exists(running)) << c.what;
    }
  }
}
