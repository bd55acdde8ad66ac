#pragma once
#include <cstdint>
#include <vector>

// One unpacked XBP packet: the samples of one FIFO block (the invalid value marks a gap) and the plain values
// that follow the gap markers, with their sum.
class CXBPRawRecord {
 public:
  static constexpr std::uint32_t kMaxWords = 256;

  // No samples, no gap words, a gap word sum of 0.
  void Reset();
  // A word that followed a gap marker, added to the sum; nothing once 256 are held.
  void AddGapWord(std::uint32_t word);
  // Nothing once 256 samples are held.
  void AddSample(double value);

  // Empties the packet, then takes at most 256 words: 0 is a gap marker (an invalid sample; the next word is
  // a plain value, with one more invalid sample), 1 is filler and skipped, any other word is a sample in
  // floating scale (bits 15-2 a signed mantissa, bits 1-0 the scale: 0 x64, 1 x16, 2 x4, 3 x1). A gap
  // marker in the last word does not reach into the next packet.
  void Unpack(const std::uint32_t* words, std::uint32_t count);

  static double DecodeSample(std::uint32_t word);
  // How many samples Unpack makes of the words (at most 256).
  static std::uint32_t CountSamples(const std::uint32_t* words, std::uint32_t count);

  const std::vector<double>& GetSamples() const { return samples_; }
  std::uint32_t GetSampleCount() const { return static_cast<std::uint32_t>(samples_.size()); }
  // The sample at an index below GetSampleCount.
  double GetSample(std::uint32_t index) const { return samples_[index]; }
  std::uint32_t GetGapWordCount() const { return static_cast<std::uint32_t>(plain_.size()); }
  const std::vector<std::uint32_t>& GetPlainValues() const { return plain_; }
  // The sum of the gap words as a 32-bit signed number (the words are 16 bits wide: 256 of them never wrap).
  std::int32_t GetGapWordSum() const { return static_cast<std::int32_t>(gapWordSum_); }

 private:
  std::vector<double> samples_;
  std::vector<std::uint32_t> plain_;
  std::uint32_t gapWordSum_ = 0;
};
