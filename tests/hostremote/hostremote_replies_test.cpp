// Replies where the protocol leaves a hole and this program answers soundly: the unit's state words, the
// older form's status mode, a drop whose first and last valid record are one, a failure without a recorded
// reason and the last error a host can ask for, and a stored transfer paced by the host's transfer delay.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostremote/hostremote_response.h"
#include "hostremote_rig.h"

namespace {

using hostremote_test::Host;
using hostremote_test::Rig;
using Bodies = std::vector<std::string>;

TEST(HostRemoteReplies, UnitStateWordsInBothForms) {
  const struct {
    std::int32_t status;  // 0: no unit of that name
    const char* zr40;
    const char* zr30;
  } cases[] = {
      {0, "IOFAILURE", "IOFAILURE"}, {1, "IOFAILURE", "IOFAILURE"}, {2, "BUSY", "STANDBY"},
      {3, "STANDBY", "STANDBY"},     {4, "READY", "READY"},         {7, "IOFAILURE", "STANDBY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Rig rig;
    rig.app.unitStatus = c.status;
    EXPECT_EQ(CHostRemoteSTADeviceStatusResponseZR40(rig.service).GetBody(), std::string("STA,ZR40,") + c.zr40);
    EXPECT_EQ(CHostRemoteSTADeviceStatusResponseZR30(rig.service).GetBody(), std::string("STA,ZR30,") + c.zr30);
  }
}

TEST(HostRemoteReplies, OlderFormsStatusMode) {
  Rig rig;
  CHostRemoteConfiguration& c = rig.service.GetConfiguration();
  EXPECT_EQ(CHostRemoteSTAAllStatusResponseZR30(rig.service).GetBody(),
            "STA,ALL,READY,T-7,ALL,0,DEFAULT,6.472,-0.00216,760,NONE");
  c.SetStatusModeOptions();
  EXPECT_EQ(CHostRemoteSTAAllStatusResponseZR30(rig.service).GetBody(),
            "STA,ALL,READY,T-7,OPTIONS,0,DEFAULT,6.472,-0.00216,760,NONE");
  c.SetStatusModeNone();
  EXPECT_EQ(CHostRemoteSTAAllStatusResponseZR30(rig.service).GetBody(),
            "STA,ALL,READY,T-7,NONE,0,DEFAULT,6.472,-0.00216,760,NONE");
}

TEST(HostRemoteReplies, DropEndAndFailureReplies) {
  Rig rig;
  rig.ToIdle();
  rig.Feed(Host("IPD,0"));
  const std::int32_t id = rig.app.drops.begin()->first;
  auto& drop = rig.app.drops.begin()->second;
  // One valid record is one record; unknown launch date and time are empty, not 1 January 2000.
  drop.first = drop.last = 42;
  EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id).GetBody(), "DRA,1,,,,,,,");
  drop.first = 10;
  drop.last = 1509;
  EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id).GetBody(), "DRA,1500,,,,,,,");
  EXPECT_EQ(CHostRemoteNTDResponse(rig.app).GetBody(), "NTD,17,12,2026,13,50,0,");
  // A drop that fails without saying why gets a code of its own, and the host can ask for it again.
  rig.Sent();
  drop.stage = 8;
  rig.Tick();
  EXPECT_EQ(rig.Sent(), (Bodies{"OER,012B,0000", "LLS,INACTIVE,0"}));
  rig.Feed(Host("QST,LASTERROR"));
  EXPECT_EQ(rig.Sent(), (Bodies{"STA,LASTERROR,012B,0.0"}));
}

TEST(HostRemoteReplies, StoredTransferPacedByTheTransferDelay) {
  Rig rig;
  rig.ToIdle();
  rig.Feed(Host("IPD,0"));
  auto& drop = rig.app.drops.begin()->second;
  drop.depth = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  drop.temperature = {20, 19, 18, 17, 16, 15};
  drop.first = 1;
  drop.last = 4;  // record 5 is after the end: never sent
  drop.stage = 7;
  rig.Tick();
  ASSERT_EQ(rig.State(), "termination");
  rig.Feed(Host("STS,500"));
  rig.Sent();
  rig.Feed(Host("TDR,1,100"));
  EXPECT_EQ(rig.Sent(), (Bodies{"PTD,1,100,4", "1,0.1,INVALID,1.00,19.00,INVALID"}));
  rig.clock.Advance(499);
  rig.Pump();
  EXPECT_TRUE(rig.Sent().empty());
  rig.clock.Advance(1);
  rig.Pump();
  EXPECT_EQ(rig.Sent(), (Bodies{"2,0.2,INVALID,2.00,18.00,INVALID"}));
  // A new request replaces the running one.
  rig.Feed(Host("STS,0"));
  rig.Feed(Host("TDR,3,100"));
  EXPECT_EQ(rig.Sent(), (Bodies{"STA,TRANSFER,0", "PTD,3,100,2", "3,0.3,INVALID,3.00,17.00,INVALID",
                                "4,0.4,INVALID,4.00,16.00,INVALID"}));
  for (int i = 0; i < 5; ++i) {
    rig.clock.Advance(500);
    rig.Pump();
  }
  EXPECT_TRUE(rig.Sent().empty());
}

// A paced transfer whose drop can no longer be read halfway still sends every line its PTD announced.
TEST(HostRemoteReplies, APacedTransferSendsWhatItsPTDAnnouncedWhenTheDropGoes) {
  Rig rig;
  rig.ToIdle();
  rig.Feed(Host("IPD,0"));
  auto& drop = rig.app.drops.begin()->second;
  drop.depth = {0.0, 1.0, 2.0, 3.0};
  drop.temperature = {20, 19, 18, 17};
  drop.first = 0;
  drop.last = 3;
  drop.stage = 7;
  rig.Tick();
  ASSERT_EQ(rig.State(), "termination");
  rig.Feed(Host("STS,500"));
  rig.Sent();
  rig.Feed(Host("TDR,1,100"));
  Bodies sent = rig.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "PTD,1,100,4");
  drop.recordsGone = true;
  for (int i = 0; i < 6; ++i) {
    rig.clock.Advance(500);
    rig.Pump();
  }
  sent = rig.Sent();
  EXPECT_EQ(sent, (Bodies{"2,0.1,INVALID,1.00,19.00,INVALID", "3,0.2,INVALID,2.00,18.00,INVALID",
                          "4,0.3,INVALID,3.00,17.00,INVALID"}));
  // Once the drop is gone, a new request announces what it can send: nothing.
  rig.Feed(Host("TDR,1,100"));
  sent = rig.Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "PTD,1,100,0");
}

}  // namespace
