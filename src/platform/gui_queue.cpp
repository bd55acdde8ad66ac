#include "platform/gui_queue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform {

// ---- clocks

std::uint64_t SteadyQueueClock::NowMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

const SteadyQueueClock& SteadyQueueClock::Instance() {
  static const SteadyQueueClock clock;
  return clock;
}

// ---- exception hook

namespace {
std::mutex g_hookMutex;
DispatchExceptionHook g_hook;

void WriteToStderr(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Pelagon: unhandled exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Pelagon: unhandled exception: unknown exception\n");
  }
}
}  // namespace

DispatchExceptionHook SetDispatchExceptionHook(DispatchExceptionHook hook) {
  std::lock_guard<std::mutex> guard(g_hookMutex);
  std::swap(g_hook, hook);
  return hook;
}

void ReportDispatchException(std::exception_ptr error) noexcept {
  if (!error) return;
  DispatchExceptionHook hook;
  {
    std::lock_guard<std::mutex> guard(g_hookMutex);
    hook = g_hook;
  }
  if (!hook) {
    WriteToStderr(error);
    return;
  }
  try {
    hook(error);
  } catch (...) {
    // The hook itself failed: say at least what the first exception was.
    WriteToStderr(error);
  }
}

// ---- queue

namespace {
constexpr std::size_t kKeptBufferSize = 4096;
}  // namespace

GuiQueue::GuiQueue() : clock_(&SteadyQueueClock::Instance()) {}

GuiQueue::~GuiQueue() = default;

GuiQueue& GuiQueue::Instance() {
  static GuiQueue* const queue = new GuiQueue();
  return *queue;
}

bool GuiQueue::ClaimGuiThread() const {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id owner = guiThread_.load();
  if (owner == std::thread::id()) {
    if (guiThread_.compare_exchange_strong(owner, self)) return true;
  }
  return owner == self;
}

bool GuiQueue::IsGuiThread() const { return guiThread_.load() == std::this_thread::get_id(); }

bool GuiQueue::CheckGuiThread(const char* operation) const {
  if (ClaimGuiThread()) return true;
  std::fprintf(stderr, "Pelagon: %s called off the GUI thread\n", operation);
  return false;
}

Receiver* GuiQueue::Find(ReceiverId id) const {
  // Locked also on the GUI thread: a DestroyReceiver called elsewhere (a caller's fault, but it happens)
  // may change the registry meanwhile.
  std::lock_guard<std::mutex> guard(mutex_);
  const auto it = registry_.find(id);
  return it == registry_.end() ? nullptr : it->second;
}

ReceiverId GuiQueue::CreateReceiver(Receiver& receiver) {
  if (!CheckGuiThread("CreateReceiver")) return kNoReceiver;
  std::lock_guard<std::mutex> guard(mutex_);
  if (shutDown_ || nextId_ > kLastReceiverId || nextId_ == kNoReceiver) return kNoReceiver;
  const ReceiverId id = nextId_++;
  registry_.emplace(id, &receiver);
  return id;
}

void GuiQueue::DestroyReceiver(ReceiverId id) {
  if (id == kNoReceiver) return;
  // Off the GUI thread this is a fault of the caller; leaving the registry still stops later deliveries.
  const bool onGuiThread = CheckGuiThread("DestroyReceiver");
  {
    std::lock_guard<std::mutex> guard(mutex_);
    registry_.erase(id);
  }
  if (!onGuiThread) return;
  const auto removed =
      std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.receiver == id; });
  if (removed != timers_.end()) {
    timers_.erase(removed, timers_.end());
    NotifyTimersChanged();
  }
}

bool GuiQueue::Post(ReceiverId id, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  std::shared_ptr<QueueDriver> toWake;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (shutDown_ || registry_.find(id) == registry_.end()) return false;
    producer_.push_back(Message{id, message, wParam, lParam});
    if (!wakeRequested_.load(std::memory_order_relaxed)) {
      wakeRequested_.store(true);
      toWake = driver_;
    }
  }
  if (toWake) toWake->Wake();
  return true;
}

void GuiQueue::Shutdown() {
  CheckGuiThread("Shutdown");
  {
    std::lock_guard<std::mutex> guard(mutex_);
    shutDown_ = true;
    producer_.clear();
  }
  consumer_.clear();
  readIndex_ = 0;
  if (!timers_.empty()) {
    timers_.clear();
    NotifyTimersChanged();
  }
}

bool GuiQueue::IsShutDown() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shutDown_;
}

// ---- timers

std::uint32_t GuiQueue::SetTimer(ReceiverId id, std::uint32_t timerId, std::uint32_t periodMs) {
  if (!CheckGuiThread("SetTimer") || timerId == 0 || Find(id) == nullptr) return 0;
  const std::uint32_t period = std::max(periodMs, kMinTimerPeriodMs);
  const std::uint64_t due = clock_->NowMs() + period;
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.receiver == id && t.timerId == timerId; });
  if (it != timers_.end()) {
    it->periodMs = period;
    it->dueMs = due;
  } else {
    timers_.push_back(Timer{id, timerId, period, due});
  }
  NotifyTimersChanged();
  return timerId;
}

