/*
 * Drives a GuiQueue on the calling thread without a GUI event loop. A post reaches the sink's
 * Wake, which sets a flag under its mutex and ends the sleep in RunUntil; ProcessPending then
 * delivers messages and due ticks until a pass finds neither. The queue stays attached for the
 * driver's lifetime, and destruction puts the steady clock back.
 */
#include "platform/headless_driver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace platform {

class HeadlessDriver::Sink final : public QueueDriver {
 public:
  void Wake() override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      woken_ = true;
    }
    cv_.notify_all();
  }
  void TimersChanged() override {}

  // Waits until woken or the time has passed; consumes the wake.
  void Wait(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag keeps a Wake that came before the wait, which then returns at once.
    cv_.wait_for(lock, limit, [this] { return woken_; });
    woken_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = false;
};

HeadlessDriver::HeadlessDriver(GuiQueue& queue, const QueueClock* clock)
    : queue_(queue), sink_(std::make_shared<Sink>()) {
  if (!queue_.AttachDriver(sink_)) throw std::logic_error("the GUI-thread queue has a driver already");
  queue_.SetClock(clock);
}

HeadlessDriver::~HeadlessDriver() {
  queue_.DetachDriver(sink_.get());
  queue_.SetClock(nullptr);
}

std::size_t HeadlessDriver::ProcessPending() {
  std::size_t delivered = 0;
  for (;;) {
    // Cleared before messages are taken, so a post during the drain requests a new wake.
    queue_.BeginDrain();
    bool any = false;
    for (DispatchResult r; (r = queue_.DispatchOne()) != DispatchResult::Empty;) {
      any = true;
      if (r == DispatchResult::Delivered) ++delivered;
    }
    // Ticks come after the messages, as a timer message is only generated for an empty queue.
    const DispatchResult tick = queue_.DispatchOneDueTimer();
    if (tick == DispatchResult::Delivered) ++delivered;
    // A tick's handler may have posted, so a pass that only ticked is followed by another.
    if (!any && tick == DispatchResult::Empty) return delivered;
  }
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& predicate, std::uint32_t timeoutMs) {
  using Steady = std::chrono::steady_clock;
  const Steady::time_point end = Steady::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    ProcessPending();
    if (predicate()) return true;
    const Steady::time_point now = Steady::now();
    if (now >= end) return false;
    // Short slices, so that a predicate on state other than messages is seen soon as well.
    auto wait = std::min(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - now) + std::chrono::milliseconds(1),
        std::chrono::milliseconds(10));
    if (const auto due = queue_.NextTimerDue()) {
      const std::uint64_t clockNow = queue_.Clock().NowMs();
      // A timer due in 3 ms cuts a 10 ms slice to 3; an overdue one gives 0 and skips the sleep.
      wait = std::min(wait, std::chrono::milliseconds(*due > clockNow ? *due - clockNow : 0));
    }
    if (wait.count() > 0) sink_->Wait(wait);
  }
}

}  // namespace platform
