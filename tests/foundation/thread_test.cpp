/*
 * Drives the three thread classes through one Worker whose hooks count their calls and signal
 * events. CThread repeats DoWork with a pause between rounds, CMessageThread hands posted messages
 * to OnThreadMessage, and CPassiveMessageThread leaves the whole loop to DoWork. The tests set up
 * the worker's plain fields before Start and read what the thread wrote after Stop, or after an
 * event that follows the write. What they guard most closely is that Stop ends a waiting thread
 * and returns only once that thread has finished.
 */
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/thread.h"
#include "platform/clock.h"

using platform::Event;
using platform::EventMode;
using platform::Waitable;

namespace {

// Long enough never to run out on a loaded machine; reaching it means something was lost.
constexpr std::uint32_t kGenerous = 20000;

// The event is the only entry in the list, so index 0 means it was set; a time-out gives some
// other value.
bool WaitFor(const Event& e) { return platform::WaitAny({Waitable::ForEvent(e)}, kGenerous) == 0; }

// The counters are atomic because tests read them while the thread runs. The other plain fields
// rely on being set before Start.
class Worker : public CMultiThreaded {
 public:
  void OnThreadStart() override {
    ++starts;
    started.Set();
  }
  void DoWork() override {
    ++works;
    if (onWork) onWork();
  }
  void OnThreadMessage(std::uint32_t wParam, std::int32_t lParam) override {
    got.emplace_back(wParam, lParam);
    if (onMessage) onMessage();
    // The event is set after the message is stored and the callback has run, so whoever waits for
    // it finds both done. The default of -1 never equals a size, which leaves the event unset.
    if (static_cast<int>(got.size()) == expected) gotAll.Set();
  }
  void OnThreadEnd() override {
    platform::SleepMs(endDelayMs);  // a Stop that does not wait for the thread returns before ends counts
    ++ends;
  }
  std::uint32_t GetPeriod() override { return period; }

  std::uint32_t period = 1000;
  std::uint32_t endDelayMs = 0;
  std::function<void()> onWork;
  std::function<void()> onMessage;
  int expected = -1;
  std::atomic<int> starts{0};
  std::atomic<int> works{0};
  std::atomic<int> ends{0};
  std::vector<std::pair<std::uint32_t, std::int32_t>> got;  // worker thread only
  Event started{EventMode::ManualReset};
  Event gotAll{EventMode::ManualReset};
};

}  // namespace

TEST(FoundationThread, StartsOnceStopsDuringAWaitAndCanStartAgain) {
  Worker worker;
  worker.period = kGenerous;  // Stop must cut this wait short
  worker.endDelayMs = 30;
  CThread thread(worker);
  EXPECT_FALSE(thread.IsRunning());
  thread.Stop();  // without a thread: nothing
  thread.Start();
  thread.Start();
  EXPECT_TRUE(thread.IsRunning());
  ASSERT_TRUE(WaitFor(worker.started));
  thread.Stop();
  EXPECT_EQ(worker.ends.load(), 1) << "Stop returned before the thread ended";
  EXPECT_EQ(worker.starts.load(), 1);
  // One round of work is expected even though Stop may come straight after OnThreadStart, so the
  // loop has to work before it heeds the stop.
  EXPECT_EQ(worker.works.load(), 1);
  EXPECT_FALSE(thread.IsRunning());
  thread.Stop();

  // A manual-reset event stays set from the first run, and without this the next wait would pass
  // before the new thread had started.
  worker.started.Reset();
  thread.Start();  // the stop event of the last run is reset
  ASSERT_TRUE(WaitFor(worker.started));
  EXPECT_FALSE(thread.IsStopRequested());
  thread.Stop();
  EXPECT_EQ(worker.starts.load(), 2);
  EXPECT_EQ(worker.ends.load(), 2);
}

TEST(FoundationThread, PeriodZeroWorksBackToBackUntilTheWorkerRequestsAStop) {
  Worker worker;
  worker.period = 0;
  CThread thread(worker);
  // DoWork raises the count before it calls this, so the request falls inside round 500. A total
  // of exactly 500 then shows that no further round began.
  worker.onWork = [&] {
    if (worker.works.load() == 500) thread.RequestStop();
  };
  thread.Start();
  while (worker.ends.load() == 0) platform::SleepMs(1);
  EXPECT_EQ(worker.works.load(), 500);
  EXPECT_TRUE(thread.IsRunning()) << "a thread that ended by itself is held until Stop";
  EXPECT_TRUE(thread.IsStopRequested());
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
}

