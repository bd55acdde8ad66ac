#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "acquisition/ui/zr40_status_frames.h"

class CZR40SerialPort;

// The port and baud rate of a serial-port unit, for its OK/Cancel dialog. The baud rate is checked when the
// operator confirms; nothing reaches the unit unless it is good.
class TZR40SerialPortConfigurationFrame : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kBadBaudRate = "Baud rate: enter a whole number from 1 to 9999999.";

  explicit TZR40SerialPortConfigurationFrame(QWidget* parent = nullptr);

  void LoadFromUnit(const CZR40SerialPort& unit);
  // The message naming the field that is wrong, or empty when it is good.
  std::string Check() const;
  // Only after Check gave no message.
  void StoreToUnit(CZR40SerialPort& unit) const;

  QLabel* LabelSerialPortNameLabel;
  QComboBox* ComboBoxSerialPort;
  QLabel* LabelBaudRateLabel;
  QLineEdit* EditBaudRate;

 private:
  bool ParseBaudRate(std::uint32_t& rate) const;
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
