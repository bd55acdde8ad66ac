// The devices under load and faults: writers that wait while the device closes, peers that stop reading,
// reset or close mid-transfer, parsers that throw or reconnect, devices destroyed while they work. Every
// loop is bounded; every peer is on loopback or a socat pseudo-terminal. A hang is caught by a watchdog
// with a generous limit, which then releases the stuck call so that the test still ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "device_test_support.h"
#include "devices/comm_serial_configuration.h"
#include "devices/comm_serial_device.h"
#include "devices/comm_socket_configuration.h"
#include "devices/comm_socket_device.h"
#include "devices/device_queued.h"
#include "devices/device_winapi_comport.h"
#include "devices/device_winapi_comport_device.h"
#include "devices/device_winapi_socket_devices.h"
#include "platform/event.h"
#include "platform/serial_port.h"
#include "platform/serial_rate.h"

namespace device_stress_test {

namespace {

using device_test::CollectingParser;
using device_test::Recorder;

constexpr std::uint32_t kWait = 15000;
constexpr int kHangLimitMs = 15000;

// Runs body on a thread of its own. When it has not returned within the limit, release() is called (it must
// make body return) and the result is false: body hung.
bool ReturnsUnaided(const std::function<void()>& body, const std::function<void()>& release) {
  auto done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::milliseconds(kHangLimitMs)) == std::future_status::ready) {
    done.get();
    return true;
  }
  release();
  done.get();
  return false;
}

// Reads and drops what the descriptor delivers until it ends or stays quiet for 200 ms (at most 30 s).
void Drain(int fd) {
  char buffer[65536];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) return;
    if (::read(fd, buffer, sizeof buffer) <= 0) return;
  }
}

std::string Filler(std::size_t size, char c) { return std::string(size, c); }

template <class Configuration>
Configuration LoopbackComm(std::uint32_t port) {
  Configuration configuration;
  configuration.ParseIPAddress("127.0.0.1");
  configuration.SetPort(port);
  return configuration;
}

CWinAPITCPClientSocketConfiguration LoopbackClient(std::uint32_t port) {
  CWinAPITCPClientSocketConfiguration configuration;
  configuration.SetIPAddress(127, 0, 0, 1);
  configuration.SetPort(port);
  return configuration;
}

bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// ---- the socket device of the communication kinds (a reader thread, writes on the caller's thread)

// A peer that accepts and never reads: a write of 16 MB waits for room with no time limit, and Close from
// another thread ends it and returns.
TEST(SocketChannelStress, CloseEndsAWriterThatWaitsForRoom) {
  const std::string big = Filler(16u << 20, 'w');
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    device_test::LoopbackListener server;
    auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
    std::unique_ptr<CDevice> device(configuration.CreateDevice());
    ASSERT_TRUE(device->Open());
    const int peer = server.Accept(5000);
    ASSERT_GE(peer, 0);
    std::atomic<bool> writing{false};
    auto writer = std::async(std::launch::async, [&] {
      writing.store(true);
      return device->Write(big.data(), static_cast<unsigned>(big.size()), true, platform::kInfinite);
    });
    while (!writing.load()) std::this_thread::yield();
    // Rounds differ in how far the writer has come when Close begins.
    if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * round));
    EXPECT_TRUE(ReturnsUnaided([&] { device->Close(); }, [&] { Drain(peer); }));
    EXPECT_FALSE(writer.get()) << "the write did not hand over every byte";
    EXPECT_FALSE(device->IsOpen());
    device_test::CloseFd(peer);
  }
}

// The time-out of WriteAndWaitReply bounds the write as well: a peer that reads nothing, a line held off.
TEST(SocketChannelStress, WriteAndWaitReplyKeepsItsTimeOutWhileWriting) {
  const std::string big = Filler(16u << 20, 'r');
  device_test::LoopbackListener server;
  auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  const int peer = server.Accept(5000);
  ASSERT_GE(peer, 0);
  platform::Event reply(platform::EventMode::ManualReset);
  bool result = true;
  EXPECT_TRUE(ReturnsUnaided(
      [&] { result = device->WriteAndWaitReply(big.data(), static_cast<unsigned>(big.size()), reply.Handle(), 300); },
      [&] { Drain(peer); }));
  EXPECT_FALSE(result);
  device->Close();
  device_test::CloseFd(peer);
}

