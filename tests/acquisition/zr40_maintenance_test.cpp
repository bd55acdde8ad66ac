// Self tests and firmware update/verification of a unit, against the simulated unit on a loopback port, as
// the operator sees them: the unit's log, its results, the message boxes, prompts and progress window.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_timing.h"
#include "acquisition/zr40_task_firmwareupdate_pelagon.h"
#include "fake_unit_transport.h"
#include "foundation/scripted_dialogs.h"
#include "unit_simulator.h"
#include "zr40_firmware_test_support.h"
#include "zr40_unit_fixture.h"

using namespace zr40_test;

namespace {

// Runs self tests and firmware updates from start to end, and the flash steps alone.
// MaintenanceTest ties a real unit object to a simulator on a loopback port, with COperator and
// scripted dialogs answering for the user; a test prepares simulator and answers first, then
// connects, starts a task, waits for its trace in the log, and compares log, boxes and the
// commands the simulator received. The FlashSteps tests need no unit: they call the task directly
// with a transport and a control that fail or end it at a chosen point.
unitsim::SimulatorOptions Options() {
  unitsim::SimulatorOptions options;
  // Port 0 lets the system pick a free one; Start returns the number, which the fixture hands to
  // the unit.
  options.port = 0;
  options.time_scale = 50;
  options.max_run_seconds = 100;
  return options;
}

// The operator at the firmware screens: chooses a file, answers the switch prompts by setting the
// simulated unit's switch (or cancels), and watches the progress window.
class COperator : public CFirmwareUpdateScreens {
 public:
  class CView : public CFirmwareUpdateProgressView {
   public:
    explicit CView(COperator& owner) : owner_(owner) {}
    // Keeps a copy of every state in the owner's list, so a test can replay the whole run
    // afterwards. The view holds a reference, so the operator must outlive it.
    void Show(const CFirmwareUpdateProgressState& state) override { owner_.states.push_back(state); }

   private:
    COperator& owner_;
  };
  // Installs itself as the firmware screens and remembers the former ones, which the destructor
  // puts back. Without that, later tests would call into a destroyed object.
  explicit COperator(unitsim::UnitSimulator& sim) : sim_(sim), previous_(SetFirmwareUpdateScreens(this)) {}
  ~COperator() override { SetFirmwareUpdateScreens(previous_); }
  std::unique_ptr<CFirmwareUpdateProgressView> CreateProgressView() override { return std::make_unique<CView>(*this); }
  bool AskSwitchChange(const std::string& text) override {
    prompts.push_back(text);
    // Cancelling leaves the simulated switch where it was; the prompt is recorded all the same.
    if (cancelPrompts) return false;
    // The exact Program text sets the switch to Program, and any other text sets it to Run, so a
    // changed wording of the prompt would show up as a wrong switch position.
    sim_.SetProgramSwitch(text == "Set the Run/Program switch to Program mode");
    return true;
  }
  std::string ChooseFile(const std::string& title, const std::string& filter, const std::string& name,
                         const std::string& folder) override {
    // The proposed folder is left out of the record, as the expected strings cover only title,
    // filter and name.
    dialogs.push_back(title + "|" + filter + "|" + name);
    return file;
  }

  std::string file;
  bool cancelPrompts = false;
  std::vector<std::string> prompts;
  std::vector<std::string> dialogs;
  std::vector<CFirmwareUpdateProgressState> states;

 private:
  unitsim::UnitSimulator& sim_;
  CFirmwareUpdateScreens* previous_;
};

// Byte 0 of a command is its opcode: in these tests 5 erases, 6 programs one record and 8 verifies
// one record.
std::size_t CountOpcode(const unitsim::UnitSimulator& sim, std::uint8_t opcode) {
  const auto commands = sim.Commands();
  return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(),
                                                [&](const auto& command) { return command.bytes[0] == opcode; }));
}

