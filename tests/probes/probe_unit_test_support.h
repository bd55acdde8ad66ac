#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app_fakes.h"
#include "foundation/error.h"
#include "foundation/event.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_errors.h"

namespace unit_test {

// The drop task of a fake unit for one family's bridge: counts the starts, queues nothing while busy with
// another task, keeps the bridge weakly as a unit does, tells the drop the unit's identity and hands out a
// token on an end event of its own (cleared at each start).
template <class Bridge>
struct CFakeDropTask {
  CEventToken Take(app_test::CFakeUnit& unit, std::weak_ptr<Bridge> b) {
    ++starts;
    if (busyWithTask || b.expired()) return {};
    bridge = b;
    b.lock()->SetDeviceInformation(unit.GetName(), unit.GetTypeName(), unit.GetPartNumberText(),
                                   unit.GetSerialNumberText());
    endEvent.Reset();
    return CEventToken(endEvent.GetHandle());
  }

  bool busyWithTask = false;
  int starts = 0;
  std::weak_ptr<Bridge> bridge;
  CEventManualReset endEvent;
};

// The units that cannot take a live drop, for a family's run: Run() makes a fresh run whose unit is
// run.unit, and run.LiveDrop(device) a live drop on the named device. A busy unit answers no task, so the
// start fails and says so instead of waiting for ever (and a start without questions raises it); an unknown
// device name is an error that names it.
template <class MakeRun>
void ExpectUnitsThatCannotTakeTheDrop(MakeRun&& makeRun) {
  {
    auto run = makeRun();
    run->unit->busyWithTask = true;
    auto drop = run->LiveDrop();
    EXPECT_FALSE(drop->Start(false));
    EXPECT_EQ(drop->GetState(), StateIdle);
    EXPECT_FALSE(drop->IsConnected());
    ASSERT_FALSE(run->dialogs.shown.empty());
    EXPECT_NE(run->dialogs.shown.back().find("busy"), std::string::npos);
    EXPECT_THROW(drop->StartWithConfiguredDevice(), std::shared_ptr<CError>);
  }
  {
    auto run = makeRun();
    auto drop = run->LiveDrop();
    try {
      drop->ConnectNamedDeviceOrThrow("Nowhere");
      ADD_FAILURE() << "an unknown device started the drop";
    } catch (const std::shared_ptr<CError>& error) {
      EXPECT_EQ(GetErrorText(*error), "probe device not found; device name: Nowhere ");
    }
  }
}

}  // namespace unit_test
