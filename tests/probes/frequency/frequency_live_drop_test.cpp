// The live drops of the frequency-coded families on units that the test plays: a busy unit's drop ending
// without data, the missing unit named, and the bridge between the unit's task and the drop (states, records,
// the end).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/scripted_dialogs.h"
#include "platform/event.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_drop_test_run.h"
#include "probes/xbtair/probe_xbtair_drop.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "support/drop_information_access.h"

namespace {

using frequency_test::AXBTFrequencyFor;
using frequency_test::XSVFrequencyFor;

// A unit that takes frequency-probe drops: it keeps the bridge the drop gave it and answers a token on an
// event the test can look at.
class CFrequencyUnit : public app_test::CFakeUnit {
 public:
  using CFakeUnit::CFakeUnit;
  CEventToken StartXSVProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> b) override { return Take(b); }
  CEventToken StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> b) override { return Take(b); }

  std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge;
  std::unique_ptr<platform::Event> end;

 private:
  CEventToken Take(std::weak_ptr<CFrequencyProbeAcquisitionBridge> b) {
    bridge = b;
    if (auto live = b.lock()) live->SetDeviceInformation(GetName(), GetTypeName(), "806274-3", "4711");
    end = std::make_unique<platform::Event>(platform::EventMode::ManualReset);
    return CEventToken(end->Handle());
  }
};

struct FrequencyLiveDropTest : ::testing::Test {
  drop_test::CDropRun run;
  std::shared_ptr<CFrequencyUnit> unit = std::make_shared<CFrequencyUnit>("Freq unit");
  FrequencyLiveDropTest() { run.App().GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit); }

  template <class Drop, class Probe>
  std::shared_ptr<Drop> NewDrop(Probe& probe, const std::string& unitName) {
    CProbeDropConfiguration configuration(&run.App());
    configuration.SetDeviceName(unitName);
    return std::dynamic_pointer_cast<Drop>(probe.CreateProbeDropAcquisition(&run.App(), configuration));
  }
};

// A unit busy with another task queues nothing and answers an empty token: the drop still starts, waits at
// "initializing" without records and ends by the no-data rule, its bridge released.
TEST_F(FrequencyLiveDropTest, ABusyUnitLeavesTheDropToEndWithoutData) {
  pelagon_test::CScriptedDialogs dialogs;
  auto probe = NewXSVPrototype(XSVModels::XSV01);
  CXBTAirProbeConfiguration air;
  const std::shared_ptr<CProbeDropAcquisition> drops[] = {
      NewDrop<CXSVProbeDropAcquisition>(*probe, "Unit 1"),  // answers every start with an empty token
      NewDrop<CXBTAirProbeDropAcquisition>(air, "Unit 1")};
  EXPECT_NO_THROW(drops[0]->StartWithConfiguredDevice());
  EXPECT_TRUE(drops[1]->Start(false));
  EXPECT_TRUE(dialogs.shown.empty());
  for (const auto& drop : drops) {
    EXPECT_TRUE(drop->IsTimerRunning());
    EXPECT_EQ(drop->GetState(), StateInitializing);
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<CXSVProbeDropAcquisition>(drops[0])->IsConnected());
  EXPECT_TRUE(std::dynamic_pointer_cast<CXBTAirProbeDropAcquisition>(drops[1])->IsConnected());
  run.Tick(CProbeDropAcquisition::kNoDataTickLimit);
  for (const auto& drop : drops) {
    EXPECT_TRUE(drop->IsTimerRunning());
    EXPECT_EQ(drop->GetState(), StateInitializing);
  }
  run.Tick();
  for (const auto& drop : drops) {
    EXPECT_EQ(drop->GetState(), StateTerminated);
    EXPECT_EQ(drop->GetInformation().GetTerminationReason(), TerminationNoData);
  }
  EXPECT_FALSE(std::dynamic_pointer_cast<CXSVProbeDropAcquisition>(drops[0])->IsConnected());
  EXPECT_FALSE(std::dynamic_pointer_cast<CXBTAirProbeDropAcquisition>(drops[1])->IsConnected());
}

TEST_F(FrequencyLiveDropTest, AMissingUnitIsNamed) {
  CXBTAirProbeConfiguration air;
  auto drop = NewDrop<CXBTAirProbeDropAcquisition>(air, "Nobody");
  try {
    drop->StartWithConfiguredDevice();
    ADD_FAILURE() << "started without a unit";
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(error->Lines().front(), "probe device not found; device name: Nobody");
  }
  EXPECT_FALSE(drop->IsConnected());
}

