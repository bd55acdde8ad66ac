/*
 * Lets the user edit an XBP probe's sensitivity in one dialog and its terminal depth, duration and
 * drop rate equation in another. Both dialogs hold a reference to the caller's configuration: they
 * load their widgets from it, run modally, and write the choices back after OK. The configuration
 * dialog keeps the three coefficients in a working array beside their text boxes, since the text
 * is rounded; the equation label, the maximum depth and the saved equation come from that array.
 * It runs in three modes, for full editing, viewing and editing the equation alone, which share
 * the loading and differ in what is enabled and saved. The editors registered at the end build a
 * fresh dialog for each call.
 */
#include "probes/xbp/ui/probe_xbp_forms.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/user_interaction.h"
#include "probes/xbp/probe_xbp_record.h"
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"

namespace {
QString XBPValueText(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

// The window colour for an input that takes typing, the button-face colour for one that does not.
void SetXBPBoxColour(QWidget* widget, bool enabled) {
  QPalette palette = widget->palette();
  // The button-face colour is taken from the active group, so the result does not depend on
  // whether the widget is already disabled.
  palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Active, QPalette::Button));
  widget->setPalette(palette);
}

// The stretch comes first and pushes the buttons to the right. The row has no parent until the
// caller adds it to a layout, which then owns it.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* b : buttons) row->addWidget(b);
  return row;
}

// A typed number in the C locale; false for text that is not wholly a number.
bool ParseNumber(const QString& text, double& value) {
  const std::string s = text.trimmed().toStdString();
  // Without this test empty text would pass as 0: strtod converts nothing and leaves end at the
  // terminating null.
  if (s.empty()) return false;
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  // Text such as "12x" stops at the x and is refused. "1e999" and "nan" are read to the end, but
  // are not finite. The value may have been written even when the result is false, so a caller
  // must look at the result first.
  return end != nullptr && *end == '\0' && std::isfinite(value);
}
}  // namespace

// ---- Calibration

