/*
 * Tests how the drop configuration manager makes, stores, loads and picks its configurations, and
 * how starting a drop uses them. Each test builds a CTestRun, an application without a screen
 * whose environment answers from a script and counts what was shown or asked. Stored state is
 * checked at two levels: as records in a byte stream, through Bytes and ReadInto, and as files in
 * a fresh documents folder, through Startup and Shutdown. A second CTestRun plays the next launch
 * of the program, since the two share nothing but those bytes or files. A table drives the choice
 * of configuration for a new drop, and the last test walks the checks of a drop start in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/veruduvizez_errors.h"
#include "framework/framework_fakes.h"
#include "probe_configuration_test_fakes.h"
#include "probe_drop_configuration_fakes.h"
#include "probes/probe_configuration_manager.h"

using namespace drop_config_test;
namespace fs = std::filesystem;

namespace {

// Records the types the manager offers, so a test can compare them as plain pairs. The remaining
// overrides give fixed answers, because GetTypes is all it is used for here.
class CNewDialog : public CNewElementDialog {
 public:
  void AddType(const std::string& name, int kindId) override { types.emplace_back(name, kindId); }
  bool Execute() override { return false; }
  std::string GetName() const override { return {}; }
  int GetSelectedType() const override { return kNoSelectedType; }
  std::vector<std::pair<std::string, int>> types;
};

TEST(ProbeDropConfigurationManager, MakesConfigurationsOfItsOneKind) {
  CTestRun run;
  auto& manager = run.Manager();
  CNewDialog dialog;
  manager.GetTypes(dialog);
  // Comparing the whole list also proves that no second kind is offered.
  EXPECT_EQ(dialog.types, (std::vector<std::pair<std::string, int>>{{"Probe Drop Configuration", 10000}}));

  auto made = manager.NewElement(10000);
  ASSERT_TRUE(made);
  // The name comes from the application's default, "T-7" in CTestApplication, and not from the
  // manager.
  EXPECT_EQ(made->GetProbeConfigurationName(), "T-7");
  EXPECT_EQ(made->GetApplication(), &run.application);
  // An unknown kind id gives null and does not throw, so callers have to test the result.
  EXPECT_FALSE(manager.NewElement(10001));
  EXPECT_FALSE(manager.NewElement(0));

  const struct {
    const char* path;
    bool made;
  } files[] = {{"/c/T-5 coastal.probedropconfig", true}, {"/c/Old.PROBEDROPCONFIG", false},
               {"/c/notes.txt", false},                  {"/c/probedropconfig.cfg", false},
               {"/c/a.probedropconfig.bak", false},      {"/c/probedropconfig", false}};
  // The extension must match in case and stand at the very end, with its dot:
  // "Old.PROBEDROPCONFIG", "a.probedropconfig.bak" and the bare "probedropconfig" give null. So
  // does "probedropconfig.cfg", the manager's own list file, which lies in the same folder and
  // must not be loaded as a configuration.
  for (const auto& f : files) EXPECT_EQ(manager.NewElementFromFile(f.path) != nullptr, f.made) << f.path;
  // Making a configuration does not store it; that takes a separate AddElement.
  EXPECT_EQ(manager.GetElementCount(), 0u);
}

TEST(ProbeDropConfigurationManager, ConfigureShowsTheManagerAndFramesNeedScreens) {
  CTestRun run;
  EXPECT_TRUE(run.Manager().Configure());
  EXPECT_EQ(run.environment.managerShows, 1);
  // No screens are registered yet, so there is nothing to build a frame and the result is null.
  // The constructor of CScriptedScreens registers it, and its destructor takes it out again at the
  // end of the test.
  EXPECT_EQ(run.Manager().CreateManagerFrame(), nullptr);
  CScriptedScreens screens;
  // The scripted screens return null as well, so the return value could not tell the two
  // situations apart; the counter does.
  run.Manager().CreateManagerFrame();
  EXPECT_EQ(screens.frames, 1);
}

TEST(ProbeDropConfigurationManager, ManagerFileCarriesModeAndGlobalConfiguration) {
  CTestRun run;
  auto& manager = run.Manager();
  manager.SetName("Drop Configurations");
  // The first configuration added to an empty manager becomes its default. It still has its
  // initial name, which is why record 6 below is expected to hold "Probe Drop Configuration".
  manager.AddElement(manager.NewElement(10000));
  manager.SetStartupModeSelectDefault();
  CProbeDropConfiguration& global = manager.GetGlobalConfiguration();
  global.SetName("Global");
  global.SetOperatorName("Ann");
  global.AddMemoLine("memo");
  global.SetShowTabularDisplay(false);
  global.SetDefaultLocationEntry(true);
  global.SetDefaultLatitude(-33.5);
  manager.GetCustomFields().AddField("Ship", "Default ship", "Ship 1");
  manager.GetCustomFields().AddField("Cruise", "", "");
  manager.GetNaming().SetModeCustomPrefixSequence();
  manager.GetNaming().SetPrefix("AB_");
  manager.GetNaming().SetSequenceNumber(41);
  manager.GetNaming().SetDropSiteInputEnabled(true);
  const std::string bytes = Bytes(manager);

  auto records = Records(bytes);
  std::vector<std::string> keys;
  for (auto& r : records) keys.push_back(r.first);
  const std::vector<std::string> expectedStart = {"SYSELMNTNM", "SYSELMNTID", "SYSELMNTXP", "SYSELMNTYP",
                                                  "SYSELMNTDW", "SYSELMNTDH", "SYSEMANDEF", "PDRPCFGSLM"};
  ASSERT_GE(keys.size(), expectedStart.size());
  // The order of the keys is part of the format checked here: six element records, then the
  // default's name, then the startup mode.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 8), expectedStart);
  EXPECT_EQ(records[6].second, "Probe Drop Configuration");
  // Mode 2 is "select default", stored as four bytes with the lowest first. The explicit length 4
  // is needed because the literal alone would end at its first zero byte.
  EXPECT_EQ(records[7].second, std::string("\x02\x00\x00\x00", 4));
  // The nested values are exactly what the members write.
  ASSERT_EQ(keys.size(), 11u);
  // Eight plain records and three nested ones make the 11. The configuration added above has no
  // record of its own here; the manager's stream carries just the default's name.
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 8, keys.end()),
            (std::vector<std::string>{"PDRPCFGCFD", "PDRPCFGNAM", "PDRPCFGGLO"}));
  std::ostringstream fields(std::ios::binary), naming(std::ios::binary);
  manager.GetCustomFields().WriteTo(fields);
  manager.GetNaming().WriteTo(naming);
  EXPECT_EQ(records[8].second, fields.str());
  EXPECT_EQ(records[9].second, naming.str());
  EXPECT_EQ(records[10].second, Bytes(global));

  // A separate application, so that what is read back cannot come from the first manager's memory.
  CTestRun second;
  auto& loaded = second.Manager();
  ReadInto(loaded, bytes);
  EXPECT_TRUE(loaded.IsStartupModeSelectDefault());
  EXPECT_EQ(loaded.GetDefaultElementName(), "Probe Drop Configuration");
  // The global configuration's own element records stay inside it.
  EXPECT_EQ(loaded.GetName(), "Drop Configurations");
  const CProbeDropConfiguration& back = loaded.GetGlobalConfiguration();
  EXPECT_EQ(back.GetName(), "Global");
  EXPECT_EQ(back.GetOperatorName(), "Ann");
  EXPECT_EQ(back.GetMemoLines(), std::vector<std::string>{"memo"});
  EXPECT_FALSE(back.ShowsTabularDisplay());
  EXPECT_TRUE(back.UsesDefaultLocationEntry());
  EXPECT_EQ(back.GetDefaultLatitude(), -33.5);
  EXPECT_EQ(loaded.GetCustomFields(), manager.GetCustomFields());
  EXPECT_TRUE(loaded.GetNaming().IsModeCustomPrefixSequence());
  EXPECT_EQ(loaded.GetNaming().GetPrefix(), "AB_");
  EXPECT_EQ(loaded.GetNaming().GetSequenceNumber(), 41u);
  EXPECT_TRUE(loaded.GetNaming().IsDropSiteInputEnabled());
  // Writing the loaded manager again must give the same bytes, which also covers values without a
  // check of their own above. It works although this manager was never given the configuration,
  // because its stream holds the default by name.
  EXPECT_EQ(Bytes(loaded), bytes);
}

// A manager with nothing changed still writes every value it holds: read over a manager with other values,
// its file brings every one of them back to the defaults. (The memo and custom-field lists add what they
// read; a manager reads its file once, when it is new.)
TEST(ProbeDropConfigurationManager, DefaultManagerFileBringsBackTheDefaults) {
  CTestRun run, changed;
  const std::string defaults = Bytes(run.Manager());
  auto& manager = changed.Manager();
  manager.SetStartupModeSelectDefault();
  manager.GetGlobalConfiguration().SetOperatorName("Ann");
  manager.GetGlobalConfiguration().SetShowTabularDisplay(false);
  manager.GetGlobalConfiguration().SetDefaultLatitude(-33.5);
  manager.GetNaming().SetPrefix("AB_");
  manager.GetNaming().SetSequenceNumber(41);
  // Makes sure the changes show in the bytes at all; otherwise the equality after reading would
  // prove nothing.
  ASSERT_NE(Bytes(manager), defaults);

  ReadInto(manager, defaults);
  EXPECT_EQ(Bytes(manager), defaults);
  EXPECT_FALSE(manager.IsStartupModeSelectDefault());
  EXPECT_EQ(manager.GetGlobalConfiguration().GetOperatorName(), "");
  EXPECT_TRUE(manager.GetGlobalConfiguration().ShowsTabularDisplay());
  EXPECT_EQ(manager.GetGlobalConfiguration().GetDefaultLatitude(), 0.0);
  // Compared with the untouched manager and not with a literal, so the test holds whatever the
  // initial prefix is.
  EXPECT_EQ(manager.GetNaming().GetPrefix(), run.Manager().GetNaming().GetPrefix());
  EXPECT_EQ(manager.GetNaming().GetSequenceNumber(), 0u);
}

// The list file is the application's to write, at shut-down: a sequence number that advances during the run
// reaches it then, and not before.
TEST(ProbeDropConfigurationManager, AdvancedSequenceNumberReachesTheListFileAtShutDown) {
  // The returned path ends in a separator, as the joins in these tests rely on.
  const std::string config = app_test::UseFreshDocumentsFolder();
  const std::string listFile = config + "probedropconfig/probedropconfig.cfg";
  {
    CTestRun run;
    run.application.Startup();
    run.Manager().GetNaming().IncrementSequenceNumber();
    run.Manager().GetNaming().IncrementSequenceNumber();
    // Neither start-up nor the two increments may write the list file; it first appears after
    // Shutdown.
    EXPECT_FALSE(fs::exists(listFile));
    run.application.Shutdown();
    ASSERT_TRUE(fs::exists(listFile));
  }
  CTestRun next;
  next.application.Startup();
  EXPECT_EQ(next.Manager().GetNaming().GetSequenceNumber(), 2u);
  // This takes the number from 2 to 3 in memory only. As no Shutdown follows, the third run must
  // still read 2.
  next.Manager().GetNaming().IncrementSequenceNumber();
  // As if the program ended without its shut-down: the file keeps the number of the last one.
  CTestRun third;
  third.application.Startup();
  EXPECT_EQ(third.Manager().GetNaming().GetSequenceNumber(), 2u);
}

TEST(ProbeDropConfigurationManager, MissingManagerRecordsLeaveTheMembers) {
  CTestRun run;
  auto& manager = run.Manager();
  // The stream has just a name and a mode. Mode 3 is none of the three named modes but is kept as
  // read, and members whose records are absent keep the values they were built with.
  ReadInto(manager, Record("SYSELMNTNM", "") + Record("PDRPCFGSLM", std::string("\x03\x00\x00\x00", 4)));
  EXPECT_EQ(manager.GetStartupMode(), 3u);
  EXPECT_EQ(manager.GetCustomFields().GetCount(), 0u);
  EXPECT_EQ(manager.GetNaming().GetSequenceNumber(), 0u);
  EXPECT_TRUE(manager.GetGlobalConfiguration().ShowsGraphicalDisplay());
  EXPECT_EQ(manager.GetGlobalConfiguration().GetMemoLineCount(), 0u);
  // Reading does not reset first: a stream without the mode record leaves the 3 from the previous
  // read.
  ReadInto(manager, Record("SYSELMNTNM", ""));
  EXPECT_EQ(manager.GetStartupMode(), 3u);
}

TEST(ProbeDropConfigurationManager, ConfigurationOrDefault) {
  CTestRun run;
  auto& manager = run.Manager();
  auto stored = manager.NewElement(10000);
  stored->SetName("Stored");
  manager.AddElement(stored);
  EXPECT_EQ(manager.GetConfigurationOrDefault("Stored"), stored);
  // The lookup is case-sensitive, so "stored" misses "Stored". The caller then gets a new
  // configuration with the application's defaults, which is not added: the count stays 1.
  auto fresh = manager.GetConfigurationOrDefault("stored");
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, stored);
  EXPECT_EQ(fresh->GetProbeConfigurationName(), "T-7");
  EXPECT_EQ(manager.GetElementCount(), 1u);
}

// ---- Configuration of a new drop

struct SelectionCase {
  const char* what;
  // 0 asks each time, 1 edits everything, 2 uses the default. Any other number is meant to act as
  // 1, and the last row tests that with 3.
  int mode;  // stored startup mode
  std::vector<std::string> stored;
  std::string defaultName;
  // Names picked in the selection; an empty string stands for a cancelled selection.
  std::deque<std::string> selections;
  // Outcomes of the edit dialog, true for accepted; the row with false expects a cancellation.
  std::deque<bool> edits;
  // Replies to the yes/no questions in the order they are put: {false, true} declines saving, then
  // agrees to the default.
  std::deque<bool> answers;
  // Expected:
  bool cancelled;
  // An empty string is not the same as nullptr: it expects a configuration that has no name, as
  // when it was edited but not saved.
  const char* resultName;  // nullptr: no configuration
  // Whether looking up the result's name in the manager must give that very object.
  bool resultStored;
  std::vector<std::string> questions;
  int expectedEdits;
  std::vector<std::string> names;  // the manager's configurations afterwards
  std::string defaultAfter;
};

// Both texts are compared in full with the questions the environment recorded, so a change of
// wording in the program has to be made here too.
const std::string kSave = "Would you like to save this probe drop configuration?";
const std::string kDefault = "Would you like to make this probe drop configuration the default?";

// With mode 2 and nothing stored, an accepted edit and two yes answers store "Probe Drop
// Configuration - T-7", the probe name being appended, and make it the default. In mode 0 the same
// save makes it the default without a question, because it is the first one added. An unknown
// picked name also differs by mode: mode 0 returns no configuration, mode 2 cancels.
const SelectionCase kSelectionCases[] = {
    {"each time, one picked", 0, {"A", "B"}, "A", {"B"}, {}, {}, false, "B", true, {}, 0, {"A", "B"}, "A"},
    {"each time, picked name unknown", 0, {"A"}, "A", {"Z"}, {}, {}, false, nullptr, false, {}, 0, {"A"}, "A"},
    {"each time, selection cancelled", 0, {"A"}, "A", {""}, {}, {}, true, nullptr, false, {}, 0, {"A"}, "A"},
    {"each time, none stored, not saved", 0, {}, "", {}, {true}, {false}, false, "", false, {kSave}, 1, {}, ""},
    {"each time, none stored, saved", 0, {}, "", {}, {true}, {true}, false,
     "Probe Drop Configuration - T-7", true, {kSave}, 1, {"Probe Drop Configuration - T-7"},
     "Probe Drop Configuration - T-7"},
    {"each time, none stored, edit cancelled", 0, {}, "", {}, {false}, {}, true, nullptr, false, {}, 1, {}, ""},
    {"default, set", 2, {"A", "B"}, "B", {}, {}, {}, false, "B", true, {}, 0, {"A", "B"}, "B"},
    {"default, none: picked and made default", 2, {"A", "B"}, "", {"B"}, {}, {true}, false, "B", true, {kDefault},
     0, {"A", "B"}, "B"},
    {"default, none: picked, not made default", 2, {"A", "B"}, "", {"B"}, {}, {false}, false, "B", true,
     {kDefault}, 0, {"A", "B"}, ""},
    {"default, stored name without its configuration", 2, {"A"}, "Gone", {"A"}, {}, {true}, false, "A", true,
     {kDefault}, 0, {"A"}, "A"},
    {"default, none: picked name unknown", 2, {"A"}, "", {"Z"}, {}, {}, true, nullptr, false, {}, 0, {"A"}, ""},
    {"default, none: selection cancelled", 2, {"A"}, "", {""}, {}, {}, true, nullptr, false, {}, 0, {"A"}, ""},
    {"default, none stored: saved and made default", 2, {}, "", {}, {true}, {true, true}, false,
     "Probe Drop Configuration - T-7", true, {kSave, kDefault}, 1, {"Probe Drop Configuration - T-7"},
     "Probe Drop Configuration - T-7"},
    // The default question is put, but a configuration outside the manager cannot become the default.
    {"default, none stored: not saved", 2, {}, "", {}, {true}, {false, true}, false, "", false, {kSave, kDefault}, 1,
     {}, ""},
    {"everything", 1, {"A"}, "A", {}, {true}, {}, false, "", false, {}, 1, {"A"}, "A"},
    {"everything, cancelled", 1, {"A"}, "A", {}, {false}, {}, true, nullptr, false, {}, 1, {"A"}, "A"},
    {"unknown stored mode acts as everything", 3, {"A"}, "A", {}, {true}, {}, false, "", false, {}, 1, {"A"}, "A"},
};

TEST(ProbeDropConfigurationSelection, EachStartupMode) {
  for (const SelectionCase& c : kSelectionCases) {
    // Names the row in a failure message. The ASSERT inside the loop leaves the whole test, so
    // rows after a missing result are not run.
    SCOPED_TRACE(c.what);
    CTestRun run;
    auto& manager = run.Manager();
    for (const std::string& name : c.stored) {
      auto configuration = manager.NewElement(10000);
      configuration->SetName(name);
      manager.AddElement(configuration);
    }
    // Must come after the configurations are added, since adding the first one sets the default to
    // it. The record then puts the row's own default in place, even an empty one or "Gone". The
    // mode fits in the lowest byte, followed by three zero bytes.
    ReadInto(manager, Record("SYSEMANDEF", c.defaultName) +
                          Record("PDRPCFGSLM", std::string(1, static_cast<char>(c.mode)) + std::string(3, '\0')));
    run.environment.selections = c.selections;
    run.environment.editAnswers = c.edits;
    run.environment.answers = c.answers;

    std::shared_ptr<CProbeDropConfiguration> result;
    bool cancelled = false;
    // A cancellation arrives as an exception, while an unknown name may come back as null. The two
    // are kept apart because callers report them differently: the start test below tells
    // "cancelled" from "no drop configuration".
    try {
      result = manager.GetConfigurationForNewDrop();
    } catch (const VerudUvizez::CProbeDropCancelled&) {
      cancelled = true;
    }
    EXPECT_EQ(cancelled, c.cancelled);
    if (c.resultName) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result->GetName(), c.resultName);
      // Compares the pointers and not the names, so a copy of a stored configuration would fail a
      // row that expects the stored one.
      EXPECT_EQ(manager.FindByName(result->GetName()) == result, c.resultStored);
    } else {
      EXPECT_FALSE(result);
    }
    EXPECT_EQ(run.environment.questions, c.questions);
    EXPECT_EQ(run.environment.edits, c.expectedEdits);
    std::vector<std::string> names;
    manager.GetElementNames(names);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(manager.GetDefaultElementName(), c.defaultAfter);
  }
}

// ---- The collection over its folder, through the application's start-up and shut-down

TEST(ProbeDropConfigurationCollection, FirstStartCreatesTheFolderAndExitWritesTheFiles) {
  const std::string config = app_test::UseFreshDocumentsFolder();
  const std::string folder = config + "probedropconfig/";
  {
    CTestRun run;
    run.application.Startup();
    EXPECT_TRUE(fs::is_directory(folder));
    auto& manager = run.Manager();
    EXPECT_EQ(manager.GetElementCount(), 0u);
    EXPECT_EQ(manager.GetDefaultElement(), nullptr);
    auto added = manager.NewElement(10000);
    added->SetName("Drop A");
    // A mark in the file's contents, which the second run uses to show that the copied file was
    // really read.
    added->SetDeviceName("Unit 1");
    manager.AddElement(added);
    // Being the first one added, it becomes the default without being asked for.
    EXPECT_EQ(manager.GetDefaultElementName(), "Drop A");
    manager.SetStartupModeSelectEverything();
    manager.GetGlobalConfiguration().SetOperatorName("Ann");
    // Writes both the configuration's file and the list file, which holds the default, the mode
    // and the global configuration.
    run.application.Shutdown();
  }
  EXPECT_TRUE(fs::exists(folder + "Drop A.probedropconfig"));
  ASSERT_TRUE(fs::exists(folder + "probedropconfig.cfg"));

  // Files the manager does not own stay, files of another case are not loaded.
  app_test::WriteFile(folder + "notes.txt", "x");
  app_test::WriteFile(folder + "Old.PROBEDROPCONFIG", app_test::ReadFile(folder + "Drop A.probedropconfig"));
  // The file name names the configuration, not the name recorded inside.
  app_test::WriteFile(folder + "T-5 coastal.probedropconfig", app_test::ReadFile(folder + "Drop A.probedropconfig"));
  {
    CTestRun run;
    run.application.Startup();
    auto& manager = run.Manager();
    std::vector<std::string> names;
    manager.GetElementNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Drop A", "T-5 coastal"}));
    EXPECT_EQ(manager.GetDefaultElementName(), "Drop A");
    // The copied file still records "Drop A" inside, yet it is found under its file name, while
    // the device name comes from the contents.
    EXPECT_EQ(manager.FindByName("T-5 coastal")->GetDeviceName(), "Unit 1");
    EXPECT_TRUE(manager.IsStartupModeSelectEverything());
    EXPECT_EQ(manager.GetGlobalConfiguration().GetOperatorName(), "Ann");
    // Files that are passed over must not lead to a message to the user.
    EXPECT_TRUE(run.environment.messages.empty());
    // Renaming the default moves its file and the default with it.
    ASSERT_TRUE(manager.RenameElement("Drop A", "Drop B"));
    // Renaming acts on the disk at once and does not wait for Shutdown. The removal below does the
    // same.
    EXPECT_FALSE(fs::exists(folder + "Drop A.probedropconfig"));
    EXPECT_TRUE(fs::exists(folder + "Drop B.probedropconfig"));
    EXPECT_EQ(manager.GetDefaultElementName(), "Drop B");
    // Removing the default deletes its file and leaves no default; one more configuration does not become
    // the default while another is there.
    ASSERT_TRUE(manager.RemoveWithFile("Drop B"));
    EXPECT_FALSE(fs::exists(folder + "Drop B.probedropconfig"));
    EXPECT_EQ(manager.GetDefaultElementName(), "");
    manager.AddElement(manager.NewElement(10000));
    EXPECT_EQ(manager.GetDefaultElementName(), "");
    run.application.Shutdown();
    // The configuration added last was never named, so its file takes the initial name.
    EXPECT_TRUE(fs::exists(folder + "Probe Drop Configuration.probedropconfig"));
  }
  EXPECT_TRUE(fs::exists(folder + "notes.txt"));
  EXPECT_TRUE(fs::exists(folder + "Old.PROBEDROPCONFIG"));
}

TEST(ProbeDropConfigurationCollection, StoredDefaultWithoutItsFileNamesNothing) {
  const std::string config = app_test::UseFreshDocumentsFolder();
  const std::string folder = config + "probedropconfig/";
  fs::create_directories(folder);
  app_test::WriteFile(folder + "probedropconfig.cfg", Record("SYSELMNTNM", "") + Record("SYSEMANDEF", "Gone"));
  // Never started; it serves to build a configuration whose file can be written by hand before the
  // real run.
  CTestRun seed;
  auto only = seed.Manager().NewElement(10000);
  only->SetName("Kept");
  WriteSystemElementFile(*only, folder + "Kept.probedropconfig");

  CTestRun run;
  run.application.Startup();
  // The stored name is kept even though it leads to no element, so callers must expect a default
  // name together with a null default. The one configuration that was loaded does not take its
  // place.
  EXPECT_EQ(run.Manager().GetDefaultElementName(), "Gone");
  EXPECT_EQ(run.Manager().GetDefaultElement(), nullptr);
  EXPECT_EQ(run.Manager().GetElementCount(), 1u);
}

}  // namespace

namespace {

TEST(ProbeDropConfigurationManager, DropSiteTextGoesToTheNamingSettings) {
  CTestRun run;
  // The application holds no flag of its own as far as this test can tell: switching the naming
  // setting changes its answer. The text then comes back as a suffix with an underscore in front,
  // "Site 4" giving "_Site 4".
  EXPECT_FALSE(run.application.IsDropSiteEnabled());
  run.Manager().GetNaming().SetDropSiteInputEnabled(true);
  EXPECT_TRUE(run.application.IsDropSiteEnabled());
  run.application.SetDropSiteText("Site 4");
  EXPECT_EQ(run.Manager().GetNaming().GetDropSiteSuffix(), "_Site 4");
}

}  // namespace

namespace {

// Which start error a drop start raises: its class, by the order of the checks.
template <class Start>
std::string StartErrorOf(Start&& start) {
  // Start errors are thrown as shared pointers to CError, and a handler for that type would not
  // match a shared pointer to a derived class. The casts then find the concrete class.
  // Cancellation is a separate exception class and needs its own handler.
  try {
    start();
  } catch (const std::shared_ptr<CError>& error) {
    if (std::dynamic_pointer_cast<VerudUvizez::CNoDataAcquisitionDevicesError>(error)) return "no units";
    if (std::dynamic_pointer_cast<VerudUvizez::CProbeDropCfgNotFoundError>(error)) return "no drop configuration";
    if (std::dynamic_pointer_cast<VerudUvizez::CProbeCfgNotFoundError>(error)) return "no probe configuration";
    if (std::dynamic_pointer_cast<VerudUvizez::CUnknownError>(error)) return "no acquisition";
    // An error of another class returns its text, so a failing comparison shows what was raised.
    return "other: " + GetErrorText(*error);
  } catch (const VerudUvizez::CProbeDropCancelled&) {
    return "cancelled";
  }
  return "nothing";
}

TEST(ProbeDropStart, ChecksComeInTheirOrder) {
  CTestRun run;
  auto& app = run.application;
  auto& manager = run.Manager();
  run.environment.selections = {"Drop A"};
  EXPECT_EQ(StartErrorOf([&] { app.NewProbeDrop(true); }), "no units");
  // The missing unit is reported before any configuration is edited.
  EXPECT_EQ(run.environment.edits, 0);
  app.GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<app_test::CFakeUnit>("Unit"));

  auto stored = manager.NewElement(10000);
  stored->SetName("Drop A");
  // Replaces the default "T-7" with the name of the built-in probe configuration that is added
  // further down.
  stored->SetProbeConfigurationName("T7");
  manager.AddElement(stored);
  run.environment.selections = {""};
  EXPECT_EQ(StartErrorOf([&] { app.NewProbeDrop(true); }), "cancelled");
  // An unknown name gives no configuration, as in the table's mode 0 row, and the start turns that
  // into an error of its own.
  run.environment.selections = {"Gone"};
  EXPECT_EQ(StartErrorOf([&] { app.NewProbeDrop(true); }), "no drop configuration");
  run.environment.selections = {"Drop A"};
  EXPECT_EQ(StartErrorOf([&] { app.NewProbeDrop(true); }), "no probe configuration");
  // From here on "T7" can be found, so the start gets past the probe check and stops at the
  // acquisition, the furthest it goes in this test.
  app.GetProbeConfigurationManager()->AddConfiguration(probes_test::MakeBuiltIn(kBuiltInProbeTypes[4]));
  run.environment.selections = {"Drop A"};
  EXPECT_EQ(StartErrorOf([&] { app.NewProbeDrop(true); }), "no acquisition");

  // The express start takes a copy of the default drop configuration with the two names.
  EXPECT_EQ(StartErrorOf([&] { app.StartProbeDrop("T4", "Unit", false); }), "no probe configuration");
  EXPECT_EQ(StartErrorOf([&] { app.StartProbeDrop("T7", "Unit", false); }), "no acquisition");
  // The starts above were given "T4", "T7" and "Unit". Had they changed the stored default itself,
  // its device name would no longer be empty.
  EXPECT_EQ(manager.FindByName("Drop A")->GetProbeConfigurationName(), "T7");
  EXPECT_EQ(manager.FindByName("Drop A")->GetDeviceName(), "");
}

}  // namespace
