/*
 * Turns a 32-bit XCTD frame into counts and then into temperature, conductivity, drop time, depth,
 * salinity, sound velocity and density. A frame's record is converted and given its drop frame;
 * that sets the depth on which the noise thresholds and the derived values depend, so filtering,
 * averaging and ComputeDerived come later. A record of stored values enters through SetFromValues
 * instead and skips the conversion. Coefficients and frame rate come from the configuration passed
 * in, to which the record keeps no link.
 */
#include "probes/xctd/probe_xctdtsk_record.h"

#include <cmath>

#include "probes/probe_drop_filters.h"
#include "probes/seawater.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"

namespace {
double Cubic(double a, double b, double c, double d, double x) { return a + b * x + c * x * x + d * x * x * x; }
bool Missing(double v) { return CXCTDTSKRecord::IsMissing(v); }

// The thermistor circuit: count to circuit value, circuit value to temperature.
constexpr double kCountScale = 0.000976563;  // kept with these digits, not exactly 1/1024
constexpr double kCircuitOffset = 1.97534;
constexpr double kCircuitNumerator = 55.5913;
constexpr double kCircuitSubtrahend = 6.129;
constexpr double kR0 = 16.329;
constexpr double kK1 = 1.74817;
constexpr double kT0 = 273.15;
constexpr double kBeta = 3813.65;
constexpr double kConductivityScale = 15.0 / 1024.0;
constexpr double kStandardSeawaterConductivity = 42.896;  // mS/cm at S = 35, 15 °C, 0 dbar

// PSS-78. c0 and c2 are kept to fewer digits than the standard's.
constexpr double kA[6] = {0.0080, -0.1692, 25.3851, 14.0941, -7.0261, 2.7081};
// These six add up to 0 and kA to 35, so a conductivity ratio of 1 gives salinity 35 whatever the
// temperature.
constexpr double kB[6] = {0.0005, -0.0056, -0.0066, -0.0375, 0.0636, -0.0144};
constexpr double kC[5] = {0.67661, 0.0200564, 0.000110426, -6.9698e-7, 1.0031e-9};
constexpr double kD[4] = {3.426e-2, 4.464e-4, 4.215e-1, -3.107e-3};
constexpr double kE[3] = {2.07e-4, -6.37e-8, 3.989e-12};  // for pressure in bar
constexpr double kK = 0.0162;
}  // namespace

// Conductivity sits in bits 18 to 29 and temperature in bits 6 to 17: frame 0x20010000 gives
// counts 2048 and 1024.
std::int32_t ConductivityCountOf(std::uint32_t frame) { return static_cast<std::int32_t>((frame >> 18) & 0xFFFu); }
std::int32_t TemperatureCountOf(std::uint32_t frame) { return static_cast<std::int32_t>((frame >> 6) & 0xFFFu); }

double FramesToSeconds(std::int64_t frames, const CXCTDTSKProbeConfiguration& c) {
  return static_cast<double>(frames) / c.GetFrameRate();
}

double DepthFromTime(double t, const CXCTDTSKProbeConfiguration& c) {
  return Cubic(c.GetDepthCoefficient(0), c.GetDepthCoefficient(1), c.GetDepthCoefficient(2), c.GetDepthCoefficient(3),
               t);
}

// The polynomial takes the scaled count, not the count itself: 2048 becomes x = 30, and 4095 about
// 59.985.
double ConductivityFromCount(std::int32_t count, const CXCTDTSKProbeConfiguration& c) {
  const double x = count * kConductivityScale;
  return Cubic(c.GetConductivityCoefficient(0), c.GetConductivityCoefficient(1), c.GetConductivityCoefficient(2),
               c.GetConductivityCoefficient(3), x);
}

// Solves a quadratic in kelvin for the temperature that fits the circuit value r. Since a is
// positive and c negative, the roots differ in sign and the plus sign picks the positive one. Over
// counts 0 to 4095, r falls from about 22.0 to 3.2, so the logarithm is defined. Count 512 gives r
// of about 16.329, which equals kR0, so l is about 0 and the result about 0 °C.
double ThermistorTemperatureOfCount(std::int32_t count) {
  const double r = kCircuitNumerator / (count * kCountScale + kCircuitOffset) - kCircuitSubtrahend;
  const double l = std::log(r / kR0);
  const double a = kK1 / kT0;
  const double c = kK1 * kT0 - kBeta;
  const double b = l - 2.0 * kK1 + kBeta / kT0;
  const double tk = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  return tk - 273.15;
}

