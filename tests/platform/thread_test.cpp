/*
 * Exercises threads that carry an id and a message queue, and the queue on its own. Messages go in
 * by thread id or through the queue object, and come out by a blocking Get, by TryGet, or after a
 * wait on the queue's descriptor beside an event. A quit travels in order with the messages and
 * makes one Get return false, while closing the queue ends it for good. Results of a thread body
 * are either atomics or plain locals read after the join.
 */
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/thread.h"

namespace thread_test {

using platform::Event;
using platform::EventMode;
using platform::kInfinite;
using platform::Thread;
using platform::ThreadMessage;
using platform::ThreadMessageQueue;
using platform::WaitAny;
using platform::Waitable;

namespace {

bool Readable(int fd) {
  // The zero timeout makes poll report the present state at once, so a false result never means
  // that a wait ran out.
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

}  // namespace

TEST(PlatformThread, RunsItsBodyUnderItsOwnIdWithItsOwnQueue) {
  Thread t;
  EXPECT_EQ(t.Id(), 0u);
  EXPECT_FALSE(t.IsHeld());
  std::uint32_t seenId = 0;
  std::shared_ptr<ThreadMessageQueue> seenQueue;
  ASSERT_TRUE(t.Start([&] {
    seenId = platform::CurrentThreadId();
    seenQueue = platform::CurrentThreadQueue();
  }));
  // Id and queue are taken before Join, which resets the id to 0; the values seen by the body may
  // be read only after it.
  const std::uint32_t id = t.Id();
  const auto queue = t.Queue();
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(t.IsHeld());
  EXPECT_FALSE(t.Start([] {})) << "a held thread was started again";
  t.Join();
  EXPECT_EQ(seenId, id);
  EXPECT_EQ(seenQueue, queue);
  EXPECT_FALSE(t.IsHeld());
  EXPECT_EQ(t.Id(), 0u);
  t.Join();  // no thread: nothing happens

  ASSERT_TRUE(t.Start([] {}));
  EXPECT_NE(t.Id(), id) << "thread ids are not reused";
}

TEST(PlatformThread, OtherThreadsGetTheirOwnStableIdButNoQueue) {
  const std::uint32_t mine = platform::CurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(platform::CurrentThreadId(), mine);
  EXPECT_EQ(platform::CurrentThreadQueue(), nullptr);
  std::uint32_t other = 0;
  std::thread([&] { other = platform::CurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
  EXPECT_FALSE(platform::PostThreadMessage(mine, {1024, 1, 2})) << "a thread without a queue took a message";
  // Id 0 is what a Thread reports while it holds no thread, so a post to it has to be refused.
  EXPECT_FALSE(platform::PostThreadMessage(0, {1024, 1, 2}));
}

TEST(PlatformThread, PostsBeforeTheFirstGetAreKeptAndPostsAfterTheLoopAreRefused) {
  Event gate(EventMode::ManualReset);
  std::vector<ThreadMessage> got;
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    // The gate keeps the body from its first Get until both messages and the quit are queued;
    // without it the posts could arrive while the loop already runs.
    WaitAny({Waitable::ForEvent(gate)}, kInfinite);
    auto queue = platform::CurrentThreadQueue();
    ThreadMessage msg;
    while (queue->Get(msg)) got.push_back(msg);
  }));
  EXPECT_TRUE(platform::PostThreadMessage(t.Id(), {1024, 7, -7}));
  EXPECT_TRUE(t.Queue()->Post({1025, 8, -8}));
  t.Queue()->PostQuit();
  const std::uint32_t id = t.Id();
  // Holding the queue here lets it be questioned after Join, when the thread that owned it has
  // ended.
  const auto queue = t.Queue();
  gate.Set();
  t.Join();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, 1024u);
  EXPECT_EQ(got[0].wParam, 7u);
  EXPECT_EQ(got[0].lParam, -7);
  EXPECT_EQ(got[1].message, 1025u);
  EXPECT_TRUE(queue->IsClosed());
  EXPECT_FALSE(platform::PostThreadMessage(id, {1024, 1, 1}));
  EXPECT_FALSE(queue->Post({1024, 1, 1}));
}

TEST(PlatformThread, QueueKeepsOrderAroundAQuitAndDrainingLeavesTheQuit) {
  ThreadMessageQueue q;
  ThreadMessage msg;
  EXPECT_FALSE(q.TryGet(msg));
  EXPECT_FALSE(Readable(q.Fd()));
  q.Post({1024, 1, 0});
  q.Post({1024, 2, 0});
  q.PostQuit();
  // Posted behind the quit: it stays out of reach until a Get has consumed the quit, and is then
  // delivered as usual.
  q.Post({1024, 3, 0});
  EXPECT_TRUE(Readable(q.Fd()));
  ASSERT_TRUE(q.TryGet(msg));
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(q.Get(msg));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(q.TryGet(msg)) << "a drain went past the quit";
  // The pending quit keeps the descriptor readable though TryGet returns nothing, so a waiter has
  // to call Get to move past it.
  EXPECT_TRUE(Readable(q.Fd()));
  EXPECT_FALSE(q.Get(msg));  // the quit
  ASSERT_TRUE(q.Get(msg));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(Readable(q.Fd()));

  q.Close();
  EXPECT_TRUE(q.IsClosed());
  EXPECT_TRUE(Readable(q.Fd())) << "a closed queue must wake its waiter";
  EXPECT_FALSE(q.Post({1024, 4, 0}));
  EXPECT_FALSE(q.Get(msg));
  EXPECT_FALSE(q.TryGet(msg));
}

