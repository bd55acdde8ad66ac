#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "acquisition/zr40_drop_task_common.h"
#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_task.h"
#include "foundation/error.h"
#include "foundation/lock.h"

// Records the worker had to drop because the GUI thread had not yet taken the slot they would have gone to.
class CZR40HostRingOverrunError : public CError {
 public:
  CZR40HostRingOverrunError(std::uint32_t dropped, std::string taskName)
      : dropped_(dropped), taskName_(std::move(taskName)) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint32_t dropped_;
  std::string taskName_;
};

// The bounded hand-over of a drop task's records from the unit's worker thread to the GUI thread. The worker
// stores a record and posts its slot; the GUI thread takes the slot when the message arrives. A slot not yet
// taken is never written again: when the worker comes round to it, the new record is dropped and counted
// instead, so the drop never receives a record in place of another. Each slot also carries the records lost
// just before its own (dropped here, or lost on the way from the unit): the drop keeps their places, so
// that every later record keeps its own time.
template <class T, std::size_t N>
class CHostRing {
 public:
  static constexpr std::uint32_t kSize = static_cast<std::uint32_t>(N);

  // Worker thread. Fills the next slot under the lock; false (nothing written, `records` more overruns: the
  // records the entry holds) when that slot still waits for the GUI thread.
  // `lostBefore`: records lost on the way just before this one (the task's unplaced ones).
  template <class Fill>
  bool Store(Fill&& fill, std::uint32_t& index, std::uint32_t records = 1, CLostRecordGap lostBefore = {}) {
    return StoreAndTell(std::forward<Fill>(fill), [&index](std::uint32_t slot) { index = slot; }, records,
                        lostBefore);
  }
  // As Store, with `tell(slot)` called for a stored entry while the lock is still held, before the next
  // slot is taken: the message that names the slot goes out with the entry in place.
  template <class Fill, class Tell>
  bool StoreAndTell(Fill&& fill, Tell&& tell, std::uint32_t records = 1, CLostRecordGap lostBefore = {}) {
    CLockSentinel sentinel(lock_);
    gap_.count += lostBefore.count;
    gap_.bound += lostBefore.bound;
    if (pending_[write_]) {
      overruns_ += records;
      gap_.count += records;
      storedSinceOverrun_ = false;
      return false;
    }
    storedSinceOverrun_ = true;
    fill(entries_[write_]);
    gaps_[write_] = gap_;
    gap_ = {};
    pending_[write_] = true;
    tell(write_);
    write_ = write_ + 1 == kSize ? 0 : write_ + 1;
    return true;
  }

  // Whether the next `count` Stores have free slots. Only the GUI thread frees slots, so the answer holds
  // for the worker until it stores.
  bool HasRoom(std::uint32_t count = 1) const {
    if (count > kSize) return false;
    CLockSentinel sentinel(lock_);
    for (std::uint32_t k = 0; k < count; ++k)
      if (pending_[(write_ + k) % kSize]) return false;
    return true;
  }

  // GUI thread. Copies the slot and frees it; false when the slot holds nothing to take.
  bool Take(std::uint32_t index, T& out) {
    CLostRecordGap gap;
    return Take(index, out, gap);
  }
  // With the records lost just before the slot's own.
  bool Take(std::uint32_t index, T& out, CLostRecordGap& lostBefore) {
    CLockSentinel sentinel(lock_);
    if (index >= kSize || !pending_[index]) return false;
    out = entries_[index];
    lostBefore = gaps_[index];
    pending_[index] = false;
    return true;
  }

  std::uint32_t GetOverrunCount() const {
    CLockSentinel sentinel(lock_);
    return overruns_;
  }

  // Worker thread: hands the records dropped since the last report to the task's lost records and, once
  // a run of drops is over (the GUI thread has made room again) or when final, to the unit's log as one
  // error.
  void ReportOverruns(CZR40TaskControl& control, CZR40Task& task, bool final = false) {
    std::uint32_t now = 0;
    bool over = false;
    {
      CLockSentinel sentinel(lock_);
      now = overruns_;
      over = storedSinceOverrun_;
    }
    if (now != counted_) {
      task.AddLostRecords(now - counted_, true);
      counted_ = now;
      control.TellLostRecords(task);
    }
    if (now == reported_ || (!over && !final)) return;
    control.PostError(std::make_shared<CZR40HostRingOverrunError>(now - reported_, task.GetName()));
    reported_ = now;
  }

 private:
  mutable CLock lock_;
  std::array<T, N> entries_{};
  std::array<bool, N> pending_{};
  std::array<CLostRecordGap, N> gaps_{};
  CLostRecordGap gap_;  // lost since the last record stored
  std::uint32_t write_ = 0;
  std::uint32_t overruns_ = 0;
  bool storedSinceOverrun_ = true;
  std::uint32_t counted_ = 0;   // worker thread only
  std::uint32_t reported_ = 0;  // worker thread only
};

// Ends the drop behind the bridge with what the error that aborted its task means, in words (the whole
// error is in the unit's log). A failed task sends nothing more, so a drop left running would wait for
// records that never come, still showing "Waiting for launch" or a drop in progress, until the operator
// stopped it; its records so far stay its own. Nothing is said when the task was asked to end (the error is
// then the end itself) or the drop has already ended.
template <class Bridge>
void TerminateDropOnAbort(const std::weak_ptr<Bridge>& bridge, CZR40Task& task) {
  std::shared_ptr<Bridge> drop = bridge.lock();
  std::shared_ptr<CError> error = task.GetAbortError();
  if (drop) TellLostRecords(*drop, task);
  if (!drop || !error || task.IsEndRequested() || drop->IsEnded()) return;
  drop->TerminateWithMessage(DescribeUnitFailure(*error));
}

// Runs the unit's record loop (word by word, or one block per record); a loop that ended on repeated
// failures fails the task with the last of them, so that the drop hears of it.
inline void RunRecordLoopOrFail(CDualPortRAMTask& ram, CZR40TaskControl& control, CZR40Transport& transport,
                                CDualPortRAMProcessor& processor, bool blocks = false) {
  const bool ok = blocks ? ram.RunBlockRecordLoop(control, transport, processor)
                         : ram.RunValueRecordLoop(control, transport, processor);
  if (!ok && ram.GetLoopError()) throw ram.GetLoopError();
}
