#include <clocale>
#include <csignal>
#include <cstdio>
#include <locale>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "foundation/scripted_dialogs.h"
#include "messaging/messaging_test_support.h"
#include "support/test_home.h"

namespace {

using messaging_test::CDrop;
using messaging_test::Fixture;
using messaging_test::ReadFile;

// Sessions without a data set take their keys from one counter that counts down.
TEST(MessageSession, CounterKeysSelectionAndPortAssignment) {
  Fixture f;
  const std::uint32_t next = CBasicTextSession::PeekNextKey();
  CBasicTextSession a(f.format.get()), b(f.format.get());
  EXPECT_EQ(a.GetKey(), next);
  EXPECT_EQ(b.GetKey(), next - 1);
  EXPECT_EQ(a.GetDescriptionText(), "None");

  auto p1 = f.format->AddTCPIPPort(), p2 = f.format->AddUDPPort();
  a.SetName("Launch A");
  a.AddTransport(p1);
  a.AddTransport(p2);
  a.AddTransport(p1);  // once only
  EXPECT_EQ(a.GetTransportsText(), "TCPIP 1, UDP 1");
  EXPECT_EQ(p1->GetLaunchesText(), "Launch A");
  for (const char* bytes : {"r0", "r1", "r2", "r3", "r4", "r5"}) a.AddRecord(bytes);
  a.SelectRecord(true, 2);
  a.SelectRecord(true, 5);
  a.SelectRecord(true, 6);  // beyond the records: ignored
  a.TransmitSelectedRecords();
  EXPECT_EQ(p1->GetRecordsQueued(), 2);
  EXPECT_EQ(p2->GetBytesQueued(), 4u);
  a.TransmitAllRecords();
  EXPECT_EQ(p1->GetRecordsQueued(), 8);
  EXPECT_EQ(p2->GetBytesQueued(), 16u);
  a.RemoveTransport("TCPIP 1");
  EXPECT_EQ(p1->GetLaunchCount(), 0u);
  EXPECT_EQ(a.GetTransportsText(), "UDP 1");

  CBasicTextRecord plain("bytes"), shown("\x01\x02", "1 2");
  EXPECT_EQ(plain.GetDisplayText(), "bytes");
  EXPECT_EQ(shown.GetDisplayText(), "1 2");
}

// A real-time drop's records reach its ports exactly once; with transmit-at-end they wait until the
// acquisition has ended, while the auto-save file gets them at once. A drop opened from a file is no
// real-time session: no ports, no file.
TEST(DataSetSession, RealTimeTransmitAtEndAndFileDrops) {
  for (const bool atEnd : {false, true}) {
    SCOPED_TRACE(atEnd);
    Fixture f;
    f.format->SetTransmitAtEnd(atEnd);
    auto port = f.format->AddTCPIPPort();
    port->SetAutoUse();
    f.format->AddUDPPort();  // not for automatic use
    auto drop = f.AddDrop("Drop 1");
    auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(f.format->FindSession(drop->GetId()));
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->IsRealTime());
    EXPECT_EQ(session->GetKey(), static_cast<std::uint32_t>(drop->GetId()));
    EXPECT_EQ(session->GetTransportsText(), "TCPIP 1");
    f.AddSamples(*drop, {1.0, 2.0});
    f.AddSamples(*drop, {3.0});
    EXPECT_EQ(port->GetRecordsQueued(), atEnd ? 0 : 4);
    EXPECT_EQ(ReadFile(session->GetFileName()), "DROP Drop 1\r\n0,1.00\r\n1,2.00\r\n2,3.00\r\n");
    f.EndAcquisition(*drop);
    f.EndAcquisition(*drop);
    EXPECT_EQ(port->GetRecordsQueued(), 4);
    EXPECT_EQ(port->GetBytesQueued(), static_cast<std::uint32_t>(f.SessionBytes(drop->GetId()).size()));
  }
  Fixture f;
  f.format->AddTCPIPPort()->SetAutoUse();
  auto stored = f.AddDrop("Stored", 5);
  auto session = f.format->FindSession(stored->GetId());
  EXPECT_FALSE(session->IsRealTime());
  EXPECT_EQ(session->GetTransportsText(), "");
  EXPECT_EQ(session->GetFileName(), "");
}

