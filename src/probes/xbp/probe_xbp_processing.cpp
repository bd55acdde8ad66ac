#include "probes/xbp/probe_xbp_processing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "acquisition/xbp_raw_record.h"
#include "dropfiles/probe_drop_file.h"
#include "probes/xbp/probe_xbp_configuration.h"

CXBPProcessing::CXBPProcessing(CXBPProbeConfiguration* configuration) : configuration(configuration) {
  // The records grow in chunks as samples come, so a stored drop or a drop that ends early never holds the
  // space of the longest acquisition.
  Initialize();
}

CXBPProcessing::~CXBPProcessing() = default;

std::uint32_t CXBPProcessing::GetCapacity() const { return configuration->GetCapacity(); }

bool CXBPProcessing::IsFull() const { return records.size() >= GetCapacity(); }

std::int32_t CXBPProcessing::GetState() const {
  if (records.empty()) return PhaseNoRecord;
  if (launchIndex == -1) return PhaseAwaitingLaunch;
  if (terminationIndex == -1) return PhaseLaunched;
  return PhaseTerminated;
}

void CXBPProcessing::AddPacket(const CXBPRawRecord& packet) {
  AddSamples(packet.GetSamples().data(), packet.GetSamples().size());
}

void CXBPProcessing::AddLostSamples(std::uint32_t count) {
  static const std::vector<double> kLost(CXBPRawRecord::kMaxWords, InvalidValue);
  while (count > 0 && CXBPProcessing::GetState() != PhaseTerminated && !IsFull()) {
    const std::uint32_t now = std::min<std::uint32_t>(count, CXBPRawRecord::kMaxWords);
    AddSamples(kLost.data(), now);
    count -= now;
  }
}

void CXBPProcessing::AddSamples(const double* sample, std::size_t left) {
  if (CXBPProcessing::GetState() == PhaseTerminated) return;
  // 16,000 samples a second: what stays the same through a packet is read once for it, and the records are
  // made in runs, each in one chunk of the store through one pointer, with nothing else in the loop; the
  // reduced records of a run are taken after it.
  const std::uint32_t capacity = GetCapacity();
  const std::uint32_t step = configuration->GetReductionStep();
  const double terminalDepth = configuration->GetTerminalDepth();
  const CXBPRecord::LiveSettings settings(*configuration);
  // Only a launched record has a depth (never a missing value: it is a polynomial of its drop time).
  const std::int32_t launch = launchIndex;
  const bool ends = terminationIndex == -1;  // a record may still end the drop
  while (left > 0) {
    const auto a = static_cast<std::uint32_t>(records.size());
    if (a >= capacity) return;
    std::size_t room = 0;
    CXBPRecord* out = records.PrepareRun(std::min<std::size_t>(left, capacity - a), room);
    std::size_t made = room;
    bool atDepth = false;
    if (launch != -1) {
      const std::int32_t drop = static_cast<std::int32_t>(a) - launch;
      for (std::size_t k = 0; k < room; ++k) {
        const auto* record = ::new (static_cast<void*>(out + k)) CXBPRecord(
            a + static_cast<std::uint32_t>(k), drop + static_cast<std::int32_t>(k), sample[k], settings);
        if (ends && terminalDepth <= record->GetDepth()) {
          made = k + 1;
          atDepth = true;
          break;
        }
      }
    } else {
      for (std::size_t k = 0; k < room; ++k)
        ::new (static_cast<void*>(out + k)) CXBPRecord(a + static_cast<std::uint32_t>(k), sample[k], settings);
    }
    records.CommitRun(made);
    const auto next = static_cast<std::uint32_t>(a + made);
    for (std::uint32_t r = (a + step - 1) / step * step; r < next; r += step) reduced.push_back(out[r - a]);
    // The record at the terminal depth, or the one that fills the store, ends the drop (launched) or the
    // acquisition; the rest of the packet is not taken.
    if (ends && (atDepth || next >= capacity)) {
      terminationIndex = static_cast<std::int32_t>(next - 1);
      return;
    }
    sample += made;
    left -= made;
  }
}

void CXBPProcessing::AddVoltage(double value) {
  if (IsTerminated() || IsFull()) return;
  CXBPRecord record;
  record.SetVoltage(value, *configuration);
  AddRecord(record);
}

void CXBPProcessing::AddDeceleration(double value) {
  if (IsTerminated() || IsFull()) return;
  CXBPRecord record;
  record.SetDeceleration(value, *configuration);
  AddRecord(record);
}

void CXBPProcessing::AddRecord(CXBPRecord& record) {
  const auto a = static_cast<std::uint32_t>(records.size());
  record.SetAcquisitionIndex(a, *configuration);
  if (launchIndex != -1) record.SetDropIndex(static_cast<std::int32_t>(a) - launchIndex, *configuration);
  records.push_back(record);
  if (a % configuration->GetReductionStep() == 0) reduced.push_back(record);
  if (terminationIndex == -1 && (record.IsAtTerminalDepth(*configuration) || IsFull()))
    terminationIndex = static_cast<std::int32_t>(a);
}

