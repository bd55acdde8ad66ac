#pragma once
#include <string>

#include "acquisition/zr40_task.h"

class CSystemElement;

// Asks the unit once whether it answers (one ping, 1000 ms each way); any reply byte is success.
class CZR40AcknowledgementTask : public CZR40Task {
 public:
  bool Succeeded() override { return succeeded_; }
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override {}
  std::string GetName() const override { return "Pinging ZR40"; }

 private:
  bool succeeded_ = false;
};

// The ping that redraws its unit's frame when it has ended.
class CPelagonAcknowledgementTask : public CZR40AcknowledgementTask {
 public:
  explicit CPelagonAcknowledgementTask(CSystemElement& unit) : unit_(unit) {}
  void OnEnded(CZR40TaskControl& control) override;

 private:
  CSystemElement& unit_;
};
