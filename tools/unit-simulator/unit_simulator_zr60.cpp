/*
 * Packs register words into a byte frame, strips a text command from buffered input and opens the
 * line such bytes travel over; the functions share no state.
 */
#include "unit_simulator_zr60.h"

#include <algorithm>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace unitsim {

std::vector<uint8_t> Zr60XcpFrame(const std::vector<uint16_t>& r) {
  uint32_t payload[12] = {};
  auto pair = [&](size_t at) {
    // A pair past the record's end reads as zero, so a full record needs 22 words; {1, 2} gives
    // 0x00010002, sent as 02 00 01 00.
    return at + 1 < r.size() ? (static_cast<uint32_t>(r[at]) << 16) | r[at + 1] : 0u;
  };
  payload[0] = pair(0);
  for (size_t k = 1; k <= 10; ++k) payload[k] = pair(2 * k);
  uint32_t sum = 0;
  // Sums the payload alone, wrapping modulo 2^32; the header words are left out.
  for (uint32_t w : payload) sum += w;
  std::vector<uint8_t> frame;
  frame.reserve(64);
  auto put = [&](uint32_t w) {
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<uint8_t>(w >> (8 * i)));
  };
  put(0x24242424u);
  put(16);
  put(0);
  put(sum);
  for (uint32_t w : payload) put(w);
  return frame;
}

bool TakeUpdateCommand(std::vector<uint8_t>& input) {
  static const char kText[] = "update\r\n";
  // A partial command stays buffered until the rest arrives.
  if (input.size() < 8 || !std::equal(kText, kText + 8, input.begin())) return false;
  input.erase(input.begin(), input.begin() + 8);
  return true;
}

int OpenSerialLine(const std::string& path) {
  // O_NOCTTY keeps the line from becoming the controlling terminal; the caller must close the
  // descriptor.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  termios tio{};
  if (::tcgetattr(fd, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
  }
  return fd;
}

}  // namespace unitsim
