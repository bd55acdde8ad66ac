/*
 * Turns a numeric device kind into a new configuration object and writes configurations as keyed
 * records; kinds not listed here go on to NewCommDeviceConfiguration.
 */
#include "devices/device_configuration.h"

#include "devices/comm_serial_configuration.h"
#include "devices/device_file.h"
#include "devices/device_winapi_comport_device.h"
#include "devices/device_winapi_socket_devices.h"
#include "foundation/met_file_io.h"

// The object comes from a plain new, so the caller owns it and must delete it, or let
// CreateDeviceConfiguration wrap it.
CDeviceConfiguration* NewDeviceConfiguration(unsigned kind) {
  // The serial, modem and LAN socket kinds (1, 2, 3, 7, 8, 9, 10) join this list with the communication
  // configurations.
  switch (kind) {
    case 5: return new COutputFileConfiguration();
    case 6: return new CInputFileConfiguration();
    case 11: return new CWinAPIUDPSocketConfiguration();
    case 12: return new CWinAPITCPHostSocketConfiguration();
    case 13: return new CWinAPITCPClientSocketConfiguration();
    case 14: return new CWinAPICOMPortDeviceConfiguration();
    default: return NewCommDeviceConfiguration(kind);
  }
}

std::shared_ptr<CDeviceConfiguration> CreateDeviceConfiguration(unsigned kind) {
  // A null from the factory becomes an empty pointer, which callers must check for.
  return std::shared_ptr<CDeviceConfiguration>(NewDeviceConfiguration(kind));
}

void MetFileIO::WriteElementAsText(std::ostream& out, CDeviceConfiguration& configuration, const std::string& key) {
  WriteElementInformation(out, configuration, key);
}
