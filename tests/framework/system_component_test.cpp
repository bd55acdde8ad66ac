#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "framework/framework_fakes.h"
#include "framework/screen_registry.h"
#include "support/test_home.h"

namespace {

using Names = std::vector<std::string>;

std::shared_ptr<CTestElement> Make(const std::string& name, int value = 0) {
  auto e = std::make_shared<CTestElement>(name);
  e->value = value;
  return e;
}

class SystemComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = pelagon_test::MakeTempDir("config") + "/";
    manager.SetConfigurationFolder(folder);
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(folder + file); }
  std::string folder;
  ScriptedUser user;
  CTestManager manager;
};

TEST_F(SystemComponent, AddGivesUniqueNamesInByteOrderAndTheFirstBecomesDefault) {
  for (const char* name : {"beta", "Alpha", "alpha", "Beta"}) manager.AddElement(Make(name));
  EXPECT_EQ(manager.Names(), (Names{"Alpha", "Beta", "alpha", "beta"}));
  EXPECT_EQ(manager.GetDefaultElementName(), "beta");

  CTestManager m;
  m.AddElement(Make("Display"));
  m.AddElement(Make("Display [2]"));
  EXPECT_EQ(m.AddElement(Make("Display"))->GetName(), "Display [3]");
  EXPECT_EQ(m.AddElement(Make("Display [2]"))->GetName(), "Display [2] [2]");
  EXPECT_EQ(m.AddElement(Make(""))->GetName(), "Test Element");
  EXPECT_EQ(m.AddElement(Make(""))->GetName(), "Test Element [2]");
  EXPECT_EQ(m.AddElement(nullptr), nullptr);

  CTestManager sorted;
  for (const char* name : {"B", "a", "A", "Temp 2", "Temp", "Temperature"}) sorted.AddElement(Make(name));
  EXPECT_EQ(sorted.Names(), (Names{"A", "B", "Temp", "Temp 2", "Temperature", "a"}));
  EXPECT_EQ(sorted.Order(), (Names{"B", "a", "A", "Temp 2", "Temp", "Temperature"}));
}

TEST_F(SystemComponent, LookupsCompareNamesByteForByte) {
  auto graph = manager.AddElement(Make("Graph"));
  EXPECT_EQ(manager.FindByName("Graph"), graph);
  for (const char* other : {"graph", "Graph ", " Graph", ""}) EXPECT_EQ(manager.FindByName(other), nullptr) << other;
  EXPECT_EQ(manager.FindById(graph->GetId()), graph);
  CTestElement stranger("Graph");
  EXPECT_EQ(manager.FindById(stranger.GetId()), nullptr);
  EXPECT_EQ(manager.GetElementId("Graph"), graph->GetId());
  EXPECT_EQ(manager.GetElementId("none"), 0);
}

TEST_F(SystemComponent, ElementFilePaths) {
  manager.AddElement(Make("Model 2.5"));
  manager.AddElement(Make("T5/20"));
  EXPECT_EQ(manager.GetElementFilePath("Model 2.5"), folder + "Model 2.5.testelem");
  EXPECT_EQ(manager.GetElementFilePath("none"), "");
  EXPECT_EQ(manager.GetElementFilePath(std::shared_ptr<CTestElement>()), "");
  // A name the system gives itself stays inside the folder.
  const std::string path = manager.GetElementFilePath("T5/20");
  EXPECT_EQ(path.rfind(folder, 0), 0u);
  EXPECT_EQ(path.find('/', folder.size()), std::string::npos);
}

