/*
 * A frequency inside the window becomes a sound velocity, which then passes as noise-reduced only
 * when it lies close enough to a reference value.
 */
#include "probes/xsv/probe_xsv_record.h"

#include <cmath>

#include "probes/probe_drop_filters.h"
#include "probes/xsv/probe_xsv_configuration.h"

void CXSVRecord::SetDropIndex(std::uint32_t index, CXSVProbeConfiguration& configuration) {
  CFrequencyRecord::SetDropIndex(index, configuration);
  // Follows the base call, so that nothing set there can overwrite the stored depth.
  if (!IsInvalid(storedDepth)) depthCustom = storedDepth;
}

bool CXSVRecord::IsFrequencyInWindow(const CXSVProbeConfiguration& configuration) const {
  const double f = rawRecord.GetFrequency();
  return f >= configuration.GetMinimumFrequency() && f <= configuration.GetMaximumFrequency();
}

void CXSVRecord::ComputeSoundVelocity(const CXSVProbeConfiguration& configuration) {
  if (!IsFrequencyInWindow(configuration)) return;
  const double f = rawRecord.GetFrequency();
  // With the default constants 220 gives 1464.39 / 0.99338, about 1474.1 m/s.
  soundVelocity = f * configuration.GetSoundVelocityCoefficientK1() /
                  (f * configuration.GetSoundVelocityCoefficientK2() + 1.0);
}

void CXSVRecord::AcceptSoundVelocity(const double& reference, const CXSVProbeConfiguration& configuration) {
  if (IsInvalid(soundVelocity)) return;
  // The limit itself fails: at the default 100, a difference of 100 is rejected.
  if (std::fabs(reference - soundVelocity) < configuration.GetNoiseThreshold())
    soundVelocityNoiseReduced = soundVelocity;
}

void CXSVRecord::SetSoundVelocityAveraged(const CAveragingBasic& averager) { soundVelocityAveraged = averager.GetValue(); }
