/*
 * Runs a modal dialog over six calibration numbers and passes them to the configuration while the
 * user types, not when OK is pressed. The registered callback builds a form for each call and
 * picks the entry by the look-up code: EditCoefficients fills the edits first,
 * EditAfterLoadFailure opens them empty. Text changes go through StoreIfNumber to the matching
 * setter. OK goes through accept, Validate and CheckFields, and the dialog stays open while a
 * checked field is invalid. Cancel restores nothing here, so the configuration passed in has to be
 * a copy that can be dropped.
 */
#include "probes/xbt/ui/probe_xbt_calibration_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/ui/foundation_form_design.h"
#include "probes/probe_drop_information.h"
#include "probes/xbt/probe_xbt_calibration_file.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_drop.h"

TXBTProbeCalibrationForm::TXBTProbeCalibrationForm(CXBTProbeConfiguration& configuration,
                                                   CProbeDropInformation& information, QWidget* parent)
    : QDialog(parent), configuration(configuration), information(information) {
  setWindowTitle(QStringLiteral("Enhanced Grey Kelp Calibration"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("<b>Temperature</b>"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("<b>Resistance</b>"), this), 0, 2);
  const char* rows[] = {"Coefficient A", "Coefficient B", "Coefficient C"};
  // Grid row 0 holds the column headings, so coefficient i sits in row i + 1. Index 0, 1, 2 means
  // A, B, C in both edit arrays, and the handlers, ShowCoefficients and CheckFields rely on that
  // order.
  for (int i = 0; i < 3; ++i) {
    auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(rows[i])), this);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(heading, i + 1, 0);
    EditTempCal[i] = new QLineEdit(this);
    EditResCal[i] = new QLineEdit(this);
    grid->addWidget(EditTempCal[i], i + 1, 1);
    grid->addWidget(EditResCal[i], i + 1, 2);
  }
  // The two green edits are the B coefficients, the same two that CheckFields tests on OK.
  const QString lightGreen = QStringLiteral("QLineEdit { background: rgb(221, 255, 221); }");
  EditTempCal[1]->setStyleSheet(lightGreen);
  EditResCal[1]->setStyleSheet(lightGreen);
  layout->addLayout(grid);
  LabelLoadCalFileResultsLabel = new QLabel(this);
  LabelLoadCalFileResultsLabel->setWordWrap(true);
  layout->addWidget(LabelLoadCalFileResultsLabel);
  auto* buttons = new QHBoxLayout;
  ButtonClear = new QPushButton(QStringLiteral("Clear"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonClear);
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  const QFont edits = FormDesign::Tahoma(13);
  for (QLineEdit* edit : EditTempCal) edit->setFont(edits);
  for (QLineEdit* edit : EditResCal) edit->setFont(edits);
  LabelLoadCalFileResultsLabel->setFont(edits);
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::SingleFixed, FormDesign::NoButtons, QSize(465, 269),
             FormDesign::Position::ScreenCentre});
  // QDialog::accept is virtual, so this connection reaches the override below and its validation.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonClear, &QPushButton::clicked, this, &TXBTProbeCalibrationForm::ButtonClearClick);
  connect(EditTempCal[0], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditTempAChange);
  connect(EditTempCal[1], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditTempBChange);
  connect(EditTempCal[2], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditTempCChange);
  connect(EditResCal[0], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditResAChange);
  connect(EditResCal[1], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditResBChange);
  connect(EditResCal[2], &QLineEdit::textChanged, this, &TXBTProbeCalibrationForm::EditResCChange);
}

// The member pointer lets six handlers share one path. The setter's result is dropped, so a
// refused number gives no sign in the dialog. Because this runs on each text change, typing 15
// offers the setter 1 first and then 15.
void TXBTProbeCalibrationForm::StoreIfNumber(const QLineEdit* edit, bool (CXBTProbeConfiguration::*setter)(double)) {
  double v = 0;
  if (ReadNumber(edit, v)) (configuration.*setter)(v);
}

void TXBTProbeCalibrationForm::EditTempAChange() {
  StoreIfNumber(EditTempCal[0], &CXBTProbeConfiguration::SetTemperatureCalibrationA);
}
void TXBTProbeCalibrationForm::EditTempBChange() {
  StoreIfNumber(EditTempCal[1], &CXBTProbeConfiguration::SetTemperatureCalibrationB);
}
void TXBTProbeCalibrationForm::EditTempCChange() {
  StoreIfNumber(EditTempCal[2], &CXBTProbeConfiguration::SetTemperatureCalibrationC);
}
void TXBTProbeCalibrationForm::EditResAChange() {
  StoreIfNumber(EditResCal[0], &CXBTProbeConfiguration::SetResistanceCalibrationA);
}
void TXBTProbeCalibrationForm::EditResBChange() {
  StoreIfNumber(EditResCal[1], &CXBTProbeConfiguration::SetResistanceCalibrationB);
}
void TXBTProbeCalibrationForm::EditResCChange() {
  StoreIfNumber(EditResCal[2], &CXBTProbeConfiguration::SetResistanceCalibrationC);
}

void TXBTProbeCalibrationForm::ButtonClearClick() {
  for (QLineEdit* edit : EditTempCal) edit->clear();
  for (QLineEdit* edit : EditResCal) edit->clear();
}

bool TXBTProbeCalibrationForm::ReadNumber(const QLineEdit* edit, double& value) {
  const std::optional<double> number = ParseDesktopNumber(edit->text());
  if (!number) return false;
  value = *number;
  return true;
}

