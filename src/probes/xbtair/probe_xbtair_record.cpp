/*
 * Fills one sample in stages that depend on each other's results. Temperature has to come before
 * SetDropIndex, which uses it for a first sound velocity, and the depth set there has to exist
 * before AcceptTemperature will pass anything. The averaged temperature is then stored and
 * ComputeDerivedValues finishes the record. A stage that lacks its input leaves its fields unset,
 * and later stages test for that instead of receiving an error. SetFromStoredValues goes round
 * these equations for rows read back from a drop.
 */
#include "probes/xbtair/probe_xbtair_record.h"

#include <cmath>

#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
#include "probes/xbtair/probe_xbtair_configuration.h"

void CXBTAirRecord::SetRecordIndex(std::uint32_t index, const CXBTAirProbeConfiguration& configuration) {
  recordIndex = index;
  acquisitionTime = static_cast<double>(index) / configuration.GetSampleRate();
}

bool CXBTAirRecord::ReachedTerminalDepth(CXBTAirProbeConfiguration& configuration) const {
  // Without this test the invalid value would be compared as if it were a depth. The standard
  // depth decides here, not depthCustom.
  if (IsInvalid(depth)) return false;
  return configuration.GetTerminalDepth() <= depth;
}

bool CXBTAirRecord::IsFrequencyInWindow(const CXBTAirProbeConfiguration&) const {
  const double f = rawRecord.GetFrequency();
  return !IsInvalid(f) && f != kNoFrequency && f >= CXBTAirProbeConfiguration::GetMinimumFrequency() &&
         f <= CXBTAirProbeConfiguration::GetMaximumFrequency();
}

void CXBTAirRecord::ComputeTemperature(const CXBTAirProbeConfiguration& configuration) {
  // An out-of-band frequency leaves the temperature as it was, which in a new record is the
  // invalid value.
  if (!IsFrequencyInWindow(configuration)) return;
  const double f = rawRecord.GetFrequency();
  // Each power by itself, the terms summed from the linear one upwards.
  double t = CXBTAirProbeConfiguration::GetTemperatureCoefficient(0) + CXBTAirProbeConfiguration::GetTemperatureCoefficient(1) * f;
  for (int k = 2; k <= 5; ++k) t += CXBTAirProbeConfiguration::GetTemperatureCoefficient(k) * std::pow(f, k);
  temperature = t;
}

void CXBTAirRecord::SetDropIndex(std::uint32_t index, CXBTAirProbeConfiguration& configuration) {
  dropIndex = index;
  // At 10 samples a second, index 25 gives t = 2.5, so the depth is A + 2.5 B + 6.25 C.
  const double t = static_cast<double>(index) / configuration.GetSampleRate();
  dropTime = t;
  depth = configuration.GetStandardCoefficientA() + configuration.GetStandardCoefficientB() * t +
          configuration.GetStandardCoefficientC() * t * t;
  depthCustom = configuration.GetFallRateCoefficientA() + configuration.GetFallRateCoefficientB() * t +
                configuration.GetFallRateCoefficientC() * t * t;
  // Provisional, from the temperature before the noise test; ComputeDerivedValues replaces it once
  // a noise-reduced temperature exists.
  soundVelocity = IsInvalid(temperature) ? InvalidValue
                                         : ComputeSoundVelocityChenMillero(temperature, depthCustom, configuration.GetSalinity());
}

void CXBTAirRecord::AcceptTemperature(const double& reference, const CXBTAirProbeConfiguration& configuration) {
  if (IsInvalid(temperature) || IsInvalid(depth)) return;
  // The comparison is strict: a difference equal to the threshold is refused, and the
  // noise-reduced value stays unset.
  if (std::fabs(reference - temperature) < configuration.GetNoiseThreshold()) temperatureNoiseReduced = temperature;
}

void CXBTAirRecord::SetTemperatureAveraged(const CAveragingBasic& averager) { temperatureAveraged = averager.GetValue(); }

void CXBTAirRecord::ComputeDerivedValues(CXBTAirProbeConfiguration& configuration) {
  const double s = configuration.GetSalinity();
  if (!IsInvalid(depthCustom) && !IsInvalid(temperatureNoiseReduced)) {
    salinity = s;
    soundVelocity = ComputeSoundVelocityChenMillero(temperatureNoiseReduced, depthCustom, s);
    density = ComputeDensityEOS80(temperatureNoiseReduced, depthCustom, s);
  }
  // Independent of the block above, so a sample refused by the noise test can still get averaged
  // values.
  if (!IsInvalid(depthCustom) && !IsInvalid(temperatureAveraged)) {
    salinity = s;
    soundVelocityAveraged = ComputeSoundVelocityChenMillero(temperatureAveraged, depthCustom, s);
    densityAveraged = ComputeDensityEOS80(temperatureAveraged, depthCustom, s);
  }
}

void CXBTAirRecord::SetFromStoredValues(std::uint32_t recordIndexIn, std::uint32_t dropIndexIn, double storedDepth,
                                        double frequency, double storedTemperature, double storedSoundVelocity,
                                        CXBTAirProbeConfiguration& configuration) {
  Reset();
  SetRecordIndex(recordIndexIn, configuration);
  rawRecord = CFrequencyRawRecord(frequency);
  // Both limits are inclusive. A row whose depth fails them loses its drop index and drop time as
  // well, so HasDropIndex answers false for it.
  if (dropIndexIn != kNoIndex && !IsInvalid(storedDepth) && storedDepth >= 0.0 && storedDepth <= 100000.0) {
    dropIndex = dropIndexIn;
    dropTime = static_cast<double>(dropIndexIn) / configuration.GetSampleRate();
    depth = depthCustom = storedDepth;
  }
  if (!IsInvalid(storedTemperature) && storedTemperature >= -5.0 && storedTemperature <= 100.0)
    temperature = storedTemperature;
  if (!IsInvalid(storedSoundVelocity) && storedSoundVelocity >= 0.0 && storedSoundVelocity <= 3200.0)
    soundVelocity = storedSoundVelocity;
}
