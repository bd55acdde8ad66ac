#pragma once
#include <cstdint>
#include <deque>
#include <utility>

#include "foundation/invalid_value.h"
#include "probes/frequency_probe_drop_device.h"
#include "probes/probe_drop_filters.h"
#include "probes/probe_drop_processing.h"

// The processing both frequency-coded families (air-launched XBT, XSV) share: one record per raw record,
// numbered and converted by the family; the launch at the first record whose frequency lies in the family's
// window (or at a record the operator chose); drop time and depth from then on; a noise test of each record
// against the running median of its neighbours and a running mean of what passed, through two queues of the
// averaging lag; the end at the first record at the terminal depth.
//
// Processing the records again (after a configuration edit or a new launch record) keeps every record: a
// terminal depth that now lies higher only moves the termination index, it never throws records away.
// Processing anew finds the launch by the frequencies again, forgetting one the operator chose; a stored
// drop's launch, where the family keeps it, stays until the launch is reset.
//
// Record needs SetRecordIndex, SetDropIndex, IsFrequencyInWindow, ReachedTerminalDepth (each with the
// configuration), GetRecordIndex, GetAcquisitionTime, GetDropTime and GetRawRecord; Configuration needs
// GetAveragingWindow and GetAveragingLag. GUI thread only.
template <class Record, class Configuration>
class CFrequencyProcessing : public CProbeDropProcessing {
 public:
  using Records = std::deque<Record>;

  explicit CFrequencyProcessing(Configuration& configuration) : configuration(configuration) {}

  void Clear() override {
    rawCount = 0;
    records.clear();
    noiseQueue.clear();
    lagQueue.clear();
    keptLaunch = -1;
    storedLaunch = -1;
    Initialize();
  }
  void Initialize() override {
    launchIndex = -1;
    terminationIndex = -1;
    averager.SetWindowSize(configuration.GetAveragingWindow());
    median.SetWindowSize(configuration.GetAveragingWindow());
  }
  void TerminateAtLastRecord() override {
    if (IsTerminated() || rawCount == 0) return;
    terminationIndex = static_cast<std::int32_t>(rawCount - 1);
    Flush();
  }
  void Reprocess() override {
    keptLaunch = storedLaunch;
    if (!records.empty()) Rebuild(keptLaunch);
  }
  // The launch found by the frequencies again.
  void ResetLaunch() override {
    storedLaunch = -1;
    Reprocess();
  }
  void SetLaunchRecord(std::int32_t index) override {
    if (records.empty() || index < 0 || static_cast<std::size_t>(index) >= records.size()) return;
    keptLaunch = index;
    Rebuild(index);
  }

  bool IsWaitingForData() const override { return GetState() <= PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return GetState() == PhaseLaunched; }
  bool IsTerminated() const override { return GetState() == PhaseTerminated; }
  bool HasLaunched() const { return IsLaunched() || IsTerminated(); }
  double GetAcquisitionDuration() const override { return records.empty() ? 0.0 : records.back().GetAcquisitionTime(); }
  // The drop time of the termination record: 0 while the profile is open, the invalid value when that record
  // has none (no launch).
  double GetDropDuration() const override {
    if (records.empty() || terminationIndex < 0) return 0.0;
    if (static_cast<std::size_t>(terminationIndex) >= records.size()) return InvalidValue;
    return records[static_cast<std::size_t>(terminationIndex)].GetDropTime();
  }
  std::uint32_t GetRecordCount() const override { return static_cast<std::uint32_t>(records.size()); }
  std::uint32_t GetRawRecordCount() const override { return rawCount; }
  std::int32_t GetLaunchIndex() const override { return launchIndex; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex; }
  std::int32_t GetState() const override {
    if (HasNoRecord()) return PhaseNoRecord;
    if (launchIndex == -1) return PhaseAwaitingLaunch;
    if (terminationIndex == -1) return PhaseLaunched;
    return PhaseTerminated;
  }

  // One measurement of the unit; ignored once the profile has ended.
  void AddRawRecord(const CFrequencyRawRecord& raw) {
    if (!IsTakingRecords()) return;
    Record record(raw);
    record.SetRecordIndex(rawCount, configuration);
    ComputeMeasurement(record);
    ProcessRecord(record, record.IsFrequencyInWindow(configuration));
  }

  const Records& GetRecordQueue() const { return records; }
  Configuration& GetConfiguration() const { return configuration; }

