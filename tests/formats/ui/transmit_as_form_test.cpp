/*
 * Runs the transmit-as configuration form over NMEA 0183 and binary services, checking how a
 * stored number becomes a checked radio button and goes back, and that the NMEA page keeps its
 * pixel layout. A test builds the drop manager first, then a service on it, then a form on that
 * service, so destruction runs the other way round. LoadSettings carries the choice from the
 * service to the buttons and StoreSettings carries it back, so clicks belong between the two.
 * Titles, captions and geometry are read from forms that need no loaded settings.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "framework/system_navigator.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/formats/ui/profile_forms.h"
#include "support/ui/clipped_texts.h"

namespace transmit_as_form_test {

namespace {

// The navigator is declared first because the drop manager takes its address; members are
// destroyed in reverse, so it also outlives the manager.
struct Fixture {
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
};

// The form shows the stored choice (any other value as XBT) and stores the checked button on close.
TEST(TransmitXCTDAsForm, ShowsAndStoresTheChoice) {
  struct Case {
    int stored;
    bool clickXSV;
    bool shownXSV;
    int after;
  };
  // The third row shows the fallback: 5 matches neither button, XBT is shown, and storing without
  // a click replaces the 5 with 1. The last row clicks a button that is already checked, which
  // must leave it checked.
  const Case cases[] = {{1, false, false, 1}, {2, false, true, 2}, {5, false, false, 1}, {1, true, false, 2},
                        {2, true, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << (c.clickXSV ? " click XSV" : ""));
    Fixture fixture;
    CNMEA0183Messaging nmea(&fixture.drops);
    CStandardBinaryMessaging binary(&fixture.drops);
    nmea.SetTransmitAs(c.stored);
    binary.SetTransmitAs(c.stored);
    TTransmitXCTDAsConfigurationForm nmeaForm(nmea), binaryForm(binary);
    for (TTransmitXCTDAsConfigurationForm* form : {&nmeaForm, &binaryForm}) {
      form->LoadSettings();
      EXPECT_EQ(form->RadioButtonTransmitAsXSVData->isChecked(), c.shownXSV);
      // Together with the line above this demands exactly one checked button; both or neither
      // would fail.
      EXPECT_NE(form->RadioButtonTransmitAsXBTData->isChecked(), c.shownXSV);
      // The click comes after the checks, so those see what LoadSettings alone produced.
      if (c.clickXSV) form->RadioButtonTransmitAsXSVData->click();
      form->StoreSettings();
    }
    EXPECT_EQ(nmea.GetTransmitAs(), c.after);
    EXPECT_EQ(binary.GetTransmitAs(), c.after);
  }
  Fixture fixture;
  CNMEA0183Messaging nmea(&fixture.drops);
  CVELQARISMessaging binary(&fixture.drops);
  TTransmitXCTDAsConfigurationForm nmeaForm(nmea), binaryForm(binary);
  EXPECT_EQ(nmeaForm.windowTitle(), "Pelagon NMEA0183 Messaging Configuration");
  EXPECT_EQ(binaryForm.windowTitle(), "Pelagon Binary Messaging Configuration");
  // The form is not shown yet, so isVisible would be false for any control; isHidden tells that
  // this one was hidden itself.
  EXPECT_TRUE(binaryForm.CheckBoxTransmitAtEnd->isHidden());
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    nmeaForm.LoadSettings();
    nmeaForm.grab().save(QString(folder) + "/nmea_form.png");
  }
  EXPECT_TRUE(nmeaForm.LabelAutoSaveFileInformation->text().startsWith("Automatically-saved NMEA0183 messaging"));
  // The choice's group and its two buttons, as designed: Tahoma 8 point bold, one above the other.
  EXPECT_EQ(nmeaForm.GroupBoxTransmitXCTDAs->size(), QSize(518, 77));
  const struct {
    QRadioButton* button;
    QRect place;
  } buttons[] = {{nmeaForm.RadioButtonTransmitAsXBTData, QRect(6, 24, 350, 17)},
                 {nmeaForm.RadioButtonTransmitAsXSVData, QRect(6, 46, 350, 17)}};
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->geometry(), b.place) << b.button->text().toStdString();
    EXPECT_EQ(b.button->font().family().toStdString(), "Tahoma");
    EXPECT_EQ(b.button->font().pointSize(), 8);
    EXPECT_TRUE(b.button->font().bold());
  }
}

// The NMEA 0183 page: its instruction line 419 pixels wide, its data group 497 high at the top of the page, the
// transmit-as group at 6,417 in it and Close at top 506, every text of the page whole.
TEST(TransmitXCTDAsForm, TheNmeaPageHasItsDesignedPlaces) {
  Fixture fixture;
  CNMEA0183Messaging nmea(&fixture.drops);
  TTransmitXCTDAsConfigurationForm form(nmea);
  // Geometry is read after showing, once Qt has applied pending layout and size changes.
  form.show();
  const struct {
    const char* name;
    QWidget* control;
    QRect place;  // a zero coordinate or size: not checked
  } places[] = {
      {"instructions", form.LabelInstructions2, QRect(0, 0, 419, 0)},
      {"data group", form.GroupBoxDataDestinations, QRect(4, 4, 636, 497)},
      {"transmit-as group", form.GroupBoxTransmitXCTDAs, QRect(6, 417, 518, 77)},
      {"close", form.ButtonClose, QRect(0, 506, form.ButtonClose->width(), 0)},
  };
  for (const auto& p : places) {
    const QRect at = p.control->geometry();
    if (p.place.x() > 0) EXPECT_EQ(at.x(), p.place.x()) << p.name;
    if (p.place.y() > 0) EXPECT_EQ(at.y(), p.place.y()) << p.name;
    // Width has no zero exemption, so the Close row passes in the button's own width and in effect
    // checks only its top.
    EXPECT_EQ(at.width(), p.place.width()) << p.name;
    if (p.place.height() > 0) EXPECT_EQ(at.height(), p.place.height()) << p.name;
  }
  EXPECT_EQ(form.size(), QSize(644, 539));
  EXPECT_EQ(pelagon_test::ClippedTexts(form), std::vector<std::string>{});
  // QRect's bottom is y + height - 1, here 417 + 77 - 1 = 493, within the group's 497.
  EXPECT_LE(form.GroupBoxTransmitXCTDAs->geometry().bottom(), form.GroupBoxDataDestinations->height());
  EXPECT_LE(form.ButtonClose->geometry().right(), form.width() - 1) << "Close stays on the page";
  // Nothing of the data group runs into the transmit-as group.
  for (QWidget* control : {static_cast<QWidget*>(form.LabelAutoSaveFileInformation),
                           static_cast<QWidget*>(form.ButtonSetDefaultDirectory)})
    EXPECT_LT(control->geometry().bottom(), form.GroupBoxTransmitXCTDAs->y());
  // With Close at 506 and a form 539 high, the button may be at most 33 pixels high.
  EXPECT_LE(form.ButtonClose->geometry().bottom(), form.height() - 1);
}

}  // namespace

}  // namespace transmit_as_form_test
