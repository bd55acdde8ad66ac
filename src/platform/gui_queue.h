#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

// The GUI-thread queue: receivers that stand where hidden message windows would, with their posted messages
// and their timers. Receivers live on the GUI thread; any thread may post to them.

using ReceiverId = std::uint32_t;
inline constexpr ReceiverId kNoReceiver = 0;                // what a failed creation gives
inline constexpr ReceiverId kLastReceiverId = 0xFFFFFFFEu;  // all bits set is left free as an "empty" marker
inline constexpr std::uint32_t kTimerMessage = 275;         // a timer tick; wParam is the timer id
inline constexpr std::uint32_t kMinTimerPeriodMs = 10;      // shorter periods are raised to this

// Something on the GUI thread that messages are delivered to.
class Receiver {
 public:
  virtual void OnMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) = 0;

 protected:
  ~Receiver() = default;
};

// The time base of the queue's timers, in milliseconds.
class QueueClock {
 public:
  virtual ~QueueClock() = default;
  virtual std::uint64_t NowMs() const = 0;
};

// The real monotonic clock (the default).
class SteadyQueueClock final : public QueueClock {
 public:
  std::uint64_t NowMs() const override;
  static const SteadyQueueClock& Instance();
};

// A clock that moves only when told to, for tests.
class ManualClock final : public QueueClock {
 public:
  explicit ManualClock(std::uint64_t startMs = 0) : now_(startMs) {}
  std::uint64_t NowMs() const override { return now_.load(); }
  void Advance(std::uint64_t ms) { now_.fetch_add(ms); }
  void Set(std::uint64_t ms) { now_.store(ms); }

 private:
  std::atomic<std::uint64_t> now_;
};

// What a driver (the Qt event loop, or a test's headless loop) offers the queue.
class QueueDriver {
 public:
  virtual ~QueueDriver() = default;
  // Any thread: messages are waiting. Called once until the driver's next BeginDrain.
  virtual void Wake() = 0;
  // GUI thread: the timer table changed, the next deadline may be another one.
  virtual void TimersChanged() = 0;
};

// An exception that escaped a handler or a timer target goes to this hook; the loop goes on.
// Without a hook it is written to stderr (what() of a std::exception, else "unknown exception").
using DispatchExceptionHook = std::function<void(std::exception_ptr)>;
DispatchExceptionHook SetDispatchExceptionHook(DispatchExceptionHook hook);  // returns the previous hook
void ReportDispatchException(std::exception_ptr error) noexcept;

enum class DispatchResult { Empty, Dropped, Delivered };

class GuiQueue {
 public:
  GuiQueue();
  ~GuiQueue();
  GuiQueue(const GuiQueue&) = delete;
  GuiQueue& operator=(const GuiQueue&) = delete;

  // The program's queue. It is never destroyed, so that posts from late threads fail safely.
  static GuiQueue& Instance();

  // The GUI thread is the first thread that creates a receiver, attaches a driver or dispatches. The
  // operations marked "GUI thread only" refuse to work elsewhere and say so on stderr.
  bool IsGuiThread() const;

  // ---- receivers (GUI thread only)
  // A new id, never used before in this queue; kNoReceiver off the GUI thread, after Shutdown or when
  // the ids are used up.
  ReceiverId CreateReceiver(Receiver& receiver);
  // Messages still queued for it are dropped; its timers stop.
  void DestroyReceiver(ReceiverId id);

  // ---- posting (any thread, never waits for the GUI thread)
  // False, and nothing is delivered, for an unknown or destroyed receiver and after Shutdown.
  bool Post(ReceiverId id, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);

  // Posts fail from now on; queued messages and timers are dropped (GUI thread).
  void Shutdown();
  bool IsShutDown() const;

  // ---- timers (GUI thread only): periodic ticks of kTimerMessage with wParam = timerId
  // Starts or restarts the timer timerId of the receiver; the result is timerId, or 0 on failure
  // (unknown receiver, timerId 0). A restart counts its period from now.
  std::uint32_t SetTimer(ReceiverId id, std::uint32_t timerId, std::uint32_t periodMs);
  bool KillTimer(ReceiverId id, std::uint32_t timerId);
  // When the earliest timer is due, on the queue's clock.
  std::optional<std::uint64_t> NextTimerDue() const;

  // ---- driver side (GUI thread only)
  // One driver at a time (false when another one is attached); messages queued before it attached wake
  // it at once.
  bool AttachDriver(std::shared_ptr<QueueDriver> driver);
  void DetachDriver(const QueueDriver* driver);
  // nullptr selects the steady clock. Running timers keep the time that is left.
  void SetClock(const QueueClock* clock);
  const QueueClock& Clock() const { return *clock_; }

  // Starts a drain: the next post wakes the driver again.
  void BeginDrain();
  // Takes the oldest message and delivers it. Before the handler runs, a wake is requested when more
  // messages wait, so that a nested loop (a modal dialog opened by the handler) carries on with them.
  DispatchResult DispatchOne();
  // Delivers one tick of the timer that is most overdue; a timer late by several periods ticks once, and
  // when its target ran past the next deadline, that deadline is counted from the target's end.
  DispatchResult DispatchOneDueTimer();
  // Requests a wake when messages wait (a driver that stops draining early calls this).
  void WakeIfPending();

 private:
  struct Message {
    ReceiverId receiver;
    std::uint32_t message;
    std::uint32_t wParam;
    std::int32_t lParam;
  };
  struct Timer {
    ReceiverId receiver;
    std::uint32_t timerId;
    std::uint32_t periodMs;
    std::uint64_t dueMs;
  };

  bool CheckGuiThread(const char* operation) const;
  bool ClaimGuiThread() const;
  Receiver* Find(ReceiverId id) const;  // GUI thread: only it changes the registry
  void NotifyTimersChanged();
  static void Deliver(Receiver& receiver, std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);

  mutable std::mutex mutex_;  // guards registry_ changes and reads off the GUI thread, producer_, driver_
  std::unordered_map<ReceiverId, Receiver*> registry_;
  std::vector<Message> producer_;
  std::shared_ptr<QueueDriver> driver_;
  bool shutDown_ = false;
  ReceiverId nextId_ = 1;
  std::atomic<bool> wakeRequested_{false};

  // GUI thread only.
  std::vector<Message> consumer_;  // taken from producer_ in one swap; read from readIndex_
  std::size_t readIndex_ = 0;
  std::vector<Timer> timers_;
  const QueueClock* clock_;

  mutable std::atomic<std::thread::id> guiThread_{};
};

}  // namespace platform
