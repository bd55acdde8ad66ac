#pragma once
#include <cstdint>
#include <string>

#include "acquisition/zr40_task.h"

class CZR40Impl;

// One read of the unit's Run/Program switch with the ping command (5000 ms to write, 500 ms to read):
// 1 Run, 2 Program (bit 0x40 of status byte 31). A unit that does not answer, or answers short,
// raises CZR40CommandFailedError; transport errors pass unchanged.
int ReadRunProgramSwitch(CZR40TaskControl& control, CZR40Transport& transport, CZR40Task& task);
bool IsRunProgramSwitchInRun(CZR40TaskControl& control, CZR40Transport& transport, CZR40Task& task);

// Reads the switch once when communication opens and stores it as the unit's switch mode.
class CPelagonCheckRunProgramSwitchTask : public CZR40Task {
 public:
  explicit CPelagonCheckRunProgramSwitchTask(CZR40Impl* unit) : unit_(unit) {}
  bool Succeeded() override { return result_ != -1; }
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return "check run/program switch status"; }

 private:
  CZR40Impl* unit_;
  int result_ = -1;
};
