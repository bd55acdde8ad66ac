#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/veruduvizez_errors.h"
#include "dropfiles/probe_drop_file_open.h"
#include "foundation/error.h"
#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_test_run.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "support/test_home.h"

using namespace drop_test;
using fake_family::CFakeLiveDrop;

namespace {

template <class F>
std::string ErrorOf(F&& start) {
  try {
    start();
  } catch (const std::shared_ptr<CError>& error) {
    return GetErrorText(*error);
  }
  return "nothing raised";
}

TEST(ProbeDropManager, ItsNavigatorNodeHasNoFrameAndMakesNoDropOfItsOwn) {
  CDropRun run;
  CProbeDropManagerImpl& manager = run.Manager();
  EXPECT_EQ(manager.GetCaption(), "Probe Drops");
  EXPECT_EQ(manager.GetIconName(), "PROBEDROPMANAGERICON");
  EXPECT_EQ(manager.CreateFrame(), nullptr);
  EXPECT_EQ(manager.CreateManagerFrame(), nullptr);
  for (int kind : {0, 10000, 1})
    EXPECT_EQ(manager.NewElement(kind), nullptr) << kind;
  for (const char* path : {"/c/T7_00001.edf", "/c/drop.probedropconfig", ""})
    EXPECT_EQ(manager.NewElementFromFile(path), nullptr) << path;
  EXPECT_EQ(manager.GetDataSetCount(), 0u);
}

TEST(ProbeDropManager, AStartedDropIsOpenedRegisteredStoppedAndClosedOnRequest) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  CProbeDropManagerImpl& manager = run.Manager();
  std::int32_t id = 0;
  manager.StartProbeDropOnDevice("T7", "Unit 1", id, false);
  ASSERT_NE(id, 0);
  ASSERT_EQ(manager.GetDataSetCount(), 1u);
  std::weak_ptr<CFakeLiveDrop> drop = run.probe->created.back();
  EXPECT_EQ(manager.FindProbeDrop(id), drop.lock().get());
  EXPECT_EQ(manager.FindProbeDrop(id)->GetName(), "XBT T-7 20240307142509");  // serial number empty: mode 0 falls back
  EXPECT_EQ(run.receiver.events, (std::vector<std::string>{"added " + std::to_string(id)}));
  EXPECT_TRUE(run.App().IsProbeDropInProgress());

  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  EXPECT_TRUE(manager.GetProbeDropDate(id, year, month, day));
  EXPECT_TRUE(manager.GetProbeDropTime(id, hour, minute, second));
  EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second}), (std::vector<int>{2024, 3, 7, 14, 25, 9}));
  std::uint32_t span = 99;
  EXPECT_FALSE(manager.GetProbeDropRecordSpan(id, span));  // no launch yet
  drop.lock()->processing.launchIndex = 4;
  drop.lock()->processing.terminationIndex = 4;
  EXPECT_TRUE(manager.GetProbeDropRecordSpan(id, span));
  EXPECT_EQ(span, 0u);
  EXPECT_FALSE(manager.GetProbeDropDate(id + 1000, year, month, day));

  manager.StopProbeDrop(id);
  EXPECT_EQ(drop.lock()->information.GetTerminationReason(), TerminationByOperator);
  EXPECT_FALSE(run.App().IsProbeDropInProgress());
  EXPECT_EQ(manager.GetDataSetCount(), 1u);  // an ended drop stays open

  // The operator says no, then yes; the close happens when the message is handled.
  dialogs.answers = {false, true};
  drop.lock()->RequestClose();
  run.driver.ProcessPending();
  EXPECT_EQ(manager.GetDataSetCount(), 1u);
  drop.lock()->RequestClose();
  EXPECT_EQ(manager.GetDataSetCount(), 1u);
  run.driver.ProcessPending();
  EXPECT_EQ(manager.GetDataSetCount(), 0u);
  EXPECT_EQ(dialogs.shown.back(), "dontask: Close XBT T-7 20240307142509?");
  EXPECT_EQ(run.receiver.events.back(), "removed " + std::to_string(id));
  EXPECT_TRUE(drop.expired());
}

