#include "acquisition/zr40_task_controller.h"

#include <exception>

#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_timing.h"
#include "acquisition/zr40_transport.h"
#include "platform/clock.h"

namespace {

// Shared by every controller of the process, so that errors of two units never share a number; GUI thread.
std::uint32_t g_errorSequence = 0;

// A failure that reached the controller as something other than a CError.
class CZR40UnexpectedTaskError : public CError {
 public:
  explicit CZR40UnexpectedTaskError(std::string text) : text_(std::move(text)) {}

 protected:
  void AddOwnMessages() const override { AddMessage("zr40 task failed: " + text_); }

 private:
  std::string text_;
};

// The failure in flight as a CError, whatever was thrown. Catching only CError would let a library's
// std::exception leave the worker thread, and that ends the whole program (std::terminate).
std::shared_ptr<CError> CurrentFailure() {
  try {
    throw;
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    return error ? std::shared_ptr<CError>(error) : std::make_shared<CZR40UnexpectedTaskError>("no error");
  } catch (const std::shared_ptr<CError>& error) {
    return error ? error : std::make_shared<CZR40UnexpectedTaskError>("no error");
  } catch (const std::exception& error) {
    return std::make_shared<CZR40UnexpectedTaskError>(error.what());
  } catch (...) {
    return std::make_shared<CZR40UnexpectedTaskError>("unknown exception");
  }
}

// The reason given to tasks that a stop leaves unrun.
std::shared_ptr<CError> Stopped() { return std::make_shared<CZR40CommunicationStoppedError>(); }

}  // namespace

CZR40TaskControllerImpl::CZR40TaskControllerImpl(CZR40Transport& transport, CZR40TaskControllerEventHandler& handler)
    : transport_(transport), handler_(handler) {}

// The reports still queued or posted go with the controller, no task or handler hook called.
CZR40TaskControllerImpl::~CZR40TaskControllerImpl() { Stop(); }

void CZR40TaskControllerImpl::Start() {
  if (thread_.IsHeld()) return;
  stop_.Reset();
  lastError_.reset();
  transport_.ClearCancel();
  thread_.Start([this] { ThreadProcedure(); });
}

void CZR40TaskControllerImpl::Stop() {
  if (!thread_.IsHeld()) return;
  stop_.Set();
  // The connect to a unit that does not answer has no limit of its own: without the cancel the stop would
  // wait for the system to give it up.
  transport_.CancelIO();
  thread_.Join();
  // Added after the thread had ended on a failure, before the stop: ended with that failure, as the tasks
  // it found pending were.
  DropPendingTasks(lastError_ ? std::make_shared<CError>(*lastError_) : Stopped());
}

bool CZR40TaskControllerImpl::AddTask(std::shared_ptr<CZR40Task> task) {
  if (!task) return false;
  if (IsRunning()) {
    if (task->OnStarted(*this)) {
      ++outstanding_;
      {
        CLockSentinel sentinel(lock_);
        pending_.push_back(task);
      }
      work_.Set();
      return true;
    }
    PostAborted(std::move(task), false);
    return false;
  }
  if (!lastError_)
    task->OnRefused(kNotEnabledText);
  else
    task->OnRefusedWithError(std::make_shared<CError>(*lastError_));
  return false;
}

void CZR40TaskControllerImpl::RemoveTaskError(std::uint32_t sequence) { taskErrors_.erase(sequence); }

std::shared_ptr<CError> CZR40TaskControllerImpl::GetTaskError(std::uint32_t sequence) {
  const auto found = taskErrors_.find(sequence);
  if (found == taskErrors_.end() || !found->second) return {};
  return std::make_shared<CError>(*found->second);
}

bool CZR40TaskControllerImpl::IsEnding(CZR40Task& task) { return task.IsEndRequested() || stop_.IsSet(); }

bool CZR40TaskControllerImpl::Sleep(std::uint32_t ms) {
  return platform::WaitAny({platform::Waitable::ForHandle(stop_.GetHandle())}, ZR40Timing::Wait(ms)) ==
         platform::kWaitTimeout;
}

bool CZR40TaskControllerImpl::WaitUnlessEnding(CZR40Task& task, std::uint32_t ms) {
  return platform::WaitAny({platform::Waitable::ForHandle(task.GetEndEvent()),
                            platform::Waitable::ForHandle(stop_.GetHandle())},
                           ZR40Timing::Wait(ms)) == platform::kWaitTimeout;
}

bool CZR40TaskControllerImpl::WaitForObject(CZR40Task& task, CEvent& event) {
  return platform::WaitAny({platform::Waitable::ForHandle(event.GetHandle()),
                            platform::Waitable::ForHandle(task.GetEndEvent()),
                            platform::Waitable::ForHandle(stop_.GetHandle())},
                           platform::kInfinite) == 0;
}

void CZR40TaskControllerImpl::PostError(std::shared_ptr<CError> error) { RecordError(std::move(error)); }

