/*
 * Turns linear power ratios into decibels: 0.001 against a reference of 1 gives -30.
 */
#include "probes/frequency_probe_drop_device.h"

#include <cmath>

double CFrequencyRawRecord::ToDecibels(double power, double reference) {
  // Written as a negated comparison, the reference test also refuses NaN.
  if (IsInvalidValue(power) || power < 1e-15 || !(reference > 0.0)) return InvalidValue;
  return 10.0 * std::log10(power / reference);
}
