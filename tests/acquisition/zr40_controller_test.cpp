#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_task_controller.h"
#include "platform/gui_queue.h"
#include "platform/thread.h"
#include "zr40_unit_fixture.h"

using namespace zr40_test;

namespace {

// Records what the controller reports, as short texts in order.
class CRecordingHandler : public CZR40TaskControllerEventHandler {
 public:
  void OnCommunicationOpened() override { events.push_back("opened"); }
  void OnCommunicationClosed() override { events.push_back("closed"); }
  void OnTaskFinished() override {}
  void OnTaskError(std::uint32_t sequence) override {
    sequences.push_back(sequence);
    events.push_back("error " + GetErrorText(*controller->GetTaskError(sequence)));
  }
  void SetCurrentTaskName(std::string name) override { events.push_back("name " + name); }
  void ClearCurrentTaskName(std::shared_ptr<CZR40Task> task) override { events.push_back("clear " + task->GetName()); }
  CZR40TaskControllerImpl* controller = nullptr;
  std::vector<std::string> events;
  std::vector<std::uint32_t> sequences;
};

// Logs its hooks into a shared list; its run does what the test gives it.
class CScriptedTask : public CZR40Task {
 public:
  CScriptedTask(std::string name, std::vector<std::string>& log, std::mutex& mutex)
      : name_(std::move(name)), log_(log), mutex_(mutex) {}
  bool Succeeded() override { return true; }
  void OnAborted() override { Note("aborted"); }
  void OnRefused(const std::string& text) override { Note("refused: " + text); }
  void OnRefusedWithError(std::shared_ptr<CError> error) override { Note("refused with: " + GetErrorText(*error)); }
  bool OnStarted(CZR40TaskControl&) override {
    Note("started");
    return accept;
  }
  void Run(CZR40TaskControl& control, CZR40Transport&) override {
    Note("run begins");
    if (run) run(control, *this);
    Note("run ends");
  }
  void OnEnded(CZR40TaskControl&) override { Note("ended"); }
  std::string GetName() const override { return name_; }

  bool accept = true;
  std::function<void(CZR40TaskControl&, CZR40Task&)> run;

 private:
  void Note(const std::string& what) {
    std::lock_guard<std::mutex> guard(mutex_);
    log_.push_back(name_ + " " + what);
  }
  std::string name_;
  std::vector<std::string>& log_;
  std::mutex& mutex_;
};

class TaskControllerTest : public UnitTestBase {
 protected:
  TaskControllerTest() { handler.controller = &controller; }
  std::shared_ptr<CScriptedTask> Task(const std::string& name) {
    return std::make_shared<CScriptedTask>(name, log, mutex);
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> guard(mutex);
    return log;
  }
  bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::mutex mutex;
  std::vector<std::string> log;
  CFakeUnitTransport transport;
  CRecordingHandler handler;
  CZR40TaskControllerImpl controller{transport, handler};
};

TEST_F(TaskControllerTest, TasksRunOneAtATimeInOrderAndReportBackInOrder) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  std::atomic<bool> release{false};
  auto first = Task("A");
  first->run = [&](CZR40TaskControl& control, CZR40Task& task) {
    while (!release.load()) control.Sleep(1);
  };
  auto failing = Task("B");
  failing->run = [](CZR40TaskControl&, CZR40Task&) { ThrowError<CFakeTransportError>(); };
  auto refused = Task("C");
  refused->accept = false;
  EXPECT_TRUE(controller.AddTask(first));
  EXPECT_TRUE(controller.AddTask(failing));
  EXPECT_FALSE(controller.AddTask(refused));
  EXPECT_TRUE(controller.IsTaskRunning());
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "clear C"); }));
  release = true;
  ASSERT_TRUE(RunUntil([&] { return !controller.IsTaskRunning(); }));
  driver.ProcessPending();
  // The submitting hooks ran inside AddTask; the runs one after the other; the reports in submission order.
  auto only = [&](const std::vector<std::string>& lines, const std::vector<std::string>& keep) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (std::find(keep.begin(), keep.end(), line) != keep.end()) kept.push_back(line);
    return kept;
  };
  const std::vector<std::string> runs = {"A run begins", "A run ends", "B run begins"};
  EXPECT_EQ(only(Log(), runs), runs);
  const std::vector<std::string> reports = {"A started", "B started", "C started", "C aborted", "A ended",
                                            "B aborted"};
  EXPECT_EQ(only(Log(), reports), reports);
  EXPECT_FALSE(Contains(Log(), "B run ends"));
  const std::vector<std::string> worker = {"opened", "name A", "clear A", "name B", "error fake transport failure ",
                                           "clear B"};
  EXPECT_EQ(only(handler.events, worker), worker);
  EXPECT_TRUE(Contains(handler.events, "clear C"));
  ASSERT_TRUE(failing->GetAbortError());
  EXPECT_EQ(failing->GetAbortError()->Lines(), std::vector<std::string>{"fake transport failure"});
}

