/*
 * Exercises events and the wait over events and file descriptors, checking return values, event
 * state and the readability of the underlying descriptor. Most tests run on one thread with zero
 * or infinite timeouts; an infinite one is used where something is already ready, so a broken wait
 * hangs instead of passing. Handle tests then separate the lifetime of an event from that of a
 * pending wait item. The threaded tests at the end hand Sets back and forth under load and
 * interrupt a wait with signals.
 */
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/event.h"

using platform::Event;
using platform::EventMode;
using platform::kInfinite;
using platform::kWaitFailed;
using platform::kWaitTimeout;
using platform::WaitAny;
using platform::Waitable;

namespace {

// Long enough never to run out on a loaded machine; reaching it means a Set was lost.
constexpr std::uint32_t kGenerous = 20000;

// Owns both ends of a pipe. The value -1 marks an end as closed, so a test can close one end early
// and the destructor skips it.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseWrite();
    if (fds[0] >= 0) close(fds[0]);
  }
  void CloseWrite() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

// A zero timeout makes this a peek: it neither blocks nor consumes, so it can check that the
// descriptor agrees with IsSet without changing either.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

}  // namespace

TEST(PlatformEvent, ManualResetStaysSetUntilReset) {
  Event e(EventMode::ManualReset);
  EXPECT_FALSE(e.IsSet());
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 0), kWaitTimeout);
  EXPECT_TRUE(e.Set());  // a Set tells whether the event is set
  EXPECT_TRUE(e.Set());  // it already was
  EXPECT_TRUE(e.IsSet());
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 0), 0);
  // The second wait would hang here if the zero-timeout wait above had consumed the event.
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, kInfinite), 0);
  e.Reset();
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(Readable(e.Fd()));
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 10), kWaitTimeout);
}

TEST(PlatformEvent, AutoResetLatchesUntilOneWaitConsumesIt) {
  Event e(EventMode::AutoReset);
  EXPECT_TRUE(e.Set());  // nobody waits yet: the Set is kept
  EXPECT_TRUE(e.Set());  // a second Set does not count twice
  EXPECT_TRUE(e.IsSet());
  EXPECT_TRUE(Readable(e.Fd()));
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 0), 0);
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(Readable(e.Fd()));
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 0), kWaitTimeout);

  e.Set();
  e.Reset();  // clears a latched Set
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e)}, 0), kWaitTimeout);
}

TEST(PlatformEvent, WaitAnyTakesTheLowestReadyIndexAndConsumesOnlyIt) {
  struct Case {
    std::vector<EventMode> modes;
    std::vector<int> set;
    int expected;
  };
  const EventMode A = EventMode::AutoReset;
  const EventMode M = EventMode::ManualReset;
  // In {M, A, A} with {1, 2} set, index 0 is not ready, so the wait returns 1 and clears event 1,
  // while event 2 stays set.
  const std::vector<Case> cases = {
      {{A, A}, {0, 1}, 0},       {{A, A}, {1}, 1},          {{M, A, A}, {1, 2}, 1},
      {{A, M, A}, {0, 1, 2}, 0}, {{A, A, A, A, A}, {4, 2, 3}, 2}, {{M, M}, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<Event>> events;
    std::vector<Waitable> items;
    for (EventMode mode : c.modes) {
      events.push_back(std::make_unique<Event>(mode));
      items.push_back(Waitable::ForEvent(*events.back()));
    }
    // Sets follow the listed order, so {4, 2, 3} yielding 2 shows that position in the wait list
    // decides, not which Set came first.
    for (int i : c.set) events[i]->Set();
    EXPECT_EQ(WaitAny(items, kInfinite), c.expected);
    for (std::size_t i = 0; i < events.size(); ++i) {
      const bool wasSet = std::find(c.set.begin(), c.set.end(), static_cast<int>(i)) != c.set.end();
      // Only the returned event can lose its state, and only if it is auto-reset; {M, M} therefore
      // leaves both set.
      const bool consumed = static_cast<int>(i) == c.expected && c.modes[i] == A;
      EXPECT_EQ(events[i]->IsSet(), wasSet && !consumed) << "case expecting " << c.expected << ", event " << i;
    }
  }
}

TEST(PlatformEvent, DescriptorsJoinTheWaitAndHangupErrorAndInvalidCountAsReady) {
  Event stop(EventMode::ManualReset);
  Pipe data;
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(data.fds[0], POLLIN)}, 0), kWaitTimeout);
  ASSERT_EQ(write(data.fds[1], "x", 1), 1);
  // The byte is not read back, so the pipe stays ready for the next wait too, where the event at
  // index 0 has to win over it.
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(data.fds[0], POLLIN)}, kInfinite), 1);
  stop.Set();
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(data.fds[0], POLLIN)}, kInfinite), 0);
  // Without this the manual-reset event would stay ready at index 0 and hide the descriptor
  // results below.
  stop.Reset();

  Pipe hungUp;
  hungUp.CloseWrite();  // POLLHUP, although POLLPRI alone is asked for
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(hungUp.fds[0], POLLPRI)}, kInfinite), 1);

  Pipe broken;
  close(broken.fds[0]);  // writing end of a pipe without reader: POLLERR
  // Keeps the destructor from closing this number again, when it might already belong to another
  // descriptor.
  broken.fds[0] = -1;
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(broken.fds[1], POLLIN)}, kInfinite), 1);

  const int notOpen = 1 << 20;  // above any descriptor this process opens: POLLNVAL
  EXPECT_EQ(WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(notOpen, POLLIN)}, kInfinite), 1);
}

