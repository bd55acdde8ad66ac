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
    int quits = 1;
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
      // Something still holds the program after the quit (a dialog's loop): the quit is asked again.
      {"a signal after the quit", SIGTERM, false, true, true,
       {"SIGTERM received: shutting down", "quit", "SIGTERM received again: the program is already ending", "quit"},
       0, 2},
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
        ASSERT_TRUE(driver.RunUntil([&] { return program.quits == c.quits; }, 10000));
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
    EXPECT_EQ(program.quits, c.quits);
    EXPECT_EQ(program.steps, c.steps);
  }
  // Once the shut-down is gone, the signals' own handling is back.
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// While a signalled exit runs, every box goes to the log in one line and every question answers no; the boxes
// installed before are back afterwards.
TEST(UnattendedDialogs, BoxesAreLoggedAndQuestionsAnsweredNo) {
  struct Shown : CDialogInterface {
    void ShowMessage(const std::string&) override { ++shown; }
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    bool AskYesNoOrDontAsk(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string& t) override {
      return t;
    }
    std::string SelectFolder(const std::string&) override { return "/tmp/"; }
    void MinimizeMainForm() override {}
    int shown = 0;
  } screen;
  CDialogInterface* before = SetDialogInterface(&screen);
  std::vector<std::string> lines;
  {
    CUnattendedDialogs unattended([&lines](const std::string& line) { lines.push_back(line); });
    ::ShowMessage("The settings file zr40.cfg could not be written.\n\nRetry later.");
    EXPECT_FALSE(::AskYesNo("Wait for the ports?"));
    EXPECT_FALSE(::AskYesNoOrDontAsk("Close T7?"));
    std::string text = "kept";
    EXPECT_FALSE(::InputQueryText("Folder", "Where?", text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(::SelectFolder("Choose"), "");
    EXPECT_EQ(unattended.GetLoggedCount(), 5u);
  }
  EXPECT_EQ(screen.shown, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "not shown, nobody to answer: The settings file zr40.cfg could not be written.  Retry later.",
                       "not asked, answered no: Wait for the ports?", "not asked, answered no: Close T7?",
                       "not asked, cancelled: Folder", "not asked, cancelled: Choose"}));
  EXPECT_EQ(GetDialogInterface(), &screen);
  ::ShowMessage("shown again");
  EXPECT_EQ(screen.shown, 1);
  SetDialogInterface(before);
}

}  // namespace