// The task's own report comes first: while its OnEnded or OnAborted runs it is still outstanding, and only
// after it does the controller go idle. A hook that throws still lets it go idle and clears the task's name:
// the unit would otherwise hold itself busy for good and never start its idle task again.
TEST_F(TaskControllerTest, ATaskStillCountsAsOutstandingWhileItsReportHookRuns) {
  class CCountingTask : public CScriptedTask {
   public:
    using CScriptedTask::CScriptedTask;
    void OnEnded(CZR40TaskControl& control) override {
      seenInHook = owner->IsTaskRunning();
      CScriptedTask::OnEnded(control);
      if (hookThrows) throw std::runtime_error("hook failed");
    }
    void OnAborted() override {
      seenInHook = owner->IsTaskRunning();
      CScriptedTask::OnAborted();
      if (hookThrows) throw std::runtime_error("hook failed");
    }
    CZR40TaskControllerImpl* owner = nullptr;
    bool seenInHook = false;
    bool hookThrows = false;
  };
  const platform::DispatchExceptionHook previous = platform::SetDispatchExceptionHook([](std::exception_ptr) {});
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  struct Case {
    const char* name;
    bool fails;
    bool hookThrows;
  };
  for (const Case& c : {Case{"finishes", false, false}, Case{"fails", true, false},
                        Case{"finishes, hook throws", false, true}, Case{"fails, hook throws", true, true}}) {
    SCOPED_TRACE(c.name);
    auto task = std::make_shared<CCountingTask>(c.name, log, mutex);
    task->owner = &controller;
    task->hookThrows = c.hookThrows;
    if (c.fails) task->run = [](CZR40TaskControl&, CZR40Task&) { ThrowError<CFakeTransportError>(); };
    EXPECT_TRUE(controller.AddTask(task));
    ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, std::string("clear ") + c.name); }));
    EXPECT_TRUE(task->seenInHook);
    EXPECT_FALSE(controller.IsTaskRunning());
  }
  platform::SetDispatchExceptionHook(previous);
}

// A run that fails with something other than a CError (a library's exception) is aborted and reported like
// any failed run; the program goes on and so does the next task.
TEST_F(TaskControllerTest, ARunFailingWithAnotherExceptionIsAbortedAndReported) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  auto throwing = Task("A");
  throwing->run = [](CZR40TaskControl&, CZR40Task&) { throw std::runtime_error("bad record"); };
  auto next = Task("B");
  EXPECT_TRUE(controller.AddTask(throwing));
  EXPECT_TRUE(controller.AddTask(next));
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "B ended"); }));
  EXPECT_TRUE(Contains(Log(), "A aborted"));
  EXPECT_TRUE(Contains(handler.events, "error zr40 task failed: bad record "));
  ASSERT_TRUE(throwing->GetAbortError());
  EXPECT_EQ(throwing->GetAbortError()->Lines(), std::vector<std::string>{"zr40 task failed: bad record"});
}

TEST_F(TaskControllerTest, PeekThreadMessageTakesOneMessageOfTheWorkersOwnQueue) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  std::vector<std::string> peeked;  // written by the worker, read once its task has ended
  auto task = Task("A");
  task->run = [&](CZR40TaskControl&, CZR40Task&) {
    std::uint32_t message = 0, wParam = 0;
    std::int32_t lParam = 0;
    peeked.push_back(controller.PeekThreadMessage(message, wParam, lParam) ? "message" : "none");
    platform::PostThreadMessage(platform::CurrentThreadId(), {2001, 5, -3});
    if (controller.PeekThreadMessage(message, wParam, lParam))
      peeked.push_back(std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    peeked.push_back(controller.PeekThreadMessage(message, wParam, lParam) ? "message" : "none");
  };
  EXPECT_TRUE(controller.AddTask(task));
  ASSERT_TRUE(RunUntil([&] { return !controller.IsTaskRunning(); }));
  EXPECT_EQ(peeked, (std::vector<std::string>{"none", "2001 5 -3", "none"}));
  // A thread without a queue of its own has nothing to take.
  std::uint32_t message = 0, wParam = 0;
  std::int32_t lParam = 0;
  EXPECT_FALSE(controller.PeekThreadMessage(message, wParam, lParam));
}