// A write that had to wait for room leaves the reply its whole time-out: the peer reads only after 2 s of a
// 3 s time-out and answers 1.5 s after it has everything, later than 3 s after the call began.
TEST(SocketChannelStress, WriteAndWaitReplyGivesTheReplyItsWholeTimeOutAfterAWaitingWrite) {
  const std::string big = Filler(16u << 20, 'w');
  device_test::LoopbackListener server;
  auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  const int peer = server.Accept(5000);
  ASSERT_GE(peer, 0);
  platform::Event reply(platform::EventMode::ManualReset);
  std::size_t received = 0;
  std::thread answer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    char buffer[65536];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received < big.size() && std::chrono::steady_clock::now() < end) {
      pollfd p{peer, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      const ssize_t n = ::read(peer, buffer, sizeof buffer);
      if (n <= 0) break;
      received += static_cast<std::size_t>(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    reply.Set();
  });
  const bool result = device->WriteAndWaitReply(big.data(), static_cast<unsigned>(big.size()), reply.Handle(), 3000);
  answer.join();
  EXPECT_EQ(received, big.size());
  EXPECT_TRUE(result);
  device->Close();
  device_test::CloseFd(peer);
}

TEST(SerialDeviceStress, WriteAndWaitReplyKeepsItsTimeOutWhileTheLineIsHeldOff) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  constexpr int kPort = 71;
  platform::SetComPortPath(kPort, pty.DeviceEnd());
  CSerialPortConfigurationSimple configuration;
  configuration.SetPort(kPort);
  configuration.SetBaudRate(115200);
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  // Nobody reads the far end: socat's and the terminals' buffers fill, and the line takes nothing more.
  const std::string big = Filler(4u << 20, 's');
  platform::Event reply(platform::EventMode::ManualReset);
  bool result = true;
  const int far = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  ASSERT_GE(far, 0);
  EXPECT_TRUE(ReturnsUnaided(
      [&] { result = device->WriteAndWaitReply(big.data(), static_cast<unsigned>(big.size()), reply.Handle(), 300); },
      [&] { Drain(far); }));
  EXPECT_FALSE(result);
  device->Close();
  ::close(far);
  platform::SetComPortPath(kPort, "");
}

// A parser that throws: the program goes on, and what it threw is the device's error.
class ThrowingParser : public CParser {
 public:
  unsigned Parse(const char*, unsigned) override { throw std::runtime_error("parser broke"); }
};

