// The flow of a socket device under load: replies while input keeps coming, a peer that pauses, and a peer
// that never reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "device_test_support.h"
#include "devices/device_queued.h"
#include "devices/device_socket_configuration.h"
#include "devices/device_winapi_socket_devices.h"

namespace socket_flow_test {

namespace {

using device_test::Recorder;

constexpr int kWait = 10000;

CWinAPITCPClientSocketConfiguration ClientOf(std::uint16_t port) {
  CWinAPITCPClientSocketConfiguration configuration;
  configuration.SetIPAddress(127, 0, 0, 1);
  configuration.SetPort(port);
  return configuration;
}

// The device's parser: at the first bytes it queues a reply and holds the worker until the test has filled
// the socket; at the next bytes it notes whether the reply has reached the peer by then (waiting, bounded,
// for the test to say).
class ReplyingParser : public CParser {
 public:
  unsigned Parse(const char*, unsigned count) override {
    // A connection starts with an empty hand-over: not a read.
    if (count == 0) return 0;
    std::unique_lock<std::mutex> lock(mutex_);
    ++calls_;
    if (calls_ == 1) {
      device->Send("reply");
      holding_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::milliseconds(kWait), [this] { return released_; });
    } else if (calls_ == 2) {
      changed_.wait_for(lock, std::chrono::milliseconds(kWait), [this] { return replySeen_; });
      replyBeforeNextRead_ = replySeen_;
      secondRead_ = true;
      changed_.notify_all();
    }
    return count;
  }
  bool WaitHolding() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(kWait), [this] { return holding_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  void ReplySeen() {
    std::lock_guard<std::mutex> lock(mutex_);
    replySeen_ = true;
    changed_.notify_all();
  }
  // Whether the reply had gone out before the worker's next read; false when no next read came.
  bool ReplyBeforeNextRead() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kWait), [this] { return secondRead_; });
    return secondRead_ && replyBeforeNextRead_;
  }

  CDevice* device = nullptr;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
  bool holding_ = false, released_ = false, replySeen_ = false, secondRead_ = false, replyBeforeNextRead_ = false;
};

