#include "platform/event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

// The eventfd counter is 1 exactly while the state is signalled: both change together under the mutex, so a Set
// racing a Reset or a consuming wait can never leave a readable descriptor without a Set, or a Set without a
// readable descriptor. The atomic lets IsSet look without the mutex.
class EventState {
 public:
  EventState(EventMode mode, bool mayFail) : mode_(mode), fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Without a descriptor no wait could see the event: a thread's stop event that could not be set would
    // leave Stop waiting for good. Such events are refused; only those made to fail at their use go on.
    if (fd_ < 0 && !mayFail) throw std::system_error(errno, std::generic_category(), "eventfd");
  }
  ~EventState() {
    if (fd_ >= 0) close(fd_);
  }
  EventState(const EventState&) = delete;
  EventState& operator=(const EventState&) = delete;

  // True when the event is set: it was already, or the descriptor was made readable.
  bool Set() {
    if (fd_ < 0) return false;
    std::lock_guard<std::mutex> guard(mutex_);
    if (signalled_.load(std::memory_order_relaxed)) return true;
    // The state first: a waiter that the write wakes finds it set. The other way round, a setter preempted
    // between the two left the woken waiter polling a readable descriptor in a loop until it ran again.
    signalled_.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    ssize_t n;
    do {
      n = write(fd_, &one, sizeof(one));
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof(one));
  }

  // Clears the state; true when it was signalled (and this call took it).
  bool Take() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!signalled_.load(std::memory_order_relaxed)) return false;
    std::uint64_t value = 0;
    ssize_t n;
    do {
      n = read(fd_, &value, sizeof(value));
    } while (n < 0 && errno == EINTR);
    signalled_.store(false, std::memory_order_release);
    return true;
  }

  bool IsSignalled() const { return signalled_.load(std::memory_order_acquire); }
  EventMode Mode() const { return mode_; }
  int Fd() const { return fd_; }

 private:
  const EventMode mode_;
  const int fd_;
  std::mutex mutex_;
  std::atomic<bool> signalled_{false};
};

bool EventHandle::Set() const {
  const auto state = state_.lock();
  if (!state) return false;
  return state->Set();
}

bool EventHandle::Reset() const {
  const auto state = state_.lock();
  if (!state) return false;
  state->Take();
  return true;
}

Event::Event(EventMode mode) : state_(std::make_shared<EventState>(mode, false)) {}
Event::Event(EventMode mode, std::nothrow_t) : state_(std::make_shared<EventState>(mode, true)) {}
Event::~Event() = default;
bool Event::Set() { return state_->Set(); }
void Event::Reset() { state_->Take(); }
bool Event::IsSet() const { return state_->IsSignalled(); }
EventMode Event::Mode() const { return state_->Mode(); }
EventHandle Event::Handle() const { return EventHandle(state_); }
int Event::Fd() const { return state_->Fd(); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr short kAlwaysReady = POLLHUP | POLLERR | POLLNVAL;

// Milliseconds for the next poll: -1 without limit, rounded up so that a wait never ends early.
int PollTimeout(bool infinite, Clock::time_point deadline) {
  if (infinite) return -1;
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// The lowest entry that is ready now; an auto-reset event is consumed only when it is the one chosen.
int TakeLowestReady(std::span<const Waitable> items, const pollfd* polled) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Waitable& item = items[i];
    if (item.IsEvent()) {
      EventState& state = *item.EventPtr();
      // Another waiter may have consumed it since poll saw it: then it is not ready for us.
      const bool ready = state.Mode() == EventMode::AutoReset ? state.Take() : state.IsSignalled();
      if (ready) return static_cast<int>(i);
    } else if (polled[i].revents & (item.PollEvents() | kAlwaysReady)) {
      return static_cast<int>(i);
    }
  }
  return kWaitTimeout;
}

}  // namespace

int WaitAny(std::span<const Waitable> items, std::uint32_t timeoutMs) {
  if (items.empty()) return kWaitFailed;
  constexpr std::size_t kInline = 8;
  std::array<pollfd, kInline> inlineFds{};
  std::vector<pollfd> manyFds;
  pollfd* fds = inlineFds.data();
  if (items.size() > kInline) {
    manyFds.resize(items.size());
    fds = manyFds.data();
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Waitable& item = items[i];
    if (item.IsEvent()) {
      if (!item.EventPtr() || item.EventPtr()->Fd() < 0) return kWaitFailed;  // gone, or never made
      fds[i] = pollfd{item.EventPtr()->Fd(), POLLIN, 0};
    } else {
      if (item.Fd() < 0) return kWaitFailed;
      fds[i] = pollfd{item.Fd(), item.PollEvents(), 0};
    }
  }

  const bool infinite = timeoutMs == kInfinite;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
  const auto count = static_cast<nfds_t>(items.size());
  for (;;) {
    const int timeout = PollTimeout(infinite, deadline);
    const int n = poll(fds, count, timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kWaitFailed;
    }
    if (n > 0) {
      const int index = TakeLowestReady(items, fds);
      if (index >= 0) return index;
      // Every event that woke us was taken by another waiter: wait again with the time that is left.
    } else if (timeout == 0) {
      return kWaitTimeout;
    }
  }
}

}  // namespace platform
