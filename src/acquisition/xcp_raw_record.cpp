/*
 * Keeps the smoothed XCP record up to date and derives decibels, phase angle and correction power.
 * Smooth filters each new raw record into this one, while StartFieldChannelsAt replaces the field
 * values outright; both take the root of the incoming deviations. When both field channels have
 * signal, both finish in UpdatePhaseAndCorrectionPower, which reads the values just stored and so
 * must run last.
 */
#include "acquisition/xcp_raw_record.h"

#include <cmath>

#include "foundation/invalid_value.h"

CXCPRawRecord CXCPRawRecord::Missing() {
  CXCPRawRecord record;
  record.values_.fill(InvalidValue);
  record.phaseAngle_ = record.correctionPower_ = InvalidValue;
  return record;
}

double CXCPRawRecord::PowerToDecibels(double power) {
  // The negated comparison also turns a NaN into the invalid value; the smallest power let
  // through, 1e-15, gives -150 dB.
  if (IsInvalidValue(power) || !(power >= 1e-15)) return InvalidValue;
  return 10.0 * std::log10(power);
}

void CXCPRawRecord::UpdatePhaseAndCorrectionPower() {
  const auto& s = values_;
  const double re = s[kRealComponentEtoH];
  const double im = s[kQuadratureComponentEtoH];
  // With both parts next to zero the angle would be noise, so it is set to 0.
  phaseAngle_ = std::fabs(re) + std::fabs(im) > 1e-15 ? std::atan2(im, re) : 0.0;
  const double product = s[kDeviationEField] * s[kDeviationHField];
  const double x = product * product;
  // Squared correlation over the squared product of the deviations: re 3, im 4 and deviations 1
  // and 5 give 25 / 25 = 1. A zero product gives 0 instead of a division by zero.
  correctionPower_ = x > 0.0 ? (re * re + im * im) / x : 0.0;
}

void CXCPRawRecord::StartFieldChannelsAt(const CXCPRawRecord& n, double threshold) {
  auto& s = values_;
  const bool e = threshold < s[kChannelPowerEField];
  const bool h = threshold < s[kChannelPowerHField];
  if (e) {
    s[kFrequencyEField] = n.GetFrequencyEField();
    s[kDeviationEField] = std::sqrt(n.GetDeviationEField());
  }
  if (h) {
    s[kFrequencyHField] = n.GetFrequencyHField();
    s[kDeviationHField] = std::sqrt(n.GetDeviationHField());
  }
  // The correlation needs both fields; with one missing, it and the derived values stay as they
  // were.
  if (!e || !h) return;
  s[kQuadratureComponentEtoH] = n.GetQuadratureComponentEtoH();
  s[kRealComponentEtoH] = n.GetRealComponentEtoH();
  UpdatePhaseAndCorrectionPower();
}

void CXCPRawRecord::Smooth(const CXCPRawRecord& n, double threshold, double timeConstant) {
  // A time constant of 2 gives a = 0.05, so an old 10 and a new 20 become 10.5. The constant must
  // not be 0, and below 0.1 the weight exceeds 1.
  const double a = 0.1 / timeConstant;
  const auto filter = [a](double& s, double v) { s = (1.0 - a) * s + a * v; };
  auto& s = values_;

  filter(s[kChannelPowerTemperature], n.GetChannelPowerTemperature());
  // The power is filtered first because the test uses its new smoothed value, not the raw
  // sample's.
  if (threshold < s[kChannelPowerTemperature]) {
    filter(s[kFrequencyTemperature], n.GetFrequencyTemperature());
  } else {
    s[kFrequencyTemperature] = 0.0;
  }

  bool fieldFailed = false;
  filter(s[kChannelPowerEField], n.GetChannelPowerEField());
  if (threshold < s[kChannelPowerEField]) {
    filter(s[kFrequencyEField], n.GetFrequencyEField());
    filter(s[kDeviationEField], std::sqrt(n.GetDeviationEField()));
  } else {
    // Dropped to 0 at once, not faded out; when the signal returns, the filter climbs from 0
    // again.
    s[kFrequencyEField] = s[kDeviationEField] = 0.0;
    fieldFailed = true;
  }
  filter(s[kChannelPowerHField], n.GetChannelPowerHField());
  if (threshold < s[kChannelPowerHField]) {
    filter(s[kFrequencyHField], n.GetFrequencyHField());
    filter(s[kDeviationHField], std::sqrt(n.GetDeviationHField()));
  } else {
    s[kFrequencyHField] = s[kDeviationHField] = 0.0;
    fieldFailed = true;
  }
  // One failed field is enough to clear the correlation and what is derived from it.
  if (fieldFailed) {
    s[kQuadratureComponentEtoH] = s[kRealComponentEtoH] = 0.0;
    phaseAngle_ = correctionPower_ = 0.0;
    return;
  }
  filter(s[kQuadratureComponentEtoH], n.GetQuadratureComponentEtoH());
  filter(s[kRealComponentEtoH], n.GetRealComponentEtoH());
  UpdatePhaseAndCorrectionPower();
}