void CXBPProcessing::StartAtLastRecord() {
  if (launchIndex != -1 || GetState() != PhaseAwaitingLaunch) return;
  launchIndex = storedLaunchIndex = static_cast<std::int32_t>(records.size() - 1);
  launchSample = storedLaunchSample = launchIndex;
}

void CXBPProcessing::Clear() {
  records.clear();
  reduced.clear();
  storedRows = false;
  rowGap = 0.0;
  Initialize();
}

void CXBPProcessing::Initialize() {
  SetLaunch(storedLaunchIndex, storedLaunchSample);
  terminationIndex = -1;
}

void CXBPProcessing::TerminateAtLastRecord() {
  if (terminationIndex == -1 && !records.empty()) terminationIndex = static_cast<std::int32_t>(records.size() - 1);
}

// UpdateDecelerations, UpdateDropValues and UpdateReducedRecords in one pass over the records: a drop holds
// millions of them, and three passes read and write each of them three times.
void CXBPProcessing::Reprocess() {
  const CXBPRecord::LiveSettings settings(*configuration);
  const std::size_t launch = launchIndex == -1 ? records.size() : static_cast<std::size_t>(launchIndex);
  const std::int64_t from = launchSample;
  const std::size_t reducedCount = reduced.size();
  std::size_t r = 0;
  // The acquisition index of the next reduced record (none is 0xFFFFFFFF: no record of a drop has it).
  const auto nextAt = [&] { return r < reducedCount ? reduced[r].GetAcquisitionIndex() : 0xFFFFFFFFu; };
  std::uint32_t next = nextAt();
  records.ForEachRun([&](CXBPRecord* run, std::size_t n, std::size_t first) {
    for (std::size_t k = 0; k < n; ++k) {
      CXBPRecord& record = run[k];
      record.Reprocess(settings, first + k >= launch, from);
      if (record.GetAcquisitionIndex() == next) [[unlikely]] {
        reduced[r++] = record;
        next = nextAt();
      }
    }
  });
}

void CXBPProcessing::ProcessAll() {
  SetLaunch(storedLaunchIndex, storedLaunchSample);
  Reprocess();
}

void CXBPProcessing::SetLaunchRecord(std::int32_t index) {
  if (records.empty() || index < 0 || static_cast<std::size_t>(index) >= reduced.size()) return;
  const std::uint32_t sample = reduced[static_cast<std::size_t>(index)].GetAcquisitionIndex();
  // Each record is one sample, at its position, but for stored rows, each of which is a row of the table.
  SetLaunch(storedRows ? index : static_cast<std::int32_t>(sample), sample);
  Reprocess();
}

void CXBPProcessing::UpdateDecelerations() {
  for (CXBPRecord& record : records) record.UpdateDeceleration(*configuration);
}

void CXBPProcessing::UpdateDropValues() {
  for (CXBPRecord& record : records) record.ClearDropValues();
  if (launchIndex == -1) return;
  for (std::size_t i = static_cast<std::size_t>(launchIndex); i < records.size(); ++i)
    records[i].SetDropIndex(static_cast<std::int32_t>(records[i].GetAcquisitionIndex() - launchSample),
                            *configuration);
}

void CXBPProcessing::UpdateReducedRecords() {
  std::size_t r = 0;
  for (std::size_t i = 0; i < records.size() && r < reduced.size(); ++i)
    if (records[i].GetAcquisitionIndex() == reduced[r].GetAcquisitionIndex()) reduced[r++] = records[i];
}

void CXBPProcessing::AddStoredRow(double value, bool voltage, std::uint32_t sample) {
  CXBPRecord record;
  if (voltage)
    record.SetVoltage(value, *configuration);
  else
    record.SetDeceleration(value, *configuration);
  record.SetAcquisitionIndex(sample, *configuration);
  records.push_back(record);
  reduced.push_back(record);
}

