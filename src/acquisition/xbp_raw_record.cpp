#include "acquisition/xbp_raw_record.h"

#include "foundation/invalid_value.h"

double CXBPRawRecord::DecodeSample(std::uint32_t word) {
  // Bits 15-2 as a signed mantissa; the scale 64, 16, 4 or 1 as the product of what each scale bit leaves,
  // so that both compilers decode a packet several words at once (no table, no shift by an amount of its
  // own per word, no branch, nothing wider than the words).
  const std::int32_t mantissa = static_cast<std::int32_t>(word << 16) >> 18;
  const std::int32_t scale = ((word & 1u) != 0 ? 1 : 4) * ((word & 2u) != 0 ? 1 : 16);
  // A negative mantissa fills the bits the scaling freed with ones. Every value is an integer below 2^20.
  return mantissa * scale + (mantissa < 0 ? scale - 1 : 0);
}

std::uint32_t CXBPRawRecord::CountSamples(const std::uint32_t* words, std::uint32_t count) {
  if (count > kMaxWords) count = kMaxWords;
  std::uint32_t samples = 0;
  bool plainNext = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The word after a gap marker is a sample (an invalid one) whatever its value; else only filler is none.
    samples += plainNext || words[i] != 1u ? 1u : 0u;
    plainNext = !plainNext && words[i] == 0u;
  }
  return samples;
}

void CXBPRawRecord::Reset() {
  samples_.clear();
  plain_.clear();
  gapWordSum_ = 0;
}

void CXBPRawRecord::AddGapWord(std::uint32_t word) {
  if (plain_.size() >= kMaxWords) return;
  plain_.push_back(word);
  gapWordSum_ += word;  // unsigned, so that a sum past 2^31 wraps as the 32-bit signed sum does
}

void CXBPRawRecord::AddSample(double value) {
  if (samples_.size() < kMaxWords) samples_.push_back(value);
}

void CXBPRawRecord::Unpack(const std::uint32_t* words, std::uint32_t count) {
  Reset();
  if (count > kMaxWords) count = kMaxWords;
  // Written in place and cut to the samples found: a packet is 256 words, 16,000 samples a second.
  samples_.resize(count);
  double* out = samples_.data();
  // Most packets hold neither a gap marker nor filler: their words are all samples.
  bool markers = false;
  for (std::uint32_t i = 0; i < count; ++i) markers |= words[i] <= 1u;
  if (!markers) {
    for (std::uint32_t i = 0; i < count; ++i) out[i] = DecodeSample(words[i]);
    return;
  }
  bool plainNext = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t word = words[i];
    if (plainNext) {
      AddGapWord(word);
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