class MaintenanceTest : public UnitTestBase {
 protected:
  MaintenanceTest() {
    unit.SetName("Sim unit");
    unit.SetIPAddress("127.0.0.1");
    // The port is set but nothing connects yet, so a test can still choose a scenario or point the
    // unit at another simulator before it calls Connect.
    unit.GetEthernetTransport().SetPort(sim.Start());
  }
  // Runs before any member is destroyed, so communication ends while the simulator, the operator
  // and the dialogs the unit may use still exist.
  ~MaintenanceTest() override { unit.DisableCommunication(); }
  void Connect() {
    unit.EnableCommunication();
    // Waits for the idle task and also for the serial number, so the identity has been read before
    // a test starts anything. A failed ASSERT here leaves this helper only; the calling test goes
    // on.
    ASSERT_TRUE(RunUntil([&] {
      return unit.GetTaskMode() == CZR40Impl::IdleTaskActive && unit.GetInformation().HasSerialNumber();
    }));
  }
  // Lines of the unit's log that begin with the text, in order.
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines(unit.GetLog())) {
      const auto at = line.find(prefix);
      // Cuts off whatever the log puts in front of the text, so expected lines can be written
      // without it.
      if (at != std::string::npos) lines.push_back(line.substr(at));
    }
    return lines;
  }
  bool FlashHolds(const CGeneratedFirmware& firmware) {
    for (const auto& block : firmware.blocks)
      if (sim.Flash(block.load, block.bytes.size()) != block.bytes) return false;
    return true;
  }
  void WaitForIdle() { ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; })); }
  void Update(const std::string& path) {
    WaitForIdle();
    // The log keeps the lines of earlier runs, so the end of this run is recognised by the count
    // rising above its value before the start. Waiting for the text alone would return at once on
    // a second update.
    const int ends = LogCount(unit.GetLog(), "end of task");
    // Must be set before the start, because the task gets its path from the operator's ChooseFile.
    // The answer to the yes/no question has to be in place by then too.
    op.file = path;
    unit.StartFirmwareUpdate();
    ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "end of task") > ends; }));
  }
  void Verify(const std::string& path) {
    WaitForIdle();
    const int ends = LogCount(unit.GetLog(), "end of task");
    op.file = path;
    unit.StartFirmwareVerify();
    ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "end of task") > ends; }));
  }

  // Declared before the unit and the operator, so it is built first and destroyed after them; the
  // operator keeps a reference to it.
  unitsim::UnitSimulator sim{Options()};
  CZR40Ethernet unit{nullptr};
  pelagon_test::CScriptedDialogs dialogs;
  COperator op{sim};
  CTemporaryFolder folder;
};

