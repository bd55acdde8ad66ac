// The ZR60 stream tasks: the queues between the controller thread and the GUI thread, the read loop over a
// scripted transport, and the XCP drop task from DSP command to the drop's records.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr60/zr60_task.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "acquisition/zr60/zr60_task_xcp.h"
#include "devices/device_winapi.h"
#include "acquisition/zr40_protocol.h"
#include "drop_task_fakes.h"
#include "foundation/log.h"
#include "platform/clock.h"
#include "unit_simulator.h"
#include "zr40_unit_fixture.h"

namespace zr60_task_test {

using namespace zr40_test;

namespace {

using ByteVector = std::vector<std::uint8_t>;


void PutWord(ByteVector& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// An XCP frame: index, ten singles, a spare word 11.
ByteVector XcpFrame(std::uint32_t index, float first) {
  std::vector<std::uint32_t> payload{index};
  for (int k = 0; k < 10; ++k) payload.push_back(Bits(first + static_cast<float>(k)));
  payload.push_back(0x55AA55AAu);
  ByteVector bytes(4, 0x24);
  PutWord(bytes, 16);
  PutWord(bytes, 0);
  std::uint32_t sum = 0;
  for (std::uint32_t w : payload) sum += w;
  PutWord(bytes, sum);
  for (std::uint32_t w : payload) PutWord(bytes, w);
  return bytes;
}

class CQueueTask : public CZrc60Task {
 public:
  explicit CQueueTask(CLog& log) : log_(log) {}
  std::string GetName() const override { return "queue test"; }
  void OnRecord(std::vector<CRecordValue>& words) override { records.push_back(words.at(0).GetUnsigned()); }
  void OnText(std::string text) override { texts.push_back(text); }
  CLog& GetLog() override { return log_; }
  void Run(CZR40TaskControl&, CZR40Transport&) override {}
  std::vector<std::uint32_t> records;
  std::vector<std::string> texts;

 private:
  CLog& log_;
};

// Takes frames for the read loop tests.
class CFrameCounter : public CZrc60RecordProcessor {
 public:
  void ProcessRecord(std::vector<CRecordValue>& words) override { firstWords.push_back(words[0].GetUnsigned()); }
  std::uint32_t GetRecordWordCount() override { return 12; }
  std::vector<std::uint32_t> firstWords;
};

// A controller as the read loop sees it: ends after a number of passes; counts the waits.
class CFakeControl : public CZR40TaskControl {
 public:
  bool Sleep(std::uint32_t) override { return true; }
  bool WaitUnlessEnding(CZR40Task&, std::uint32_t) override {
    ++waits;
    return true;
  }
  bool WaitForObject(CZR40Task&, CEvent&) override { return true; }
  bool IsEnding(CZR40Task&) override { return passes++ >= passLimit; }
  void PostError(std::shared_ptr<CError>) override {}
  int passes = 0;
  int passLimit = 1000;
  int waits = 0;
};

// Reads come from a script: bytes, or a non-fatal failure; an empty script reads nothing.
class CScriptedTransport : public CFakeUnitTransport {
 public:
  struct Step {
    ByteVector bytes;
    bool fails = false;
  };
  std::uint32_t Read(std::uint8_t* buffer, std::uint32_t maximum, std::uint32_t) override {
    std::unique_lock<std::mutex> guard(scriptLock);
    if (script.empty()) {
      if (alwaysFails) ThrowErrno<CReadFileError>(EIO);
      guard.unlock();
      platform::SleepMs(1);
      return 0;
    }
    Step& step = script.front();
    if (step.fails) {
      script.pop_front();
      ThrowErrno<CReadFileError>(EIO);
    }
    const std::uint32_t n = std::min<std::uint32_t>(maximum, static_cast<std::uint32_t>(step.bytes.size()));
    std::memcpy(buffer, step.bytes.data(), n);
    step.bytes.erase(step.bytes.begin(), step.bytes.begin() + n);
    if (step.bytes.empty()) script.pop_front();
    return n;
  }
  void Add(ByteVector bytes) {
    std::lock_guard<std::mutex> guard(scriptLock);
    script.push_back({std::move(bytes), false});
  }
  std::mutex scriptLock;
  std::deque<Step> script;
  bool alwaysFails = false;
};

class Zr60TaskTest : public UnitTestBase {
 protected:
  Zr60TaskTest() { log.Open("zr60 test", 100); }
  CLog log;
};

TEST_F(Zr60TaskTest, QueuesDeliverInOrderAndCountTheRecordsAFullQueueLost) {
  auto task = std::make_shared<CQueueTask>(log);
  task->PostText("first");
  for (std::uint32_t i = 1; i <= 130; ++i) task->PostRecord({CRecordValue(i)});
  task->PostText("second");
  driver.ProcessPending();
  std::vector<std::uint32_t> expected;
  for (std::uint32_t i = 3; i <= 130; ++i) expected.push_back(i);
  EXPECT_EQ(task->records, expected);
  EXPECT_EQ(task->texts, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(task->GetLostRecordCount(), 2u);
}

TEST_F(Zr60TaskTest, TheReadLoopTakesFramesSplitAnywhereAndSkipsGarbage) {
  CScriptedTransport transport;
  const ByteVector a = XcpFrame(7, 1.0f);
  const ByteVector b = XcpFrame(8, 2.0f);
  transport.Add({0x24, 0x24, 0x01, 0x24});
  transport.Add(ByteVector(a.begin(), a.begin() + 10));
  transport.Add(ByteVector(a.begin() + 10, a.end()));
  transport.Add(b);
  CQueueTask task(log);
  CFakeControl control;
  control.passLimit = 20;
  CFrameCounter frames;
  task.ReadRecords(control, transport, frames);
  EXPECT_EQ(frames.firstWords, (std::vector<std::uint32_t>{7, 8}));
}

// The XCP task as the read loop feeds it: records to a list, log lines to the test's log.
class CCountingXcpTask : public CZrc60XcpProbeDropTask {
 public:
  explicit CCountingXcpTask(CLog& log) : log_(log) {}
  void OnRecord(std::vector<CRecordValue>& words) override { indices.push_back(words.at(0).GetInteger()); }
  void OnText(std::string) override {}
  CLog& GetLog() override { return log_; }
  std::vector<std::int32_t> indices;

 private:
  CLog& log_;
};

// Damaged and cut frames never reach the drop, but what they cost is counted from the gaps in the sample
// indices and logged; the bytes dropped on the way get no line of their own. A unit that starts counting
// again is no loss.
TEST_F(Zr60TaskTest, FramesLostOnTheLineAreCountedFromTheIndexGapsAndLogged) {
  CScriptedTransport transport;
  ByteVector damaged = XcpFrame(3, 3.0f);
  damaged[20] ^= 0x01;
  const ByteVector cut = XcpFrame(4, 4.0f);
  for (std::uint32_t index : {1u, 2u}) transport.Add(XcpFrame(index, 1.0f));
  transport.Add(damaged);
  transport.Add(ByteVector(cut.begin(), cut.begin() + 30));
  for (std::uint32_t index : {5u, 6u}) transport.Add(XcpFrame(index, 1.0f));
  transport.Add({0x24, 0x24, 0x00, 0x13, 0x24});
  for (std::uint32_t index : {9u, 10u, 1u, 2u}) transport.Add(XcpFrame(index, 1.0f));
  CCountingXcpTask task(log);
  CFakeControl control;
  control.passLimit = 40;
  task.ReadRecords(control, transport, task);
  driver.ProcessPending();
  EXPECT_EQ(task.indices, (std::vector<std::int32_t>{1, 2, 5, 6, 9, 10, 1, 2}));
  EXPECT_EQ(task.GetLostRecordCount(), 4u);
  std::vector<std::string> lost;
  for (const std::string& line : LogLines(log)) {
    if (const auto at = line.find(" frames lost "); at != std::string::npos)
      lost.push_back(line.substr(line.rfind(' ', at - 1) + 1));
    EXPECT_EQ(line.find("bytes of damaged"), std::string::npos) << line;
  }
  EXPECT_EQ(lost, (std::vector<std::string>{"2 frames lost (sample index 3 to 4)",
                                            "2 frames lost (sample index 7 to 8)"}));
}

// A non-fatal read failure is dropped and the loop reads again at once: a transport that fails on every
// read keeps the loop running, without pauses, until the task is ended; a failure now and then loses nothing.
TEST_F(Zr60TaskTest, NonFatalReadFailuresAreDroppedAndTheLoopRunsUntilTheTaskEnds) {
  {
    CScriptedTransport transport;
    transport.alwaysFails = true;
    CQueueTask task(log);
    CFakeControl control;
    control.passLimit = 500;
    CFrameCounter frames;
    EXPECT_NO_THROW(task.ReadRecords(control, transport, frames));
    EXPECT_EQ(control.passes, 501);
    EXPECT_EQ(control.waits, 0);
    EXPECT_TRUE(frames.firstWords.empty());
  }
  {
    CScriptedTransport transport;
    for (int i = 0; i < 150; ++i) {
      transport.script.push_back({{}, true});
      transport.Add(XcpFrame(static_cast<std::uint32_t>(i), 0.5f));
    }
    CQueueTask task(log);
    CFakeControl control;
    control.passLimit = 300;
    CFrameCounter frames;
    EXPECT_NO_THROW(task.ReadRecords(control, transport, frames));
    EXPECT_EQ(frames.firstWords.size(), static_cast<std::size_t>(150));
  }
}

// A unit whose XCP drops run the ZR60 stream task over the scripted transport.
class CStreamUnit : public CZR40Impl {
 public:
  CStreamUnit() : controller(transport, *this) { SetName("Stream unit"); }
  ~CStreamUnit() override { controller.Stop(); }
  std::string GetTypeName() override { return "ZRC60 Test"; }
  std::string GetModelPartNumber() override { return "806497-3"; }
  CZR40TaskController& GetTaskController() override { return controller; }
  const CZR40TaskController& GetTaskController() const override { return controller; }
  CZR40Transport& GetTransport() override { return transport; }
  const CZR40Transport& GetTransport() const override { return transport; }
  std::shared_ptr<CZR40Task> CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) override {
    return std::make_shared<CZrc60PelagonXcpTask>(std::move(bridge), &GetLog());
  }
  CScriptedTransport transport;
  CZR40TaskControllerImpl controller;
};

TEST_F(Zr60TaskTest, AnXcpDropTurnsEachFrameIntoARawRecordAndLogsItsSteps) {
  CStreamUnit unit;
  unit.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
  drop->endAfter = 12;
  const std::size_t commandsBefore = unit.transport.Commands().size();
  CEventToken token = drop->Start(unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->phases.size() == 2; }));
  unit.transport.Add(XcpFrame(0xFFFFFFFFu, 1.0f));
  for (std::uint32_t i = 1; i < 12; ++i) unit.transport.Add(XcpFrame(i, static_cast<float>(i)));
  ASSERT_TRUE(RunUntil([&] { return drop->Count() == 12; }));
  // The drop's end reaches the task through its token.
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));

  // DSP command 101 right after the hold, nothing between them.
  const auto commands = unit.transport.Commands();
  std::size_t dsp = commands.size();
  for (std::size_t i = commandsBefore + 1; i < commands.size(); ++i)
    if (commands[i][0] == 4 && commands[i][1] == 101 && commands[i][3] == 8) dsp = i;
  ASSERT_LT(dsp, commands.size());
  EXPECT_EQ(commands[dsp - 1][0], 4);
  EXPECT_EQ(commands[dsp - 1][3], 0);
  EXPECT_EQ(commands[dsp - 1][2] & 0x3F, 0x0E);

  const auto lines = LogLines(unit.GetLog());
  std::vector<std::string> ours;
  for (const std::string& line : lines)
    for (const char* text : {"starting zrc60 xcp probe drop", "Starting XCP data acquisition",
                             "Performing XCP data acquisition", "Measurements received = 10",
                             "closing zrc60 xcp probe drop"})
      if (line.size() >= std::strlen(text) && line.compare(line.size() - std::strlen(text), std::string::npos, text) == 0)
        ours.push_back(text);
  EXPECT_EQ(ours, (std::vector<std::string>{"starting zrc60 xcp probe drop", "Starting XCP data acquisition",
                                            "Performing XCP data acquisition", "Measurements received = 10",
                                            "closing zrc60 xcp probe drop"}));
}

