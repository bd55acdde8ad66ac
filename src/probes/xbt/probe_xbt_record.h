#pragma once
#include <cmath>
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
#include "probes/xbt/probe_xbt_configuration.h"

// The configuration as every sample of a pass reads it: its settings (overrides, custom coefficients,
// salinity, calibration) read as they stand, without a call; the defaults of its class and model, constants
// of the configuration, taken once. Read through the configuration's virtual getters for every sample, they
// were a fifth of a drop's processing. It answers by the configuration's getter names, so that the record's
// operations take either.
class CXBTRecordSettings {
 public:
  explicit CXBTRecordSettings(CXBTProbeConfiguration& c)
      : c(&c),
        limits{c.GetDefaultMinimumResistance(), c.GetDefaultMaximumResistance()},
        thermistor{c.GetDefaultThermistorCoefficientA(), c.GetDefaultThermistorCoefficientB(),
                   c.GetDefaultThermistorCoefficientC(), c.GetDefaultThermistorCoefficientD()},
        standard{c.GetStandardCoefficientA(), c.GetStandardCoefficientB(), c.GetStandardCoefficientC()},
        igoss{c.GetIGOSSCoefficientA(), c.GetIGOSSCoefficientB(), c.GetIGOSSCoefficientC()} {}

  static constexpr double GetSampleRate() { return CXBTProbeConfiguration::GetSampleRate(); }
  double GetMinimumResistance() const { return Pick(c->limitOverride[0], limits[0]); }
  double GetMaximumResistance() const { return Pick(c->limitOverride[1], limits[1]); }
  double GetThermistorCoefficientA() const { return Pick(c->thermistorOverride[0], thermistor[0]); }
  double GetThermistorCoefficientB() const { return Pick(c->thermistorOverride[1], thermistor[1]); }
  double GetThermistorCoefficientC() const { return Pick(c->thermistorOverride[2], thermistor[2]); }
  double GetThermistorCoefficientD() const { return Pick(c->thermistorOverride[3], thermistor[3]); }
  double GetStandardCoefficientA() const { return standard[0]; }
  double GetStandardCoefficientB() const { return standard[1]; }
  double GetStandardCoefficientC() const { return standard[2]; }
  double GetIGOSSCoefficientA() const { return igoss[0]; }
  double GetIGOSSCoefficientB() const { return igoss[1]; }
  double GetIGOSSCoefficientC() const { return igoss[2]; }
  double GetFallRateCoefficientA() const { return Pick(c->custom[0], standard[0]); }
  double GetFallRateCoefficientB() const { return Pick(c->custom[1], standard[1]); }
  double GetFallRateCoefficientC() const { return Pick(c->custom[2], standard[2]); }
  double GetNoiseThreshold() const { return c->GetNoiseThreshold(); }
  double GetSalinity() const { return c->GetSalinity(); }
  double GetTemperatureCalibrationB() const { return c->GetTemperatureCalibrationB(); }
  double GetResistanceCalibrationB() const { return c->GetResistanceCalibrationB(); }

 private:
  // A setting where one is set, else the default, as the configuration's getters answer.
  static double Pick(double setting, double fallback) { return CXBTProbeConfiguration::Override(setting, fallback); }

  CXBTProbeConfiguration* c;
  double limits[2], thermistor[4], standard[3], igoss[3];
};

// One XBT sample with every value derived from it. A plain value; a double not computed holds the invalid
// value, an index not set holds -1. Beside the sample's own values it keeps two fields: the depth a stored
// profile gives it (a message holds levels, not samples 0.1 s apart: a profile opened from one would be shown
// at the depths the model's equation gives each row's place, not the ones the message stores), and whether
// the sample was lost on its way from the unit (taken for an out-of-range sample, a lost one would break the
// launch check's run and be given its neighbours' mean as a temperature nobody measured).
class CXBTRecord {
 public:
  CXBTRecord() { Reset(); }
  explicit CXBTRecord(double resistance) : CXBTRecord() { this->resistance = resistance; }

