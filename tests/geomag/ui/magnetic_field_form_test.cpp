#include "geomag/ui/magnetic_field_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/invalid_value.h"
#include "foundation/ui/modal_script.h"
#include "geomag/geomag_test_support.h"
#include "geomag/magnetic_field.h"
#include "location/geoid_separation.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_frame.h"
#include "support/ui/form_design_check.h"
namespace {

// When PELAGON_SCREENSHOT_DIR is set (by hand), the widget is saved there as a picture.
void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

class MagneticFieldForm : public ::testing::Test {
 protected:
  void SetUp() override { CMagneticField::SetModelFolder(geomag_test::ShippedModelFolder()); }
  void TearDown() override { CMagneticField::SetModelFolder(""); }
};

TEST_F(MagneticFieldForm, ANewFieldListsEveryOutputAndOKStaysOpen) {
  CMagneticField field;
  TMagneticFieldForm form(&field);
  // Centred on the screen, not over the window that owns it.
  EXPECT_EQ(FormDesign::PositionOf(&form), FormDesign::Position::ScreenCentre);
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&form));
  QString list;
  EXPECT_FALSE(form.ListInvalidFields(list));
  EXPECT_EQ(list, "North-South Component (Fx)\nEast-West Component (Fy)\nVertical Component (Fz)\n"
                  "Horizontal Component (Fh)\nDeclination\n");
  QString message;
  {
    ModalScript script;
    script.AcceptMessage(message);
    form.accept();
    EXPECT_TRUE(script.Finished());
  }
  // The box lists the invalid outputs, and nothing else, in a compute mode as with custom values; an invalid
  // output is red, whether it can be typed into or not.
  const QString box = QStringLiteral("The following fields have invalid input:\n\n") + list;
  EXPECT_EQ(message, box);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.EditNorthSouth->isEnabled());
  EXPECT_EQ(form.EditNorthSouth->palette().color(QPalette::Base), QColor(Qt::red));
  form.RadioButtonGeoMagEnterCustomValues->click();
  EXPECT_EQ(form.EditNorthSouth->palette().color(QPalette::Base), QColor(Qt::red));
  QString custom;
  ModalScript again;
  again.AcceptMessage(custom);
  form.accept();
  EXPECT_TRUE(again.Finished());
  EXPECT_EQ(custom, box);
  form.EditNorthSouth->setText("0");
  form.EditEastWest->setText("0");
  form.EditVertical->setText("40000");
  list.clear();
  EXPECT_FALSE(form.ListInvalidFields(list));
  EXPECT_EQ(list, "Horizontal Component (Fh)\nDeclination\n");
  form.RadioButtonGeoMagComputeIGRF->click();
  EXPECT_TRUE(form.RadioButtonGeoMagComputeIGRF->isChecked());
  // The captions name the models the program computes with, from the files it ships.
  EXPECT_EQ(form.RadioButtonGeoMagComputeIGRF->text(), "Compute from location and date using IGRF-14 model");
  EXPECT_EQ(form.RadioButtonGeoMagComputeWMM->text(),
            "Compute from location and date using World Magnetic Model (WMM2025)");
}

// The designed client area, radio buttons and button places hold where the font lets every caption show
// whole; a wider font widens the radio buttons and the form as far as the captions need, and no further.
TEST_F(MagneticFieldForm, DesignedSizesHoldUnlessAWiderFontNeedsMore) {
  const QFont before = QApplication::font();
  QFont narrow = before;
  narrow.setPixelSize(8);
  QApplication::setFont(narrow);
  {
    CMagneticField field;
    TMagneticFieldForm form(&field);
    EXPECT_EQ(form.size(), QSize(529, 478));
    int y = 226;
    for (const QRadioButton* radio : {form.RadioButtonGeoMagComputeIGRF, form.RadioButtonGeoMagComputeWMM,
                                      form.RadioButtonGeoMagEnterCustomValues}) {
      EXPECT_EQ(radio->geometry(), QRect(11, y, 478, 17)) << radio->text().toStdString();
      y += 23;
    }
    EXPECT_EQ(form.ButtonOK->geometry(), QRect(365, 444, 75, 25));
    EXPECT_EQ(form.ButtonCancel->geometry(), QRect(446, 444, 75, 25));
    EXPECT_FALSE(form.ButtonOK->isDefault());
  }
  QFont wide = before;
  wide.setPixelSize(16);
  QApplication::setFont(wide);
  {
    CMagneticField field;
    TMagneticFieldForm form(&field);
    const int needed = form.RadioButtonGeoMagComputeWMM->sizeHint().width();
    ASSERT_GT(needed, 478);
    EXPECT_EQ(form.RadioButtonGeoMagComputeWMM->width(), needed);
    // Grown by what the wider of the calendar and the radio captions needs.
    EXPECT_EQ(form.width(), 529 + std::max(form.Calendar->width() - 225, 11 + needed + 40 - 529));
    EXPECT_EQ(form.width() - form.ButtonCancel->geometry().right() - 1, 8) << "the buttons keep the right margin";
  }
  QApplication::setFont(before);
}

