/*
 * Makes a new device configuration for each of the four link kinds, the caller's pointers taking
 * ownership and freeing whatever they held before, then gives the UDP and TCP host links the
 * loopback address.
 */
#include <memory>

#include "devices/device_configuration.h"
#include "devices/device_socket_configuration.h"
#include "hostremote/hostremote_configuration.h"

void CreateHostRemoteLinkConfigurations(std::unique_ptr<CDeviceConfiguration>& udp,
                                        std::unique_ptr<CDeviceConfiguration>& tcpHost,
                                        std::unique_ptr<CDeviceConfiguration>& tcpClient,
                                        std::unique_ptr<CDeviceConfiguration>& comPort) {
  udp.reset(NewDeviceConfiguration(CHostRemoteConfiguration::kUDP));
  comPort.reset(NewDeviceConfiguration(CHostRemoteConfiguration::kCOMPort));
  tcpHost.reset(NewDeviceConfiguration(CHostRemoteConfiguration::kTCPHost));
  tcpClient.reset(NewDeviceConfiguration(CHostRemoteConfiguration::kTCPClient));
  // The cast gives null for a configuration that is no socket configuration, which then keeps its
  // own address.
  for (CDeviceConfiguration* bound : {udp.get(), tcpHost.get()})
    if (auto* socket = dynamic_cast<CSocketConfiguration*>(bound)) socket->SetIPAddress(127, 0, 0, 1);
}
