#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/invalid_value.h"
#include "framework/screen_registry.h"
#include "probes/probe_drop_test_run.h"

using namespace drop_test;
using fake_family::CFakeLiveDrop;
using Phase = CProbeDropProcessing::Phase;

namespace {

std::string Id(const std::shared_ptr<CFakeLiveDrop>& drop) { return std::to_string(drop->GetId()); }

bool NoFailure(CFakeLiveDrop& drop) {
  bool value = false;
  drop.GetIndexedAttributeBool(ProbeDropAttribute::NoFailure, 0, &value);
  return value;
}

// ---- What counts as a drop in progress

// The application's drops-in-progress report (which keeps the main window from closing) follows the live
// drop's state, not its timer: every state from idle to collecting is in progress, an ended or failed drop
// is not, though its timer has not yet been stopped.
TEST(LiveDrop, InProgressFollowsTheActiveStates) {
  struct Case {
    const char* name;
    void (CProbeDropAcquisition::*set)();
    bool inProgress;
  };
  const Case cases[] = {{"idle", &CProbeDropAcquisition::ResetState, true},
                        {"initializing", &CProbeDropAcquisition::SetInitializingState, true},
                        {"spent canister", &CProbeDropAcquisition::SetSpentCanisterState, true},
                        {"load probe", &CProbeDropAcquisition::SetLoadProbeState, true},
                        {"testing probe", &CProbeDropAcquisition::SetTestingProbeState, true},
                        {"waiting for data", &CProbeDropAcquisition::SetWaitingForDataState, true},
                        {"waiting for launch", &CProbeDropAcquisition::SetWaitingForLaunchState, true},
                        {"verifying launch", &CProbeDropAcquisition::SetVerifyingLaunchState, true},
                        {"collecting", &CProbeDropAcquisition::SetInProgressState, true},
                        {"terminated", &CProbeDropAcquisition::SetTerminatedState, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    auto drop = run.StartedDrop();
    ASSERT_TRUE(drop);
    ((*drop).*c.set)();
    ASSERT_TRUE(drop->IsTimerRunning());
    EXPECT_EQ(run.App().IsProbeDropInProgress(), c.inProgress);
  }
  CDropRun run;
  auto failed = run.StartedDrop();
  ASSERT_TRUE(failed);
  failed->SetErrorState(77);
  ASSERT_TRUE(failed->IsTimerRunning());
  EXPECT_FALSE(run.App().IsProbeDropInProgress());
}

// A live drop has a receiver of its own from its construction, made on the GUI thread; messages posted to it
// are taken and ignored: neither the state nor the termination code moves.
TEST(LiveDrop, HasAReceiverThatIgnoresEveryMessage) {
  CDropRun run;
  auto drop = run.StartedDrop();
  ASSERT_TRUE(drop);
  CMessageHandler& handler = *drop;
  EXPECT_NE(handler.GetWindow(), 0u);
  const int state = drop->GetState();
  const int code = drop->GetTerminationCode();
  for (std::uint32_t message : {WM_TIMER, WM_USER, WM_USER + 1, WM_USER + 100}) {
    EXPECT_TRUE(handler.Post(message, 1, 2)) << message;
    handler.HandleMessage(message, 1, 2);
  }
  for (int i = 0; i < 64 && platform::GuiQueue::Instance().DispatchOne() != platform::DispatchResult::Empty; ++i) {
  }
  EXPECT_EQ(drop->GetState(), state);
  EXPECT_EQ(drop->GetTerminationCode(), code);
  EXPECT_TRUE(drop->IsActive());
}

// ---- The phases, tick by tick

TEST(LiveDrop, TicksTurnTheProcessingPhasesIntoStatesAndEndAtTerminalDepth) {
  CDropRun run;
  run.Naming().SetIncrementAtLaunch();
  run.Naming().SetSequenceNumber(7);
  auto drop = run.StartedDrop();
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_TRUE(run.App().IsProbeDropInProgress());
  struct Step {
    int phase;
    int state;
    std::uint32_t sequence;  // the naming's number after the tick: it advances at the launch, once
  };
  const Step steps[] = {{Phase::PhaseNoRecord, StateInitializing, 7},
                        {Phase::PhaseAwaitingLaunch, StateWaitingForLaunch, 7},
                        {Phase::PhaseVerifyingLaunch, StateVerifyingLaunch, 7},
                        {Phase::PhaseLaunched, StateInProgress, 8},
                        {Phase::PhaseLaunched, StateInProgress, 8},
                        {Phase::PhaseTerminated, StateTerminated, 8}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.phase);
    drop->processing.phase = step.phase;
    drop->processing.records = step.phase == Phase::PhaseNoRecord ? 0 : 10;
    run.Tick();
    EXPECT_EQ(drop->GetState(), step.state);
    EXPECT_EQ(run.Naming().GetSequenceNumber(), step.sequence);
  }
  EXPECT_EQ(drop->information.GetTerminationReason(), TerminationTerminalDepth);
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_FALSE(drop->IsTimerRunning());
  EXPECT_EQ(run.Unit().disconnections, 1);
  EXPECT_FALSE(run.App().IsProbeDropInProgress());
  // Every tick tells the displays of new data; the ending tick tells of the change first.
  std::vector<std::string> expected(5, "updated " + Id(drop));
  expected.push_back("changed " + Id(drop));
  expected.push_back("updated " + Id(drop));
  EXPECT_EQ(run.receiver.events, expected);
  run.Tick(3);  // the timer is stopped: nothing moves any more
  EXPECT_EQ(run.receiver.events.size(), expected.size());
}

TEST(LiveDrop, FamilyStatesStandInPhaseZeroAndALaunchIsDetectedAtEveryRiseToPhaseThree) {
  CDropRun run;
  run.Naming().SetIncrementAtLaunch();
  run.Naming().SetSequenceNumber(1);
  auto drop = run.StartedDrop();
  drop->SetLoadProbeState();
  drop->processing.records = 1;  // records, yet still phase 0: the family's state stands
  run.Tick();
  EXPECT_EQ(drop->GetState(), StateLoadProbe);
  for (int phase : {Phase::PhaseLaunched, Phase::PhaseAwaitingLaunch, Phase::PhaseLaunched}) {
    drop->processing.phase = phase;
    run.Tick();
  }
  EXPECT_EQ(run.Naming().GetSequenceNumber(), 3u);  // phases 0, 3, 1, 3: two launches
}

// ---- Every way a drop ends

TEST(LiveDrop, EveryTerminationEndsTheDropWithItsReasonAndCode) {
  struct Case {
    const char* name;
    std::function<void(CDropRun&, CFakeLiveDrop&)> end;
    int reason;
    int code;
  };
  const Case cases[] = {
      {"operator", [](CDropRun&, CFakeLiveDrop& d) { d.TerminateByOperator(); }, TerminationByOperator, 0},
      {"terminal depth",
       [](CDropRun& r, CFakeLiveDrop& d) {
         d.processing.phase = Phase::PhaseTerminated;
         d.processing.records = 5;
         r.Tick();
       },
       TerminationTerminalDepth, 0},
      {"no data", [](CDropRun& r, CFakeLiveDrop&) { r.Tick(CProbeDropAcquisition::kNoDataTickLimit + 1); },
       TerminationNoData, 0},
      {"unit error", [](CDropRun&, CFakeLiveDrop& d) { d.TerminateWithMessage("unit disconnected"); },
       TerminationWithMessage, kTerminationCodeMessage},
      {"family code", [](CDropRun&, CFakeLiveDrop& d) { d.TerminateWithCode(2004); }, TerminationAcquisitionError,
       2004},
      {"code 0 is kept", [](CDropRun&, CFakeLiveDrop& d) { d.TerminateWithCode(0); }, TerminationAcquisitionError,
       0},
      {"launch time expired", [](CDropRun&, CFakeLiveDrop& d) { d.TerminateLaunchTimeExpired(); },
       TerminationLaunchTimeExpired, kTerminationCodeMessage},
      {"failed restart",
       [](CDropRun& r, CFakeLiveDrop& d) {
         r.Unit().connects = false;
         d.Restart();
       },
       TerminationAcquisitionError, kTerminationCodeAcquisitionError},
      {"failed restart after a unit error keeps the error's reason and code",
       [](CDropRun& r, CFakeLiveDrop& d) {
         d.TerminateWithMessage("unit disconnected");
         r.driver.ProcessPending();
         r.receiver.events.clear();  // the restart's end is the one counted
         r.Unit().connects = false;
         d.Restart();
       },
       TerminationWithMessage, kTerminationCodeMessage},
      {"restart whose unit raises: ended, the error passed on",
       [](CDropRun& r, CFakeLiveDrop& d) {
         r.Unit().raisesOnConnect = true;
         EXPECT_THROW(d.Restart(), std::shared_ptr<CNonFatalError>);
       },
       TerminationAcquisitionError, kTerminationCodeAcquisitionError},
      {"restart after the unit was removed, no other chosen",
       [](CDropRun& r, CFakeLiveDrop& d) {
         r.App().GetDataAcquisitionDeviceStore()->GetManager().RemoveElement("Unit 1");
         EXPECT_NO_THROW(d.Restart());
       },
       TerminationAcquisitionError, kTerminationCodeAcquisitionError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    auto drop = run.StartedDrop();
    ASSERT_TRUE(drop);
    c.end(run, *drop);
    run.driver.ProcessPending();
    EXPECT_EQ(drop->GetState(), StateTerminated);
    EXPECT_EQ(drop->information.GetTerminationReason(), c.reason);
    EXPECT_EQ(drop->GetTerminationCode(), c.code);
    EXPECT_EQ(NoFailure(*drop), c.code == 0);
    EXPECT_EQ(drop->IsFailedState(StateTerminated), c.code != 0);
    EXPECT_FALSE(drop->IsTimerRunning());
    EXPECT_FALSE(run.App().IsProbeDropInProgress());
    // The displays hear of the end exactly once.
    EXPECT_EQ(std::count(run.receiver.events.begin(), run.receiver.events.end(), "changed " + Id(drop)), 1);
  }
}

TEST(LiveDrop, NoDataLimitCountsTicksWithoutAnyRecordFromTheStart) {
  {
    CDropRun run;
    auto drop = run.StartedDrop();
    drop->SetTestingProbeState();  // the family's states before the first record do not stop the count
    run.Tick(CProbeDropAcquisition::kNoDataTickLimit);
    EXPECT_TRUE(drop->IsTimerRunning());
    run.Tick();
    EXPECT_EQ(drop->information.GetTerminationReason(), TerminationNoData);
  }
  // A record holds the count; a restart counts anew.
  CDropRun other;
  auto live = other.StartedDrop();
  other.Tick(CProbeDropAcquisition::kNoDataTickLimit - 1);
  live->Restart();
  EXPECT_EQ(live->GetNoDataTicks(), 0);
  other.Tick(CProbeDropAcquisition::kNoDataTickLimit - 1);
  live->processing.records = 1;
  other.Tick(10);
  EXPECT_TRUE(live->IsTimerRunning());
  EXPECT_EQ(live->GetState(), StateInitializing);
}

TEST(LiveDrop, RestartConnectsAgainAndRunsFromStateOneWithAFreshProcessing) {
  CDropRun run;
  auto drop = run.StartedDrop();
  drop->processing.phase = Phase::PhaseLaunched;
  drop->processing.records = 3;
  run.Tick();
  drop->TerminateWithMessage("probe wire broke");
  const int cleared = drop->processing.cleared;
  drop->Restart();
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_EQ(drop->GetTerminationCode(), 0);
  EXPECT_TRUE(drop->IsTimerRunning());
  EXPECT_EQ(drop->processing.cleared, cleared + 1);
  EXPECT_EQ(run.Unit().connections, 2);
  EXPECT_TRUE(run.App().IsProbeDropInProgress());
  // A new end of the new run sets its own code again.
  drop->TerminateAcquisitionError();
  EXPECT_EQ(drop->GetTerminationCode(), kTerminationCodeAcquisitionError);
}

TEST(LiveDrop, ALaterTerminationKeepsTheFirstReasonAndSetsItsCode) {
  struct Case {
    const char* name;
    std::function<void(CFakeLiveDrop&)> ends;
    int reason;
    int code;
  };
  const Case cases[] = {
      {"operator, then a message",
       [](CFakeLiveDrop& d) {
         d.TerminateByOperator();
         d.TerminateWithMessage("late unit error");
       },
       TerminationByOperator, kTerminationCodeMessage},
      {"operator, then launch time expired",
       [](CFakeLiveDrop& d) {
         d.TerminateByOperator();
         d.TerminateLaunchTimeExpired();
       },
       TerminationByOperator, kTerminationCodeMessage},
      {"a family code, then the operator",
       [](CFakeLiveDrop& d) {
         d.TerminateWithCode(2100);
         d.TerminateByOperator();
       },
       TerminationAcquisitionError, 2100},
      {"acquisition error, then a family code",
       [](CFakeLiveDrop& d) {
         d.TerminateAcquisitionError();
         d.TerminateWithCode(2100);
       },
       TerminationAcquisitionError, 2100},
      {"error state, then its termination",
       [](CFakeLiveDrop& d) {
         d.SetErrorState(2000);
         d.TerminateWithCode(2000);
       },
       TerminationAcquisitionError, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    auto drop = run.StartedDrop();
    c.ends(*drop);
    EXPECT_EQ(drop->GetState(), StateTerminated);
    EXPECT_EQ(drop->information.GetTerminationReason(), c.reason);
    EXPECT_EQ(drop->GetTerminationCode(), c.code);
  }
}

// ---- The window

struct LiveDropViewCalls {
  int refreshes = 0;
  int newData = 0;
};

// A drop's view that counts what it is asked to do.
class CCountingLiveDropView : public CElementFrame {
 public:
  explicit CCountingLiveDropView(std::shared_ptr<LiveDropViewCalls> calls) : calls(std::move(calls)) {}
  void OnNewData() override { ++calls->newData; }
  void Refresh() override { ++calls->refreshes; }
  void SetParentControl(CScreenParent*) override {}

 private:
  std::shared_ptr<LiveDropViewCalls> calls;
};

// Lost records are reported once per block the host ring could not take, hundreds of times a second once
// the GUI thread is behind. While the drop runs none of these reports redraws its whole window (which held
// the GUI thread long enough to lose the next blocks too); its next tick shows them. An ended drop has no
// tick, so a late report refreshes its view at once.
TEST(LiveDrop, LostRecordReportsWaitForTheTickWhileTheDropRuns) {
  CDropRun run;
  auto drop = run.StartedDrop();
  ASSERT_TRUE(drop);
  auto calls = std::make_shared<LiveDropViewCalls>();
  drop->ShowFrameIn(new CCountingLiveDropView(calls), nullptr);
  for (int i = 0; i < 500; ++i) {
    drop->AddLostRecords(254);
    drop->AddLostRecordBound(256, 1.0 / 16000);
  }
  EXPECT_EQ(calls->refreshes, 0);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 500u * 254u);
  EXPECT_NE(drop->GetLostRecordsNote(), "");
  run.Tick();
  EXPECT_EQ(calls->newData, 1);
  EXPECT_EQ(calls->refreshes, 0);
  drop->TerminateByOperator();
  const int atEnd = calls->refreshes;
  EXPECT_GE(atEnd, 1);
  drop->AddLostRecords(3);
  EXPECT_EQ(calls->refreshes, atEnd + 1);
  EXPECT_EQ(drop->GetInformation().GetLostRecordCount(), 500u * 254u + 3u);
  drop->DestroyWindow();
}

// ---- Starts

// The number is taken and advanced when the drop is prepared, so a refused start has spent it and a later
// start of the same drop keeps it; a run that fails at once keeps its number too.
TEST(LiveDrop, RefusedStartsLeaveTheDropIdleAndTheSequenceNumberSpent) {
  struct Case {
    const char* name;
    std::function<void(CDropRun&)> prepare;
  };
  const Case cases[] = {
      {"information dialog cancelled",
       [](CDropRun&) { CProbeDropInformation::SetEditDialog([](CProbeDropInformation&, bool, bool) { return false; }); }},
      {"unit not connected", [](CDropRun& r) { r.Unit().connects = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    run.Naming().SetIncrementAtInitiation();
    run.Naming().SetSequenceNumber(7);
    c.prepare(run);
    auto drop = run.NewDrop(*run.Configuration());
    EXPECT_FALSE(drop->Start(true));
    CProbeDropInformation::SetEditDialog({});
    EXPECT_EQ(drop->GetState(), StateIdle);
    EXPECT_FALSE(drop->IsTimerRunning());
    EXPECT_EQ(run.Naming().GetSequenceNumber(), 8u);
    EXPECT_EQ(drop->information.GetSequenceNumber(), "00007");
    // The second start skips the preparation: the drop keeps its number and takes no other.
    run.Unit().connects = true;
    EXPECT_TRUE(drop->Start(true));
    EXPECT_EQ(drop->information.GetSequenceNumber(), "00007");
    EXPECT_EQ(run.Naming().GetSequenceNumber(), 8u);
    EXPECT_FALSE(drop->Start(true));  // running already
    EXPECT_EQ(run.Naming().GetSequenceNumber(), 8u);
    drop->TerminateWithMessage("wsa send failed");
    EXPECT_EQ(run.Naming().GetSequenceNumber(), 8u);
  }
  // At launch, a refused start spends nothing.
  CDropRun run;
  run.Naming().SetIncrementAtLaunch();
  run.Naming().SetSequenceNumber(7);
  run.Unit().connects = false;
  auto drop = run.NewDrop(*run.Configuration());
  EXPECT_FALSE(drop->Start(false));
  EXPECT_EQ(run.Naming().GetSequenceNumber(), 7u);
}

TEST(LiveDrop, StartPreparesTheInformationAndNamesTheDrop) {
  CDropRun run;
  run.Naming().SetModeProbeTypeSequence();
  run.Naming().SetSequenceNumber(42);
  run.run.Manager().GetCustomFields().AddField("Ship", "Meridian", "");
  auto configuration = run.Configuration();
  // Operator, serial number and memo of every drop come from the global configuration.
  run.run.Manager().GetGlobalConfiguration().SetOperatorName("Ana");
  run.run.Manager().GetGlobalConfiguration().AddMemoLine("calm sea");
  auto drop = run.NewDrop(*configuration);
  ASSERT_TRUE(drop->Start(false));
  const CProbeDropInformation& info = drop->information;
  EXPECT_EQ(drop->GetName(), "XBT T-7 00042");
  EXPECT_EQ(info.GetFileName(), "XBT T-7 00042");
  EXPECT_EQ(info.GetOperatorName(), "Ana");
  EXPECT_EQ(info.GetMemoLine(0), "calm sea");
  EXPECT_EQ(info.GetProbePartNumber(), "105");
  EXPECT_EQ(info.GetCustomFields().GetValue(0), "Meridian");
  EXPECT_EQ(info.GetDropDateTimeText(), "2024/03/07 14:25:09");
  EXPECT_EQ(run.Unit().namedUnits, (std::vector<std::string>{"Unit 1"}));
  run.Tick(2);
  EXPECT_EQ(info.GetLaunchTime() - info.GetDropTime(), boost::posix_time::seconds(2));
}

// A configured unit that no longer exists goes to the family's choice by name, which asks whether to pick
// another unit; when the operator picks none the start is refused, nothing raised.
TEST(LiveDrop, AConfiguredUnitThatNoLongerExistsGoesToTheChoiceByName) {
  CDropRun run;
  auto configuration = run.Configuration();
  configuration->SetDeviceName("Gone");
  auto drop = run.NewDrop(*configuration);
  EXPECT_FALSE(drop->Start(false));
  EXPECT_EQ(run.Unit().namedUnits, (std::vector<std::string>{"Gone"}));
  EXPECT_EQ(drop->GetState(), StateIdle);
  // Without a unit name the operator chooses one.
  configuration->SetDeviceName("");
  auto chosen = run.NewDrop(*configuration);
  EXPECT_TRUE(chosen->Start(false));
  EXPECT_EQ(run.Unit().namedUnits, (std::vector<std::string>{"Gone", ""}));
}

TEST(LiveDrop, StartWithConfiguredDeviceRaisesInsteadOfRefusing) {
  CDropRun run;
  auto configuration = run.Configuration();
  configuration->SetDeviceName("Gone");
  auto missing = run.NewDrop(*configuration);
  EXPECT_THROW(missing->StartWithConfiguredDevice(), std::shared_ptr<CError>);
  EXPECT_TRUE(missing->GetConfiguration().IsInteractive());
  auto drop = run.NewDrop(*run.Configuration());
  drop->StartWithConfiguredDevice();
  EXPECT_EQ(drop->GetState(), StateInitializing);
  EXPECT_FALSE(drop->GetConfiguration().IsInteractive());
  try {
    drop->StartWithConfiguredDevice();
    ADD_FAILURE() << "no error";
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(GetErrorText(*error), "the probe drop is already started ");
  }
}

// ---- Position capture

TEST(LiveDrop, AMissingOrStaleFixStoresNoPositionNeverZeroZero) {
  struct Case {
    const char* name;
    bool hasFix;
    double age;
    bool taken;
  };
  const Case cases[] = {{"no fix", false, 0.0, false}, {"9 s old", true, 9.0, true}, {"10 s old", true, 10.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    if (c.hasFix) run.position.SetFix(-33.5, 151.25, 4000.0, 2.0, c.age);
    auto drop = run.StartedDrop();
    double latitude = 0.0, longitude = 0.0, depth = 0.0;
    drop->GetAttributeDouble(ProbeDropAttribute::Latitude, &latitude);
    drop->GetAttributeDouble(ProbeDropAttribute::Longitude, &longitude);
    drop->GetAttributeDouble(ProbeDropAttribute::OceanDepth, &depth);
    if (c.taken) {
      EXPECT_EQ(latitude, -33.5);
      EXPECT_EQ(longitude, 151.25);
      EXPECT_EQ(depth, 4000.0);
    } else {
      EXPECT_TRUE(IsInvalidValue(latitude));
      EXPECT_TRUE(IsInvalidValue(longitude));
      EXPECT_TRUE(IsInvalidValue(depth));
    }
  }
  // The program's own location input, switched off: the drop keeps the position it was made with.
  CDropRun run;
  run.position.SetEnabled(false);
  ASSERT_FALSE(run.App().GetLocationInput()->IsEnabled());
  const double before = run.NewDrop(*run.Configuration())->information.GetLatitude();
  auto drop = run.StartedDrop();
  const double after = drop->information.GetLatitude();
  EXPECT_TRUE(after == before || (IsInvalidValue(after) && IsInvalidValue(before)));
}

TEST(LiveDrop, ThePositionFollowsTheFixUntilTheLaunchUnlessEnteredOtherwise) {
  enum Entry { Launch, Deployment, Default };
  struct Case {
    Entry entry;
    double expectedLatitude;  // after the fix moved on before and after the launch
  };
  const Case cases[] = {{Launch, 11.0}, {Deployment, 10.0}, {Default, -5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    CDropRun run;
    auto configuration = run.Configuration();
    configuration->SetDefaultLatitude(-5.0);
    if (c.entry == Launch) configuration->SetLaunchLocationEntry(true);
    if (c.entry == Deployment) configuration->SetDeploymentLocationEntry(true);
    if (c.entry == Default) configuration->SetDefaultLocationEntry(true);
    run.run.Manager().GetGlobalConfiguration().Assign(*configuration);
    run.position.SetFix(10.0, 20.0, 100.0, 0.0);
    auto drop = run.NewDrop(*configuration);
    ASSERT_TRUE(drop->Start(false));
    run.position.SetFix(11.0, 20.0, 100.0, 0.0);
    drop->processing.phase = Phase::PhaseLaunched;  // the position of this tick is the launch position
    drop->processing.records = 1;
    run.Tick();
    run.position.SetFix(12.0, 20.0, 100.0, 0.0);
    run.Tick();
    EXPECT_EQ(drop->information.GetLatitude(), c.expectedLatitude);
  }
}

std::vector<std::string> MemoOf(const CProbeDropInformation& information) {
  std::vector<std::string> lines;
  for (int i = 0; i < information.GetMemoLineCount(); ++i) lines.push_back(information.GetMemoLine(i));
  return lines;
}

// A drop whose position is taken at the launch, with a feed that has no current fix until after the launch:
// the launch is known 10 s after it happened and the fix of that tick is its position; the drop's information
// gains no line about it, whether the feed was current at the launch or not.
TEST(LiveDrop, ThePositionOfTheLaunchTickAddsNoMemoLine) {
  struct Case {
    const char* name;
    bool staleAfterLaunch;
  };
  const Case cases[] = {{"feed stale after the launch", true}, {"feed current at the launch", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    auto configuration = run.Configuration();
    configuration->SetLaunchLocationEntry(true);
    run.run.Manager().GetGlobalConfiguration().Assign(*configuration);
    if (!c.staleAfterLaunch) run.position.SetFix(10.0, 20.0, 100.0, 0.0);
    auto drop = run.NewDrop(*configuration);
    ASSERT_TRUE(drop->Start(false));
    const std::vector<std::string> memoBefore = MemoOf(drop->information);
    // Records from 0 s; the probe enters the water at 4 s and the launch is confirmed at 14 s.
    drop->processing.phase = Phase::PhaseVerifyingLaunch;
    drop->processing.records = 60;
    drop->processing.acquisitionDuration = 6.0;
    run.Tick();
    if (c.staleAfterLaunch) run.position.SetFix(10.0, 20.0, 100.0, 0.0, 2.0);
    drop->processing.phase = Phase::PhaseLaunched;
    drop->processing.records = 140;
    drop->processing.acquisitionDuration = 14.0;
    drop->processing.dropDuration = 10.0;
    run.Tick();
    EXPECT_EQ(drop->information.GetLatitude(), 10.0);
    EXPECT_EQ(MemoOf(drop->information), memoBefore);
  }
}

// A drop that takes its position at launch or at deployment keeps none once no fix can reach it any more: a
// fix that comes after the launch is no launch position, and a position the operator gives is the drop's.
TEST(LiveDrop, ADropThatCanGetNoPositionAnyMoreKeepsNone) {
  enum Entry { Launch, Deployment };
  struct Case {
    const char* name;
    Entry entry;
    bool inputOn, fix;
  };
  const Case cases[] = {
      {"a fix", Launch, true, true},
      {"no fix at launch", Launch, true, false},
      {"no fix at deployment", Deployment, true, false},
      {"location input off", Launch, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDropRun run;
    auto configuration = run.Configuration();
    if (c.entry == Launch) configuration->SetLaunchLocationEntry(true);
    if (c.entry == Deployment) configuration->SetDeploymentLocationEntry(true);
    run.run.Manager().GetGlobalConfiguration().Assign(*configuration);
    run.position.SetEnabled(c.inputOn);
    if (c.fix) run.position.SetFix(10.0, 20.0, 100.0, 0.0);
    auto drop = run.NewDrop(*configuration);
    ASSERT_TRUE(drop->Start(false));
    drop->processing.phase = Phase::PhaseAwaitingLaunch;
    drop->processing.records = 1;
    run.Tick();
    drop->processing.phase = Phase::PhaseLaunched;
    drop->processing.records = 100;
    run.Tick();
    // A fix that comes now is no launch position.
    run.position.SetFix(11.0, 20.0, 100.0, 0.0);
    run.Tick();
    EXPECT_EQ(drop->information.GetLatitude(), c.fix ? 10.0 : InvalidValue);
    drop->TerminateByOperator();
    EXPECT_EQ(drop->information.GetLatitude(), c.fix ? 10.0 : InvalidValue);
    // A position the operator gives is the drop's.
    drop->information.SetPosition(12.0, 21.0);
    EXPECT_EQ(drop->information.GetLatitude(), 12.0);
  }
}

// ---- Attributes of the live drop

TEST(LiveDrop, StateAttributesAnswerForAnyStateAsked) {
  CDropRun run;
  auto drop = run.NewDrop(*run.Configuration());
  auto intOf = [&](int id) {
    int value = -77;
    drop->GetAttributeInt(id, &value);
    return value;
  };
  auto boolOf = [&](int id, int index) {
    bool value = false;
    drop->GetIndexedAttributeBool(id, index, &value);
    return value;
  };
  EXPECT_EQ(intOf(ProbeDropAttribute::AcquisitionStatus), 4);  // active before any start
  drop->SetErrorState(2000);
  EXPECT_EQ(intOf(1300), 1000);
  EXPECT_EQ(intOf(1400), 2000);
  EXPECT_EQ(intOf(ProbeDropAttribute::AcquisitionStatus), 5);
  EXPECT_EQ(intOf(999), -77);
  struct Row {
    int id;
    std::vector<int> trueFor;
  };
  const Row rows[] = {{1301, {0, 1, 2, 3, 4, 5, 6, 7}}, {1302, {8}}, {1303, {0}}, {1304, {1}}, {1305, {2, 3}},
                      {1306, {4, 5}}, {1307, {6, 7}}, {1308, {8}}, {1309, {9, 1000}}};
  for (const Row& row : rows) {
    for (int state : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, 42}) {
      const bool expected = std::find(row.trueFor.begin(), row.trueFor.end(), state) != row.trueFor.end();
      EXPECT_EQ(boolOf(row.id, state), expected) << row.id << " " << state;
    }
  }
  EXPECT_TRUE(boolOf(1310, 0));  // a termination code marks every state as failed
  EXPECT_FALSE(boolOf(1402, 0));
}

}  // namespace
