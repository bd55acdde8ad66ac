#include "probes/xbt/ui/probe_xbt_configuration_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cmath>

#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_drop.h"

namespace {
constexpr int kNoTerminationItem = -1;

QString G(double v) { return QString::asprintf("%g", v); }
}  // namespace

TXBTProbeConfigurationForm::TXBTProbeConfigurationForm(CXBTProbeConfiguration& configuration, QWidget* parent)
    : QDialog(parent), configuration(configuration) {
  setWindowTitle(QStringLiteral("XBT Probe Configuration"));
  auto* layout = new QVBoxLayout(this);

  auto* depthBox = new QGroupBox(QStringLiteral("Terminal Depth"), this);
  auto* depthForm = new QFormLayout(depthBox);
  LabelDefaultTerminalDepth = new QLabel(depthBox);
  depthForm->addRow(QStringLiteral("Default Terminal Depth"), LabelDefaultTerminalDepth);
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), depthBox);
  depthForm->addRow(CheckBoxCustomDepth);
  ComboBoxCustomTerminalDepth = new QComboBox(depthBox);
  for (int depth = 100; depth <= 2000; depth += 100) ComboBoxCustomTerminalDepth->addItem(QString::number(depth), depth);
  ComboBoxCustomTerminalDepth->addItem(QStringLiteral("No termination"), kNoTerminationItem);
  ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(1500));
  ComboBoxCustomTerminalDepth->setEnabled(false);
  depthForm->addRow(QStringLiteral("Custom Terminal Depth"), ComboBoxCustomTerminalDepth);
  layout->addWidget(depthBox);

  auto* rateBox = new QGroupBox(QStringLiteral("Drop Rate Equation"), this);
  auto* rateForm = new QFormLayout(rateBox);
  LabelStandardDepthEquation = new QLabel(rateBox);
  rateForm->addRow(QStringLiteral("Standard Depth ="), LabelStandardDepthEquation);
  LabelIGOSSDepthEquation = new QLabel(rateBox);
  rateForm->addRow(QStringLiteral("IGOSS Depth ="), LabelIGOSSDepthEquation);
  CheckBoxCalculateCustom = new QCheckBox(QStringLiteral("Calculate depth using custom coefficients"), rateBox);
  rateForm->addRow(CheckBoxCalculateCustom);
  const char* captions[] = {"Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C"};
  for (int i = 0; i < 3; ++i) {
    EditCustomDepthCoefficient[i] = new QLineEdit(rateBox);
    EditCustomDepthCoefficient[i]->setEnabled(false);
    rateForm->addRow(QString::fromLatin1(captions[i]), EditCustomDepthCoefficient[i]);
    connect(EditCustomDepthCoefficient[i], &QLineEdit::textChanged, this, [this, i] { CoefficientChanged(i); });
  }
  LabelCustomEquation = new QLabel(rateBox);
  rateForm->addRow(QStringLiteral("Custom Depth ="), LabelCustomEquation);
  layout->addWidget(rateBox);

  auto* settingsBox = new QGroupBox(QStringLiteral("Salinity/Averaging"), this);
  auto* settingsForm = new QFormLayout(settingsBox);
  EditSalinity = new QLineEdit(settingsBox);
  EditNoiseThreshold = new QLineEdit(settingsBox);
  EditAveragingWindow = new QLineEdit(settingsBox);
  settingsForm->addRow(QStringLiteral("Salinity (ppt)"), EditSalinity);
  settingsForm->addRow(QStringLiteral("Noise Threshold"), EditNoiseThreshold);
  settingsForm->addRow(QStringLiteral("Averaging Window"), EditAveragingWindow);
  layout->addWidget(settingsBox);
  connect(EditSalinity, &QLineEdit::textChanged, this, [this] {
    double v = 0;
    if (!filling) SetValid(EditSalinity, ReadNumber(EditSalinity, v) && this->configuration.SetSalinity(v));
  });
  connect(EditNoiseThreshold, &QLineEdit::textChanged, this, [this] {
    double v = 0;
    if (!filling)
      SetValid(EditNoiseThreshold, ReadNumber(EditNoiseThreshold, v) && this->configuration.SetNoiseThreshold(v));
  });
  connect(EditAveragingWindow, &QLineEdit::textChanged, this, [this] {
    double v = 0;
    if (filling) return;
    const bool read = ReadNumber(EditAveragingWindow, v) && v >= 0 && v < 4294967296.0;
    SetValid(EditAveragingWindow,
             read && this->configuration.SetAveragingWindow(static_cast<std::uint32_t>(std::trunc(v))));
  });

  auto* buttons = new QHBoxLayout;
  ButtonSetDefault = new QPushButton(QStringLiteral("Set Defaults"), this);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonSetDefault);
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonSetDefault, &QPushButton::clicked, this, [this] {
    this->configuration.ResetToDefaults();
    ShowConfiguration();
  });
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this,
          [this](bool on) { ComboBoxCustomTerminalDepth->setEnabled(on && CheckBoxCustomDepth->isEnabled()); });
  connect(CheckBoxCalculateCustom, &QCheckBox::toggled, this, [this] { CheckBoxCalculateCustomClick(); });
}

