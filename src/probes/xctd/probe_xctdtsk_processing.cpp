#include "probes/xctd/probe_xctdtsk_processing.h"

#include "dropfiles/probe_drop_file.h"
#include "units/units_length.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"

CXCTDTSKProcessing::CXCTDTSKProcessing(CXCTDTSKProbeConfiguration* configuration, FrameState initialFrameState)
    : configuration(configuration), frameState(initialFrameState), initialFrameState(initialFrameState) {
  rawWords.reserve(kCapacity);
  frames.reserve(kCapacity);
  records.reserve(kCapacity);
  Clear();
}

CXCTDTSKProcessing::~CXCTDTSKProcessing() = default;

void CXCTDTSKProcessing::Clear() {
  image.Clear();
  rawWords.clear();
  frames.clear();
  sync.Reset();
  firstDataIndex = -1;
  stateCounter = 0;
  probeCoefficientsTaken = false;
  valuesLoaded = false;
  ClearRecords();
}

void CXCTDTSKProcessing::InitializeState() {
  stateCounter = 0;
  launchIndex = terminationIndex = -1;
  frameState = initialFrameState;
  temperatureWindow.SetWindowSize(configuration->GetNoiseReductionWindow());
  conductivityWindow.SetWindowSize(configuration->GetNoiseReductionWindow());
  temperatureAveraging.SetWindowSize(configuration->GetAveragingWindow());
  conductivityAveraging.SetWindowSize(configuration->GetAveragingWindow());
}

void CXCTDTSKProcessing::Initialize() { InitializeState(); }

void CXCTDTSKProcessing::ClearRecords() {
  records.clear();
  noiseQueue.clear();
  averagingQueue.clear();
  recordCounter = 0;
  InitializeState();
}

void CXCTDTSKProcessing::AddFrameWord(std::uint32_t word) {
  if (IsFull()) return;
  if (!UsesFrameSynchronisation()) {
    // A frame failing its CRC counts as lost, as the synchroniser's output would give it: its damaged counts
    // would otherwise go into the probe's calibration or be stored as a measurement.
    const std::uint32_t frame =
        word == XCTDTSKFrame::kGap || word == 0 || XCTDTSKFrame::IsValidFrame(word) ? word : 0u;
    rawWords.push_back(word);
    frames.push_back(frame);
    DispatchFrame(frame);
    return;
  }
  sync.AddWord(word);
  const std::uint32_t frame = sync.TakeFrame();
  rawWords.push_back(word);
  frames.push_back(frame);
  if (sync.GetQueuedCount() > 0) DispatchFrame(frame);
}

void CXCTDTSKProcessing::AddLostFrames(std::uint32_t count) {
  for (std::uint32_t k = 0; k < count && !IsFull() && !IsTerminated(); ++k) AddFrameWord(0);
}

void CXCTDTSKProcessing::DispatchFrame(std::uint32_t frame) {
  const bool gap = frame == XCTDTSKFrame::kGap;
  switch (frameState) {
    case WaitingForGap:
      if (gap) frameState = WaitingForSignal;
      break;
    case WaitingForSignal:
      // 0 is the synchroniser's "nothing yet" while it locks on after the gap; taken as the probe's first frame
      // it would count the last EEPROM frame into the data as a record of false values and leave the image
      // without it, so that a complete EEPROM can read as incomplete and the drop fails.
      if (!gap && frame != 0) {
        frameState = ReadingEEPROM;
        stateCounter = 1;
        image.AddFrame(frame);
      }
      break;
    case ReadingEEPROM:
      if (gap) {
        ClearRecords();
        break;
      }
      image.AddFrame(frame);
      if (++stateCounter > kEEPROMFrames - 1) {
        stateCounter = 0;
        if (image.IsIncomplete()) {
          frameState = EEPROMIncomplete;
        } else {
          configuration->LoadProbeCoefficients(image);
          probeCoefficientsTaken =
              image.HasDepthCoefficients() && image.HasTemperatureCoefficients() && image.HasConductivityCoefficients();
          frameState = Data;
        }
      }
      break;
    case EEPROMIncomplete:
      if (gap) {
        stateCounter = 0;
        frameState = WaitingForSignal;
      } else if (++stateCounter >= kFailedFrames) {
        stateCounter = 0;
        frameState = EEPROMFailed;
      }
      break;
    case EEPROMFailed:
      if (gap && ++stateCounter >= kRestartGaps) frameState = WaitingForSignal;
      break;
    case Data:
      if (!gap || recordCounter > kGapRecordsAfter) {
        AddRecordFromFrame(frame);
      } else if (++stateCounter >= kRestartGaps) {
        ClearRecords();
        stateCounter = 0;
        frameState = WaitingForSignal;
      }
      break;
  }
}

void CXCTDTSKProcessing::AddRecordFromFrame(std::uint32_t frame) {
  CXCTDTSKRecord record(frame);
  ProcessRecord(record);
  if (UsesFrameSynchronisation() && record.IsDeeperThan(kContinuityDepth)) sync.EnableContinuityCheck();
  if (firstDataIndex == -1) firstDataIndex = static_cast<std::int32_t>(frames.size()) - 1;
}

