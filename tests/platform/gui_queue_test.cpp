/*
 * Drives a GuiQueue through a HeadlessDriver on the test's own thread and compares what the
 * receivers logged with what was posted or became due. Recorders write to a shared journal, whose
 * order is the evidence for most checks, and ProcessPending returns how many deliveries it made.
 * Timer tests move a manual clock and then drain the queue, so they need no real waiting. Other
 * threads only post or destroy by id, while delivery stays on the test thread.
 */
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui_queue.h"
#include "platform/gui_queue_recorder.h"
#include "platform/headless_driver.h"

namespace {

using platform::DispatchResult;
using platform::GuiQueue;
using platform::HeadlessDriver;
using platform::ManualClock;
using platform::ReceiverId;

using gui_queue_test::Delivery;
using gui_queue_test::Journal;
using gui_queue_test::Recorder;

// The driver is built from the queue and the clock, so both have to be declared before it; they
// also outlive it, since members are destroyed in reverse order.
class GuiQueueTest : public ::testing::Test {
 protected:
  GuiQueue queue;
  // Stands still until a test moves it. Starting at 1000, a timer of 1000 ms is first due at 2000.
  ManualClock clock{1000};
  HeadlessDriver driver{queue, &clock};
  Journal journal;
};

TEST_F(GuiQueueTest, PostsAreDeliveredOnceInPostingOrderAcrossReceivers) {
  Recorder a(queue, journal), b(queue, journal);
  // The values include the largest unsigned and the smallest signed 32-bit number, which have to
  // arrive unchanged. Both receivers get message 1024, so the journal also shows that messages are
  // not grouped by receiver or number.
  const std::vector<std::tuple<Recorder*, std::uint32_t, std::uint32_t, std::int32_t>> posts = {
      {&a, 1024, 1, -1},
      {&b, 1024, 2, 0},
      {&a, 1025, 0xFFFFFFFFu, 7},
      {&b, 1030, 3, -2147483647 - 1},
      {&b, 1024, 4, 4},
      {&a, 275, 5, 5},
      {&a, 1024, 6, 6}};
  Journal expected;
  for (const auto& [r, m, w, l] : posts) {
    ASSERT_TRUE(r->Post(m, w, l));
    expected.push_back(Delivery{r->Id(), m, w, l});
  }
  EXPECT_TRUE(journal.empty()) << "posting never delivers synchronously";
  EXPECT_EQ(driver.ProcessPending(), posts.size());
  EXPECT_EQ(journal, expected);
  // A second drain finds nothing, which shows that delivery removed the messages.
  EXPECT_EQ(driver.ProcessPending(), 0u);
  EXPECT_EQ(journal, expected);
}

TEST_F(GuiQueueTest, IdsAreNeverReusedAndDestroyedReceiversGetNothing) {
  std::vector<ReceiverId> ids;
  for (int i = 0; i < 5; ++i) {
    // Lives for one pass of the loop, so its message is still queued when its destructor
    // unregisters it.
    Recorder r(queue, journal);
    ASSERT_NE(r.Id(), platform::kNoReceiver);
    if (!ids.empty()) {
      // Strictly rising ids rule out reuse: an id kept from a dead receiver cannot reach a later
      // one.
      EXPECT_GT(r.Id(), ids.back());
    }
    ids.push_back(r.Id());
    EXPECT_TRUE(r.Post(1024));  // queued, then its receiver goes away
  }
  for (ReceiverId id : ids) EXPECT_FALSE(queue.Post(id, 1024, 0, 0));
  EXPECT_FALSE(queue.Post(platform::kNoReceiver, 1024, 0, 0));
  EXPECT_EQ(driver.ProcessPending(), 0u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(GuiQueueTest, HandlerThatDestroysItselfOrAnotherReceiverKeepsTheLoopGoing) {
  Journal expectedOrder;
  auto self = std::make_unique<Recorder>(queue, journal);
  auto other = std::make_unique<Recorder>(queue, journal);
  Recorder keeper(queue, journal);
  // Copied up front, because self no longer exists when the journal is compared.
  const ReceiverId selfId = self->Id(), keeperId = keeper.Id();
  self->onMessage = [&](std::uint32_t m) {
    if (m == 1) other.reset();
    // The running closure is destroyed together with self, so nothing that reads its captures may
    // follow this line.
    if (m == 2) self.reset();  // deletes the receiver that is running
  };
  ASSERT_TRUE(self->Post(1));
  ASSERT_TRUE(other->Post(9));  // dropped: its receiver is destroyed by message 1
  ASSERT_TRUE(keeper.Post(3));
  ASSERT_TRUE(self->Post(2));
  ASSERT_TRUE(self->Post(8));  // dropped: self is gone after message 2
  ASSERT_TRUE(keeper.Post(4));
  // Six messages were posted; 9 and 8 lost their receivers before their turn and are not counted,
  // which leaves 1, 3, 2 and 4.
  EXPECT_EQ(driver.ProcessPending(), 4u);
  EXPECT_EQ(journal,
            (Journal{{selfId, 1, 0, 0}, {keeperId, 3, 0, 0}, {selfId, 2, 0, 0}, {keeperId, 4, 0, 0}}));
}

TEST_F(GuiQueueTest, PostsFromAHandlerArriveLaterAndNestedLoopsKeepTheOrder) {
  Recorder r(queue, journal);
  std::vector<std::uint32_t> seenInsideNested;
  r.onMessage = [&](std::uint32_t m) {
    if (m == 1) {
      // The size must not change across the Post: even a post made by a running handler is queued,
      // not delivered on the spot.
      const std::size_t before = journal.size();
      r.Post(10);
      EXPECT_EQ(journal.size(), before);
    }
    if (m == 2) {
      // A modal loop opened by a handler: the rest of the queue flows inside it, once.
      driver.ProcessPending();
      // Entries 0 and 1 are messages 1 and 2, logged before the nested loop began, so index 2 is
      // the first one it delivered.
      for (std::size_t i = 2; i < journal.size(); ++i) seenInsideNested.push_back(journal[i].message);
    }
  };
  for (std::uint32_t m : {1u, 2u, 3u, 4u}) r.Post(m);
  driver.ProcessPending();
  std::vector<std::uint32_t> order;
  for (const auto& d : journal) order.push_back(d.message);
  // Message 10 was posted while 1 was being handled, when 2, 3 and 4 were already queued, so it
  // comes last.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 3, 4, 10}));
  EXPECT_EQ(seenInsideNested, (std::vector<std::uint32_t>{3, 4, 10}));
}

TEST_F(GuiQueueTest, ExceptionsFromHandlersGoToTheHookAndTheLoopGoesOn) {
  std::vector<std::string> caught;
  // The hook is set for the process and not for this queue, so the previous one is kept to be put
  // back. Rethrowing is how the hook finds out the type behind the exception_ptr.
  const auto previous = platform::SetDispatchExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::runtime_error& x) {
      caught.push_back(std::string("runtime_error:") + x.what());
    } catch (const std::shared_ptr<int>& p) {
      caught.push_back("shared_ptr:" + std::to_string(*p));
    } catch (...) {
      caught.push_back("other");
    }
  });
  Recorder r(queue, journal);
  r.onMessage = [](std::uint32_t m) {
    if (m == 1) throw std::runtime_error("boom");
    if (m == 2) throw std::make_shared<int>(42);  // the way the system throws its errors
    if (m == 3) throw 3;
  };
  for (std::uint32_t m : {1u, 2u, 3u, 4u}) r.Post(m);
  ASSERT_TRUE(queue.SetTimer(r.Id(), 7, 100));
  // The capture copies the old handler before the assignment replaces it, so messages 1 to 4 still
  // behave as above while the timer message throws its own error.
  r.onMessage = [&, inner = r.onMessage](std::uint32_t m) {
    if (m == platform::kTimerMessage) throw std::runtime_error("tick");
    inner(m);
  };
  clock.Advance(100);
  // Four posts and one tick: a delivery whose handler throws is counted as well. Message 4 throws
  // nothing, so only four errors are caught.
  EXPECT_EQ(driver.ProcessPending(), 5u);
  EXPECT_EQ(caught,
            (std::vector<std::string>{"runtime_error:boom", "shared_ptr:42", "other", "runtime_error:tick"}));
  // The hook refers to the local caught, so it must be replaced before this test returns.
  platform::SetDispatchExceptionHook(previous);
}

