// The ZR40 USB units on the Silicon Labs bridge: the error lines, the transport's every error path against a
// scripted library, the unit and its binding, the finder, and the libusb library as far as it runs without
// hardware.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/management/zr40_transport_managers.h"
#include "acquisition/usb/zr40_serialport_error.h"
#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "acquisition/usb/zr40_usb_siliconlabs_finder.h"
#include "acquisition/usb/zr40_usb_siliconlabs_transport.h"
#include "fake_usbxpress.h"
#include "foundation/program_folders.h"
#include "zr40_unit_fixture.h"

namespace zr40_usb_siliconlabs_test {

using namespace zr40_test;

namespace {

// Copies the error's lines into a plain vector, so a test can compare them with a literal list
// whatever container the error itself keeps them in.
std::vector<std::string> Lines(const CError& error) {
  const auto& lines = error.Lines();
  return std::vector<std::string>(lines.begin(), lines.end());
}

// Puts a line break before every line except the first: the separator is chosen while text is
// still empty, so lines "a" and "b" give "a\nb" with no break at either end. An error without
// lines gives an empty string.
std::string Joined(const CError& error) {
  std::string text;
  for (const std::string& line : Lines(error)) text += (text.empty() ? "" : "\n") + line;
  return text;
}

TEST(USBErrors, EachGivesItsOneLine) {
  struct Case {
    std::shared_ptr<CError> error;
    const char* line;
  } cases[] = {
      {std::make_shared<COpenError>(2), "zr40 serial error: open failed. error id: 2"},
      {std::make_shared<CReadWaitFailed>(258), "zr40 serial error: read wait error. error id: 258"},
      {std::make_shared<CWriteWaitFailed>(4294967295u), "zr40 serial error: write wait failed. error id: 4294967295"},
      {std::make_shared<CReadFailed>(-1), "zr40 serial error: read failed. error id: -1"},
      {std::make_shared<CNotOpened>(), "zr40 serial error: communication has not been established"},
      {std::make_shared<CIDNotSet>(), "zr40 usb error: can't open usb because usb id is not set."},
      {std::make_shared<CGetNumDevicesError>(240), "zr40 serial error: get number of devices failed. error id: 240"},
      {std::make_shared<CFlushBufferFailed>(3), "zr40 serial error: flush buffer failed. error id: 3"},
      {std::make_shared<CCheckRXQueueFailed>(4), "zr40 serial error: check rx queue failed. error id: 4"},
      {std::make_shared<CWriteFailed>(5), "zr40 serial error: write failed. error id: 5"},
      {std::make_shared<CWriteOverlapFailed>(0), "zr40 serial error: write overlap failed. error id: 0"},
      {std::make_shared<CReadOverlapFailed>(0), "zr40 serial error: read overlap failed. error id: 0"},
  };
  // Each error is asked twice because producing the lines must not change the error. If the first
  // call left its line behind in the object, the second would give two lines and fail.
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(*c.error), std::vector<std::string>{c.line});
    EXPECT_EQ(Lines(*c.error), std::vector<std::string>{c.line}) << "built twice";
  }
  // The id's signedness decides how it is printed: a signed -1 reads "-1", while the same bits in
  // an unsigned id read 4294967295. The table above expects both forms, so the two types are
  // pinned here.
  static_assert(std::is_same_v<decltype(CReadFailed(-1).GetId()), std::int32_t>);
  static_assert(std::is_same_v<decltype(CReadWaitFailed(0).GetId()), std::uint32_t>);
  // Handlers match the static type of the thrown pointer. A shared_ptr to a derived class does not
  // itself derive from the shared_ptr to its base, so a handler for CError pointers lets a
  // CNonFatalError pointer through. Code that has to see both kinds needs both handlers, as
  // ErrorOf has.
  bool passedCErrorHandler = false;
  try {
    try {
      throw std::shared_ptr<CNonFatalError>(std::make_shared<CReadWaitFailed>(258));
    } catch (const std::shared_ptr<CError>&) {
    }
  } catch (const std::shared_ptr<CNonFatalError>&) {
    passedCErrorHandler = true;
  }
  EXPECT_TRUE(passedCErrorHandler);
}

// Runs the call and turns its outcome into text: empty when nothing was thrown, otherwise the kind
// of the error followed by its joined lines. Exceptions of other types pass through and fail the
// test.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    return "non-fatal: " + Joined(*error);
  } catch (const std::shared_ptr<CError>& error) {
    return "fatal: " + Joined(*error);
  }
  return "";
}

