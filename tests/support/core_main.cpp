/*
 * Sets up folders, the C locale, a temporary home and the hang watchdog before GoogleTest runs the
 * tests.
 */
#include <clocale>

#include <gtest/gtest.h>

#include "support/hang_watchdog.h"
#include "support/sanitizer_defaults.h"
#include "support/test_home.h"

int main(int argc, char** argv) {
  pelagon_test::SetDefaultTestFolders();
  std::setlocale(LC_ALL, "C");
  pelagon_test::UseTemporaryHome();
  ::testing::InitGoogleTest(&argc, argv);
  pelagon_test::InstallHangWatchdog();
  return RUN_ALL_TESTS();
}
