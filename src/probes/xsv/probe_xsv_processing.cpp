#include "probes/xsv/probe_xsv_processing.h"

#include "dropfiles/probe_drop_file.h"
#include "units/units_speed.h"

void CXSVProcessing::ProcessRecordWithSoundVelocity(const CFrequencyRawRecord& raw, double soundVelocity) {
  if (!IsTakingRecords()) return;
  CXSVRecord record(raw);
  record.SetRecordIndex(GetRawRecordCount(), configuration);
  record.SetSoundVelocity(soundVelocity);
  record.SetStoredSoundVelocity(soundVelocity);
  Take(record, true);
}

void CXSVProcessing::Replay(const CXSVRecord& record) {
  if (!CXSVRecord::IsInvalid(record.GetStoredSoundVelocity()))
    ProcessRecordWithSoundVelocity(record.GetRawRecord(), record.GetStoredSoundVelocity());
  else
    AddRawRecord(record.GetRawRecord());
}

void CXSVProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  const bool feet = reader.UsesImperialUnits();
  const int rows = static_cast<int>(reader.GetPointCount());
  for (int i = 0; i < rows; ++i) {
    double velocity = reader.GetXSVSoundVelocityAt(i);
    if (CXSVRecord::IsInvalid(velocity)) velocity = reader.GetSoundVelocityAt(i);
    if (CXSVRecord::IsInvalid(velocity))
      velocity = InvalidValue;
    else if (feet)
      velocity = CFeetPerSecond().ConvertToBase(velocity);
    const double frequency = reader.GetXSVFrequencyAt(i);
    if (!CXSVRecord::IsInvalid(frequency))
      AddRawRecord(CFrequencyRawRecord(frequency));
    else if (!CXSVRecord::IsInvalid(velocity))
      ProcessRecordWithSoundVelocity(CFrequencyRawRecord(), velocity);
    else
      AddRawRecord(CFrequencyRawRecord());
  }
  TerminateAtLastRecord();
}