QString TXBTProbeConfigurationForm::GetCaptionText(bool readOnly) const {
  QString text = QStringLiteral("XBT Probe Configuration");
  const std::string name = configuration.GetName();
  if (!name.empty()) text += QStringLiteral(" - ") + QString::fromStdString(name);
  if (readOnly) text += QStringLiteral(" (Read-only)");
  return text;
}

QString TXBTProbeConfigurationForm::FormatDepthEquation(double a, double b, double c) {
  const QChar bullet(0x2219);
  const QChar squared(0x00B2);
  return G(a) + QLatin1Char(' ') + QLatin1Char(b < 0 ? '-' : '+') + QLatin1Char(' ') + G(std::fabs(b)) + bullet +
         QLatin1Char('t') + QLatin1Char(' ') + QLatin1Char(c < 0 ? '-' : '+') + QLatin1Char(' ') + G(std::fabs(c)) +
         bullet + QLatin1Char('t') + squared;
}

bool TXBTProbeConfigurationForm::ReadNumber(const QLineEdit* edit, double& value) {
  bool ok = false;
  const double v = QLocale().toDouble(edit->text().trimmed(), &ok);
  if (ok) value = v;
  return ok;
}

void TXBTProbeConfigurationForm::SetValid(QLineEdit* edit, bool valid) {
  edit->setStyleSheet(valid ? QString() : QStringLiteral("QLineEdit { background: red; }"));
  edit->setProperty("invalid", !valid);
}

void TXBTProbeConfigurationForm::CoefficientChanged(int i) {
  if (filling) return;
  double v = 0;
  bool accepted = ReadNumber(EditCustomDepthCoefficient[i], v);
  if (accepted) {
    accepted = i == 0 ? configuration.SetCustomCoefficientA(v)
               : i == 1 ? configuration.SetCustomCoefficientB(v)
                        : configuration.SetCustomCoefficientC(v);
  }
  SetValid(EditCustomDepthCoefficient[i], accepted);
  LabelCustomEquation->setText(FormatDepthEquation(configuration.GetFallRateCoefficientA(),
                                                   configuration.GetFallRateCoefficientB(),
                                                   configuration.GetFallRateCoefficientC()));
}

void TXBTProbeConfigurationForm::CheckBoxCalculateCustomClick() {
  const bool on = CheckBoxCalculateCustom->isChecked() && CheckBoxCalculateCustom->isEnabled();
  for (QLineEdit* edit : EditCustomDepthCoefficient) edit->setEnabled(on);
  LabelCustomEquation->setEnabled(on);
}

// A depth that no item carries (a custom depth from a stored drop) is shown as it is, in an item of its own,
// rather than replaced by another depth that OK would then store.
void TXBTProbeConfigurationForm::SelectDepth(double depth) {
  QVariant key;
  if (depth == kNoTerminationDepth)
    key = kNoTerminationItem;
  else if (depth == std::trunc(depth) && depth >= 100 && depth <= 2000 && std::fmod(depth, 100) == 0)
    key = static_cast<int>(depth);
  if (key.isValid()) {
    ComboBoxCustomTerminalDepth->setCurrentIndex(ComboBoxCustomTerminalDepth->findData(key));
    return;
  }
  int index = ComboBoxCustomTerminalDepth->findData(depth);
  if (index < 0) {
    ComboBoxCustomTerminalDepth->addItem(G(depth), depth);
    index = ComboBoxCustomTerminalDepth->count() - 1;
  }
  ComboBoxCustomTerminalDepth->setCurrentIndex(index);
}

