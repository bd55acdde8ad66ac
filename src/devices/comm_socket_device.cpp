#include "devices/comm_socket_device.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>

#include "devices/comm_io.h"
#include "devices/device_queued.h"
#include "platform/clock.h"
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

CSocket::CSocket() : target_(this) {}
CSocket::CSocket(CParser* parser) : target_(parser ? parser : this) {}

unsigned CSocket::GetParseBufferLength() {
  std::lock_guard<std::mutex> guard(readerMutex_);
  return parseBuffer_ ? parseBuffer_->GetLength() : 0;
}

CSocket::~CSocket() {
  StopReader();
  std::lock_guard<std::mutex> guard(readerMutex_);
  for (std::thread& thread : retired_) {
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();  // the device is destroyed by its own parser: the reader returns at once
    } else {
      thread.join();
    }
  }
  retired_.clear();
}

bool CSocket::Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) {
  platform::ScopedLock guard(socketLock_);
  const std::uint32_t limit = wait ? timeoutMs : std::min<std::uint32_t>(timeoutMs, kCommUnwaitedWriteLimitMs);
  return CommWriteAll(sendSocket_, data, count, limit, closing_,
                      IsDatagram() ? CommWriteKind::Datagram : CommWriteKind::Socket);
}

bool CSocket::WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                                unsigned timeoutMs) {
  return Write(data, count, true, timeoutMs) && CommWaitReply(reply, closing_, timeoutMs);
}

bool CSocket::GetNextError(std::shared_ptr<CError>& error) {
  std::lock_guard<std::mutex> guard(errorMutex_);
  if (errors_.empty()) return false;
  error = std::move(errors_.front());
  errors_.pop_front();
  return true;
}

bool CSocket::GetState(int& state) {
  std::lock_guard<std::mutex> guard(errorMutex_);
  if (errors_.empty()) return false;
  state = DEVICE_STATE_ERROR;
  return true;
}

void CSocket::SetNotificationTarget(const CMessageHandlerToken& token) {
  std::lock_guard<std::mutex> guard(errorMutex_);
  owner_ = token;
}

void CSocket::ReportParserFailure(std::exception_ptr failure) {
  CMessageHandlerToken owner;
  {
    std::lock_guard<std::mutex> guard(errorMutex_);
    errors_.push_back(DeviceErrorOf(failure));
    owner = owner_;
  }
  owner.Post(DEVICE_MSG_ERROR);
}

void CSocket::SetReceiveSocket(int fd) {
  platform::ScopedLock guard(socketLock_);
  receiveSocket_ = fd;
}

void CSocket::SetSendSocket(int fd) {
  platform::ScopedLock guard(socketLock_);
  sendSocket_ = fd;
}

bool CSocket::StartReader() {
  if (!StartReaderThread()) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a moment for the reader to begin
  return true;
}

bool CSocket::StartReaderThread() {
  platform::ScopedLock socketGuard(socketLock_);
  if (receiveSocket_ == -1) return false;
  const int fd = receiveSocket_;
  std::lock_guard<std::mutex> guard(readerMutex_);
  if (reader_.joinable()) {
    // Not stopped by the caller: it is stopped now and joined later, never overwritten while it runs.
    if (readerStop_) readerStop_->Set();
    retired_.push_back(std::move(reader_));
  }
  auto stop = std::make_shared<platform::Event>(platform::EventMode::ManualReset);
  auto buffer = std::make_shared<CParseBuffer>(target_, kParseBufferSize);
  readerRunning_.store(true);
  try {
    reader_ = std::thread([this, fd, stop, buffer] { ReaderLoop(fd, stop, buffer); });
  } catch (const std::system_error&) {
    readerRunning_.store(false);
    return false;
  }
  readerStop_ = std::move(stop);
  parseBuffer_ = std::move(buffer);
  return true;
}

void CSocket::StopReader() {
  std::thread reader;
  {
    platform::ScopedLock socketGuard(socketLock_);
    reader = TakeReader();
  }
  if (reader.joinable()) reader.join();
  JoinRetiredReaders();
}

std::thread CSocket::TakeReader() {
  // Under the socket lock, so that a reader that lost its connection either acts before this or sees its
  // stop (OnConnectionLost runs under that lock).
  platform::ScopedLock socketGuard(socketLock_);
  std::lock_guard<std::mutex> guard(readerMutex_);
  if (readerStop_) readerStop_->Set();
  readerStop_.reset();
  if (!reader_.joinable()) return {};
  if (reader_.get_id() == std::this_thread::get_id()) {
    // A parser that closes its own device: the reader returns once the parser does.
    retired_.push_back(std::move(reader_));
    return {};
  }
  return std::move(reader_);
}

void CSocket::JoinRetiredReaders() {
  std::vector<std::thread> ending;
  {
    std::lock_guard<std::mutex> guard(readerMutex_);
    for (auto it = retired_.begin(); it != retired_.end();) {
      if (it->get_id() == std::this_thread::get_id()) {
        ++it;
      } else {
        ending.push_back(std::move(*it));
        it = retired_.erase(it);
      }
    }
  }
  for (std::thread& thread : ending) thread.join();
}

