#pragma once
#include <memory>
#include <string>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/event.h"
#include "foundation/user_interaction.h"
#include "framework/veruduvizez_application.h"
#include "probes/frequency_probe_drop_device.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_unit_link.h"

// The live drop of a frequency-coded family (air-launched XBT, XSV): the family's drop together with the
// shared acquisition. It starts the unit's frequency-probe task through a bridge it alone owns (the task
// holds it weakly); a unit that queued nothing leaves the drop to end by the no-data rule. It ends the task
// when the drop ends; a drop that goes lets the task find its bridge gone. FamilyDrop supplies, besides the
// drop itself:
//   Configuration                       the family's configuration class (constructor argument);
//   AddRecord(record)                   one record into the processing (ignored once it terminated);
//   bool HasLaunched()                  what the unit's task asks after each record;
//   std::string GetFrequencyDropText()  the head of the unit's log lines about this drop;
//   UnitCalls                           the family's calls of the unit (a CProbeUnitCalls);
//   kEndedByTerminationReason           whether the task's question "ended?" is answered by a stored
//                                       termination reason (else by the acquisition no longer active).
template <class FamilyDrop>
class CFrequencyProbeDropAcquisition : public FamilyDrop, public CProbeDropAcquisition {
 public:
  using Configuration = typename FamilyDrop::Configuration;

  // What the unit's frequency-probe task tells the drop, forwarded on the GUI thread. One bridge serves
  // both families because the unit runs one frequency-probe task for both and asks the same of each drop.
  class CBridge : public CFrequencyProbeAcquisitionBridge {
   public:
    explicit CBridge(CFrequencyProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
    void SetLinkBroken(bool broken) override { acquisition->SetLinkBroken(broken); }
    void AddLostRecords(std::uint32_t count) override { acquisition->AddLostRecords(count); }
    // A lost record is a record without a frequency: it keeps its place in time and measures nothing.
    void AddRecordGap(std::uint32_t count, std::uint32_t) override {
      for (std::uint32_t k = 0; k < count && acquisition->IsActive(); ++k)
        acquisition->AddRecord(CFrequencyRawRecord(InvalidValue));
    }
    void AddProbeLoadPhase(const std::string& text) override { acquisition->AddProbeLoadPhase(text); }
    void TerminateWithMessage(const std::string& text) override { acquisition->TerminateWithMessage(text); }
    bool IsEnded() override { return acquisition->IsFamilyDropEnded(); }
    bool HasLaunched() override { return acquisition->HasLaunched(); }
    void SetStateSpentCanister() override { acquisition->SetSpentCanisterState(); }
    void SetStateLoadProbe() override { acquisition->SetLoadProbeState(); }
    void SetStateWaitingForLaunch() override { acquisition->SetWaitingForLaunchState(); }
    void SetStateInProgress() override { acquisition->SetInProgressState(); }
    void SetStateTerminated() override { acquisition->SetTerminatedState(); }
    // One bridge for both families, so it answers for both: the air-launched XBT's family text is empty, the
    // interface's own answer.
    std::string GetDropText() override { return acquisition->GetFrequencyDropText(); }
    void AddRawRecord(CFrequencyRawRecord record) override { acquisition->AddRecord(record); }
    void SetDeviceInformation(const std::string& name, const std::string& typeName, const std::string& partNumber,
                              const std::string& serialNumber) override {
      CProbeDropInformation& information = acquisition->GetInformation();
      information.SetDeviceName(name);
      information.SetDeviceTypeName(typeName);
      information.SetDevicePartNumber(partNumber);
      information.SetDeviceSerialNumber(serialNumber);
    }

   private:
    CFrequencyProbeDropAcquisition* acquisition;  // the drop that owns this bridge
  };

  CFrequencyProbeDropAcquisition(CVerudUvizezApplication* application, const Configuration& configuration,
                                 const CProbeDropConfiguration& dropConfiguration)
      : CProbeDrop(application), FamilyDrop(application, configuration), CProbeDropAcquisition(application, dropConfiguration) {}
  CElementFrame* CreateFrame() override { return FamilyDrop::CreateFrame(); }

  bool ConnectSelectedDevice() override {
    return unit.template ConnectSelected<typename FamilyDrop::UnitCalls>(this->GetApplication(), this);
  }
  bool ConnectNamedDevice(std::string name) override {
    return unit.template ConnectNamed<typename FamilyDrop::UnitCalls>(this->GetApplication(), this, name);
  }
  void ConnectNamedDeviceOrThrow(std::string name) override {
    unit.template ConnectNamedOrThrow<typename FamilyDrop::UnitCalls>(this->GetApplication(), this, name);
  }
  void DisconnectDevice() override { unit.Disconnect(); }

  // What the unit's task asks after each record: the air-launched XBT drop has ended once its information
  // holds a termination reason, the XSV drop once its acquisition is no longer active.
  bool IsFamilyDropEnded() {
    if constexpr (FamilyDrop::kEndedByTerminationReason) return this->GetInformation().GetTerminationReason() != 0;
    else return !IsActive();
  }

  bool IsConnected() const { return unit.IsConnected(); }
  std::shared_ptr<CFrequencyProbeAcquisitionBridge> GetBridge() const { return unit.GetBridge(); }

 private:
  CProbeUnitLink<CBridge> unit;  // ends the unit's task when the drop goes
};
