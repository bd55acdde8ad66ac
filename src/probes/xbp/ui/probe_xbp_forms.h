#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "probes/xbp/probe_xbp_configuration.h"

class QGroupBox;
class QPushButton;

// The "XBP Calibration" dialog: the probe sensitivity from 9.0 to 11.0 mV/g in tenths. A stored sensitivity
// that no list item carries (a stored drop's, or a settings file's) is shown as an item of its own, so that
// OK keeps it unless the operator picks another.
class TXBPCalibrationForm : public QDialog {
 public:
  explicit TXBPCalibrationForm(CXBPProbeConfiguration& configuration, QWidget* parent = nullptr);

  void LoadFromConfiguration();
  void SaveToConfiguration();
  void ButtonSetDefaultClick();
  // The dialog, modally; the sensitivity stored on OK (then true).
  bool Execute();

  QLabel* LabelProbeSensitivityLabel;
  QComboBox* ComboBoxProbeSensitivity;
  QPushButton* ButtonSetDefault;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CXBPProbeConfiguration& configuration;
};

// The "XBP Probe Configuration" dialog: terminal depth, longest acquisition and depth equation, in three
// modes (edit, read-only, equation only).
class TXBPProbeConfigurationForm : public QDialog {
 public:
  explicit TXBPProbeConfigurationForm(CXBPProbeConfiguration& configuration, QWidget* parent = nullptr);

  // "a + b∙t - c∙t²" (U+2219 after each coefficient, U+00B2 for the square).
  static QString FormatDepthEquation(double a, double b, double c);
  QString MakeCaption(bool readOnly) const;
  void LoadFromConfiguration();
  // False, with a message naming each coefficient field whose text is no number, while custom
  // coefficients are ticked.
  bool ValidateInput();
  void SaveToConfiguration();
  void SaveEquation();
  void ButtonSetDefaultsClick();
  void UpdateMaximumDepthLabel();
  void CoefficientChanged(int index);
  // The three modes, each modal; true when closed with OK (and stored, but for the read-only one).
  bool Execute();
  bool ShowReadOnly();
  bool EditEquation();
  double GetWorkingCoefficient(int index) const { return working[index]; }

  QGroupBox* GroupBoxTerminalDepth;
  QLabel* LabelDefaultTerminalDepthLabel;
  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QLabel* LabelCustomTerminalDepthLabel;
  QComboBox* ComboBoxCustomTerminalDepth;
  QLabel* LabelMaximumDropDurationLabel;
  QComboBox* ComboBoxMaximumDropDuration;
  QLabel* LabelMaximumDropDepthLabel;
  QGroupBox* GroupBoxDropRateEquation;
  QLabel* LabelStandardDepthEquationLabel;
  QLabel* LabelStandardDepthEquation;
  QCheckBox* CheckBoxCalculateCustom;
  QLabel* LabelCustomDepthCoefficientLabel[3];
  QLineEdit* EditCustomDepthCoefficient[3];
  QLabel* LabelCustomEquationLabel;
  QLabel* LabelCustomDepthEquation;
  QPushButton* ButtonSetDefaults;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  void CheckBoxCustomDepthClick();
  void CheckBoxCalculateCustomClick();
  void SetDurationAndDepthEnabled(bool on);
  bool RunUntilValid();

  CXBPProbeConfiguration& configuration;
  double working[3];
  bool loading = false;
};

// Installs the two dialogs as the XBP configurations' editors.
void RegisterXBPProbeConfigurationScreens();
