#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/xctd_air_probe_drop_device.h"
#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CLog;

class CXCTDAirThresholdTransferError : public CError {
 protected:
  void AddOwnMessages() const override;
};

// The 32-bit single-precision patterns of the five signal thresholds T0..T4 for the three percentages.
std::array<std::uint32_t, 5> XCTDAirThresholdPatterns(unsigned initialSignalLevel, unsigned launchReductionFactor,
                                                      unsigned launchTone);

// The unit side of an air-launched XCTD drop: the five signal thresholds go into dual-port RAM words 64 to 73
// and are read back, the DSP goes to the air mode (command 35), then every frame word of the unit's ring goes
// to the GUI thread until the task is ended; until the launch is accepted every poll also reads the unit's
// launch indication (word 6).
class CXCTDTSKAirProbeDropTask : public CZR40DSPTask, public CDualPortRAMProcessor, public CMessageHandler {
 public:
  static constexpr std::uint32_t kFrame = 2124;
  static constexpr std::uint32_t kLaunchDetected = 2125;
  static constexpr std::uint32_t kThresholdsTransferred = 2126;
  static constexpr std::uint32_t kInitializing = 2128;
  static constexpr std::uint32_t kWaitingForLaunch = 2129;
  static constexpr std::uint32_t kRingSize = 50;

  bool Succeeded() override { return false; }
  bool OnStarted(CZR40TaskControl& control) override;
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "XCTD air-launched probe drop"; }

  virtual void OnThresholdsTransferred() {}
  virtual void OnInitializing() {}
  virtual void OnWaitingForLaunch() {}
  virtual void OnLaunchDetected() {}
  virtual void OnFrame(std::uint32_t frame) {}
  virtual void ReportProgress(const std::string& text) {}

  void SetInitialSignalLevel(unsigned n) { if (n >= 1 && n <= 100) initialSignalLevel_ = n; }
  void SetLaunchReductionFactor(unsigned n) { if (n >= 1 && n <= 100) launchReductionFactor_ = n; }
  void SetLaunchTone(unsigned n) { if (n >= 1 && n <= 100) launchTone_ = n; }

  bool TransferSignalThresholds(CZR40TaskControl& control, CZR40Transport& transport);
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  // The ring is full while the GUI thread catches up: the words wait in the unit rather than being lost.
  bool CanTakeRecord() override { return ring_.HasRoom(); }
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }
  void OnPoll(CZR40TaskControl& control, CZR40Transport& transport) override { CheckLaunch(control, transport); }
  void CheckLaunch(CZR40TaskControl& control, CZR40Transport& transport);
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  void TakeRingEntry(std::uint32_t index);
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }
  // The words lost just before the word taken last.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }

 protected:
  std::atomic<bool> launchAccepted_{false};

 private:
  void Sequence(CZR40TaskControl& control, CZR40Transport& transport);

  unsigned initialSignalLevel_ = 5;
  unsigned launchReductionFactor_ = 100;
  unsigned launchTone_ = 5;
  CHostRing<std::uint32_t, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
};

class CPelagonXCTDTSKAirProbeDropTask
    : public CZR40BridgedDropTask<CXCTDTSKAirProbeDropTask, CXCTDTSKAirAcquisitionBridge> {
 public:
  CPelagonXCTDTSKAirProbeDropTask(std::weak_ptr<CXCTDTSKAirAcquisitionBridge> bridge, CLog* log);

  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  void OnThresholdsTransferred() override;
  void OnInitializing() override;
  void OnWaitingForLaunch() override;
  void OnLaunchDetected() override;
  void OnFrame(std::uint32_t frame) override;
  void ReportProgress(const std::string& text) override;
};
