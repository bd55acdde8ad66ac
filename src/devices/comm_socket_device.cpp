#include "devices/comm_socket_device.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

#include "devices/comm_io.h"
#include "platform/socket.h"

namespace {

constexpr unsigned kConnectTimeoutMs = 2000;

sockaddr_in AddressOf(std::uint32_t o1, std::uint32_t o2, std::uint32_t o3, std::uint32_t o4, std::uint32_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl((o1 << 24) | (o2 << 16) | (o3 << 8) | o4);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

sockaddr_in RemoteAddressOf(const CSocketConfiguration& configuration) {
  return AddressOf(configuration.GetOctet1(), configuration.GetOctet2(), configuration.GetOctet3(),
                   configuration.GetOctet4(), configuration.GetPort());
}

// A datagram socket, or -1.
int NewDatagramSocket() {
  int fd = -1;
  return platform::CreateSocket(SOCK_DGRAM, fd) == 0 ? fd : -1;
}

}  // namespace

// ---- CSocket

CSocket::CSocket() : parseBuffer_(this, kParseBufferSize) {}
CSocket::CSocket(CParser* parser) : parseBuffer_(parser ? parser : this, kParseBufferSize) {}

CSocket::~CSocket() { StopReader(); }

bool CSocket::Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) {
  platform::ScopedLock guard(socketLock_);
  const std::uint32_t limit = wait ? timeoutMs : std::min<std::uint32_t>(timeoutMs, kCommUnwaitedWriteLimitMs);
  return CommWriteAll(sendSocket_, data, count, limit, stop_,
                      IsDatagram() ? CommWriteKind::Datagram : CommWriteKind::Socket);
}

bool CSocket::WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                                unsigned timeoutMs) {
  return Write(data, count, true, platform::kInfinite) && CommWaitReply(reply, stop_, timeoutMs);
}

void CSocket::SetReceiveSocket(int fd) {
  platform::ScopedLock guard(socketLock_);
  receiveSocket_ = fd;
}

void CSocket::SetSendSocket(int fd) {
  platform::ScopedLock guard(socketLock_);
  sendSocket_ = fd;
}

void CSocket::StartReader() {
  StopReader();
  int fd;
  {
    platform::ScopedLock guard(socketLock_);
    fd = receiveSocket_;
  }
  if (fd == -1) return;
  stop_.Reset();
  parseBuffer_.Clear();
  readerRunning_.store(true);
  reader_ = std::thread([this, fd] { ReaderLoop(fd); });
}

void CSocket::StopReader() {
  stop_.Set();
  if (reader_.joinable()) {
    // A parser that closes its own device from the reader thread must not wait for itself: the thread is
    // joined by the next StopReader from another thread or by the destructor.
    if (reader_.get_id() == std::this_thread::get_id()) return;
    reader_.join();
  }
  stop_.Reset();
}

void CSocket::ReaderLoop(int fd) {
  char chunk[kReceiveChunk];
  for (;;) {
    const int ready =
        platform::WaitAny({platform::Waitable::ForEvent(stop_), platform::Waitable::ForFd(fd, POLLIN)},
                          platform::kInfinite);
    if (ready != 1) break;
    if (IsDatagram()) {
      // MSG_TRUNC gives the datagram's real length: one larger than a receive is dropped whole, and
      // receiving goes on.
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_TRUNC);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNREFUSED) continue;
        OnConnectionLost();
        break;
      }
      if (static_cast<std::size_t>(n) > sizeof chunk) {
        droppedDatagrams_.fetch_add(1);
        continue;
      }
      parseBuffer_.Append(chunk, static_cast<unsigned>(n));
      parseBuffer_.Parse();
    } else {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) {
        OnConnectionLost();
        break;
      }
      parseBuffer_.Append(chunk, static_cast<unsigned>(n));
      parseBuffer_.Parse();
    }
  }
  readerRunning_.store(false);
}

// ---- CSocketClient

CSocketClient::CSocketClient(CSocketConfiguration* configuration) : configuration_(configuration) {}
CSocketClient::CSocketClient(CSocketConfiguration* configuration, CParser* parser)
    : CSocket(parser), configuration_(configuration) {}

CSocketClient::~CSocketClient() { Close(); }

bool CSocketClient::Open() { return Connect(kConnectTimeoutMs); }

bool CSocketClient::Connect(unsigned timeoutMs, const platform::EventHandle& abort) {
  if (connected_.load()) return true;
  if (connecting_.exchange(true)) return false;
  struct ClearConnecting {
    std::atomic<bool>& flag;
    ~ClearConnecting() { flag.store(false); }
  } clear{connecting_};

  // A reader that ended with a lost connection is joined before a new one starts.
  StopReader();
  if (!HasUsableAddress(*configuration_)) return false;
  const int fd = CreateSocket();
  if (fd == -1) return false;
  const sockaddr_in remote = RemoteAddressOf(*configuration_);
  int result = platform::StartConnect(fd, remote);
  if (result == EINPROGRESS) {
    const bool withAbort = abort.IsAlive();
    const int ready =
        withAbort ? platform::WaitAny({platform::Waitable::ForHandle(abort), platform::Waitable::ForFd(fd, POLLOUT)},
                                      timeoutMs)
                  : platform::WaitAny({platform::Waitable::ForFd(fd, POLLOUT)}, timeoutMs);
    const int connectedIndex = withAbort ? 1 : 0;
    int error = 0;
    result = ready == connectedIndex && platform::TakeSocketError(fd, error) == 0 ? error : ETIMEDOUT;
  }
  if (result != 0) {
    platform::CloseSocket(fd);
    return false;
  }
  {
    platform::ScopedLock guard(SocketLock());
    socket_ = fd;
    SetReceiveSocket(fd);
    SetSendSocket(fd);
    connected_.store(true);
  }
  StartReader();
  return true;
}

