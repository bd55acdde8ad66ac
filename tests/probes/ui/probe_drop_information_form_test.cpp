/*
 * Checks the modal dialog that edits a drop's information by comparing the record before and after
 * it is shown. A test fills a record, installs the dialog function as the record's static edit
 * hook, and queues a script step that changes the form's boxes while the blocking show call runs.
 * The step ends by pressing OK or Cancel, and the stored values are then compared with a snapshot
 * on which the expected changes were made. The hook is shared by every record, so it is cleared
 * again after each run.
 */
#include "probes/ui/probe_drop_information_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "foundation/invalid_value.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "location/ui/location_element_frame.h"
#include "probes/probe_drop_information.h"

namespace {

// A drop's information with every field the dialog edits set.
void FillInformation(CProbeDropInformation& information) {
  information.SetProbeSerialNumber("1234567");
  information.SetOperatorName("Ann");
  information.SetSequenceNumber("00042");
  // Latitude, longitude and depth carry more digits than their boxes show, so a plain OK visibly
  // rounds them, while the depth offset of 3.25 has no box and must come back exactly.
  information.SetPositionAndDepth(45.123456789, -12.987654321, 1234.5678, 3.25);
  information.SetMemoLines({"first", "second", "third"});
  information.GetCustomFields().AddField("Ship", "", "Polarstern");
  information.GetCustomFields().AddField("Cruise", "PS", "PS140");
}

// A copy of the values a drop holds, detached from the record so that later edits cannot alter it.
// The defaulted comparison goes member by member, with exact equality for the doubles and the
// custom fields included.
struct Snapshot {
  std::string serial, operatorName, sequence;
  double latitude, longitude, depth, offset;
  std::vector<std::string> memo;
  CCustomFieldManager fields;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CProbeDropInformation& information) {
  // The initializers follow the declaration order of the members. The memo starts empty here
  // because its lines can only be fetched one at a time, in the loop below.
  Snapshot s{information.GetProbeSerialNumber(), information.GetOperatorName(),
             information.GetSequenceNumber(),    information.GetLatitude(),
             information.GetLongitude(),         information.GetOceanDepth(),
             information.GetDepthOffset(),       {},
             information.GetCustomFields()};
  for (int i = 0; i < information.GetMemoLineCount(); ++i) s.memo.push_back(information.GetMemoLine(i));
  return s;
}

// Runs the dialog as the drop opens it, lets the operator's hands act on the form, then presses OK.
bool RunDialog(CProbeDropInformation& information,
               const std::function<void(TProbeDropInformationForm&)>& hands,
               std::vector<QString>* seen = nullptr) {
  // The hook has to be in place before the show call, which reaches the form through it.
  CProbeDropInformation::SetEditDialog(&EditProbeDropInformation);
  ModalScript script;
  script.Then<TProbeDropInformationForm>([&](TProbeDropInformationForm* form) {
    // The texts are read before the hands act, so they are what the dialog loaded. Their order is
    // serial, sequence, operator, latitude, longitude, depth, memo, then the first custom field's
    // value, or an empty text if there is no field; callers index into this order.
    if (seen)
      *seen = {form->EditProbeSerialNumber->text(),
               form->EditSequenceNumber->text(),
               form->EditOperatorName->text(),
               form->FrameLatitude->EditLocation->text(),
               form->FrameLongitude->EditLocation->text(),
               form->FrameOceanDepth->EditOceanDepth->text(),
               form->Memo->toPlainText(),
               form->ListViewCustomFields->topLevelItem(0)
                   ? form->ListViewCustomFields->topLevelItem(0)->text(1)
                   : QString()};
    hands(*form);
    // The hands may have closed the form already, so OK is pressed only while it is still visible.
    if (form->isVisible()) form->ButtonOK->click();
    // If OK left the form open, Cancel closes it. Otherwise the show call would not return and the
    // test would hang instead of failing.
    if (form->isVisible()) form->ButtonCancel->click();
  });
  const bool accepted = information.ShowEditDialog();
  CProbeDropInformation::SetEditDialog({});
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.Unexpected(), 0);
  return accepted;
}

// FillInformation's position and depth as their untouched boxes give them back on OK: eight decimals of a
// degree, six significant digits of the depth.
void ReadAsShown(Snapshot& s) {
  // For example, 45.123456789 is shown with eight decimals as 45.12345679, and 1234.5678 with six
  // significant digits as 1234.57. Reading those texts back gives these numbers.
  s.latitude = 45.12345679;
  s.longitude = -12.98765432;
  s.depth = 1234.57;
}

