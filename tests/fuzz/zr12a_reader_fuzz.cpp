// libFuzzer target for the ZR12A data file reader: any bytes must read without a crash, a leak, undefined
// behaviour or a hang, and every getter, the record values and the listing must answer for what was read.
#include <array>
#include <cstdint>
#include <string>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CZR12aDataFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadBytes(progress, "fuzz.dta", std::string(reinterpret_cast<const char*>(data), size));
  volatile double sink = 0.0;
  std::uint32_t a = 0, b = 0, c = 0;
  reader.GetDropDate(a, b, c);
  reader.GetDropTime(a, b, c);
  sink = sink + reader.UsesImperialUnits() + reader.GetStoredProbeTypeId() + reader.GetXBPProbeSensitivity();
  sink = sink + HoldsRawXCPData(reader);
  const int points = static_cast<int>(reader.GetPointCount());
  std::array<double, 32> values{};
  for (int i = -1; i <= points && i < 2000; ++i) {
    for (int column = -1; column <= static_cast<int>(reader.GetColumnCount()) && column < 24; ++column)
      sink = sink + reader.GetValue(i, column);
    sink = sink + static_cast<double>(reader.GetXCTDFrameAt(i)) + reader.GetXCPSampleAt(i) +
           reader.GetTemperatureAt(i) + reader.GetCalibratedTemperatureAt(i) + reader.GetCalibratedResistanceAt(i);
    reader.GetPointValues(i, values);
  }
  sink = sink + static_cast<double>(reader.DebugListing().size());
  sink = sink + static_cast<double>(reader.GetReadError().size() + reader.GetReadWarning().size());
  (void)sink;
  return 0;
}
