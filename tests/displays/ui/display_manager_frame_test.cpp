#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "displays/display_manager.h"
#include "displays/display_test_support.h"
#include "displays/ui/display_manager_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/scripted_dialogs.h"
#include "framework/system_navigator.h"

namespace display_manager_frame_test {

std::vector<QString> Rows(const QTreeWidget& list) {
  std::vector<QString> rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) rows.push_back(list.topLevelItem(i)->text(0));
  return rows;
}

// A display manager over the real display factory, its files in a folder of its own.
class DisplayManagerFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    manager.SetConfigurationFolder(folder.path().toStdString() + "/");
  }

  QTemporaryDir folder;
  CTestDataSetManager dataSets;
  CSystemNavigator navigator;
  CVerudUvizezDisplayFactory factory{&dataSets};
  CDisplayManager manager{&navigator, &factory};
};

// "Make Default Item" is the default-set operation: it asks, and on Yes leaves exactly the default displays;
// it never marks the selected display as the default.
TEST_F(DisplayManagerFrame, MakeDefaultItemAsksAndSetsUpTheDefaultSet) {
  manager.SetName("Displays");
  for (const char* name : {"Ocean 1", "Ocean 2"}) {
    auto display = factory.CreateByTypeId(3003);
    ASSERT_TRUE(display);
    display->SetName(name);
    manager.AddElement(display);
  }
  CDisplayManagerFrame frame(&manager);
  frame.FillList();
  QTreeWidget* list = frame.GetFrame()->ListView;
  const std::vector<QString> before = Rows(*list);
  const std::string defaultBefore = manager.GetDefaultElementName();
  frame.GetFrame()->SelectId(manager.GetElementId("Ocean 2"));

  pelagon_test::CScriptedDialogs dialogs;
  frame.OnMakeDefault();  // answered No
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{std::string("yesno: ") + CDisplayManagerFrame::kReplaceQuestion});
  EXPECT_EQ(Rows(*list), before);
  EXPECT_EQ(manager.GetDefaultElementName(), defaultBefore);
  EXPECT_EQ(manager.GetElementCount(), 2u);

  dialogs.answers = {true};
  frame.GetFrame()->SelectId(manager.GetElementId("Ocean 2"));
  frame.OnMakeDefault();
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_FALSE(manager.FindByName("Ocean 1"));
  EXPECT_FALSE(manager.FindByName("Ocean 2"));
  // The stored default display, whichever it is now, keeps its marker; the names are the default set's.
  std::vector<QString> names = Rows(*list);
  for (QString& name : names) name.remove(QStringLiteral(" (default)"));
  EXPECT_EQ(names, (std::vector<QString>{"Graphical Temperature", "Graphical Conductivity",
                                         "Graphical Sound Velocity", "Tabular Verud Uvizez Data"}));
}

// Filling selects the row of the last display; removing a row first selects the row below it, or the one
// above when it was the last, and removing the only row leaves none selected.
TEST_F(DisplayManagerFrame, FillSelectsTheLastRowRemoveSelectsTheNeighbour) {
  struct Case {
    std::vector<const char*> displays;
    const char* removed;
    const char* selectedAfter;  // "" for none
  };
  const Case cases[] = {
      {{"A", "B", "C"}, "B", "C"},
      {{"A", "B", "C"}, "C", "B"},
      {{"A"}, "A", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    CDisplayManager displays{&navigator, &factory};
    QTemporaryDir files;
    displays.SetConfigurationFolder(files.path().toStdString() + "/");
    for (const char* name : c.displays) {
      auto display = factory.CreateByTypeId(3003);
      ASSERT_TRUE(display);
      display->SetName(name);
      displays.AddElement(display);
    }
    CDisplayManagerFrame frame(&displays);
    frame.FillList();
    QTreeWidget* list = frame.GetFrame()->ListView;
    ASSERT_EQ(frame.GetFrame()->SelectedId(), displays.GetElementId(c.displays.back()));
    frame.GetFrame()->SelectId(displays.GetElementId(c.removed));
    pelagon_test::CScriptedDialogs dialogs;
    dialogs.answers = {true};
    frame.OnRemove();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{std::string("yesno: Remove ") + c.removed + "?"});
    EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(c.displays.size()) - 1);
    const int selected = frame.GetFrame()->SelectedId();
    if (*c.selectedAfter) {
      EXPECT_EQ(selected, displays.GetElementId(c.selectedAfter));
    } else {
      EXPECT_EQ(selected, 0);
    }
  }
}

// Rows compare by their displays' places in the display order; a row whose display is not in the order (here
// an id no display has) compares equal with every row.
TEST_F(DisplayManagerFrame, RowsCompareByTheDisplayOrder) {
  for (const char* name : {"A", "B"}) {
    auto display = factory.CreateByTypeId(3003);
    ASSERT_TRUE(display);
    display->SetName(name);
    manager.AddElement(display);
  }
  CDisplayManagerFrame frame(&manager);
  const int a = manager.GetElementId("A"), b = manager.GetElementId("B");
  EXPECT_EQ(frame.Compare(a, b), -1);
  EXPECT_EQ(frame.Compare(b, a), 1);
  EXPECT_EQ(frame.Compare(a, a), 0);
  EXPECT_EQ(frame.Compare(987654, b), 0);
  EXPECT_EQ(frame.Compare(b, 987654), 0);
}

// "Name" keeps its width whatever a display's name, and "Type" takes the width that "Name" leaves.
TEST_F(DisplayManagerFrame, NameKeepsItsWidthAndTypeTakesTheRest) {
  auto display = factory.CreateByTypeId(3003);
  ASSERT_TRUE(display);
  display->SetName(std::string(120, 'W'));
  manager.AddElement(display);
  CDisplayManagerFrame frame(&manager);
  frame.GetFrame()->show();
  frame.FillList();
  QApplication::processEvents();
  QTreeWidget* list = frame.GetFrame()->ListView;
  EXPECT_EQ(list->columnWidth(0), 150);
  EXPECT_EQ(list->columnWidth(1), list->viewport()->width() - 150);
}

}  // namespace display_manager_frame_test
