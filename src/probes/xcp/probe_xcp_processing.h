#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "acquisition/xcp_raw_record.h"
#include "probes/probe_drop_processing.h"
#include "probes/xcp/probe_xcp_record.h"

class CMagneticField;
class CXCPProbeConfiguration;

// The XCP processing: raw samples (ten a second) become the drop's records. A running smoothed record feeds
// each sample's record; a launch counts once 50 consecutive samples turn at least at the minimum rotation
// (the first of them is the launch record); from then each record computes its profile values, and the
// profile ends at the terminal depth or after 150 samples without both field signals. Record indexes equal
// list positions at all times: records held while a launch is verified reach the list before the profile
// is ended, and a launch chosen by the operator keeps the records before it. GUI thread only.
class CXCPProcessing : public CProbeDropProcessing {
 public:
  static constexpr std::uint32_t kVerificationRecords = 50;
  static constexpr std::uint32_t kNoSignalRecords = 150;
  enum Reason : std::int32_t { kNone = 0, kEndedAtLastRecord = 1, kEndedAtTerminalDepth = 2, kEndedNoSignal = 4 };

  CXCPProcessing(CXCPProbeConfiguration& configuration, CMagneticField& field);

  void Clear() override;
  void Initialize() override;
  void TerminateAtLastRecord() override;
  void Reprocess() override { ProcessNewRecords(); }
  void ResetLaunch() override { ProcessAll(); }
  void SetLaunchRecord(std::int32_t index) override;
  void LoadFromDropFile(CProbeDropFile& reader) override;
  bool IsWaitingForData() const override { return GetState() == PhaseNoRecord || GetState() == PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return GetState() == PhaseLaunched; }
  bool IsTerminated() const override { return GetState() == PhaseTerminated; }
  double GetAcquisitionDuration() const override;
  double GetDropDuration() const override;
  std::uint32_t GetRecordCount() const override { return static_cast<std::uint32_t>(records_.size()); }
  std::uint32_t GetRawRecordCount() const override { return GetRecordCount(); }
  std::int32_t GetLaunchIndex() const override { return launchIndex_; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex_; }
  std::int32_t GetState() const override;

  void ProcessRecord(const CXCPRawRecord& raw);
  // `count` samples lost between the unit and the drop, in their places: each becomes a record without a
  // measurement at its own time (and, after the launch, its own depth), so that every later sample keeps its
  // time. The smoothing takes no value from them (its memory fades over their time); they neither break nor
  // end a launch's verification run nor count towards a loss of signal, but the terminal depth is decided on
  // their depths too.
  void AddLostRecords(std::uint32_t count);
  void ProcessNewRecords();
  void ProcessAll() { ProcessNewRecords(); }
  bool IsEndedAtLastRecord() const { return reason_ == kEndedAtLastRecord; }
  bool IsEndedAtTerminalDepth() const { return reason_ == kEndedAtTerminalDepth; }
  bool IsEndedNoSignal() const { return reason_ == kEndedNoSignal; }
  bool IsWaitingForLaunch() const { return GetState() == PhaseAwaitingLaunch; }
  bool IsInProgress() const { return GetState() == PhaseLaunched; }
  std::int32_t GetTerminationReason() const { return reason_; }
  std::uint32_t GetSampleCount() const { return sampleCount_; }
  // The records are the processed values a stored file gave, without the unit's raw channels: there is
  // nothing to rebuild them from, so a rebuild or a new launch keeps them as they are.
  bool HoldsStoredValues() const { return storedValues_; }

  const std::deque<CXCPRecord>& GetRecords() const { return records_; }
  const CXCPRecord& GetRecord(std::uint32_t position) const { return records_[position]; }

 private:
  void Dispatch(CXCPRecord& record);
  void ProcessBeforeLaunch(CXCPRecord& record);
  void VerifyLaunch(CXCPRecord& record);
  void ProcessAfterLaunch(CXCPRecord& record);
  std::int32_t EndBefore(const CXCPRecord& record) const;
  // Records held for a launch that is no longer being verified go to the list as pre-launch records.
  void FlushVerification();
  void LoadProcessedValues(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress);
  void Replay(std::deque<CXCPRecord>& records);

  std::uint32_t sampleCount_ = 0;
  std::uint32_t noSignalRun_ = 0;
  std::int32_t launchCandidate_ = -1;
  std::uint32_t verificationCount_ = 0;
  std::int32_t launchIndex_ = -1;
  std::int32_t terminationIndex_ = -1;
  std::int32_t reason_ = kNone;
  bool storedValues_ = false;
  CMagneticField& field_;
  CXCPProbeConfiguration& configuration_;
  std::deque<CXCPRecord> records_;
  CXCPRawRecord smoothed_;
  std::array<CXCPRecord, kVerificationRecords> verification_;
};
