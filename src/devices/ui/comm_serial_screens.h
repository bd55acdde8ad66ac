#pragma once
#include <QDialog>

#include "devices/ui/comm_frame_base.h"

class CSerialPortConfiguration;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The frame of the simple serial kind: the port only.
class TSerialPortConfigurationFrame : public TCommFrameBase {
  Q_OBJECT
 public:
  explicit TSerialPortConfigurationFrame(CSerialPortConfiguration* configuration);
  void FillFromConfiguration() override;
  bool StoreToConfiguration() override;

  QLabel* LabelSerialPort;
  QComboBox* ComboBoxSerialPort;

 protected:
  CSerialPortConfiguration* configuration_;
};

// The frame of the full serial kind: port, baud rate, parity, data bits and stop bits. Its flow-control
// list is shown but bound to nothing.
class TSerialPortConfigurationDeluxeFrame : public TSerialPortConfigurationFrame {
  Q_OBJECT
 public:
  explicit TSerialPortConfigurationDeluxeFrame(CSerialPortConfiguration* configuration);
  void FillFromConfiguration() override;
  bool StoreToConfiguration() override;

  QComboBox* ComboBoxBaudRate;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxDataBits;
  QComboBox* ComboBoxStopBits;
  QComboBox* ComboBoxFlowControl;
};

// "RS-232 Serial Port Configuration": the modal form of the simple kind (the port only). OK closes it, then the
// caller stores the entries.
class TSerialPortConfigurationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSerialPortConfigurationForm(CSerialPortConfiguration* configuration);
  virtual void FillFromConfiguration();
  virtual bool StoreToConfiguration();

  QLabel* LabelSerialPort;
  QComboBox* ComboBoxSerialPort;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 protected:
  CSerialPortConfiguration* configuration_;
};

// The modal form of the full kind: every setting.
class TSerialPortDeluxeConfigurationForm : public TSerialPortConfigurationForm {
  Q_OBJECT
 public:
  explicit TSerialPortDeluxeConfigurationForm(CSerialPortConfiguration* configuration);
  void FillFromConfiguration() override;
  bool StoreToConfiguration() override;

  void EnableNoFlowControlControls(bool enable) {}
  void EnableRTSCTSControls(bool enable);
  void EnableXonXoffControls(bool enable);
  void RadioButtonFlowControlNoneClick();
  void RadioButtonFlowControlRTSCTSClick();
  void RadioButtonFlowControlXonXoffClick();

  QComboBox* ComboBoxBaudRate;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxDataBits;
  QComboBox* ComboBoxStopBits;
  QRadioButton* RadioButtonFlowControlNone;
  QRadioButton* RadioButtonFlowControlRTSCTS;
  QRadioButton* RadioButtonFlowControlXonXoff;
  QGroupBox* GroupBoxRTSCTSConfiguration;
  QLabel* LabelRTSControl;
  QComboBox* ComboBoxRTSControl;
  QGroupBox* GroupBoxXonXoffConfiguration;
  QCheckBox* CheckBoxXonXoffTransmissionControl;
  QCheckBox* CheckBoxXonXoffReceptionControl;
  QCheckBox* CheckBoxXonXoffContinueTX;
  QLabel* LabelXoffLimit;
  QLineEdit* EditXoffLimit;
  QLabel* LabelXonLimit;
  QLineEdit* EditXonLimit;
  QLabel* LabelXoffCharacter;
  QComboBox* ComboBoxXoffCharacter;
  QLabel* LabelXonCharacter;
  QComboBox* ComboBoxXonCharacter;
};
