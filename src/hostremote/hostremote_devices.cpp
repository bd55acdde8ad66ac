/*
 * Decides which computers may reach the service over TCP or UDP, and holds TCP connections until a
 * session can serve them. A device shares one peer filter with the sockets it creates. When that
 * filter has a list, the TCP host device also owns a listener, whose thread accepts connections,
 * asks the filter and queues the admitted ones for the socket's Open to take. Without a list the
 * socket opens through its base class. The keep-alive times, the wait limit and the filter clock
 * are shared by the whole program.
 */
#include "hostremote/hostremote_devices.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "devices/device_socket_configuration.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"
#include "platform/async_io.h"
#include "platform/clock.h"
#include "platform/socket.h"

std::string HostRemoteAddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

namespace {
std::mutex g_peerFilterClockLock;
CHostRemotePeerFilter::Clock g_peerFilterClock;
// Guards the times as a set, so that nobody reads the idle time of one setting with the probe
// count of another.
std::mutex g_keepAliveLock;
HostRemoteKeepAlive g_keepAlive;
std::atomic<std::uint32_t> g_waitLimitMs{kDefaultHostRemoteWaitLimitMs};
}  // namespace

void SetHostRemoteKeepAlive(const HostRemoteKeepAlive& times) {
  std::lock_guard<std::mutex> guard(g_keepAliveLock);
  g_keepAlive = times;
}

HostRemoteKeepAlive GetHostRemoteKeepAlive() {
  std::lock_guard<std::mutex> guard(g_keepAliveLock);
  return g_keepAlive;
}

void KeepHostRemotePeerAlive(int fd) {
  if (fd < 0) return;
  // One copy serves all the options, so the timeout worked out below agrees with the keep-alive
  // times even if they are changed meanwhile.
  const HostRemoteKeepAlive times = GetHostRemoteKeepAlive();
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &times.idleSeconds, sizeof times.idleSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &times.intervalSeconds, sizeof times.intervalSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &times.probes, sizeof times.probes);
  // A reply sent to a vanished host is retransmitted instead of asked after, for a quarter of an hour by the
  // system's default: it is given up as soon as the asks would have been.
  const unsigned userTimeoutMs =
      static_cast<unsigned>(times.idleSeconds + times.intervalSeconds * times.probes) * 1000u;
  // With 10 seconds idle, an interval of 5 and 3 probes this is (10 + 5 * 3) * 1000 = 25000 ms.
  setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

// The limit is read afresh at each expiry check, so a change also reaches connections that are
// already waiting.
void SetHostRemoteWaitLimitMs(std::uint32_t ms) { g_waitLimitMs.store(ms); }
std::uint32_t GetHostRemoteWaitLimitMs() { return g_waitLimitMs.load(); }

// Reaches only filters made afterwards without a clock of their own, because the constructor
// copies it.
void SetHostRemotePeerFilterClock(CHostRemotePeerFilter::Clock clock) {
  std::lock_guard<std::mutex> guard(g_peerFilterClockLock);
  g_peerFilterClock = std::move(clock);
}

CHostRemotePeerFilter::CHostRemotePeerFilter(std::vector<std::string> allowed, Clock clock)
    : allowed_(std::move(allowed)), clock_(std::move(clock)) {
  if (clock_) return;
  std::lock_guard<std::mutex> guard(g_peerFilterClockLock);
  clock_ = g_peerFilterClock ? g_peerFilterClock : Clock([] { return platform::GetTickCount(); });
}