TEST_F(GuiQueueTest, WithoutAHookExceptionsAreWrittenToStderr) {
  const auto previous = platform::SetDispatchExceptionHook(nullptr);
  Recorder r(queue, journal);
  r.onMessage = [](std::uint32_t m) {
    if (m == 1) throw std::logic_error("broken state");
    // An int carries no text, which leads to the "unknown exception" wording checked below.
    throw 5;
  };
  r.Post(1);
  r.Post(2);
  ::testing::internal::CaptureStderr();
  driver.ProcessPending();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("broken state"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown exception"), std::string::npos) << err;
  EXPECT_EQ(journal.size(), 2u);
  platform::SetDispatchExceptionHook(previous);
}

TEST_F(GuiQueueTest, PostsFromManyThreadsAreEachDeliveredOnceInEachThreadsOrder) {
  Recorder a(queue, journal), b(queue, journal);
  constexpr int kThreads = 4;
  constexpr std::uint32_t kPerThread = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::uint32_t i = 0; i < kPerThread; ++i) {
        Recorder& to = (i % 2) ? a : b;  // one thread's posts alternate between two receivers
        // The message number names the posting thread and wParam its position. The fifth post of
        // thread 2 is message 1026 with i = 4, which is even and goes to b.
        EXPECT_TRUE(queue.Post(to.Id(), 1024 + t, i, 0));
      }
    });
  }
  // Drains while the threads are still posting. Only this thread touches the journal, so it needs
  // no lock.
  const bool all = driver.RunUntil([&] { return journal.size() >= kThreads * kPerThread; }, 60000);
  // Joined before any ASSERT: a failed one returns from the test, and destroying a joinable
  // std::thread ends the process.
  for (auto& th : threads) th.join();
  // Picks up leftovers, so a message delivered twice would push the count past 20000.
  driver.ProcessPending();
  ASSERT_TRUE(all);
  ASSERT_EQ(journal.size(), kThreads * kPerThread);
  std::map<std::uint32_t, std::uint32_t> next;  // per thread: the next sequence number expected
  for (const Delivery& d : journal) {
    // A new entry starts at 0, matching the first number of each thread; a gap, repeat or swap
    // then fails at once.
    std::uint32_t& expected = next[d.message];
    ASSERT_EQ(d.wParam, expected) << "thread " << d.message - 1024;
    ASSERT_EQ(d.receiver, (expected % 2) ? a.Id() : b.Id());
    ++expected;
  }
}