TEST(FoundationThread, WaitsTellTheStopFromTheirOwnEvents) {
  Worker worker;
  // This thread is never started. The waits run on the test's own thread and depend only on the
  // events, so each result can be foreseen.
  CThread thread(worker);
  CEventManualReset handle;
  CEventAutoReset autoHandle;

  EXPECT_TRUE(thread.WaitPeriod(1));  // time-out
  EXPECT_FALSE(thread.WaitForHandle(handle.GetHandle(), 1));
  handle.Set();
  EXPECT_TRUE(thread.WaitForHandle(handle.GetHandle(), 0));

  thread.GetStopEvent().Set();
  EXPECT_TRUE(thread.IsStopRequested());
  EXPECT_FALSE(thread.WaitPeriod(kGenerous)) << "a set stop must end the wait at once";
  EXPECT_TRUE(thread.WaitForHandle(handle.GetHandle(), kGenerous)) << "the handle wins over the stop";
  handle.Reset();
  // With the handle reset only the stop is left to end the wait, and that answers false, the same
  // as a time-out.
  EXPECT_FALSE(thread.WaitForHandle(handle.GetHandle(), kGenerous));
  autoHandle.Set();
  // The successful wait uses up the single Set, so the next wait finds only the stop.
  EXPECT_TRUE(thread.WaitForHandle(autoHandle.GetHandle(), kGenerous));
  EXPECT_FALSE(thread.WaitForHandle(autoHandle.GetHandle(), kGenerous)) << "an auto-reset Set counted twice";

  std::unique_ptr<CEventManualReset> gone = std::make_unique<CEventManualReset>();
  const platform::EventHandle goneHandle = gone->GetHandle();
  gone.reset();
  // The stop is cleared first so that it can't be the reason for the false below. A handle whose
  // event has been destroyed must simply fail the wait.
  thread.GetStopEvent().Reset();
  EXPECT_FALSE(thread.WaitForHandle(goneHandle, 0));
}

TEST(FoundationMessageThread, DeliversEveryMessageInOrderAndStopEndsTheLoop) {
  Worker worker;
  worker.endDelayMs = 30;
  worker.expected = 3;
  CMessageThread thread(worker);
  std::atomic<int> runningInside{0};
  // Counts how often the thread calls itself running from inside its own message hook; three
  // messages must give 3.
  worker.onMessage = [&] { runningInside += thread.IsRunning() ? 1 : 0; };
  EXPECT_FALSE(thread.PostThreadMessage(1, 1)) << "a post without a thread was accepted";
  thread.Start();
  EXPECT_TRUE(thread.PostThreadMessage(1131, -1));
  EXPECT_TRUE(thread.PostThreadMessage(0, 0));
  EXPECT_TRUE(thread.PostThreadMessage(0xFFFFFFFFu, 0x7FFFFFFF));
  // Stop is held back until the third message has arrived, so the test makes no demand on messages
  // still queued when the quit comes.
  ASSERT_TRUE(WaitFor(worker.gotAll));
  thread.Stop();
  EXPECT_EQ(worker.ends.load(), 1) << "Stop returned before the thread ended";
  EXPECT_EQ(worker.starts.load(), 1);
  EXPECT_EQ(runningInside.load(), 3);
  EXPECT_FALSE(thread.IsRunning());
  const std::vector<std::pair<std::uint32_t, std::int32_t>> want = {{1131, -1}, {0, 0}, {0xFFFFFFFFu, 0x7FFFFFFF}};
  EXPECT_EQ(worker.got, want);
  EXPECT_FALSE(thread.PostThreadMessage(1, 1)) << "a post after Stop was accepted";
  thread.Stop();
}

// The stop may come before the new thread first waits for a message: the quit must still end it.
TEST(FoundationMessageThread, StopRightAfterStartAlwaysEndsTheThread) {
  Worker worker;
  CMessageThread thread(worker);
  for (int i = 0; i < 300; ++i) {
    thread.Start();
    thread.Stop();
  }
  // Even a thread that is stopped at once must run both its start hook and its end hook, once in
  // each round.
  EXPECT_EQ(worker.ends.load(), 300);
  EXPECT_EQ(worker.starts.load(), 300);
}