// The calendar takes the button face in the compute modes and the window colour (white month) for custom
// values; the horizontal and declination outputs keep the button face.
TEST_F(MagneticFieldForm, CalendarAndOutputColoursFollowTheMode) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  const QColor window = QApplication::palette().color(QPalette::Base);
  CMagneticField field;
  TMagneticFieldForm form(&field);
  const struct {
    QRadioButton* radio;
    QColor back, month;
  } cases[] = {{form.RadioButtonGeoMagComputeWMM, face, face},
               {form.RadioButtonGeoMagEnterCustomValues, window, QColor(Qt::white)},
               {form.RadioButtonGeoMagComputeIGRF, face, face}};
  EXPECT_EQ(form.Calendar->palette().color(QPalette::Window), face) << "opened in the IGRF-14 mode";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio->text().toStdString());
    c.radio->click();
    EXPECT_EQ(form.Calendar->palette().color(QPalette::Window), c.back);
    EXPECT_EQ(form.Calendar->palette().color(QPalette::Base), c.month);
    EXPECT_EQ(form.EditHorizontal->palette().color(QPalette::Base), face);
    EXPECT_EQ(form.EditDeclination->palette().color(QPalette::Base), face);
  }
}

TEST_F(MagneticFieldForm, ComputeThenOKGivesTheFieldBackAndCancelLeavesIt) {
  for (const bool ok : {false, true}) {
    CMagneticField field;
    ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
    field.UseIGRFModel();
    TMagneticFieldForm form(&field);
    form.Calendar->setSelectedDate(QDate(2025, 12, 31));
    form.LocationFrame->Latitude->SetValue(45.0);
    form.LocationFrame->Longitude->SetValue(7.0);
    form.LocationFrame->EditAltitude->setText("0");
    form.ButtonComputeMagneticFieldClick();
    // 45° N 7° E at the geoid: within a nanotesla of the value at the ellipsoid.
    EXPECT_NEAR(form.EditNorthSouth->text().toDouble(), 22935.4, 1.0);
    QString list;
    EXPECT_TRUE(form.ListInvalidFields(list)) << list.toStdString();
    SaveScreenshot(form, "magnetic_field_computed");
    if (ok) {
      form.accept();
      EXPECT_NEAR(geomag_test::NorthOf(field), 22935.4, 1.0);  // altitude 0 above the geoid
      EXPECT_EQ(field.GetDateYear(), 2025);
    } else {
      form.reject();
      EXPECT_DOUBLE_EQ(geomag_test::NorthOf(field), 20000.0);
      EXPECT_EQ(field.GetDateYear(), 0);
    }
  }
}

