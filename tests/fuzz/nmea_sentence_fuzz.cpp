// libFuzzer target for the NMEA 0183 sentence reader of the location input: any bytes from a GPS receiver or
// an echo sounder must be framed and parsed without a crash or undefined behaviour; every sentence taken is of
// a known kind, and what it gives lies in range (a position only with a fix, finite numbers, a depth of 0 or
// more).
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "location/location_input_record.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CLocationInputRecord record;
  CLocationInputRecord latest;
  for (std::size_t i = 0; i < size; ++i) {
    if (!record.PutCharacter(static_cast<char>(data[i]))) continue;
    const std::int32_t kind = record.GetKind();
    Check(kind >= CLocationInputRecord::kGGA && kind <= CLocationInputRecord::kDPT);
    Check(std::fabs(record.GetLatitude()) <= 90.0 && std::fabs(record.GetLongitude()) <= 180.0);
    if (!record.HasPosition()) Check(record.GetLatitude() == 0.0 && record.GetLongitude() == 0.0);
    Check(std::isfinite(record.GetAltitude()) && std::isfinite(record.GetDepthMeters()) &&
          std::isfinite(record.GetDepthOffset()) && record.GetDepthMeters() >= 0.0);
    Check(record.GetText().size() < static_cast<std::size_t>(CLocationInputRecord::kTextSize));
    latest.Merge(record);
    record.Clear();
  }
  return 0;
}