  void Reset() {
    acquisitionIndex = kNoAcquisitionIndex;
    dropIndex = -1;
    acquisitionTime = dropTime = InvalidValue;
    depth = depthIGOSS = depthCustom = storedDepth = InvalidValue;
    resistance = resistanceCal = temperature = temperatureNoiseReduced = temperatureAveraged = InvalidValue;
    temperatureCal = temperatureCalNoiseReduced = temperatureCalAveraged = InvalidValue;
    soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
    flags = 0;
  }
  // Back to the form before the launch: acquisition values, resistances, temperatures (noise-reduced ones
  // included) and a stored depth stay.
  void ClearDropValues();
  // The depth a stored profile gives this record (metres): the drop shows it, whatever fall rate made it,
  // until the record is processed anew or launched elsewhere.
  void SetStoredDepth(double metres) { storedDepth = metres; }
  void ForgetStoredDepth() { storedDepth = InvalidValue; }

  void SetResistance(double v) { resistance = v; }
  void SetResistanceCal(double v) { resistanceCal = v; }
  void SetTemperature(double v) {
    resistance = InvalidValue;
    temperature = v;
  }
  void SetTemperatureCal(double v) {
    resistanceCal = InvalidValue;
    temperatureCal = v;
  }
  void SetTemperatureAveraged(const CAveragingBasic& filter) { temperatureAveraged = filter.GetValue(); }
  void SetTemperatureCalAveraged(const CAveragingBasic& filter) { temperatureCalAveraged = filter.GetValue(); }