TEST(DeviceParserStress, WhatAParserThrowsIsTheDevicesError) {
  ThrowingParser parser;
  {
    SCOPED_TRACE("socket channel");
    device_test::LoopbackListener server;
    auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
    std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
    ASSERT_TRUE(device->Open());
    const int peer = server.Accept(5000);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(device_test::SendAll(peer, "some bytes"));
    int state = 0;
    for (int i = 0; i < 1500 && !device->GetState(state); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(state, DEVICE_STATE_ERROR);
    EXPECT_EQ(device_test::TakeErrorLines(*device), std::vector<std::string>{"unexpected device error: parser broke"});
    device->Close();
    device_test::CloseFd(peer);
  }
  {
    SCOPED_TRACE("serial port");
    device_test::PtyPair pty;
    ASSERT_TRUE(pty.Ok()) << pty.Problem();
    constexpr int kPort = 72;
    platform::SetComPortPath(kPort, pty.DeviceEnd());
    CSerialPortConfigurationSimple configuration;
    configuration.SetPort(kPort);
    std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
    ASSERT_TRUE(device->Open());
    const int far = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(far, 0);
    ASSERT_EQ(::write(far, "abc", 3), 3);
    int state = 0;
    for (int i = 0; i < 1500 && !device->GetState(state); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(state, DEVICE_STATE_ERROR);
    EXPECT_EQ(device_test::TakeErrorLines(*device), std::vector<std::string>{"unexpected device error: parser broke"});
    device->Close();
    ::close(far);
    platform::SetComPortPath(kPort, "");
  }
}

// A parser that closes its own device and opens it again, from the reader thread, many times over.
class ReconnectingParser : public CParser {
 public:
  unsigned Parse(const char* data, unsigned count) override {
    for (unsigned i = 0; i < count; ++i) {
      if (data[i] == 'R' && device != nullptr) {
        device->Close();
        reopened += device->Open() ? 1 : 0;
      }
      if (data[i] == '.') dots.fetch_add(1);
    }
    return count;
  }
  CDevice* device = nullptr;
  std::atomic<int> reopened{0};
  std::atomic<int> dots{0};
};

TEST(DeviceParserStress, AParserMayCloseAndReopenItsOwnSocket) {
  device_test::LoopbackListener server;
  ReconnectingParser parser;
  auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  parser.device = device.get();
  ASSERT_TRUE(device->Open());
  int peer = server.Accept(5000);
  ASSERT_GE(peer, 0);
  constexpr int kRounds = 20;
  for (int round = 1; round <= kRounds; ++round) {
    ASSERT_TRUE(device_test::SendAll(peer, "R"));
    const int next = server.Accept(5000);
    ASSERT_GE(next, 0) << "round " << round;
    device_test::CloseFd(peer);
    peer = next;
    ASSERT_TRUE(device_test::SendAll(peer, "."));
    for (int i = 0; i < 1500 && parser.dots.load() < round; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(parser.dots.load(), round) << "the new reader receives";
  }
  // The new reader may hand over the last "." before the old one, still in Parse, has counted its Open.
  for (int i = 0; i < 1500 && parser.reopened.load() < kRounds; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(parser.reopened.load(), kRounds);
  device->Close();
  EXPECT_FALSE(static_cast<CSocket*>(device.get())->IsReaderRunning());
  device_test::CloseFd(peer);
}

// Close racing a Connect on another thread: when both have returned, a closed device has no reader left,
// and an open one has one.
TEST(SocketChannelStress, CloseRacingConnectLeavesNoReaderOnAClosedSocket) {
  device_test::LoopbackListener server;
  auto configuration = LoopbackComm<CSocketConfigurationTCPIP>(server.Port());
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  auto* channel = static_cast<CSocket*>(device.get());
  std::atomic<bool> accepting{true};
  std::thread acceptor([&] {
    while (accepting.load()) {
      const int fd = server.Accept(20);
      if (fd >= 0) device_test::CloseFd(fd);
    }
  });
  for (int round = 0; round < 200; ++round) {
    auto opening = std::async(std::launch::async, [&] { return device->Open(); });
    device->Close();
    opening.get();
    if (!device->IsOpen()) {
      // The reader of a connection the peer already dropped may still be ending by itself.
      for (int i = 0; i < 500 && channel->IsReaderRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_FALSE(channel->IsReaderRunning()) << "round " << round;
    }
    device->Close();
    EXPECT_FALSE(channel->IsReaderRunning());
  }
  accepting.store(false);
  acceptor.join();
}

// ---- the queued devices (a worker runs connection after connection)

class QueuedDeviceStress : public ::testing::Test {
 protected:
  void SetUp() override { SetDeviceReconnectPeriodMs(100); }
  void TearDown() override { SetDeviceReconnectPeriodMs(5000); }
  platform::HeadlessDriver driver_;
};

// Strings of a fixed size that say where they belong: "<S" and a 6-digit number, filler, ">".
constexpr std::size_t kStringSize = 64 * 1024;
std::string NumberedString(int n) {
  char head[16];
  std::snprintf(head, sizeof head, "<S%06d", n);
  std::string s = head;
  s += Filler(kStringSize - s.size() - 1, static_cast<char>('a' + n % 26));
  s += '>';
  return s;
}

// Checks that bytes are whole numbered strings in order; returns their numbers.
std::vector<int> WholeStrings(const std::string& bytes, std::string& fault) {
  std::vector<int> numbers;
  if (bytes.size() % kStringSize != 0) fault = "a string is cut: " + std::to_string(bytes.size()) + " bytes";
  for (std::size_t at = 0; at + kStringSize <= bytes.size(); at += kStringSize) {
    const int n = std::atoi(bytes.substr(at + 2, 6).c_str());
    if (bytes.compare(at, kStringSize, NumberedString(n)) != 0) {
      fault = "no whole string at byte " + std::to_string(at);
      break;
    }
    numbers.push_back(n);
  }
  return numbers;
}

// A peer in a process of its own: it accepts one connection from the listener, reads about a megabyte,
// says so through the pipe, then (when orderly) closes its sending side, and waits to be killed.
pid_t StartPeerProcess(int listener, bool orderly, int& ready) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int fd = ::accept(listener, nullptr, nullptr);
    char buffer[65536];
    std::size_t got = 0;
    while (fd >= 0 && got < (1u << 20)) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (orderly) ::shutdown(fd, SHUT_WR);
    (void)!::write(fds[1], "r", 1);
    for (int i = 0; i < 600; ++i) ::usleep(100000);  // killed long before
    ::_exit(0);
  }
  ::close(fds[1]);
  ready = fds[0];
  return pid;
}

int ListenerFd(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Small receive buffers: the killed peer holds little, so most of the data is still queued at the device.
  const int size = 64 * 1024;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 4);
  socklen_t length = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  port = ntohs(a.sin_port);
  return fd;
}

// A peer killed mid-transfer (a reset) or closing in order, then a new peer: what was queued goes to the new
// peer without another Send, as whole strings only; a reset is reported with what cannot be vouched for.
TEST_F(QueuedDeviceStress, ANewPeerGetsOnlyWholeStringsAndAResetIsReported) {
  constexpr int kStrings = 384;  // 24 MB: more than the first connection's buffers take
  const struct {
    const char* name;
    bool orderly;
  } cases[] = {{"killed", false}, {"closed in order", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint16_t port = 0;
    const int listener = ListenerFd(port);
    int ready = -1;
    const pid_t child = StartPeerProcess(listener, c.orderly, ready);
    ASSERT_GT(child, 0);
    Recorder owner;
    std::unique_ptr<CDevice> device(LoopbackClient(port).CreateDevice());
    device->SetNotificationTarget(owner.GetToken());
    ASSERT_TRUE(device->Open());
    for (int n = 0; n < kStrings; ++n) ASSERT_TRUE(device->Send(NumberedString(n)));
    pollfd p{ready, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the first peer read nothing";
    if (c.orderly) {
      // Its close is seen before it goes away.
      ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 4; }, kWait));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready);

    pollfd l{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&l, 1, 10000), 1) << "the device did not connect again";
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(peer, 0);
    std::string got;
    std::string fault;
    const std::string lastHead = NumberedString(kStrings - 1).substr(0, 8);
    for (int i = 0; i < 400; ++i) {
      got += device_test::ReceiveAtLeast(peer, kStrings * kStringSize, 100);
      // Until the last string has come whole (checked in full below).
      if (got.size() >= kStringSize && got.size() % kStringSize == 0 &&
          got.compare(got.size() - kStringSize, lastHead.size(), lastHead) == 0)
        break;
      driver_.ProcessPending();
    }
    const std::vector<int> numbers = WholeStrings(got, fault);
    std::printf("the new peer got %zu bytes, from string %d\n", got.size(), numbers.empty() ? -1 : numbers.front());
    EXPECT_EQ(fault, "");
    ASSERT_FALSE(numbers.empty()) << "nothing reached the new peer without another Send";
    EXPECT_EQ(numbers.back(), kStrings - 1);
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    driver_.ProcessPending();
    const auto lines = device_test::TakeErrorLines(*device);
    if (c.orderly) {
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_FALSE(lines.empty()) << "the reset was passed over";
      if (!lines.empty()) {
        EXPECT_TRUE(lines[0] == "serial read overlapped io failed" || lines[0] == "wsa send failed") << lines[0];
      }
      EXPECT_TRUE(HasLineStartingWith(lines, "bytes sent on the connection that cannot be vouched for: "));
      for (const std::string& line : lines) std::printf("reported: %s\n", line.c_str());
    }
    device->Close();
    device_test::CloseFd(peer);
    ::close(listener);
  }
}

