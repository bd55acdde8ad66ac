#include "devices/device_winapi_socket_tcp.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

#include "devices/device.h"
#include "devices/device_serial_errors.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"
#include "platform/socket.h"

namespace {

// Waits for the stop event or the socket; 1 when the socket is ready.
int WaitForSocket(const platform::EventHandle& stop, int fd, short events) {
  return platform::WaitAny({platform::Waitable::ForHandle(stop), platform::Waitable::ForFd(fd, events)},
                           platform::kInfinite);
}

}  // namespace

CWinAPITCPSocket::CWinAPITCPSocket(const std::string& addressText, long long port) : port_(port) {
  const auto port16 = static_cast<std::uint16_t>(port >= 0 && port <= 65535 ? port : 0);
  remote_ = platform::MakeAddress(addressText, port16);
  local_ = remote_;
}

std::string CWinAPITCPClientSocket::GetTypeName() { return DeviceTexts::kTypeWinAPITCPClient; }
std::string CWinAPITCPHostSocket::GetTypeName() { return DeviceTexts::kTypeWinAPITCPHost; }

void CWinAPITCPSocket::Connect(const platform::EventHandle& stopEvent) {
  if (fd_ >= 0) return;
  CheckSocketPort(port_, false);
  int fd = -1;
  if (const int err = platform::CreateSocket(SOCK_STREAM, fd); err != 0) ThrowErrno<CSocketCreateError>(err);
  // Held from here on, also when the attempt fails: Close or the destructor closes it.
  fd_ = fd;
  readOverlapped_.Clear();
  writeOverlapped_.Clear();
  const int started = platform::StartConnect(fd, remote_);
  if (started == EINPROGRESS) {
    const int result = WaitForSocket(stopEvent, fd, POLLOUT);
    if (result == 0) ThrowErrno<CSocketConnectWaitAbortedError>(EINTR);
    if (result != 1) ThrowErrno<CSocketConnectWaitFailedError>(errno);
    int outcome = 0;
    if (const int err = platform::TakeSocketError(fd, outcome); err != 0) ThrowErrno<CSocketEnumEventsError>(err);
    if (outcome != 0) ThrowError<CSocketNetworkEventsError>(outcome);
  } else if (started != 0) {
    ThrowError<CSocketConnectError>(started);
  }
  platform::LocalAddressOf(fd, local_);
  closeEvent_.SelectClose(fd);
}

int CWinAPITCPSocket::OpenListener(const sockaddr_in& local) {
  int fd = -1;
  if (const int err = platform::CreateSocket(SOCK_STREAM, fd); err != 0) ThrowErrno<CSocketCreateError>(err);
  CSocketGuard listening(fd);
  // Lets the host listen again at once after it closed a connection itself (its old connection lingers in
  // TIME_WAIT); on this platform the option never lets two sockets listen at one port.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (const int err = platform::BindSocket(fd, local); err != 0) ThrowErrno<CSocketBindError>(err);
  if (const int err = platform::ListenSocket(fd, kTCPHostBacklog); err != 0) ThrowErrno<CSocketListenError>(err);
  return listening.Release();
}

bool CWinAPITCPSocket::IsRetriedAcceptError(int err) {
  // The listener is non-blocking: a readiness another taker used up, or a signal, is no failed accept.
  return err == EAGAIN || err == EINTR;
}

bool CWinAPITCPSocket::IsPassingAcceptError(int err) {
  // A peer that gave up before it was taken costs nothing: the next one is waited for.
  return err == ECONNABORTED || err == EAGAIN || err == EINTR || err == EPROTO;
}

void CWinAPITCPSocket::Accept(const platform::EventHandle& stopEvent) {
  if (fd_ >= 0) return;
  CheckSocketPort(port_, true);
  CSocketGuard listening(OpenListener(local_));
  const int fd = listening.Get();
  int accepted = -1;
  sockaddr_in peer{};
  try {
    WaitForPeer(stopEvent, fd, accepted, peer);
  } catch (...) {
    // The listening socket stays held after a failure: Close or the destructor closes it.
    fd_ = listening.Release();
    throw;
  }
  AdoptConnection(accepted, peer);
}

