#pragma once
#include "devices/comm_screens.h"
#include "devices/device_serial_configuration.h"

// The serial port kinds of the communication configurations: the full kind (1, CSerialPortConfigurationDeluxe,
// declared with the settings it shares with the device layer) edits every setting; the simple kind (8) edits
// the port only but keeps, stores and applies all thirteen settings.
class CSerialPortConfigurationSimple : public CCommFramed<CSerialPortConfiguration, true> {
 public:
  CSerialPortConfigurationSimple() = default;
  CSerialPortConfigurationSimple(const CSerialPortConfigurationSimple& other) = default;
  CDeviceConfiguration* Clone() override { return new CSerialPortConfigurationSimple(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 8; }
  std::string GetTag() override;
};

// Registers the communication kinds (1, 2, 3, 7, 8, 9, 10) with the device configuration factory.
CDeviceConfiguration* NewCommDeviceConfiguration(unsigned kind);
