/*
 * Exercises two setting frames: one edits a list of custom fields, the other edits how drops are
 * named. The custom fields frame changes its list with each command, so those tests script the
 * answers to its questions and then compare the list, the rows, the selection and the buttons. The
 * dialog around that frame works differently and hands its changes over only on OK. The naming
 * frame copies settings into its controls on load and back on save, which is checked through the
 * written record and the getters.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "foundation/scripted_dialogs.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/ui/modal_script.h"
#include "probes/probe_drop_custom_fields.h"
#include "probes/probe_drop_naming.h"
#include "probes/ui/probe_drop_custom_fields_frame.h"
#include "probes/ui/probe_drop_naming_frame.h"
#include "support/record_bytes.h"

namespace {

using pelagon_test::CScriptedDialogs;

// Ends at the opening quote; the tests append the name and the rest of the message.
const char* const kDuplicate = "message: There is already a custom field with the name \"";

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which searches the namespace of
// CCustomField. It therefore stands in the global namespace, between two unnamed ones; inside
// either of them it would not be found and failures would print raw bytes.
void PrintTo(const CCustomField& f, std::ostream* os) {
  *os << "{" << f.GetName() << ", value " << f.GetValue() << ", default " << f.GetDefaultValue() << "}";
}

namespace {

std::vector<CCustomField> Fields(const CCustomFieldManager& list) { return {list.begin(), list.end()}; }

// The order of arguments differs: a CCustomField is built from name, value and default, while
// AddField takes name, default and value. {"Ship", "Vega", "Aurora"} thus has the value Vega and
// the default Aurora.
CCustomFieldManager ListOf(std::vector<CCustomField> fields) {
  CCustomFieldManager list;
  for (const CCustomField& f : fields) list.AddField(f.GetName(), f.GetDefaultValue(), f.GetValue());
  return list;
}

// The frame's rows as "name=default".
std::vector<std::string> Rows(const TCustomFieldsFrame& frame) {
  std::vector<std::string> rows;
  for (int i = 0; i < frame.ListViewCustomFields->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = frame.ListViewCustomFields->topLevelItem(i);
    rows.push_back(item->text(0).toStdString() + "=" + item->text(1).toStdString());
  }
  return rows;
}

// The selected row's index, -1 when none.
int Selected(const TCustomFieldsFrame& frame) {
  // Reads the selection, not the current item; in a Qt view the two can differ.
  const QList<QTreeWidgetItem*> selected = frame.ListViewCustomFields->selectedItems();
  return selected.isEmpty() ? -1 : frame.ListViewCustomFields->indexOfTopLevelItem(selected.first());
}

// An index of -1 leaves no row selected. Clearing first makes the given row the only one selected.
void SelectRow(TCustomFieldsFrame& frame, int index) {
  frame.ListViewCustomFields->clearSelection();
  if (index >= 0) frame.ListViewCustomFields->topLevelItem(index)->setSelected(true);
}

// Add, Remove, Default Value.
std::vector<bool> Buttons(const TCustomFieldsFrame& frame) {
  // Rename is expected to be enabled in every state in which this helper is called, even for an
  // empty list, so it is checked here and left out of the returned three.
  EXPECT_TRUE(frame.ButtonRename->isEnabled());
  return {frame.ButtonAddCustomField->isEnabled(), frame.ButtonRemoveCustomField->isEnabled(),
          frame.ButtonCustomFieldDefaultValue->isEnabled()};
}

// Tells a confirmation (the "Confirm" box with its question icon) from a plain Yes/No question.
class CConfirmingDialogs : public CScriptedDialogs {
 public:
  // Records the question under its own prefix and takes the next scripted answer. With no answer
  // left it says No, so a confirmation the test did not plan for removes nothing.
  bool Confirm(const std::string& text) override {
    shown.push_back("confirm: " + text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// The frame works directly on the fixture's list, so it is declared after the list and destroyed
// before it.
struct CustomFieldsFixture : ::testing::Test {
  // The three fields cover the combinations that matter: Ship has a value that differs from its
  // default, Cruise has no default, and Leg has a default but no value.
  CustomFieldsFixture() : list(ListOf({{"Ship", "Vega", "Aurora"}, {"Cruise", "C-12", ""}, {"Leg", "", "7"}})) {}
  void Fill() {
    // Each call builds a new frame, so a test can replace the list's contents and call this again
    // to see them loaded from scratch.
    frame = std::make_unique<TCustomFieldsFrame>(list);
    frame->FillList();
  }
  CConfirmingDialogs dialogs;
  CCustomFieldManager list;
  std::unique_ptr<TCustomFieldsFrame> frame;
};

TEST_F(CustomFieldsFixture, FillListShowsNamesAndDefaultsAndSetsTheButtons) {
  Fill();
  EXPECT_EQ(frame->parent(), nullptr);
  EXPECT_EQ(frame->ListViewCustomFields->headerItem()->text(0), "Custom Field");
  EXPECT_EQ(frame->ListViewCustomFields->headerItem()->text(1), "Default Value");
  EXPECT_EQ(Rows(*frame), (std::vector<std::string>{"Ship=Aurora", "Cruise=", "Leg=7"}));
  EXPECT_EQ(Selected(*frame), 0);
  EXPECT_EQ(Buttons(*frame), (std::vector<bool>{true, true, true}));

  // With no field there is no row to select, so Remove and Default Value are disabled and only Add
  // remains.
  list = CCustomFieldManager();
  Fill();
  EXPECT_EQ(Selected(*frame), -1);
  EXPECT_EQ(Buttons(*frame), (std::vector<bool>{true, false, false}));
  // Nothing to act on: no question is asked.
  frame->ButtonRenameClick();
  frame->ButtonRemoveCustomFieldClick();
  frame->ListViewCustomFieldsDblClick();
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CustomFieldsFixture, AddAsksAgainForADuplicateNameAndAcceptsNamesThatDifferOnlyInCaseOrBlanks) {
  Fill();
  // The first answer is a name already in the list and the second is a cancel. The cancel is
  // needed to leave the loop of question, message and question again.
  dialogs.inputs = {"Cruise", std::nullopt};
  frame->ButtonAddCustomFieldClick();
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{"input: New custom field|Enter a unique name for the custom field|",
                                      std::string(kDuplicate) + "Cruise\". \nPlease enter a unique name.",
                                      "input: New custom field|Enter a unique name for the custom field|"}));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Rows(*frame).size(), 3u);

  // Names are compared exactly, so a change of case or a blank at either end makes a new name.
  // These four additions bring the list from 3 fields to 7.
  for (const std::string name : {"cruise", " Cruise", "Cruise ", "Depth \xB0"}) {
    dialogs.inputs = {name};
    frame->ButtonAddCustomFieldClick();
    // The lookup must find the field just added at the end, not the similar Cruise near the start.
    EXPECT_EQ(list.end() - 1, list.FindByName(name));
    // The new field's row becomes the selected one, so a following command acts on it.
    EXPECT_EQ(Selected(*frame), static_cast<int>(list.GetCount()) - 1);
    EXPECT_EQ(frame->ListViewCustomFields->topLevelItem(Selected(*frame))->text(1), "");
  }
  // The list keeps the degree sign as the single byte B0, while the row below shows it as the
  // Unicode character, two bytes in UTF-8.
  EXPECT_EQ(Fields(list).back(), CCustomField("Depth \xB0", "", ""));
  EXPECT_EQ(Rows(*frame).back(), "Depth \u00B0=");

  // An empty answer adds nothing.
  dialogs.inputs = {""};
  frame->ButtonAddCustomFieldClick();
  EXPECT_EQ(list.GetCount(), 7u);
}

TEST_F(CustomFieldsFixture, AddStopsAtTheMaximumAndAnyRemovalOffersItAgain) {
  list = CCustomFieldManager();
  // One below the maximum of 1000: Add is still offered, and the next addition reaches the limit
  // and disables it.
  for (int i = 0; i < 999; ++i) list.AddField("F" + std::to_string(i), "", "");
  Fill();
  EXPECT_TRUE(frame->ButtonAddCustomField->isEnabled());
  dialogs.inputs = {"Last"};
  frame->ButtonAddCustomFieldClick();
  EXPECT_EQ(list.GetCount(), 1000u);
  EXPECT_EQ(Buttons(*frame), (std::vector<bool>{false, true, true}));

  SelectRow(*frame, 10);
  dialogs.answers = {true};
  frame->ButtonRemoveCustomFieldClick();
  // 1000 less one is 999, so there is room for one more field again.
  EXPECT_EQ(list.GetCount(), 999u);
  EXPECT_TRUE(frame->ButtonAddCustomField->isEnabled());

  // A list filled beyond the limit from a file shows every field and offers no Add.
  for (int i = 0; i < 5; ++i) list.AddField("G" + std::to_string(i), "", "");
  Fill();
  EXPECT_EQ(Rows(*frame).size(), 1004u);
  EXPECT_FALSE(frame->ButtonAddCustomField->isEnabled());
  // Row 0 is selected after the fill and is the one removed. Add is expected back although 1003 of
  // the 1004 fields remain.
  dialogs.answers = {true};
  frame->ButtonRemoveCustomFieldClick();
  EXPECT_TRUE(frame->ButtonAddCustomField->isEnabled());
}

TEST_F(CustomFieldsFixture, RenameKeepsThePlaceAndRefusesAnotherFieldsName) {
  Fill();
  SelectRow(*frame, 1);
  // Unchanged, empty or cancelled: nothing happens.
  for (const std::optional<std::string>& answer : std::vector<std::optional<std::string>>{"Cruise", "", {}}) {
    // The three answers are the name it already has, an empty text and a cancel. None of them may
    // rename the field or bring up the duplicate message.
    dialogs.inputs = {answer};
    frame->ButtonRenameClick();
    EXPECT_EQ(list.GetName(1), "Cruise");
  }
  EXPECT_EQ(dialogs.shown.back(), "input: Rename custom field|Enter a unique name for the custom field|Cruise");

  dialogs.shown.clear();
  // "Leg" belongs to another field, so the question is repeated, again with the old name preset.
  // "CRUISE" differs from the field's own name only in case and is accepted.
  dialogs.inputs = {"Leg", "CRUISE"};
  frame->ButtonRenameClick();
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{"input: Rename custom field|Enter a unique name for the custom field|Cruise",
                                      std::string(kDuplicate) + "Leg\". \nPlease enter a unique name.",
                                      "input: Rename custom field|Enter a unique name for the custom field|Cruise"}));
  // Cruise keeps its position, its value C-12 and its empty default; only the name changes.
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Ship", "Vega", "Aurora"}, {"CRUISE", "C-12", ""},
                                                     {"Leg", "", "7"}}));
  EXPECT_EQ(Rows(*frame), (std::vector<std::string>{"Ship=Aurora", "CRUISE=", "Leg=7"}));
}

TEST_F(CustomFieldsFixture, RemoveAsksAndSelectsTheNeighbour) {
  Fill();
  SelectRow(*frame, 1);
  // Answering No must leave all three fields in the list.
  dialogs.answers = {false};
  frame->ButtonRemoveCustomFieldClick();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"confirm: Remove custom field: \"Cruise\" ?"}));
  EXPECT_EQ(list.GetCount(), 3u);

  // The cases build on one another: each removes a row from what the previous one left, so the
  // list shrinks from three fields to none and their order must not be changed.
  struct Case {
    int row;
    std::vector<std::string> rows;
    int selected;
    std::vector<bool> buttons;
  };
  // Removing row 1 of three moves Leg up to row 1, which is selected. Removing Leg leaves only row
  // 0 to select, and removing that leaves no selection and just Add enabled.
  const std::vector<Case> cases = {
      {1, {"Ship=Aurora", "Leg=7"}, 1, {true, true, true}},  // the row below moves up into its place
      {1, {"Ship=Aurora"}, 0, {true, true, true}},           // the last row: the row above
      {0, {}, -1, {true, false, false}},                     // the only row
  };
  for (const Case& c : cases) {
    SelectRow(*frame, c.row);
    dialogs.answers = {true};
    frame->ButtonRemoveCustomFieldClick();
    EXPECT_EQ(Rows(*frame), c.rows);
    EXPECT_EQ(Selected(*frame), c.selected);
    EXPECT_EQ(Buttons(*frame), c.buttons);
    EXPECT_EQ(list.GetCount(), c.rows.size());
  }
}

// A value that equals the old default, or is empty, follows the new default; a value set to
// something else is kept. A cancel changes neither.
TEST_F(CustomFieldsFixture, DefaultValueCarriesTheValueAlongOnlyWhileItWasTheDefaultOrEmpty) {
  struct Case {
    CCustomField before;
    std::optional<std::string> answer;
    CCustomField after;
  };
  // Fields read name, value, default. With value A and default A, the answer B gives B for both;
  // with value C and default A, it gives value C and default B. An empty answer is a real answer
  // and clears the default, together with a value that was equal to it.
  const std::vector<Case> cases = {
      {{"F", "A", "A"}, "B", {"F", "B", "B"}},
      {{"F", "C", "A"}, "B", {"F", "C", "B"}},
      {{"F", "", "A"}, "B", {"F", "B", "B"}},
      {{"F", "C", "A"}, "", {"F", "C", ""}},
      {{"F", "A", "A"}, "", {"F", "", ""}},
      {{"F", "C", "A"}, std::nullopt, {"F", "C", "A"}},
  };
  for (const Case& c : cases) {
    list = ListOf({c.before});
    Fill();
    dialogs.shown.clear();
    dialogs.inputs = {c.answer};
    frame->ButtonCustomFieldDefaultValueClick();
    // The question is preset with the old default, not with the field's value.
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"input: Custom field default value|Enter a default value "
                                                       "for the custom field|" +
                                                       c.before.GetDefaultValue()}));
    EXPECT_EQ(Fields(list), std::vector<CCustomField>{c.after});
    EXPECT_EQ(Rows(*frame), std::vector<std::string>{"F=" + c.after.GetDefaultValue()});
  }

  // A double click runs the same command, and does nothing without a selected row.
  list = ListOf({{"F", "", ""}});
  Fill();
  frame->show();
  // The row's rectangle and the mouse events below need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  dialogs.inputs = {"X"};
  const QRect rect = frame->ListViewCustomFields->visualItemRect(frame->ListViewCustomFields->topLevelItem(0));
  // A Qt item view receives its mouse input on the viewport, and the row's rectangle is given in
  // the viewport's coordinates.
  QTest::mouseClick(frame->ListViewCustomFields->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(frame->ListViewCustomFields->viewport(), Qt::LeftButton, {}, rect.center());
  // Both value and default were empty, so the new default X becomes the value too.
  EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"F", "X", "X"}}));
  SelectRow(*frame, -1);
  // An answer is ready, so if the command ran without a selected row the value would follow its
  // default from X to Y.
  dialogs.inputs = {"Y"};
  frame->ListViewCustomFieldsDblClick();
  EXPECT_EQ(list.GetValue(0), "X");
}

// Inside the dialog the commands must not reach the caller's list. One addition, one default value
// and one removal are made, and the list is checked both before and after the dialog closes.
TEST_F(CustomFieldsFixture, CustomFieldsDialogHandsOverEveryChangeOnOkAndNoneOnCancel) {
  const CCustomFieldManager before = list;
  for (const bool ok : {false, true}) {
    // Each pass starts from the original fields, so neither depends on what the other stored.
    list = before;
    ModalScript script;
    script.Then<CRuntimeControlDialog>([&](CRuntimeControlDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Custom Fields");
      auto* shown = dialog->findChild<TCustomFieldsFrame*>();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(Rows(*shown).size(), 3u);
      // The answers are used in the order of the commands below: Depth names the new field and x
      // becomes its default. This relies on Add selecting the new row.
      dialogs.inputs = {"Depth", "x"};
      dialogs.answers = {true};
      shown->ButtonAddCustomFieldClick();              // adds Depth
      shown->ButtonCustomFieldDefaultValueClick();     // Depth's default x
      SelectRow(*shown, 0);
      shown->ButtonRemoveCustomFieldClick();           // removes Ship
      EXPECT_EQ(list, before);                          // the list waits for OK
      QTest::mouseClick(ok ? dialog->OkButton() : dialog->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(EditCustomFields(list), ok);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Unexpected(), 0);
    if (ok) {
      // Depth was added without a value, so setting its default to x gives it the value x as well.
      EXPECT_EQ(Fields(list), (std::vector<CCustomField>{{"Cruise", "C-12", ""}, {"Leg", "", "7"},
                                                         {"Depth", "x", "x"}}));
    } else {
      EXPECT_EQ(list, before);
    }
  }
}

// ---- Naming frame

std::string Written(const CProbeDropNaming& naming) {
  // Binary mode keeps the record's bytes as written, with no line end conversion on platforms that
  // do one.
  std::ostringstream out(std::ios::binary);
  naming.WriteTo(out);
  return out.str();
}

// A mode's number serves as its combo box index, its item data and its position in the mode table,
// so these must stay in step: reordering the entries would make a stored number select another
// mode.
TEST(ProbeDropNamingFrameTest, ListsTheThirteenModesInModeOrder) {
  CProbeDropNaming naming;
  TProbeDropNamingFrame frame(naming);
  EXPECT_EQ(frame.parent(), nullptr);
  ASSERT_EQ(frame.ComboBoxMode->count(), 13);
  EXPECT_FALSE(frame.ComboBoxMode->isEditable());
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(frame.ComboBoxMode->itemData(i).toInt(), i);
    EXPECT_EQ(frame.ComboBoxMode->itemText(i), CProbeDropNaming::GetModes()[i].text);
  }
  // Only the group captions are bold.
  EXPECT_TRUE(frame.GroupBoxModePrefix->font().bold());
  EXPECT_TRUE(frame.GroupBoxSequenceNumber->font().bold());
  EXPECT_FALSE(frame.CheckBoxDropSite->font().bold());
  EXPECT_FALSE(frame.RadioButtonSequenceNumberIncrementAtInit->font().bold());
  EXPECT_EQ(frame.CheckBoxDropSite->text(), "Enable drop site input box");
  EXPECT_EQ(frame.CheckBoxDropSite->toolTip(), "Displays an input box in toolbar for probe name suffix");
  EXPECT_EQ(frame.RadioButtonSequenceNumberIncrementAtLaunch->text(),
            "Increment sequence number when launch is detected ");
}

TEST(ProbeDropNamingFrameTest, LoadShowsTheSettingsAndSaveStoresThemBack) {
  struct Case {
    const char* what;
    std::string stored;  // the naming record the settings are read from
    std::string prefix;
    bool dropSite;
    std::string sequence;
    int comboIndex;
    bool atLaunch;
    std::string saved;  // the record after SaveSettings without any edit
  };
  // Builds the expected record byte by byte. Each entry is a tag, a key, a length and the data: 4
  // for the numbers, the prefix's own size for the text, 1 for the flag. The entries must be in
  // the order in which the naming writes them, because the saved record is compared as a whole.
  auto record = [](std::uint32_t increment, std::uint32_t sequence, std::uint32_t mode, const std::string& prefix,
                   bool flag) {
    std::string bytes;
    for (auto [key, value] : {std::pair{"PDNINCMODE", increment}, {"PDNSEQNUMR", sequence}, {"PDNNAMMODE", mode}})
      bytes += std::string("<TNX>") + key + Le32(4) + Le32(value);
    bytes += "<TNX>PDNNAMPRFX" + Le32(static_cast<std::uint32_t>(prefix.size())) + prefix;
    bytes += "<TNX>PDNNAMSUFX" + Le32(1) + std::string(1, flag ? '\1' : '\0');
    return bytes;
  };
  // In the last case the increment 9 and the mode 13, one past the last mode 12, are out of range.
  // They appear as increment at init and the first mode and are saved as 0, while the sequence
  // number 99999999 is kept.
  const std::vector<Case> cases = {
      {"defaults", record(0, 0, 0, "", false), "", false, "0", 0, false, record(0, 0, 0, "", false)},
      {"set", record(1, 42, 7, "CR24_\xB0", true), "CR24_\xB0", true, "42", 7, true,
       record(1, 42, 7, "CR24_\xB0", true)},
      {"odd mode and increment", record(9, 99999999, 13, "P", false), "P", false, "99999999", 0, false,
       record(0, 99999999, 0, "P", false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CProbeDropNaming naming;
    std::istringstream in(c.stored, std::ios::binary);
    naming.ReadFrom(in);
    TProbeDropNamingFrame frame(naming);
    frame.LoadSettings();
    EXPECT_EQ(frame.EditPrefix->text(), ToQString(c.prefix));
    EXPECT_EQ(frame.CheckBoxDropSite->isChecked(), c.dropSite);
    EXPECT_EQ(frame.EditSequenceNumber->text().toStdString(), c.sequence);
    EXPECT_EQ(frame.ComboBoxMode->currentIndex(), c.comboIndex);
    EXPECT_EQ(frame.RadioButtonSequenceNumberIncrementAtLaunch->isChecked(), c.atLaunch);
    // The two increment buttons exclude each other: exactly one is checked after loading.
    EXPECT_EQ(frame.RadioButtonSequenceNumberIncrementAtInit->isChecked(), !c.atLaunch);
    // Nothing was edited, so saving must reproduce the record, apart from the out-of-range numbers
    // that become 0.
    frame.SaveSettings();
    EXPECT_EQ(Written(naming), c.saved);
  }
}

TEST(ProbeDropNamingFrameTest, EditsTakeEffectOnlyOnSaveAndAnEmptySequenceNumberKeepsTheOldOne) {
  CProbeDropNaming naming;
  // A number other than the default 0 makes it possible to tell "kept" from "reset" after the box
  // has been emptied.
  naming.SetSequenceNumber(17);
  TProbeDropNamingFrame frame(naming);
  frame.LoadSettings();

  frame.EditPrefix->setText("X_");
  frame.CheckBoxDropSite->setChecked(true);
  frame.ComboBoxMode->setCurrentIndex(8);
  frame.RadioButtonSequenceNumberIncrementAtLaunch->setChecked(true);
  frame.EditSequenceNumber->clear();
  // The controls have been changed but not saved, so the naming must still have its empty prefix
  // and its original mode.
  EXPECT_EQ(naming.GetPrefix(), "");
  EXPECT_TRUE(naming.IsModeSerialNumber());

  frame.SaveSettings();
  // An empty box gives no number to store, so 17 stays, while the other edits are saved in the
  // same call.
  EXPECT_EQ(naming.GetSequenceNumber(), 17u);
  EXPECT_EQ(naming.GetPrefix(), "X_");
  EXPECT_TRUE(naming.IsDropSiteInputEnabled());
  EXPECT_TRUE(naming.IsModeCustomPrefixDateTime());
  EXPECT_TRUE(naming.IsIncrementAtLaunch());

  // Digits only, eight at most.
  frame.EditSequenceNumber->clear();
  frame.EditSequenceNumber->setFocus();
  // The text is typed key by key so that the box can refuse single characters: the letter and the
  // dash are dropped, leaving 123456789, and the ninth digit no longer fits.
  QTest::keyClicks(frame.EditSequenceNumber, "1a2-3456789");
  EXPECT_EQ(frame.EditSequenceNumber->text(), "12345678");
  frame.SaveSettings();
  EXPECT_EQ(naming.GetSequenceNumber(), 12345678u);
}

}  // namespace
