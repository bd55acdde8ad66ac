#include "probes/xbt/probe_xbt_processing.h"

#include <utility>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "dropfiles/probe_drop_file_launch.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "units/units_length.h"

CXBTProcessing::CXBTProcessing(CXBTProbeConfiguration* configuration)
    : configuration(configuration), settings(*configuration) {
  Clear();
}

std::int32_t CXBTProcessing::GetState() const {
  if (sampleCount == 0) return PhaseNoRecord;
  // A profile ended before its launch was found is ended all the same.
  if (terminationIndex != -1) return PhaseTerminated;
  if (dataStartIndex == -1) return PhaseAwaitingLaunch;
  if (launchIndex == -1) return PhaseVerifyingLaunch;
  if (terminationIndex == -1) return PhaseLaunched;
  return PhaseTerminated;
}

void CXBTProcessing::Clear() {
  sampleCount = 0;
  records.clear();
  launchCandidates.clear();
  pending.clear();
  noiseReduced = 0;
  keepsStoredDepth = false;
  Initialize();
}

void CXBTProcessing::Initialize() {
  launchIndex = terminationIndex = dataStartIndex = -1;
  launchRunCount = 0xFFFFFFFFu;
  lag = configuration->GetAveragingLag();
  calibratedChain = true;
  const std::uint32_t w = configuration->GetAveragingWindow();
  // Setting the size empties every slot: a new pass never sees values of an earlier one.
  temperatureAverager.SetWindowSize(w);
  temperatureMedian.SetWindowSize(w);
  temperatureCalAverager.SetWindowSize(w);
  temperatureCalMedian.SetWindowSize(w);
}

void CXBTProcessing::AddSample(double resistance) {
  if (IsTerminated()) return;
  CXBTRecord record(resistance);
  Add(record);
}

void CXBTProcessing::AddLostSamples(std::uint32_t count) {
  for (std::uint32_t k = 0; k < count && !IsTerminated(); ++k) {
    CXBTRecord record;
    record.MarkLost();
    Add(record);
  }
}

bool CXBTProcessing::EndsAtTerminalDepth(const CXBTRecord& record) {
  return !keepsStoredDepth && record.IsAtTerminalDepth(*configuration);
}

void CXBTProcessing::Add(CXBTRecord& record) {
  if (IsTerminated()) return;
  // A setting changed before the first sample (a drop configured before it starts) counts for the pass.
  if (sampleCount == 0) {
    lag = configuration->GetAveragingLag();
    // A stored profile may bring calibrated temperatures of its own.
    double nominal = 0.0;
    calibratedChain = CXBTRecord::GetCalibrationNominal(*configuration, &nominal) || keepsStoredDepth;
  }
  record.SetAcquisitionIndex(sampleCount, settings);
  ++sampleCount;
  switch (GetState()) {
    case PhaseAwaitingLaunch:
      ProcessWaitingForData(record);
      break;
    case PhaseVerifyingLaunch:
      ProcessWaitingForLaunch(record);
      break;
    case PhaseLaunched:
      ProcessLaunchedRecord(record);
      if (markingTermination) {
        if (markedTermination == -1 && record.IsAtTerminalDepth(*configuration))
          markedTermination = static_cast<std::int32_t>(record.GetAcquisitionIndex());
      } else if (EndsAtTerminalDepth(record)) {
        TerminateAtLastRecord();
      }
      break;
    default:
      break;
  }
}

void CXBTProcessing::ProcessWaitingForData(CXBTRecord& record) {
  if (!record.IsLost() && record.IsValidSample(settings)) {
    dataStartIndex = static_cast<std::int32_t>(record.GetAcquisitionIndex());
    VerifyLaunch(record);
  } else {
    records.push_back(record);
  }
}

void CXBTProcessing::ProcessWaitingForLaunch(CXBTRecord& record) {
  if (launchRunCount < configuration->GetLaunchRecordCount())
    VerifyLaunch(record);
  else
    ProcessVerifiedRecord(record);
}

void CXBTProcessing::VerifyLaunch(CXBTRecord& record) {
  if (record.IsLost()) {
    launchCandidates.push_back(record);
    return;
  }
  if (record.IsValidSample(settings)) {
    ++launchRunCount;
    if (launchRunCount < configuration->GetLaunchRecordCount()) {
      launchCandidates.push_back(record);
      return;
    }
    while (!launchCandidates.empty()) {
      CXBTRecord candidate = launchCandidates.front();
      launchCandidates.pop_front();
      ProcessVerifiedRecord(candidate);
    }
    ProcessVerifiedRecord(record);
  } else {
    dataStartIndex = -1;
    launchRunCount = 0;
    for (const CXBTRecord& candidate : launchCandidates) records.push_back(candidate);
    launchCandidates.clear();
    records.push_back(record);
  }
}