double TemperatureFromCount(std::int32_t count, const CXCTDTSKProbeConfiguration& c) {
  return Cubic(c.GetTemperatureCoefficient(0), c.GetTemperatureCoefficient(1), c.GetTemperatureCoefficient(2),
               c.GetTemperatureCoefficient(3), ThermistorTemperatureOfCount(count));
}

// At 15 °C, 42.896 mS/cm and depth 0, rp is 1 and rt about 1, so the sum of kA gives 35. The
// series runs in powers of the ratio's square root, hence the clamp: a negative ratio would make
// the result NaN.
double ComputeSalinityPSS78(double t, double conductivity, double depth) {
  const double p = 0.1 * depth;
  const double r = conductivity / kStandardSeawaterConductivity;
  const double rp = 1.0 + p * (kE[0] + kE[1] * p + kE[2] * p * p) /
                              (1.0 + kD[0] * t + kD[1] * t * t + (kD[2] + kD[3] * t) * r);
  const double rt = kC[0] + kC[1] * t + kC[2] * t * t + kC[3] * t * t * t + kC[4] * t * t * t * t;
  double ratio = r / (rp * rt);
  if (ratio < 0.0) ratio = 0.0;
  const double root = std::sqrt(ratio);
  double sa = 0.0, sb = 0.0, power = 1.0;
  for (int i = 0; i < 6; ++i) {
    sa += kA[i] * power;
    sb += kB[i] * power;
    power *= root;
  }
  return sa + (t - 15.0) / (1.0 + kK * (t - 15.0)) * sb;
}

void CXCTDTSKRecord::Reset() {
  interval = InvalidValue;
  frameIndex = dropFrame = -1;
  rawFrame = kNoFrame;
  conductivityCount = temperatureCount = -1;
  acquisitionTime = dropTime = depth = InvalidValue;
  temperature = temperatureNoiseReduced = temperatureAveraged = InvalidValue;
  conductivity = conductivityNoiseReduced = conductivityAveraged = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = salinityAveraged = density = densityAveraged = InvalidValue;
}

// Salinity, sound velocity and density must go because Derive fills only missing fields; old ones
// would outlive a changed depth. The interval and frame index stay, so the record keeps its place
// in time.
void CXCTDTSKRecord::ResetDerived() {
  dropFrame = -1;
  dropTime = depth = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = salinityAveraged = density = densityAveraged = InvalidValue;
}

// At 25 frames a second, 50 records take 2 s; with a fixed interval of 0.1 s they take 5 s.
double CXCTDTSKRecord::Seconds(std::int64_t records, const CXCTDTSKProbeConfiguration& c) const {
  return IsInvalidValue(interval) ? FramesToSeconds(records, c) : static_cast<double>(records) * interval;
}

void CXCTDTSKRecord::SetFrameIndex(std::int32_t index, const CXCTDTSKProbeConfiguration& c) {
  frameIndex = index;
  acquisitionTime = Seconds(index, c);
}

// A lost frame (0) or no frame leaves counts and values as they are, which on a fresh record means
// missing.
void CXCTDTSKRecord::ConvertRawFrame(const CXCTDTSKProbeConfiguration& c) {
  if (rawFrame == 0 || rawFrame == kNoFrame) return;
  conductivityCount = ConductivityCountOf(rawFrame);
  temperatureCount = TemperatureCountOf(rawFrame);
  conductivity = ConductivityFromCount(conductivityCount, c);
  temperature = TemperatureFromCount(temperatureCount, c);
}

// With -1 the drop time and depth are not touched, so a record used before needs ResetDerived
// first.
void CXCTDTSKRecord::SetDropFrame(std::int32_t n, const CXCTDTSKProbeConfiguration& c) {
  dropFrame = n;
  if (n == -1) return;
  dropTime = Seconds(n, c);
  depth = DepthFromTime(dropTime, c);
}

