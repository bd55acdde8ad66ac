#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"

class CXBPProbeConfiguration;

// One XBP sample: its place in the acquisition and after the launch, its times, its depth by the standard
// and by the configured equation, and its voltage (the sample as the unit delivers it) with the deceleration
// the gain makes of it. A plain value: a double not computed holds the invalid value (deceleration and
// voltage the alternate one once cleared), an index not set -1.
class CXBPRecord {
 public:
  CXBPRecord() { Reset(); }

  void Reset();
  // Drop index -1, drop time and both depths unset (the launch point moved).
  void ClearDropValues();
  void ClearSensorValues();
  void SetAcquisitionIndex(std::uint32_t index, const CXBPProbeConfiguration& configuration);
  void SetDropIndex(std::int32_t index, const CXBPProbeConfiguration& configuration);
  void SetVoltage(double value, const CXBPProbeConfiguration& configuration);
  void UpdateDeceleration(const CXBPProbeConfiguration& configuration);
  void SetDeceleration(double value, const CXBPProbeConfiguration& configuration);

  bool IsLaunched() const { return dropIndex != -1; }
  // The depth by the standard equation has reached the terminal depth.
  bool IsAtTerminalDepth(CXBPProbeConfiguration& configuration) const;
  static bool IsMissing(double value) { return IsInvalidOrAlternate(value); }
  bool IsBefore(double time) const { return acquisitionTime < time; }
  static double QuadraticDepth(double t, double b, double c) { return b * t + c * t * t; }

  std::uint32_t GetAcquisitionIndex() const { return acquisitionIndex; }
  std::int32_t GetDropIndex() const { return dropIndex; }
  double GetAcquisitionTime() const { return acquisitionTime; }
  double GetDropTime() const { return dropTime; }
  double GetDepth() const { return depth; }
  double GetCustomDepth() const { return customDepth; }
  double GetDeceleration() const { return deceleration; }
  double GetVoltage() const { return voltage; }

  bool operator==(const CXBPRecord&) const = default;

 private:
  std::uint32_t acquisitionIndex;
  std::int32_t dropIndex;
  double acquisitionTime;
  double dropTime;
  double depth;
  double customDepth;
  double deceleration;
  double voltage;
};
