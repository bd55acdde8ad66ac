#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/frequency_probe_drop_device.h"

class CAveragingBasic;
class CXBTAirProbeConfiguration;

// One processed air-launched XBT sample, a plain value: its place in the drop (record and drop index,
// acquisition and drop time), its depth by the standard and by the resolved fall-rate coefficients,
// temperature from the frequency (noise-reduced and averaged too), sound velocity and density from the
// temperature with the configured salinity, and last the raw frequency record it was made from. Unset values
// are the invalid value, unset indexes 0xFFFFFFFF.
// The record's own description holds over the processing's list of fields: it has no depth by an IGOSS set
// (the air-launched model's IGOSS set is its standard set, so that depth would be Depth, and no column reads
// it). Two getters stand beside the described ones: GetDropIndex, which the tests read, and GetFrequency (the
// raw record's), which the shared frequency column of the drop list reads of both frequency-coded records.
class CXBTAirRecord {
 public:
  static constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
  static constexpr double kNoFrequency = 4294967295.0;
  // The full-scale power of the unit's power words (8388608 squared).
  static constexpr double kFullScalePower = 70368744177664.0;

  CXBTAirRecord() = default;
  explicit CXBTAirRecord(const CFrequencyRawRecord& raw) : rawRecord(raw) {}

  void Reset() { *this = CXBTAirRecord(); }
  // A row of a stored drop: the depth as stored (not recomputed), values out of their ranges dropped.
  void SetFromStoredValues(std::uint32_t recordIndex, std::uint32_t dropIndex, double depth, double frequency,
                           double temperature, double soundVelocity, CXBTAirProbeConfiguration& configuration);

  void SetRecordIndex(std::uint32_t index, const CXBTAirProbeConfiguration& configuration);
  void ComputeTemperature(const CXBTAirProbeConfiguration& configuration);
  // The place in the drop, and the sound velocity of the temperature at its depth.
  void SetDropIndex(std::uint32_t index, CXBTAirProbeConfiguration& configuration);
  void AcceptTemperature(const double& reference, const CXBTAirProbeConfiguration& configuration);
  void SetTemperatureAveraged(const CAveragingBasic& averager);
  void ComputeDerivedValues(CXBTAirProbeConfiguration& configuration);

  bool IsFrequencyInWindow(const CXBTAirProbeConfiguration& configuration) const;
  bool HasDropIndex() const { return dropIndex != kNoIndex; }
  bool ReachedTerminalDepth(CXBTAirProbeConfiguration& configuration) const;
  static bool IsInvalid(const double& value) { return IsInvalidOrAlternate(value); }
  bool IsBefore(double time) const { return acquisitionTime < time; }

  static double GetInvalidValue() { return InvalidValue; }
  static std::uint32_t GetNoIndex() { return kNoIndex; }

  std::uint32_t GetRecordIndex() const { return recordIndex; }
  std::uint32_t GetDropIndex() const { return dropIndex; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetDepthCustom() const { return depthCustom; }
  double GetTemperature() const { return temperature; }
  double GetTemperatureNoiseReduced() const { return temperatureNoiseReduced; }
  double GetTemperatureAveraged() const { return temperatureAveraged; }
  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetSalinity() const { return salinity; }
  double GetSalinityAveraged() const { return salinity; }
  double GetDensity() const { return density; }
  double GetDensityAveraged() const { return densityAveraged; }
  const CFrequencyRawRecord& GetRawRecord() const { return rawRecord; }
  double GetFrequency() const { return rawRecord.GetFrequency(); }
  double GetInputPower() const { return rawRecord.GetInputPower(kFullScalePower); }
  double GetSignalPower() const { return rawRecord.GetSignalPower(kFullScalePower); }

 private:
  std::uint32_t recordIndex = kNoIndex;
  std::uint32_t dropIndex = kNoIndex;
  double acquisitionTime = InvalidValue;
  double dropTime = InvalidValue;
  double depth = InvalidValue;
  double depthCustom = InvalidValue;
  double temperature = InvalidValue;
  double temperatureNoiseReduced = InvalidValue;
  double temperatureAveraged = InvalidValue;
  double soundVelocity = InvalidValue;
  double soundVelocityAveraged = InvalidValue;
  double salinity = InvalidValue;
  double density = InvalidValue;
  double densityAveraged = InvalidValue;
  CFrequencyRawRecord rawRecord;
};
