/*
 * Folds the bytes of a range together with XOR and formats the low eight bits; the text and
 * substring forms both end in the pointer range form.
 */
#include "hostremote/hostremote_checksum.h"

#include <algorithm>

// "AB" gives 0x41 ^ 0x42 = 0x03, written "03"; an empty range gives 0.
int XorChecksum(const char* begin, const char* end) {
  unsigned value = 0;
  for (const char* p = begin; p < end; ++p) value ^= static_cast<unsigned char>(*p);
  return static_cast<int>(value & 0xFFu);
}

std::string FormatChecksumHex(int value) {
  static const char kDigits[] = "0123456789ABCDEF";
  const unsigned v = static_cast<unsigned>(value) & 0xFFu;
  return std::string{kDigits[v >> 4], kDigits[v & 0xFu]};
}

std::string HostRemoteChecksumOfRange(const char* begin, const char* end) {
  return FormatChecksumHex(XorChecksum(begin, end));
}

std::string HostRemoteChecksum(const std::string& text) {
  return HostRemoteChecksumOfRange(text.data(), text.data() + text.size());
}

std::string HostRemoteChecksumOfSubstring(const std::string& text, std::size_t start, std::size_t count) {
  // Also keeps the subtraction below from wrapping.
  if (start >= text.size()) return FormatChecksumHex(0);
  // Limiting count to what remains, before it is added to start, keeps a huge count such as npos
  // from overflowing.
  count = std::min(count, text.size() - start);
  return HostRemoteChecksumOfRange(text.data() + start, text.data() + start + count);
}