// Runs one exchange of a 40-byte command and a 4-byte answer. responseCount is an output only:
// whatever the caller had in it is replaced by 4 before the call, and afterwards it holds what
// Transact left there.
std::string Exchange(CZR40SiliconLabsUSBTransport& transport, std::uint32_t& responseCount) {
  std::uint8_t command[40] = {9};
  std::uint8_t response[64] = {};
  std::uint32_t commandCount = 40;
  responseCount = 4;
  return ErrorOf([&] { transport.Transact(command, commandCount, 1000, response, responseCount, 1000); });
}

class USBTransportTest : public ::testing::Test {
 protected:
  // Gives every test two devices, indexes 0 and 1, so a test can make one fail or try to switch
  // between them.
  USBTransportTest() { installed.fake->devices.resize(2); }
  CFakeUSBXpressInstalled installed;
};

TEST_F(USBTransportTest, OpeningTakesTheBoundDeviceOnly) {
  CZR40SiliconLabsUSBTransport transport;
  EXPECT_EQ(ErrorOf([&] { transport.Open(); }), "fatal: zr40 usb error: can't open usb because usb id is not set.");
  // Index 1 is bound but refuses to open with status 2. The status has to come back as the error
  // id, and the transport has to stay closed so that another index can still be bound.
  installed.fake->devices[1].openStatus = 2;
  transport.SetDeviceIndex(1);
  EXPECT_EQ(ErrorOf([&] { transport.Open(); }), "fatal: zr40 serial error: open failed. error id: 2");
  EXPECT_FALSE(transport.IsOpen());
  transport.SetDeviceIndex(0);
  transport.Open();
  ASSERT_TRUE(transport.IsOpen());
  transport.SetDeviceIndex(1);  // ignored while open
  transport.Open();             // nothing: already open
  EXPECT_EQ(transport.GetDeviceIndex(), 0);
  transport.Close();
  transport.Close();
  const auto calls = installed.fake->Calls();
  // Two Open calls were made while index 0 was bound, so a single "open 0" shows that the second
  // never reached the library.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open 0"), 1);
  // Closing flushes before it gives the handle back; the order matters because a flush needs a
  // handle that is still open.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"flush 1 1", "close 100"}));
  // Once closed, the transport accepts a new index again, unlike the ignored call made while it
  // was open.
  transport.SetDeviceIndex(1);
  EXPECT_EQ(transport.GetDeviceIndex(), 1);
}

TEST_F(USBTransportTest, ReadingWhatHasArrivedAndWritingOneBuffer) {
  CZR40SiliconLabsUSBTransport transport;
  transport.SetDeviceIndex(0);
  transport.Open();
  std::uint8_t buffer[5000] = {};
  EXPECT_EQ(transport.ReadAvailable(buffer, 40), 0u);
  // With nothing queued the transport answers 0 without issuing a read at all. The rfind at
  // position 0 tests whether a recorded call starts with "read", whatever size follows.
  auto calls = installed.fake->Calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("read", 0) == 0; }), 0);
  // More is now queued than the caller's 40 bytes allow, so both the request to the library and
  // the result are limited to 40.
  installed.fake->Queue(100, 100);
  EXPECT_EQ(transport.ReadAvailable(buffer, 40), 40u);
  EXPECT_EQ(installed.fake->Calls().back(), "read 40");
  // One call passes on at most 4096 bytes. Of the 5000 offered, 904 stay unsent, so a caller has
  // to look at the returned count rather than assume that everything went out.
  EXPECT_EQ(transport.Write(buffer, 5000, 1000), 4096u);
  EXPECT_EQ(installed.fake->Calls().back(), "write 4096");
}