// A drop whose file could not be written is closed only after a plain question that names the file: its
// measurements go with it, and "don't ask again" does not pass over that.
TEST(ProbeDropManager, ClosingADropWithAnUnwrittenFileAsksEveryTime) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  CProbeDropManagerImpl& manager = run.Manager();
  std::int32_t id = 0;
  manager.StartProbeDropOnDevice("T7", "Unit 1", id, false);
  std::weak_ptr<CFakeLiveDrop> drop = run.probe->created.back();
  manager.StopProbeDrop(id);
  drop.lock()->SetUnsavedFile(7, "T7_00001.edf");
  // Even where the operator chose never to be asked: closing would lose what the drop measured.
  dialogs.suppressed.insert(DontAskValueName);
  dialogs.answers = {false, true};
  for (int i = 0; i < 2; ++i) {
    drop.lock()->RequestClose();
    run.driver.ProcessPending();
    ASSERT_EQ(dialogs.shown.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(dialogs.shown.back(),
              "yesno: Close XBT T-7 20240307142509?\n\nNot saved: T7_00001.edf. These files could not be written, "
              "and what the drop measured is lost when it closes. Make room on the disk or save the drop by hand "
              "first.");
    EXPECT_EQ(manager.GetDataSetCount(), i == 0 ? 1u : 0u) << "closed only on yes";
  }
  EXPECT_TRUE(drop.expired());

  // A drop whose files are written closes as the "don't ask" choice says.
  manager.StartProbeDropOnDevice("T7", "Unit 1", id, false);
  std::weak_ptr<CFakeLiveDrop> written = run.probe->created.back();
  manager.StopProbeDrop(id);
  written.lock()->RequestClose();
  run.driver.ProcessPending();
  EXPECT_EQ(dialogs.shown.size(), 2u) << "no question";
  EXPECT_TRUE(written.expired());
}

TEST(ProbeDropManager, ClosingARunningDropAtOnceReleasesIt) {
  CDropRun run;
  std::int32_t id = 0;
  run.Manager().StartProbeDropOnDevice("T7", "Unit 1", id, false);
  std::weak_ptr<CFakeLiveDrop> drop = run.probe->created.back();
  run.Manager().PostCloseProbeDropByName("no such drop");
  run.driver.ProcessPending();
  EXPECT_EQ(run.Manager().GetDataSetCount(), 1u);
  drop.lock()->RequestRemove();
  run.driver.ProcessPending();
  EXPECT_TRUE(drop.expired());
  EXPECT_FALSE(run.App().IsProbeDropInProgress());
  run.Tick(2);  // no tick of a drop that is gone
}

// A drop's view that notes, as it goes, whether the manager holding its drop is still a data-set manager:
// once that part of it is destroyed its receivers and message window are gone, and a view that lets go of
// what it took from them would reach freed memory.
class CClosingView : public CElementFrame {
 public:
  CClosingView(CSystemElement* manager, bool* managerWhole) : manager(manager), managerWhole(managerWhole) {}
  ~CClosingView() override { *managerWhole = dynamic_cast<CDataSetManager*>(manager) != nullptr; }
  void SetParentControl(CScreenParent*) override {}

 private:
  CSystemElement* manager;
  bool* managerWhole;
};

TEST(ProbeDropManager, ItsDropsWindowsGoBeforeTheManagerItself) {
  CDropRun run;
  CSystemNavigator navigator;
  auto manager = std::make_unique<CProbeDropManagerImpl>(&navigator, &run.App());
  std::shared_ptr<CFakeLiveDrop> drop = run.NewDrop(*run.Configuration());
  manager->AddElement(drop);
  bool whole = false;
  CSystemElement* element = manager.get();
  drop->ShowFrameIn(new CClosingView(element, &whole), nullptr);
  std::weak_ptr<CFakeLiveDrop> held = drop;
  drop.reset();
  manager.reset();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(held.expired());
}