// The whole configuration: element files and the manager's own file, read back into a fresh manager.
TEST_F(SystemComponent, SavedManagerLoadsBackEqual) {
  manager.SetName("Tests");
  manager.AddElement(Make("Gamma", 3));
  manager.AddElement(Make("Alpha", 1));
  manager.AddElement(Make("Beta", 2));
  manager.AddElement(Make("T5/20", 5));
  ASSERT_TRUE(manager.SetDefaultElementName("Beta"));
  ASSERT_TRUE(manager.MoveUp("Beta"));  // order: Gamma, Beta, Alpha, T5/20
  manager.SaveAll();
  ASSERT_TRUE(WriteSystemElementFile(manager, folder + "tests.cfg"));
  WriteFileBytes(folder + "notes.txt", "not an element");

  // One element file, byte for byte.
  const std::string alpha = Record("SYSELMNTNM", "Alpha") + Record("SYSELMNTID", std::string(1, '\0')) +
                            Record("SYSELMNTXP", Int32(-1)) + Record("SYSELMNTYP", Int32(-1)) +
                            Record("SYSELMNTDW", Int32(-1)) + Record("SYSELMNTDH", Int32(-1)) +
                            Record("TESTVALUE_", Int32(1));
  EXPECT_EQ(ReadFileBytes(folder + "Alpha.testelem"), alpha);

  CTestManager loaded;
  loaded.SetConfigurationFolder(folder);
  loaded.LoadFromFile(folder + "tests.cfg");
  loaded.LoadAll();
  EXPECT_EQ(loaded.GetName(), "Tests");
  EXPECT_EQ(loaded.Names(), manager.Names());
  EXPECT_EQ(loaded.Order(), (Names{"Gamma", "Beta", "Alpha", "T5/20"}));
  EXPECT_EQ(loaded.GetDefaultElementName(), "Beta");
  EXPECT_EQ(loaded.GetDefaultElement(), loaded.FindByName("Beta"));
  for (const auto& name : manager.Names()) EXPECT_EQ(loaded.FindByName(name)->value, manager.FindByName(name)->value);
  EXPECT_EQ(loaded.GetConfigurationFolder(), folder);

  // An element whose file has gone leaves the stored order, so that a move goes past a shown element.
  std::filesystem::remove(folder + "Beta.testelem");
  CTestManager without;
  without.SetConfigurationFolder(folder);
  without.LoadFromFile(folder + "tests.cfg");
  without.LoadAll();
  EXPECT_EQ(without.Order(), (Names{"Gamma", "Alpha", "T5/20"}));
  ASSERT_TRUE(without.MoveUp("Alpha"));
  EXPECT_EQ(without.Order(), (Names{"Alpha", "Gamma", "T5/20"}));
}

TEST_F(SystemComponent, ManagerSettingsWithEmptyDefault) {
  std::ostringstream out(std::ios::binary);
  manager.WriteTo(out);
  EXPECT_NE(out.str().find(Record("SYSEMANDEF", "")), std::string::npos);
  EXPECT_EQ(out.str().find("DSPLYORDER"), std::string::npos);
}

TEST_F(SystemComponent, LoadingPassesOverForeignAndUnreadableFilesAndNeverOverwritesThem) {
  WriteFileBytes(folder + "Broken.testelem", "garbage without records");
  WriteFileBytes(folder + "Other.cfg", Record("SYSELMNTNM", "Other"));
  {
    CTestElement stored("Stored name");
    stored.value = 7;
    WriteSystemElementFile(stored, folder + "Temperature.testelem");
  }
  std::filesystem::create_directory(folder + "sub.testelem");
  manager.LoadAll();
  EXPECT_EQ(manager.Names(), (Names{"Temperature"}));  // named after its file
  EXPECT_EQ(manager.FindByName("Temperature")->value, 7);
  manager.SaveAll();
  EXPECT_EQ(ReadFileBytes(folder + "Broken.testelem"), "garbage without records");

  CTestManager none;
  none.SetConfigurationFolder(folder + "missing/");
  none.LoadAll();
  EXPECT_EQ(none.GetElementCount(), 0u);
}

TEST_F(SystemComponent, ConfigurationFolder) {
  const std::string before = manager.GetConfigurationFolder();
  EXPECT_EQ(manager.SetConfigurationFolder(folder + "missing/"), before);
  EXPECT_EQ(manager.SetConfigurationFolder(""), before);
  std::string noSlash = folder.substr(0, folder.size() - 1);
  EXPECT_EQ(manager.SetConfigurationFolder(noSlash), noSlash);
  user.folder = "";
  EXPECT_EQ(manager.ChooseConfigurationFolder(), noSlash);
  user.folder = folder;
  EXPECT_EQ(manager.ChooseConfigurationFolder(), folder);
  user.folder = "";
  EXPECT_EQ(manager.ChooseConfigurationFolder(), folder);
  // The dialog opens on the folder in use each time.
  EXPECT_EQ(user.startFolders, (Names{noSlash, noSlash, folder}));
}

