#pragma once
#include <memory>
#include <string>
#include <utility>

#include "acquisition/zr40_drop_task_common.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"

class CLog;

// The application side every family's drop task shares: the live drop's bridge held weakly, the unit's log
// and the counter of records taken. An abort ends the drop with its reason (TerminateDropOnAbort says why);
// an outage is told to the drop.
template <class Task, class DropBridge>
class CZR40BridgedDropTask : public Task {
 public:
  template <class... TaskArgs>
  CZR40BridgedDropTask(std::weak_ptr<DropBridge> bridge, CLog* log, TaskArgs&&... taskArgs)
      : Task(std::forward<TaskArgs>(taskArgs)...), log_(log), counter_(*log), bridge_(std::move(bridge)) {}

  void OnAborted() override { TerminateDropOnAbort(bridge_, *this); }
  void OnUnitUnreachable(const std::string& reason) override { TellUnitUnreachable(bridge_, reason); }
  void OnLinkState(bool broken) override {
    if (auto drop = bridge_.lock()) drop->SetLinkBroken(broken);
  }
  // Lost records reach the drop as they are counted, also while none of its records gets through.
  void OnLostRecords() override {
    if (auto drop = bridge_.lock()) TellLostRecords(*drop, *this);
  }

 protected:
  // The drop, or nothing once it is gone (the task is then asked to end).
  std::shared_ptr<DropBridge> Bridge() { return LockDropOrEnd(bridge_, *this); }

  CLog* log_;
  CZR40MeasurementCounter counter_;
  std::weak_ptr<DropBridge> bridge_;
};