TEST(ProbeDropManager, FailedStartsLeaveNoDrop) {
  struct Case {
    const char* name;
    std::function<void(CDropRun&)> prepare;
    std::function<void(CProbeDropManagerImpl&)> start;
    std::string error;  // "" for a silent end
    std::uint32_t sequence = 5;  // 6 once the drop was prepared: a refused start has spent its number
  };
  auto express = [](const char* probe, const char* unit) {
    return [=](CProbeDropManagerImpl& m) {
      std::int32_t id = 0;
      m.StartProbeDropOnDevice(probe, unit, id, true);
    };
  };
  auto configured = [](const char* name) {
    return [=](CProbeDropManagerImpl& m) {
      std::int32_t id = 0;
      m.StartConfiguredProbeDrop(name, id);
    };
  };
  auto addConfiguration = [](const char* name, const char* unit) {
    return [=](CDropRun& r) {
      auto configuration = std::make_shared<CProbeDropConfiguration>(&r.App());
      configuration->SetName(name);
      configuration->SetProbeConfigurationName("T7");
      configuration->SetDeviceName(unit);
      r.run.Manager().AddElement(configuration);
    };
  };
  const Case cases[] = {
      {"unknown probe configuration", [](CDropRun&) {}, express("T99", "Unit 1"),
       GetErrorText(VerudUvizez::CProbeCfgNotFoundError())},
      {"toolbar unit that no longer exists, no other chosen", [](CDropRun&) {}, express("T7", "Gone"), "", 6},
      {"information dialog cancelled",
       [](CDropRun&) { CProbeDropInformation::SetEditDialog([](CProbeDropInformation&, bool, bool) { return false; }); },
       express("T7", "Unit 1"), "", 6},
      {"unit refuses", [](CDropRun& r) { r.Unit().connects = false; }, express("T7", "Unit 1"), "", 6},
      {"no live drop made", [](CDropRun& r) { r.probe->createsDrops = false; }, express("T7", "Unit 1"),
       "Unknown error "},
      {"configured start on a missing unit", addConfiguration("Remote", "Gone"), configured("Remote"),
       "probe device not found; device name: Gone the probe drop failed to start "},
      {"configured start whose unit raises a recoverable error",
       [=](CDropRun& r) {
         addConfiguration("Remote", "Unit 1")(r);
         r.Unit().raisesRecoverable = true;
       },
       configured("Remote"), "the probe drop failed to start unknown error "},
      {"configured start, no live drop made",
       [=](CDropRun& r) {
         addConfiguration("Remote", "Unit 1")(r);
         r.probe->createsDrops = false;
       },
       configured("Remote"), "the probe drop failed to start could not create acquisition object "},
      {"configured start of an unknown configuration", [](CDropRun&) {}, configured("Nowhere"),
       GetErrorText(VerudUvizez::CProbeDropCfgNotFoundError())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    run.Naming().SetIncrementAtInitiation();
    run.Naming().SetSequenceNumber(5);
    c.prepare(run);
    EXPECT_EQ(ErrorOf([&] { c.start(run.Manager()); }), c.error.empty() ? "nothing raised" : c.error);
    CProbeDropInformation::SetEditDialog({});
    EXPECT_EQ(run.Manager().GetDataSetCount(), 0u);
    EXPECT_TRUE(run.receiver.events.empty());
    EXPECT_EQ(run.Naming().GetSequenceNumber(), c.sequence);
    for (const auto& made : run.probe->created) EXPECT_TRUE(made.expired());
  }
}

TEST(ProbeDropManager, ApplicationStartsAreTheManagersAndAllUnitsAreCheckedFirst) {
  CDropRun run;
  run.App().GetDataAcquisitionDeviceStore()->GetManager().RemoveElement("Unit 1");
  EXPECT_EQ(ErrorOf([&] { run.App().NewProbeDrop(true); }),
            GetErrorText(VerudUvizez::CNoDataAcquisitionDevicesError()));
  run.App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<app_test::CFakeUnit>("Unit 1"));
  auto stored = std::make_shared<CProbeDropConfiguration>(&run.App());
  stored->SetName("Survey");
  stored->SetProbeConfigurationName("T7");
  stored->SetDeviceName("Unit 1");
  run.run.Manager().AddElement(stored);
  run.run.Manager().SetDefaultElementName("Survey");
  run.run.Manager().SetStartupModeSelectDefault();
  run.App().NewProbeDrop(false);
  run.App().StartProbeDrop("T7", "Unit 1", false);
  EXPECT_EQ(run.Manager().GetDataSetCount(), 2u);
  EXPECT_EQ(stored->GetDeviceName(), "Unit 1");
  EXPECT_TRUE(run.App().IsProbeDropInProgress());
}

}  // namespace

