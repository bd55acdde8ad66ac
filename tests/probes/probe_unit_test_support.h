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
// run.unit, and run.LiveDrop(device) a live drop on the named device. A busy unit answers no task: the drop
// starts all the same (both ways), tells nothing, waits at "initializing" and ends by the no-data rule where
// the family keeps it (noDataEnds), else when the operator ends it; an unknown device name is an error that
// names it.
template <class MakeRun>
void ExpectUnitsThatCannotTakeTheDrop(MakeRun&& makeRun, bool noDataEnds) {
  for (const bool configured : {false, true}) {
    SCOPED_TRACE(configured ? "configured start" : "operator's start");
    auto run = makeRun();
    run->unit->busyWithTask = true;
    auto drop = run->LiveDrop();
    run->dialogs.shown.clear();
    if (configured) {
      EXPECT_NO_THROW(drop->StartWithConfiguredDevice());
    } else {
      EXPECT_TRUE(drop->Start(false));
    }
    EXPECT_TRUE(run->dialogs.shown.empty());
    EXPECT_TRUE(drop->IsConnected());
    EXPECT_EQ(run->unit->starts, 1);
    run->Tick(CProbeDropAcquisition::kNoDataTickLimit);
    EXPECT_EQ(drop->GetState(), StateInitializing);
    run->Tick();
    if (!noDataEnds) {
      EXPECT_EQ(drop->GetState(), StateInitializing);
      drop->TerminateByOperator();
    }
    EXPECT_EQ(drop->GetState(), StateTerminated);
    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), noDataEnds ? TerminationNoData : TerminationByOperator);
    EXPECT_FALSE(drop->IsConnected());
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