TEST_F(GuiQueueTest, RunUntilGivesUpAfterItsTimeout) {
  // The fixture's clock is not moved here, so this timeout has to run on some other time source.
  EXPECT_FALSE(driver.RunUntil([] { return false; }, 30));
  // Even with no time allowed, the condition is tested before giving up.
  EXPECT_TRUE(driver.RunUntil([] { return true; }, 0));
}

TEST_F(GuiQueueTest, ShutdownRefusesPostsAndDropsWhatIsQueued) {
  Recorder r(queue, journal);
  ASSERT_TRUE(r.Post(1));
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 100), 1u);
  queue.Shutdown();
  EXPECT_TRUE(queue.IsShutDown());
  EXPECT_FALSE(r.Post(2));
  EXPECT_EQ(queue.CreateReceiver(r), platform::kNoReceiver);
  // Goes well past the 100 ms period, so the timer would tick if shutdown had left it in place.
  clock.Advance(1000);
  EXPECT_EQ(driver.ProcessPending(), 0u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(GuiQueueTest, ReceiversAreCreatedOnTheGuiThreadOnly) {
  Recorder onGui(queue, journal);  // claims this thread
  ReceiverId fromWorker = 1;
  ::testing::internal::CaptureStderr();
  // Calls the queue directly with the existing receiver, so no second Recorder is built off the
  // GUI thread. The join also makes sure the message is written before the capture ends.
  std::thread([&] { fromWorker = queue.CreateReceiver(onGui); }).join();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fromWorker, platform::kNoReceiver);
  EXPECT_NE(err.find("off the GUI thread"), std::string::npos);
  EXPECT_TRUE(queue.IsGuiThread());
}

TEST_F(GuiQueueTest, ASecondDriverIsRefused) {
  // The fixture's driver is already attached. The delivery below shows that the refused attempt
  // did not detach it.
  EXPECT_THROW(HeadlessDriver second(queue), std::logic_error);
  Recorder r(queue, journal);
  r.Post(1);
  EXPECT_EQ(driver.ProcessPending(), 1u);
}

TEST_F(GuiQueueTest, MessagesPostedBeforeTheDriverAttachedWakeIt) {
  // A separate queue is needed, since the fixture's one got its driver before the test body began.
  GuiQueue other;
  Journal j;
  Recorder r(other, j);
  ASSERT_TRUE(r.Post(5));
  HeadlessDriver late(other);
  // If attaching did not notice the message already queued, this would sleep until the timeout and
  // return false.
  EXPECT_TRUE(late.RunUntil([&] { return j.size() == 1; }, 5000));
}

// ---- timers

