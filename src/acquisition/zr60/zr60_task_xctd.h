#pragma once
#include <cstdint>
#include <memory>

#include "acquisition/xctd_probe_drop_task.h"

// An XCTD drop on a serial-port ZR60 unit: the XCTD task, with the unit in its record-acquisition mode.
// Each record of the unit's ring holds 20 words (ten frame words as high/low pairs) and is fetched with one
// block read. The launcher check always runs, whatever the caller asks. SendProbeCommand is the start
// sequence's probe-type command (SendStartCommand): DSP command 40 for probes, 37 for the test device.
class CPelagonXCTDTSKRecordAcqProbeDropTask : public CPelagonXCTDTSKProbeDropTask {
 public:
  static constexpr std::uint32_t kRecordWords = 20;

  CPelagonXCTDTSKRecordAcqProbeDropTask(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge, CLog* log)
      : CPelagonXCTDTSKProbeDropTask(std::move(bridge), log, false) {}

  void RunRecordLoop(CZR40TaskControl& control, CZR40Transport& transport, CZR40DSPTask& owner,
                     CDualPortRAMProcessor& processor) override;
  std::uint32_t GetWordsPerRecord() override { return kRecordWords; }
  std::uint32_t GetRecordStride() override { return kRecordWords; }
};

class CXCTDTSKRecordAcqTaskForProbes : public CPelagonXCTDTSKRecordAcqProbeDropTask {
 public:
  CXCTDTSKRecordAcqTaskForProbes(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge, CLog* log, bool)
      : CPelagonXCTDTSKRecordAcqProbeDropTask(std::move(bridge), log) {}
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override {
    SendXCTDRecordAcqCommand(transport);
  }
};

class CXCTDTSKRecordAcqTaskForTestDevice : public CPelagonXCTDTSKRecordAcqProbeDropTask {
 public:
  CXCTDTSKRecordAcqTaskForTestDevice(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge, CLog* log, bool)
      : CPelagonXCTDTSKRecordAcqProbeDropTask(std::move(bridge), log) {}
  void SendProbeCommand(CZR40TaskControl&, CZR40Transport& transport) override {
    SendXCTDTestDeviceCommand(transport);
  }
};
