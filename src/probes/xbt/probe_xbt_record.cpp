#include "probes/xbt/probe_xbt_record.h"

#include <cmath>

#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
#include "probes/xbt/probe_xbt_configuration.h"

namespace {
// Nominal thermistor resistance at calibration temperatures 14.95 to 15.05 °C, by hundredths.
constexpr int kFirstCalibrationRow = 1495;
constexpr double kNominalResistance[] = {7873.46797,  7869.802672, 7866.139302, 7862.477861,
                                         7858.818346, 7855.160757, 7851.505093, 7847.851352,
                                         7844.199533, 7840.549636, 7836.901659};

double Depth(double a, double b, double c, double t) { return a + b * t + c * t * t; }
}  // namespace

bool CXBTRecord::GetCalibrationNominal(const CXBTProbeConfiguration& c, double* nominal) {
  const double tcal = c.GetTemperatureCalibrationB();
  if (!IsResistanceValueInRange(c.GetResistanceCalibrationB(), c) || ::IsInvalidValue(tcal)) return false;
  const double k = std::floor(tcal * 100.0 + 0.5);
  if (!(k >= kFirstCalibrationRow && k <= kFirstCalibrationRow + 10)) return false;
  *nominal = kNominalResistance[static_cast<int>(k) - kFirstCalibrationRow];
  return true;
}

double CXBTRecord::ThermistorTemperature(double ohms) {
  return ThermistorEquation(ohms, CXBTProbeConfiguration::kThermistorA, CXBTProbeConfiguration::kThermistorB,
                  CXBTProbeConfiguration::kThermistorC, CXBTProbeConfiguration::kThermistorD);
}

void CXBTRecord::ClearDropValues() {
  dropIndex = -1;
  dropTime = InvalidValue;
  depth = depthIGOSS = depthCustom = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
}

void CXBTRecord::SetDropIndex(std::int32_t n, CXBTProbeConfiguration& c) {
  dropIndex = n;
  dropTime = static_cast<double>(n) / c.GetSampleRate();
  const double t = dropTime;
  depth = Depth(c.GetStandardCoefficientA(), c.GetStandardCoefficientB(), c.GetStandardCoefficientC(), t);
  depthIGOSS = Depth(c.GetIGOSSCoefficientA(), c.GetIGOSSCoefficientB(), c.GetIGOSSCoefficientC(), t);
  depthCustom = Depth(c.GetFallRateCoefficientA(), c.GetFallRateCoefficientB(), c.GetFallRateCoefficientC(), t);
  if (!IsInvalidValue(storedDepth)) depth = depthCustom = storedDepth;
}

bool CXBTRecord::IsResistanceValueInRange(double value, const CXBTProbeConfiguration& c) {
  return !::IsInvalidValue(value) && c.GetMinimumResistance() <= value && value <= c.GetMaximumResistance();
}

bool CXBTRecord::IsResistanceInRange(const CXBTProbeConfiguration& c) const {
  return !IsInvalidValue(resistance) && IsResistanceValueInRange(resistance, c);
}

void CXBTRecord::ComputeSoundVelocityAndDensity(const CXBTProbeConfiguration& c) {
  // Read once into locals: each call could otherwise change them for all the compiler knows.
  const double d = depthCustom;
  if (IsInvalidValue(d)) return;
  const double noiseReduced = GetTemperatureNoiseReduced(), averaged = temperatureAveraged, k = c.GetSalinity();
  const bool kept = !IsInvalidValue(noiseReduced), hasAverage = !IsInvalidValue(averaged);
  if (kept || hasAverage) salinity = k;
  if (kept) {
    soundVelocity = ComputeSoundVelocityChenMillero(noiseReduced, d, k);
    density = ComputeDensityEOS80(noiseReduced, d, k);
  }
  if (hasAverage) {
    soundVelocityAveraged = ComputeSoundVelocityChenMillero(averaged, d, k);
    densityAveraged = ComputeDensityEOS80(averaged, d, k);
  }
}
