/*
 * Checks how a ZR40 unit moves between idle, foreground and stopped work, and what it reports,
 * logs and stores on the way. Some tests run a real controller over an in-memory transport and
 * wait, by processing GUI messages, for the unit to reach a task mode. Others give the unit a
 * controller that merely records what is queued, and call the unit's notifications by hand in the
 * order a controller would. The ping task, the identity record and the measurement counter are
 * driven directly, without a unit. Log lines reach the display through messages, so messages must
 * be processed before a log is read.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_errors.h"
#include "acquisition/zr40_information.h"
#include "acquisition/zr40_measurement_counter.h"
#include "acquisition/zr40_task_ack.h"
#include "acquisition/zr40_task_idle.h"
#include "foundation/program_folders.h"
#include "support/record_bytes.h"
#include "support/zr40_task_controller_access.h"
#include "zr40_unit_fixture.h"

namespace zr40_unit_test {

using namespace zr40_test;

namespace {

// A double's eight bytes, least significant first.
std::string F64(double value) {
  // memcpy takes the bit pattern without breaking the aliasing rules that a pointer cast would.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  // The low half goes first: -1.0 has the bits BFF00000 00000000 in hex, so four zero bytes come
  // first and then 00 00 F0 BF.
  return Le32(static_cast<std::uint32_t>(bits)) + Le32(static_cast<std::uint32_t>(bits >> 32));
}

// The unit belongs to the derived fixture, so it is destroyed before the driver and the shortened
// waits of the base. Its destructor stops the controller while both still exist; moving the unit
// into the base ahead of them would lose that order.
class UnitTest : public UnitTestBase {
 protected:
  // Enabled, the connect tasks done and the idle task running.
  void Connect() {
    // A failed ASSERT in a helper returns from the helper alone. The calling test goes on after a
    // failed connect, so read the first reported failure when several appear.
    unit.EnableCommunication();
    ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  }
  // Turns the check's outcome into text that can be compared: an empty string means that nothing
  // was thrown. Errors travel as shared pointers to CError, so the catch has to name that type;
  // anything else escapes and fails the test.
  std::string ReadinessError() {
    try {
      unit.CheckReadyForXBTProbeDrop();
      return "";
    } catch (const std::shared_ptr<CError>& error) {
      return GetErrorText(*error);
    }
  }
  // Counts the commands whose first byte is 7, the one the acknowledgement task sends. The
  // comparison adds 1 or 0 for each command.
  std::size_t Pings() {
    std::size_t count = 0;
    for (const auto& command : unit.transport.Commands()) count += command[0] == 7;
    return count;
  }
  CTestUnit unit;
};

// The unit stands on the element and the six probe-family devices, each reached as the same object.
static_assert(std::is_base_of_v<CSystemElement, CZR40> && std::is_base_of_v<CXBTProbeDropDevice, CZR40> &&
              std::is_base_of_v<CXCPProbeDropDevice, CZR40> &&
              std::is_base_of_v<CXBPProbeDropDevice, CZR40> &&
              std::is_base_of_v<CXCTDTSKProbeDropDevice, CZR40> &&
              std::is_base_of_v<CXCTDTSKAirProbeDropDevice, CZR40> &&
              std::is_base_of_v<CFrequencyProbeDropDevice, CZR40>);
// is_base_of also holds for an ambiguous or inaccessible base, so these assertions fix the
// hierarchy but not that there is a single unit object. The pointer casts in the first test below
// show that.
static_assert(std::is_base_of_v<CZR40, CZR40Impl> &&
              std::is_base_of_v<CZR40TaskControllerEventHandler, CZR40Impl>);
// Neither class can be created by itself, which is why the tests define kinds that supply the
// names, the controller and the transport.
static_assert(std::is_abstract_v<CZR40> && std::is_abstract_v<CZR40Impl>);

// Pins the state before any task has run. "Not run" and "not passed" are separate answers, so a
// new unit has to say no to both.
TEST_F(UnitTest, ANewUnitIsDisabledUnknownAndUntested) {
  EXPECT_FALSE(unit.IsCommunicationEnabled());
  EXPECT_FALSE(unit.IsCommunicationEstablished());
  EXPECT_FALSE(unit.IsSwitchInRun());
  EXPECT_FALSE(unit.IsSwitchInProgram());
  EXPECT_EQ(unit.GetSwitchMode(), CZR40Impl::SwitchUnknown);
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
  EXPECT_FALSE(unit.HasSelfTestXBTRun());
  EXPECT_FALSE(unit.HasSelfTestNonXBTRun());
  EXPECT_FALSE(unit.IsSelfTestXBTPassed());
  EXPECT_FALSE(unit.IsSelfTestNonXBTPassed());
  EXPECT_FALSE(unit.IsFirmwareCheckEnabled());
  EXPECT_FALSE(unit.IsSelfTestOnConnect());
  EXPECT_FALSE(unit.IsForegroundTaskActive());
  EXPECT_FALSE(unit.IsReadyForProbeDrop());
  EXPECT_FALSE(unit.GetLog().IsOpen());
  EXPECT_EQ(unit.GetCurrentTaskName(), "");
  EXPECT_EQ(unit.GetReadinessText(), "Not ready - no communication");
  EXPECT_EQ(unit.GetCommunicationText(), "Communication disabled");
  EXPECT_FALSE(unit.IsConfigurable());
  EXPECT_FALSE(unit.Configure());
  EXPECT_FALSE(unit.IsSiliconLabsDeviceIndex(0));
  EXPECT_FALSE(unit.IsUSBDeviceNumber(0));
  EXPECT_EQ(unit.GetIconName(), "ZR40ICON");
  EXPECT_EQ(unit.GetCaption(), "Test unit");
  EXPECT_EQ(unit.GetDeviceName(), "Test unit");
  EXPECT_EQ(unit.GetDeviceTypeName(), "ZR40 Test");
  EXPECT_EQ(unit.GetPartNumberText(), "123456-7");
  EXPECT_EQ(unit.GetSerialNumberText(), "");  // no serial number yet

  // Reached through the unit's abstract class and through each family's device, it is the same unit.
  CZR40& asUnit = unit;
  EXPECT_EQ(asUnit.GetReadinessText(), "Not ready - no communication");
  EXPECT_EQ(static_cast<CZR40*>(&unit), &asUnit);
  // The cast goes up to a family's device and then back to the unit. The upward static_cast would
  // not compile if the base were ambiguous, and the comparison fails if the way back led to a
  // different object.
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CXBTProbeDropDevice*>(&unit)), &asUnit);
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CXCPProbeDropDevice*>(&unit)), &asUnit);
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CXBPProbeDropDevice*>(&unit)), &asUnit);
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CXCTDTSKProbeDropDevice*>(&unit)), &asUnit);
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CXCTDTSKAirProbeDropDevice*>(&unit)), &asUnit);
  EXPECT_EQ(dynamic_cast<CZR40*>(static_cast<CFrequencyProbeDropDevice*>(&unit)), &asUnit);

  // The first enable opens the log; communication is then enabled and not yet established.
  unit.EnableCommunication();
  EXPECT_TRUE(unit.GetLog().IsOpen());
  EXPECT_TRUE(unit.IsCommunicationEnabled());
  EXPECT_EQ(unit.GetCommunicationText(), "Communication enabled");
  unit.DisableCommunication();
  EXPECT_FALSE(unit.IsCommunicationEstablished());
  EXPECT_FALSE(unit.HasSelfTestXBTRun());
}

// A controller that runs nothing: it keeps what the unit queues, so that the unit's own steps show alone.
class CRecordingController : public CZR40TaskController {
 public:
  // Counts the calls as well as noting the state, so that a needless second start can be seen even
  // though the controller is already running.
  void Start() override {
    ++starts;
    running = true;
  }
  void Stop() override { running = false; }
  bool IsRunning() override { return running; }
  bool IsTaskRunning() override { return false; }
  // Takes a task whether or not Start was called and never runs it. A test that needs a task to
  // end must therefore tell the unit so itself, through ClearCurrentTaskName.
  bool AddTask(std::shared_ptr<CZR40Task> task) override {
    queued.push_back(std::move(task));
    return true;
  }
  void RemoveTaskError(std::uint32_t sequence) override { removed.push_back(sequence); }
  // Number 7 has an error and the others have none. Removal is only noted, so 7 still yields its
  // error after the unit has let it go.
  std::shared_ptr<CError> GetTaskError(std::uint32_t sequence) override {
    return sequence == 7 ? std::make_shared<CFakeTransportError>() : nullptr;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& task : queued) names.push_back(task->GetName());
    return names;
  }
  // Keeps the tasks alive and in the order queued, so a test can look at an earlier task's end
  // flag after the unit has moved on to another.
  std::vector<std::shared_ptr<CZR40Task>> queued;
  std::vector<std::uint32_t> removed;  // task-error entries the unit let go
  int starts = 0;
  bool running = false;
};

// Needs no destructor that stops the controller, unlike the fixture's unit, because nothing runs
// behind this one.
class CRecordedUnit : public CZR40Impl {
 public:
  CRecordedUnit() { SetName("Recorded unit"); }
  std::string GetTypeName() override { return "ZR40 Test"; }
  std::string GetModelPartNumber() override { return "123456-7"; }
  CZR40TaskController& GetTaskController() override { return controller; }
  const CZR40TaskController& GetTaskController() const override { return controller; }
  CZR40Transport& GetTransport() override { return transport; }
  const CZR40Transport& GetTransport() const override { return transport; }
  CFakeUnitTransport transport;
  CRecordingController controller;
};

// The log's display takes its lines through the GUI thread's messages.
class RecordedUnitTest : public UnitTestBase {
 protected:
  // Processes the waiting messages first; without that, lines just written could be missing from
  // the display buffer.
  std::vector<std::string> Lines(CZR40Impl& of) {
    driver.ProcessPending();
    return LogLines(of.GetLog());
  }
  // LogCount matches the end of a line, so whatever the log puts in front of the text does not
  // matter, but text after it would prevent a match.
  int Count(CZR40Impl& of, const std::string& text) {
    driver.ProcessPending();
    return LogCount(of.GetLog(), text);
  }
};

TEST_F(RecordedUnitTest, OpeningQueuesTheSwitchCheckAndIdentityThenTheSelfTestsWhenAsked) {
  const std::vector<std::string> connect = {"check run/program switch status",
                                            "Retrieving ZR40 system information"};
  // The connect tasks are queued either way: two names are expected without the self-tests and
  // four with them, the non-XBT test ahead of the XBT one.
  for (const bool selfTests : {false, true}) {
    CRecordedUnit unit;
    unit.SetSelfTestOnConnect(selfTests);
    unit.EnableCommunication();
    // Called by hand because the recording controller never reports that the link has opened.
    unit.OnCommunicationOpened();
    std::vector<std::string> expected = connect;
    if (selfTests)
      expected.insert(expected.end(), {"self-test for non-xbt probes", "self test for xbt probes"});
    EXPECT_EQ(unit.controller.Names(), expected) << selfTests;
    EXPECT_TRUE(unit.IsCommunicationEstablished());
    EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::ForegroundTaskActive);
    // The readiness text speaks of a probe drop although connect tasks hold the unit: it follows
    // the foreground mode, not the kind of task.
    EXPECT_EQ(unit.GetReadinessText(), "Probe drop in progress");
    EXPECT_EQ(Count(unit, "Communication opened"), 1);
    // The last of them has ended: the idle task is queued.
    unit.ClearCurrentTaskName(unit.controller.queued.back());
    // Reporting the end of the last queued task makes the unit append another, so back() is now a
    // different task from the one just cleared.
    EXPECT_EQ(unit.controller.queued.back()->GetName(), "Idle");
    EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskActive);
  }
}

TEST_F(RecordedUnitTest, EnablingTwiceStartsOneControllerAndResetsTheResultsOnce) {
  CRecordedUnit unit;
  unit.EnableCommunication();
  // Taken before the opening is reported, so that the later count can be exactly one higher.
  const std::size_t lines = Lines(unit).size();
  EXPECT_EQ(Count(unit, "version " + GetProgramFileVersion()), 1);
  unit.OnCommunicationOpened();
  // The two results differ on purpose: one has run and passed, the other has run and failed. If
  // the second enable reset them, both would read as not run, which a lone "passed" check could
  // not tell from a failure.
  unit.SetSelfTestXBTResult(true);
  unit.SetSelfTestNonXBTResult(false);
  // Enabling again still reports success, while the start count below stays at 1.
  EXPECT_TRUE(unit.EnableCommunication());
  EXPECT_EQ(unit.controller.starts, 1);
  EXPECT_TRUE(unit.IsSelfTestXBTPassed());
  EXPECT_TRUE(unit.HasSelfTestNonXBTRun());
  EXPECT_FALSE(unit.IsSelfTestNonXBTPassed());
  EXPECT_TRUE(unit.IsCommunicationEstablished());
  EXPECT_EQ(Lines(unit).size(), lines + 1);  // "Communication opened" only: no second log opening

  // Disabling resets at once; the closing line waits for the controller's message.
  unit.DisableCommunication();
  EXPECT_FALSE(unit.IsCommunicationEstablished());
  EXPECT_FALSE(unit.HasSelfTestXBTRun());
  EXPECT_FALSE(unit.HasSelfTestNonXBTRun());
  EXPECT_EQ(Count(unit, "Communication closed"), 0);
  unit.OnCommunicationClosed();
  EXPECT_EQ(Count(unit, "Communication closed"), 1);
}

TEST_F(RecordedUnitTest, TheIdleTaskIsQueuedOnceAndEachNewOneEndsTheLast) {
  CRecordedUnit unit;
  unit.EnableCommunication();
  // Each entry brings the unit into a mode from which an idle task may be started; the names carry
  // the mode's number. One unit goes through them in turn, so the order matters: later cases begin
  // with the idle task left by the one before.
  struct Case {
    const char* name;
    std::function<void(CZR40Impl&)> enter;
  } cases[] = {
      {"from 0", [](CZR40Impl&) {}},
      {"from 2", [](CZR40Impl& u) { u.StopIdleTask(); }},
      {"from 3", [](CZR40Impl& u) { u.EndIdleForForegroundTask(); }},
  };
  std::shared_ptr<CZR40Task> previous;
  for (const Case& c : cases) {
    c.enter(unit);
    // Measured after the mode change, so the growth by one belongs to StartIdleTask alone.
    const std::size_t before = unit.controller.queued.size();
    unit.StartIdleTask();
    ASSERT_EQ(unit.controller.queued.size(), before + 1) << c.name;
    EXPECT_EQ(unit.controller.queued.back()->GetName(), "Idle") << c.name;
    EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskActive) << c.name;
    // The first round has no earlier idle task to look at. In later rounds the old one must have
    // been asked to end by now, whether by the mode change or by the new start; otherwise two idle
    // tasks could be active together.
    if (previous) EXPECT_TRUE(previous->IsEndRequested()) << c.name;
    previous = unit.controller.queued.back();
    EXPECT_FALSE(previous->IsEndRequested()) << c.name;
    // In mode 1 a second start queues nothing and leaves the running one alone.
    unit.StartIdleTask();
    EXPECT_EQ(unit.controller.queued.size(), before + 1) << c.name;
    EXPECT_FALSE(previous->IsEndRequested()) << c.name;
  }
}

TEST_F(RecordedUnitTest, ATaskErrorWritesItsLinesToTheLogAndNothingElse) {
  CRecordedUnit unit;
  unit.EnableCommunication();
  const std::vector<std::string> before = Lines(unit);
  // The unit looks the error up by its number, writes its text to the log and then asks the
  // controller to drop the entry.
  unit.OnTaskError(7);
  std::vector<std::string> after = Lines(unit);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(after.back().find("fake transport failure"), std::string::npos);
  // The entry, once logged, leaves the table: a unit out of reach adds one every retry.
  EXPECT_EQ(unit.controller.removed, std::vector<std::uint32_t>{7});
  // The controller returns null for 8, and the unit must accept that without writing a line. The
  // removals were compared before this call, so the test does not settle whether 8 is removed as
  // well.
  unit.OnTaskError(8);  // no error under that number
  EXPECT_EQ(Lines(unit).size(), after.size());
  // Enabling alone queues nothing; the connect tasks wait for the opening to be reported, which
  // this test never does.
  EXPECT_TRUE(unit.controller.queued.empty());
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
}

TEST_F(UnitTest, ReadinessChecksFailOnTheFirstConditionInOrder) {
  EXPECT_EQ(unit.GetReadinessText(), "Not ready - no communication");
  // Two conditions now fail together, the missing communication and the switch in program. The
  // error that comes out shows which is tested first.
  unit.SetSwitchModeProgram();
  EXPECT_EQ(ReadinessError(), "zr40 communication is not enabled ");
  Connect();
  unit.transport.statusByte31 = 0x40;  // the switch read at connect saw Run
  EXPECT_EQ(unit.GetReadinessText(), "Ready to perform probe drop");
  // The second row has both old firmware and the switch in program and expects the firmware error,
  // which fixes the order of those two checks. The first row has an empty version as well, but
  // passes because the firmware check is off.
  struct Case {
    bool firmwareCheck;
    std::string dspFirmware;
    bool program;
    std::string error;
  } cases[] = {
      {false, "", false, ""},
      {true, "", true, "the zr40 has old firmware; it should be updated to the latest version "},
      {true, "March 5, 2014", true, "the zr40 is in \"program\" mode; it must be switched to \"run\" mode "},
      {true, "March 5, 2014", false, ""},
  };
  // The unit is shared by the rows, so each round sets all three inputs again rather than relying
  // on what the last one left.
  for (const Case& c : cases) {
    unit.SetFirmwareCheckEnabled(c.firmwareCheck);
    unit.GetInformation().SetDSPFirmwareVersion(c.dspFirmware);
    c.program ? unit.SetSwitchModeProgram() : unit.SetSwitchModeRun();
    EXPECT_EQ(ReadinessError(), c.error) << c.dspFirmware;
  }
}

// Each family's readiness check, the XCTD ones by the unit's own names as well, is the unit's one check.
TEST_F(UnitTest, EveryFamilysReadinessCheckIsTheUnitsOneCheck) {
  const std::vector<std::pair<const char*, std::function<void()>>> checks = {
      {"XBP", [&] { unit.CheckReadyForXBPProbeDrop(); }},
      {"XBT", [&] { unit.CheckReadyForXBTProbeDrop(); }},
      {"XBT air", [&] { unit.CheckReadyForXBTAirProbeDrop(); }},
      {"unsupported frequency", [&] { unit.CheckReadyForUnsupportedFrequencyProbeDrop(); }},
      {"XCP", [&] { unit.CheckReadyForXCPProbeDrop(); }},
      {"XCTD", [&] { unit.CheckReadyForXCTDProbeDrop(); }},
      {"XCTD air", [&] { unit.CheckReadyForXCTDAirProbeDrop(); }},
      {"XSV", [&] { unit.CheckReadyForXSVProbeDrop(); }},
      {"XCTD device", [&] { static_cast<CXCTDTSKProbeDropDevice&>(unit).CheckReadyForProbeDrop(); }},
      {"XCTD air device", [&] { static_cast<CXCTDTSKAirProbeDropDevice&>(unit).CheckReadyForProbeDrop(); }},
  };
  // Does for any check what the fixture's ReadinessError does for the XBT one.
  const auto errorOf = [](const std::function<void()>& check) -> std::string {
    try {
      check();
      return "";
    } catch (const std::shared_ptr<CError>& error) {
      return GetErrorText(*error);
    }
  };
  for (const auto& [family, check] : checks)
    EXPECT_EQ(errorOf(check), "zr40 communication is not enabled ") << family;
  Connect();
  unit.transport.statusByte31 = 0x40;
  // Set by hand so that the result does not depend on what was read while connecting. Each check
  // is then run in both switch positions.
  unit.SetSwitchModeRun();
  for (const auto& [family, check] : checks) EXPECT_EQ(errorOf(check), "") << family;
  unit.SetSwitchModeProgram();
  for (const auto& [family, check] : checks)
    EXPECT_EQ(errorOf(check), "the zr40 is in \"program\" mode; it must be switched to \"run\" mode ") << family;
}

TEST_F(UnitTest, ADropStartHoldsTheUnitUntilItsTaskEnds) {
  Connect();
  auto bridge = std::make_shared<CRecordingBridge>();
  // The number is padded to six digits, so 42 reaches the bridge as 000042.
  unit.GetInformation().SetSerialNumber(42);
  // The token is the caller's handle on the running drop: signalling it asks the task to end. An
  // empty token means that no drop was started.
  CEventToken token = unit.StartXBTProbeDrop(bridge);
  EXPECT_FALSE(token.IsEmpty());
  EXPECT_EQ(bridge->device, (std::vector<std::string>{"Test unit", "ZR40 Test", "123456-7", "000042"}));
  EXPECT_EQ(unit.GetReadinessText(), "Probe drop in progress");
  EXPECT_TRUE(unit.StartXBTProbeDrop(bridge).IsEmpty());  // a second start queues nothing
  // The readiness check throws for the same reason that the second start returned an empty token:
  // the drop in progress holds the unit.
  EXPECT_EQ(ReadinessError(), "the daq is already performing a probe drop ");
  unit.EnableLaunchLamp();  // refused during the drop
  // Waits until the task is current, so that the signal below ends a running drop and not one
  // still in the queue.
  ASSERT_TRUE(RunUntil([&] { return unit.GetCurrentTaskName() == "test drop"; }));
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_EQ(unit.GetReadinessText(), "Ready to perform probe drop");
  // A drop that ends on request has no abort error, so its task sends the bridge no termination
  // text.
  EXPECT_TRUE(bridge->termination.empty());
  // A drop whose bridge is gone starts nothing.
  std::weak_ptr<CXBTAcquisitionBridge> gone;
  EXPECT_TRUE(unit.StartXBTProbeDrop(gone).IsEmpty());
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskActive);
  EXPECT_TRUE(unit.StartUnsupportedFrequencyProbeDrop({}).IsEmpty());
}

// A unit whose device texts note the order in which a drop start asks for them.
class CAskedUnit : public CTestUnit {
 public:
  std::string GetSerialNumberText() override { return Asked("serial", CTestUnit::GetSerialNumberText()); }
  std::string GetPartNumberText() override { return Asked("part", CTestUnit::GetPartNumberText()); }
  std::string GetDeviceTypeName() override { return Asked("type", CTestUnit::GetDeviceTypeName()); }
  // The name is asked through the unit, so a kind that names its device otherwise is heard.
  std::string GetDeviceName() override { return Asked("name", "Asked unit"); }
  // Asked is const and still adds to this list, hence mutable.
  mutable std::vector<std::string> asked;

 private:
  // The base class's text is an argument and so is worked out before the label is noted. If a base
  // getter asked for another of these texts, that one would be listed first.
  std::string Asked(const char* what, std::string text) const {
    asked.push_back(what);
    return text;
  }
};

TEST_F(UnitTestBase, ADropStartAsksSerialThenPartThenTypeAndTellsNameFirst) {
  CAskedUnit asking;
  asking.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return asking.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  asking.GetInformation().SetSerialNumber(7);
  // Drops whatever was asked while connecting, so that the list holds the drop start's questions
  // alone.
  asking.asked.clear();
  auto bridge = std::make_shared<CRecordingBridge>();
  CEventToken token = asking.StartXBTProbeDrop(bridge);
  ASSERT_FALSE(token.IsEmpty());
  // C++ leaves the order in which function arguments are evaluated open. Asking for the texts
  // inside the call to SetDeviceInformation would not guarantee this order, so the serial number,
  // part and type have to be fetched in separate steps beforehand.
  EXPECT_EQ(asking.asked, (std::vector<std::string>{"serial", "part", "type", "name"}));
  EXPECT_EQ(bridge->device, (std::vector<std::string>{"Asked unit", "ZR40 Test", "123456-7", "000007"}));
  // The drop is ended and the idle task awaited before communication is disabled, so the unit is
  // not torn down in the middle of a drop.
  token.Signal();
  ASSERT_TRUE(RunUntil([&] { return asking.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  asking.DisableCommunication();
}

TEST_F(UnitTest, AFailingDropTaskEndsItsDropWithTheErrorText) {
  Connect();
  // The flag is read when the drop task is made, so it must be set before the start.
  unit.dropFails = true;
  auto bridge = std::make_shared<CRecordingBridge>();
  EXPECT_FALSE(unit.StartXBTProbeDrop(bridge).IsEmpty());
  ASSERT_TRUE(RunUntil([&] { return !bridge->termination.empty(); }));
  // The combined error text ends with a space, whereas the single lines an error returns do not.
  EXPECT_EQ(bridge->termination, "fake transport failure ");
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  EXPECT_TRUE(LogHas(unit.GetLog(), "fake transport failure"));
}

// Communication is never enabled here, so the controller is not running and takes no task. Each
// start must then undo or avoid its claim on the unit; otherwise the unit would stay busy for a
// task that never ends.
TEST_F(UnitTest, AStartTheControllerRefusesLeavesTheUnitAsItWas) {
  auto bridge = std::make_shared<CRecordingBridge>();
  EXPECT_TRUE(unit.StartXBTProbeDrop(bridge).IsEmpty());
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
  EXPECT_FALSE(unit.StartSelfTestXBT());
  EXPECT_FALSE(unit.StartSelfTestNonXBT());
  EXPECT_FALSE(unit.IsForegroundTaskActive());
  unit.StartFirmwareUpdate();
  unit.StartFirmwareVerify();
  EXPECT_FALSE(unit.IsForegroundTaskActive());
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::NoBackgroundTask);
  // A lamp request the controller refuses still tells the idle task to give way: nothing holds the unit.
  unit.EnableReloadLamp();
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskStopped);
  EXPECT_FALSE(unit.IsForegroundTaskActive());
}

// A system-information or acknowledgement request tells the idle task to give way whether or not the
// controller takes the task; the mode and the foreground test stay as they were otherwise.
TEST_F(UnitTest, AShortRequestEndsTheIdleTaskEvenWhenTheControllerRefusesIt) {
  Connect();
  unit.DisableCommunication();
  ASSERT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskActive);  // left as it was by the disable
  unit.QueueSystemInfoTask();
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskStopped);
  // The idle task has already been told to stop, so this second request has to leave the mode as
  // it is.
  unit.QueueAcknowledgementTask();
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskStopped);
  EXPECT_FALSE(unit.IsForegroundTaskActive());
}

TEST_F(UnitTest, IdleLinkReportsLeaveTheLinkStateToTheController) {
  Connect();
  // A separate idle task whose message handler is called directly, which lets a report arrive at a
  // moment the running one could hardly be made to hit.
  CZR40IdleTask idle(&unit);
  // A ping answer still queued when communication is disabled, and a lost ping on a working link.
  unit.DisableCommunication();
  idle.HandleMessage(CZR40IdleTask::kAnswered, 1, 0);
  EXPECT_FALSE(unit.IsCommunicationEstablished());
  EXPECT_EQ(unit.GetReadinessText(), "Not ready - no communication");
  EXPECT_FALSE(unit.IsReadyForProbeDrop());
  unit.EnableCommunication();
  ASSERT_TRUE(RunUntil([&] { return unit.IsCommunicationEstablished(); }));
  // One missed answer must not mark the link as lost; otherwise a single dropped ping would make
  // the unit refuse a probe drop.
  idle.HandleMessage(CZR40IdleTask::kNoAnswer, 0, 0);
  EXPECT_TRUE(unit.IsCommunicationEstablished());
}

TEST_F(UnitTest, ALampRequestStopsTheIdleTaskAndAPingLetsItRestart) {
  Connect();
  unit.EnableReloadLamp();
  EXPECT_EQ(unit.GetTaskMode(), CZR40Impl::IdleTaskStopped);
  // A lamp request stops the idle task without claiming the unit, so a drop may still be started,
  // unlike after a foreground task.
  EXPECT_TRUE(unit.IsReadyForProbeDrop());
  ASSERT_TRUE(RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }));
  bool reloadLit = false;
  // The assignment binds last, so the whole condition is or-ed in and the flag stays set once one
  // command has matched.
  for (const auto& c : unit.transport.Commands()) reloadLit |= c[0] == 4 && c[3] == 0 && (c[2] & 0x40);
  EXPECT_TRUE(reloadLit);
  // After a ping or a system information request the idle task runs again and keeps watching the switch.
  const int idleStarts = LogCount(unit.GetLog(), "starting idle task");
  unit.QueueAcknowledgementTask();
  // Asks for exactly one more start than before; a loop that restarted the idle task repeatedly
  // could run past this number and fail.
  ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "starting idle task") == idleStarts + 1; }));
  const std::size_t pings = Pings();
  // Needs at least two further pings: from 5, for example, the count must reach 7. A single ping
  // already on its way is not enough to show that the idle task keeps going.
  ASSERT_TRUE(RunUntil([&] { return Pings() > pings + 1; }));
  unit.transport.statusByte31 = 0x40;
  ASSERT_TRUE(RunUntil([&] { return unit.IsSwitchInProgram(); }));
  EXPECT_TRUE(LogHas(unit.GetLog(), "run/program switch changed to program"));
}

TEST_F(UnitTest, ErrorsAreLoggedAndLeaveTheControllersTableEmpty) {
  Connect();
  // The tasks below go straight to the controller and not through a drop start, so the idle task
  // has to be told to give way here.
  unit.StopIdleTask();
  for (int i = 0; i < 5; ++i)
    unit.controller.AddTask(std::make_shared<CTestDropTask>(std::weak_ptr<CXBTAcquisitionBridge>(), true));
  ASSERT_TRUE(RunUntil([&] { return LogCount(unit.GetLog(), "fake transport failure") >= 5; }));
  // Five failures were logged, and an entry left behind for any of them would show in this count.
  EXPECT_EQ(CZR40TaskControllerTestAccess::TaskErrorCount(unit.controller), 0u);
}

TEST_F(UnitTest, SettingsKeepOnlyOneAsOnAndTheIdentityNested) {
  unit.SetFirmwareCheckEnabled(true);
  unit.GetInformation().SetSerialNumber(1234);
  std::ostringstream out(std::ios::binary);
  unit.WriteTo(out);
  CTestUnit loaded;
  std::istringstream in(out.str(), std::ios::binary);
  loaded.ReadFrom(in);
  // The settings and the serial number come back through one stream, so the nested identity must
  // read exactly the bytes it wrote.
  EXPECT_TRUE(loaded.IsFirmwareCheckEnabled());
  EXPECT_FALSE(loaded.IsSelfTestOnConnect());
  EXPECT_EQ(loaded.GetSerialNumberText(), "001234");
  EXPECT_TRUE(loaded.GetLog().IsOpen());

  // Holds a single record with the value 2. The flag is switched on before loading, so finding it
  // off shows that the stored value was applied and that anything but 1 counts as off. The stream
  // ends after this record, which the reader has to accept.
  std::string two = Record("ZR40VERFRM", Le32(2));
  std::istringstream stored(two, std::ios::binary);
  CTestUnit other;
  other.SetFirmwareCheckEnabled(true);
  other.ReadFrom(stored);
  EXPECT_FALSE(other.IsFirmwareCheckEnabled());
}

// One exchange as the ping makes it: what it sent, with which counts and time-outs; replies with `reply`
// bytes, or fails.
class CPingTransport : public CFakeUnitTransport {
 public:
  // The counts are passed by reference: on entry readCount is the number hoped for, on return the
  // number received. Both requests are noted before readCount is overwritten and before a failure
  // is thrown. The reply size must not exceed the caller's buffer, and the cases here stop at the
  // 32 bytes asked for.
  std::uint32_t Transact(const std::uint8_t* command, std::uint32_t& writeCount, std::uint32_t writeTimeoutMs,
                         std::uint8_t* response, std::uint32_t& readCount, std::uint32_t readTimeoutMs) override {
    sent.assign(command, command + writeCount);
    asked = {writeCount, writeTimeoutMs, readCount, readTimeoutMs};
    if (fails) ThrowError<CFakeTransportError>();
    std::memset(response, 0x5A, reply);
    readCount = reply;
    return readCount;
  }
  std::vector<std::uint8_t> sent;
  std::vector<std::uint32_t> asked;
  std::uint32_t reply = 0;
  bool fails = false;
};

// One ping: 40 bytes (7, 16, zeros), 1000 ms each way, 32 bytes hoped for; any reply byte is success; a
// transport failure is thrown on named after the task.
TEST(AcknowledgementTask, OnePingAnyReplyByteIsSuccess) {
  struct Case {
    // No reply at all is not an error: Run returns normally and Succeeded stays false.
    std::uint32_t reply;
    bool succeeded;
  } cases[] = {{0, false}, {1, true}, {31, true}, {32, true}};
  for (const Case& c : cases) {
    CPingTransport transport;
    transport.reply = c.reply;
    CPassingTaskControl control;  // the ping never uses it
    CZR40AcknowledgementTask ping;
    EXPECT_TRUE(ping.OnStarted(control));
    EXPECT_EQ(ping.GetName(), "Pinging ZR40");
    EXPECT_FALSE(ping.Succeeded());
    ping.Run(control, transport);
    EXPECT_EQ(ping.Succeeded(), c.succeeded) << c.reply;
    std::vector<std::uint8_t> command(40, 0);
    command[0] = 7;
    command[1] = 16;
    EXPECT_EQ(transport.sent, command);
    // In order: bytes to write, write time-out, bytes to read, read time-out.
    EXPECT_EQ(transport.asked, (std::vector<std::uint32_t>{40, 1000, 32, 1000}));
  }
  CPingTransport broken;
  broken.fails = true;
  CPassingTaskControl control;  // the ping never uses it
  CZR40AcknowledgementTask ping;
  std::vector<std::string> lines;
  // If nothing were thrown, the list would stay empty and the comparison below would fail, so no
  // separate check for the throw is needed.
  try {
    ping.Run(control, broken);
  } catch (const std::shared_ptr<CError>& error) {
    lines = error->Lines();
  }
  // The cause comes first and the task's line is added after it, so the error passed on keeps the
  // transport's own text.
  EXPECT_EQ(lines, (std::vector<std::string>{"fake transport failure", "zr40 command error: Pinging ZR40"}));
  EXPECT_FALSE(ping.Succeeded());
}

TEST(ZR40Information, SerialNumberTextAndFirmwareDate) {
  // Shorter numbers are padded to six digits, longer ones are not cut, and a negative number,
  // which marks one not yet set, gives an empty text.
  struct Serial {
    std::int32_t value;
    const char* text;
  } serials[] = {{0, "000000"}, {42, "000042"}, {123, "000123"}, {1234567, "1234567"}, {-1, ""}};
  for (const Serial& s : serials) {
    CZR40Information info;
    info.SetSerialNumber(s.value);
    EXPECT_EQ(info.FormatSerialNumber(), s.text);
  }
  // Leading blanks and commas are skipped, but the first word must be a full, capitalised month
  // name; text after the year is ignored. Days run from 1 to 31 whatever the month, so February 31
  // passes, and the year may be at most 3000. March 5, 2014 is accepted and December 31, 2013 is
  // not; the table leaves the days between them open.
  struct Date {
    const char* text;
    bool current;
  } dates[] = {{"March 5, 2014", true},        {"March 5 2014", true},         {"March,5,2014", true},
               {"  ,March 5, 2014 rev", true}, {"February 31, 2015", true},    {"May 1, 3000", true},
               {"December 31, 2013", false},   {"Mar 5, 2015", false},         {"march 5, 2015", false},
               {"5 March 2015", false},        {"March 0, 2015", false},       {"March 32, 2015", false},
               {"May 1, 3001", false},         {"v1 March 5, 2015", false},    {"March 5th, 2015", false},
               {"", false}};
  for (const Date& d : dates) {
    CZR40Information info;
    info.SetDSPFirmwareVersion(d.text);
    EXPECT_EQ(info.IsFirmwareCurrent(), d.current) << d.text;
  }
}

TEST(ZR40Information, WritesTwelveRecordsAndReadsThemBack) {
  std::ostringstream fresh(std::ios::binary);
  CZR40Information().WriteTo(fresh);
  const std::string minusOne = Record("ZR40INFOSN", std::string(4, '\xFF'));
  // Compared byte for byte, so the tags, their order and the -1 kept by unset numbers are all part
  // of the stored format. The first two tags begin with ZR60 and the others with ZR40; making them
  // alike would change what is written.
  const std::string expected = Record("ZR60INFOPN", "") + Record("ZR60INFOSN", "") + minusOne +
                               Record("ZR40INFOYR", std::string(4, '\xFF')) +
                               Record("ZR40INFOMN", std::string(4, '\xFF')) +
                               Record("ZR40INFODY", std::string(4, '\xFF')) +
                               Record("ZR40INFOBO", F64(-1.0)) +
                               Record("ZR40INFOBS", F64(-1.0)) +
                               Record("ZR40INFOLR", F64(-1.0)) + Record("ZR40INFOFV", "") +
                               Record("ZR40INFODV", "") + Record("ZR40INFOMF", "");
  EXPECT_EQ(fresh.str(), expected);
  // Four 4-byte integers and three 8-byte doubles make 40 bytes of content, which leaves 228 for
  // the tags and framing of twelve records, or 19 a record on average.
  EXPECT_EQ(expected.size(), 268u);

  CZR40Information info;
  info.SetSerialNumber(4711);
  info.SetManufactureYear(2021);
  // 0.125 is a power of two and so exact in binary, which makes the plain equality check below
  // sound.
  info.SetBTScaleFactor(0.125);
  info.SetPartNumber("806274-3");
  // The byte B0 lies outside ASCII and must come back unchanged. The space after it also ends the
  // hex escape, which would otherwise take in a following digit.
  info.SetDSPFirmwareVersion("March 5, 2021, rev \xB0 3");
  std::ostringstream out(std::ios::binary);
  info.WriteTo(out);
  CZR40Information back;
  std::istringstream in(out.str(), std::ios::binary);
  back.ReadFrom(in);
  EXPECT_EQ(back.FormatSerialNumber(), "004711");
  EXPECT_EQ(back.GetManufactureYear(), 2021);
  // The month was never set, so its unset value has to survive the round trip too.
  EXPECT_EQ(back.GetManufactureMonth(), -1);
  EXPECT_EQ(back.GetBTScaleFactor(), 0.125);
  EXPECT_EQ(back.GetPartNumber(), "806274-3");
  EXPECT_EQ(back.GetDSPFirmwareVersion(), "March 5, 2021, rev \xB0 3");
}

TEST_F(UnitTestBase, MeasurementCounterWritesAtEveryMultipleOfItsInterval) {
  CLog log;
  log.Open("counter", 100);
  CZR40MeasurementCounter counter(log);
  for (int i = 0; i < 25; ++i) counter.Increment();
  // Reset sets the new interval and also starts the count again. The first 25 increments write at
  // 10 and 20; the next 50 write at 25 and 50. Had the count gone on from 25, the lines would have
  // read 50 and 75.
  counter.Reset(25);
  for (int i = 0; i < 50; ++i) counter.Increment();
  driver.ProcessPending();
  std::vector<std::string> written;
  for (const std::string& line : LogLines(log))
    if (line.find("Measurements received = ") != std::string::npos)
      written.push_back(line.substr(line.find("Measurements")));
  EXPECT_EQ(written, (std::vector<std::string>{"Measurements received = 10", "Measurements received = 20",
                                               "Measurements received = 25", "Measurements received = 50"}));
}

TEST_F(UnitTestBase, MeasurementCounterTakesAnIntervalBelowOneAsOne) {
  // No count is a multiple of zero in a useful sense, and a remainder by zero is undefined, so
  // both values are raised to 1 and two increments write two lines.
  for (const std::int32_t interval : {0, -5}) {
    CLog log;
    log.Open("counter", 100);
    CZR40MeasurementCounter counter(log);
    counter.Reset(interval);
    counter.Increment();
    counter.Increment();
    driver.ProcessPending();
    std::vector<std::string> written;
    for (const std::string& line : LogLines(log))
      if (line.find("Measurements received = ") != std::string::npos)
        written.push_back(line.substr(line.find("Measurements")));
    EXPECT_EQ(written, (std::vector<std::string>{"Measurements received = 1", "Measurements received = 2"}))
        << interval;
  }
}

}  // namespace

}  // namespace zr40_unit_test