bool GuiQueue::KillTimer(ReceiverId id, std::uint32_t timerId) {
  if (!CheckGuiThread("KillTimer")) return false;
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.receiver == id && t.timerId == timerId; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  NotifyTimersChanged();
  return true;
}

std::optional<std::uint64_t> GuiQueue::NextTimerDue() const {
  std::optional<std::uint64_t> next;
  for (const Timer& t : timers_) {
    if (!next || t.dueMs < *next) next = t.dueMs;
  }
  return next;
}

void GuiQueue::NotifyTimersChanged() {
  // driver_ changes only on this thread, so reading it here needs no lock.
  if (driver_) driver_->TimersChanged();
}

void GuiQueue::SetClock(const QueueClock* clock) {
  if (!CheckGuiThread("SetClock")) return;
  const QueueClock* next = clock ? clock : &SteadyQueueClock::Instance();
  const std::uint64_t oldNow = clock_->NowMs();
  const std::uint64_t newNow = next->NowMs();
  for (Timer& t : timers_) t.dueMs = newNow + (t.dueMs > oldNow ? t.dueMs - oldNow : 0);
  clock_ = next;
  NotifyTimersChanged();
}

// ---- driver side

bool GuiQueue::AttachDriver(std::shared_ptr<QueueDriver> driver) {
  if (!CheckGuiThread("AttachDriver") || !driver) return false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (driver_) return false;
    driver_ = driver;
    wake = !producer_.empty() || readIndex_ < consumer_.size();
    wakeRequested_.store(wake);
  }
  if (wake) driver->Wake();
  driver->TimersChanged();
  return true;
}

void GuiQueue::DetachDriver(const QueueDriver* driver) {
  if (!CheckGuiThread("DetachDriver")) return;
  std::lock_guard<std::mutex> guard(mutex_);
  if (driver_.get() == driver) {
    driver_.reset();
    wakeRequested_.store(false);
  }
}

void GuiQueue::BeginDrain() { wakeRequested_.store(false); }

void GuiQueue::WakeIfPending() {
  if (wakeRequested_.load()) return;
  std::shared_ptr<QueueDriver> toWake;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!wakeRequested_.load() && (readIndex_ < consumer_.size() || !producer_.empty())) {
      wakeRequested_.store(true);
      toWake = driver_;
    }
  }
  if (toWake) toWake->Wake();
}

void GuiQueue::Deliver(Receiver& receiver, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  try {
    receiver.OnMessage(message, wParam, lParam);
  } catch (...) {
    ReportDispatchException(std::current_exception());
  }
}

DispatchResult GuiQueue::DispatchOne() {
  if (!CheckGuiThread("DispatchOne")) return DispatchResult::Empty;
  if (readIndex_ >= consumer_.size()) {
    consumer_.clear();
    // A burst leaves a large buffer behind; the two buffers take turns, so keep only a modest one.
    if (consumer_.capacity() > kKeptBufferSize) consumer_.shrink_to_fit();
    readIndex_ = 0;
    std::lock_guard<std::mutex> guard(mutex_);
    consumer_.swap(producer_);
    if (consumer_.empty()) return DispatchResult::Empty;
  }
  // Copied out: a nested loop inside the handler takes further messages from consumer_.
  const Message m = consumer_[readIndex_++];
  WakeIfPending();
  // Looked up for every message: a handler may destroy itself or other receivers.
  Receiver* receiver = Find(m.receiver);
  if (receiver == nullptr) return DispatchResult::Dropped;
  Deliver(*receiver, m.message, m.wParam, m.lParam);
  return DispatchResult::Delivered;
}

DispatchResult GuiQueue::DispatchOneDueTimer() {
  if (!CheckGuiThread("DispatchOneDueTimer")) return DispatchResult::Empty;
  const std::uint64_t now = clock_->NowMs();
  Timer* due = nullptr;
  for (Timer& t : timers_) {
    if (t.dueMs <= now && (due == nullptr || t.dueMs < due->dueMs)) due = &t;
  }
  if (due == nullptr) return DispatchResult::Empty;
  // The next deadline is set before the tick runs: a late timer ticks once (no catch-up burst), and a
  // nested loop inside the target does not tick it again for the same period.
  due->dueMs += due->periodMs;
  if (due->dueMs <= now) due->dueMs = now + due->periodMs;
  const ReceiverId id = due->receiver;
  const std::uint32_t timerId = due->timerId;
  NotifyTimersChanged();
  const std::uint64_t next = due->dueMs;
  Receiver* receiver = Find(id);
  if (receiver == nullptr) return DispatchResult::Dropped;
  Deliver(*receiver, kTimerMessage, timerId, 0);
  // A target that took the whole period (or more) would make the timer due again at once and take every
  // turn: its next tick is counted from now instead. A target that restarted or stopped its timer is left
  // as it decided.
  const std::uint64_t after = clock_->NowMs();
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.receiver == id && t.timerId == timerId; });
  if (it != timers_.end() && it->dueMs == next && next <= after) {
    it->dueMs = after + it->periodMs;
    NotifyTimersChanged();
  }
  return DispatchResult::Delivered;
}

}  // namespace platform