// ---- Stored drops

namespace {

// One File > Open choice of several files: damaged files (a ZR12A file, a raw data file, a BUFR message cut
// off) and a missing one are named by their path alone, a file of no kind or of a kind without a reader is passed over, a
// file cut off in its rows opens with a warning that names the rows read, and every other file (an export data
// file among them) opens as a drop.
TEST(ProbeDropManager, StoredDropsOpenFileByFile) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_batch"));
  std::filesystem::create_directories(folder);
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  std::filesystem::copy_file(data + "zr12a_xbt.dta", folder / "first.dta",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / "damaged.dta") << " Probe Type = T-7\r\n\x01\x02garbage";
  std::filesystem::copy_file(data + "zr12a_xbt_calibrated.dta", folder / "THIRD.DTA",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(data + "edf3_xbt.edf", folder / "export.edf",
                             std::filesystem::copy_options::overwrite_existing);
  // A raw data file whose directory lies outside the file.
  std::ofstream(folder / "cut.rdf", std::ios::binary) << std::string("SRDF\xff\xff\x00\x00", 8) << "0123456789";
  // A BUFR message whose stated length runs past the file's end.
  std::ofstream(folder / "cut.bufr", std::ios::binary) << std::string("BUFR\x00\x00\x50\x04", 8)
                                                       << std::string(20, '\0');
  {
    std::ifstream in(data + "edf3_xbt.edf", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(folder / "short.edf", std::ios::binary) << text.substr(0, text.size() - 12);
  }
  {
    // A whole file of a probe type that no probe configuration has.
    std::ifstream in(data + "zr12a_xbt.dta", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    text.replace(text.find("XBT T-7"), 7, "XBT Q-9");
    std::ofstream(folder / "unknown.dta", std::ios::binary) << text;
  }
  const std::vector<std::string> chosen = {(folder / "first.dta").string(),  (folder / "damaged.dta").string(),
                                           (folder / "notes.txt").string(),  (folder / "export.edf").string(),
                                           (folder / "missing.dta").string(), (folder / "THIRD.DTA").string(),
                                           (folder / "cut.rdf").string(),    (folder / "files.rdffilelist").string(),
                                           (folder / "cut.bufr").string(),   (folder / "short.edf").string(),
                                           (folder / "unknown.dta").string()};
  std::string title;
  SetProbeDropFileScreens({[&](const std::string& t, const std::string&, std::vector<std::string>& paths) {
                             title = t;
                             paths = chosen;
                             return true;
                           },
                           {}});
  run.App().OpenProbeDropFiles();
  SetProbeDropFileScreens({});
  EXPECT_EQ(title, "Select Probe Drop Files");
  ASSERT_EQ(run.Manager().GetDataSetCount(), 4u);
  EXPECT_EQ(run.receiver.events.size(), 4u);
  const std::vector<std::string> expected = {
      "message: Error reading file: \n\n" + chosen[1],
      "message: Error reading file: \n\n" + chosen[4],
      "message: Error reading file: \n\n" + chosen[6],
      "message: Error reading file: \n\n" + chosen[8],
      "message: Warning reading file: \n\n" + chosen[9] +
          "\n\nThe file stops short in its last row: 8 rows were read.",
      "message: Error reading file: \n\n" + chosen[10],
  };
  EXPECT_EQ(dialogs.shown, expected);
  std::filesystem::remove_all(folder);
}

// What the opening of a stored drop shows: the calls in order, a count's steps folded into the largest
// count reached under each caption, and the operator's Cancel once the count under a caption reaches a
// given value (it stays pressed, as the window's button does; while the display is uninterruptible the
// button is disabled and a press does not reach it).
struct CProgressLog {
  std::vector<std::string> calls;
  std::map<std::string, std::uint32_t> reached;
  std::map<std::string, unsigned> steps;
  std::string caption;
  std::uint32_t count = 0;
  std::string cancelCaption;
  std::uint32_t cancelAt = 0;
  bool cancelled = false;
};

class CRecordingProgress : public CProbeDropFile::CProgressDisplay {
 public:
  explicit CRecordingProgress(CProgressLog& log) : log(log) {}
  void Show() override { log.calls.push_back("show"); }
  void Hide() override { log.calls.push_back("hide"); }
  bool ShouldContinue() override {
    if (!uninterruptible && !log.cancelCaption.empty() && log.caption == log.cancelCaption &&
        log.count >= log.cancelAt)
      log.cancelled = true;
    return uninterruptible || !log.cancelled;
  }
  void BeginWait() override { log.calls.push_back("wait"); }
  void EndWait() override { log.calls.push_back("end wait"); }
  void SetCaption(const std::string& text) override {
    log.caption = text;
    log.calls.push_back("caption " + text);
  }
  void SetMaximum(int maximum) override { log.calls.push_back("maximum " + std::to_string(maximum)); }
  void SetPosition(std::uint32_t value) override {
    log.calls.push_back("position " + std::to_string(value));
    Count(value);
  }
  void Advance(std::uint32_t value) override { Count(log.count + value); }
  void Increment() override { Count(log.count + 1); }
  void SetUninterruptible(bool on) override {
    uninterruptible = on;
    log.calls.push_back(on ? "uninterruptible" : "interruptible");
  }

 private:
  void Count(std::uint32_t value) {
    log.count = value;
    std::uint32_t& reached = log.reached[log.caption];
    reached = std::max(reached, value);
    ++log.steps[log.caption];
  }
  CProgressLog& log;
  bool uninterruptible = false;
};

// The export data file of the test data with a T-5 probe and `rows` rows of a falling XBT.
std::string LongExportDataFile(std::uint32_t rows) {
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/edf3_xbt.edf", std::ios::binary);
  std::string edf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  edf = edf.substr(0, edf.find("// Data\r\n") + 9);
  edf.replace(edf.find(":  T-7"), 6, ":  T-5");
  std::ostringstream lines;
  for (std::uint32_t i = 0; i < rows; ++i)
    lines << i * 0.1 << "\t" << 4000.0 + i * 0.25 << "\t" << i * 0.6 << "\t24.26\t1529.18\r\n";
  return edf + lines.str();
}

// A long stored XBT drop of both text kinds, read and then built into its drop: the build counts its rows on
// the same progress display the read used (each count lets the program answer the operator). A Cancel
// during the read opens nothing, with no message, the file untouched, the busy cursor and the window put
// away; the build offers no Cancel, so the drop opens whole. A ZR12A file's read shows no count, so nothing
// can be cancelled there: that drop opens.
TEST(ProbeDropManager, AStoredDropShowsItsBuildAndOnlyItsReadCanBeCancelled) {
  constexpr std::uint32_t kRows = 30000;
  const std::string build = "Processing probe data....";
  std::ostringstream dta;
  dta << " Probe Type = XBT T-5\r\n       Date = 2019/07/04\r\n       Time = 09:05:07\r\n\r\n"
      << "    Time     Depth   Resistance    (C)       (F) \r\n\r\n";
  const std::string edf = LongExportDataFile(kRows);
  for (std::uint32_t i = 0; i < kRows; ++i)
    dta << "    " << i / 10 << "." << i % 10 << "       " << i * 0.6 << "       " << 4000.0 + i * 0.25
        << "     24.26     75.67\r\n";
  struct File {
    const char* name;
    std::string bytes;
    bool readCounts;
  };
  const File files[] = {{"long.dta", dta.str(), false}, {"long.edf", edf, true}};
  struct Case {
    const char* what;
    std::string cancelCaption;
    std::uint32_t cancelAt;
    bool opens;
  };
  const Case cases[] = {{"no cancel", "", 0, true},
                        {"cancel in the read", "Reading file....", 1000, false},
                        {"cancel in the build", build, kRows / 2, true}};
  const std::vector<std::string> shownBuild = {"caption " + build, "maximum " + std::to_string(kRows), "position 0",
                                               "uninterruptible", "show", "wait", "end wait", "hide"};
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_long"));
  for (const File& file : files) {
    const std::string path = (folder / file.name).string();
    std::ofstream(path, std::ios::binary) << file.bytes;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file.name) + ": " + c.what);
      CDropRun run;
      run.App().GetProbeConfigurationManager()->AddConfiguration(NewXBTPrototype(XBTModels::T5));
      pelagon_test::CScriptedDialogs dialogs;
      CProgressLog log;
      log.cancelCaption = c.cancelCaption;
      log.cancelAt = c.cancelAt;
      SetProbeDropFileScreens({{}, [&] { return std::make_unique<CRecordingProgress>(log); }});
      run.App().OpenProbeDropFile(path);
      SetProbeDropFileScreens({});
      EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
      const bool opens = c.opens || (c.cancelCaption == "Reading file...." && !file.readCounts);
      ASSERT_EQ(run.Manager().GetDataSetCount(), opens ? 1u : 0u);
      if (!file.readCounts)
        EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "caption Reading file...."), 0);
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), file.bytes);
      if (opens) {
        // The build's calls, the count's steps apart: the window comes back for it, without its Cancel, and
        // goes once the drop is registered.
        std::vector<std::string> calls;
        bool building = false;
        for (const std::string& call : log.calls) {
          building = building || call == "caption " + build;
          if (building) calls.push_back(call);
        }
        EXPECT_EQ(calls, shownBuild);
        EXPECT_EQ(log.reached[build], kRows);
        // Counted as it went, not once at the end.
        EXPECT_GT(log.steps[build], 100u);
      } else {
        EXPECT_EQ(log.reached.count(build), 0u);
      }
      const auto calls = [&](const char* call) { return std::count(log.calls.begin(), log.calls.end(), call); };
      EXPECT_EQ(calls("wait"), calls("end wait"));
      EXPECT_EQ(calls("show"), calls("hide"));
    }
  }
  std::filesystem::remove_all(folder);
}

