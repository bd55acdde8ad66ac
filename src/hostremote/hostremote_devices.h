#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/device_winapi_socket_devices.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"
#include "platform/event.h"
#include "platform/thread.h"

// The host remote service's TCP-host and UDP devices: the standard socket devices, whose peer must be on
// the service's list of allowed host addresses (an empty list lets every peer in). A peer that is not on it
// is closed (its datagram dropped) before anything of it is read, and the device goes on listening at once,
// so that a stranger who keeps trying costs an allowed host nothing. Refusals reach the service log as the
// device's texts, at most one line a second however fast they come; a device keeps one filter for all its
// sockets, so that the count of refusals a line stands for outlives the sessions of allowed hosts between
// them. Accepted peers are logged by the device's "remote ip info" line.
//
// With a list, the TCP host device keeps listening while it serves a host, so that strangers who connect
// then are refused and counted like the others instead of being turned away by the system unseen; a host
// on the list that connects then waits for the session before it to end and is served next, for at most the
// wait limit. Without a list
// every peer is let in and the device listens only between sessions, as the standard TCP host does. A
// stranger's datagram during a UDP session counts as a refusal too, rather than a note of its own.

// Decides on peers by the list and words the refusals.
class CHostRemotePeerFilter {
 public:
  using Clock = std::function<std::uint32_t()>;  // milliseconds, wrapping
  // Without a clock, the one SetHostRemotePeerFilterClock set, else the system's tick count.
  explicit CHostRemotePeerFilter(std::vector<std::string> allowed, Clock clock = {});
  // True for a peer on the list; for any other, false and maybe a line for the log (empty when the line of
  // an earlier refusal less than a second ago covers it). Any thread.
  bool Admit(const sockaddr_in& peer, std::string& note);
  bool HasList() const { return !allowed_.empty(); }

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

// A host that loses power or its cable mid-session never closes its connection: without these its session,
// and every host waiting behind it, would be held until the service is disabled. The system asks a silent
// peer after idleSeconds whether it is there, again every intervalSeconds, and ends the connection after
// probes asks unanswered (or when data sent stays unacknowledged that long): about a minute in all. A host
// that is there answers the asks itself, so an idle one keeps its session.
struct HostRemoteKeepAlive {
  int idleSeconds = 30;
  int intervalSeconds = 10;
  int probes = 3;
};
// The times of the connections taken from now on (tests shorten them).
void SetHostRemoteKeepAlive(const HostRemoteKeepAlive& times);
HostRemoteKeepAlive GetHostRemoteKeepAlive();
// Sets them on a connected TCP socket.
void KeepHostRemotePeerAlive(int fd);

// How long an allowed host waits behind the session being served before it is closed unanswered: longer than
// a vanished peer takes to be found, so that a host behind one is served. Tests shorten it.
inline constexpr std::uint32_t kDefaultHostRemoteWaitLimitMs = 90000;
void SetHostRemoteWaitLimitMs(std::uint32_t ms);
std::uint32_t GetHostRemoteWaitLimitMs();

// The listening socket of a TCP host device with a list, from the first session it opens until the device
// closes. Its thread takes every connection: a stranger's is closed unread and counted by the filter (its
// line goes to the note sink); one the filter admits waits, unread, until a session takes it, at most the wait
// limit. At most kMaxWaiting wait; an allowed host beyond them is closed unread, so that the thread goes on
// taking (and counting) strangers whatever waits.
class CHostRemoteTCPListener {
 public:
  using NoteSink = std::function<void(const std::string&)>;
  static constexpr std::size_t kMaxWaiting = 8;

  CHostRemoteTCPListener(std::shared_ptr<CHostRemotePeerFilter> filter, NoteSink sink)
      : filter_(std::move(filter)), sink_(std::move(sink)) {}
  ~CHostRemoteTCPListener() { Stop(); }
  CHostRemoteTCPListener(const CHostRemoteTCPListener&) = delete;
  CHostRemoteTCPListener& operator=(const CHostRemoteTCPListener&) = delete;

  // Listens at local unless it already does there; raises as the TCP host socket's Accept does.
  void Listen(const sockaddr_in& local);
  // The oldest waiting connection whose peer is still there (the caller owns it from now on) and its peer;
  // waits for one until stopEvent is set. Raises when the wait ends without one, and when the listening
  // socket failed (it is closed then: the next Listen opens a new one).
  int Take(const platform::EventHandle& stopEvent, sockaddr_in& peer);
  // Stops the thread, then closes the listening socket and every connection still waiting. Not during a Take.
  void Stop();

