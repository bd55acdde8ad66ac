#pragma once
#include <cstdint>
#include <string>

#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CZR40Impl;

// What runs on a unit while nothing else needs it: parks the unit (DSP held, lamps off), then reads the
// Run/Program switch every 5000 ms while it is in Run and every 1000 ms while it is in Program, and reports
// each answer (or its absence) to its own handler on the GUI thread, which keeps the unit's switch mode and
// logs the changes of link and switch. A ping left unanswered (after the transport's own retry) marks the
// link lost and drops the connection; the task ends, so that the controller connects again.
class CZR40IdleTask : public CZR40DSPTask, public CMessageHandler {
 public:
  static constexpr std::uint32_t kAnswered = 2325;     // wParam 1 Run, 2 Program
  static constexpr std::uint32_t kNoAnswer = 2326;

  explicit CZR40IdleTask(CZR40Impl* unit) : unit_(unit) {}

  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl& control) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return "Idle"; }
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

 private:
  // false when the link is closed and the task ends.
  bool NoteNoAnswer(CZR40Transport& transport);

  CZR40Impl* unit_;
  std::uint32_t lastMessage_ = 2324;
  std::uint32_t lastSwitch_ = 0;
};