// Marks in the display's calls where the registration of a drop begins, and presses Cancel there: the receivers
// after it hear of the drop later.
class CRegistrationMark : public CDataSetMessageHandler {
 public:
  explicit CRegistrationMark(CProgressLog& log) : log(log) {}
  void OnDataSetAdded(int) override {
    log.calls.push_back("registering");
    log.cancelled = true;
  }
  void OnDataSetRemoved(int) override {}
  void OnDataSetUpdated(int) override {}
  void OnDataSetChanged(int) override {}
  CElementFrame* CreateFrame() override { return nullptr; }

 private:
  CProgressLog& log;
};

// A long stored drop is registered with a messaging service that writes a line per row: the display that
// showed the build stays up and counts those lines, one position per line (each lets the program answer the
// operator), until the last is written. Cancel is refused for that phase (the drop is registered already):
// one pressed meanwhile neither stops the lines nor takes the drop back.
TEST(ProbeDropManager, AStoredDropsRegistrationKeepsItsDisplayCountingAndCannotBeCancelled) {
  constexpr std::uint32_t kRows = 30000;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_register"));
  const std::string path = (folder / "long.edf").string();
  std::ofstream(path, std::ios::binary) << LongExportDataFile(kRows);
  CDropRun run;
  run.App().GetProbeConfigurationManager()->AddConfiguration(NewXBTPrototype(XBTModels::T5));
  pelagon_test::CScriptedDialogs dialogs;
  CProgressLog log;
  CRegistrationMark mark(log);
  run.Manager().RegisterHandler(&mark);
  auto service = std::make_shared<CPelagonASCIITXMessaging>(&run.Manager());
  service->SetName("Lines");
  SetProbeDropFileScreens({{}, [&] { return std::make_unique<CRecordingProgress>(log); }});
  run.App().OpenProbeDropFile(path);
  SetProbeDropFileScreens({});
  run.Manager().UnregisterHandler(&mark);

  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
  ASSERT_EQ(run.Manager().GetDataSetCount(), 1u);
  CDataSet& drop = *run.Manager().GetDataSetAt(0);
  int launch = -1, last = -1;
  drop.GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
  drop.GetAttributeInt(ProfileAttributes::kLastDataIndex, &last);
  ASSERT_GE(launch, 0);
  ASSERT_GT(last, launch + 20000);
  const std::uint32_t lines = static_cast<std::uint32_t>(last - (service->IncludePreLaunchData() ? 0 : launch) + 1);
  auto session = service->FindSession(static_cast<std::uint32_t>(drop.GetId()));
  ASSERT_NE(session, nullptr);
  ASSERT_GT(session->GetRecords().size(), lines);

  // The display's calls from the end of the build on: positions only while the lines are written, the window
  // kept until the last of them.
  const auto registering = std::find(log.calls.begin(), log.calls.end(), "registering");
  ASSERT_NE(registering, log.calls.end());
  EXPECT_TRUE(std::find(log.calls.begin(), registering, "uninterruptible") != registering)
      << "Cancel was not refused before the registration began";
  std::vector<std::string> after(registering + 1, log.calls.end());
  std::vector<std::string> expectedAfter = {"maximum " + std::to_string(lines)};
  for (std::uint32_t i = 0; i <= lines; ++i) expectedAfter.push_back("position " + std::to_string(i));
  expectedAfter.insert(expectedAfter.end(), {"end wait", "hide"});
  EXPECT_EQ(after.size(), expectedAfter.size());
  EXPECT_TRUE(after == expectedAfter) << "first calls after the registration began: "
                                      << (after.empty() ? std::string("none") : after.front()) << ", "
                                      << (after.size() < 2 ? std::string("none") : after[1]);
  std::filesystem::remove_all(folder);
}