TEST_F(SystemComponent, RenameMovesTheFileAndTheDefaultFollows) {
  manager.AddElement(Make("Temp"));
  manager.AddElement(Make("Graph"));
  manager.SaveAll();
  ASSERT_EQ(manager.GetDefaultElementName(), "Temp");

  EXPECT_TRUE(manager.RenameElement("Temp", "Temp"));
  EXPECT_FALSE(manager.RenameElement("Temp", "Graph"));
  EXPECT_FALSE(manager.RenameElement("Temp", ""));
  EXPECT_FALSE(manager.RenameElement("", "X"));
  EXPECT_FALSE(manager.RenameElement("none", "X"));

  EXPECT_TRUE(manager.RenameElement("Temp", "Abc"));
  EXPECT_FALSE(Exists("Temp.testelem"));
  EXPECT_TRUE(Exists("Abc.testelem"));
  EXPECT_EQ(manager.GetDefaultElementName(), "Abc");
  EXPECT_EQ(manager.Names(), (Names{"Abc", "Graph"}));
  EXPECT_EQ(manager.Order(), (Names{"Abc", "Graph"}));  // keeps its place
}

TEST_F(SystemComponent, FailedWriteKeepsTheOldNameAndFile) {
  manager.AddElement(Make("Temp"));
  manager.SaveAll();
  const std::string tooLong(300, 'x');  // longer than any file name may be, even for root
  EXPECT_FALSE(manager.RenameElement("Temp", tooLong));
  EXPECT_EQ(manager.Names(), (Names{"Temp"}));
  EXPECT_TRUE(Exists("Temp.testelem"));
  EXPECT_EQ(manager.GetDefaultElementName(), "Temp");
  EXPECT_EQ(user.messages, (Names{"The settings of " + tooLong + " could not be saved to their file."}));
}

// Every element file that cannot be written is reported by name, whichever operation wrote it; the files
// that could be written are.
TEST_F(SystemComponent, FailedElementFileWritesAreReported) {
  manager.AddElement(Make("Kept", 1));
  manager.AddElement(Make("Lost", 2));
  manager.SaveAll();
  ASSERT_TRUE(user.messages.empty());
  // The file's place taken by a folder: that one file cannot be written (also for root).
  std::filesystem::remove(folder + "Lost.testelem");
  std::filesystem::create_directory(folder + "Lost.testelem");
  manager.SaveAll();
  manager.SaveElementByName("Lost");
  manager.SaveElement("Kept", folder + "missing/Kept.testelem");
  EXPECT_EQ(user.messages, (Names{"The settings of Lost could not be saved to their file.",
                                  "The settings of Lost could not be saved to their file.",
                                  "The settings of Kept could not be saved to their file."}));
  EXPECT_TRUE(Exists("Kept.testelem"));
}