QString TXBTProbeCalibrationForm::GetCaptionText() const {
  const std::string name = configuration.GetName();
  return name.empty() ? QStringLiteral("Enhanced Grey Kelp")
                      : QStringLiteral("Enhanced Grey Kelp - ") + QString::fromStdString(name);
}

void TXBTProbeCalibrationForm::ShowCoefficients() {
  // All six values are copied before the first setText, because setText emits textChanged and the
  // handlers write the shown number back into the configuration at once.
  const double values[] = {configuration.GetTemperatureCalibrationA(), configuration.GetTemperatureCalibrationB(),
                           configuration.GetTemperatureCalibrationC(), configuration.GetResistanceCalibrationA(),
                           configuration.GetResistanceCalibrationB(), configuration.GetResistanceCalibrationC()};
  for (int i = 0; i < 6; ++i) {
    // A coefficient marked invalid is skipped, which leaves its edit as it was: empty in a newly
    // built form.
    if (IsInvalidValue(values[i])) continue;
    QLocale locale;  // read back by ReadNumber in the same format
    // Without this option an English locale would write 4166.5 as 4,166.5. The setText below sends
    // indexes 0 to 2 to the temperature edits and 3 to 5 to the resistance edits, so index 4 lands
    // in EditResCal[1], resistance B.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    (i < 3 ? EditTempCal[i] : EditResCal[i - 3])->setText(locale.toString(values[i], 'g', 15));
  }
}

bool TXBTProbeCalibrationForm::CheckFields(QString& list) {
  // The result compares sizes, so a list that already holds text is handled correctly: what counts
  // is whether this call appended something.
  const int before = list.size();
  double t = 0, r = 0;
  if (!ReadNumber(EditTempCal[1], t)) {
    list += QStringLiteral("Temperature Coefficient B\n");
  } else if (t == 0.0) {
    // A temperature B of exactly 0 passes as the way to go on without calibration, and resistance
    // B is set to 0 with it. This makes the check change the configuration, not just read it.
    configuration.SetResistanceCalibrationB(0.0);  // no calibration; the edit keeps what was typed
  } else if (!(t >= 14.95 && t <= 15.05)) {
    // Temperature B has to lie from 14.95 to 15.05: 15.02 passes, 14.9 is listed. The negated
    // range test also catches NaN, for which both comparisons are false.
    list += QStringLiteral("Temperature Coefficient B\n");
  }
  // Resistance B has to read as a number, with no range applied here.
  if (!ReadNumber(EditResCal[1], r)) list += QStringLiteral("Resistance Coefficient B\n");
  return list.size() == before;
}

bool TXBTProbeCalibrationForm::Validate() {
  QString list;
  if (CheckFields(list)) return true;
  QMessageBox::critical(this, windowTitle(), InvalidInputText(list));
  return false;
}

// The advice about zeros matches CheckFields: a 0 in temperature B takes its own branch, and a 0
// in resistance B reads as a number.
QString TXBTProbeCalibrationForm::InvalidInputText(const QString& list) {
  return QStringLiteral("The following fields have invalid input:\n\n") + list +
         QStringLiteral("\nTo continue without calibration coefficients, \nenter zeros in the invalid fields.");
}

void TXBTProbeCalibrationForm::accept() {
  // Returning without calling the base keeps the dialog open, and exec goes on running until the
  // fields pass or the user cancels.
  if (!Validate()) return;
  QDialog::accept();
}

bool TXBTProbeCalibrationForm::EditAfterLoadFailure(int code) {
  LabelLoadCalFileResultsLabel->setStyleSheet(QStringLiteral("color: red;"));
  // These three codes have a message to show. Any other code leaves the label as it was, which is
  // empty in a new form.
  if (code == CalibrationFileNotFound || code == CalibrationReadError || code == CalibrationSerialNotFound)
    LabelLoadCalFileResultsLabel->setText(QString::fromStdString(ThermistorCalibrationMessage(code)));
  // The serial number is cleared before the dialog opens, so this does not depend on whether the
  // user then chooses OK or Cancel.
  information.SetProbeSerialNumber(std::string());
  setWindowTitle(GetCaptionText());
  return exec() == QDialog::Accepted;
}

bool TXBTProbeCalibrationForm::EditCoefficients() {
  setWindowTitle(GetCaptionText());
  const std::string serial = information.GetProbeSerialNumber();
  // An empty serial number changes the label alone; the coefficients are shown and can be edited
  // either way.
  if (serial.empty()) {
    LabelLoadCalFileResultsLabel->setStyleSheet(QStringLiteral("color: red;"));
    LabelLoadCalFileResultsLabel->setText(
        QStringLiteral("        Probe serial number not found in thermistor calibration file."));
  } else {
    LabelLoadCalFileResultsLabel->setStyleSheet(QStringLiteral("color: blue;"));
    LabelLoadCalFileResultsLabel->setText(QStringLiteral("                Probe Serial Number: ") +
                                          QString::fromStdString(serial));
  }
  ShowCoefficients();
  return exec() == QDialog::Accepted;
}

void RegisterXBTProbeCalibrationScreens() {
  // The form lives on the stack for one call and holds references to the copy and to the drop's
  // information, both of which outlast the modal exec. The returned bool is true for OK and false
  // for Cancel.
  CXBTModelProbeDrop::SetCalibrationEditor([](CXBTModelProbeDrop& drop, CXBTModelProbeConfiguration& copy, int code) {
    TXBTProbeCalibrationForm form(copy, drop.GetInformation());
    return code == CalibrationFound ? form.EditCoefficients() : form.EditAfterLoadFailure(code);
  });
}