// The unit's task reports through the bridge: identity, launcher states, phases and records; the drop ends
// at the terminal depth, records after it change nothing, the task's end event is set and the bridge gone.
TEST_F(FrequencyLiveDropTest, AnAirLaunchedXBTDropThroughItsBridge) {
  CXBTAirProbeConfiguration air;
  ASSERT_TRUE(air.SetCustomTerminalDepth(20.0));
  auto drop = NewDrop<CXBTAirProbeDropAcquisition>(air, "Freq unit");
  drop->StartWithConfiguredDevice();
  auto bridge = unit->bridge.lock();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "Freq unit");
  EXPECT_EQ(bridge->GetDropText(), "");
  bridge->SetStateWaitingForLaunch();
  bridge->AddProbeLoadPhase("Performing AXBT data acquisition");
  EXPECT_EQ(drop->GetState(), StateWaitingForLaunch);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), "Performing AXBT data acquisition");
  // Records lost on their way are counted on the drop, for its state bar, not only among its phases.
  bridge->AddLostRecords(3);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 3u);
  EXPECT_EQ(ProbeLoadPhasesOf(drop->GetInformation()).back(), LostRecordsText(3));
  for (int i = 0; i < 5; ++i) bridge->AddRawRecord(CFrequencyRawRecord(4294967295.0));
  EXPECT_FALSE(bridge->HasLaunched());
  bridge->AddRawRecord(CFrequencyRawRecord(1300.0));
  EXPECT_TRUE(bridge->HasLaunched());
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateInProgress);
  EXPECT_FALSE(bridge->IsEnded());
  // 20 m after about 12.5 s of fall.
  for (int i = 0; i < 200; ++i) bridge->AddRawRecord(CFrequencyRawRecord(AXBTFrequencyFor(15.0)));
  const CXBTAirProcessing& processing = drop->GetXBTAirProcessing();
  ASSERT_TRUE(processing.IsTerminated());
  const std::uint32_t raw = processing.GetRawRecordCount();
  EXPECT_LT(raw, 5u + 1u + 200u);
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(drop->GetInformation().GetTerminationReason(), 2);
  EXPECT_TRUE(unit->end->IsSet());
  EXPECT_FALSE(drop->IsConnected());
  EXPECT_TRUE(bridge->IsEnded());
  bridge->AddRawRecord(CFrequencyRawRecord(2000.0));
  EXPECT_EQ(processing.GetRawRecordCount(), raw);
}

// A unit's text ends the drop with it; the XSV drop text names its model; a second connect cuts off the
// first task.
TEST_F(FrequencyLiveDropTest, AnXSVDropEndsWithTheUnitsMessageAndReconnectsCleanly) {
  auto probe = NewXSVPrototype(XSVModels::XSV03);
  auto drop = NewDrop<CXSVProbeDropAcquisition>(*probe, "Freq unit");
  drop->StartWithConfiguredDevice();
  std::weak_ptr<CFrequencyProbeAcquisitionBridge> first = unit->bridge;
  ASSERT_FALSE(first.expired());
  EXPECT_EQ(first.lock()->GetDropText(), probe->GetTypeDescription());
  drop->ConnectNamedDeviceOrThrow("Freq unit");
  EXPECT_TRUE(first.expired());
  auto bridge = unit->bridge.lock();
  ASSERT_TRUE(bridge);
  bridge->TerminateWithMessage("unit fault");
  EXPECT_TRUE(bridge->IsEnded());
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeMessage);
}

// The unit's task asks after each record whether the drop has ended: the air-launched XBT drop answers by a
// stored termination reason, the XSV drop by its acquisition no longer being active.
TEST_F(FrequencyLiveDropTest, EachFamilyTellsItsTaskWhetherTheDropEnded) {
  CXBTAirProbeConfiguration air;
  auto airDrop = NewDrop<CXBTAirProbeDropAcquisition>(air, "Freq unit");
  airDrop->StartWithConfiguredDevice();
  auto airBridge = unit->bridge.lock();
  ASSERT_TRUE(airBridge);
  EXPECT_FALSE(airBridge->IsEnded());
  airDrop->GetInformation().SetTerminatedByOperator();
  EXPECT_TRUE(airDrop->IsActive());
  EXPECT_TRUE(airBridge->IsEnded()) << "a stored reason ends the task before the drop's state moves";

  auto probe = NewXSVPrototype(XSVModels::XSV01);
  auto xsvDrop = NewDrop<CXSVProbeDropAcquisition>(*probe, "Freq unit");
  xsvDrop->StartWithConfiguredDevice();
  auto xsvBridge = unit->bridge.lock();
  ASSERT_TRUE(xsvBridge);
  xsvDrop->GetInformation().SetTerminatedByOperator();
  EXPECT_FALSE(xsvBridge->IsEnded()) << "the XSV drop is ended by its state alone";
  xsvDrop->TerminateByOperator();
  EXPECT_TRUE(xsvBridge->IsEnded());
}