TEST(PlatformThread, CloseWakesABlockedGet) {
  auto q = std::make_shared<ThreadMessageQueue>();
  // Starts at -1 so that neither outcome of Get, 1 or 0, can be mistaken for a reader that stored
  // nothing.
  std::atomic<int> result{-1};
  std::thread reader([&] {
    ThreadMessage msg;
    result = q->Get(msg) ? 1 : 0;
  });
  // Close may come before or during the reader's Get; the result must be 0 either way.
  q->Close();
  reader.join();
  EXPECT_EQ(result.load(), 0);
}

TEST(PlatformThread, QueueDescriptorJoinsAWaitAny) {
  Event stop(EventMode::ManualReset);
  std::atomic<int> received{0};
  Thread t;
  ASSERT_TRUE(t.Start([&] {
    auto queue = platform::CurrentThreadQueue();
    for (;;) {
      // The result is the index in the list: 1 is the queue, so anything else, such as 0 for the
      // stop event, leaves the loop.
      const int r = WaitAny({Waitable::ForEvent(stop), Waitable::ForFd(queue->Fd(), POLLIN)}, kInfinite);
      if (r != 1) return;
      ThreadMessage msg;
      while (queue->TryGet(msg)) ++received;
    }
  }));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(platform::PostThreadMessage(t.Id(), {1024, 0, i}));
  while (received.load() < 100) std::this_thread::yield();
  // Set only once all 100 are counted, as the body returns on the stop event without draining what
  // is left.
  stop.Set();
  t.Join();
  EXPECT_EQ(received.load(), 100);
}

// Many threads post thousands of messages each: every one arrives once, in each poster's order.
TEST(PlatformThread, ManyPostersLoseAndDuplicateNothing) {
  constexpr int kPosters = 8;
  constexpr int kEach = 5000;
  // Holds the number expected next from each poster. If 0, 1, 3 arrive from one poster, its entry
  // stays at 2 and the 3 counts as a fault; a repeated 1 does so too.
  std::vector<std::int32_t> next(kPosters, 0);
  int faults = 0;
  int total = 0;
  Thread consumer;
  ASSERT_TRUE(consumer.Start([&] {
    auto queue = platform::CurrentThreadQueue();
    ThreadMessage msg;
    while (queue->Get(msg)) {
      ++total;
      if (msg.wParam >= kPosters || msg.lParam != next[msg.wParam]) {
        ++faults;
      } else {
        ++next[msg.wParam];
      }
    }
  }));
  const std::uint32_t id = consumer.Id();
  std::atomic<int> refused{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) {
        if (!platform::PostThreadMessage(id, {1024, static_cast<std::uint32_t>(p), i})) ++refused;
      }
    });
  }
  for (auto& t : posters) t.join();
  // The quit must follow the join of all posters, because the consumer stops at it and would leave
  // later messages uncounted.
  consumer.Queue()->PostQuit();
  consumer.Join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(total, kPosters * kEach);
  for (int p = 0; p < kPosters; ++p) EXPECT_EQ(next[p], kEach);
}

namespace {

// While it lives, the process cannot open another descriptor.
class NoDescriptorsLeft {
 public:
  // Since dup returns the lowest free number, all below it are in use. With 0 to 4 open it returns
  // 5, and a limit of 5 allows no number above 4. Descriptor 0 must be open for this. Only the
  // soft limit is lowered, so the destructor can raise it again without privileges.
  NoDescriptorsLeft() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &low);
  }
  ~NoDescriptorsLeft() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

}  // namespace

// UndefinedBehaviorSanitizer checks virtual calls through a pipe, which it cannot open without descriptors:
// this one runs in the plain and ThreadSanitizer builds (g++ and clang say "AddressSanitizer" apart).
#if defined(__SANITIZE_ADDRESS__)
#define THREAD_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THREAD_TEST_UNDER_ASAN 1
#endif
#endif
#if !defined(THREAD_TEST_UNDER_ASAN)
TEST(PlatformThread, WithoutDescriptorsNoEventAndNoThreadIsMade) {
  Thread t;
  bool started = true;
  bool eventRefused = false;
  bool ran = false;
  {
    // The inner scope restores the limit before the checks and before the second Start, which
    // needs descriptors again.
    NoDescriptorsLeft limit;
    started = t.Start([&] { ran = true; });
    try {
      Event e(EventMode::ManualReset);
    } catch (const std::system_error&) {
      eventRefused = true;
    }
  }
  EXPECT_FALSE(started);
  EXPECT_TRUE(eventRefused);
  EXPECT_FALSE(t.IsHeld());
  EXPECT_EQ(t.Id(), 0u);
  EXPECT_EQ(t.Queue(), nullptr);
  ASSERT_TRUE(t.Start([&] { ran = true; }));
  t.Join();
  EXPECT_TRUE(ran);
}
#endif
#undef THREAD_TEST_UNDER_ASAN

}  // namespace thread_test