// A stored drop is what its file holds, each row at the time it gives. Every row laid one sample apart at the
// configuration's rate and launched at the first would be a plainly wrong profile for most files: a file of
// reduced records (a row every 80 samples) would reach 1/80 of its depths, and the records a file keeps
// before the launch would count as falling, so every depth would lie too deep:
// - rows with depths (export data files) lie at the drop time their depth gives by the standard equation,
//   the depth the files hold; those before the first such row are the records before the launch. A file
//   that holds every sample opens as the drop was, a row of the table every n records; any other
//   (inflection points, reduced records) gives each row one record and one row of the table, at the
//   sample of its time;
// - rows without depths (ZR12A data files) follow each other at the rate the file gives, launched at the
//   first; a file that gives none holds inflection points whose times it does not keep: each is one row
//   of the table, one sample after the other at the unit's rate.
void CXBPProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  const bool voltages = reader.HasXBPVoltageData();
  if (!voltages && !reader.HasXBPDecelerationData()) return;
  // Not launched while the rows come in, whatever a drop loaded before held.
  storedLaunchIndex = -1;
  storedLaunchSample = -1;
  Clear();
  const std::uint32_t count = reader.GetPointCount();
  const double feet = reader.UsesImperialUnits() ? 0.3048 : 1.0;
  const auto timeAt = [&](std::uint32_t i) {
    const double depth = reader.GetDepthAt(static_cast<int>(i));
    return IsMissingValue(depth) ? InvalidValue : CXBPProbeConfiguration::StandardTimeAtDepth(depth * feet);
  };
  std::uint32_t launch = 0;
  while (launch < count && IsMissingValue(timeAt(launch))) ++launch;
  const bool timed = launch < count;
  const double rate = reader.GetXBPSampleRate();
  const auto valueAt = [&](std::uint32_t i) {
    const int point = static_cast<int>(i);
    const double value = voltages ? reader.GetXBPVoltageAt(point) : reader.GetXBPDecelerationAt(point);
    return IsMissingValue(value) ? InvalidValue : value;
  };

  if (!timed) launch = 0;
  // A file of every sample: it says its rows come faster than the table's, or they follow each other one
  // sample apart.
  const auto oneSampleApart = [&] {
    const double unit = configuration->GetSampleRate();
    std::int64_t before = std::llround(timeAt(launch) * unit);
    for (std::uint32_t i = launch + 1; i < count; ++i) {
      const double t = timeAt(i);
      if (IsMissingValue(t) || std::llround(t * unit) != before + 1) return false;
      ++before;
    }
    return count - launch >= 2;
  };
  const bool everySample =
      !timed ? configuration->TimeStoredRowsAt(rate, count)
             : (!IsMissingValue(rate) && rate > configuration->GetReducedRate() &&
                configuration->TimeStoredRowsAt(rate, count)) ||
                   oneSampleApart();
  if (everySample) {
    // Launched once all are in: the rows before the launch take no drop values as they come.
    for (std::uint32_t i = 0; i < count && !IsFull() && progress.ShouldContinue(); ++i) {
      if (voltages)
        AddVoltage(valueAt(i));
      else
        AddDeceleration(valueAt(i));
      progress.Increment();
    }
    // The launch is where the first time counts from: a live drop's launch record takes its own time only
    // when it is processed again, so a file may begin its times a sample or more after it.
    const double first = timed ? timeAt(launch) : 0.0;
    const std::int64_t at =
        static_cast<std::int64_t>(launch) - std::llround(first * configuration->GetSampleRate());
    const bool held = at >= 0 && static_cast<std::size_t>(at) < records.size();
    storedLaunchIndex = held ? static_cast<std::int32_t>(at) : 0;
    storedLaunchSample = storedLaunchIndex;
    ProcessAll();
    TerminateAtLastRecord();
    return;
  }

  storedRows = true;
  const std::uint32_t step = configuration->GetReductionStep();
  const double sampleRate = configuration->GetSampleRate();
  // Before the launch, the rows lie as far apart as the table's; rows without times, one sample apart.
  const std::int64_t apart = timed ? step : 1;
  storedLaunchIndex = static_cast<std::int32_t>(launch);
  storedLaunchSample = static_cast<std::int64_t>(launch) * apart;
  SetLaunch(storedLaunchIndex, storedLaunchSample);
  std::int64_t previous = -1;
  const std::uint32_t capacity = GetCapacity();
  for (std::uint32_t i = 0; i < count && records.size() < capacity && progress.ShouldContinue(); ++i) {
    std::int64_t sample = static_cast<std::int64_t>(i) * apart;
    if (timed && i >= launch) {
      const double t = timeAt(i);
      // A row without a time of its own follows the one before it.
      sample = IsMissingValue(t) ? previous + 1 : storedLaunchSample + std::llround(t * sampleRate);
    }
    sample = std::max(sample, previous + 1);
    if (sample > 0xFFFFFFFEll) break;
    AddStoredRow(valueAt(i), voltages, static_cast<std::uint32_t>(sample));
    previous = sample;
    progress.Increment();
  }
  // Cut short before its launch: launched at the first, as a file without depths is.
  if (records.size() <= launch) SetLaunch(storedLaunchIndex = 0, storedLaunchSample = 0);
  double widest = 0.0;
  for (std::size_t i = 1; i < records.size(); ++i)
    widest = std::max(widest, records[i].GetAcquisitionTime() - records[i - 1].GetAcquisitionTime());
  rowGap = widest + 1.0 / sampleRate;
  Reprocess();
  TerminateAtLastRecord();
}

double CXBPProcessing::GetAcquisitionDuration() const {
  return records.empty() ? 0.0 : records.back().GetAcquisitionTime();
}

double CXBPProcessing::GetDropDuration() const {
  if (records.empty() || terminationIndex == -1) return 0.0;
  return records[static_cast<std::size_t>(terminationIndex)].GetDropTime();
}
