/*
 * Checks the lookup of the documents folder, one source after another with each later one
 * overriding the earlier, and the wording of an errno text.
 */
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/test_home.h"

TEST(PlatformSystem, DocumentsFolderFollowsXdgThenUserDirsThenHome) {
  const std::string home = pelagon_test::TemporaryHome();
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(platform::DocumentsFolder(), home + "/Documents/");

  const std::string cfg = home + "/.config";
  std::system(("mkdir -p '" + cfg + "'").c_str());
  // The lookup has to skip the comment line and expand $HOME itself, since no shell reads this
  // file.
  std::ofstream(cfg + "/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(platform::DocumentsFolder(), home + "/Dokumente/");

  setenv("XDG_DOCUMENTS_DIR", "/data/docs", 1);
  EXPECT_EQ(platform::DocumentsFolder(), "/data/docs/");
  unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(PlatformSystem, ErrnoTextIsInTheCLocale) {
  EXPECT_EQ(platform::ErrnoText(ENOENT), "No such file or directory");
}