// A session rebuilt with the same content sends nothing again; rebuilt with other content (a setting changed
// during the drop), the whole new message goes out again, and the drop's file takes it whole in its place: no
// message mixes two builds, and no second file holds the drop. Processed again after its end, the drop's
// message goes to a new file, and the first keeps the ended drop's message.
TEST(DataSetSession, RebuiltRecordsNeverMixTwoBuilds) {
  Fixture f;
  auto port = f.format->AddTCPIPPort();
  port->SetAutoUse();
  auto drop = f.AddDrop("Drop 2");
  f.AddSamples(*drop, {1.0, 2.0});
  auto session = f.format->FindSession(drop->GetId());
  const std::string firstFile = session->GetFileName();
  f.format->ResetAllSessions();
  f.AddSamples(*drop, {3.0});
  EXPECT_EQ(port->GetRecordsQueued(), 4);
  EXPECT_EQ(ReadFile(firstFile), "DROP Drop 2\r\n0,1.00\r\n1,2.00\r\n2,3.00\r\n");

  f.format->decimals = 3;
  f.format->ResetAllSessions();
  const std::string rebuilt = "DROP Drop 2\r\n0,1.000\r\n1,2.000\r\n2,3.000\r\n";
  f.AddSamples(*drop, {4.0});
  EXPECT_EQ(port->GetRecordsQueued(), 4 + 5);
  EXPECT_EQ(port->GetBytesQueued(), static_cast<std::uint32_t>(
                                        std::string("DROP Drop 2\r\n0,1.00\r\n1,2.00\r\n2,3.00\r\n").size() +
                                        f.SessionBytes(drop->GetId()).size()));
  EXPECT_EQ(session->GetFileName(), firstFile);
  const std::string ended = rebuilt + "3,4.000\r\n";
  EXPECT_EQ(ReadFile(firstFile), ended);
  EXPECT_EQ(messaging_test::LogText(f.format->GetLog()).find("were rebuilt"), std::string::npos);
  // Nothing was owed or lost: the log has nothing to tell of the rewrite.
  EXPECT_EQ(messaging_test::LogText(f.format->GetLog()).find("Wrote automatically saved data whole"),
            std::string::npos);

  // Its end builds the same message: one file still.
  f.EndAcquisition(*drop);
  EXPECT_EQ(session->GetFileName(), firstFile);
  EXPECT_EQ(ReadFile(firstFile), ended);
  f.format->decimals = 1;
  drop->NotifyChanged();
  f.driver.ProcessPending();
  EXPECT_NE(session->GetFileName(), firstFile);
  EXPECT_EQ(ReadFile(firstFile), ended);
  EXPECT_EQ(ReadFile(session->GetFileName()), "DROP Drop 2\r\n0,1.0\r\n1,2.0\r\n2,3.0\r\n3,4.0\r\n");
}

// Auto-save files: the earlier drop's file of the same name is kept and a free name taken; a drop name that
// holds a folder separator stays inside the folder; a folder that cannot be made is logged.
TEST(AutoSave, NamesAndFolders) {
  Fixture f;
  const std::string folder = pelagon_test::MakeTempDir("autosave") + "/";
  f.format->SetAutoSaveFolder(folder);
  auto first = f.AddDrop("T5/20");
  f.AddSamples(*first, {1.0});
  const std::string firstPath = f.format->FindSession(first->GetId())->GetFileName();
  EXPECT_EQ(GetFolderOfPath(firstPath), folder);
  f.drops.RemoveById(first->GetId());
  auto second = f.AddDrop("T5/20");
  f.AddSamples(*second, {2.0});
  const std::string secondPath = f.format->FindSession(second->GetId())->GetFileName();
  EXPECT_NE(secondPath, firstPath);
  EXPECT_EQ(GetFolderOfPath(secondPath), folder);
  EXPECT_EQ(ReadFile(firstPath), "DROP T5/20\r\n0,1.00\r\n");
  EXPECT_EQ(ReadFile(secondPath), "DROP T5/20\r\n0,2.00\r\n");

  // A folder below a regular file cannot be made.
  const std::string blocker = folder + "plain";
  std::ofstream(blocker) << "x";
  f.format->SetAutoSaveFolder(blocker + "/sub/");
  auto third = f.AddDrop("Drop 3");
  EXPECT_EQ(f.format->FindSession(third->GetId())->GetFileName(), "");
  const std::string log = messaging_test::LogText(f.format->GetLog());
  for (const std::string& line :
       {"Folder for automatically saving data does not exist: " + blocker + "/sub/",
        "Cannot create folder for automatically saving data: " + blocker + "/sub/",
        std::string("Data will not be saved."),
        std::string("Cannot create file containing automatically saved data: "),
        std::string("The data is kept and written whole to the file as soon as the file can be written.")})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // The folder's lines come in their order, before the file's.
  EXPECT_LT(log.find("Cannot create folder"), log.find("Data will not be saved."));
  EXPECT_LT(log.find("Data will not be saved."), log.find("Cannot create file containing"));
}

