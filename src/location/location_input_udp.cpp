/*
 * Receives UDP datagrams on a worker thread, filters them by sender address and passes them to a
 * parser. Open binds the socket and starts the thread, which waits on the stop event and the
 * socket together, then drains what has arrived. Parser and sender report are both called on that
 * thread.
 */
#include "location/location_input_udp.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/socket.h"

// An empty limit and a limit text that does not parse both leave kAddressNone in allowed_;
// senderUnusable_ tells them apart, so that Open refuses the second.
CLocationUDPInput::CLocationUDPInput(const CUDPInSocketConfiguration& configuration, std::string allowedSender,
                                     CParser* parser, SenderReport report)
    : own_(configuration),
      allowed_(allowedSender.empty() ? platform::kAddressNone : platform::ParseIPv4(allowedSender)),
      senderUnusable_(!allowedSender.empty() && allowed_ == platform::kAddressNone),
      parser_(parser),
      report_(std::move(report)) {}

CLocationUDPInput::~CLocationUDPInput() { Close(); }

bool CLocationUDPInput::Open() {
  if (IsOpen()) return true;
  if (!HasUsableAddress(own_) || senderUnusable_) return false;
  int fd = -1;
  if (platform::CreateSocket(SOCK_DGRAM, fd) != 0) return false;
  const std::string address = own_.GetIPAddressText();
  if (platform::BindSocket(fd, platform::MakeAddress(address, static_cast<std::uint16_t>(own_.GetPort()))) != 0) {
    platform::CloseSocket(fd);
    return false;
  }
  sockaddr_in local{};
  boundPort_ = platform::LocalAddressOf(fd, local) == 0 ? ntohs(local.sin_port) : 0;
  socket_ = fd;
  // The event stays set after Close; without this a reopened input's thread would end at its first
  // wait.
  stop_.Reset();
  reader_ = std::thread([this, fd] { ReaderLoop(fd); });
  return true;
}

void CLocationUDPInput::Close() {
  stop_.Set();
  // The thread must end before its descriptor is closed, or it could read from a number the system
  // has since reused.
  if (reader_.joinable()) reader_.join();
  platform::CloseSocket(socket_);
  socket_ = -1;
  boundPort_ = 0;
}

void CLocationUDPInput::ReaderLoop(int fd) {
  char buffer[kDeviceBufferSize];
  std::uint32_t lastSender = platform::kAddressNone;
  std::vector<std::uint32_t> reported;  // every sender reported since Open
  for (;;) {
    const int ready =
        platform::WaitAny({platform::Waitable::ForEvent(stop_), platform::Waitable::ForFd(fd, POLLIN)}, platform::kInfinite);
    if (ready != 1) return;  // stop, or the wait itself failed
    // The datagrams waiting now, a bounded number, then wait again; a stop is seen between any two of them,
    // so that a flood does not hold Close up.
    for (int taken = 0; taken < kDatagramsPerWait; ++taken) {
      if (stop_.IsSet()) return;
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      // With MSG_TRUNC, Linux returns the datagram's full length even when the buffer took less,
      // so the size check below can drop a cut one.
      const ssize_t n =
          ::recvfrom(fd, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n < 0) break;  // EAGAIN, or an error such as a refused port: wait again
      const std::uint32_t sender = from.sin_addr.s_addr;
      const bool accepted = allowed_ == platform::kAddressNone || sender == allowed_;
      // A run from one sender skips the search; senders alternating A, B, A, B reach it each time,
      // but the list stops a second report.
      if (sender != lastSender) {
        lastSender = sender;
        if (report_ && reported.size() < kSendersReported &&
            std::find(reported.begin(), reported.end(), sender) == reported.end()) {
          reported.push_back(sender);
          report_(sender, accepted);
        }
      }
      if (!accepted || n > static_cast<ssize_t>(sizeof buffer)) {
        ++rejected_;
        continue;
      }
      if (parser_) parser_->Parse(buffer, static_cast<unsigned>(n));
    }
  }
}
