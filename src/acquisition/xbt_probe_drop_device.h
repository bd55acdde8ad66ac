#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"
#include "probes/probe_drop_lost_records.h"

// The way back from the unit's XBT drop task into the live XBT drop; called on the GUI thread only.
class CXBTAcquisitionBridge {
 public:
  virtual ~CXBTAcquisitionBridge() = default;
  virtual void AddSample(double value) = 0;
  virtual void AddProbeLoadPhase(std::string text) = 0;
  virtual void TerminateWithMessage(std::string text) = 0;
  virtual bool IsEnded() = 0;
  virtual bool HasLaunched() = 0;
  virtual void SetStateInitializing() = 0;
  virtual void SetStateSpentCanister() = 0;
  virtual void SetStateLoadProbe() = 0;
  virtual void SetStateTestingProbe() = 0;
  virtual void SetStateWaitingForLaunch() = 0;
  virtual void SetStateInProgress() = 0;
  virtual void SetStateTerminated() = 0;
  // The probe failed the loop-resistance test with this many ohms.
  virtual void SetLoopResistance(double ohms) = 0;
  virtual std::string GetDropText() { return {}; }
  virtual void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                    std::string serialNumber) = 0;
  // Beyond the unit's own calls, the losses of the way between the unit and the drop, told on the drop as
  // well as in the unit's log: the unit's log is not on the drop's screen, and a profile with holes nobody
  // watching the drop is told of would pass for a whole one.
  // Records of the drop lost on their way (the unit's ring lapped, the host ring full, a break too long):
  // counted in the drop's information and log.
  virtual void AddLostRecords(std::uint32_t count) { AddProbeLoadPhase(LostRecordsText(count)); }
  // The next record comes after `count` records lost on their way (already counted): the drop keeps their
  // places, so that its later records keep their own times; `bound` of them are an upper bound only.
  virtual void AddRecordGap(std::uint32_t count, std::uint32_t bound) {}
  // The link to the unit broke while the drop runs (true), or works again (false): told on the state line,
  // else a unit gone silent would look like a probe that stopped sending.
  virtual void SetLinkBroken(bool broken) {}
};

// What an XBT drop needs of an acquisition unit; every unit is one. The start answers the token of the
// drop task's end event, empty when nothing was queued. Its CheckReadyForProbeDrop and StartProbeDrop bear
// the names of the unit's operations that implement them, CheckReadyForXBTProbeDrop and StartXBTProbeDrop:
// one unit implements every family's interface, and a start shared by name would be ambiguous.
class CXBTProbeDropDevice {
 public:
  virtual ~CXBTProbeDropDevice() = default;
  // Raises the unit's not-ready error (a shared_ptr<CError>) or returns.
  virtual void CheckReadyForXBTProbeDrop() = 0;
  virtual CEventToken StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> bridge) = 0;
};