// A refusal leaves the note empty when its line is held back, so callers must go by the result and
// not by the note.
bool CHostRemotePeerFilter::Admit(const sockaddr_in& peer, std::string& note) {
  note.clear();
  const std::string address = HostRemoteAddressText(peer);
  if (allowed_.empty() || std::find(allowed_.begin(), allowed_.end(), address) != allowed_.end()) return true;
  std::lock_guard<std::mutex> guard(lock_);
  // A stranger reconnecting in a loop would otherwise write a line per try and fill the disk with the log as
  // fast as it can connect: one line a second, with the number of refusals it stands for. An allowed host's
  // lines are never held back by it.
  constexpr std::uint32_t kRefusalLinePeriodMs = 1000;
  ++unlogged_;
  const std::uint32_t now = clock_();
  // Refusals at 0, 300, 700 and 1200 ms give a line at 0 and one at 1200 that tells of 3 refusals.
  // The flag lets the very first refusal through, whatever the clock shows.
  if (logged_ && now - loggedAt_ < kRefusalLinePeriodMs) return false;
  note = "host remote -> refused host ip address: " + address;
  if (unlogged_ > 1) note += " (" + std::to_string(unlogged_) + " refusals since the last line)";
  logged_ = true;
  loggedAt_ = now;
  unlogged_ = 0;
  return false;
}

namespace {

// Whether the peer of a connection not yet served has gone: reset, or closed with nothing sent before.
bool HostRemotePeerHasGone(int fd) {
  // poll reports errors and hang-ups unasked, so the peer's half close is the one event to
  // request.
  const short ready = platform::PollNow(fd, POLLRDHUP);
  if (ready & (POLLERR | POLLHUP | POLLNVAL)) return true;
  if (!(ready & POLLRDHUP)) return false;
  unsigned waiting = 0;
  // A peer that closed after sending still counts as present while its bytes wait, since they can
  // still be read and served.
  return platform::BytesReadable(fd, waiting) != 0 || waiting == 0;
}

bool HostRemoteSameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

void CHostRemoteTCPListener::Listen(const sockaddr_in& local) {
  // The same address and port keep the running thread and its queue, so hosts that connected
  // between two sockets are not lost. After a failure Take has called Stop, fd_ is -1, and
  // listening starts anew.
  if (fd_ >= 0 && HostRemoteSameAddress(local, local_)) return;
  Stop();
  fd_ = CWinAPITCPSocket::OpenListener(local);
  local_ = local;
  // Cleared before the thread starts: a stop left set from the last Stop would end it at once.
  stop_.Reset();
  ready_.Reset();
  if (thread_.Start([this] { Run(); })) return;
  // Without the thread nobody would collect connections from the open port; closing it and setting
  // -1 lets the next Listen try again.
  platform::CloseSocket(fd_);
  fd_ = -1;
  ThrowErrno<CSocketListenError>(EAGAIN);
}

// Waits for a host to serve and hands over its descriptor, which the caller then owns.
int CHostRemoteTCPListener::Take(const platform::EventHandle& stopEvent, sockaddr_in& peer) {
  for (;;) {
    const int result =
        platform::WaitAny({platform::Waitable::ForHandle(stopEvent), platform::Waitable::ForEvent(ready_)},
                          platform::kInfinite);
    // Index 1 is ready_. The stop event, index 0, and a failed wait both leave by this exception.
    if (result != 1) ThrowErrno<CSocketListenWaitFailedError>(EINTR);
    Waiting next{-1, {}, 0};
    Failure failure = Failure::None;
    int err = 0;
    {
      std::lock_guard<std::mutex> guard(lock_);
      DropExpiredLocked();
      if (!waiting_.empty()) {
        next = waiting_.front();
        waiting_.pop_front();
      }
      failure = failure_;
      err = failureErr_;
      // Hosts already queued are served before a failure is raised: ready_ stays set while either
      // is left, so later calls empty the queue and then reach the failure.
      if (waiting_.empty() && failure == Failure::None) ready_.Reset();
    }
    if (next.fd >= 0) {
      // A host that gave up while it waited is not served: there is nobody to answer.
      if (HostRemotePeerHasGone(next.fd)) {
        platform::CloseSocket(next.fd);
        continue;
      }
      peer = next.peer;
      return next.fd;
    }
    // The waiting host expired before it was taken, so there is nothing to serve or report yet.
    if (failure == Failure::None) continue;
    // Stop clears the stored failure, so the switch works on the copies taken under the lock.
    Stop();
    switch (failure) {
      case Failure::Closed:
        ThrowErrno<CSocketListenCloseError>(err);
      case Failure::NotAccepted:
        ThrowErrno<CSocketListenNotAcceptedError>(err);
      case Failure::Accept:
        ThrowErrno<CSocketAcceptError>(err);
      default:
        ThrowErrno<CSocketListenWaitFailedError>(err);
    }
  }
}

void CHostRemoteTCPListener::Stop() {
  if (thread_.IsHeld()) {
    stop_.Set();
    // Joined before the descriptor is closed, since the thread polls it, and before the lock is
    // taken, since the thread takes that lock too and the join would never end.
    thread_.Join();
  }
  platform::CloseSocket(fd_);
  fd_ = -1;
  std::lock_guard<std::mutex> guard(lock_);
  for (const Waiting& waiting : waiting_) platform::CloseSocket(waiting.fd);
  waiting_.clear();
  failure_ = Failure::None;
  failureErr_ = 0;
}

// Called by the listener thread as it ends; ready_ wakes Take, which raises the failure on its
// caller's thread.
void CHostRemoteTCPListener::Fail(Failure failure, int err) {
  std::lock_guard<std::mutex> guard(lock_);
  failure_ = failure;
  failureErr_ = err;
  ready_.Set();
}

void CHostRemoteTCPListener::DropGoneLocked() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (HostRemotePeerHasGone(it->fd)) {
      platform::CloseSocket(it->fd);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
}

// Needs lock_ held. Returns the time to the next expiry: with a limit of 5000 ms and waits of 2000
// and 4500 it gives 500, and with an empty queue kInfinite.
std::uint32_t CHostRemoteTCPListener::DropExpiredLocked() {
  const std::uint32_t limit = GetHostRemoteWaitLimitMs();
  const std::uint32_t now = platform::GetTickCount();
  std::uint32_t next = platform::kInfinite;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms.
    const std::uint32_t waited = now - it->since;
    if (waited >= limit) {
      platform::CloseSocket(it->fd);
      it = waiting_.erase(it);
      continue;
    }
    next = std::min(next, limit - waited);
    ++it;
  }
  return next;
}

