#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/error.h"
#include "foundation/event.h"
#include "foundation/lock.h"

class CZR40Task;
class CZR40Transport;

// What a running task is given by its unit's task controller, on the controller's thread. The times are
// the unit's own milliseconds; the controller scales them (ZR40Timing::Wait).
class CZR40TaskControl {
 public:
  virtual ~CZR40TaskControl() = default;
  // True when the whole time passed; false as soon as the controller is stopping. The task's end event does
  // not cut it short.
  virtual bool Sleep(std::uint32_t ms) = 0;
  // True when the whole time passed with neither the task's end event nor the controller's stop set.
  virtual bool WaitUnlessEnding(CZR40Task& task, std::uint32_t ms) = 0;
  // Waits without limit; true when the given event ended the wait (it counts first when several are set).
  virtual bool WaitForObject(CZR40Task& task, CEvent& event) = 0;
  // The task's end event or the controller's stop is set (no waiting).
  virtual bool IsEnding(CZR40Task& task) = 0;
  // Hands the error to the GUI thread, where the unit logs it; the task goes on.
  virtual void PostError(std::shared_ptr<CError> error) = 0;
  // Losses are told on the drop as well as in the unit's log: a drop whose link broke, or whose records were
  // lost, shows a profile with holes, and one that nobody watching it is told of is corrupted data (the
  // unit's log is not on the drop's screen). These two carry such news from the loops to the running task.
  // The running task's link to the unit broke, or works again (on the GUI thread).
  virtual void TellLinkState(CZR40Task& task, bool broken) {}
  // The running task has lost records (on the GUI thread), so that its drop hears of them even when no record
  // reaches it any more.
  virtual void TellLostRecords(CZR40Task& task) {}
};

// Records lost between two records the unit handed on: how many, and how many of them are an upper bound
// only (the later records' times may be that many records late).
struct CLostRecordGap {
  std::uint32_t count = 0;
  std::uint32_t bound = 0;
};

// One piece of work on an acquisition unit. Hooks before and after the work run on the GUI thread; Run runs
// on the unit's task-controller thread, one task at a time. Each task owns an end event through which
// anyone, from any thread, may ask it to end; it is never reset. Run ends by returning (finished) or by
// throwing a shared_ptr<CError> (failed); nothing else may leave it.
class CZR40Task {
 public:
  CZR40Task() = default;
  virtual ~CZR40Task() = default;
  CZR40Task(const CZR40Task&) = delete;
  CZR40Task& operator=(const CZR40Task&) = delete;

  virtual bool Succeeded() = 0;
  // GUI thread: the task was refused by its OnStarted, failed in Run, or was dropped unrun.
  // GetAbortError tells which error ended it, when one did. The maintenance tasks call this hook
  // OnNotCompleted. Tasks whose end someone waits for in every outcome override it: a drop task ends its
  // drop, a self test records its result, and the firmware update, which ends its procedure also through the
  // two refusal hooks below.
  virtual void OnAborted() {}
  // Inside AddTask, when the controller is not running and has no error on record.
  virtual void OnRefused(const std::string& text) {}
  // Inside AddTask, when the controller is not running and stopped because of this error.
  virtual void OnRefusedWithError(std::shared_ptr<CError> error) {}
  // GUI thread, inside AddTask before the task is queued; false refuses it.
  virtual bool OnStarted(CZR40TaskControl& control) = 0;
  virtual void Run(CZR40TaskControl& control, CZR40Transport& transport) = 0;
  // GUI thread, after Run returned.
  virtual void OnEnded(CZR40TaskControl& control) = 0;
  // Called on the controller thread too: must be safe there.
  virtual std::string GetName() const = 0;
  // Losses are told on the drop as well as in the unit's log: a unit that cannot be reached while a drop
  // waits, a link that broke and came back, records that never reached the drop. The unit's log is not on
  // the drop's screen, and a drop left waiting, or a profile with holes, that nobody watching the drop is
  // told of is corrupted data. These three hooks, after the others, carry that news to a drop task.
  // GUI thread, while the task waits to run: the unit cannot be reached (the reason in words), and the
  // controller keeps trying; said once per outage.
  virtual void OnUnitUnreachable(const std::string& reason) {}
  // GUI thread, while the task runs: its link to the unit broke, or works again.
  virtual void OnLinkState(bool broken) {}
  // GUI thread, while the task runs: it has lost records since (TellLostRecords), told to the drop also when
  // no record reaches it any more.
  virtual void OnLostRecords() {}

  void RequestEnd() { endEvent_.Set(); }
  // The end event's state without a wait on its handle: the controller and the readers of the unit's rings ask
  // it between exchanges.
  bool IsEndRequested() const { return endEvent_.IsSet(); }
  platform::EventHandle GetEndEvent() const { return endEvent_.GetHandle(); }

