// libFuzzer target for the raw data file reader: any bytes, in either layout, must read without a crash, a
// leak or undefined behaviour (no byte outside the file is read), and every getter and the dump must answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file_pelagon_rdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PelagonRDFFile::CFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadBytes(progress, "fuzz.rdf", std::vector<std::uint8_t>(data, data + size));
  // The table holds only words that lie in the file; a legacy table holds its stated count of records (at most
  // 32767 of 2 items), those past the end of the file empty.
  const std::uint64_t points = reader.GetPointCount();
  if (points * reader.GetColumnCount() > 2 * size + 16 && points * reader.GetColumnCount() > 2 * 32767) std::abort();
  if (reader.GetMemoLineCount() > 100 || reader.GetInformationFieldCount() > 8) std::abort();
  double sink = 0.0;
  const int n = static_cast<int>(points < 4096 ? points : 4096);
  for (int i = -1; i <= n; ++i) {
    sink += reader.GetValue(i, 0) + reader.GetResistanceAt(i) + reader.GetXBPDecelerationAt(i) +
            reader.GetZR20Channel5At(i);
    if (reader.GetXCTDFrameAt(i) > 0xFFFFFFFFll) std::abort();
  }
  std::uint32_t a, b, c;
  reader.GetDropDate(a, b, c);
  reader.GetDropTime(a, b, c);
  sink += reader.GetLatitude() + reader.GetLongitude() + reader.GetXBTScale() + reader.GetXCTDTemperatureCoefficient1() +
          reader.GetZR20ConductivityCoefficient3();
  for (int i = -1; i <= reader.GetInformationFieldCount(); ++i) sink += static_cast<double>(reader.GetInformationFieldLabel(i).size());
  for (int i = -1; i <= reader.GetMemoLineCount(); ++i) sink += static_cast<double>(reader.GetMemoLine(i).size());
  // The dump's lines do not depend on the length of the table or of the directory; long ones only slow the
  // search down.
  if (points * reader.GetColumnCount() <= 4096 && reader.GetEntryCount() <= 4096)
    sink += static_cast<double>(reader.DumpText(progress).size());
  sink += static_cast<double>(reader.GetReadError().size() + reader.GetReadWarning().size());
  volatile double keep = sink;
  (void)keep;
  return 0;
}
