/*
 * Exercises two Qt frames that sit on one location input. The configuration frame writes a choice
 * into the input as soon as it is clicked, but shows changes made elsewhere only after
 * LoadSettings. The live view is driven through LiveViewTest, where Play parses sentences into the
 * input and then notifies the frame by hand. Time stands still unless a test moves the fixture's
 * clock, so ages around the 60 second limit can be reached without waiting.
 */
#include "location/ui/location_input_frames.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "devices/device.h"
#include "location/location_input_navigator.h"
#include "support/fed_location_input.h"
#include "support/nmea_sentence.h"

namespace {

using boost::posix_time::seconds;
using boost::posix_time::time_from_string;

using pelagon_test::Sentence;

using OpenDevice = pelagon_test::CPortlessLocationDevice;

// Latin-1 and Windows-1252 agree on the degree sign, 0xB0, so fromLatin1 gives the right character
// here. The two differ from 0x80 to 0x9F, so text with such bytes would need another conversion.
QString Text(const std::string& windows1252) { return QString::fromLatin1(windows1252.c_str()); }

TEST(LocationInputConfigurationFrame, ShowsTheInputAndAppliesEveryChangeAtOnce) {
  CLocationInputNavigator navigator;
  CLocationInput& input = *navigator.GetLocationInput();
  // Set before the input is first enabled, so that the device opened by the click further down
  // comes from this factory.
  input.SetDeviceFactory([](CDeviceConfiguration&, CParser*) { return new OpenDevice; });
  TLocationInputConfigurationFrame frame(&input);

  frame.LoadSettings();
  EXPECT_TRUE(frame.RadioButtonOff->isChecked());
  EXPECT_FALSE(frame.ButtonEnableDisable->isEnabled());
  EXPECT_FALSE(frame.ButtonConfigureCommunication->isEnabled());
  EXPECT_TRUE(frame.LabelCommunicationSettings->text().isEmpty());
  EXPECT_TRUE(frame.LabelCommunicationStatus->text().isEmpty());

  // These calls go to the input behind the frame's back, so the frame has to load again before its
  // widgets can show them.
  input.EnableDPT();
  input.SetSerialInput();
  frame.LoadSettings();
  EXPECT_TRUE(frame.RadioButtonSerial->isChecked());
  EXPECT_TRUE(frame.ButtonConfigureCommunication->isEnabled());
  EXPECT_TRUE(frame.LabelCommunicationSettings->text().startsWith("COM1"));
  EXPECT_EQ(frame.LabelCommunicationStatus->text(), "Disabled");
  // This list and the next run in parallel, so a box added to one needs its state at the same
  // place in the other. GGA is on without having been asked for, while DPT is on because of the
  // call above.
  const std::vector<QCheckBox*> boxes = {frame.CheckBoxGGA, frame.CheckBoxGLL, frame.CheckBoxRMC, frame.CheckBoxRMA,
                                         frame.CheckBoxZDA, frame.CheckBoxDBT, frame.CheckBoxDPT};
  const std::vector<bool> checked = {true, false, false, false, false, false, true};
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->isChecked(), checked[i]) << i;
  EXPECT_TRUE(input.IsGGAEnabled() && input.IsDPTEnabled() && !input.IsRMCEnabled()) << "loading writes nothing back";

  // Enabling locks the transport choice and its settings, which may change only while the input is
  // disabled. The sentence boxes are not part of that lock.
  QTest::mouseClick(frame.ButtonEnableDisable, Qt::LeftButton);
  EXPECT_TRUE(input.IsEnabled());
  EXPECT_EQ(frame.ButtonEnableDisable->text(), "Disable");
  EXPECT_EQ(frame.LabelCommunicationStatus->text(), "Enabled");
  EXPECT_FALSE(frame.ButtonConfigureCommunication->isEnabled());
  EXPECT_FALSE(frame.RadioButtonUDP->isEnabled());
  frame.CheckBoxRMC->click();
  EXPECT_TRUE(input.IsRMCEnabled()) << "sentence boxes stay usable while enabled";
  // Disabling has to come before the next radio button click: click() does nothing on a disabled
  // Qt button, and the transport buttons are disabled while the input is enabled.
  frame.ButtonEnableDisable->click();
  EXPECT_FALSE(input.IsEnabled());

  frame.RadioButtonUDP->click();
  EXPECT_TRUE(input.IsUDPInput());
  EXPECT_TRUE(frame.ButtonConfigureCommunication->isEnabled());
  // The group holds the two text lines and the two buttons, nothing to type into.
  EXPECT_TRUE(frame.GroupBoxCommunicationSettings->findChildren<QLineEdit*>().isEmpty());
  EXPECT_EQ(frame.GroupBoxCommunicationSettings->findChildren<QLabel*>().size(), 2);
  EXPECT_EQ(frame.GroupBoxCommunicationSettings->findChildren<QPushButton*>().size(), 2);
  frame.RadioButtonOff->click();
  EXPECT_TRUE(input.IsInputOff());
  EXPECT_FALSE(frame.ButtonEnableDisable->isEnabled());
}