 protected:
  // The family's quantity from the record's frequency (temperature, sound velocity).
  virtual void ComputeMeasurement(Record& record) = 0;
  // What the running median takes of a record, the noise test against that median, what the running mean
  // takes of a tested record, and the values a record gets as it leaves the second queue.
  virtual double GetMedianInput(const Record& record) const = 0;
  virtual void TestNoise(Record& record, double median) = 0;
  virtual double GetAveragerInput(const Record& record) const = 0;
  virtual void Finish(Record& record, const CAveragingBasic& averager) = 0;
  // How a kept record enters again when the records are processed anew.
  virtual void Replay(const Record& record) { AddRawRecord(record.GetRawRecord()); }
  // State 0: no record at all (by raw count or by finished records, as the family counts it).
  virtual bool HasNoRecord() const = 0;

  bool IsTakingRecords() const { return replaying || !IsTerminated(); }

  // A numbered record into the profile: the launch and its drop index, the two queues, and the terminal-depth
  // test.
  void ProcessRecord(Record& record, bool launches) {
    const std::uint32_t index = rawCount;
    UpdateLaunch(record, launches);
    ++rawCount;
    Advance(record);
    if (!IsTerminated() && record.ReachedTerminalDepth(configuration)) {
      terminationIndex = static_cast<std::int32_t>(index);
      // While records are processed anew the later ones stay in the profile, behind its end.
      if (!replaying) Flush();
    }
  }

  // A record built whole (a stored drop's row): into the queues as it is, without launch or terminal test.
  void TakeAsIs(Record& record) {
    ++rawCount;
    Advance(record);
  }
  // The record is the launch when `launches` and none is set; from the launch on it has its drop index.
  void UpdateLaunch(Record& record, bool launches) {
    const std::uint32_t index = rawCount;
    if (launchIndex == -1) {
      if (launches) {
        launchIndex = static_cast<std::int32_t>(index);
        record.SetDropIndex(0, configuration);
      }
    } else if (index >= static_cast<std::uint32_t>(launchIndex)) {
      record.SetDropIndex(index - static_cast<std::uint32_t>(launchIndex), configuration);
    }
  }
  void SetLaunchIndex(std::int32_t index) { launchIndex = index; }
  // A stored drop's launch, which stays through processing anew: a file of sound velocities only has no
  // frequency to find it by, and without a launch its whole profile would be gone after a configuration edit.
  void KeepLaunch(std::int32_t index) {
    launchIndex = index;
    keptLaunch = index;
    storedLaunch = index;
  }

  Configuration& configuration;

 private:
  void Advance(Record& record) {
    median.AddValue(GetMedianInput(record));
    noiseQueue.push_back(record);
    const std::size_t lag = configuration.GetAveragingLag();
    if (noiseQueue.size() < lag) return;
    MoveToLagQueue();
    if (lagQueue.size() < lag) return;
    MoveToRecords();
  }
  void MoveToLagQueue() {
    Record& tested = noiseQueue.front();
    TestNoise(tested, median.GetValue());
    averager.AddValue(GetAveragerInput(tested));
    lagQueue.push_back(std::move(tested));
    noiseQueue.pop_front();
  }
  void MoveToRecords() {
    Record& done = lagQueue.front();
    Finish(done, averager);
    records.push_back(std::move(done));
    lagQueue.pop_front();
  }
  // Every waiting record finished with the filters as they stand.
  void Flush() {
    while (!noiseQueue.empty()) MoveToLagQueue();
    while (!lagQueue.empty()) MoveToRecords();
  }
  void Rebuild(std::int32_t launch) {
    const bool wasTerminated = IsTerminated();
    Flush();
    Records kept = std::move(records);
    records.clear();
    const std::int32_t chosen = keptLaunch;
    const std::int32_t stored = storedLaunch;
    Clear();
    keptLaunch = chosen;
    storedLaunch = stored;
    if (launch >= 0 && static_cast<std::size_t>(launch) < kept.size()) launchIndex = launch;
    replaying = true;
    for (const Record& record : kept) Replay(record);
    replaying = false;
    Flush();
    if (wasTerminated) TerminateAtLastRecord();
  }
  std::uint32_t rawCount = 0;
  std::int32_t launchIndex = -1;
  std::int32_t terminationIndex = -1;
  std::int32_t keptLaunch = -1;    // the launch of this processing: the operator's or the stored one
  std::int32_t storedLaunch = -1;  // a stored drop's launch; -1 lets the frequencies decide
  Records records;
  std::deque<Record> noiseQueue;
  std::deque<Record> lagQueue;
  CAveragingBasic averager;
  CMedianCalculator median;
  bool replaying = false;
};
