#pragma once

// What an XBT drop needs of an acquisition unit; every unit is one.
class CXBTProbeDropDevice {
 public:
  virtual ~CXBTProbeDropDevice() = default;
};