// Gives each test its own navigator, live view and hand-moved clock. The constructor body runs
// after the members are initialised, so the clock function finds a valid time as soon as it is
// installed.
class LiveViewTest : public ::testing::Test {
 protected:
  LiveViewTest() {
    SetLocationInputClock([this] { return now; });
  }
  // The clock function reads a member through the captured this pointer. It is taken out here,
  // while that member still exists, or a later call would read a destroyed fixture.
  ~LiveViewTest() override { SetLocationInputClock(nullptr); }
  // One call is one notification, however many sentences the text holds. OnNewData is called
  // directly, in place of the navigator telling the view.
  void Play(const std::string& sentences) {
    std::istringstream stream(sentences);
    navigator.GetLocationInput()->ParseStream(stream);
    frame.OnNewData();
  }
  // Ages are measured on this clock and not on the time inside a sentence: a GGA stamped 12:35:19
  // counts as fresh although the clock says 03:00:00.
  boost::posix_time::ptime now = time_from_string("2026-12-17 03:00:00");
  CLocationInputNavigator navigator;
  // Declared after the navigator it points to, so that it is built later and destroyed first.
  TLocationInputFrame frame{&navigator};
};

TEST_F(LiveViewTest, ShowsTheLatestFixTheListAndNAWhenItIsStale) {
  CLocationInput& input = *navigator.GetLocationInput();
  frame.Refresh();
  EXPECT_EQ(frame.LabelStatus->text(), "Disabled");
  EXPECT_EQ(frame.LabelConfiguration->text(), "Communication is off");
  EXPECT_EQ(frame.LabelLatitude->text(), "N/A");

  input.EnableDBT();
  Play(Sentence("SDDBT,34.4,f,10.5,M,,F") + "\r\n");
  Play("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  // 4807.038 means 48 degrees and 7.038 minutes: 7.038 / 60 = 0.1173 for the decimal form, and
  // 0.038 * 60 = 2.28 seconds for the other. The literal is split after \xB0 because a hex escape
  // would otherwise swallow the digits 07 as well.
  EXPECT_EQ(frame.LabelLatitude->text(), Text("48.11730000 (48\xB0" "07'02.280\")"));
  EXPECT_EQ(frame.LabelLongitude->text(), Text("11.51666667 (11\xB0" "31'00.000\")"));
  EXPECT_EQ(frame.LabelAltitude->text(), "545.40 m (1789.37 ft)");
  EXPECT_EQ(frame.LabelTime->text(), "12:35:19 (hh:mm:ss)");
  // The feet come from the sentence's own field and are not converted from the metres: 10.5 m
  // would give 34.45 ft.
  EXPECT_EQ(frame.LabelDepth->text(), "10.50 m (34.40 ft)") << "the DBT depth stays after a GGA";
  EXPECT_EQ(frame.LabelDate->text(), "N/A") << "neither ZDA nor RMC is taken: the date keeps its text";
  EXPECT_EQ(frame.LabelMessage->text(), "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
  EXPECT_EQ(frame.LabelRecordCount->text(), "2");
  QAbstractItemModel* rows = frame.ListBoxGPSMessages->model();
  // The list has a fixed 25 rows with the newest sentence in row 0. Rows without a sentence are
  // present but empty, as row 2 shows after two sentences.
  ASSERT_EQ(rows->rowCount(), 25);
  EXPECT_TRUE(rows->data(rows->index(0, 0)).toString().startsWith("$GPGGA"));
  EXPECT_TRUE(rows->data(rows->index(1, 0)).toString().startsWith("$SDDBT"));
  EXPECT_TRUE(rows->data(rows->index(2, 0)).toString().isEmpty());

  // One second past the limit. The notification that follows brings no new sentence, so only the
  // age of the record can change the labels.
  now += seconds(61);
  frame.OnNewData();
  for (QLabel* label : {frame.LabelLatitude, frame.LabelLongitude, frame.LabelDepth, frame.LabelAltitude,
                        frame.LabelDate, frame.LabelTime, frame.LabelMessage})
    EXPECT_EQ(label->text(), "N/A");
  // The count tells how many sentences were received, so it does not fall when they grow old. Only
  // clearing the messages sets it back to 0.
  EXPECT_EQ(frame.LabelRecordCount->text(), "2");

  navigator.GetPopupMenu().OnClearMessagesClick();  // refreshes the open view? only when the view is open
  frame.Refresh();
  EXPECT_EQ(frame.LabelRecordCount->text(), "0");
  EXPECT_TRUE(rows->data(rows->index(0, 0)).toString().isEmpty());
}

// The view is updated by the navigator's notifications only: a fix gone stale shows "N/A" at the next one.
TEST_F(LiveViewTest, ASilentReceiversPositionGoesStaleAtTheNextNotification) {
  Play("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  const QString position = Text("48.11730000 (48\xB0" "07'02.280\")");
  ASSERT_EQ(frame.LabelLatitude->text(), position);
  EXPECT_TRUE(frame.findChildren<QTimer*>().isEmpty()) << "nothing updates the view on its own";
  now += seconds(61);
  // Gives queued events a chance to run, so that an update waiting in the event loop would show up
  // in the next check.
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.LabelLatitude->text(), position) << "no notification yet";
  frame.OnNewData();
  EXPECT_EQ(frame.LabelLatitude->text(), "N/A");
  EXPECT_EQ(frame.LabelMessage->text(), "N/A");
}

// A label whose sentence kinds are all switched off keeps its text, even while the newest sentence is of its kind.
TEST_F(LiveViewTest, ADepthWhoseSentencesAreSwitchedOffKeepsItsText) {
  CLocationInput& input = *navigator.GetLocationInput();
  input.EnableDBT();
  Play(Sentence("SDDBT,34.4,f,10.5,M,,F") + "\r\n");
  ASSERT_EQ(frame.LabelDepth->text(), "10.50 m (34.40 ft)");
  input.DisableDBT();
  frame.OnNewData();
  EXPECT_EQ(frame.LabelDepth->text(), "10.50 m (34.40 ft)");
  // The clock has not moved in this test, so the N/A below comes from the choice of sentences and
  // not from age. With DPT accepted the depth label is live again, but the newest sentence is a
  // DBT, which is switched off.
  input.EnableDPT();
  frame.OnNewData();
  EXPECT_EQ(frame.LabelDepth->text(), "N/A") << "DPT is taken: the depth is built again, and a DBT gives nothing";
}

// With no position sentence accepted, the position labels keep their text however old the position grows.
TEST_F(LiveViewTest, APositionWhoseSentencesAreSwitchedOffKeepsItsText) {
  CLocationInput& input = *navigator.GetLocationInput();
  Play("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  const QString latitude = frame.LabelLatitude->text();
  ASSERT_EQ(latitude, Text("48.11730000 (48\xB0" "07'02.280\")"));
  input.DisableGGA();
  input.EnableDBT();
  // Seventy steps of one second take the position past the 60 second limit, while a fresh DBT in
  // each step keeps the latest record young.
  for (int second = 1; second <= 70; ++second) {
    now += seconds(1);
    Play(Sentence("SDDBT,34.4,f,10.5,M,,F") + "\r\n");
  }
  EXPECT_EQ(frame.LabelDepth->text(), "10.50 m (34.40 ft)");
  EXPECT_EQ(frame.LabelLatitude->text(), latitude);
  EXPECT_EQ(frame.LabelAltitude->text(), "545.40 m (1789.37 ft)");
}

// Void sentences keep the record young but not the fix: the view shows "no fix" once the position is 60
// seconds old, the age at which a record is no longer shown, in its nine rows (no row of its own for the age).
TEST_F(LiveViewTest, VoidSentencesShowNoFixOnceThePositionIsAMinuteOld) {
  Play("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
  for (const QLabel* label : frame.findChildren<QLabel*>()) EXPECT_NE(label->text(), "Fix Age");
  EXPECT_EQ(frame.LabelLatitude->text(), Text("48.11730000 (48\xB0" "07'02.280\")"));
  // The void GGA carries a time but no coordinates, and its fix quality is 0. Seconds 15 and 59
  // lie below the limit, so the old position must still stand there; the loop ends at 62, safely
  // past it.
  for (int second = 1; second <= 62; ++second) {
    now += seconds(1);
    Play(Sentence("GPGGA,123520,,,,,0,00,99.99,,,,,,") + "\r\n");
    if (second == 15 || second == 59) {
      EXPECT_EQ(frame.LabelLatitude->text(), Text("48.11730000 (48\xB0" "07'02.280\")")) << second;
      EXPECT_EQ(frame.LabelAltitude->text(), "545.40 m (1789.37 ft)") << second;
    }
  }
  EXPECT_EQ(frame.LabelLatitude->text(), "no fix");
  EXPECT_EQ(frame.LabelLongitude->text(), "no fix");
  EXPECT_EQ(frame.LabelAltitude->text(), "no fix") << "the altitude of a lost fix goes with its position";
  // The record itself is only moments old, so the message label shows the void sentence while the
  // position labels say "no fix".
  EXPECT_EQ(frame.LabelMessage->text(), QString::fromStdString(Sentence("GPGGA,123520,,,,,0,00,99.99,,,,,,")));
  // Runs only when the variable names a folder. The frame has to be shown and the event loop run
  // for a moment, so that it is laid out and painted before the grab.
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    QTest::qWait(200);
    frame.grab().save(QString(folder) + "/location_stale_fix.png");
  }
}

}  // namespace
