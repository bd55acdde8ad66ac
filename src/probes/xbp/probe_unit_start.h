#pragma once
#include <memory>

#include "foundation/error.h"
#include "foundation/event.h"
#include "foundation/user_interaction.h"
#include "probes/probe_drop_errors.h"

// The step every live drop family takes to start its unit's task: a new bridge on the drop, the unit's start
// with it, the task's end token kept. The XBT and XCTD drops each wrote this step out; this is its one form.
namespace ProbeUnitStart {

inline constexpr const char* kBusyText = "The acquisition unit is busy with another task; the drop did not start.";

// A unit that accepted the start while busy with another task: nothing would ever reach the drop.
class CDeviceBusyError : public CProbeDropError {
 protected:
  void AddOwnMessages() const override { AddMessage(kBusyText); }
};

// False, with the operator told (or CDeviceBusyError raised), when the unit gave no end token: a busy unit
// runs nothing for the drop, so the start fails instead of leaving a drop that waits for ever. The bridge
// is released then.
template <class BridgeImpl, class Drop, class Start>
bool Connect(Drop* drop, std::shared_ptr<BridgeImpl>& bridge, CEventToken& endToken, Start&& start,
             bool throwWhenBusy) {
  bridge = std::make_shared<BridgeImpl>(drop);
  endToken = start(bridge);
  if (!endToken.IsEmpty()) return true;
  bridge.reset();
  if (throwWhenBusy) ThrowError<CDeviceBusyError>();
  ShowMessage(kBusyText);
  return false;
}

}  // namespace ProbeUnitStart
