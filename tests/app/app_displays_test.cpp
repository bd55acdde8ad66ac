#include <gtest/gtest.h>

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
