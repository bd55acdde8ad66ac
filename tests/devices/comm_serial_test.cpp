#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <termios.h>
#include <unistd.h>

#include "devices/comm_serial_device.h"
#include "devices/comm_serial_errors.h"
#include "foundation/met_file_io.h"
#include "platform/clock.h"
#include "support/test_home.h"
#include "device_test_support.h"


namespace {

constexpr int kPort = 31;

TEST(CommSerialDevice, LineSettingsFollowTheFirstFlowControlKindThatApplies) {
  CSerialPortConfigurationDeluxe c;
  platform::SerialLineSettings s = SerialLineSettingsOf(c);
  EXPECT_EQ(s.baudRate, 9600);
  EXPECT_EQ(s.byteSize, 8);
  EXPECT_EQ(s.rtsMode, 0);
  EXPECT_FALSE(s.xonXoffIn || s.xonXoffOut);

  c.SetRXXonXoff(true);
  c.SetXonChar(0x111);
  s = SerialLineSettingsOf(c);
  EXPECT_FALSE(s.xonXoffOut);
  EXPECT_TRUE(s.xonXoffIn);
  EXPECT_EQ(s.xonChar, 0x11) << "the low byte";

  // A mode read from a file outside 1 to 3 clears Xon/Xoff and leaves the port's RTS control as it is, the
  // handshake included.
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElement<unsigned>(out, 4u, "SP_RTSCTS_");
  std::istringstream in(out.str(), std::ios::binary);
  c.Read(in);
  s = SerialLineSettingsOf(c);
  EXPECT_EQ(s.rtsMode, platform::kKeepRtsMode);
  EXPECT_FALSE(s.xonXoffIn || s.xonXoffOut);
  termios tio{};
  tio.c_cflag = CRTSCTS;
  ASSERT_EQ(platform::FillTermios(s, tio), 0);
  EXPECT_NE(tio.c_cflag & CRTSCTS, 0u) << "the port's handshake is kept";
  c.SetNoFlowControl();
  tio.c_cflag = CRTSCTS;
  ASSERT_EQ(platform::FillTermios(SerialLineSettingsOf(c), tio), 0);
  EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
  c.SetRTSControlHandshake();
  EXPECT_EQ(SerialLineSettingsOf(c).rtsMode, 2);
}

// A simple configuration read from records that set 19200 baud and Xon/Xoff on receive opens its port with
// both; the port carries bytes both ways (a socat pseudo-terminal pair stands in for the line).
TEST(CommSerialDevice, SimpleKindAppliesEverySettingAndCarriesBytes) {
  device_test::PtyPair pty;  // socat stops with it, also when an assertion ends the test early
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  const std::string far = pty.PeerEnd(), line = pty.DeviceEnd();
  const std::string dir = pelagon_test::MakeTempDir("serial");
  platform::SetComPortPath(kPort, line);

  std::ostringstream records(std::ios::binary);
  MetFileIO::WriteElement<int>(records, kPort, "SPCOMPORT_");
  MetFileIO::WriteElement<int>(records, 19200, "SPBAUDRATE");
  MetFileIO::WriteElement<bool>(records, true, "SPUSERXCTL");
  std::istringstream in(records.str(), std::ios::binary);
  CSerialPortConfigurationSimple configuration;
  configuration.Read(in);
  device_test::CollectingParser parser;
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  configuration.SetPort(1);  // later edits do not reach a device that exists
  ASSERT_TRUE(device->Open());
  std::string settings = " ";
  for (const std::string& word : device_test::SttyWords(line)) settings += word + " ";
  EXPECT_NE(settings.find(" speed 19200 baud "), std::string::npos) << settings;
  EXPECT_NE(settings.find(" ixoff "), std::string::npos) << settings;
  EXPECT_NE(settings.find(" -ixon "), std::string::npos) << settings;

  const int farFd = ::open(far.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(farFd, 0);
  ASSERT_EQ(::write(farFd, "$GPGLL\r\n", 8), 8);
  for (int i = 0; i < 500 && parser.Bytes() != "$GPGLL\r\n"; ++i) platform::SleepMs(10);
  EXPECT_EQ(parser.Bytes(), "$GPGLL\r\n");
  ASSERT_TRUE(device->Write("reply", 5, true, 2000));
  char buffer[8] = {};
  ssize_t got = 0;
  for (int i = 0; i < 500 && got < 5; ++i) {
    const ssize_t n = ::read(farFd, buffer + got, sizeof buffer - static_cast<std::size_t>(got));
    if (n > 0) got += n;
  }
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got)), "reply");
  device->Close();
  EXPECT_FALSE(device->IsOpen());
  ::close(farFd);
  pty.Stop();
  platform::SetComPortPath(kPort, "");

  // A port that does not exist does not open.
  platform::SetComPortPath(kPort, dir + "/missing");
  configuration.SetPort(kPort);
  std::unique_ptr<CDevice> missing(configuration.CreateDevice());
  EXPECT_FALSE(missing->Open());
  EXPECT_FALSE(missing->IsOpen());
  platform::SetComPortPath(kPort, "");
}

TEST(CommSerialErrors, LinesOfTheChannelErrors) {
  EXPECT_EQ(CCheckRXBufferFailedError(5).Lines().front(), "check serial rx buffer failed");
  EXPECT_EQ(CCheckRXBufferFailedError(5).Lines().at(1), "windows error id: 5");
  EXPECT_EQ(CNotOpenedError().Lines(),
            std::vector<std::string>{"serial error: communication has not been established"});
  // Raised as the recoverable kind, with its own line; anything else (or nothing) fails.
  std::vector<std::string> lines;
  try {
    ThrowError<CWriteOverlappedIOFailedError>();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    lines = error->Lines();
  } catch (...) {
  }
  EXPECT_EQ(lines, std::vector<std::string>{"serial write overlapped io failed"});
}

}  // namespace