// A file of more rows than the family's drops open with is refused once it is read, before a drop is built
// from it (its records and their messages would take more memory than the program may use); one of as many
// rows opens. The fake family takes a limit a test can reach.
TEST(ProbeDropManager, AFileOfMoreRowsThanTheFamilyOpensWithIsRefusedBeforeItsBuild) {
  constexpr std::uint32_t kMost = 40;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_rows"));
  for (const std::uint32_t rows : {kMost, kMost + 1}) {
    SCOPED_TRACE(rows);
    std::string edf = LongExportDataFile(rows);
    edf.replace(edf.find(":  T-5"), 6, ":  T-7");
    const std::string path = (folder / ("rows" + std::to_string(rows) + ".edf")).string();
    std::ofstream(path, std::ios::binary) << edf;
    CDropRun run;
    run.probe->maximumStoredRows = kMost;
    pelagon_test::CScriptedDialogs dialogs;
    run.App().OpenProbeDropFile(path);
    if (rows == kMost) {
      EXPECT_EQ(run.Manager().GetDataSetCount(), 1u);
      EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(run.Manager().GetDataSetCount(), 0u);
    EXPECT_EQ(run.receiver.events.size(), 0u);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: Error reading file: \n\n" + path});
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), edf);
  }
  std::filesystem::remove_all(folder);
}

