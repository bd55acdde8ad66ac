#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <initializer_list>
#include "support/ui/clipped_texts.h"
#include "support/ui/form_design_check.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "fm63/ui/fm63_configuration_form.h"
#include "foundation/scripted_dialogs.h"
#include "framework/system_navigator.h"

namespace {

struct Fixture {
  Fixture() : service(std::make_unique<CWMOFM63Messaging>(&drops)) {
    service->SetName("Bathy");
    service->GetAutoSaveFolder();
  }
  std::string Settings() {
    std::ostringstream out(std::ios::binary);
    service->WriteTo(out);
    return out.str();
  }
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::unique_ptr<CWMOFM63Messaging> service;
};

}  // namespace

// A new service shows its defaults; the call-sign label follows the 99999 box; the pages switch.
TEST(FM63Form, DefaultsLabelAndPages) {
  Fixture fixture;
  TWMOFM63MessagingConfigurationForm form(*fixture.service);
  form.LoadSettings();
  EXPECT_TRUE(form.RadioButtonCodeFM63XJJYY->isChecked());
  EXPECT_TRUE(form.CheckBoxIncludeSection3->isChecked());
  EXPECT_FALSE(form.CheckBoxIncludeSignificantLevelListing->isChecked());
  EXPECT_FALSE(form.CheckBoxSection4IdentifierGroup->isChecked());
  EXPECT_EQ(form.LabelShipCallSignLabel->text(), "Ship Call Sign");
  EXPECT_EQ(form.EditShipCallSign->text(), "");
  EXPECT_EQ(form.EditMaximumNumberOfPoints->text(), "25");
  EXPECT_EQ(form.EditGroupsPerLine->text(), "6");
  EXPECT_EQ(form.ComboBoxEndOfLine->currentText(), "<LF> (\\n)");
  EXPECT_EQ(form.EditTolerance->text(), "0.5");
  EXPECT_EQ(form.windowTitle(), "WMO FM63-X / FM63-XI (JJYY/JJVV)  Message Messaging");
  form.CheckBoxSection4IdentifierGroup->setChecked(true);
  EXPECT_EQ(form.LabelShipCallSignLabel->text(), "Group 99999");
  form.CheckBoxSection4IdentifierGroup->setChecked(false);
  EXPECT_EQ(form.LabelShipCallSignLabel->text(), "Ship Call Sign");
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    form.EditShipCallSign->setText("WTEC");
    form.RadioButtonCodeFM63XIJJVV->setChecked(true);
    form.grab().save(QString(folder) + "/fm63_form.png");
  }
  form.ComboBoxDisplay->setCurrentIndex(1);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxDataDestinations);
  form.ComboBoxDisplay->setCurrentIndex(0);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxMessageGeneration);
}

// The tolerance is shown with exactly one decimal, in a field of five characters.
TEST(FM63Form, ToleranceShownWithOneDecimal) {
  const struct {
    double tolerance;
    const char* shown;
  } cases[] = {{1.0, "1.0"}, {0.25, "0.2"}, {5.0, "5.0"}, {0.0001, "0.0"}, {2.75, "2.8"}};
  for (const auto& c : cases) {
    Fixture fixture;
    fixture.service->SetTolerance(c.tolerance);
    TWMOFM63MessagingConfigurationForm form(*fixture.service);
    form.LoadSettings();
    EXPECT_EQ(form.EditTolerance->text(), c.shown) << c.tolerance;
    EXPECT_EQ(form.EditTolerance->maxLength(), 5);
  }
}

// Opening and closing the dialog without an edit changes no setting, a tolerance of 0.25 included (shown
// with its one decimal, "0.2"); edits of the boxes and fields are stored.
TEST(FM63Form, UnchangedFormKeepsEverySettingEditsAreStored) {
  Fixture fixture;
  CWMOFM63Messaging& s = *fixture.service;
  s.SetTolerance(0.25);
  s.SetCodeFM63XI();
  s.SetLineEndCRLF();
  s.SetShipCallSign("KDUX7");
  const std::string before = fixture.Settings();
  {
    TWMOFM63MessagingConfigurationForm form(s);
    form.LoadSettings();
    EXPECT_EQ(form.EditTolerance->text(), "0.2");
    EXPECT_TRUE(form.RadioButtonCodeFM63XIJJVV->isChecked());
    EXPECT_EQ(form.ComboBoxEndOfLine->currentIndex(), 1);
    form.StoreSettings();
  }
  EXPECT_EQ(fixture.Settings(), before);
  TWMOFM63MessagingConfigurationForm form(s);
  form.LoadSettings();
  form.RadioButtonCodeFM63XJJYY->setChecked(true);
  form.ComboBoxEndOfLine->setCurrentIndex(0);
  form.CheckBoxIncludeSection3->setChecked(false);
  form.CheckBoxSection4IdentifierGroup->setChecked(true);
  form.CheckBoxIncludeSignificantLevelListing->setChecked(true);
  form.EditShipCallSign->setText("12345");
  form.EditGroupsPerLine->setText("10");
  form.EditMaximumNumberOfPoints->setText("40");
  form.EditTolerance->setText("5");
  form.StoreSettings();
  EXPECT_TRUE(s.IsCodeFM63X());
  EXPECT_FALSE(s.IsLineEndCRLF());
  EXPECT_FALSE(s.IsSection3Included());
  EXPECT_TRUE(s.IsSection4Group99999());
  EXPECT_TRUE(s.IsSignificantLevelListingIncluded());
  EXPECT_EQ(s.GetShipCallSign(), "12345");
  EXPECT_EQ(s.GetGroupsPerLine(), 10u);
  EXPECT_EQ(s.GetMaximumLevels(), 40u);
  EXPECT_EQ(s.GetTolerance(), 5.0);
}

