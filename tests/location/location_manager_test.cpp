#include "location/location_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/program_folders.h"
#include "foundation/scripted_dialogs.h"
#include "support/record_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string DoubleRecord(const std::string& key, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return Record(key, bytes);
}

// The five records of a ".location" file, made from the file's layout.
std::string LocationFile(double latitude, double longitude, double altitude, double depth, double offset) {
  return DoubleRecord("LOCLATITDE", latitude) + DoubleRecord("LOCLONGTDE", longitude) +
         DoubleRecord("LOCALTITDE", altitude) + DoubleRecord("LOC__DEPTH", depth) + DoubleRecord("DPTHOFFSET", offset);
}

std::string BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class LocationManagerTest : public ::testing::Test {
 protected:
  LocationManagerTest() : folder(GetConfigFolder()) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The edit dialog: OK with the next values, or Cancel.
    SetLocationDialogEditor([this](CLocation& location) {
      if (!editorConfirms) return false;
      location.SetLatitude(editLatitude);
      location.SetLongitude(-12.25);
      location.SetAltitude(3.5);
      return true;
    });
  }
  ~LocationManagerTest() override {
    SetLocationDialogEditor(nullptr);
    SetLocationsDialog(nullptr);
  }

  pelagon_test::CScriptedDialogs dialogs;
  std::string folder;
  bool editorConfirms = false;
  double editLatitude = 45.5;
};

// A new location is on disk at once with zeros, whatever its first edit; edited values stay in memory until
// the manager saves them all (the "Locations" dialog's OK).
TEST_F(LocationManagerTest, ANewLocationIsOnDiskAtOnceAndEditsFollowOnlyWithSaveAll) {
  CLocationManager manager;
  editorConfirms = true;
  dialogs.inputs = {std::string("Pier 4")};
  auto pier = manager.NewElementInteractive();
  ASSERT_TRUE(pier);
  EXPECT_EQ(dialogs.shown.front(), "input: New Location|Please enter a name for the new location.|");
  EXPECT_EQ(BytesOf(folder + "Pier 4.location"), LocationFile(0, 0, 0, 0, 0)) << "the first edit stays in memory";
  EXPECT_EQ(pier->GetLatitude(), 45.5);

  editLatitude = 10;
  ASSERT_TRUE(manager.ConfigureElement("Pier 4"));
  EXPECT_EQ(BytesOf(folder + "Pier 4.location"), LocationFile(0, 0, 0, 0, 0)) << "nor does a later one";
  manager.SaveAll();
  EXPECT_EQ(BytesOf(folder + "Pier 4.location"), LocationFile(10, -12.25, 3.5, 0, 0));
  editorConfirms = false;
  editLatitude = 20;
  EXPECT_FALSE(manager.ConfigureElement("Pier 4"));
  EXPECT_EQ(pier->GetLatitude(), 10) << "Cancel changes nothing";

  // A taken name is asked again; a name that would leave the folder is refused; an empty one ends it all.
  dialogs.shown.clear();
  dialogs.inputs = {std::string("Pier 4"), std::string("../outside"), std::string("")};
  EXPECT_FALSE(manager.NewElementInteractive());
  ASSERT_EQ(dialogs.shown.size(), 5u);
  EXPECT_EQ(dialogs.shown[1], "message: That name already exists. Please enter a new name.");
  EXPECT_NE(dialogs.shown[3].find("cannot be used as a file name"), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "outside.location"));
  EXPECT_EQ(manager.GetElementCount(), 1u);
}

TEST_F(LocationManagerTest, StoredLocationsAreLoadedByTheirExactExtensionAndPickedWithOk) {
  const std::string stored = LocationFile(-33.5, 151.25, 12.0, 250.0, 0.5);
  Put(folder + "Harbour.location", stored);
  Put(folder + "Other.LOCATION", stored);
  Put(folder + "probe.cfg", stored);
  Put(folder + "Reef.location", LocationFile(10, 20, 0, 0, 0));

  // Cancel: nothing picked, target untouched.
  SetLocationsDialog([](CLocationManager& manager, int& chosen) {
    EXPECT_EQ(manager.GetElementCount(), 2u);
    return false;
  });
  CLocation target;
  target.SetLatitude(1);
  EXPECT_FALSE(SelectStoredLocation(target));
  EXPECT_EQ(target.GetLatitude(), 1);

  // OK with a row: the location is copied, name included; the files stay byte for byte.
  SetLocationsDialog([](CLocationManager& manager, int& chosen) {
    chosen = manager.GetElementId("Harbour");
    return true;
  });
  ASSERT_TRUE(SelectStoredLocation(target));
  EXPECT_EQ(target.GetName(), "Harbour");
  EXPECT_EQ(target.GetLatitude(), -33.5);
  EXPECT_EQ(target.GetLongitude(), 151.25);
  EXPECT_EQ(target.GetAltitude(), 12.0);
  EXPECT_EQ(target.GetOceanDepth(), 250.0);
  EXPECT_EQ(target.GetDepthOffset(), 0.5);
  EXPECT_EQ(BytesOf(folder + "Harbour.location"), stored);

  // OK without a row: false, target untouched.
  SetLocationsDialog([](CLocationManager&, int& chosen) {
    chosen = -1;
    return true;
  });
  CLocation untouched;
  EXPECT_FALSE(SelectStoredLocation(untouched));
  EXPECT_EQ(untouched.GetName(), "");
}