// Wait and completion failures are non-fatal: the exchange runs once more, and a second failure ends it
// with both failures' lines. Every abandoned read is cancelled before the call returns. Library refusals are
// fatal at once.
TEST(USBExchange, EveryErrorPathOfAnExchange) {
  // One scripted failure with its expected outcome. For "read time-out once", the first command is
  // sent, its wait ends with 258 and its read is cancelled; the second command is answered. That
  // makes 2 writes, 1 cancel and no error.
  struct Case {
    const char* name;
    std::function<void(CFakeUSBXpress&)> script;
    // An empty text means the exchange succeeds, and then the answer count is checked as well.
    const char* error;
    int writes;   // commands sent
    int cancels;  // reads or writes cancelled
  } cases[] = {
      {"answered", [](CFakeUSBXpress&) {}, "", 1, 0},
      {"read time-out twice", [](CFakeUSBXpress& f) { f.silentCommands = 2; },
       "fatal: zr40 serial error: read wait error. error id: 258\nzr40 serial error: read wait error. error id: 258",
       2, 2},
      {"read time-out once", [](CFakeUSBXpress& f) { f.silentCommands = 1; }, "", 2, 1},
      {"read completion lost", [](CFakeUSBXpress& f) { f.overlapResult = false; },
       "fatal: zr40 serial error: read overlap failed. error id: 0\nzr40 serial error: read overlap failed. error id: 0",
       2, 2},
      {"read refused", [](CFakeUSBXpress& f) { f.readStatus = 2; }, "fatal: zr40 serial error: read failed. error id: 2",
       1, 0},
      {"write refused", [](CFakeUSBXpress& f) { f.writeStatus = 4; },
       "fatal: zr40 serial error: write failed. error id: 4", 1, 0},
      {"write wait failed", [](CFakeUSBXpress& f) {
         // A pending status makes the transport wait for the write instead of taking it as
         // refused. The wait then fails, which is non-fatal, so each of the two attempts sends
         // once and cancels once.
         f.writeStatus = USBXpress::kIOPending;
         f.waitResult = USBXpress::kWaitFailed;
       },
       "fatal: zr40 serial error: write wait failed. error id: 4294967295\nzr40 serial error: write wait failed. "
       "error id: 4294967295",
       2, 2},
      {"flush refused", [](CFakeUSBXpress& f) { f.flushStatus = 3; },
       "fatal: zr40 serial error: flush buffer failed. error id: 3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake per case starts the call list and the cancel count from zero. It is declared
    // before the transport, so it outlives it: locals are destroyed in reverse order, and the
    // transport goes while the fake still exists.
    CFakeUSBXpressInstalled fresh;
    fresh.fake->devices.resize(1);
    c.script(*fresh.fake);
    CZR40SiliconLabsUSBTransport transport;
    transport.SetDeviceIndex(0);
    transport.Open();
    std::uint32_t responseCount = 0;
    const std::string error = Exchange(transport, responseCount);
    EXPECT_EQ(error, c.error);
    const auto calls = fresh.fake->Calls();
    // Only full 40-byte writes are counted, so a repeated attempt that sent a shortened command
    // would show up as a missing write.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "write 40"), c.writes);
    EXPECT_EQ(fresh.fake->cancels, c.cancels);
    if (*c.error == '\0') {
      EXPECT_EQ(responseCount, 4u);
    }
  }
  // A transport that was never opened refuses with a fatal error, so its line appears once and not
  // twice as it would after two failed attempts.
  CZR40SiliconLabsUSBTransport closed;
  std::uint32_t responseCount = 0;
  EXPECT_EQ(Exchange(closed, responseCount), "fatal: zr40 serial error: communication has not been established");
  std::uint8_t buffer[4];
  EXPECT_EQ(ErrorOf([&] { closed.ReadAvailable(buffer, 4); }),
            "fatal: zr40 serial error: communication has not been established");
}

// Transact makes its attempts through TransactOnce, so a transport built on this one that does more in
// one attempt has both attempts do it.
TEST(USBExchange, BothAttemptsAreTransactOnce) {
  class CCountingTransport : public CZR40SiliconLabsUSBTransport {
   public:
    int attempts = 0;
    // Counts the attempt and then leaves the work to the base class, so the exchange itself
    // behaves as it does without the override.
    std::uint32_t TransactOnce(const std::uint8_t* command, std::uint32_t& commandCount, std::uint32_t writeTimeoutMs,
                               std::uint8_t* response, std::uint32_t& responseCount,
                               std::uint32_t readTimeoutMs) override {
      ++attempts;
      return CZR40SiliconLabsUSBTransport::TransactOnce(command, commandCount, writeTimeoutMs, response,
                                                        responseCount, readTimeoutMs);
    }
  };
  CFakeUSBXpressInstalled fresh;
  fresh.fake->devices.resize(1);
  // One unanswered command makes the first attempt time out, which forces the second. Without it
  // the exchange would succeed at once and attempts would stay at 1.
  fresh.fake->silentCommands = 1;
  CCountingTransport transport;
  transport.SetDeviceIndex(0);
  transport.Open();
  std::uint32_t responseCount = 0;
  EXPECT_EQ(Exchange(transport, responseCount), "");
  EXPECT_EQ(transport.attempts, 2);
}

// A first attempt that fails after a short write (and a cut read) leaves its counts behind; the second attempt
// still sends the whole command and waits for the whole answer.
TEST(USBExchange, TheSecondAttemptAsksTheCallersCounts) {
  class CShortFirstAttempt : public CZR40SiliconLabsUSBTransport {
   public:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;  // command and response counts per attempt
    // Stands in for the whole attempt and never touches the library. The counts are references, so
    // what the first attempt writes into them is visible to Transact when it tries again.
    std::uint32_t TransactOnce(const std::uint8_t*, std::uint32_t& commandCount, std::uint32_t,
                               std::uint8_t*, std::uint32_t& responseCount, std::uint32_t) override {
      asked.emplace_back(commandCount, responseCount);
      if (asked.size() == 1) {
        commandCount = 20;
        responseCount = 1;
        // The pointer has to be thrown as exactly this type; a CError pointer would count as fatal
        // and there would be no second attempt.
        throw std::make_shared<CNonFatalError>();
      }
      return responseCount;
    }
  };
  // Needs neither an index nor an Open, because the check for an open device belongs to the base
  // TransactOnce, which is replaced here.
  CShortFirstAttempt transport;
  std::uint32_t responseCount = 0;
  EXPECT_EQ(Exchange(transport, responseCount), "");
  ASSERT_EQ(transport.asked.size(), 2u);
  // Had the counts of the failed attempt been kept, the second would have been asked for 20 and 1
  // instead of 40 and 4.
  EXPECT_EQ(transport.asked[1], std::make_pair(40u, 4u));
}

TEST(USBTransportWithoutLibrary, EveryCallAnswersNotLoaded) {
  // Puts the program in the state without a library, so the calls below get an answer that does
  // not depend on any device or fake.
  UnloadSiliconLabsUSBLibrary();
  CZR40SiliconLabsUSBTransport transport;
  transport.SetDeviceIndex(0);
  std::string error;
  try {
    transport.Open();
  } catch (const std::shared_ptr<CError>& e) {
    error = Joined(*e);
  }
  // The missing library arrives as an ordinary open failure carrying id 240, whereas the version
  // query reports zeros instead of throwing.
  EXPECT_EQ(error, "zr40 serial error: open failed. error id: 240");
  EXPECT_EQ(CZR40SiliconLabsUSB::GetUSBXpressDLLVersionText(), "0.0.0.0");
}

TEST(USBUnit, ConstantsAndVersionTexts) {
  CFakeUSBXpressInstalled installed;
  EXPECT_EQ(CZR40SiliconLabsUSB::FormatUSBXpressVersion(3 * 65536 + 2, 1 * 65536), "3.2.1.0");
  EXPECT_EQ(CZR40SiliconLabsUSB::GetUSBXpressDLLVersionText(), "3.2.1.0");
  EXPECT_EQ(CZR40SiliconLabsUSB::GetUSBXpressDriverVersionText(), "0.7.9.1");
  CZR40SiliconLabsUSB unit;
  // A new unit is bound to no device, which -1 stands for, so it must not claim index 0.
  EXPECT_EQ(unit.GetDeviceIndex(), -1);
  EXPECT_FALSE(unit.IsSiliconLabsDeviceIndex(0));
  EXPECT_EQ(unit.GetTypeName(), "ZR40 USB");
  EXPECT_EQ(unit.GetModelText(), "ZR40 USB (part number 806319)");
  EXPECT_EQ(unit.GetFileExtension(), ".zr40_806319");
  EXPECT_EQ(unit.GetModelPartNumber(), "806319");
  // The model text is the unit's own virtual operation, which a kind built on this one answers.
  struct CRenamedKind : CZR40SiliconLabsUSB {
    std::string GetModelText() override { return "other"; }
  } renamed;
  // The call goes through a base reference so that the test fails if GetModelText stops being
  // virtual; calling it on the derived object would hide that.
  CZR40SiliconLabsUSB& asUSB = renamed;
  EXPECT_EQ(asUSB.GetModelText(), "other");
}

// What a finder and a unit tell the manager.
class RecordingUSBManager : public CZR40SiliconLabsUSBManager {
 public:
  // Serial and index are kept as one text, such as "001234@0", so a comparison covers both at
  // once.
  void AddUSBUnit(std::string serial, int index) override { found.push_back(serial + "@" + std::to_string(index)); }
  bool IsUSBDeviceIndexInUse(int index) override { return index == inUse; }
  void RefreshUSBUnit(std::string) override {}
  void AddLogLine(const char* text) override { log.push_back(text); }
  void AddLogLine(const std::string& text) override { log.push_back(text); }
  // Errors go into the same list as ordinary log lines, so an unexpected one breaks the exact
  // comparisons of the log.
  void AddLogError(std::shared_ptr<CError> error) override { log.push_back(Joined(*error)); }
  std::vector<std::string> found;
  std::vector<std::string> log;
  // The default of -1 equals no device index, so by default every device counts as free.
  int inUse = -1;
};

// Uses the forms of the directory iterator that report through an error code. A log folder that is
// missing or cannot be read therefore ends the loop with the names gathered so far, instead of
// throwing.
std::vector<std::string> LogFileNames() {
  std::error_code error;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator entry(GetLogFolder(), error), end; !error && entry != end;
       entry.increment(error))
    names.push_back(entry->path().filename().string());
  return names;
}