void CXCTDTSKProcessing::ProcessRecord(CXCTDTSKRecord& record) {
  record.SetFrameIndex(static_cast<std::int32_t>(recordCounter), *configuration);
  record.ConvertRawFrame(*configuration);
  DetectLaunch(record);
  ++recordCounter;
  PushThroughFilters(record);
  if (!IsTerminated() && record.IsAtTerminalDepth(*configuration)) TerminateAtLastRecord();
}

void CXCTDTSKProcessing::DetectLaunch(CXCTDTSKRecord& record) {
  if (launchIndex != -1) {
    if (record.GetFrameIndex() >= launchIndex) record.SetDropFrame(record.GetFrameIndex() - launchIndex, *configuration);
    return;
  }
  if (IsLaunchRecord(record)) {
    record.SetDropFrame(0, *configuration);
    launchIndex = record.GetFrameIndex();
  }
}

bool CXCTDTSKProcessing::IsLaunchRecord(const CXCTDTSKRecord& record) const {
  return record.IsAboveLaunchConductivity(*configuration);
}

void CXCTDTSKProcessing::PushThroughFilters(CXCTDTSKRecord record) {
  temperatureWindow.AddValue(record.GetTemperature());
  conductivityWindow.AddValue(record.GetConductivity());
  noiseQueue.push_back(record);
  if (noiseQueue.size() < configuration->GetNoiseReductionLag()) return;
  NoiseFilterOldest();
  if (averagingQueue.size() < configuration->GetAveragingLag()) return;
  AverageOldest();
}

void CXCTDTSKProcessing::NoiseFilterOldest() {
  CXCTDTSKRecord r = noiseQueue.front();
  noiseQueue.pop_front();
  r.ApplyTemperatureNoiseFilter(temperatureWindow);
  r.ApplyConductivityNoiseFilter(conductivityWindow);
  temperatureAveraging.AddValue(r.GetTemperatureNoiseReduced());
  conductivityAveraging.AddValue(r.GetConductivityNoiseReduced());
  averagingQueue.push_back(r);
}

void CXCTDTSKProcessing::AverageOldest() {
  CXCTDTSKRecord r = averagingQueue.front();
  averagingQueue.pop_front();
  r.SetAveragedTemperature(temperatureAveraging);
  r.SetAveragedConductivity(conductivityAveraging);
  r.ComputeDerived();
  records.push_back(r);
}

void CXCTDTSKProcessing::FlushFilters() {
  while (!noiseQueue.empty()) NoiseFilterOldest();
  while (!averagingQueue.empty()) AverageOldest();
}

void CXCTDTSKProcessing::TerminateAtLastRecord() {
  if (recordCounter == 0) return;
  const bool ending = !IsTerminated();
  if (ending) terminationIndex = static_cast<std::int32_t>(recordCounter) - 1;
  // Once terminated the end stays, but the frames taken after it still wait in the filters: the end of the
  // acquisition calls this again, and without the flush they would be lost, counted by GetRecordCount and
  // written to no record (the debug file would show their words without them).
  FlushFilters();
  if (ending) EndAtLastMeasuredRecord();
}

// A probe whose wire ran out sends gap frames, which after 300 records become records without values and run
// on by time to the terminal depth: the profile, and every file and message made of it, would claim depths
// the probe never reached. It ends at the last record that holds a temperature or a conductivity.
void CXCTDTSKProcessing::EndAtLastMeasuredRecord() {
  if (launchIndex < 0) return;
  const auto measured = [this](std::int32_t i) {
    const CXCTDTSKRecord& r = records[static_cast<std::size_t>(i)];
    return !CXCTDTSKRecord::IsMissing(r.GetTemperature()) || !CXCTDTSKRecord::IsMissing(r.GetConductivity());
  };
  while (terminationIndex > launchIndex && static_cast<std::size_t>(terminationIndex) < records.size() &&
         !measured(terminationIndex))
    --terminationIndex;
}

std::int32_t CXCTDTSKProcessing::GetState() const {
  if (recordCounter == 0) return PhaseNoRecord;
  if (launchIndex == -1) return PhaseAwaitingLaunch;
  if (terminationIndex == -1) return PhaseLaunched;
  return PhaseTerminated;
}

double CXCTDTSKProcessing::GetAcquisitionDuration() const {
  return records.empty() ? 0.0 : records.back().GetAcquisitionTime();
}

double CXCTDTSKProcessing::GetDropDuration() const {
  if (records.empty() || terminationIndex < 0 || static_cast<std::size_t>(terminationIndex) >= records.size())
    return 0.0;
  return records[static_cast<std::size_t>(terminationIndex)].GetDropTime();
}

void CXCTDTSKProcessing::GetRecordRawFrame(std::int32_t index, std::uint32_t& out) const {
  if (index >= 0 && static_cast<std::size_t>(index) < records.size()) out = records[index].GetRawFrame();
}

