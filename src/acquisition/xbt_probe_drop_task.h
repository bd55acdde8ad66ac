#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/xbt_probe_drop_device.h"
#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_selftest_xbt.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CLog;

// The unit side of an XBT drop: launcher check, loop-resistance measurement, DSP calibration and start, then
// every sample of the unit's ring to the GUI thread until the task is ended. Each step is posted to the
// task's own window; the notification operations are empty here and filled by the application side.
class CXBTProbeDropTask : public CZR40DSPTask, public CDualPortRAMProcessor, public CMessageHandler {
 public:
  static constexpr std::uint32_t kTestResult = 1036;
  static constexpr std::uint32_t kCalibrationStarted = 1037;
  static constexpr std::uint32_t kAcquisitionStarted = 1038;
  static constexpr std::uint32_t kAcquisitionRunning = 1039;
  static constexpr std::uint32_t kSample = 1040;
  static constexpr std::uint32_t kAcquisitionFailedToStart = 1123;
  static constexpr std::uint32_t kRingSize = 300;

  CXBTProbeDropTask() : loopTest_(*this, this) {}

  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "xbt probe drop"; }

  virtual void OnWaitingForLauncherEmptied() {}
  virtual void OnWaitingForLauncherLoaded() {}
  virtual void OnTestStarted() {}
  virtual void OnTestAcquiring() {}
  virtual void OnTestResult() {}
  virtual void OnLoopResistance() {}
  virtual void OnCalibrationStarted() {}
  virtual void OnAcquisitionStarted() {}
  virtual void OnAcquisitionRunning() {}
  virtual void OnAcquisitionFailedToStart() {}
  virtual void OnSample(double value) {}
  virtual void WriteLog(const std::string& text) {}

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  void TakeRingEntry(std::uint32_t index);
  void SetLaunchSeen() { launchSeen_ = true; }
  CZR40SelfTestXBTTask& GetLoopResistanceTest() { return loopTest_; }
  // GUI thread: the records lost just before the sample being handed on.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }
  // Samples dropped because the GUI thread had not taken the ring's earlier ones.
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }

  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }
  std::uint32_t GetPollInterval() override { return 100; }
  void OnPoll(CZR40TaskControl& control, CZR40Transport& transport) override { UpdateLamps(control, transport); }
  void UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport);
  // While the GUI thread is behind, the unit's ring holds the records: a record fetched into a full host ring
  // would be lost at once, one the unit still holds is lost only once its ring laps.
  bool CanTakeRecord() override { return ring_.HasRoom(); }
  // The probe's samples: ten a second.
  double GetRecordsPerSecond() override { return 10.0; }

 private:
  void Sequence(CZR40TaskControl& control, CZR40Transport& transport);

  CHostRing<double, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
  std::atomic<bool> launchSeen_{false};
  bool launchedLampPending_ = false;  // worker thread only
  CZR40SelfTestXBTTask loopTest_;
};

// The XBT drop task the unit queues: feeds the live drop's bridge, the drop's probe-load phases and the unit's
// log on the GUI thread. The bridge is held weakly; a notification that finds it gone ends the task.
class CPelagonXBTProbeDropTask : public CZR40BridgedDropTask<CXBTProbeDropTask, CXBTAcquisitionBridge> {
 public:
  using CZR40BridgedDropTask::CZR40BridgedDropTask;

  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  void OnWaitingForLauncherEmptied() override;
  void OnWaitingForLauncherLoaded() override;
  void OnTestStarted() override;
  void OnTestAcquiring() override;
  void OnTestResult() override;
  void OnLoopResistance() override;
  void OnCalibrationStarted() override;
  void OnAcquisitionStarted() override;
  void OnAcquisitionRunning() override;
  void OnAcquisitionFailedToStart() override;
  void OnSample(double value) override;
  void WriteLog(const std::string& text) override;

  const CZR40MeasurementCounter& GetCounter() const { return counter_; }

 private:
  std::string dropText_;
};
