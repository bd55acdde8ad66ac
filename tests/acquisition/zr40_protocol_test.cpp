#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_fifo.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_task_dsp.h"
#include "acquisition/serial/zr40_task_firmware_version_serial.h"
#include "acquisition/zr40_task_firmware_version.h"
#include "acquisition/zr40_task_systeminfo.h"
#include "devices/comm_serial_errors.h"
#include "devices/device_winapi_socket_errors.h"
#include "fake_unit_transport.h"

using namespace zr40_test;

namespace {

// Waits pass at once; the ending test and the posted errors are the test's.
class CFakeControl : public CZR40TaskControl {
 public:
  bool Sleep(std::uint32_t) override { return true; }
  bool WaitUnlessEnding(CZR40Task&, std::uint32_t ms) override {
    waits.push_back(ms);
    return !ending;
  }
  bool WaitForObject(CZR40Task&, CEvent&) override { return true; }
  bool IsEnding(CZR40Task&) override { return ending; }
  void PostError(std::shared_ptr<CError> error) override {
    posted.push_back(GetErrorText(*error));
    postedErrors.push_back(std::move(error));
  }
  bool ending = false;
  std::vector<std::uint32_t> waits;
  std::vector<std::string> posted;
  std::vector<std::shared_ptr<CError>> postedErrors;  // the objects: read on the GUI thread
};

class CTestDSPTask : public CZR40DSPTask {
 public:
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl&, CZR40Transport&) override {}
  std::string GetName() const override { return "T"; }
};

std::vector<std::uint8_t> First(const ZR40Protocol::Command& command, std::size_t n) {
  return {command.begin(), command.begin() + static_cast<long>(n)};
}

