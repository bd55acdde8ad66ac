#include "app/app_signal_shutdown.h"

#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui_queue.h"
#include "platform/headless_driver.h"

namespace {

// A program stand-in: drops that end when told to (or never), and what the shut-down did, in order.
struct Program {
  bool dropsRunning = false;
  bool dropsEndWhenTold = true;
  int quits = 0;
  std::vector<std::string> steps;

  CSignalShutdown::Hooks Hooks() {
    return {[this] { return dropsRunning; },
            [this] {
              steps.push_back("end drops");
              if (dropsEndWhenTold) dropsRunning = false;
            },
            [this] {
              ++quits;
              steps.push_back("quit");
            },
            [this](const std::string& line) { steps.push_back(line); }};
  }
};

// SIGTERM and SIGINT reach the GUI thread through the pipe and take the orderly way out: drops ended first,
// quit once they have ended or their time is up; a second signal does not wait.
TEST(SignalShutdown, SignalsTakeTheOrderlyWayOutWithinABoundedTime) {
  struct Case {
    const char* what;
    int signal;
    bool drops;
    bool dropsEnd;
    bool secondSignal;
    std::vector<std::string> steps;
    int ticksToQuit;
  } cases[] = {
      {"no drop", SIGTERM, false, true, false, {"SIGTERM received: shutting down", "quit"}, 0},
      {"a drop that ends", SIGINT, true, true, false,
       {"SIGINT received: shutting down, ending the drops in progress first", "end drops",
        "shutting down: the drops in progress have ended", "quit"},
       1},
      {"a drop that does not end", SIGTERM, true, false, false,
       {"SIGTERM received: shutting down, ending the drops in progress first", "end drops",
        "shutting down: the drops in progress did not end within 1 s", "quit"},
       10},
      {"a second signal", SIGTERM, true, false, true,
       {"SIGTERM received: shutting down, ending the drops in progress first", "end drops",
        "SIGTERM received again: shutting down without waiting for the drops", "shutting down: at once", "quit"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ManualClock clock{1000};
    platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
    Program program;
    program.dropsRunning = c.drops;
    program.dropsEndWhenTold = c.dropsEnd;
    {
      CSignalShutdown shutdown(program.Hooks(), 100, 1000);
      ASSERT_TRUE(shutdown.Install());
      ASSERT_EQ(::raise(c.signal), 0);
      ASSERT_TRUE(driver.RunUntil([&] { return !program.steps.empty(); }, 10000));
      EXPECT_TRUE(shutdown.IsShuttingDown());
      if (c.secondSignal) {
        ASSERT_EQ(::raise(c.signal), 0);
        ASSERT_TRUE(driver.RunUntil([&] { return program.quits == 1; }, 10000));
      }
      int ticks = 0;
      while (program.quits == 0 && ticks < 50) {
        clock.Advance(100);
        driver.ProcessPending();
        ++ticks;
      }
      EXPECT_EQ(ticks, c.ticksToQuit);
      clock.Advance(1000);
      driver.ProcessPending();
    }
    EXPECT_EQ(program.quits, 1);
    EXPECT_EQ(program.steps, c.steps);
  }
  // Once the shut-down is gone, the signals' own handling is back.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
