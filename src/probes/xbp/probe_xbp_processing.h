#pragma once
#include <cstdint>

#include "probes/probe_drop_processing.h"
#include "probes/probe_chunked_records.h"
#include "probes/xbp/probe_xbp_record.h"

class CXBPProbeConfiguration;
class CXBPRawRecord;

// Turns the samples of an XBP drop into records, one per sample, and keeps every n-th of them (n = sample
// rate / reduced rate) in the reduced records that tables, graphs and messages show. The launch is the
// operator's (StartAtLastRecord) or the first record of a stored drop; the drop ends at the terminal depth
// by the standard equation or when the store of the longest acquisition is full. The store never grows past
// that: once full, further samples are not taken, launched or not. The configuration is the drop's own
// copy, not owned. GUI thread only.
class CXBPProcessing final : public CProbeDropProcessing {
 public:
  using Records = CChunkedRecords<CXBPRecord>;

  explicit CXBPProcessing(CXBPProbeConfiguration* configuration);
  ~CXBPProcessing() override;

  // The live path: every sample of the packet becomes a record until the drop is terminated or full.
  void AddPacket(const CXBPRawRecord& packet);
  // Samples lost on their way from the unit before the next packet: each becomes a record without a value at
  // its own time (as a gap marker's samples are), so that every later sample keeps its time and the terminal
  // depth is reached at the probe's true depth. Not beyond the store's end.
  void AddLostSamples(std::uint32_t count);
  void AddVoltage(double value);
  void AddDeceleration(double value);
  // The operator's launch: the newest record, while records arrive and none is the launch yet. The records
  // are not recomputed; those that follow count from it.
  void StartAtLastRecord();
  bool HasLaunchRecord() const { return launchIndex != -1; }
  // The store of the longest acquisition is full.
  bool IsFull() const;
  std::uint32_t GetCapacity() const;
  // A restarted acquisition waits for a new launch instead of taking the one of the run before.
  void ForgetLaunch() { storedLaunchIndex = storedLaunchSample = -1; }
  // A stored drop opened from rows that lie apart in time (inflection points, the reduced records): each
  // record is one of them, at the sample its time gives, and one row of the table.
  bool EachRecordIsARow() const { return storedRows; }
  // The widest step in time between two rows of a stored drop, and a sample more; 0 for a live drop.
  const double& GetRowGap() const { return rowGap; }

  void Clear() override;
  void Initialize() override;
  void TerminateAtLastRecord() override;
  void Reprocess() override;
  void ResetLaunch() override { ProcessAll(); }
  void ProcessAll();
  // The launch at reduced record i; the stored launch stays as it was.
  void SetLaunchRecord(std::int32_t index) override;
  void LoadFromDropFile(CProbeDropFile& reader) override;
  bool IsWaitingForData() const override { return GetState() <= PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return GetState() == PhaseLaunched; }
  bool IsTerminated() const override { return GetState() == PhaseTerminated; }
  double GetAcquisitionDuration() const override;
  // The drop time of the termination record (missing when it has none); 0.0 while not terminated.
  double GetDropDuration() const override;
  std::uint32_t GetRecordCount() const override { return static_cast<std::uint32_t>(records.size()); }
  std::uint32_t GetRawRecordCount() const override { return static_cast<std::uint32_t>(records.size()); }
  std::int32_t GetLaunchIndex() const override { return launchIndex; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex; }
  std::int32_t GetState() const override;
  virtual std::int32_t LastRecordLaunched() const { return storedLaunchIndex; }

  const Records& GetRecordList() const { return records; }
  const Records& GetReducedRecordList() const { return reduced; }

  void UpdateDecelerations();
  void UpdateDropValues();
  void UpdateReducedRecords();

 private:
  void AddRecord(CXBPRecord& record);
  void AddSamples(const double* sample, std::size_t left);
  void AddStoredRow(double value, bool voltage, std::uint32_t sample);
  // The sample of drop time 0: the launch record's own, but for stored rows, whose launch may lie between
  // two of them.
  void SetLaunch(std::int32_t index, std::int64_t sample) {
    launchIndex = index;
    launchSample = sample;
  }

  Records records;
  Records reduced;
  std::int32_t storedLaunchIndex = -1;
  std::int32_t launchIndex = -1;  // a position in the records
  std::int64_t storedLaunchSample = -1;
  std::int64_t launchSample = -1;  // the acquisition index of drop time 0
  bool storedRows = false;
  double rowGap = 0.0;
  std::int32_t terminationIndex = -1;
  CXBPProbeConfiguration* configuration;  // the drop's copy
};
