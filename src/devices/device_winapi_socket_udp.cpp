#include "devices/device_winapi_socket_udp.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

#include "devices/device.h"
#include "devices/device_serial_errors.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"
#include "platform/socket.h"

namespace {
sockaddr_in NoAddress() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = platform::kAddressNone;
  return address;
}
}  // namespace

CWinAPIUDPSocket::CWinAPIUDPSocket(const std::string& addressText, long long port)
    : port_(port), sender_(NoAddress()), peer_(NoAddress()) {
  bound_ = platform::MakeAddress(addressText, static_cast<std::uint16_t>(port >= 0 && port <= 65535 ? port : 0));
}

std::string CWinAPIUDPSocket::GetTypeName() { return DeviceTexts::kTypeWinAPIUDP; }

void CWinAPIUDPSocket::Open(const platform::EventHandle& stopEvent) {
  if (fd_ >= 0) return;
  CheckSocketPort(port_, true);
  int fd = -1;
  if (const int err = platform::CreateSocket(SOCK_DGRAM, fd); err != 0) ThrowErrno<CSocketCreateError>(err);
  CSocketGuard guard(fd);
  fd_ = fd;  // ReceiveOne reads through fd_
  try {
    // 255.255.255.255 stands for no address (a closed socket's, or a text that was none); the system would
    // bind a datagram socket to it and wait for broadcasts that were never asked for.
    if (bound_.sin_addr.s_addr == platform::kAddressNone) ThrowErrno<CSocketBindError>(EADDRNOTAVAIL);
    if (const int err = platform::BindSocket(fd, bound_); err != 0) ThrowErrno<CSocketBindError>(err);
    for (;;) {
      const int result = platform::WaitAny(
          {platform::Waitable::ForHandle(stopEvent), platform::Waitable::ForFd(fd, POLLIN)}, platform::kInfinite);
      if (result == 0) ThrowErrno<CSocketConnectWaitAbortedError>(EINTR);
      if (result != 1) ThrowErrno<CSocketConnectWaitFailedError>(errno);
      unsigned count = 0;
      if (ReceiveOne(peer_, count, false) != Datagram::Taken) continue;
      // A refused sender's datagram is dropped unread and the socket waits for the next one at once.
      if (!AdmitPeer(peer_)) continue;
      readOverlapped_.SetCompleted(count);
      break;
    }
  } catch (...) {
    // The bound socket stays held, with no peer to send to, until Close.
    fd_ = guard.Release();
    peer_ = NoAddress();
    throw;
  }
  sender_.sin_addr = peer_.sin_addr;
  // A datagram socket has no close to report: its close event is never selected (an error queued on the
  // socket shows as readiness and is taken by the next receive).
  fd_ = guard.Release();
}

int CWinAPIUDPSocket::Close() {
  const int result = CWinAPISocketCommon::Close();
  if (result != -1) {
    bound_.sin_addr.s_addr = platform::kAddressNone;
    sender_.sin_addr.s_addr = platform::kAddressNone;
    peer_.sin_addr.s_addr = platform::kAddressNone;
  }
  return result;
}

CWinAPIUDPSocket::Datagram CWinAPIUDPSocket::ReceiveOne(sockaddr_in& from, unsigned& count, bool fromPeerOnly) {
  socklen_t length = sizeof from;
  sockaddr_in source{};
  ssize_t n;
  do {
    n = ::recvfrom(fd_, readBuffer_.GetData(), CWinAPISocketBuffer::kSize, MSG_DONTWAIT | MSG_TRUNC,
                   reinterpret_cast<sockaddr*>(&source), &length);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    // An earlier send to a port where nobody listens comes back as a refusal: not a fault of the receive.
    if (errno == EAGAIN || errno == ECONNREFUSED) return Datagram::None;
    ThrowError<CReadOverlappedIOFailedError>(errno);
  }
  if (static_cast<std::size_t>(n) > CWinAPISocketBuffer::kSize) {
    // Dropped, not raised: raised, one oversized datagram from anybody would end the peer's session. The note
    // is the only trace of the lost bytes.
    AddNote("datagram of " + std::to_string(n) + " bytes dropped (more than " +
            std::to_string(CWinAPISocketBuffer::kSize) + ") from " + FormatSocketAddress(source));
    return Datagram::Dropped;
  }
  if (fromPeerOnly && source.sin_addr.s_addr != peer_.sin_addr.s_addr) {
    NoteNotThePeer(source);
    return Datagram::Dropped;
  }
  from = source;
  count = static_cast<unsigned>(n);
  return Datagram::Taken;
}

void CWinAPIUDPSocket::NoteNotThePeer(const sockaddr_in&) {}

void CWinAPIUDPSocket::StartRead() {
  CheckSocket();
  readOverlapped_.SetPending(fd_, POLLIN);
}

bool CWinAPIUDPSocket::GetReadResult(unsigned& count) {
  CheckSocket();
  if (!readOverlapped_.IsPending()) return CheckCompletion(readOverlapped_, count);
  unsigned received = 0;
  // A dropped datagram leaves the receive posted: the engine posts again only after a delivered datagram, so
  // without it one stranger's datagram would leave the link deaf to its peer.
  if (ReceiveOne(sender_, received, true) != Datagram::Taken) return false;
  readOverlapped_.Clear();
  count = received;
  return true;
}

bool CWinAPIUDPSocket::IsClosedByPeer() {
  if (fd_ < 0 || !closeEvent_.IsValid()) ThrowError<CSocketInvalidError>();
  return false;
}

void CWinAPIUDPSocket::BeforeSend() {
  if (peer_.sin_addr.s_addr == platform::kAddressNone) ThrowErrno<CSocketInvalidWriteAddressError>(EDESTADDRREQ);
}

ssize_t CWinAPIUDPSocket::SendOnce(const char* data, std::size_t length) {
  return ::sendto(fd_, data, length, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer_),
                  sizeof peer_);
}
