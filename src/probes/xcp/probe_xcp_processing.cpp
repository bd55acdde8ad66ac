#include "probes/xcp/probe_xcp_processing.h"

#include <algorithm>
#include <utility>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "units/units_length.h"
#include "units/units_speed.h"

CXCPProcessing::CXCPProcessing(CXCPProbeConfiguration& configuration, CMagneticField& field)
    : field_(field), configuration_(configuration) {
  Clear();
}

void CXCPProcessing::Clear() {
  records_.clear();
  storedValues_ = false;
  Initialize();
}

void CXCPProcessing::Initialize() {
  smoothed_ = CXCPRawRecord();
  reason_ = kNone;
  sampleCount_ = 0;
  noSignalRun_ = 0;
  launchCandidate_ = -1;
  verificationCount_ = 0;
  launchIndex_ = -1;
  terminationIndex_ = -1;
}

std::int32_t CXCPProcessing::GetState() const {
  if (sampleCount_ == 0) return PhaseNoRecord;
  if (launchCandidate_ == -1) return PhaseAwaitingLaunch;
  if (launchIndex_ == -1) return PhaseVerifyingLaunch;
  if (terminationIndex_ == -1) return PhaseLaunched;
  return PhaseTerminated;
}

void CXCPProcessing::FlushVerification() {
  for (std::uint32_t i = 0; i < verificationCount_; ++i) records_.push_back(verification_[i]);
  verificationCount_ = 0;
  launchCandidate_ = -1;
}

void CXCPProcessing::TerminateAtLastRecord() {
  reason_ = kEndedAtLastRecord;
  if (IsTerminated()) return;
  // An unconfirmed launch is no launch: its held records are kept as pre-launch records. Left in the buffer,
  // up to 49 samples would be missing from the drop, its views and its saved file.
  if (GetState() == PhaseVerifyingLaunch) FlushVerification();
  if (sampleCount_ > 0) {
    terminationIndex_ = static_cast<std::int32_t>(sampleCount_ - 1);
  }
}

void CXCPProcessing::ProcessRecord(const CXCPRawRecord& raw) {
  if (IsTerminated()) return;
  smoothed_.Smooth(raw, configuration_);
  CXCPRecord record(raw, smoothed_);
  record.SetRecordIndex(static_cast<std::int32_t>(sampleCount_), configuration_);
  record.ComputeTemperature(configuration_);
  Dispatch(record);
}

void CXCPProcessing::AddLostRecords(std::uint32_t count) {
  for (std::uint32_t k = 0; k < count && !IsTerminated(); ++k) {
    CXCPRecord record;
    record.MarkLost();
    record.SetRecordIndex(static_cast<std::int32_t>(sampleCount_), configuration_);
    Dispatch(record);
  }
}

void CXCPProcessing::Dispatch(CXCPRecord& record) {
  if (launchIndex_ != -1) {
    ProcessAfterLaunch(record);
  } else {
    switch (GetState()) {
      case PhaseNoRecord:
      case PhaseAwaitingLaunch:
        ProcessBeforeLaunch(record);
        break;
      case PhaseVerifyingLaunch:
        VerifyLaunch(record);
        break;
      default:
        break;
    }
  }
  ++sampleCount_;
}

void CXCPProcessing::ProcessBeforeLaunch(CXCPRecord& record) {
  if (!record.IsLost() && record.HasMinimumRotation(configuration_)) {
    launchCandidate_ = record.GetRecordIndex();
    // Smoothed on, the field channels would start the profile still filled up from the probe that did not
    // turn (no deviation, no correlation) while the fall term counts in whole: a current of tens of cm/s for
    // the first seconds that the probe never measured. From the first turning sample they start at its values.
    smoothed_.StartFieldChannelsAt(record.GetRawRecord(), configuration_.GetMinimumSignalPower());
    const std::int32_t index = record.GetRecordIndex();
    record = CXCPRecord(record.GetRawRecord(), smoothed_);
    record.SetRecordIndex(index, configuration_);
    record.ComputeTemperature(configuration_);
    VerifyLaunch(record);
    return;
  }
  records_.push_back(record);
}

void CXCPProcessing::VerifyLaunch(CXCPRecord& record) {
  // A lost sample holds its place in the run: breaking the run there would move the launch, and with it
  // every depth, past the gap.
  if (!record.IsLost() && !record.HasMinimumRotation(configuration_)) {
    FlushVerification();
    records_.push_back(record);
    return;
  }
  verification_[verificationCount_++] = record;
  if (verificationCount_ < kVerificationRecords) return;
  launchIndex_ = launchCandidate_;
  const std::uint32_t held = verificationCount_;
  verificationCount_ = 0;
  for (std::uint32_t i = 0; i < held; ++i) ProcessAfterLaunch(verification_[i]);
}

std::int32_t CXCPProcessing::EndBefore(const CXCPRecord& record) const {
  // A launch record already at the terminal depth would give -1, the index of a profile still open.
  return std::max(record.GetRecordIndex() - 1, launchIndex_);
}

void CXCPProcessing::ProcessAfterLaunch(CXCPRecord& record) {
  if (launchIndex_ == -1) return;
  // Records before a launch the operator chose stay in the list as pre-launch records. Held records past an
  // end inside the launch's run are kept as they came: computed, each would move the end past the terminal
  // depth again.
  if (record.GetRecordIndex() < launchIndex_ || IsTerminated()) {
    records_.push_back(record);
    return;
  }
  record.ComputeProfile(record.GetRecordIndex() - launchIndex_, field_, configuration_);
  // The profile ends at the record before the one that ended it: that one lies past the terminal depth, or is
  // the last of the run without signal; it is kept in the list, after the termination index.
  if (record.ReachedTerminalDepth(configuration_)) {
    reason_ = kEndedAtTerminalDepth;
    terminationIndex_ = EndBefore(record);
  } else if (record.IsLost()) {
    // Nothing was heard there, neither signal nor silence: the no-signal run stays as it was.
  } else if (record.GetSmoothedRecord().HasFieldSignals(configuration_.GetMinimumSignalPower())) {
    noSignalRun_ = 0;
  } else if (++noSignalRun_ >= kNoSignalRecords) {
    reason_ = kEndedNoSignal;
    terminationIndex_ = EndBefore(record);
  }
  records_.push_back(record);
}