TEST_F(TaskControllerTest, AStoppedControllerRefusesWithTheNotEnabledTextOrItsLastError) {
  auto early = Task("A");
  EXPECT_FALSE(controller.AddTask(early));
  EXPECT_FALSE(controller.IsTaskRunning());
  // A unit that cannot be opened for good: the controller gives up and stops with that error.
  class CFatalOpen : public CFakeUnitTransport {
   public:
    void Open() override { ThrowError<CFakeTransportError>(); }
  } fatal;
  CRecordingHandler fatalHandler;
  CZR40TaskControllerImpl gaveUp(fatal, fatalHandler);
  fatalHandler.controller = &gaveUp;
  gaveUp.Start();
  ASSERT_TRUE(RunUntil([&] { return !gaveUp.IsRunning(); }));
  auto late = Task("B");
  EXPECT_FALSE(gaveUp.AddTask(late));
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "A refused: The task cannot be performed because the ZR40 is not enabled.",
                       "B refused with: fake transport failure "}));
  EXPECT_EQ(fatalHandler.events, std::vector<std::string>{"error fake transport failure "});
}

TEST_F(TaskControllerTest, WaitsOfATaskAskedToEndAndOfAStoppingController) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  std::vector<bool> results;
  std::mutex resultsLock;
  auto task = Task("A");
  task->run = [&](CZR40TaskControl& control, CZR40Task& self) {
    CEventManualReset answer;
    answer.Set();
    std::lock_guard<std::mutex> guard(resultsLock);
    results = {control.WaitUnlessEnding(self, 60000), control.IsEnding(self), control.WaitForObject(self, answer),
               control.Sleep(1)};
  };
  task->RequestEnd();  // asked to end while pending: it still runs
  controller.AddTask(task);
  ASSERT_TRUE(RunUntil([&] { return !controller.IsTaskRunning(); }));
  std::lock_guard<std::mutex> guard(resultsLock);
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));
}

// A stop cuts the running task short and ends the pending ones with its reason: kept for the next start, a
// drop waiting for a disabled unit would be told nothing and its stale task would feed it at the next enable.
// What the thread left is handled by the message loop afterwards, as everything else it posts.
TEST_F(TaskControllerTest, StopCutsTheRunningTaskShortAndEndsPendingTasksWithTheReason) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  auto waiting = Task("A");
  waiting->run = [](CZR40TaskControl& control, CZR40Task& self) {
    if (!control.WaitUnlessEnding(self, 600000)) ThrowTaskIsEnding(self);
  };
  auto pending = Task("B");
  controller.AddTask(waiting);
  controller.AddTask(pending);
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "name A"); }));
  controller.Stop();
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_FALSE(Contains(Log(), "A aborted"));  // not before the message loop takes it
  driver.ProcessPending();
  EXPECT_FALSE(controller.IsTaskRunning());
  EXPECT_TRUE(Contains(handler.events, "error zr40 task is ending: A "));
  EXPECT_TRUE(Contains(Log(), "A aborted"));
  EXPECT_TRUE(Contains(Log(), "B aborted"));
  ASSERT_TRUE(pending->GetAbortError());
  EXPECT_EQ(GetErrorText(*pending->GetAbortError()), "communication with the unit stopped ");
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return std::count(handler.events.begin(), handler.events.end(), "opened") == 2; }));
  controller.Stop();
  driver.ProcessPending();
  EXPECT_FALSE(Contains(Log(), "B run begins"));
  EXPECT_EQ(std::count(handler.events.begin(), handler.events.end(), "closed"), 2);
}

// Tasks a fatal failure of the controller leaves unrun carry that failure, so their drops end with it.
TEST_F(TaskControllerTest, TasksDroppedByAFatalFailureCarryIt) {
  // The connection goes and cannot be made again: the controller gives up.
  class CBreakingTransport : public CFakeUnitTransport {
   public:
    void Open() override {
      if (broken.load()) ThrowError<CFakeTransportError>();
      CFakeUnitTransport::Open();
    }
    std::atomic<bool> broken{false};
  } breaking;
  CRecordingHandler events;
  CZR40TaskControllerImpl gaveUp(breaking, events);
  events.controller = &gaveUp;
  gaveUp.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(events.events, "opened"); }));
  std::atomic<bool> release{false};
  auto first = Task("A");
  first->run = [&](CZR40TaskControl& control, CZR40Task&) {
    while (!release.load()) control.Sleep(1);
    breaking.broken = true;
    breaking.Close();
  };
  auto pending = Task("B");
  gaveUp.AddTask(first);
  gaveUp.AddTask(pending);
  release = true;
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "B aborted"); }));
  ASSERT_TRUE(pending->GetAbortError());
  EXPECT_EQ(GetErrorText(*pending->GetAbortError()), "fake transport failure ");
  EXPECT_FALSE(Contains(Log(), "B run begins"));
}

