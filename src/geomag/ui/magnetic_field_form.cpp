#include "geomag/ui/magnetic_field_form.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_hyperlink_label.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/ui/foundation_ui_text.h"
#include "geomag/magnetic_field_error.h"
#include "location/location.h"
#include "location/location_manager.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_frame.h"

namespace {

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

bool IsInside(const QWidget* widget, const QWidget* container) {
  for (; widget; widget = widget->parentWidget())
    if (widget == container) return true;
  return false;
}

}  // namespace

TMagneticFieldForm::TMagneticFieldForm(CMagneticField* field, QWidget* parent)
    : QDialog(parent), field_(field), working_(*field) {
  setWindowTitle(QStringLiteral("Geomagnetic Field"));
  setFixedSize(529, 478);

  Calendar = new QCalendarWidget(this);
  Calendar->setGeometry(11, 11, 225, 160);
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

  PanelLocation = new QWidget(this);
  PanelLocation->setGeometry(250, 11, 271, 160);
  LocationFrame = new TLocationFrame(PanelLocation);
  LocationFrame->setGeometry(0, 0, 271, 135);
  LabelEnterFromLocationDatabase = new CClickableLabel(PanelLocation);
  LabelEnterFromLocationDatabase->setText(QStringLiteral("Enter From Location Database"));
  LabelEnterFromLocationDatabase->setAlignment(Qt::AlignCenter);
  LabelEnterFromLocationDatabase->setGeometry(0, 135, 271, 25);
  linkHandler_ = new CHyperlinkLabelHandler(LabelEnterFromLocationDatabase);
  connect(LabelEnterFromLocationDatabase, &CClickableLabel::clicked, this,
          [this] { LabelEnterFromLocationDatabaseClick(); });

  ButtonComputeMagneticField = new QPushButton(QStringLiteral("Compute Magnetic Field"), this);
  ButtonComputeMagneticField->setGeometry(11, 193, 163, 25);
  connect(ButtonComputeMagneticField, &QPushButton::clicked, this, [this] { ButtonComputeMagneticFieldClick(); });

  // The models the program computes with (IGRF14.COF, WMM2025.COF): captions naming IGRF-12 and WMM2015
  // would name models it no longer ships, whose fixed years refuse every drop after 2019.
  RadioButtonGeoMagComputeIGRF =
      new QRadioButton(QStringLiteral("Compute from location and date using IGRF-14 model"), this);
  RadioButtonGeoMagComputeWMM = new QRadioButton(
      QStringLiteral("Compute from location and date using World Magnetic Model (WMM2025)"), this);
  RadioButtonGeoMagEnterCustomValues = new QRadioButton(QStringLiteral("Enter custom values"), this);
  int y = 226;
  int radioWidth = 478;
  int radioHeight = 17;
  for (QRadioButton* radio : {RadioButtonGeoMagComputeIGRF, RadioButtonGeoMagComputeWMM,
                              RadioButtonGeoMagEnterCustomValues}) {
    radio->setFont(Bold(radio->font()));
    radioWidth = std::max(radioWidth, radio->sizeHint().width());
    radioHeight = std::max(radioHeight, radio->sizeHint().height());
  }
  for (QRadioButton* radio : {RadioButtonGeoMagComputeIGRF, RadioButtonGeoMagComputeWMM,
                              RadioButtonGeoMagEnterCustomValues}) {
    radio->setGeometry(11, y, radioWidth, radioHeight);
    y += 23;
  }
  connect(RadioButtonGeoMagComputeIGRF, &QRadioButton::clicked, this, [this] { RadioButtonGeoMagComputeIGRFClick(); });
  connect(RadioButtonGeoMagComputeWMM, &QRadioButton::clicked, this, [this] { RadioButtonGeoMagComputeWMMClick(); });
  connect(RadioButtonGeoMagEnterCustomValues, &QRadioButton::clicked, this,
          [this] { RadioButtonGeoMagEnterCustomValuesClick(); });

  const char* captions[5] = {"North-South Component (Fx)", "East-West Component (Fy)", "Vertical Component (Fz)",
                             "Horizontal Component (Fh)", "Declination"};
  const char* units[5] = {"nT", "nT", "nT", "nT", "degrees"};
  QLineEdit** edits[5] = {&EditNorthSouth, &EditEastWest, &EditVertical, &EditHorizontal, &EditDeclination};
  for (int i = 0; i < 5; ++i) {
    const int rowY = 300 + 26 * i;
    captions_[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    captions_[i]->setFont(Bold(captions_[i]->font()));
    captions_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captions_[i]->setGeometry(11, rowY, 233, 21);
    *edits[i] = new QLineEdit(this);
    (*edits[i])->setGeometry(250, rowY, 100, 21);
    (*edits[i])->setAutoFillBackground(true);
    auto* unit = new QLabel(QString::fromLatin1(units[i]), this);
    unit->setFont(Bold(unit->font()));
    unit->setGeometry(355, rowY, 60, 21);
  }
  EditHorizontal->setEnabled(false);
  EditDeclination->setEnabled(false);
  for (QLineEdit* output : {EditHorizontal, EditDeclination}) {
    QPalette palette = output->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    output->setPalette(palette);
  }
  for (QLineEdit* edit : {EditNorthSouth, EditEastWest, EditVertical}) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { CustomEditChange(edit); });
  }

  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setGeometry(365, 444, 75, 25);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(446, 444, 75, 25);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The designed sizes hold unless a wider substitute font needs more room, as on every form of the program
  // (FormDesign): then a caption would be cut, so the control and the form grow by as much and no more. A
  // calendar too narrow cuts its day names, and moves the location panel and the buttons over; radio
  // captions wider than their 478 pixels widen the form as far as they reach.
  int grow = 0;
  if (const int extra = Calendar->minimumSizeHint().width() - Calendar->width(); extra > 0) {
    Calendar->resize(Calendar->width() + extra, Calendar->height());
    PanelLocation->move(PanelLocation->x() + extra, PanelLocation->y());
    grow = extra;
  }
  grow = std::max(grow, 11 + radioWidth + 40 - width());
  if (grow > 0) {
    for (QWidget* moved : {static_cast<QWidget*>(ButtonOK), static_cast<QWidget*>(ButtonCancel)})
      moved->move(moved->x() + grow, moved->y());
    setFixedSize(width() + grow, height());
  }

  // Leaving the location panel after changing the position clears values that belong to the old one.
  // Disconnected in the destructor: focus moves while the base widget tears down the panel, when this
  // form is already gone.
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (IsInside(old, PanelLocation) && !IsInside(now, PanelLocation)) PanelLocationExit();
  });

  ShowFieldLocation();
  ShowFieldValues();
  ShowFieldDate(QDate::currentDate());
  // Opened in the IGRF-14 mode whatever the field used before; Execute shows the field's values again.
  openedWithTypedValues_ = !working_.IsIGRFModel() && !working_.IsWMMModel();
  RadioButtonGeoMagComputeIGRF->setChecked(true);
  RadioButtonGeoMagComputeIGRFClick();
  FormDesign::SetPosition(this, FormDesign::Position::ScreenCentre);
}

