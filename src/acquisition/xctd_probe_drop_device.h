#pragma once

// What an XCTD drop at sea, or one on the test device, needs of an acquisition unit; every unit is one.
class CXCTDTSKProbeDropDevice {
 public:
  virtual ~CXCTDTSKProbeDropDevice() = default;
};
