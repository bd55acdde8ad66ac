#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "probes/xctd/probe_xctdtsk_frame_sync.h"

namespace xctd_test {

// A bit stream, first bit first.
using Bits = std::vector<bool>;

inline void AppendWord(Bits& bits, std::uint32_t word, int width = 32) {
  for (int i = width - 1; i >= 0; --i) bits.push_back((word >> i) & 1u);
}

// The bit stream cut into 32-bit words; the tail is padded with ones.
inline std::vector<std::uint32_t> ToWords(Bits bits) {
  while (bits.size() % 32 != 0) bits.push_back(true);
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i < bits.size(); i += 32) {
    std::uint32_t w = 0;
    for (int j = 0; j < 32; ++j) w = (w << 1) | (bits[i + j] ? 1u : 0u);
    words.push_back(w);
  }
  return words;
}

// The CRC-6 by polynomial long division over GF(2), written out separately from the code under test:
// message bits 31-6, times x^6, modulo x^6 + x^5 + x^2 + 1.
inline std::uint32_t ReferenceCRC(std::uint32_t word) {
  std::uint64_t remainder = static_cast<std::uint64_t>(word >> 6) << 6;  // 32 bits, low 6 zero
  const std::uint64_t generator = 0b1100101;
  for (int bit = 31; bit >= 6; --bit)
    if (remainder & (std::uint64_t{1} << bit)) remainder ^= generator << (bit - 6);
  return static_cast<std::uint32_t>(remainder & 0x3F);
}

inline bool ReferenceValid(std::uint32_t w) { return (w >> 30) == 2u && (w & 0x3Fu) == ReferenceCRC(w); }

// Bit positions (counting the bit that completes the window, from 1) of every valid 32-bit window.
inline std::vector<std::size_t> ValidWindowEnds(const Bits& bits) {
  std::vector<std::size_t> ends;
  std::uint32_t reg = 0;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    reg = (reg << 1) | (bits[i] ? 1u : 0u);
    if (i >= 31 && ReferenceValid(reg)) ends.push_back(i + 1);
  }
  return ends;
}

// A frame of the given counts by the reference CRC.
inline std::uint32_t Frame(std::uint32_t c, std::uint32_t t) {
  const std::uint32_t w = 0x80000000u | ((c & 0xFFF) << 18) | ((t & 0xFFF) << 6);
  return w | ReferenceCRC(w);
}

// A bit stream of frames between a prefix and a suffix, with the bit positions where each valid frame ends.
struct Stream {
  Bits bits;
  std::vector<std::uint32_t> frames;
  std::vector<std::size_t> frameEnds;
};

// n frames chosen one by one so that no 32-bit window but the valid frames themselves passes the frame
// test (about one window in 256 would by chance, which changes what a synchroniser delivers). Counts move
// smoothly (neighbours differ by less than 64); shape may then alter frame i (break its CRC, make a jump).
template <class Shape>
Stream CleanStream(const Bits& prefix, int n, Shape shape, const Bits& suffix = {}) {
  Stream s{prefix, {}, {}};
  // No window ending after bit `from` is valid but the frames'.
  auto clean = [&](std::size_t from, const Stream& st) {
    std::uint32_t reg = 0;
    const std::size_t begin = from >= 31 ? from - 31 : 0;
    for (std::size_t i = begin; i < st.bits.size(); ++i) {
      reg = (reg << 1) | (st.bits[i] ? 1u : 0u);
      if (i + 1 <= from || i < begin + 31 || !ReferenceValid(reg)) continue;
      if (std::find(st.frameEnds.begin(), st.frameEnds.end(), i + 1) == st.frameEnds.end()) return false;
    }
    return true;
  };
  for (int i = 0; i < n; ++i) {
    const std::size_t start = s.bits.size();
    for (std::uint32_t k = 0;; ++k) {
      const std::uint32_t w = shape(i, Frame(1000 + (i * 7 + k) % 64, 2000 + (i * 5 + 3 * k) % 64));
      AppendWord(s.bits, w);
      const bool valid = ReferenceValid(w);
      if (valid) s.frameEnds.push_back(s.bits.size());
      if (i == n - 1) s.bits.insert(s.bits.end(), suffix.begin(), suffix.end());
      if (clean(start, s)) {
        s.frames.push_back(w);
        break;
      }
      s.bits.resize(start);
      if (valid) s.frameEnds.pop_back();
    }
  }
  return s;
}
inline Stream CleanStream(const Bits& prefix, int n, const Bits& suffix = {}) {
  return CleanStream(prefix, n, [](int, std::uint32_t w) { return w; }, suffix);
}

}  // namespace xctd_test

namespace xctd_test {

// A character frame: four characters of "0123456789*+,-./" at 4 x address.
inline std::uint32_t CharacterFrame(int address, const std::string& four) {
  static const std::string table = "0123456789*+,-./";
  std::uint32_t w = 0x80000000u | (static_cast<std::uint32_t>(address) << 22);
  for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(table.find(four[i])) << (18 - 4 * i);
  return (w & ~0x3Fu) | ReferenceCRC(w);
}

inline std::uint32_t AnalogFrame(int channel, std::uint32_t value) {
  const std::uint32_t w = 0xB0000000u | (static_cast<std::uint32_t>(channel) << 22) | ((value & 0xFFF) << 6);
  return w | ReferenceCRC(w);
}

// The EEPROM text of a probe: rows 0-41 of 12 characters; only rows 1, 2 and 4-15 matter.
struct ProbeEEPROM {
  std::string serial = "12345678";
  std::string terminalDepth = "1000";
  // D, C, B, A of depth, temperature, conductivity (rows 4-15).
  std::string rows[12] = {"+00000000+00", "-47030000-04", "+34254320+00", "+00000000+00",
                          "+00000000+00", "+00000000+00", "+10000000+00", "+00000000+00",
                          "+00000000+00", "+00000000+00", "+10000000+00", "+00000000+00"};

  // The 39 character frames (addresses 4-6 and 12-47) in address order.
  std::vector<std::uint32_t> Frames() const {
    std::string image(48 * 4, '0');
    image.replace(1 * 12 + 4, 8, serial);
    image.replace(2 * 12, 4, terminalDepth);
    for (int r = 0; r < 12; ++r) image.replace((4 + r) * 12, 12, rows[r]);
    std::vector<std::uint32_t> frames;
    for (int a : {4, 5, 6})
      frames.push_back(CharacterFrame(a, image.substr(4 * a, 4)));
    for (int a = 12; a <= 47; ++a) frames.push_back(CharacterFrame(a, image.substr(4 * a, 4)));
    return frames;
  }
  // 73 frames: the character frames, then analog readings, then the character frames again.
  std::vector<std::uint32_t> Transmission() const {
    auto f = Frames();
    std::vector<std::uint32_t> out = f;
    for (int ch = 0; ch < 8; ++ch) out.push_back(AnalogFrame(ch, 100 * ch + 7));
    for (std::size_t i = 0; out.size() < 73; ++i) out.push_back(f[i % f.size()]);
    return out;
  }
};

}  // namespace xctd_test