// A unit answering the identity questions: ring start 0x400 and the serial number there.
void GiveIdentity(CFakeUnitTransport& unit, std::uint16_t serial) {
  // Word 1 points to the ring start, and the serial number sits in the two words there. The first
  // is zero and the second holds the value, so 4711 is expected back as the six-digit text
  // "004711".
  unit.SetWord(1, 0x400);
  unit.SetWord(0x400, 0);
  unit.SetWord(0x401, serial);
}

// The unit's waits shortened; GUI-queue timers on a clock the test moves.
class USBUnitTest : public ::testing::Test {
 protected:
  // Members are built in the order of their declaration, so the clock exists before the driver
  // takes its address and is destroyed after it. Keep clock above driver2.
  USBUnitTest() : driver2(platform::GuiQueue::Instance(), &clock) {}
  ZR40Timing::CScaleGuard timing{1, 200};
  platform::ManualClock clock{1000};
  platform::HeadlessDriver driver2;
  CFakeUSBXpressInstalled installed;
};

TEST_F(USBUnitTest, ABoundUnitConnectsAndMovesToAnotherIndex) {
  installed.fake->devices.resize(2);
  // Only device 1 is given this serial number, so reading "004711" later proves that the unit
  // really talks to the new device.
  GiveIdentity(*installed.fake->devices[1].unit, 4711);
  CZR40SiliconLabsUSB unit;
  unit.SetName("USB unit");
  unit.SetDeviceIndex(0);
  EXPECT_FALSE(unit.IsCommunicationEnabled());
  EXPECT_TRUE(unit.IsSiliconLabsDeviceIndex(0));
  unit.EnableCommunication();
  // Waits until the unit is idle on index 0, so the change of index below meets a running
  // connection and not one still being set up.
  ASSERT_TRUE(driver2.RunUntil([&] { return unit.GetTaskMode() == CZR40Impl::IdleTaskActive; }, 20000));
  // Unlike the transport, which ignores a new index while open, the unit moves: it closes the old
  // device, opens the new one and keeps communication enabled.
  unit.SetDeviceIndex(1);
  EXPECT_TRUE(unit.IsCommunicationEnabled());
  ASSERT_TRUE(driver2.RunUntil(
      [&] { return unit.GetInformation().HasSerialNumber() && unit.GetSerialNumberText() == "004711"; }, 20000));
  const auto calls = installed.fake->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "close 100"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "open 1"), calls.end());
  unit.DisableCommunication();
}

