#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/frequency_probe_drop_device.h"

// What a processed XSV sample holds besides its quantity (the air-launched XBT record spells its own fields
// out, its raw record last): the raw frequency record as the unit gave it, its place in the drop (record and
// drop index, acquisition and drop time), its depth by the model's standard coefficients (the depth column,
// which also ends the drop) and by the coefficients in use (custom where set, else the model's). A plain value;
// unset values are the invalid value, unset indexes 0xFFFFFFFF. The configuration is the family's:
// GetSampleRate, the standard and the fall-rate coefficients and the terminal depth.
// The XSV record is this base plus its sound velocities: the frequency processing template moves the base's
// fields the same way for every frequency family, so the raw record sits with them and not last.
class CFrequencyRecord {
 public:
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
  // The full-scale power of the unit's power words (8388608 squared).
  static constexpr double kFullScalePower = 70368744177664.0;

  CFrequencyRecord() = default;
  explicit CFrequencyRecord(const CFrequencyRawRecord& raw) : rawRecord(raw) {}

  template <class Configuration>
  void SetRecordIndex(std::uint32_t index, const Configuration& configuration) {
    recordIndex = index;
    acquisitionTime = static_cast<double>(index) / configuration.GetSampleRate();
  }
  // The place in the drop: drop time, the depth by the standard equation and the custom depth by the one in use.
  template <class Configuration>
  void SetDropIndex(std::uint32_t index, Configuration& configuration) {
    dropIndex = index;
    const double t = static_cast<double>(index) / configuration.GetSampleRate();
    dropTime = t;
    depth = configuration.GetStandardCoefficientA() + configuration.GetStandardCoefficientB() * t +
            configuration.GetStandardCoefficientC() * t * t;
    depthCustom = configuration.GetFallRateCoefficientA() + configuration.GetFallRateCoefficientB() * t +
                  configuration.GetFallRateCoefficientC() * t * t;
  }
  template <class Configuration>
  bool ReachedTerminalDepth(Configuration& configuration) const {
    if (IsInvalid(depth)) return false;
    return configuration.GetTerminalDepth() <= depth;
  }

  bool HasDropIndex() const { return dropIndex != kNoIndex; }
  static bool IsInvalid(const double& value) { return IsInvalidOrAlternate(value); }
  bool IsBefore(double time) const { return acquisitionTime < time; }

  std::uint32_t GetRecordIndex() const { return recordIndex; }
  std::uint32_t GetDropIndex() const { return dropIndex; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetDepthCustom() const { return depthCustom; }
  double GetFrequency() const { return rawRecord.GetFrequency(); }
  double GetInputPower() const { return rawRecord.GetInputPower(kFullScalePower); }
  double GetSignalPower() const { return rawRecord.GetSignalPower(kFullScalePower); }
  const CFrequencyRawRecord& GetRawRecord() const { return rawRecord; }

 protected:
  std::uint32_t recordIndex = kNoIndex;
  std::uint32_t dropIndex = kNoIndex;
  double acquisitionTime = InvalidValue;
  double dropTime = InvalidValue;
  double depth = InvalidValue;
  double depthCustom = InvalidValue;
  CFrequencyRawRecord rawRecord;
};
