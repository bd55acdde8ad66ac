#include "probes/xsv/probe_xsv_processing.h"

#include "dropfiles/probe_drop_file.h"
#include "dropfiles/probe_drop_file_launch.h"
#include "units/units_length.h"

void CXSVProcessing::ProcessRecordWithSoundVelocity(const CFrequencyRawRecord& raw, double soundVelocity) {
  if (!IsTakingRecords()) return;
  CXSVRecord record(raw);
  record.SetRecordIndex(GetRawRecordCount(), configuration);
  record.SetSoundVelocity(soundVelocity);
  record.SetStoredSoundVelocity(soundVelocity);
  ProcessRecord(record, true);
}

// A row a stored drop gave a sound velocity keeps it: found again from a frequency, a file of sound
// velocities only would lose its whole profile at the first configuration edit.
void CXSVProcessing::Replay(const CXSVRecord& record) {
  if (!CXSVRecord::IsInvalid(record.GetStoredSoundVelocity()))
    ProcessRecordWithSoundVelocity(record.GetRawRecord(), record.GetStoredSoundVelocity());
  else
    AddRawRecord(record.GetRawRecord());
}

void CXSVProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  // The launch the file stores, not one found again from the frequencies: a drop the operator launched
  // before its frequencies entered the window would reopen launched later, its first rows without drop time
  // or depth and every later one at another drop time.
  const std::int32_t storedLaunch = FindStoredLaunchRow(reader);
  if (storedLaunch != -1) KeepLaunch(storedLaunch);
  const bool feet = reader.UsesImperialUnits();
  const CFeet feetToMetres;
  const int rows = static_cast<int>(reader.GetPointCount());
  for (int i = 0; i < rows && IsTakingRecords() && progress.ShouldContinue(); ++i) {
    double velocity = reader.GetXSVSoundVelocityAt(i);
    if (CXSVRecord::IsInvalid(velocity)) velocity = reader.GetSoundVelocityAt(i);
    // A missing velocity stays missing: converted from feet, its marker would pass as a velocity of 0 m/s.
    if (CXSVRecord::IsInvalid(velocity))
      velocity = InvalidValue;
    else if (feet)
      velocity = feetToMetres.ConvertToBase(velocity);
    const double frequency = reader.GetXSVFrequencyAt(i);
    const bool hasFrequency = !IsInvalidValue(frequency);
    CXSVRecord record(hasFrequency ? CFrequencyRawRecord(frequency) : CFrequencyRawRecord());
    record.SetRecordIndex(GetRawRecordCount(), configuration);
    bool launches = false;
    if (hasFrequency) {
      ComputeMeasurement(record);
      launches = record.IsFrequencyInWindow(configuration);
    } else if (!IsInvalidValue(velocity)) {
      record.SetSoundVelocity(velocity);
      record.SetStoredSoundVelocity(velocity);
      launches = true;
    }
    // The depth the file gives is the drop's depth in use, whatever fall rate made it; the configuration's is
    // only for rows without one: a drop taken with its own fall rate would otherwise reopen, wherever its file
    // does not bring those coefficients back, at the built-in fall rate's depths, every one wrong.
    double depth = reader.GetDepthAt(i);
    if (!CXSVRecord::IsInvalid(depth) && feet) depth = feetToMetres.ConvertToBase(depth);
    if (!CXSVRecord::IsInvalid(depth) && depth >= 0.0 && depth <= 100000.0) record.SetStoredDepth(depth);
    ProcessRecord(record, launches);
    progress.Increment();
  }
  TerminateAtLastRecord();
}
