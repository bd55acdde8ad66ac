#pragma once
#include <string>
#include <vector>

#include "devices/device_winapi_socket_devices.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"

// The host remote service's TCP-host and UDP devices: the standard socket devices, whose peer must be on
// the service's list of allowed host addresses (an empty list lets every peer in). A peer that is not on it
// is closed at once and the refusal, with its address, is queued as the device's error, so it reaches the
// service log; the device then listens again after its reconnect pause. Accepted peers are logged by the
// device's "remote ip info" line.

// The refusal of a peer that is not on the list.
class CHostRemotePeerRefusedError : public CError {
 public:
  explicit CHostRemotePeerRefusedError(std::string address) : address_(std::move(address)) {}

 protected:
  void AddOwnMessages() const override { AddMessage("host remote -> refused host ip address: " + address_); }

 private:
  std::string address_;
};

// Dotted text of an IPv4 address.
std::string HostRemoteAddressText(const sockaddr_in& address);

class CHostRemoteTCPHostSocket : public CWinAPITCPHostSocket {
 public:
  CHostRemoteTCPHostSocket(const std::string& address, long long port, std::vector<std::string> allowed)
      : CWinAPITCPHostSocket(address, port), allowed_(std::move(allowed)) {}
  void Open(const platform::EventHandle& stopEvent) override;

 private:
  std::vector<std::string> allowed_;
};

class CHostRemoteUDPSocket : public CWinAPIUDPSocket {
 public:
  CHostRemoteUDPSocket(const std::string& address, long long port, std::vector<std::string> allowed)
      : CWinAPIUDPSocket(address, port), allowed_(std::move(allowed)) {}
  void Open(const platform::EventHandle& stopEvent) override;

 private:
  std::vector<std::string> allowed_;
};

class CHostRemoteTCPHostDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPHostSocketConfiguration, CWinAPITCPHostSocket, true> {
 public:
  CHostRemoteTCPHostDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed)
      : CWinAPISocketDeviceOf(configuration, parser), allowed_(std::move(allowed)) {}
  ~CHostRemoteTCPHostDevice() override { Close(); }
  CWinAPISocket* CreateSocket() override;

 private:
  std::vector<std::string> allowed_;
};

class CHostRemoteUDPDevice : public CWinAPISocketDeviceOf<CWinAPIUDPSocketConfiguration, CWinAPIUDPSocket, true> {
 public:
  CHostRemoteUDPDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed)
      : CWinAPISocketDeviceOf(configuration, parser), allowed_(std::move(allowed)) {}
  ~CHostRemoteUDPDevice() override { Close(); }
  CWinAPISocket* CreateSocket() override;

 private:
  std::vector<std::string> allowed_;
};
