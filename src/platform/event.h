#pragma once
#include <new>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace platform {

enum class EventMode { ManualReset, AutoReset };

class EventState;  // the shared waitable object behind an Event (eventfd + atomic state)

// A weak handle to an Event: it never keeps the event alive and fails safely once the event is gone
// (it never touches a descriptor number that may have been reused).
class EventHandle {
 public:
  EventHandle() = default;
  explicit EventHandle(std::weak_ptr<EventState> state) : state_(std::move(state)) {}
  bool Set() const;         // false when empty or the event is gone
  bool Reset() const;       // false when empty or the event is gone
  bool IsAlive() const { return !state_.expired(); }
  std::shared_ptr<EventState> Lock() const { return state_.lock(); }

 private:
  std::weak_ptr<EventState> state_;
};

// An event on eventfd, so that one wait can take events and file descriptors together.
// Manual reset: stays set until Reset. Auto reset: a Set latches until exactly one wait consumes it.
// Making an Event throws std::system_error when the system has no descriptor left for it.
class Event {
 public:
  explicit Event(EventMode mode);
  // Never raises: an event that cannot be made holds no descriptor, Set answers false and every wait that
  // includes it fails.
  Event(EventMode mode, std::nothrow_t);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool Set();    // false when the system refused to signal the descriptor
  void Reset();  // also clears a latched auto-reset Set
  // Manual reset: the event is set. Auto reset: a Set is latched (not consumed by this test).
  bool IsSet() const;
  EventMode Mode() const;
  EventHandle Handle() const;
  // The descriptor behind the event, readable while it is set; valid only while this Event lives.
  int Fd() const;
  const std::shared_ptr<EventState>& State() const { return state_; }

 private:
  std::shared_ptr<EventState> state_;
};

inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
inline constexpr int kWaitTimeout = -1;
inline constexpr int kWaitFailed = -2;

// One entry of a wait-any: an event (kept alive for the wait) or a file descriptor with poll flags.
// A descriptor counts as ready on any of the requested flags and on POLLHUP, POLLERR and POLLNVAL.
class Waitable {
 public:
  static Waitable ForEvent(const Event& event) { return Waitable(event.State()); }
  static Waitable ForHandle(const EventHandle& handle) { return Waitable(handle.Lock()); }
  static Waitable ForFd(int fd, short pollEvents) { return Waitable(fd, pollEvents); }

  const std::shared_ptr<EventState>& EventPtr() const { return event_; }
  int Fd() const { return fd_; }
  short PollEvents() const { return pollEvents_; }
  bool IsEvent() const { return isEvent_; }

 private:
  explicit Waitable(std::shared_ptr<EventState> event) : event_(std::move(event)), isEvent_(true) {}
  Waitable(int fd, short pollEvents) : fd_(fd), pollEvents_(pollEvents), isEvent_(false) {}
  std::shared_ptr<EventState> event_;
  int fd_ = -1;
  short pollEvents_ = 0;
  bool isEvent_ = false;
};

// Waits until one entry is ready or the time runs out. Returns the lowest ready index (only that entry's
// auto-reset event is consumed), kWaitTimeout, or kWaitFailed (a gone event, a bad entry, a failed poll).
// timeoutMs kInfinite waits without limit.
int WaitAny(std::span<const Waitable> items, std::uint32_t timeoutMs);
inline int WaitAny(std::initializer_list<Waitable> items, std::uint32_t timeoutMs) {
  return WaitAny(std::span<const Waitable>(items.begin(), items.size()), timeoutMs);
}

}  // namespace platform