class GuiQueueTimerTest : public GuiQueueTest {
 protected:
  // Ticks each (receiver, timer id) got, in order.
  std::vector<std::pair<ReceiverId, std::uint32_t>> Ticks() const {
    // For a timer message wParam holds the timer id, so the pair tells apart equal ids on
    // different receivers.
    std::vector<std::pair<ReceiverId, std::uint32_t>> ticks;
    for (const Delivery& d : journal) {
      if (d.message == platform::kTimerMessage) ticks.emplace_back(d.receiver, d.wParam);
    }
    return ticks;
  }
  // Returns all deliveries, not just ticks; the callers can read it as a tick count because they
  // have no posts pending.
  std::size_t Advance(std::uint64_t ms) {
    clock.Advance(ms);
    return driver.ProcessPending();
  }
};

TEST_F(GuiQueueTimerTest, TicksArePeriodicAndCoalescedWithoutCatchUp) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  struct Step {
    std::uint64_t advance;
    std::size_t ticks;
  };
  // 999: not yet due; +1: due; 5000 late: one tick, no burst; after a late tick the period counts from it.
  const std::vector<Step> steps = {{999, 0}, {1, 1},    {1000, 1}, {5000, 1}, {999, 0},
                                   {1, 1},   {2500, 1}, {500, 0},  {500, 1}};
  // Traced from 1000: nothing at 1999, ticks at 2000 and 3000, one at 8000 for the long jump,
  // nothing at 8999, ticks at 9000 and 11500, nothing at 12000, and a tick at 12500, one period
  // after the late one.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(Advance(steps[i].advance), steps[i].ticks) << "step " << i;
  }
  for (const auto& [id, timerId] : Ticks()) {
    EXPECT_EQ(id, r.Id());
    EXPECT_EQ(timerId, 1u);
  }
}

TEST_F(GuiQueueTimerTest, NoTickAfterStopOrDestructionAndRestartCountsFromNow) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  clock.Advance(1500);  // due, but stopped before the loop runs
  EXPECT_TRUE(queue.KillTimer(r.Id(), 1));
  EXPECT_FALSE(queue.KillTimer(r.Id(), 1));
  EXPECT_EQ(Advance(5000), 0u);

  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  EXPECT_EQ(Advance(900), 0u);
  // The clock reads 8400 here and the earlier run was due at 8500. Restarting moves that to 9400,
  // so the steps to 8500 and 9399 stay silent and the last millisecond brings the tick.
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);  // restart: a due tick of the old run never comes
  EXPECT_EQ(Advance(100), 0u);
  EXPECT_EQ(Advance(899), 0u);
  EXPECT_EQ(Advance(1), 1u);

  auto doomed = std::make_unique<Recorder>(queue, journal);
  ASSERT_EQ(queue.SetTimer(doomed->Id(), 2, 100), 2u);
  clock.Advance(100);
  // The timer is already due at this point; destroying its receiver takes the timer along.
  doomed.reset();
  EXPECT_EQ(driver.ProcessPending(), 0u);
  EXPECT_EQ(Ticks().size(), 1u);
}

TEST_F(GuiQueueTimerTest, EachTimerTicksItsOwnReceiverWithItsId) {
  Recorder a(queue, journal), b(queue, journal);
  ASSERT_EQ(queue.SetTimer(a.Id(), 1, 100), 1u);
  ASSERT_EQ(queue.SetTimer(a.Id(), 2, 200), 2u);
  ASSERT_EQ(queue.SetTimer(b.Id(), 1, 300), 1u);
  // Six separate steps matter: one jump of 600 ms would merge the missed periods and give each
  // timer a single tick.
  for (int i = 0; i < 6; ++i) Advance(100);
  std::map<std::pair<ReceiverId, std::uint32_t>, int> counts;
  for (const auto& t : Ticks()) ++counts[t];
  EXPECT_EQ(counts, (std::map<std::pair<ReceiverId, std::uint32_t>, int>{
                        {{a.Id(), 1}, 6}, {{a.Id(), 2}, 3}, {{b.Id(), 1}, 2}}));
}

TEST_F(GuiQueueTimerTest, RefusedTimers) {
  Recorder r(queue, journal);
  // Yields the id of a receiver that is destroyed by the time the lambda has returned.
  const ReceiverId gone = [&] {
    Recorder tmp(queue, journal);
    return tmp.Id();
  }();
  EXPECT_EQ(queue.SetTimer(gone, 1, 1000), 0u);
  // SetTimer returns the timer id on success and 0 on refusal, so 0 cannot serve as an id.
  EXPECT_EQ(queue.SetTimer(r.Id(), 0, 1000), 0u);
  EXPECT_EQ(queue.SetTimer(r.Id(), 3, 0), 3u);  // raised to the shortest period
  EXPECT_EQ(Advance(platform::kMinTimerPeriodMs - 1), 0u);
  EXPECT_EQ(Advance(1), 1u);
}

