#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/event.h"
#include "platform/async_io.h"
#include "platform/thread.h"

// A worker run by CThread, CMessageThread or CPassiveMessageThread. No exception may leave its operations: a
// worker catches its errors and reports them to the GUI thread by a posted message.
class CMultiThreaded {
 public:
  virtual ~CMultiThreaded() = default;
  virtual void OnThreadStart() = 0;
  virtual void DoWork() = 0;
  virtual void OnThreadMessage(std::uint32_t wParam, std::int32_t lParam) {}
  virtual void OnThreadEnd() = 0;
  // Milliseconds between two DoWork calls; 0 calls DoWork again at once (such a worker waits on its own).
  virtual std::uint32_t GetPeriod() { return 1000; }
};

// Runs the worker's DoWork periodically on a thread of its own until a stop is requested.
// Owner's thread: Start, Stop, IsRunning, destruction. Worker's thread: the waits, IsStopRequested. Either:
// RequestStop.
class CThread {
 public:
  explicit CThread(CMultiThreaded& worker) : worker_(worker) {}
  ~CThread() { Stop(); }
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  void Start();        // nothing when a thread is held; a thread that cannot be created leaves none
  void Stop();         // sets the stop event and waits without limit until the thread has ended
  void RequestStop();  // sets the stop event and returns at once
  bool IsStopRequested() const { return stop_.IsSet(); }
  bool IsRunning() const { return thread_.IsHeld(); }  // also after the thread has ended by itself, until Stop

  // A pause that a stop request cuts short: false only when the stop event ended it.
  bool WaitPeriod(std::uint32_t ms);
  // True only when the given event (or descriptor) ended the wait; it wins over a stop that is also set.
  bool WaitForHandle(const platform::EventHandle& handle, std::uint32_t ms);
  bool WaitForHandle(const platform::Waitable& waitable, std::uint32_t ms);
  // WaitForHandle on an overlapped record (a COverlapped of the devices): true only when its operation
  // completed (or became ready to finish) first.
  bool WaitForOverlapped(const platform::AsyncRecord& overlapped, std::uint32_t ms) {
    return WaitForHandle(overlapped.GetWaitable(), ms);
  }

  CEventManualReset& GetStopEvent() { return stop_; }

 private:
  void Run();

  CMultiThreaded& worker_;
  CEventAutoReset wake_;
  CEventManualReset stop_;
  platform::Thread thread_;
};

// Runs a thread message loop and hands every message to the worker's OnThreadMessage.
// Owner's thread: Start, Stop, destruction. Any thread: PostThreadMessage, IsRunning. Worker's thread:
// PumpMessage, WaitPeriod, IsStopRequested.
// A class that overrides Run must call Stop in its own destructor, before the thread can see it half destroyed.
class CMessageThread {
 public:
  static constexpr std::uint32_t WM_USER = 1024;

  explicit CMessageThread(CMultiThreaded& worker) : worker_(worker) {}
  virtual ~CMessageThread() { Stop(); }
  CMessageThread(const CMessageThread&) = delete;
  CMessageThread& operator=(const CMessageThread&) = delete;

  void Start();
  // Posts a quit, sets the stop event and waits without limit until the thread has ended. The thread's queue
  // exists from Start, so the quit is kept even when it comes before the loop first asks for a message.
  void Stop();

  // The next thread message's two parameters; false when a stop is requested (nothing is taken) or on quit.
  bool PumpMessage(std::uint32_t& wParam, std::int32_t& lParam);
  // Posts WM_USER with the caller's code in wParam; false when the thread does not run or its loop has ended.
  bool PostThreadMessage(std::uint32_t wParam, std::int32_t lParam);
  bool WaitPeriod(std::uint32_t ms);
  bool IsStopRequested() const { return stop_.IsSet(); }
  bool IsRunning() const { return running_.load(); }  // exactly while Run executes

 protected:
  virtual void Run();

 private:
  CMultiThreaded& worker_;
  CEventAutoReset wake_;
  CEventManualReset stop_;
  std::atomic<std::uint32_t> threadId_{0};
  platform::Thread thread_;
  std::atomic<bool> running_{false};
};

// A message thread whose worker runs its own loop: Run is the worker's DoWork and nothing else. The worker takes
// messages with PumpMessage, pauses with WaitPeriod and returns when PumpMessage answers false.
class CPassiveMessageThread : public CMessageThread {
 public:
  explicit CPassiveMessageThread(CMultiThreaded& worker) : CMessageThread(worker), worker_(worker) {}
  ~CPassiveMessageThread() override { Stop(); }

 protected:
  void Run() override { worker_.DoWork(); }

 private:
  CMultiThreaded& worker_;
};
