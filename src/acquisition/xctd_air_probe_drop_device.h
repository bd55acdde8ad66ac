#pragma once

// What an air-launched XCTD drop needs of an acquisition unit; every unit is one.
class CXCTDTSKAirProbeDropDevice {
 public:
  virtual ~CXCTDTSKAirProbeDropDevice() = default;
};