// Sends without blocking until the socket takes no more (or max bytes went), then waits (bounded) until the
// system has handed all of it to the other end.
std::size_t FillAndSettle(int fd, std::size_t max) {
  const std::string chunk(4096, 'x');
  std::size_t sent = 0;
  while (sent < max) {
    const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  for (int i = 0; i < 1000; ++i) {
    int unsent = 0;
    if (::ioctl(fd, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return sent;
}

class SocketFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDeviceReconnectPeriodMs(100); }
  void TearDown() override { SetDeviceReconnectPeriodMs(5000); }
  platform::HeadlessDriver driver_;
};

// Input that is always waiting (every wait finds bytes to read) still lets a queued reply out at once.
TEST_F(SocketFlowTest, InputThatKeepsComingHoldsNoReplyBack) {
  device_test::LoopbackListener server;
  ReplyingParser parser;
  std::unique_ptr<CDevice> device(ClientOf(server.Port()).CreateDevice(&parser));
  parser.device = device.get();
  ASSERT_TRUE(device->Open());
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(device_test::SendAll(peer, "go"));
  ASSERT_TRUE(parser.WaitHolding());
  // The worker is held inside its parser with the reply queued: what the peer sends now waits in the socket.
  ASSERT_GT(FillAndSettle(peer, 64 * 1024), 0u);
  parser.Release();
  const bool replied = device_test::ReceiveAtLeast(peer, 5, kWait) == "reply";
  if (replied) parser.ReplySeen();
  EXPECT_TRUE(replied);
  EXPECT_TRUE(parser.ReplyBeforeNextRead());
  device->Close();
  device_test::CloseFd(peer);
}

// A peer that never reads: the queue stops at its limit, the connection is dropped with an error that says
// why, what waited is discarded, and the device connects again.
TEST_F(SocketFlowTest, APeerThatDoesNotReadIsDroppedAtTheQueueLimit) {
  device_test::LoopbackListener server;
  Recorder owner;
  std::unique_ptr<CDevice> device(ClientOf(server.Port()).CreateDevice());
  auto* queued = dynamic_cast<CQueuedDevice*>(device.get());
  ASSERT_NE(queued, nullptr);
  // Far above what a loopback socket's buffers take (some megabytes), so that the queue is full only once the
  // socket is: a worker that lags behind the sends can then never have flushed the whole queue before the drop.
  constexpr std::size_t kLimit = 64u << 20;
  queued->SetWriteQueueLimit(kLimit);
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  const int first = server.Accept(kWait);
  ASSERT_GE(first, 0);
  // Far more than the system's buffers and the limit together can hold; bounded.
  const std::string block(16 * 1024, 'b');
  bool refused = false;
  for (int i = 0; i < 8192 && !refused; ++i) refused = !device->Send(block);
  EXPECT_TRUE(refused);
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) >= 1; }, kWait));
  const auto lines = device_test::TakeErrorLines(*device);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("communication dropped: the peer does not read what is sent (more than " +
                          std::to_string(kLimit) + " bytes waiting"),
            std::string::npos)
      << lines[0];
  // Every byte taken was either handed to the system or discarded, and the error counts what was discarded.
  EXPECT_GT(queued->GetBytesDiscarded(), 0u);
  EXPECT_TRUE(driver_.RunUntil(
      [&] { return queued->GetBytesQueued() == queued->GetBytesWritten() + queued->GetBytesDiscarded(); }, kWait))
      << queued->GetBytesQueued() << " queued, " << queued->GetBytesWritten() << " written, "
      << queued->GetBytesDiscarded() << " discarded";
  EXPECT_NE(lines[0].find("; " + std::to_string(queued->GetBytesDiscarded()) + " bytes discarded)"),
            std::string::npos)
      << lines[0];
  // Dropped: the device comes back on a new connection, and a reply of the new one goes out.
  const int second = server.Accept(kWait);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(device->Send("fresh"));
  EXPECT_EQ(device_test::ReceiveAtLeast(second, 5, kWait), "fresh");
  device->Close();
  device_test::CloseFd(first);
  device_test::CloseFd(second);
}

// A peer that reads nothing until far more than the buffers of both ends hold is queued: the device waits
// for room part of the way through a string, and once the peer reads it gets every byte in order, each
// counted once.
TEST_F(SocketFlowTest, APeerThatPausesGetsEveryByteInOrderOnceItReads) {
  device_test::LoopbackListener server;
  Recorder owner;
  std::unique_ptr<CDevice> device(ClientOf(server.Port()).CreateDevice());
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  constexpr int kStrings = 48;
  std::string all;
  for (int n = 0; n < kStrings; ++n) {
    // 256 KiB strings of their own pattern, so that a lost, doubled or swapped piece shows.
    std::string s(256 * 1024 + n, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('A' + (i + static_cast<std::size_t>(n)) % 53);
    ASSERT_TRUE(device->Send(s));
    all += s;
  }
  ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesWritten() > 0; }, kWait));
  EXPECT_LT(device->GetBytesWritten(), all.size()) << "the socket took everything unread";
  const std::string got = device_test::ReceiveAtLeast(peer, all.size(), 4 * kWait);
  EXPECT_EQ(got.size(), all.size());
  EXPECT_TRUE(got == all) << "first difference at byte "
                          << std::distance(got.begin(), std::mismatch(got.begin(), got.end(), all.begin(), all.end()).first);
  EXPECT_TRUE(device_test::AllWrittenWithoutError(driver_, *device, owner, all.size(), kWait));
  device->Close();
  device_test::CloseFd(peer);
}

}  // namespace

}  // namespace socket_flow_test
