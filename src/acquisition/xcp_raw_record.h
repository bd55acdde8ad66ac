#pragma once
#include <array>
#include <cstdint>

// One XCP sample as the unit delivers it: the sample index and ten channel values (IEEE singles widened to
// double), in the unit's order: T, E and H channel powers, T, E and H frequencies (the H frequency is the
// probe's rotation), E and H deviations, quadrature and real parts of the E-to-H correlation. The processing
// keeps one smoothed record of the same type (Smooth), which also carries the phase angle and correction
// power derived from the smoothed correlation.
class CXCPRawRecord {
 public:
  static constexpr int kValues = 10;
  enum Value {
    kChannelPowerTemperature,
    kChannelPowerEField,
    kChannelPowerHField,
    kFrequencyTemperature,
    kFrequencyEField,
    kFrequencyHField,
    kDeviationEField,
    kDeviationHField,
    kQuadratureComponentEtoH,
    kRealComponentEtoH,
  };

  // The empty record: index -1, every value 0.
  CXCPRawRecord() = default;
  CXCPRawRecord(std::int32_t sampleIndex, const std::array<double, kValues>& values)
      : sampleIndex_(sampleIndex), values_(values) {}
  // A sample that never arrived: index -1, every value invalid (no channel reads as a measured 0).
  static CXCPRawRecord Missing();

  std::int32_t GetSampleIndex() const { return sampleIndex_; }
  double GetValue(int k) const { return values_[static_cast<std::size_t>(k)]; }
  const std::array<double, kValues>& GetValues() const { return values_; }

  void SetSampleIndex(std::int32_t index) { sampleIndex_ = index; }
  void SetValue(int k, double v) { values_[static_cast<std::size_t>(k)] = v; }
  void SetChannelPowerTemperature(double v) { SetValue(kChannelPowerTemperature, v); }
  void SetChannelPowerEField(double v) { SetValue(kChannelPowerEField, v); }
  void SetChannelPowerHField(double v) { SetValue(kChannelPowerHField, v); }
  void SetFrequencyTemperature(double v) { SetValue(kFrequencyTemperature, v); }
  void SetFrequencyEField(double v) { SetValue(kFrequencyEField, v); }
  void SetFrequencyHField(double v) { SetValue(kFrequencyHField, v); }
  void SetDeviationEField(double v) { SetValue(kDeviationEField, v); }
  void SetDeviationHField(double v) { SetValue(kDeviationHField, v); }
  void SetQuadratureComponentEtoH(double v) { SetValue(kQuadratureComponentEtoH, v); }
  void SetRealComponentEtoH(double v) { SetValue(kRealComponentEtoH, v); }

  double GetChannelPowerTemperature() const { return GetValue(kChannelPowerTemperature); }
  double GetChannelPowerEField() const { return GetValue(kChannelPowerEField); }
  double GetChannelPowerHField() const { return GetValue(kChannelPowerHField); }
  double GetFrequencyTemperature() const { return GetValue(kFrequencyTemperature); }
  double GetFrequencyEField() const { return GetValue(kFrequencyEField); }
  double GetFrequencyHField() const { return GetValue(kFrequencyHField); }
  double GetDeviationEField() const { return GetValue(kDeviationEField); }
  double GetDeviationHField() const { return GetValue(kDeviationHField); }
  double GetMeasurementPowerEField() const { return GetDeviationEField(); }
  double GetMeasurementPowerHField() const { return GetDeviationHField(); }
  double GetQuadratureComponentEtoH() const { return GetValue(kQuadratureComponentEtoH); }
  double GetRealComponentEtoH() const { return GetValue(kRealComponentEtoH); }
  double GetPhaseAngle() const { return phaseAngle_; }
  double GetCorrectionPower() const { return correctionPower_; }

  double GetChannelPowerTemperatureDb() const { return PowerToDecibels(GetChannelPowerTemperature()); }
  double GetChannelPowerEFieldDb() const { return PowerToDecibels(GetChannelPowerEField()); }
  double GetChannelPowerHFieldDb() const { return PowerToDecibels(GetChannelPowerHField()); }
  // 10 log10(p); the invalid value for the invalid value or a power below 1e-15.
  static double PowerToDecibels(double power);

  // Updates this smoothed record from a new raw record with weight 0.1 / timeConstant; a channel whose
  // smoothed power is not above threshold contributes no frequency (nor deviation, nor correlation).
  void Smooth(const CXCPRawRecord& record, double threshold, double timeConstant);
  template <class Configuration>
  void Smooth(const CXCPRawRecord& record, const Configuration& configuration) {
    Smooth(record, configuration.GetMinimumSignalPower(), configuration.GetSmoothingTimeConstant());
  }
  // The field channels (frequencies, deviations, correlation) start again at the sample's own values, the
  // channels whose smoothed power is at or below the threshold staying at 0; the powers and the temperature
  // channel go on as smoothed.
  void StartFieldChannelsAt(const CXCPRawRecord& record, double threshold);

  // Signal tests against a threshold (strict: a power equal to it is no signal) and the rotation test
  // (equality passes).
  bool HasTemperatureSignal(double threshold) const { return threshold < GetChannelPowerTemperature(); }
  bool HasEFieldSignal(double threshold) const { return threshold < GetChannelPowerEField(); }
  bool HasHFieldSignal(double threshold) const { return threshold < GetChannelPowerHField(); }
  bool HasFieldSignals(double threshold) const { return HasEFieldSignal(threshold) && HasHFieldSignal(threshold); }
  bool HasMinimumRotation(double minimum) const { return minimum <= GetFrequencyHField(); }
  // The same tests against a configuration's minimum signal power and minimum probe rotation.
  template <class Configuration>
  bool HasTemperatureSignal(const Configuration& c) const { return HasTemperatureSignal(c.GetMinimumSignalPower()); }
  template <class Configuration>
  bool HasEFieldSignal(const Configuration& c) const { return HasEFieldSignal(c.GetMinimumSignalPower()); }
  template <class Configuration>
  bool HasHFieldSignal(const Configuration& c) const { return HasHFieldSignal(c.GetMinimumSignalPower()); }
  template <class Configuration>
  bool HasFieldSignals(const Configuration& c) const { return HasFieldSignals(c.GetMinimumSignalPower()); }
  template <class Configuration>
  bool HasMinimumRotation(const Configuration& c) const { return HasMinimumRotation(c.GetMinimumProbeRotation()); }

 private:
  // From the smoothed E-to-H components and the field deviations.
  void UpdatePhaseAndCorrectionPower();

  std::int32_t sampleIndex_ = -1;
  std::array<double, kValues> values_{};
  double phaseAngle_ = 0.0;
  double correctionPower_ = 0.0;
};
