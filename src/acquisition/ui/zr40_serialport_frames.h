#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "acquisition/ui/zr40_status_frames.h"

class CZR40SerialPort;

// The port and baud rate of a serial-port unit, for its OK/Cancel dialog. OK stores the port, then the baud
// rate; a value out of range is ignored by the unit's setters.
class TZR40SerialPortConfigurationFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TZR40SerialPortConfigurationFrame(QWidget* parent = nullptr);

  void LoadFromUnit(const CZR40SerialPort& unit);
  // Stores the port, then the baud rate. A baud-rate text that is no number is the conversion error: its text
  // is returned (the port is stored by then, the baud rate keeps its value); empty when both went to the setters.
  std::string StoreToUnit(CZR40SerialPort& unit) const;

  QLabel* LabelSerialPortNameLabel;
  QComboBox* ComboBoxSerialPort;
  QLabel* LabelBaudRateLabel;
  QLineEdit* EditBaudRate;
};

// The serial-port unit's status: the unit's status with its firmware version, part number, port and baud rate.
class TZR40SerialPortStatusFrame : public TZR40StatusFrame {
  Q_OBJECT

 public:
  explicit TZR40SerialPortStatusFrame(CZR40SerialPort* unit, QWidget* parent = nullptr);
  void UpdateStatus() override;

  QLabel* LabelSerialPortFirmwareVersion = nullptr;
  QLabel* LabelPartNumber = nullptr;
  QGroupBox* GroupBoxSerialPortStatus = nullptr;
  QLabel* LabelComport = nullptr;
  QLabel* LabelBaudRate = nullptr;

 private:
  CZR40SerialPort* serialUnit;
};

class CZR40SiliconLabsUSB;

// The ZR40 USB unit's status: the unit's status and the versions of the USB library and driver, read once.
class TZR40USBSiliconLabsStatusFrame : public TZR40StatusFrame {
  Q_OBJECT

 public:
  explicit TZR40USBSiliconLabsStatusFrame(CZR40SiliconLabsUSB* unit, QWidget* parent = nullptr);

  QGroupBox* GroupBoxUSBSettings = nullptr;
  QLabel* LabelUSBXpressVersion = nullptr;
  QLabel* LabelUSBXpressDriverVersion = nullptr;
};

// Registers the serial-port unit's status frame and configuration dialog, and the USB unit's status frame.
void RegisterZR40SerialPortScreens();
