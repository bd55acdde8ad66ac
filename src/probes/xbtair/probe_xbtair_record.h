#pragma once
#include <cstdint>

#include "probes/frequency/probe_frequency_record.h"

class CAveragingBasic;
class CXBTAirProbeConfiguration;

// One processed air-launched XBT sample: the frequency record's place in the drop and depths (standard, IGOSS
// and in use; the model's IGOSS coefficients equal its standard ones), temperature from the frequency (noise-reduced and averaged too),
// and sound velocity and density from the temperature with the configured salinity.
class CXBTAirRecord : public CFrequencyRecord {
 public:
  static constexpr double kNoFrequency = 4294967295.0;

  CXBTAirRecord() = default;
  explicit CXBTAirRecord(const CFrequencyRawRecord& raw) : CFrequencyRecord(raw) {}

  void Reset() { *this = CXBTAirRecord(); }
  static double GetInvalidValue() { return InvalidValue; }
  static std::uint32_t GetNoIndex() { return kNoIndex; }
  // The place in the drop, and the sound velocity of the temperature at its depth.
  void SetDropIndex(std::uint32_t index, CXBTAirProbeConfiguration& configuration);
  void ComputeTemperature(const CXBTAirProbeConfiguration& configuration);
  void AcceptTemperature(const double& reference, const CXBTAirProbeConfiguration& configuration);
  void SetTemperatureAveraged(const CAveragingBasic& averager);
  void ComputeDerivedValues(CXBTAirProbeConfiguration& configuration);
  // A row of a stored drop: the depth as stored (not recomputed), values out of their ranges dropped.
  void SetFromStoredValues(std::uint32_t recordIndex, std::uint32_t dropIndex, double depth, double frequency,
                           double temperature, double soundVelocity, CXBTAirProbeConfiguration& configuration);

  bool IsFrequencyInWindow(const CXBTAirProbeConfiguration& configuration) const;

  // The depth by the IGOSS set of fall-rate coefficients.
  double GetDepthIGOSS() const { return depthIGOSS; }
  double GetTemperature() const { return temperature; }
  double GetTemperatureNoiseReduced() const { return temperatureNoiseReduced; }
  double GetTemperatureAveraged() const { return temperatureAveraged; }
  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetSalinity() const { return salinity; }
  double GetSalinityAveraged() const { return salinity; }
  double GetDensity() const { return density; }
  double GetDensityAveraged() const { return densityAveraged; }

 private:
  double depthIGOSS = InvalidValue;
  double temperature = InvalidValue;
  double temperatureNoiseReduced = InvalidValue;
  double temperatureAveraged = InvalidValue;
  double soundVelocity = InvalidValue;
  double soundVelocityAveraged = InvalidValue;
  double salinity = InvalidValue;
  double density = InvalidValue;
  double densityAveraged = InvalidValue;
};
