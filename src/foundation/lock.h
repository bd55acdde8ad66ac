#pragma once

#include "platform/lock.h"

// The lock of shared queues, counters and flags. Recursive: the owning thread may lock again; every Lock needs
// its Unlock.
class CLock {
 public:
  CLock() = default;
  // Waits until no other thread holds the lock before it goes.
  ~CLock() {
    lock_.Lock();
    lock_.Unlock();
  }
  CLock(const CLock&) = delete;
  CLock& operator=(const CLock&) = delete;

  void Lock() { lock_.Lock(); }
  void Unlock() { lock_.Unlock(); }

 private:
  platform::RecursiveLock lock_;
};

// Holds a CLock for its own lifetime.
class CLockSentinel {
 public:
  explicit CLockSentinel(CLock& lock) : lock_(lock) { lock_.Lock(); }
  ~CLockSentinel() { lock_.Unlock(); }
  CLockSentinel(const CLockSentinel&) = delete;
  CLockSentinel& operator=(const CLockSentinel&) = delete;

 private:
  CLock& lock_;
};