TEST(ZR40Protocol, CommandsCarryTheirBytesLittleEndianAndZerosElsewhere) {
  using namespace ZR40Protocol;
  struct Case {
    const char* name;
    Command command;
    std::vector<std::uint8_t> head;
  } cases[] = {
      {"ping", PingCommand(), {7, 16}},
      {"DSP 0", DSPCommand(0), {4, 0, 0, 8}},
      {"control byte 0", ControlByteCommand(0), {4, 0, 0, 0}},
      {"DSP 18", DSPCommand(18), {4, 18, 0, 8}},
      {"read word 16383", ReadWordCommand(16383), {2, 0, 0, 0xFF, 0x3F}},
      {"write word", WriteWordCommand(0x1234, 0xBEEF), {1, 0, 0, 0x34, 0x12, 2, 0xEF, 0xBE, 1}},
      {"read block", ReadBlockCommand(0x4000, 3), {11, 0, 0, 0x00, 0x40, 3}},
      {"read FIFO", ReadFIFOCommand(), {3, 255}},
      {"firmware version", FirmwareVersionCommand(), {9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(First(c.command, c.head.size()), c.head) << c.name;
    for (std::size_t i = c.head.size(); i < c.command.size(); ++i) EXPECT_EQ(c.command[i], 0) << c.name << " " << i;
  }
}

TEST(ZR40Protocol, ControlByteOperationsStartFromTheShadow) {
  using namespace ZR40Protocol;
  struct Case {
    std::uint8_t (*operation)(std::uint8_t);
    std::uint8_t from, to;
  } cases[] = {{Hold, 0xFF, 0xCE},         {Release, 0xCE, 0xCF},       {Launched, 0xCF, 0x2F},
               {AllLampsOff, 0xEF, 0x0F},  {Hold, 0x4F, 0x4E},          {LaunchLampOn, 0x4E, 0xCE},
               {ReloadLampOn, 0x0E, 0x4E}, {ReloadLampOff, 0xFF, 0xBF}, {LaunchLampOff, 0xFF, 0x7F}};
  for (const Case& c : cases) EXPECT_EQ(c.operation(c.from), c.to) << int(c.from);
}

TEST(ZR40Protocol, WordsAreHighWordFirstSingles) {
  EXPECT_EQ(WordsToDouble(0x4120, 0x0000), 10.0);
  EXPECT_EQ(WordsToDouble(0xBF80, 0x0000), -1.0);
  EXPECT_EQ(WordsToDouble(0x4000, 0x0000), 2.0);
  EXPECT_EQ(CombineWords(0x0001, 0xE240), 123456u);
}

// Each control byte written, in order, and each DSP code.
std::vector<std::vector<std::uint8_t>> Opcode4(CFakeUnitTransport& transport) {
  std::vector<std::vector<std::uint8_t>> sent;
  for (const auto& c : transport.Commands())
    if (c[0] == 4) sent.push_back({c[1], c[2], c[3]});
  return sent;
}

TEST(ZR40DSPTask, ResetFromAFreshTransportHoldsReleasesAndSendsCodes0And18) {
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  task.ResetDSP(control, transport);
  const std::vector<std::vector<std::uint8_t>> expected = {{0, 0x0E, 0}, {0, 0x0F, 0}, {0, 0, 8}, {18, 0, 8}};
  EXPECT_EQ(Opcode4(transport), expected);
  EXPECT_EQ(control.waits, (std::vector<std::uint32_t>{500, 100}));
  EXPECT_TRUE(task.Succeeded());
}

TEST(ZR40DSPTask, WithoutLampControlOnlyHoldAndReleaseAreSent) {
  CFakeUnitTransport transport;
  transport.lampControl = false;
  transport.SetControlByteShadow(0x4F);
  CTestDSPTask task;
  task.EnableLaunchLamp(transport);
  task.SetLaunchedLampState(transport);
  task.DisableAllLamps(transport);
  EXPECT_EQ(transport.GetControlByteShadow(), 0x4F);
  task.HoldDSP(transport);
  task.ReleaseDSP(transport);
  EXPECT_EQ(Opcode4(transport), (std::vector<std::vector<std::uint8_t>>{{0, 0x4E, 0}, {0, 0x4F, 0}}));
}

TEST(ZR40LampTasks, EachIsAcceptedAndWritesItsOneLampChange) {
  struct Case {
    std::shared_ptr<CZR40DSPTask> task;
    std::string name;
    std::uint8_t from, to;
  } cases[] = {
      {std::make_shared<CEnableReloadLampTask>(), "Enable Reload Lamp", 0x0E, 0x4E},
      {std::make_shared<CDisableReloadLampTask>(), "Disable Reload Lamp", 0xFF, 0xBF},
      {std::make_shared<CEnableLaunchLampTask>(), "Enable Launch Lamp", 0x4E, 0xCE},
      {std::make_shared<CDisableLaunchLampTask>(), "Disable Launch Lamp", 0xFF, 0x7F},
      {std::make_shared<CDisableAllLampsTask>(), "Disable All Lamps", 0xEF, 0x0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeControl control;
    EXPECT_EQ(c.task->GetName(), c.name);
    EXPECT_TRUE(c.task->OnStarted(control));
    CFakeUnitTransport transport;
    transport.SetControlByteShadow(c.from);
    c.task->Run(control, transport);
    EXPECT_EQ(Opcode4(transport), (std::vector<std::vector<std::uint8_t>>{{0, c.to, 0}}));
    EXPECT_TRUE(c.task->Succeeded());
    CFakeUnitTransport legacy;
    legacy.lampControl = false;
    c.task->Run(control, legacy);
    EXPECT_TRUE(legacy.Commands().empty());
  }
}

TEST(ZR40DSPTask, TheShadowHoldsTheLastByteAskedForEvenWhenTheCommandFails) {
  CFakeUnitTransport transport;
  transport.SetHook([](const CFakeUnitTransport::Bytes&) -> int { ThrowError<CFakeTransportError>(); });
  CTestDSPTask task;
  try {
    task.EnableLaunchLamp(transport);
    FAIL() << "no error";
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(error->Lines(), (std::vector<std::string>{"fake transport failure", "zr40 command error: T"}));
  }
  EXPECT_EQ(transport.GetControlByteShadow(), 0x8E);
}

TEST(ZR40Errors, CommandFailedDumpsAreExact) {
  CTestDSPTask task;
  const std::uint8_t bytes[20] = {1, 171, 15, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  struct Case {
    int opcode;
    std::uint32_t received;
    std::string line;
  } cases[] = {
      {11, 3, "T - command failed - B   3  1 AB  F"},
      {7, 0, "T - command failed - 7   0"},
      {10, 1, "T - command failed - A   1  1"},
      {255, 20, "T - command failed - FF  16  1 AB  F  4  5  6  7  8  9  A  B  C  D  E  F 10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CZR40CommandFailedError(task, bytes, c.received, c.opcode).Lines(), std::vector<std::string>{c.line});

  std::uint8_t command[70] = {2, 0, 0, 0x23, 1};
  const std::uint8_t reply[600] = {0x5a};
  const auto lines = CZR40ErrorInCommandFailed(command, reply, 40, 1).Lines();
  std::string listed;
  for (int i = 0; i < 40; ++i) listed += (i == 3 ? "23 " : i == 0 ? "02 " : i == 4 ? "01 " : "00 ");
  EXPECT_EQ(lines, (std::vector<std::string>{"zr40 command failed", "write count = 40", "read count = 1",
                                             "write bytes = " + listed, "read bytes = 5a "}));
  const auto wide = CZR40ErrorInCommandFailed(command, reply, 70, 600).Lines();
  EXPECT_EQ(wide[1], "write count = 70");
  EXPECT_EQ(wide[3].size(), std::string("write bytes = ").size() + 64 * 3);
  EXPECT_EQ(wide[4].size(), std::string("read bytes = ").size() + 32 * 3);
  EXPECT_EQ(CZR40ErrorInCommandFailed(command, reply, 0, 0).Lines()[4], "read bytes = ");
}

// A processor that keeps every record and can refuse one.
class CRecordingProcessor : public CDualPortRAMProcessor {
 public:
  CRecordingProcessor(std::uint32_t words, std::uint32_t stride) : words_(words), stride_(stride) {}
  bool ProcessRecord(const std::vector<std::uint16_t>& record) override {
    records.push_back(record);
    if (onRecord) onRecord();
    return records.size() < stopAfter;
  }
  void OnPoll(CZR40TaskControl&, CZR40Transport&) override { ++polls; }
  std::uint32_t GetWordsPerRecord() override { return words_; }
  std::uint32_t GetRecordStride() override { return stride_; }
  std::vector<std::vector<std::uint16_t>> records;
  std::size_t stopAfter = 1000000;
  int polls = 0;
  std::function<void()> onRecord;

 private:
  std::uint32_t words_, stride_;
};

// A ring whose record at address a holds the word a (and a + 1 after it).
void FillRing(CFakeUnitTransport& transport, std::uint16_t start, std::uint16_t limit, std::uint16_t write) {
  transport.SetWord(1, start);
  transport.SetWord(2, limit);
  transport.SetWord(3, write);
  for (std::uint16_t a = start; a <= limit; ++a) transport.SetWord(a, a);
}

TEST(DualPortRAM, TheReadIndexFollowsTheWriteIndexAroundTheRing) {
  struct Case {
    std::uint16_t limit;
    std::uint16_t lastRecord;
  } cases[] = {{200, 198}, {201, 200}};
  for (const Case& c : cases) {
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    FillRing(transport, 100, c.limit, 100);
    // The unit writes record after record; the host follows twice around the ring.
    CRecordingProcessor processor(2, 2);
    std::uint16_t write = 100;
    transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
      if (command[0] == 2 && command[3] == 3) {
        write = static_cast<std::uint16_t>(write + 2 > c.lastRecord ? 100 : write + 2);
        transport.SetWord(3, write);
      }
      return -1;
    });
    const std::size_t wanted = 2 * ((c.lastRecord - 100) / 2 + 1);
    processor.stopAfter = wanted;
    CDualPortRAMTask memory(task);
    EXPECT_TRUE(memory.RunValueRecordLoop(control, transport, processor));
    ASSERT_EQ(processor.records.size(), wanted) << c.limit;
    for (std::size_t i = 0; i < wanted; ++i) {
      const std::uint16_t address = static_cast<std::uint16_t>(100 + 2 * (i % (wanted / 2)));
      EXPECT_EQ(processor.records[i], (std::vector<std::uint16_t>{address, static_cast<std::uint16_t>(address + 1)}))
          << c.limit << " " << i;
    }
    EXPECT_EQ(memory.GetLostRecordCount(), 0u);
  }
}

TEST(DualPortRAM, LoopEndsWithoutProcessingWhenRefusedEndingOrEmpty) {
  {  // no words per record: the ring pointers are read, nothing else
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    FillRing(transport, 100, 200, 104);
    CRecordingProcessor processor(0, 2);
    CDualPortRAMTask memory(task);
    memory.RunValueRecordLoop(control, transport, processor);
    EXPECT_EQ(transport.Commands().size(), 3u);
  }
  {  // a refused record: the index stays, OnPoll still runs once
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    FillRing(transport, 100, 200, 104);
    CRecordingProcessor processor(2, 2);
    processor.stopAfter = 1;
    CDualPortRAMTask memory(task);
    memory.RunValueRecordLoop(control, transport, processor);
    EXPECT_EQ(memory.GetReadIndex(), 100u);
    EXPECT_EQ(processor.polls, 1);
  }
  {  // ending once a record has been fetched: not processed
    CFakeUnitTransport transport;
    CFakeControl control;
    control.ending = true;
    CTestDSPTask task;
    FillRing(transport, 100, 200, 104);
    CRecordingProcessor processor(2, 2);
    CDualPortRAMTask memory(task);
    memory.RunValueRecordLoop(control, transport, processor);
    EXPECT_TRUE(processor.records.empty());
    EXPECT_EQ(processor.polls, 1);
  }
}

TEST(DualPortRAM, AFailedFetchIsRetriedAtTheSameIndexAndNeverProcessed) {
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  FillRing(transport, 100, 200, 106);
  // The second word of the first record answers one byte once: a short read.
  bool failed = false;
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    if (command[0] == 2 && command[3] == 101 && !failed) {
      failed = true;
      return 1;
    }
    return -1;
  });
  CRecordingProcessor processor(2, 2);
  processor.stopAfter = 3;
  CDualPortRAMTask memory(task);
  EXPECT_TRUE(memory.RunValueRecordLoop(control, transport, processor));
  ASSERT_EQ(processor.records.size(), 3u);
  EXPECT_EQ(processor.records[0], (std::vector<std::uint16_t>{100, 101}));
  EXPECT_EQ(processor.records[1], (std::vector<std::uint16_t>{102, 103}));
  ASSERT_EQ(control.posted.size(), 1u);
  EXPECT_NE(control.posted[0].find("read count = 1"), std::string::npos);
  EXPECT_NE(control.posted[0].find("zr40 command error: T"), std::string::npos);
}

// Garbage ahead of a data word's reply makes the reply too long: the exchange is made again, and a second
// such reply fails the fetch, which is counted and made again. The garbage never becomes a sample.
TEST(DualPortRAM, AReplyLongerThanItsCommandsIsNeverASample) {
  struct Case {
    int garbled;
    std::size_t errorsPosted;
  } cases[] = {{1, 0}, {2, 1}, {3, 1}};
  for (const Case& c : cases) {
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    FillRing(transport, 100, 200, 106);
    transport.garbleAddress = 102;
    transport.garbleCount = c.garbled;
    CRecordingProcessor processor(2, 2);
    processor.stopAfter = 3;
    CDualPortRAMTask memory(task);
    EXPECT_TRUE(memory.RunValueRecordLoop(control, transport, processor)) << c.garbled;
    EXPECT_EQ(processor.records, (std::vector<std::vector<std::uint16_t>>{{100, 101}, {102, 103}, {104, 105}}))
        << c.garbled;
    ASSERT_EQ(control.posted.size(), c.errorsPosted) << c.garbled;
    if (c.errorsPosted > 0) {
      EXPECT_NE(control.posted[0].find("zr40 reply longer than its command's: 2 bytes more"), std::string::npos);
    }
  }
}

// A unit that sends more than it is asked for (one that streams unasked) is no unit whose identity can be
// believed: the identity task fails instead of taking stray bytes for its serial number.
TEST(DualPortRAM, AnIdentityReadFromAUnitThatSendsUnaskedFails) {
  CFakeUnitTransport transport;
  CFakeControl control;
  FillRing(transport, 100, 200, 100);
  transport.garbleAddress = ZR40Protocol::kRingStartWord;
  transport.garbleCount = 2;
  CZR40SystemInfoTask task;
  EXPECT_THROW(task.Run(control, transport), std::shared_ptr<CError>);
  EXPECT_FALSE(task.Succeeded());
}

TEST(DualPortRAM, TheThirdFailureEndsTheLoopAndIsReported) {
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  FillRing(transport, 100, 200, 104);
  int reads = 0;
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    // Ring pointers and the first write index read well; then a fetch fails, the write index reads well,
    // a fetch fails, and the write index read fails.
    if (command[0] == 2 && (++reads == 5 || reads == 7 || reads == 8)) return 0;
    return -1;
  });
  CRecordingProcessor processor(2, 2);
  CDualPortRAMTask memory(task);
  EXPECT_FALSE(memory.RunValueRecordLoop(control, transport, processor));
  EXPECT_EQ(control.posted.size(), 3u);
  ASSERT_TRUE(memory.GetLoopError());
  EXPECT_TRUE(processor.records.empty());
}