TXBPCalibrationForm::TXBPCalibrationForm(CXBPProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XBP Calibration"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  LabelProbeSensitivityLabel = new QLabel(QStringLiteral("Probe Sensitivity (mV/g)"), this);
  ComboBoxProbeSensitivity = new QComboBox(this);
  // Items run from 9.0 to 11.0 in steps of 0.1, and each carries its value in whole tenths, so
  // that items are found by integer and not by comparing doubles. Index 10 is therefore 100
  // tenths, or 10.0.
  for (int i = 90; i <= 110; ++i) ComboBoxProbeSensitivity->addItem(XBPValueText("%.01f", i / 10.0), i);
  ComboBoxProbeSensitivity->setCurrentIndex(10);
  row->addWidget(LabelProbeSensitivityLabel);
  row->addWidget(ComboBoxProbeSensitivity);
  layout->addLayout(row);
  ButtonSetDefault = new QPushButton(QStringLiteral("Set Default"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ButtonSetDefault, &QPushButton::clicked, this, [this] { ButtonSetDefaultClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({ButtonSetDefault, ButtonOK, ButtonCancel}));
  FormDesign::SetPosition(this, FormDesign::Position::ScreenCentre);
}

// Finds the item by whole tenths: 9.5 gives 95 and selects that item. 9.55 gives 95.5, which
// differs from its whole part 95, so it is shown under the data value -1.
void TXBPCalibrationForm::LoadFromConfiguration() {
  const double sensitivity = configuration.GetSensitivity();
  const double tenths = sensitivity * 10.0;
  const int whole = static_cast<int>(tenths);
  if (tenths == whole)
    SelectOrAddItem(ComboBoxProbeSensitivity, whole, XBPValueText("%.01f", sensitivity));
  else  // a value between the tenths: an item of its own, so that OK keeps it
    SelectOrAddItem(ComboBoxProbeSensitivity, -1, XBPValueText("%g", sensitivity));
}

void TXBPCalibrationForm::SaveToConfiguration() {
  // An item between the tenths is shown with %g, which rounds to six digits; not writing it back
  // keeps the stored digits. A box with nothing selected gives 0 and writes nothing either.
  const int tenths = ComboBoxProbeSensitivity->currentData().toInt();
  if (tenths > 0) configuration.SetSensitivity(tenths * 0.1);  // -1: the stored value, kept
}

// Changes the selection alone; the configuration takes it in SaveToConfiguration, after OK.
void TXBPCalibrationForm::ButtonSetDefaultClick() { SelectOrAddItem(ComboBoxProbeSensitivity, 100, "10.0"); }

// True means that OK was pressed, not that the sensitivity changed. After a cancel the
// configuration is as it was.
bool TXBPCalibrationForm::Execute() {
  LoadFromConfiguration();
  if (exec() != QDialog::Accepted) return false;
  SaveToConfiguration();
  return true;
}

// ---- Configuration

TXBPProbeConfigurationForm::TXBPProbeConfigurationForm(CXBPProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  // Filled before the signals are connected, because the slots make the equation and the maximum
  // depth from these values.
  working[0] = configuration.GetFallRateCoefficientA();
  working[1] = configuration.GetFallRateCoefficientB();
  working[2] = configuration.GetFallRateCoefficientC();
  setWindowTitle(MakeCaption(false));
  auto* layout = new QVBoxLayout(this);

  GroupBoxTerminalDepth = new QGroupBox(QStringLiteral("Terminal Depth "), this);
  auto* depth = new QGridLayout(GroupBoxTerminalDepth);
  LabelDefaultTerminalDepthLabel = new QLabel(QStringLiteral("Default Terminal Depth"), GroupBoxTerminalDepth);
  LabelDefaultTerminalDepth = new QLabel(GroupBoxTerminalDepth);
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), GroupBoxTerminalDepth);
  LabelCustomTerminalDepthLabel = new QLabel(QStringLiteral("Custom Terminal Depth"), GroupBoxTerminalDepth);
  ComboBoxCustomTerminalDepth = new QComboBox(GroupBoxTerminalDepth);
  // The item data is the depth in whole metres, which LoadFromConfiguration searches for and
  // SaveToConfiguration reads back.
  for (int d = 100; d <= 500; d += 10) ComboBoxCustomTerminalDepth->addItem(QString::number(d), d);
  LabelMaximumDropDurationLabel =
      new QLabel(QStringLiteral("Max Acquisition Duration (minutes)"), GroupBoxTerminalDepth);
  ComboBoxMaximumDropDuration = new QComboBox(GroupBoxTerminalDepth);
  for (int m = 2; m <= 5; ++m) ComboBoxMaximumDropDuration->addItem(QString::number(m), m);
  LabelMaximumDropDepthLabel = new QLabel(GroupBoxTerminalDepth);
  depth->addWidget(LabelDefaultTerminalDepthLabel, 0, 0);
  depth->addWidget(LabelDefaultTerminalDepth, 0, 1);
  depth->addWidget(CheckBoxCustomDepth, 1, 0, 1, 2);
  depth->addWidget(LabelCustomTerminalDepthLabel, 2, 0);
  depth->addWidget(ComboBoxCustomTerminalDepth, 2, 1);
  depth->addWidget(LabelMaximumDropDurationLabel, 3, 0);
  depth->addWidget(ComboBoxMaximumDropDuration, 3, 1);
  depth->addWidget(LabelMaximumDropDepthLabel, 4, 0, 1, 2);
  layout->addWidget(GroupBoxTerminalDepth);

  GroupBoxDropRateEquation = new QGroupBox(QStringLiteral("Drop Rate Equation"), this);
  auto* equation = new QGridLayout(GroupBoxDropRateEquation);
  LabelStandardDepthEquationLabel = new QLabel(QStringLiteral("Standard Depth ="), GroupBoxDropRateEquation);
  LabelStandardDepthEquation = new QLabel(GroupBoxDropRateEquation);
  CheckBoxCalculateCustom =
      new QCheckBox(QStringLiteral("Calculate depth using custom coefficients"), GroupBoxDropRateEquation);
  equation->addWidget(LabelStandardDepthEquationLabel, 0, 0);
  equation->addWidget(LabelStandardDepthEquation, 0, 1);
  equation->addWidget(CheckBoxCalculateCustom, 1, 0, 1, 2);
  const char* names[3] = {"Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C"};
  for (int i = 0; i < 3; ++i) {
    LabelCustomDepthCoefficientLabel[i] = new QLabel(QString::fromLatin1(names[i]), GroupBoxDropRateEquation);
    EditCustomDepthCoefficient[i] = new QLineEdit(GroupBoxDropRateEquation);
    equation->addWidget(LabelCustomDepthCoefficientLabel[i], 2 + i, 0);
    equation->addWidget(EditCustomDepthCoefficient[i], 2 + i, 1);
    // The index is captured by value, so that each box reports its own place in the working array.
    connect(EditCustomDepthCoefficient[i], &QLineEdit::textChanged, this, [this, i] { CoefficientChanged(i); });
  }
  LabelCustomEquationLabel = new QLabel(QStringLiteral("Custom Depth ="), GroupBoxDropRateEquation);
  LabelCustomDepthEquation = new QLabel(GroupBoxDropRateEquation);
  equation->addWidget(LabelCustomEquationLabel, 5, 0);
  equation->addWidget(LabelCustomDepthEquation, 5, 1);
  layout->addWidget(GroupBoxDropRateEquation);

  ButtonSetDefaults = new QPushButton(QStringLiteral("Set Defaults"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ButtonSetDefaults, &QPushButton::clicked, this, [this] { ButtonSetDefaultsClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this, [this] { CheckBoxCustomDepthClick(); });
  connect(CheckBoxCalculateCustom, &QCheckBox::toggled, this, [this] { CheckBoxCalculateCustomClick(); });
  // Connected after the items were added: the first item added to an empty box becomes current and
  // would already set off the signal.
  connect(ComboBoxMaximumDropDuration, &QComboBox::currentIndexChanged, this, [this] { UpdateMaximumDepthLabel(); });
  layout->addLayout(ButtonRow({ButtonSetDefaults, ButtonOK, ButtonCancel}));
  // No toggled signal has come yet, so the enabled state and colours are matched to the unticked
  // boxes by hand.
  CheckBoxCustomDepthClick();
  CheckBoxCalculateCustomClick();
  FormDesign::SetPosition(this, FormDesign::Position::ScreenCentre);
}

// The sign is written as an operator and the coefficient by its absolute value, so that no "+ -2"
// appears: 1, -2 and 0.5 give "1 - 2∙t + 0.5∙t²". The two special characters are added as code
// points because the buffer is read as Latin-1, which has no U+2219.
QString TXBPProbeConfigurationForm::FormatDepthEquation(double a, double b, double c) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%g %c %g", a, b < 0.0 ? '-' : '+', std::fabs(b));
  QString text = QString::fromLatin1(buffer) + QChar(0x2219) + QStringLiteral("t");
  std::snprintf(buffer, sizeof buffer, " %c %g", c < 0.0 ? '-' : '+', std::fabs(c));
  return text + QString::fromLatin1(buffer) + QChar(0x2219) + QStringLiteral("t") + QChar(0x00B2);
}

// The configuration's name is in code page 1252 and has to become UTF-8 before Qt reads it;
// otherwise accented letters would be garbled. ValidateInput reuses the finished caption for its
// message box.
QString TXBPProbeConfigurationForm::MakeCaption(bool readOnly) const {
  QString caption = QStringLiteral("XBP Probe Configuration");
  const std::string name = configuration.GetName();
  if (!name.empty()) caption += QStringLiteral(" - ") + QString::fromStdString(Cp1252ToUtf8(name));
  if (readOnly) caption += QStringLiteral(" (Read-only)");
  return caption;
}

void TXBPProbeConfigurationForm::LoadFromConfiguration() {
  LabelDefaultTerminalDepth->setText(XBPValueText("%g meters", configuration.GetStandardTerminalDepth()));
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  const int depth = static_cast<int>(configuration.GetTerminalDepth());
  const int at = ComboBoxCustomTerminalDepth->findData(depth);
  // For a depth of 455, say, the box shows no selection, and SaveToConfiguration recognises that
  // by the invalid item data.
  ComboBoxCustomTerminalDepth->setCurrentIndex(at);  // -1: no item has the depth
  // Called directly because toggled is not sent when setChecked leaves the state as it was. The
  // same holds for the equation's check box below.
  CheckBoxCustomDepthClick();
  LabelStandardDepthEquation->setText(FormatDepthEquation(
      configuration.GetStandardCoefficientA(), configuration.GetStandardCoefficientB(),
      configuration.GetStandardCoefficientC()));
  CheckBoxCalculateCustom->setChecked(!configuration.UsesStandardFallRate());
  CheckBoxCalculateCustomClick();
  working[0] = configuration.GetFallRateCoefficientA();
  working[1] = configuration.GetFallRateCoefficientB();
  working[2] = configuration.GetFallRateCoefficientC();
  LabelCustomDepthEquation->setText(FormatDepthEquation(working[0], working[1], working[2]));
  // setText sends textChanged, and CoefficientChanged would then read the rounded text back into
  // the working array: 6.301234567 is shown as 6.30123 and would lose its last digits. The flag
  // keeps the full values until the user types.
  loading = true;
  for (int i = 0; i < 3; ++i) EditCustomDepthCoefficient[i]->setText(XBPValueText("%g", working[i]));
  loading = false;
  // A duration no item carries (a settings file's) is shown as an item of its own, so OK keeps it.
  const int minutes = static_cast<int>(configuration.GetMaximumDuration());
  SelectOrAddItem(ComboBoxMaximumDropDuration, minutes, QString::number(minutes));
  // Needed even if the duration did not change, since the coefficients the depth is made from may
  // have.
  UpdateMaximumDepthLabel();
}

// The combo box follows the tick in both state and colour. Its selection stays when the tick is
// removed, so ticking again brings it back.
void TXBPProbeConfigurationForm::CheckBoxCustomDepthClick() {
  const bool on = CheckBoxCustomDepth->isChecked();
  LabelCustomTerminalDepthLabel->setEnabled(on);
  ComboBoxCustomTerminalDepth->setEnabled(on);
  SetXBPBoxColour(ComboBoxCustomTerminalDepth, on);
}

void TXBPProbeConfigurationForm::CheckBoxCalculateCustomClick() {
  const bool on = CheckBoxCalculateCustom->isChecked();
  for (int i = 0; i < 3; ++i) {
    EditCustomDepthCoefficient[i]->setEnabled(on);
    LabelCustomDepthCoefficientLabel[i]->setEnabled(on);
    SetXBPBoxColour(EditCustomDepthCoefficient[i], on);
  }
  LabelCustomDepthEquation->setEnabled(on);
  LabelCustomEquationLabel->setEnabled(on);
}

// Runs at each keystroke. Text that is a number from -100 to 100, both ends included, goes into
// the working array and updates the equation and the maximum depth. Other text turns the box red
// and leaves the array at its last accepted value: while "1e" is on the way to "1e-3", the labels
// keep showing the earlier equation.
void TXBPProbeConfigurationForm::CoefficientChanged(int index) {
  if (loading) return;
  QLineEdit* edit = EditCustomDepthCoefficient[index];
  double value = 0.0;
  QPalette palette = edit->palette();
  if (ParseNumber(edit->text(), value) && value >= -100.0 && value <= 100.0) {
    working[index] = value;
    LabelCustomDepthEquation->setText(FormatDepthEquation(working[0], working[1], working[2]));
    UpdateMaximumDepthLabel();
    palette.setColor(QPalette::Base, Qt::white);
  } else {
    palette.setColor(QPalette::Base, Qt::red);
  }
  edit->setPalette(palette);
}

void TXBPProbeConfigurationForm::UpdateMaximumDepthLabel() {
  // Minutes become seconds, the unit of t in the equation. With 2 minutes, B = 6 and C = -0.002, t
  // is 120 and the depth 720 - 28.8 = 691.2, shown as 691.
  const double t = ComboBoxMaximumDropDuration->currentData().toInt() * 60.0;
  LabelMaximumDropDepthLabel->setText(
      XBPValueText("(Maximum depth: %.0f meters)", CXBPRecord::QuadraticDepth(t, working[1], working[2])));
}

bool TXBPProbeConfigurationForm::ValidateInput() {
  // With the custom equation off, SaveEquation does not use the coefficients, so unfinished text
  // in the disabled boxes must not hold up OK.
  if (!CheckBoxCalculateCustom->isChecked()) return true;
  std::string failed;
  for (int i = 0; i < 3; ++i) {
    double value = 0.0;
    // Failing fields are gathered first, so that one message names them together.
    if (!ParseNumber(EditCustomDepthCoefficient[i]->text(), value))
      failed += LabelCustomDepthCoefficientLabel[i]->text().toStdString() + "\n";
  }
  if (failed.empty()) return true;
  QMessageBox::critical(this, windowTitle(),
                        QStringLiteral("The following fields have invalid input:\n\n") + QString::fromStdString(failed));
  return false;
}

// Takes the working values and not the text, so a coefficient the user never touched is saved with
// its full digits. Unticking the box goes back to the standard equation. EditEquation calls this
// by itself, the full save as its second step.
void TXBPProbeConfigurationForm::SaveEquation() {
  if (CheckBoxCalculateCustom->isChecked()) {
    configuration.SetFallRateCoefficientA(working[0]);
    configuration.SetFallRateCoefficientB(working[1]);
    configuration.SetFallRateCoefficientC(working[2]);
  } else {
    configuration.UseStandardFallRate();
  }
}

void TXBPProbeConfigurationForm::SaveToConfiguration() {
  if (CheckBoxCustomDepth->isChecked()) {
    // No item selected keeps the depth the configuration holds.
    const QVariant item = ComboBoxCustomTerminalDepth->currentData();
    if (item.isValid()) configuration.SetCustomTerminalDepth(item.toInt());
  } else {
    configuration.UseStandardTerminalDepth();
  }
  SaveEquation();
  // LoadFromConfiguration has given an unlisted duration an item of its own, so a duration of 7
  // minutes is written back as 7.
  configuration.SetMaximumDuration(static_cast<std::uint32_t>(ComboBoxMaximumDropDuration->currentData().toInt()));
}

void TXBPProbeConfigurationForm::ButtonSetDefaultsClick() {
  configuration.SetDefaults();
  LoadFromConfiguration();
}

// OK only hides the dialog, so after a failed check exec shows it again with the user's entries in
// place. The loop ends with valid input or a cancel.
bool TXBPProbeConfigurationForm::RunUntilValid() {
  for (;;) {
    if (exec() != QDialog::Accepted) return false;
    if (ValidateInput()) return true;
  }
}

void TXBPProbeConfigurationForm::SetDurationAndDepthEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxMaximumDropDuration, LabelMaximumDropDurationLabel,
                                                   LabelMaximumDropDepthLabel, CheckBoxCustomDepth,
                                                   ComboBoxCustomTerminalDepth, LabelCustomTerminalDepthLabel,
                                                   ButtonSetDefaults})
    w->setEnabled(on);
  // The loop above has enabled the custom depth box whatever its tick says; this makes it follow
  // the tick again. When disabling there is nothing to correct.
  if (on) CheckBoxCustomDepthClick();
}

