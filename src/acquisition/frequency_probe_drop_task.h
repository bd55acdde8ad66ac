#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"
#include "probes/frequency_probe_drop_device.h"

class CLog;

// The unit side of a drop of a frequency-output probe (XSV, air-launched XBT): lamps and launcher check
// where the probe leaves a launcher, the probe's DSP command, then every record of the unit's ring to the
// GUI thread until the task is ended.
class CFrequencyProbeDropTask : public CZR40DSPTask, public CMessageHandler, public CDualPortRAMProcessor {
 public:
  static constexpr std::uint32_t kRecord = 2124;
  static constexpr std::uint32_t kAcquisitionStarted = 2125;
  static constexpr std::uint32_t kAcquisitionRunning = 2126;
  static constexpr std::uint32_t kRingSize = 20;

  bool Succeeded() override { return false; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override { RunWithLauncherCheck(control, transport); }
  void OnEnded(CZR40TaskControl&) override {}

  virtual void RunWithLauncherCheck(CZR40TaskControl& control, CZR40Transport& transport);
  virtual void RunWithoutLauncherCheck(CZR40TaskControl& control, CZR40Transport& transport);
  virtual void OnRecord(const CFrequencyRawRecord& record) {}
  virtual void OnWaitingForLauncherEmptied() {}
  virtual void OnWaitingForLauncherLoaded() {}
  virtual void OnAcquisitionStarted() {}
  virtual void OnAcquisitionRunning() {}
  virtual void SendProbeCommand(CZR40TaskControl& control, CZR40Transport& transport) = 0;
  virtual void RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CZR40DSPTask& owner,
                             CDualPortRAMProcessor& processor);

  // The unit's eight-word record of a frequency probe as a raw record: frequency, input and signal power
  // (singles, high word first) and two words carried unchanged. A single that is a signalling not-a-number
  // makes the whole record invalid (the record's invalid values), never a measurement of 0.
  static CFrequencyRawRecord DecodeRecord(const std::vector<std::uint16_t>& words);
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  std::uint32_t GetWordsPerRecord() override { return 8; }
  std::uint32_t GetRecordStride() override { return 8; }
  void OnPoll(CZR40TaskControl& control, CZR40Transport& transport) override { UpdateLamps(control, transport); }
  void UpdateLamps(CZR40TaskControl& control, CZR40Transport& transport);
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  void NoteLaunchSeen() { launchSeen_ = true; }
  void TakeRingEntry(std::uint32_t index);
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }
  // GUI thread: the records lost just before the record being handed on.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }

 private:
  // The DSP restarted with the probe's command, with or without a launcher check before it.
  void StartAcquisition(CZR40TaskControl& control, CZR40Transport& transport);

  std::atomic<bool> launchSeen_{false};
  bool launchLamp_ = false;  // worker thread only
  CHostRing<CFrequencyRawRecord, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
};

// Feeds the live drop's frequency bridge, its probe-load phases and the unit's log on the GUI thread.
class CPelagonFrequencyProbeDropTask
    : public CZR40BridgedDropTask<CFrequencyProbeDropTask, CFrequencyProbeAcquisitionBridge> {
 public:
  using CZR40BridgedDropTask::CZR40BridgedDropTask;

  void OnRecord(const CFrequencyRawRecord& record) override;
  void OnWaitingForLauncherEmptied() override;
  void OnWaitingForLauncherLoaded() override;
  void OnAcquisitionStarted() override;
  void OnAcquisitionRunning() override;
  virtual void ReportProgress(const std::string& text);

 protected:
  std::string probeText_;
};

class CPelagonXBTAirProbeDropTask : public CPelagonFrequencyProbeDropTask {
 public:
  using CPelagonFrequencyProbeDropTask::CPelagonFrequencyProbeDropTask;
  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return "XBT air-launched probe drop"; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override {
    RunWithoutLauncherCheck(control, transport);
  }
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override { SendXBTAirCommand(transport); }
};

class CPelagonXSVProbeDropTask : public CPelagonFrequencyProbeDropTask {
 public:
  using CPelagonFrequencyProbeDropTask::CPelagonFrequencyProbeDropTask;
  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  std::string GetName() const override { return "XSV probe drop"; }
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override { SendXSVCommand(transport); }
};

// The XSV drop of the units that read each record with one block read.
class CPelagonXSVRecordAcqProbeDropTask : public CPelagonXSVProbeDropTask {
 public:
  using CPelagonXSVProbeDropTask::CPelagonXSVProbeDropTask;
  void RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CZR40DSPTask& owner,
                     CDualPortRAMProcessor& processor) override;
};
