// Replies where the protocol leaves a hole and this program answers soundly: the unit's state words, the
// older form's status mode, a drop whose first and last valid record are one, a failure without a recorded
// reason and the last error a host can ask for, and a stored transfer of a range.
#include <algorithm>
#include <iterator>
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
      {3, "IOFAILURE", "STANDBY"},   {4, "READY", "READY"},         {7, "IOFAILURE", "STANDBY"},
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
  // One valid record is one record; an unknown launch date and time are 1 January 2000, 0:00:00.
  drop.first = drop.last = 42;
  EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id).GetBody(), "DRA,1,1,1,2000,0,0,0,");
  drop.first = 10;
  drop.last = 1509;
  EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id).GetBody(), "DRA,1500,1,1,2000,0,0,0,");
  EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id + 1000).GetBody(), "DRA,0,1,1,2000,0,0,0,") << "no such drop";
  // A field out of range takes its replacement, each on its own.
  const struct {
    std::int32_t launch[6];
    const char* body;
  } dates[] = {
      {{2019, 3, 5, 14, 7, 9}, "DRA,1500,5,3,2019,14,7,9,"},
      {{1999, 3, 5, 14, 7, 9}, "DRA,1500,5,3,2000,14,7,9,"},
      {{100001, 3, 5, 14, 7, 9}, "DRA,1500,5,3,2000,14,7,9,"},
      {{100000, 13, 0, 24, 60, 60}, "DRA,1500,1,1,100000,0,0,0,"},
      {{2019, 0, 32, 23, 59, 59}, "DRA,1500,1,1,2019,23,59,59,"},
      {{2019, 12, 31, -1, -1, -1}, "DRA,1500,31,12,2019,0,0,0,"},
  };
  drop.dated = true;
  for (const auto& d : dates) {
    std::copy(std::begin(d.launch), std::end(d.launch), drop.launch);
    EXPECT_EQ(CHostRemoteDRAResponse(rig.service, id).GetBody(), d.body);
  }
  drop.dated = false;
  // A drop that fails without saying why is answered with code and value -1; the last error the host can
  // ask for stays as the service began.
  rig.Sent();
  drop.stage = 8;
  rig.Tick();
  EXPECT_EQ(rig.Sent(), (Bodies{"OER,FFFFFFFF,4294967295", "LLS,INACTIVE,0"}));
  rig.Feed(Host("QST,LASTERROR"));
  EXPECT_EQ(rig.Sent(), (Bodies{"STA,LASTERROR,0000,0.0"}));
}

TEST(HostRemoteReplies, ClockReplyAlwaysHasSixNumbers) {
  const struct {
    int clock[6];  // year, month, day, hour, minute, second
    bool known;
    const char* body;
  } cases[] = {
      {{2026, 12, 17, 13, 50, 0}, true, "NTD,17,12,2026,13,50,0,"},
      {{2020, 1, 1, 0, 0, 0}, true, "NTD,1,1,2020,0,0,0,"},
      {{1999, 0, 32, 24, 60, 60}, true, "NTD,1,1,2000,0,0,0,"},
      {{100001, 13, 0, -1, -1, -1}, true, "NTD,1,1,2000,0,0,0,"},
      {{-1, -1, -1, -1, -1, -1}, false, "NTD,1,1,2000,0,0,0,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Rig rig;
    std::copy(std::begin(c.clock), std::end(c.clock), rig.app.clock);
    rig.app.clockKnown = c.known;
    EXPECT_EQ(CHostRemoteNTDResponse(rig.app).GetBody(), c.body);
  }
}

// A stored transfer: PTD with the host's two numbers, then every record of the range the drop holds, in
// ascending order, all at once whatever the transfer delay; records after the last valid one are sent too.
TEST(HostRemoteReplies, StoredTransferOfARange) {
  const struct {
    const char* tdr;
    const char* ptd;
    std::vector<int> numbers;  // the record numbers of the lines that follow
  } cases[] = {
      {"TDR,1,10", "PTD,1,10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"TDR,10,1", "PTD,10,1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"TDR,90,200", "PTD,90,200", {90, 91, 92, 93, 94, 95}},
      {"TDR,96,100", "PTD,96,100", {}},
      {"TDR,3,3", "PTD,3,3", {3}},
      {"TDR,12abc,15", "PTD,12,15", {12, 13, 14, 15}},
  };
  for (const char* delay : {"STS,0", "STS,5000"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(delay) + " " + c.tdr);
      Rig rig;
      rig.ToIdle();
      rig.Feed(Host("IPD,0"));
      auto& drop = rig.app.drops.begin()->second;
      drop.depth.assign(100, 1.0);
      drop.temperature.assign(100, 20.0);
      drop.first = 5;
      drop.last = 50;  // not consulted
      drop.stage = 7;
      rig.Tick();
      ASSERT_EQ(rig.State(), "termination");
      rig.Feed(Host(delay));
      rig.Sent();
      rig.Feed(Host(c.tdr));
      const Bodies sent = rig.Sent();
      ASSERT_EQ(sent.size(), c.numbers.size() + 1);
      EXPECT_EQ(sent[0], c.ptd);
      for (std::size_t i = 0; i < c.numbers.size(); ++i)
        EXPECT_EQ(sent[i + 1].substr(0, sent[i + 1].find(',')), std::to_string(c.numbers[i]));
      EXPECT_EQ(rig.State(), "termination");
    }
  }
}

}  // namespace
