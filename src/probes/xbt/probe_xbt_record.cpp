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

double Equation(double ohms, double a, double b, double c, double d) {
  const double l = std::log(ohms);
  return 1.0 / (a + b * l + c * l * l + d * l * l * l) - 273.15;
}

double Equation(double ohms, const CXBTProbeConfiguration& k) {
  return Equation(ohms, k.GetThermistorCoefficientA(), k.GetThermistorCoefficientB(), k.GetThermistorCoefficientC(),
                  k.GetThermistorCoefficientD());
}

double Depth(double a, double b, double c, double t) { return a + b * t + c * t * t; }
}  // namespace

double CXBTRecord::ThermistorTemperature(double ohms) {
  return Equation(ohms, CXBTProbeConfiguration::kThermistorA, CXBTProbeConfiguration::kThermistorB,
                  CXBTProbeConfiguration::kThermistorC, CXBTProbeConfiguration::kThermistorD);
}

void CXBTRecord::Reset() {
  acquisitionIndex = 0xFFFFFFFFu;
  dropIndex = -1;
  acquisitionTime = dropTime = depth = depthIGOSS = depthCustom = InvalidValue;
  resistance = resistanceCal = temperature = temperatureNoiseReduced = temperatureAveraged = InvalidValue;
  temperatureCal = temperatureCalNoiseReduced = temperatureCalAveraged = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
}

void CXBTRecord::ClearDropValues() {
  dropIndex = -1;
  dropTime = depth = depthIGOSS = depthCustom = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
}

void CXBTRecord::SetTemperatureAveraged(const CAveragingBasic& filter) { temperatureAveraged = filter.GetValue(); }
void CXBTRecord::SetTemperatureCalAveraged(const CAveragingBasic& filter) {
  temperatureCalAveraged = filter.GetValue();
}

void CXBTRecord::SetAcquisitionIndex(std::uint32_t n, CXBTProbeConfiguration& configuration) {
  acquisitionIndex = n;
  acquisitionTime = static_cast<double>(n) / configuration.GetSampleRate();
}

void CXBTRecord::SetDropIndex(std::int32_t n, CXBTProbeConfiguration& c) {
  dropIndex = n;
  const double t = static_cast<double>(n) / c.GetSampleRate();
  dropTime = t;
  depthIGOSS = Depth(c.GetIGOSSCoefficientA(), c.GetIGOSSCoefficientB(), c.GetIGOSSCoefficientC(), t);
  depthCustom = Depth(c.GetFallRateCoefficientA(), c.GetFallRateCoefficientB(), c.GetFallRateCoefficientC(), t);
  // The drop's depth is the one by the fall rate in use, custom coefficients included: the table, the graphs,
  // the read-outs, the terminal depth and every message take it, so a drop processed again after new
  // coefficients is one profile everywhere rather than the table against the model's standard equation.
  depth = depthCustom;
}

bool CXBTRecord::IsResistanceValueInRange(double value, const CXBTProbeConfiguration& c) {
  return !::IsInvalidValue(value) && c.GetMinimumResistance() <= value && value <= c.GetMaximumResistance();
}

bool CXBTRecord::IsResistanceInRange(const CXBTProbeConfiguration& c) const {
  return !IsInvalidValue(resistance) && IsResistanceValueInRange(resistance, c);
}

bool CXBTRecord::IsAtTerminalDepth(CXBTProbeConfiguration& c) const {
  return !IsInvalidValue(depth) && c.GetTerminalDepth() <= depth;
}

void CXBTRecord::ComputeTemperature(CXBTProbeConfiguration& c) {
  if (IsResistanceInRange(c)) temperature = Equation(resistance, c);
}

void CXBTRecord::ComputeCalibratedValues(CXBTProbeConfiguration& c) {
  const double tcal = c.GetTemperatureCalibrationB();
  const double rcal = c.GetResistanceCalibrationB();
  if (!IsResistanceValueInRange(resistance, c) || !IsResistanceValueInRange(rcal, c) || ::IsInvalidValue(tcal))
    return;
  const double k = std::floor(tcal * 100.0 + 0.5);
  if (!(k >= kFirstCalibrationRow && k <= kFirstCalibrationRow + 10)) return;
  const double nominal = kNominalResistance[static_cast<int>(k) - kFirstCalibrationRow];
  resistanceCal = resistance * nominal / rcal;
  temperatureCal = Equation(resistanceCal, c);
}

void CXBTRecord::ApplyNoiseReduction(double median, CXBTProbeConfiguration& c) {
  if (IsInvalidValue(temperature)) return;
  if (std::fabs(median - temperature) < c.GetNoiseThreshold()) temperatureNoiseReduced = temperature;
}

void CXBTRecord::ApplyNoiseReductionCal(double median, CXBTProbeConfiguration& c) {
  if (IsInvalidValue(temperatureCal)) return;
  if (std::fabs(median - temperatureCal) < c.GetNoiseThreshold()) temperatureCalNoiseReduced = temperatureCal;
}

void CXBTRecord::ComputeSoundVelocityAndDensity(CXBTProbeConfiguration& c) {
  if (!IsInvalidValue(depthCustom) && !IsInvalidValue(temperatureNoiseReduced)) {
    salinity = c.GetSalinity();
    soundVelocity = ComputeSoundVelocityChenMillero(temperatureNoiseReduced, depthCustom, salinity);
    density = ComputeDensityEOS80(temperatureNoiseReduced, depthCustom, salinity);
  }
  if (!IsInvalidValue(depthCustom) && !IsInvalidValue(temperatureAveraged)) {
    salinity = c.GetSalinity();
    soundVelocityAveraged = ComputeSoundVelocityChenMillero(temperatureAveraged, depthCustom, salinity);
    densityAveraged = ComputeDensityEOS80(temperatureAveraged, depthCustom, salinity);
  }
}