  // The error with which Run failed (or the controller dropped the task); empty when it finished, was
  // refused or was dropped without one. Set by the controller before it reports the task back: an XBT
  // self test ended by its readings tells from it that it failed, and would otherwise leave the unit's last
  // result standing, a pass among them (a failure reported as success).
  std::shared_ptr<CError> GetAbortError() const { return abortError_; }
  void SetAbortError(std::shared_ptr<CError> error) { abortError_ = std::move(error); }

  // A task that runs only once the unit has told who it is on the link it runs on (a probe drop): the
  // controller holds it while it waits for that, and refuses it when the identity read fails, or the drop
  // queued while its unit was away would be stored without the serial number the unit has. GUI thread,
  // before the task is queued.
  void SetWaitsForIdentity() { waitsForIdentity_ = true; }
  bool WaitsForIdentity() const { return waitsForIdentity_; }
  // The task that reads the unit's identity; its Succeeded, after Run, says whether it did. Any thread. The
  // controller needs it to free or refuse the drops held for the identity (above), which would wait for ever.
  virtual bool ReadsIdentity() const { return false; }

  // Records of the task's acquisition that never reached it: overwritten in the unit's ring, dropped at the
  // host ring, in a FIFO block whose reply was given up, or abandoned when the link broke. Any thread.
  // Records lost on the worker thread lie between the record it handed on last and the next one: the next
  // record the task hands on takes them (TakeUnplacedLostRecords), so that the drop keeps their places in
  // time. `placed`: the caller has put them in the stream already (the host ring's own overruns). `bound`:
  // the count is only an upper bound (a given-up FIFO reply took a block that may have held fewer).
  void AddLostRecords(std::uint32_t count, bool placed = false, bool bound = false) {
    lostRecords_ += count;
    if (bound) boundLostRecords_ += count;
    if (placed) return;
    CLockSentinel sentinel(unplacedLock_);
    unplaced_.count += count;
    if (bound) unplaced_.bound += count;
  }
  std::uint32_t GetLostRecordCount() const { return lostRecords_.load(); }
  // Worker thread: the lost records not yet put before a record, as put from now on.
  CLostRecordGap TakeUnplacedLostRecords() {
    CLockSentinel sentinel(unplacedLock_);
    const CLostRecordGap gap = unplaced_;
    unplaced_ = {};
    return gap;
  }
  // Of the lost records, how many were counted as an upper bound only.
  std::uint32_t GetBoundLostRecordCount() const { return boundLostRecords_.load(); }
  // GUI thread: the lost records not yet told to the drop, as told from now on.
  std::uint32_t TakeUntoldLostRecords() {
    const std::uint32_t now = lostRecords_.load();
    const std::uint32_t untold = now - toldLostRecords_;
    toldLostRecords_ = now;
    return untold;
  }

 private:
  bool waitsForIdentity_ = false;
  std::atomic<std::uint32_t> lostRecords_{0};
  mutable CLock unplacedLock_;
  CLostRecordGap unplaced_;
  std::atomic<std::uint32_t> boundLostRecords_{0};
  std::uint32_t toldLostRecords_ = 0;
  CEventManualReset endEvent_;
  std::shared_ptr<CError> abortError_;
};

// A failure of a unit command, named after the task that sent it: the cause's lines, then
// "zr40 command error: " and the task's name.
class CZR40TaskError : public CError {
 public:
  CZR40TaskError(const CError& cause, const CZR40Task& task) : CError(cause), taskName_(task.GetName()) {}
  const std::string& GetTaskName() const { return taskName_; }

 protected:
  void AddOwnMessages() const override;

 private:
  std::string taskName_;
};

// The task stopped because it was asked to end or its controller stopped.
class CZR40TaskIsEndingError : public CError {
 public:
  explicit CZR40TaskIsEndingError(const CZR40Task& task) : taskName_(task.GetName()) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string taskName_;
};

// The unit's controller stopped (communication disabled, the unit removed) before or while the task ran. A
// record loop that ended normally then would leave its drop waiting for ever for records, told nothing.
class CZR40CommunicationStoppedError : public CError {
 protected:
  void AddOwnMessages() const override;
};

// A command whose response was missing or wrong, with up to 16 of the bytes that came back.
class CZR40CommandFailedError : public CError {
 public:
  CZR40CommandFailedError(const CZR40Task& task, const std::uint8_t* response, std::uint32_t received, int opcode);

 protected:
  void AddOwnMessages() const override;

 private:
  std::string taskName_;
  std::uint32_t count_;
  int opcode_;
  std::uint8_t bytes_[16] = {};
};

// Throws a new CZR40TaskError for the task made from the cause.
[[noreturn]] void ThrowTaskError(const CError& cause, const CZR40Task& task);
[[noreturn]] void ThrowTaskIsEnding(const CZR40Task& task);

// Runs f and turns every CError it throws (non-fatal ones too) into a CZR40TaskError of the task, so that
// every command failure names its task.
template <class F>
auto WithTaskErrors(const CZR40Task& task, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    ThrowTaskError(*error, task);
  } catch (const std::shared_ptr<CError>& error) {
    ThrowTaskError(*error, task);
  }
}
