#include "acquisition/zr40_ethernet_transport.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "acquisition/zr40_timing.h"
#include "devices/comm_serial_errors.h"
#include "devices/device_serial_errors.h"
#include "devices/device_winapi.h"
#include "devices/device_winapi_socket_errors.h"
#include "foundation/error.h"
#include "platform/clock.h"
#include "platform/socket.h"

namespace {

// Closes a descriptor that has not been handed on.
class CDescriptorGuard {
 public:
  explicit CDescriptorGuard(int fd) : fd_(fd) {}
  ~CDescriptorGuard() { platform::CloseSocket(fd_); }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Failures of a connection attempt after which a later attempt may succeed.
bool IsRetryableConnectError(int err) {
  switch (err) {
    case ECONNREFUSED:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case EHOSTDOWN:
      return true;
    default:
      return false;
  }
}

// Milliseconds left until deadline (tick count), 0 when it has passed.
std::uint32_t Remaining(std::uint32_t start, std::uint32_t total) {
  const std::uint32_t elapsed = platform::GetTickCount() - start;
  return elapsed >= total ? 0 : total - elapsed;
}

}  // namespace

CZR40EthernetTransport::CZR40EthernetTransport() = default;

CZR40EthernetTransport::~CZR40EthernetTransport() { Close(); }

std::string CZR40EthernetTransport::GetIPAddress() const {
  std::lock_guard<std::mutex> guard(addressLock_);
  return address_;
}

void CZR40EthernetTransport::SetIPAddress(std::string address) {
  std::lock_guard<std::mutex> guard(addressLock_);
  address_ = std::move(address);
}

void CZR40EthernetTransport::Open() {
  if (fd_ >= 0) return;
  const sockaddr_in remote = platform::MakeAddress(GetIPAddress(), port_.load());
  int fd = -1;
  if (const int err = platform::CreateSocket(SOCK_STREAM, fd); err != 0) {
    errno = err;
    ThrowError<CSocketCreateError>();
  }
  CDescriptorGuard guard(fd);
  const int started = platform::StartConnect(fd, remote);
  if (started == EINPROGRESS) {
    const int ready = platform::WaitAny(
        {platform::Waitable::ForEvent(cancel_), platform::Waitable::ForFd(fd, POLLOUT)}, platform::kInfinite);
    if (ready == 0) ThrowErrno<CSocketConnectWaitAbortedError>(EINTR);
    if (ready != 1) ThrowErrno<CSocketConnectWaitFailedError>(errno);
    int outcome = 0;
    if (const int err = platform::TakeSocketError(fd, outcome); err != 0) ThrowErrno<CSocketEnumEventsError>(err);
    if (outcome != 0) ThrowError<CSocketNetworkEventsError>(outcome);
  } else if (started != 0) {
    if (IsRetryableConnectError(started)) ThrowError<CSocketNetworkEventsError>(started);
    ThrowError<CSocketConnectError>(started);
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  fd_ = guard.Release();
  reconnectPending_ = false;
}

void CZR40EthernetTransport::Close() {
  if (fd_ < 0) return;
  cancel_.Reset();
  DropConnection();
}

void CZR40EthernetTransport::DropConnection() {
  if (fd_ < 0) return;
  platform::CloseSocket(fd_);
  fd_ = -1;
}

void CZR40EthernetTransport::CheckOpen() const {
  if (fd_ < 0) ThrowError<CNotOpenedError>();
}

std::uint32_t CZR40EthernetTransport::ReadAvailable(std::uint8_t* buffer, std::uint32_t maximum) {
  CheckOpen();
  unsigned waiting = 0;
  if (const int err = platform::BytesReadable(fd_, waiting); err != 0) ThrowError<CCheckRXBufferFailedError>(err);
  if (waiting == 0 || maximum == 0) return 0;
  const ssize_t got = ::recv(fd_, buffer, waiting < maximum ? waiting : maximum, MSG_DONTWAIT);
  if (got < 0) {
    const int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK) return 0;
    ThrowErrno<CRecvFailedError>(err);
  }
  return static_cast<std::uint32_t>(got);
}

std::uint32_t CZR40EthernetTransport::Read(std::uint8_t* buffer, std::uint32_t maximum, std::uint32_t timeoutMs) {
  CheckOpen();
  const std::uint32_t total = ZR40Timing::Timeout(timeoutMs);
  const std::uint32_t start = platform::GetTickCount();
  std::uint32_t got = 0;
  bool waited = false;  // a receive failing after a wait is the completion of a receive that had begun
  while (got < maximum) {
    const ssize_t n = ::recv(fd_, buffer + got, maximum - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::uint32_t>(n);
      continue;
    }
    if (n == 0) {
      // The unit closed the connection: what came before the close is still its reply.
      DropConnection();
      if (got > 0) return got;
      ThrowError<CRemoteSocketClosedError>();
    }
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EAGAIN && err != EWOULDBLOCK) {
      DropConnection();
      if (waited) ThrowError<CReadOverlappedIOFailedError>(err);
      ThrowError<CWSARecvFailedError>(err);
    }
    const std::uint32_t left = Remaining(start, total);
    if (left == 0) break;
    const int ready =
        platform::WaitAny({platform::Waitable::ForEvent(cancel_), platform::Waitable::ForFd(fd_, POLLIN)}, left);
    if (ready == 0) ThrowError<CLocalSocketClosedError>();
    if (ready == platform::kWaitTimeout) break;
    if (ready != 1) ThrowErrno<CReadSocketWaitFailedError>(errno);
    waited = true;
  }
  if (got == 0 && maximum > 0) ThrowError<CReadSocketWaitTimeoutError>();
  return got;
}