TEST(PlatformEvent, BadEntriesFailTheWait) {
  Event e(EventMode::AutoReset);
  // The event is ready throughout, so the waits below fail because of the bad entry and not for
  // want of something ready. The bad entry comes once after and once before the event.
  e.Set();
  EXPECT_EQ(WaitAny(std::span<const Waitable>(), 0), kWaitFailed);
  EXPECT_EQ(WaitAny({Waitable::ForEvent(e), Waitable::ForFd(-1, POLLIN)}, 0), kWaitFailed);
  EXPECT_EQ(WaitAny({Waitable::ForHandle(platform::EventHandle()), Waitable::ForEvent(e)}, 0), kWaitFailed);
  EXPECT_TRUE(e.IsSet()) << "a failed wait consumed an event";
}

TEST(PlatformEvent, HandleOfAGoneEventFailsAndLeavesAReusedDescriptorAlone) {
  auto e = std::make_unique<Event>(EventMode::ManualReset);
  const platform::EventHandle handle = e->Handle();
  EXPECT_TRUE(handle.IsAlive());
  EXPECT_TRUE(handle.Set());
  EXPECT_TRUE(e->IsSet());
  EXPECT_TRUE(handle.Reset());
  EXPECT_FALSE(e->IsSet());

  const int oldFd = e->Fd();
  e.reset();
  Event successor(EventMode::ManualReset);  // most likely gets the same descriptor number
  // The checks on the successor mean something only if the number was really reused: a stale
  // handle that still wrote to the old number would then set the new event.
  EXPECT_EQ(successor.Fd(), oldFd);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_FALSE(handle.Set());
  EXPECT_FALSE(handle.Reset());
  EXPECT_FALSE(successor.IsSet());
  EXPECT_FALSE(Readable(successor.Fd()));
  EXPECT_EQ(WaitAny({Waitable::ForHandle(handle)}, 0), kWaitFailed);
  EXPECT_FALSE(platform::EventHandle().Set());
}

TEST(PlatformEvent, AnEventDestroyedDuringAWaitStaysValidForThatWait) {
  auto e = std::make_unique<Event>(EventMode::AutoReset);
  const platform::EventHandle handle = e->Handle();
  // Has to be built while the event exists. The item keeps the underlying state alive after the
  // reset, which is why the handle can still set it.
  const Waitable item = Waitable::ForEvent(*e);
  e.reset();
  EXPECT_TRUE(handle.Set());  // the wait's reference still holds it
  EXPECT_EQ(WaitAny({item}, kInfinite), 0);
}

TEST(PlatformEvent, PingPongNeverLosesASet) {
  Event ping(EventMode::AutoReset);
  Event pong(EventMode::AutoReset);
  constexpr int kRounds = 20000;
  std::atomic<int> failures{0};
  // Each side waits for the other before its next Set, so no event gets two Sets without a wait
  // between them. A timeout therefore means a lost Set, not two merged ones.
  std::thread other([&] {
    for (int i = 0; i < kRounds; ++i) {
      if (WaitAny({Waitable::ForEvent(ping)}, kGenerous) != 0) ++failures;
      pong.Set();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    ping.Set();
    if (WaitAny({Waitable::ForEvent(pong)}, kGenerous) != 0) ++failures;
  }
  other.join();
  EXPECT_EQ(failures.load(), 0);
}

// Several waiters on one auto-reset event: every Set releases exactly one of them.
TEST(PlatformEvent, EachAutoResetSetReleasesExactlyOneOfManyWaiters) {
  Event stop(EventMode::ManualReset);
  Event work(EventMode::AutoReset);
  Event ack(EventMode::AutoReset);
  std::atomic<int> taken{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> waiters;
  for (int w = 0; w < 4; ++w) {
    waiters.emplace_back([&] {
      for (;;) {
        // With stop at index 0, a waiter leaves as soon as it sees stop set, even if work is ready
        // as well.
        const int r = WaitAny({Waitable::ForEvent(stop), Waitable::ForEvent(work)}, kInfinite);
        if (r == 0) return;
        if (r != 1) {
          ++failures;
          return;
        }
        ++taken;
        ack.Set();
      }
    });
  }
  constexpr int kSets = 5000;
  for (int i = 0; i < kSets; ++i) {
    work.Set();
    // Waiting for the ack before the next Set keeps two Sets of work from merging into one latched
    // state, so taken can be compared with kSets exactly.
    if (WaitAny({Waitable::ForEvent(ack)}, kGenerous) != 0) ++failures;
  }
  // Manual reset lets this one Set release all four waiters; an auto-reset event would let only
  // one go.
  stop.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(taken.load(), kSets);
  EXPECT_FALSE(ack.IsSet()) << "one Set released two waiters";
}

namespace {
// A real function is needed, because a signal set to SIG_IGN would not interrupt poll.
void Ignore(int) {}
}  // namespace

TEST(PlatformEvent, SignalsDuringAWaitDoNotEndIt) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = Ignore;  // no SA_RESTART: poll returns EINTR
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  Event e(EventMode::AutoReset);
  std::atomic<bool> waiting{false};
  // Not atomic: the waiter writes it and the main thread reads it only after join.
  int result = -100;
  std::thread waiter([&] {
    // Raised just before the wait starts, so the flag alone does not prove that the thread is
    // inside poll; the pauses between the signals give it time to get there.
    waiting = true;
    result = WaitAny({Waitable::ForEvent(e)}, kInfinite);
  });
  while (!waiting) platform::SleepMs(1);
  for (int i = 0; i < 5; ++i) {
    platform::SleepMs(5);
    pthread_kill(waiter.native_handle(), SIGUSR1);
  }
  e.Set();
  waiter.join();
  EXPECT_EQ(result, 0);
  sigaction(SIGUSR1, &previous, nullptr);
}
