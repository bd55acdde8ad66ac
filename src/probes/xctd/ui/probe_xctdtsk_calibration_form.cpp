/*
 * Lets the operator edit the twelve calibration coefficients of an XCTD probe, three polynomials
 * of four, and shows each polynomial as a formula. The boxes feed an array of working values, and
 * the configuration is written only after OK. That array, not the text in the boxes, is what gets
 * stored, because the text is rounded. A flag separates the form's own filling of the boxes from
 * typing, since both raise the same signal.
 */
#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_form_design.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"

namespace {
constexpr QChar kDot(0x2219);
// The order is fixed by the flat coefficient index, in which index / 4 is the row: depth,
// temperature, conductivity.
const char* const kCalibrationRows[3] = {"Depth", "Temperature", "Conductivity"};

// "%g" shows six significant digits, so 0.0123456789 reads 0.0123457; the text can't stand in for
// the value.
QString CoefficientText(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return QString::fromLatin1(buffer);
}

// Index 7 is row 1, coefficient 3: temperature D. With withoutCustom the probe's coefficients are
// read instead of the effective ones, which is what Revert needs.
double Coefficient(CXCTDTSKProbeConfiguration& c, int index, bool withoutCustom) {
  const int row = index / 4, i = index % 4;
  if (row == 0) return withoutCustom ? c.GetProbeDepthCoefficient(i) : c.GetDepthCoefficient(i);
  if (row == 1) return withoutCustom ? c.GetProbeTemperatureCoefficient(i) : c.GetTemperatureCoefficient(i);
  return withoutCustom ? c.GetProbeConductivityCoefficient(i) : c.GetConductivityCoefficient(i);
}

bool SetCustom(CXCTDTSKProbeConfiguration& c, int index, double v) {
  const int row = index / 4, i = index % 4;
  if (row == 0) return c.SetCustomDepthCoefficient(i, v);
  if (row == 1) return c.SetCustomTemperatureCoefficient(i, v);
  return c.SetCustomConductivityCoefficient(i, v);
}
}  // namespace

// Zero terms are left out, and after the first term the sign is written apart from the magnitude:
// 1.5, -2, 0, 0.25 with X gives "1.5 - 2∙X + 0.25∙X³". Four zeros give an empty text.
QString XCTDFormulaText(double a, double b, double c, double d, QChar letter) {
  if (a == 0 && b == 1 && c == 0 && d == 0) return QStringLiteral("0.0 + 1.0") + kDot + letter;
  QString text;
  const double values[4] = {a, b, c, d};
  const QString suffix[4] = {QString(), QString(kDot) + letter, QString(kDot) + letter + QChar(0x00B2),
                             QString(kDot) + letter + QChar(0x00B3)};
  for (int i = 0; i < 4; ++i) {
    if (values[i] == 0) continue;
    if (text.isEmpty())
      text = CoefficientText(values[i]) + suffix[i];
    else
      text += QStringLiteral(" ") + (values[i] < 0 ? QChar('-') : QChar('+')) + QStringLiteral(" ") +
              CoefficientText(std::fabs(values[i])) + suffix[i];
  }
  return text;
}

