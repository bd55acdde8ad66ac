/*
 * Exercises the serial port code from its settings record up to the device with its worker. The
 * settings, path and termios tests need no port; the others use a missing path or a
 * pseudo-terminal pair whose peer end the test reads and writes. Direct port tests start a read or
 * write, wait for it and then fetch its result. Device tests open the device, give it a
 * notification target and let the driver run until the expected states, errors or byte totals have
 * arrived. Port paths and the reconnect period are process-wide, so each test uses its own port
 * numbers and undoes what it set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <sys/resource.h>
#include <unistd.h>

#include "device_test_support.h"
#include "devices/device_winapi_comport.h"
#include "devices/device_winapi_comport_device.h"
#include "foundation/met_file_io.h"
#include "platform/serial_port.h"
#include "support/hang_watchdog.h"
#include "support/test_home.h"

namespace {

using device_test::Recorder;

// The upper limit for waits that should succeed; they end as soon as their condition holds, so a
// generous value costs time only when a test fails.
constexpr std::uint32_t kWait = 10000;

TEST(COMPortSettings, DescriptionNameAndFlowControlRules) {
  CWinAPICOMPortConfiguration record;
  EXPECT_EQ(record.GetDescription(), "COM1,9600,8,None,1,No flow control");
  EXPECT_EQ(record.GetPortName(), "\\\\.\\COM1");
  record.SetParity(3);
  // Stop bits are a code and not a count: 1 prints as 1.5 and 2 as 2.
  record.SetStopBits(1);
  EXPECT_EQ(record.GetDescription(), "COM1,9600,8,None,1.5,No flow control");
  record.SetParity(1);
  record.SetStopBits(2);
  // RTS control and Xon/Xoff exclude each other in this record, and the later setter wins: turning
  // on Xon/Xoff drops the handshake, and enabling RTS control below drops Xon/Xoff again.
  record.SetRTSControlHandshake();
  record.SetTXXonXoff(true);
  EXPECT_FALSE(record.UsesRTSCTS());
  EXPECT_TRUE(record.UsesTXXonXoff());
  EXPECT_EQ(record.GetDescription(), "COM1,9600,8,Odd,2,Xon/Xoff");
  record.SetRTSControlEnable();
  EXPECT_FALSE(record.UsesXonXoff());
  EXPECT_EQ(record.GetDescription(), "COM1,9600,8,Odd,2,CTS/RTS Enable");
}

// Serial settings as a file may hold them, where both flow-control kinds are set.
CWinAPICOMPortDeviceConfiguration SerialFromRecords(unsigned rtsMode, bool tx, bool rx) {
  // The settings pass through records because reading can leave both kinds set at once, a state
  // the setters are not relied on to produce.
  CWinAPICOMPortDeviceConfiguration serial;
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElement<unsigned>(out, rtsMode, "SP_RTSCTS_");
  MetFileIO::WriteElement<bool>(out, tx, "SPUSETXCTL");
  MetFileIO::WriteElement<bool>(out, rx, "SPUSERXCTL");
  std::istringstream in(out.str(), std::ios::binary);
  serial.Read(in);
  return serial;
}

TEST(COMPortSettings, FromSerialSettingsRTSCTSComesBeforeXonXoff) {
  // Any RTS mode other than 0 takes precedence and clears both Xon/Xoff flags: {3, true, true}
  // becomes mode 3 with neither. Only mode 0 lets the flags through.
  const struct {
    unsigned rtsMode;
    bool tx, rx;
    int wantMode;
    bool wantTx, wantRx;
  } cases[] = {
      {2, true, false, 2, false, false},
      {0, false, true, 0, false, true},
      {1, false, false, 1, false, false},
      {3, true, true, 3, false, false},
      {0, false, false, 0, false, false},
  };
  for (const auto& c : cases) {
    const CWinAPICOMPortConfiguration record = MakeCOMPortSettings(SerialFromRecords(c.rtsMode, c.tx, c.rx));
    EXPECT_EQ(record.GetRTSMode(), c.wantMode) << c.rtsMode;
    EXPECT_EQ(record.UsesTXXonXoff(), c.wantTx) << c.rtsMode;
    EXPECT_EQ(record.UsesRXXonXoff(), c.wantRx) << c.rtsMode;
    EXPECT_EQ(record.GetReadIntervalTimeout(), 1u);
  }
}

TEST(COMPortPath, RuleSettingAndEnvironment) {
  // Ports 1 to 4 map to ttyS counted from 0, ports 5 to 20 to ttyUSB counted from 0 (20 - 5 = 15),
  // and 21 begins ttyACM. Port 40 is back on ttyS, with 40 - 1 = 39.
  EXPECT_EQ(platform::ComPortPath(1), "/dev/ttyS0");
  EXPECT_EQ(platform::ComPortPath(4), "/dev/ttyS3");
  EXPECT_EQ(platform::ComPortPath(5), "/dev/ttyUSB0");
  EXPECT_EQ(platform::ComPortPath(20), "/dev/ttyUSB15");
  EXPECT_EQ(platform::ComPortPath(21), "/dev/ttyACM0");
  EXPECT_EQ(platform::ComPortPath(40), "/dev/ttyS39");
  // The environment variable overrides the rule, and a path set in the program overrides the
  // variable, which is still set when the setting is checked.
  setenv("PELAGON_COM40", "/tmp/from-environment", 1);
  EXPECT_EQ(platform::ComPortPath(40), "/tmp/from-environment");
  platform::SetComPortPath(40, "/tmp/from-setting");
  EXPECT_EQ(platform::ComPortPath(40), "/tmp/from-setting");
  platform::SetComPortPath(40, "");
  unsetenv("PELAGON_COM40");
  // With both overrides taken away the rule applies again, so nothing was cached from the earlier
  // lookups.
  EXPECT_EQ(platform::ComPortPath(40), "/dev/ttyS39");
}

TEST(COMPort, TheReadAndWriteEventsAreThoseOfTheirRecords) {
  CWinAPICOMPort port;
  CWinAPICommunication& communication = port;
  // Addresses are compared, not states: the event a caller waits on must be the very object inside
  // the overlapped record, or a completion would signal an event nobody waits on.
  EXPECT_EQ(&communication.GetReadEvent(), &communication.GetReadOverlapped().GetEvent());
  EXPECT_EQ(&communication.GetWriteEvent(), &communication.GetWriteOverlapped().GetEvent());
  EXPECT_NE(&communication.GetReadEvent(), &communication.GetWriteEvent());
}

// The device's configured copy is reached through its two own operations as through GetConfiguration,
// and a device made from it may answer them itself.
TEST(COMPortDevice, TheSerialPortConfigurationAndSettingsAreTheConfiguredCopy) {
  CSerialPortConfigurationDeluxe serial;
  serial.SetPort(7);
  CWinAPICOMPortDevice device(serial);
  EXPECT_EQ(device.GetSerialPortConfiguration(), device.GetConfiguration());
  EXPECT_EQ(device.GetSerialPortSettings(), device.GetConfiguration());
  EXPECT_EQ(device.GetSerialPortSettings()->GetPort(), 7);

  struct OwnSettings : CWinAPICOMPortDevice {
    using CWinAPICOMPortDevice::CWinAPICOMPortDevice;
    // Only this one operation is overridden, so the base reference below must reach own through it
    // while GetSerialPortConfiguration still answers the configured copy.
    CWinAPICOMPortDeviceConfiguration* GetSerialPortSettings() override { return &own; }
    CWinAPICOMPortDeviceConfiguration own;
  } derived(serial);
  CWinAPICOMPortDevice& base = derived;
  EXPECT_EQ(base.GetSerialPortSettings(), &derived.own);
  EXPECT_EQ(base.GetSerialPortConfiguration(), base.GetConfiguration());
}

// The error of a failed opening is made from the settings record alone and takes the code of the failed
// call when it is made.
TEST(COMPort, OpeningErrorTakesTheCodeWhenMade) {
  // Checked when compiling: no constructor takes a code, so the code can only come from errno at
  // construction.
  static_assert(std::is_constructible_v<CCOMPortError, const CWinAPICOMPortConfiguration&>);
  static_assert(!std::is_constructible_v<CCOMPortError, const CWinAPICOMPortConfiguration&, int>);
  CWinAPICOMPortConfiguration record;
  record.SetPort(3);
  // Set as the last step before the error is made, because a library call in between could change
  // errno.
  errno = EBUSY;
  const CCOMPortError error(record);
  const auto lines = error.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "windows error id: " + std::to_string(EBUSY));
  EXPECT_EQ(lines.back(), "\\\\.\\COM3");
}

// An event or an overlapped record that cannot be made (no descriptor left) raises nothing: Set and Reset
// answer 0 and a wait on it fails, which the engines report as a failed wait.
TEST(COMPort, AnEventThatCannotBeMadeFailsAtItsUse) {
  std::unique_ptr<CWinAPIEvent> event;
  std::unique_ptr<CWinAPIOverlapped> record;
  {
    // dup returns the lowest free descriptor, which is closed again at once. The limit is one
    // above the highest number allowed, so if 3 is the lowest free, a limit of 3 allows only 0 to
    // 2, all in use, and no new descriptor can be made.
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &low);
    // Exceptions are held back here so that the limit is restored in every case; a pointer left
    // null then reports that something was raised.
    try {
      event = std::make_unique<CWinAPIEvent>();
      record = std::make_unique<CWinAPIOverlapped>();
    } catch (...) {
    }
    setrlimit(RLIMIT_NOFILE, &saved);
  }
  ASSERT_TRUE(event && record) << "making the event or the record raised";
  // Marking the record completed must be harmless without an event, yet the wait on it still fails
  // because there is nothing to signal.
  record->SetCompleted(4);
  EXPECT_EQ(platform::WaitAny({record->GetWaitable()}, 0), platform::kWaitFailed);
  EXPECT_EQ(event->Set(), 0);
  EXPECT_EQ(event->Reset(), 0);
  EXPECT_EQ(platform::WaitAny({event->GetWaitable()}, 0), platform::kWaitFailed);
  // The counterpart with descriptors available again: Set and Reset answer 1, and the wait answers
  // 0, the index of the signalled entry.
  CWinAPIEvent made;
  EXPECT_EQ(made.Set(), 1);
  EXPECT_EQ(platform::WaitAny({made.GetWaitable()}, 0), 0);
  EXPECT_EQ(made.Reset(), 1);
}

TEST(COMPort, ClosedPortRefusesEveryHandleOperation) {
  // A name inside a newly made directory, so that the opening is sure to fail with ENOENT.
  const std::string missing = pelagon_test::MakeTempDir() + "/no-such-port";
  platform::SetComPortPath(61, missing);
  CWinAPICOMPortConfiguration record;
  record.SetPort(61);
  CWinAPICOMPort port(record);
  CWinAPIEvent stop;
  try {
    port.Open(stop.GetHandle());
    FAIL() << "opened a missing port";
  } catch (const std::shared_ptr<CError>& error) {
    const auto lines = error->Lines();
    // The error's own text, the errno's two lines, then the port's name.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "windows api error");
    EXPECT_EQ(lines[1], "windows error id: " + std::to_string(ENOENT));
    EXPECT_EQ(lines[3], "\\\\.\\COM61");
  }
  EXPECT_FALSE(port.IsOpen());
  // Close answers -1 when there is nothing to close and 1 when it closed a port.
  EXPECT_EQ(port.Close(), -1);
  unsigned count = 0;
  // Each operation needs an open handle and raises the recoverable error kind without one.
  EXPECT_THROW(port.StartRead(), std::shared_ptr<CNonFatalError>);
  EXPECT_THROW(port.StartWrite("x", 1), std::shared_ptr<CNonFatalError>);
  EXPECT_THROW(port.GetReadResult(count), std::shared_ptr<CNonFatalError>);
  EXPECT_THROW(port.PurgeRX(), std::shared_ptr<CNonFatalError>);
  platform::SetComPortPath(61, "");
}

// A port whose line settings are refused is closed again and not held: held, it would answer every later
// Open at once and run on settings that were never applied.
TEST(COMPort, APortWhoseSettingsFailIsNotLeftOpen) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  platform::SetComPortPath(66, pty.DeviceEnd());
  CWinAPICOMPortConfiguration record;
  record.SetPort(66);
  // FillTermios answers EINVAL for a baud rate of 0, so the path itself can be opened and only the
  // settings step fails.
  record.SetBaudRate(0);
  CWinAPICOMPort port(record);
  CWinAPIEvent stop;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      port.Open(stop.GetHandle());
      ADD_FAILURE() << "a port with a baud rate of 0 opened";
    } catch (const std::shared_ptr<CError>& error) {
      // The error type tells the two failures apart: this one belongs to applying the settings, so
      // the opening before it had worked.
      EXPECT_NE(std::dynamic_pointer_cast<CSetCommStateError>(error), nullptr) << GetErrorText(*error);
    }
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Close(), -1);
  }
  // Not held either: another opener takes the port.
  record.SetBaudRate(9600);
  CWinAPICOMPort other(record);
  other.Open(stop.GetHandle());
  EXPECT_TRUE(other.IsOpen());
  other.Close();
  platform::SetComPortPath(66, "");
}

TEST(COMPort, DirectUseOnAPseudoTerminal) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  platform::SetComPortPath(62, pty.DeviceEnd());
  CWinAPICOMPortConfiguration record;
  record.SetPort(62);
  CWinAPICOMPort port(record);
  CWinAPIEvent cancel;
  port.Open(cancel.GetHandle());
  ASSERT_TRUE(port.IsOpen());
  const int peer = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(peer, 0);

  // Starts at 99 so that the 0 expected below must have been written by the call.
  unsigned count = 99;
  port.ReadAvailable(nullptr, 100, count);
  EXPECT_EQ(count, 0u);
  // This one read stays pending through the timed-out and the cancelled wait below, and it is the
  // same read that later completes with "ping". Giving up a wait does not end the read.
  port.StartRead();
  EXPECT_FALSE(port.WaitForRead(cancel, 0));
  cancel.Set();
  EXPECT_THROW(port.WaitForRead(cancel, 0), std::shared_ptr<CError>);
  // The event stays set until it is reset, and the waits below are given the same one.
  cancel.Reset();

  // One write takes at most 4096 bytes, so 904 of the 5000 are not sent. A caller has to look at
  // the count and start another write for the rest.
  const std::string big(5000, 'b');
  port.StartWrite(big.data(), 5000);
  ASSERT_TRUE(port.WaitForWrite(cancel, kWait));
  ASSERT_TRUE(port.GetWriteResult(count));
  EXPECT_EQ(count, 4096u);
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 4096, 5000).size(), 4096u);

  ASSERT_EQ(::write(peer, "ping", 4), 4);
  ASSERT_TRUE(port.WaitForRead(cancel, kWait));
  cancel.Set();  // the completion wins over a cancel that is also set
  EXPECT_TRUE(port.WaitForRead(cancel, 0));
  ASSERT_TRUE(port.GetReadResult(count));
  EXPECT_EQ(std::string(port.GetReadBuffer().GetData(), count), "ping");
  EXPECT_EQ(port.Close(), 1);
  EXPECT_EQ(port.Close(), -1);
  ::close(peer);
  platform::SetComPortPath(62, "");
}

TEST(COMPortLine, TermiosForByteSizeParityStopBitsAndFlowControl) {
  // The columns set and clear are the c_cflag bits that must be on and off afterwards, iset and
  // iclear the same for c_iflag. Parity 1 is odd, 2 even, 3 mark and 4 space, the last two made
  // with CMSPAR. Stop bits 1 and 2 both give CSTOPB, since termios has no setting for one and a
  // half.
  const struct {
    int byteSize, parity, stopBits, rtsMode;
    bool out, in;
    tcflag_t set, clear, iset, iclear;
  } cases[] = {
      {8, 0, 0, 0, false, false, CS8, PARENB | CSTOPB | CRTSCTS, 0, IXON | IXOFF},
      // The handshake mode does not switch on CTS output flow.
      {7, 2, 2, 2, false, false, CS7 | PARENB | CSTOPB, PARODD | CMSPAR | CRTSCTS, 0, IXON | IXOFF},
      {7, 1, 1, 0, true, false, CS7 | PARENB | PARODD | CSTOPB, CMSPAR | CRTSCTS, IXON, IXOFF},
      {5, 3, 0, 0, false, true, CS5 | PARENB | PARODD | CMSPAR, CSTOPB, IXOFF, IXON},
      {6, 4, 0, 1, false, false, CS6 | PARENB | CMSPAR, PARODD | CRTSCTS, 0, IXON | IXOFF},
  };
  for (const auto& c : cases) {
    platform::SerialLineSettings line;
    line.baudRate = 19200;
    line.byteSize = c.byteSize;
    line.parity = c.parity;
    line.stopBits = c.stopBits;
    line.rtsMode = c.rtsMode;
    line.xonXoffOut = c.out;
    line.xonXoffIn = c.in;
    termios tio{};
    // Starting with bits already on shows that FillTermios clears what a case does not ask for.
    // ICRNL must go in every case, as it would turn received carriage returns into line feeds.
    tio.c_cflag = CS8 | PARENB | PARODD | CSTOPB;  // what a driver may hold before
    tio.c_iflag = IXON | IXOFF | ICRNL;
    ASSERT_EQ(platform::FillTermios(line, tio), 0);
    // The size is a field of several bits and CS5 is zero, so the whole field is compared; testing
    // single bits would prove nothing for 5 data bits.
    EXPECT_EQ(tio.c_cflag & CSIZE, c.set & CSIZE) << c.byteSize;
    EXPECT_EQ(tio.c_cflag & (c.set & ~CSIZE), c.set & ~CSIZE) << c.parity;
    EXPECT_EQ(tio.c_cflag & c.clear, 0u) << c.parity;
    EXPECT_EQ(tio.c_iflag & c.iset, c.iset);
    EXPECT_EQ(tio.c_iflag & (c.iclear | ICRNL), 0u);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
  }
  platform::SerialLineSettings bad;
  termios tio{};
  bad.baudRate = 0;
  EXPECT_EQ(platform::FillTermios(bad, tio), EINVAL);
  // Back to a valid rate, so that the byte size of 9 is the only cause of the second EINVAL.
  bad.baudRate = 9600;
  bad.byteSize = 9;
  EXPECT_EQ(platform::FillTermios(bad, tio), EINVAL);
}

// A new fixture is made for every test, so each has its own driver to run until its notifications
// have come.
class COMPortDeviceTest : public ::testing::Test {
 protected:
  platform::HeadlessDriver driver_;
};

// A port that cannot be opened (missing, or busy with another user) is reported, stops the worker, and from
// then on the device is closed: nothing more is taken to send. A later Open tries again.
TEST_F(COMPortDeviceTest, AFailedOpenIsReportedStopsTheWorkerAndRefusesToSend) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  int holder = -1;
  // The test itself holds the port open through both cases; that is what makes the "busy" one
  // fail, so it is released only after the loop.
  ASSERT_EQ(platform::OpenSerialPort(pty.DeviceEnd(), holder), 0);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"missing", pelagon_test::MakeTempDir() + "/gone"}, {"busy", pty.DeviceEnd()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("PELAGON_COM63", c.path.c_str(), 1);
    CWinAPICOMPortDeviceConfiguration configuration;
    configuration.SetPort(63);
    Recorder owner;
    std::unique_ptr<CDevice> device(configuration.CreateDevice());
    // Open answers true although the port cannot be opened: it only starts the worker, and the
    // failure arrives later as an error message.
    ASSERT_TRUE(device->Open());
    device->SetNotificationTarget(owner.GetToken());
    ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) == 1; }, kWait));
    EXPECT_FALSE(device->IsOpen()) << "closed as soon as the owner hears of the error";
    EXPECT_FALSE(device->Send("not to be queued"));
    EXPECT_EQ(device->GetBytesQueued(), 0u);
    // The error is heard of before the closing states and texts, so these need a wait of their
    // own.
    ASSERT_TRUE(driver_.RunUntil(
        [&] { return owner.States().size() >= 3 && owner.Count(DEVICE_MSG_TEXT) >= 2; }, kWait));
    // The state 3 that a successful opening reports is missing: the worker goes from starting (2)
    // straight to ended (5) and disabled (1).
    EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 5, 1}));
    const auto texts = device_test::TakeTexts(*device);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "Serial (COM) Port communication starting... configuration: COM63,9600,8,None,1,No flow control");
    EXPECT_EQ(texts[1], "communication disabled");
    const auto lines = device_test::TakeErrorLines(*device);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\\\\.\\COM63");

    ASSERT_TRUE(device->Open()) << "a later Open starts the worker again";
    ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) == 2; }, kWait));
    EXPECT_FALSE(device->IsOpen());
    device->Close();
  }
  platform::CloseSerialPort(holder);
  unsetenv("PELAGON_COM63");
}

// The settings a pseudo-terminal keeps, as stty shows them, and an exchange both ways.
TEST_F(COMPortDeviceTest, TalksToAPseudoTerminalWithItsLineSettings) {
  // The last column lists words that stty must print for the device's end; a leading minus means
  // that the flag is off.
  const struct {
    int baud, byteSize, parity, stopBits;
    unsigned rtsMode;
    bool xonXoffOut;
    std::vector<std::string> stty;
  } cases[] = {
      {9600, 8, 0, 0, 0, false, {"9600", "cs8", "-cstopb", "-crtscts", "-ixon", "-ixoff", "-icanon", "-echo"}},
      {115200, 8, 0, 2, 2, false, {"115200", "cstopb", "-crtscts", "-ixon", "-ixoff"}},  // no CTS output flow
      {115200, 8, 0, 0, 0, true, {"115200", "-cstopb", "-crtscts", "ixon", "start", "^Q", "stop", "^S"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baud);
    const std::string at = " (" + std::to_string(c.baud) + " baud case)";
    pelagon_test::Step("socat's pseudo-terminals" + at);
    device_test::PtyPair pty;
    ASSERT_TRUE(pty.Ok()) << pty.Problem();
    setenv("PELAGON_COM64", pty.DeviceEnd().c_str(), 1);
    CWinAPICOMPortDeviceConfiguration configuration;
    configuration.SetPort(64);
    configuration.SetBaudRate(c.baud);
    configuration.SetByteSize(c.byteSize);
    configuration.SetParity(c.parity);
    configuration.SetStopBits(c.stopBits);
    // The table holds only the modes 0 and 2, so everything but 2 can stand for no flow control.
    if (c.rtsMode == 2)
      configuration.SetRTSControlHandshake();
    else
      configuration.SetNoFlowControl();
    configuration.SetTXXonXoff(c.xonXoffOut);
    device_test::CollectingParser parser;
    Recorder owner;
    std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
    pelagon_test::Step("the device to open the port" + at);
    ASSERT_TRUE(device->Open());
    device->SetNotificationTarget(owner.GetToken());
    // The port is opened after Open has returned, so stty is asked only once state 3 has come;
    // earlier it could show the old settings.
    ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 2; }, kWait)) << "starting, started";
    ASSERT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 3}));

    // A pseudo-terminal keeps 8 data bits and no parity whatever it is asked (the kernel forces them); those
    // two are checked on the termios record below.
    pelagon_test::Step("stty on the device's end" + at);
    const std::vector<std::string> stty = device_test::SttyWords(pty.DeviceEnd());
    for (const auto& word : c.stty)
      EXPECT_NE(std::find(stty.begin(), stty.end(), word), stty.end()) << word;

    pelagon_test::Step("the peer's end to take bytes" + at);
    const int peer = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(peer, 0);
    const std::string fromPeer = "$GPZDA,from the peer*00\r\n";
    ASSERT_EQ(::write(peer, fromPeer.data(), fromPeer.size()), static_cast<ssize_t>(fromPeer.size()));
    pelagon_test::Step("the peer's sentence at the device" + at);
    ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes().size() >= fromPeer.size(); }, kWait))
        << "the device's parser has " << parser.Bytes().size() << " of " << fromPeer.size() << " bytes";
    EXPECT_EQ(parser.Bytes(), fromPeer);

    // Longer than one buffer: it goes out whole.
    std::string fromDevice;
    // With at most 4096 bytes to a write this needs at least three, such as 4096 + 4096 + 1808,
    // and the repeating alphabet would show a lost or swapped part.
    for (int i = 0; i < 10000; ++i) fromDevice += static_cast<char>('A' + i % 26);
    pelagon_test::Step("the device's 10000 bytes at the peer" + at);
    ASSERT_TRUE(device->Send(fromDevice));
    EXPECT_EQ(device_test::ReceiveAtLeast(peer, fromDevice.size(), 10000), fromDevice);
    // Bytes can reach the peer before the device has counted them, so the totals are waited for
    // and not read at once.
    ASSERT_TRUE(driver_.RunUntil(
        [&] { return device->GetBytesWritten() == fromDevice.size() && device->GetBytesRead() == fromPeer.size(); },
        kWait))
        << "written " << device->GetBytesWritten() << ", read " << device->GetBytesRead();
    // This is a running total and not what is still waiting: it remains 10000 after everything has
    // been written.
    EXPECT_EQ(device->GetBytesQueued(), fromDevice.size());
    EXPECT_EQ(owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN), static_cast<std::int32_t>(fromDevice.size()));
    EXPECT_EQ(owner.LastTotal(DEVICE_MSG_BYTES_READ), static_cast<std::int32_t>(fromPeer.size()));

    pelagon_test::Step("the device to close" + at);
    device->Close();
    // The result is not checked here, since the comparison of states that follows shows more when
    // one is missing.
    driver_.RunUntil([&] { return owner.States().size() >= 5; }, kWait);
    EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 3, 4, 5, 1}));
    const auto texts = device_test::TakeTexts(*device);
    // Only the last three texts are fixed; the count allows for the starting text and others
    // before them.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[texts.size() - 3], "communication ending...");
    EXPECT_EQ(texts[texts.size() - 2], "communication ended");
    EXPECT_EQ(texts.back(), "communication disabled");
    ::close(peer);
    unsetenv("PELAGON_COM64");
    pelagon_test::Step("socat to end" + at);
  }
}

}  // namespace

namespace {

// A read that fails on an open port ends the cycle with a recoverable error; the port is opened again after
// the pause, and when it is gone by then, that failure stops the worker.
TEST_F(COMPortDeviceTest, AHangUpEndsTheCycleAndAMissingPortThenStopsTheWorker) {
  // Shortens the pause before the port is opened again, which is put back to 5000 at the end
  // because it applies to the whole process.
  SetDeviceReconnectPeriodMs(200);
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  platform::SetComPortPath(65, pty.DeviceEnd());
  CWinAPICOMPortDeviceConfiguration configuration;
  configuration.SetPort(65);
  Recorder owner;
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 2; }, kWait));
  // Ending socat does two things at once: the pending read fails, and the device path is gone by
  // the time the worker tries again.
  pty.Stop();
  ASSERT_TRUE(driver_.RunUntil([&] { return !owner.States().empty() && owner.States().back() == 1; }, kWait));
  // The first cycle starts, runs and ends with the failed read (2, 3, 5). The second fails while
  // opening, so it has no 3 and the worker is disabled after it (2, 5, 1).
  EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 3, 5, 2, 5, 1}));
  EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 2u);
  const auto lines = device_test::TakeErrorLines(*device);
  ASSERT_FALSE(lines.empty());
  // The lines of both errors are taken together: the first belongs to the failed read, and the
  // last, the port's name, to the failed opening.
  EXPECT_EQ(lines[0], "windows api error: get overlapped result failed");
  EXPECT_EQ(lines.back(), "\\\\.\\COM65");
  EXPECT_FALSE(device->IsOpen());
  EXPECT_FALSE(device->Send("late"));
  EXPECT_EQ(device->GetBytesQueued(), 0u);
  device->Close();
  platform::SetComPortPath(65, "");
  SetDeviceReconnectPeriodMs(5000);
}

}  // namespace
