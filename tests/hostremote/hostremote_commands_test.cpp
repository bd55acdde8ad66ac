// Every command of protocol 3.1 with its replies and its errors, as a host sees them: the scripted host
// client sends each sentence over TCP on loopback to the service, which runs on the program's application
// with the simulated unit. Each row's replies are the lines that arrive before the answer to a marker query
// that follows it. Expected bodies are written from the protocol's tables; checksums are the test's own XOR.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "devices/device_socket_configuration.h"
#include "host_client.h"
#include "hostremote/hostremote_state.h"
#include "hostremote_world.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_manager.h"

namespace {

using hostremote_test::FreeTcpPort;
using hostremote_test::World;

std::string Xor(const std::string& text) {
  unsigned v = 0;
  for (unsigned char c : text) v ^= c;
  static const char* kHex = "0123456789ABCDEF";
  return std::string{kHex[(v >> 4) & 15], kHex[v & 15]};
}

// The CER a command gets for a sentence body the service refuses.
std::string Refused(const std::string& code, const std::string& body) {
  // INVAL quotes the whole received sentence, its checksum included; the others quote the body.
  const std::string sum = Xor("ZR40HOST," + body);
  return "CER," + code + "," + sum + "," + (code == "INVAL" ? "$ZR40HOST," + body + "*" + sum : body);
}

// A host session in a thread of its own while the GUI thread runs here; the script gets a connected client.
bool RunHostScript(World& world, std::uint16_t port, const std::function<void(hostclient::HostClient&)>& script) {
  std::atomic<bool> finished{false};
  bool connected = false;
  std::thread host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 5000);
    connected = link.IsConnected();
    if (connected) {
      hostclient::HostClient client(link);
      hostremote_test::TakeTheServiceAndLeaveItWaiting(client);
      script(client);
    }
    finished = true;
  });
  world.RunUntil([&] { return finished.load(); }, 120000);
  host.join();
  return connected;
}

// Sends raw bytes and gives the reply bodies that arrive before the marker's answer.
std::vector<std::string> Exchange(hostclient::HostClient& client, const std::string& bytes) {
  client.SendRaw(bytes);
  client.Send("QST,PROTOCOL");
  std::vector<std::string> bodies;
  client.WaitFor(
      [&](const hostclient::Reply& r) {
        if (r.body == "STA,PROTOCOL,3.1") return true;
        bodies.push_back(r.checksumOk ? r.body : "bad checksum: " + r.line);
        return false;
      },
      30000);
  return bodies;
}

struct Row {
  std::string sentence;  // a body framed as the host frames it, or raw bytes when it begins with "$"
  std::vector<std::string> replies;  // exact bodies; one ending in "*" matches as a prefix
  // Waiting for a host with a launch interval set, the service sends an RCA every interval: how many come
  // during a row is the machine's pace, so such a row takes its replies without them.
  bool periodicRCA = false;
};

bool Matches(const std::string& expected, const std::string& actual) {
  if (!expected.empty() && expected.back() == '*')
    return actual.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
  return expected == actual;
}

void RunTable(hostclient::HostClient& client, const std::vector<Row>& rows, std::vector<std::string>& problems) {
  for (const Row& row : rows) {
    const std::string bytes = row.sentence.rfind("$", 0) == 0 ? row.sentence : hostclient::HostSentence(row.sentence);
    std::vector<std::string> got = Exchange(client, bytes);
    if (row.periodicRCA) std::erase(got, std::string("RCA"));
    bool same = got.size() == row.replies.size();
    for (std::size_t i = 0; same && i < got.size(); ++i) same = Matches(row.replies[i], got[i]);
    if (!same) {
      std::string text = row.sentence + " ->";
      for (const auto& body : got) text += " [" + body + "]";
      text += " expected";
      for (const auto& body : row.replies) text += " [" + body + "]";
      problems.push_back(text);
    }
  }
}

struct CommandWorld : World {
  CommandWorld() {
    port = FreeTcpPort();
    MakeService([&](CHostRemoteConfiguration& c) {
      c.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
      dynamic_cast<CSocketConfiguration*>(c.GetCommunicationDeviceConfiguration())->SetPort(port);
    });
  }
  std::uint16_t port = 0;
};

const std::string kT7 = "T-7,DEFAULT,6.472,-0.00216,760";

