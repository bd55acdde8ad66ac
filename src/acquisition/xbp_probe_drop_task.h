#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/xbp_probe_drop_device.h"
#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_fifo.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CLog;

// One FIFO block as 16-bit words (low byte first), and how many words the read brought.
struct XBPBlock {
  static constexpr std::uint32_t kWords = 256;
  std::array<std::uint32_t, kWords> words{};
  std::uint32_t count = 0;
};

// The unit side of an XBP drop: launcher check, the XBP start commands, then the unit's FIFO read back to
// back in 512-byte blocks, each handed to the GUI thread, until the task is ended. The launched lamp state
// is sent after the block at which the drop has reported the launch.
class CXBPProbeDropTask : public CZR40DSPTask, public CFIFOProcessor, public CMessageHandler {
 public:
  static constexpr std::uint32_t kPacket = 2124;
  static constexpr std::uint32_t kAcquisitionStarted = 2125;
  static constexpr std::uint32_t kAcquisitionRunning = 2126;
  static constexpr std::uint32_t kRingSize = 40;

  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "xbp probe drop"; }

  virtual void OnWaitingForLauncherEmptied() {}
  virtual void OnWaitingForLauncherLoaded() {}
  virtual void OnAcquisitionStarted() {}
  virtual void OnAcquisitionRunning() {}
  virtual void OnPacket(const std::uint32_t* words, std::uint32_t count) {}

  void ProcessFIFOData(const std::uint8_t* bytes, std::uint32_t count) override;
  void UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport);
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  void NoteLaunchSeen() { launchSeen_ = true; }
  void TakeRingEntry(std::uint32_t index);
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }
  // GUI thread: the samples lost just before the packet being handed on.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }

 private:
  void Sequence(CZR40TaskControl& control, CZR40Transport& transport);

  XBPBlock staging_;  // GUI thread only
  CHostRing<XBPBlock, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
  std::atomic<bool> launchSeen_{false};
  bool launchLamp_ = false;  // worker thread only
  // The running Run's control and transport, for the lamp update after each block (worker thread only).
  CZR40TaskControl* control_ = nullptr;
  CZR40Transport* transport_ = nullptr;
};

class CPelagonXBPProbeDropTask : public CZR40BridgedDropTask<CXBPProbeDropTask, CXBPAcquisitionBridge> {
 public:
  using CZR40BridgedDropTask::CZR40BridgedDropTask;

  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  void OnWaitingForLauncherEmptied() override;
  void OnWaitingForLauncherLoaded() override;
  void OnAcquisitionStarted() override;
  void OnAcquisitionRunning() override;
  void OnPacket(const std::uint32_t* words, std::uint32_t count) override;
};
