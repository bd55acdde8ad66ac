/*
 * Scans the depths from row 0 and stops at the first usable one: missing, -1.0, 0.0, 0.7 gives row
 * 2.
 */
#include "dropfiles/probe_drop_file_launch.h"

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"

std::int32_t FindStoredLaunchRow(CProbeDropFile& reader) {
  const std::uint32_t rows = reader.GetPointCount();
  for (std::uint32_t i = 0; i < rows; ++i) {
    const double depth = reader.GetDepthAt(static_cast<int>(i));
    if (!IsInvalidOrAlternate(depth) && depth >= 0.0) return static_cast<std::int32_t>(i);
  }
  return -1;
}