// Start on a running controller starts no second worker, and Stop on a stopped one does nothing.
TEST_F(TaskControllerTest, StartOnARunningControllerAndStopOnAStoppedOneDoNothing) {
  controller.Stop();
  EXPECT_FALSE(controller.IsRunning());
  controller.Start();
  controller.Start();
  auto task = Task("A");
  controller.AddTask(task);
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "A ended"); }));
  EXPECT_EQ(std::count(handler.events.begin(), handler.events.end(), "opened"), 1);
  controller.Stop();
  controller.Stop();
  driver.ProcessPending();
  EXPECT_FALSE(controller.IsRunning());
  EXPECT_EQ(std::count(handler.events.begin(), handler.events.end(), "closed"), 1);
}

// A stop in the pause after a failed open ends the worker there: the transport never opened, so no closing
// report follows. Errors of two units are numbered from one counter and never share a number.
TEST_F(TaskControllerTest, AStopInThePauseAfterAFailedOpenSendsNoClosingReport) {
  transport.openFailures = 1000000;
  CFakeUnitTransport otherTransport;
  otherTransport.openFailures = 1000000;
  CRecordingHandler otherHandler;
  CZR40TaskControllerImpl other(otherTransport, otherHandler);
  otherHandler.controller = &other;
  controller.Start();
  other.Start();
  ASSERT_TRUE(RunUntil([&] { return handler.sequences.size() >= 3 && otherHandler.sequences.size() >= 3; }));
  controller.Stop();
  other.Stop();
  driver.ProcessPending();
  for (const CRecordingHandler* reported : {&handler, &otherHandler}) {
    EXPECT_FALSE(Contains(reported->events, "opened"));
    EXPECT_FALSE(Contains(reported->events, "closed"));
  }
  std::set<std::uint32_t> numbers(handler.sequences.begin(), handler.sequences.end());
  numbers.insert(otherHandler.sequences.begin(), otherHandler.sequences.end());
  EXPECT_EQ(numbers.size(), handler.sequences.size() + otherHandler.sequences.size());
}

TEST_F(TaskControllerTest, RecoverableOpenFailuresAreRetriedEachReportedAndNumberedInOrder) {
  transport.openFailures = 3;
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  // Three failed attempts for the same reason: an error for each, numbered one after the other.
  ASSERT_EQ(handler.sequences.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(handler.events[i], "error fake unit not reachable ") << i;
    if (i > 0) EXPECT_EQ(handler.sequences[i], handler.sequences[i - 1] + 1) << i;
  }
  // An error posted during a run is numbered on its own; the task still finishes.
  auto posting = Task("A");
  posting->run = [](CZR40TaskControl& control, CZR40Task&) {
    control.PostError(std::make_shared<CFakeTransportError>());
  };
  controller.AddTask(posting);
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "A ended"); }));
  ASSERT_EQ(handler.sequences.size(), 4u);
  EXPECT_EQ(handler.sequences[3], handler.sequences[2] + 1);
  EXPECT_FALSE(controller.GetTaskError(0xFFFFFFF0u));
  controller.RemoveTaskError(handler.sequences[3]);
  EXPECT_FALSE(controller.GetTaskError(handler.sequences[3]));
}

TEST_F(TaskControllerTest, AConnectionTheUnitClosedIsReportedAndOpenedAgainBeforeTheNextTask) {
  controller.Start();
  ASSERT_TRUE(RunUntil([&] { return Contains(handler.events, "opened"); }));
  auto dropping = Task("A");
  dropping->run = [&](CZR40TaskControl&, CZR40Task&) { transport.Close(); };
  controller.AddTask(dropping);
  controller.AddTask(Task("B"));
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "B ended"); }));
  const std::vector<std::string> expected = {"opened", "name A", "clear A", "closed", "opened", "name B", "clear B"};
  EXPECT_EQ(handler.events, expected);
}

}  // namespace
