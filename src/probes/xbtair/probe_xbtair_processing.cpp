/*
 * Rebuilds a profile from a stored drop, row by row, without running the live processing of launch
 * search, noise test and averaging. The launch row is found before the loop because it decides
 * each row's drop index.
 */
#include "probes/xbtair/probe_xbtair_processing.h"

#include "dropfiles/probe_drop_file.h"
#include "dropfiles/probe_drop_file_launch.h"

void CXBTAirProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  CProbeDropFile::CProgressDisplay& progress = reader.GetProgressDisplay();
  Clear();
  auto read = [](double value) { return CXBTAirRecord::IsInvalid(value) ? InvalidValue : value; };
  const std::int32_t launch = FindStoredLaunchRow(reader);
  if (launch != -1) SetLaunchIndex(launch);
  const std::uint32_t rows = reader.GetPointCount();
  for (std::uint32_t i = 0; i < rows && progress.ShouldContinue(); ++i) {
    const int row = static_cast<int>(i);
    const double depth = read(reader.GetDepthAt(row));
    const double frequency = read(reader.GetAirXBTFrequencyAt(row));
    const double temperature = read(reader.GetTemperatureAt(row));
    const double soundVelocity = read(reader.GetSoundVelocityAt(row));
    // With the launch at row 10, row 12 gets drop index 2, while row 9 gets kNoIndex.
    const bool launched = launch != -1 && i >= static_cast<std::uint32_t>(launch);
    CXBTAirRecord record;
    record.SetFromStoredValues(i, launched ? i - static_cast<std::uint32_t>(launch) : CXBTAirRecord::kNoIndex, depth,
                               frequency, temperature, soundVelocity, configuration);
    TakeAsIs(record);
    progress.Increment();
  }
  // Runs after a cancelled load too, so the profile then ends at the last row taken.
  TerminateAtLastRecord();
}
