#pragma once
#include <cstdint>
#include <vector>

// One unpacked XBP packet: the samples of one FIFO block (the invalid value marks a gap) and the plain values
// that follow the gap markers, with their sum.
class CXBPRawRecord {
 public:
  static constexpr std::uint32_t kMaxWords = 256;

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
  double GetPlainValueSum() const { return plainSum_; }

 private:
  std::vector<double> samples_;
  std::vector<std::uint32_t> plain_;
  double plainSum_ = 0;
};
