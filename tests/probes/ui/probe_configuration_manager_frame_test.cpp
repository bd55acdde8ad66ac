/*
 * Drives the probe configuration list through its frame and compares the rows with the manager
 * behind it. The fixture fills a manager with the built-in probes; a test adds user
 * configurations, calls FillList and then acts on the selected row as a button would. FillList
 * sorts the user rows above the built-ins, while the single actions change only the rows they
 * touch, so the order on screen can differ until the next fill. Screens and dialogs come from a
 * shared registry, which is cleared after each test. Modal dialogs are answered by scripts
 * prepared before they open.
 */
#include <gtest/gtest.h>
#include "support/ui/screenshot.h"

#include <filesystem>

#include <QApplication>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>

#include "app/app_fakes.h"
#include "app/ui/veruduvizez_configuration_form.h"
#include "foundation/ui/modal_script.h"
#include "framework/framework_fakes.h"
#include "probes/probe_configuration_test_fakes.h"
#include "foundation/ui/foundation_column_widths.h"
#include "probes/ui/probe_configuration_manager_frame.h"
#include "support/test_home.h"

namespace fs = std::filesystem;
using probes_test::CTestProbeConfiguration;
using probes_test::MakeBuiltIn;

namespace {

// Answers the manager's request for a new configuration without showing anything. An empty name
// stands for Cancel, because Execute() then returns false.
class NewDialog : public CNewElementDialog {
 public:
  NewDialog(std::string name, int type) : name(std::move(name)), type(type) {}
  void AddType(const std::string&, int) override {}
  bool Execute() override { return !name.empty(); }
  std::string GetName() const override { return name; }
  int GetSelectedType() const override { return type; }

 private:
  std::string name;
  int type;
};

class ProbeConfigurationFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = pelagon_test::MakeTempDir("frame") + "/";
    manager.SetConfigurationFolder(folder);
    for (const ProbeTypeRow& row : kBuiltInProbeTypes) manager.AddConfiguration(MakeBuiltIn(row));
    // Gives one built-in probe a depth without termination, so that the list has a "none" to show.
    AsTest(manager.FindBuiltInByName("XBP")).SetCustomTerminalDepth(kNoTerminationDepth);
  }
  void TearDown() override { CScreenRegistry::Clear(); }

  // Casts to a reference, so a configuration of another type throws instead of giving null.
  static CTestProbeConfiguration& AsTest(const std::shared_ptr<CProbeConfiguration>& c) {
    return dynamic_cast<CTestProbeConfiguration&>(*c);
  }
  // Makes a user configuration of the type in the given built-in row and returns what the manager
  // hands back; tests change that object and expect the list to follow.
  std::shared_ptr<CProbeConfiguration> AddUser(int row, const std::string& name) {
    auto c = manager.NewElement(kBuiltInProbeTypes[static_cast<std::size_t>(row)].probeTypeId);
    c->SetName(name);
    return manager.AddElement(c);
  }
  QTreeWidget* List() { return frame.GetFrame()->ListView; }
  QString Row(int i) {
    QTreeWidgetItem* item = List()->topLevelItem(i);
    return item->text(0) + "|" + item->text(1) + "|" + item->text(2) + "|" + item->text(3);
  }
  // Compares the whole caption, so the default row is found only with its " (default)" ending.
  // Gives -1 when there is no such row.
  int RowOf(const QString& caption) {
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      if (List()->topLevelItem(i)->text(0) == caption) return i;
    return -1;
  }
  // Selects by the id kept in the item's user data. The caption must be in the list: RowOf's -1
  // would give a null item, which is dereferenced here.
  void Select(const QString& caption) { frame.GetFrame()->SelectId(List()->topLevelItem(RowOf(caption))->data(0, Qt::UserRole).toInt()); }
  int CountDefaultMarks() {
    int n = 0;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) n += List()->topLevelItem(i)->text(0).endsWith(" (default)");
    return n;
  }

  std::string folder;
  ScriptedUser user;
  CProbeConfigurationManager manager;
  // Declared after the manager it points to, so it is destroyed before it.
  CProbeConfigurationManagerFrame frame{&manager};
};

TEST_F(ProbeConfigurationFrame, BuiltInsInTheirOrderWithTheirColumns) {
  EXPECT_EQ(frame.GetFrame()->size(), QSize(700, 280));
  EXPECT_EQ(List()->headerItem()->text(1), "Probe Class");
  EXPECT_EQ(List()->headerItem()->text(2), "Terminal Depth");
  EXPECT_EQ(List()->headerItem()->text(3), "Available Data");
  EXPECT_EQ(List()->columnWidth(0), 191);
  EXPECT_EQ(frame.GetFrame()->ButtonSetDefault->geometry(), QRect(570, 170, 125, 38));
  frame.FillList();
  ASSERT_EQ(List()->topLevelItemCount(), 22);
  for (int i = 0; i < 22; ++i)
    EXPECT_EQ(List()->topLevelItem(i)->text(0).toStdString(), kBuiltInProbeTypes[static_cast<std::size_t>(i)].name);
  EXPECT_TRUE(List()->topLevelItem(0)->isSelected());
  EXPECT_EQ(Row(0), "T4|XBT|760|Temperature");
  EXPECT_EQ(Row(RowOf("XBP")), "XBP|XBP|none|Deceleration");
  EXPECT_EQ(Row(RowOf("XCP")), "XCP|XCP|760|Temperature, East/West Current");
}