TEST_F(GuiQueueTimerTest, ANestedLoopInsideATickDoesNotRepeatThatTick) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  int nested = 0;
  r.onMessage = [&](std::uint32_t m) {
    // Only the first tick opens a nested loop. If the timer were still due while its handler runs,
    // that loop would deliver the tick again and nested would reach 2.
    if (m == platform::kTimerMessage && nested++ == 0) driver.ProcessPending();
  };
  EXPECT_EQ(Advance(1000), 1u);
  EXPECT_EQ(nested, 1);
}

TEST_F(GuiQueueTimerTest, ChangingTheClockKeepsTheTimeLeft) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  clock.Advance(400);
  ManualClock other(50000);
  // At 1400 the timer has 600 ms left, so on the new clock it becomes due at 50600: silent at
  // 50599, ticking one millisecond later.
  queue.SetClock(&other);
  other.Advance(599);
  EXPECT_EQ(driver.ProcessPending(), 0u);
  other.Advance(1);
  EXPECT_EQ(driver.ProcessPending(), 1u);
  // The other clock is a local that ends with this test, while the queue lives on in the fixture.
  queue.SetClock(&clock);
}

}  // namespace

namespace {

// A target that takes longer than its period (the clock moves while it runs): its next tick counts from the
// target's end, so the loop is never taken by that timer alone; a target on time keeps its rhythm.
TEST_F(GuiQueueTimerTest, ASlowTargetsNextTickCountsFromItsEnd) {
  Recorder r(queue, journal);
  // Each timer is due at 1010. Taking 15 ends at 1025 and gives 1035; taking exactly one period
  // counts from the end as well, giving 1030; taking 3 keeps the rhythm at 1020.
  const struct {
    std::uint64_t takes;  // what the target costs, on the queue's clock
    std::uint64_t nextDue;
  } cases[] = {{15, 1010 + 15 + 10}, {10, 1010 + 10 + 10}, {3, 1010 + 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.takes);
    clock.Set(1000);
    ASSERT_EQ(queue.SetTimer(r.Id(), 1, 10), 1u);
    r.onMessage = [&](std::uint32_t) { clock.Advance(c.takes); };
    clock.Advance(10);
    // Dispatches the timer directly rather than through the driver, so exactly one tick runs and
    // the next due time can be read right after it.
    ASSERT_EQ(queue.DispatchOneDueTimer(), DispatchResult::Delivered);
    ASSERT_TRUE(queue.NextTimerDue().has_value());
    EXPECT_EQ(*queue.NextTimerDue(), c.nextDue);
    EXPECT_EQ(queue.DispatchOneDueTimer(), DispatchResult::Empty) << "due again at once";
    // Also needed because the handler refers to this pass's case and must not run once the loop is
    // over.
    queue.KillTimer(r.Id(), 1);
  }
}

// A receiver destroyed off the GUI thread (a caller's fault) while the GUI thread delivers to many others:
// the registry is read under its lock (AddressSanitizer and ThreadSanitizer see the race otherwise).
TEST_F(GuiQueueTest, AReceiverDestroyedOffTheGuiThreadDoesNotRaceTheDelivery) {
  std::vector<std::unique_ptr<Recorder>> receivers;
  for (int i = 0; i < 64; ++i) receivers.push_back(std::make_unique<Recorder>(queue, journal));
  std::vector<ReceiverId> ids;
  for (const auto& r : receivers) ids.push_back(r->Id());
  std::atomic<bool> go{false};
  // Destroys the receivers at even positions, 32 of the 64, while this thread goes on posting and
  // delivering.
  std::thread other([&] {
    while (!go.load()) std::this_thread::yield();
    // Ids only: the receiver objects stay alive on the GUI thread.
    for (int i = 0; i < 32; ++i) queue.DestroyReceiver(ids[static_cast<std::size_t>(2 * i)]);
  });
  std::size_t delivered = 0;
  for (int round = 0; round < 200; ++round) {
    // The result is ignored on purpose: once the other thread has removed an id, posts to it are
    // refused.
    for (const ReceiverId id : ids) queue.Post(id, 1, 0, 0);
    // The first rounds run with all receivers registered, so the removals fall into a loop that is
    // already busy.
    if (round == 5) go.store(true);
    delivered += driver.ProcessPending();
  }
  other.join();
  delivered += driver.ProcessPending();
  // 200 rounds to the 32 survivors make 6400. This is only a lower bound, because how many
  // messages reach the others first depends on timing.
  EXPECT_GE(delivered, 200u * 32u) << "the receivers left alive get everything";
}

}  // namespace
