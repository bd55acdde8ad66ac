#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/xcp_raw_record.h"
#include "acquisition/zr40_bridged_drop_task.h"
#include "acquisition/zr40_host_ring.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_dsp.h"
#include "foundation/message_handler.h"

class CLog;

// One decoded XCP record of the unit's ring.
struct XCPTaskRecord {
  std::int32_t sampleIndex = 0;
  std::array<double, CXCPRawRecord::kValues> values{};
};

// The unit side of an XCP drop: the DSP goes to the XCP mode (command 27), then every record of the unit's
// ring (32 words apart, 22 read) goes to the GUI thread until the task is ended.
class CXCPProbeDropTask : public CZR40DSPTask, public CDualPortRAMProcessor, public CMessageHandler {
 public:
  static constexpr std::uint32_t kRecord = 2124;
  static constexpr std::uint32_t kAcquisitionStarted = 2125;
  static constexpr std::uint32_t kAcquisitionRunning = 2126;
  static constexpr std::uint32_t kRingSize = 300;

  bool Succeeded() override { return false; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "XCP probe drop"; }

  virtual void OnAcquisitionStarted() {}
  virtual void OnAcquisitionRunning() {}
  virtual void OnRecord(const XCPTaskRecord& record) {}

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  void TakeRingEntry(std::uint32_t index);
  std::uint32_t GetOverrunCount() const { return ring_.GetOverrunCount(); }
  // GUI thread: the records lost just before the record being handed on.
  const CLostRecordGap& GetGapBefore() const { return gapBefore_; }

  // One record's 22 words into a ring entry: sample index high word first, then ten singles widened.
  static void DecodeRecord(const std::vector<std::uint16_t>& words, XCPTaskRecord& entry);
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override;
  std::uint32_t GetWordsPerRecord() override { return 22; }
  std::uint32_t GetRecordStride() override { return 32; }
  // While the GUI thread is behind, the unit's ring holds the records: one fetched into a full host ring would
  // be lost at once, one the unit still holds only once its ring laps.
  bool CanTakeRecord() override { return ring_.HasRoom(); }
  void OnPoll(CZR40TaskControl& control, CZR40Transport&) override { ring_.ReportOverruns(control, *this); }

 private:
  CHostRing<XCPTaskRecord, kRingSize> ring_;
  CLostRecordGap gapBefore_;  // GUI thread only
};

class CPelagonXCPProbeDropTask : public CZR40BridgedDropTask<CXCPProbeDropTask, CXCPAcquisitionBridge> {
 public:
  using CZR40BridgedDropTask::CZR40BridgedDropTask;

  bool OnStarted(CZR40TaskControl& control) override;
  void OnEnded(CZR40TaskControl& control) override;
  void OnAcquisitionStarted() override { WriteLog("Starting XCP data acquisition"); }
  void OnAcquisitionRunning() override { WriteLog("Performing XCP data acquisition"); }
  void OnRecord(const XCPTaskRecord& record) override;
  void WriteLog(const std::string& text);
};