std::uint32_t CZR40EthernetTransport::Write(const std::uint8_t* buffer, std::uint32_t length, std::uint32_t) {
  CheckOpen();
  const std::uint32_t total = ZR40Timing::Timeout(kWriteWaitMs);
  const std::uint32_t start = platform::GetTickCount();
  std::uint32_t sent = 0;
  bool waited = false;
  while (sent < length) {
    const ssize_t n = ::send(fd_, buffer + sent, length - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::uint32_t>(n);
      continue;
    }
    const int err = n < 0 ? errno : EAGAIN;
    if (err == EINTR) continue;
    if (err != EAGAIN && err != EWOULDBLOCK) {
      // A send that failed once it could go on is recoverable: the exchange's retry goes out on a new
      // connection (TransactOnce resynchronizes on a recoverable failure).
      if (waited) ThrowError<CWriteOverlappedIOFailedError>();
      DropConnection();
      ThrowError<CWSASendFailedError>(err);
    }
    const std::uint32_t left = Remaining(start, total);
    if (left == 0) ThrowError<CWriteSocketWaitTimeoutError>();
    const int ready =
        platform::WaitAny({platform::Waitable::ForEvent(cancel_), platform::Waitable::ForFd(fd_, POLLOUT)}, left);
    if (ready == 0) ThrowError<CLocalSocketClosedError>();
    if (ready == platform::kWaitTimeout) ThrowError<CWriteSocketWaitTimeoutError>();
    if (ready != 1) ThrowErrno<CWriteSocketWaitFailedError>(errno);
    waited = true;
  }
  return sent;
}

void CZR40EthernetTransport::ClearReadBuffer() {
  CheckOpen();
  std::uint8_t scratch[kClearChunk];
  // Bounded: a peer that sends without pause would hold the controller thread here for ever (this loop
  // waits on no cancel), and the Stop that joins it would hang the GUI thread.
  for (int round = 0; round < 1024; ++round) {
    unsigned waiting = 0;
    if (const int err = platform::BytesReadable(fd_, waiting); err != 0)
      ThrowError<CCheckRXBufferFailedError>(err);
    if (waiting == 0) return;
    const ssize_t n = ::recv(fd_, scratch, waiting < kClearChunk ? waiting : kClearChunk, MSG_DONTWAIT);
    if (n <= 0) {
      const int err = n < 0 ? errno : ECONNRESET;
      if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR) continue;
      ThrowErrno<CClearReadBufferRecvFailedError>(err);
    }
  }
}

void CZR40EthernetTransport::Resynchronize() {
  CountAbandonedReply();
  DropConnection();
  reconnectPending_ = true;
  Open();
}

std::uint32_t CZR40EthernetTransport::TransactOnce(const std::uint8_t* command, std::uint32_t& writeCount,
                                                   std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                                   std::uint32_t& readCount, std::uint32_t readTimeoutMs) {
  const std::uint32_t asked = readCount;
  // A new connection that could not be made after a dropped one is tried again by the next command.
  if (reconnectPending_) Open();
  try {
    ExchangeOnce(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
  } catch (const std::shared_ptr<CNonFatalError>&) {
    if (IsOpen()) Resynchronize();
    throw;
  }
  if (readCount < asked && IsOpen()) {
    // Cut off at the time-out: the rest may still come. The short reply is the caller's to judge; a new
    // connection that cannot be made leaves the transport closed for the controller to open again.
    try {
      Resynchronize();
    } catch (const std::shared_ptr<CNonFatalError>&) {
    } catch (const std::shared_ptr<CError>&) {
    }
  }
  return readCount;
}

std::uint32_t CZR40EthernetTransport::Transact(const std::uint8_t* command, std::uint32_t& writeCount,
                                               std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                               std::uint32_t& readCount, std::uint32_t readTimeoutMs) {
  return ExchangeRepeatingOnce(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
}
