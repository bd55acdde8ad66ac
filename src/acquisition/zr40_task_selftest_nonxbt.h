#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "acquisition/zr40_task_dsp.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"

class CZR40Impl;

// One look at the unit's self-test status: word 9, and two values from words 11/12 and 13/14 (high word
// second).
struct CZR40SelfTestNonXBTStatus {
  std::uint32_t status = 2;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// The unit's built-in test for the probe families other than XBT: DSP command 15, then word 9 is polled
// every 100 ms until it reads 1 (passed) or 200 polls have been made (failed). Reports go to the GUI thread
// through the task's own message window.
class CZR40SelfTestNonXBTTask : public CZR40DSPTask, public CMessageHandler {
 public:
  static constexpr std::uint32_t kMaxPolls = 200;
  static constexpr std::size_t kRingCapacity = 10;
  enum Message : std::uint32_t { Started = 2524, StatusStored = 2525, Passed = 2526, Failed = 2527 };

  bool Succeeded() override { return passed_; }
  bool OnStarted(CZR40TaskControl&) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "self-test for non-xbt probes"; }
  virtual void OnStatusRecord(const CZR40SelfTestNonXBTStatus&) {}
  virtual void OnSelfTestStarted() {}
  virtual void OnSelfTestPassed() { passed_ = true; }
  virtual void OnSelfTestFailed() { passed_ = false; }
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  void DeliverNewestStatusRecord();

 protected:
  void StoreStatusRecord(const CZR40SelfTestNonXBTStatus& record);

 private:
  void AcquireStatusRecords(CZR40TaskControl& control, CZR40Transport& transport);
  bool passed_ = false;
  CLock lock_;
  std::deque<CZR40SelfTestNonXBTStatus> ring_;
};

// The operator's side: status lines in the unit's log and the unit's non-XBT self-test result.
class CDezodorOelfTestNonXBTTask : public CZR40SelfTestNonXBTTask {
 public:
  explicit CDezodorOelfTestNonXBTTask(CZR40Impl* unit) : unit_(unit) {}
  bool OnStarted(CZR40TaskControl& control) override { return CZR40SelfTestNonXBTTask::OnStarted(control); }
  void OnEnded(CZR40TaskControl& control) override;
  void OnStatusRecord(const CZR40SelfTestNonXBTStatus& record) override;
  void OnSelfTestStarted() override;
  void OnSelfTestPassed() override;
  void OnSelfTestFailed() override;

 private:
  void LogStatusRecord(const CZR40SelfTestNonXBTStatus& record);
  bool dataSeen_ = false;
  std::int32_t lastStatus_ = -1;
  CZR40Impl* unit_;
};
