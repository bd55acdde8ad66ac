#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "devices/comm_socket_device.h"
#include "platform/clock.h"

namespace comm_socket_device_test {

namespace {

// Collects what a device receives (on its reader thread).
class RecordingParser : public CParser {
 public:
  unsigned Parse(const char* data, unsigned count) override {
    std::lock_guard<std::mutex> guard(mutex_);
    text_.append(data, count);
    changed_.notify_all();
    return count;
  }
  // Waits (at most 5 s) until the text holds what.
  bool WaitFor(const std::string& what) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return text_.find(what) != std::string::npos; });
  }
  std::string Text() {
    std::lock_guard<std::mutex> guard(mutex_);
    return text_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
};

// A loopback socket of the type bound to port 0; closes itself.
struct LoopbackSocket {
  explicit LoopbackSocket(int type) {
    fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~LoopbackSocket() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  std::uint16_t port = 0;
};

// A port that nothing listens on (bound and released again).
std::uint16_t FreePort(int type) { return LoopbackSocket(type).port; }

// The loopback address with the port, to send a datagram to.
sockaddr_in LoopbackTo(std::uint32_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  return to;
}

template <class Configuration>
Configuration LoopbackConfiguration(std::uint32_t port) {
  Configuration configuration;
  configuration.ParseIPAddress("127.0.0.1");
  configuration.SetPort(port);
  return configuration;
}

bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) platform::SleepMs(10);
  return done();
}

