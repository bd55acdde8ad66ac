/*
 * Runs workers on their own threads, either in a timed loop or in a message loop. Each class pairs
 * a thread with a manual-reset stop event that Start clears and Stop sets before joining. The
 * loops notice a stop between work steps or messages, so a worker busy in a long call delays Stop
 * until that call returns.
 */
#include "foundation/thread.h"

namespace {

using platform::Waitable;

// False only when the stop event ended the wait; a time-out, the wake event and a failed wait go on.
bool WaitUnlessStopped(const CEvent& stop, const CEvent& wake, std::uint32_t ms) {
  // The stop event must stay first, because the result is compared with index 0.
  return platform::WaitAny({Waitable::ForHandle(stop.GetHandle()), Waitable::ForHandle(wake.GetHandle())}, ms) != 0;
}

}  // namespace

void CThread::Start() {
  if (thread_.IsHeld()) return;
  // The event stays set after an earlier Stop; without the reset a restarted thread would end
  // after one DoWork.
  stop_.Reset();
  thread_.Start([this] { Run(); });
}

void CThread::Stop() {
  if (!thread_.IsHeld()) return;
  stop_.Set();
  thread_.Join();
}

void CThread::RequestStop() { stop_.Set(); }

bool CThread::WaitPeriod(std::uint32_t ms) { return WaitUnlessStopped(stop_, wake_, ms); }

bool CThread::WaitForHandle(const platform::EventHandle& handle, std::uint32_t ms) {
  return WaitForHandle(Waitable::ForHandle(handle), ms);
}

bool CThread::WaitForHandle(const Waitable& waitable, std::uint32_t ms) {
  // Here the caller's waitable has index 0 and the stop event index 1.
  return platform::WaitAny({waitable, Waitable::ForHandle(stop_.GetHandle())}, ms) == 0;
}

void CThread::Run() {
  // Read once, so a period changed while the thread runs has no effect until the next start.
  const std::uint32_t period = worker_.GetPeriod();
  worker_.OnThreadStart();
  for (;;) {
    worker_.DoWork();
    if (period != 0 && !WaitPeriod(period)) break;
    // With a period of 0 there is no wait, and this check alone ends the loop.
    if (IsStopRequested()) break;
  }
  worker_.OnThreadEnd();
}

void CMessageThread::Start() {
  if (thread_.IsHeld()) return;
  stop_.Reset();
  const bool started = thread_.Start([this] {
    threadId_.store(platform::CurrentThreadId());  // so that the worker may post to itself from the start
    running_.store(true);
    Run();
    running_.store(false);
  });
  // Stored here as well, so that the owner can post once Start returns, even if the new thread has
  // not run yet.
  if (started) threadId_.store(thread_.Id());
}

void CMessageThread::Stop() {
  if (threadId_.load() == 0) return;
  // The quit wakes a loop blocked on its queue; the stop event ends a WaitPeriod.
  if (const auto& queue = thread_.Queue()) queue->PostQuit();
  stop_.Set();
  thread_.Join();
  threadId_.store(0);
}

bool CMessageThread::PumpMessage(std::uint32_t& wParam, std::int32_t& lParam) {
  // Checked before the queue, so messages still waiting are not handled after a stop.
  if (IsStopRequested()) return false;
  const auto queue = platform::CurrentThreadQueue();
  platform::ThreadMessage msg;
  if (!queue || !queue->Get(msg)) return false;
  wParam = msg.wParam;
  lParam = msg.lParam;
  return true;
}

bool CMessageThread::PostThreadMessage(std::uint32_t wParam, std::int32_t lParam) {
  const std::uint32_t id = threadId_.load();
  return id != 0 && platform::PostThreadMessage(id, {WM_USER, wParam, lParam});
}

bool CMessageThread::WaitPeriod(std::uint32_t ms) { return WaitUnlessStopped(stop_, wake_, ms); }

void CMessageThread::Run() {
  worker_.OnThreadStart();
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
  while (PumpMessage(wParam, lParam)) worker_.OnThreadMessage(wParam, lParam);
  worker_.OnThreadEnd();
}
