#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"
#include "probes/probe_drop_lost_records.h"

// What the unit's link reports of a live XCTD drop beside the unit tasks' own calls. The drop side takes them
// through this interface of their own, beside its bridge, so that the bridges' tables hold only the calls of
// the unit's XCTD tasks; GUI thread only. They are the losses told on the drop as well as in the unit's log:
// the unit's log is not on the drop's screen, and a profile with holes nobody watching it is told of would
// pass for a whole one.
class CXCTDTSKLinkReports {
 public:
  virtual ~CXCTDTSKLinkReports() = default;
  // Records of the drop lost on their way (the unit's ring lapped, the host ring full, a break too long):
  // counted in the drop's information and log.
  virtual void AddLostRecords(std::uint32_t count) = 0;
  // The next record comes after `count` records lost on their way (already counted): the drop keeps their
  // places, so that its later records keep their own times; `bound` of them are an upper bound only.
  virtual void AddRecordGap(std::uint32_t count, std::uint32_t bound) = 0;
  // The link to the unit broke while the drop runs (true), or works again (false): told on the state line,
  // else a unit gone silent would look like a probe that stopped sending.
  virtual void SetLinkBroken(bool broken) = 0;
};

// The way back from the unit's XCTD drop task into the live XCTD drop; called on the GUI thread only.
class CXCTDTSKAcquisitionBridge {
 public:
  virtual ~CXCTDTSKAcquisitionBridge() = default;
  // One data word, unchanged, in the order the unit stored it.
  virtual void AddRawWord(std::uint32_t word) = 0;
  virtual void AddProbeLoadPhase(std::string text) = 0;
  virtual void TerminateWithMessage(std::string text) = 0;
  virtual bool IsEnded() = 0;
  virtual bool IsWaitingForLaunch() = 0;
  virtual bool IsInProgress() = 0;
  virtual void SetStateIdle() = 0;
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

  // The unit link's reports (not the tasks' calls), handed to the drop side's CXCTDTSKLinkReports. Untold, a
  // profile would hold a hole that nothing explains and pass for whole, its later records would take wrong
  // times, and a broken link would look like a probe that sends nothing.
  void AddLostRecords(std::uint32_t count) {
    if (CXCTDTSKLinkReports* reports = LinkReports())
      reports->AddLostRecords(count);
    else
      AddProbeLoadPhase(LostRecordsText(count));
  }
  void AddRecordGap(std::uint32_t count, std::uint32_t bound) {
    if (CXCTDTSKLinkReports* reports = LinkReports()) reports->AddRecordGap(count, bound);
  }
  void SetLinkBroken(bool broken) {
    if (CXCTDTSKLinkReports* reports = LinkReports()) reports->SetLinkBroken(broken);
  }

 private:
  CXCTDTSKLinkReports* LinkReports() { return dynamic_cast<CXCTDTSKLinkReports*>(this); }
};

// What an XCTD drop at sea, or one on the test device, needs of an acquisition unit; every unit is one. A
// start takes the drop's bridge and hands the unit's task only a weak reference to it, so that a task that
// outlives its drop never calls into a drop that is gone.
class CXCTDTSKProbeDropDevice {
 public:
  virtual ~CXCTDTSKProbeDropDevice() = default;
  virtual void CheckReadyForProbeDrop() = 0;
  virtual CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                         std::uint8_t skipLauncherChecks) = 0;
  virtual CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                              std::uint8_t skipLauncherChecks) = 0;
};
