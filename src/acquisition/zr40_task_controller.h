#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "acquisition/zr40_task.h"
#include "foundation/event.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"
#include "platform/thread.h"

class CZR40Transport;

// What the controller reports to its unit, always on the GUI thread.
class CZR40TaskControllerEventHandler {
 public:
  virtual ~CZR40TaskControllerEventHandler() = default;
  virtual void OnCommunicationOpened() = 0;
  virtual void OnCommunicationClosed() = 0;
  virtual void OnTaskFinished() = 0;
  // An error now stands in the task-error table under this number.
  virtual void OnTaskError(std::uint32_t sequence) = 0;
  virtual void SetCurrentTaskName(std::string name) = 0;
  // The task has been reported back (finished, aborted or refused).
  virtual void ClearCurrentTaskName(std::shared_ptr<CZR40Task> task) = 0;
};

// What the unit asks of its controller; GUI thread only.
class CZR40TaskController {
 public:
  virtual ~CZR40TaskController() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsRunning() = 0;
  // Accepted tasks not yet reported back as finished or aborted.
  virtual bool IsTaskRunning() = 0;
  // True when the task was queued; a refused task hears of it through its own hooks. The unit must know: a
  // self test refused here would be reported started, and a start holding the unit for a task that never
  // runs would refuse every later request with "Probe drop in progress" (an XCTD drop restarted after its
  // launch-limit question reaches the unit without a fresh readiness check).
  virtual bool AddTask(std::shared_ptr<CZR40Task> task) = 0;
  virtual void RemoveTaskError(std::uint32_t sequence) = 0;
  virtual std::shared_ptr<CError> GetTaskError(std::uint32_t sequence) = 0;
};

// One worker thread per enabled unit: it opens the unit's transport, runs the queued tasks one at a time in
// the order they were added, and closes the transport when stopped. Everything it learns reaches the GUI
// thread as an item of a locked queue plus a message to this object's own handler; the queue lock is held
// only while one item is appended or taken.
//
// Stop also cancels a connect or transfer under way (CancelIO): the connect to a unit that does not answer
// has no limit of its own, and a stop waiting for the system to give it up would hold the GUI thread for
// minutes, every other unit's drop left undrained. Tasks a stop leaves unrun are ended with its reason, not
// kept for the next start: a drop waiting for a disabled unit would be told nothing, and its stale task would
// run at the next enable and feed it. A transport found closed (the unit closed the connection) is reported
// as closed and opened again before the next task runs: left closed, the unit would stay established while
// every later task, a drop among them, failed at once on the dead link.
class CZR40TaskControllerImpl : public CZR40TaskController, public CZR40TaskControl, public CMessageHandler {
 public:
  // Message numbers of the controller's own handler.
  static constexpr std::uint32_t kTaskFinished = 1125;
  static constexpr std::uint32_t kTaskAborted = 1126;
  static constexpr std::uint32_t kErrorRecorded = 1127;
  static constexpr std::uint32_t kGaveUp = 1128;
  static constexpr std::uint32_t kOpened = 1129;
  static constexpr std::uint32_t kClosed = 1130;
  static constexpr std::uint32_t kTaskStarting = 1131;
  // 1132 to 1134 carry the losses told on the drop (see CZR40Task::OnUnitUnreachable).
  static constexpr std::uint32_t kUnreachable = 1132;
  static constexpr std::uint32_t kLinkState = 1133;
  static constexpr std::uint32_t kLostRecords = 1134;
  static constexpr const char* kNotEnabledText = "The task cannot be performed because the ZR40 is not enabled.";

  CZR40TaskControllerImpl(CZR40Transport& transport, CZR40TaskControllerEventHandler& handler);
  ~CZR40TaskControllerImpl() override;

  void Start() override;
  void Stop() override;
  bool IsRunning() override { return thread_.IsHeld(); }
  bool IsTaskRunning() override { return outstanding_ != 0; }
  bool AddTask(std::shared_ptr<CZR40Task> task) override;
  void RemoveTaskError(std::uint32_t sequence) override;
  std::shared_ptr<CError> GetTaskError(std::uint32_t sequence) override;

  bool IsEnding(CZR40Task& task) override;
  bool Sleep(std::uint32_t ms) override;
  bool WaitUnlessEnding(CZR40Task& task, std::uint32_t ms) override;
  bool WaitForObject(CZR40Task& task, CEvent& event) override;
  void PostError(std::shared_ptr<CError> error) override;
  virtual bool IsStopping() const { return stop_.IsSet(); }
  // Takes one message of the calling thread's own queue, when there is one, with its two parameters.
  virtual bool PeekThreadMessage(std::uint32_t& message, std::uint32_t& wParam, std::int32_t& lParam);

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  // The running task's link notes (messages 1133 and 1134), told to it on the GUI thread.
  void TellLinkState(CZR40Task& task, bool broken) override;
  void TellLostRecords(CZR40Task& task) override;

 private:
  friend struct CZR40TaskControllerTestAccess;  // the tests' look at the task-error table

  struct Aborted {
    std::shared_ptr<CZR40Task> task;
    bool counted;  // accepted by AddTask, so it counts as outstanding
  };

  void ThreadProcedure();
  // Opens the unit, runs the tasks until the stop, and closes it.
  void RunThread();
  bool OpenCommunication();
  bool RunNextTasks();
  bool WaitForWork();
  std::shared_ptr<CZR40Task> PopTask();
  // The oldest task that may run now: one that waits for the identity is passed over until it is read.
  std::shared_ptr<CZR40Task> PopRunnableTask();
  // After a task that reads the identity: notes what it found; a failure refuses the tasks held for it.
  void NoteIdentityRead(CZR40Task& task, bool read);
  void DropPendingTasks(const std::shared_ptr<CError>& reason);
  void RecordError(std::shared_ptr<CError> error);
  void PostAborted(std::shared_ptr<CZR40Task> task, bool counted);
  static void DrainThreadMessages();

  template <class T>
  bool TakeOldest(std::deque<T>& queue, T& item) {
    CLockSentinel sentinel(lock_);
    if (queue.empty()) return false;
    item = std::move(queue.front());
    queue.pop_front();
    return true;
  }

  platform::Thread thread_;

  // GUI thread only.
  std::uint32_t outstanding_ = 0;

  std::deque<std::shared_ptr<CZR40Task>> pending_;
  std::deque<std::shared_ptr<CZR40Task>> finished_;
  std::deque<Aborted> aborted_;
  std::deque<std::string> names_;
  std::deque<std::shared_ptr<CError>> errors_;

  // GUI thread only.
  std::map<std::uint32_t, std::shared_ptr<CError>> taskErrors_;

  CLock lock_;  // guards the queues, the unreachable reason and the running task only
  CEventManualReset stop_;
  CEventAutoReset work_;

  // GUI thread only.
  std::shared_ptr<CError> lastError_;

  CZR40Transport& transport_;
  CZR40TaskControllerEventHandler& handler_;

  std::string unreachable_;  // why the unit cannot be reached, for the tasks that wait
  std::shared_ptr<CZR40Task> running_;  // the task whose Run is under way, for its link notes
  std::deque<std::pair<std::shared_ptr<CZR40Task>, bool>> linkStates_;
  std::deque<std::shared_ptr<CZR40Task>> lostRecordTasks_;

  // Controller thread only: whether the unit told who it is since the link last opened.
  bool identityRead_ = false;
};
