// The judgement of the XBT loop readings and the non-XBT status lines, fed directly.
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_task_selftest_nonxbt.h"
#include "acquisition/zr40_selftest_xbt.h"
#include "fake_unit_transport.h"
#include "zr40_unit_fixture.h"

using namespace zr40_test;

namespace {

std::vector<std::uint16_t> Words(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFF)};
}

// A self test whose attempt has the self-test limits; its readings come from the table.
class CJudgedTest : public CMessageHandler, public CZR40SelfTestXBTTask {
 public:
  CJudgedTest() : CZR40SelfTestXBTTask(static_cast<CMessageHandler&>(*this)) {}
};

class ZR40XBTSelfTest : public UnitTestBase {};

TEST_F(ZR40XBTSelfTest, TheLastFiveReadingsDecideAndTheReportAgrees) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<float> readings;
    bool passes;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      {"all in range", std::vector<float>(10, 20000.f), true, "test passed"},
      {"first five out", {1.f, 99999.f, 1.f, 99999.f, 1.f, 20000.f, 20000.f, 20000.f, 20000.f, 20000.f}, true,
       "test passed"},
      {"sixth out", {20000.f, 20000.f, 20000.f, 20000.f, 20000.f, 17999.f, 20000.f, 20000.f, 20000.f, 20000.f}, false,
       "test failed - measurements were out of range"},
      {"on the limits", {18000.f, 22000.f, 18000.f, 22000.f, 18000.f, 22000.f, 18000.f, 22000.f, 18000.f, 22000.f},
       true, "test passed"},
      {"a reading that is no number", {20000.f, 20000.f, 20000.f, 20000.f, 20000.f, 20000.f, nan, 20000.f, 20000.f,
                                       20000.f},
       false, "test failed - measurements were out of range"},
      {"nine readings", std::vector<float>(9, 20000.f), false, "test failed - not enough measurements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CJudgedTest test;
    for (float reading : c.readings) test.ProcessRecord(Words(reading));
    EXPECT_EQ(test.EvaluateResult(), c.passes);
    CLog log;
    log.Open("xbt self test", 100);
    EXPECT_EQ(test.ReportResult(log), c.passes);
    driver.ProcessPending();
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("self test for xbt probes ended - " + c.verdict), std::string::npos) << lines.back();
    EXPECT_EQ(LogHas(log, "self test for xbt probes ended - test passed - loop resistance = "), c.passes);
    EXPECT_EQ(LogCount(log, "loop resistance lower limit: 18000"), 1);
    EXPECT_EQ(LogCount(log, "loop resistance upper limit: 22000"), 1);
  }
  // Listing: each reading with its judgement; an eleventh record is not stored.
  CJudgedTest test;
  for (float reading : {1.f, 99999.f, 20000.5f, nan, 20000.f, 20000.f, 20000.f, 20000.f, 20000.f, 20000.f, 5.f})
    test.ProcessRecord(Words(reading));
  CLog log;
  log.Open("xbt self test", 100);
  test.ReportResult(log);
  driver.ProcessPending();
  EXPECT_EQ(LogCount(log, "1 loop resistance too low"), 1);
  EXPECT_EQ(LogCount(log, "99999 loop resistance too high"), 1);
  EXPECT_EQ(LogCount(log, "20000.5 loop resistance in range"), 1);
  EXPECT_EQ(LogCount(log, "nan loop resistance not a number"), 1);
  EXPECT_EQ(test.GetLoopResistance(), 20000.0);
}

// Waits pass at once; the posted errors are kept.
class CPassingControl : public CPassingTaskControl {
 public:
  void PostError(std::shared_ptr<CError> error) override { posted.push_back(GetErrorText(*error)); }
  std::vector<std::string> posted;
};

// The first attempt's readings cannot be read (every word read of the ring answers short): that attempt
// fails, the next one measures and passes.
TEST_F(ZR40XBTSelfTest, AnAttemptWhoseRecordLoopFailsIsFollowedByTheNext) {
  CFakeUnitTransport transport;
  CPassingControl control;
  CJudgedTest test;
  constexpr std::uint16_t kStart = 0x4000;
  std::atomic<int> starts{0};
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    if (command[0] == 4 && command[3] == 8 && command[1] == 9) {  // DSP 9: the readings start
      ++starts;
      transport.SetWord(1, kStart);
      transport.SetWord(2, kStart + 64);
      for (std::uint16_t i = 0; i < 10; ++i) {
        transport.SetWord(static_cast<std::uint16_t>(kStart + 2 * i), Words(20000.f)[0]);
        transport.SetWord(static_cast<std::uint16_t>(kStart + 2 * i + 1), Words(20000.f)[1]);
      }
      transport.SetWord(3, kStart + 20);
    }
    const std::uint16_t address = static_cast<std::uint16_t>(command[3] | command[4] << 8);
    if (command[0] == 2 && address >= kStart && starts == 1) return 1;
    return -1;
  });
  test.Run(control, transport);
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(test.EvaluateResult());
  ASSERT_EQ(control.posted.size(), CDualPortRAMTask::kMaxLoopErrors);
  EXPECT_NE(control.posted[0].find("read count = 1"), std::string::npos) << control.posted[0];
}