TEST(FoundationMessageThread, ManyPostersLoseAndDuplicateNothing) {
  constexpr int kPosters = 8;
  constexpr int kEach = 4000;
  Worker worker;
  worker.expected = kPosters * kEach;
  CMessageThread thread(worker);
  thread.Start();
  std::atomic<int> refused{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) {
        // The first value names the poster and the second counts its messages from 0, which lets
        // the check below spot a lost, repeated or swapped message.
        if (!thread.PostThreadMessage(static_cast<std::uint32_t>(p), i)) ++refused;
      }
    });
  }
  for (auto& t : posters) t.join();
  // The event is set at message 8 * 4000 = 32000, so a lost one shows up as a time-out here. A
  // repeated one may arrive later, which is why the size is checked again after Stop.
  ASSERT_TRUE(WaitFor(worker.gotAll));
  thread.Stop();
  EXPECT_EQ(refused.load(), 0);
  ASSERT_EQ(worker.got.size(), static_cast<std::size_t>(kPosters * kEach)) << "a message came twice";
  std::vector<std::int32_t> next(kPosters, 0);
  int faults = 0;
  for (const auto& [poster, seq] : worker.got) {
    // Order is required only within one poster, as the posters may interleave freely. If poster 2
    // delivers 0, 1, 3, the 3 is a fault and 2 stays the expected number. The range is tested
    // first because the poster serves as an index.
    if (poster >= kPosters || seq != next[poster]) {
      ++faults;
    } else {
      ++next[poster];
    }
  }
  EXPECT_EQ(faults, 0);
}

TEST(FoundationPassiveMessageThread, TheWorkerRunsTheWholeLoopWithoutTheHooks) {
  Worker worker;
  CPassiveMessageThread thread(worker);
  std::vector<std::int32_t> pumped;
  Event gotTwo(EventMode::ManualReset);
  // Starts as true so that only a real answer from the last pump can turn it false.
  bool pumpAfterStop = true;
  worker.onWork = [&] {
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    // The pump waits for the next message and answers false when the quit arrives, which ends this
    // loop.
    while (thread.PumpMessage(wParam, lParam)) {
      pumped.push_back(lParam);
      if (pumped.size() == 2) gotTwo.Set();
    }
    // The quit comes before the stop: only a pump that finds the stop set answers false without waiting.
    thread.WaitPeriod(platform::kInfinite);
    pumpAfterStop = thread.PumpMessage(wParam, lParam);
  };
  thread.Start();
  EXPECT_TRUE(thread.PostThreadMessage(1133, 5));
  EXPECT_TRUE(thread.PostThreadMessage(1133, 6));
  ASSERT_TRUE(WaitFor(gotTwo));
  thread.Stop();
  EXPECT_EQ(pumped, (std::vector<std::int32_t>{5, 6}));
  EXPECT_FALSE(pumpAfterStop);
  // DoWork is called once for the whole life of the thread, and the start, end and message hooks
  // stay silent.
  EXPECT_EQ(worker.works.load(), 1);
  EXPECT_EQ(worker.starts.load(), 0);
  EXPECT_EQ(worker.ends.load(), 0);
  EXPECT_TRUE(worker.got.empty()) << "OnThreadMessage was called";
}

TEST(FoundationPassiveMessageThread, StopCutsAWaitAndAStoppedPumpLeavesTheMessagesQueued) {
  Worker worker;
  CPassiveMessageThread thread(worker);
  bool waitResult = true;
  bool pumpResult = true;
  int left = 0;
  worker.onWork = [&] {
    // The wait has no time limit, so only the stop can end it. Without that, Stop would hang the
    // test.
    waitResult = thread.WaitPeriod(platform::kInfinite);
    EXPECT_TRUE(thread.IsStopRequested());
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    pumpResult = thread.PumpMessage(wParam, lParam);
    // The queue belongs to the calling thread, so the count has to be made inside the worker. All
    // three posts were made before Stop, and the refused pump must not have taken any of them.
    platform::ThreadMessage msg;
    while (platform::CurrentThreadQueue()->TryGet(msg)) ++left;
  };
  thread.Start();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(thread.PostThreadMessage(1, i));
  thread.Stop();
  EXPECT_FALSE(waitResult);
  EXPECT_FALSE(pumpResult);
  EXPECT_EQ(left, 3);
}

