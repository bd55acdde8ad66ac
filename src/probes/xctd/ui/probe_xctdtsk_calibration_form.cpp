#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/invalid_value.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"

namespace {
constexpr QChar kDot(0x2219);
const char* const kCalibrationRows[3] = {"Depth", "Temperature", "Conductivity"};

QString CoefficientText(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return QString::fromLatin1(buffer);
}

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
  auto* grid = new QGridLayout;
  const char* letters[4] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromLatin1(letters[i]), this);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, i + 1);
  }
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(
        new QLabel(QString::fromLatin1(kCalibrationRows[row]) + QStringLiteral(" Coefficients"), this),
        row + 1, 0);
    for (int i = 0; i < 4; ++i) {
      const int index = row * 4 + i;
      edits[index] = new QLineEdit(this);
      edits[index]->setFixedWidth(75);
      grid->addWidget(edits[index], row + 1, i + 1);
      connect(edits[index], &QLineEdit::textChanged, this, [this, index] { EditChanged(index); });
    }
  }
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(QString::fromLatin1(kCalibrationRows[row]) + QStringLiteral(" ="), this),
                    row + 4, 0, Qt::AlignRight);
    equations[row] = new QLabel(this);
    grid->addWidget(equations[row], row + 4, 1, 1, 4);
  }
  ButtonRevert = new QPushButton(QStringLiteral("Revert"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ButtonRevert, &QPushButton::clicked, this, [this] { ButtonRevertClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonRevert);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  for (int i = 0; i < 12; ++i) working[i] = Coefficient(configuration, i, false);
  Fill();
}

void TXCTDTSKProbeCalibrationForm::Fill() {
  filling = true;
  for (int i = 0; i < 12; ++i) {
    edits[i]->setText(CoefficientText(working[i]));
    edits[i]->setStyleSheet(QString());
  }
  for (int row = 0; row < 3; ++row) ShowFormula(row);
  filling = false;
}

void TXCTDTSKProbeCalibrationForm::ShowFormula(int row) {
  const double* v = working + row * 4;
  equations[row]->setText(XCTDFormulaText(v[0], v[1], v[2], v[3], row == 0 ? QChar('t') : QChar('X')));
}

bool TXCTDTSKProbeCalibrationForm::Parse(const QString& text, double& value) {
  const std::string s = text.trimmed().toStdString();
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto result = std::from_chars(s.data(), end, value);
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

void TXCTDTSKProbeCalibrationForm::ButtonRevertClick() {
  for (int i = 0; i < 12; ++i) working[i] = Coefficient(configuration, i, true);
  Fill();
}

void TXCTDTSKProbeCalibrationForm::Commit() {
  // Every working value becomes custom, the unedited ones as their exact doubles rather than the shown text.
  for (int i = 0; i < 12; ++i) SetCustom(configuration, i, working[i]);
}

void TXCTDTSKProbeCalibrationForm::accept() {
  Commit();
  QDialog::accept();
}

void RegisterXCTDProbeCalibrationScreens() {
  CXCTDTSKProbeConfiguration::SetCalibrationEditor([](CXCTDTSKProbeConfiguration& configuration, bool) {
    TXCTDTSKProbeCalibrationForm form(configuration);
    return form.exec() == QDialog::Accepted;
  });
}