// An exception of any kind out of the parser ends the connection as a queued error, and the device connects
// again.
TEST_F(QueuedDeviceStress, WhatAParserThrowsEndsTheConnectionAsAnError) {
  ThrowingParser parser;
  device_test::LoopbackListener server;
  std::unique_ptr<CDevice> device(LoopbackClient(server.Port()).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  const int first = server.Accept(5000);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(device_test::SendAll(first, "some bytes"));
  std::vector<std::string> lines;
  ASSERT_TRUE(driver_.RunUntil(
      [&] {
        for (const std::string& line : device_test::TakeErrorLines(*device)) lines.push_back(line);
        return !lines.empty();
      },
      kWait));
  EXPECT_EQ(lines, std::vector<std::string>{"unexpected device error: parser broke"});
  const int second = server.Accept(5000);
  EXPECT_GE(second, 0) << "the device did not connect again";
  device->Close();
  device_test::CloseFd(first);
  if (second >= 0) device_test::CloseFd(second);
}

// Close drops what is queued and says how much: a later Open sends nothing old to the new peer.
TEST_F(QueuedDeviceStress, CloseDiscardsWhatIsQueuedSoAReopenSendsNothingOld) {
  const std::string stale = Filler(256 * 1024, 'x');
  {
    SCOPED_TRACE("TCP client");
    device_test::LoopbackListener server;
    std::unique_ptr<CDevice> device(LoopbackClient(server.Port()).CreateDevice());
    ASSERT_TRUE(device->Open());
    const int first = server.Accept(5000);  // reads nothing
    ASSERT_GE(first, 0);
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(device->Send("stale-data|" + stale));
    ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesWritten() > 0; }, kWait));
    device->Close();
    driver_.ProcessPending();
    const auto texts = device_test::TakeTexts(*device);
    EXPECT_TRUE(HasLineStartingWith(texts, "communication closed: ")) << "the discarded bytes are reported";
    device_test::CloseFd(first);
    ASSERT_TRUE(device->Open());
    const int second = server.Accept(5000);
    ASSERT_GE(second, 0);
    ASSERT_TRUE(device->Send("fresh"));
    EXPECT_EQ(device_test::ReceiveAtLeast(second, 5, 5000), "fresh");
    device->Close();
    device_test::CloseFd(second);
  }
  const struct {
    const char* name;
    bool queuedEngine;
  } serialCases[] = {{"COM port device", true}, {"serial port", false}};
  for (const auto& c : serialCases) {
    SCOPED_TRACE(c.name);
    constexpr int kPort = 73;
    device_test::PtyPair first;
    ASSERT_TRUE(first.Ok()) << first.Problem();
    platform::SetComPortPath(kPort, first.DeviceEnd());
    std::unique_ptr<CDevice> device;
    if (c.queuedEngine) {
      CWinAPICOMPortDeviceConfiguration configuration;
      configuration.SetPort(kPort);
      device.reset(configuration.CreateDevice());
    } else {
      CSerialPortConfigurationSimple configuration;
      configuration.SetPort(kPort);
      device.reset(configuration.CreateDevice());
    }
    ASSERT_TRUE(device->Open());
    // Nobody reads the far end of the first pair, so most of this is still waiting at the Close.
    for (int i = 0; i < 16; ++i) {
      const std::string piece = "stale-data|" + stale;
      if (c.queuedEngine) {
        ASSERT_TRUE(device->Send(piece));
      } else {
        ASSERT_TRUE(device->Write(piece.data(), static_cast<unsigned>(piece.size()), false, 0));
      }
    }
    device->Close();
    driver_.ProcessPending();
    const auto texts = device_test::TakeTexts(*device);
    EXPECT_TRUE(HasLineStartingWith(texts, "communication closed: ")) << "the discarded bytes are reported";
    first.Stop();

    device_test::PtyPair second;
    ASSERT_TRUE(second.Ok()) << second.Problem();
    platform::SetComPortPath(kPort, second.DeviceEnd());
    const int far = ::open(second.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(far, 0);
    ASSERT_TRUE(device->Open());
    if (c.queuedEngine) {
      ASSERT_TRUE(device->Send("fresh"));
    } else {
      ASSERT_TRUE(device->Write("fresh", 5, true, 5000));
    }
    EXPECT_EQ(device_test::ReceiveAtLeast(far, 5, 5000), "fresh");
    device->Close();
    ::close(far);
    platform::SetComPortPath(kPort, "");
  }
}