// A display that runs something once, the first time the read or the build asks whether to go on (where the
// real one lets the program answer the operator).
class CDisplayMeanwhile : public CProbeDropFile::CProgressDisplay {
 public:
  explicit CDisplayMeanwhile(std::function<void()> meanwhile) : meanwhile(std::move(meanwhile)) {}
  bool ShouldContinue() override {
    if (meanwhile) std::exchange(meanwhile, nullptr)();
    return true;
  }

 private:
  std::function<void()> meanwhile;
};

// A second file opened while a first one is read (the operator's File > Open in a refresh of the first one's
// display) opens too, and so does the first.
TEST(ProbeDropManager, AFileOpenedWhileAnotherIsReadOpensToo) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_meanwhile"));
  const std::string data = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/";
  const std::string first = (folder / "first.dta").string();
  const std::string second = (folder / "second.dta").string();
  for (const std::string& path : {first, second})
    std::filesystem::copy_file(data + "zr12a_xbt.dta", path, std::filesystem::copy_options::overwrite_existing);
  unsigned displays = 0;
  SetProbeDropFileScreens({{}, [&]() -> std::unique_ptr<CProbeDropFile::CProgressDisplay> {
                             if (displays++ > 0) return std::make_unique<CProbeDropFile::CProgressDisplay>();
                             return std::make_unique<CDisplayMeanwhile>([&] { run.App().OpenProbeDropFile(second); });
                           }});
  run.App().OpenProbeDropFile(first);
  SetProbeDropFileScreens({});
  EXPECT_EQ(displays, 2u);
  EXPECT_EQ(run.Manager().GetDataSetCount(), 2u);
  EXPECT_EQ(run.receiver.events.size(), 2u);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
  std::filesystem::remove_all(folder);
}