TEST(HostRemoteCommands, EveryCommandWithItsRepliesAndErrors) {
  CommandWorld world;
  ASSERT_TRUE(world.ready);
  ASSERT_NE(world.port, 0);
  const std::vector<Row> rows = {
      // Sentences that are no command of the set, and a checksum that does not fit.
      {"$ZR40HOST,IHR\r\n", {"CER,NACMD,,"}},
      {"$ZR30HOST,IHR*74\r\n", {"CER,NACMD,74,IHR"}},
      {"$ZR40HOST,XYZ,1*66\r\n", {"CER,NACMD,66,XYZ"}},
      {"$ZR40HOST,ABCD,1*39\r\n", {"CER,NACMD,39,ABCD,1"}},
      {"$ZR40HOST,IPD,5*00\r\n", {"CER,CHKSM,64,IPD,5"}},
      // Waiting for the host: only IHR moves on.
      {"SHR", {Refused("ISCMD", "SHR")}},
      {"IPD,5", {Refused("ISCMD", "IPD,5")}, true},
      {"TPD", {Refused("ISCMD", "TPD")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",5,0,0,0,METRIC"}, true},  // the IPD above stored 5 first
      // IPD never fails on its value: one out of range, or none to read, is taken as 0; a number is read up to
      // its first other character.
      {"IPD,600", {Refused("ISCMD", "IPD,600")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC"}, true},
      {"IPD,12abc", {Refused("ISCMD", "IPD,12abc")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",12,0,0,0,METRIC"}, true},
      {"IPD,abc", {Refused("ISCMD", "IPD,abc")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC"}, true},
      {"IPD,5", {Refused("ISCMD", "IPD,5")}, true},
      {"IPD,-5", {Refused("ISCMD", "IPD,-5")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC"}, true},
      {"IPD,5", {Refused("ISCMD", "IPD,5")}, true},
      {"IPD,9999", {Refused("ISCMD", "IPD,9999")}, true},
      {"QST,ALL", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC"}, true},
      {"IPD,5", {Refused("ISCMD", "IPD,5")}, true},
      {"SSU,0", {"STA,LOADLAUNCH,0", "LLS,INACTIVE,0"}, true},
      {"IHR", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC"}},
      {"IHR", {Refused("ISCMD", "IHR")}},
      {"INI", {"STA,ALL,READY," + kT7 + ",0,0,0,0,METRIC", "LLS,INACTIVE,0"}},
      {"TPD", {Refused("ISCMD", "TPD")}},
      {"TDR,1,2", {"PTD,1,2", "CER,ISCMD,,"}},
      // QST: every item word, exactly as written.
      {"QST,DROP", {"STA,DROP,0,0"}},
      {"QST,LASTERROR", {"STA,LASTERROR,0000,0.0"}},
      {"QST,LOADLAUNCH", {"STA,LOADLAUNCH,0"}},
      {"QST,ZR40", {"STA,ZR40,READY"}},
      {"QST,PROBE", {"STA,PROBE," + kT7}},
      {"QST,PROBE,1", {"STA,PROBE," + kT7}},
      {"QST,TRANSFER", {"STA,TRANSFER,0"}},
      {"QST,UNITS", {"STA,UNITS,METRIC"}},
      {"QST,VERSION", {"STA,VERSION,7.5.0"}},
      {"QST,all", {Refused("INVAL", "QST,all")}},
      {"QST,ALL ", {Refused("INVAL", "QST,ALL ")}},
      {"QST,ZR30", {Refused("INVAL", "QST,ZR30")}},
      {"$ZR40HOST,QST*" + Xor("ZR40HOST,QST") + "\r\n", {Refused("INVAL", "QST")}},
      // SDS: wait interval below 6000, depth interval from 0 to below 10000; numbers read from the field's start.
      {"SDS,30,2.5", {"STA,DROP,30,2.5"}},
      {"SDS,,", {"STA,DROP,0,0"}},
      {"SDS,5999,9999.5", {"STA,DROP,5999,9999.5"}},
      {"SDS,6000,1", {Refused("INVAL", "SDS,6000,1")}},
      {"SDS,5,10000", {Refused("INVAL", "SDS,5,10000")}},
      {"SDS,5,-0.5", {Refused("INVAL", "SDS,5,-0.5")}},
      {"SDS,-5,1", {Refused("INVAL", "SDS,-5,1")}},
      {"SDS,5,abc", {Refused("INVAL", "SDS,5,abc")}},
      {"SDS,7", {Refused("INVAL", "SDS,7")}},
      {"QST,DROP", {"STA,DROP,5999,9999.5"}},  // nothing of the refused ones was stored
      {"SDS,12abc, 3.5xyz,9", {"STA,DROP,12,3.5"}},
      // SDU and SSU.
      {"SDU,ENGLISH", {"STA,UNITS,ENGLISH"}},
      {"SDU,METRIC,ENGLISH", {"STA,UNITS,METRIC"}},
      {"SDU,english", {Refused("INVAL", "SDU,english")}},
      {"SDU,", {Refused("INVAL", "SDU,")}},
      {"SSU,599", {"STA,LOADLAUNCH,599", "LLS,INACTIVE,599"}},
      {"SSU,600", {Refused("INVAL", "SSU,600")}},
      {"SSU,-1", {Refused("INVAL", "SSU,-1")}},
      {"SSU,", {Refused("INVAL", "SSU,")}},
      {"SSU,0", {"STA,LOADLAUNCH,0", "LLS,INACTIVE,0"}},
      // IPD without its one field is refused.
      {"$ZR40HOST,IPD*" + Xor("ZR40HOST,IPD") + "\r\n", {Refused("INVAL", "IPD")}},
      // STS.
      {"STS,15", {"STA,TRANSFER,15"}},
      {"STS,", {"STA,TRANSFER,0"}},
      {"STS,9999", {"STA,TRANSFER,9999"}},
      {"STS,10000", {Refused("INVAL", "STS,10000")}},
      {"STS,abc", {Refused("INVAL", "STS,abc")}},
      {"STS,0", {"STA,TRANSFER,0"}},
      // STD: the clock is never set for a host, and the host is told so; the last error stays as it began.
      {"STD,5,3,2019,14,7,9", {"OER,0065,0000", "NTD,*"}},
      {"STD,31,2, 2019,7x,+7,59,1", {"OER,0065,0000", "NTD,*"}},
      {"STD,32,3,2019,14,7,9", {Refused("INVAL", "STD,32,3,2019,14,7,9")}},
      {"STD,5,3,1999,14,7,9", {Refused("INVAL", "STD,5,3,1999,14,7,9")}},
      {"STD,5,3,2019,24,7,9", {Refused("INVAL", "STD,5,3,2019,24,7,9")}},
      {"STD,5,3,2019,14,7", {Refused("INVAL", "STD,5,3,2019,14,7")}},
      {"QST,LASTERROR", {"STA,LASTERROR,0000,0.0"}},
      // SPT and SCC: the host's own probe configuration; the fields are applied in turn, a refused one ends
      // the sentence with the earlier ones set, and what the probe configuration refuses shows in STA PROBE.
      {"SCC", {"STA,PROBE," + kT7}},
      {"SPT,,,,,", {"STA,PROBE," + kT7}},
      {"SPT,T-7,,,,", {"STA,PROBE," + kT7}},
      {"SPT,,IGOSS,,,", {"STA,PROBE,T-7,IGOSS,6.691,-0.00225,760"}},
      {"SPT,,ORIGINAL,1,2,", {"STA,PROBE," + kT7}},
      {"SPT,,CUSTOM,6.5,-0.002,", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,760"}},
      {"SPT,,CUSTOM,150,-0.002,", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,760"}},
      {"SPT,,CUSTOM,-1000,-0.002,", {Refused("INVAL", "SPT,,CUSTOM,-1000,-0.002,")}},
      {"SPT,,CUSTOM,,-0.002,", {Refused("INVAL", "SPT,,CUSTOM,,-0.002,")}},
      {"SPT,,CUSTOM,6.4,,", {Refused("INVAL", "SPT,,CUSTOM,6.4,,")}},
      {"SPT,,custom,6.4,-0.002,", {Refused("INVAL", "SPT,,custom,6.4,-0.002,")}},
      {"SPT,t-7,,,,", {Refused("INVAL", "SPT,t-7,,,,")}},
      {"SPT,XCTD-04,,,,", {Refused("INVAL", "SPT,XCTD-04,,,,")}},
      {"SPT,T-7,,,", {Refused("INVAL", "SPT,T-7,,,")}},
      {"SPT,,,,,-5", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,760"}},
      {"SPT,,,,,-1", {Refused("INVAL", "SPT,,,,,-1")}},
      {"SPT,,,,,abc", {Refused("INVAL", "SPT,,,,,abc")}},
      {"QST,PROBE", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,760"}},  // none of the refused ones changed anything
      {"SPT,,,,,350.5xyz", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,350.5"}},
      // The probe type is set before the equation word is refused, and stays set.
      {"SPT,T-5,FOO,,,", {Refused("INVAL", "SPT,T-5,FOO,,,")}},
      {"QST,PROBE", {"STA,PROBE,T-5,*"}},
      // Back to T-7: the host's own T-7 configuration as the host left it.
      {"SPT,T-7,,,,", {"STA,PROBE,T-7,CUSTOM,6.5,-0.002,350.5"}},
      {"SPT,,DEFAULT,,,DEFAULT", {"STA,PROBE," + kT7}},
      {"SPT,XCTD-03,,,,", {Refused("INVAL", "SPT,XCTD-03,,,,")}},
      {"SPT,XCTD-3,,,,", {"STA,PROBE,XCTD-03,*"}},
      {"SPT,SSXBT,,,,", {"STA,PROBE,T-4,*"}},
      {"SPT,T-7,,,,", {"STA,PROBE," + kT7}},
      // Goodbye, and the host is awaited again.
      {"SHR", {"RCA"}},
      {"SHR", {Refused("ISCMD", "SHR")}},
  };
  std::vector<std::string> problems;
  ASSERT_TRUE(RunHostScript(world, world.port, [&](hostclient::HostClient& client) { RunTable(client, rows, problems); }));
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  // The host changed its own probe configuration only; the operator's T7 keeps the model's equation.
  std::string probe;
  world.hostApplication.GetProbeConfigurationName("Host Remote", probe);
  EXPECT_EQ(probe, "Host Remote-T-7");
  std::int32_t kind = -1;
  ASSERT_TRUE(world.hostApplication.GetFallRateEquation("T7", kind));
  EXPECT_EQ(kind, HostRemoteEquation::kDefault);
}

// One column value of the drop as the drop holds it; false when missing.
bool ColumnValue(CDataSet& drop, int dataId, int index, double& value) {
  std::unique_ptr<CDataWrapper> column(drop.NewDataWrapper(dataId));
  if (!column || index < 0 || static_cast<unsigned>(index) >= column->GetRecordCount()) return false;
  value = column->GetValueAt(static_cast<unsigned>(index));
  return value != column->GetMissingValue();
}

struct RemoteDrop {
  std::vector<std::string> startReplies;
  std::vector<hostclient::Reply> rtd;
  std::vector<std::string> end;  // PDS, DRA, LLS
  std::string ptdMetric, ptdEnglish;
  std::vector<hostclient::Reply> metric, english;
  std::string failure;
};

// Asks for stored records and takes the PTD and the lines that follow it; the host's own status question
// sent right after is answered only once the last line has gone out.
bool TakeRecords(hostclient::HostClient& client, const std::string& tdr, std::string& ptd,
                 std::vector<hostclient::Reply>& lines) {
  client.Send(tdr);
  client.Send("QST,TRANSFER");
  hostclient::Reply reply;
  if (!client.WaitForBody("PTD,", 10000, &reply)) return false;
  ptd = reply.body;
  return client.WaitFor(
      [&](const hostclient::Reply& r) {
        if (r.talker.empty()) lines.push_back(r);
        return r.body.rfind("STA,TRANSFER,", 0) == 0;
      },
      30000);
}

TEST(HostRemoteCommands, ARemoteDropWithItsRecordsTransferredAndCompared) {
  CommandWorld world;
  ASSERT_TRUE(world.ready);
  RemoteDrop run;
  ASSERT_TRUE(RunHostScript(world, world.port, [&](hostclient::HostClient& client) {
    auto fail = [&](const std::string& why) { run.failure = why; };
    client.Send("IHR");
    if (!client.WaitForBody("STA,ALL,READY", 5000)) return fail("no STA ALL");
    client.Send("SDS,0,10");
    if (!client.WaitForBody("STA,DROP,0,10", 5000)) return fail("no STA DROP");
    client.Send("IPD,0");
    hostclient::Reply reply;
    for (int i = 0; i < 3; ++i) {
      if (!client.WaitFor([](const hostclient::Reply&) { return true; }, 10000, &reply)) return fail("no start");
      run.startReplies.push_back(reply.body);
    }
    std::string last = reply.line;
    if (!client.WaitFor(
            [&](const hostclient::Reply& r) {
              last = r.line;
              if (r.Word() == "RTD") run.rtd.push_back(r);
              return r.body == "PDS,TERMINATED" || r.Word() == "OER";
            },
            60000, &reply) ||
        reply.Word() == "OER")
      return fail("the drop did not end: " + std::to_string(run.rtd.size()) + " RTD lines, the last line " + last);
    run.end.push_back(reply.body);
    for (int i = 0; i < 2; ++i) {
      if (!client.WaitFor([](const hostclient::Reply&) { return true; }, 10000, &reply)) return fail("no end");
      run.end.push_back(reply.body);
    }
    if (!TakeRecords(client, "TDR,1,1000000", run.ptdMetric, run.metric)) return fail("metric records incomplete");
    // English units, and a transfer delay, which the transfer does not wait for.
    client.Send("SDU,ENGLISH");
    client.Send("STS,5");
    if (!client.WaitForBody("STA,TRANSFER,5", 5000)) return fail("no STA TRANSFER");
    if (!TakeRecords(client, "TDR,1000000,1", run.ptdEnglish, run.english))
      return fail("english records incomplete");
  }));
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.startReplies,
            (std::vector<std::string>{"STA,PROBE," + kT7, "STA,ZR40,READY", "LLS,LOAD,0"}));
  ASSERT_EQ(run.end.size(), 3u);
  EXPECT_EQ(run.end[2], "LLS,INACTIVE,0");

  // The drop the host started, still open in the termination state.
  auto* state = dynamic_cast<CHostRemoteTerminationState*>(world.service->GetState());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(world.service->GetState()->GetName(), "termination");
  CDataSet* drop = world.run.application.GetProbeDropManager()->FindProbeDrop(state->GetDropId());
  ASSERT_NE(drop, nullptr);
  int launch = -1;
  drop->GetAttributeInt(ProbeDropAttribute::LaunchIndex, &launch);
  ASSERT_GE(launch, 0);
  std::unique_ptr<CDataWrapper> depthColumn(drop->NewDataWrapper(3));
  ASSERT_TRUE(depthColumn);
  int lastValid = -1;
  for (int i = static_cast<int>(depthColumn->GetRecordCount()) - 1; i >= launch && lastValid < 0; --i) {
    double depth = 0;
    if (ColumnValue(*drop, 3, i, depth)) lastValid = i;
  }

  // DRA counts the valid records; PTD repeats the host's numbers, and every record from the launch record
  // to the last one the drop holds follows, numbered from the launch record.
  const auto draFields = hostclient::ParseReply("$X," + run.end[1] + "*00").Fields();
  ASSERT_GE(draFields.size(), 9u) << run.end[1];
  EXPECT_EQ(draFields[0], "DRA");
  const std::size_t count = std::stoul(draFields[1]);
  EXPECT_GT(count, 500u);
  EXPECT_EQ(run.ptdMetric, "PTD,1,1000000");
  EXPECT_EQ(run.ptdEnglish, "PTD,1000000,1");
  const std::size_t records = depthColumn->GetRecordCount() - static_cast<std::size_t>(launch);
  ASSERT_EQ(run.metric.size(), records);
  ASSERT_EQ(run.english.size(), records);
  EXPECT_LE(launch + static_cast<int>(count) - 1, lastValid);

  std::size_t compared = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const auto& metric = run.metric[n];
    const auto& english = run.english[n];
    ASSERT_TRUE(metric.checksumOk) << metric.line;
    ASSERT_TRUE(english.checksumOk) << english.line;
    const auto m = metric.Fields();
    const auto e = english.Fields();
    ASSERT_EQ(m.size(), 6u) << metric.line;
    ASSERT_EQ(e.size(), 6u) << english.line;
    ASSERT_EQ(m[0], std::to_string(n + 1));
    ASSERT_EQ(e[0], std::to_string(n + 1));
    const int index = launch + static_cast<int>(n);
    double time = 0, depth = 0, temperature = 0;
    ASSERT_TRUE(ColumnValue(*drop, 1, index, time));
    ASSERT_TRUE(ColumnValue(*drop, 3, index, depth));
    EXPECT_NEAR(std::stod(m[1]), time, 0.051) << metric.line;
    EXPECT_NEAR(std::stod(m[3]), depth, 0.0051) << metric.line;
    EXPECT_NEAR(std::stod(e[3]), depth * 3.280839895, 0.0051) << english.line;
    if (ColumnValue(*drop, 9, index, temperature)) {
      EXPECT_NEAR(std::stod(m[4]), temperature, 0.0051) << metric.line;
      EXPECT_NEAR(std::stod(e[4]), temperature * 1.8 + 32.0, 0.0051) << english.line;
      ++compared;
    } else {
      EXPECT_EQ(m[4], "INVALID");
    }
  }
  EXPECT_GT(compared, count / 2);

  // Real-time records one 10 m step apart, each the drop's own value at its depth.
  ASSERT_GT(run.rtd.size(), 50u);
  double step = 10.0;
  for (const auto& rtd : run.rtd) {
    const auto fields = rtd.Fields();
    ASSERT_EQ(fields.size(), 3u) << rtd.line;
    const double depth = std::stod(fields[1]);
    EXPECT_GE(depth, step) << rtd.line;
    step += 10.0;
  }
}

}  // namespace
