#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task.h"
#include "foundation/log.h"

// The application side of every drop task holds its drop weakly: the drop may end and go while the unit
// still runs the task. These are the steps the families' notifications share on the GUI thread.

// The drop, or nothing once it is gone; a task whose drop is gone is asked to end.
template <class Bridge>
std::shared_ptr<Bridge> LockDropOrEnd(const std::weak_ptr<Bridge>& bridge, CZR40Task& task) {
  std::shared_ptr<Bridge> drop = bridge.lock();
  if (!drop) task.RequestEnd();
  return drop;
}

// Puts the drop into a state (when one is given), adds the text as a probe-load phase and writes it to the
// unit's log.
template <class Bridge>
void ReportDropPhase(const std::weak_ptr<Bridge>& bridge, CZR40Task& task, CLog& log, const std::string& text,
                     std::type_identity_t<void (Bridge::*)()> setState = nullptr) {
  if (auto drop = LockDropOrEnd(bridge, task)) {
    if (setState) ((*drop).*setState)();
    drop->AddProbeLoadPhase(text);
    log.Write(text);
  }
}

// What a drop waiting for its unit shows while the unit cannot be reached.
inline std::string UnitUnreachableText(const std::string& reason) {
  return "unit cannot be reached (" + reason + "), trying again";
}

// Every family's waiting drop hears of an outage this one way (the controller tells it once per reason).
template <class Bridge>
void TellUnitUnreachable(const std::weak_ptr<Bridge>& bridge, const std::string& reason) {
  if (auto drop = bridge.lock()) drop->AddProbeLoadPhase(UnitUnreachableText(reason));
}

// Tells the drop of the task's lost records it has not heard of yet; called before each record goes to the
// drop, so that the losses told lay before it. Records lost once the drop has ended lay past its profile
// (the unit goes on until the task ends): they are no loss of the drop's and are not told.
template <class Bridge>
void TellLostRecords(Bridge& drop, CZR40Task& task) {
  const std::uint32_t lost = task.TakeUntoldLostRecords();
  if (lost > 0 && !drop.IsEnded()) drop.AddLostRecords(lost);
}

// Puts the records lost just before the next one in their places in the drop (they were counted already),
// so that the next record and every later one keep their own times.
template <class Bridge>
void PlaceLostRecords(Bridge& drop, const CLostRecordGap& gap) {
  if (gap.count > 0 && !drop.IsEnded()) drop.AddRecordGap(gap.count, gap.bound);
}

// Counts a record the drop has just taken and asks the task to end once the drop has ended. True while the
// drop runs on.
template <class Bridge>
bool CountDropRecord(Bridge& drop, CZR40MeasurementCounter& counter, CZR40Task& task) {
  counter.Increment();
  TellLostRecords(drop, task);
  if (!drop.IsEnded()) return true;
  task.RequestEnd();
  return false;
}