// A control whose waits pass at once until the end is asked; from then on every wait is cut short.
class CCutAfterFailedAttemptControl : public CPassingTaskControl {
 public:
  bool WaitUnlessEnding(CZR40Task&, std::uint32_t) override { return !ending; }
  bool IsEnding(CZR40Task&) override { return ending; }
  std::atomic<bool> ending{false};
};

bool IsSelfTestDSPCommand(const CFakeUnitTransport::Bytes& command) { return command[0] == 4 && command[3] == 8; }

// An end asked for while an attempt fails does not skip the next attempt: it starts (DSP 0 and 7) and ends at
// its first wait that is cut short, with the wrapped end error.
TEST_F(ZR40XBTSelfTest, AnEndAfterAFailedAttemptEndsTheNextAttemptAtItsFirstCutWait) {
  CFakeUnitTransport transport;
  CCutAfterFailedAttemptControl control;
  CJudgedTest test;
  std::vector<int> dsp;
  int startReads = 0;
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    if (IsSelfTestDSPCommand(command)) dsp.push_back(command[1]);
    const std::uint16_t address = static_cast<std::uint16_t>(command[3] | command[4] << 8);
    // The unit never starts its readings; the end comes with the first attempt's last look at word 1.
    if (command[0] == 2 && address == 1 && ++startReads == 5) control.ending = true;
    return -1;
  });
  std::string error;
  try {
    test.Run(control, transport);
  } catch (const std::shared_ptr<CError>& thrown) {
    error = GetErrorText(*thrown);
  }
  EXPECT_EQ(dsp, (std::vector<int>{0, 7, 0, 9, 9, 9, 9, 9, 0, 7}));
  EXPECT_NE(error.find("self test for xbt probes"), std::string::npos) << error;
}

// After five failed attempts the error is made from the task as the fifth attempt left it: its latest
// reading, not one of an earlier attempt that got all ten.
TEST_F(ZR40XBTSelfTest, TheErrorAfterFiveAttemptsTellsTheFifthAttemptsReading) {
  CFakeUnitTransport transport;
  CPassingControl control;
  CJudgedTest test;
  constexpr std::uint16_t kStart = 0x4000;
  int starts = 0;
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    // Attempts 1 to 4 get ten readings out of range; the fifth gets none.
    if (IsSelfTestDSPCommand(command) && command[1] == 9 && ++starts <= 4) {
      transport.SetWord(1, kStart);
      transport.SetWord(2, kStart + 64);
      for (std::uint16_t i = 0; i < 10; ++i) {
        transport.SetWord(static_cast<std::uint16_t>(kStart + 2 * i), Words(30000.f)[0]);
        transport.SetWord(static_cast<std::uint16_t>(kStart + 2 * i + 1), Words(30000.f)[1]);
      }
      transport.SetWord(3, kStart + 20);
    }
    return -1;
  });
  std::vector<std::string> lines;
  try {
    test.Run(control, transport);
  } catch (const std::shared_ptr<CError>& thrown) {
    lines = thrown->Lines();
  }
  EXPECT_EQ(starts, 4 + 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"xbt loop resistance out of range", "loop resistance: 0",
                                             "loop resistance lower limit: 18000",
                                             "loop resistance upper limit: 22000"}));
  EXPECT_EQ(test.GetLoopResistance(), 0.0);
}

TEST_F(ZR40XBTSelfTest, TheOutOfRangeErrorNamesTheReadingAndTheLimits) {
  CXBTLoopResistanceOutOfRange error(2000, 48000, 0);
  EXPECT_EQ(error.Lines(), (std::vector<std::string>{"xbt loop resistance out of range", "loop resistance: 0",
                                                     "loop resistance lower limit: 2000",
                                                     "loop resistance upper limit: 48000"}));
}

class NonXBTStatusLines : public UnitTestBase {};

TEST_F(NonXBTStatusLines, ChangesAreLoggedOnceAndUnknownStatusesEveryTime) {
  struct Case {
    const char* what;
    std::vector<CZR40SelfTestNonXBTStatus> records;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a passing sequence",
       {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}},
       {"initializing...", "waiting for data...", "acquiring signal...", "signal acquired, self-test passed"}},
      {"an unknown status three times", {{5, 1, 65536}, {5, 1, 65536}, {5, 1, 65536}}, {"5 1 65536", "5 1 65536", "5 1 65536"}},
      {"waiting for data only", std::vector<CZR40SelfTestNonXBTStatus>(200, {2, 0, 0}), {"waiting for data..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestUnit unit;
    unit.GetLog().Open("non-xbt self test", 1000);
    CDezodorOelfTestNonXBTTask task(&unit);
    for (const auto& record : c.records) task.OnStatusRecord(record);
    driver.ProcessPending();
    std::vector<std::string> lines;
    for (const std::string& line : LogLines(unit.GetLog())) {
      const std::string prefix = "self-test for non-xbt probes status - ";
      const auto at = line.find(prefix);
      if (at != std::string::npos) lines.push_back(line.substr(at + prefix.size()));
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