// Each case prepares a record, takes a snapshot, applies the expected changes to that snapshot and
// compares it with what OK stored. Fields a case does not mention must therefore survive
// unchanged.
TEST(ProbeDropInformationDialog, OkRoundTripsEveryFieldOfADrop) {
  struct Case {
    const char* name;
    std::function<void(CProbeDropInformation&)> prepare;
    std::function<void(TProbeDropInformationForm&)> hands;
    std::function<void(Snapshot&)> expectChanges;  // on the snapshot taken before
  };
  const Case cases[] = {
      {"untouched: the position and depth are stored as their boxes read them, the depth offset stays",
       FillInformation, [](TProbeDropInformationForm&) {},
       ReadAsShown},
      {"no position: stays not known, never the South Pole; the empty depth box reads 0",
       [](CProbeDropInformation& i) {
         FillInformation(i);
         // This comes after the fill, so only the position values become unknown. The offset is
         // invalid as well and must stay so, whereas the depth is expected to turn into 0 because
         // its empty box is read as a number.
         i.SetPositionAndDepth(InvalidValue, InvalidValue, InvalidValue, InvalidValue);
       },
       [](TProbeDropInformationForm&) {}, [](Snapshot& s) { s.depth = 0.0; }},
      {"every field edited", FillInformation,
       [](TProbeDropInformationForm& f) {
         f.EditProbeSerialNumber->setText("7654321");
         f.EditOperatorName->setText(QString::fromUtf8("Zoë"));
         f.EditSequenceNumber->setText("00043");
         f.FrameLatitude->EditLocation->setText("12.5");
         // The box holds an angle without sign and the combo box gives the hemisphere: index 1
         // turns 12.5 into the stored -12.5.
         f.FrameLatitude->ComboBox->setCurrentIndex(1);
         f.FrameLongitude->EditLocation->setText("100.25");
         // The loaded longitude is negative, so index 0 is needed to store 100.25 as a positive
         // value.
         f.FrameLongitude->ComboBox->setCurrentIndex(0);
         f.FrameOceanDepth->EditOceanDepth->setText("4000");
         f.Memo->setPlainText("one\ntwo");
       },
       [](Snapshot& s) {
         s.serial = "7654321";
         // The record keeps one byte per character here: the ë typed into the box as Unicode is
         // stored as the single byte EB, not as its two UTF-8 bytes.
         s.operatorName = "Zo\xEB";
         s.sequence = "00043";
         s.latitude = -12.5;
         s.longitude = 100.25;
         s.depth = 4000.0;
         s.memo = {"one", "two"};
       }},
      {"position boxes emptied: the position is no longer known", FillInformation,
       [](TProbeDropInformationForm& f) {
         f.FrameLatitude->EditLocation->clear();
         f.FrameLongitude->EditLocation->clear();
         f.FrameOceanDepth->EditOceanDepth->clear();
         f.Memo->clear();
       },
       [](Snapshot& s) {
         s.latitude = InvalidValue;
         s.longitude = InvalidValue;
         s.depth = 0.0;
         s.memo.clear();
       }},
      {"a custom field's value by double click", FillInformation,
       [](TProbeDropInformationForm& f) {
         // Row 1 is Cruise, the second field added. The handler asks for a new value, and the
         // scripted answer PS141 replaces PS140.
         f.ListViewCustomFields->setCurrentItem(f.ListViewCustomFields->topLevelItem(1));
         f.ListViewCustomFieldsDblClick();
         EXPECT_EQ(f.ListViewCustomFields->topLevelItem(1)->text(1), "PS141");
       },
       [](Snapshot& s) {
         // The position boxes were not touched in this case, yet OK still stores them as read, so
         // the rounding has to be expected as well.
         ReadAsShown(s);
         s.fields.SetValue("Cruise", "PS141");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelagon_test::CScriptedDialogs dialogs;
    // One answer is queued for every case, but only the double click asks for input; the other
    // cases leave it unused.
    dialogs.inputs = {std::string("PS141")};
    CProbeDropInformation information;
    c.prepare(information);
    // Taken after the preparation and before the dialog opens, so it holds this case's starting
    // values.
    Snapshot expected = Take(information);
    c.expectChanges(expected);
    EXPECT_TRUE(RunDialog(information, c.hands));
    const Snapshot stored = Take(information);
    EXPECT_EQ(stored.serial, expected.serial);
    EXPECT_EQ(stored.operatorName, expected.operatorName);
    EXPECT_EQ(stored.sequence, expected.sequence);
    // Exact equality is intended: the text in the box and the literal in the test spell the same
    // decimal number and so give the same double. InvalidValue is compared in the same way.
    EXPECT_EQ(stored.latitude, expected.latitude);
    EXPECT_EQ(stored.longitude, expected.longitude);
    EXPECT_EQ(stored.depth, expected.depth);
    EXPECT_EQ(stored.offset, expected.offset) << "the dialog never touches the depth offset";
    EXPECT_EQ(stored.memo, expected.memo);
    EXPECT_TRUE(stored.fields == expected.fields);
  }
}

TEST(ProbeDropInformationDialog, ShowsTheDropsValuesAndANotKnownPositionAsEmptyBoxes) {
  CProbeDropInformation information;
  FillInformation(information);
  std::vector<QString> seen;
  RunDialog(
      information, [](TProbeDropInformationForm&) {}, &seen);
  // The longitude is stored as -12.987654321 but its box reads 12.98765432; the sign is not part
  // of the text.
  EXPECT_EQ(seen, (std::vector<QString>{"1234567", "00042", "Ann", "45.12345679", "12.98765432", "1234.57",
                                        "first\nsecond\nthird", "Polarstern"}));
  information.SetPositionAndDepth(InvalidValue, InvalidValue, InvalidValue, InvalidValue);
  RunDialog(
      information, [](TProbeDropInformationForm&) {}, &seen);
  // Indexes 3, 4 and 5 are the latitude, longitude and depth texts. The second run has overwritten
  // the whole vector, so nothing from the first run remains in it.
  EXPECT_EQ(seen[3], "");
  EXPECT_EQ(seen[4], "");
  EXPECT_EQ(seen[5], "");
}

// OK checks nothing: a latitude beyond the pole is held at it, an unreadable angle is a position not known,
// and an ocean depth is the number its text begins with (0 when none).
TEST(ProbeDropInformationDialog, OkStoresEveryBoxAsReadAndClosesWithoutAMessage) {
  // Each case spoils or changes one box and gives all three numbers, so a bad text in one box is
  // also shown to leave the other two as they were read.
  struct Case {
    const char* box;
    std::function<void(TProbeDropInformationForm&)> type;
    double latitude, longitude, depth;
  };
  // What the untouched boxes read: the loaded values as the boxes show them.
  const double latitude = 45.12345679, longitude = -12.98765432, depth = 1234.57;
  const Case cases[] = {
      {"latitude that is no number", [](TProbeDropInformationForm& f) { f.FrameLatitude->EditLocation->setText("4x5"); },
       InvalidValue, longitude, depth},
      {"latitude beyond the pole", [](TProbeDropInformationForm& f) { f.FrameLatitude->EditLocation->setText("91"); },
       90.0, longitude, depth},
      {"longitude that is no number",
       [](TProbeDropInformationForm& f) { f.FrameLongitude->EditLocation->setText("1.2.3"); }, latitude, InvalidValue,
       depth},
      {"ocean depth with its unit", [](TProbeDropInformationForm& f) { f.FrameOceanDepth->EditOceanDepth->setText("12 m"); },
       latitude, longitude, 12.0},
      {"ocean depth that is a word", [](TProbeDropInformationForm& f) { f.FrameOceanDepth->EditOceanDepth->setText("deep"); },
       latitude, longitude, 0.0},
      {"ocean depth emptied", [](TProbeDropInformationForm& f) { f.FrameOceanDepth->EditOceanDepth->clear(); },
       latitude, longitude, 0.0},
      {"ocean depth of blanks", [](TProbeDropInformationForm& f) { f.FrameOceanDepth->EditOceanDepth->setText("   "); },
       latitude, longitude, 0.0},
      {"latitude emptied", [](TProbeDropInformationForm& f) { f.FrameLatitude->EditLocation->clear(); }, InvalidValue,
       longitude, depth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    pelagon_test::CScriptedDialogs dialogs;
    CProbeDropInformation information;
    FillInformation(information);
    // Starts as true, so the check below also fails if the step never ran.
    bool stillOpen = true;
    const bool accepted = RunDialog(information, [&](TProbeDropInformationForm& f) {
      // A second, valid edit shows that OK stores the remaining boxes even when the box under test
      // cannot be read as a number.
      f.EditOperatorName->setText("Bob");
      c.type(f);
      // OK is pressed here rather than left to RunDialog, so that the form's visibility can be
      // read right after it. RunDialog then finds the form closed and presses nothing more.
      f.ButtonOK->click();
      stillOpen = f.isVisible();
      if (stillOpen) f.ButtonCancel->click();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(information.GetOperatorName(), "Bob");
    EXPECT_DOUBLE_EQ(information.GetLatitude(), c.latitude);
    EXPECT_DOUBLE_EQ(information.GetLongitude(), c.longitude);
    EXPECT_DOUBLE_EQ(information.GetOceanDepth(), c.depth);
  }
}

// The form has no default button: Return or Enter in an edit box neither stores nor closes, nor opens the
// custom fields dialog.
TEST(ProbeDropInformationDialog, ReturnInABoxPressesNoButton) {
  // Qt reports the main Return key and the keypad's Enter as different keys, so both are sent.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    CProbeDropInformation information;
    FillInformation(information);
    bool stillOpen = false;
    std::string operatorAfterKey;
    RunDialog(information, [&](TProbeDropInformationForm& f) {
      f.EditOperatorName->setText("Bob");
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // The event is delivered synchronously, so its effects are complete when the next lines read
      // the form and the record.
      QApplication::sendEvent(f.EditOperatorName, &press);
      stillOpen = f.isVisible();
      // This must be read inside the step: RunDialog presses OK afterwards, which stores Bob.
      // "Ann" at this point shows that the key alone stored nothing.
      operatorAfterKey = information.GetOperatorName();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(operatorAfterKey, "Ann");
  }
}

// The four show methods differ only in which number boxes they lock. Each is opened, edited and
// cancelled; a custom field is changed too, because such a change goes straight to the record
// instead of waiting for OK.
TEST(ProbeDropInformationDialog, FixedBoxesAndCancel) {
  struct Case {
    const char* name;
    // A pointer to a member function, so that one loop can open the same record in each of the
    // four ways.
    bool (CProbeDropInformation::*show)();
    bool serialEditable;
    bool sequenceEditable;
  };
  const Case cases[] = {
      {"at a start", &CProbeDropInformation::ShowEditDialog, true, true},
      {"from the view", &CProbeDropInformation::ShowEditDialogSequenceNumberFixed, true, false},
      {"serial number fixed", &CProbeDropInformation::ShowEditDialogSerialNumberFixed, false, true},
      {"both fixed", &CProbeDropInformation::ShowEditDialogSerialAndSequenceNumberFixed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelagon_test::CScriptedDialogs dialogs;
    dialogs.inputs = {std::string("changed")};
    CProbeDropInformation information;
    FillInformation(information);
    const Snapshot before = Take(information);
    // The hook is set by hand because RunDialog would open the dialog through ShowEditDialog
    // alone.
    CProbeDropInformation::SetEditDialog(&EditProbeDropInformation);
    bool serialEnabled = false, sequenceEnabled = false;
    ModalScript script;
    script.Then<TProbeDropInformationForm>([&](TProbeDropInformationForm* f) {
      // An editable serial number needs its label enabled as well as its box.
      serialEnabled = f->EditProbeSerialNumber->isEnabled() && f->LabelProbeSerialNumberLabel->isEnabled();
      sequenceEnabled = f->EditSequenceNumber->isEnabled();
      f->EditOperatorName->setText("Bob");
      f->ListViewCustomFields->setCurrentItem(f->ListViewCustomFields->topLevelItem(0));
      f->ListViewCustomFieldsDblClick();
      f->ButtonCancel->click();
    });
    EXPECT_FALSE((information.*c.show)());
    CProbeDropInformation::SetEditDialog({});
    EXPECT_EQ(serialEnabled, c.serialEditable);
    EXPECT_EQ(sequenceEnabled, c.sequenceEditable);
    // Only Ship differs from the earlier snapshot: Bob is dropped by Cancel, and the position
    // keeps its full digits because nothing was read back from the boxes.
    Snapshot expected = before;
    expected.fields.SetValue("Ship", "changed");
    EXPECT_TRUE(Take(information) == expected) << "Cancel keeps every value but the custom field changed at once";
    EXPECT_EQ(information.GetCustomFields().GetValue(0), "changed");
  }
}

}  // namespace