void CZR40TaskControllerImpl::TellLinkState(CZR40Task& task, bool broken) {
  {
    CLockSentinel sentinel(lock_);
    if (running_.get() != &task) return;
    linkStates_.emplace_back(running_, broken);
  }
  Post(kLinkState);
}

void CZR40TaskControllerImpl::TellLostRecords(CZR40Task& task) {
  {
    CLockSentinel sentinel(lock_);
    if (running_.get() != &task) return;
    lostRecordTasks_.push_back(running_);
  }
  Post(kLostRecords);
}

void CZR40TaskControllerImpl::RecordError(std::shared_ptr<CError> error) {
  if (!error) return;
  {
    CLockSentinel sentinel(lock_);
    errors_.push_back(std::move(error));
  }
  Post(kErrorRecorded);
}

void CZR40TaskControllerImpl::PostAborted(std::shared_ptr<CZR40Task> task, bool counted) {
  {
    CLockSentinel sentinel(lock_);
    aborted_.push_back({std::move(task), counted});
  }
  Post(kTaskAborted);
}

// ---- worker thread

void CZR40TaskControllerImpl::ThreadProcedure() {
  // A short pause before the first connection attempt (too short to need scaling).
  platform::SleepMs(100);
  RunThread();
}

void CZR40TaskControllerImpl::RunThread() {
  if (!OpenCommunication()) {
    if (IsStopping()) DropPendingTasks(Stopped());
    return;
  }
  try {
    while (RunNextTasks()) {
      // Tasks still pending at a stop are ended with it: run at a later start they would act for a drop
      // that has gone on without them.
      if (IsStopping() || !WaitForWork()) {
        transport_.Close();
        Post(kClosed);
        DropPendingTasks(Stopped());
        return;
      }
    }
    if (IsStopping()) DropPendingTasks(Stopped());
  } catch (...) {
    std::shared_ptr<CError> error = CurrentFailure();
    try {
      transport_.Close();
    } catch (...) {
    }
    DropPendingTasks(error);
    RecordError(std::move(error));
    Post(kGaveUp);
  }
}

bool CZR40TaskControllerImpl::OpenCommunication() {
  // Every failed attempt is logged; the waiting tasks hear of an outage once, and of a new reason, so that a
  // drop waiting for the unit is told on its own screen, not only in the unit's log (see
  // CZR40Task::OnUnitUnreachable); "Communication opened" says when the unit is back.
  std::string told;
  for (;;) {
    try {
      transport_.Open();
      // Whoever answers on this link has not said who it is yet.
      identityRead_ = false;
      Post(kOpened);
      return true;
    } catch (const std::shared_ptr<CNonFatalError>& error) {
      RecordError(std::make_shared<CError>(*error));
      std::string reason = DescribeUnitFailure(*error);
      if (reason != told) {
        told = reason;
        {
          CLockSentinel sentinel(lock_);
          unreachable_ = std::move(reason);
        }
        Post(kUnreachable);
      }
      if (!Sleep(5000)) return false;
    } catch (...) {
      // A connect cut short by Stop is no failure of the unit: counted as one, it would stand as the last
      // error, and every task added before the next start would be refused with "connect wait aborted".
      if (IsStopping()) return false;
      std::shared_ptr<CError> error = CurrentFailure();
      DropPendingTasks(error);
      RecordError(std::move(error));
      Post(kGaveUp);
      return false;
    }
  }
}

bool CZR40TaskControllerImpl::RunNextTasks() {
  for (;;) {
    if (!transport_.IsOpen()) {
      // The unit closed the connection: report it and connect again before the next task. Left closed, the
      // unit would stay established while every later task, a drop among them, failed at once on the dead
      // link, until the operator disabled and enabled it.
      Post(kClosed);
      if (!OpenCommunication()) return false;
    }
    std::shared_ptr<CZR40Task> task = PopRunnableTask();
    if (!task) return true;
    DrainThreadMessages();
    try {
      std::string name = task->GetName();
      {
        CLockSentinel sentinel(lock_);
        names_.push_back(std::move(name));
      }
      Post(kTaskStarting);
      {
        CLockSentinel sentinel(lock_);
        running_ = task;
      }
      task->Run(*this, transport_);
      if (task->ReadsIdentity()) NoteIdentityRead(*task, task->Succeeded());
      {
        // Handed over whole: the GUI thread must hold the last reference, since a task may own a window.
        CLockSentinel sentinel(lock_);
        running_.reset();
        finished_.push_back(std::move(task));
      }
      Post(kTaskFinished);
    } catch (...) {
      {
        CLockSentinel sentinel(lock_);
        running_.reset();
      }
      std::shared_ptr<CError> error = CurrentFailure();
      task->SetAbortError(error);
      RecordError(std::move(error));
      if (task->ReadsIdentity()) NoteIdentityRead(*task, false);
      PostAborted(std::move(task), true);
    }
    if (IsStopping()) return true;
  }
}

std::shared_ptr<CZR40Task> CZR40TaskControllerImpl::PopRunnableTask() {
  CLockSentinel sentinel(lock_);
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if ((*it)->WaitsForIdentity() && !identityRead_) continue;
    std::shared_ptr<CZR40Task> task = std::move(*it);
    pending_.erase(it);
    return task;
  }
  return {};
}