TEST_F(USBUnitTest, TheFinderProbesMatchingFreeDevicesAndReportsThoseThatAnswer) {
  auto& devices = installed.fake->devices;
  devices.resize(5);
  devices[0].product = "ea61";
  GiveIdentity(*devices[0].unit, 1234);
  devices[1].vendor = "10C4";  // upper case: not the bridge
  devices[1].product = "ea61";
  // The product text only has to begin with "ea61", so this longer one still makes the device a
  // candidate.
  devices[2].product = "ea61xyz";
  devices[2].openStatus = 2;  // matches, but does not open: a candidate that never answers
  devices[3].product = "ea61";
  devices[3].unit->SetHook([](const CFakeUnitTransport::Bytes&) { return 0; });  // opens, never answers
  devices[4].product = "ea61";  // in use by a unit of the manager
  RecordingUSBManager manager;
  manager.inUse = 4;
  CZR40SiliconLabsUSBFinder finder(manager);
  finder.Search();
  EXPECT_TRUE(finder.IsSearching());
  // Devices 0, 2 and 3 are candidates. Device 1 fails on its vendor text and device 4 is already
  // in use.
  EXPECT_EQ(finder.GetCandidateCount(), 3u);
  finder.Search();  // already searching: nothing, not even a log line
  ASSERT_TRUE(driver2.RunUntil([&] { return !manager.found.empty(); }, 20000));
  EXPECT_EQ(manager.found, (std::vector<std::string>{"001234@0"}));
  // The search runs for its full time even after a device has answered. The clock moves only by
  // hand, so it is advanced by the whole search time and the pending timer is then processed.
  clock.Advance(CZR40SiliconLabsUSBFinder::kSearchMs);
  driver2.ProcessPending();
  EXPECT_FALSE(finder.IsSearching());
  // The closing line counts candidates, not answers: it says 3 although only device 0 was reported
  // to the manager. The single pair of lines also shows that the second Search call did nothing.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"starting search for zr40 usbs",
                                                   "ending search for zr40 usbs - 3 devices found"}));
  const auto calls = installed.fake->Calls();
  // Devices that were ruled out must not even be opened, since opening the one in use would
  // interfere with the unit that holds it.
  for (const char* never : {"open 1", "open 4"}) {
    EXPECT_EQ(std::find(calls.begin(), calls.end(), never), calls.end()) << never;
  }
  // The candidates are the finder's own units and take no name of the finder's making.
  for (const std::string& name : LogFileNames()) EXPECT_EQ(name.find("candidate"), std::string::npos) << name;
}

