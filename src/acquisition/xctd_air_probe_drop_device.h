#pragma once
#include <memory>

#include "acquisition/xctd_probe_drop_device.h"
#include "foundation/event.h"

// The air-launched XCTD drop's way back from the unit's task; called on the GUI thread only.
class CXCTDTSKAirAcquisitionBridge : public CXCTDTSKAcquisitionBridge {
 public:
  virtual void SetStateAirInitializing() = 0;
  virtual void OnThresholdsTransferred() = 0;
  virtual void OnThresholdTransferFailed() = 0;
  virtual void SetStateAirWaitingForLaunch() = 0;
  // True once the drop holds a launch: a launch told before its first data frames, taken as done, is lost.
  virtual bool SetLaunchDetected() = 0;
  virtual bool HasCalibrationData() = 0;
  // Percentages, 1 to 100 when valid.
  virtual unsigned GetInitialSignalLevel() = 0;
  virtual unsigned GetLaunchReductionFactor() = 0;
  virtual unsigned GetLaunchTone() = 0;
};

// What an air-launched XCTD drop needs of an acquisition unit; every unit is one.
class CXCTDTSKAirProbeDropDevice {
 public:
  virtual ~CXCTDTSKAirProbeDropDevice() = default;
  virtual void CheckReadyForProbeDrop() = 0;
  virtual CEventToken StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge> bridge) = 0;
};
