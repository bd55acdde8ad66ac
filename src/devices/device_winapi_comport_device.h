#pragma once
#include "devices/device_serial_configuration.h"
#include "devices/device_winapi_comport.h"
#include "devices/device_winapi_device.h"

// The serial (COM) port configuration of the device layer (kind 14): the full serial settings, making COM
// port devices run by the device engine.
class CWinAPICOMPortDeviceConfiguration : public CSerialPortConfigurationDeluxe {
 public:
  CWinAPICOMPortDeviceConfiguration() = default;
  explicit CWinAPICOMPortDeviceConfiguration(const CSerialPortConfigurationDeluxe& other)
      : CSerialPortConfigurationDeluxe(other) {}

  CDeviceConfiguration* Clone() override { return new CWinAPICOMPortDeviceConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 14; }
  std::string GetTypeName() override { return DeviceTexts::kTypeSerialPort; }
  std::string GetTag() override { return DeviceTexts::kTagWinAPICOMPort; }
};

// The settings record of a COM port made from serial settings: the one flow-control kind they select,
// RTS/CTS before Xon/Xoff.
CWinAPICOMPortConfiguration MakeCOMPortSettings(const CSerialPortConfiguration& serial);

class CWinAPICOMPortDevice : public CWinAPIDevice {
 public:
  explicit CWinAPICOMPortDevice(const CSerialPortConfigurationDeluxe& configuration);
  CWinAPICOMPortDevice(const CSerialPortConfigurationDeluxe& configuration, CParser* parser);
  ~CWinAPICOMPortDevice() override { Close(); }

  // Takes the configured settings for this opening; changes made while open wait for the next Open.
  bool Open() override;
  CDeviceConfiguration* GetConfiguration() override { return &configured_; }
  CWinAPICommunication* CreateCommunication() override;
  // The device's own two operations: like GetConfiguration, the configured copy.
  virtual CWinAPICOMPortDeviceConfiguration* GetSerialPortConfiguration() { return &configured_; }
  virtual CWinAPICOMPortDeviceConfiguration* GetSerialPortSettings() { return &configured_; }

 private:
  CWinAPICOMPortDeviceConfiguration configured_;
  CWinAPICOMPortDeviceConfiguration active_;
};