TEST_F(MaintenanceTest, AFirmwareUpdateIsWrittenIntoTheUnitAndVerifiedByteForByte) {
  Connect();
  // 40 records that cross from the first 64 KiB page into the second.
  const CGeneratedFirmware firmware = GenerateFirmware(0xFC00, 40, 11, true);
  dialogs.answers = {true};
  Update(folder.Write("zr40.ldr", firmware.text));

  EXPECT_TRUE(FlashHolds(firmware));
  EXPECT_EQ(CountOpcode(sim, 5), 1u);
  // One program command and one verify command for each of the 40 records, after a single erase.
  EXPECT_EQ(CountOpcode(sim, 6), 40u);
  EXPECT_EQ(CountOpcode(sim, 8), 40u);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                               "yesno: You are about to update the ZR40 firmware\n\nAre you sure you want to do this?",
                               "message: ZR40 firmware update successful"}));
  EXPECT_EQ(op.dialogs,
            (std::vector<std::string>{"Select ZR40 firmware update file|ZR40 firmware files (*.ldr)|*.LDR|zr40.ldr"}));
  EXPECT_EQ(op.prompts, (std::vector<std::string>{"Set the Run/Program switch to Program mode",
                                                  "Set the Run/Program switch to Run mode"}));
  const std::vector<std::string> lines = Lines("zr40 firmware update - ");
  // Guards the iterator arithmetic below: the list is split after its third line, and 3 + 9 = 12
  // lines are expected. The second comparison runs to the end, so an extra line would fail it.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"zr40 firmware update - initiated",
                                      "zr40 firmware update - operator selected file - " + op.file,
                                      "zr40 firmware update - daq is in run mode, it needs to be in program mode"}));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"zr40 firmware update - erasing zr40 program memory",
                                      "zr40 firmware update - erase zr40 program memory success",
                                      "zr40 firmware update - programming zr40 program memory",
                                      "zr40 firmware update - program zr40 program memory success",
                                      "zr40 firmware update - verifying zr40 program memory",
                                      "zr40 firmware update - verify zr40 program memory success",
                                      "zr40 firmware update - daq is in program mode, it needs to be in run mode",
                                      "zr40 firmware update - zr40 program memory programming success",
                                      "zr40 firmware update - end of task"}));

  // Progress through the whole erase, program and verify: the steps in turn, each byte bar up to the total.
  std::uint32_t total = 0;
  // 40 records with lengths 32, 24 and 16 in turn: 14 * 32 + 13 * 24 + 13 * 16 = 968 bytes.
  for (const auto& block : firmware.blocks) total += static_cast<std::uint32_t>(block.bytes.size());
  ASSERT_FALSE(op.states.empty());
  std::vector<std::uint32_t> overall;
  // Many states share one step while its byte bar moves, so repeats are folded. The result 0, 1,
  // 2, 3 then proves that no step is left out, repeated later or shown out of order.
  for (const auto& state : op.states)
    if (overall.empty() || overall.back() != state.overallPosition) overall.push_back(state.overallPosition);
  EXPECT_EQ(overall, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  // Gives the last visible state of a step, or a default one if there is none. Hidden states are
  // passed over so that the closing of the window is not taken for the end of a step.
  auto last = [&](std::uint32_t step) {
    CFirmwareUpdateProgressState found;
    for (const auto& state : op.states)
      if (state.overallPosition == step && state.visible) found = state;
    return found;
  };
  EXPECT_EQ(last(1).overallText, "Erasing ZR40 program memory... (step 1 of 3)");
  EXPECT_EQ(last(2).overallText, "Programming ZR40 program memory... (step 2 of 3)");
  EXPECT_EQ(last(2).position, total);
  EXPECT_EQ(last(2).maximum, total);
  EXPECT_EQ(last(2).progressText, std::to_string(total) + " of " + std::to_string(total) + " program memory bytes");
  EXPECT_EQ(last(3).overallText, "Verifying ZR40 program memory... (step 3 of 3)");
  EXPECT_EQ(last(3).position, total);
  EXPECT_FALSE(op.states.back().visible);  // hidden after the success

  // The identity is read again, and the unit is ready.
  ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "zr40 board serial number = 004711") == 2; }));
  EXPECT_FALSE(unit.IsFirmwareUpdateIncomplete());

  // Verifying the same file finds it; no erase, no programming.
  dialogs.shown.clear();
  Verify(op.file);
  EXPECT_EQ(CountOpcode(sim, 5), 1u);
  EXPECT_EQ(CountOpcode(sim, 6), 40u);
  // 40 verify commands from the update and 40 more from this run, while the erase and program
  // counts stand still.
  EXPECT_EQ(CountOpcode(sim, 8), 80u);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"message: ZR40 firmware verification successful"}));
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 firmware verification - zr40 program memory verification success"), 1);
}

TEST_F(MaintenanceTest, AFileThatIsNoFirmwareIsRefusedBeforeAnythingIsErased) {
  Connect();
  sim.SetProgramSwitch(true);
  const CGeneratedFirmware installed = GenerateFirmware(0x1000, 6, 3);
  dialogs.answers = {true};
  Update(folder.Write("good.ldr", installed.text));
  ASSERT_TRUE(FlashHolds(installed));
  // Marks the end of the installation's commands, so that the check below looks only at what was
  // sent for the refused files.
  const std::size_t commands = sim.Commands().size();

  // Seed 4 gives other bytes than the installed seed 3 at the same addresses, so anything written
  // from these files would be seen by FlashHolds.
  std::string damaged = GenerateFirmware(0x1000, 6, 4).text;
  // The first line takes 16 characters with its line end, so index 20 is the second address digit
  // of the first data record: 1000 becomes 1100 while the checksum stays as it was.
  damaged[20] = damaged[20] == '0' ? '1' : '0';  // one data digit changed: its checksum no longer holds
  std::string truncated = GenerateFirmware(0x1000, 6, 4).text;
  // Cuts at the start of the end-of-file record. All lines left are correct, so the missing end is
  // the sole reason for a refusal.
  truncated.resize(truncated.rfind(":00000001FF"));
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"damaged", damaged, "zr40 firmware update - invalid firmware record error"},
      {"truncated", truncated, "zr40 firmware update - invalid firmware record error"},
      {"no data", ":020000040000FA\n:00000001FF\n", "the file holds no firmware data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.shown.clear();
    // The question is asked before the file is refused, so each round needs its own yes.
    dialogs.answers = {true};
    Update(folder.Write(std::string(c.what) + ".ldr", c.text));
    EXPECT_TRUE(LogHas(unit.GetLog(), c.error));
    EXPECT_EQ(dialogs.shown.size(), 1u);  // the confirmation only: no failure box, no success box
  }
  // No flash command reached the unit: it holds the installed firmware.
  const auto later = sim.Commands();
  for (std::size_t i = commands; i < later.size(); ++i) {
    EXPECT_NE(later[i].bytes[0], 5) << i;
    EXPECT_NE(later[i].bytes[0], 6) << i;
    EXPECT_NE(later[i].bytes[0], 8) << i;
  }
  EXPECT_TRUE(FlashHolds(installed));
  EXPECT_FALSE(unit.IsFirmwareUpdateIncomplete());
}