TEST(DualPortRAM, RingPointersOutsideTheRingEndTheLoopWithAnErrorNeverWithSamples) {
  struct Case {
    const char* name;
    std::uint16_t start, limit, write;
    std::uint16_t laterWrite;  // 0: the write index stays in the ring
    std::size_t records;       // records delivered before the bad pointer was seen
  } cases[] = {
      {"limit not above start", 100, 100, 110, 0, 0},
      {"limit below start", 200, 100, 150, 0, 0},
      {"write index past the limit", 100, 200, 250, 0, 0},
      {"write index before the start", 100, 200, 40, 0, 0},
      {"write index between two records", 100, 200, 105, 0, 0},
      {"write index leaves the ring later", 100, 200, 104, 0xFFF0, 1},
  };
  for (const Case& c : cases) {
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    transport.SetWord(1, c.start);
    transport.SetWord(2, c.limit);
    transport.SetWord(3, c.write);
    CRecordingProcessor processor(2, 2);
    processor.stopAfter = 5;
    processor.onRecord = [&] {
      if (c.laterWrite != 0) transport.SetWord(3, c.laterWrite);
    };
    CDualPortRAMTask memory(task);
    EXPECT_FALSE(memory.RunValueRecordLoop(control, transport, processor)) << c.name;
    EXPECT_EQ(processor.records.size(), c.records) << c.name;
    ASSERT_TRUE(memory.GetLoopError()) << c.name;
    EXPECT_EQ(GetErrorText(*memory.GetLoopError()).rfind("zr40 ring pointers out of range: start ", 0), 0u)
        << c.name;
    ASSERT_EQ(control.posted.size(), 1u) << c.name;
    // The posted one is read on the GUI thread while the task throws its own.
    EXPECT_NE(control.postedErrors[0], memory.GetLoopError()) << c.name;
    EXPECT_EQ(control.posted[0], GetErrorText(*memory.GetLoopError())) << c.name;
  }
}

