#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/frequency_probe_drop_device.h"

class CAveragingBasic;
class CXSVProbeConfiguration;

// One processed XSV sample: the raw frequency record as the unit gave it, its place in the drop (record and
// drop index, acquisition and drop time), depth by the standard and by the coefficients in use, and the
// sound velocity as computed, noise-reduced and averaged. A plain value; unset values are the invalid value,
// unset indexes 0xFFFFFFFF. A stored drop's sound velocity (no frequency) is kept apart, so that processing
// the records again reproduces it.
class CXSVRecord {
 public:
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
  // The full-scale power of the unit's power words (8388608 squared).
  static constexpr double kFullScalePower = 70368744177664.0;

  CXSVRecord() = default;
  explicit CXSVRecord(const CFrequencyRawRecord& raw) : rawRecord(raw) {}

  void Reset() { *this = CXSVRecord(); }
  void SetRecordIndex(std::uint32_t index, const CXSVProbeConfiguration& configuration);
  void SetDropIndex(std::uint32_t index, CXSVProbeConfiguration& configuration);
  void ComputeSoundVelocity(const CXSVProbeConfiguration& configuration);
  void SetSoundVelocity(double value) { soundVelocity = value; }
  // A sound velocity a stored drop gave without frequency; taken again whenever the record is processed.
  void SetStoredSoundVelocity(double value) { storedSoundVelocity = value; }
  // The depth a stored drop gave for this row (metres): it stands for both depths once the row has its drop
  // index. Processing the records anew computes them from the configuration again.
  void SetStoredDepth(double value) { storedDepth = value; }
  void AcceptSoundVelocity(const double& reference, const CXSVProbeConfiguration& configuration);
  void SetSoundVelocityAveraged(const CAveragingBasic& averager);

  bool HasDropIndex() const { return dropIndex != kNoIndex; }
  bool ReachedTerminalDepth(CXSVProbeConfiguration& configuration) const;
  bool IsFrequencyInWindow(const CXSVProbeConfiguration& configuration) const;
  static bool IsInvalid(const double& value) { return IsInvalidOrAlternate(value); }
  bool IsBefore(double time) const { return acquisitionTime < time; }

  std::uint32_t GetRecordIndex() const { return recordIndex; }
  std::uint32_t GetDropIndex() const { return dropIndex; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetDepthCustom() const { return depthCustom; }
  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityNoiseReduced() const { return soundVelocityNoiseReduced; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetStoredSoundVelocity() const { return storedSoundVelocity; }
  double GetFrequency() const { return rawRecord.GetFrequency(); }
  double GetInputPower() const { return rawRecord.GetInputPower(kFullScalePower); }
  double GetSignalPower() const { return rawRecord.GetSignalPower(kFullScalePower); }
  const CFrequencyRawRecord& GetRawRecord() const { return rawRecord; }

 private:
  std::uint32_t recordIndex = kNoIndex;
  std::uint32_t dropIndex = kNoIndex;
  double acquisitionTime = InvalidValue;
  double dropTime = InvalidValue;
  double depth = InvalidValue;
  double depthCustom = InvalidValue;
  double soundVelocity = InvalidValue;
  double soundVelocityNoiseReduced = InvalidValue;
  double soundVelocityAveraged = InvalidValue;
  double storedSoundVelocity = InvalidValue;
  double storedDepth = InvalidValue;
  CFrequencyRawRecord rawRecord;
};
