/*
 * Cuts a settings stream into whole records by stepping over each 19-byte header and the value
 * length it holds.
 */
#include "location/location_test_support.h"

namespace location_test {

std::vector<std::string> SplitRecords(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t at = 0;
  while (at + 19 <= bytes.size()) {
    std::uint32_t length = 0;
    // Starts at the highest byte, since the length is little-endian.
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(bytes[at + 15 + i]);
    records.push_back(bytes.substr(at, 19 + length));
    at += 19 + length;
  }
  return records;
}

}  // namespace location_test
