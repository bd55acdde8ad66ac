// XBT drops against the simulated unit while its link misbehaves: late and split replies, a connection the
// unit closes, a unit that stops answering for a while or for good. Every record the drop holds is compared
// with what the unit wrote.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_protocol.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "support/drop_information_access.h"
#include "support/reply_mangling_proxy.h"
#include "unit_simulator.h"
#include "zr40_unit_fixture.h"

namespace {

using Kind = unitsim::WireFault::Kind;

class XBTDropLinkFaults : public ::testing::Test {
 protected:
  // Waits a thousandfold shorter and replies awaited 100 ms; a broken link bridged for 30 s, so that no break a
  // loaded machine makes of the faults outlasts it (the unit's ring holds longer still, see RunDrop).
  ZR40Timing::CScaleGuard timing{1, 100, 3000};
  platform::HeadlessDriver driver;

  struct Outcome {
    std::shared_ptr<CXBTProbeDropAcquisition> drop;
    std::vector<std::vector<std::uint16_t>> written;
    int connections = 0;
    pelagon_test::ReplyManglingProxy::Counts mangled;
  };

  // One T-7 drop to 500 m with the faults armed once the records run, or with armWhenHeld once the drop holds
  // that many records, however far the host is behind the unit; with proxy options, the unit is reached
  // through a proxy that mangles its replies.
  void RunDrop(const std::vector<unitsim::WireFault>& faults, Outcome& outcome, bool unitAnswersAfter = true,
               const pelagon_test::ReplyManglingProxy::Options* proxyOptions = nullptr, std::size_t armWhenHeld = 0) {
    unitsim::SimulatorOptions options;
    options.port = 0;
    options.time_scale = 50;
    options.max_run_seconds = 100;
    options.ring_records = 24000;  // 2400 s of records: 48 s of real time at this scale, more than the bridge
    unitsim::UnitSimulator sim(options);
    unitsim::Scenario scenario;
    scenario.launch_delay_seconds = 1.0;
    scenario.terminal_depth = 500;
    if (armWhenHeld == 0) scenario.faults = faults;
    sim.SetScenario(scenario);

    drop_config_test::CTestRun run;
    auto unit = std::make_shared<CZR40Ethernet>(nullptr);
    unit->SetName("Sim unit");
    unit->SetIPAddress("127.0.0.1");
    const std::uint16_t simPort = sim.Start();
    std::unique_ptr<pelagon_test::ReplyManglingProxy> proxy;
    if (proxyOptions) {
      pelagon_test::ReplyManglingProxy::Options options = *proxyOptions;
      options.unitPort = simPort;
      proxy = std::make_unique<pelagon_test::ReplyManglingProxy>(options);
      ASSERT_NE(proxy->Port(), 0);
    }
    unit->GetEthernetTransport().SetPort(proxy ? proxy->Port() : simPort);
    run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(unit);
    unit->EnableCommunication();
    ASSERT_TRUE(driver.RunUntil(
        [&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive && unit->GetInformation().HasSerialNumber(); },
        20000));
    CProbeDropConfiguration configuration(&run.application);
    configuration.SetDeviceName("Sim unit");
    auto created = NewXBTPrototype(XBTModels::T7)->CreateProbeDropAcquisition(&run.application, configuration);
    outcome.drop = std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(created);
    ASSERT_TRUE(outcome.drop);
    outcome.drop->StartWithConfiguredDevice();
    bool armed = armWhenHeld == 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
          if (!armed && outcome.drop->GetXBTProcessing().GetRecordContainer().size() >= armWhenHeld) {
            for (const unitsim::WireFault& fault : faults) sim.AddFault(fault);
            armed = true;
          }
          return outcome.drop->GetState() == StateTerminated;
        },
        60000));
    if (unitAnswersAfter) {
      ASSERT_TRUE(driver.RunUntil([&] { return unit->GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000));
    }
    log = LogLines(unit->GetLog());
    unit->DisableCommunication();
    outcome.written = sim.Records();
    outcome.connections = sim.Connections();
    if (proxy) outcome.mangled = proxy->GetCounts();
  }

  static std::vector<std::string> LogLines(CLog& log) { return zr40_test::LogLines(log); }
  int LogMatches(const std::string& text) const {
    int count = 0;
    for (const auto& line : log)
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

  std::vector<std::string> log;
};

constexpr int kHeld = -1;  // a reply (or its second piece) held until the host has given up on it

unitsim::WireFault Fault(Kind kind, int opcode, std::uint64_t after, int count, int delayMs) {
  unitsim::WireFault fault;
  fault.kind = kind;
  fault.opcode = opcode;
  fault.after_records = after;
  fault.count = count;
  fault.delay_ms = delayMs == kHeld ? 0 : delayMs;
  fault.held = delayMs == kHeld;
  return fault;
}

// Each record the drop holds is the unit's record at the same place: none shifted, mixed or left out.
void ExpectRecordsAsWritten(CXBTProbeDropAcquisition& drop, const std::vector<std::vector<std::uint16_t>>& written,
                            const std::string& name) {
  const auto& records = drop.GetXBTProcessing().GetRecordContainer();
  ASSERT_GT(records.size(), 400u) << name;
  ASSERT_LE(records.size(), written.size()) << name;
  std::size_t i = 0;
  for (const CXBTRecord& record : records) {
    ASSERT_EQ(record.GetResistance(), WordsToDouble(written[i][0], written[i][1])) << name << " record " << i;
    ++i;
  }
}