// A position given and left clears the values, which belong to the old one, and computes nothing: OK refuses
// until "Compute Magnetic Field" gives the new position's. The altitude shown stays.
TEST_F(MagneticFieldForm, ANewPositionClearsTheValuesAndANewDateComputesThem) {
  // A geoid that lies 17 m above the ellipsoid at 0 N 10 E and nowhere else.
  SetGeoidSeparationModel([](double latitude, double) { return latitude == 0.0 ? 17.0 : 48.0; });
  struct Restore {
    ~Restore() { SetGeoidSeparationModel(nullptr); }
  } restore;
  CMagneticField field;
  field.Calculate(0.0, 10.0, 0.0, 2026, 1, 1);
  field.UseIGRFModel();
  TMagneticFieldForm form(&field);
  ASSERT_EQ(form.LocationFrame->EditAltitude->text().toDouble(), -17.0) << "the ellipsoid height 0 at 0 N 10 E";
  form.LocationFrame->Latitude->SetValue(45.0);
  form.LocationFrame->Longitude->SetValue(7.0);
  form.PanelLocationExit();
  EXPECT_EQ(form.LocationFrame->EditAltitude->text().toDouble(), -17.0);
  EXPECT_EQ(form.GetWorkingField().GetLatitude(), 0.0) << "nothing computed";
  for (QLineEdit* output : {form.EditNorthSouth, form.EditEastWest, form.EditVertical, form.EditHorizontal,
                            form.EditDeclination})
    EXPECT_TRUE(output->text().isEmpty());
  QString list;
  EXPECT_FALSE(form.ListInvalidFields(list));
  form.ButtonComputeMagneticFieldClick();
  EXPECT_EQ(form.GetWorkingField().GetLatitude(), 45.0);
  const double north = form.EditNorthSouth->text().toDouble();
  EXPECT_NEAR(north, 22935.4, 60.0);
  list.clear();
  EXPECT_TRUE(form.ListInvalidFields(list)) << list.toStdString();
  // Left again without a change, the panel keeps the values; any other position, however near, clears them.
  form.PanelLocationExit();
  EXPECT_EQ(form.EditNorthSouth->text().toDouble(), north);
  form.LocationFrame->Latitude->SetValue(45.00000005);
  form.PanelLocationExit();
  EXPECT_TRUE(form.EditNorthSouth->text().isEmpty()) << "5e-8 degrees off is another position";
  form.LocationFrame->Latitude->SetValue(45.0);
  form.ButtonComputeMagneticFieldClick();
  EXPECT_EQ(form.EditNorthSouth->text().toDouble(), north);
  // Another date or another model computes nothing by itself: the field changes when the operator asks.
  form.Calendar->setSelectedDate(QDate(2027, 6, 30));
  EXPECT_EQ(form.GetWorkingField().GetDateYear(), 2026);
  EXPECT_EQ(form.EditNorthSouth->text().toDouble(), north);
  form.RadioButtonGeoMagComputeWMM->click();
  EXPECT_TRUE(form.EditNorthSouth->text().isEmpty()) << "another model clears the values";
  EXPECT_EQ(form.GetWorkingField().GetDateYear(), 2026);
  form.ButtonComputeMagneticFieldClick();
  EXPECT_EQ(form.GetWorkingField().GetDateYear(), 2027);
  EXPECT_TRUE(form.GetWorkingField().IsWMMModel());
  EXPECT_FALSE(form.EditNorthSouth->text().isEmpty());
}

// A field without a position (a new one, or one a drop without a fix gave its missing coordinates) shows
// empty position entries and computes nothing by itself, for no date and no button, until the operator
// gives a whole position and asks for it: an empty entry is refused as out of range, not read as 0.
TEST_F(MagneticFieldForm, WithoutAPositionNothingIsComputedUntilOneIsGiven) {
  const struct {
    const char* name;
    double latitude, longitude;  // NaN: not set at all
  } cases[] = {{"new field", std::nan(""), std::nan("")},
               {"drop without a fix", InvalidValue, InvalidValue},
               {"latitude only", 45.0, InvalidValue}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMagneticField field;
    if (!std::isnan(c.latitude)) field.SetLatitude(c.latitude);
    if (!std::isnan(c.longitude)) field.SetLongitude(c.longitude);
    TMagneticFieldForm form(&field);
    EXPECT_EQ(form.LocationFrame->Latitude->EditLocation->text(), "");
    EXPECT_EQ(form.LocationFrame->Longitude->EditLocation->text(), "");
    EXPECT_FALSE(form.GetWorkingField().HasPosition());
    form.Calendar->setSelectedDate(QDate(2026, 5, 4));
    form.PanelLocationExit();
    EXPECT_EQ(form.EditNorthSouth->text(), "") << "nothing computed at 0 N 0 E";
    EXPECT_EQ(form.EditVertical->text(), "");
    const auto compute = [&form] {
      QString message;
      ModalScript script;
      script.AcceptMessage(message);
      form.ButtonComputeMagneticFieldClick();
      EXPECT_TRUE(script.Finished());
      return message;
    };
    EXPECT_EQ(compute(), "Error calculating magnetic field: Magnetic field location error, latitude out of range. "
                         "latitude = -9999999");
    EXPECT_EQ(form.EditNorthSouth->text(), "");
    EXPECT_FALSE(form.GetWorkingField().HasPosition());
    // Half a position is none.
    form.LocationFrame->Latitude->SetValue(45.0);
    form.PanelLocationExit();
    EXPECT_EQ(form.EditNorthSouth->text(), "");
    EXPECT_EQ(compute(), "Error calculating magnetic field: Magnetic field location error, longitude out of range. "
                         "longitude = -9999999");
    EXPECT_EQ(form.EditNorthSouth->text(), "");
    form.LocationFrame->Longitude->SetValue(7.0);
    form.PanelLocationExit();
    EXPECT_EQ(form.EditNorthSouth->text(), "") << "computed only when asked";
    form.ButtonComputeMagneticFieldClick();
    EXPECT_NEAR(form.EditNorthSouth->text().toDouble(), 22935.4, 60.0);
    EXPECT_EQ(form.LocationFrame->EditAltitude->text().toDouble(), 0.0);
    EXPECT_TRUE(form.GetWorkingField().HasPosition());
    EXPECT_EQ(form.GetWorkingField().GetLongitude(), 7.0);
  }
}

