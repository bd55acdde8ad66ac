/*
 * Tracks one asynchronous operation from idle through pending to completed, and wraps poll() so
 * that a signal's interruption leads to another try.
 */
#include "platform/async_io.h"

#include <cerrno>
#include <poll.h>

namespace platform {

void AsyncRecord::Clear() {
  state_ = State::Idle;
  fd_ = -1;
  pollEvents_ = 0;
  count_ = 0;
  error_ = 0;
  progress_ = 0;
  event_.Reset();
}

void AsyncRecord::SetPending(int fd, short pollEvents) {
  event_.Reset();
  state_ = State::Pending;
  fd_ = fd;
  pollEvents_ = pollEvents;
  count_ = 0;
  error_ = 0;
  progress_ = 0;
}

void AsyncRecord::SetCompleted(std::uint32_t count, int error) {
  state_ = State::Completed;
  count_ = count;
  error_ = error;
  // Set after the results are stored, so the event never announces a completion whose count and
  // error are still old.
  event_.Set();
}

// A pending operation is awaited on its descriptor, any other state on the event.
Waitable AsyncRecord::GetWaitable() const {
  if (state_ == State::Pending && fd_ >= 0) return Waitable::ForFd(fd_, pollEvents_);
  return Waitable::ForEvent(event_);
}

short PollNow(int fd, short events) {
  pollfd p{fd, events, 0};
  int n;
  do {
    n = ::poll(&p, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? p.revents : 0;
}

// Hang-up and error conditions count as ready too, so the caller goes on to meet them instead of
// taking them for a timeout.
bool PollReady(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int n;
  do {
    n = ::poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  return n > 0 && (p.revents & (events | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace platform
