// libFuzzer target for the raw XCTD file reader: any bytes must read without a crash, a leak or undefined
// behaviour, and every word read must answer.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dropfiles/probe_drop_file_pelagon_rawxctd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPelagonRawXCTDTSKFile reader;
  reader.ReadBytes("fuzz.raw_xctd", std::string(reinterpret_cast<const char*>(data), size));
  const int points = static_cast<int>(reader.GetPointCount());
  if (static_cast<std::size_t>(points) * 132 > size) std::abort();  // a word needs a whole line
  if (reader.GetReadError().empty() != (points > 0)) std::abort();   // refused exactly when no frame line
  for (int i = -1; i <= points; ++i)
    if (reader.GetXCTDFrameAt(i) > 0xFFFFFFFFll) std::abort();
  return 0;
}