TEST_F(MaintenanceTest, AConnectionLostDuringProgrammingLeavesTheUnitNeedingANewUpdate) {
  Connect();
  sim.SetProgramSwitch(true);
  unitsim::WireFault close;
  close.kind = unitsim::WireFault::Kind::Close;
  // The connection closes at a program command. The erase has been sent by then, which is what
  // leaves the unit without usable firmware.
  close.opcode = 6;
  sim.AddFault(close);
  dialogs.answers = {true};
  Update(folder.Write("zr40.ldr", GenerateFirmware(0, 10, 9).text));

  EXPECT_EQ(dialogs.shown.back(),
            "message: The ZR40 firmware update failed because the\nprogram memory write operation failed. See the\nlog "
            "display/file for more information.");
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 firmware update - program zr40 program memory failed"), 2);  // hook, error
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 program memory programming success"), 0);
  EXPECT_TRUE(LogHas(unit.GetLog(), "perform the firmware update again"));
  EXPECT_TRUE(unit.IsFirmwareUpdateIncomplete());
  EXPECT_FALSE(unit.HasCurrentFirmware());
  // The unit comes back, but is not offered for drops until it has been updated.
  ASSERT_TRUE(RunUntil([&] {
    return LogCount(unit.GetLog(), "Communication opened") == 2 && unit.GetTaskMode() == CZR40Impl::IdleTaskActive;
  }));
  EXPECT_EQ(unit.GetReadinessText(), "Not ready - firmware update incomplete");
  EXPECT_THROW(unit.CheckReadyForProbeDrop(), std::shared_ptr<CError>);

  // The generator depends on nothing but its arguments, so the same three numbers rebuild the
  // content of the file written above, which op.file still names.
  const CGeneratedFirmware firmware = GenerateFirmware(0, 10, 9);
  dialogs.answers = {true};
  Update(op.file);
  EXPECT_TRUE(FlashHolds(firmware));
  EXPECT_FALSE(unit.IsFirmwareUpdateIncomplete());
  WaitForIdle();
  // A completed update removes the block on probe drops, with no restart of the unit object.
  EXPECT_EQ(unit.GetReadinessText(), "Ready to perform probe drop");
}

TEST_F(MaintenanceTest, AFailedVerifyIsToldByItsMessageAndItsStepLine) {
  Connect();
  sim.SetProgramSwitch(true);
  dialogs.answers = {true};
  Update(folder.Write("installed.ldr", GenerateFirmware(0x4000, 8, 1).text));
  dialogs.shown.clear();
  // Same addresses and lengths as the installed file but another seed, so the commands are alike
  // and only the data bytes differ.
  Verify(folder.Write("other.ldr", GenerateFirmware(0x4000, 8, 2).text));
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{
                "message: The ZR40 firmware update failed because the\nprogram memory verify operation failed. See "
                "the\nlog display/file for more information."}));
  const auto lines = Lines("zr40 firmware verification - ");
  ASSERT_GE(lines.size(), 3u);
  // The failed step's line, the error's lines and the end: the message box has told the operator already.
  const auto step = std::find(lines.begin(), lines.end(), "zr40 firmware verification - verify zr40 program memory failed");
  // Must hold before the loop below, which starts one past this position.
  ASSERT_NE(step, lines.end());
  for (auto later = step + 1; later != lines.end(); ++later)
    EXPECT_EQ(later->find("program memory"), std::string::npos) << *later;
  EXPECT_EQ(lines.back(), "zr40 firmware verification - end of task");
  // Looked up in the whole log, since this line carries the update prefix even in a verification
  // and is therefore not in the list above. It names the first record: upper address 0000, address
  // 4000, 32 bytes.
  EXPECT_TRUE(LogHas(unit.GetLog(), "zr40 firmware update - verify zr40 program memory failed - 0000 4000   32 "));
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 firmware verification successful"), 0);
}