// A unit writing ten records a second cannot have moved its write index 50 records on between two looks a
// few milliseconds apart: the loop ends at that look, told, and takes nothing more; two records on is a unit
// writing as it can.
TEST(DualPortRAM, AWriteIndexMovedFurtherThanTheUnitCanWriteEndsTheLoopWithNothingMoreTaken) {
  struct Case {
    const char* name;
    std::uint16_t stepRecords;  // how far the write index moves on after each record taken
    std::size_t records;
    bool told;
  } cases[] = {{"two records on", 2, 5, false}, {"fifty records on", 50, 1, true}};
  struct CTenASecond : CRecordingProcessor {
    using CRecordingProcessor::CRecordingProcessor;
    double GetRecordsPerSecond() override { return 10.0; }
  };
  for (const Case& c : cases) {
    CFakeUnitTransport transport;
    CFakeControl control;
    CTestDSPTask task;
    FillRing(transport, 100, 400, 104);
    CTenASecond processor(2, 2);
    processor.stopAfter = 5;
    processor.onRecord = [&] {
      transport.SetWord(3, static_cast<std::uint16_t>(104 + 2 * c.stepRecords * processor.records.size()));
    };
    CDualPortRAMTask memory(task);
    EXPECT_EQ(memory.RunValueRecordLoop(control, transport, processor), !c.told) << c.name;
    ASSERT_EQ(processor.records.size(), c.records) << c.name;
    EXPECT_EQ(processor.records[0], (std::vector<std::uint16_t>{100, 101})) << c.name;
    if (!c.told) {
      EXPECT_TRUE(control.posted.empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(memory.GetLoopError()) << c.name;
    EXPECT_EQ(GetErrorText(*memory.GetLoopError()).rfind("zr40 write index moved 50 records in ", 0), 0u)
        << GetErrorText(*memory.GetLoopError());
    ASSERT_EQ(control.posted.size(), 1u) << c.name;
    EXPECT_NE(control.postedErrors[0], memory.GetLoopError()) << "one object for two threads";
  }
}

TEST(DualPortRAM, ALapOfTheHostIsDetectedCountedAndReadingResumesAtTheOldestRecord) {
  // Eight two-word slots at 100..115. Three records wait; while the host processes the first, the unit
  // writes six more: the write index runs past the host's read index.
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  FillRing(transport, 100, 116, 106);
  CRecordingProcessor processor(2, 2);
  processor.stopAfter = 8;
  processor.onRecord = [&] {
    if (processor.records.size() == 1) transport.SetWord(3, 102);  // 106 + 6 records, wrapped
  };
  CDualPortRAMTask memory(task);
  memory.RunValueRecordLoop(control, transport, processor);
  EXPECT_EQ(memory.GetLapCount(), 1u);
  EXPECT_EQ(memory.GetLostRecordCount(), 1u);
  ASSERT_EQ(control.posted.size(), 1u);
  EXPECT_EQ(control.posted[0], "zr40 ring overrun: 1 records were overwritten before they were read ");
  // After the record at 100: the oldest one still in the ring is at 104, then on to 100 again.
  ASSERT_GE(processor.records.size(), 2u);
  EXPECT_EQ(processor.records[1][0], 104);
  EXPECT_EQ(processor.records.back()[0], 100);
}

TEST(DualPortRAM, ASlotTheUnitComesRoundToWhileItIsFetchedIsNeverProcessed) {
  // Eight two-word slots at 100..115, three records waiting. While the host fetches the record at 100, the
  // unit writes six more: the slot now holds a record of the next lap, which must not come first.
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  FillRing(transport, 100, 116, 106);
  bool overwritten = false;
  transport.SetHook([&](const CFakeUnitTransport::Bytes& command) {
    if (command[0] == 2 && command[3] == 100 && !overwritten) {
      overwritten = true;
      transport.SetWord(100, 900);
      transport.SetWord(101, 901);
      transport.SetWord(3, 102);  // 106 + 6 records, wrapped
    }
    return -1;
  });
  CRecordingProcessor processor(2, 2);
  processor.stopAfter = 7;
  CDualPortRAMTask memory(task);
  memory.RunValueRecordLoop(control, transport, processor);
  EXPECT_EQ(memory.GetLapCount(), 1u);
  EXPECT_EQ(memory.GetLostRecordCount(), 2u);
  // The oldest record left is at 104; the next lap's record at 100 comes last, in its place.
  ASSERT_EQ(processor.records.size(), 7u);
  EXPECT_EQ(processor.records.front(), (std::vector<std::uint16_t>{104, 105}));
  EXPECT_EQ(processor.records.back(), (std::vector<std::uint16_t>{900, 901}));
}

TEST(DualPortRAM, BlockReadsAskForTwoBytesPerWordAndFailShort) {
  CFakeUnitTransport transport;
  CTestDSPTask task;
  for (std::uint16_t a = 0; a < 3; ++a) transport.SetWord(static_cast<std::uint16_t>(0x500 + a), 0x1234 + a);
  CDualPortRAMTask memory(task);
  std::vector<std::uint16_t> record(3, 0);
  memory.ReadBlock(transport, 0x500, record);
  EXPECT_EQ(record, (std::vector<std::uint16_t>{0x1234, 0x1235, 0x1236}));
  transport.SetHook([](const CFakeUnitTransport::Bytes&) { return 5; });
  EXPECT_THROW(memory.ReadBlock(transport, 0x500, record), std::shared_ptr<CError>);
}

class CRecordingFIFO : public CFIFOProcessor {
 public:
  void ProcessFIFOData(const std::uint8_t* bytes, std::uint32_t count) override {
    blocks.emplace_back(bytes, bytes + count);
  }
  std::vector<std::vector<std::uint8_t>> blocks;
};

TEST(FIFOTask, AShortReadHandsOnOnlyTheBytesThatCame) {
  CFakeUnitTransport transport;
  CFakeControl control;
  CTestDSPTask task;
  int reads = 0;
  transport.SetHook([&](const CFakeUnitTransport::Bytes&) {
    if (++reads == 3) {  // the task is asked to end
      control.ending = true;
      task.RequestEnd();
    }
    return reads == 2 ? 10 : reads == 3 ? 0 : -1;
  });
  CRecordingFIFO processor;
  CFIFOTask fifo(task);
  fifo.RunFIFOLoop(control, transport, processor);
  ASSERT_EQ(processor.blocks.size(), 3u);
  EXPECT_EQ(processor.blocks[0].size(), 512u);
  EXPECT_EQ(processor.blocks[1], std::vector<std::uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(processor.blocks[2].empty());
}

// The controller stopping under a record loop (its end asked by no one): the loop ends, and the one that ran it
// hears why, so that the drop waiting for the records is told and ends. An end the task was asked for is a
// normal end.
TEST(RecordLoops, AStopOfTheControllerEndsTheLoopWithTheReasonAnEndRequestNormally) {
  for (const bool endRequested : {false, true}) {
    SCOPED_TRACE(endRequested ? "end requested" : "controller stopped");
    {
      CFakeUnitTransport transport;
      CFakeControl control;
      CTestDSPTask task;
      transport.SetHook([&](const CFakeUnitTransport::Bytes&) {
        control.ending = true;
        if (endRequested) task.RequestEnd();
        return -1;
      });
      CRecordingFIFO processor;
      CFIFOTask fifo(task);
      std::string error;
      try {
        fifo.RunFIFOLoop(control, transport, processor);
      } catch (const std::shared_ptr<CError>& failure) {
        error = GetErrorText(*failure);
      }
      EXPECT_EQ(processor.blocks.size(), 1u);
      EXPECT_EQ(error, endRequested ? "" : "communication with the unit stopped ");
    }
    {
      CFakeUnitTransport transport;
      CFakeControl control;
      CTestDSPTask task;
      FillRing(transport, 100, 200, 100);
      control.ending = true;
      if (endRequested) task.RequestEnd();
      CRecordingProcessor processor(2, 2);
      CDualPortRAMTask memory(task);
      EXPECT_EQ(memory.RunValueRecordLoop(control, transport, processor), endRequested);
      const auto error = memory.GetLoopError();
      EXPECT_EQ(error ? GetErrorText(*error) : "", endRequested ? "" : "communication with the unit stopped ");
    }
  }
}

// A transport whose attempts fail as scripted.
class CRetryTransport : public CFakeUnitTransport {
 public:
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeout,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeout) override {
    return ExchangeRepeatingOnce(command, writeCount, writeTimeout, response, readCount, readTimeout);
  }
  std::uint32_t Read(std::uint8_t* buffer, std::uint32_t, std::uint32_t) override {
    const int outcome = script.at(attempt++);
    if (outcome < 0) ThrowError<CFakeOpenError>();
    if (outcome == 0) ThrowError<CFakeTransportError>();
    buffer[0] = 0x42;
    return 1;
  }
  std::uint32_t Write(const std::uint8_t*, std::uint32_t length, std::uint32_t) override {
    writesAsked.push_back(length);
    return writesAsked.size() == 1 && shortFirstWrite ? length / 2 : length;
  }
  std::vector<int> script;  // -1 recoverable failure, 0 plain failure, 1 a reply
  std::size_t attempt = 0;
  bool shortFirstWrite = false;
  std::vector<std::uint32_t> writesAsked;
};

// After a first attempt that wrote only part of the command, the second sends the whole command again.
TEST(ZR40Transport, TheRepeatSendsTheWholeCommand) {
  CRetryTransport transport;
  transport.script = {-1, 1};
  transport.shortFirstWrite = true;
  std::uint8_t command[40] = {7, 16};
  std::uint8_t response[32] = {};
  std::uint32_t writeCount = 40, readCount = 32;
  EXPECT_EQ(transport.Transact(command, writeCount, 1000, response, readCount, 1000), 1u);
  EXPECT_EQ(transport.writesAsked, std::vector<std::uint32_t>({40, 40}));
  EXPECT_EQ(writeCount, 40u);
}

TEST(ZR40Transport, ARecoverableFailureRepeatsTheExchangeOnce) {
  struct Case {
    std::vector<int> script;
    std::vector<std::string> lines;  // empty: a reply came
  } cases[] = {
      {{1}, {}},
      {{-1, 1}, {}},
      {{-1, -1}, {"fake unit not reachable", "fake unit not reachable"}},
      {{0}, {"fake transport failure"}},
      {{-1, 0}, {"fake transport failure"}},
  };
  for (const Case& c : cases) {
    CRetryTransport transport;
    transport.script = c.script;
    std::uint8_t command[40] = {7, 16};
    std::uint8_t response[32] = {};
    std::uint32_t writeCount = 40, readCount = 32;
    try {
      EXPECT_EQ(transport.Transact(command, writeCount, 1000, response, readCount, 1000), 1u);
      EXPECT_TRUE(c.lines.empty());
      EXPECT_EQ(response[0], 0x42);
    } catch (const std::shared_ptr<CError>& error) {
      EXPECT_EQ(error->Lines(), c.lines);
    }
    EXPECT_EQ(transport.attempt, c.script.size());
  }
}

}  // namespace

namespace {
class CNamedTask : public CZR40Task {
 public:
  bool Succeeded() override { return true; }
  bool OnStarted(CZR40TaskControl&) override { return true; }
  void Run(CZR40TaskControl&, CZR40Transport&) override {}
  void OnEnded(CZR40TaskControl&) override {}
  std::string GetName() const override { return "xbt probe drop"; }
};
}  // namespace

// A drop's state bar says what happened to the unit in words: no error codes, no transport of another kind.
TEST(ZR40Errors, AUnitFailureIsDescribedInAFewWords) {
  CNamedTask task;
  struct Case {
    std::shared_ptr<CError> error;
    std::string text;
  } cases[] = {
      {std::make_shared<CRemoteSocketClosedError>(), "socket error: remote socket closed"},
      {std::make_shared<CZR40TaskError>(CReadSocketWaitTimeoutError(), task), "socket error: read socket wait timeout"},
      {std::make_shared<CSocketNetworkEventsError>(ECONNREFUSED), "connection refused"},
      {std::make_shared<CZR40TaskError>(CError(CSocketNetworkEventsError(EHOSTUNREACH)), task), "no route to host"},
      {std::make_shared<CZR40TaskError>(CWSASendFailedError(EPIPE), task), "broken pipe"},
      {std::make_shared<CNotOpenedError>(), "serial error: communication has not been established"},
      {std::make_shared<CZR40TaskError>(CCheckRXBufferFailedError(ECONNRESET), task), "connection reset by peer"},
      {std::make_shared<CZR40TaskError>(CZR40LinkLostError(3, 12), task),
       "link to the unit lost for 3 s; 12 records not read"},
      {std::make_shared<CZR40TaskError>(CZR40CommunicationStoppedError(), task), "communication with the unit stopped"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeUnitFailure(*c.error), c.text) << GetErrorText(*c.error);
    EXPECT_LE(c.text.size(), 60u);
  }
}

namespace {

// A unit whose firmware version reply is given by the test: its bytes, as many as the test lets come.
class CVersionTransport : public CFakeUnitTransport {
 public:
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeout,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeout) override {
    if (command[0] != 9)
      return CFakeUnitTransport::Transact(command, writeCount, writeTimeout, response, readCount, readTimeout);
    const std::uint32_t count = std::min<std::uint32_t>(readCount, static_cast<std::uint32_t>(reply.size()));
    if (count > 0) std::memcpy(response, reply.data(), count);
    readCount = count;
    return count;
  }
  std::vector<std::uint8_t> reply;
};

// Each byte in decimal without leading zeros, bytes that did not come as 0; no reply is an empty text and no
// success. The Ethernet and the serial-port queries answer alike.
TEST(ZR40FirmwareVersion, TheReplyBytesBecomeADottedText) {
  const struct {
    std::vector<std::uint8_t> reply;
    const char* text;
  } cases[] = {
      {{1, 2, 10, 0}, "1.2.10.0"},
      {{3, 7}, "3.7.0.0"},
      {{255, 255, 255, 255}, "255.255.255.255"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CFakeControl control;
    CVersionTransport transport;
    transport.reply = c.reply;
    CZR40FirmwareVersionEthernetTask ethernet;
    ethernet.Run(control, transport);
    EXPECT_EQ(ethernet.GetFirmwareVersionText(), c.text);
    EXPECT_EQ(ethernet.Succeeded(), !c.reply.empty());
    CZR40FirmwareVersionSerialPortTask serial;
    serial.Run(control, transport);
    EXPECT_EQ(serial.GetFirmwareVersionText(), c.text);
    EXPECT_EQ(serial.Succeeded(), !c.reply.empty());
  }
}

}  // namespace
