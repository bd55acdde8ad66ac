/*
 * Checks how the program's folders are built from the documents folder and the title, how the
 * program finds its own path and name, and how file sizes are read. The title and the environment
 * variable last for the whole process, so the fixture sets the title before each test and clears
 * both afterwards.
 */
#include "foundation/program_folders.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "support/test_home.h"

namespace {

class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramTitle("Pelagon"); }
  void TearDown() override {
    SetProgramTitle("");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
};

TEST_F(ProgramFoldersTest, FoldersLieInTheDocumentsFolder) {
  const std::string docs = pelagon_test::TemporaryHome() + "/Documents/";
  EXPECT_EQ(GetCommonDocumentsFolder(), "");
  EXPECT_EQ(GetMyDocumentsFolder(), docs);
  EXPECT_EQ(GetBaseFolder(), docs + "Pelagon/");
  EXPECT_EQ(GetLogFolder(), docs + "Pelagon/log/");
  EXPECT_EQ(GetDataFolder(), docs + "Pelagon/data/");
  EXPECT_EQ(GetConfigFolder(), docs + "Pelagon/config/");
  // The name may come with or without its final separator, and an empty name gives the base folder
  // itself.
  EXPECT_EQ(GetBaseSubFolder("Auto"), docs + "Pelagon/Auto/");
  EXPECT_EQ(GetBaseSubFolder("Auto/"), docs + "Pelagon/Auto/");
  EXPECT_EQ(GetBaseSubFolder(""), docs + "Pelagon/");

  // A documents folder that ends with "/" gets no second one; the title follows the program. A missing
  // documents folder is made by the lookup.
  const std::string other = pelagon_test::MakeTempDir("docs") + "/mine/docs";
  setenv("XDG_DOCUMENTS_DIR", (other + "/").c_str(), 1);
  SetProgramTitle("Pelagon2");
  // The new variable and title take effect at once, so neither may be cached from the lookups
  // above.
  EXPECT_EQ(GetBaseFolder(), other + "/Pelagon2/");
  EXPECT_TRUE(FolderExists(other));
  setenv("XDG_DOCUMENTS_DIR", other.c_str(), 1);
  EXPECT_EQ(GetLogFolder(), other + "/Pelagon2/log/");
}

TEST_F(ProgramFoldersTest, ProgramIdentity) {
  const std::string path = GetProgramPath();
  ASSERT_FALSE(path.empty());
  // The test depends on the name of its own executable, so renaming that target breaks it here and
  // in the title check below.
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "test_foundation");
  EXPECT_EQ(GetProgramFolder(), path.substr(0, path.rfind('/') + 1));
  EXPECT_EQ(GetHelpFolder(), GetProgramFolder() + "help/");
  EXPECT_EQ(GetProgramTitle(), "Pelagon");
  // An empty title falls back to the file name of the program.
  SetProgramTitle("");
  EXPECT_EQ(GetProgramTitle(), "test_foundation");
  EXPECT_FALSE(GetProgramFileVersion().empty());
}

TEST_F(ProgramFoldersTest, FileSize) {
  const std::string dir = pelagon_test::MakeTempDir("size");
  std::ofstream(dir + "/empty");
  std::ofstream(dir + "/five") << "12345";
  EXPECT_EQ(GetFileSize(dir + "/empty"), 0u);
  EXPECT_EQ(GetFileSize(dir + "/five"), 5u);
  // A missing file and a folder both give 0, just like an empty file, so a size of 0 does not
  // prove that a file exists.
  EXPECT_EQ(GetFileSize(dir + "/missing"), 0u);
  EXPECT_EQ(GetFileSize(dir), 0u);
}

}  // namespace