void CXBTProcessing::ProcessVerifiedRecord(CXBTRecord& record) {
  const std::int64_t start = static_cast<std::int64_t>(dataStartIndex) + configuration->GetLaunchOffset();
  if (static_cast<std::int64_t>(record.GetAcquisitionIndex()) >= start) {
    launchIndex = static_cast<std::int32_t>(start);
    ProcessLaunchedRecord(record);
  } else {
    records.push_back(record);
  }
}

void CXBTProcessing::ProcessLaunchedRecord(CXBTRecord& record) {
  if (static_cast<std::int64_t>(record.GetAcquisitionIndex()) < launchIndex) return;
  record.SetDropIndex(static_cast<std::int32_t>(record.GetAcquisitionIndex()) - launchIndex, settings);
  record.ComputeTemperature(settings);
  temperatureMedian.AddValue(record.GetTemperature());
  if (calibratedChain) {
    record.ComputeCalibratedValues(settings);
    temperatureCalMedian.AddValue(record.GetTemperatureCal());
  }
  pending.push_back(record);
  if (pending.size() - noiseReduced <= lag) return;
  NoiseReduceOldest();
  if (noiseReduced <= lag) return;
  AverageOldest();
}

void CXBTProcessing::NoiseReduceOldest() {
  CXBTRecord& r = pending[noiseReduced++];
  r.ApplyNoiseReduction(temperatureMedian.GetValue(), settings);
  temperatureAverager.AddValue(r.GetTemperatureNoiseReduced());
  if (!calibratedChain) return;
  r.ApplyNoiseReductionCal(temperatureCalMedian.GetValue(), settings);
  temperatureCalAverager.AddValue(r.GetTemperatureCalNoiseReduced());
}

void CXBTProcessing::AverageOldest() {
  CXBTRecord& r = pending.front();
  // A lost sample measured nothing: its neighbours' mean is not its temperature.
  if (!r.IsLost()) {
    r.SetTemperatureAveraged(temperatureAverager);
    if (calibratedChain) r.SetTemperatureCalAveraged(temperatureCalAverager);
  }
  r.ComputeSoundVelocityAndDensity(settings);
  records.push_back(r);
  pending.pop_front();
  --noiseReduced;
}

void CXBTProcessing::FlushPending(bool candidatesToo) {
  while (pending.size() > noiseReduced) NoiseReduceOldest();
  while (!pending.empty()) AverageOldest();
  if (candidatesToo) {
    for (const CXBTRecord& candidate : launchCandidates) records.push_back(candidate);
    launchCandidates.clear();
  }
}

void CXBTProcessing::TerminateAtLastRecord() {
  if (IsTerminated() || sampleCount == 0) return;
  terminationIndex = static_cast<std::int32_t>(sampleCount - 1);
  // A drop that ends while its launch is being verified keeps that run's samples.
  FlushPending(true);
}

double CXBTProcessing::GetAcquisitionDuration() const {
  return records.empty() ? 0.0 : records.back().GetAcquisitionTime();
}

double CXBTProcessing::GetDropDuration() const {
  if (records.empty()) return 0.0;
  if (terminationIndex != -1 && static_cast<std::size_t>(terminationIndex) < records.size())
    return records[static_cast<std::size_t>(terminationIndex)].GetDropTime();
  return records.back().GetDropTime();
}

void CXBTProcessing::Reprocess() {
  if (records.empty() && launchCandidates.empty()) return;
  const bool wasTerminated = IsTerminated();
  const bool keepStored = keepsStoredDepth;
  FlushPending(true);
  // Only the inputs of the records are kept while the profile is rebuilt, never a second profile.
  bool anyResistance = false;
  for (const CXBTRecord& r : records) {
    if (!CXBTRecord::IsInvalidValue(r.GetResistance())) {
      anyResistance = true;
      break;  // one is enough: going on would read every record of a long drop once more
    }
  }
  if (!anyResistance) {
    ReprocessFromTemperatures(wasTerminated);
    return;
  }
  // A lost sample is kept as the alternate invalid value, which no unit sends, to come back as lost.
  std::vector<double> resistances;
  resistances.reserve(records.size());
  for (const CXBTRecord& r : records) resistances.push_back(r.IsLost() ? AlternateInvalidValue : r.GetResistance());
  Clear();
  Records().swap(records);
  keepsStoredDepth = keepStored;
  // Every record is processed again, also those beyond a new terminal depth: a changed terminal depth moves
  // only the end of the profile and loses nothing.
  markingTermination = true;
  for (double resistance : resistances) {
    if (resistance == AlternateInvalidValue)
      AddLostSamples(1);
    else
      AddSample(resistance);
  }
  EndReprocessing(wasTerminated);
}

void CXBTProcessing::EndReprocessing(bool wasTerminated) {
  markingTermination = false;
  const std::int32_t marked = markedTermination;
  markedTermination = -1;
  FlushPending(false);
  if (marked != -1) {
    terminationIndex = marked;
    FlushPending(true);
  } else if (wasTerminated) {
    TerminateAtLastRecord();
  }
}

