#pragma once
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>

#include "probes/xsv/probe_xsv_configuration.h"

// The dialog of one XSV configuration: terminal depth (standard, a custom depth from the list, or none) and
// custom fall-rate coefficients. The full edit works on a working copy, which takes each accepted
// coefficient as it is typed and the terminal depth on OK; the coefficients-only edit, on the drop's own
// configuration, stores the coefficients whose text was changed on OK. An edit whose text is refused turns
// red. Ticking the box and OK without typing keeps the standard equation.
class TXSVProbeConfigurationForm : public QDialog {
 public:
  explicit TXSVProbeConfigurationForm(CXSVProbeConfiguration& configuration, QWidget* parent = nullptr);

  // The dialog in the given mode; true when accepted (and, unless read-only, the values stored). The three
  // entry points are this one in its modes.
  bool Execute(CXSVProbeConfiguration::EditMode mode);
  bool Execute() { return Execute(CXSVProbeConfiguration::EditMode::Full); }
  bool ExecuteCoefficientsOnly() { return Execute(CXSVProbeConfiguration::EditMode::CoefficientsOnly); }
  bool ExecuteReadOnly() { return Execute(CXSVProbeConfiguration::EditMode::ReadOnly); }
  // On OK: false, after one message listing them, when custom coefficients in use are no numbers.
  bool Validate();
  // Appends the caption of each custom coefficient in use whose text is no number; true when none.
  bool ValidateCoefficients(QString& list);
  static QString FormatEquation(double a, double b, double c);
  // The edit's text as a number; false when it is none.
  static bool ReadNumber(const QLineEdit* edit, double& value);

  QString ComposeCaption(bool readOnly) const;
  void LoadFromConfiguration();
  // The full edit's step at OK: the terminal depth and the standard-coefficient choice.
  void StoreToConfiguration();

  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QLabel* LabelCustomTerminalDepthLabel;
  QComboBox* ComboBoxCustomTerminalDepth;
  QLabel* LabelStandardDepthEquation;
  QCheckBox* CheckBoxCalculateCustom;
  QLabel* LabelCustomDepthCoefficientLabel[3];
  QLineEdit* EditCustomDepthCoefficient[3];
  QLabel* LabelCustomEquationLabel;
  QLabel* LabelCustomEquation;
  QPushButton* ButtonSetDefault;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 protected:
  void accept() override;

 private:
  void SelectDepth(double depth);
  void CheckBoxCustomDepthClick();
  void CheckBoxCalculateCustomClick();
  void CustomCoefficientChange(int index);
  // The coefficients-only edit's step at OK: the last accepted coefficient of each edit into the drop's own
  // configuration, which (a live setting) takes no half-typed number.
  void StoreAcceptedCoefficients();
  static void PaintEdit(QLineEdit* edit, QPalette::ColorRole role);
  static void MarkRefused(QLineEdit* edit);
  void ShowCoefficients(double a, double b, double c);

  CXSVProbeConfiguration& configuration;
  CXSVProbeConfiguration::EditMode mode = CXSVProbeConfiguration::EditMode::Full;
  // The last coefficient each edit accepted in the coefficients-only edit, not yet stored.
  std::optional<double> accepted[3];
  bool loading = false;  // while LoadFromConfiguration fills the controls
};

// Installs the dialog as the XSV configurations' editor.
void RegisterXSVProbeConfigurationScreens();