TMagneticFieldForm::~TMagneticFieldForm() { disconnect(focusConnection_); }

void TMagneticFieldForm::ShowFieldLocation() {
  CLocation location;
  if (working_.HasPosition()) {
    location.SetPositionWithEllipsoidHeight(working_.GetLatitude(), working_.GetLongitude(), working_.GetAltitude());
  }
  LocationFrame->SetLocation(location);
  // Without a position the entries stay empty: zeros there would read as a place at 0 N 0 E.
  if (!working_.HasPosition()) {
    LocationFrame->Latitude->ShowNoValue();
    LocationFrame->Longitude->ShowNoValue();
  }
}

void TMagneticFieldForm::ShowFieldValues() {
  updating_ = true;
  // A field never computed nor entered shows empty outputs rather than "0": 0 is a value here (a field on the
  // agonic line), so five zeros would pass OK as a field of 0 nT.
  const bool hasValues = working_.GetHorizontalIntensity() > 0.0;
  EditNorthSouth->setText(hasValues ? ToQString(working_.GetNorthComponentText()) : QString());
  EditEastWest->setText(hasValues ? ToQString(working_.GetEastComponentText()) : QString());
  EditVertical->setText(hasValues ? ToQString(working_.GetVerticalComponentText()) : QString());
  EditHorizontal->setText(hasValues ? ToQString(working_.GetHorizontalComponentText()) : QString());
  EditDeclination->setText(hasValues ? ToQString(working_.GetDeclinationText()) : QString());
  for (QLineEdit* edit : {EditNorthSouth, EditEastWest, EditVertical}) UpdateEditColor(edit);
  updating_ = false;
}