// Filled, the list keeps its designed place and size, 554 x 267 at 10,6, and its designed column widths
// whatever the texts (a heading a wider font would cut widens its column); what the columns need beyond the list
// scrolls sideways. The buttons stand at left 570 and the frame is 700 x 280, also after a second fill.
TEST_F(ProbeConfigurationFrame, ListColumnsAndButtonsKeepTheirDesignedPlaces) {
  // A long name, to show that the texts do not widen the first column.
  AddUser(10, "AXCTD-01 (Air-launched) copy");
  auto* view = dynamic_cast<TProbeConfigurationManagerFrame*>(frame.GetFrame());
  ASSERT_NE(view, nullptr);
  QTreeWidget* list = List();
  for (int fill = 0; fill < 2; ++fill) {
    SCOPED_TRACE(fill);
    frame.FillList();
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), QRect(10, 6, 554, 267));
    // The designed widths add up to 556, more than the list's 554, which is why it scrolls
    // sideways even before its border is counted.
    const int designed[] = {191, 85, 100, 180};
    for (int column = 0; column < list->columnCount(); ++column)
      EXPECT_EQ(list->columnWidth(column), ColumnWidthFittingHeading(*list->header(), column, designed[column]))
          << column;
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the columns are wider than the list";
    QPushButton* buttons[] = {view->ButtonAdd, view->ButtonRemove, view->ButtonConfigure, view->ButtonRename,
                              view->ButtonSetDefault};
    // Buttons are 40 apart, so the fifth stands at 10 + 4 * 40 = 170.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->geometry(), QRect(570, 10 + 40 * i, 125, 38)) << i;
    EXPECT_EQ(view->size(), QSize(700, 280));
  }
}

TEST_F(ProbeConfigurationFrame, UserRowsSortedAboveTheBuiltInsAndTheDefaultMarked) {
  AddUser(0, "zeta");
  auto alpha = AddUser(10, "Alpha");
  // Shown as 1235: the list rounds the depth to whole meters.
  alpha->SetCustomTerminalDepth(1234.6);
  frame.FillList();
  ASSERT_EQ(List()->topLevelItemCount(), 24);
  EXPECT_EQ(Row(0), "Alpha|XCTD|1235|Temperature, Conductivity");
  EXPECT_EQ(Row(1), "zeta (default)|XBT|760|Temperature");  // the first user configuration
  EXPECT_EQ(List()->topLevelItem(2)->text(0), "T4");

  Select("T7");
  // The mark has to move: T7 gains it, zeta loses it and keeps its row, and only one row is
  // marked.
  frame.OnMakeDefault();
  EXPECT_EQ(manager.GetDefaultElementName(), "T7");
  EXPECT_EQ(List()->topLevelItem(RowOf("T7 (default)"))->isSelected(), true);
  EXPECT_EQ(CountDefaultMarks(), 1);
  EXPECT_EQ(RowOf("zeta"), 1);
}

TEST_F(ProbeConfigurationFrame, AddPutsTheNewRowLast) {
  AddUser(0, "Older");
  frame.FillList();
  // The fake dialog returns the name "Bay" and the type of built-in row 14, a sound velocity
  // probe.
  CScreenRegistry::SetNewElementDialogFactory(
      [] { return std::make_unique<NewDialog>("Bay", kBuiltInProbeTypes[14].probeTypeId); });
  frame.OnAdd();
  ASSERT_EQ(List()->topLevelItemCount(), 24);
  // 22 built-ins and "Older" fill rows 0 to 22, so the new one is row 23, below the built-ins.
  EXPECT_EQ(Row(23), "Bay|XSV|760|Sound Velocity");
  EXPECT_TRUE(List()->topLevelItem(23)->isSelected());
  // Make Default rewrites the two rows only: the new row stays last.
  frame.OnMakeDefault();
  EXPECT_EQ(manager.GetDefaultElementName(), "Bay");
  EXPECT_EQ(List()->topLevelItem(23)->text(0), "Bay (default)");
  EXPECT_EQ(List()->topLevelItem(0)->text(0), "Older");
  EXPECT_EQ(CountDefaultMarks(), 1);
  EXPECT_TRUE(fs::exists(folder + "Bay.probe_xsv01"));
  CScreenRegistry::SetNewElementDialogFactory([] { return std::make_unique<NewDialog>("", 0); });
  frame.OnAdd();  // cancelled
  EXPECT_EQ(List()->topLevelItemCount(), 24);
  frame.FillList();
  // Only a full refill sorts the new row in: "Bay" comes before "Older" and goes to the top.
  EXPECT_EQ(RowOf("Bay (default)"), 0);
}

