/*
 * Checks the path helpers in two groups: text functions that cut, compare and change path strings,
 * driven by tables of cases, and functions that look at or change the disk, run by a fixture that
 * asks for a temporary folder before each test. A last test follows OpenWithShell into whichever
 * shell object is installed. The current folder and the installed shell belong to the whole
 * process, so the tests that change them put the old value back before they end.
 */
#include "foundation/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/user_interaction.h"
#include "support/test_home.h"

namespace {

TEST(PathsTest, Cutting) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* title;
    const char* extension;
    const char* stripped;
  };
  // In each row the folder and the name join up to the path, the title and the extension join up
  // to the name, and the stripped path is the folder plus the title. Only the last dot of the name
  // cuts, so "archive.tar.gz" gives ".gz", while the dot in "/dir.old/name" belongs to the folder
  // and gives no extension.
  const Case cases[] = {
      {"/dir/name.ext", "/dir/", "name.ext", "name", ".ext", "/dir/name"},
      {"name.ext", "", "name.ext", "name", ".ext", "name"},
      {"/dir/", "/dir/", "", "", "", "/dir/"},
      {"/", "/", "", "", "", "/"},
      {"archive.tar.gz", "", "archive.tar.gz", "archive.tar", ".gz", "archive.tar"},
      {".cfg", "", ".cfg", "", ".cfg", ""},
      {"/dir.old/name", "/dir.old/", "name", "name", "", "/dir.old/name"},
      {"/dir/name.EDF", "/dir/", "name.EDF", "name", ".EDF", "/dir/name"},
      {"name.", "", "name.", "name", ".", "name"},
      {"C:name.ext", "", "C:name.ext", "C:name", ".ext", "C:name"},
      {"", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(GetFileNameOfPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(StripFileExtension(c.path), c.stripped) << c.path;
  }
}

TEST(PathsTest, ExtensionsAndSeparators) {
  struct HasCase {
    const char* path;
    const char* extension;
    bool expected;
  };
  // The extension is compared with its dot and without regard to case, so "edf" does not match
  // "DROP.EDF" but ".edf" does. An empty extension matches only a path that has none.
  const HasCase has[] = {
      {"/data/DROP.EDF", ".edf", true}, {"/data/DROP.EDF", "edf", false}, {"/data/drop", "", true},
      {"", "", true},                   {"", ".edf", false},              {"/dir.old/name", ".edf", false},
      {"/data/drop.edf", "", false},    {"/data/drop.edf", ".EDF", true},
  };
  for (const HasCase& c : has) EXPECT_EQ(HasFileExtension(c.path, c.extension), c.expected) << c.path << c.extension;

  struct SetCase {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // A missing dot is added to the new extension, and an empty one leaves the path as it was
  // instead of stripping it. With "/a.b/drop" there is nothing to replace, so ".csv" goes on the
  // end.
  const SetCase sets[] = {
      {"/a/drop.txt", "csv", "/a/drop.csv"}, {"/a/drop.txt", ".csv", "/a/drop.csv"},
      {"/a/drop.txt", "", "/a/drop.txt"},    {"/a.b/drop", ".csv", "/a.b/drop.csv"},
  };
  for (const SetCase& c : sets) {
    std::string path = c.path;
    SetFileExtension(path, c.extension);
    EXPECT_EQ(path, c.expected);
  }

  // An empty path stays empty, since a separator added to it would turn it into the root.
  for (auto [in, out] : {std::pair{"", ""}, std::pair{"/a", "/a/"}, std::pair{"/a/", "/a/"}}) {
    std::string path = in;
    AppendBackslash(path);
    EXPECT_EQ(path, out);
  }
}

class PathsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = pelagon_test::MakeTempDir("paths"); }
  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // next call already finds it.
  void Touch(const std::string& path) { std::ofstream(path) << "x"; }
  std::string dir_;
};