// The free name is the first of "name", "name [2]", "name [3]", ... that no file holds, whatever else the
// folder holds: a gap among the taken numbers is filled, and names only like the pattern do not count.
TEST(AutoSave, TheFirstFreeNameIsTaken) {
  struct Case {
    const char* what;
    std::vector<std::string> present;  // files made beforehand, without the extension
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a free name", {}, "Gap"},
      {"the plain name taken", {"Gap"}, "Gap [2]"},
      {"a gap among the numbers", {"Gap", "Gap [2]", "Gap [4]", "Gap [5]"}, "Gap [3]"},
      {"a run of taken numbers", {"Gap", "Gap [2]", "Gap [3]", "Gap [4]"}, "Gap [5]"},
      {"look-alikes do not count",
       {"Gap", "Gap [02]", "Gap [+2]", "Gap [2] ", "Gap [2", "Gap [x]", "Gapx [2]", "Gap [1]"},
       "Gap [2]"},
      {"numbers only, not the plain name", {"Gap [2]"}, "Gap"},
  };
  for (const Case& c : cases) {
    Fixture f;
    const std::string folder = pelagon_test::MakeTempDir("autosave-free") + "/";
    f.format->SetAutoSaveFolder(folder);
    const std::string extension = f.format->GetSavedMessagesExtension();
    for (const std::string& name : c.present) std::ofstream(folder + name + extension) << "earlier";
    auto drop = f.AddDrop("Gap");
    f.AddSamples(*drop, {1.0});
    EXPECT_EQ(f.format->FindSession(drop->GetId())->GetFileName(), folder + c.expected + extension) << c.what;
    for (const std::string& name : c.present) EXPECT_EQ(ReadFile(folder + name + extension), "earlier") << c.what;
  }
}

// The file is made as the real-time session is made, before any record: an empty file already stands
// under the drop's name, and the records are appended to it.
TEST(AutoSave, TheFileIsMadeWithTheSession) {
  Fixture f;
  const std::string folder = pelagon_test::MakeTempDir("autosave-first") + "/";
  f.format->SetAutoSaveFolder(folder);
  f.format->headerBeforeData = false;
  auto drop = f.AddDrop("Drop 4");
  f.driver.ProcessPending();
  auto session = f.format->FindSession(drop->GetId());
  ASSERT_NE(session, nullptr);
  const std::string path = folder + "Drop 4" + f.format->GetSavedMessagesExtension();
  EXPECT_EQ(session->GetFileName(), path);
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_NE(messaging_test::LogText(f.format->GetLog()).find("Created file for automatically saving data: " + path),
            std::string::npos);
  f.AddSamples(*drop, {1.0});
  EXPECT_EQ(ReadFile(path), "DROP Drop 4\r\n0,1.00\r\n");
}

// Writes of files beyond a size fail while one of these lives, as they do on a full disk (the write that crosses
// the size is cut short, the next one fails); the size is the whole process's.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) : previous(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { Lift(); }
  void Lift() {
    if (lifted) return;
    lifted = true;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  rlimit old{};
  void (*previous)(int);
  bool lifted = false;
};

