#pragma once
#include <memory>

#include "acquisition/xctd_probe_drop_device.h"
#include "foundation/event.h"

// The air-launched XCTD drop's way back from the unit's task; called on the GUI thread only.
class CXCTDTSKAirAcquisitionBridge : public CXCTDTSKAcquisitionBridge {
 public:
  virtual void SetStateInitializingAir() = 0;
  virtual void NotifyThresholdsTransferred() = 0;
  virtual void NotifyThresholdTransferFailed() = 0;
  virtual void SetStateWaitingForLaunchAir() = 0;
  // The unit reports the launch; true when the drop holds a launch afterwards. A drop whose first data
  // frames have not reached it yet cannot take one, and answers false.
  virtual bool SetLaunchDetected() = 0;
  virtual bool HasCompleteProbeData() = 0;
  // Percentages, 1 to 100 when valid.
  virtual unsigned GetInitialSignalLevel() = 0;
  virtual unsigned GetLaunchReductionFactor() = 0;
  virtual unsigned GetLaunchTone() = 0;

  // The drop's own names for the same calls; the unit's tasks use the names above.
  void SetStateAirInitializing() { SetStateInitializingAir(); }
  void OnThresholdsTransferred() { NotifyThresholdsTransferred(); }
  void OnThresholdTransferFailed() { NotifyThresholdTransferFailed(); }
  void SetStateAirWaitingForLaunch() { SetStateWaitingForLaunchAir(); }
  bool HasCalibrationData() { return HasCompleteProbeData(); }
};

// What an air-launched XCTD drop needs of an acquisition unit; every unit is one.
class CXCTDTSKAirProbeDropDevice {
 public:
  virtual ~CXCTDTSKAirProbeDropDevice() = default;
  virtual void CheckReadyForXCTDAirProbeDrop() = 0;
  virtual CEventToken StartXCTDAirProbeDrop(std::weak_ptr<CXCTDTSKAirAcquisitionBridge> bridge) = 0;
};
