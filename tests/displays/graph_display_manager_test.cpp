/*
 * Checks that displays survive being written and read, both one graph through a memory stream and
 * a whole manager through files, and that a graph follows the data sets that come and go. The
 * round trips compare bytes: a display is written, read into a fresh object and written again, and
 * the two outputs must match. Data set news reaches the graph through CTestDataSetManager, whose
 * Add and Remove call its handlers directly. The file tests work in a folder of their own that the
 * fixture creates and deletes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataset/artifacts_data_id.h"
#include "displays/display_manager.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/paths.h"
#include "support/record_bytes.h"

namespace {

namespace DataId = VerudUvizez::DataId;

// Gives the element's stored form in memory, so two elements can be compared without naming their
// fields.
std::string Bytes(CSystemElement& element) {
  std::ostringstream out(std::ios::binary);
  element.WriteTo(out);
  return out.str();
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(GraphGeneratorDisplay, WrittenDisplayReadsBackByteForByte) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay written(&manager, &factory);
  written.SetName("Ocean 1");
  written.SetCursorMode(1);
  written.SetHighlightMode(0);
  written.SetBackgroundColor(0x112233);
  written.SetGutterColor(clBtnFace);
  auto first = written.NewProfile();
  first->GetConfiguration().SetVerticalData(DataId::Depth);
  auto second = written.NewProfile();
  // The two profiles are changed in different settings, so mixing them up or swapping their order
  // would change the bytes.
  second->GetConfiguration().SetHorizontalAxisPosition(CProfileConfiguration::hapTop1Right);
  second->GetConfiguration().GetFlightColors().SetLightPalette();
  const std::string bytes = Bytes(written);

  CGraphGeneratorDisplay read(&manager, &factory);
  read.NewProfile();  // replaced by the file's
  std::istringstream in(bytes);
  read.ReadFrom(in);
  // Comparing the second output with the first covers every field that is written, but not one
  // that is never written; the getters below check a few values directly.
  EXPECT_EQ(Bytes(read), bytes);
  EXPECT_EQ(read.GetProfileCount(), 2u);
  EXPECT_EQ((*read.ProfilesBegin())->GetConfiguration().GetName(), "Profile 1");
  EXPECT_EQ(read.GetGutterColor(), clBtnFace);
}

TEST(GraphGeneratorDisplay, ProfilesByNameAndStoredModes) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display(&manager, &factory);
  EXPECT_EQ(display.NewProfile()->GetConfiguration().GetName(), "Profile 1");
  display.NewProfile();
  display.NewProfile();
  EXPECT_TRUE(display.RemoveProfile("Profile 2"));
  EXPECT_FALSE(display.RemoveProfile("Profile 2"));
  // The lowest free number is used again: with Profile 1 and Profile 3 left, the new one becomes
  // Profile 2 and not Profile 4.
  EXPECT_EQ(display.NewProfile()->GetConfiguration().GetName(), "Profile 2");
  display.AddProfile(nullptr);
  // Three made, one removed, one made again: the null profile must not have been added.
  EXPECT_EQ(display.GetProfileCount(), 3u);

  // Two records of one name load as one profile, the later; a mode out of range is kept as stored; a
  // missing colour keeps the one held before.
  CProfile named(&factory);
  named.GetConfiguration().SetName("Same");
  std::ostringstream profileBytes;
  named.WriteTo(profileBytes);
  CProfile other(&factory);
  other.GetConfiguration().SetName("Same");
  // The only setting that differs between the two records, so it shows below which of them was
  // kept.
  other.GetConfiguration().SetDisplay(false);
  std::ostringstream otherBytes;
  other.WriteTo(otherBytes);
  // Built by hand without any colour record, which is why the background is still white after
  // reading.
  std::istringstream file(Record("SYSELMNTNM", "G") + Record("SC_C_MODE_", Le32(7)) +
                          Record("SC_PCONFIG", profileBytes.str()) + Record("SC_PCONFIG", otherBytes.str()));
  display.ReadFrom(file);
  ASSERT_EQ(display.GetProfileCount(), 1u);
  EXPECT_FALSE((*display.ProfilesBegin())->GetConfiguration().GetDisplay());
  EXPECT_EQ(display.GetCursorMode(), 7u);
  EXPECT_EQ(display.GetBackgroundColor(), clWhite);
  display.SetCursorMode(7);
  // Unlike reading, the setter refuses a mode out of range: 4 leaves the 7 that came from the
  // file.
  display.SetCursorMode(4);
  EXPECT_EQ(display.GetCursorMode(), 7u);
}

TEST(Display, CurrentDataSetFollowsTheManager) {
  CVerudUvizezGraphGeneratorFactory factory;
  CTestDataSetManager manager;
  CGraphGeneratorDisplay display(&manager, &factory);
  display.NewProfile();
  display.NewProfile();
  // Declared after the display and so destroyed before it; all three are removed from the manager
  // by the end of the test.
  CTableDataSet a("A"), b("B"), c("C");
  manager.Add(&a);
  // With no current data set, the first one added becomes current; the two added after it do not
  // take over.
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());
  manager.Add(&b);
  manager.Add(&c);
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());
  // Every profile knows every data set, each with its own colour entry.
  for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it)
    EXPECT_EQ((*it)->GetDataSetColor(c.GetId()), 0x808000);
  // Makes the middle set current, so that its removal forces the display to choose another.
  display.SetCurrentDataSet(b.GetId());
  manager.Remove(&b);
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());  // the first other one, not the neighbour
  for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it)
    EXPECT_EQ((*it)->FindEntry(b.GetId()), (*it)->EntriesEnd());
  // Removing a set that is not current leaves the choice alone.
  manager.Remove(&c);
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());
  manager.Remove(&a);
  EXPECT_EQ(display.GetCurrentDataSet(), -1);
  // The setter takes an id that no data set has; the caption is then empty.
  display.SetCurrentDataSet(12345);
  EXPECT_EQ(display.GetCurrentDataSet(), 12345);
  EXPECT_EQ(display.GetCaption(), "");
}

// Gives each test an empty folder and deletes it afterwards, so files from one test cannot be
// loaded by another.
class DisplayManagerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. The
    // slash at the end is needed because the tests append file names directly.
    folder = (std::filesystem::temp_directory_path() / ("pelagon_displays_" + std::to_string(::getpid()))).string() + "/";
    // Clears what a run with the same process id may have left if it ended before TearDown.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(DisplayManagerFiles, DisplaysAreSavedAndLoadedByteForByte) {
  CTestDataSetManager dataSets;
  // Maps file name to content. The map sorts by name, so the order in which the directory is
  // listed does not matter.
  std::map<std::string, std::string> first;
  {
    // The inner scope destroys the first manager and its displays before the second one loads, so
    // what that one holds can come only from the files.
    CSystemNavigator navigator;
    CVerudUvizezDisplayFactory factory(&dataSets);
    CDisplayManager manager(&navigator, &factory);
    manager.SetName("Displays");
    manager.SetConfigurationFolder(folder);
    manager.CreateDefaultSet();
    ASSERT_EQ(manager.GetElementCount(), 4u);
    auto ocean = factory.CreateByTypeId(3003);
    ASSERT_TRUE(ocean);
    ocean->SetName("Ocean 1");
    manager.AddElement(ocean);
    EXPECT_FALSE(factory.CreateByTypeId(2999));
    WriteSystemElementFile(manager, folder + "displays.cfg");
    manager.SaveAll();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      first[entry.path().filename().string()] = FileBytes(entry.path().string());
  }
  // Four default displays and Ocean 1 have a file each, and displays.cfg makes six.
  EXPECT_EQ(first.size(), 6u);
  EXPECT_TRUE(first.count("Ocean 1.display_graphgen"));
  EXPECT_TRUE(first.count("Tabular Verud Uvizez Data.display_datatab"));
  // A file of the right kind in capitals is no display.
  std::filesystem::copy_file(folder + "Ocean 1.display_graphgen", folder + "Capital.DISPLAY_GRAPHGEN");

  CSystemNavigator navigator;
  CVerudUvizezDisplayFactory factory(&dataSets);
  CDisplayManager manager(&navigator, &factory);
  manager.SetName("Displays");
  manager.SetConfigurationFolder(folder);
  manager.LoadFromFile(folder + "displays.cfg");
  manager.LoadAll();
  // The five saved displays, without the copy whose extension is in capitals.
  EXPECT_EQ(manager.GetElementCount(), 5u);
  EXPECT_TRUE(manager.FindByName("Ocean 1"));
  EXPECT_FALSE(manager.FindByName("Capital"));
  // The copy has to go before the second listing, or the maps would differ by one file.
  std::filesystem::remove(folder + "Capital.DISPLAY_GRAPHGEN");
  WriteSystemElementFile(manager, folder + "displays.cfg");
  manager.SaveAll();
  std::map<std::string, std::string> second;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    second[entry.path().filename().string()] = FileBytes(entry.path().string());
  // Compares names and contents at once, so a file that is added, lost or changed by loading and
  // saving fails here.
  EXPECT_EQ(second, first);

  // The default set replaces every display and deletes the files of those that go.
  manager.CreateDefaultSet();
  EXPECT_EQ(manager.GetElementCount(), 4u);
  EXPECT_FALSE(FileExists(folder + "Ocean 1.display_graphgen"));
  EXPECT_TRUE(manager.Configure());
  EXPECT_EQ(manager.GetChildMenu()->GetCaptions(), (std::vector<std::string>{"Remove", "Rename", "-", "Configure..."}));
  EXPECT_EQ(manager.GetParentMenu()->GetCaptions(), (std::vector<std::string>{"Configure..."}));
}
