#pragma once

// What an XBP drop needs of an acquisition unit; every unit is one.
class CXBPProbeDropDevice {
 public:
  virtual ~CXBPProbeDropDevice() = default;
};
