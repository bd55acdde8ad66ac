#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "device_test_support.h"
#include "devices/device_win32.h"
#include "platform/clock.h"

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

// The device over one of two socket pairs: the test moves it to the second pair between writes.
class MovingDevice : public CWin32Device {
 public:
  MovingDevice() {
    for (auto& pair : pairs) {
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
      fcntl(pair[0], F_SETFL, O_NONBLOCK);
    }
  }
  ~MovingDevice() override {
    Close();
    for (auto& pair : pairs)
      for (int fd : pair) device_test::CloseFd(fd);
  }
  bool Open() override {
    if (open_) return true;
    open_ = true;
    StartThread();
    return true;
  }
  void Close() override {
    if (!open_) return;
    StopThread();
    open_ = false;
  }
  bool IsOpen() override { return open_; }
  int GetHandle() override { return pairs[second.load() ? 1 : 0][0]; }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }

  int pairs[2][2] = {{-1, -1}, {-1, -1}};
  std::atomic<bool> second{false};

 private:
  bool open_ = false;
};

// A write answers for its own bytes: an earlier unwaited write whose rest failed on the reader thread does
// not make the next write fail unsent.
TEST(Win32Device, AWriteAfterAnEarlierWritesFailedRestIsStillMade) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);  // the failed rest must fail, not end the test
  MovingDevice device;
  ASSERT_GE(device.pairs[1][0], 0);
  ASSERT_TRUE(device.Open());
  const std::string block(1 << 20, 'b');
  ASSERT_TRUE(device.Write(block.data(), static_cast<unsigned>(block.size()), false, 0));
  // The far end takes no more: once what waits in its queue is read, the rest fails on the reader thread.
  const int peer = device.pairs[0][1];
  ::shutdown(peer, SHUT_RD);
  fcntl(peer, F_SETFL, O_NONBLOCK);
  char sink[65536];
  for (int quiet = 0, rounds = 0; quiet < 30 && rounds < 3000; ++rounds) {
    const ssize_t n = ::read(peer, sink, sizeof sink);
    quiet = n > 0 ? 0 : quiet + 1;
    platform::SleepMs(10);
  }
  device.second = true;
  EXPECT_TRUE(device.Write("fresh", 5, true, kWait));
  EXPECT_EQ(device_test::ReceiveAtLeast(device.pairs[1][1], 5, kWait), "fresh");
  std::signal(SIGPIPE, previous);
}

}  // namespace

}  // namespace win32_device_test
