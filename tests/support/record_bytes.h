#pragma once
#include <cstdint>
#include <string>

// Settings-file bytes built by hand, so that a test states exactly what lies on disk.

// A 32-bit value, least significant byte first.
inline std::string Le32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

inline std::string Int32(std::int32_t value) { return Le32(static_cast<std::uint32_t>(value)); }

// One tagged record: "<TNX>", the ten-byte key, the payload length and the payload.
inline std::string Record(const std::string& key, const std::string& payload) {
  return "<TNX>" + key + Le32(static_cast<std::uint32_t>(payload.size())) + payload;
}