// An element whose writing fails half-way through a save leaves its previous file whole.
TEST_F(SystemComponent, ASaveInterruptedHalfWayLeavesTheOldFileWhole) {
  class CFailingElement : public CTestElement {
   public:
    using CTestElement::CTestElement;
    void WriteTo(std::ostream& stream) override {
      CSystemElement::WriteTo(stream);  // the first half of its records...
      if (failHalfWay) throw std::runtime_error("power cut");
      MetFileIO::WriteElement<int>(stream, value, "TESTVALUE_");
    }
    bool failHalfWay = false;
  };
  auto element = std::make_shared<CFailingElement>("Sequence");
  element->value = 41;
  manager.AddElement(element);
  manager.SaveAll();
  const std::string before = ReadFileBytes(folder + "Sequence.testelem");
  ASSERT_NE(before.find("TESTVALUE_"), std::string::npos);

  element->value = 42;
  element->failHalfWay = true;
  EXPECT_THROW(manager.SaveAll(), std::runtime_error);
  EXPECT_EQ(ReadFileBytes(folder + "Sequence.testelem"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  CTestElement loaded;
  loaded.LoadFromFile(folder + "Sequence.testelem");
  EXPECT_EQ(loaded.value, 41);
}

TEST_F(SystemComponent, RenameToDefaultName) {
  manager.AddElement(Make("Test Element"));
  manager.AddElement(Make("Upper"));
  manager.SaveAll();
  auto upper = manager.RenameToDefaultName("Upper");
  EXPECT_EQ(upper->GetName(), "Test Element [2]");
  EXPECT_FALSE(Exists("Upper.testelem"));
  EXPECT_TRUE(Exists("Test Element [2].testelem"));
  EXPECT_EQ(manager.Order(), (Names{"Test Element", "Test Element [2]"}));
  // Already carrying its numbered default name: nothing changes.
  EXPECT_EQ(manager.RenameToDefaultName("Test Element [2]"), upper);
  EXPECT_EQ(upper->GetName(), "Test Element [2]");
  EXPECT_EQ(manager.RenameToDefaultName("none"), nullptr);
}

TEST_F(SystemComponent, RenameInteractive) {
  manager.AddElement(Make("Graph"));
  manager.AddElement(Make("Other"));
  // Cancel (the box gives the current name back), and an empty entry: nothing.
  EXPECT_EQ(manager.RenameInteractive("Graph"), nullptr);
  user.typed = {""};
  EXPECT_EQ(manager.RenameInteractive("Graph"), nullptr);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(user.inputs.front(), "Rename|Please enter a name.|Graph");

  // A name with "\", "/" or ":" ends the dialog without a message, renaming nothing.
  for (const char* entry : {"a\\b", "a/b", "c:"}) {
    user.typed = {entry, "unused"};
    EXPECT_EQ(manager.RenameInteractive("Graph"), nullptr) << entry;
    EXPECT_EQ(user.typed.size(), 1u) << entry << ": asked once";
  }
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(manager.Names(), (Names{"Graph", "Other"}));

  // A taken name, then one too long for a file name, then a free one.
  user.typed = {"Other", std::string(300, 'x'), "graph"};
  auto renamed = manager.RenameInteractive("Graph");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->GetName(), "graph");
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0], "That name already exists. Please enter a new name.");
  EXPECT_EQ(user.messages[1], "That name is too long to be used as a file name. Please enter a shorter name.");
  EXPECT_EQ(user.inputs.back(), "Rename|Please enter a name.|Graph");  // preset with the old name again

  // Dots and control bytes are escaped in the file's name: such a name is an element like any other.
  user.messages.clear();
  user.typed = {".."};
  renamed = manager.RenameInteractive("graph");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->GetName(), "..");
  EXPECT_TRUE(user.messages.empty());
  user.typed = {"graph"};
  ASSERT_NE(manager.RenameInteractive(".."), nullptr);

  EXPECT_EQ(manager.RenameInteractive("none"), nullptr);
}

// A manager without element files (the data sets) renames without touching the folder: a file under the old
// name is someone else's.
TEST_F(SystemComponent, RenameWithoutElementFilesLeavesTheFolderAlone) {
  manager.usesElementFiles = false;
  manager.AddElement(Make("Graph"));
  std::ofstream(folder + "Graph.testelem") << "another's";
  user.typed = {"Plot"};
  ASSERT_NE(manager.RenameInteractive("Graph"), nullptr);
  EXPECT_EQ(manager.Names(), (Names{"Plot"}));
  EXPECT_TRUE(Exists("Graph.testelem"));
  EXPECT_FALSE(Exists("Plot.testelem"));

  // Removing it with its file leaves a file of that name alone too: the manager has none of its own.
  std::ofstream(folder + "Plot.testelem") << "another's";
  EXPECT_TRUE(manager.RemoveWithFile("Plot"));
  EXPECT_TRUE(manager.Names().empty());
  EXPECT_TRUE(Exists("Plot.testelem"));
}

class NewElementDialog : public CNewElementDialog {
 public:
  struct Script {
    std::vector<std::pair<bool, std::string>> runs;  // OK?, typed name
    std::vector<std::string> types;
    int shown = 0;
  };
  explicit NewElementDialog(Script& s) : s(s) {}
  void AddType(const std::string& name, int kindId) override {
    s.types.push_back(name);
    kind = kindId;
  }
  bool Execute() override {
    auto [ok, name] = s.runs.at(s.shown++);
    typed = name;
    return ok;
  }
  std::string GetName() const override { return typed; }
  int GetSelectedType() const override { return kind; }
  Script& s;
  std::string typed;
  int kind = kNoSelectedType;
};