TEST(FoundationPassiveMessageThread, AThreadThatEndedByItselfStopsAtOnceAndRefusesPosts) {
  Worker worker;
  Event done(EventMode::ManualReset);
  CPassiveMessageThread thread(worker);
  worker.onWork = [&] { done.Set(); };
  thread.Start();
  ASSERT_TRUE(WaitFor(done));
  while (thread.IsRunning()) platform::SleepMs(1);
  // The event is set while DoWork is still running, so the loop above first waits for the thread
  // to be over. Unlike CThread, this class stops reporting itself as running without a call to
  // Stop.
  EXPECT_FALSE(thread.PostThreadMessage(1, 1)) << "a post after the loop ended was accepted";
  thread.Stop();
  thread.Stop();
  EXPECT_EQ(worker.works.load(), 1);
}

namespace {

// Gives the thread classes one common face so that a single loop can test them all. The destructor
// is virtual because the objects are deleted through this type.
struct Subject {
  virtual ~Subject() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

template <class T>
struct SubjectOf : Subject {
  // The thread refers to the worker, so the worker must outlive it; the test below declares the
  // worker first for that reason.
  explicit SubjectOf(Worker& worker) : thread(worker) {}
  void Start() override { thread.Start(); }
  void Stop() override { thread.Stop(); }
  T thread;
};

}  // namespace

// Every thread class: Stop neither hangs nor returns before the thread has ended, whether it comes at once or
// while the thread waits.
TEST(FoundationThreads, StopOfEveryClassWaitsForTheEndOfTheThread) {
  enum class Kind { Periodic, BlockingInDoWork, Message, Passive };
  for (Kind kind : {Kind::Periodic, Kind::BlockingInDoWork, Kind::Message, Kind::Passive}) {
    // Without the wait, Stop may reach a thread that has not begun its loop yet. With it, the
    // thread has at least passed its start signal.
    for (bool waitFirst : {false, true}) {
      Worker worker;
      worker.endDelayMs = 20;
      std::unique_ptr<Subject> subject;
      switch (kind) {
        case Kind::Periodic:
          worker.period = kGenerous;
          subject = std::make_unique<SubjectOf<CThread>>(worker);
          break;
        case Kind::BlockingInDoWork: {
          worker.period = 0;
          auto s = std::make_unique<SubjectOf<CThread>>(worker);
          // The pointer stays good after the move below, since moving a unique_ptr does not move
          // the object it owns.
          CThread* thread = &s->thread;
          // The work blocks without a time limit, so Stop has to set the stop event before it
          // waits for the thread, or both would wait forever.
          worker.onWork = [thread] {
            platform::WaitAny({Waitable::ForHandle(thread->GetStopEvent().GetHandle())}, platform::kInfinite);
          };
          subject = std::move(s);
          break;
        }
        case Kind::Message:
          subject = std::make_unique<SubjectOf<CMessageThread>>(worker);
          break;
        case Kind::Passive: {
          auto s = std::make_unique<SubjectOf<CPassiveMessageThread>>(worker);
          CPassiveMessageThread* thread = &s->thread;
          // This class calls no start or end hook, so the work sets the event, delays and counts
          // the end itself.
          worker.onWork = [thread, &worker] {
            worker.started.Set();
            std::uint32_t wParam = 0;
            std::int32_t lParam = 0;
            while (thread->PumpMessage(wParam, lParam)) {
            }
            platform::SleepMs(worker.endDelayMs);
            ++worker.ends;
          };
          subject = std::move(s);
          break;
        }
      }
      for (int round = 1; round <= 3; ++round) {
        worker.started.Reset();
        subject->Start();
        if (waitFirst) {
          ASSERT_TRUE(WaitFor(worker.started));
        }
        subject->Stop();
        // The end is counted only after the delay of 20 ms, so a Stop that returned early would
        // find the count one short.
        EXPECT_EQ(worker.ends.load(), round) << "kind " << static_cast<int>(kind) << ", wait first " << waitFirst;
      }
    }
  }
}

