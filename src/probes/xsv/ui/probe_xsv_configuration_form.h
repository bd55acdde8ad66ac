#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "probes/xsv/probe_xsv_configuration.h"

// The dialog of one XSV configuration: terminal depth (standard, a custom depth from the list, or none) and
// custom fall-rate coefficients. It works on the configuration it is given (a working copy: the
// configuration's own operations decide what is kept) and stores into it only when the operator confirms
// with every field valid; a refused field is named, the dialog stays open. A coefficient is stored only when
// its text was changed, so ticking the box and OK without typing keeps the standard equation.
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
  // False, with the field named in a message and nothing stored, when a typed value is refused.
  bool StoreToConfiguration();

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
  void UpdateEnabled();
  void ShowCustomEquationPreview();
  void ShowCoefficients(double a, double b, double c);

  CXSVProbeConfiguration& configuration;
  CXSVProbeConfiguration::EditMode mode = CXSVProbeConfiguration::EditMode::Full;
  QString loadedText[3];
};

// Installs the dialog as the XSV configurations' editor.
void RegisterXSVProbeConfigurationScreens();
