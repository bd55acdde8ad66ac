#pragma once
#include <cstddef>

#include "acquisition/zr40_task_controller.h"

// How many errors the controller's task-error table still holds, which no operation of the controller tells:
// the tests read it here.
struct CZR40TaskControllerTestAccess {
  static std::size_t TaskErrorCount(const CZR40TaskControllerImpl& controller) { return controller.taskErrors_.size(); }
};