// An auto-save file that cannot be written (the disk fills mid-drop, or its folder cannot be made) loses
// nothing: the file is cut back to the records it holds whole, the drop tells that it is not saved, and the
// whole message is written once there is room again: at the next retry while the drop runs, when it ends,
// or when the program ends. The records still reach the ports all along.
TEST(AutoSave, AFileThatCannotBeWrittenIsWrittenWholeOnceItCan) {
  enum class Fault { DiskFills, FolderBlocked };
  enum class Room { WhileRunning, AtTheEnd, AtExit };
  const struct {
    const char* what;
    Fault fault;
    Room room;
  } cases[] = {
      {"disk fills, room while running", Fault::DiskFills, Room::WhileRunning},
      {"disk fills, room at the end", Fault::DiskFills, Room::AtTheEnd},
      {"disk fills, room at exit", Fault::DiskFills, Room::AtExit},
      {"folder blocked, room while running", Fault::FolderBlocked, Room::WhileRunning},
      {"folder blocked, room at exit", Fault::FolderBlocked, Room::AtExit},
  };
  const std::uint32_t period = CBasicTextDataSetSession::GetAutoSaveRetryPeriodMs();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    auto port = f.format->AddUDPPort();
    port->SetAutoUse();
    const std::string base = pelagon_test::MakeTempDir("autosave-owed") + "/";
    const std::string blocker = base + "blocker";
    if (c.fault == Fault::FolderBlocked) std::ofstream(blocker) << "x";
    f.format->SetAutoSaveFolder(c.fault == Fault::FolderBlocked ? blocker + "/messages/" : base);
    // No retry comes by itself until the test makes room.
    CBasicTextDataSetSession::SetAutoSaveRetryPeriodMs(c.room == Room::WhileRunning ? 1 : 3600000);
    auto drop = f.AddDrop("Drop 10");
    auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(f.format->FindSession(drop->GetId()));
    ASSERT_TRUE(session);
    std::string path;
    {
      std::unique_ptr<FileSizeLimit> full;
      if (c.fault == Fault::DiskFills) {
        f.AddSamples(*drop, {1.0});
        path = session->GetFileName();
        ASSERT_EQ(ReadFile(path), "DROP Drop 10\r\n0,1.00\r\n");
        full = std::make_unique<FileSizeLimit>(30);  // room for part of the next row only
      }
      f.AddSamples(*drop, {12345.678, 2.0, 3.0});
      EXPECT_TRUE(session->IsAutoSaveOwed());
      EXPECT_EQ(session->GetAutoSaveErrorCount(), 1u);
      if (c.fault == Fault::DiskFills) {
        EXPECT_EQ(ReadFile(path), "DROP Drop 10\r\n0,1.00\r\n") << "a cut row is left in the file";
        EXPECT_EQ(drop->GetUnsavedFilesNote(), "Not saved: " + GetFileNameOfPath(path));
      } else {
        EXPECT_EQ(drop->GetUnsavedFilesNote(), "Not saved: Drop 10" + f.format->GetSavedMessagesExtension());
      }
      f.AddSamples(*drop, {4.0});
      f.driver.ProcessPending();
      EXPECT_TRUE(session->IsAutoSaveOwed()) << "written while there is no room";
      EXPECT_EQ(port->GetRecordsQueued(), c.fault == Fault::DiskFills ? 6 : 5);
      if (c.room == Room::AtTheEnd) {
        f.EndAcquisition(*drop);
        EXPECT_TRUE(session->IsAutoSaveOwed());
      }
      // Room is made.
      if (full) full->Lift();
      if (c.fault == Fault::FolderBlocked) std::remove(blocker.c_str());
    }
    switch (c.room) {
      case Room::WhileRunning:
        EXPECT_TRUE(f.driver.RunUntil([&] { return !session->IsAutoSaveOwed(); }, 20000));
        break;
      case Room::AtTheEnd:
        drop->NotifyChanged();  // the ended drop processed again, as an edit does
        f.driver.ProcessPending();
        break;
      case Room::AtExit:
        EXPECT_TRUE(session->IsAutoSaveOwed());
        EXPECT_TRUE(f.format->WriteOwedAutoSaveFiles().empty());
        break;
    }
    EXPECT_FALSE(session->IsAutoSaveOwed());
    EXPECT_EQ(drop->GetUnsavedFilesNote(), "");
    path = session->GetFileName();
    ASSERT_NE(path, "");
    EXPECT_EQ(ReadFile(path), f.SessionBytes(drop->GetId()));
    // Later records are appended as before.
    if (c.room != Room::AtTheEnd) {
      f.AddSamples(*drop, {5.0});
      EXPECT_EQ(ReadFile(path), f.SessionBytes(drop->GetId()));
    }
    const std::string log = messaging_test::LogDisplayText(f.format->GetLog());
    EXPECT_NE(log.find("Wrote automatically saved data whole: " + path), std::string::npos) << log;
    if (c.fault == Fault::DiskFills) {
      EXPECT_NE(log.find("Cannot write automatically saved data: " + path), std::string::npos) << log;
    }
  }
  CBasicTextDataSetSession::SetAutoSaveRetryPeriodMs(period);
}

