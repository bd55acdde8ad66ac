/*
 * Checks the log from the formatting of names and lines up to its file and its display. Write puts
 * a line into the file at once, but the display receives it only when the driver runs the pending
 * work on the GUI thread, so tests call ProcessPending before they look at displayed lines. A
 * replaceable clock fixes the time stamps, which makes file names and lines predictable. Other
 * tests cover the limits on displayed lines, attached frames, name clashes and failures to create
 * the folder or to format the time.
 */
#include "foundation/log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "platform/headless_driver.h"
#include "support/test_home.h"

namespace {

// 1700000000 is 2023/11/14 22:13:20 UTC, the stamp expected in most names and lines below.
std::atomic<std::int64_t> g_now{1700000000};
std::int64_t TestClock() { return g_now.load(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Counts the calls a log makes to its frame.
class RecordingFrame : public CLogFrameInterface {
 public:
  void UpdateLabels() override { ++labels; }
  void Refresh() override { ++refreshes; }
  int labels = 0;
  int refreshes = 0;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts up within the process, so each test has its own program title. Some tests expect that
    // no log folder exists yet.
    static int counter = 0;
    SetProgramTitle("LogTest" + std::to_string(++counter));
    SetLogClock(&TestClock);
    g_now = 1700000000;
    driver_.ProcessPending();
  }
  void TearDown() override {
    // Work still queued is run while the test's clock and title are in place.
    driver_.ProcessPending();
    SetLogClock(nullptr);
    SetProgramTitle("");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  // Reads from index 0 until GetLine reports that there is no such line.
  std::vector<std::string> Display(const CLog& log) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; log.GetLine(i, line); ++i) lines.push_back(line);
    return lines;
  }
  platform::HeadlessDriver driver_;
};

TEST(LogFormatTest, FileNames) {
  struct Case {
    std::string base;
    const char* expected;
  };
  // Letters, digits, blanks and dots stay; the slash, the number sign, the brackets and the byte
  // E9 each become an underscore. "Ship#1 (A)" becomes "Ship_1 _A_", and one more underscore
  // separates it from the date.
  const Case cases[] = {
      {"Port 2.1/main", "/logs/Port 2.1_main_20231114_221320.log"},
      {"Ship#1 (A)", "/logs/Ship_1 _A__20231114_221320.log"},
      {" . .", "/logs/ . ._20231114_221320.log"},
      {"", "/logs/_20231114_221320.log"},
      {"Caf\xE9", "/logs/Caf__20231114_221320.log"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeLogFileName("/logs/", c.base, 1700000000), c.expected) << c.base;
  EXPECT_EQ(MakeLogFileName("", "x", 0), "x_19700101_000000.log");
  // A time too large for a calendar date gives no name at all.
  EXPECT_FALSE(MakeLogFileName("/logs/", "x", INT64_MAX).has_value());
}

TEST(LogFormatTest, Lines) {
  // The seconds are right-aligned to 12 places, so ten digits get two blanks in front. CR and LF
  // each become a blank, which leaves two between "Connected" and "port", and the tab becomes a
  // question mark.
  EXPECT_EQ(FormatLogLine(1700000000, "Connected\r\nport 3\tready"),
            "  1700000000 2023/11/14 22:13:20 Connected  port 3?ready");
  EXPECT_EQ(FormatLogLine(0, ""), "           0 1970/01/01 00:00:00 ");
  // The length is given because the text contains a NUL, which would otherwise end it after "a".
  // NUL becomes a blank, 7F and E9 become question marks, and the tilde stays.
  EXPECT_EQ(FormatLogLine(0, std::string("a\0b\x7F\xE9~", 6)), "           0 1970/01/01 00:00:00 a b??~");
  EXPECT_EQ(FormatLogLine(1234567890123, "x").substr(0, 14), "1234567890123 ");  // wider than 12: written whole
}

TEST_F(LogTest, ClosedLogDoesNothing) {
  CLog log;
  EXPECT_FALSE(log.IsOpen());
  log.Write("dropped");
  log.OpenFile();
  log.WriteSoftwareVersion();
  RecordingFrame frame;
  log.AttachFrame(&frame);
  log.DetachFrame();
  // A failed GetLine must leave the caller's string as it was.
  std::string line = "untouched";
  EXPECT_EQ(log.GetLineCount(), 0u);
  EXPECT_EQ(log.GetCapacity(), 0u);
  EXPECT_FALSE(log.GetLine(0, line));
  EXPECT_EQ(line, "untouched");
  EXPECT_EQ(log.GetFileName(), "");
  EXPECT_EQ(frame.labels, 0);
  EXPECT_FALSE(FileExists(GetLogFolder()));
}

TEST_F(LogTest, LinesGoToFileAndDisplay) {
  CLog log;
  log.Open("Port 2.1/main", 100);
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(log.GetFileName(), GetLogFolder() + "Port 2.1_main_20231114_221320.log");
  log.Open("Other", 5);  // changes nothing
  EXPECT_EQ(log.GetCapacity(), 100u);
  EXPECT_EQ(log.GetFileName(), GetLogFolder() + "Port 2.1_main_20231114_221320.log");
  EXPECT_FALSE(FileExists(GetLogFolder()));  // nothing is created at Open

  log.Write("Connected\r\nport 3\tready");
  // The stamp is taken anew for each line, while the file keeps the name it got at Open.
  g_now = 0;
  log.Write("");
  EXPECT_TRUE(FileExists(log.GetFileName()));
  EXPECT_EQ(ReadFile(log.GetFileName()),
            "  1700000000 2023/11/14 22:13:20 Connected  port 3?ready\r\n           0 1970/01/01 00:00:00 \r\n");
  EXPECT_EQ(log.GetLineCount(), 0u);  // the display fills on the GUI thread
  driver_.ProcessPending();
  EXPECT_EQ(Display(log), (std::vector<std::string>{"  1700000000 2023/11/14 22:13:20 Connected  port 3?ready",
                                                    "           0 1970/01/01 00:00:00 "}));
}

TEST_F(LogTest, SoftwareVersionAndErrors) {
  CLog log;
  log.Open("unit", 10);
  log.OpenFile();
  EXPECT_EQ(ReadFile(log.GetFileName()), "");  // the file exists before its first line
  log.WriteSoftwareVersion();
  CFileNoOpenError cause("a.cfg");
  // The code has no system text, so the error gives its fallback line and the test does not depend
  // on the wording of the system.
  errno = 99999;
  CWin32Error error;
  error.AddMessages(cause);
  // The inner call's result serves as the log of the outer call. The null pointer writes nothing,
  // so the version line and the four error lines make five.
  LogError(LogError(log, error), std::shared_ptr<const CError>());
  driver_.ProcessPending();
  const std::vector<std::string> lines = Display(log);
  ASSERT_EQ(lines.size(), 5u);
  // The text starts at column 33: 12 for the seconds, 10 for the date, 8 for the time and a blank
  // after each.
  EXPECT_EQ(lines[0].substr(33), "Software: " + GetProgramTitle() + " version " + GetProgramFileVersion());
  EXPECT_EQ(lines[1].substr(33), "unable to open file: a.cfg");
  EXPECT_EQ(lines[2].substr(33), "windows api error");
  EXPECT_EQ(lines[3].substr(33), "windows error id: 99999");
  EXPECT_EQ(lines[4].substr(33), "error message not available");
}

TEST_F(LogTest, WorkerLinesBeforeADrain) {
  CLog log;
  log.Open("worker", 100);
  std::thread worker([&log] {
    for (int i = 1; i <= 60; ++i) log.Write("line " + std::to_string(i));
  });
  worker.join();
  driver_.ProcessPending();
  const std::vector<std::string> lines = Display(log);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front().substr(33), "line 11");
  EXPECT_EQ(lines.back().substr(33), "line 60");
  const std::string file = ReadFile(log.GetFileName());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 60);
}