TEST_F(MaintenanceTest, CancellingAtTheSwitchPromptOrTheQuestionSendsNothingToTheUnit) {
  Connect();
  // Counts the three flash opcodes only, because other commands may pass between unit and
  // simulator without touching the program memory.
  const std::size_t commands = CountOpcode(sim, 5) + CountOpcode(sim, 6) + CountOpcode(sim, 8);
  // Stays set for the whole test. The first run gets a yes to the question and is then cancelled
  // at the prompt for Program mode; the second run is refused at the question itself.
  op.cancelPrompts = true;
  dialogs.answers = {true};
  Update(folder.Write("zr40.ldr", GenerateFirmware(0, 3, 1).text));
  EXPECT_EQ(op.prompts, (std::vector<std::string>{"Set the Run/Program switch to Program mode"}));
  EXPECT_TRUE(op.states.empty());  // the window was never shown
  dialogs.answers = {false};
  Update(op.file);
  // One such line for the two runs together.
  EXPECT_EQ(LogCount(unit.GetLog(), "zr40 firmware update - operator cancelled"), 1);
  EXPECT_EQ(CountOpcode(sim, 5) + CountOpcode(sim, 6) + CountOpcode(sim, 8), commands);
  EXPECT_FALSE(unit.IsFirmwareUpdateIncomplete());
}

TEST_F(MaintenanceTest, SelfTestsReportTheirResultToTheOperator) {
  Connect();
  ASSERT_TRUE(unit.StartSelfTestXBT());
  ASSERT_TRUE(RunUntil([&] { return unit.HasSelfTestXBTRun(); }));
  EXPECT_TRUE(unit.IsSelfTestXBTPassed());
  const auto xbt = Lines("self test for xbt probes");
  ASSERT_FALSE(xbt.empty());
  EXPECT_EQ(xbt.front(), "self test for xbt probes - initializing");
  // Matches the complete result line with the measured value; the simulator was left at its
  // default scenario here.
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes ended - test passed - loop resistance = 20000"), 1);
  EXPECT_EQ(LogCount(unit.GetLog(), "20000 loop resistance in range"), 10);
  EXPECT_EQ(xbt.back(), "self test for xbt probes ended - test passed");

  // The test result is available before the task has ended, so the idle task is awaited before the
  // next test is started.
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  ASSERT_TRUE(unit.StartSelfTestNonXBT());
  // Waits for the ending line, not for the result, so that the check that the DSP has stopped
  // comes after the task's own ending.
  ASSERT_TRUE(RunUntil([&] { return LogHas(unit.GetLog(), "ending self-test for non-xbt probes"); }));
  EXPECT_TRUE(unit.IsSelfTestNonXBTPassed());
  EXPECT_EQ(Lines("self-test for non-xbt probes status - ").back(),
            "self-test for non-xbt probes status - signal acquired, self-test passed");
  EXPECT_EQ(LogCount(unit.GetLog(), "self-test for non-xbt probes successful"), 1);
  EXPECT_FALSE(sim.DspRunning());
}