// Values edited in the "Locations" dialog reach the file only when it closes with OK.
TEST_F(LocationManagerTest, CancelAfterAnEditLeavesTheFileAndOkWritesIt) {
  Put(folder + "Reef.location", LocationFile(10, 20, 0, 0, 0));
  editorConfirms = true;
  editLatitude = 33;
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SetLocationsDialog([ok](CLocationManager& manager, int& chosen) {
      EXPECT_TRUE(manager.ConfigureElement("Reef"));
      chosen = -1;
      return ok;
    });
    CLocation target;
    EXPECT_FALSE(SelectStoredLocation(target));
    EXPECT_EQ(BytesOf(folder + "Reef.location"), ok ? LocationFile(33, -12.25, 3.5, 0, 0) : LocationFile(10, 20, 0, 0, 0));
  }
}

// A ".location" entry that cannot be opened (here a link to a volume that is not mounted; as well a file this
// user may not read) is passed over: listed as a location of zeros, it would be written over at OK and what it
// held would be gone. Once it can be opened again it is listed with its values.
TEST_F(LocationManagerTest, AnEntryThatCannotBeOpenedIsPassedOverAndKeptAsItIs) {
  const fs::path elsewhere = fs::path(folder).parent_path().parent_path() / "unmounted";
  fs::remove_all(elsewhere);
  const fs::path linked = elsewhere / "Shoal.location";
  fs::create_symlink(linked, folder + "Shoal.location");
  Put(folder + "Reef.location", LocationFile(10, 20, 0, 0, 0));
  SetLocationsDialog([](CLocationManager& manager, int& chosen) {
    EXPECT_EQ(manager.GetElementCount(), 1u);
    EXPECT_FALSE(manager.FindByName("Shoal"));
    chosen = -1;
    return true;
  });
  CLocation target;
  EXPECT_FALSE(SelectStoredLocation(target));
  ASSERT_TRUE(fs::is_symlink(folder + "Shoal.location")) << "OK wrote over the entry";
  EXPECT_EQ(fs::read_symlink(folder + "Shoal.location"), linked);

  fs::create_directories(elsewhere);
  Put(linked.string(), LocationFile(-5.5, 7.25, 0, 0, 0));
  SetLocationsDialog([](CLocationManager& manager, int& chosen) {
    chosen = manager.GetElementId("Shoal");
    return true;
  });
  ASSERT_TRUE(SelectStoredLocation(target));
  EXPECT_EQ(target.GetLatitude(), -5.5);
  EXPECT_EQ(target.GetLongitude(), 7.25);
  fs::remove_all(elsewhere);
}

// A location's file is its name followed by ".location", and a loaded file's title is the name, unchanged.
TEST_F(LocationManagerTest, AFileIsTheNameAndTheNameIsTheFileTitle) {
  CLocationManager manager;
  for (const char* name : {"50% shoal", ".x", "Baie d'\xC9t\xE9"}) {
    auto location = std::make_shared<CLocation>();
    location->SetName(name);
    manager.AddElement(location);
  }
  manager.SaveAll();
  EXPECT_TRUE(fs::exists(folder + "50% shoal.location"));
  EXPECT_TRUE(fs::exists(folder + ".x.location"));
  EXPECT_TRUE(fs::exists(folder + "Baie d'\xC3\x89t\xC3\xA9.location")) << "in the file system's UTF-8";
  Put(folder + "A%41.location", LocationFile(1, 2, 0, 0, 0));
  CLocationManager reloaded;
  reloaded.LoadAll();
  ASSERT_EQ(reloaded.GetElementCount(), 4u);
  for (const char* name : {"50% shoal", ".x", "Baie d'\xC9t\xE9", "A%41"}) EXPECT_TRUE(reloaded.FindByName(name)) << name;
}

}  // namespace
