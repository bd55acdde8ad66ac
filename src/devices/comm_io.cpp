/*
 * Turns non-blocking writes and event waits into calls with one overall time limit: when a
 * descriptor is full, the write waits for room or for the stop event, and each further wait gets
 * only the time still left.
 */
#include "devices/comm_io.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clock.h"

std::uint32_t CommRemainingMs(std::uint32_t start, std::uint32_t timeoutMs) {
  if (timeoutMs == platform::kInfinite) return platform::kInfinite;
  // Unsigned subtraction survives a wrap of the tick count: start 4294967000 and now 200 give 496
  // spent, so 1504 of 2000 ms remain.
  const std::uint32_t spent = platform::GetTickCount() - start;
  return spent >= timeoutMs ? 0 : timeoutMs - spent;
}

bool CommWriteAll(int fd, const char* data, unsigned count, std::uint32_t timeoutMs, const platform::Event& stop,
                  CommWriteKind kind) {
  if (fd < 0) return false;
  const std::uint32_t start = platform::GetTickCount();
  unsigned sent = 0;
  do {
    const ssize_t n = kind == CommWriteKind::Stream ? ::write(fd, data + sent, count - sent)
                                                    : ::send(fd, data + sent, count - sent, MSG_NOSIGNAL);
    if (n >= 0) {
      if (kind == CommWriteKind::Datagram) return static_cast<unsigned>(n) == count;
      sent += static_cast<unsigned>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const int ready = platform::WaitAny(
        {platform::Waitable::ForEvent(stop), platform::Waitable::ForFd(fd, POLLOUT)}, CommRemainingMs(start, timeoutMs));
    // Index 1 is the descriptor; stop, listed first, or a timeout ends the call, possibly with
    // part of a stream already sent.
    if (ready != 1) return false;
  } while (sent < count);
  return true;
}

bool CommWaitReply(const platform::EventHandle& reply, const platform::Event& stop, std::uint32_t timeoutMs) {
  if (!reply.IsAlive()) return false;
  return platform::WaitAny({platform::Waitable::ForHandle(reply), platform::Waitable::ForEvent(stop)}, timeoutMs) ==
         0;
}