TEST_F(SystemComponent, NewElementInteractive) {
  NewElementDialog::Script script;
  CScreenRegistry::SetNewElementDialogFactory([&script] { return std::make_unique<NewElementDialog>(script); });
  manager.AddElement(Make("Taken"));

  // The longest name taken: 200 bytes of file name (a byte from 0x80 takes two of them).
  const std::string longest(200, 'y');
  const std::string tooLong = std::string(199, 'y') + "\xE9";
  script.runs = {{true, ""}, {true, "Taken"}, {true, "x:y"}, {true, std::string(300, 'x')}, {true, tooLong},
                 {true, longest}};
  auto created = manager.NewElementInteractive();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), longest);
  EXPECT_TRUE(Exists(longest + ".testelem"));
  ASSERT_EQ(user.messages.size(), 5u);
  EXPECT_EQ(user.messages[0], "Please enter a name.");
  EXPECT_EQ(user.messages[1], "That name already exists. Please enter a new name.");
  EXPECT_EQ(user.messages[3], "That name is too long to be used as a file name. Please enter a shorter name.");
  EXPECT_EQ(user.messages[4], user.messages[3]);

  script = {};
  user.messages.clear();
  script.runs = {{true, "  "}};
  created = manager.NewElementInteractive();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), "  ");  // blanks only are a name
  EXPECT_TRUE(Exists("  .testelem"));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(script.types, (Names{"Test Element"}));

  // A file that cannot be written at creation is not checked: the element is added all the same, and the
  // save that follows writes it again and says so.
  std::filesystem::create_directory(folder + "Blocked.testelem");
  script = {};
  script.runs = {{true, "Blocked"}};
  created = manager.NewElementInteractive();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), "Blocked");
  EXPECT_TRUE(user.messages.empty());
  manager.SaveAll();
  EXPECT_EQ(user.messages, (Names{"The settings of Blocked could not be saved to their file."}));
  std::filesystem::remove(folder + "Blocked.testelem");
  user.messages.clear();

  script = {};
  script.runs = {{false, "Cancelled"}};
  EXPECT_EQ(manager.NewElementInteractive(), nullptr);
  EXPECT_FALSE(Exists("Cancelled.testelem"));

  // No kinds: the dialog's value for no selection reaches NewElement, which creates nothing.
  manager.offerKinds = false;
  script = {};
  script.runs = {{true, "Fresh"}};
  EXPECT_EQ(manager.NewElementInteractive(), nullptr);
  EXPECT_EQ(manager.lastKind, kNoSelectedType);
  CScreenRegistry::Clear();
}

TEST_F(SystemComponent, RemovalGrid) {
  for (const char* name : {"Temp", "temp", "Keep", "Quiet"}) manager.AddElement(Make(name));
  manager.SaveAll();
  ASSERT_EQ(manager.GetDefaultElementName(), "Temp");

  user.yes = false;
  EXPECT_FALSE(manager.RemoveInteractive("Temp"));
  EXPECT_EQ(user.questions.back(), "Remove Temp?");
  user.yes = true;
  EXPECT_TRUE(manager.RemoveInteractive("Temp"));
  EXPECT_FALSE(Exists("Temp.testelem"));
  EXPECT_TRUE(manager.NameExists("temp"));
  EXPECT_EQ(manager.GetDefaultElementName(), "");

  EXPECT_TRUE(manager.RemoveInteractiveKeepFile("Keep"));
  EXPECT_TRUE(Exists("Keep.testelem"));

  EXPECT_FALSE(manager.RemoveInteractiveById(-5));
  EXPECT_EQ(user.questions.back(), "Remove ?");
  EXPECT_FALSE(manager.RemoveWithFile("none"));
  EXPECT_FALSE(manager.RemoveById(-5));

  // By id the default name stays, and an element of that name is the default again.
  ASSERT_TRUE(manager.SetDefaultElementName("Quiet"));
  EXPECT_TRUE(manager.RemoveById(manager.GetElementId("Quiet")));
  EXPECT_TRUE(Exists("Quiet.testelem"));
  EXPECT_EQ(manager.GetDefaultElementName(), "Quiet");
  EXPECT_EQ(manager.GetDefaultElement(), nullptr);
  manager.AddElement(Make("Quiet"));
  EXPECT_EQ(manager.GetDefaultElement(), manager.FindByName("Quiet"));
  EXPECT_EQ(manager.Order(), (Names{"temp", "Quiet"}));
}

