/*
 * Checks how a data set manager tells registered receivers about its data sets. Adding, removing
 * and renaming by a direct call on the manager reach the receivers at once, whereas NotifyUpdated
 * and NotifyChanged on a data set only post a message, which is delivered when the test calls
 * ProcessPending. Receivers append what they hear to one shared list of strings, so its order is
 * the order of delivery across receivers. The last tests cover saving to a file and a manager that
 * presents a single data set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "foundation/invalid_value.h"
#include "platform/headless_driver.h"
#include "support/stub_data_set.h"
#include "support/test_home.h"

namespace {

using Calls = std::vector<std::string>;

class CTestDataSet : public CStubDataSet {
 public:
  using CStubDataSet::CStubDataSet;
  // Writes only for id 1009 and leaves the output alone for others; a later test relies on this
  // when it asks for 1010 and expects its preset -1 back.
  void GetAttributeInt(int id, int* out) override {
    if (id == 1009) *out = 0;
  }
};

// A receiver that writes down what it hears, and what the manager still holds at that moment.
class CReceiver : public CDataSetMessageHandler {
 public:
  // Keeps references to the list and the manager, so both must outlive the receiver.
  CReceiver(std::string tag, Calls& calls, CDataSetManager& manager) : tag(std::move(tag)), calls(calls), manager(manager) {}
  void OnDataSetAdded(int id) override { Note("added", id); }
  void OnDataSetRemoved(int id) override { Note("removed", id); }
  void OnDataSetUpdated(int id) override {
    Note("updated", id);
    if (onUpdate) onUpdate();
  }
  void OnDataSetChanged(int id) override { Note("changed", id); }
  void Note(const char* what, int id) {
    // Looked up when the news arrives, not when it was sent, so the note shows whether the data
    // set could still be found then.
    CDataSet* set = manager.GetDataSetById(id);
    calls.push_back(tag + " " + what + " " + (set ? set->GetName() : "(gone)"));
  }
  std::string tag;
  Calls& calls;
  CDataSetManager& manager;
  std::function<void()> onUpdate;
};

class DataSetManager : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the driver and navigator come before
  // the manager, and the manager and the list before the receivers that refer to them.
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager manager{&navigator};
  Calls calls;
  CReceiver a{"A", calls, manager};
  CReceiver b{"B", calls, manager};
};

TEST_F(DataSetManager, NewsReachReceiversInRegistrationOrderThroughTheQueue) {
  manager.RegisterHandler(&a);
  manager.RegisterHandler(&b);
  manager.RegisterHandler(&a);  // again: the order stays
  auto drop = std::make_shared<CTestDataSet>("Drop");
  manager.AddElement(drop);
  EXPECT_EQ(calls, (Calls{"A added Drop", "B added Drop"}));
  calls.clear();

  drop->NotifyUpdated();
  drop->NotifyChanged();
  EXPECT_TRUE(calls.empty());  // never from inside the data set's call
  driver.ProcessPending();
  // Each message goes to both receivers before the next one is taken.
  EXPECT_EQ(calls, (Calls{"A updated Drop", "B updated Drop", "A changed Drop", "B changed Drop"}));
}

TEST_F(DataSetManager, AReceiverThatUnregistersWhileToldDoesNotBreakTheWalk) {
  CReceiver c{"C", calls, manager};
  manager.RegisterHandler(&a);
  manager.RegisterHandler(&b);
  manager.RegisterHandler(&c);
  // A unregisters itself and B; C, registered after them, is still told.
  a.onUpdate = [&] {
    manager.UnregisterHandler(&a);
    manager.UnregisterHandler(&b);
  };
  auto drop = std::make_shared<CTestDataSet>("Drop");
  manager.AddElement(drop);
  calls.clear();
  // Both messages are queued before either is delivered. During the first, A removes itself and B,
  // so B is skipped although it was registered when the delivery began. The second finds only C.
  drop->NotifyUpdated();
  drop->NotifyUpdated();
  driver.ProcessPending();
  EXPECT_EQ(calls, (Calls{"A updated Drop", "C updated Drop", "C updated Drop"}));
}

TEST_F(DataSetManager, RemovalIsToldWhileTheDataSetCanStillBeFound) {
  manager.RegisterHandler(&a);
  auto first = std::make_shared<CTestDataSet>("Drop");
  auto second = std::make_shared<CTestDataSet>("Drop");
  manager.AddElement(first);
  manager.AddElement(second);
  EXPECT_EQ(second->GetName(), "Drop [2]");
  EXPECT_EQ(manager.GetDataSetCount(), 2u);
  EXPECT_EQ(manager.GetDataSetAt(1), second.get());
  EXPECT_EQ(manager.GetDataSetAt(2), nullptr);
  EXPECT_EQ(manager.GetDataSetById(0), nullptr);
  calls.clear();

  const int id = second->GetId();
  second->NotifyUpdated();  // queued before the removal: still told, with a stale id
  EXPECT_TRUE(manager.RemoveById(id));
  EXPECT_FALSE(manager.RemoveById(id));
  EXPECT_TRUE(manager.RemoveElement("Drop"));
  EXPECT_FALSE(manager.RemoveElement("Drop"));
  driver.ProcessPending();
  // The queued message carries an id, not a pointer: the removal overtakes it, and when it arrives
  // the lookup finds nothing.
  EXPECT_EQ(calls, (Calls{"A removed Drop [2]", "A removed Drop", "A updated (gone)"}));
  EXPECT_EQ(manager.GetDataSetById(id), nullptr);
  EXPECT_EQ(manager.GetDataSetCount(), 0u);
}

TEST_F(DataSetManager, RemoveMessageAndUnknownMessages) {
  manager.RegisterHandler(&a);
  auto drop = std::make_shared<CTestDataSet>("Drop");
  manager.AddElement(drop);
  calls.clear();
  manager.Post(kDataSetRemoveMessage, static_cast<std::uint32_t>(drop->GetId()));
  // A message number the manager does not know is dropped, and no receiver hears of it.
  manager.Post(WM_USER + 200, static_cast<std::uint32_t>(drop->GetId()));
  driver.ProcessPending();
  EXPECT_EQ(calls, (Calls{"A removed Drop"}));
  EXPECT_EQ(manager.GetDataSetCount(), 0u);
}

TEST_F(DataSetManager, RenamingAndRemovingTouchNoFileOfTheFolder) {
  const std::string folder = pelagon_test::MakeTempDir("datasets") + "/";
  ASSERT_EQ(manager.SetConfigurationFolder(folder), folder);
  for (const char* file : {"locationinput.cfg", "Renamed.cfg"}) {
    std::ofstream(folder + file) << "settings";
  }
  manager.RegisterHandler(&a);
  manager.AddElement(std::make_shared<CTestDataSet>("locationinput"));
  calls.clear();
  EXPECT_TRUE(manager.RenameElement("locationinput", "Renamed"));
  EXPECT_EQ(calls, (Calls{"A changed Renamed"}));
  // Reports success although Renamed.cfg stays, since the removal concerns the element only.
  EXPECT_TRUE(manager.RemoveWithFile("Renamed"));
  EXPECT_TRUE(std::filesystem::exists(folder + "locationinput.cfg"));
  EXPECT_TRUE(std::filesystem::exists(folder + "Renamed.cfg"));
  EXPECT_EQ(manager.NewElement(1), nullptr);
  EXPECT_EQ(manager.NewElementFromFile(folder + "Renamed.cfg"), nullptr);
}

TEST_F(DataSetManager, ADataSetOutsideAManagerPostsNothing) {
  CTestDataSet lonely("Lonely");
  lonely.NotifyUpdated();
  EXPECT_EQ(driver.ProcessPending(), 0u);

  CTestDataSet twice("Twice");
  CNavigableDataSetManager other(&navigator);
  // The first target stays. The second call returns true and changes nothing, so the news goes to
  // manager, which never held this data set and finds no name for it.
  EXPECT_FALSE(twice.SetManagerTarget(manager.GetToken()));
  EXPECT_TRUE(twice.SetManagerTarget(other.GetToken()));
  manager.RegisterHandler(&a);
  twice.NotifyChanged();
  driver.ProcessPending();
  EXPECT_EQ(calls, (Calls{"A changed (gone)"}));  // the first manager got it

  int preset = -1;
  lonely.GetAttributeInt(1010, &preset);
  EXPECT_EQ(preset, -1);
  // The folder named missing is never created, so the file cannot be opened.
  const std::string unreachable = pelagon_test::MakeTempDir("save") + "/missing/x.dat";
  EXPECT_NO_THROW(lonely.SaveToFile(unreachable));  // skipped without a word
  EXPECT_FALSE(std::ifstream(unreachable).good());
}

// A data set that writes its records, or fails half-way through them.
class CWritingDataSet : public CStubDataSet {
 public:
  using CStubDataSet::CStubDataSet;
  void BeforeSave(std::ostream& stream) override { stream << "head:"; }
  void WriteTo(std::ostream& stream) override {
    stream << records;
    // Fails after the records have gone into the stream, so the error shows in the stream state
    // and not as a failed open.
    if (failHalfWay) stream.setstate(std::ios::badbit);
  }
  std::string records;
  bool failHalfWay = false;
};

TEST(DataSetSave, WritesPreambleAndRecordsAndKeepsTheOldFileWhenAWriteFails) {
  const std::string path = pelagon_test::MakeTempDir("save") + "/drop.dat";
  auto contents = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  CWritingDataSet drop("Drop");
  drop.records = "first";
  drop.SaveToFile(path);
  EXPECT_EQ(contents(), "head:first");
  drop.records = "second, cut";
  drop.failHalfWay = true;
  drop.SaveToFile(path);
  // A save written straight into the target would leave "head:second, cut" here.
  EXPECT_EQ(contents(), "head:first");
}

TEST(SingleDataSetManager, PresentsOneDataSet) {
  CTestDataSet drop("Drop");
  // The manager gets a plain pointer to an object on the stack, so it must not delete it.
  CSingleDataSetManager single(&drop);
  Calls calls;
  CReceiver r{"R", calls, single};
  single.RegisterHandler(&r);
  EXPECT_EQ(single.GetDataSetCount(), 1u);
  EXPECT_EQ(single.GetDataSetAt(0), &drop);
  EXPECT_EQ(single.GetDataSetAt(1), nullptr);
  EXPECT_EQ(single.GetDataSetById(drop.GetId()), &drop);
  EXPECT_EQ(single.GetDataSetById(drop.GetId() + 1), nullptr);
}

}  // namespace
