/*
 * Tests the screen that manages a collection of probe drop configurations: its list, the tabs of
 * shared settings, and the ways the application opens it. A test usually fills the manager in a
 * ManagerRun, builds the list frame over it and calls FillList to load the controls. List commands
 * such as OnRename and OnRemove change the manager directly, with scripted dialogs answering their
 * questions. Edits on the tabs stay in the controls until ApplyChanges, so manager values must be
 * set before FillList and read after ApplyChanges. The later tests run the whole modal dialog
 * through a ModalScript.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <sstream>

#include "app/ui/veruduvizez_displayenvironment_vcl.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"
#include "probes/ui/probe_drop_configuration_frame.h"
#include "location/ui/location_element_frame.h"
#include "probes/ui/probe_drop_configuration_manager_frame.h"
#include "probes/ui/probe_drop_configuration_screens_qt.h"
#include "probes/ui/probe_drop_custom_fields_frame.h"
#include "probes/ui/probe_drop_naming_frame.h"
#include "probe_drop_configuration_test_fakes.h"

namespace probe_drop_configuration_manager_frame_test {

using namespace probes_ui_test;

namespace {

// One row of the list as plain text. The defaulted equality lets a test compare the whole table in
// a single expectation.
struct Row {
  QString caption, probeConfiguration, device;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Row. It makes a failed comparison print readable rows instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.caption.toStdString() << " | " << row.probeConfiguration.toStdString() << " | "
       << row.device.toStdString();
}

// Reads the widget and not the manager, so a row that was not refreshed after a change shows up as
// a difference.
std::vector<Row> Rows(TSystemComponentFrame* frame) {
  std::vector<Row> rows;
  for (int i = 0; i < frame->ListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = frame->ListView->topLevelItem(i);
    rows.push_back({item->text(0), item->text(1), item->text(2)});
  }
  return rows;
}

// A tree widget tracks the current item and the selected item separately. Both must agree here;
// otherwise the result is an empty string, as it is for an empty list.
QString SelectedCaption(TSystemComponentFrame* frame) {
  QTreeWidgetItem* item = frame->ListView->currentItem();
  return item && item->isSelected() ? item->text(0) : QString();
}

// A manager over a fresh folder, with the Qt screens installed.
struct ManagerRun : CListingRun {
  ManagerRun() {
    RegisterProbeDropConfigurationScreens();
    manager.SetConfigurationFolder(pelagon_test::MakeTempDir("dropconfigs") + "/");
  }
  // Also clears the registry, because a test may have installed a new-element dialog factory that
  // captures its local variables by reference. Left in place, it would refer to variables that no
  // longer exist.
  ~ManagerRun() {
    SetProbeDropConfigurationScreens(nullptr);
    CScreenRegistry::Clear();
  }
  // Empty probe and unit names are allowed and give empty cells in the list.
  std::shared_ptr<CProbeDropConfiguration> Add(const std::string& name, const std::string& probe,
                                               const std::string& unit) {
    auto configuration = std::make_shared<CProbeDropConfiguration>(&application);
    configuration->SetName(name);
    configuration->SetProbeConfigurationName(probe);
    configuration->SetDeviceName(unit);
    return manager.AddElement(configuration);
  }
  // Rows are selected by id, so the caption's default marker does not matter. The name must exist
  // in the manager, as the result of FindByName is dereferenced at once.
  void Select(TSystemComponentFrame* frame, const std::string& name) {
    frame->SelectId(manager.FindByName(name)->GetId());
  }
  // Holds a pointer to the inherited application, which is constructed before this member and
  // destroyed after it.
  CProbeDropConfigurationManager manager{&application};
};

// The elements are added as Charlie, Alpha, Bravo and the rows are expected in name order.
TEST(ProbeDropConfigurationListFrame, RowsShowBothNamesAndTheDefaultMarker) {
  ManagerRun run;
  run.Add("Charlie", "", "");
  run.Add("Alpha", "T-4", "Unit A");
  run.Add("Bravo", "T-7", "");
  // Set explicitly because Charlie was added first; it must also come before FillList, which
  // writes the marker into the caption.
  run.manager.SetDefaultElementName("Alpha");
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  EXPECT_EQ(frame->size(), QSize(700, 400));
  ASSERT_EQ(frame->ListView->columnCount(), 3);
  for (int column = 0; column < 3; ++column) EXPECT_EQ(frame->ListView->columnWidth(column), 150);
  EXPECT_EQ(frame->ListView->headerItem()->text(1), "Probe Configuration");
  EXPECT_EQ(frame->ListView->headerItem()->text(2), "Data Acquisition Device");
  EXPECT_EQ(frame->PageControl->currentIndex(), 0);
  QStringList tabs;
  for (int i = 0; i < frame->PageControl->count(); ++i) tabs << frame->PageControl->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Probe Drop Startup", "Probe Drop Display", "Probe Drop Naming", "Default Info",
                               "Custom Info Fields", "Location Entry"}));

  list.FillList();
  EXPECT_EQ(Rows(frame), (std::vector<Row>{{"Alpha (default)", "T-4", "Unit A"}, {"Bravo", "T-7", ""},
                                           {"Charlie", "", ""}}));
  EXPECT_EQ(SelectedCaption(frame), "Charlie");  // the last of the collection

  // Make Default on another configuration moves the marker; on the default itself it changes nothing.
  pelagon_test::CScriptedDialogs dialogs;
  // The list commands act on the selected row, so each command is preceded by a selection or
  // relies on the one left by the command before.
  run.Select(frame, "Bravo");
  list.OnMakeDefault();
  EXPECT_EQ(run.manager.GetDefaultElementName(), "Bravo");
  EXPECT_EQ(Rows(frame), (std::vector<Row>{{"Alpha", "T-4", "Unit A"}, {"Bravo (default)", "T-7", ""},
                                           {"Charlie", "", ""}}));
  // Bravo is already the default, and a second call must not toggle the marker off.
  list.OnMakeDefault();
  EXPECT_EQ(Rows(frame), (std::vector<Row>{{"Alpha", "T-4", "Unit A"}, {"Bravo (default)", "T-7", ""},
                                           {"Charlie", "", ""}}));
  EXPECT_EQ(SelectedCaption(frame), "Bravo (default)");

  // Rename shows the new name in the selected row, with the marker kept when the default is renamed.
  dialogs.inputs = {std::string("Beta")};
  // The queued input "Beta" answers the prompt for the new name. The marker follows the element,
  // so "Bravo (default)" becomes "Beta (default)".
  list.OnRename();
  EXPECT_EQ(Rows(frame), (std::vector<Row>{{"Alpha", "T-4", "Unit A"}, {"Beta (default)", "T-7", ""},
                                           {"Charlie", "", ""}}));
  EXPECT_EQ(SelectedCaption(frame), "Beta (default)");
  EXPECT_TRUE(dialogs.answers.empty());
}

// Rename and Make Default may rewrite list rows only. If either reloaded the whole frame from the
// manager, the text typed on the tabs would be lost.
TEST(ProbeDropConfigurationListFrame, RenameAndMakeDefaultKeepWhatIsTypedOnTheTabs) {
  ManagerRun run;
  run.Add("Alpha", "T-4", "Unit A");
  run.Add("Bravo", "T-7", "");
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  // Typed after FillList, which would otherwise overwrite it with the manager's empty operator
  // name.
  frame->EditDefaultOperatorName->setText(QStringLiteral("typed, not applied"));
  frame->CheckBoxDefaultShowTabularDisplay->setChecked(false);

  pelagon_test::CScriptedDialogs dialogs;
  run.Select(frame, "Bravo");
  dialogs.inputs = {std::string("Beta")};
  list.OnRename();
  // Stops the test if the rename did not take place, since the checks on the typed text would then
  // prove nothing.
  ASSERT_TRUE(run.manager.FindByName("Beta"));
  run.Select(frame, "Alpha");
  list.OnMakeDefault();
  ASSERT_EQ(run.manager.GetDefaultElementName(), "Alpha");

  EXPECT_EQ(frame->EditDefaultOperatorName->text(), "typed, not applied");
  EXPECT_FALSE(frame->CheckBoxDefaultShowTabularDisplay->isChecked());
  // Nothing reached the manager before the frame is applied.
  EXPECT_EQ(run.manager.GetGlobalConfiguration().GetOperatorName(), "");
  // The first point at which the typed values may reach the shared configuration.
  list.ApplyChanges();
  EXPECT_EQ(run.manager.GetGlobalConfiguration().GetOperatorName(), "typed, not applied");
  EXPECT_FALSE(run.manager.GetGlobalConfiguration().ShowsTabularDisplay());
}

// Long names are cut in their columns, which keep their widths; the last column takes what the others leave.
TEST(ProbeDropConfigurationListFrame, ColumnsKeepTheirWidthsWhateverTheirTexts) {
  ManagerRun run;
  // Sixty or more wide letters need far more than 150 pixels, so a column that sized itself to its
  // contents would grow.
  run.Add(std::string(80, 'W'), std::string(60, 'W'), std::string(60, 'W'));
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  frame->show();
  list.FillList();
  // Showing the frame leaves layout work pending; the viewport has its real width only once those
  // events have been handled.
  QApplication::processEvents();
  EXPECT_EQ(frame->ListView->columnWidth(0), 150);
  EXPECT_EQ(frame->ListView->columnWidth(1), 150);
  // The 300 is the two fixed columns of 150 pixels each.
  EXPECT_EQ(frame->ListView->columnWidth(2), frame->ListView->viewport()->width() - 300);
}

TEST(ProbeDropConfigurationListFrame, RemoveAsksAndSelectsTheNeighbouringRow) {
  ManagerRun run;
  for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"}) run.Add(name, "T-4", "");
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  pelagon_test::CScriptedDialogs dialogs;

  // The steps build on each other: each one starts from the rows the step before has left.
  struct Step {
    const char* select;
    bool yes;
    QString selectedAfter;
    std::vector<const char*> left;
  };
  // Traced: refusing Delta leaves four rows. Removing it then selects Charlie above, since nothing
  // is below. Removing Alpha at the top selects Bravo below. Charlie is now the last row, so its
  // removal goes up to Bravo, and removing Bravo leaves nothing to select.
  const std::vector<Step> steps = {
      {"Delta", false, "Delta", {"Alpha", "Bravo", "Charlie", "Delta"}},  // No removes nothing
      {"Delta", true, "Charlie", {"Alpha", "Bravo", "Charlie"}},          // the last row: the one above
      {"Alpha", true, "Bravo", {"Bravo", "Charlie"}},                     // otherwise the one below
      {"Charlie", true, "Bravo", {"Bravo"}},
      {"Bravo", true, "", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.select);
    run.Select(frame, step.select);
    dialogs.answers = {step.yes};
    list.OnRemove();
    // The question is asked and names the element whether the answer is Yes or No.
    EXPECT_EQ(dialogs.shown.back(), std::string("yesno: Remove ") + step.select + "?");
    EXPECT_EQ(SelectedCaption(frame), step.selectedAfter);
    std::vector<std::string> names;
    // The manager and the widget are both checked, as a row could vanish while its element stays,
    // or the reverse.
    run.manager.GetElementNames(names);
    EXPECT_EQ(names, std::vector<std::string>(step.left.begin(), step.left.end()));
    EXPECT_EQ(frame->ListView->topLevelItemCount(), static_cast<int>(step.left.size()));
  }
  // The list is empty by now and no answer is queued, so an unchanged count shows that the command
  // returned before asking.
  const std::size_t asked = dialogs.shown.size();
  list.OnRemove();  // no row selected: no question
  EXPECT_EQ(dialogs.shown.size(), asked);
}

TEST(ProbeDropConfigurationListFrame, AddPutsTheNewRowAtTheEndUntilTheListIsLoaded) {
  ManagerRun run;
  run.application.probeConfigurations = {"T-4"};
  run.Add("Bravo", "T-7", "Unit B");
  std::vector<std::string> types;
  // The factory captures this by reference, so a later assignment decides what the next dialog
  // returns; an empty string stands for Cancel.
  std::string nextName = "Alpha";
  CScreenRegistry::SetNewElementDialogFactory(
      [&] { return std::make_unique<CScriptedNewElementDialog>(nextName, 10000, &types); });
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  list.OnAdd();
  // The dialog was offered exactly one type of element.
  EXPECT_EQ(types, (std::vector<std::string>{"Probe Drop Configuration=10000"}));
  ASSERT_EQ(frame->ListView->topLevelItemCount(), 2);
  // "Alpha" sorts before "Bravo", yet the new row goes to the end. Its position therefore tells an
  // appended row from a reloaded list.
  EXPECT_EQ(frame->ListView->topLevelItem(1)->text(0), "Alpha");
  EXPECT_EQ(SelectedCaption(frame), "Alpha");
  EXPECT_NE(run.manager.FindByName("Alpha"), nullptr);
  // Make Default and Rename rewrite their rows only: the new row keeps its place at the end.
  pelagon_test::CScriptedDialogs dialogs;
  // OnAdd left the new row selected, so this and the rename below act on Alpha without another
  // selection.
  list.OnMakeDefault();
  EXPECT_EQ(run.manager.GetDefaultElementName(), "Alpha");
  dialogs.inputs = {std::string("Able")};
  list.OnRename();
  EXPECT_EQ(frame->ListView->topLevelItem(0)->text(0), "Bravo");
  EXPECT_EQ(frame->ListView->topLevelItem(1)->text(0), "Able (default)");
  EXPECT_EQ(SelectedCaption(frame), "Able (default)");
  nextName.clear();  // the operator cancels the next one
  list.OnAdd();
  // A cancelled Add leaves the row count alone.
  EXPECT_EQ(frame->ListView->topLevelItemCount(), 2);
  // Loading again restores name order, which moves "Able" from the end to the top.
  list.FillList();
  EXPECT_EQ(frame->ListView->topLevelItem(0)->text(0), "Able (default)");
}

// Configure is opened by a double click on the selected row. The row and the element must change
// together after OK, and neither after Cancel.
TEST(ProbeDropConfigurationListFrame, ConfigureRefreshesTheRowAfterOkOnly) {
  ManagerRun run;
  run.application.probeConfigurations = {"T-4", "T-7"};
  run.application.AddUnits({"Unit A", "Unit B"});
  // The only element counts as the default without being made so, which is why the expected
  // captions carry the marker.
  run.Add("Bravo", "T-4", "Unit A");
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  // Cancel has to run first: it expects the original names, which the OK pass replaces.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ModalScript script;
    // Both passes pick the second items, T-7 and Unit B, so the button is the only difference
    // between them.
    script.Then<CRuntimeControlDialog>([ok](CRuntimeControlDialog* dialog) {
      auto* edit = dialog->findChild<TProbeDropConfigurationFrame*>();
      edit->ComboBoxProbeConfiguration->setCurrentIndex(1);
      edit->ComboBoxDataAcquisitionDevice->setCurrentIndex(1);
      (ok ? dialog->OkButton() : dialog->CancelButton())->click();
    });
    run.Select(frame, "Bravo");
    // Blocks until the script has closed the dialog, so the script and the selection must be ready
    // before this call.
    list.OnListDoubleClick();
    EXPECT_TRUE(script.Finished());
    const Row expected = ok ? Row{"Bravo (default)", "T-7", "Unit B"} : Row{"Bravo (default)", "T-4", "Unit A"};
    EXPECT_EQ(Rows(frame), std::vector<Row>{expected});
    EXPECT_EQ(run.manager.FindByName("Bravo")->GetDeviceName(), expected.device.toStdString());
  }
}

}  // namespace

namespace {

// Gives the written form of a configuration, so that a round trip through the controls can be
// checked as one comparison.
std::string Stored(CProbeDropConfiguration& configuration) {
  std::ostringstream stream;
  configuration.WriteTo(stream);
  return stream.str();
}

// A round trip in three stages: load the tabs from the manager, reset the manager, then apply the
// tabs. The values differ from a new configuration's where possible, so that a control that was
// not stored is noticed.
TEST(ProbeDropConfigurationManagerTabs, ShowTheSharedSettingsAndStoreThemBack) {
  ManagerRun run;
  CProbeDropConfiguration& global = run.manager.GetGlobalConfiguration();
  // Byte F6 is o with diaeresis in Windows-1252. The edit field must show it as U+00F6, and
  // applying must turn it back into the same single byte.
  global.SetOperatorName("J\xF6rg");
  global.SetProbeSerialNumber("123456");
  // The empty middle line must survive as a blank line in the memo instead of being dropped.
  for (const char* line : {"first", "", "third"}) global.AddMemoLine(line);
  global.SetShowGraphicalDisplay(false);
  global.UseSecondDisplayUnits();
  global.UseSecondDataFormat();
  global.SetDefaultLocationEntry(true);
  // The sign is shown as a hemisphere, so a negative latitude selects "South" while GetValue still
  // returns -12.5. These coordinates are exact in binary, which allows plain equality below.
  global.SetDefaultLatitude(-12.5);
  global.SetDefaultLongitude(170.25);
  global.SetDefaultOceanDepth(4000.5);
  run.manager.SetStartupModeSelectDefault();
  // Recorded before the frame exists, so that it cannot include anything the frame has done.
  const std::string stored = Stored(global);

  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  EXPECT_TRUE(frame->RadioButtonSelectDefault->isChecked());
  EXPECT_FALSE(frame->RadioButtonSelectEachTime->isChecked());
  EXPECT_EQ(frame->ComboBoxDefaultUnits->currentText(), "English");
  EXPECT_EQ(frame->ComboBoxDefaultDataFormat->currentText(), "Averaged");
  EXPECT_FALSE(frame->CheckBoxDefaultShowDisplayGraphical->isChecked());
  EXPECT_TRUE(frame->CheckBoxDefaultShowTabularDisplay->isChecked());
  EXPECT_TRUE(frame->CheckBoxDefaultShowProbeDropStatus->isChecked());
  EXPECT_EQ(frame->EditDefaultOperatorName->text(), QString::fromUtf8("J\u00F6rg"));
  EXPECT_EQ(frame->EditProbeSerialNumber->text(), "123456");
  EXPECT_EQ(frame->Memo->toPlainText(), "first\n\nthird");
  EXPECT_TRUE(frame->RadioButtonEnterDefaultLocation->isChecked());
  EXPECT_FALSE(frame->RadioButtonLaunchLocation->isChecked());
  EXPECT_TRUE(frame->FrameLatitude->EditLocation->isEnabled());
  EXPECT_EQ(frame->FrameLatitude->GetValue(), -12.5);
  EXPECT_EQ(frame->FrameLatitude->ComboBox->currentText(), "South");
  EXPECT_EQ(frame->FrameLongitude->GetValue(), 170.25);
  EXPECT_EQ(frame->FrameOceanDepth->GetDepth(), 4000.5);

  // Every setting goes back through the controls unchanged.
  global.Assign(CProbeDropConfiguration(&run.application));
  // The startup mode belongs to the manager and not to the shared configuration, so it is reset
  // separately.
  run.manager.SetStartupModeSelectEachTime();
  // Both resets have wiped the manager's side, so the values compared next can only have come from
  // the controls.
  list.ApplyChanges();
  EXPECT_EQ(Stored(global), stored);
  EXPECT_TRUE(run.manager.IsStartupModeSelectDefault());
}

TEST(ProbeDropConfigurationManagerTabs, StartupModeFromTheFileOnly) {
  // A mode that no radio button shows loads as the frame was built and is stored as the first mode.
  ManagerRun run;
  // Puts the manager in another mode first, so that the 3 read below is known to come from the
  // stream.
  run.manager.SetStartupModeSelectDefault();
  std::stringstream file;
  MetFileIO::WriteElement<std::uint32_t>(file, 3, "PDRPCFGSLM");
  run.manager.ReadFrom(file);
  // Reading keeps the unknown number as it is. It is replaced only by ApplyChanges, which stores
  // the button that is checked.
  ASSERT_EQ(run.manager.GetStartupMode(), 3u);
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  list.FillList();
  EXPECT_TRUE(frame->RadioButtonSelectEachTime->isChecked());
  EXPECT_FALSE(frame->RadioButtonSelectEverything->isChecked());
  EXPECT_FALSE(frame->RadioButtonSelectDefault->isChecked());
  list.ApplyChanges();
  EXPECT_TRUE(run.manager.IsStartupModeSelectEachTime());
}

// Each case starts with launch entry on or off, clicks at most one choice, may type into the
// fields, and applies. The position fields are enabled only while the stored position is the
// choice.
TEST(ProbeDropConfigurationManagerTabs, LocationEntryChoicesExcludeEachOther) {
  // The radio button to click after loading; None checks that merely loading and applying invents
  // no choice.
  enum Click { None, EnterDefault, Launch, Deployment };
  struct Case {
    const char* what;
    // Whether launch entry is set in the manager before loading. The other two choices always
    // start unset.
    bool launchStored;
    Click click;
    const char* latitudeText;  // null: as loaded
    const char* depthText;
    bool fieldsEnabled;
    bool launch, deployment, enterDefault;
    double latitude, depth;
  };
  // The two fields treat odd text differently. From a stored 10.0 and 100.0, an empty latitude
  // keeps 10.0 but an empty depth stores 0.0. Latitude has a limit: 90 is taken, while 90.5 leaves
  // 10.0. Depth has none, so -50 and 123456789012 are stored as typed.
  const std::vector<Case> cases = {
      // Settings without any choice show none checked and keep none.
      {"nothing set", false, None, nullptr, nullptr, false, false, false, false, 10.0, 100.0},
      {"stored position after launch", true, EnterDefault, nullptr, nullptr, true, false, false, true, 10.0, 100.0},
      {"deployment after launch", true, Deployment, nullptr, nullptr, false, false, true, false, 10.0, 100.0},
      {"launch again", true, Launch, nullptr, nullptr, false, true, false, false, 10.0, 100.0},
      {"empty latitude keeps it, empty depth is 0", false, EnterDefault, "", "", true, false, false, true, 10.0, 0.0},
      // The depth is the number its text begins with, 0 when it begins with none.
      {"latitude out of range keeps it, a depth with a word after it is its number", false, EnterDefault, "90.5",
       "12abc", true, false, false, true, 10.0, 12.0},
      {"a word is depth 0", false, EnterDefault, nullptr, "deep", true, false, false, true, 10.0, 0.0},
      {"a negative depth is read as it is", false, EnterDefault, nullptr, "-50", true, false, false, true, 10.0, -50.0},
      {"a depth deeper than any ocean is read as it is", false, EnterDefault, nullptr, "123456789012", true, false,
       false, true, 10.0, 123456789012.0},
      {"the deepest depth is taken", false, EnterDefault, nullptr, "11000", true, false, false, true, 10.0, 11000.0},
      {"latitude at the pole is taken", false, EnterDefault, "90", "7", true, false, false, true, 90.0, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerRun run;
    CProbeDropConfiguration& global = run.manager.GetGlobalConfiguration();
    global.SetLaunchLocationEntry(c.launchStored);
    global.SetDefaultLatitude(10.0);
    global.SetDefaultOceanDepth(100.0);
    CProbeDropConfigurationManagerFrame list(&run.manager);
    TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
    list.FillList();
    EXPECT_EQ(frame->RadioButtonLaunchLocation->isChecked(), c.launchStored);
    EXPECT_FALSE(frame->RadioButtonDeploymentLocation->isChecked());
    EXPECT_FALSE(frame->RadioButtonEnterDefaultLocation->isChecked());
    // Holds in each case, as no case starts with the stored position chosen.
    EXPECT_FALSE(frame->FrameLatitude->EditLocation->isEnabled());
    switch (c.click) {
      case EnterDefault: frame->RadioButtonEnterDefaultLocation->click(); break;
      case Launch: frame->RadioButtonLaunchLocation->click(); break;
      case Deployment: frame->RadioButtonDeploymentLocation->click(); break;
      case None: break;
    }
    // Null leaves the loaded text in place, whereas an empty string clears the field; the cases
    // need both.
    if (c.latitudeText) frame->FrameLatitude->EditLocation->setText(c.latitudeText);
    if (c.depthText) frame->FrameOceanDepth->EditOceanDepth->setText(c.depthText);
    EXPECT_EQ(frame->FrameLatitude->EditLocation->isEnabled(), c.fieldsEnabled);
    EXPECT_EQ(frame->FrameOceanDepth->EditOceanDepth->isEnabled(), c.fieldsEnabled);
    list.ApplyChanges();
    EXPECT_EQ(global.UsesLaunchLocationEntry(), c.launch);
    EXPECT_EQ(global.UsesDeploymentLocationEntry(), c.deployment);
    EXPECT_EQ(global.UsesDefaultLocationEntry(), c.enterDefault);
    // The expected numbers are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(global.GetDefaultLatitude(), c.latitude);
    EXPECT_EQ(global.GetDefaultOceanDepth(), c.depth);
  }
}

TEST(ProbeDropConfigurationManagerTabs, MemoLinesAndEditsAreStoredAsTyped) {
  struct Case {
    QString memo;
    std::vector<std::string> lines;
  };
  // A final line break ends the last line and adds no empty one: "one\ntwo\n" gives two lines, and
  // an empty memo gives none. The degree sign's literal is split before the C because a hex escape
  // would otherwise take the C as another digit.
  const std::vector<Case> cases = {
      {"", {}},
      {"one\n\nthree", {"one", "", "three"}},
      {"one\ntwo\n", {"one", "two"}},
      {QString::fromUtf8("sea \u00B0C"), {"sea \xB0" "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memo.toStdString());
    ManagerRun run;
    // Shows that applying replaces the stored lines: if it appended, "old" would remain in front
    // of the expected ones.
    run.manager.GetGlobalConfiguration().AddMemoLine("old");
    CProbeDropConfigurationManagerFrame list(&run.manager);
    list.FillList();
    list.GetFrame()->Memo->setPlainText(c.memo);
    list.ApplyChanges();
    EXPECT_EQ(run.manager.GetGlobalConfiguration().GetMemoLines(), c.lines);
  }
}

// The dialog has no way to discard the tabs: the Close button and the window's close box must both
// store them.
TEST(ProbeDropConfigurationDisplayEnvironment, ManagerDialogStoresTheTabsHoweverItCloses) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Close button");
    ManagerRun run;
    run.Add("Alpha", "T-4", "Unit A");
    // The naming and custom field tabs have frames of their own, so each gets a recognisable value
    // to show that it was loaded with the rest.
    run.manager.GetNaming().SetSequenceNumber(41);
    run.manager.GetCustomFields().AddField("Ship", "Polar Star", "");
    CVerudUvizezVCLDisplayEnvironment environment;
    QSize size;
    QStringList firstRow;
    QString shownSequenceNumber;
    int customFieldRows = 0;
    ModalScript script;
    script.Then<TSystemComponentContainerFormClose>([&](TSystemComponentContainerFormClose* dialog) {
      // Copied into locals, since the dialog is only looked at while the script runs and the
      // checks come after it has closed.
      size = dialog->size();
      auto* frame = dialog->findChild<TProbeDropConfigurationManagerFrame*>();
      QTreeWidgetItem* row = frame->ListView->topLevelItem(0);
      firstRow = {row->text(0), row->text(1), row->text(2)};
      shownSequenceNumber = frame->FrameNaming->EditSequenceNumber->text();
      customFieldRows = frame->FrameCustomFields->ListViewCustomFields->topLevelItemCount();
      // Changes one value in the naming frame, one in the shared settings and one startup mode, so
      // that storing is checked for all three targets.
      frame->FrameNaming->EditSequenceNumber->setText("77");
      frame->EditDefaultOperatorName->setText("Sam");
      frame->RadioButtonSelectEverything->setChecked(true);
      if (closeBox)
        dialog->close();
      else
        dialog->ButtonClose->click();
    });
    // The dialog loads its own list, so no FillList is needed here. The call returns true for
    // either way of closing.
    EXPECT_TRUE(environment.ShowProbeDropConfigurationManager(&run.manager));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(size, QSize(710, 500));
    // Alpha is the only element and therefore the default.
    EXPECT_EQ(firstRow, (QStringList{"Alpha (default)", "T-4", "Unit A"}));
    EXPECT_EQ(run.manager.GetGlobalConfiguration().GetOperatorName(), "Sam");
    EXPECT_TRUE(run.manager.IsStartupModeSelectEverything());
    EXPECT_EQ(shownSequenceNumber, "41");
    EXPECT_EQ(customFieldRows, 1);
    EXPECT_EQ(run.manager.GetNaming().GetSequenceNumber(), 77u);
  }
}

}  // namespace

namespace {

// Follows the path from the application: its manager must create the Qt list frame, and its
// Configure must bring up the same kind of frame in a dialog.
TEST(ProbeDropConfigurationDisplayEnvironment, TheApplicationsManagerReachesItsScreens) {
  // The navigator and the environment are declared before the application that is given them, so
  // they are destroyed after it.
  CSystemNavigator navigator;
  CVerudUvizezVCLDisplayEnvironment environment;
  CListingApplication application(navigator, environment);
  // This test uses no ManagerRun, so it registers the screens itself and clears them at its end.
  RegisterProbeDropConfigurationScreens();
  // The created frame belongs to the caller, hence the unique_ptr.
  std::unique_ptr<CSystemComponentFrame> section(application.GetProbeDropConfigurationManager()->CreateManagerFrame());
  EXPECT_NE(dynamic_cast<CProbeDropConfigurationManagerFrame*>(section.get()), nullptr);

  // The manager's Configure shows its list frame through the application's display environment.
  bool shown = false;
  ModalScript script;
  script.Then<TSystemComponentContainerFormClose>([&](TSystemComponentContainerFormClose* dialog) {
    // Only noted here and checked after Configure returns, so the dialog is closed even when the
    // frame is not found.
    shown = dialog->findChild<TProbeDropConfigurationManagerFrame*>() != nullptr;
    dialog->ButtonClose->click();
  });
  EXPECT_TRUE(application.GetProbeDropConfigurationManager()->Configure());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(shown);
  SetProbeDropConfigurationScreens(nullptr);
}

}  // namespace

namespace {

// The location entries stand under their choice: latitude and longitude at its left edge, the depth 6 pixels
// further left, each 5 pixels below the one above.
TEST(ProbeDropConfigurationManagerTabs, LocationEntriesStackUnderTheirChoice) {
  // The positions come from building the frame alone; nothing is loaded or shown.
  ManagerRun run;
  CProbeDropConfigurationManagerFrame list(&run.manager);
  TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
  const QRect choice = frame->RadioButtonEnterDefaultLocation->geometry();
  const QRect latitude = frame->FrameLatitude->geometry();
  const QRect longitude = frame->FrameLongitude->geometry();
  const QRect depth = frame->FrameOceanDepth->geometry();
  // A widget's geometry is relative to its parent, so the positions below can be compared only if
  // the parent is the same.
  EXPECT_EQ(frame->FrameLatitude->parentWidget(), frame->RadioButtonEnterDefaultLocation->parentWidget());
  // QRect::bottom() is the last row inside the rectangle, one less than top plus height; the 1
  // steps out of it and the 5 is the gap. A choice at top 100 and 17 high has its bottom at 116,
  // so the entry starts at 122.
  EXPECT_EQ(latitude.topLeft(), QPoint(choice.left(), choice.bottom() + 1 + 5));
  EXPECT_EQ(longitude.topLeft(), QPoint(choice.left(), latitude.bottom() + 1 + 5));
  EXPECT_EQ(depth.topLeft(), QPoint(choice.left() - 6, longitude.bottom() + 1 + 5));
  for (QLabel* caption : {frame->FrameLatitude->LabelLocation, frame->FrameLongitude->LabelLocation,
                          frame->FrameOceanDepth->LabelOceanDepth})
    EXPECT_FALSE(caption->font().bold()) << caption->text().toStdString();
}

// The six tabs' captions are set smaller than the frame's own font, whether that font is sized in points or
// in pixels (a pixel-sized font has no point size to scale, and the tabs kept the full size).
TEST(ProbeDropConfigurationManagerTabs, TabCaptionsAreSmallerThanTheFrameFont) {
  // The application font is shared by the whole process, so it is kept here and put back at the
  // end.
  const QFont before = QApplication::font();
  QFont points(before);
  points.setPointSize(10);
  QFont pixels(before);
  pixels.setPixelSize(13);
  for (const QFont& font : {points, pixels}) {
    // Has to be set before the frame is built, so that the frame and its tab bar derive their
    // fonts from it.
    QApplication::setFont(font);
    ManagerRun run;
    CProbeDropConfigurationManagerFrame list(&run.manager);
    TProbeDropConfigurationManagerFrame* frame = list.GetFrame();
    // QFont::pixelSize() is -1 for a font sized in points. QFontInfo gives the pixel size of the
    // font in use, so both kinds can be compared in the same unit.
    const QFontInfo tabs(frame->PageControl->tabBar()->font());
    const QFontInfo own(frame->font());
    EXPECT_LT(tabs.pixelSize(), own.pixelSize()) << font.toString().toStdString();
  }
  // Without this, tests that run later in the same process would lay out their widgets with the 13
  // pixel font.
  QApplication::setFont(before);
}

}  // namespace

}  // namespace probe_drop_configuration_manager_frame_test

