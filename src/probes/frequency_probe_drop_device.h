#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/event.h"
#include "foundation/invalid_value.h"
#include "probes/probe_drop_lost_records.h"

// One raw record of a frequency-coded probe (XSV, air-launched XBT) as the unit delivers it: the frequency,
// the input and signal powers (linear) and two words carried unchanged.
class CFrequencyRawRecord {
 public:
  CFrequencyRawRecord() = default;
  explicit CFrequencyRawRecord(double frequency) : frequency(frequency) {}
  CFrequencyRawRecord(double frequency, double inputPower, double signalPower, std::int32_t word7,
                      std::int32_t word8)
      : frequency(frequency), inputPower(inputPower), signalPower(signalPower), word7(word7), word8(word8) {}

  double GetFrequency() const { return frequency; }
  // In decibels relative to the reference; the invalid value for a missing power, one below 1e-15 or a
  // reference that is not positive.
  double GetInputPower(double reference) const { return ToDecibels(inputPower, reference); }
  double GetSignalPower(double reference) const { return ToDecibels(signalPower, reference); }
  // Read only by the tests, which check that the two words are carried unchanged.
  std::int32_t GetWord7() const { return word7; }
  std::int32_t GetWord8() const { return word8; }

 private:
  static double ToDecibels(double power, double reference);

  double frequency = InvalidValue;
  double inputPower = InvalidValue;
  double signalPower = InvalidValue;
  std::int32_t word7 = -1;
  std::int32_t word8 = -1;
};

// The way back from the unit's frequency probe task into the live drop. The task holds it only by weak
// reference and calls it on the GUI thread.
class CFrequencyProbeAcquisitionBridge {
 public:
  virtual ~CFrequencyProbeAcquisitionBridge() = default;
  // A text, not a 32-bit code: the frequency drop tasks hand it their phases' texts ("Waiting for launcher to
  // be loaded" and the others), which the drop's phase list holds; a code would lose those words.
  virtual void AddProbeLoadPhase(const std::string& text) = 0;
  virtual void TerminateWithMessage(const std::string& text) = 0;
  virtual bool IsEnded() = 0;
  virtual bool HasLaunched() = 0;
  virtual void SetStateSpentCanister() = 0;
  virtual void SetStateLoadProbe() = 0;
  virtual void SetStateWaitingForLaunch() = 0;
  virtual void SetStateInProgress() = 0;
  virtual void SetStateTerminated() = 0;
  virtual std::string GetDropText() { return {}; }
  // The interface's own form of a record: the task's five values (frequency, input power, signal power and the
  // two extra words) arrive together as the fields of one CFrequencyRawRecord, not as five arguments.
  virtual void AddRawRecord(CFrequencyRawRecord record) = 0;
  virtual void SetDeviceInformation(const std::string& name, const std::string& typeName,
                                    const std::string& partNumber, const std::string& serialNumber) = 0;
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

// What a drop of a frequency-coded probe needs of an acquisition unit; every unit is one. The readiness
// checks return when the unit can start that drop and otherwise throw the unit's not-ready error; a start
// gives the event token of the unit's drop task, empty when the unit cannot start it.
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
