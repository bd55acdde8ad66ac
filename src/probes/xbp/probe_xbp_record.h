#pragma once
#include <cstdint>

#include "foundation/invalid_value.h"
#include "probes/xbp/probe_xbp_configuration.h"

// One XBP sample: its place in the acquisition and after the launch, its times, its depth by the standard
// and by the configured equation, and its voltage (the sample as the unit delivers it) with the deceleration
// the gain makes of it. A plain value: a double not computed holds the invalid value (deceleration and
// voltage the alternate one once cleared), an index not set -1. What a live sample needs is defined here, to be
// inlined: a drop makes 16,000 records a second.
class CXBPRecord {
 public:
  CXBPRecord() { Reset(); }

  // What a live sample's values are made from, read from the configuration once for many samples: the
  // records' doubles could alias the configuration's, so reading it per value would read it again after
  // every store.
  struct LiveSettings {
    explicit LiveSettings(const CXBPProbeConfiguration& configuration)
        : sampleRate(configuration.GetSampleRate()),
          gain(configuration.GetGain()),
          customDepth(configuration.GetCustomDepthEquation()) {}
    double sampleRate, gain;
    CXBPProbeConfiguration::DepthEquation customDepth;
  };
  // A live sample as SetVoltage and SetAcquisitionIndex make it on a reset record, each value written once;
  // launched, SetDropIndex(drop) too.
  CXBPRecord(std::uint32_t index, double sample, const LiveSettings& settings)
      : acquisitionIndex(index),
        dropIndex(-1),
        acquisitionTime(static_cast<double>(index) / settings.sampleRate),
        dropTime(InvalidValue),
        depth(InvalidValue),
        customDepth(InvalidValue) {
    SetLiveSample(sample, settings);
  }
  CXBPRecord(std::uint32_t index, std::int32_t drop, double sample, const LiveSettings& settings)
      : CXBPRecord(index, drop, static_cast<double>(drop) / settings.sampleRate, sample, settings) {}

  void Reset() {
    acquisitionIndex = 0xFFFFFFFFu;
    dropIndex = -1;
    acquisitionTime = dropTime = depth = customDepth = deceleration = voltage = InvalidValue;
  }
  // Drop index -1, drop time and both depths unset (the launch point moved).
  void ClearDropValues();
  void ClearSensorValues() { deceleration = voltage = AlternateInvalidValue; }
  void SetAcquisitionIndex(std::uint32_t index, const CXBPProbeConfiguration& configuration) {
    acquisitionIndex = index;
    acquisitionTime = static_cast<double>(index) / configuration.GetSampleRate();
  }
  void SetDropIndex(std::int32_t index, const CXBPProbeConfiguration& configuration) {
    dropIndex = index;
    const double t = static_cast<double>(index) / configuration.GetSampleRate();
    dropTime = t;
    depth = CXBPProbeConfiguration::StandardDepthAt(t);
    customDepth = configuration.CustomDepthAt(t);
  }
  void SetVoltage(double value, const CXBPProbeConfiguration& configuration) {
    voltage = value;
    UpdateDeceleration(configuration);
  }
  void UpdateDeceleration(const CXBPProbeConfiguration& configuration) {
    if (voltage == InvalidValue) {
      ClearSensorValues();
      return;
    }
    // A sample lost in a gap keeps its marker: gain times the marker is a tiny number no column takes for
    // missing, so a gain change would turn every lost sample into a deceleration of about 0 g.
    if (voltage == AlternateInvalidValue) return;
    deceleration = configuration.GetGain() * voltage;
  }
  void SetDeceleration(double value, const CXBPProbeConfiguration& configuration);
  // Processed anew, as UpdateDeceleration, then ClearDropValues and (launched) SetDropIndex make it, from the
  // settings read once for the whole drop.
  void Reprocess(const LiveSettings& settings, bool launched, std::int64_t launchSample) {
    if (voltage == InvalidValue)
      ClearSensorValues();
    else if (voltage != AlternateInvalidValue)
      deceleration = settings.gain * voltage;
    if (!launched) {
      dropIndex = -1;
      dropTime = depth = customDepth = InvalidValue;
      return;
    }
    dropIndex = static_cast<std::int32_t>(acquisitionIndex - launchSample);
    const double t = static_cast<double>(dropIndex) / settings.sampleRate;
    dropTime = t;
    depth = CXBPProbeConfiguration::StandardDepthAt(t);
    customDepth = settings.customDepth.At(t);
  }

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
  // The drop time divided out once: both depths are made from that one value (g++ divided it again for them).
  CXBPRecord(std::uint32_t index, std::int32_t drop, double t, double sample, const LiveSettings& settings)
      : acquisitionIndex(index),
        dropIndex(drop),
        acquisitionTime(static_cast<double>(index) / settings.sampleRate),
        dropTime(t),
        depth(CXBPProbeConfiguration::StandardDepthAt(t)),
        customDepth(settings.customDepth.At(t)) {
    SetLiveSample(sample, settings);
  }
  void SetLiveSample(double sample, const LiveSettings& settings) {
    if (sample == InvalidValue) {
      deceleration = voltage = AlternateInvalidValue;
    } else {
      voltage = sample;
      deceleration = sample == AlternateInvalidValue ? InvalidValue : settings.gain * sample;
    }
  }

  std::uint32_t acquisitionIndex;
  std::int32_t dropIndex;
  double acquisitionTime;
  double dropTime;
  double depth;
  double customDepth;
  double deceleration;
  double voltage;
};