TEST(CommSocketDevice, TcpExchangesDataNoticesThePeerClosingAndReconnects) {
  LoopbackSocket server(SOCK_STREAM);
  ASSERT_EQ(::listen(server.fd, 2), 0);
  RecordingParser parser;
  auto configuration = LoopbackConfiguration<CSocketConfigurationTCPIP>(server.port);
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  EXPECT_TRUE(device->Open()) << "a connected device stays connected";
  int peer = ::accept(server.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
  EXPECT_TRUE(parser.WaitFor("hello"));
  ASSERT_TRUE(device->Write("abc", 3, true, 2000));
  char buffer[16] = {};
  EXPECT_EQ(::recv(peer, buffer, sizeof buffer, 0), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");

  ::close(peer);
  EXPECT_TRUE(WaitUntil([&] { return !device->IsOpen(); })) << "the peer's close is noticed";
  EXPECT_FALSE(device->Write("x", 1, true, 100));

  ASSERT_TRUE(device->Open()) << "a later Open connects again";
  peer = ::accept(server.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(::send(peer, "again", 5, 0), 5);
  EXPECT_TRUE(parser.WaitFor("again"));
  device->Close();
  EXPECT_FALSE(static_cast<CSocket*>(device.get())->IsReaderRunning()) << "Close waits for the reader";
  ::close(peer);
}

// The configuration as a damaged settings file may hold it: the value of one record patched.
template <class Configuration>
Configuration WithRecord(Configuration configuration, const std::string& key, std::uint32_t value) {
  std::ostringstream out(std::ios::binary);
  configuration.Write(out);
  std::string records = out.str();
  const auto at = records.find(key) + key.size() + 4;
  for (int i = 0; i < 4; ++i) records[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  std::istringstream in(records, std::ios::binary);
  configuration.Read(in);
  return configuration;
}

TEST(CommSocketDevice, RefusesWhatCannotBeOpened) {
  // Nothing listens; a port that was never set; an octet read out of range, on a receiving socket (its text
  // reads as the broadcast address, which would bind); an empty local address, and one inet_addr cannot read.
  CSocketConfigurationTCPIP refused = LoopbackConfiguration<CSocketConfigurationTCPIP>(FreePort(SOCK_STREAM));
  CSocketConfigurationTCPIP unset;
  unset.ParseIPAddress("127.0.0.1");
  CUDPInSocketConfiguration octet =
      WithRecord(LoopbackConfiguration<CUDPInSocketConfiguration>(FreePort(SOCK_DGRAM)), "_SOCK_IPA1", 300);
  ASSERT_EQ(octet.GetOctet1(), 300u);
  CSocketConfigurationUDP noLocal = LoopbackConfiguration<CSocketConfigurationUDP>(FreePort(SOCK_DGRAM));
  CSocketConfigurationUDP badLocal = LoopbackConfiguration<CSocketConfigurationUDP>(FreePort(SOCK_DGRAM));
  badLocal.SetLocalAddress("1x.2.3.4");
  for (CDeviceConfiguration* configuration :
       std::initializer_list<CDeviceConfiguration*>{&refused, &unset, &octet, &noLocal, &badLocal}) {
    std::unique_ptr<CDevice> device(configuration->CreateDevice());
    EXPECT_FALSE(device->Open()) << configuration->GetDescription();
    EXPECT_FALSE(device->IsOpen());
    EXPECT_FALSE(device->Write("x", 1, false, 0));
  }
}

TEST(CommSocketDevice, UdpInDropsAnOversizedOrEmptyDatagramAndGoesOnReceiving) {
  RecordingParser parser;
  auto configuration = LoopbackConfiguration<CUDPInSocketConfiguration>(FreePort(SOCK_DGRAM));
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  LoopbackSocket sender(SOCK_DGRAM);
  sockaddr_in to = LoopbackTo(configuration.GetPort());
  const std::string big(3000, 'B');
  for (const std::string& datagram : {big, std::string(), std::string("$GPGGA,1*00\r\n")})
    ASSERT_EQ(::sendto(sender.fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(datagram.size()));
  EXPECT_TRUE(parser.WaitFor("$GPGGA,1*00\r\n"));
  EXPECT_EQ(parser.Text().find('B'), std::string::npos);
  auto* socket = static_cast<CSocket*>(device.get());
  EXPECT_EQ(socket->GetDroppedDatagrams(), 1u);
  EXPECT_TRUE(socket->IsReaderRunning());
}

TEST(CommSocketDevice, UdpOutSendsWithoutReaderAndTheUdpPairHearsItself) {
  LoopbackSocket receiver(SOCK_DGRAM);
  auto out = LoopbackConfiguration<CUDPOutSocketConfiguration>(receiver.port);
  std::unique_ptr<CDevice> sender(out.CreateDevice());
  ASSERT_TRUE(sender->Open());
  EXPECT_FALSE(static_cast<CSocket*>(sender.get())->IsReaderRunning());
  ASSERT_TRUE(sender->Write("datagram", 8, false, 0));
  char buffer[32] = {};
  EXPECT_EQ(::recv(receiver.fd, buffer, sizeof buffer, 0), 8);

  // Remote and local address alike: what the pair sends to its port comes back to its own receiver. The
  // local text is read the way inet_addr reads it ("127.1" is 127.0.0.1).
  auto pair = LoopbackConfiguration<CSocketConfigurationUDP>(FreePort(SOCK_DGRAM));
  pair.SetLocalAddress("127.1");
  RecordingParser parser;
  std::unique_ptr<CDevice> device(pair.CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  ASSERT_TRUE(device->Write("ping", 4, true, 1000));
  EXPECT_TRUE(parser.WaitFor("ping"));
  device->Close();
  EXPECT_FALSE(device->IsOpen());
  EXPECT_FALSE(device->Write("ping", 4, true, 1000));
}

// A parser that is slow at its first bytes (longer than any bounded wait for the reader would be).
class SlowParser : public CParser {
 public:
  unsigned Parse(const char*, unsigned count) override {
    if (!entered.exchange(true)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      finished.store(true);
    }
    return count;
  }
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
};

// Close waits for a reader that is inside a slow parser: given up on, the reader would go on in the parser
// and then read into a device that has been closed (here: destroyed at the end of the test).
TEST(CommSocketDevice, CloseWaitsForAReaderInsideASlowParser) {
  SlowParser parser;
  auto configuration = LoopbackConfiguration<CUDPInSocketConfiguration>(FreePort(SOCK_DGRAM));
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  LoopbackSocket sender(SOCK_DGRAM);
  sockaddr_in to = LoopbackTo(configuration.GetPort());
  ASSERT_EQ(::sendto(sender.fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
  ASSERT_TRUE(WaitUntil([&] { return parser.entered.load(); }));
  device->Close();
  EXPECT_TRUE(parser.finished.load());
  EXPECT_FALSE(static_cast<CSocket*>(device.get())->IsReaderRunning());
}

// A write without waiting on a peer that reads nothing answers false once the socket takes no more, and
// every write it answered true for reaches the peer whole and in order.
TEST(CommSocketDevice, AnUnwaitedWriteIsTrueOnlyForBytesHandedOver) {
  LoopbackSocket server(SOCK_STREAM);
  ASSERT_EQ(::listen(server.fd, 1), 0);
  auto configuration = LoopbackConfiguration<CSocketConfigurationTCPIP>(server.port);
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  ASSERT_TRUE(device->Open());
  const int peer = ::accept(server.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  timeval timeout{5, 0};
  setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string accepted;
  bool refused = false;
  // 64 MB at most: far more than the buffers of both ends hold.
  for (int i = 0; i < 1024 && !refused; ++i) {
    const std::string chunk(65536, static_cast<char>('a' + i % 26));
    if (device->Write(chunk.data(), static_cast<unsigned>(chunk.size()), false, 0)) {
      accepted += chunk;
    } else {
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
  std::string received;
  char buffer[65536];
  while (received.size() < accepted.size()) {
    const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);  // its 5 s receive limit bounds this
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_GE(received.size(), accepted.size());
  EXPECT_TRUE(received.compare(0, accepted.size(), accepted) == 0);
  device->Close();
  ::close(peer);
}

TEST(CommSocketDevice, WithoutParserBytesStayInTheParseBufferUpToItsSize) {
  LoopbackSocket server(SOCK_STREAM);
  ASSERT_EQ(::listen(server.fd, 1), 0);
  auto configuration = LoopbackConfiguration<CSocketConfigurationTCPIP>(server.port);
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  auto* socket = dynamic_cast<CSocket*>(device.get());
  ASSERT_NE(socket, nullptr);
  ASSERT_TRUE(device->Open());
  const int peer = ::accept(server.fd, nullptr, nullptr);
  const std::string block(5000, 'z');
  ASSERT_EQ(::send(peer, block.data(), block.size(), 0), 5000);
  EXPECT_TRUE(WaitUntil([&] { return socket->GetParseBufferLength() == CSocket::kParseBufferSize; }));
  EXPECT_EQ(device->GetParseBufferData(), 0u) << "a socket hands out no parse buffer data";
  ::close(peer);
}

}  // namespace

}  // namespace comm_socket_device_test