 private:
  struct Waiting {
    int fd;
    sockaddr_in peer;
    std::uint32_t since;  // tick count at its accept
  };
  enum class Failure { None, Wait, Closed, NotAccepted, Accept };
  void Run();
  void Fail(Failure failure, int err);
  // Closes the waiting connections whose peer went away; under lock_.
  void DropGoneLocked();
  // Closes the waiting connections that waited out the limit; under lock_. How long until the next one
  // does (kInfinite with none).
  std::uint32_t DropExpiredLocked();

  std::shared_ptr<CHostRemotePeerFilter> filter_;
  NoteSink sink_;
  int fd_ = -1;  // set before the thread starts, closed after it ended
  sockaddr_in local_{};
  platform::Thread thread_;
  platform::Event stop_{platform::EventMode::ManualReset};
  platform::Event ready_{platform::EventMode::ManualReset};  // a connection waits, or the thread failed
  std::mutex lock_;
  std::deque<Waiting> waiting_;
  Failure failure_ = Failure::None;
  int failureErr_ = 0;
};

// With a listener, a session takes its peer from it; without one it listens itself, as the standard socket.
class CHostRemoteTCPHostSocket : public CWinAPITCPHostSocket {
 public:
  CHostRemoteTCPHostSocket(const std::string& address, long long port, std::shared_ptr<CHostRemotePeerFilter> filter,
                           std::shared_ptr<CHostRemoteTCPListener> listener = {});

  void Open(const platform::EventHandle& stopEvent) override;
  bool AdmitPeer(const sockaddr_in& peer) override;

 private:
  long long port_;
  sockaddr_in listenAt_{};
  std::shared_ptr<CHostRemotePeerFilter> filter_;
  std::shared_ptr<CHostRemoteTCPListener> listener_;
};

// A host the service connected to that vanishes is found as a host that connected to it is.
class CHostRemoteTCPClientSocket : public CWinAPITCPClientSocket {
 public:
  using CWinAPITCPClientSocket::CWinAPITCPClientSocket;
  void Open(const platform::EventHandle& stopEvent) override;
};

class CHostRemoteUDPSocket : public CWinAPIUDPSocket {
 public:
  CHostRemoteUDPSocket(const std::string& address, long long port, std::shared_ptr<CHostRemotePeerFilter> filter)
      : CWinAPIUDPSocket(address, port), filter_(std::move(filter)) {}

  bool AdmitPeer(const sockaddr_in& peer) override;

 protected:
  void NoteNotThePeer(const sockaddr_in& source) override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;
};

class CHostRemoteTCPHostDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPHostSocketConfiguration, CWinAPITCPHostSocket> {
 public:
  CHostRemoteTCPHostDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed);
  ~CHostRemoteTCPHostDevice() override { Close(); }
  // Also closes the listener (and the connections waiting in it) once the worker has stopped.
  void Close() override;
  CWinAPISocket* CreateSocket() override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;  // shared by every socket it makes
  std::shared_ptr<CHostRemoteTCPListener> listener_;  // with a list only; shared by every socket it makes
};

class CHostRemoteTCPClientDevice
    : public CWinAPISocketDeviceOf<CWinAPITCPClientSocketConfiguration, CHostRemoteTCPClientSocket> {
 public:
  using CWinAPISocketDeviceOf::CWinAPISocketDeviceOf;
  ~CHostRemoteTCPClientDevice() override { Close(); }
};

class CHostRemoteUDPDevice : public CWinAPISocketDeviceOf<CWinAPIUDPSocketConfiguration, CWinAPIUDPSocket> {
 public:
  CHostRemoteUDPDevice(const CSocketConfiguration& configuration, CParser* parser, std::vector<std::string> allowed)
      : CWinAPISocketDeviceOf(configuration, parser),
        filter_(std::make_shared<CHostRemotePeerFilter>(std::move(allowed))) {}
  ~CHostRemoteUDPDevice() override { Close(); }
  CWinAPISocket* CreateSocket() override;

 private:
  std::shared_ptr<CHostRemotePeerFilter> filter_;  // shared by every socket it makes
};