  // The operations every sample goes through take the configuration or the settings a pass reads of it
  // (CXBTRecordSettings), and are defined here, to be inlined: the calls cost as much as the work.
  template <class Configuration>
  void SetAcquisitionIndex(std::uint32_t n, Configuration& configuration) {
    acquisitionIndex = n;
    acquisitionTime = static_cast<double>(n) / configuration.GetSampleRate();
  }
  template <class Configuration>
  void SetDropIndex(std::int32_t n, Configuration& c) {
    dropIndex = n;
    dropTime = static_cast<double>(n) / c.GetSampleRate();
    const double t = dropTime;
    depth = Depth(c.GetStandardCoefficientA(), c.GetStandardCoefficientB(), c.GetStandardCoefficientC(), t);
    depthIGOSS = Depth(c.GetIGOSSCoefficientA(), c.GetIGOSSCoefficientB(), c.GetIGOSSCoefficientC(), t);
    depthCustom = Depth(c.GetFallRateCoefficientA(), c.GetFallRateCoefficientB(), c.GetFallRateCoefficientC(), t);
    if (!IsInvalidValue(storedDepth)) depth = depthCustom = storedDepth;
  }
  template <class Configuration>
  void ComputeTemperature(const Configuration& configuration) {
    if (IsValidSample(configuration)) temperature = Thermistor(resistance, configuration);
  }
  // Calibrated values are made only with a calibration point in range: the resistance is scaled by the
  // nominal resistance at the calibration temperature over the resistance measured there.
  template <class Configuration>
  void ComputeCalibratedValues(const Configuration& configuration) {
    double nominal = 0.0;
    if (!GetCalibrationNominal(configuration, &nominal) || !IsResistanceValueInRange(resistance, configuration)) return;
    resistanceCal = resistance * nominal / configuration.GetResistanceCalibrationB();
    temperatureCal = Thermistor(resistanceCal, configuration);
  }
  // Whether the configuration's calibration point B is one the table holds, and its nominal resistance.
  template <class Configuration>
  static bool GetCalibrationNominal(const Configuration& c, double* nominal) {
    const double tcal = c.GetTemperatureCalibrationB();
    if (!IsResistanceValueInRange(c.GetResistanceCalibrationB(), c) || ::IsInvalidValue(tcal)) return false;
    const double k = std::floor(tcal * 100.0 + 0.5);
    if (!(k >= kFirstCalibrationRow && k <= kFirstCalibrationRow + 10)) return false;
    *nominal = kNominalResistance[static_cast<int>(k) - kFirstCalibrationRow];
    return true;
  }
  // A temperature that fails the median test leaves what the record holds: invalid unless an earlier pass
  // took it.
  template <class Configuration>
  void ApplyNoiseReduction(double median, const Configuration& configuration) {
    if (IsInvalidValue(temperature)) return;
    if (std::fabs(median - temperature) < configuration.GetNoiseThreshold()) temperatureNoiseReduced = temperature;
  }
  template <class Configuration>
  void ApplyNoiseReductionCal(double median, const Configuration& configuration) {
    if (IsInvalidValue(temperatureCal)) return;
    if (std::fabs(median - temperatureCal) < configuration.GetNoiseThreshold())
      temperatureCalNoiseReduced = temperatureCal;
  }
  template <class Configuration>
  void ComputeSoundVelocityAndDensity(const Configuration& c) {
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

  bool HasDropIndex() const { return dropIndex != -1; }
  void MarkLost() { flags |= kLostSample; }
  bool IsLost() const { return (flags & kLostSample) != 0; }
  template <class Configuration>
  bool IsValidSample(const Configuration& configuration) const {
    return IsResistanceInRange(configuration);
  }
  template <class Configuration>
  bool IsResistanceInRange(const Configuration& configuration) const {
    return !IsInvalidValue(resistance) && IsResistanceValueInRange(resistance, configuration);
  }
  template <class Configuration>
  static bool IsResistanceValueInRange(double value, const Configuration& c) {
    return !::IsInvalidValue(value) && c.GetMinimumResistance() <= value && value <= c.GetMaximumResistance();
  }
  bool IsAtTerminalDepth(CXBTProbeConfiguration& configuration) const {
    return !IsInvalidValue(depth) && configuration.GetTerminalDepth() <= depth;
  }
  bool IsAcquisitionTimeBefore(double time) const { return GetAcquisitionTime() < time; }
  static bool IsInvalidValue(double value) { return IsInvalidOrAlternate(value); }

  // The temperature by the thermistor equation of the default coefficients.
  static double ThermistorTemperature(double ohms);
  // The temperature by the thermistor equation of the coefficients given.
  static double ThermistorEquation(double ohms, double a, double b, double c, double d) {
    const double l = std::log(ohms);
    return 1.0 / (a + b * l + c * l * l + d * l * l * l) - 273.15;
  }

  std::uint32_t GetAcquisitionIndex() const { return acquisitionIndex; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetDepthIGOSS() const { return depthIGOSS; }
  double GetDepthCustom() const { return depthCustom; }
  double GetResistance() const { return resistance; }
  double GetResistanceCal() const { return resistanceCal; }
  double GetTemperature() const { return temperature; }
  double GetTemperatureNoiseReduced() const { return temperatureNoiseReduced; }
  double GetTemperatureAveraged() const { return temperatureAveraged; }
  double GetTemperatureCal() const { return temperatureCal; }
  double GetTemperatureCalNoiseReduced() const { return temperatureCalNoiseReduced; }
  double GetTemperatureCalAveraged() const { return temperatureCalAveraged; }
  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetSalinity() const { return salinity; }
  double GetSalinityAveraged() const { return salinity; }
  double GetDensity() const { return density; }
  double GetDensityAveraged() const { return densityAveraged; }

  bool operator==(const CXBTRecord&) const = default;

 private:
  static constexpr std::uint32_t kNoAcquisitionIndex = 0xFFFFFFFFu;
  // Nominal thermistor resistance at calibration temperatures 14.95 to 15.05 °C, by hundredths.
  static constexpr int kFirstCalibrationRow = 1495;
  static constexpr double kNominalResistance[] = {7873.46797,  7869.802672, 7866.139302, 7862.477861,
                                                  7858.818346, 7855.160757, 7851.505093, 7847.851352,
                                                  7844.199533, 7840.549636, 7836.901659};
  static double Depth(double a, double b, double c, double t) { return a + b * t + c * t * t; }
  template <class Configuration>
  static double Thermistor(double ohms, const Configuration& c) {
    return ThermistorEquation(ohms, c.GetThermistorCoefficientA(), c.GetThermistorCoefficientB(),
                              c.GetThermistorCoefficientC(), c.GetThermistorCoefficientD());
  }
  // The sample was lost on its way from the unit: the record holds its place in time and measured nothing.
  static constexpr std::uint64_t kLostSample = 1;

  std::uint32_t acquisitionIndex;
  std::int32_t dropIndex;
  double acquisitionTime;
  double dropTime;
  double depth;
  double depthIGOSS;
  double depthCustom;
  double resistance;
  double resistanceCal;
  double temperature;
  double temperatureNoiseReduced;
  double temperatureAveraged;
  double temperatureCal;
  double temperatureCalNoiseReduced;
  double temperatureCalAveraged;
  double soundVelocity;
  double soundVelocityAveraged;
  double salinity;
  double density;
  double densityAveraged;
  // The two fields beyond the sample's own (see the class).
  double storedDepth;
  std::uint64_t flags;
};
// A stored drop holds one record a sample, so this size is most of a long drop's memory; and no padding
// bytes, so that records compared byte for byte (the processing benchmark against its bare program) compare
// values.
static_assert(sizeof(CXBTRecord) == 168, "CXBTRecord holds two indices, 19 doubles and its flags, unpadded");
