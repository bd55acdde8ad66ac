// The protocol machine through the service: ticks, host commands in every state, and a drop followed by its
// stage, against a fake application whose drop the test moves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostremote/hostremote_state.h"
#include "hostremote_rig.h"

namespace {

using namespace hostremote_test;
using Bodies = std::vector<std::string>;

TEST(HostRemoteStates, ConnectionStatesFollowTheLink) {
  Rig rig;
  rig.service.GetConfiguration().SetMinimizeMainWindowAtStartup(true);
  EXPECT_EQ(rig.State(), "start-up");
  rig.device->state = DEVICE_STATE_STARTING;
  rig.Tick();
  EXPECT_EQ(rig.State(), "disabled");
  EXPECT_EQ(rig.app.minimized, 1);
  rig.Tick(3);
  EXPECT_EQ(rig.State(), "disabled");
  rig.device->state = DEVICE_STATE_STARTED;
  rig.Tick();
  EXPECT_EQ(rig.State(), "waiting for host");
  // RCA goes out every launch interval: never while it is 0 (the default), whatever the RCA interval says;
  // at 5, at the 5th and 10th tick.
  const struct {
    std::uint32_t launchInterval;
    std::vector<int> rcaTicks;
  } periods[] = {{0, {}}, {5, {5, 10}}};
  rig.service.GetConfiguration().SetRCAInterval(2);
  for (const auto& p : periods) {
    SCOPED_TRACE(p.launchInterval);
    rig.service.GetConfiguration().SetLaunchInterval(p.launchInterval);
    std::vector<int> rcaTicks;
    for (int t = 1; t <= 11; ++t) {
      rig.Tick();
      for (const std::string& body : rig.Sent())
        if (body == "RCA") rcaTicks.push_back(t);
    }
    EXPECT_EQ(rcaTicks, p.rcaTicks);
  }
  rig.Feed(Host("IHR"));
  rig.Sent();
  rig.Feed(Host("SSU,3"));
  EXPECT_EQ(rig.Sent(), (Bodies{"STA,LOADLAUNCH,3", "LLS,INACTIVE,3"}));
  rig.Tick(3);
  EXPECT_EQ(rig.Sent(), Bodies{"LLS,INACTIVE,3"});
  rig.device->state = DEVICE_STATE_ENDED;
  rig.Tick();
  EXPECT_EQ(rig.State(), "disabled");
  rig.device->state = DEVICE_STATE_STARTED;
  rig.Tick();
  EXPECT_EQ(rig.State(), "waiting for host");  // the host must announce itself again
}

TEST(HostRemoteStates, CommandsInEveryState) {
  const std::string iscmd = "CER,ISCMD,";
  auto seq = [&](const std::string& body) { return iscmd + Xor("ZR40HOST," + body) + "," + body; };
  const struct {
    const char* state;
    const char* command;
    Bodies replies;
    const char* after;
  } cases[] = {
      // Before a host can be served, IHR, SHR, IPD and TPD change nothing and raise nothing; their tasks
      // still answer.
      {"start-up", "IHR", {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}, "start-up"},
      {"start-up", "SHR", {"RCA"}, "start-up"},
      {"start-up", "IPD,0", {}, "start-up"},
      {"start-up", "TPD", {}, "start-up"},
      {"start-up", "TDR,1,2", {"PTD,1,2"}, "start-up"},
      {"disabled", "IHR", {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}, "disabled"},
      {"disabled", "SHR", {"RCA"}, "disabled"},
      {"disabled", "IPD,0", {}, "disabled"},
      {"disabled", "TPD", {}, "disabled"},
      {"disabled", "TDR,1,2", {"PTD,1,2", "CER,ISCMD,,"}, "disabled"},
      // The link is up but no tick has seen it yet: the state as it stands decides, an IHR too. The host is
      // not taken; the RCA of waiting for host tells it when to announce itself again.
      {"disabled, link up", "IHR", {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}, "disabled"},
      {"disabled, link up", "SHR", {"RCA"}, "disabled"},
      {"disabled, link up", "IPD,0", {}, "disabled"},
      {"disabled, link up", "TPD", {}, "disabled"},
      {"disabled, link up", "TDR,1,2", {"PTD,1,2", "CER,ISCMD,,"}, "disabled"},
      {"start-up, link up", "IHR", {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}, "start-up"},
      {"start-up, link up", "SHR", {"RCA"}, "start-up"},
      {"start-up, link up", "IPD,0", {}, "start-up"},
      {"start-up, link up", "TDR,1,2", {"PTD,1,2"}, "start-up"},
      {"waiting for host", "SHR", {seq("SHR")}, "waiting for host"},
      {"waiting for host", "TPD", {seq("TPD")}, "waiting for host"},
      {"waiting for host", "IHR", {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}, "idle"},
      {"idle", "IHR", {seq("IHR")}, "idle"},
      {"idle", "TPD", {seq("TPD")}, "idle"},
      {"idle", "SHR", {"RCA"}, "waiting for host"},
      {"idle", "TDR,1,2", {"PTD,1,2", "CER,ISCMD,,"}, "idle"},
      {"load", "IHR", {seq("IHR")}, "load"},
      {"load", "IPD,0", {seq("IPD,0")}, "load"},
      {"load", "TPD", {}, "load"},
      {"termination", "IHR", {seq("IHR")}, "termination"},
      {"termination", "SHR", {"RCA"}, "waiting for host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + c.command);
    Rig rig;
    rig.service.GetConfiguration().SetMinimizeMainWindowAtStartup(true);
    const std::string target = c.state;
    if (target == "disabled" || target == "disabled, link up") {
      rig.device->state = DEVICE_STATE_STARTING;
      rig.Tick();
      if (target != "disabled") rig.device->state = DEVICE_STATE_STARTED;
    } else if (target == "start-up" || target == "start-up, link up") {
      rig.device->state = target == "start-up" ? DEVICE_STATE_STARTING : DEVICE_STATE_STARTED;
    } else {
      rig.ToIdle();
      if (target == "waiting for host") rig.Feed(Host("SHR"));
      if (target == "load" || target == "termination") rig.Feed(Host("IPD,0"));
      if (target == "termination") {
        rig.app.drops.begin()->second.stage = 7;
        rig.Tick();
      }
      rig.Sent();
    }
    ASSERT_EQ(rig.State(), target.substr(0, target.find(',')));
    const int minimized = rig.app.minimized;
    rig.Feed(Host(c.command));
    EXPECT_EQ(rig.Sent(), c.replies);
    EXPECT_EQ(rig.State(), c.after);
    // The main window is minimised by start-up's first tick alone, never by a command.
    EXPECT_EQ(rig.app.minimized, minimized);
  }
}

// A host that announces itself the moment it connects, before any tick: its IHR is answered but it is not
// taken, and its IPD (which stores its status interval) starts nothing. Once the service waits for a host it
// sends RCA every status interval; the host's IHR on it is taken and its IPD starts the drop.
TEST(HostRemoteStates, AHostTooEarlyIsTakenWhenItAnnouncesItselfOnRCA) {
  Rig rig;
  rig.Feed(Host("IHR"));
  EXPECT_EQ(rig.Sent(), Bodies{"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"});
  rig.Feed(Host("IPD,1"));
  EXPECT_EQ(rig.Sent(), Bodies{});
  EXPECT_EQ(rig.State(), "start-up");
  EXPECT_TRUE(rig.app.drops.empty());
  rig.Tick(2);
  EXPECT_EQ(rig.State(), "waiting for host");
  EXPECT_EQ(rig.Sent(), Bodies{});
  rig.Tick();
  EXPECT_EQ(rig.Sent(), Bodies{"RCA"});
  rig.Feed(Host("IHR"));
  EXPECT_EQ(rig.State(), "idle");
  rig.Sent();
  rig.Feed(Host("IPD,1"));
  EXPECT_EQ(rig.State(), "load");
  EXPECT_EQ(rig.app.drops.size(), 1u);
}

TEST(HostRemoteStates, ADropFollowedByItsStage) {
  struct Step {
    std::int32_t stage;
    Bodies replies;
    const char* state;
  };
  const struct {
    const char* name;
    bool xctd;
    std::vector<Step> steps;
  } cases[] = {
      {"collecting at the first look: one state per tick",
       false,
       {{6, {"LLS,ACQUISITION,0"}, "detect"},
        {6, {"LLS,ACQUISITION,0"}, "launch"},
        {6, {"PDS,LAUNCH"}, "acquisition"},
        {7, {"PDS,TERMINATED", "DRA,0,1,1,2000,0,0,0,", "LLS,INACTIVE,0"}, "termination"},
        {7, {}, "termination"}}},
      {"an XCTD drop gets DXI on launch",
       true,
       {{4, {"LLS,DETECT,0"}, "detect"},
        {5, {"LLS,LAUNCH,0", "DXI,123456,1000,0,1,2,3,4,5,6,7,8,9,10,11"}, "launch"}}},
      {"failure during acquisition: OER and LLS, no PDS or DRA",
       false,
       {{6, {"LLS,ACQUISITION,0"}, "detect"},
        {6, {"LLS,ACQUISITION,0"}, "launch"},
        {6, {"PDS,LAUNCH"}, "acquisition"},
        {8, {"OER,00C8,0000", "LLS,INACTIVE,0"}, "termination"}}},
      {"a drop that can no longer be read", false, {{-1, {}, "idle"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ToIdle();
    rig.Feed(Host("IPD,0"));
    rig.Sent();
    auto& drop = rig.app.drops.begin()->second;
    drop.xctd = c.xctd;
    drop.xbt = !c.xctd;
    for (const Step& step : c.steps) {
      if (step.stage < 0)
        drop.closed = true;
      else
        drop.stage = step.stage;
      if (step.stage == 8) drop.failure = 200;
      rig.Tick();
      EXPECT_EQ(rig.Sent(), step.replies) << step.state;
      EXPECT_EQ(rig.State(), step.state);
    }
  }
}

// A drop the host started with a 2.5 m step, acquiring, and what was sent until then taken: the fake drop.
auto& ToAcquisition(Rig& rig) {
  rig.ToIdle();
  rig.Feed(Host("SDS,0,2.5"));
  rig.Feed(Host("IPD,0"));
  auto& drop = rig.app.drops.begin()->second;
  drop.stage = 6;
  rig.Tick(3);
  rig.Sent();
  return drop;
}

TEST(HostRemoteStates, RealTimeRecordsAndStoredRecords) {
  Rig rig;
  auto& drop = ToAcquisition(rig);
  ASSERT_EQ(rig.State(), "acquisition");
  drop.first = 1;
  drop.depth = {0.0, 0.5, 1.0, 2.4, 2.5, 3.0, 7.6};
  drop.temperature = {20, 20, 19.5, 19.25, 19, 18.5, 18};
  rig.Tick();
  // Each record that reaches the next 2.5 m step moves the step on by one interval.
  EXPECT_EQ(rig.Sent(), (Bodies{"RTD,2.5,19", "RTD,7.6,18"}));
  drop.depth.push_back(10.0);
  drop.temperature.push_back(17.0);
  drop.last = 7;
  drop.stage = 7;
  rig.Tick();
  // The end is reported as it is read: PDS, DRA and LLS, no real-time line of the last tick's records.
  EXPECT_EQ(rig.Sent(), (Bodies{"PDS,TERMINATED", "DRA,7,1,1,2000,0,0,0,", "LLS,INACTIVE,0"}));
  // Records 2 and 3 counted from the launch record, then a reversed range that runs past the end.
  rig.Feed(Host("TDR,2,3"));
  const Bodies stored = rig.Sent();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], "PTD,2,3");
  EXPECT_EQ(stored[1], "2,0.2,INVALID,1.00,19.50,INVALID");
  EXPECT_EQ(stored[2], "3,0.3,INVALID,2.40,19.25,INVALID");
  rig.Feed(Host("TDR,9,6"));
  const Bodies tail = rig.Sent();
  ASSERT_EQ(tail.size(), 3u);
  EXPECT_EQ(tail[1].substr(0, 2), "6,");
  EXPECT_EQ(tail[2].substr(0, 2), "7,");
}

// The depth step is in metres whatever units the host reads: only the depths and values sent are converted.
TEST(HostRemoteStates, RealTimeStepIsInMetresWhateverTheUnits) {
  const struct {
    const char* units;
    Bodies sent;
  } cases[] = {
      {"METRIC", {"RTD,10,19", "RTD,20.5,17"}},
      {"ENGLISH", {"RTD,32.8084,66.2", "RTD,67.2572,62.6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    Rig rig;
    rig.ToIdle();
    rig.Feed(Host(std::string("SDU,") + c.units));
    rig.Feed(Host("SDS,0,10"));
    rig.Feed(Host("IPD,0"));
    auto& drop = rig.app.drops.begin()->second;
    drop.stage = 6;
    rig.Tick(3);
    ASSERT_EQ(rig.State(), "acquisition");
    rig.Sent();
    drop.first = 0;
    drop.depth = {0.0, 3.1, 9.9, 10.0, 15.0, 20.5};
    drop.temperature = {20, 20, 19.5, 19, 18, 17};
    rig.Tick();
    EXPECT_EQ(rig.Sent(), c.sent);
  }
}

// One step is added per record sent, not the next multiple past the record: after a gap the records that
// follow are sent until the step has caught up; a record exactly at the step is sent.
TEST(HostRemoteStates, RealTimeStepAdvancesOneIntervalPerRecordSent) {
  Rig rig;
  rig.ToIdle();
  rig.Feed(Host("SDS,0,2"));
  rig.Feed(Host("IPD,0"));
  auto& drop = rig.app.drops.begin()->second;
  drop.stage = 6;
  rig.Tick(3);
  ASSERT_EQ(rig.State(), "acquisition");
  rig.Sent();
  drop.first = 0;
  drop.depth = {0.5, 1.9, 2.0, 2.1, 6.3, 6.4, 6.5, 8.0};
  drop.temperature = {20, 20, 19, 19, 18, 17, 16, 15};
  rig.Tick();
  EXPECT_EQ(rig.Sent(), (Bodies{"RTD,2,19", "RTD,6.3,18", "RTD,6.4,17", "RTD,8,15"}));
  // The records already looked at are not offered again.
  rig.Tick();
  EXPECT_EQ(rig.Sent(), Bodies{});
}

// The real-time lines of one tick go out one sentence a write, and the replies that report the end follow
// them in order.
TEST(HostRemoteStates, RealTimeLinesOfATickGoOutASentenceAWrite) {
  Rig rig;
  auto owned = std::make_unique<CFakeDevice>();
  rig.device = owned.get();
  rig.service.AttachDevice(std::move(owned));
  auto& drop = ToAcquisition(rig);
  ASSERT_EQ(rig.State(), "acquisition");
  drop.first = 0;
  drop.depth = {0.0, 2.5, 5.0, 7.5};
  drop.temperature = {20, 19, 18, 17};
  rig.Tick();
  std::vector<std::string> bodies;
  for (const std::string& piece : rig.device->sent) bodies.push_back(BodyOf(piece));
  EXPECT_EQ(bodies, (std::vector<std::string>{"RTD,2.5,19", "RTD,5,18", "RTD,7.5,17"}));
  rig.device->sent.clear();
  // The end: the replies that report it, one sentence a write, in order.
  drop.depth.push_back(10.0);
  drop.temperature.push_back(16.0);
  drop.last = 4;
  drop.stage = 7;
  rig.Tick();
  bodies.clear();
  for (const std::string& piece : rig.device->sent) bodies.push_back(BodyOf(piece));
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies.front(), "PDS,TERMINATED");
}

TEST(HostRemoteStates, StopAndCloseForTheHost) {
  Rig rig;
  rig.ToIdle();
  rig.Feed(Host("IPD,0"));
  auto& drop = rig.app.drops.begin()->second;
  rig.Feed(Host("TPD"));
  EXPECT_TRUE(drop.stopped);
  EXPECT_EQ(rig.State(), "load");
  // A failed drop stays open when the host says goodbye; only an ended one is closed.
  drop.stage = 8;
  drop.failure = 200;
  rig.Tick();
  ASSERT_EQ(rig.State(), "termination");
  rig.Feed(Host("SHR"));
  EXPECT_FALSE(drop.closed);
  EXPECT_EQ(rig.State(), "waiting for host");
}

}  // namespace
