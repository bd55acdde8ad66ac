#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/device_winapi_socket_devices.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"

// The host remote service's TCP-host and UDP devices: the standard socket devices, whose peer must be on
// the service's list of allowed host addresses (an empty list lets every peer in). A peer that is not on it
// is closed (its datagram dropped) before anything of it is read, and the device goes on listening at once,
// so that a stranger who keeps trying costs an allowed host nothing. Refusals reach the service log as the
// device's texts, at most one line a second however fast they come; a device keeps one filter for all its
// sockets, so that the count of refusals a line stands for outlives the sessions of allowed hosts between
// them. Accepted peers are logged by the device's "remote ip info" line.

// Decides on peers by the list and words the refusals.
class CHostRemotePeerFilter {
 public:
  using Clock = std::function<std::uint32_t()>;  // milliseconds, wrapping
  // Without a clock, the one SetHostRemotePeerFilterClock set, else the system's tick count.
  explicit CHostRemotePeerFilter(std::vector<std::string> allowed, Clock clock = {});
  // True for a peer on the list; for any other, false and maybe a line for the log (empty when the line of
  // an earlier refusal less than a second ago covers it). Any thread.
  bool Admit(const sockaddr_in& peer, std::string& note);

 private:
  std::vector<std::string> allowed_;
  Clock clock_;
  std::mutex lock_;
  bool logged_ = false;
  std::uint32_t loggedAt_ = 0;
  unsigned unlogged_ = 0;  // refusals since the last line
};

// The clock of the filters made from now on (tests move their own); an empty one restores the system's.
void SetHostRemotePeerFilterClock(CHostRemotePeerFilter::Clock clock);

// Dotted text of an IPv4 address.
std::string HostRemoteAddressText(const sockaddr_in& address);

class CHostRemoteTCPHostSocket : public CWinAPITCPHostSocket {
 public:
  CHostRemoteTCPHostSocket(const std::string& address, long long port, std::shared_ptr<CHostRemotePeerFilter> filter)
      : CWinAPITCPHostSocket(address, port), filter_(std::move(filter)) {}

  bool AdmitPeer(const sockaddr_in& peer) override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;
};

class CHostRemoteUDPSocket : public CWinAPIUDPSocket {
 public:
  CHostRemoteUDPSocket(const std::string& address, long long port, std::shared_ptr<CHostRemotePeerFilter> filter)
      : CWinAPIUDPSocket(address, port), filter_(std::move(filter)) {}

  bool AdmitPeer(const sockaddr_in& peer) override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;
};

class CHostRemoteTCPHostDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPHostSocketConfiguration, CWinAPITCPHostSocket, true> {
 public:
  CHostRemoteTCPHostDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed)
      : CWinAPISocketDeviceOf(configuration, parser),
        filter_(std::make_shared<CHostRemotePeerFilter>(std::move(allowed))) {}
  ~CHostRemoteTCPHostDevice() override { Close(); }
  CWinAPISocket* CreateSocket() override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;  // shared by every socket it makes
};

class CHostRemoteUDPDevice : public CWinAPISocketDeviceOf<CWinAPIUDPSocketConfiguration, CWinAPIUDPSocket, true> {
 public:
  CHostRemoteUDPDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed)
      : CWinAPISocketDeviceOf(configuration, parser),
        filter_(std::make_shared<CHostRemotePeerFilter>(std::move(allowed))) {}
  ~CHostRemoteUDPDevice() override { Close(); }
  CWinAPISocket* CreateSocket() override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;  // shared by every socket it makes
};