TXCTDTSKProbeCalibrationForm::TXCTDTSKProbeCalibrationForm(CXCTDTSKProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XCTD Probe Calibration"));
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(),
                                     FormDesign::Border::Dialog,
                                     FormDesign::NoButtons,
                                     {},
                                     FormDesign::Position::ScreenCentre});
  const QFont bold = FormDesign::Tahoma(11, true);
  // The row captions end before the first column at 160; a substitute font wider than Tahoma would run them
  // into the boxes, so everything from the columns on moves right by what they lack.
  const QFontMetrics boldMetrics(bold);
  int shift = 0;
  // A caption 170 pixels wide gives 10 + 170 + 4 - 160 = 24 pixels of shift; one of 146 or less
  // gives none.
  for (const char* row : kCalibrationRows)
    shift = std::max(shift, 10 + boldMetrics.horizontalAdvance(QString::fromLatin1(row) +
                                                               QStringLiteral(" Coefficients")) + 4 - 160);
  const int columns[4] = {160 + shift, 236 + shift, 313 + shift, 390 + shift};
  const char* letters[4] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromLatin1(letters[i]), this);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    FormDesign::Place(label, columns[i], 11, 75, 13);
  }
  for (int row = 0; row < 3; ++row) {
    auto* caption = new QLabel(QString::fromLatin1(kCalibrationRows[row]) + QStringLiteral(" Coefficients"), this);
    caption->setFont(bold);
    caption->adjustSize();
    caption->move(10, 29 + 25 * row);
    for (int i = 0; i < 4; ++i) {
      const int index = row * 4 + i;
      edits[index] = new QLineEdit(this);
      FormDesign::Place(edits[index], columns[i], 25 + 25 * row, 75, 21);
      // The index is captured by value, as the loop variable is gone when the signal arrives.
      connect(edits[index], &QLineEdit::textChanged, this, [this, index] { EditChanged(index); });
    }
  }
  // The equation captions end at 158, right-aligned; the formulas are 13 pixels high.
  const int captionLeft[3] = {112, 25, 29};
  for (int row = 0; row < 3; ++row) {
    auto* caption = new QLabel(QString::fromLatin1(kCalibrationRows[row]) + QStringLiteral(" ="), this);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = std::max(158 - captionLeft[row], boldMetrics.horizontalAdvance(caption->text()) + 2);
    FormDesign::Place(caption, 158 + shift - width, 107 + 19 * row, width, 16);
    equations[row] = new QLabel(this);
    equations[row]->setFont(FormDesign::Tahoma(13));
    FormDesign::Place(equations[row], columns[0], 107 + 19 * row, 305, 16);
  }
  ButtonRevert = new QPushButton(QStringLiteral("Revert"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  FormDesign::Place(ButtonRevert, 242 + shift, 179, 75, 25);
  FormDesign::Place(ButtonOK, 323 + shift, 179, 75, 25);
  FormDesign::Place(ButtonCancel, 404 + shift, 179, 75, 25);
  connect(ButtonRevert, &QPushButton::clicked, this, [this] { ButtonRevertClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(484 + shift, 212);
  FormDesign::CentreOnScreen(this);
  // Starts from the effective coefficients, custom ones included. The boxes stay empty until
  // Execute calls Fill.
  for (int i = 0; i < 12; ++i) working[i] = Coefficient(configuration, i, false);
}

// Runs modally and returns true only after OK. Cancel leaves the configuration untouched, since
// edits and Revert change just the working values.
bool TXCTDTSKProbeCalibrationForm::Execute() {
  Fill();
  if (exec() != QDialog::Accepted) return false;
  Commit();
  return true;
}

// Without the flag, setText would call EditChanged, which would parse the rounded text back and
// overwrite the exact working value.
void TXCTDTSKProbeCalibrationForm::Fill() {
  // Texts and formulas only: a red box stays red.
  filling = true;
  for (int row = 0; row < 3; ++row) ShowFormula(row);
  for (int i = 0; i < 12; ++i) edits[i]->setText(CoefficientText(working[i]));
  filling = false;
}

void TXCTDTSKProbeCalibrationForm::ShowFormula(int row) {
  const double* v = working + row * 4;
  equations[row]->setText(XCTDFormulaText(v[0], v[1], v[2], v[3], row == 0 ? QChar('t') : QChar('X')));
}

// The whole trimmed text must be one number strictly between -100 and 100, or the invalid value:
// "99.9" passes, while "100", "2.5x" and "2,5" fail. A leading plus is skipped because from_chars
// does not accept one. The output may be written even when the result is false, so use it only on
// true.
bool TXCTDTSKProbeCalibrationForm::Parse(const QString& text, double& value) {
  const std::string s = text.trimmed().toStdString();
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  // A leading "+" is a sign the operator may type, as in "+2.5"; it is no number by itself.
  const char* first = s.data() + (s[0] == '+' && s.size() > 1 && s[1] != '-' && s[1] != '+' ? 1 : 0);
  const auto result = std::from_chars(first, end, value);
  return result.ec == std::errc() && result.ptr == end && (IsInvalidValue(value) || (value > -100.0 && value < 100.0));
}

void TXCTDTSKProbeCalibrationForm::EditChanged(int index) {
  if (filling) return;
  // A box that holds no good number is red and keeps its last good value.
  double value = 0;
  const bool ok = Parse(edits[index]->text(), value);
  edits[index]->setStyleSheet(ok ? QStringLiteral("background: white") : QStringLiteral("background: red"));
  if (ok) working[index] = value;
  ShowFormula(index / 4);
}

// Changes only the working values; the configuration gets them if the operator then presses OK.
void TXCTDTSKProbeCalibrationForm::ButtonRevertClick() {
  for (int i = 0; i < 12; ++i) working[i] = Coefficient(configuration, i, true);
  Fill();
}

void TXCTDTSKProbeCalibrationForm::Commit() {
  // Every working value becomes custom, the unedited ones as their exact doubles rather than the shown text.
  for (int i = 0; i < 12; ++i) SetCustom(configuration, i, working[i]);
}

// Hands the configuration class a callback that opens this dialog and reports whether it was
// accepted. It has to run before the configuration's editor is first asked for. The callback
// ignores its bool argument.
void RegisterXCTDProbeCalibrationScreens() {
  CXCTDTSKProbeConfiguration::SetCalibrationEditor([](CXCTDTSKProbeConfiguration& configuration, bool) {
    TXCTDTSKProbeCalibrationForm form(configuration);
    return form.Execute();
  });
}
