#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"
#include "probes/probe_drop_lost_records.h"

// The way back from the unit's XCTD drop task into the live XCTD drop; called on the GUI thread only.
class CXCTDTSKAcquisitionBridge {
 public:
  virtual ~CXCTDTSKAcquisitionBridge() = default;
  // One frame word, unchanged, in the order the unit stored it.
  virtual void AddFrame(std::uint32_t frame) = 0;
  virtual void AddProbeLoadPhase(std::string text) = 0;
  virtual void TerminateWithMessage(std::string text) = 0;
  virtual bool IsEnded() = 0;
  virtual bool IsWaitingForLaunch() = 0;
  virtual bool HasLaunched() = 0;
  virtual void ResetState() = 0;
  virtual void SetStateSpentCanister() = 0;
  virtual void SetStateLoadProbe() = 0;
  virtual void SetStateInitializing() = 0;
  virtual void SetStateWaitingForData() = 0;
  virtual void SetStateWaitingForLaunch() = 0;
  virtual void SetStateInProgress() = 0;
  virtual void SetStateTerminated() = 0;
  virtual std::string GetDropText() { return {}; }
  virtual void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                    std::string serialNumber) = 0;
  // Beyond the unit tasks' calls above: what the unit's link tells of lost records and of its own breaks.
  // Records of the drop lost on their way (the unit's ring lapped, the host ring full, a break too long):
  // counted in the drop's information and log. Untold, the profile would hold a hole that nothing explains
  // and would pass for whole.
  virtual void AddLostRecords(std::uint32_t count) { AddProbeLoadPhase(LostRecordsText(count)); }
  // The next record comes after `count` records lost on their way (already counted): the drop keeps their
  // places, so that its later records keep their own times; `bound` of them are an upper bound only.
  virtual void AddRecordGap(std::uint32_t count, std::uint32_t bound) {}
  // The link to the unit broke while the drop runs (true), or works again (false). Untold, a broken link
  // would look like a probe that sends nothing, and the operator could give up a drop the unit still holds.
  virtual void SetLinkBroken(bool broken) {}

  // The drop's own names for the same calls; the unit's tasks use the names above.
  void AddRawWord(std::uint32_t word) { AddFrame(word); }
  bool IsInProgress() { return HasLaunched(); }
  void SetStateIdle() { ResetState(); }
};

// What an XCTD drop at sea, or one on the test device, needs of an acquisition unit; every unit is one. A
// start takes the drop's bridge and hands the unit's task only a weak reference to it, so that a task that
// outlives its drop never calls into a drop that is gone.
class CXCTDTSKProbeDropDevice {
 public:
  virtual ~CXCTDTSKProbeDropDevice() = default;
  virtual void CheckReadyForXCTDProbeDrop() = 0;
  virtual CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                         std::uint8_t skipLauncherChecks) = 0;
  virtual CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                              std::uint8_t skipLauncherChecks) = 0;
};
