#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40.h"
#include "acquisition/zr40_task.h"
#include "acquisition/zr40_task_dsp.h"
#include "acquisition/zr40_timing.h"
#include "fake_unit_transport.h"
#include "platform/headless_driver.h"

namespace zr40_test {

// A unit of a kind of its own over the in-memory transport; its XBT start makes a small drop task that
// waits until it is asked to end (or fails at once when told to).
class CTestUnit : public CZR40Impl {
 public:
  CTestUnit() : controller(transport, *this) { SetName("Test unit"); }
  ~CTestUnit() override { controller.Stop(); }
  std::string GetTypeName() override { return "ZR40 Test"; }
  std::string GetModelPartNumber() override { return "123456-7"; }
  CZR40TaskController& GetTaskController() override { return controller; }
  const CZR40TaskController& GetTaskController() const override { return controller; }
  CZR40Transport& GetTransport() override { return transport; }
  const CZR40Transport& GetTransport() const override { return transport; }
  CEventToken StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> bridge) override;

  CFakeUnitTransport transport;
  CZR40TaskControllerImpl controller;
  bool dropFails = false;
};

// Keeps what the unit and its task tell the drop.
class CRecordingBridge : public CXBTAcquisitionBridge {
 public:
  void AddSample(double) override {}
  void AddProbeLoadPhase(std::string) override {}
  void TerminateWithMessage(std::string text) override { termination = std::move(text); }
  bool IsEnded() override { return false; }
  bool HasLaunched() override { return false; }
  void SetStateInitializing() override {}
  void SetStateSpentCanister() override {}
  void SetStateLoadProbe() override {}
  void SetStateTestingProbe() override {}
  void SetStateWaitingForLaunch() override {}
  void SetStateInProgress() override {}
  void SetStateTerminated() override {}
  void SetLoopResistance(double) override {}
  std::string GetDropText() override { return "T-7"; }
  void SetDeviceInformation(std::string name, std::string type, std::string part, std::string serial) override {
    device = {name, type, part, serial};
  }
  std::vector<std::string> device;
  std::string termination;
};

// A drop task: runs until it is asked to end; a failure of its run ends the drop with the error's text.
class CTestDropTask : public CZR40DSPTask {
 public:
  CTestDropTask(std::weak_ptr<CXBTAcquisitionBridge> bridge, bool fails) : bridge_(std::move(bridge)), fails_(fails) {}
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    HoldDSP(transport);
    if (fails_) ThrowError<CFakeTransportError>();
    while (control.WaitUnlessEnding(*this, 100)) {
    }
  }
  void OnAborted() override {
    if (auto bridge = bridge_.lock(); bridge && GetAbortError()) bridge->TerminateWithMessage(GetErrorText(*GetAbortError()));
  }
  std::string GetName() const override { return "test drop"; }

 private:
  std::weak_ptr<CXBTAcquisitionBridge> bridge_;
  bool fails_;
};

inline CEventToken CTestUnit::StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> bridge) {
  return StartDrop(std::move(bridge),
                   [this](auto b) { return std::make_shared<CTestDropTask>(std::move(b), dropFails); });
}

// The lines of a log's display buffer.
inline std::vector<std::string> LogLines(CLog& log) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; log.GetLine(i, line); ++i) lines.push_back(line);
  return lines;
}

inline bool LogHas(CLog& log, const std::string& text) {
  for (const std::string& line : LogLines(log))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

inline int LogCount(CLog& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : LogLines(log))
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++count;
  return count;
}

// A task control whose waits pass at once and that is never ending, for a task run by hand.
class CPassingTaskControl : public CZR40TaskControl {
 public:
  bool Sleep(std::uint32_t) override { return true; }
  bool WaitUnlessEnding(CZR40Task&, std::uint32_t) override { return true; }
  bool WaitForObject(CZR40Task&, CEvent&) override { return true; }
  bool IsEnding(CZR40Task&) override { return false; }
  void PostError(std::shared_ptr<CError>) override {}
};

// Runs the GUI thread's messages with the unit's waits shortened a thousandfold.
class UnitTestBase : public ::testing::Test {
 protected:
  UnitTestBase() { driver.ProcessPending(); }
  bool RunUntil(const std::function<bool()>& predicate, std::uint32_t ms = 20000) {
    return driver.RunUntil(predicate, ms);
  }
  ZR40Timing::CScaleGuard timing{1, 200};
  platform::HeadlessDriver driver;
};

}  // namespace zr40_test
