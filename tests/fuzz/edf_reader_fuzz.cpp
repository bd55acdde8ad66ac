// libFuzzer target for the export data file reader: any text must read without a crash, a leak or undefined
// behaviour, and every getter and the dump must answer for every record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file_pelagon_edf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPelagonEDFFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadText(progress, "fuzz.edf", std::string(reinterpret_cast<const char*>(data), size));
  const int points = static_cast<int>(reader.GetPointCount());
  if (static_cast<std::size_t>(points) > size) std::abort();  // a record needs a line
  double sink = 0.0;
  for (int i = -1; i <= points; ++i) {
    sink += reader.GetDepthAt(i) + reader.GetTemperatureAt(i) + reader.GetCalibratedTemperatureAt(i) +
            reader.GetResistanceAt(i) + reader.GetSoundVelocityAt(i) + reader.GetXSVSoundVelocityAt(i) +
            reader.GetXCTDDensityAt(i) + reader.GetXBPDecelerationAt(i) + reader.GetXBPVoltageAt(i) +
            reader.GetXCPRealCorrelationAt(i) + reader.GetXCPTimeAt(i) + reader.GetXCPSampleAt(i);
    if (reader.GetXCTDFrameAt(i) > 0xFFFFFFFFll) std::abort();
    for (int column = -1; column <= static_cast<int>(reader.GetColumnCount()); ++column)
      sink += reader.GetValue(i, column);
  }
  std::uint32_t a, b, c;
  reader.GetDropDate(a, b, c);
  reader.GetDropTime(a, b, c);
  sink += reader.GetLatitude() + reader.GetLongitude() + reader.GetTerminalDepth() + reader.GetXCPGcca1();
  for (int i = -1; i <= reader.GetInformationFieldCount(); ++i) sink += static_cast<double>(reader.GetInformationFieldLabel(i).size());
  for (int i = -1; i <= reader.GetMemoLineCount(); ++i) sink += static_cast<double>(reader.GetMemoLine(i).size());
  sink += static_cast<double>(reader.DumpText().size());
  sink += static_cast<double>(reader.GetReadError().size() + reader.GetReadWarning().size());
  volatile double keep = sink;
  (void)keep;
  return 0;
}