// What a read throws reaches the caller of the open as thrown (the program's handler shows its text): no box of
// the manager's own, no drop; the next file opens.
TEST(ProbeDropManager, WhatAReadThrowsPassesToTheCaller) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_throws"));
  const std::string path = (folder / "drop.dta").string();
  std::filesystem::copy_file(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/zr12a_xbt.dta", path,
                             std::filesystem::copy_options::overwrite_existing);
  SetProbeDropFileScreens({{}, [] {
                             return std::make_unique<CDisplayMeanwhile>(
                                 [] { throw std::runtime_error("the disk went away"); });
                           }});
  EXPECT_THROW(run.App().OpenProbeDropFile(path), std::runtime_error);
  SetProbeDropFileScreens({});
  EXPECT_EQ(run.Manager().GetDataSetCount(), 0u);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
  run.App().OpenProbeDropFile(path);
  EXPECT_EQ(run.Manager().GetDataSetCount(), 1u);
  std::filesystem::remove_all(folder);
}

// A file that the reader refuses after it read its probe type, one that has a configuration (the file was cut
// off before the list of its columns), is named by its path and opens no drop.
TEST(ProbeDropManager, AFileItsReaderRefusesOpensNoDropThoughItsProbeTypeIsKnown) {
  CDropRun run;
  pelagon_test::CScriptedDialogs dialogs;
  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_open_units"));
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/edf3_xbt.edf", std::ios::binary);
  std::string edf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  edf.resize(edf.find("// Data Fields"));
  const std::string path = (folder / "cut.edf").string();
  std::ofstream(path, std::ios::binary) << edf;
  run.App().OpenProbeDropFile(path);
  EXPECT_EQ(run.Manager().GetDataSetCount(), 0u);
  EXPECT_EQ(run.receiver.events.size(), 0u);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: Error reading file: \n\n" + path});
  std::filesystem::remove_all(folder);
}

}  // namespace
