/*
 * Checks how probe configurations are kept, found, named and stored. A manager holds fixed
 * built-ins apart from the user's configurations, which start as clones of a built-in and are
 * saved one to a file, with the extension telling the type. The fixture fills a manager from the
 * table of built-in types, gives it a temporary folder and answers dialogs from a script. The last
 * tests run a whole application through start-up and shut-down and compare the files left behind
 * with what the next start loads. Built-ins have to be in place before files are loaded, because
 * titles are checked against their names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <vector>

#include "app/veruduvizez_application_surface.h"
#include "app/veruduvizez_displayenvironment_scripted.h"
#include "foundation/file_filter.h"
#include "foundation/program_folders.h"
#include "framework/framework_fakes.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_configuration_test_fakes.h"
#include "support/test_home.h"

namespace fs = std::filesystem;
using probes_test::CTestProbeConfiguration;
using probes_test::MakeBuiltIn;
using Names = std::vector<std::string>;

namespace {

// Finds a table row by its exact name. The name must be in the table, since the search result is
// dereferenced without a check for the end.
const ProbeTypeRow& Row(std::string_view name) {
  return *std::find_if(kBuiltInProbeTypes.begin(), kBuiltInProbeTypes.end(),
                       [name](const ProbeTypeRow& row) { return row.name == name; });
}

// Reaches the counters and settings of the test configuration behind the base pointer. The cast is
// to a reference, so an object of another type throws std::bad_cast instead of giving null.
CTestProbeConfiguration& AsTest(const std::shared_ptr<CProbeConfiguration>& configuration) {
  return dynamic_cast<CTestProbeConfiguration&>(*configuration);
}

// The "New " dialog: answers each showing from a script and records the types it was given.
class ScriptedNewDialog : public CNewElementDialog {
 public:
  // The script lives outside the dialog because a dialog object is made by the factory and gone
  // after use, while the test still wants to read which types it was offered.
  struct Script {
    std::vector<std::string> names;  // one per showing; the showing after the last is cancelled
    int type = kNoSelectedType;
    std::vector<std::pair<std::string, int>> types;
    // Counts the showings over all dialogs that share this script, and so picks the next name.
    std::size_t shown = 0;
  };
  explicit ScriptedNewDialog(Script& script) : script(script) {}
  void AddType(const std::string& name, int kindId) override { script.types.emplace_back(name, kindId); }
  // Returning false once the names are used up ends a caller that keeps asking after a name it
  // refuses; without that such a loop would not stop.
  bool Execute() override {
    if (script.shown >= script.names.size()) return false;
    typed = script.names[script.shown++];
    return true;
  }
  std::string GetName() const override { return typed; }
  int GetSelectedType() const override { return script.type; }

 private:
  Script& script;
  std::string typed;
};

class ProbeConfigurationManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slash at the end is needed because file names are simply appended to the folder.
    folder = pelagon_test::MakeTempDir("probeconfig") + "/";
    for (const ProbeTypeRow& row : kBuiltInProbeTypes) ASSERT_TRUE(manager.AddConfiguration(MakeBuiltIn(row)));
    manager.SetConfigurationFolder(folder);
    // The factory holds a pointer to this fixture, so TearDown clears the registry before the
    // fixture is destroyed.
    CScreenRegistry::SetNewElementDialogFactory([this] { return std::make_unique<ScriptedNewDialog>(script); });
  }
  void TearDown() override { CScreenRegistry::Clear(); }

  // Goes the way a user configuration is made: clone the built-in of that type, give it its own
  // name, then add it. Until it is renamed the clone carries the built-in's name.
  std::shared_ptr<CProbeConfiguration> AddUser(std::string_view type, const std::string& name) {
    auto configuration = manager.NewElement(Row(type).probeTypeId);
    configuration->SetName(name);
    return manager.AddElement(configuration);
  }
  Names ElementNames() {
    Names names;
    manager.GetElementNames(names);
    return names;
  }
  bool Exists(const std::string& file) const { return fs::exists(folder + file); }
  // A directory is listed in no particular order, so the names are sorted before tests compare
  // them.
  Names FilesInFolder() const {
    Names files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string folder;
  ScriptedUser user;
  ScriptedNewDialog::Script script;
  CProbeConfigurationManager manager;
};

TEST_F(ProbeConfigurationManager, NamesListUserConfigurationsFirstThenTheBuiltIns) {
  Names builtIns;
  for (const ProbeTypeRow& row : kBuiltInProbeTypes) builtIns.emplace_back(row.name);
  EXPECT_EQ(ElementNames(), builtIns);
  EXPECT_EQ(ElementNames().front(), "T4");
  EXPECT_EQ(ElementNames().back(), "AXCTD-01 (Air-launched)");

  // Zulu is added before Alpha, yet Alpha is expected first: the list goes by name and not by the
  // order of adding.
  AddUser("T7", "Zulu");
  AddUser("XSV-01", "Alpha");
  std::list<std::string> names{"kept"};
  manager.GetElementNames(names);  // appended to, not cleared
  Names expected{"kept", "Alpha", "Zulu"};
  expected.insert(expected.end(), builtIns.begin(), builtIns.end());
  EXPECT_EQ(Names(names.begin(), names.end()), expected);
  EXPECT_EQ(manager.GetElementCount(), 2u);  // the built-ins are not elements
}

TEST_F(ProbeConfigurationManager, LookupsSeeTheBuiltInsFirst) {
  // An element list entry named like a built-in (possible only before the built-ins are there).
  CProbeConfigurationManager early;
  // The user entry is added while this manager has no built-ins, so nothing stands in the way of
  // the name T7.
  auto stranger = std::make_shared<CTestProbeConfiguration>(Row("T7"));
  early.AddElement(stranger);
  auto t7 = MakeBuiltIn(Row("T7"));
  ASSERT_TRUE(early.AddConfiguration(t7));
  // Both objects now answer to T7 and the built-in wins. By id each of them can still be found,
  // since the ids differ.
  EXPECT_EQ(early.FindByName("T7"), t7);
  EXPECT_EQ(early.FindByName("t7"), nullptr);  // exact bytes
  EXPECT_EQ(early.FindById(t7->GetId()), t7);
  EXPECT_EQ(early.FindById(stranger->GetId()), stranger);
  EXPECT_TRUE(early.IsBuiltIn(t7));
  EXPECT_FALSE(early.IsBuiltIn(stranger));
  EXPECT_FALSE(early.IsBuiltIn(nullptr));

  EXPECT_EQ(manager.FindByTypeId(Row("XBP").probeTypeId)->GetName(), "XBP");
  EXPECT_EQ(manager.FindByTypeId(1), nullptr);
  EXPECT_EQ(manager.FindByFileExtension(".probe_xcpair")->GetName(), "AXCP (Air-launched)");
  // Extensions are compared byte for byte like names, so capitals do not match.
  EXPECT_EQ(manager.FindByFileExtension(".PROBE_XCPAIR"), nullptr);
  EXPECT_EQ(manager.FindBuiltInByName("Grey Kelp")->GetProbeFileExtension(), ".probe_greykelp");
  EXPECT_EQ(manager.FindBuiltInById(-3), nullptr);
}

TEST_F(ProbeConfigurationManager, AddConfigurationRefusesTheSameObjectTwice) {
  auto t4 = manager.FindBuiltInByName("T4");
  EXPECT_FALSE(manager.AddConfiguration(t4));
  EXPECT_FALSE(manager.AddConfiguration(nullptr));
  // The clone has the same name and type as T4 and is still accepted: what counts as a duplicate
  // is the object, not its name.
  EXPECT_TRUE(manager.AddConfiguration(std::shared_ptr<CProbeConfiguration>(t4->Clone())));  // own run-time id
  EXPECT_EQ(manager.GetBuiltInConfigurations().size(), kBuiltInProbeTypes.size() + 1);
}

TEST_F(ProbeConfigurationManager, NewElementsAreClonesOfTheBuiltIns) {
  EXPECT_EQ(manager.NewElement(9999), nullptr);
  EXPECT_EQ(manager.NewElement(kNoSelectedType), nullptr);
  auto builtIn = manager.FindBuiltInByName("T7");
  // The built-in is changed first to show that a new element copies its present state, here 900,
  // and not the values of the table.
  AsTest(builtIn).SetCustomTerminalDepth(900.0);
  auto created = manager.NewElement(Row("T7").probeTypeId);
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created, builtIn);
  EXPECT_EQ(created->GetName(), "T7");
  EXPECT_EQ(created->GetTypeName(), "XBT T-7");
  EXPECT_EQ(created->GetTerminalDepth(), 900.0);
  EXPECT_FALSE(manager.IsBuiltIn(created));

  struct Case {
    const char* path;
    const char* typeName;  // empty: no element
  };
  // The type comes from the extension after the last dot of the file name. A matching extension
  // followed by .bak or sitting on the folder does not count, while a file name that is nothing
  // but the extension does.
  const Case cases[] = {{"/data/cfg/Bay.probe_t7", "XBT T-7"},
                        {"Bay.probe_xctd01air", "AXCTD-01 TSK Air-launched"},
                        {"/data/cfg/Bay.PROBE_T7", ""},
                        {"/data/cfg/Bay.probe_t7.bak", ""},
                        {"/data/cfg/Bay", ""},
                        {"/data/cfg.probe_t7/Bay", ""},
                        {"/data/cfg/probeconfig.cfg", ""},
                        {"/data/cfg/.probe_t7", "XBT T-7"}};
  for (const Case& c : cases) {
    auto element = manager.NewElementFromFile(c.path);
    EXPECT_EQ(element ? element->GetTypeName() : std::string(), c.typeName) << c.path;
    if (element) {
      EXPECT_FALSE(manager.IsBuiltIn(element)) << c.path;
    }
  }
}

TEST_F(ProbeConfigurationManager, ConfigureShowsBuiltInsReadOnly) {
  auto user = AddUser("XBP", "Deep");
  auto xbp = manager.FindBuiltInByName("XBP");
  // The result is 1 for a built-in as well, so the return value does not tell whether anything
  // could be edited. The counters below do: a built-in is shown read-only, a user configuration is
  // opened for editing.
  EXPECT_EQ(manager.ConfigureByName("XBP"), 1);
  EXPECT_EQ(AsTest(xbp).shownReadOnly, 1);
  EXPECT_EQ(AsTest(xbp).configured, 0);
  EXPECT_EQ(manager.ConfigureByName("Deep"), 1);
  EXPECT_EQ(AsTest(user).configured, 1);
  EXPECT_EQ(AsTest(user).shownReadOnly, 0);
  AsTest(user).configureAnswer = false;
  // Here the answer of the configuration's own dialog comes through, so a cancelled dialog gives
  // false.
  EXPECT_FALSE(manager.ConfigureElement("Deep"));  // the list frame's path
  EXPECT_EQ(manager.ConfigureByName("Nobody"), 0);
  EXPECT_TRUE(manager.Configure());  // no screens: nothing shown, still 1
}

TEST_F(ProbeConfigurationManager, NewDialogOffersOneTypePerBuiltInAndRefusesTheirNames) {
  // T4 is refused because a built-in has that name. The message appears once, the dialog is shown
  // again and the second name is taken.
  script.names = {"T4", "Bay survey"};
  script.type = Row("T5/20").probeTypeId;
  auto created = manager.NewElementInteractive();
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(script.types.size(), kBuiltInProbeTypes.size());
  // An offered type is labelled with its type name and part number, and its type id comes along as
  // the value to select.
  EXPECT_EQ(script.types[2], std::make_pair(std::string("XBT T-5_20 (part number 0-103)"), 103));
  EXPECT_EQ(user.messages, Names{"That name already exists. Please enter a new name."});
  EXPECT_EQ(created->GetTypeName(), "XBT T-5_20");
  EXPECT_TRUE(Exists("Bay survey.probe_t520"));  // written at once
  EXPECT_EQ(manager.GetDefaultElementName(), "Bay survey");  // the first user configuration

  // Resetting the script also sets its count of showings back to 0; otherwise "Second" would be
  // passed over and the dialog would count as cancelled.
  script = {};
  script.names = {"Second"};
  script.type = Row("T4").probeTypeId;
  ASSERT_NE(manager.NewElementInteractive(), nullptr);
  // A second user configuration does not take the default away from the first.
  EXPECT_EQ(manager.GetDefaultElementName(), "Bay survey");
  EXPECT_EQ(ElementNames()[0], "Bay survey");
  EXPECT_EQ(ElementNames()[1], "Second");
}

TEST_F(ProbeConfigurationManager, RenameRemoveAndDefaultKeepTheBuiltInsFixed) {
  AddUser("T4", "Bay");
  manager.SaveAll();
  ASSERT_TRUE(Exists("Bay.probe_t4"));
  EXPECT_EQ(manager.GetDefaultElementName(), "Bay");

  // Renaming: a built-in's name is taken; the default follows its configuration; built-ins keep theirs.
  user.typed = {"T6", "Harbour"};
  auto renamed = manager.RenameInteractive("Bay");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->GetName(), "Harbour");
  EXPECT_EQ(user.messages, Names{"That name already exists. Please enter a new name."});
  EXPECT_EQ(manager.GetDefaultElementName(), "Harbour");
  EXPECT_TRUE(Exists("Harbour.probe_t4"));
  EXPECT_FALSE(Exists("Bay.probe_t4"));
  // The record of earlier input boxes is emptied, so that the check below sees just the attempt on
  // the built-in.
  user.inputs.clear();
  user.typed = {"My T7"};
  EXPECT_EQ(manager.RenameInteractive("T7"), nullptr);
  EXPECT_TRUE(user.inputs.empty());  // no box for a built-in
  EXPECT_FALSE(manager.RenameElement("T7", "My T7"));
  EXPECT_EQ(manager.RenameToDefaultName("T7"), nullptr);
  EXPECT_NE(manager.FindBuiltInByName("T7"), nullptr);
  EXPECT_FALSE(Exists("My T7.probe_t7"));

  // Default: any existing name, built-ins included.
  EXPECT_TRUE(manager.SetDefaultElementName("XCTD-02"));
  EXPECT_EQ(manager.GetDefaultElement(), manager.FindBuiltInByName("XCTD-02"));
  // An unknown name is refused and the default set before it stays.
  EXPECT_FALSE(manager.SetDefaultElementName("Nothing"));
  EXPECT_EQ(manager.GetDefaultElementName(), "XCTD-02");

  // Removal: a built-in stays, a user configuration goes with its file.
  EXPECT_FALSE(manager.RemoveWithFile("XCTD-02"));
  EXPECT_NE(manager.FindByName("XCTD-02"), nullptr);
  // The default is put on the configuration about to be removed. Afterwards there is no default at
  // all, and no other configuration takes its place.
  EXPECT_TRUE(manager.SetDefaultElementName("Harbour"));
  EXPECT_TRUE(manager.RemoveWithFile("Harbour"));
  EXPECT_FALSE(Exists("Harbour.probe_t4"));
  EXPECT_EQ(manager.GetDefaultElementName(), "");
}

TEST_F(ProbeConfigurationManager, SaveAndLoadTheUserConfigurations) {
  auto bay = AddUser("T4", "Bay survey");
  // This setting travels with the copied files below and later proves that a file loaded under a
  // numbered name had its contents read.
  AsTest(bay).SetCustomTerminalDepth(kNoTerminationDepth);
  // The slash in this name cannot stand in a file name. It is written as %2F and turned back into
  // a slash on loading.
  AddUser("XCTD-01", "T5/20 copy");
  ASSERT_TRUE(manager.SetDefaultElementName("XSV-02"));
  manager.SaveAll();
  ASSERT_TRUE(WriteSystemElementFile(manager, folder + "probeconfig.cfg"));
  EXPECT_EQ(FilesInFolder(), (Names{"Bay survey.probe_t4", "T5%2F20 copy.probe_xctd01", "probeconfig.cfg"}));

  // Files another program left, or the user renamed: an unknown type is skipped; a built-in's title and a
  // title used twice are numbered.
  fs::copy_file(folder + "Bay survey.probe_t4", folder + "T4.probe_t4");
  // The same title with another type's extension: on disk the two files can stand side by side,
  // but in the manager they would share one name.
  fs::copy_file(folder + "Bay survey.probe_t4", folder + "Bay survey.probe_t6");
  WriteFileBytes(folder + "notes.txt", "x");

  CProbeConfigurationManager loaded;
  // The built-ins come before the files, so the title T4 is already taken when T4.probe_t4 is read
  // and the file becomes "T4 [2]".
  for (const ProbeTypeRow& row : kBuiltInProbeTypes) loaded.AddConfiguration(MakeBuiltIn(row));
  loaded.SetConfigurationFolder(folder);
  loaded.LoadFromFile(folder + "probeconfig.cfg");
  loaded.LoadAll();
  EXPECT_EQ(loaded.GetDefaultElementName(), "XSV-02");
  // Two saved configurations and two copies make four; notes.txt and probeconfig.cfg give no
  // element.
  EXPECT_EQ(loaded.GetElementCount(), 4u);
  auto names = [&] {
    Names all;
    for (auto it = loaded.BeginConst(); it != loaded.EndConst(); ++it) all.push_back((*it)->GetName());
    return all;
  }();
  // Sorted so that the comparison does not depend on the order in which the files were loaded.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{"Bay survey", "Bay survey [2]", "T4 [2]", "T5/20 copy"}));
  auto reloaded = loaded.FindByName("T5/20 copy");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetTypeName(), "XCTD-01 TSK");
  EXPECT_TRUE(loaded.FindByName("T4 [2]")->IsTerminationDisabled());  // settings read from the file
  EXPECT_EQ(loaded.FindByName("T4"), loaded.FindBuiltInByName("T4"));
}

TEST_F(ProbeConfigurationManager, FileFiltersOfEveryBuiltIn) {
  MetFileIO::CFileFilter filter;
  manager.AddFileFilters(filter);
  ASSERT_EQ(filter.Elements().size(), kBuiltInProbeTypes.size());
  // The filters show the type name, "XBT T-4", and not the configuration name T4, and they follow
  // the order of the table.
  EXPECT_EQ(filter.Elements()[0].GetDescription(), "XBT T-4");
  EXPECT_EQ(filter.Elements()[21].GetDescription(), "AXCTD-01 TSK Air-launched");
}

}  // namespace

// ---- The application's probe configurations over start-up and shut-down

namespace {

class CApplicationWithBuiltIns : public CVerudUvizezApplicationSurface {
 public:
  using CVerudUvizezApplicationSurface::CVerudUvizezApplicationSurface;
  // Supplies the built-ins during start-up, before the user's files are loaded, so that the clash
  // of titles can be seen there too.
  void CreateBuiltInProbeConfigurations() override {
    for (const ProbeTypeRow& row : kBuiltInProbeTypes)
      GetProbeConfigurationManager()->AddConfiguration(MakeBuiltIn(row));
  }
};

// The application refers to the navigator and the environment, so they are declared before it:
// they are constructed first and destroyed last.
struct AppRun {
  CSystemNavigator navigator;
  CScriptedDisplayEnvironment environment;
  CApplicationWithBuiltIns application{navigator, environment};
};

TEST(ApplicationProbeConfigurations, UserConfigurationsAndTheDefaultSurviveARestart) {
  const std::string documents = pelagon_test::MakeTempDir("docs");
  // The variable is set before the folder is asked for and before the first start, so that both
  // work in this test's temporary directory. The last argument replaces a value that is already
  // set.
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  SetProgramTitle("Pelagon");
  const std::string folder = GetConfigFolder() + "probeconfig/";
  {
    // The inner block ends the first application completely before the second starts, so whatever
    // the second one knows comes from the files.
    AppRun run;
    run.application.Startup();
    EXPECT_TRUE(fs::is_directory(folder));
    std::list<std::string> names;
    run.application.GetProbeConfigurationNames(names);
    ASSERT_EQ(names.size(), kBuiltInProbeTypes.size());
    CProbeConfigurationManager& manager = *run.application.GetProbeConfigurationManager();
    auto bay = manager.NewElement(Row("T4").probeTypeId);
    bay->SetName("Bay survey");
    manager.AddElement(bay);
    bay->SetCustomTerminalDepth(1200.0);  // a change in the dialog reaches the file at shut-down
    run.application.SetDefaultProbeConfigurationName("T7");
    run.application.SetDefaultProbeConfigurationName("Nothing");  // no such configuration: nothing changes
    std::string defaultName;
    run.application.GetDefaultProbeConfigurationName(defaultName);
    EXPECT_EQ(defaultName, "T7");
    // Shutdown writes the files. The change to the terminal depth above was made after the
    // configuration was added and reaches the disk here.
    run.application.Shutdown();
  }
  EXPECT_TRUE(fs::exists(folder + "Bay survey.probe_t4"));
  EXPECT_TRUE(fs::exists(folder + "probeconfig.cfg"));
  EXPECT_FALSE(fs::exists(folder + "T7.probe_t7"));  // built-ins get no files

  AppRun second;
  second.application.Startup();
  std::list<std::string> names;
  second.application.GetProbeConfigurationNames(names);
  ASSERT_EQ(names.size(), kBuiltInProbeTypes.size() + 1);
  EXPECT_EQ(names.front(), "Bay survey");
  std::string defaultName;
  second.application.GetDefaultProbeConfigurationName(defaultName);
  // The default may be a built-in: T7 has no file of its own, and its name still comes back on the
  // next start.
  EXPECT_EQ(defaultName, "T7");
  auto bay = second.application.GetProbeConfigurationManager()->FindByName("Bay survey");
  ASSERT_NE(bay, nullptr);
  EXPECT_EQ(bay->GetTerminalDepth(), 1200.0);
  // Loading the saved files again must not bring up any message.
  EXPECT_TRUE(second.environment.messages.empty());
  unsetenv("XDG_DOCUMENTS_DIR");
}

// A file whose title is taken loads under a numbered name; from then on it is kept under that name only, so
// later starts neither load it twice nor number it again.
TEST(ApplicationProbeConfigurations, AFileLoadedUnderANumberedNameLoadsOnceOnEveryStart) {
  const struct {
    const char* what;
    const char* copiedTo;  // a copy of "Bay survey.probe_t4" that another program left
    Names names;           // the user configurations from the second start on
    // These names are sorted, like the list they are compared with. The copy is expected under its
    // numbered name, and the name it was copied to is no longer there.
    Names files;
  } cases[] = {
      {"a built-in's title", "T4.probe_t4", {"Bay survey", "T4 [2]"},
       {"Bay survey.probe_t4", "T4 [2].probe_t4", "probeconfig.cfg"}},
      {"one title for two probe types", "Bay survey.probe_t6", {"Bay survey", "Bay survey [2]"},
       {"Bay survey [2].probe_t6", "Bay survey.probe_t4", "probeconfig.cfg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string documents = pelagon_test::MakeTempDir("docs");
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    SetProgramTitle("Pelagon");
    const std::string folder = GetConfigFolder() + "probeconfig/";
    {
      AppRun run;
      run.application.Startup();
      CProbeConfigurationManager& manager = *run.application.GetProbeConfigurationManager();
      auto bay = manager.NewElement(Row("T4").probeTypeId);
      bay->SetName("Bay survey");
      manager.AddElement(bay);
      run.application.Shutdown();
    }
    // The copy is made while no application is running, so the next start is the first to see it.
    fs::copy_file(folder + "Bay survey.probe_t4", folder + c.copiedTo);
    // Start 2 meets the copy and numbers it. Starts 3 and 4 must find the same names and files
    // again, with no "[3]" and no second copy.
    for (int start = 2; start <= 4; ++start) {
      SCOPED_TRACE(start);
      AppRun run;
      run.application.Startup();
      CProbeConfigurationManager& manager = *run.application.GetProbeConfigurationManager();
      Names names;
      for (auto it = manager.BeginConst(); it != manager.EndConst(); ++it) names.push_back((*it)->GetName());
      EXPECT_EQ(names, c.names);
      run.application.Shutdown();
      // The folder is listed after Shutdown, because only then have the files taken the names the
      // next start will find.
      Names files;
      for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename().string());
      std::sort(files.begin(), files.end());
      EXPECT_EQ(files, c.files);
    }
    // The variable belongs to the whole process, so it is removed before the next case or test.
    unsetenv("XDG_DOCUMENTS_DIR");
  }
}

}  // namespace