// Devices destroyed while their workers run, over and over (ThreadSanitizer sees a worker that still calls
// a device whose derived part is gone).
TEST_F(QueuedDeviceStress, DestroyingARunningDeviceIsSafe) {
  device_test::LoopbackListener server;
  for (int round = 0; round < 30; ++round) {
    CollectingParser parser;
    std::unique_ptr<CDevice> client(LoopbackClient(server.Port()).CreateDevice(&parser));
    ASSERT_TRUE(client->Open());
    const int peer = server.Accept(5000);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(device_test::SendAll(peer, "data for the parser"));
    ASSERT_TRUE(client->Send("data for the peer"));
    if (round % 2 == 0) {
      for (int i = 0; i < 500 && parser.Bytes().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.reset();
    device_test::CloseFd(peer);
  }
  for (int round = 0; round < 10; ++round) {
    CWinAPIUDPSocketConfiguration udp;
    udp.SetIPAddress(127, 0, 0, 1);
    udp.SetPort(0);
    CWinAPITCPHostSocketConfiguration host;
    host.SetIPAddress(127, 0, 0, 1);
    host.SetPort(0);
    std::unique_ptr<CDevice> a(udp.CreateDevice());
    std::unique_ptr<CDevice> b(host.CreateDevice());
    ASSERT_TRUE(a->Open());
    ASSERT_TRUE(b->Open());
    std::this_thread::sleep_for(std::chrono::milliseconds(round));
  }
}

// Send and IsOpen race Open and Close of the GUI thread (ThreadSanitizer sees the unlocked state).
TEST_F(QueuedDeviceStress, SendRacingCloseIsSafeAndRefusedOnceClosed) {
  device_test::LoopbackListener server;
  std::unique_ptr<CDevice> device(LoopbackClient(server.Port()).CreateDevice());
  std::atomic<bool> running{true};
  std::thread sender([&] {
    for (int i = 0; i < 200000 && running.load(); ++i) {
      device->Send("x");
      (void)device->IsOpen();
    }
  });
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(device->Open());
    device->Close();
    EXPECT_FALSE(device->IsOpen());
  }
  running.store(false);
  sender.join();
  EXPECT_FALSE(device->Send("after"));
}

// ---- the COM port of the device engine, used directly

// The largest read interval means "return what is there": a read returns with the bytes that came, without
// waiting for more, and never waits without the stop event.
TEST(COMPortStress, TheLargestReadIntervalReturnsWhatCame) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  constexpr int kPort = 74;
  platform::SetComPortPath(kPort, pty.DeviceEnd());
  CWinAPICOMPortConfiguration settings;
  settings.SetPort(kPort);
  settings.SetReadIntervalTimeout(kReadIntervalReturnAtOnce);
  CWinAPICOMPort port(settings);
  platform::Event stop(platform::EventMode::ManualReset);
  port.Open(stop.Handle());
  const int far = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(far, 0);
  for (int round = 0; round < 5; ++round) {
    port.StartRead();
    ASSERT_EQ(::write(far, "abc", 3), 3);
    ASSERT_EQ(platform::WaitAny({port.GetReadOverlapped().GetWaitable()}, 5000), 0);
    unsigned count = 0;
    bool done = false;
    EXPECT_TRUE(ReturnsUnaided([&] { done = port.GetReadResult(count); }, [&] { pty.Stop(); }));
    if (!pty.Ok()) break;
    EXPECT_TRUE(done);
    EXPECT_EQ(std::string(port.GetReadBuffer().GetData(), count), "abc");
  }
  port.Close();
  ::close(far);
  platform::SetComPortPath(kPort, "");
}

