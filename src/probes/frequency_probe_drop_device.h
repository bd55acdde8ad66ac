#pragma once

// What a drop of a frequency-coded probe (XSV, air-launched XBT) needs of an acquisition unit; every unit is
// one.
class CFrequencyProbeDropDevice {
 public:
  virtual ~CFrequencyProbeDropDevice() = default;
};
