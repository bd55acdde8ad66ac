#include "support/hang_watchdog.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
  double cpuAtWindowStart = 0;  // the process's CPU seconds when the running window began
  int windows = 0;              // windows the running test has had
};

// A window in which the process used at least this much of one core (a twentieth) is one of progress, not of
// a hang: a test that computes on a loaded machine still gets a share of a core (a fifth beside two busy
// loops and other tests on two cores), a hung one waits on something, its peers' threads polling at most a
// few hundredths of a core.
constexpr double kProgressShare = 0.05;
// A test is given at most this many windows, as long as it shows progress in each.
constexpr int kMaxWindows = 8;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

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
    s.cpuAtWindowStart = ProcessCpuSeconds();
    s.windows = 1;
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
      // Time alone does not tell a hang from a slow machine: a test that used its share of a core in the
      // window is computing, and gets another window.
      const double cpu = ProcessCpuSeconds();
      const double used = cpu - s.cpuAtWindowStart;
      if (used >= kProgressShare * static_cast<double>(limit.count()) && s.windows < kMaxWindows) {
        s.deadline += limit;
        s.cpuAtWindowStart = cpu;
        ++s.windows;
        continue;
      }
      std::fprintf(
          stderr,
          "\nHANG: %s still running after %lld s (%.1f s of CPU in the last %lld s), waiting for: %s\n",
          s.test.c_str(), static_cast<long long>(limit.count() * s.windows), used,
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