void CXCTDTSKProcessing::Reprocess() {
  // Stored values keep the launch their file stores: a stored message holds no conductivity, and finding the
  // launch again would leave the drop never launched, its profile gone.
  if (!records.empty()) Rerun(valuesLoaded ? launchIndex : -1);
}

void CXCTDTSKProcessing::SetLaunchRecord(std::int32_t index) {
  if (records.empty() || index < 0 || static_cast<std::size_t>(index) >= records.size()) return;
  Rerun(index);
}

// Every record through the steps again; a launch index other than -1 is set beforehand. The frame state
// and its counter stay where they were: set back to the initial state, a live sea drop would read its next
// 73 data frames as EEPROM and lose them as records.
void CXCTDTSKProcessing::Rerun(std::int32_t launch) {
  const bool wasTerminated = IsTerminated();
  FlushFilters();
  Records working;
  working.swap(records);
  const FrameState keptFrameState = frameState;
  const std::int32_t keptCounter = stateCounter;
  ClearRecords();
  frameState = keptFrameState;
  stateCounter = keptCounter;
  records.reserve(kCapacity);
  if (launch != -1) launchIndex = launch;
  for (CXCTDTSKRecord& r : working) {
    r.ResetDerived();
    ProcessRecord(r);
  }
  FlushFilters();
  if (wasTerminated) TerminateAtLastRecord();
}

namespace {
// A point without a frame word reads as an empty word, which no frame test passes.
std::uint32_t FrameWordAt(CProbeDropFile& reader, unsigned index) {
  const std::int64_t word = reader.GetXCTDFrameAt(static_cast<int>(index));
  return word < 0 ? 0u : static_cast<std::uint32_t>(word);
}
}  // namespace

void CXCTDTSKProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  // A raw XCTD file holds the unit's stream as it came: each word takes the live path (an air processing
  // synchronises it). Stored words of earlier versions are frames already, taken after the synchroniser.
  if (reader.HasRawXCTDFrames() && reader.AreXCTDFramesSynchronized())
    LoadRawWords(reader, progress);
  else if (reader.HasRawXCTDFrames())
    LoadSynchronisedWords(reader, progress);
  else
    LoadValues(reader, progress);
}

void CXCTDTSKProcessing::LoadRawWords(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress) {
  Clear();
  const unsigned n = reader.GetPointCount();
  for (unsigned i = 0; i < n && progress.ShouldContinue(); ++i) {
    AddFrameWord(FrameWordAt(reader, i));
    progress.Increment();
  }
  TerminateAtLastRecord();
}

void CXCTDTSKProcessing::LoadSynchronisedWords(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress) {
  Clear();
  const unsigned n = reader.GetPointCount();
  for (unsigned i = 0; i < n && !IsFull() && progress.ShouldContinue(); ++i) {
    const std::uint32_t word = FrameWordAt(reader, i);
    sync.AddWord(word);
    frames.push_back(sync.TakeFrame());
    rawWords.push_back(word);
    if (sync.GetQueuedCount() > 0) {
      CXCTDTSKRecord record(word);
      ProcessRecord(record);
    }
    progress.Increment();
  }
  TerminateAtLastRecord();
}

void CXCTDTSKProcessing::LoadValues(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress) {
  Clear();
  launchIndex = 0;
  firstDataIndex = 0;
  const unsigned n = reader.GetPointCount();
  const double interval = reader.GetXCTDPointInterval();
  const bool feet = reader.UsesImperialUnits();
  auto base = [feet](double v, bool temperature) {
    if (!feet || IsInvalidValue(v)) return v;
    return temperature ? CFahrenheit().ConvertToBase(v) : CFeet().ConvertToBase(v);
  };
  for (unsigned i = 0; i < n && progress.ShouldContinue(); ++i) {
    CXCTDTSKRecord r;
    r.SetFromValues(static_cast<std::int32_t>(i), FrameWordAt(reader, i), base(reader.GetXCTDDepthAt(i), false),
                    base(reader.GetXCTDTemperatureAt(i), true), reader.GetXCTDConductivityAt(i),
                    reader.GetXCTDSalinityAt(i), base(reader.GetXCTDSoundVelocityAt(i), false),
                    reader.GetXCTDDensityAt(i), *configuration, interval);
    PushThroughFilters(r);
    progress.Increment();
  }
  recordCounter = n;
  valuesLoaded = true;
  TerminateAtLastRecord();
}

// ---- Air

void CXCTDTSKAirProcessing::Initialize() {
  CXCTDTSKProcessing::Initialize();
  signalledLaunchFrame = -1;
}

bool CXCTDTSKAirProcessing::IsLaunchRecord(const CXCTDTSKRecord& record) const {
  return IsLaunchSignalled() && record.GetFrameIndex() >= signalledLaunchFrame;
}

void CXCTDTSKAirProcessing::SignalLaunch() {
  if (signalledLaunchFrame != -1 || GetState() != PhaseAwaitingLaunch || frameState != Data) return;
  signalledLaunchFrame = noiseQueue.empty() ? 0 : noiseQueue.back().GetFrameIndex();
}