// A profile rebuilt from stored temperatures has no resistance to start again from: it is rebuilt from
// those temperatures, as when it was loaded.
void CXBTProcessing::ReprocessFromTemperatures(bool wasTerminated) {
  std::vector<std::pair<double, double>> temperatures;
  temperatures.reserve(records.size());
  for (const CXBTRecord& old : records) temperatures.emplace_back(old.GetTemperature(), old.GetTemperatureCal());
  Clear();
  Records().swap(records);
  keepsStoredDepth = true;
  launchIndex = dataStartIndex = 0;
  launchRunCount = 0;
  markingTermination = true;
  for (const auto& [temperature, calibrated] : temperatures) {
    CXBTRecord r;
    r.SetTemperature(temperature);
    r.SetTemperatureCal(calibrated);
    AddRecord(r);
  }
  EndReprocessing(wasTerminated || !temperatures.empty());
}

void CXBTProcessing::SetLaunchRecord(std::int32_t a) { Relaunch(a, false); }

void CXBTProcessing::Relaunch(std::int32_t a, bool keepStoredDepths) {
  if (a < 0 || records.empty() || static_cast<std::size_t>(a) >= records.size()) return;
  const bool wasTerminated = IsTerminated();
  const bool keepStored = keepsStoredDepth;
  FlushPending(true);
  Records taken = std::move(records);
  records.clear();
  Clear();
  keepsStoredDepth = keepStored;
  sampleCount = static_cast<std::uint32_t>(taken.size());
  dataStartIndex = launchIndex = a;
  // The records keep the calibrated temperatures of the pass before.
  calibratedChain = true;
  for (CXBTRecord& r : taken) {
    r.ClearDropValues();
    // A launch the operator moves makes every stored depth another launch's.
    if (!keepStoredDepths) r.ForgetStoredDepth();
    if (static_cast<std::int64_t>(r.GetAcquisitionIndex()) < a) {
      records.push_back(r);
      continue;
    }
    ProcessLaunchedRecord(r);
    if (terminationIndex == -1 && EndsAtTerminalDepth(r))
      terminationIndex = static_cast<std::int32_t>(r.GetAcquisitionIndex());
  }
  FlushPending(false);
  if (wasTerminated) TerminateAtLastRecord();
}

void CXBTProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  Clear();
  // A stored profile is shown as it was stored, never cut at the terminal depth.
  keepsStoredDepth = true;
  const std::uint32_t n = reader.GetPointCount();
  const bool english = reader.UsesImperialUnits();
  // A stored profile stores its depths too (a file made after new coefficients holds theirs, and not every
  // format holds the coefficients): the drop shows them; the model's equation fills only the rows without one.
  const auto storeDepth = [&reader, english](CXBTRecord& r, std::uint32_t i) {
    double depth = reader.GetDepthAt(static_cast<int>(i));
    if (!::IsInvalidValue(depth) && english) depth = CFeet().ConvertToBase(depth);
    if (!::IsInvalidValue(depth) && depth >= 0.0 && depth <= 100000.0) r.SetStoredDepth(depth);
  };
  if (reader.HasResistanceData()) {
    // The file knows where the probe was launched (its first stored depth); a drop too short for the launch
    // check to confirm would otherwise open without depths or temperatures.
    const std::int32_t storedLaunch = FindStoredLaunchRow(reader);
    for (std::uint32_t i = 0; i < n && progress.ShouldContinue(); ++i) {
      CXBTRecord r;
      r.SetResistance(reader.GetResistanceAt(static_cast<int>(i)));
      r.SetResistanceCal(reader.GetCalibratedResistanceAt(static_cast<int>(i)));
      storeDepth(r, i);
      AddRecord(r);
      progress.Increment();
    }
    if (storedLaunch != -1 && storedLaunch != launchIndex) {
      FlushPending(true);
      Relaunch(storedLaunch, true);
    }
  } else {
    launchIndex = dataStartIndex = 0;
    launchRunCount = 0;
    for (std::uint32_t i = 0; i < n && progress.ShouldContinue(); ++i) {
      CXBTRecord r;
      if (!reader.IsCalibratedTemperatureOnly()) {
        double t = reader.GetTemperatureAt(static_cast<int>(i));
        if (english && !::IsInvalidValue(t)) t = CFahrenheit().ConvertToBase(t);
        r.SetTemperature(t);
      }
      if (!reader.IsUncalibratedTemperatureOnly()) {
        double t = reader.GetCalibratedTemperatureAt(static_cast<int>(i));
        if (english && !::IsInvalidValue(t)) t = CFahrenheit().ConvertToBase(t);
        r.SetTemperatureCal(t);
      }
      storeDepth(r, i);
      AddRecord(r);
      progress.Increment();
    }
  }
  TerminateAtLastRecord();
}
