#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "platform/event.h"

namespace platform {

struct ThreadMessage {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::int32_t lParam = 0;
};

// The message queue of one thread. It exists from the moment the thread is started; it refuses posts once
// it is closed (the thread's loop has ended). Its descriptor is readable while messages or a quit are pending,
// so it can join a WaitAny.
class ThreadMessageQueue {
 public:
  ThreadMessageQueue();
  ~ThreadMessageQueue();
  ThreadMessageQueue(const ThreadMessageQueue&) = delete;
  ThreadMessageQueue& operator=(const ThreadMessageQueue&) = delete;

  bool Post(const ThreadMessage& msg);   // false once closed
  void PostQuit();                       // makes the next Get return false (after what is queued before it)
  bool Get(ThreadMessage& msg);          // blocks; false on quit or when closed
  bool TryGet(ThreadMessage& msg);       // non-blocking; false when nothing is queued (or quit is next)
  void Close();                          // refuses further posts and wakes a blocked Get
  bool IsClosed() const;
  int Fd() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A thread with a numeric id and its own message queue.
class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread still held
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts body on a new thread; the queue exists before body runs and is closed after it returns.
  // False (and no thread) when the thread could not be created.
  bool Start(std::function<void()> body);
  void Join();  // waits without limit; no-op without a thread
  bool IsHeld() const { return thread_.joinable(); }
  std::uint32_t Id() const { return id_; }  // 0 without a thread
  const std::shared_ptr<ThreadMessageQueue>& Queue() const { return queue_; }

 private:
  std::thread thread_;
  std::uint32_t id_ = 0;
  std::shared_ptr<ThreadMessageQueue> queue_;
};

// Posts to the queue of the thread with this id (started through Thread); false when no such thread runs.
bool PostThreadMessage(std::uint32_t threadId, const ThreadMessage& msg);

// The id of the calling thread (the one Thread gave it, or a fresh one for other threads); never 0.
std::uint32_t CurrentThreadId();

// The message queue of the calling thread when Thread started it, else null.
std::shared_ptr<ThreadMessageQueue> CurrentThreadQueue();

}  // namespace platform
