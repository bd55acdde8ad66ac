#include <clocale>

#include <gtest/gtest.h>

#include "support/sanitizer_defaults.h"
#include "support/test_home.h"

int main(int argc, char** argv) {
  pelagon_test::SetDefaultTestFolders();
  std::setlocale(LC_ALL, "C");
  pelagon_test::UseTemporaryHome();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
