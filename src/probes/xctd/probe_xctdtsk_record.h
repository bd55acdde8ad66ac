#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"

class CStatistics;
class CXCTDTSKProbeConfiguration;

// Conversions of an XCTD frame into engineering values. Each polynomial takes its coefficients A-D (A the
// constant term) from the configuration's effective coefficients.
std::int32_t ConductivityCountOf(std::uint32_t frame);
std::int32_t TemperatureCountOf(std::uint32_t frame);
double FramesToSeconds(std::int64_t frames, const CXCTDTSKProbeConfiguration& configuration);
double DepthFromTime(double seconds, const CXCTDTSKProbeConfiguration& configuration);
double ConductivityFromCount(std::int32_t count, const CXCTDTSKProbeConfiguration& configuration);
// The thermistor circuit's temperature of a count before the calibration polynomial.
double ThermistorTemperatureOfCount(std::int32_t count);
double TemperatureFromCount(std::int32_t count, const CXCTDTSKProbeConfiguration& configuration);
// Practical salinity (PSS-78) of temperature in °C, conductivity in mS/cm and depth in metres taken as
// decibars; no low-salinity extension and no clipping to the range of validity.
double ComputeSalinityPSS78(double temperature, double conductivity, double depth);
inline double GetInvalidValue() { return InvalidValue; }

// One processed XCTD frame. A plain value; a double not computed holds the invalid value, an index not set -1.
class CXCTDTSKRecord {
 public:
  static constexpr std::uint32_t kNoFrame = 0xFFFFFFFFu;

  CXCTDTSKRecord() { Reset(); }
  explicit CXCTDTSKRecord(std::uint32_t frame) : CXCTDTSKRecord() { rawFrame = frame; }

  void Reset();
  // Before the record runs through the processing again: drop values and derived values go.
  void ResetDerived();
  void SetFrameIndex(std::int32_t index, const CXCTDTSKProbeConfiguration& configuration);
  void ConvertRawFrame(const CXCTDTSKProbeConfiguration& configuration);
  void SetDropFrame(std::int32_t n, const CXCTDTSKProbeConfiguration& configuration);
  // A record of stored engineering values; values outside their ranges stay missing. Records lie a frame
  // apart, or `pointInterval` seconds where the file fixes that (kept when the record is processed again): a
  // SEAS 2000 message's points lie 0.1 s apart, and read as frames its times would be 2.5 times too short.
  // Such a file holds its points by time, so a depth it does not hold comes from the depth equation at that
  // time: left missing, the profile would have no depth at all although the file fixes every one.
  void SetFromValues(std::int32_t index, std::uint32_t frame, double depth, double temperature, double conductivity,
                     double salinity, double soundVelocity, double density,
                     const CXCTDTSKProbeConfiguration& configuration, double pointInterval = InvalidValue);
  void ApplyTemperatureNoiseFilter(const CStatistics& statistics);
  void ApplyConductivityNoiseFilter(const CStatistics& statistics);
  void SetAveragedTemperature(const CStatistics& statistics);
  void SetAveragedConductivity(const CStatistics& statistics);
  void ComputeDerived();

  static bool IsMissing(double value) { return IsInvalidOrAlternate(value); }
  bool HasDepth() const { return !IsMissing(depth); }
  bool IsAtTerminalDepth(CXCTDTSKProbeConfiguration& configuration) const;
  bool IsDeeperThan(double x) const { return !IsMissing(depth) && depth >= x; }
  bool IsAboveLaunchConductivity(const CXCTDTSKProbeConfiguration& configuration) const;
  bool IsAcquiredBefore(double t) const { return acquisitionTime < t; }

  // The noise filter's threshold for a depth (missing depth: the first band).
  static double TemperatureThreshold(double depth);
  static double ConductivityThreshold(double depth);

  std::int32_t GetFrameIndex() const { return frameIndex; }
  std::int32_t GetDropFrame() const { return dropFrame; }
  std::uint32_t GetRawFrame() const { return rawFrame; }
  std::int32_t GetConductivityCount() const { return conductivityCount; }
  std::int32_t GetTemperatureCount() const { return temperatureCount; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetTemperature() const { return temperature; }
  double GetTemperatureNoiseReduced() const { return temperatureNoiseReduced; }
  double GetTemperatureAveraged() const { return temperatureAveraged; }
  double GetConductivity() const { return conductivity; }
  double GetConductivityNoiseReduced() const { return conductivityNoiseReduced; }
  double GetConductivityAveraged() const { return conductivityAveraged; }
  double GetSoundVelocity() const { return soundVelocity; }
  double GetSoundVelocityAveraged() const { return soundVelocityAveraged; }
  double GetSalinity() const { return salinity; }
  double GetSalinityAveraged() const { return salinityAveraged; }
  double GetDensity() const { return density; }
  double GetDensityAveraged() const { return densityAveraged; }

  bool operator==(const CXCTDTSKRecord&) const = default;

 private:
  // The seconds `records` records take: frames, unless the record's file fixed its interval.
  double Seconds(std::int64_t records, const CXCTDTSKProbeConfiguration& configuration) const;

  // Without it a SEAS 2000 message's points (0.1 s apart) processed anew get times 2.5 times too short.
  double interval = InvalidValue;
  std::int32_t frameIndex;
  std::int32_t dropFrame;
  std::uint32_t rawFrame;
  std::int32_t conductivityCount;
  std::int32_t temperatureCount;
  double acquisitionTime;
  double dropTime;
  double depth;
  double temperature;
  double temperatureNoiseReduced;
  double temperatureAveraged;
  double conductivity;
  double conductivityNoiseReduced;
  double conductivityAveraged;
  double soundVelocity;
  double soundVelocityAveraged;
  double salinity;
  double salinityAveraged;
  double density;
  double densityAveraged;
};