void CXCTDTSKRecord::SetFromValues(std::int32_t index, std::uint32_t frame, double depthValue, double temperatureValue,
                                   double conductivityValue, double salinityValue, double soundVelocityValue,
                                   double densityValue, const CXCTDTSKProbeConfiguration& c, double pointInterval) {
  Reset();
  // Must be set before Seconds is called below, which reads it; an interval of zero or less counts
  // as none.
  interval = !IsInvalidValue(pointInterval) && pointInterval > 0.0 ? pointInterval : InvalidValue;
  frameIndex = dropFrame = index;
  rawFrame = frame;
  acquisitionTime = dropTime = Seconds(index, c);
  if (!IsInvalidValue(interval) && (IsInvalidValue(depthValue) || depthValue < 0.0))
    depthValue = DepthFromTime(dropTime, c);
  conductivityCount = ConductivityCountOf(frame);
  temperatureCount = TemperatureCountOf(frame);
  // Both limits are inclusive. A NaN fails the comparisons and so leaves the field missing.
  auto take = [](double value, double low, double high, double& field) {
    if (!IsInvalidValue(value) && value >= low && value <= high) field = value;
  };
  take(depthValue, 0.0, 100000.0, depth);
  take(temperatureValue, -5.0, 100.0, temperature);
  take(conductivityValue, 0.0, 200.0, conductivity);
  take(salinityValue, 0.0, 120.0, salinity);
  take(soundVelocityValue, 0.0, 3200.0, soundVelocity);
  take(densityValue, 1.0, 2000.0, density);
}

// Each band includes its lower edge of the next: 10 m still allows 3.0 °C, 10.1 m only 0.5.
double CXCTDTSKRecord::TemperatureThreshold(double d) {
  if (Missing(d) || d <= 10.0) return 3.0;
  if (d <= 50.0) return 0.5;
  return 0.2;
}

double CXCTDTSKRecord::ConductivityThreshold(double d) {
  if (Missing(d) || d <= 10.0) return 5.0;
  if (d <= 20.0) return 2.0;
  if (d <= 50.0) return 1.0;
  return 0.2;
}

// Keeps the reading itself, not the median, when it lies strictly within the threshold. At 30 m
// with a median of 12.0, a reading of 12.4 passes and 12.5 does not.
void CXCTDTSKRecord::ApplyTemperatureNoiseFilter(const CStatistics& s) {
  const double m = s.GetMedian();
  if (!Missing(temperature) && !Missing(m) && std::fabs(m - temperature) < TemperatureThreshold(depth))
    temperatureNoiseReduced = temperature;
}

void CXCTDTSKRecord::ApplyConductivityNoiseFilter(const CStatistics& s) {
  const double m = s.GetMedian();
  if (!Missing(conductivity) && !Missing(m) && std::fabs(m - conductivity) < ConductivityThreshold(depth))
    conductivityNoiseReduced = conductivity;
}

void CXCTDTSKRecord::SetAveragedTemperature(const CStatistics& s) { temperatureAveraged = s.GetMean(); }
void CXCTDTSKRecord::SetAveragedConductivity(const CStatistics& s) { conductivityAveraged = s.GetMean(); }

namespace {
// Fills only what is missing, so stored salinity, sound velocity or density is kept, and a stored
// salinity feeds the other two. The formula can give a slightly negative salinity, about -0.002 at
// 0 °C and zero conductivity; that stays in the field, but nothing further is derived from it.
void Derive(double depth, double t, double c, double& salinity, double& soundVelocity, double& density) {
  if (Missing(depth) || Missing(t) || Missing(c)) return;
  if (Missing(salinity)) salinity = ComputeSalinityPSS78(t, c, depth);
  if (Missing(salinity) || salinity < 0.0) return;
  if (Missing(soundVelocity)) soundVelocity = ComputeSoundVelocityChenMillero(t, depth, salinity);
  if (Missing(density)) density = ComputeDensityEOS80(t, depth, salinity);
}
}  // namespace

// The two sets are independent: a record without averages yet still gets its noise-reduced
// results, and a later call fills the rest.
void CXCTDTSKRecord::ComputeDerived() {
  Derive(depth, temperatureNoiseReduced, conductivityNoiseReduced, salinity, soundVelocity, density);
  Derive(depth, temperatureAveraged, conductivityAveraged, salinityAveraged, soundVelocityAveraged, densityAveraged);
}

bool CXCTDTSKRecord::IsAtTerminalDepth(CXCTDTSKProbeConfiguration& c) const {
  return !Missing(depth) && c.GetTerminalDepth() <= depth;
}

bool CXCTDTSKRecord::IsAboveLaunchConductivity(const CXCTDTSKProbeConfiguration& c) const {
  return c.GetMinimumConductivity() <= conductivity;
}
