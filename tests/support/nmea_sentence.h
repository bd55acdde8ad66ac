#pragma once
#include <cstdio>
#include <string>

namespace pelagon_test {

// "$" + body + "*" + the two upper-case hex digits of the XOR of the body's bytes (the NMEA 0183 checksum).
inline std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

}  // namespace pelagon_test