void TMagneticFieldForm::ShowFieldDate(const QDate& defaultDate) {
  if (working_.GetDateYear() > 0 && working_.GetDateMonth() > 0 && working_.GetDateDay() > 0) {
    Calendar->setSelectedDate(QDate(working_.GetDateYear(), working_.GetDateMonth(), working_.GetDateDay()));
  } else {
    Calendar->setSelectedDate(defaultDate);
  }
}

bool TMagneticFieldForm::ReadFieldValue(const QLineEdit* edit, double& value) const {
  const std::optional<double> parsed = ParseTypedNumber(edit->text());
  if (!parsed) return false;
  value = *parsed;
  return value > CMagneticField::GetMinimumComponent() && value < CMagneticField::GetMaximumComponent();
}

void TMagneticFieldForm::UpdateEditColor(QLineEdit* edit) {
  double value = 0.0;
  QPalette palette = edit->palette();
  if (!ReadFieldValue(edit, value)) {
    palette.setColor(QPalette::Base, Qt::red);
  } else {
    palette.setColor(QPalette::Base, QApplication::palette().color(edit->isEnabled() ? QPalette::Base : QPalette::Button));
  }
  edit->setPalette(palette);
}

bool TMagneticFieldForm::ListInvalidFields(QString& list) const {
  const QLineEdit* edits[5] = {EditNorthSouth, EditEastWest, EditVertical, EditHorizontal, EditDeclination};
  bool allValid = true;
  for (int i = 0; i < 5; ++i) {
    double value = 0.0;
    if (ReadFieldValue(edits[i], value)) continue;
    allValid = false;
    list += captions_[i]->text() + QLatin1Char('\n');
  }
  return allValid;
}

bool TMagneticFieldForm::Validate() {
  QString list;
  if (ListInvalidFields(list)) return true;
  QMessageBox::critical(this, FoundationUi::ProgramTitleText(),
                        QStringLiteral("The following fields have invalid input:\n\n") + list);
  return false;
}

void TMagneticFieldForm::accept() {
  if (!Validate()) return;
  *field_ = working_;
  QDialog::accept();
}

bool TMagneticFieldForm::Execute() {
  ShowFieldLocation();
  ShowFieldValues();
  // A model's field given a position it was not computed at (a drop that moved since) is computed anew for
  // it: its values belong to another place, and OK would hand them to this one. Typed components stay as
  // typed: computed over on opening, what the operator entered would be lost at OK.
  if (!openedWithTypedValues_ && working_.HasPosition() && working_.GetHorizontalIntensity() > 0.0 &&
      !working_.IsComputedAtItsPosition())
    ComputeQuietly();
  return exec() == QDialog::Accepted;
}

void TMagneticFieldForm::ClearOutputs() {
  for (QLineEdit* edit : {EditNorthSouth, EditEastWest, EditVertical, EditHorizontal, EditDeclination})
    edit->clear();
}

void TMagneticFieldForm::SetComputeMode(bool compute) {
  ButtonComputeMagneticField->setEnabled(compute);
  Calendar->setEnabled(compute);
  PanelLocation->setEnabled(compute);
  LocationFrame->setEnabled(compute);
  for (QLineEdit* edit : {EditNorthSouth, EditEastWest, EditVertical}) {
    edit->setEnabled(!compute);
    UpdateEditColor(edit);
  }
  QPalette palette = Calendar->palette();
  palette.setColor(QPalette::Window, QApplication::palette().color(compute ? QPalette::Button : QPalette::Base));
  palette.setColor(QPalette::Base, compute ? QApplication::palette().color(QPalette::Button) : QColor(Qt::white));
  Calendar->setPalette(palette);
}

