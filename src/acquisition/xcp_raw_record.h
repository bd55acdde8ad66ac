#pragma once
#include <array>
#include <cstdint>

// One raw XCP record as the unit delivers it: the sample index and ten values, in the unit's order.
class CXCPRawRecord {
 public:
  static constexpr int kValues = 10;

  CXCPRawRecord() = default;
  CXCPRawRecord(std::int32_t sampleIndex, const std::array<double, kValues>& values)
      : sampleIndex_(sampleIndex), values_(values) {}

  std::int32_t GetSampleIndex() const { return sampleIndex_; }
  double GetValue(int k) const { return values_[static_cast<std::size_t>(k)]; }
  const std::array<double, kValues>& GetValues() const { return values_; }

 private:
  std::int32_t sampleIndex_ = 0;
  std::array<double, kValues> values_{};
};
