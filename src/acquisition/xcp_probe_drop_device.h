#pragma once

// What an XCP drop needs of an acquisition unit; every unit is one.
class CXCPProbeDropDevice {
 public:
  virtual ~CXCPProbeDropDevice() = default;
};
