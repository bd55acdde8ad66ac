/*
 * Makes the communication configurations by kind number, and the serial devices from their
 * configurations. Each of these calls returns a new object as a plain pointer, which passes to the
 * caller.
 */
#include "devices/comm_serial_configuration.h"

#include "devices/comm_modem_configuration.h"
#include "devices/comm_serial_device.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device.h"

CDeviceConfiguration* CSerialPortConfigurationDeluxe::Clone() { return new CSerialPortConfigurationDeluxe(*this); }
CDevice* CSerialPortConfigurationDeluxe::CreateDevice() { return new CSerialPortDeluxe(*this); }
CDevice* CSerialPortConfigurationDeluxe::CreateDevice(CParser* parser) {
  return new CSerialPortDeluxe(parser, *this);
}
int CSerialPortConfigurationDeluxe::GetTypeId() { return 1; }

CDevice* CSerialPortConfigurationSimple::CreateDevice() { return new CSerialPortSimple(*this); }
CDevice* CSerialPortConfigurationSimple::CreateDevice(CParser* parser) {
  return new CSerialPortSimple(parser, *this);
}
std::string CSerialPortConfigurationSimple::GetTag() { return DeviceTexts::kTagSerialPortSimple; }

// Kinds 1 and 2 are the numbers GetTypeId returns for those classes, so such a configuration can
// be made anew from its type id. A number without a case, such as 4, gives null, which the caller
// has to check.
CDeviceConfiguration* NewCommDeviceConfiguration(unsigned kind) {
  switch (kind) {
    case 1: return new CSerialPortConfigurationDeluxe();
    case 2: return new CModemConfiguration();
    case 3: return new CSocketConfigurationTCPIP();
    case 7: return new CSocketConfigurationUDP();
    case 8: return new CSerialPortConfigurationSimple();
    case 9: return new CUDPOutSocketConfiguration();
    case 10: return new CUDPInSocketConfiguration();
    default: return nullptr;
  }
}