// While the disk stays full, the program's end says which files could not be written; a drop closed meanwhile
// logs that its data is lost.
TEST(AutoSave, AFileThatStaysUnwritableIsNamedAtTheEnd) {
  Fixture f;
  const std::string base = pelagon_test::MakeTempDir("autosave-lost") + "/";
  const std::string blocker = base + "blocker";
  std::ofstream(blocker) << "x";
  f.format->SetAutoSaveFolder(blocker + "/messages/");
  auto drop = f.AddDrop("Drop 12");
  f.AddSamples(*drop, {1.0});
  const std::vector<std::string> unsaved = f.format->WriteOwedAutoSaveFiles();
  ASSERT_EQ(unsaved.size(), 1u);
  EXPECT_EQ(unsaved.front(), "Drop 12: Drop 12" + f.format->GetSavedMessagesExtension());
  f.drops.RemoveById(drop->GetId());
  f.driver.ProcessPending();
  const std::string log = messaging_test::LogDisplayText(f.format->GetLog());
  EXPECT_NE(log.find("Automatically saved data is lost: Drop 12"), std::string::npos) << log;
}

// A drop whose information changes during the drop (a position typed) rebuilds its header as it ends: the
// drop's one file takes the whole message with it, whether the end came with records not yet saved, after new
// records were announced to the ended drop, or while the file could not be written (it is owed, and keeps the
// earlier build whole until it is written).
TEST(DataSetSession, AHeaderChangedBeforeTheEndRewritesTheDropsFile) {
  const struct {
    const char* name;
    bool recordsAnnouncedFirst;
    bool diskFull;
  } cases[] = {
      {"the end brings the last records", false, false},
      {"the last records announced after the end", true, false},
      {"the disk full at the end", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    auto drop = f.AddDrop("Drop 21");
    f.AddSamples(*drop, {1.0, 2.0});
    auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(f.format->FindSession(drop->GetId()));
    ASSERT_TRUE(session);
    const std::string path = session->GetFileName();
    const std::string before = "DROP Drop 21\r\n0,1.00\r\n1,2.00\r\n";
    ASSERT_EQ(ReadFile(path), before);
    drop->note = "at 10 30.00000N";
    drop->samples.push_back(3.0);
    std::unique_ptr<FileSizeLimit> full;
    if (c.diskFull) full = std::make_unique<FileSizeLimit>(before.size());
    if (c.recordsAnnouncedFirst) {
      drop->status = 5;
      drop->NotifyUpdated();
    }
    f.EndAcquisition(*drop);
    if (full) {
      full->Lift();
      EXPECT_TRUE(session->IsAutoSaveOwed());
      EXPECT_EQ(ReadFile(path), before) << "the earlier build is not cut";
      EXPECT_TRUE(session->WriteOwedAutoSaveFile());
    }
    EXPECT_EQ(session->GetFileName(), path);
    EXPECT_EQ(ReadFile(path), f.SessionBytes(drop->GetId()));
    EXPECT_NE(ReadFile(path).find("at 10 30.00000N"), std::string::npos);
    EXPECT_NE(ReadFile(path).find("2,3.00\r\n"), std::string::npos);
  }
}

// A drop whose message is rebuilt shorter once it has ended (its profile cut back to its last measurement)
// cuts its auto-save file back to the message; while the drop runs the file keeps what it has, and a file
// that went away meanwhile is reported, not made again.
TEST(AutoSave, AnEndedDropWhoseMessageShrankCutsItsFileBack) {
  const std::string shortened = "DROP Drop 11\r\n0,1.00\r\n1,2.00\r\n";
  const std::string whole = shortened + "2,3.00\r\n3,4.00\r\n";
  const struct {
    const char* name;
    bool ended;
    bool fileRemoved;
    std::string file;  // after the rebuild
    std::uint32_t errors;
  } cases[] = {
      {"ended", true, false, shortened, 0},
      {"still running", false, false, whole, 0},
      {"ended, the file gone: made again whole", true, true, shortened, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    auto port = f.format->AddUDPPort();
    port->SetAutoUse();
    auto drop = f.AddDrop("Drop 11");
    auto session = std::dynamic_pointer_cast<CBasicTextDataSetSession>(f.format->FindSession(drop->GetId()));
    ASSERT_TRUE(session);
    f.AddSamples(*drop, {1.0, 2.0, 3.0, 4.0});
    const std::string path = session->GetFileName();
    ASSERT_EQ(ReadFile(path), whole);
    if (c.fileRemoved) std::remove(path.c_str());
    drop->samples.resize(2);
    if (c.ended) {
      f.EndAcquisition(*drop);
    } else {
      drop->NotifyChanged();
      f.driver.ProcessPending();
    }
    EXPECT_EQ(f.SessionBytes(drop->GetId()), shortened);
    EXPECT_EQ(ReadFile(path), c.file);
    EXPECT_EQ(session->GetAutoSaveErrorCount(), c.errors);
    EXPECT_EQ(port->GetRecordsQueued(), 5) << "what went out is not sent again";
    // The rebuilt message grows again: the file follows it from where it was cut, or, while the drop runs,
    // takes the changed message whole.
    f.AddSamples(*drop, {5.0});
    EXPECT_EQ(ReadFile(path), shortened + "2,5.00\r\n");
  }
}

TEST(DataSetSession, DescriptionAndPositionTexts) {
  struct Case {
    double value;
    bool latitude;
    const char* text;
    const char* locale;  // the process locale while the text is made
  } cases[] = {{45.5, true, "45 30.00000N", "C"},         {-12.25, true, "12 15.00000S", "C"},
               {-0.5, false, "0 30.00000W", "C"},         {10.99999999, true, "10 60.00000N", "C"},
               {0.0, true, "", "C"},                      {170.125, false, "170 7.50000E", "C"},
               {-45.5125, true, "45 30.75000S", "de_DE.UTF-8"}};
  for (const Case& c : cases) {
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    const std::locale savedCpp;
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale << " is not generated";
    std::locale::global(std::locale(c.locale));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string printed = probe;
    const std::string text = CBasicTextDataSetSession::FormatPosition(c.value, c.latitude);
    std::locale::global(savedCpp);
    std::setlocale(LC_ALL, savedC.c_str());
    if (std::string(c.locale) != "C") {
      EXPECT_EQ(printed, "1,5") << c.locale << " did not take effect";
    }
    EXPECT_EQ(text, c.text) << c.value << " under " << c.locale;
  }

  Fixture f;
  auto drop = f.AddDrop("Drop 4", 5);
  drop->partNumber = "123";
  drop->latitude = InvalidValue;  // missing
  drop->longitude = -0.5;
  auto session = f.format->FindSession(drop->GetId());
  EXPECT_EQ(session->GetDescriptionText(), "P/N(123) ");
  EXPECT_EQ(session->GetLatitudeText(), "");
  EXPECT_EQ(session->GetLongitudeText(), "0 30.00000W");
}

}  // namespace