void CWinAPITCPSocket::WaitForPeer(const platform::EventHandle& stopEvent, int fd, int& accepted, sockaddr_in& peer) {
  for (;;) {
    if (WaitForSocket(stopEvent, fd, POLLIN) != 1) ThrowErrno<CSocketListenWaitFailedError>(EINTR);
    const short ready = platform::PollNow(fd, POLLIN);
    if (ready & (POLLERR | POLLHUP)) ThrowErrno<CSocketListenCloseError>(ECONNABORTED);
    if (!(ready & POLLIN)) ThrowErrno<CSocketListenNotAcceptedError>(EAGAIN);
    if (const int err = platform::AcceptSocket(fd, peer, accepted); err != 0) {
      if (IsRetriedAcceptError(err)) continue;
      ThrowErrno<CSocketAcceptError>(err);
    }
    remote_ = peer;
    if (AdmitPeer(remote_)) break;
    // Refused: closed before anything of it is read, and the same listening socket takes the next peer.
    platform::CloseSocket(accepted);
    accepted = -1;
  }
}

void CWinAPITCPSocket::AdoptConnection(int accepted, const sockaddr_in& peer) {
  CSocketGuard connection(accepted);
  if (fd_ >= 0) return;
  remote_ = peer;
  platform::LocalAddressOf(accepted, local_);
  closeEvent_.SelectClose(accepted);
  fd_ = connection.Release();
  readOverlapped_.Clear();
  writeOverlapped_.Clear();
}

void CWinAPITCPSocket::StartRead() {
  CheckSocket();
  readOverlapped_.SetPending(fd_, POLLIN);
}

bool CWinAPITCPSocket::GetReadResult(unsigned& count) {
  CheckSocket();
  if (!readOverlapped_.IsPending()) return CheckCompletion(readOverlapped_, count);
  ssize_t n;
  do {
    n = ::recv(fd_, readBuffer_.GetData(), CWinAPISocketBuffer::kSize, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN) return false;
    if (errno == ECONNRESET) ThrowReset<CReadOverlappedIOFailedError>(errno);
    ThrowError<CReadOverlappedIOFailedError>(errno);
  }
  // A receive of 0 bytes: the peer closed the connection in order, which the close event reports.
  if (n == 0) closeEvent_.Set();
  readOverlapped_.Clear();
  count = static_cast<unsigned>(n);
  return true;
}

bool CWinAPITCPSocket::IsClosedByPeer() {
  if (fd_ < 0 || !closeEvent_.IsValid()) ThrowError<CSocketInvalidError>();
  if (closeEvent_.IsSet()) {
    closeEvent_.Reset();
    return true;
  }
  if (!closeEvent_.IsSelected()) return false;
  const short ready = platform::PollNow(fd_, POLLRDHUP);
  if (!(ready & (POLLRDHUP | POLLHUP | POLLERR))) return false;
  // A reset is raised, not answered as a close: an orderly close tells nothing, and the bytes sent that the
  // peer may never have had would be lost without a word.
  if (ready & POLLERR) {
    int pending = 0;
    if (platform::TakeSocketError(fd_, pending) == 0 && (pending == ECONNRESET || pending == EPIPE))
      ThrowReset<CReadOverlappedIOFailedError>(pending);
  }
  unsigned waiting = 0;
  if (platform::BytesReadable(fd_, waiting) != 0 || waiting == 0) return true;
  // Data still waits in front of the close: answering closed now would drop the peer's last bytes, so they
  // are received first, and the last receive (0 bytes) reports the close.
  closeEvent_.Deselect();
  return false;
}

ssize_t CWinAPITCPSocket::SendOnce(const char* data, std::size_t length) {
  return ::send(fd_, data, length, MSG_DONTWAIT | MSG_NOSIGNAL);
}
