// libFuzzer target for the unpacking of the unit's XBP FIFO blocks: any bytes, cut into reads of up to 512
// bytes as the unit's task receives them (words low byte first), must unpack without a crash or undefined
// behaviour, and no packet may hold more than 256 samples or gap words.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "acquisition/xbp_raw_record.h"
#include "foundation/invalid_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CXBPRawRecord packet;
  std::uint32_t words[300];
  for (std::size_t at = 0; at < size; at += 600) {
    const std::size_t bytes = size - at < 600 ? size - at : 600;
    const auto count = static_cast<std::uint32_t>(bytes / 2);
    for (std::uint32_t i = 0; i < count; ++i) words[i] = data[at + 2 * i] | (data[at + 2 * i + 1] << 8);
    packet.Unpack(words, count);
    if (packet.GetSampleCount() > 256 || packet.GetGapWordCount() > 256) std::abort();
    for (std::uint32_t i = 0; i < packet.GetSampleCount(); ++i) {
      const double s = packet.GetSample(i);
      if (!IsInvalidValue(s) && (!(std::fabs(s) <= 8192.0 * 64) || s != std::floor(s))) std::abort();
    }
  }
  return 0;
}
