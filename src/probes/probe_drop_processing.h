#pragma once
#include <cstdint>

#include "dropfiles/probe_drop_file.h"

// The processing pipeline of one drop, which each probe family supplies and its drop owns. The live drop polls
// its phase once a tick, the drop's attributes read its indexes, and a stored drop loads its records
// through it. Record indexes are -1 while unset.
class CProbeDropProcessing {
 public:
  // The processing phase that GetState reports.
  enum Phase : std::int32_t {
    PhaseNoRecord = 0,       // no record yet
    PhaseAwaitingLaunch = 1,  // records arrive, no launch found
    PhaseVerifyingLaunch = 2,  // launch found, not yet confirmed
    PhaseLaunched = 3,        // launched, data being collected
    PhaseTerminated = 4,      // the termination record is known
  };

  virtual ~CProbeDropProcessing() = default;
  // Forgets every record and the filter state, then Initialize.
  virtual void Clear() = 0;
  // Record indexes to -1, filters restarted with the probe configuration's window sizes.
  virtual void Initialize() = 0;
  // When not yet terminated and a raw record exists, the last raw record becomes the termination record.
  virtual void TerminateAtLastRecord() = 0;
  virtual void Reprocess() = 0;
  virtual void ResetLaunch() = 0;
  // An index at or beyond GetRecordCount is ignored.
  virtual void SetLaunchRecord(std::int32_t index) = 0;
  // A stored drop's records, from every row of its file. Each row taken counts on the reader's progress
  // display; the operator's Cancel there stops the taking, and the records are then incomplete (the drop is
  // not to open).
  virtual void LoadFromDropFile(CProbeDropFile& reader) = 0;
  virtual bool IsWaitingForData() const = 0;  // phase 0 or 1
  virtual bool IsLaunched() const = 0;        // phase 3
  virtual bool IsTerminated() const = 0;      // phase 4
  virtual double GetAcquisitionDuration() const = 0;
  virtual double GetDropDuration() const = 0;
  virtual std::uint32_t GetRecordCount() const = 0;
  virtual std::uint32_t GetRawRecordCount() const = 0;
  virtual std::int32_t GetLaunchIndex() const = 0;
  virtual std::int32_t GetTerminationIndex() const = 0;
  virtual std::int32_t GetState() const = 0;
};
