#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "foundation/whole_file.h"
#include "support/test_home.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

const std::string kOld = "old settings, whole";
const std::string kNew(100000, 'n');

// Writes the first half of the new bytes, then fails the way `how` says.
enum class Failure { None, ReturnsFalse, Throws, BadStream };

bool WriteHalfThen(std::ostream& out, Failure how) {
  out.write(kNew.data(), static_cast<std::streamsize>(kNew.size() / 2));
  switch (how) {
    case Failure::None: break;
    case Failure::ReturnsFalse: return false;
    case Failure::Throws: throw std::runtime_error("writer failed half-way");
    case Failure::BadStream: out.setstate(std::ios::badbit); return true;
  }
  out.write(kNew.data() + kNew.size() / 2, static_cast<std::streamsize>(kNew.size() - kNew.size() / 2));
  return true;
}

// A save that fails half-way leaves the old file whole and no temporary file behind; one that succeeds
// replaces the file and keeps its permission bits.
TEST(WriteWholeFile, AFailedWriteLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    Failure how;
    bool written;
  };
  const Case cases[] = {{"writer says it failed", Failure::ReturnsFalse, false},
                        {"writer throws", Failure::Throws, false},
                        {"stream goes bad", Failure::BadStream, false},
                        {"writer finishes", Failure::None, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = pelagon_test::MakeTempDir("whole");
    const std::string path = folder + "/element.cfg";
    {
      std::ofstream(path, std::ios::binary) << kOld;
    }
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    bool written = false;
    if (c.how == Failure::Throws) {
      EXPECT_THROW(WriteWholeFile(path, [&c](std::ostream& out) { return WriteHalfThen(out, c.how); }),
                   std::runtime_error);
    } else {
      written = WriteWholeFile(path, [&c](std::ostream& out) { return WriteHalfThen(out, c.how); });
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(ReadAll(path), c.written ? kNew : kOld);
    EXPECT_EQ(EntriesIn(folder), 1u) << "no temporary file is left";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

TEST(WriteWholeFile, NewFilesAndPlacesThatCannotHoldOne) {
  const std::string folder = pelagon_test::MakeTempDir("whole");
  const auto writeNew = [](std::ostream& out) { return WriteHalfThen(out, Failure::None); };
  EXPECT_TRUE(WriteWholeFile(folder + "/fresh.cfg", writeNew));
  EXPECT_EQ(ReadAll(folder + "/fresh.cfg"), kNew);
  EXPECT_TRUE(WriteWholeFile(folder + "/empty.cfg", [](std::ostream&) { return true; }));
  EXPECT_TRUE(fs::exists(folder + "/empty.cfg"));
  EXPECT_EQ(fs::file_size(folder + "/empty.cfg"), 0u);

  // A folder that is a regular file, a missing folder, a name longer than a file name may be, a folder in the
  // target's place, and no path at all: nothing is written and the file in the way is untouched.
  {
    std::ofstream(folder + "/plain", std::ios::binary) << kOld;
  }
  fs::create_directory(folder + "/sub");
  for (const std::string& path : {folder + "/plain/x.cfg", folder + "/missing/x.cfg",
                                  folder + "/" + std::string(300, 'x') + ".cfg", folder + "/sub", std::string()}) {
    SCOPED_TRACE(path.size() > 80 ? path.substr(0, 80) + "..." : path);
    EXPECT_FALSE(WriteWholeFile(path, writeNew));
  }
  EXPECT_EQ(ReadAll(folder + "/plain"), kOld);
  EXPECT_TRUE(fs::is_directory(folder + "/sub"));
  EXPECT_EQ(EntriesIn(folder), 4u);
}

}  // namespace

namespace {

pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace

// Only our own naming, and only of a process that is gone, is removed; sub-folders are searched too.
TEST(WriteWholeFile, StaleTemporariesOfGoneProcessesAreRemovedAtStart) {
  const std::string folder = pelagon_test::MakeTempDir("stale") + "/";
  fs::create_directories(folder + "sub");
  const std::string gone = std::to_string(GonePid());
  const std::string mine = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"a.cfg.~" + gone + "-0", true},
      {"sub/b.display_graphgen.~" + gone + "-41", true},
      {"a.cfg.~" + mine + "-3", false},  // a save of this run
      {"a.cfg.~1-3", false},             // a live process's
      {"a.cfg", false},
      {"notes.~txt", false},
      {"a.cfg.~" + gone + "-", false},
      {"a.cfg.~" + gone + "-2x", false},
      {"a.cfg.~-" + gone + "-2", false},
      {".~" + gone + "-2", false},
  };
  for (const Case& c : cases) std::ofstream(folder + c.name) << "x";
  EXPECT_EQ(RemoveStaleWholeFileTemporaries(folder), 2u);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(folder + c.name), c.removed) << c.name;
  EXPECT_EQ(RemoveStaleWholeFileTemporaries(folder + "missing/"), 0u);
}