bool TXBPProbeConfigurationForm::Execute() {
  setWindowTitle(MakeCaption(false));
  LoadFromConfiguration();
  if (!RunUntilValid()) return false;
  SaveToConfiguration();
  return true;
}

// Saves nothing, whichever button closes it; the result only tells OK from cancel. The widgets are
// enabled again afterwards, so the same form object can still be used for editing.
bool TXBPProbeConfigurationForm::ShowReadOnly() {
  setWindowTitle(MakeCaption(true));
  LoadFromConfiguration();
  // Must come after LoadFromConfiguration, which enables the depth and coefficient inputs
  // according to their ticks and would undo this.
  SetDurationAndDepthEnabled(false);
  CheckBoxCalculateCustom->setEnabled(false);
  for (int i = 0; i < 3; ++i) EditCustomDepthCoefficient[i]->setEnabled(false);
  LabelCustomDepthEquation->setEnabled(false);
  LabelStandardDepthEquation->setEnabled(false);
  const bool ok = exec() == QDialog::Accepted;
  SetDurationAndDepthEnabled(true);
  CheckBoxCalculateCustom->setEnabled(true);
  LabelStandardDepthEquation->setEnabled(true);
  // Brings the coefficient boxes and the custom equation label back to what the tick asks for,
  // instead of enabling them outright.
  CheckBoxCalculateCustomClick();
  return ok;
}