// ---- line rates

// Every rate the serial screens offer opens a port, and the line then runs at exactly that rate.
TEST(SerialRates, EveryOfferedRateOpensAndIsApplied) {
  device_test::PtyPair pty;
  ASSERT_TRUE(pty.Ok()) << pty.Problem();
  constexpr int kPort = 75;
  platform::SetComPortPath(kPort, pty.DeviceEnd());
  // The rates of the serial configuration screen.
  for (const int rate : {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}) {
    SCOPED_TRACE(rate);
    CSerialPortConfigurationSimple configuration;
    configuration.SetPort(kPort);
    configuration.SetBaudRate(rate);
    std::unique_ptr<CDevice> device(configuration.CreateDevice());
    ASSERT_TRUE(device->Open());
    unsigned in = 0, out = 0;
    ASSERT_EQ(platform::GetSerialRate(static_cast<CSerialPort*>(device.get())->GetHandle(), in, out), 0);
    EXPECT_EQ(in, static_cast<unsigned>(rate));
    EXPECT_EQ(out, static_cast<unsigned>(rate));
    // stty knows only the rates with a constant (it shows the others as 0); the kernel's own record above
    // holds every rate.
    if (rate != 14400) {
      std::string words = " ";
      for (const std::string& word : device_test::SttyWords(pty.DeviceEnd())) words += word + " ";
      EXPECT_NE(words.find(" speed " + std::to_string(rate) + " baud "), std::string::npos) << words;
    }
    device->Close();
  }
  platform::SetComPortPath(kPort, "");
}

}  // namespace

}  // namespace device_stress_test
