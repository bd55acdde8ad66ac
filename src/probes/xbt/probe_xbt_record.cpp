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

CXBTRecordSettings::CXBTRecordSettings(CXBTProbeConfiguration& c)
    : minimumResistance(c.GetMinimumResistance()),
      maximumResistance(c.GetMaximumResistance()),
      thermistor{c.GetThermistorCoefficientA(), c.GetThermistorCoefficientB(), c.GetThermistorCoefficientC(),
                 c.GetThermistorCoefficientD()},
      standard{c.GetStandardCoefficientA(), c.GetStandardCoefficientB(), c.GetStandardCoefficientC()},
      igoss{c.GetIGOSSCoefficientA(), c.GetIGOSSCoefficientB(), c.GetIGOSSCoefficientC()},
      fallRate{c.GetFallRateCoefficientA(), c.GetFallRateCoefficientB(), c.GetFallRateCoefficientC()},
      terminalDepth(c.GetTerminalDepth()),
      noiseThreshold(c.GetNoiseThreshold()),
      salinity(c.GetSalinity()),
      calibrated(false),
      calibrationNominal(0.0),
      calibrationResistance(c.GetResistanceCalibrationB()) {
  const double tcal = c.GetTemperatureCalibrationB();
  if (!IsResistanceInRange(calibrationResistance) || ::IsInvalidValue(tcal)) return;
  const double k = std::floor(tcal * 100.0 + 0.5);
  if (!(k >= kFirstCalibrationRow && k <= kFirstCalibrationRow + 10)) return;
  calibrated = true;
  calibrationNominal = kNominalResistance[static_cast<int>(k) - kFirstCalibrationRow];
}

double CXBTRecord::ThermistorTemperature(double ohms) {
  return ThermistorEquation(ohms, CXBTProbeConfiguration::kThermistorA, CXBTProbeConfiguration::kThermistorB,
                  CXBTProbeConfiguration::kThermistorC, CXBTProbeConfiguration::kThermistorD);
}

void CXBTRecord::ClearDropValues() {
  dropIndex = -1;
  depth = depthIGOSS = depthCustom = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
}

void CXBTRecord::SetDropIndex(std::int32_t n, const CXBTRecordSettings& s) {
  dropIndex = n;
  const double t = static_cast<double>(n) / CXBTProbeConfiguration::kSampleRate;  // as GetDropTime answers
  depth = Depth(s.standard[0], s.standard[1], s.standard[2], t);
  depthIGOSS = Depth(s.igoss[0], s.igoss[1], s.igoss[2], t);
  depthCustom = Depth(s.fallRate[0], s.fallRate[1], s.fallRate[2], t);
  if (!IsInvalidValue(storedDepth)) depth = depthCustom = storedDepth;
}

bool CXBTRecord::IsResistanceValueInRange(double value, const CXBTProbeConfiguration& c) {
  return !::IsInvalidValue(value) && c.GetMinimumResistance() <= value && value <= c.GetMaximumResistance();
}

bool CXBTRecord::IsResistanceInRange(const CXBTProbeConfiguration& c) const {
  return !IsInvalidValue(resistance) && IsResistanceValueInRange(resistance, c);
}

void CXBTRecord::ComputeSoundVelocityAndDensity(const CXBTRecordSettings& s) {
  // Read once into locals: each call could otherwise change them for all the compiler knows.
  const double d = depthCustom;
  if (IsInvalidValue(d)) return;
  const double noiseReduced = GetTemperatureNoiseReduced(), averaged = temperatureAveraged, k = s.salinity;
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
