#pragma once
#include <cmath>
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/probe_drop_filters.h"
#include "probes/xbt/probe_xbt_configuration.h"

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

  void SetAcquisitionIndex(std::uint32_t n, CXBTProbeConfiguration& configuration) {
    acquisitionIndex = n;
    acquisitionTime = static_cast<double>(n) / configuration.GetSampleRate();
  }
  void SetDropIndex(std::int32_t n, CXBTProbeConfiguration& configuration);
  // What every sample of a drop goes through is defined here, to be inlined: the calls cost as much as the work.
  void ComputeTemperature(const CXBTProbeConfiguration& configuration) {
    if (IsValidSample(configuration)) temperature = Thermistor(resistance, configuration);
  }
  // Calibrated values are made only with a calibration point in range: the resistance is scaled by the
  // nominal resistance at the calibration temperature over the resistance measured there.
  void ComputeCalibratedValues(const CXBTProbeConfiguration& configuration) {
    double nominal = 0.0;
    if (!GetCalibrationNominal(configuration, &nominal) || !IsResistanceValueInRange(resistance, configuration)) return;
    resistanceCal = resistance * nominal / configuration.GetResistanceCalibrationB();
    temperatureCal = Thermistor(resistanceCal, configuration);
  }
  // Whether the configuration's calibration point B is one the table holds, and its nominal resistance.
  static bool GetCalibrationNominal(const CXBTProbeConfiguration& configuration, double* nominal);
  // A temperature that fails the median test leaves what the record holds: invalid unless an earlier pass
  // took it.
  void ApplyNoiseReduction(double median, const CXBTProbeConfiguration& configuration) {
    if (IsInvalidValue(temperature)) return;
    if (std::fabs(median - temperature) < configuration.GetNoiseThreshold()) temperatureNoiseReduced = temperature;
  }
  void ApplyNoiseReductionCal(double median, const CXBTProbeConfiguration& configuration) {
    if (IsInvalidValue(temperatureCal)) return;
    if (std::fabs(median - temperatureCal) < configuration.GetNoiseThreshold())
      temperatureCalNoiseReduced = temperatureCal;
  }
  void ComputeSoundVelocityAndDensity(const CXBTProbeConfiguration& configuration);

  bool HasDropIndex() const { return dropIndex != -1; }
  void MarkLost() { flags |= kLostSample; }
  bool IsLost() const { return (flags & kLostSample) != 0; }
  bool IsValidSample(const CXBTProbeConfiguration& configuration) const { return IsResistanceInRange(configuration); }
  bool IsResistanceInRange(const CXBTProbeConfiguration& configuration) const;
  static bool IsResistanceValueInRange(double value, const CXBTProbeConfiguration& configuration);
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
  static double Thermistor(double ohms, const CXBTProbeConfiguration& c) {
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