void CHostRemoteTCPListener::Run() {
  for (;;) {
    std::uint32_t untilExpiry = platform::kInfinite;
    {
      std::lock_guard<std::mutex> guard(lock_);
      untilExpiry = DropExpiredLocked();
    }
    const int result =
        platform::WaitAny({platform::Waitable::ForEvent(stop_), platform::Waitable::ForFd(fd_, POLLIN)}, untilExpiry);
    if (result == 0) return;
    // A waiting connection has reached its limit; the next turn of the loop drops it.
    if (result == platform::kWaitTimeout) continue;
    if (result != 1) return Fail(Failure::Wait, errno);
    const short ready = platform::PollNow(fd_, POLLIN);
    if (ready & (POLLERR | POLLHUP)) return Fail(Failure::Closed, ECONNABORTED);
    if (!(ready & POLLIN)) return Fail(Failure::NotAccepted, EAGAIN);
    sockaddr_in peer{};
    int accepted = -1;
    if (const int err = platform::AcceptSocket(fd_, peer, accepted); err != 0) {
      if (CWinAPITCPSocket::IsPassingAcceptError(err)) continue;
      return Fail(Failure::Accept, err);
    }
    std::string note;
    if (filter_->Admit(peer, note)) {
      // Never closed here while there is room, however it came: a host that reconnects before its old session
      // has ended is served as soon as that one has. A waiting host that vanishes is found as a served one is.
      KeepHostRemotePeerAlive(accepted);
      std::lock_guard<std::mutex> guard(lock_);
      // Only a full queue is searched for hosts that have gone; if that frees no place, the
      // newcomer is closed.
      if (waiting_.size() >= kMaxWaiting) DropGoneLocked();
      if (waiting_.size() >= kMaxWaiting) {
        platform::CloseSocket(accepted);
        continue;
      }
      waiting_.push_back({accepted, peer, platform::GetTickCount()});
      ready_.Set();
      continue;
    }
    // Counted before it is closed, so that a stranger who sees its close finds its refusal told.
    if (!note.empty() && sink_) sink_(note);
    platform::CloseSocket(accepted);
  }
}