TEST_F(Zr60TaskTest, TheRawRecordCarriesTheIndexAndTheTenChannels) {
  CStreamUnit unit;
  unit.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  struct Drop : drop_fakes::CFakeXCPDrop {
    void AddRecord(const CXCPRawRecord& record) override {
      raw.push_back(record);
      CFakeXCPDrop::AddRecord(record);
    }
    std::vector<CXCPRawRecord> raw;
  };
  auto drop = std::make_shared<Drop>();
  drop->endAfter = 2;
  CEventToken token = drop->Start(unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  unit.transport.Add(XcpFrame(5, 1.0f));
  unit.transport.Add(XcpFrame(0xFFFFFFFFu, -3.25f));
  ASSERT_TRUE(RunUntil([&] { return drop->raw.size() == 2; }));
  EXPECT_EQ(drop->raw[0].GetSampleIndex(), 5);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(drop->raw[0].GetValue(k), 1.0 + k) << k;
  EXPECT_EQ(drop->raw[1].GetSampleIndex(), -1);
  EXPECT_EQ(drop->raw[1].GetValue(9), -3.25 + 9);
  // A drop that is gone ends the task at the next thing the task has for it.
  drop.reset();
  unit.transport.Add(XcpFrame(6, 0.0f));
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
}

// Frames a gap in the sample indices shows lost keep their places in the drop, just before the record after
// them, so that every later record keeps its own time; a unit that starts counting again leaves no gap, nor
// does a jump longer than any drop.
TEST_F(Zr60TaskTest, FramesLostOnTheLineArePlacedInTheDropBeforeTheNextRecord) {
  CStreamUnit unit;
  unit.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  struct Drop : drop_fakes::CFakeXCPDrop {
    void AddRecord(const CXCPRawRecord& record) override {
      order.push_back("record " + std::to_string(record.GetSampleIndex()));
      CFakeXCPDrop::AddRecord(record);
    }
    void AddRecordGap(std::uint32_t count, std::uint32_t) override { order.push_back("gap " + std::to_string(count)); }
    std::vector<std::string> order;
  };
  auto drop = std::make_shared<Drop>();
  drop->endAfter = 7;
  CEventToken token = drop->Start(unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  for (std::uint32_t index : {5u, 6u, 9u, 10u, 110u, 100111u, 2u}) unit.transport.Add(XcpFrame(index, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return drop->Count() == 7; }));
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_EQ(drop->order, (std::vector<std::string>{"record 5", "record 6", "gap 2", "record 9", "record 10",
                                                   "gap 99", "record 110", "record 100111", "record 2"}));
}

}  // namespace