TEST_F(MaintenanceTest, FailedSelfTestsAreRecordedAsFailed) {
  unitsim::Scenario scenario;
  scenario.loop_resistance = 30000.0;
  scenario.self_test_fails = true;
  // Set before Connect, so the unit never sees the default values.
  sim.SetScenario(scenario);
  Connect();
  ASSERT_TRUE(unit.StartSelfTestXBT());
  ASSERT_TRUE(RunUntil([&] { return unit.HasSelfTestXBTRun(); }));
  EXPECT_FALSE(unit.IsSelfTestXBTPassed());
  // An attempt out of range is repeated: five initialisations are logged before the test is given
  // up as failed.
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes - initializing"), 5);
  EXPECT_EQ(LogCount(unit.GetLog(), "30000 loop resistance too high"), 10);
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes ended - test failed - measurements were out of range"), 1);
  EXPECT_TRUE(LogHas(unit.GetLog(), "xbt loop resistance out of range"));

  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  ASSERT_TRUE(unit.StartSelfTestNonXBT());
  ASSERT_TRUE(RunUntil([&] { return unit.HasSelfTestNonXBTRun(); }));
  EXPECT_FALSE(unit.IsSelfTestNonXBTPassed());
  EXPECT_EQ(LogCount(unit.GetLog(), "self-test for non-xbt probes failed"), 1);
}

// A unit that starts its acquisition but never delivers a reading (its clock stands still) does not hold the
// XBT self test: each attempt gives up after its time, and the test ends failed with its report.
TEST_F(MaintenanceTest, AnXBTSelfTestWithoutReadingsGivesUpAndFails) {
  ZR40Timing::CScaleGuard faster{1, 50};
  unitsim::SimulatorOptions options = Options();
  options.time_scale = 0;
  unitsim::UnitSimulator still(options);
  // Points the unit at the local simulator before it connects; the one in the fixture takes no
  // part in this test.
  unit.GetEthernetTransport().SetPort(still.Start());
  Connect();
  ASSERT_TRUE(unit.StartSelfTestXBT());
  ASSERT_TRUE(RunUntil([&] { return unit.HasSelfTestXBTRun(); }));
  EXPECT_FALSE(unit.IsSelfTestXBTPassed());
  // Five attempts reached the acquisition and got nothing. A wait without a limit would have
  // stopped at the first.
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes - acquiring data"), 5);
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes ended - test failed - not enough measurements"), 1);
  EXPECT_TRUE(LogHas(unit.GetLog(), "xbt loop resistance out of range"));
  // The local simulator is destroyed when this body ends, before the fixture's destructor runs, so
  // the unit has to let go of it here.
  unit.DisableCommunication();
}

// A link slower than the unit's readings (every command lets the unit write a third of its ring): the unit
// writes them all, the test gets too few in each attempt. It fails saying the link is too slow and reports
// the readings it got, not a resistance out of range.
TEST_F(MaintenanceTest, AnXBTSelfTestOverALinkTooSlowForItsReadingsSaysSo) {
  ZR40Timing::CScaleGuard faster{1, 30000};
  // Each command moves the unit's clock: it can have written any number of readings between two looks.
  ZR40Timing::CUnitClockGuard unitOnTheTestsClock{true};
  unitsim::SimulatorOptions options = Options();
  options.time_scale = 0;
  options.ring_records = 64;
  unitsim::UnitSimulator slow(options);
  // The first division is an integer one: 64 / 3 = 21 readings, and 21 / 10.0 moves the clock by
  // 2.1 for each command.
  slow.SetClockPerCommand(64 / 3 / 10.0);
  unit.GetEthernetTransport().SetPort(slow.Start());
  Connect();
  ASSERT_TRUE(unit.StartSelfTestXBT());
  ASSERT_TRUE(RunUntil([&] { return unit.HasSelfTestXBTRun(); }));
  EXPECT_FALSE(unit.IsSelfTestXBTPassed());
  EXPECT_EQ(LogCount(unit.GetLog(), "self test for xbt probes ended - test failed - not enough measurements"), 1);
  EXPECT_TRUE(LogHas(unit.GetLog(), "link to the unit too slow: at most "));
  // With readings present but too few, blaming the resistance would mislead the operator; the test
  // without any readings expects that very line instead.
  EXPECT_FALSE(LogHas(unit.GetLog(), "xbt loop resistance out of range"));
  unit.DisableCommunication();
}