TEST_F(PathsFileTest, Existence) {
  Touch(dir_ + "/file.cfg");
  EXPECT_TRUE(FileExists(dir_));
  EXPECT_TRUE(FileExists(dir_ + "/"));
  EXPECT_TRUE(FileExists(dir_ + "/file.cfg"));
  EXPECT_FALSE(FileExists(dir_ + "/missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(FolderExists(dir_ + "/"));
  EXPECT_TRUE(FolderExists(dir_ + "/file.cfg"));  // an existing file of that name counts too
  // The root answers false here, unlike the temporary folder above, so this check can't tell a
  // caller that "/" is there.
  EXPECT_FALSE(FolderExists("/"));
  EXPECT_FALSE(FolderExists("a"));
  // Names are taken literally, never as patterns.
  EXPECT_FALSE(FileExists(dir_ + "/*.cfg"));
  EXPECT_FALSE(FileExists(dir_ + "/file.cf?"));
}

TEST_F(PathsFileTest, ListingAppendsFilesOnly) {
  Touch(dir_ + "/a.cfg");
  Touch(dir_ + "/b.location");
  ASSERT_TRUE(CreateFolder(dir_ + "/sub/"));
  for (const std::string& folder : {dir_, dir_ + "/"}) {
    std::vector<std::string> list{"kept"};
    ListFilesInFolder(list, folder);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "kept");
    // The order of the listing is not promised, so the new entries are sorted before they are
    // compared. The sort begins after "kept", which has to stay in front.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list[1], dir_ + "/a.cfg");
    EXPECT_EQ(list[2], dir_ + "/b.location");
  }
  std::vector<std::string> none;
  ListFilesInFolder(none, dir_ + "/sub");
  ListFilesInFolder(none, dir_ + "/missing");
  EXPECT_TRUE(none.empty());

  // An empty folder text lists the current folder with bare names.
  char cwd[4096];
  // The current folder is changed for the listing alone. The comparison waits until the old folder
  // is back, so a mismatch can't leave later tests in the wrong place.
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::vector<std::string> bare;
  ListFilesInFolder(bare, "");
  ASSERT_EQ(chdir(cwd), 0);
  std::sort(bare.begin(), bare.end());
  EXPECT_EQ(bare, (std::vector<std::string>{"a.cfg", "b.location"}));
}

TEST_F(PathsFileTest, CreatingFolders) {
  EXPECT_TRUE(CreateFolder(dir_ + "/data/config/"));
  EXPECT_TRUE(FolderExists(dir_ + "/data/config"));
  EXPECT_TRUE(CreateFolder(dir_ + "/a//b"));  // a doubled separator counts once
  EXPECT_TRUE(FolderExists(dir_ + "/a/b/"));
  EXPECT_TRUE(CreateFolder(dir_ + "/a/b"));  // exists already
  // Neither text names a level to create, and that counts as failure, not as success with nothing
  // to do.
  EXPECT_FALSE(CreateFolder(""));
  EXPECT_FALSE(CreateFolder("///"));
  // An absolute path is created where it says, not below the current folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  const std::string elsewhere = pelagon_test::MakeTempDir("cwd");
  ASSERT_EQ(chdir(elsewhere.c_str()), 0);
  EXPECT_TRUE(CreateFolder(dir_ + "/abs/"));
  // If the leading separator were lost, the folder would appear below the current one: with
  // "/t/cwd" and "/t/paths" that would be "/t/cwd/t/paths/abs".
  EXPECT_FALSE(FileExists(elsewhere + dir_));
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_TRUE(FolderExists(dir_ + "/abs"));
  // Only the last level counts: a level through a regular file fails.
  Touch(dir_ + "/plain");
  EXPECT_FALSE(CreateFolder(dir_ + "/plain/sub"));
}

TEST_F(PathsFileTest, Deleting) {
  Touch(dir_ + "/x.cfg");
  EXPECT_TRUE(DeleteFileAtPath(dir_ + "/x.cfg"));
  EXPECT_FALSE(FileExists(dir_ + "/x.cfg"));
  // Deleting a file that is already gone reports failure, and so does naming a folder.
  EXPECT_FALSE(DeleteFileAtPath(dir_ + "/x.cfg"));
  EXPECT_FALSE(DeleteFileAtPath(dir_));
}

TEST(PathsShellTest, OpenWithShellGoesThroughTheInstalledShell) {
  struct Shell : CShellInterface {
    bool OpenDocument(const std::string& path, const std::string& folder) override {
      opened = path + "|" + folder;
      return true;
    }
    std::string opened;
  } shell;
  EXPECT_FALSE(OpenWithShell("/x.log", "/"));
  // The installed shell is a local object, so the previous one must be back before this function
  // returns. The checks in between are EXPECTs, which carry on after a failure and let the last
  // line run.
  CShellInterface* previous = SetShellInterface(&shell);
  EXPECT_TRUE(OpenWithShell("/x.log", "/"));
  EXPECT_EQ(shell.opened, "/x.log|/");
  SetShellInterface(previous);
}

}  // namespace