namespace {

// The ZRC60 on Ethernet runs its XCP drops on the frame stream too, over its TCP connection; an XCTD drop
// stays on the shared task (word by word, DSP 13).
TEST_F(Zr60TaskTest, AZrc60OnEthernetStreamsItsXcpFramesOverTcp) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 20;
  options.max_run_seconds = 100;
  unitsim::UnitSimulator sim(options);
  CZR60Ethernet unit(nullptr);
  unit.SetName("ZRC60 on Ethernet");
  unit.SetIPAddress("127.0.0.1");
  unit.GetEthernetTransport().SetPort(sim.Start());
  unit.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] {
    return unit.GetTaskMode() == CZR40Impl::IdleTaskActive && unit.GetInformation().HasSerialNumber();
  }));
  auto drop = std::make_shared<drop_fakes::CFakeXCPDrop>();
  CEventToken token = drop->Start(unit, drop);
  ASSERT_FALSE(token.IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return drop->Count() >= 200; }, 60000));
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_EQ(drop->CompareWithUnit(sim.Records()), "");
  const auto codes = sim.DspCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 101), codes.end());
  EXPECT_EQ(std::find(codes.begin(), codes.end(), 27), codes.end());
  EXPECT_EQ(LogCount(unit.GetLog(), "closing zrc60 xcp probe drop"), 1);
  unit.DisableCommunication();
}

}  // namespace

}  // namespace zr60_task_test
