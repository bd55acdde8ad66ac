#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "probes/probe_chunked_records.h"
#include "probes/probe_drop_filters.h"
#include "probes/probe_drop_processing.h"
#include "probes/xbt/probe_xbt_record.h"

class CXBTProbeConfiguration;

// A first-in first-out queue of records that keeps its storage: the lag queues hold a handful of records each,
// and a deque of records this size allocates a block every three of them.
class CXBTRecordRing {
 public:
  bool empty() const { return count == 0; }
  std::size_t size() const { return count; }
  void clear() { head = count = 0; }
  CXBTRecord& front() { return storage[head]; }
  // The i-th oldest record.
  CXBTRecord& operator[](std::size_t i) {
    const std::size_t at = head + i;
    return storage[at < storage.size() ? at : at - storage.size()];
  }
  void pop_front() {
    head = head + 1 == storage.size() ? 0 : head + 1;
    --count;
  }
  void push_back(const CXBTRecord& record) {
    if (count == storage.size()) [[unlikely]] {
      Grow(record);
      return;
    }
    const std::size_t at = head + count;
    storage[at < storage.size() ? at : at - storage.size()] = record;
    ++count;
  }

 private:
  // Apart from the copy of every record, so that the copy is inlined where records are queued.
  [[gnu::noinline]] void Grow(const CXBTRecord& record) {
    const CXBTRecord copy = record;  // the record may lie in this ring
    std::vector<CXBTRecord> grown;
    grown.reserve(storage.size() * 2 + 8);
    for (std::size_t i = 0; i < count; ++i) grown.push_back(storage[(head + i) % storage.size()]);
    grown.resize(grown.capacity());
    storage.swap(grown);
    head = 0;
    storage[count++] = copy;
  }

  std::vector<CXBTRecord> storage;
  std::size_t head = 0, count = 0;
};

// Turns the raw thermistor resistances of one XBT drop into its profile: numbers every sample, finds the
// launch from a run of in-range resistances, gives each launched sample its drop time, depths and
// temperatures, rejects noise against a running median, smooths by a running mean and ends the profile at
// the terminal depth or when told to. The configuration is not owned and outlives the processing; its values
// are read when a pass over the drop starts (at its first sample, and on Clear, Reprocess, SetLaunchRecord and
// LoadFromDropFile), so a changed setting reaches the records by processing them anew.
// GUI thread only.
class CXBTProcessing final : public CProbeDropProcessing {
 public:
  // Records grow in large chunks: a deque of records this size allocates a block every three of them.
  using Records = CChunkedRecords<CXBTRecord>;

  explicit CXBTProcessing(CXBTProbeConfiguration* configuration);

  void AddSample(double resistance);
  // Samples lost on their way from the unit before the next one: each keeps its place as a record without a
  // measurement (its time and depth, no temperature), so that every later sample keeps its own time and the
  // terminal depth is reached at the probe's true depth. A lost sample neither breaks nor lengthens the run
  // of in-range samples that confirms the launch.
  void AddLostSamples(std::uint32_t count);
  void AddRecord(CXBTRecord record) { Add(record); }

  void Clear() override;
  void Initialize() override;
  void TerminateAtLastRecord() override;
  // Every record processed anew from its resistances (from its stored temperatures when it has none).
  void Reprocess() override;
  void ResetLaunch() override { Reprocess(); }
  void SetLaunchRecord(std::int32_t index) override;
  void LoadFromDropFile(CProbeDropFile& reader) override;
  bool IsWaitingForData() const override { return GetState() <= PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return GetState() == PhaseLaunched; }
  bool IsTerminated() const override { return GetState() == PhaseTerminated; }
  double GetAcquisitionDuration() const override;
  double GetDropDuration() const override;
  std::uint32_t GetRecordCount() const override { return static_cast<std::uint32_t>(records.size()); }
  std::uint32_t GetRawRecordCount() const override { return sampleCount; }
  std::int32_t GetLaunchIndex() const override { return launchIndex; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex; }
  std::int32_t GetState() const override;

  bool LastRecordLaunched() const { return !records.empty() && records.back().HasDropIndex(); }
  bool HasTerminationIndex() const { return terminationIndex != -1; }
  bool IsWaitingForLaunch() const { return GetState() == PhaseVerifyingLaunch; }
  std::uint32_t GetVerificationCount() const { return launchRunCount; }
  const Records& GetRecordContainer() const { return records; }

 private:
  // SetLaunchRecord; a stored drop moved to its file's launch keeps the depths its file stores.
  void Relaunch(std::int32_t index, bool keepStoredDepths);
  void Add(CXBTRecord& record);
  void ProcessWaitingForData(CXBTRecord& record);
  void ProcessWaitingForLaunch(CXBTRecord& record);
  void VerifyLaunch(CXBTRecord& record);
  void ProcessVerifiedRecord(CXBTRecord& record);
  void ProcessLaunchedRecord(CXBTRecord& record);
  // The oldest pending record not yet noise reduced, then the oldest pending record (noise reduced) averaged
  // and handed to the records.
  void NoiseReduceOldest();
  void AverageOldest();
  // Empties the lag queues into the records; with candidates, also the samples of a run still being
  // verified (unprocessed), so that no sample received is lost.
  void FlushPending(bool candidatesToo);
  void ReprocessFromTemperatures(bool wasTerminated);
  // Ends the profile at the record marked at the terminal depth, else (when it was ended before) at the last.
  void EndReprocessing(bool wasTerminated);
  bool EndsAtTerminalDepth(const CXBTRecord& record);

  CXBTProbeConfiguration* configuration;
  // The configuration as every sample reads it (its defaults taken when the processing is made).
  CXBTRecordSettings settings;
  std::uint32_t sampleCount = 0;
  std::int32_t launchIndex = -1;
  std::int32_t terminationIndex = -1;
  std::int32_t dataStartIndex = -1;
  std::uint32_t launchRunCount = 0xFFFFFFFFu;
  Records records;
  std::deque<CXBTRecord> launchCandidates;
  // The launched records not yet in `records`, oldest first: the first `noiseReduced` of them wait for their
  // mean, the others for their median. One ring for both lags, so that a record is copied in and out once.
  CXBTRecordRing pending;
  std::size_t noiseReduced = 0;
  std::size_t lag = 0;  // the configuration's averaging lag, read when a pass starts
  // Whether the calibrated temperatures go through their median and mean: without a calibration point a
  // pass over fresh samples has no calibrated temperature, and its filters would only ever answer invalid.
  bool calibratedChain = true;
  CAveragingBasic temperatureAverager;
  CAveragingBasic temperatureCalAverager;
  CMedianCalculator temperatureMedian;
  CMedianCalculator temperatureCalMedian;
  // A profile rebuilt from a stored drop keeps every stored record, also those beyond the terminal depth.
  bool keepsStoredDepth = false;
  // While a drop is processed anew every record goes through: the terminal depth only marks the record
  // that ends the profile (-1 until one reaches it).
  bool markingTermination = false;
  std::int32_t markedTermination = -1;
};
