#include "probes/xbp/probe_xbp_processing.h"

#include <algorithm>
#include <new>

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
  const double* sample = packet.GetSamples().data();
  std::size_t left = packet.GetSamples().size();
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
}

void CXBPProcessing::Clear() {
  records.clear();
  reduced.clear();
  Initialize();
}

void CXBPProcessing::Initialize() {
  launchIndex = storedLaunchIndex;
  terminationIndex = -1;
}

void CXBPProcessing::TerminateAtLastRecord() {
  if (terminationIndex == -1 && !records.empty()) terminationIndex = static_cast<std::int32_t>(records.size() - 1);
}

void CXBPProcessing::Reprocess() {
  UpdateDecelerations();
  UpdateDropValues();
  UpdateReducedRecords();
}

void CXBPProcessing::ProcessAll() {
  launchIndex = storedLaunchIndex;
  Reprocess();
}

void CXBPProcessing::SetLaunchRecord(std::int32_t index) {
  if (records.empty() || index < 0 || static_cast<std::size_t>(index) >= reduced.size()) return;
  launchIndex = static_cast<std::int32_t>(reduced[static_cast<std::size_t>(index)].GetAcquisitionIndex());
  Reprocess();
}

void CXBPProcessing::UpdateDecelerations() {
  for (CXBPRecord& record : records) record.UpdateDeceleration(*configuration);
}

void CXBPProcessing::UpdateDropValues() {
  for (CXBPRecord& record : records) record.ClearDropValues();
  if (launchIndex == -1) return;
  std::int32_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(launchIndex); i < records.size(); ++i)
    records[i].SetDropIndex(n++, *configuration);
}

void CXBPProcessing::UpdateReducedRecords() {
  std::size_t r = 0;
  for (std::size_t i = 0; i < records.size() && r < reduced.size(); ++i)
    if (records[i].GetAcquisitionIndex() == reduced[r].GetAcquisitionIndex()) reduced[r++] = records[i];
}

void CXBPProcessing::LoadFromDropFile(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress) {
  const bool voltages = reader.HasXBPVoltageData();
  if (!voltages && !reader.HasXBPDecelerationData()) return;
  Clear();
  storedLaunchIndex = launchIndex = 0;
  const std::uint32_t count = reader.GetPointCount();
  for (std::uint32_t i = 0; i < count && !IsFull() && !IsTerminated() && progress.ShouldContinue(); ++i) {
    double value = voltages ? reader.GetXBPVoltageAt(static_cast<int>(i)) : reader.GetXBPDecelerationAt(static_cast<int>(i));
    if (IsMissingValue(value)) value = InvalidValue;
    if (voltages)
      AddVoltage(value);
    else
      AddDeceleration(value);
    progress.Increment();
  }
  TerminateAtLastRecord();
}

double CXBPProcessing::GetAcquisitionDuration() const {
  return records.empty() ? 0.0 : records.back().GetAcquisitionTime();
}

double CXBPProcessing::GetDropDuration() const {
  if (records.empty() || terminationIndex == -1) return 0.0;
  const double t = records[static_cast<std::size_t>(terminationIndex)].GetDropTime();
  return CXBPRecord::IsMissing(t) ? 0.0 : t;
}
