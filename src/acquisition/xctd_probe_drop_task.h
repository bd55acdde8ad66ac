#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/xctd_probe_drop_device.h"
#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CLog;

// The unit side of an XCTD drop (probe or test device): launcher check unless skipped, the DSP mode command,
// then every frame word of the unit's ring to the GUI thread until the task is ended; the DSP goes back to
// its XCTD mode (command 14) at the end, failed or not. The launch lamp lights once the drop reports a
// ready probe, and the launched state follows the launch.
class CXCTDTSKProbeDropTask : public CZR40DSPTask, public CDualPortRAMProcessor, public CMessageHandler {
 public:
  static constexpr std::uint32_t kFrame = 2124;
  static constexpr std::uint32_t kAcquisitionStarted = 2125;
  static constexpr std::uint32_t kInitializingProbe = 2126;
  static constexpr std::uint32_t kRingSize = 750;

  explicit CXCTDTSKProbeDropTask(bool skipLauncherChecks) : skipLauncherChecks_(skipLauncherChecks) {}

  bool Succeeded() override { return false; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "XCTD probe drop"; }

  virtual void OnWaitingForLauncherEmptied() {}
  virtual void OnWaitingForLauncherLoaded() {}
  virtual void OnInitializingProbe() {}
  virtual void OnAcquisitionStarted() {}
  virtual void OnFrame(std::uint32_t frame) {}
  virtual void SendProbeCommand(CZR40TaskControl& control, CZR40Transport& transport) = 0;
  virtual void RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CZR40DSPTask& owner,
                             CDualPortRAMProcessor& processor);

  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  // The ring is full while the GUI thread catches up: the words wait in the unit rather than being lost.
  // A record holds one frame word per two unit words (ten on a ZR60 in record-acquisition mode).
  bool CanTakeRecord() override { return ring_.HasRoom(GetWordsPerRecord() / 2); }
  std::uint32_t GetWordsPerRecord() override { return 2; }
  std::uint32_t GetRecordStride() override { return 2; }
  // The probe's 25 frames a second, two unit words each.
  double GetRecordsPerSecond() override { return 25.0 * 2 / GetRecordStride(); }
  void OnPoll(CZR40TaskControl& control, CZR40Transport& transport) override { UpdateLamps(control, transport); }
  void UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport);
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  void NoteProbeReady() { probeReady_ = true; }
  void NoteLaunchSeen() { launchSeen_ = true; }
  void StoreFrame(std::uint16_t upper, std::uint16_t lower);
  void TakeRingEntry(std::uint32_t index);
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }
  // GUI thread: the frames lost just before the frame being handed on.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }

 private:
  void Sequence(CZR40TaskControl& control, CZR40Transport& transport);

  const bool skipLauncherChecks_;
  std::atomic<bool> launchSeen_{false};
  std::atomic<bool> probeReady_{false};
  int lampState_ = 0;  // worker thread only: 0 nothing pending, 1 running and lamp not lit, 2 lamp lit
  CHostRing<std::uint32_t, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
};

class CPelagonXCTDTSKProbeDropTask
    : public CZR40BridgedDropTask<CXCTDTSKProbeDropTask, CXCTDTSKAcquisitionBridge> {
 public:
  CPelagonXCTDTSKProbeDropTask(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge, CLog* log, bool skipLauncherChecks)
      : CZR40BridgedDropTask(std::move(bridge), log, skipLauncherChecks) {
    counter_.Reset(25);
  }

  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  void OnWaitingForLauncherEmptied() override;
  void OnWaitingForLauncherLoaded() override;
  void OnInitializingProbe() override;
  void OnAcquisitionStarted() override;
  void OnFrame(std::uint32_t frame) override;

 private:
  void Progress(void (CXCTDTSKAcquisitionBridge::*setState)(), const std::string& text) {
    ReportDropPhase(bridge_, *this, *log_, text, setState);
  }

  std::string dropText_;
};

class CPelagonXCTDTSKProbeDropTaskForProbes : public CPelagonXCTDTSKProbeDropTask {
 public:
  using CPelagonXCTDTSKProbeDropTask::CPelagonXCTDTSKProbeDropTask;
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override { SendXCTDProbesCommand(transport); }
};

class CPelagonXCTDTSKProbeDropTaskForTestDevice : public CPelagonXCTDTSKProbeDropTask {
 public:
  using CPelagonXCTDTSKProbeDropTask::CPelagonXCTDTSKProbeDropTask;
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override {
    SendXCTDTestDeviceCommand(transport);
  }
};
