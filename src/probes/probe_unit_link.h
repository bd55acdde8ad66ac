#pragma once
#include <memory>
#include <string>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "foundation/error.h"
#include "foundation/event.h"
#include "foundation/user_interaction.h"
#include "framework/veruduvizez_application.h"
#include "probes/probe_drop_errors.h"

// A family's calls of its unit, named by the members that make them: the application's device list picks
// the unit (the one selected for the family, the named one, or the named one found whatever its state), the
// unit checks that it is ready and starts the family's task with a bridge.
template <class UnitDevice, class UnitBridge, UnitDevice* (CVerudUvizezDataAcquisitionDevices::*Selected)(),
          UnitDevice* (CVerudUvizezDataAcquisitionDevices::*Named)(std::string),
          UnitDevice* (CVerudUvizezDataAcquisitionDevices::*Found)(std::string), void (UnitDevice::*Ready)(),
          CEventToken (UnitDevice::*Start)(std::weak_ptr<UnitBridge>)>
struct CProbeUnitCalls {
  using Device = UnitDevice;
  static Device* SelectDevice(CVerudUvizezDataAcquisitionDevices& devices) { return (devices.*Selected)(); }
  static Device* SelectDevice(CVerudUvizezDataAcquisitionDevices& devices, const std::string& name) {
    return (devices.*Named)(name);
  }
  static Device* FindDevice(CVerudUvizezDataAcquisitionDevices& devices, const std::string& name) {
    return (devices.*Found)(name);
  }
  static void CheckReady(Device& device) { (device.*Ready)(); }
  template <class Bridge>
  static CEventToken StartOn(Device& device, const std::shared_ptr<Bridge>& bridge) {
    return (device.*Start)(bridge);
  }
};

// A live drop's link to its unit's task: the bridge the drop alone owns (the task holds it weakly) and the
// token that ends the task. Every family starts, finds and ends its unit's task through it. Disconnecting
// ends the task at once; destroying the link releases the bridge and then the token without signalling it,
// and the task ends when it next finds the bridge gone. GUI thread only.
//
// Units names the family's calls of the unit (a CProbeUnitCalls): the type Device, and static
// SelectDevice(devices), SelectDevice(devices, name), FindDevice(devices, name), CheckReady(device) and
// StartOn(device, bridge).
template <class Bridge>
class CProbeUnitLink {
 public:
  CProbeUnitLink() = default;
  CProbeUnitLink(const CProbeUnitLink&) = delete;
  CProbeUnitLink& operator=(const CProbeUnitLink&) = delete;
  ~CProbeUnitLink() = default;  // the bridge goes first (declared last), then the token, unsignalled

  // A new bridge on the drop, the unit's start with it. The token is kept even when empty (a busy unit queued
  // no task): the drop counts as connected, receives nothing and ends by the no-data rule.
  template <class Owner, class Start>
  bool Connect(Owner* drop, Start&& start) {
    bridge = std::make_shared<Bridge>(drop);
    endToken = start(bridge);
    return true;
  }

  // The three ways a drop picks its unit from the application's list: the one selected for the family, the
  // named one (where ready), and the named one or an error saying why not.
  template <class Units, class Owner>
  bool ConnectSelected(CVerudUvizezApplication* application, Owner* drop) {
    CVerudUvizezDataAcquisitionDevices* devices = application->GetDataAcquisitionDeviceList();
    return devices != nullptr && ConnectTo<Units>(drop, Units::SelectDevice(*devices));
  }
  template <class Units, class Owner>
  bool ConnectNamed(CVerudUvizezApplication* application, Owner* drop, const std::string& name) {
    CVerudUvizezDataAcquisitionDevices* devices = application->GetDataAcquisitionDeviceList();
    return devices != nullptr && ConnectTo<Units>(drop, Units::SelectDevice(*devices, name));
  }
  template <class Units, class Owner>
  void ConnectNamedOrThrow(CVerudUvizezApplication* application, Owner* drop, const std::string& name) {
    CVerudUvizezDataAcquisitionDevices* devices = application->GetDataAcquisitionDeviceList();
    typename Units::Device* device = devices != nullptr ? Units::FindDevice(*devices, name) : nullptr;
    if (device == nullptr) ThrowError<CProbeDropDeviceNotFoundError>(name);
    Units::CheckReady(*device);
    ConnectTo<Units>(drop, device);
  }

  void Disconnect() {
    endToken.Signal();
    bridge.reset();
  }

  bool IsConnected() const { return bridge != nullptr; }
  const std::shared_ptr<Bridge>& GetBridge() const { return bridge; }
  const CEventToken& GetEndToken() const { return endToken; }

 private:
  template <class Units, class Owner>
  bool ConnectTo(Owner* drop, typename Units::Device* device) {
    if (device == nullptr) return false;
    return Connect(drop, [device](const std::shared_ptr<Bridge>& b) { return Units::StartOn(*device, b); });
  }

  CEventToken endToken;
  std::shared_ptr<Bridge> bridge;
};