void TMagneticFieldForm::ButtonComputeMagneticFieldClick() {
  const QDate date = Calendar->selectedDate();
  CLocation location;
  LocationFrame->GetLocation(location);
  // An empty entry is no coordinate: the location keeps 0 there and would give the field of 0 N 0 E as the
  // drop's. Its "no input" value goes to the computation instead, which refuses it as out of range.
  const double latitude =
      LocationFrame->Latitude->GetValue() == InvalidNumberInput ? InvalidNumberInput : location.GetLatitude();
  const double longitude =
      LocationFrame->Longitude->GetValue() == InvalidNumberInput ? InvalidNumberInput : location.GetLongitude();
  try {
    working_.Calculate(latitude, longitude, location.GetEllipsoidHeight(), date.year(), date.month(), date.day());
  } catch (const CMagneticFieldError& error) {
    FoundationUi::ShowMessageBox(QStringLiteral("Error calculating magnetic field: ") +
                                 ToQString(error.GetMessage()));
    return;
  }
  ShowFieldValues();
}

void TMagneticFieldForm::RadioButtonGeoMagComputeIGRFClick() {
  ClearOutputs();
  working_.UseIGRFModel();
  SetComputeMode(true);
}

void TMagneticFieldForm::RadioButtonGeoMagComputeWMMClick() {
  ClearOutputs();
  working_.UseWMMModel();
  SetComputeMode(true);
}

bool TMagneticFieldForm::ComputeQuietly() {
  if (RadioButtonGeoMagEnterCustomValues->isChecked()) return false;
  // Only a position shown or typed is computed for: empty entries are none, and leave no values.
  const double latitude = LocationFrame->Latitude->GetValue();
  const double longitude = LocationFrame->Longitude->GetValue();
  if (latitude == InvalidNumberInput || longitude == InvalidNumberInput || std::fabs(latitude) > 90.0 ||
      std::fabs(longitude) > 180.0) {
    ClearOutputs();
    return false;
  }
  CLocation location;
  LocationFrame->GetLocation(location);
  const QDate date = Calendar->selectedDate();
  try {
    working_.Calculate(location.GetLatitude(), location.GetLongitude(), location.GetEllipsoidHeight(), date.year(),
                       date.month(), date.day());
  } catch (const CMagneticFieldError&) {
    // Said when the operator presses "Compute Magnetic Field" or OK.
    ClearOutputs();
    return false;
  }
  ShowFieldValues();
  return true;
}

void TMagneticFieldForm::RadioButtonGeoMagEnterCustomValuesClick() { SetComputeMode(false); }

void TMagneticFieldForm::CustomEditChange(QLineEdit* edit) {
  if (updating_) return;
  UpdateEditColor(edit);
  // Only typed components are custom values: the outputs a compute mode clears or fills are not.
  if (edit->isEnabled()) ApplyCustomValues();
}

void TMagneticFieldForm::ApplyCustomValues() {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  if (!ReadFieldValue(EditNorthSouth, x) || !ReadFieldValue(EditEastWest, y) || !ReadFieldValue(EditVertical, z))
    return;
  // No direction can be taken from a field without a horizontal part.
  if (!working_.SetCustomValues(x, y, z)) {
    EditHorizontal->clear();
    EditDeclination->clear();
    return;
  }
  EditHorizontal->setText(ToQString(working_.GetHorizontalComponentText()));
  EditDeclination->setText(ToQString(working_.GetDeclinationText()));
}

void TMagneticFieldForm::LabelEnterFromLocationDatabaseClick() {
  CLocation location;
  if (!SelectStoredLocation(location)) return;
  LocationFrame->SetLocation(location);
  PanelLocationExit();
}

void TMagneticFieldForm::PanelLocationExit() {
  CLocation location;
  LocationFrame->GetLocation(location);
  if (location.GetLatitude() == working_.GetLatitude() && location.GetLongitude() == working_.GetLongitude() &&
      location.GetEllipsoidHeight() == working_.GetAltitude()) {
    return;
  }
  // The values shown no longer belong to the position in the panel.
  ClearOutputs();
}

void RegisterMagneticFieldScreens() {
  SetMagneticFieldDialogHook([](CMagneticField& field) {
    TMagneticFieldForm form(&field);
    return form.Execute();
  });
}
