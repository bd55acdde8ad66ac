#pragma once
#include <string>
#include <utility>

#include "foundation/event.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_unit_link.h"

// The live drop of a family whose unit runs one task per drop through a bridge of the family's own (XBT,
// XBP, XCP): the family's drop together with the shared acquisition, and the unit found, started and ended
// through a CProbeUnitLink with the family's calls of the unit (Units, as CProbeUnitLink names them). Live
// is the family's live drop class, the one its Bridge reports to. GUI thread only.
template <class Live, class FamilyDrop, class Units, class Bridge>
class CProbeUnitDropAcquisition : public FamilyDrop, public CProbeDropAcquisition {
 public:
  CElementFrame* CreateFrame() override { return FamilyDrop::CreateFrame(); }
  // The acquisition's indexes and states; a family that counts its rows otherwise overrides it again.
  void GetAttributeInt(int id, int* out) override { CProbeDropAcquisition::GetAttributeInt(id, out); }
  bool ConnectSelectedDevice() override { return unit.template ConnectSelected<Units>(this->GetApplication(), Self()); }
  bool ConnectNamedDevice(std::string name) override {
    return unit.template ConnectNamed<Units>(this->GetApplication(), Self(), name);
  }
  void ConnectNamedDeviceOrThrow(std::string name) override {
    unit.template ConnectNamedOrThrow<Units>(this->GetApplication(), Self(), name);
  }
  void DisconnectDevice() override { unit.Disconnect(); }

  bool IsConnected() const { return unit.IsConnected(); }
  const CEventToken& GetEndToken() const { return unit.GetEndToken(); }

 protected:
  // The family's drop from the application and the arguments that follow the drop configuration.
  template <class... FamilyArguments>
  CProbeUnitDropAcquisition(CVerudUvizezApplication* application, const CProbeDropConfiguration& dropConfiguration,
                            FamilyArguments&&... family)
      : CProbeDrop(application),
        FamilyDrop(application, std::forward<FamilyArguments>(family)...),
        CProbeDropAcquisition(application, dropConfiguration) {}

 private:
  Live* Self() { return static_cast<Live*>(this); }

  CProbeUnitLink<Bridge> unit;  // ends the unit's task when the drop goes
};