// The live XSV drop's own names for the unit operations: no unit chosen connects nothing; a missing unit is
// raised with its name and leaves the drop unconnected; the named unit starts its task.
TEST_F(FrequencyLiveDropTest, TheXSVDropConnectsByItsOwnOperations) {
  pelagon_test::CScriptedDialogs dialogs;
  auto probe = NewXSVPrototype(XSVModels::XSV02);
  auto drop = NewDrop<CXSVProbeDropAcquisition>(*probe, "");
  EXPECT_FALSE(drop->ConnectDefaultDevice());
  EXPECT_FALSE(drop->IsConnected());
  try {
    drop->ConnectRequiredDevice("Nobody");
    ADD_FAILURE() << "connected without a unit";
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(error->Lines().front(), "probe device not found; device name: Nobody");
  }
  EXPECT_FALSE(drop->IsConnected());
  EXPECT_TRUE(unit->bridge.expired());
  drop->ConnectRequiredDevice("Freq unit");
  EXPECT_TRUE(drop->IsConnected());
  ASSERT_FALSE(unit->bridge.expired());
  EXPECT_EQ(drop->GetInformation().GetDeviceName(), "Freq unit");
  drop->DisconnectDevice();
  EXPECT_TRUE(unit->bridge.expired());
  EXPECT_TRUE(unit->end->IsSet());
}

// The launch the operator chose on a live drop ("Set Launch Time..." or picking its row) holds with the records
// that come in after it; processing the records anew (what a configuration edit does) finds the launch by the
// frequencies again, as Reset Launch does. Twenty records outside the family's window, then records inside
// it: the detected launch is record 20, the operator's record 5.
template <class Drop, class Probe>
void ExpectReprocessingFindsTheLaunchAgain(FrequencyLiveDropTest& test, Probe& probe, double outside,
                                               double inside) {
  auto drop = test.NewDrop<Drop>(probe, "Freq unit");
  ASSERT_TRUE(drop);
  drop->StartWithConfiguredDevice();
  auto bridge = test.unit->bridge.lock();
  ASSERT_TRUE(bridge);
  for (int i = 0; i < 20; ++i) bridge->AddRawRecord(CFrequencyRawRecord(outside));
  for (int i = 0; i < 40; ++i) bridge->AddRawRecord(CFrequencyRawRecord(inside));
  const CProbeDropProcessing& processing = drop->GetProcessing();
  ASSERT_EQ(processing.GetLaunchIndex(), 20);
  drop->SetLaunchRecord(5);
  ASSERT_EQ(processing.GetLaunchIndex(), 5);
  for (int i = 0; i < 10; ++i) bridge->AddRawRecord(CFrequencyRawRecord(inside));
  EXPECT_EQ(processing.GetLaunchIndex(), 5);
  drop->Reprocess();
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
  EXPECT_EQ(processing.GetRawRecordCount(), 70u);
  drop->SetLaunchRecord(5);
  ASSERT_EQ(processing.GetLaunchIndex(), 5);
  drop->ResetLaunch();
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
  drop->Reprocess();
  EXPECT_EQ(processing.GetLaunchIndex(), 20);
}

TEST_F(FrequencyLiveDropTest, ReprocessingForgetsTheOperatorsLaunch) {
  {
    SCOPED_TRACE("XSV");
    auto probe = NewXSVPrototype(XSVModels::XSV01);
    ExpectReprocessingFindsTheLaunchAgain<CXSVProbeDropAcquisition>(*this, *probe, 200.0, XSVFrequencyFor(1480.0));
  }
  {
    SCOPED_TRACE("air-launched XBT");
    CXBTAirProbeConfiguration air;
    ExpectReprocessingFindsTheLaunchAgain<CXBTAirProbeDropAcquisition>(*this, air, 1000.0, AXBTFrequencyFor(15.0));
  }
}

}  // namespace
