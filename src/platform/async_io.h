#pragma once
#include <cstdint>

#include "platform/event.h"

namespace platform {

// One direction of non-blocking I/O on a descriptor, kept the way an overlapped record is kept: an operation
// is posted (pending) and later completes with a byte count or an error, and completion sets the record's
// manual-reset event. Nothing runs behind the owner's back: while an operation is pending, the record's
// waitable is the descriptor's readiness, and the owner finishes the operation once a wait reports it ready.
// A record on which nothing was posted is idle, which its users count as completed with 0 bytes.
class AsyncRecord {
 public:
  enum class State { Idle, Pending, Completed };

  // Never raises: a record whose event cannot be made fails at its first wait instead.
  AsyncRecord() : event_(EventMode::ManualReset, std::nothrow) {}
  AsyncRecord(const AsyncRecord&) = delete;
  AsyncRecord& operator=(const AsyncRecord&) = delete;

  Event& GetEvent() { return event_; }
  const Event& GetEvent() const { return event_; }
  State GetState() const { return state_; }
  bool IsPending() const { return state_ == State::Pending; }

  // Back to idle, event reset.
  void Clear();
  // An operation waits for the descriptor to become ready for pollEvents; the event is reset.
  void SetPending(int fd, short pollEvents);
  // The operation has ended with count bytes and error (0 for success); the event is set.
  void SetCompleted(std::uint32_t count, int error = 0);

  std::uint32_t Count() const { return count_; }
  int Error() const { return error_; }
  int Fd() const { return fd_; }

  // Bytes of the pending operation already moved (a write that went out in part).
  std::uint32_t Progress() const { return progress_; }
  void SetProgress(std::uint32_t progress) { progress_ = progress; }

  // What to wait on for this record: the descriptor while pending, else the event.
  Waitable GetWaitable() const;

 private:
  Event event_;
  State state_ = State::Idle;
  int fd_ = -1;
  short pollEvents_ = 0;
  std::uint32_t count_ = 0;
  int error_ = 0;
  std::uint32_t progress_ = 0;
};

// Whether the descriptor becomes ready for events within timeoutMs (0: just look). POLLHUP and POLLERR count.
bool PollReady(int fd, short events, int timeoutMs);
// The poll flags the descriptor shows now (0 when none or when poll failed).
short PollNow(int fd, short events);

}  // namespace platform