// The flash steps on a unit that answers every flash command with success, its switch in Program.
class CFlashTransport : public CFakeUnitTransport {
 public:
  // Sets the Program bit in the status the base class answers with, so the task finds the switch
  // in the right position.
  CFlashTransport() { statusByte31 = ZR40Protocol::kProgramBit; }
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeout,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeout) override {
    // Everything but the three flash commands is answered by the base class and stays out of the
    // opcode list, so tests can compare that list exactly.
    if (command[0] != 5 && command[0] != 6 && command[0] != 8)
      return CFakeUnitTransport::Transact(command, writeCount, writeTimeout, response, readCount, readTimeout);
    opcodes.push_back(command[0]);
    // The counter moves only when the opcode matches, because && stops early. It is raised before
    // the comparison, so failAt 3 hits the third sending, and the default 0 hits none.
    const bool fails = command[0] == failOpcode && ++seenOfFailOpcode == failAt;
    response[0] = fails ? 1 : 0;
    writeCount = 40;
    readCount = 1;
    return 1;
  }
  std::vector<std::uint8_t> opcodes;
  std::uint8_t failOpcode = 0;  // the command whose failAt-th sending (from 1) the unit answers with status 1
  int failAt = 0;

 private:
  int seenOfFailOpcode = 0;
};

// An end request that comes after `passes` looks at it.
class CEndingControl : public CZR40TaskControl {
 public:
  explicit CEndingControl(int passes) : passes_(passes) {}
  bool Sleep(std::uint32_t) override { return true; }
  bool WaitUnlessEnding(CZR40Task& task, std::uint32_t) override { return !IsEnding(task); }
  // Looks at the remaining passes without using one up, unlike WaitUnlessEnding, which goes
  // through IsEnding.
  bool WaitForObject(CZR40Task&, CEvent&) override { return passes_ > 0; }
  // Each call uses up one look. With 2 passes the answers are false, false, true, and they stay
  // true from then on.
  bool IsEnding(CZR40Task&) override { return passes_-- <= 0; }
  void PostError(std::shared_ptr<CError>) override {}

 private:
  int passes_;
};

// The task's messages as they reach its window; every hook does nothing.
class CRecordingFlashTask : public CZR40FirmwareUpdateTask {
 public:
  // Built without a unit. The hooks that would need one are overridden below, and the file choice
  // returns the given path.
  explicit CRecordingFlashTask(std::string path) : CZR40FirmwareUpdateTask(nullptr), path_(std::move(path)) {}
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    // Recorded before the base class handles the message, so the two lists show the order of
    // arrival and share their indexes.
    messages.push_back(message);
    counts.push_back(wParam);
    CZR40FirmwareUpdateTask::HandleMessage(message, wParam, lParam);
  }
  void ConfirmUpdate() override {}
  void ChooseFirmwareFile(std::string& path) override { path = path_; }
  void OnUpdateSucceeded() override {}
  void OnProgramModeRequired() override {}
  void OnRunModeRequired() override {}
  void OnProgramModeConfirmed() override {}
  void OnEraseStarted() override {}
  void OnEraseSucceeded() override {}
  void OnEraseFailed() override {}
  void OnProgramStarted(std::uint32_t) override {}
  void OnProgramProgress(std::uint32_t) override {}
  void OnProgramFailed() override {}
  void OnProgramSucceeded() override {}
  void OnVerifyStarted(std::uint32_t) override {}
  void OnVerifyProgress(std::uint32_t) override {}
  void OnVerifySucceeded() override {}
  void OnVerifyFailed() override {}
  void OnInitiated() override {}
  void OnTaskEnded() override {}
  void OnFileSelected(std::string) override {}
  void OnError(std::shared_ptr<CError>) override {}
  void OnCancelled(std::string) override {}
  std::vector<std::uint32_t> messages;
  std::vector<std::uint32_t> counts;  // the wParam of each message

  std::vector<std::uint32_t> CountsOf(std::uint32_t message) const {
    std::vector<std::uint32_t> found;
    for (std::size_t i = 0; i < messages.size(); ++i)
      if (messages[i] == message) found.push_back(counts[i]);
    return found;
  }

 private:
  std::string path_;
};