CHostRemoteTCPHostSocket::CHostRemoteTCPHostSocket(const std::string& address, long long port,
                                                   std::shared_ptr<CHostRemotePeerFilter> filter,
                                                   std::shared_ptr<CHostRemoteTCPListener> listener)
    : CWinAPITCPHostSocket(address, port),
      port_(port),
      listenAt_(platform::MakeAddress(address, static_cast<std::uint16_t>(port >= 0 && port <= 65535 ? port : 0))),
      filter_(std::move(filter)),
      listener_(std::move(listener)) {}

void CHostRemoteTCPHostSocket::Open(const platform::EventHandle& stopEvent) {
  if (GetSocket() >= 0) return;
  if (!listener_) {
    CWinAPITCPHostSocket::Open(stopEvent);
    KeepHostRemotePeerAlive(GetSocket());
    return;
  }
  // The constructor put 0 into listenAt_ for a port outside 0 to 65535, so the number as given is
  // checked before listening.
  CheckSocketPort(port_, true);
  listener_->Listen(listenAt_);
  sockaddr_in peer{};
  const int accepted = listener_->Take(stopEvent, peer);
  // The listener thread set these options on accepting; setting them again applies times changed
  // while the host waited.
  KeepHostRemotePeerAlive(accepted);
  AdoptConnection(accepted, peer);
}

void CHostRemoteTCPClientSocket::Open(const platform::EventHandle& stopEvent) {
  if (GetSocket() >= 0) return;
  Connect(stopEvent);
  KeepHostRemotePeerAlive(GetSocket());
}

bool CHostRemoteTCPHostSocket::AdmitPeer(const sockaddr_in& peer) {
  std::string note;
  const bool admitted = filter_->Admit(peer, note);
  if (!note.empty()) AddNote(note);
  return admitted;
}

bool CHostRemoteUDPSocket::AdmitPeer(const sockaddr_in& peer) {
  std::string note;
  const bool admitted = filter_->Admit(peer, note);
  if (!note.empty()) AddNote(note);
  return admitted;
}

void CHostRemoteUDPSocket::NoteNotThePeer(const sockaddr_in& source) {
  // A stranger's datagram during a session is a refusal like one before it: counted, told at the line rate.
  std::string note;
  // An allowed host that is not the current peer is no refusal, so the base class deals with it.
  if (filter_->Admit(source, note)) return CWinAPIUDPSocket::NoteNotThePeer(source);
  if (!note.empty()) AddNote(note);
}

CHostRemoteTCPHostDevice::CHostRemoteTCPHostDevice(const CSocketConfiguration& configuration, CParser* parser,
                                                   std::vector<std::string> allowed)
    : CWinAPISocketDeviceOf(configuration, parser),
      filter_(std::make_shared<CHostRemotePeerFilter>(std::move(allowed))) {
  // The listener's thread calls this lambda, which holds the device's address, so the thread must
  // end before the device does.
  if (filter_->HasList())
    listener_ = std::make_shared<CHostRemoteTCPListener>(filter_, [this](const std::string& note) { QueueText(note); });
}

void CHostRemoteTCPHostDevice::Close() {
  CWinAPISocketDeviceOf::Close();
  // The listener outlives the single sockets, so it is this close that frees the port and
  // disconnects hosts still waiting.
  if (listener_) listener_->Stop();
}

CWinAPISocket* CHostRemoteTCPHostDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  // Each new socket gets the same filter and listener, so the refusal count and the queue carry
  // over when the link reopens.
  return new CHostRemoteTCPHostSocket(settings->GetIPAddressText(), settings->GetPort(), filter_, listener_);
}

CWinAPISocket* CHostRemoteUDPDevice::CreateSocket() {
  CSocketConfiguration* settings = GetSocketConfiguration();
  return new CHostRemoteUDPSocket(settings->GetIPAddressText(), settings->GetPort(), filter_);
}
