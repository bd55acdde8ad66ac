#include "probes/xbtair/probe_xbtair_processing.h"

#include "dropfiles/probe_drop_file.h"

void CXBTAirProcessing::LoadFromDropFile(CProbeDropFile& reader) {
  Clear();
  auto read = [](double value) { return CXBTAirRecord::IsInvalid(value) ? InvalidValue : value; };
  std::int32_t k = -1;
  const std::uint32_t rows = reader.GetPointCount();
  for (std::uint32_t i = 0; i < rows; ++i) {
    const int row = static_cast<int>(i);
    const double depth = read(reader.GetDepthAt(row));
    const double frequency = read(reader.GetAirXBTFrequencyAt(row));
    const double temperature = read(reader.GetTemperatureAt(row));
    const double soundVelocity = read(reader.GetSoundVelocityAt(row));
    if (k == -1) {
      // A missing depth is no depth of 0 or more, whatever the bits of the missing value.
      if (!CXBTAirRecord::IsInvalid(depth) && depth >= 0.0) {
        SetLaunchIndex(static_cast<std::int32_t>(i));
        k = 0;
      }
    } else {
      ++k;
    }
    CXBTAirRecord record;
    record.SetFromStoredValues(i, k == -1 ? CXBTAirRecord::kNoIndex : static_cast<std::uint32_t>(k), depth, frequency,
                               temperature, soundVelocity, configuration);
    TakeAsIs(record);
  }
  TerminateAtLastRecord();
}
