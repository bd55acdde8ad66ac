#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"
#include "probes/probe_drop_lost_records.h"

class CXCPRawRecord;

// The way back from the unit's XCP drop task into the live XCP drop; called on the GUI thread only.
class CXCPAcquisitionBridge {
 public:
  virtual ~CXCPAcquisitionBridge() = default;
  virtual void AddRecord(const CXCPRawRecord& record) = 0;
  virtual void AddProbeLoadPhase(std::string text) = 0;
  virtual void TerminateWithMessage(std::string text) = 0;
  virtual bool IsEnded() = 0;
  // Whether the drop's launch is confirmed; no unit task asks it yet.
  virtual bool HasLaunched() = 0;
  virtual void SetDeviceInformation(std::string name, std::string typeName, std::string partNumber,
                                    std::string serialNumber) = 0;
  // Beyond the unit's own calls, the losses of the way between the unit and the drop, told on the drop as
  // well as in the unit's log: the unit's log is not on the drop's screen, and a profile with holes nobody
  // watching the drop is told of would pass for a whole one.
  // Records lost on their way (the unit's ring lapped, the host ring full, a break too long): counted in the
  // drop's information and log.
  virtual void AddLostRecords(std::uint32_t count) { AddProbeLoadPhase(LostRecordsText(count)); }
  // The next record comes after `count` records lost on their way (already counted): the drop keeps their
  // places, else every later record would take an earlier record's time and depth; `bound` of them are an
  // upper bound only.
  virtual void AddRecordGap(std::uint32_t count, std::uint32_t bound) {}
  // The link to the unit broke while the drop runs (true), or works again (false): told on the state line,
  // else a unit gone silent would look like a probe that stopped sending.
  virtual void SetLinkBroken(bool broken) {}
};

// What an XCP drop needs of an acquisition unit; every unit is one. Its readiness check is
// CheckReadyForXCPProbeDrop, not CheckReadyForProbeDrop: one unit class implements every family's interface
// and has a CheckReadyForProbeDrop of its own, so a shared name would clash there.
class CXCPProbeDropDevice {
 public:
  virtual ~CXCPProbeDropDevice() = default;
  virtual void CheckReadyForXCPProbeDrop() = 0;
  virtual CEventToken StartXCPProbeDrop(std::weak_ptr<CXCPAcquisitionBridge> bridge) = 0;
};
