#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/qt/guarded_application.h"
#include "support/hang_watchdog.h"
#include "support/sanitizer_defaults.h"
#include "support/test_home.h"

int main(int argc, char** argv) {
  pelagon_test::SetDefaultTestFolders();
  pelagon_test::UseTemporaryHome();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Drives the program's GUI-thread queue, as in Pelagon itself.
  platform::qt::GuardedApplication app(argc, argv);
  // QApplication has just set the locale from the environment; numbers stay in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  pelagon_test::InstallHangWatchdog();
  return RUN_ALL_TESTS();
}