TEST_F(LogTest, DisplayKeepsTheLatestLines) {
  CLog log;
  log.Open("ring", 100);
  for (int i = 1; i <= 150; ++i) {
    log.Write("line " + std::to_string(i));
    driver_.ProcessPending();
  }
  std::string line;
  EXPECT_EQ(log.GetLineCount(), 100u);
  ASSERT_TRUE(log.GetLine(0, line));
  EXPECT_EQ(line.substr(33), "line 51");
  ASSERT_TRUE(log.GetLine(99, line));
  EXPECT_EQ(line.substr(33), "line 150");
  EXPECT_FALSE(log.GetLine(100, line));

  CLog hidden;
  // Capacity 0 turns off the display but not the file.
  hidden.Open("hidden", 0);
  hidden.Write("a");
  hidden.Write("b");
  driver_.ProcessPending();
  EXPECT_EQ(hidden.GetLineCount(), 0u);
  const std::string file = ReadFile(hidden.GetFileName());
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
}

TEST_F(LogTest, FramesAttachOnceAndRefreshPerMessage) {
  CLog log;
  log.Open("frames", 10);
  RecordingFrame first;
  RecordingFrame second;
  log.AttachFrame(&first);
  // The first frame stays attached and the second is ignored, without even a label update.
  log.AttachFrame(&second);
  EXPECT_EQ(first.labels, 1);
  EXPECT_EQ(second.labels, 0);
  log.Write("a");
  log.Write("b");
  driver_.ProcessPending();
  // Two lines drained together still cause two refreshes.
  EXPECT_EQ(first.refreshes, 2);
  log.DetachFrame();
  log.Write("c");
  driver_.ProcessPending();
  EXPECT_EQ(first.refreshes, 2);
  EXPECT_EQ(second.refreshes, 0);
}

