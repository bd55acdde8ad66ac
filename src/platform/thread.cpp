/*
 * Gives threads numeric ids and message queues that other threads can post to. Start makes the
 * queue, registers it under a new id and launches the body; PostThreadMessage finds the queue by
 * id, and the thread takes messages with Get or TryGet. Each queue pairs a deque with a condition
 * variable for blocked readers and an event descriptor for those who wait on several things. When
 * the body returns, the queue is closed before its id is removed, so late posts fail instead of
 * being lost.
 */
#include "platform/thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace platform {

struct ThreadMessageQueue::Impl {
  struct Item {
    bool quit = false;
    ThreadMessage msg;
  };

  // Called with mutex held: the descriptor is readable while something is pending or the queue is closed.
  void UpdateReady() {
    if (closed || !items.empty()) {
      ready.Set();
    } else {
      ready.Reset();
    }
  }

  bool Push(const Item& item) {
    {
      std::lock_guard<std::mutex> guard(mutex);
      if (closed) return false;
      items.push_back(item);
      UpdateReady();
    }
    // The mutex is released first, so the woken reader does not run straight into a held lock.
    wake.notify_one();
    return true;
  }

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<Item> items;
  bool closed = false;
  Event ready{EventMode::ManualReset};
};

ThreadMessageQueue::ThreadMessageQueue() : impl_(std::make_unique<Impl>()) {}
ThreadMessageQueue::~ThreadMessageQueue() = default;

bool ThreadMessageQueue::Post(const ThreadMessage& msg) { return impl_->Push({false, msg}); }

// A quit is queued like a message, so what was posted earlier is delivered first; on a closed
// queue it is dropped.
void ThreadMessageQueue::PostQuit() { impl_->Push({true, {}}); }

bool ThreadMessageQueue::Get(ThreadMessage& msg) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->wake.wait(lock, [this] { return impl_->closed || !impl_->items.empty(); });
  // Closing wins over what is queued: leftover messages are not delivered.
  if (impl_->closed) return false;
  const Impl::Item item = impl_->items.front();
  impl_->items.pop_front();
  impl_->UpdateReady();
  // The quit is used up here, so a further Get waits for the next item.
  if (item.quit) return false;
  msg = item.msg;
  return true;
}

bool ThreadMessageQueue::TryGet(ThreadMessage& msg) {
  std::lock_guard<std::mutex> guard(impl_->mutex);
  // A quit stays queued, so that draining the queue never swallows the end of the loop.
  if (impl_->closed || impl_->items.empty() || impl_->items.front().quit) return false;
  msg = impl_->items.front().msg;
  impl_->items.pop_front();
  impl_->UpdateReady();
  return true;
}

void ThreadMessageQueue::Close() {
  {
    std::lock_guard<std::mutex> guard(impl_->mutex);
    impl_->closed = true;
    impl_->UpdateReady();
  }
  // Every blocked Get has to see closed and return, so waking one is not enough.
  impl_->wake.notify_all();
}

bool ThreadMessageQueue::IsClosed() const {
  std::lock_guard<std::mutex> guard(impl_->mutex);
  return impl_->closed;
}

int ThreadMessageQueue::Fd() const { return impl_->ready.Fd(); }

namespace {

// Queues of the threads started through Thread, by id. Never destroyed, so that threads still running at
// exit find it.
struct Registry {
  std::mutex mutex;
  // Weak, so that an entry does not keep a queue alive; the running thread and the Thread object
  // do that.
  std::unordered_map<std::uint32_t, std::weak_ptr<ThreadMessageQueue>> queues;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

void Register(std::uint32_t id, const std::shared_ptr<ThreadMessageQueue>& queue) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  r.queues[id] = queue;
}

void Unregister(std::uint32_t id) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.mutex);
  r.queues.erase(id);
}

std::uint32_t NewThreadId() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t id;
  // Zero stands for "no id", so it is skipped when the counter wraps after 4294967295.
  do {
    id = next.fetch_add(1, std::memory_order_relaxed);
  } while (id == 0);
  return id;
}

thread_local std::uint32_t currentId = 0;
thread_local std::shared_ptr<ThreadMessageQueue> currentQueue;

}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body) {
  if (thread_.joinable()) return false;
  std::shared_ptr<ThreadMessageQueue> queue;
  try {
    queue = std::make_shared<ThreadMessageQueue>();
  } catch (const std::system_error&) {
    return false;  // no descriptor left for the queue
  }
  const std::uint32_t id = NewThreadId();
  // Registered before the thread runs, so the body can be posted to by id from its first
  // statement.
  Register(id, queue);
  try {
    thread_ = std::thread([id, queue, body = std::move(body)] {
      currentId = id;
      currentQueue = queue;
      // From here on no post is accepted: nobody would take it.
      struct EndOfLoop {
        std::uint32_t id;
        ~EndOfLoop() {
          // Close comes first: a poster that already took the queue from the registry then gets
          // false from Post.
          currentQueue->Close();
          Unregister(id);
          currentQueue.reset();
        }
      } end{id};
      body();
    });
  } catch (const std::system_error&) {
    Unregister(id);
    return false;
  }
  // The body may be running before these members are set; code inside it gets the values from
  // CurrentThreadId and CurrentThreadQueue.
  id_ = id;
  queue_ = std::move(queue);
  return true;
}

void Thread::Join() {
  if (!thread_.joinable()) return;
  thread_.join();
  id_ = 0;
  queue_.reset();
}

bool PostThreadMessage(std::uint32_t threadId, const ThreadMessage& msg) {
  std::shared_ptr<ThreadMessageQueue> queue;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.mutex);
    const auto it = r.queues.find(threadId);
    if (it == r.queues.end()) return false;
    // The shared pointer keeps the queue alive once the registry lock is released, so posting does
    // not hold up other lookups.
    queue = it->second.lock();
  }
  return queue && queue->Post(msg);
}

std::uint32_t CurrentThreadId() {
  // A thread not started through Thread gets its id at the first call and keeps it; it has no
  // registry entry, so posts to that id fail.
  if (currentId == 0) currentId = NewThreadId();
  return currentId;
}

std::shared_ptr<ThreadMessageQueue> CurrentThreadQueue() { return currentQueue; }

}  // namespace platform
