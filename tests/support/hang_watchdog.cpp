#include "support/hang_watchdog.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace pelagon_test {
namespace {

struct WatchState {
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false;
  std::string test;
  std::string step;
  std::chrono::steady_clock::time_point deadline;
};

// Never destroyed: the watching thread may outlive main's return.
WatchState& State() {
  static WatchState* state = new WatchState;
  return *state;
}

class HangWatchdog : public ::testing::EmptyTestEventListener {
 public:
  explicit HangWatchdog(std::chrono::seconds limit) : limit_(limit) {}

  void OnTestStart(const ::testing::TestInfo& info) override {
    WatchState& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.running = true;
    s.test = std::string(info.test_suite_name()) + "." + info.name();
    s.step = "the test body (no step named)";
    s.deadline = std::chrono::steady_clock::now() + limit_;
    s.changed.notify_all();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    WatchState& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.running = false;
    s.changed.notify_all();
  }

 private:
  std::chrono::seconds limit_;
};

void Watch(std::chrono::seconds limit) {
  WatchState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    if (!s.running) {
      s.changed.wait(lock);
      continue;
    }
    const auto deadline = s.deadline;
    if (s.changed.wait_until(lock, deadline) == std::cv_status::timeout && s.running &&
        std::chrono::steady_clock::now() >= s.deadline) {
      std::fprintf(stderr, "\nHANG: %s still running after %lld s, waiting for: %s\n", s.test.c_str(),
                   static_cast<long long>(limit.count()), s.step.c_str());
      std::fflush(stdout);
      std::fflush(stderr);
      std::abort();
    }
  }
}

}  // namespace

void Step(const std::string& what) {
  WatchState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.step = what;
}

void InstallHangWatchdog(std::chrono::seconds limit) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatchdog(limit));
  std::thread(Watch, limit).detach();
}

}  // namespace pelagon_test