// Loads the whole form but saves only the equation, so terminal depth and duration stay as the
// configuration has them. As in ShowReadOnly, the disabling has to follow the load.
bool TXBPProbeConfigurationForm::EditEquation() {
  setWindowTitle(MakeCaption(false));
  LoadFromConfiguration();
  SetDurationAndDepthEnabled(false);
  const bool ok = RunUntilValid();
  SetDurationAndDepthEnabled(true);
  if (ok) SaveEquation();
  return ok;
}

// Must run before a configuration asks for its editors, since this is where they are set. The
// configuration class thus opens its dialogs through these functions without knowing the form
// classes.
void RegisterXBPProbeConfigurationScreens() {
  CXBPProbeConfiguration::SetEditor([](CXBPProbeConfiguration& configuration, CXBPProbeConfiguration::FormMode mode) {
    // The form lives on the stack for one modal call and refers to the configuration, which has to
    // outlive that call.
    TXBPProbeConfigurationForm form(configuration);
    switch (mode) {
      case CXBPProbeConfiguration::FormMode::ReadOnly: return form.ShowReadOnly();
      case CXBPProbeConfiguration::FormMode::EquationOnly: return form.EditEquation();
      // A mode other than the two above gets the full editor.
      default: return form.Execute();
    }
  });
  CXBPProbeConfiguration::SetCalibrationEditor([](CXBPProbeConfiguration& configuration) {
    TXBPCalibrationForm form(configuration);
    return form.Execute();
  });
}