TEST_F(MagneticFieldForm, CustomValuesIncludingZeroDeclination) {
  CMagneticField field;
  TMagneticFieldForm form(&field);
  form.RadioButtonGeoMagEnterCustomValues->click();
  EXPECT_TRUE(form.EditNorthSouth->isEnabled());
  EXPECT_FALSE(form.Calendar->isEnabled());
  form.EditNorthSouth->setText("20000");
  form.EditEastWest->setText("1000");
  form.EditVertical->setText("45000");
  EXPECT_EQ(form.EditHorizontal->text(), "20025");
  EXPECT_EQ(form.EditDeclination->text(), "2.9");
  form.EditEastWest->setText("abc");
  EXPECT_EQ(form.EditDeclination->text(), "2.9");
  // A field on the agonic line: declination 0.0 is a value.
  form.EditEastWest->setText("0");
  EXPECT_EQ(form.EditDeclination->text(), "0.0");
  QString list;
  EXPECT_TRUE(form.ListInvalidFields(list)) << list.toStdString();
  SaveScreenshot(form, "magnetic_field_custom");
  form.accept();
  EXPECT_EQ(geomag_test::EastOf(field), 0.0);
  EXPECT_EQ(field.GetHorizontalIntensity(), 20000.0);
}

TEST_F(MagneticFieldForm, EquatorAndPrimeMeridianAreShownAsTheyAre) {
  CMagneticField field;
  field.Calculate(0.0, 10.0, 0.0, 2026, 1, 1);
  TMagneticFieldForm form(&field);
  CLocation shown;
  form.LocationFrame->GetLocation(shown);
  EXPECT_EQ(shown.GetLatitude(), 0.0);
  EXPECT_EQ(shown.GetLongitude(), 10.0);
  // Opened in the IGRF-14 mode, the outputs are cleared until the field's values are shown again.
  EXPECT_TRUE(form.EditNorthSouth->text().isEmpty());
  form.ShowFieldValues();
  // Leaving the panel without a change keeps the computed values.
  form.PanelLocationExit();
  EXPECT_FALSE(form.EditNorthSouth->text().isEmpty());
}

// A field given a position and never computed opens without values: nothing is computed until asked.
TEST_F(MagneticFieldForm, APositionWithoutValuesIsNotComputedOnOpening) {
  CMagneticField field;
  field.SetLatitude(45.0);
  field.SetLongitude(7.0);
  TMagneticFieldForm form(&field);
  QString north, latitude;
  ModalScript script;
  script.Then<QDialog>([&](QDialog* dialog) {
    north = form.EditNorthSouth->text();
    latitude = form.LocationFrame->Latitude->EditLocation->text();
    dialog->reject();
  });
  EXPECT_FALSE(form.Execute());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(north, "");
  EXPECT_EQ(latitude.toDouble(), 45.0);
  EXPECT_EQ(form.GetWorkingField().GetHorizontalIntensity(), 0.0);
}