// A stored call sign longer than its field's ten characters (a settings file holds any length) shows cut to
// ten, and closing the dialog without an edit keeps it whole: stored from the field, its end would be lost.
TEST(FM63Form, AStoredCallSignLongerThanItsFieldSurvivesAnUnchangedClose) {
  Fixture fixture;
  CWMOFM63Messaging& s = *fixture.service;
  s.SetShipCallSign("ABCDEFGHIJKL");
  {
    TWMOFM63MessagingConfigurationForm form(s);
    form.LoadSettings();
    EXPECT_EQ(form.EditShipCallSign->text(), "ABCDEFGHIJ");
    form.StoreSettings();
  }
  EXPECT_EQ(s.GetShipCallSign(), "ABCDEFGHIJKL");
  TWMOFM63MessagingConfigurationForm form(s);
  form.LoadSettings();
  form.EditShipCallSign->setText("WTEC");
  form.StoreSettings();
  EXPECT_EQ(s.GetShipCallSign(), "WTEC");
}

// Closing shows no message and always closes: a changed field that holds no accepted value leaves its
// setting as it was; groups per line outside 1 to 30 show red but are stored as typed, the maximum number of
// levels takes whatever its three digits hold, and the call sign is stored as typed, narrowed to 8-bit text.
TEST(FM63Form, ClosingStoresWhatIsAcceptedAndReportsNothing) {
  struct Case {
    QLineEdit* TWMOFM63MessagingConfigurationForm::*field;
    QString text;
    bool red;
    bool stored;  // false: every setting stays as it was
    std::uint32_t groups, levels;  // when stored
    std::string callSign = {};     // when the call sign is stored
  };
  using F = TWMOFM63MessagingConfigurationForm;
  const Case cases[] = {
      {&F::EditTolerance, "5.01", true, false, 6, 25},
      {&F::EditTolerance, "abc", true, false, 6, 25},
      {&F::EditTolerance, "", true, false, 6, 25},
      {&F::EditGroupsPerLine, "", true, false, 6, 25},
      {&F::EditMaximumNumberOfPoints, "", false, false, 6, 25},
      {&F::EditGroupsPerLine, "0", true, true, 0, 25},
      {&F::EditGroupsPerLine, "31", true, true, 31, 25},
      {&F::EditGroupsPerLine, "30", false, true, 30, 25},
      {&F::EditMaximumNumberOfPoints, "0", false, true, 6, 0},
      {&F::EditMaximumNumberOfPoints, "1", false, true, 6, 1},
      {&F::EditTolerance, "0.001", false, true, 6, 25},
      // Five characters at most: "0.0001" is cut to "0.000", which is refused.
      {&F::EditTolerance, "0.0001", true, false, 6, 25},
      // The setting keeps what was typed, the tab included.
      {&F::EditShipCallSign, "AB\tC", false, true, 6, 25, "AB\tC"},
      // Narrowed to Windows-1252: the euro sign has its byte, omega none and becomes "?"; the edit is kept.
      {&F::EditShipCallSign, QString::fromUtf8("AB\xE2\x82\xAC\xCE\xA9"), false, true, 6, 25, "AB\x80?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    pelagon_test::CScriptedDialogs dialogs;
    Fixture fixture;
    const std::string before = fixture.Settings();
    TWMOFM63MessagingConfigurationForm form(*fixture.service);
    form.LoadSettings();
    form.show();
    (form.*c.field)->setText(c.text);
    EXPECT_EQ(TWMOFM63MessagingConfigurationForm::IsMarkedInvalid(form.*c.field), c.red);
    form.done(TBasicTextMessagingConfigurationForm::kCloseResult);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
    form.StoreSettings();
    if (!c.stored) {
      EXPECT_EQ(fixture.Settings(), before);
    } else {
      EXPECT_EQ(fixture.service->GetGroupsPerLine(), c.groups);
      EXPECT_EQ(fixture.service->GetMaximumLevels(), c.levels);
      if (c.field == &F::EditShipCallSign) EXPECT_EQ(fixture.service->GetShipCallSign(), c.callSign);
    }
  }
}

// Every caption stands at its designed place and keeps its designed size unless the font draws one of its
// captions larger, and then it is exactly as large as that caption needs, so no caption is cut.
TEST(FM63Form, CaptionsAtTheirPlacesAndWhole) {
  Fixture fixture;
  TWMOFM63MessagingConfigurationForm form(*fixture.service);
  form.LoadSettings();
  using F = TWMOFM63MessagingConfigurationForm;
  struct Case {
    QLabel* F::*label;
    QRect design;
    std::initializer_list<const char*> captions;
  };
  const Case cases[] = {
      {&F::LabelShipCallSignLabel, {10, 135, 60, 13}, {"Ship Call Sign", "Group 99999"}},
      {&F::LabelGroupsPerLineLabel, {10, 175, 150, 13}, {"Number of code groups per line"}},
      {&F::LabelEndOfLineLabel, {10, 216, 99, 13}, {"End of line sequence"}},
      {&F::LabelMaximumNumberOfPointsLabel, {10, 25, 126, 13}, {"Maximum number of levels"}},
      {&F::LabelToleranceLabel, {10, 69, 47, 13}, {"Tolerance"}},
  };
  for (const Case& c : cases) {
    QLabel* label = form.*c.label;
    SCOPED_TRACE(label->text().toStdString());
    const QString shown = label->text();
    int needed = c.design.width();
    for (const char* caption : c.captions) {
      label->setText(caption);
      needed = std::max(needed, label->sizeHint().width());
    }
    label->setText(shown);
    const int height = std::max(c.design.height(), label->fontMetrics().height());
    EXPECT_EQ(label->geometry(), QRect(c.design.x(), c.design.y(), needed, height));
  }
  form.show();
  for (bool group99999 : {false, true}) {
    form.CheckBoxSection4IdentifierGroup->setChecked(group99999);
    EXPECT_EQ(pelagon_test::ClippedTexts(form), std::vector<std::string>{});
  }
}

namespace {

// The form as designed: Tahoma 11 px, fixed dialog border, 643 x 497, the page chooser, both pages at one
// place, the FM 63 group boxes and their fields, "Close" at the bottom right.
TEST(FM63Form, KeepsItsDesign) {
  Fixture fixture;
  TWMOFM63MessagingConfigurationForm form(*fixture.service);
  form.LoadSettings();
  FormDesignCheck::ExpectDesign(
      &form, {.client = QSize(643, 497), .position = FormDesign::Position::ScreenCentre}, "FM 63 form");
  form.show();
  QApplication::processEvents();
  const struct {
    QWidget* control;
    QRect place;
  } cases[] = {
      {form.ComboBoxDisplay, QRect(2, 4, 191, 21)},
      {form.GroupBoxMessageFormat, QRect(10, 20, 250, 262)},
      {form.GroupBoxInflectionPoints, QRect(10, 287, 250, 115)},
      {form.RadioButtonCodeFM63XJJYY, QRect(10, 22, 233, 17)},
      {form.EditShipCallSign, QRect(10, 150, 145, 21)},
      {form.ComboBoxEndOfLine, QRect(10, 232, 145, 21)},
      {form.EditTolerance, QRect(10, 84, 145, 21)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.control->geometry(), c.place) << c.control->objectName().toStdString();
  for (int page : {1, 0}) {
    form.ComboBoxDisplay->setCurrentIndex(page);
    QApplication::processEvents();
    for (QWidget* box : {static_cast<QWidget*>(form.GroupBoxMessageGeneration), static_cast<QWidget*>(form.GroupBoxDataDestinations)}) {
      if (!box->isVisible()) continue;
      EXPECT_EQ(QRect(form.mapFromGlobal(box->mapToGlobal(QPoint(0, 0))), box->size()), QRect(2, 30, 633, 423)) << page;
    }
    EXPECT_EQ(pelagon_test::ClippedTexts(form), std::vector<std::string>{}) << page;
  }
  EXPECT_EQ(form.ButtonClose->pos(), QPoint(560, 464));
  EXPECT_TRUE(form.GroupBoxMessageFormat->font().bold());
  EXPECT_FALSE(form.EditShipCallSign->font().bold());
}

}  // namespace
