#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"

// The way back from the unit's frequency probe task into a live XSV or air-launched XBT drop; called on the
// GUI thread only.
class CFrequencyProbeAcquisitionBridge {
 public:
  virtual ~CFrequencyProbeAcquisitionBridge() = default;
  virtual void AddProbeLoadPhase(std::string text) = 0;
  virtual void TerminateWithMessage(std::string text) = 0;
  virtual bool IsEnded() = 0;
  virtual bool HasLaunched() = 0;
  virtual void SetStateSpentCanister() = 0;
  virtual void SetStateLoadProbe() = 0;
  virtual void SetStateWaitingForLaunch() = 0;
  virtual void SetStateInProgress() = 0;
  virtual void SetStateTerminated() = 0;
  virtual std::string GetDropText() { return {}; }
  virtual void AddRecord(double frequency, double inputPower, double signalPower, std::int32_t firstExtraWord,
                         std::int32_t secondExtraWord) = 0;
  virtual void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                    std::string serialNumber) = 0;
};

// What a drop of a frequency-coded probe (XSV, air-launched XBT) needs of an acquisition unit; every unit is
// one. The third kind is served by no probe family: its start always answers an empty token.
class CFrequencyProbeDropDevice {
 public:
  virtual ~CFrequencyProbeDropDevice() = default;
  virtual void CheckReadyForXSVProbeDrop() = 0;
  virtual void CheckReadyForXBTAirProbeDrop() = 0;
  virtual void CheckReadyForUnsupportedFrequencyProbeDrop() = 0;
  virtual CEventToken StartXSVProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) = 0;
  virtual CEventToken StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) = 0;
  virtual CEventToken StartUnsupportedFrequencyProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) = 0;
};