void TXBTProbeConfigurationForm::ShowConfiguration() {
  filling = true;
  LabelDefaultTerminalDepth->setText(G(configuration.GetStandardTerminalDepth()) + QStringLiteral(" meters"));
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  ComboBoxCustomTerminalDepth->setEnabled(CheckBoxCustomDepth->isChecked() && CheckBoxCustomDepth->isEnabled());
  if (!configuration.UsesStandardTerminalDepth()) SelectDepth(configuration.GetTerminalDepth());
  LabelStandardDepthEquation->setText(FormatDepthEquation(configuration.GetStandardCoefficientA(),
                                                          configuration.GetStandardCoefficientB(),
                                                          configuration.GetStandardCoefficientC()));
  const bool distinct = configuration.HasDistinctIGOSSCoefficients();
  LabelIGOSSDepthEquation->setEnabled(distinct);
  LabelIGOSSDepthEquation->setText(distinct ? FormatDepthEquation(configuration.GetIGOSSCoefficientA(),
                                                                  configuration.GetIGOSSCoefficientB(),
                                                                  configuration.GetIGOSSCoefficientC())
                                            : QStringLiteral("N/A"));
  CheckBoxCalculateCustom->setChecked(!configuration.UsesStandardCoefficients());
  CheckBoxCalculateCustomClick();
  const double coefficients[] = {configuration.GetFallRateCoefficientA(), configuration.GetFallRateCoefficientB(),
                                 configuration.GetFallRateCoefficientC()};
  for (int i = 0; i < 3; ++i) {
    EditCustomDepthCoefficient[i]->setText(G(coefficients[i]));
    SetValid(EditCustomDepthCoefficient[i], true);
  }
  LabelCustomEquation->setText(FormatDepthEquation(coefficients[0], coefficients[1], coefficients[2]));
  EditSalinity->setText(QString::asprintf("%.01f", configuration.GetSalinity()));
  EditNoiseThreshold->setText(QString::asprintf("%.01f", configuration.GetStoredNoiseThreshold()));
  EditAveragingWindow->setText(QString::asprintf("%u", configuration.GetAveragingWindow()));
  for (QLineEdit* edit : {EditSalinity, EditNoiseThreshold, EditAveragingWindow}) SetValid(edit, true);
  filling = false;
}

void TXBTProbeConfigurationForm::ApplyToConfiguration() {
  if (CheckBoxCustomDepth->isChecked()) {
    const QVariant item = ComboBoxCustomTerminalDepth->currentData();
    // Without a selection nothing is stored, rather than a depth nobody chose.
    if (item.isValid()) {
      const double depth = item.toInt() == kNoTerminationItem && item.typeId() == QMetaType::Int
                               ? kNoTerminationDepth
                               : item.toDouble();
      configuration.SetCustomTerminalDepth(depth);
    }
  } else {
    configuration.UseStandardTerminalDepth();
  }
  if (!CheckBoxCalculateCustom->isChecked()) configuration.ClearCustomCoefficients();
}

QString TXBTProbeConfigurationForm::CheckFields() const {
  QString list;
  double v = 0;
  if (CheckBoxCalculateCustom->isChecked()) {
    const char* captions[] = {"Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C"};
    for (int i = 0; i < 3; ++i)
      if (!ReadNumber(EditCustomDepthCoefficient[i], v)) list += QString::fromLatin1(captions[i]) + QLatin1Char('\n');
  }
  if (!ReadNumber(EditSalinity, v)) list += QStringLiteral("Salinity (ppt)\n");
  if (!ReadNumber(EditNoiseThreshold, v)) list += QStringLiteral("Noise Threshold\n");
  if (!ReadNumber(EditAveragingWindow, v)) list += QStringLiteral("Averaging Window\n");
  return list;
}

void TXBTProbeConfigurationForm::accept() {
  if (validating) {
    const QString list = CheckFields();
    if (!list.isEmpty()) {
      QMessageBox::critical(this, windowTitle(),
                            QStringLiteral("The following fields have invalid input:\n\n") + list);
      return;
    }
  }
  QDialog::accept();
}

bool TXBTProbeConfigurationForm::ExecuteEdit() {
  setWindowTitle(GetCaptionText(false));
  ShowConfiguration();
  validating = true;
  const bool ok = exec() == QDialog::Accepted;
  validating = false;
  if (ok) ApplyToConfiguration();
  return ok;
}

bool TXBTProbeConfigurationForm::ExecuteReadOnly() {
  setWindowTitle(GetCaptionText(true));
  ShowConfiguration();
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxCustomDepth, CheckBoxCalculateCustom,
                                                    EditCustomDepthCoefficient[0], EditCustomDepthCoefficient[1],
                                                    EditCustomDepthCoefficient[2], EditSalinity, EditNoiseThreshold,
                                                    EditAveragingWindow, ButtonSetDefault, ComboBoxCustomTerminalDepth})
    w->setEnabled(false);
  return exec() == QDialog::Accepted;
}

bool TXBTProbeConfigurationForm::ExecuteForProbeDrop() {
  setWindowTitle(GetCaptionText(false));
  ShowConfiguration();
  CheckBoxCustomDepth->setEnabled(false);
  ComboBoxCustomTerminalDepth->setEnabled(false);
  const bool ok = exec() == QDialog::Accepted;
  CheckBoxCustomDepth->setEnabled(true);
  return ok;
}

void RegisterXBTProbeConfigurationScreens() {
  CXBTModelProbeConfiguration::SetEditor([](CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteEdit();
  });
  CXBTModelProbeConfiguration::SetReadOnlyViewer([](CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteReadOnly();
  });
  CXBTModelProbeDrop::SetProcessingSettingsEditor([](CXBTModelProbeDrop&, CXBTModelProbeConfiguration& copy) {
    TXBTProbeConfigurationForm form(copy);
    return form.ExecuteForProbeDrop();
  });
}
