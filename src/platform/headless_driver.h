#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gui_queue.h"

namespace platform {

// Drives a GuiQueue without an event loop, for tests: the test decides when messages and timer ticks are
// delivered. Timers run on the given clock (a ManualClock the test advances), else on the steady clock.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(GuiQueue& queue = GuiQueue::Instance(), const QueueClock* clock = nullptr);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Delivers every queued message, also those posted meanwhile, and every tick that is due; returns how
  // many were delivered (messages to destroyed receivers are not counted).
  std::size_t ProcessPending();

  // Processes messages and ticks until predicate() holds or timeoutMs of real time have passed; waits for
  // posts of other threads in between. Returns predicate().
  bool RunUntil(const std::function<bool()>& predicate, std::uint32_t timeoutMs);

 private:
  class Sink;
  GuiQueue& queue_;
  std::shared_ptr<Sink> sink_;
};

}  // namespace platform