TEST_F(LogTest, LogsOpenedTogetherKeepTheirOwnFiles) {
  CLog first;
  CLog second;
  first.Open("Service", 10);
  second.Open("Service", 10);
  // Neither file exists yet, because Open creates nothing. The names must differ anyway, so a name
  // taken by an open log counts as used.
  ASSERT_NE(first.GetFileName(), second.GetFileName());
  EXPECT_EQ(GetFileNameOfPath(second.GetFileName()), "Service_20231114_221320_2.log");
  first.Write("first");
  second.Write("second");
  EXPECT_NE(ReadFile(first.GetFileName()).find("first"), std::string::npos);
  EXPECT_NE(ReadFile(second.GetFileName()).find("second"), std::string::npos);
  EXPECT_EQ(ReadFile(first.GetFileName()).find("second"), std::string::npos);
}

TEST_F(LogTest, FileThatAnEarlierRunLeftIsKept) {
  const std::string earlier = GetLogFolder() + "Earlier_20231114_221320.log";
  ASSERT_TRUE(CreateFolder(GetLogFolder()));
  // The temporary stream closes at the end of the statement, so the earlier file is complete
  // before the log chooses its name.
  std::ofstream(earlier, std::ios::binary) << "earlier run\r\n";
  CLog log;
  log.Open("Earlier", 10);
  log.Write("this run");
  EXPECT_EQ(ReadFile(earlier), "earlier run\r\n");
  EXPECT_EQ(GetFileNameOfPath(log.GetFileName()), "Earlier_20231114_221320_2.log");
  EXPECT_NE(ReadFile(log.GetFileName()).find("this run"), std::string::npos);
}

TEST_F(LogTest, FolderThatCannotBeCreatedLeavesADisplayOnlyLog) {
  const std::string dir = pelagon_test::MakeTempDir("blocked");
  std::ofstream(dir + "/file") << "x";
  // The documents folder now points at a regular file, so no folder can be made below it. This
  // must be set before Open, which determines the path.
  setenv("XDG_DOCUMENTS_DIR", (dir + "/file").c_str(), 1);
  CLog log;
  log.Open("blocked", 10);
  log.Write("still shown");
  driver_.ProcessPending();
  EXPECT_FALSE(FileExists(log.GetFileName()));
  ASSERT_EQ(log.GetLineCount(), 1u);
}

TEST_F(LogTest, ClockWithoutCalendarDateRaisesAndLeavesTheLogClosed) {
  g_now = INT64_MAX;
  CLog log;
  // Open needs the date for the file name, so it throws before the log counts as open.
  EXPECT_THROW(log.Open("late", 10), std::runtime_error);
  EXPECT_FALSE(log.IsOpen());
  g_now = 1700000000;
  log.Open("late", 10);  // a later attempt may still open it
  EXPECT_TRUE(log.IsOpen());
}

}  // namespace