void CSocketClient::Close() {
  StopReader();
  platform::ScopedLock guard(SocketLock());
  if (socket_ != -1) platform::CloseSocket(socket_);
  socket_ = -1;
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  connected_.store(false);
}

void CSocketClient::OnConnectionLost() {
  platform::ScopedLock guard(SocketLock());
  if (socket_ != -1) platform::CloseSocket(socket_);
  socket_ = -1;
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  connected_.store(false);
}

// ---- CSocketTCPIP

CSocketTCPIP::CSocketTCPIP(const CSocketConfiguration& configuration)
    : CSocketClient(&own_), own_(configuration) {}
CSocketTCPIP::CSocketTCPIP(const CSocketConfiguration& configuration, CParser* parser)
    : CSocketClient(&own_, parser), own_(configuration) {}

CSocketTCPIP::~CSocketTCPIP() { Close(); }

int CSocketTCPIP::CreateSocket() {
  int fd = -1;
  return platform::CreateSocket(SOCK_STREAM, fd) == 0 ? fd : -1;
}

// ---- CSocketUDP

CSocketUDP::CSocketUDP(const CSocketConfigurationUDP& configuration) : own_(configuration) {}
CSocketUDP::CSocketUDP(const CSocketConfigurationUDP& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {}

CSocketUDP::~CSocketUDP() { Close(); }

bool CSocketUDP::Open() {
  if (open_) return true;
  std::uint32_t l[4];
  if (!HasUsableAddress(own_) || own_.GetLocalAddress().empty() ||
      !ParseIPAddressText(own_.GetLocalAddress(), l[0], l[1], l[2], l[3]))
    return false;
  receive_ = NewDatagramSocket();
  if (receive_ == -1) return false;
  if (platform::BindSocket(receive_, AddressOf(l[0], l[1], l[2], l[3], own_.GetPort())) != 0) {
    platform::CloseSocket(receive_);
    receive_ = -1;
    return false;
  }
  send_ = NewDatagramSocket();
  if (send_ == -1 || platform::StartConnect(send_, RemoteAddressOf(own_)) != 0) {
    platform::CloseSocket(send_);
    platform::CloseSocket(receive_);
    send_ = receive_ = -1;
    return false;
  }
  SetReceiveSocket(receive_);
  SetSendSocket(send_);
  StartReader();
  open_ = true;
  return true;
}

void CSocketUDP::Close() {
  StopReader();
  platform::ScopedLock guard(SocketLock());
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  if (!open_) return;
  platform::CloseSocket(send_);
  platform::CloseSocket(receive_);
  send_ = receive_ = -1;
  open_ = false;
}

// ---- CUDPInSocket

CUDPInSocket::CUDPInSocket(const CSocketConfiguration& configuration) : own_(configuration) {}
CUDPInSocket::CUDPInSocket(const CSocketConfiguration& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {}

CUDPInSocket::~CUDPInSocket() { Close(); }

bool CUDPInSocket::Open() {
  if (IsOpen()) return true;
  if (!HasUsableAddress(own_)) return false;
  const int fd = NewDatagramSocket();
  if (fd == -1) return false;
  if (platform::BindSocket(fd, RemoteAddressOf(own_)) != 0) {
    platform::CloseSocket(fd);
    return false;
  }
  socket_ = fd;
  SetReceiveSocket(fd);
  StartReader();
  return true;
}

void CUDPInSocket::Close() {
  StopReader();
  platform::ScopedLock guard(SocketLock());
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  platform::CloseSocket(socket_);
  socket_ = -1;
}

// ---- CUDPOutSocket

CUDPOutSocket::CUDPOutSocket(const CSocketConfiguration& configuration) : own_(configuration) {}
CUDPOutSocket::CUDPOutSocket(const CSocketConfiguration& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {}

CUDPOutSocket::~CUDPOutSocket() { Close(); }

bool CUDPOutSocket::Open() {
  if (IsOpen()) return true;
  if (!HasUsableAddress(own_)) return false;
  const int fd = NewDatagramSocket();
  if (fd == -1) return false;
  if (platform::StartConnect(fd, RemoteAddressOf(own_)) != 0) {
    platform::CloseSocket(fd);
    return false;
  }
  socket_ = fd;
  SetSendSocket(fd);
  return true;
}

void CUDPOutSocket::Close() {
  platform::ScopedLock guard(SocketLock());
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  platform::CloseSocket(socket_);
  socket_ = -1;
}
