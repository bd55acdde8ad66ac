#include "acquisition/xbp_raw_record.h"

#include "foundation/invalid_value.h"

double CXBPRawRecord::DecodeSample(std::uint32_t word) {
  static const int kShift[4] = {6, 4, 2, 0};
  std::int32_t mantissa = static_cast<std::int32_t>((word >> 2) & 0x3FFFu);
  if (mantissa & 0x2000) mantissa -= 0x4000;
  const int shift = kShift[word & 3u];
  std::int32_t value = mantissa * (1 << shift);
  // A negative mantissa fills the bits the scaling freed with ones.
  if (mantissa < 0) value |= (1 << shift) - 1;
  return value;
}

void CXBPRawRecord::Unpack(const std::uint32_t* words, std::uint32_t count) {
  plain_.clear();
  plainSum_ = 0;
  if (count > kMaxWords) count = kMaxWords;
  // Written in place and cut to the samples found: a packet is 256 words, 16,000 samples a second.
  samples_.resize(count);
  double* out = samples_.data();
  bool plainNext = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t word = words[i];
    if (plainNext) {
      plain_.push_back(word);
      plainSum_ += word;
      *out++ = InvalidValue;
      plainNext = false;
    } else if (word == 0) {
      *out++ = InvalidValue;
      plainNext = true;
    } else if (word != 1) {
      *out++ = DecodeSample(word);
    }
  }
  samples_.resize(static_cast<std::size_t>(out - samples_.data()));
}