TEST_F(XBTDropLinkFaults, LateSplitAndBrokenRepliesNeverShiftTheRecordsAndAShortBreakIsBridged) {
  struct Case {
    const char* name;
    std::vector<unitsim::WireFault> faults;
  } cases[] = {
      // Word reads answered after their time-out, now and then, while the records run: held until the host
      // has given up on them, so they are late however slow the machine.
      {"late word replies",
       {Fault(Kind::Late, 2, 150, 2, kHeld), Fault(Kind::Late, 2, 300, 1, kHeld),
        Fault(Kind::Late, 2, 450, 3, kHeld)}},
      // Word replies in two halves, the second after the time-out.
      {"split word replies", {Fault(Kind::Split, 2, 150, 1, kHeld), Fault(Kind::Split, 2, 400, 2, kHeld)}},
      // The unit drops the connection in the middle of the profile.
      {"connection closed by the unit", {Fault(Kind::Close, 0, 300, 1, 0)}},
      // The unit does not answer for four commands: half a second.
      {"unit silent for a while", {Fault(Kind::Silent, 0, 300, 4, 0)}},
  };
  for (const Case& c : cases) {
    Outcome outcome;
    RunDrop(c.faults, outcome);
    if (HasFatalFailure()) return;
    auto& drop = *outcome.drop;
    EXPECT_EQ(drop.GetTerminationCode(), 0) << c.name;
    EXPECT_EQ(drop.GetInformation().GetTerminationReason(), TerminationTerminalDepth) << c.name;
    ExpectRecordsAsWritten(drop, outcome.written, c.name);
    EXPECT_EQ(drop.GetInformation().GetLostRecordCount(), 0u) << c.name;
    EXPECT_GE(outcome.connections, 2) << c.name;  // the stream was brought back in step on a new connection
    // The break was shown while it lasted and its end too.
    const auto& phases = ProbeLoadPhasesOf(drop.GetInformation());
    const auto down = std::find(phases.begin(), phases.end(), "link to the unit lost, trying again");
    EXPECT_NE(down, phases.end()) << c.name;
    EXPECT_NE(std::find(down, phases.end(), "link to the unit back"), phases.end()) << c.name;
  }
}

TEST_F(XBTDropLinkFaults, ABreakLongerThanTheRingCanBridgeEndsTheDropWithTheRecordsLost) {
  ZR40Timing::SetBridgeScale(100);  // bridged for 1 s: the unit stays silent for good
  Outcome outcome;
  RunDrop({Fault(Kind::Silent, 0, 0, 100000, 0)}, outcome, false, nullptr, 300);
  if (HasFatalFailure()) return;
  auto& drop = *outcome.drop;
  CProbeDropInformation& information = drop.GetInformation();
  EXPECT_EQ(information.GetTerminationReason(), TerminationWithMessage);
  EXPECT_NE(TerminationMessageOf(information).find("link to the unit lost"), std::string::npos)
      << TerminationMessageOf(information);
  EXPECT_GT(information.GetLostRecordCount(), 0u);
  bool told = false;
  for (const auto& phase : ProbeLoadPhasesOf(information))
    told = told || phase.find("lost between the unit and the drop") != std::string::npos;
  EXPECT_TRUE(told);
  // The break is kept among the phases.
  const auto& phases = ProbeLoadPhasesOf(information);
  EXPECT_NE(std::find(phases.begin(), phases.end(), "link to the unit lost, trying again"), phases.end());
  // The records that did arrive are the unit's, in order.
  const auto& records = drop.GetXBTProcessing().GetRecordContainer();
  ASSERT_GT(records.size(), 250u);
  for (std::size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(records[i].GetResistance(), WordsToDouble(outcome.written[i][0], outcome.written[i][1])) << i;
  // The break is logged when the drop gives up, once.
  EXPECT_EQ(LogMatches("link to the unit lost"), 1);
}

// A proxy splits, holds back and cuts the unit's replies to word reads at random (seeded, bounded) while a
// T-7 drop runs: every record the drop holds is one the unit wrote, in order, and every record the unit wrote
// before the drop's last one is either held or counted lost; nothing is shifted or made of two replies. A held
// reply (or second piece) goes on only once the host has given up on it: it is late however slow the machine.
TEST_F(XBTDropLinkFaults, RepliesMangledByAProxyAreNeverShiftedAndEveryRecordIsKeptOrCountedLost) {
  pelagon_test::ReplyManglingProxy::Options options;
  options.seed = 35;
  options.opcodes = {2};
  options.percent = 4;
  options.maxMangled = 30;
  options.quietReplies = 600;  // the start sequence and the self test go through whole
  Outcome outcome;
  RunDrop({}, outcome, true, &options);
  if (HasFatalFailure()) return;
  auto& drop = *outcome.drop;
  EXPECT_GT(outcome.mangled.split, 0);
  EXPECT_GT(outcome.mangled.held, 0);
  EXPECT_GT(outcome.mangled.cut, 0);
  EXPECT_GE(outcome.mangled.connections, 2);
  const auto& records = drop.GetXBTProcessing().GetRecordContainer();
  ASSERT_GT(records.size(), 400u);
  std::size_t next = 0, skipped = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    while (next < outcome.written.size() &&
           records[i].GetResistance() != WordsToDouble(outcome.written[next][0], outcome.written[next][1])) {
      ++next;
      ++skipped;
    }
    ASSERT_LT(next, outcome.written.size()) << "record " << i << " is none the unit wrote after the one before";
    ++next;
  }
  std::string phases;
  for (const std::string& phase : ProbeLoadPhasesOf(drop.GetInformation())) phases += phase + "\n";
  EXPECT_EQ(skipped, drop.GetInformation().GetLostRecordCount()) << phases;
  EXPECT_EQ(drop.GetInformation().GetTerminationReason(), TerminationTerminalDepth);
}

}  // namespace