// A drop that moved after its field was computed gives the field its new position: on opening, the dialog
// computes the field there with the field's own model and date, rather than offer the old place's values for
// the new one. A place the model refuses shows no values; typed components stay as typed.
TEST_F(MagneticFieldForm, OnOpeningAModelsFieldIsComputedAtThePositionItIsGiven) {
  SetGeoidSeparationModel([](double, double) { return 0.0; });
  struct Restore {
    ~Restore() { SetGeoidSeparationModel(nullptr); }
  } restore;
  enum Shown { kComputedThere, kTyped, kNone };
  const struct {
    const char* name;
    bool wmm, typed;
    double latitude, longitude;  // given after the computation at 0 N 10 E
    Shown shown;
  } cases[] = {{"IGRF field, drop moved", false, false, 45.0, 7.0, kComputedThere},
               {"WMM field, drop moved", true, false, -30.0, 150.0, kComputedThere},
               {"moved to where the model refuses", false, false, 89.9999, 7.0, kNone},
               {"typed components, then a position", false, true, 45.0, 7.0, kTyped}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMagneticField field;
    if (c.wmm) field.UseWMMModel();
    field.Calculate(0.0, 10.0, 0.0, 2026, 1, 1);
    if (c.typed) {
      ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
    }
    field.SetLatitude(c.latitude);
    field.SetLongitude(c.longitude);
    // The dialog opens in the IGRF-14 mode whatever model the field used.
    CMagneticField there = field;
    there.UseIGRFModel();
    if (c.shown == kComputedThere) there.Calculate(c.latitude, c.longitude, 0.0, 2026, 1, 1);
    TMagneticFieldForm form(&field);
    QString north, vertical, latitude;
    ModalScript script;
    script.Then<QDialog>([&](QDialog* dialog) {
      north = form.EditNorthSouth->text();
      vertical = form.EditVertical->text();
      latitude = form.LocationFrame->Latitude->EditLocation->text();
      if (c.shown == kNone)
        dialog->reject();
      else
        dialog->accept();
    });
    EXPECT_EQ(form.Execute(), c.shown != kNone);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(latitude.isEmpty());
    switch (c.shown) {
      case kComputedThere:
        EXPECT_EQ(north.toStdString(), there.GetNorthComponentText());
        EXPECT_EQ(vertical.toStdString(), there.GetVerticalComponentText());
        EXPECT_EQ(geomag_test::NorthOf(field), geomag_test::NorthOf(there));
        EXPECT_TRUE(field.IsIGRFModel());
        EXPECT_EQ(field.GetDateYear(), 2026);
        EXPECT_TRUE(field.IsComputedAtItsPosition());
        break;
      case kTyped:
        EXPECT_EQ(north, "20000");
        EXPECT_EQ(vertical, "45000");
        EXPECT_DOUBLE_EQ(geomag_test::NorthOf(field), 20000.0);
        EXPECT_TRUE(field.IsIGRFModel()) << "shown, and kept by OK, in the IGRF-14 mode";
        break;
      case kNone:
        EXPECT_EQ(north, "") << "no values of 0 N 10 E at 89.9999 N";
        EXPECT_EQ(vertical, "");
        break;
    }
  }
}

// Whatever model or custom values the field held, the dialog opens in the IGRF-14 mode with its outputs
// cleared until Execute shows the field's values again. The calendar offers any date: a year the model file
// does not cover is told when the field is computed, as every other refusal of the model.
TEST_F(MagneticFieldForm, OpensInTheIGRFModeAndModelErrorsAreShown) {
  for (const bool custom : {false, true}) {
    SCOPED_TRACE(custom);
    CMagneticField field;
    field.UseWMMModel();
    if (custom) {
      ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
    }
    TMagneticFieldForm form(&field);
    EXPECT_TRUE(form.RadioButtonGeoMagComputeIGRF->isChecked());
    EXPECT_TRUE(form.GetWorkingField().IsIGRFModel());
    EXPECT_TRUE(form.ButtonComputeMagneticField->isEnabled());
    EXPECT_FALSE(form.EditNorthSouth->isEnabled());
    EXPECT_TRUE(form.EditNorthSouth->text().isEmpty());
    EXPECT_LE(form.Calendar->minimumDate(), QDate(1900, 1, 1));
    EXPECT_GE(form.Calendar->maximumDate(), QDate(2100, 12, 31));
  }

  CMagneticField field;
  TMagneticFieldForm form(&field);
  const struct {
    double latitude;
    QDate date;
    const char* message;
  } cases[] = {
      {89.9999, QDate(2026, 5, 4),
       "Error calculating magnetic field: Magnetic field location error, to close to north or south pole. "
       "latitude = 89.9999"},
      {45.0, QDate(2031, 5, 4), "Error calculating magnetic field: Magnetic field date error, year out of range. "
                                "year = 2031"},
  };
  for (const auto& c : cases) {
    form.LocationFrame->Latitude->SetValue(c.latitude);
    form.LocationFrame->Longitude->SetValue(10.0);
    form.Calendar->setSelectedDate(c.date);
    QString message;
    ModalScript script;
    script.AcceptMessage(message);
    form.ButtonComputeMagneticFieldClick();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(form.EditNorthSouth->text().isEmpty());
  }
}

}  // namespace
