#pragma once

#include "acquisition/zr40_task_systeminfo.h"

// Copies what it read into its unit's identity and writes it to the unit's log.
class CDezodorOystemInfoTask : public CZR40SystemInfoTask {
 public:
  explicit CDezodorOystemInfoTask(CZR40Impl* unit) { unit_ = unit; }
  void OnEnded(CZR40TaskControl& control) override;
  // A read that failed (or was dropped) leaves the unit not ready and is made again: a drop on a unit whose
  // identity is unread would be stored without the serial number the unit has, which unit measured it lost.
  void OnAborted() override;
};