TEST_F(USBUnitTest, ASearchWithNothingOrWithoutTheLibraryEndsAtOnce) {
  RecordingUSBManager manager;
  CZR40SiliconLabsUSBFinder finder(manager);
  // With no devices there is nothing to wait for, so the search is over before the call returns
  // and no timer has to run.
  finder.Search();
  EXPECT_FALSE(finder.IsSearching());
  // Now counting the devices itself fails. The error leaves Search, but the closing log line is
  // still written, which is why the log below holds two complete pairs.
  installed.fake->numDevicesStatus = 240;
  std::string error;
  try {
    finder.Search();
  } catch (const std::shared_ptr<CError>& e) {
    error = Joined(*e);
  }
  EXPECT_EQ(error, "zr40 serial error: get number of devices failed. error id: 240");
  EXPECT_EQ(manager.log, (std::vector<std::string>{"starting search for zr40 usbs",
                                                   "ending search for zr40 usbs - 0 devices found",
                                                   "starting search for zr40 usbs",
                                                   "ending search for zr40 usbs - 0 devices found"}));
}

// libusb runs without any device attached: the library loads, offers what the machine has, refuses what it
// does not have.
TEST(USBLibusb, TheLibraryRunsWithoutHardware) {
  // A null result means that libusb could not be initialised on this machine; the test is then
  // skipped rather than failed.
  std::unique_ptr<CUSBXpressLibrary> library = CreateLibusbUSBXpressLibrary();
  if (!library) GTEST_SKIP() << "libusb cannot be initialised here";
  std::uint32_t count = 0;
  const std::uint32_t status = library->GetNumDevices(count);
  // A failed query has to leave the count at zero. The lookups below add 1000 to it, so they ask
  // for an index beyond the devices present whether or not the query worked.
  if (status != USBXpress::kSuccess) {
    EXPECT_EQ(count, 0u);
  }
  char text[USBXpress::kProductStringSize] = {};
  EXPECT_NE(library->GetProductString(count + 1000, text, USBXpress::kVendorId), USBXpress::kSuccess);
  USBXpressHandle handle = kInvalidUSBXpressHandle;
  EXPECT_NE(library->Open(count + 1000, handle), USBXpress::kSuccess);
  std::uint8_t buffer[8];
  std::uint32_t done = 0;
  // No Open has handed out this handle, so the read must be refused instead of reaching a device.
  EXPECT_NE(library->Read(12345, buffer, 8, done, nullptr), USBXpress::kSuccess);
  std::uint32_t high = 0, low = 0;
  EXPECT_EQ(library->GetDLLVersion(high, low), USBXpress::kSuccess);
  // The major version is in the upper 16 bits of the high word, the same layout that
  // FormatUSBXpressVersion takes apart.
  EXPECT_EQ(high >> 16, 1u);  // libusb 1.x
}

}  // namespace

}  // namespace zr40_usb_siliconlabs_test