void CSocket::ReaderLoop(int fd, std::shared_ptr<platform::Event> stop, std::shared_ptr<CParseBuffer> buffer) {
  char chunk[kReceiveChunk];
  bool lost = false;
  for (;;) {
    const int ready =
        platform::WaitAny({platform::Waitable::ForEvent(*stop), platform::Waitable::ForFd(fd, POLLIN)},
                          platform::kInfinite);
    if (ready != 1) break;
    ssize_t n;
    if (IsDatagram()) {
      // A datagram larger than a receive (MSG_TRUNC gives its real length) is dropped whole and an empty
      // one holds nothing; ending the reader on either would let any stray datagram stop all reception of
      // an open device for good, told nowhere.
      n = ::recv(fd, chunk, sizeof chunk, MSG_TRUNC);
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNREFUSED) continue;
        lost = true;
        break;
      }
      if (static_cast<std::size_t>(n) > sizeof chunk) {
        droppedDatagrams_.fetch_add(1);
        continue;
      }
    } else {
      n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) {
        lost = true;
        break;
      }
    }
    try {
      buffer->Append(chunk, static_cast<unsigned>(n));
      buffer->Parse();
    } catch (...) {
      ReportParserFailure(std::current_exception());
      buffer->Clear();
      if (!IsDatagram()) {
        lost = true;
        break;
      }
    }
    // A parser that closed its own device: this reader ends here, touching no descriptor any more.
    if (stop->IsSet()) break;
  }
  if (lost) {
    platform::ScopedLock guard(socketLock_);
    if (!stop->IsSet()) OnConnectionLost();
  }
  std::lock_guard<std::mutex> guard(readerMutex_);
  // A reader started meanwhile (by a parser that reconnected) keeps the flag for itself.
  if (!readerStop_ || readerStop_ == stop) readerRunning_.store(false);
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
  const unsigned closes = closes_.load();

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
  // The socket and its reader are taken on under the lock that Close takes: a Close that came during the
  // attempt wins, and no reader ever starts on a descriptor that Close has closed.
  platform::ScopedLock guard(SocketLock());
  if (closes_.load() != closes) {
    platform::CloseSocket(fd);
    return false;
  }
  socket_ = fd;
  SetReceiveSocket(fd);
  SetSendSocket(fd);
  if (!StartReader()) {
    socket_ = -1;
    SetReceiveSocket(-1);
    SetSendSocket(-1);
    platform::CloseSocket(fd);
    return false;
  }
  connected_.store(true);
  return true;
}

void CSocketClient::Close() {
  closes_.fetch_add(1);
  ClosingEvent().Set();  // writers waiting with the socket lock let go of it
  int fd;
  std::thread reader;
  {
    // The descriptor and its reader are taken together: a Connect either finished before (and both are
    // taken here) or finds the Close and gives up.
    platform::ScopedLock guard(SocketLock());
    fd = socket_;
    socket_ = -1;
    SetReceiveSocket(-1);
    SetSendSocket(-1);
    connected_.store(false);
    reader = TakeReader();
    ClosingEvent().Reset();
  }
  // The reader ends before its descriptor is closed, so it never reads from a reused number.
  if (reader.joinable()) reader.join();
  JoinRetiredReaders();
  platform::CloseSocket(fd);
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

CSocketUDP::CSocketUDP(const CSocketConfigurationUDP& configuration) : own_(configuration) { MarkDatagram(); }
CSocketUDP::CSocketUDP(const CSocketConfigurationUDP& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {
  MarkDatagram();
}

CSocketUDP::~CSocketUDP() { Close(); }

bool CSocketUDP::Open() {
  if (open_) return true;
  if (!HasUsableAddress(own_) || own_.GetLocalAddress().empty()) return false;
  sockaddr_in local = RemoteAddressOf(own_);
  local.sin_addr.s_addr = ::inet_addr(own_.GetLocalAddress().c_str());
  // A text inet_addr cannot read gives the limited broadcast address, which binds without complaint: the
  // device would take in every broadcast to the port instead of what comes to the local address.
  if (local.sin_addr.s_addr == INADDR_NONE) return false;
  receive_ = NewDatagramSocket();
  if (receive_ == -1) return false;
  if (platform::BindSocket(receive_, local) != 0) {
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
  ClosingEvent().Set();
  StopReader();
  platform::ScopedLock guard(SocketLock());
  ClosingEvent().Reset();
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  if (!open_) return;
  platform::CloseSocket(send_);
  platform::CloseSocket(receive_);
  send_ = receive_ = -1;
  open_ = false;
}

// ---- the one-way datagram kinds

bool CSocket::OpenOneWayDatagram(const CSocketConfiguration& configuration, bool receiving, int& socket) {
  if (socket != -1) return true;
  if (!HasUsableAddress(configuration)) return false;
  const int fd = NewDatagramSocket();
  if (fd == -1) return false;
  const sockaddr_in address = RemoteAddressOf(configuration);
  if ((receiving ? platform::BindSocket(fd, address) : platform::StartConnect(fd, address)) != 0) {
    platform::CloseSocket(fd);
    return false;
  }
  socket = fd;
  if (receiving) {
    SetReceiveSocket(fd);
    StartReader();
  } else {
    SetSendSocket(fd);
  }
  return true;
}

void CSocket::CloseOneWayDatagram(int& socket) {
  ClosingEvent().Set();
  StopReader();
  platform::ScopedLock guard(SocketLock());
  ClosingEvent().Reset();
  SetReceiveSocket(-1);
  SetSendSocket(-1);
  platform::CloseSocket(socket);
  socket = -1;
}

// ---- CUDPInSocket

CUDPInSocket::CUDPInSocket(const CSocketConfiguration& configuration) : own_(configuration) { MarkDatagram(); }
CUDPInSocket::CUDPInSocket(const CSocketConfiguration& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {
  MarkDatagram();
}

CUDPInSocket::~CUDPInSocket() { Close(); }

// ---- CUDPOutSocket

CUDPOutSocket::CUDPOutSocket(const CSocketConfiguration& configuration) : own_(configuration) { MarkDatagram(); }
CUDPOutSocket::CUDPOutSocket(const CSocketConfiguration& configuration, CParser* parser)
    : CSocket(parser), own_(configuration) {
  MarkDatagram();
}

CUDPOutSocket::~CUDPOutSocket() { Close(); }