// A program or verify step that an end request cuts short ends the task with the ending error; its success
// is never reported, nor anything after it.
TEST(FlashSteps, AStepCutShortByAnEndIsNoSuccess) {
  platform::HeadlessDriver driver;
  CTemporaryFolder folder;
  const std::string path = folder.Write("cut.ldr", GenerateFirmware(0x1000, 6, 3).text);
  using Task = CZR40FirmwareUpdateTask;
  // The passes fit one look before each command: 3 allow the erase and two records, 2 allow two
  // verify commands, and the next look ends the step. Four of the six records are never sent.
  const struct {
    const char* what;
    bool verifyOnly;
    int passes;  // looks at the end request before it comes
    std::vector<std::uint8_t> opcodes;
    Task::Message reached, neverReached;
  } cases[] = {
      // after the erase, two records programmed
      {"programming", false, 3, {5, 6, 6}, Task::ProgramStarted, Task::ProgramSucceeded},
      // two records verified
      {"verifying", true, 2, {8, 8}, Task::VerifyStarted, Task::VerifySucceeded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto task = std::make_shared<CRecordingFlashTask>(path);
    // A control is used up by its run, so each case gets its own.
    CEndingControl control(c.passes);
    CFlashTransport transport;
    ASSERT_TRUE(task->OnStarted(control));
    EXPECT_THROW(c.verifyOnly ? task->VerifyProgramMemory(control, transport)
                              : task->UpdateProgramMemory(control, transport),
                 std::shared_ptr<CError>);
    // The task's messages wait in a queue until the driver handles them. Checked any earlier, the
    // lists would be empty and the negative checks below would prove nothing.
    driver.ProcessPending();
    EXPECT_EQ(transport.opcodes, c.opcodes);
    const auto has = [&](std::uint32_t m) {
      return std::find(task->messages.begin(), task->messages.end(), m) != task->messages.end();
    };
    EXPECT_TRUE(has(c.reached));
    EXPECT_FALSE(has(c.neverReached));
    EXPECT_FALSE(has(Task::UpdateSucceeded));
    EXPECT_FALSE(task->Succeeded());
  }
}

// A status other than 0 ends the step at the record that got it: the records after it are not sent, the
// step's failure is told and nothing after it runs. Counts are data bytes (records of 32, 24 and 16 bytes).
TEST(FlashSteps, AFailedRecordCommandEndsItsStepAtThatRecord) {
  platform::HeadlessDriver driver;
  CTemporaryFolder folder;
  const std::string path = folder.Write("fail.ldr", GenerateFirmware(0x1000, 3, 5).text);
  using Task = CZR40FirmwareUpdateTask;
  // Progress is the running sum of bytes done: 32, then 32 + 24 = 56. The record that fails adds
  // no entry, so the third program command leaves {32, 56} and the second verify command leaves
  // {32}.
  const struct {
    const char* what;
    bool verifyOnly;
    std::uint8_t failOpcode;
    int failAt;
    std::vector<std::uint8_t> opcodes;
    Task::Message started, progress, failed, neverReached;
    std::vector<std::uint32_t> progressCounts;
  } cases[] = {
      {"third program command", false, 6, 3, {5, 6, 6, 6}, Task::ProgramStarted, Task::ProgramProgress,
       Task::ProgramFailed, Task::VerifyStarted, {32, 56}},
      {"second verify command", true, 8, 2, {8, 8}, Task::VerifyStarted, Task::VerifyProgress, Task::VerifyFailed,
       Task::VerifySucceeded, {32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto task = std::make_shared<CRecordingFlashTask>(path);
    // Far more looks than three records can use, so the failing command is what ends the step, not
    // an end request.
    CEndingControl control(1000);
    CFlashTransport transport;
    transport.failOpcode = c.failOpcode;
    transport.failAt = c.failAt;
    ASSERT_TRUE(task->OnStarted(control));
    EXPECT_THROW(c.verifyOnly ? task->VerifyProgramMemory(control, transport)
                              : task->UpdateProgramMemory(control, transport),
                 std::shared_ptr<CError>);
    driver.ProcessPending();
    EXPECT_EQ(transport.opcodes, c.opcodes);
    // The started message carries the total the progress will run up to: 32 + 24 + 16 = 72.
    EXPECT_EQ(task->CountsOf(c.started), std::vector<std::uint32_t>{72});
    EXPECT_EQ(task->CountsOf(c.progress), c.progressCounts);
    // The failure is told exactly once, although an error is thrown as well.
    EXPECT_EQ(task->CountsOf(c.failed).size(), 1u);
    EXPECT_TRUE(task->CountsOf(c.neverReached).empty());
    EXPECT_TRUE(task->CountsOf(Task::UpdateSucceeded).empty());
    EXPECT_FALSE(task->Succeeded());
  }
}

}  // namespace
