#pragma once
#include <QDialog>
#include <QString>

class CXCPCalibration;
class CXCPProbeConfiguration;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TXCPCalibrationFrame;

// The XCP configuration dialog: terminal depth and processing options on "General", the default probe
// calibration on its own tab. Every option is a drop-down list, so only values the configuration accepts can
// be chosen; a stored value that no item carries is shown as an extra item, so that OK keeps it unless the
// operator picks another. OK is refused while the calibration tab holds an entry that does not read.
class TProbeConfigurationXCPForm : public QDialog {
 public:
  TProbeConfigurationXCPForm(CXCPProbeConfiguration& configuration, CXCPCalibration& calibration,
                             QWidget* parent = nullptr);

  // The dialog on the configuration, stored on OK.
  bool Execute();
  // Every control disabled, nothing stored whichever button closes it.
  bool ExecuteReadOnly();
  void LoadFromConfiguration();
  void StoreToConfiguration();
  void CheckBoxCustomDepthClick();
  void ComboBoxMinimumSignalLevelChange();
  void accept() override;

  QTabWidget* PageControl1;
  QWidget* TabSheetStandard;
  QWidget* TabSheetCalibration;
  QGroupBox* GroupBoxTerminalDepth;
  QLabel* LabelDefaultTerminalDepthLabel;
  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QLabel* LabelCustomTerminalDepthLabel;
  QComboBox* ComboBoxCustomTerminalDepth;
  QGroupBox* GroupBoxProcessingOptions;
  QCheckBox* CheckBoxTiltCorrection;
  QCheckBox* CheckBoxTrueHeading;
  QCheckBox* CheckBoxReverseCoilFix;
  QLabel* LabelMinimumSignalLevelLabel;
  QComboBox* ComboBoxMinimumSignalLevel;
  QLabel* LabelMinimumSignalLevel;
  QLabel* LabelMinimumProbeRotation;
  QComboBox* ComboBoxMinimumProbeRotation;
  QLabel* LabelMaximumErrorLabel;
  QComboBox* ComboBoxMaximumError;
  QLabel* LabelSmoothingTimeConstant;
  QComboBox* ComboBoxSmoothingTimeConstant;
  QLabel* LabelSalinityLabel;
  QComboBox* ComboBoxSalinity;
  TXCPCalibrationFrame* CalibrationFrame;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CXCPProbeConfiguration& configuration;
  bool readOnly = false;
};

// Installs the dialog as the XCP configurations' editor.
void RegisterXCPProbeConfigurationScreens();
