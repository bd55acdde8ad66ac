#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_winapi_socket_devices.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"

// The host remote service's TCP-host and UDP devices: the standard socket devices, whose peer must be on
// the service's list of allowed host addresses (an empty list lets every peer in). A peer that is not on it
// is closed (its datagram dropped) before anything of it is read, and the device goes on listening at once,
// so that a stranger who keeps trying costs an allowed host nothing. Refusals reach the service log as the
// device's texts, at most one line a second however fast they come. Accepted peers are logged by the
// device's "remote ip info" line.

// Decides on peers by the list and words the refusals.
class CHostRemotePeerFilter {
 public:
  explicit CHostRemotePeerFilter(std::vector<std::string> allowed) : allowed_(std::move(allowed)) {}
  // True for a peer on the list; for any other, false and maybe a line for the log (empty when the line of
  // an earlier refusal less than a second ago covers it).
  bool Admit(const sockaddr_in& peer, std::string& note);

 private:
  std::vector<std::string> allowed_;
  bool logged_ = false;
  std::uint32_t loggedAt_ = 0;
  unsigned unlogged_ = 0;  // refusals since the last line
};

// Dotted text of an IPv4 address.
std::string HostRemoteAddressText(const sockaddr_in& address);

class CHostRemoteTCPHostSocket : public CWinAPITCPHostSocket {
 public:
  CHostRemoteTCPHostSocket(const std::string& address, long long port, std::vector<std::string> allowed)
      : CWinAPITCPHostSocket(address, port), filter_(std::move(allowed)) {}

 protected:
  bool AdmitPeer(const sockaddr_in& peer) override;

 private:
  CHostRemotePeerFilter filter_;
};

class CHostRemoteUDPSocket : public CWinAPIUDPSocket {
 public:
  CHostRemoteUDPSocket(const std::string& address, long long port, std::vector<std::string> allowed)
      : CWinAPIUDPSocket(address, port), filter_(std::move(allowed)) {}

 protected:
  bool AdmitPeer(const sockaddr_in& peer) override;

 private:
  CHostRemotePeerFilter filter_;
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
