#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr60/zr60_task.h"

// An XCP drop on a ZR60 unit: the DSP held, DSP command 101, then every 64-byte frame of the stream (12
// payload words: the sample index, ten singles, one unused word) becomes a record for the GUI thread until
// the task is ended. Nothing is sent to the unit at the end.
class CZrc60XcpProbeDropTask : public CZrc60Task, public CZrc60RecordProcessor {
 public:
  static constexpr std::uint32_t kRecordWords = 12;
  // Ten seconds of frames. A longer gap is told as a loss only once the next frame confirms it: one
  // misnumbered frame would otherwise tell of thousands of records never lost.
  static constexpr std::int64_t kFarGap = 100;

  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  std::string GetName() const override { return "zrc60 xcp probe drop"; }
  // Counts the frames a gap in the sample indices shows lost (a damaged or cut frame is dropped whole), then
  // queues the record. A frame with the index of the one before is the unit sending it again: not taken (the
  // first time told in the unit's log). A frame after a gap of more than kFarGap frames waits for the next
  // one: when that one goes on from before the gap, the frame's index was wrong, and it is not taken (told);
  // only its own place can be lost.
  void ProcessRecord(std::vector<CRecordValue>& words) override;
  std::uint32_t GetRecordWordCount() override { return kRecordWords; }

 private:
  void Take(std::vector<CRecordValue>& words);

  bool haveIndex_ = false;
  std::int32_t lastIndex_ = 0;
  std::vector<CRecordValue> afterGap_;  // empty: no frame waits
  bool toldRepeat_ = false;
};

// The application's side: each record to the drop's bridge as a raw XCP record, each text to its list of
// probe-load phases and the unit log. The drop is held weakly; once it is gone the task ends itself.
class CZrc60PelagonXcpTask : public CZrc60XcpProbeDropTask {
 public:
  CZrc60PelagonXcpTask(std::weak_ptr<CXCPAcquisitionBridge> bridge, CLog* log)
      : log_(log), counter_(*log), bridge_(std::move(bridge)) {}

  void OnRecord(std::vector<CRecordValue>& words) override;
  void OnText(std::string text) override;
  CLog& GetLog() override { return *log_; }
  void OnAborted() override;

 private:
  CLog* log_;
  CZR40MeasurementCounter counter_;
  std::weak_ptr<CXCPAcquisitionBridge> bridge_;
  bool haveHandedIndex_ = false;  // GUI thread only
  std::int64_t handedIndex_ = 0;  // the sample index of the record handed on last
};
