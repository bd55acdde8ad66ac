#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "device_test_support.h"
#include "devices/device_win32.h"

namespace win32_device_test {

namespace {

constexpr std::uint32_t kWait = 10000;

// The device over a descriptor that a subclass opens.
class FdDevice : public CWin32Device {
 public:
  explicit FdDevice(CParser* parser) : CWin32Device(parser) {}
  ~FdDevice() override { Close(); }
  bool Open() override {
    if (fd_ >= 0) return true;
    fd_ = OpenDescriptor();
    if (fd_ < 0) return false;
    StartThread();
    return true;
  }
  void Close() override {
    if (fd_ < 0) return;
    StopThread();
    ::close(fd_);
    fd_ = -1;
    Closed();
  }
  bool IsOpen() override { return fd_ >= 0; }
  int GetHandle() override { return fd_; }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }

 protected:
  virtual int OpenDescriptor() = 0;
  virtual void Closed() {}

 private:
  int fd_ = -1;
};

// The device over one end of a socket pair; the test holds the other end.
class PairDevice : public FdDevice {
 public:
  explicit PairDevice(CParser* parser = nullptr) : FdDevice(parser ? parser : this) {}
  ~PairDevice() override { Close(); }
  int peer = -1;

 protected:
  int OpenDescriptor() override {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    peer = fds[1];
    fcntl(peer, F_SETFL, 0);  // the test's end blocks
    return fds[0];
  }
  void Closed() override {
    device_test::CloseFd(peer);
    peer = -1;
  }
};

// Leaves the last 5 bytes of every chunk, as a parser does with an unfinished record.
class KeepFiveParser : public CParser {
 public:
  unsigned Parse(const char*, unsigned count) override { return count > 5 ? count - 5 : 0; }
};

TEST(Win32Device, AWriteNeverUsesTheCallersBufferAfterItReturns) {
  PairDevice device;
  EXPECT_FALSE(device.Write("x", 1, false, 0));
  ASSERT_TRUE(device.Open());
  // Far more than the socket takes at once: the reader thread finishes it from the device's own copy.
  std::string data(1 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + 7);
  const std::string expected = data;
  ASSERT_TRUE(device.Write(data.data(), static_cast<unsigned>(data.size()), false, 0));
  std::fill(data.begin(), data.end(), 'X');
  ASSERT_TRUE(device.Write("tail", 4, false, 0));
  EXPECT_EQ(device_test::ReceiveAtLeast(device.peer, expected.size() + 4, kWait), expected + "tail");
  EXPECT_TRUE(device.Write("waited", 6, true, kWait));
  EXPECT_EQ(device_test::ReceiveAtLeast(device.peer, 6, kWait), "waited");
}

TEST(Win32Device, AWaitedWriteThatCannotGoOutTimesOut) {
  PairDevice device;
  ASSERT_TRUE(device.Open());
  const std::string data(8 << 20, 'w');  // the peer reads nothing
  EXPECT_FALSE(device.Write(data.data(), static_cast<unsigned>(data.size()), true, 50));
}

TEST(Win32Device, KeepsTheParsersUnusedBytesBetweenReads) {
  KeepFiveParser parser;
  PairDevice device(&parser);
  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(device_test::SendAll(device.peer, "0123456789"));
  platform::HeadlessDriver driver;
  ASSERT_TRUE(driver.RunUntil([&] { return device.GetParseBufferData() == 5; }, kWait));
}

TEST(Win32Device, AFailedReadIsReported) {
  platform::HeadlessDriver driver;
  device_test::Recorder owner;
  PairDevice device;
  ASSERT_TRUE(device.Open());
  device.SetNotificationTarget(owner.GetToken());
  int state = 1;
  EXPECT_FALSE(device.GetState(state));
  ::shutdown(device.peer, SHUT_WR);  // the far end goes away: the read ends without data
  ASSERT_TRUE(driver.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) == 1; }, kWait));
  EXPECT_TRUE(device.GetState(state));
  EXPECT_EQ(state, DEVICE_STATE_ERROR);
  const auto lines = device_test::TakeErrorLines(device);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "windows api error: read file");
  EXPECT_TRUE(device_test::TakeErrorLines(device).empty());
}

// The device over a pseudo-terminal whose far end can hang up.
class PtyDevice : public FdDevice {
 public:
  explicit PtyDevice(std::string path) : FdDevice(this), path_(std::move(path)) {}
  ~PtyDevice() override { Close(); }

 protected:
  int OpenDescriptor() override { return ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); }

 private:
  std::string path_;
};

// An unwaited write that fails at once answers false: true would report bytes that never left as sent.
TEST(Win32Device, AWriteThatFailsAtOnceIsNotReportedWritten) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  PtyDevice device(pty.DeviceEnd());
  ASSERT_TRUE(device.Open());
  EXPECT_TRUE(device.Write("before", 6, true, kWait));
  pty.Stop();  // the line hangs up
  EXPECT_FALSE(device.Write("after", 5, false, 0));
  EXPECT_FALSE(device.Write("after", 5, true, kWait));
}

}  // namespace

}  // namespace win32_device_test
