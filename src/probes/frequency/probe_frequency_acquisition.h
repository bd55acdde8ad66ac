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

// A unit that accepted a drop's start while it was busy with another task: nothing would ever reach the drop.
class CFrequencyProbeDropDeviceBusyError : public CProbeDropError {
 public:
  static constexpr const char* kText = "The acquisition unit is busy with another task; the drop did not start.";

 protected:
  void AddOwnMessages() const override { AddMessage(kText); }
};

// The live drop of a frequency-coded family (air-launched XBT, XSV): the family's drop together with the
// shared acquisition. It starts the unit's frequency-probe task through a bridge it alone owns (the task
// holds it weakly), counts a unit that queued nothing as a failed start, and ends the task when the drop ends
// or goes. FamilyDrop supplies, besides the drop itself:
//   Configuration                       the family's configuration class (constructor argument);
//   AddFrequencyRecord(record)          one record into the processing (ignored once it terminated);
//   bool HasLaunchedForUnit()           what the unit's task asks after each record;
//   std::string GetFrequencyDropText()  the head of the unit's log lines about this drop;
//   static SelectDevice(devices), SelectDevice(devices, name), FindDevice(devices, name),
//   CheckReady(device), StartOn(device, bridge)    the family's calls of the unit.
template <class FamilyDrop>
class CFrequencyProbeDropAcquisition : public FamilyDrop, public CProbeDropAcquisition {
 public:
  using Configuration = typename FamilyDrop::Configuration;

  // What the unit's frequency-probe task tells the drop, forwarded on the GUI thread.
  class CBridge : public CFrequencyProbeAcquisitionBridge {
   public:
    explicit CBridge(CFrequencyProbeDropAcquisition* acquisition) : acquisition(acquisition) {}
    void AddProbeLoadPhase(const std::string& text) override { acquisition->AddProbeLoadPhase(text); }
    void TerminateWithMessage(const std::string& text) override { acquisition->TerminateWithMessage(text); }
    bool IsEnded() override { return !acquisition->IsActive(); }
    bool HasLaunched() override { return acquisition->HasLaunchedForUnit(); }
    void SetStateSpentCanister() override { acquisition->SetSpentCanisterState(); }
    void SetStateLoadProbe() override { acquisition->SetLoadProbeState(); }
    void SetStateWaitingForLaunch() override { acquisition->SetWaitingForLaunchState(); }
    void SetStateInProgress() override { acquisition->SetInProgressState(); }
    void SetStateTerminated() override { acquisition->SetTerminatedState(); }
    std::string GetDropText() override { return acquisition->GetFrequencyDropText(); }
    void AddRawRecord(CFrequencyRawRecord record) override { acquisition->AddFrequencyRecord(record); }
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
  // Ends the unit's task, so that a drop closed while it runs does not leave the unit busy.
  ~CFrequencyProbeDropAcquisition() override {
    endToken.Signal();
    bridge.reset();
  }

  void AddProbeLoadPhase(const std::string& text) {
    this->GetInformation().AddProbeLoadPhase(text);
    this->RefreshFrame();
  }

  CElementFrame* CreateFrame() override { return FamilyDrop::CreateFrame(); }
  void GetAttributeInt(int id, int* out) override { CProbeDropAcquisition::GetAttributeInt(id, out); }
  void GetIndexedAttributeBool(int id, int index, bool* out) override {
    CProbeDropAcquisition::GetIndexedAttributeBool(id, index, out);
  }
  std::string GetDefaultName() override { return CProbeDropAcquisition::GetDefaultName(); }
  bool Start(bool askInformation) override { return CProbeDropAcquisition::Start(askInformation); }
  void StartWithConfiguredDevice() override { CProbeDropAcquisition::StartWithConfiguredDevice(); }
  void TerminateNoData() override { CProbeDropAcquisition::TerminateNoData(); }
  void TerminateAcquisitionError() override { CProbeDropAcquisition::TerminateAcquisitionError(); }
  void TerminateWithCode(int code) override { CProbeDropAcquisition::TerminateWithCode(code); }
  void TerminateWithMessage(const std::string& text) override { CProbeDropAcquisition::TerminateWithMessage(text); }
  void TerminateByOperator() override { CProbeDropAcquisition::TerminateByOperator(); }
  void TerminateAtTerminalDepth() override { CProbeDropAcquisition::TerminateAtTerminalDepth(); }
  void TerminateAtMaximumDuration() override { CProbeDropAcquisition::TerminateAtMaximumDuration(); }

  bool ConnectSelectedDevice() override {
    CVerudUvizezDataAcquisitionDevices* devices = this->GetApplication()->GetDataAcquisitionDeviceList();
    return devices != nullptr && Connect(FamilyDrop::SelectDevice(*devices), false);
  }
  bool ConnectNamedDevice(std::string name) override {
    CVerudUvizezDataAcquisitionDevices* devices = this->GetApplication()->GetDataAcquisitionDeviceList();
    return devices != nullptr && Connect(FamilyDrop::SelectDevice(*devices, name), false);
  }
  void ConnectNamedDeviceOrThrow(std::string name) override {
    CVerudUvizezDataAcquisitionDevices* devices = this->GetApplication()->GetDataAcquisitionDeviceList();
    CFrequencyProbeDropDevice* device = devices != nullptr ? FamilyDrop::FindDevice(*devices, name) : nullptr;
    if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
    FamilyDrop::CheckReady(*device);
    Connect(device, true);
  }
  void DisconnectDevice() override {
    endToken.Signal();
    bridge.reset();
  }

  bool IsConnected() const { return bridge != nullptr; }
  std::shared_ptr<CFrequencyProbeAcquisitionBridge> GetBridge() const { return bridge; }

 private:
  // False, with the operator told (or an error raised on a start without questions), when the unit queued
  // nothing: a busy unit is a failed start, not a drop that waits for data that never comes.
  bool Connect(CFrequencyProbeDropDevice* device, bool throwWhenBusy) {
    if (device == nullptr) return false;
    bridge = std::make_shared<CBridge>(this);
    endToken = FamilyDrop::StartOn(*device, bridge);
    if (!endToken.IsEmpty()) return true;
    bridge.reset();
    if (throwWhenBusy) ThrowError<CFrequencyProbeDropDeviceBusyError>();
    ShowMessage(CFrequencyProbeDropDeviceBusyError::kText);
    return false;
  }

  CEventToken endToken;
  std::shared_ptr<CBridge> bridge;
};