TEST_F(SystemComponent, DefaultElementNamesAndConfigure) {
  EXPECT_FALSE(manager.SetDefaultElementName("none"));
  manager.AddElement(Make("Alpha"));
  manager.AddElement(Make("Beta"));
  EXPECT_FALSE(manager.SetDefaultElementName("none"));
  EXPECT_EQ(manager.GetDefaultElementName(), "Alpha");
  std::list<std::string> names{"X"};
  manager.GetElementNames(names);
  EXPECT_EQ(names, (std::list<std::string>{"X", "Alpha", "Beta"}));
  EXPECT_TRUE(manager.ConfigureElement("Beta"));
  EXPECT_EQ(manager.FindByName("Beta")->configured, 1);
  EXPECT_FALSE(manager.ConfigureElement("none"));
  EXPECT_EQ(manager.GetCaption(), manager.GetName());
}

TEST_F(SystemComponent, DisplayOrderFromTheSettingsFile) {
  for (const char* name : {"A", "B", "C"}) manager.AddElement(Make(name));
  CTestManager m;
  for (const char* name : {"A", "B", "C"}) m.AddElement(Make(name));
  // A manager that already holds its elements reads its order; entries naming no element go.
  CTestManager reader;
  for (const char* name : {"A", "B", "C"}) {
    auto e = Make(name);
    reader.CSystemComponent<CTestElement>::AddElement(e);
  }
  std::istringstream in(Record("DSPLYORDER", "C") + Record("DSPLYORDER", "X") + Record("DSPLYORDER", "A") +
                            Record("DSPLYORDER", "C"),
                        std::ios::binary);
  reader.ReadFrom(in);
  EXPECT_EQ(reader.Order(), (Names{"C", "A", "B"}));
  EXPECT_EQ(reader.GetDisplayIndex("A"), 1);
  EXPECT_EQ(reader.GetDisplayIndex("X"), -1);

  EXPECT_FALSE(m.MoveUp("A"));
  EXPECT_TRUE(m.MoveDown("C"));
  EXPECT_EQ(m.Order(), (Names{"A", "B", "C"}));
  EXPECT_FALSE(m.MoveDown("X"));
  EXPECT_TRUE(m.MoveDown("A"));
  EXPECT_EQ(m.Order(), (Names{"B", "A", "C"}));
}

// At start-up the settings are read before the element files are loaded: the stored order waits for its
// elements, and the elements it does not name follow it.
TEST_F(SystemComponent, AStoredOrderReadBeforeTheElementsComeIsKeptForThem) {
  CTestManager starting;
  std::istringstream in(Record("DSPLYORDER", "C") + Record("DSPLYORDER", "A") + Record("DSPLYORDER", "C"),
                        std::ios::binary);
  starting.ReadFrom(in);
  EXPECT_EQ(starting.Order(), (Names{"C", "A"}));
  for (const char* name : {"A", "B", "C"}) starting.AddElement(Make(name));
  EXPECT_EQ(starting.Order(), (Names{"C", "A", "B"}));
  EXPECT_EQ(starting.GetDisplayIndex("B"), 2);
}

}  // namespace

namespace {

// Two accepted files with one title: the second becomes "Temp [2]" and, once saved under that name, its
// old file goes, so that it does not come back as a third element at the next start.
class CTwoKindManager : public CTestManager {
 public:
  std::shared_ptr<CTestElement> NewElementFromFile(std::string path) override {
    if (path.size() > 10 && path.compare(path.size() - 10, 10, ".testelem2") == 0) {
      return std::make_shared<CSecondKind>();
    }
    return CTestManager::NewElementFromFile(path);
  }
  class CSecondKind : public CTestElement {
   public:
    std::string GetFileExtension() override { return ".testelem2"; }
  };
};

TEST(SystemComponentDuplicates, ATitleTakenTwiceDoesNotMultiply) {
  const std::string folder = pelagon_test::MakeTempDir("dups") + "/";
  {
    CTestElement a("Temp");
    WriteSystemElementFile(a, folder + "Temp.testelem");
    CTwoKindManager::CSecondKind b;
    b.SetName("Temp");
    WriteSystemElementFile(b, folder + "Temp.testelem2");
  }
  for (int run = 0; run < 3; ++run) {
    CTwoKindManager manager;
    manager.SetConfigurationFolder(folder);
    manager.LoadAll();
    EXPECT_EQ(manager.Names(), (Names{"Temp", "Temp [2]"})) << "run " << run;
    manager.SaveAll();
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files.size(), 2u);
}

}  // namespace