void CXCPProcessing::Replay(std::deque<CXCPRecord>& records) {
  for (const CXCPRecord& record : records)
    if (record.IsLost())
      AddLostRecords(1);
    else
      ProcessRecord(record.GetRawRecord());
}

void CXCPProcessing::ProcessNewRecords() {
  // Replaying the empty raw samples of stored values would erase every value the file gave.
  if (storedValues_ || (records_.empty() && verificationCount_ == 0)) return;
  const bool terminated = IsTerminated();
  FlushVerification();
  std::deque<CXCPRecord> moved = std::move(records_);
  Clear();
  Replay(moved);
  if (terminated) TerminateAtLastRecord();
}

void CXCPProcessing::SetLaunchRecord(std::int32_t position) {
  if (storedValues_) return;
  if (GetState() == PhaseVerifyingLaunch) FlushVerification();
  if (records_.empty() || position < 0 || static_cast<std::uint32_t>(position) >= records_.size()) return;
  const bool terminated = IsTerminated();
  std::deque<CXCPRecord> moved = std::move(records_);
  Clear();
  launchCandidate_ = launchIndex_ = moved[static_cast<std::size_t>(position)].GetRecordIndex();
  Replay(moved);
  if (terminated) TerminateAtLastRecord();
}

double CXCPProcessing::GetAcquisitionDuration() const {
  return records_.empty() ? 0.0 : records_.back().GetAcquisitionTime();
}

double CXCPProcessing::GetDropDuration() const {
  if (records_.empty() || terminationIndex_ < 0 || static_cast<std::size_t>(terminationIndex_) >= records_.size())
    return 0.0;
  // The invalid value when the profile ended without a confirmed launch.
  return records_[static_cast<std::size_t>(terminationIndex_)].GetDropTime();
}

void CXCPProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  if (!HoldsRawXCPData(reader)) {
    LoadProcessedValues(reader, progress);
    return;
  }
  Clear();
  const int rows = static_cast<int>(reader.GetPointCount());
  for (int i = 0; i < rows && progress.ShouldContinue(); ++i) {
    const double values[CXCPRawRecord::kValues] = {
        reader.GetXCPTPowerAt(i),     reader.GetXCPEPowerAt(i),     reader.GetXCPCPowerAt(i),
        reader.GetXCPTFrequencyAt(i), reader.GetXCPEFrequencyAt(i), reader.GetXCPCFrequencyAt(i),
        reader.GetXCPEDeviationAt(i), reader.GetXCPCDeviationAt(i), reader.GetXCPImaginaryCorrelationAt(i),
        reader.GetXCPRealCorrelationAt(i)};
    bool complete = true;
    std::array<double, CXCPRawRecord::kValues> channels{};
    for (int k = 0; k < CXCPRawRecord::kValues; ++k) {
      complete = complete && !IsInvalidValue(values[k]);
      channels[static_cast<std::size_t>(k)] = values[k];
    }
    ProcessRecord(complete ? CXCPRawRecord(reader.GetXCPSampleAt(i), channels) : CXCPRawRecord());
    progress.Increment();
  }
  if (!IsTerminated()) {
    if (GetState() == PhaseVerifyingLaunch) FlushVerification();
    if (sampleCount_ > 0) {
      terminationIndex_ = static_cast<std::int32_t>(sampleCount_ - 1);
    }
  }
}

void CXCPProcessing::LoadProcessedValues(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress) {
  Clear();
  sampleCount_ = 0;
  launchIndex_ = 0;
  // The candidate too: without one, the loaded profile would read as still waiting for its launch.
  launchCandidate_ = 0;
  const bool english = reader.UsesImperialUnits();
  const CFeet feet;
  const CFahrenheit fahrenheit;
  const CFeetPerSecond feetPerSecond;
  const CCentimetersPerSecond centimetresPerSecond;
  const auto convert = [](const CDataConversion& unit, double v) {
    return IsInvalidValue(v) ? v : unit.ConvertToBase(v);
  };
  const int rows = static_cast<int>(reader.GetPointCount());
  for (int i = 0; i < rows && progress.ShouldContinue(); ++i) {
    double depth = reader.GetXCPDepthAt(i);
    double temperature = reader.GetXCPTemperatureAt(i);
    double north = reader.GetXCPVelocityNorthAt(i);
    double east = reader.GetXCPVelocityEastAt(i);
    double error = reader.GetXCPVelocityErrorAt(i);
    const double rotation = reader.GetXCPProbeRotationAt(i);
    const CDataConversion& velocityUnit = english ? static_cast<const CDataConversion&>(feetPerSecond)
                                                  : static_cast<const CDataConversion&>(centimetresPerSecond);
    if (english) {
      depth = convert(feet, depth);
      temperature = convert(fahrenheit, temperature);
    }
    north = convert(velocityUnit, north);
    east = convert(velocityUnit, east);
    error = convert(velocityUnit, error);
    records_.emplace_back(i, depth, temperature, north, east, error, rotation, configuration_);
    progress.Increment();
  }
  storedValues_ = true;
  sampleCount_ = static_cast<std::uint32_t>(rows);
  TerminateAtLastRecord();
}
