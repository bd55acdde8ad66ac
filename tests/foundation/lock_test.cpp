/*
 * Checks that the lock is recursive for its owner, keeps other threads out and is not destroyed
 * while held.
 */
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/lock.h"
#include "platform/clock.h"

TEST(FoundationLock, OwnerMayLockAgainAndOthersWaitUntilEveryLockIsUndone) {
  CLock lock;
  lock.Lock();
  lock.Lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    CLockSentinel sentinel(lock);
    entered = true;
  });
  // One of two locks is undone, so the other thread must still wait; the pause gives it time to
  // enter wrongly.
  lock.Unlock();
  platform::SleepMs(20);
  EXPECT_FALSE(entered.load()) << "another thread entered while the owner still held one lock";
  lock.Unlock();
  other.join();
  EXPECT_TRUE(entered.load());
}

TEST(FoundationLock, SentinelsKeepACounterExact) {
  CLock lock;
  long counter = 0;  // deliberately not atomic: only the lock protects it
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        CLockSentinel sentinel(lock);
        // The second sentinel locks again on the same thread, so a lock that is not recursive
        // would hang here.
        CLockSentinel again(lock);
        ++counter;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8 * 20000);
}

TEST(FoundationLock, DestroyingALockWaitsForItsHolder) {
  CLock* lock = new CLock;
  std::atomic<bool> held{false};
  std::atomic<bool> released{false};
  std::thread holder([&] {
    lock->Lock();
    held = true;
    platform::SleepMs(50);
    released = true;
    lock->Unlock();
  });
  while (!held) std::this_thread::yield();
  // held is already true, so the delete has to wait about 50 ms. released is set before Unlock and
  // must be visible once delete returns.
  delete lock;
  EXPECT_TRUE(released.load());
  holder.join();
}
