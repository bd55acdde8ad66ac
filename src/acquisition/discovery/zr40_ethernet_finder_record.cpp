/*
 * Builds the discovery request, recognises the unit's answer to it and turns the answer's raw
 * bytes into text. Bytes 2 and 3 of the request tie the two together, since a datagram passes only
 * if it repeats them. Parse reads fixed offsets up to byte 31, so the size test in IsResponse has
 * to come first.
 */
#include "acquisition/discovery/zr40_ethernet_finder_record.h"

#include <cstring>

namespace ZR40Discovery {

std::uint16_t TransactionNumber(std::int64_t secondsSince1970) {
  std::int64_t n = secondsSince1970 % 32767;
  // A C++ remainder takes the sign of the dividend: -1 stays -1 and becomes 32766 here.
  if (n < 0) n += 32767;
  return static_cast<std::uint16_t>(n);
}

Request BuildRequest(std::uint16_t transactionNumber) {
  // Low byte first: 258 (0x0102) gives 0, 0, 2, 1.
  return {0, 0, static_cast<std::uint8_t>(transactionNumber & 0xFF), static_cast<std::uint8_t>(transactionNumber >> 8)};
}

bool IsResponse(const std::uint8_t* datagram, std::size_t size, const Request& request) {
  return size == kResponseSize && datagram[0] == 1 && datagram[2] == request[2] && datagram[3] == request[3];
}

bool IsZRC60Response(const std::uint8_t* response) { return std::memcmp(response + 32, "ZRC60", 5) == 0; }

}  // namespace ZR40Discovery

namespace {

std::string MACText(const std::uint8_t* bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::string DottedText(const std::uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += '.';
    text += std::to_string(static_cast<unsigned>(bytes[i]));
  }
  return text;
}

}  // namespace

void CZR40EthernetFinderRecord::Parse(const std::uint8_t* response) {
  macAddress = MACText(response + 14);
  ipAddress = DottedText(response + 20);
  subnetMask = DottedText(response + 24);
  gateway = DottedText(response + 28);
  dhcp = response[1] == 0;
}