void CZR40TaskControllerImpl::NoteIdentityRead(CZR40Task&, bool read) {
  identityRead_ = read;
  if (read) return;
  // A drop that waited for the unit to say who it is is told why it cannot start, instead of taking records
  // from a unit it knows nothing of and being stored without the serial number the unit has.
  std::deque<std::shared_ptr<CZR40Task>> refused;
  {
    CLockSentinel sentinel(lock_);
    for (auto it = pending_.begin(); it != pending_.end();) {
      if ((*it)->WaitsForIdentity()) {
        refused.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::shared_ptr<CZR40Task>& task : refused) {
    task->SetAbortError(std::make_shared<CZR40ErrorIdentityNotRead>());
    PostAborted(std::move(task), true);
  }
}

bool CZR40TaskControllerImpl::WaitForWork() {
  return platform::WaitAny({platform::Waitable::ForHandle(work_.GetHandle()),
                            platform::Waitable::ForHandle(stop_.GetHandle())},
                           platform::kInfinite) == 0;
}

std::shared_ptr<CZR40Task> CZR40TaskControllerImpl::PopTask() {
  std::shared_ptr<CZR40Task> task;
  TakeOldest(pending_, task);
  return task;
}

void CZR40TaskControllerImpl::DropPendingTasks(const std::shared_ptr<CError>& reason) {
  while (std::shared_ptr<CZR40Task> task = PopTask()) {
    // Each task its own copy: the GUI thread reads it while the next one is made.
    if (reason) task->SetAbortError(std::make_shared<CError>(*reason));
    PostAborted(std::move(task), true);
  }
}

bool CZR40TaskControllerImpl::PeekThreadMessage(std::uint32_t& message, std::uint32_t& wParam,
                                                std::int32_t& lParam) {
  const auto queue = platform::CurrentThreadQueue();
  platform::ThreadMessage taken;
  if (!queue || !queue->TryGet(taken)) return false;
  message = taken.message;
  wParam = taken.wParam;
  lParam = taken.lParam;
  return true;
}

void CZR40TaskControllerImpl::DrainThreadMessages() {
  const auto queue = platform::CurrentThreadQueue();
  if (!queue) return;
  platform::ThreadMessage message;
  while (queue->TryGet(message)) {
  }
}

// ---- GUI thread

void CZR40TaskControllerImpl::HandleMessage(std::uint32_t message, std::uint32_t, std::int32_t) {
  switch (message) {
    case kTaskFinished: {
      std::shared_ptr<CZR40Task> task;
      if (!TakeOldest(finished_, task)) return;
      // The count goes down even when the hook throws: otherwise the unit would never go idle again.
      try {
        task->OnEnded(*this);
      } catch (...) {
        if (outstanding_ > 0) --outstanding_;
        handler_.ClearCurrentTaskName(task);
        throw;
      }
      if (outstanding_ > 0) --outstanding_;
      handler_.ClearCurrentTaskName(task);
      return;
    }
    case kTaskAborted: {
      Aborted item;
      if (!TakeOldest(aborted_, item)) return;
      try {
        item.task->OnAborted();
      } catch (...) {
        if (item.counted && outstanding_ > 0) --outstanding_;
        handler_.ClearCurrentTaskName(item.task);
        throw;
      }
      if (item.counted && outstanding_ > 0) --outstanding_;
      handler_.ClearCurrentTaskName(item.task);
      return;
    }
    case kErrorRecorded: {
      std::shared_ptr<CError> error;
      if (!TakeOldest(errors_, error)) return;
      lastError_ = error;
      const std::uint32_t sequence = ++g_errorSequence;
      taskErrors_[sequence] = std::move(error);
      handler_.OnTaskError(sequence);
      return;
    }
    case kGaveUp:
      Stop();
      return;
    case kOpened:
      handler_.OnCommunicationOpened();
      return;
    case kClosed:
      handler_.OnCommunicationClosed();
      return;
    case kUnreachable: {
      std::string reason;
      std::deque<std::shared_ptr<CZR40Task>> waiting;
      {
        CLockSentinel sentinel(lock_);
        reason = unreachable_;
        waiting = pending_;
      }
      for (const auto& task : waiting) task->OnUnitUnreachable(reason);
      return;
    }
    case kLinkState: {
      std::pair<std::shared_ptr<CZR40Task>, bool> state;
      if (!TakeOldest(linkStates_, state)) return;
      state.first->OnLinkState(state.second);
      return;
    }
    case kLostRecords: {
      std::shared_ptr<CZR40Task> task;
      if (!TakeOldest(lostRecordTasks_, task)) return;
      task->OnLostRecords();
      return;
    }
    case kTaskStarting: {
      std::string name;
      if (!TakeOldest(names_, name)) return;
      handler_.SetCurrentTaskName(std::move(name));
      return;
    }
    default:
      return;
  }
}