TEST_F(ProbeConfigurationFrame, RemoveAsksAndKeepsBuiltIns) {
  AddUser(4, "Mine");
  // Writes the file first, so that its absence further down shows that the removal deleted it.
  manager.SaveAll();
  frame.FillList();
  Select("XBP");
  frame.OnRemove();
  // The question is asked for a built-in too, but the row stays.
  EXPECT_EQ(user.questions, std::vector<std::string>{"Remove XBP?"});
  EXPECT_NE(RowOf("XBP"), -1);
  Select("Mine (default)");
  frame.OnRemove();
  EXPECT_EQ(RowOf("Mine (default)"), -1);
  EXPECT_FALSE(fs::exists(folder + "Mine.probe_t7"));
  EXPECT_EQ(List()->topLevelItemCount(), 22);
}

TEST_F(ProbeConfigurationFrame, ConfigureShowsBuiltInsReadOnlyAndRefreshesTheRow) {
  auto mine = AddUser(4, "Mine");
  frame.FillList();
  Select("T7");
  frame.OnConfigure();
  // The built-in's settings are shown read-only, and the fake configuration counts the call.
  EXPECT_EQ(AsTest(manager.FindBuiltInByName("T7")).shownReadOnly, 1);
  Select("Mine (default)");
  mine->SetCustomTerminalDepth(kNoTerminationDepth);  // what the family's dialog would store
  // The double click opens the configuration as the button does. The row must then show the new
  // depth without a FillList in between.
  frame.OnListDoubleClick();
  EXPECT_EQ(AsTest(mine).configured, 1);
  EXPECT_EQ(Row(0), "Mine (default)|XBT|none|Temperature");
}

// The manager can make a frame only while the screens are registered: null before, a frame after,
// null again at the end. In between, the same list is opened in its own dialog and as a section of
// the application's configuration dialog.
TEST_F(ProbeConfigurationFrame, RegisteredScreensReachTheCoreAndTheConfigurationDialog) {
  EXPECT_EQ(manager.CreateManagerFrame(), nullptr);
  RegisterProbeConfigurationScreens();
  // The manager returns a plain pointer, which the test takes over and frees.
  std::unique_ptr<CSystemComponentFrame> made(manager.CreateManagerFrame());
  EXPECT_NE(dynamic_cast<CProbeConfigurationManagerFrame*>(made.get()), nullptr);
  {
    ModalScript script;
    // The step is stored now and runs once Configure() has opened the dialog. It has to close the
    // dialog, or Configure() would not return.
    script.Then<TSystemComponentContainerFormClose>([](TSystemComponentContainerFormClose* dialog) {
      // The designed size: the frame's 700 x 280 and 10 by 100 more.
      EXPECT_GE(dialog->width(), 710);
      EXPECT_EQ(dialog->height(), 380);
      for (auto* list : dialog->findChildren<TProbeConfigurationManagerFrame*>())
        EXPECT_GE(list->width(), list->minimumWidth());
      dialog->ButtonClose->click();
    });
    EXPECT_TRUE(manager.Configure());
    // If the dialog had never opened, the checks inside the step would not have run; this makes
    // that a failure.
    EXPECT_TRUE(script.Finished());
  }
  {
    app_test::CHeadlessRun run;
    // The application has its own probe manager, so the fixture's rows do not appear here and the
    // built-ins have to be created first.
    run.application.CreateBuiltInProbeConfigurations();
    TVerudUvizezConfigurationForm form(&run.application);
    EXPECT_EQ(form.FrontSection(), 0);
    auto* section = qobject_cast<TProbeConfigurationManagerFrame*>(form.Panel->currentWidget());
    ASSERT_NE(section, nullptr);
    // At the dialog's own size the section shows its list at its designed size, the buttons beside it.
    ModalScript script;
    script.Then<TVerudUvizezConfigurationForm>([section](TVerudUvizezConfigurationForm* dialog) {
      QApplication::processEvents();
      EXPECT_GT(section->ListView->topLevelItemCount(), 0);
      EXPECT_GE(section->width(), section->minimumWidth());
      EXPECT_EQ(section->ListView->size(), QSize(554, 267));
      EXPECT_EQ(section->ButtonAdd->x(), 570);
      test_support::SaveScreenshot(*dialog, "configuration_probe_list");
      // Ends Execute() below; the checks come before it because they need the dialog open.
      dialog->reject();
    });
    form.Execute();
    EXPECT_TRUE(script.Finished());
  }
  UnregisterProbeConfigurationScreens();
  EXPECT_EQ(manager.CreateManagerFrame(), nullptr);
}

}  // namespace
