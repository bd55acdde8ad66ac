/*
 * Drives the location's Qt frames as a user would, by typing keys, choosing a hemisphere and
 * pressing dialog buttons, and compares the texts shown and the values read back. An edit in an
 * angle frame posts a message to the frame itself, and its handler then rewrites the other form of
 * the angle, so tests run the event loop before they look at the result. The altitude edit is
 * checked at once, key by key. Dialog tests queue their answer before opening the modal dialog,
 * because the opening call returns after the dialog has closed. Tests that register the location
 * screens clear the dialog editor and the registry at their end, as both are shared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/invalid_value.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "framework/screen_registry.h"
#include "location/location.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_frame.h"

namespace {

// When PELAGON_SCREENSHOT_DIR is set (by hand), the widget is saved there as a picture for the notes.
void SaveScreenshot(QWidget& widget, const char* name) {
  // Without the variable getenv returns null and nothing is drawn or written.
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Runs the messages the frames post to themselves, and those that their handling posts in turn.
void Settle() {
  // The number of passes is fixed, so a frame that kept posting messages would show up as a wrong
  // result and not as a loop here.
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
}

// The texts of one angle frame: the decimal form, the three parts of the other form, and the
// hemisphere, which carries the sign.
struct Shown {
  std::string decimal, degrees, minutes, seconds, hemisphere;
};

Shown ShownBy(const TFrameLocationElement& frame) {
  return {frame.EditLocation->text().toStdString(), frame.EditLocationDegrees->text().toStdString(),
          frame.EditLocationMinutes->text().toStdString(), frame.EditLocationSeconds->text().toStdString(),
          frame.ComboBox->currentText().toStdString()};
}

// Compares field by field, so a failure names the field that differs and, through the added text,
// the case it belongs to.
void ExpectShown(const TFrameLocationElement& frame, const Shown& expected, const std::string& what) {
  const Shown shown = ShownBy(frame);
  EXPECT_EQ(shown.decimal, expected.decimal) << what;
  EXPECT_EQ(shown.degrees, expected.degrees) << what;
  EXPECT_EQ(shown.minutes, expected.minutes) << what;
  EXPECT_EQ(shown.seconds, expected.seconds) << what;
  EXPECT_EQ(shown.hemisphere, expected.hemisphere) << what;
}

// Returns the frame through its base type, so one test body serves both angles; deleting it that
// way works because the destructor of QWidget is virtual.
std::unique_ptr<TFrameLocationElement> MakeFrame(bool latitude) {
  std::unique_ptr<TFrameLocationElement> frame;
  if (latitude)
    frame = std::make_unique<TFrameLocationLatitude>();
  else
    frame = std::make_unique<TFrameLocationLongitude>();
  frame->show();
  return frame;
}

// Sends real key events, which pass the key filters of the edit; setText would go around them.
// Clearing first is an edit in itself. No events are processed between the keys, so a posted check
// sees the finished text.
void Retype(QLineEdit* edit, const char* text) {
  edit->clear();
  QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Answers the next modal dialog: `act` runs on it; a dialog left open is rejected, so no test can hang.
void AnswerModal(std::function<void(CRuntimeControlDialog*)> act) {
  // The timer fires once an event loop runs, which is the dialog's own loop, so this has to be
  // called before the dialog is opened. The function is captured by copy because the parameter is
  // gone by then.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<CRuntimeControlDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
}

TEST(LocationElementFrames, NewFramesShowZeroAndTheirHemispheres) {
  auto latitude = MakeFrame(true);
  ExpectShown(*latitude, {"0.00000000", "0", "00", "00.000", "North"}, "latitude");
  EXPECT_EQ(latitude->LabelLocation->text(), "Latitude");
  EXPECT_EQ(latitude->LabelDegrees->text(), QString::fromUtf8("\u00B0"));
  auto longitude = MakeFrame(false);
  ExpectShown(*longitude, {"0.00000000", "0", "00", "00.000", "East"}, "longitude");
  EXPECT_EQ(longitude->LabelLocation->text(), "Longitude");
  EXPECT_EQ(longitude->ComboBox->itemText(1), "West");
  // A longitude frame on its own starts at East, but inside the location frame it shows West for
  // 0, the same hemisphere that SetValue(0) gives in the next test.
  TLocationFrame locationFrame;
  EXPECT_EQ(locationFrame.Latitude->ComboBox->currentText(), "North");
  EXPECT_EQ(locationFrame.Longitude->ComboBox->currentText(), "West");
  // The loop runs once more to show that filling the edits in the constructor did not queue a
  // recomputation that would change them.
  Settle();
  ExpectShown(*latitude, {"0.00000000", "0", "00", "00.000", "North"}, "nothing posted by the frame's own writes");
}

// The edits show the magnitude and the hemisphere shows the sign. A value outside the range of the
// angle leaves the frame as it was, so 95 still shows the initial zeros, while the limits 90 and
// 180 are accepted.
TEST(LocationElementFrames, SetValueShowsBothFormsAndTheHemisphere) {
  struct Case {
    bool latitude;
    double value;
    Shown expected;
    double readBack;
  };
  // For longitude, 0 selects West and reads back as -0.0, which compares equal to 0, so the
  // hemisphere text is what tells the two apart. The last case reads back the eight decimals
  // shown, -12.08534722, and not the longer value that was set.
  const Case cases[] = {
      {true, -33.5, {"33.50000000", "33", "30", "00.000", "South"}, -33.5},
      {true, 95, {"0.00000000", "0", "00", "00.000", "North"}, 0},  // out of range: nothing changes
      {true, 90, {"90.00000000", "90", "00", "00.000", "North"}, 90},
      {true, 0, {"0.00000000", "0", "00", "00.000", "North"}, 0},
      {false, 180, {"180.00000000", "180", "00", "00.000", "East"}, 180},
      {false, -180.5, {"0.00000000", "0", "00", "00.000", "East"}, 0},
      {false, 0, {"0.00000000", "0", "00", "00.000", "West"}, -0.0},
      {false, -12.0 - 5.0 / 60 - 7.25 / 3600, {"12.08534722", "12", "05", "07.250", "West"}, -12.08534722},
  };
  for (const Case& c : cases) {
    auto frame = MakeFrame(c.latitude);
    frame->SetValue(c.value);
    Settle();
    const std::string what = std::to_string(c.value);
    ExpectShown(*frame, c.expected, what);
    EXPECT_DOUBLE_EQ(frame->GetValue(), c.readBack) << what;
  }
}

// The typed text stays as typed and the other three edits are rewritten: 12.25 gives 12 degrees,
// 15 minutes and 00.000 seconds. An emptied entry makes GetValue return InvalidNumberInput, so
// that no entry can be told from 0.
TEST(LocationElementFrames, TypedDecimalUpdatesTheDegreesMinutesAndSeconds) {
  struct Case {
    bool latitude;
    const char* typed;
    Shown expected;
    double value;
  };
  // For "-1.5.5" the minus and the second point are refused one by one and the remaining keys are
  // kept, which leaves 1.55, or 1 degree and 33 minutes. "95.5" is emptied as a whole because the
  // range check waits until all its keys are in.
  const Case cases[] = {
      {true, "12.25", {"12.25", "12", "15", "00.000", "North"}, 12.25},
      // An angle out of range is emptied and the other form shows 0.
      {true, "91", {"", "0", "00", "00.000", "North"}, InvalidNumberInput},
      {true, "95.5", {"", "0", "00", "00.000", "North"}, InvalidNumberInput},
      {false, "179.5", {"179.5", "179", "30", "00.000", "East"}, 179.5},
      {false, "181", {"", "0", "00", "00.000", "East"}, InvalidNumberInput},
      // Refused keys: no sign and no second point.
      {true, "-1.5.5", {"1.55", "1", "33", "00.000", "North"}, 1.55},
  };
  for (const Case& c : cases) {
    auto frame = MakeFrame(c.latitude);
    // Starts from an angle with nonzero parts, so that zeros in the other form prove that they
    // were rewritten.
    frame->SetValue(c.latitude ? 45.5 : 100.25);
    Retype(frame->EditLocation, c.typed);
    Settle();
    ExpectShown(*frame, c.expected, c.typed);
    EXPECT_DOUBLE_EQ(frame->GetValue(), c.value) << c.typed;
  }
  // The sign comes from the hemisphere alone: 10 typed while South is chosen reads as -10.
  auto south = MakeFrame(true);
  south->ComboBox->setCurrentIndex(1);
  Retype(south->EditLocation, "10");
  Settle();
  EXPECT_EQ(south->GetValue(), -10);
}

// The opposite direction: the typed parts are left in the form they were typed, "0" and not "00",
// and the decimal is rebuilt from them with eight places.
TEST(LocationElementFrames, TypedDegreesMinutesAndSecondsUpdateTheDecimal) {
  struct Case {
    bool latitude;
    const char *degrees, *minutes, *seconds;
    Shown expected;
  };
  // For 90 degrees and 30 minutes the degrees are the part that is emptied, which leaves 30 / 60 =
  // 0.5. The seconds edit lets a second point through, unlike the decimal edit, so "1.2.3" arrives
  // whole, is no number and is emptied. The last case keeps 12, 3 and 4: 12 + 3 / 60 + 4 / 3600 =
  // 12.05111111.
  const Case cases[] = {
      // A part out of range is emptied and counts as 0: 90 degrees only with zero minutes and seconds.
      {true, "90", "30", "0", {"0.50000000", "", "30", "0", "North"}},
      {true, "90", "0", "0", {"90.00000000", "90", "0", "0", "North"}},
      {true, "89", "59", "59.5", {"89.99986111", "89", "59", "59.5", "North"}},
      {true, "10", "60", "", {"10.00000000", "10", "", "", "North"}},
      {true, "10", "0", "12.5", {"10.00347222", "10", "0", "12.5", "North"}},
      {true, "10", "0", "1.2.3", {"10.00000000", "10", "0", "", "North"}},
      {false, "179", "59", "0", {"179.98333333", "179", "59", "0", "East"}},
      {false, "180", "1", "0", {"0.01666667", "", "1", "0", "East"}},
      // Letters and signs never reach the degree and minute edits.
      {false, "1a2-", "3x", "4", {"12.05111111", "12", "3", "4", "East"}},
  };
  for (const Case& c : cases) {
    auto frame = MakeFrame(c.latitude);
    Retype(frame->EditLocationDegrees, c.degrees);
    Retype(frame->EditLocationMinutes, c.minutes);
    Retype(frame->EditLocationSeconds, c.seconds);
    Settle();
    ExpectShown(*frame, c.expected, std::string(c.degrees) + " " + c.minutes + " " + c.seconds);
  }
}

TEST(LocationElementFrames, DisableAndEnableReachEveryControl) {
  auto frame = MakeFrame(true);
  frame->Disable();
  // The search covers nested children too. Qt also reports a widget as disabled when one of its
  // parents is, so this asks whether a control can be used and not how it was switched off.
  for (QWidget* control : frame->findChildren<QWidget*>()) EXPECT_FALSE(control->isEnabled());
  frame->Enable();
  for (QWidget* control : frame->findChildren<QWidget*>()) EXPECT_TRUE(control->isEnabled());
}

// A latitude frame that counts the recomputations it runs.
class CountingLatitudeFrame : public TFrameLocationLatitude {
 public:
  // Counts by message number and then hands the message on; without that call the frame would
  // never update its other edits.
  bool HandleMessage(int message, long long parameter) override {
    ++handled[message];
    return TFrameLocationLatitude::HandleMessage(message, parameter);
  }
  std::map<int, int> handled;
};

// Emptying an entry out of range is itself an edit: it posts one more pass, which finds the entry empty,
// changes nothing and posts nothing, so the frame comes to rest with what the first pass showed.
TEST(LocationElementFrames, EmptyingAnEntryOutOfRangeRunsOneMorePassAndRests) {
  struct Case {
    const char* what;
    // A pointer to the member names the edit, so the same steps can run on the decimal, the
    // minutes or the degrees of a frame created later in the loop.
    QLineEdit* TFrameLocationElement::*edit;
    const char* text;
    int message;
    int passes;
    Shown expected;
  };
  // For 91 the first pass empties the edit and writes zeros to the other form, and the second
  // finds nothing to do. For 12.5 nothing is emptied, so one pass is enough.
  const Case cases[] = {
      {"decimal in range", &TFrameLocationElement::EditLocation, "12.5", TFrameLocationElement::kDecimalEdited, 1,
       {"12.5", "12", "30", "00.000", "North"}},
      {"decimal 91", &TFrameLocationElement::EditLocation, "91", TFrameLocationElement::kDecimalEdited, 2,
       {"", "0", "00", "00.000", "North"}},
      {"minutes 60", &TFrameLocationElement::EditLocationMinutes, "60", TFrameLocationElement::kDMSEdited, 2,
       {"0.00000000", "0", "", "00.000", "North"}},
      {"degrees 91", &TFrameLocationElement::EditLocationDegrees, "91", TFrameLocationElement::kDMSEdited, 2,
       {"0.00000000", "", "00", "00.000", "North"}},
  };
  for (const Case& c : cases) {
    CountingLatitudeFrame frame;
    frame.show();
    Settle();
    (frame.*c.edit)->setText(QString::fromLatin1(c.text));
    Settle();
    // A second round gives a frame that had not come to rest the chance to raise its count.
    Settle();
    EXPECT_EQ(frame.handled[c.message], c.passes) << c.what;
    EXPECT_EQ(frame.handled.size(), 1u) << c.what << ": the other form's writes post nothing";
    ExpectShown(frame, c.expected, c.what);
  }
}

// A typed value reaches the other edits through a message the frame posts to itself. A frame deleted while
// its message waits must not be reached by it (under the address sanitizer that would abort the test); a
// twin frame shows that the messages did wait and did run.
TEST(LocationElementFrames, PendingMessageIsDroppedWithTheFrame) {
  auto doomed = MakeFrame(true);
  auto twin = MakeFrame(true);
  // Runs whatever showing the frames has queued, so that the edits below start from quiet frames.
  Settle();
  for (auto* frame : {doomed.get(), twin.get()}) frame->EditLocation->setText("12.5");
  EXPECT_EQ(twin->EditLocationDegrees->text(), "0") << "the update is posted, not made at once";
  // Deletes the frame between the edit and the event loop, while its message is still queued.
  doomed.reset();
  Settle();
  EXPECT_EQ(twin->EditLocationDegrees->text(), "12");
  EXPECT_EQ(twin->EditLocationMinutes->text(), "30");
}

// Whatever font stands in for the designed one, every caption and hemisphere name is shown whole and inside
// its frame.
TEST(LocationElementFrames, CaptionsAndHemispheresFitTheirText) {
  // The frames are measured without being shown, from the geometry they have after construction.
  TFrameLocationLatitude latitude(nullptr);
  TFrameLocationLongitude longitude(nullptr);
  TFrameLocationOceanDepth depth(nullptr);
  for (QWidget* frame : {static_cast<QWidget*>(&latitude), static_cast<QWidget*>(&longitude),
                         static_cast<QWidget*>(&depth)}) {
    for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Labels and hemisphere boxes have a text of known width, so sizeHint tells the room they
      // need. Edits are skipped, because their text can scroll.
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QComboBox*>(control)) continue;
      const QRect place = control->geometry();
      EXPECT_GE(place.width(), control->sizeHint().width()) << control->objectName().toStdString();
      EXPECT_GE(place.left(), 0);
      // In Qt right() is left() + width() - 1, so the last column inside the frame is its width
      // less one.
      EXPECT_LE(place.right(), frame->width() - 1);
    }
  }
}

// Depths are shown with six significant digits, so 123.4567 becomes 123.457 and a million turns to
// exponent form.
TEST(LocationOceanDepthFrame, ShowsAndReadsDepths) {
  struct SetCase {
    double depth;
    const char* text;
  };
  const SetCase sets[] = {{500, "500"}, {123.4567, "123.457"}, {1e6, "1e+06"}, {-12.5, "-12.5"}};
  for (const SetCase& c : sets) {
    TFrameLocationOceanDepth frame;
    frame.SetDepth(c.depth);
    EXPECT_EQ(frame.EditOceanDepth->text().toStdString(), c.text);
    frame.SetDepth(0);
    EXPECT_EQ(frame.EditOceanDepth->text().toStdString(), c.text) << "0 leaves the edit as it was";
  }
  TFrameLocationOceanDepth fresh;
  // Since 0 writes nothing, a new frame stays blank instead of showing "0".
  fresh.SetDepth(0);
  EXPECT_EQ(fresh.EditOceanDepth->text(), "");

  struct GetCase {
    const char* text;
    double depth;
  };
  // Reading takes the longest number at the start, after any spaces: a sign, a leading point and
  // an exponent are understood, and the text behind is ignored. With no number at the start the
  // depth is 0, the same as for an empty edit.
  const GetCase gets[] = {{"12abc", 12},  {"", 0},       {"abc", 0},     {"  250.5 m", 250.5},
                          {"+7", 7},      {"-3.5", -3.5}, {"1e3", 1000}, {".5", 0.5}};
  for (const GetCase& c : gets) {
    fresh.EditOceanDepth->setText(c.text);
    EXPECT_EQ(fresh.GetDepth(), c.depth) << c.text;
  }
  fresh.Disable();
  EXPECT_FALSE(fresh.EditOceanDepth->isEnabled());
  EXPECT_FALSE(fresh.LabelOceanDepth->isEnabled());
  EXPECT_FALSE(fresh.LabelDepthMeters->isEnabled());
  fresh.Enable();
  EXPECT_TRUE(fresh.EditOceanDepth->isEnabled());
}

// This frame works on the location passed to it. ShowLocation fills the edits from it, and edits
// stay in the frame until ApplyToLocation writes them back.
TEST(LocationFrame, ShowsAndAppliesTheTargetLocation) {
  CLocation location;
  location.SetLatitude(-33.5);
  location.SetLongitude(151.25);
  location.SetAltitude(12.345);
  TLocationFrame frame(&location);
  frame.show();
  frame.ShowLocation();
  ExpectShown(*frame.Latitude, {"33.50000000", "33", "30", "00.000", "South"}, "latitude");
  ExpectShown(*frame.Longitude, {"151.25000000", "151", "15", "00.000", "East"}, "longitude");
  EXPECT_EQ(frame.EditAltitude->text(), "12.35");

  // The hemisphere is still South from the value shown before, so the typed 10.5 is applied as
  // -10.5. Choosing West likewise turns the untouched 151.25 into -151.25.
  Retype(frame.Latitude->EditLocation, "10.5");
  frame.Longitude->ComboBox->setCurrentIndex(1);
  frame.EditAltitude->setText("-20");
  // The event loop has not run since the typing. The angle is read from the decimal edit, so
  // applying does not depend on the update of the degrees, minutes and seconds that is still
  // waiting.
  frame.ApplyToLocation();
  EXPECT_EQ(location.GetLatitude(), -10.5);
  EXPECT_EQ(location.GetLongitude(), -151.25);
  EXPECT_EQ(location.GetAltitude(), -20);

  // Empty entries keep what the location holds.
  frame.Latitude->EditLocation->clear();
  frame.Longitude->EditLocation->clear();
  frame.EditAltitude->clear();
  frame.ApplyToLocation();
  EXPECT_EQ(location.GetLatitude(), -10.5);
  EXPECT_EQ(location.GetLongitude(), -151.25);
  EXPECT_EQ(location.GetAltitude(), -20);
  // Runs the messages that the edits above have queued while the frame still exists.
  Settle();
}

// Keys are filtered, and a key that takes the altitude outside -500 to 8900 m empties it.
TEST(LocationFrame, AltitudeKeysAreFilteredAndAnAltitudeOutOfRangeIsEmptied) {
  struct Case {
    const char* typed;
    const char* text;
  };
  // The check runs on each key, without the event loop: "890" is in range and stays, and the next
  // key makes 8901 and empties the edit. A lone minus is kept although it is no number yet,
  // because digits may follow.
  const Case cases[] = {{"-", "-"}, {"-45.5", "-45.5"}, {"8900", "8900"}, {"8901", ""},
                        {"-501", ""}, {"12a", "12"},     {"1.2.", "1.2"}};
  for (const Case& c : cases) {
    TLocationFrame frame;
    frame.show();
    Retype(frame.EditAltitude, c.typed);
    EXPECT_EQ(frame.EditAltitude->text().toStdString(), c.text) << c.typed;
  }
}

// The frame deletes its longitude frame and then its latitude frame, not in the order they were made.
TEST(LocationFrame, DeletesTheLongitudeFrameFirst) {
  std::vector<std::string> deleted;
  // Created with new so that the test decides when it is deleted and can read the list afterwards.
  auto* frame = new TLocationFrame;
  // QObject sends destroyed from its own destructor, so the list records the order in which the
  // two frames really go.
  QObject::connect(frame->Latitude, &QObject::destroyed, [&deleted] { deleted.emplace_back("latitude"); });
  QObject::connect(frame->Longitude, &QObject::destroyed, [&deleted] { deleted.emplace_back("longitude"); });
  delete frame;
  EXPECT_EQ(deleted, (std::vector<std::string>{"longitude", "latitude"}));
}

TEST(LocationFrame, SetAndGetLocationCopyThroughThePrivateTarget) {
  // Without a location to work on, the frame uses a target of its own, which SetLocation fills by
  // copying.
  TLocationFrame frame;
  CLocation source;
  source.SetName("Pier 4");
  source.SetLatitude(45.25);
  source.SetLongitude(-70.5);
  source.SetAltitude(3);
  source.SetOceanDepth(120, 1);
  frame.SetLocation(source);
  EXPECT_EQ(frame.GetTarget()->GetName(), "Pier 4");
  ExpectShown(*frame.Longitude, {"70.50000000", "70", "30", "00.000", "West"}, "longitude");
  // Changes the edit alone; the call to GetLocation below first applies the edits to the target
  // and then copies the target out.
  frame.EditAltitude->setText("4.5");
  CLocation out;
  EXPECT_EQ(&frame.GetLocation(out), &out);
  EXPECT_EQ(out.GetName(), "Pier 4");
  EXPECT_EQ(out.GetLatitude(), 45.25);
  EXPECT_EQ(out.GetLongitude(), -70.5);
  EXPECT_EQ(out.GetAltitude(), 4.5);
  // This frame has no edit for the ocean depth, yet the value survives, because the whole location
  // is copied and not just what is shown.
  EXPECT_EQ(out.GetOceanDepth(), 120);
  EXPECT_EQ(source.GetAltitude(), 3) << "the source is not the target";
}

TEST(LocationScreens, EditInDialogAppliesOnOkOnly) {
  // Registers the frame and the dialog editor, without which EditInDialog would answer false at
  // once.
  RegisterLocationScreens();
  CLocation location;
  location.SetName("Buoy");
  location.SetLatitude(10);
  // Has to be queued before EditInDialog, which blocks until the dialog is closed. The dialog
  // works on texts, and the location changes after OK: latitude, left untouched, comes back as the
  // same 10.
  AnswerModal([](CRuntimeControlDialog* dialog) {
    auto* frame = dialog->findChild<TLocationFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Latitude->EditLocation->text(), "10.00000000");
    frame->EditAltitude->setText("250");
    dialog->OkButton()->click();
  });
  EXPECT_TRUE(location.EditInDialog());
  EXPECT_EQ(location.GetAltitude(), 250);
  EXPECT_EQ(location.GetLatitude(), 10);

  // The second dialog is opened through Configure and cancelled, so the typed 999 is lost and the
  // 250 from the first one stays.
  AnswerModal([](CRuntimeControlDialog* dialog) {
    dialog->findChild<TLocationFrame*>()->EditAltitude->setText("999");
    dialog->CancelButton()->click();
  });
  EXPECT_FALSE(location.Configure());
  EXPECT_EQ(location.GetAltitude(), 250);
  SetLocationDialogEditor(nullptr);
  CScreenRegistry::Clear();
}

// An angle or altitude out of range is emptied as it is typed, so OK finds no value there and closes without
// a message; the location keeps its values.
TEST(LocationScreens, ValuesTypedOutOfRangeAreEmptiedAndOkKeepsTheLocation) {
  RegisterLocationScreens();
  // Each case holds one function that types a bad value and another that finds the edit expected
  // to be empty, since the frame does not exist until the dialog is open.
  struct Case {
    const char* name;
    void (*type)(TLocationFrame*);
    QLineEdit* (*emptied)(TLocationFrame*);
  };
  // The minutes case keeps the latitude in another way: the decimal is rebuilt from 10 degrees and
  // no minutes, which is 10 again, so OK applies an unchanged value.
  const Case cases[] = {
      {"latitude 95.5", [](TLocationFrame* f) { Retype(f->Latitude->EditLocation, "95.5"); },
       [](TLocationFrame* f) { return f->Latitude->EditLocation; }},
      {"longitude 181", [](TLocationFrame* f) { Retype(f->Longitude->EditLocation, "181"); },
       [](TLocationFrame* f) { return f->Longitude->EditLocation; }},
      {"minutes 60", [](TLocationFrame* f) { Retype(f->Latitude->EditLocationMinutes, "60"); },
       [](TLocationFrame* f) { return f->Latitude->EditLocationMinutes; }},
      {"altitude 9000", [](TLocationFrame* f) { Retype(f->EditAltitude, "9000"); },
       [](TLocationFrame* f) { return f->EditAltitude; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records the messages that would be shown, so an empty list at the end proves that OK closed
    // without a word.
    pelagon_test::CScriptedDialogs dialogs;
    CLocation location;
    location.SetLatitude(10);
    location.SetLongitude(20);
    location.SetAltitude(5);
    // A text that no edit would hold, so that an answer that never ran is not taken for an emptied
    // edit.
    QString left = QStringLiteral("unset");
    AnswerModal([&](CRuntimeControlDialog* dialog) {
      auto* frame = dialog->findChild<TLocationFrame*>();
      ASSERT_NE(frame, nullptr);
      c.type(frame);
      // Angles are emptied by a posted message, so the loop has to run inside the open dialog,
      // before the text is read and OK is pressed.
      Settle();
      left = c.emptied(frame)->text();
      if (std::string(c.name) == "latitude 95.5") SaveScreenshot(*dialog, "location_latitude_emptied");
      dialog->OkButton()->click();
    });
    EXPECT_TRUE(location.EditInDialog());
    EXPECT_EQ(left, QString());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
    EXPECT_EQ(location.GetLatitude(), 10);
    EXPECT_EQ(location.GetLongitude(), 20);
    EXPECT_EQ(location.GetAltitude(), 5);
  }
  SetLocationDialogEditor(nullptr);
  CScreenRegistry::Clear();
}

// Entries are never refused with a message: an angle that is no number (a lone ".") reads as no value at OK,
// the dialog closes and the location keeps its latitude.
TEST(LocationScreens, AnEntryThatIsNoNumberIsNotRefused) {
  RegisterLocationScreens();
  pelagon_test::CScriptedDialogs dialogs;
  CLocation location;
  location.SetLatitude(10);
  location.SetLongitude(20);
  AnswerModal([&](CRuntimeControlDialog* dialog) {
    auto* frame = dialog->findChild<TLocationFrame*>();
    ASSERT_NE(frame, nullptr);
    // One point is a permitted key, so it stays in the edit and reaches OK as an entry without a
    // number. The altitude set beside it is still applied: an unreadable entry holds back its own
    // value and not the others.
    Retype(frame->Latitude->EditLocation, ".");
    frame->EditAltitude->setText("12");
    dialog->OkButton()->click();
  });
  EXPECT_TRUE(location.EditInDialog());
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
  EXPECT_EQ(location.GetLatitude(), 10);
  EXPECT_EQ(location.GetLongitude(), 20);
  EXPECT_EQ(location.GetAltitude(), 12);
  SetLocationDialogEditor(nullptr);
  CScreenRegistry::Clear();
}

// The frame belongs to two sides, the location that made it and the widget it is shown in, and
// either may go first. Both orders are run here, each in its own block.
TEST(LocationScreens, OwnFrameFillsItsParentAndLeavesWithEitherSide) {
  RegisterLocationScreens();
  auto parent = std::make_unique<QWidget>();
  parent->resize(400, 300);
  parent->show();
  TScreenParent control(parent.get());
  {
    CLocation location;
    location.SetLatitude(5);
    location.ShowInParent(&control);
    // GetOwnFrame returns the general frame type, so the cast also checks that the registry made
    // the expected kind.
    auto* frame = dynamic_cast<TLocationFrame*>(location.GetOwnFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), parent.get());
    EXPECT_EQ(frame->geometry(), parent->rect());
    EXPECT_EQ(frame->Latitude->EditLocation->text(), "5.00000000");
    // The frame follows the size of its parent without another call to ShowInParent.
    parent->resize(500, 320);
    EXPECT_EQ(frame->size(), QSize(500, 320));
    location.SetLatitude(6);
    // Showing again keeps the same frame and refreshes its texts from the changed location.
    location.ShowInParent(&control);
    EXPECT_EQ(location.GetOwnFrame(), frame);
    EXPECT_EQ(frame->Latitude->EditLocation->text(), "6.00000000");
    // The location deletes its frame.
  }
  EXPECT_TRUE(parent->findChildren<TLocationFrame*>().isEmpty());
  {
    // The parent control goes first: the location forgets the frame that Qt deleted.
    CLocation location;
    location.ShowInParent(&control);
    ASSERT_NE(location.GetOwnFrame(), nullptr);
    // Deletes the widget and with it the child frame while the location is still alive. The
    // location must then return null, or its destructor would delete the frame a second time. This
    // block has to come last, as it uses up the parent.
    parent.reset();
    EXPECT_EQ(location.GetOwnFrame(), nullptr);
  }
  SetLocationDialogEditor(nullptr);
  CScreenRegistry::Clear();
}

}  // namespace

// The ocean depth edit has no check: whatever is typed stays, without a word, and reads as its leading number.
TEST(LocationOceanDepthFrame, TakesWhatIsTypedWithoutAWord) {
  struct Case {
    const char* typed;
    double depth;
  };
  // "deep" has no leading number and reads as 0, and -50 is kept although it is negative, so
  // neither the sign nor the size of a depth is limited here.
  const Case cases[] = {{"deep", 0}, {"-50", -50}, {"12abc", 12}, {"11000.5", 11000.5}, {"4000", 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pelagon_test::CScriptedDialogs dialogs;
    TFrameLocationOceanDepth frame;
    frame.show();
    // Gives the edit a text first, so the typed one has to replace it.
    frame.SetDepth(500);
    Retype(frame.EditOceanDepth, c.typed);
    // Return and the loss of focus are the moments at which a line edit reports that editing is
    // finished, so a check tied to either would show itself here.
    QTest::keyClick(frame.EditOceanDepth, Qt::Key_Return);
    frame.EditOceanDepth->clearFocus();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
    EXPECT_EQ(frame.EditOceanDepth->text(), c.typed);
    EXPECT_EQ(frame.GetDepth(), c.depth);
  }
}
