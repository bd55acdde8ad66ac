#pragma once
#include "devices/comm_socket_configuration.h"
#include "devices/device_socket_configuration.h"
#include "devices/device_winapi_socket_device.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"

// One socket device kind: it keeps the configured copy of its settings (which GetConfiguration gives out
// for changes) and takes an active copy at every Open, from which its worker builds the sockets. Each class
// below stops the worker in its own destructor, while the worker still sees the whole device; a class
// derived from one of them does the same.
template <class Configuration, class Socket>
class CWinAPISocketDeviceOf : public CWinAPISocketDevice {
 public:
  explicit CWinAPISocketDeviceOf(const CSocketConfiguration& configuration) { configured_.CopyFrom(configuration); }
  CWinAPISocketDeviceOf(const CSocketConfiguration& configuration, CParser* parser) : CWinAPISocketDevice(parser) {
    configured_.CopyFrom(configuration);
  }
  ~CWinAPISocketDeviceOf() override { Close(); }

  bool Open() override {
    if (IsOpen()) return true;
    active_.CopyFrom(configured_);
    return CWinAPISocketDevice::Open();
  }
  CDeviceConfiguration* GetConfiguration() override { return &configured_; }
  CSocketConfiguration* GetSocketConfiguration() override { return &configured_; }
  CSocketConfiguration* GetSocketSettings() override { return &configured_; }
  CWinAPISocket* CreateSocket() override { return new Socket(active_.GetIPAddressText(), active_.GetPort()); }

 private:
  Configuration configured_;
  Configuration active_;
};

// One socket configuration kind of the device layer: the socket settings with their frame, dialog and the
// address read as text, its identity and its device.
template <class Self, class Device, int Kind>
class CWinAPISocketConfigurationOf : public CCommSocketConfiguration {
 public:
  CWinAPISocketConfigurationOf() = default;
  explicit CWinAPISocketConfigurationOf(const CSocketConfiguration& other) : CCommSocketConfiguration(other) {}

  CDeviceConfiguration* Clone() override { return new Self(*this); }
  CDevice* CreateDevice() override { return new Device(*this); }
  CDevice* CreateDevice(CParser* parser) override { return new Device(*this, parser); }
  int GetTypeId() override { return Kind; }
};

class CWinAPIUDPSocketDevice;
class CWinAPITCPHostSocketDevice;
class CWinAPITCPClientSocketDevice;

// Kind 11: binds to the configured local address and port and answers the sender of the first datagram.
class CWinAPIUDPSocketConfiguration
    : public CWinAPISocketConfigurationOf<CWinAPIUDPSocketConfiguration, CWinAPIUDPSocketDevice, 11> {
 public:
  using CWinAPISocketConfigurationOf::CWinAPISocketConfigurationOf;
  std::string GetTypeName() override { return DeviceTexts::kTypeWinAPIUDP; }
  std::string GetTag() override { return DeviceTexts::kTagWinAPIUDP; }
};

// Kind 12: listens at the configured local address and port and serves one peer at a time.
class CWinAPITCPHostSocketConfiguration
    : public CWinAPISocketConfigurationOf<CWinAPITCPHostSocketConfiguration, CWinAPITCPHostSocketDevice, 12> {
 public:
  using CWinAPISocketConfigurationOf::CWinAPISocketConfigurationOf;
  std::string GetTypeName() override { return DeviceTexts::kTypeWinAPITCPHost; }
  std::string GetTag() override { return DeviceTexts::kTagWinAPITCPHost; }
};

// Kind 13: connects to the configured remote address and port.
class CWinAPITCPClientSocketConfiguration
    : public CWinAPISocketConfigurationOf<CWinAPITCPClientSocketConfiguration, CWinAPITCPClientSocketDevice, 13> {
 public:
  using CWinAPISocketConfigurationOf::CWinAPISocketConfigurationOf;
  std::string GetTypeName() override { return DeviceTexts::kTypeWinAPITCPClient; }
  std::string GetTag() override { return DeviceTexts::kTagWinAPITCPClient; }
};

class CWinAPIUDPSocketDevice
    : public CWinAPISocketDeviceOf<CWinAPIUDPSocketConfiguration, CWinAPIUDPSocket> {
 public:
  using CWinAPISocketDeviceOf::CWinAPISocketDeviceOf;
  ~CWinAPIUDPSocketDevice() override { Close(); }
};

class CWinAPITCPHostSocketDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPHostSocketConfiguration, CWinAPITCPHostSocket> {
 public:
  using CWinAPISocketDeviceOf::CWinAPISocketDeviceOf;
  ~CWinAPITCPHostSocketDevice() override { Close(); }
};

class CWinAPITCPClientSocketDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPClientSocketConfiguration, CWinAPITCPClientSocket> {
 public:
  using CWinAPISocketDeviceOf::CWinAPISocketDeviceOf;
  ~CWinAPITCPClientSocketDevice() override { Close(); }
};
