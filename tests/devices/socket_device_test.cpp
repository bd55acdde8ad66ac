#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>
#include <chrono>
#include <thread>
#include <type_traits>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device_test_support.h"
#include "devices/device_winapi_socket.h"
#include "devices/device_winapi_socket_devices.h"
#include "devices/device_winapi_socket_errors.h"
#include "devices/device_winapi_socket_tcp.h"
#include "devices/device_winapi_socket_udp.h"
#include "platform/socket.h"

namespace socket_device_test {

namespace {

using device_test::CollectingParser;
using device_test::Recorder;

constexpr std::uint32_t kWait = 10000;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(SocketAddressText, FormatsAddressAndPort) {
  EXPECT_EQ(FormatSocketAddress(platform::MakeAddress("not an address", 5000)),
            "ip address: <unspecified> port: 5000");
  EXPECT_EQ(FormatSocketAddress(platform::MakeAddress("0.0.0.0", 65535)), "ip address: 0.0.0.0 port: 65535");
  EXPECT_EQ(FormatSocketAddress(platform::MakeAddress("127.0.0.1", 80)), "ip address: 127.0.0.1 port: 80");
}

// Only the receive and send errors can be given a code as well as take it; the event create and network
// events errors are always given theirs, the others always take errno.
TEST(SocketErrors, WhichConstructorsTakeTheCode) {
  EXPECT_TRUE((std::is_default_constructible_v<CTCPIPSocketError> && std::is_constructible_v<CTCPIPSocketError, int>));
  EXPECT_TRUE((std::is_default_constructible_v<CWSARecvFailedError> && std::is_constructible_v<CWSARecvFailedError, int>));
  EXPECT_TRUE((std::is_default_constructible_v<CWSASendFailedError> && std::is_constructible_v<CWSASendFailedError, int>));
  EXPECT_FALSE(std::is_default_constructible_v<CSocketEventCreateError>);
  EXPECT_TRUE((std::is_constructible_v<CSocketEventCreateError, int>));
  EXPECT_FALSE(std::is_default_constructible_v<CSocketNetworkEventsError>);
  EXPECT_FALSE((std::is_constructible_v<CSocketAcceptError, int>));
  EXPECT_FALSE((std::is_constructible_v<CSocketConnectWaitFailedError, int>));
  EXPECT_FALSE((std::is_constructible_v<CRecvFailedError, int>));
  EXPECT_FALSE((std::is_constructible_v<CSocketEnumEventsError, int>));
  EXPECT_FALSE((std::is_constructible_v<CWriteSocketWaitFailedError, int>));
}

TEST(SocketErrors, TextsKindsAndCodes) {
  try {
    ThrowErrno<CSocketAcceptError>(111);
  } catch (const std::shared_ptr<CError>& error) {
    const auto lines = error->Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "socket accept error");
    EXPECT_EQ(lines[1], "windows error id: 111");
  }
  EXPECT_THROW(ThrowError<CSocketNetworkEventsError>(111), std::shared_ptr<CNonFatalError>);
  try {
    ThrowError<CReadSocketWaitTimeoutError>();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    EXPECT_EQ(error->Lines(), (std::vector<std::string>{"socket error: read socket wait timeout"}));
  }
  EXPECT_EQ(CSocketInvalidError().Lines(), (std::vector<std::string>{"socket error: invalid handle"}));
  EXPECT_EQ(CSocketPortError(9999999).Lines(), (std::vector<std::string>{"socket port not set"}));
  EXPECT_EQ(CSocketPortError(70000).Lines(), (std::vector<std::string>{"socket port out of range: 70000"}));
}

TEST(SocketEvent, ReleasedEventIsNoLongerHeld) {
  CWinAPISocketEvent event;
  EXPECT_TRUE(event.IsValid());
  auto released = event.Release();
  EXPECT_TRUE(released);
  EXPECT_FALSE(event.IsValid());
  EXPECT_FALSE(event.Release());
  EXPECT_THROW(event.Set(), std::shared_ptr<CError>);
  EXPECT_THROW(event.Reset(), std::shared_ptr<CError>);
  EXPECT_THROW(event.SelectClose(0), std::shared_ptr<CError>);
}

// The engine reaches the events of the two records through the socket's own operations.
TEST(SocketEvent, TheReadAndWriteEventsAreThoseOfTheirRecords) {
  CWinAPITCPClientSocket tcp("127.0.0.1", 1);
  CWinAPIUDPSocket udp("127.0.0.1", 2);
  for (CWinAPISocket* socket : {static_cast<CWinAPISocket*>(&tcp), static_cast<CWinAPISocket*>(&udp)}) {
    EXPECT_EQ(&socket->GetReadEvent(), &socket->GetReadOverlapped().GetEvent());
    EXPECT_EQ(&socket->GetWriteEvent(), &socket->GetWriteOverlapped().GetEvent());
    EXPECT_NE(&socket->GetReadEvent(), &socket->GetWriteEvent());
  }
}

// A failed Open leaves the socket it made held (unconnected, or bound and listening) until Close, and a
// further Open on the object returns at once.
TEST(TCPSocket, AFailedOpenKeepsItsSocketUntilClose) {
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_STREAM);
  CWinAPITCPClientSocket client("127.0.0.1", port);
  CWinAPISocketEvent stop;
  EXPECT_THROW(client.Open(stop.GetHandle()), std::shared_ptr<CNonFatalError>);
  EXPECT_GE(client.GetSocket(), 0);

  CWinAPISocketEvent stopped;
  stopped.Set();
  CWinAPITCPHostSocket host("127.0.0.1", port);
  EXPECT_THROW(host.Open(stopped.GetHandle()), std::shared_ptr<CError>);
  EXPECT_GE(host.GetSocket(), 0);

  for (CWinAPITCPSocket* socket : std::initializer_list<CWinAPITCPSocket*>{&client, &host}) {
    const int held = socket->GetSocket();
    EXPECT_NO_THROW(socket->Open(stop.GetHandle()));
    EXPECT_EQ(socket->GetSocket(), held);
    EXPECT_EQ(socket->Close(), 0);
    EXPECT_EQ(socket->GetSocket(), -1);
    EXPECT_EQ(socket->Close(), -1);
    unsigned count = 0;
    EXPECT_THROW(socket->GetReadResult(count), std::shared_ptr<CError>);
  }
  // Close answers the system's close: a descriptor that was already gone gives its failure, -1.
  CWinAPITCPClientSocket gone("127.0.0.1", port);
  EXPECT_THROW(gone.Open(stop.GetHandle()), std::shared_ptr<CNonFatalError>);
  ASSERT_GE(gone.GetSocket(), 0);
  ::close(gone.GetSocket());
  EXPECT_EQ(gone.Close(), -1);
  EXPECT_EQ(gone.GetSocket(), -1);
  // The host's listening socket went with its Close: the port takes a new listener.
  CWinAPITCPHostSocket again("127.0.0.1", port);
  std::shared_ptr<CError> error;
  try {
    again.Open(stopped.GetHandle());
  } catch (const std::shared_ptr<CError>& raised) {
    error = raised;
  }
  EXPECT_NE(dynamic_cast<CSocketListenWaitFailedError*>(error.get()), nullptr);
}

TEST(TCPSocket, StopEventAbortsConnectAndListen) {
  CWinAPISocketEvent stop;
  stop.Set();
  CWinAPITCPHostSocket host("127.0.0.1", 0);
  EXPECT_THROW(host.Open(stop.GetHandle()), std::shared_ptr<CError>);
  for (long long port : {9999999LL, 70000LL, 0LL}) {
    CWinAPITCPClientSocket client("127.0.0.1", port);
    try {
      client.Open(stop.GetHandle());
      FAIL() << port;
    } catch (const std::shared_ptr<CError>& error) {
      EXPECT_NE(dynamic_cast<CSocketPortError*>(error.get()), nullptr) << port;
    }
  }
}

bool WaitFor(const platform::Waitable& waitable) {
  return platform::WaitAny({waitable}, kWait) == 0;
}

TEST(TCPSocket, OneBufferPerSendAndThePeersCloseAfterItsData) {
  device_test::LoopbackListener server;
  CWinAPITCPClientSocket client("127.0.0.1", server.Port());
  CWinAPISocketEvent stop;
  client.Open(stop.GetHandle());
  client.Open(stop.GetHandle());  // open already: nothing happens
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(client.GetTypeName(), "Network Connection (TCP-Client)");
  EXPECT_EQ(ntohs(client.GetRemoteAddress().sin_port), server.Port());
  EXPECT_NE(client.GetLocalAddress().sin_port, 0);

  unsigned count = 99;
  EXPECT_TRUE(client.GetWriteResult(count));  // a fresh record counts as completed with nothing
  EXPECT_EQ(count, 0u);
  const std::string big(5000, 's');
  client.StartWrite(big.data(), 5000);
  ASSERT_TRUE(WaitFor(client.GetWriteOverlapped().GetWaitable()));
  ASSERT_TRUE(client.GetWriteResult(count));
  EXPECT_EQ(count, 4096u);
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 4096, kWait).size(), 4096u);

  // Data sent just before the close is received before the close is reported.
  ASSERT_TRUE(device_test::SendAll(peer, "last words"));
  device_test::CloseFd(peer);
  client.StartRead();
  std::string received;
  bool closed = false;
  for (int i = 0; i < 100 && !closed; ++i) {
    const int which = platform::WaitAny(
        {client.GetCloseEvent().GetWaitable(), client.GetReadOverlapped().GetWaitable()}, kWait);
    if (which == 0) {
      closed = client.IsClosedByPeer();
    } else if (which == 1 && client.GetReadResult(count)) {
      received.append(client.GetReadBuffer().GetData(), count);
      client.StartRead();
    }
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(received, "last words");
  EXPECT_EQ(client.Close(), 0);
  EXPECT_EQ(client.Close(), -1);
}

// The host's listener listens again at once at the port of a connection it closed itself (that connection
// lingers there), and its listen queue is one connection deep: the host serves one peer at a time.
TEST(TCPSocket, HostListenerReusesItsPortAndQueuesOnePeer) {
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_STREAM);
  const sockaddr_in local = platform::MakeAddress("127.0.0.1", port);
  int listener = CWinAPITCPSocket::OpenListener(local);
  const int client = device_test::ConnectLoopback(port, kWait);
  ASSERT_GE(client, 0);
  const int accepted = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  device_test::CloseFd(accepted);  // the host closes first
  EXPECT_EQ(device_test::ReceiveAtLeast(client, 1, kWait), "");
  device_test::CloseFd(client);
  device_test::CloseFd(listener);
  ASSERT_NO_THROW(listener = CWinAPITCPSocket::OpenListener(local)) << "the closed connection blocks the port";

  // A listening socket reports the depth of its queue as its selective-acknowledgement count.
  tcp_info info{};
  socklen_t length = sizeof info;
  ASSERT_EQ(::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
  EXPECT_EQ(info.tcpi_state, TCP_LISTEN);
  EXPECT_EQ(info.tcpi_sacked, 1u) << "listen queue depth";
  device_test::CloseFd(listener);
}

// An accept that failed only because the peer gave up before it was taken is passed over; any other failure
// of the listening socket is raised.
TEST(TCPSocket, OnlyAnAbandonedAcceptIsPassedOver) {
  for (int err : {ECONNABORTED, EAGAIN, EINTR, EPROTO})
    EXPECT_TRUE(CWinAPITCPSocket::IsPassingAcceptError(err)) << err;
  for (int err : {EBADF, EMFILE, ENFILE, ENOBUFS, EINVAL})
    EXPECT_FALSE(CWinAPITCPSocket::IsPassingAcceptError(err)) << err;
}

// The host socket of the device engine waits again only when its accept found nobody to take; an accept
// that fails, a peer that gave up first among them, raises the accept error.
TEST(TCPSocket, TheHostSocketRaisesEveryFailedAccept) {
  for (int err : {EAGAIN, EINTR}) EXPECT_TRUE(CWinAPITCPSocket::IsRetriedAcceptError(err)) << err;
  for (int err : {ECONNABORTED, EPROTO, EBADF, EMFILE, ENFILE, ENOBUFS, EINVAL})
    EXPECT_FALSE(CWinAPITCPSocket::IsRetriedAcceptError(err)) << err;
}

// A stream write hands one buffer to the socket and stays pending while the socket has no room for the rest
// of it; it completes once the peer reads, and every byte reaches the peer in order. A write on a connection
// the peer reset raises the reset.
TEST(SocketWrite, AStreamWriteWaitsForRoomAndAResetIsRaised) {
  device_test::LoopbackListener server;
  CWinAPITCPClientSocket client("127.0.0.1", server.Port());
  CWinAPISocketEvent stop;
  client.Open(stop.GetHandle());
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  // Far more than the socket buffers of both ends hold while the peer reads nothing.
  std::string bytes(32 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  std::size_t started = 0;
  unsigned count = 99;
  while (started < bytes.size() && client.GetWriteResult(count)) {
    const unsigned piece =
        static_cast<unsigned>(std::min<std::size_t>(CWinAPISocketBuffer::kSize, bytes.size() - started));
    client.StartWrite(bytes.data() + started, piece);
    started += piece;
  }
  ASSERT_LT(started, bytes.size()) << "the socket never filled";
  EXPECT_FALSE(client.GetWriteResult(count)) << "the write that found no room completed";
  // The peer reads what was started; the waiting write completes as room comes.
  std::string got;
  std::thread reader([&] { got = device_test::ReceiveAtLeast(peer, started, kWait); });
  bool completed = false;
  for (int i = 0; i < 100000 && !completed; ++i) {
    platform::PollReady(client.GetSocket(), POLLOUT, 10);
    completed = client.GetWriteResult(count);
  }
  reader.join();
  EXPECT_TRUE(completed);
  EXPECT_EQ(count, CWinAPISocketBuffer::kSize);
  EXPECT_EQ(got.size(), started);
  EXPECT_TRUE(got == bytes.substr(0, started));
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 1, 200), "");

  // The peer resets the connection (closed with a zero linger).
  const linger reset{1, 0};
  ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  device_test::CloseFd(peer);
  ASSERT_TRUE(platform::PollReady(client.GetSocket(), POLLIN, kWait));
  bool raised = false;
  std::string text;
  try {
    client.StartWrite("after", 5);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    raised = dynamic_cast<CWSASendFailedError*>(error.get()) != nullptr;
    text = GetErrorText(*error);
  } catch (const std::shared_ptr<CError>& error) {
    raised = dynamic_cast<CWSASendFailedError*>(error.get()) != nullptr;
    text = GetErrorText(*error);
  }
  EXPECT_TRUE(raised) << "the reset was not raised as a failed send";
  // The failed send's own text first, then the bytes reported as sent that the peer may never have had.
  const std::size_t own = text.find("wsa send failed ");
  const std::size_t loss = text.find("bytes sent on the connection that cannot be vouched for: ");
  EXPECT_EQ(own, 0u) << text;
  EXPECT_NE(loss, std::string::npos) << text;
  EXPECT_LT(own, loss) << text;
}

// What a UDP socket raised, as its error (a recoverable one counts the same), or null.
template <class F>
CError* RaisedBy(F&& step, std::shared_ptr<CError>& keep) {
  try {
    step();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    keep = error;
  } catch (const std::shared_ptr<CError>& error) {
    keep = error;
  }
  return keep.get();
}

// The UDP socket on its own: an aborted wait keeps no socket, so the next Open waits again; the first
// datagram is delivered whole and its sender's address and port take every reply, whatever port the peer
// sends from later; a closed socket cannot be bound again; an address that is no dotted IPv4 address
// cannot be bound.
TEST(UDPSocket, LearnsItsPeerFromTheFirstDatagramAndKeepsItsBoundSocketAfterAFailedOpen) {
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_DGRAM);
  {
    CWinAPIUDPSocket aborted("127.0.0.1", port);
    CWinAPISocketEvent stop;
    stop.Set();
    std::shared_ptr<CError> error;
    EXPECT_NE(dynamic_cast<CSocketConnectWaitAbortedError*>(RaisedBy([&] { aborted.Open(stop.GetHandle()); }, error)),
              nullptr);
    // Bound, with no peer to send to; a further Open returns at once.
    EXPECT_GE(aborted.GetSocket(), 0);
    EXPECT_FALSE(device_test::UdpPortIsFree(port));
    EXPECT_NO_THROW(aborted.Open(stop.GetHandle()));
    error.reset();
    EXPECT_NE(dynamic_cast<CSocketInvalidWriteAddressError*>(RaisedBy([&] { aborted.StartWrite("x", 1); }, error)),
              nullptr);
    EXPECT_EQ(aborted.Close(), 0);
    EXPECT_TRUE(device_test::UdpPortIsFree(port));
  }
  CWinAPIUDPSocket socket("127.0.0.1", port);
  const int peer = device_test::UdpSocket("127.0.0.1");
  const int peerOtherPort = device_test::UdpSocket("127.0.0.1");
  ASSERT_GE(peer, 0);
  ASSERT_GE(peerOtherPort, 0);
  const sockaddr_in target = platform::MakeAddress("127.0.0.1", port);
  auto sendTo = [&](int fd, const std::string& bytes) {
    return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
  };
  std::thread sender([&] {
    for (int i = 0; i < 1000 && device_test::UdpPortIsFree(port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    sendTo(peer, "first datagram");
  });
  CWinAPISocketEvent stop;
  socket.Open(stop.GetHandle());
  sender.join();
  unsigned count = 0;
  ASSERT_TRUE(socket.GetReadResult(count));
  EXPECT_EQ(count, 14u);
  EXPECT_EQ(std::string(socket.GetReadBuffer().GetData(), count), "first datagram");
  EXPECT_FALSE(socket.IsClosedByPeer());

  socket.StartRead();
  ASSERT_GT(sendTo(peerOtherPort, "same host"), 0);
  ASSERT_TRUE(platform::PollReady(socket.GetSocket(), POLLIN, kWait));
  ASSERT_TRUE(socket.GetReadResult(count));
  EXPECT_EQ(std::string(socket.GetReadBuffer().GetData(), count), "same host");

  const std::string big(5000, 'b');
  socket.StartWrite(big.data(), static_cast<unsigned>(big.size()));
  EXPECT_EQ(device_test::ReceiveDatagram(peer, kWait), big.substr(0, 4096));
  EXPECT_EQ(device_test::ReceiveDatagram(peerOtherPort, 200), "");

  EXPECT_EQ(socket.Close(), 0);
  EXPECT_EQ(socket.Close(), -1);
  stop.Set();  // a bind that wrongly succeeds then ends its wait at once, as another error
  std::shared_ptr<CError> error;
  EXPECT_NE(dynamic_cast<CSocketBindError*>(RaisedBy([&] { socket.Open(stop.GetHandle()); }, error)), nullptr);

  CWinAPIUDPSocket unnamed("127.0.0.x", port);
  EXPECT_NE(unnamed.GetAddressText().find("<unspecified>"), std::string::npos);
  error.reset();
  EXPECT_NE(dynamic_cast<CSocketBindError*>(RaisedBy([&] { unnamed.Open(stop.GetHandle()); }, error)), nullptr);
  device_test::CloseFd(peer);
  device_test::CloseFd(peerOtherPort);
}

class SocketDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDeviceReconnectPeriodMs(200); }
  void TearDown() override { SetDeviceReconnectPeriodMs(5000); }

  template <class Configuration>
  static Configuration Loopback(std::uint32_t port) {
    Configuration configuration;
    configuration.SetIPAddress(127, 0, 0, 1);
    configuration.SetPort(port);
    return configuration;
  }

  platform::HeadlessDriver driver_;
};

TEST_F(SocketDeviceTest, TCPClientExchangesReconnectsAndStopsPromptly) {
  device_test::LoopbackListener server;
  CollectingParser parser;
  Recorder owner;
  std::unique_ptr<CDevice> device(
      Loopback<CWinAPITCPClientSocketConfiguration>(server.Port()).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  // Queued before the connection: goes out once it stands, longer than one buffer and whole.
  std::string big;
  for (int i = 0; i < 9000; ++i) big += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(device->Send(big));

  int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, big.size(), kWait), big);
  ASSERT_TRUE(device_test::SendAll(peer, "from the server"));
  ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes() == "from the server"; }, kWait));
  ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesWritten() == big.size(); }, kWait));
  // The parser runs on the worker; the count reaches the GUI thread by a message that may still be queued.
  ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesRead() == 15u; }, kWait));
  EXPECT_EQ(owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN), static_cast<std::int32_t>(big.size()));

  // The server drops the connection: the device ends it without an error and connects again.
  device_test::CloseFd(peer);
  peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(device->Send("again"));
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 5, kWait), "again");
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 7; }, kWait));
  EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 3, 3, 4, 5, 2, 3, 3}));
  EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 0u);

  device->Close();
  EXPECT_FALSE(device->IsOpen());
  driver_.ProcessPending();
  const auto states = owner.States();
  EXPECT_EQ(std::vector<std::uint32_t>(states.end() - 3, states.end()), (std::vector<std::uint32_t>{4, 5, 1}));
  const auto texts = device_test::TakeTexts(*device);
  EXPECT_TRUE(Contains(texts, "Network Connection (TCP-Client) communication starting..."));
  EXPECT_TRUE(Contains(texts, "configuration -> ip address: 127.0.0.1 port: " + std::to_string(server.Port())));
  EXPECT_TRUE(Contains(texts, "remote ip info -> ip address: 127.0.0.1 port: " + std::to_string(server.Port())));
  EXPECT_EQ(texts.back(), "communication disabled");
  EXPECT_FALSE(device->Send("closed"));
  device_test::CloseFd(peer);
}

TEST_F(SocketDeviceTest, TCPClientThatFindsNobodyQueuesOneErrorPerAttempt) {
  // A free port where nobody listens, and port 0, which no peer can have: both open, and each attempt's
  // failure is queued.
  const struct {
    std::uint16_t port;
    const char* error;
  } cases[] = {{device_test::FreeLoopbackPort(SOCK_STREAM), "socket error: network events"},
               {0, "socket port out of range: 0"}};
  for (const auto& c : cases) {
    Recorder owner;
    std::unique_ptr<CDevice> device(Loopback<CWinAPITCPClientSocketConfiguration>(c.port).CreateDevice());
    ASSERT_TRUE(device->Open()) << c.port;
    device->SetNotificationTarget(owner.GetToken());
    ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) >= 2; }, kWait)) << c.port;
    device->Close();
    driver_.ProcessPending();
    const auto lines = device_test::TakeErrorLines(*device);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.error);
    const auto states = owner.States();
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<std::uint32_t>(states.begin(), states.begin() + 4),
              (std::vector<std::uint32_t>{2, 5, 2, 5}));
  }
}

// A port no socket can use, as a damaged or old settings file may hold it (the port record's value patched):
// every kind opens, and each attempt's socket refuses the port, which is queued before the next attempt.
template <class Configuration>
std::unique_ptr<CDevice> DeviceWithStoredPort(std::uint32_t port) {
  Configuration configuration;
  configuration.SetIPAddress(127, 0, 0, 1);
  std::ostringstream out(std::ios::binary);
  configuration.Write(out);
  std::string records = out.str();
  const auto at = records.find("SOCKPORTNM") + 14;
  for (int i = 0; i < 4; ++i) records[at + i] = static_cast<char>((port >> (8 * i)) & 0xFF);
  std::istringstream in(records, std::ios::binary);
  configuration.Read(in);
  EXPECT_EQ(configuration.GetPort(), port);
  return std::unique_ptr<CDevice>(configuration.CreateDevice());
}

TEST_F(SocketDeviceTest, AnUnsetOrOutOfRangePortIsRefusedAtEveryAttempt) {
  const struct {
    const char* kind;
    std::unique_ptr<CDevice> (*make)(std::uint32_t);
  } kinds[] = {{"TCP client", DeviceWithStoredPort<CWinAPITCPClientSocketConfiguration>},
               {"TCP host", DeviceWithStoredPort<CWinAPITCPHostSocketConfiguration>},
               {"UDP", DeviceWithStoredPort<CWinAPIUDPSocketConfiguration>}};
  for (const auto& kind : kinds) {
    for (std::uint32_t port : {9999999u, 70000u}) {
      SCOPED_TRACE(std::string(kind.kind) + " " + std::to_string(port));
      Recorder owner;
      std::unique_ptr<CDevice> device = kind.make(port);
      device->SetNotificationTarget(owner.GetToken());
      EXPECT_TRUE(device->Open());
      EXPECT_TRUE(device->IsOpen());
      ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) >= 2; }, kWait));
      device->Close();
      driver_.ProcessPending();
      const auto lines = device_test::TakeErrorLines(*device);
      ASSERT_GE(lines.size(), 2u);
      const std::string refused = port == 9999999u ? "socket port not set" : "socket port out of range: 70000";
      EXPECT_EQ(lines[0], refused);
      EXPECT_EQ(lines[1], refused);
      const auto states = owner.States();
      ASSERT_GE(states.size(), 4u);
      EXPECT_EQ(std::vector<std::uint32_t>(states.begin(), states.begin() + 4),
                (std::vector<std::uint32_t>{2, 5, 2, 5}));
    }
  }
}

// Once its peer went away the host ends the connection (4, 5) and listens again only after the reconnect
// pause, made here far longer than the test takes: a client that comes meanwhile is refused.
TEST_F(SocketDeviceTest, TCPHostServesOnePeerAtATimeAndPausesBeforeListeningAgain) {
  SetDeviceReconnectPeriodMs(10 * 60 * 1000);
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_STREAM);
  CollectingParser parser;
  Recorder owner;
  std::unique_ptr<CDevice> device(Loopback<CWinAPITCPHostSocketConfiguration>(port).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  int first = device_test::ConnectLoopback(port, kWait);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 3; }, kWait));
  // A second client is refused while the first is served: nobody listens any more.
  EXPECT_EQ(device_test::ConnectLoopback(port, 0), -1);
  ASSERT_TRUE(device_test::SendAll(first, "hello host"));
  ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes() == "hello host"; }, kWait));
  ASSERT_TRUE(device->Send("hello client"));
  EXPECT_EQ(device_test::ReceiveAtLeast(first, 12, kWait), "hello client");

  const std::size_t served = owner.States().size();
  device_test::CloseFd(first);
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= served + 2; }, kWait));
  EXPECT_EQ(device_test::ConnectLoopback(port, 0), -1) << "the host listened again without its pause";
  device->Close();
  driver_.ProcessPending();
  const std::vector<std::uint32_t> states = owner.States();
  EXPECT_EQ(std::vector<std::uint32_t>(states.begin() + static_cast<std::ptrdiff_t>(served), states.end()),
            (std::vector<std::uint32_t>{4, 5, 1}));
  EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 0u);
  EXPECT_EQ(device->GetBytesRead(), 10u);
}

// A change made through GetConfiguration while the device is open waits for the next Open after a Close; a
// second Open of an open device takes no new copy.
TEST_F(SocketDeviceTest, AChangedConfigurationTakesEffectAtTheNextOpenOnly) {
  const std::uint16_t first = device_test::FreeLoopbackPort(SOCK_STREAM);
  std::uint16_t second = device_test::FreeLoopbackPort(SOCK_STREAM);
  for (int attempt = 0; attempt < 10 && second == first; ++attempt) second = device_test::FreeLoopbackPort(SOCK_STREAM);
  ASSERT_NE(first, second);
  CollectingParser parser;
  std::unique_ptr<CDevice> device(Loopback<CWinAPITCPHostSocketConfiguration>(first).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  auto* configured = dynamic_cast<CSocketConfiguration*>(device->GetConfiguration());
  ASSERT_NE(configured, nullptr);
  ASSERT_TRUE(configured->SetPort(second));
  EXPECT_TRUE(device->Open());
  int peer = device_test::ConnectLoopback(first, kWait);
  EXPECT_GE(peer, 0) << "the open device still listens at the port it was opened with";
  device_test::CloseFd(peer);
  device->Close();

  ASSERT_TRUE(device->Open());
  peer = device_test::ConnectLoopback(second, kWait);
  EXPECT_GE(peer, 0) << "opened again, the device listens at the changed port";
  EXPECT_EQ(device_test::ConnectLoopback(first, 0), -1);
  device_test::CloseFd(peer);
  device->Close();
}

// After the pause the host listens again and serves the next peer.
TEST_F(SocketDeviceTest, TCPHostListensAgainAfterItsPause) {
  SetDeviceReconnectPeriodMs(50);
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_STREAM);
  CollectingParser parser;
  std::unique_ptr<CDevice> device(Loopback<CWinAPITCPHostSocketConfiguration>(port).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  int first = device_test::ConnectLoopback(port, kWait);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(device_test::SendAll(first, "first"));
  ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes() == "first"; }, kWait));
  device_test::CloseFd(first);
  const int second = device_test::ConnectLoopback(port, kWait);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(device_test::SendAll(second, "+second"));
  ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes() == "first+second"; }, kWait));
  device->Close();
  device_test::CloseFd(second);
}

TEST_F(SocketDeviceTest, ClosingWhileListeningQueuesTheAbortedWait) {
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_STREAM);
  Recorder owner;
  std::unique_ptr<CDevice> device(Loopback<CWinAPITCPHostSocketConfiguration>(port).CreateDevice());
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 1; }, kWait));
  device->Close();
  driver_.ProcessPending();
  EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 5, 1}));
  const auto lines = device_test::TakeErrorLines(*device);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "listen wait failed");
}

TEST_F(SocketDeviceTest, UDPLearnsItsPeerAndIgnoresAStranger) {
  const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_DGRAM);
  CollectingParser parser;
  Recorder owner;
  std::unique_ptr<CDevice> device(Loopback<CWinAPIUDPSocketConfiguration>(port).CreateDevice(&parser));
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  const int peer = device_test::UdpSocket("127.0.0.1");
  const int stranger = device_test::UdpSocket("127.0.0.2");
  const sockaddr_in target = platform::MakeAddress("127.0.0.1", port);
  auto sendTo = [&](int fd, const std::string& bytes) {
    return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
  };
  // Once the worker has bound the port, the first datagram makes its sender the peer.
  ASSERT_TRUE(driver_.RunUntil([&] { return !device_test::UdpPortIsFree(port); }, kWait));
  ASSERT_GT(sendTo(peer, "first"), 0);
  ASSERT_TRUE(driver_.RunUntil([&] { return !parser.Bytes().empty(); }, kWait));
  EXPECT_EQ(parser.Bytes(), "first");
  const std::size_t before = parser.Bytes().size();
  ASSERT_GT(sendTo(stranger, "stranger"), 0);
  const std::string oversized(5000, 'o');
  ASSERT_GT(sendTo(peer, oversized), 0);
  ASSERT_GT(sendTo(peer, "second"), 0);
  ASSERT_TRUE(driver_.RunUntil([&] { return parser.Bytes().size() >= before + 6; }, kWait));
  EXPECT_EQ(parser.Bytes().substr(before), "second");

  ASSERT_TRUE(device->Send("reply"));
  EXPECT_EQ(device_test::ReceiveDatagram(peer, kWait), "reply");
  EXPECT_EQ(device_test::ReceiveDatagram(stranger, 200), "");

  driver_.ProcessPending();
  const auto texts = device_test::TakeTexts(*device);
  const bool strangerNoted = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("127.0.0.2") != std::string::npos && t.find("not the peer") != std::string::npos;
  });
  const bool oversizedNoted = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("datagram of 5000 bytes dropped") != std::string::npos;
  });
  EXPECT_FALSE(strangerNoted) << "a stranger's datagram is dropped silently";
  EXPECT_TRUE(oversizedNoted);
  EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 0u);
  device->Close();
  device_test::CloseFd(peer);
  device_test::CloseFd(stranger);
}

// Strings of every size about one buffer, queued at once: a stream peer gets them whole and in order, a
// datagram peer one datagram per string (a string longer than a buffer as buffer-sized datagrams), and the
// owner hears of every byte.
TEST_F(SocketDeviceTest, QueuedStringsGoOutInOrderAndEveryByteIsReported) {
  const std::vector<std::size_t> sizes = {1, 4095, 4096, 4097, 70000, 5, 3 * 4096 + 1, 2};
  std::vector<std::string> strings;
  std::string all;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::string s(sizes[i], static_cast<char>('a' + i));
    s.back() = static_cast<char>('0' + i);
    strings.push_back(s);
    all += s;
  }
  for (const bool stream : {true, false}) {
    SCOPED_TRACE(stream ? "TCP client" : "UDP");
    Recorder owner;
    std::unique_ptr<CDevice> device;
    int peer = -1;
    device_test::LoopbackListener server;
    if (stream) {
      device.reset(Loopback<CWinAPITCPClientSocketConfiguration>(server.Port()).CreateDevice());
      ASSERT_TRUE(device->Open());
      peer = server.Accept(kWait);
    } else {
      const std::uint16_t port = device_test::FreeLoopbackPort(SOCK_DGRAM);
      device.reset(Loopback<CWinAPIUDPSocketConfiguration>(port).CreateDevice());
      ASSERT_TRUE(device->Open());
      peer = device_test::UdpSocket("127.0.0.1");
      // Room for every datagram even if the test reads late.
      const int room = 1 << 20;
      ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
      ASSERT_TRUE(driver_.RunUntil([&] { return !device_test::UdpPortIsFree(port); }, kWait));
      const sockaddr_in target = platform::MakeAddress("127.0.0.1", port);
      ASSERT_EQ(::sendto(peer, "peer", 4, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target), 4);
      ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesRead() == 4; }, kWait));
    }
    ASSERT_GE(peer, 0);
    device->SetNotificationTarget(owner.GetToken());
    for (const std::string& s : strings) ASSERT_TRUE(device->Send(s));
    if (stream) {
      const std::string got = device_test::ReceiveAtLeast(peer, all.size(), kWait);
      EXPECT_EQ(got.size(), all.size());
      EXPECT_TRUE(got == all);
    } else {
      for (const std::string& s : strings) {
        for (std::size_t at = 0; at < s.size(); at += 4096) {
          const std::string expected = s.substr(at, 4096);
          const std::string got = device_test::ReceiveDatagram(peer, kWait);
          ASSERT_EQ(got.size(), expected.size()) << "datagram of string " << s.size() << " at " << at;
          EXPECT_TRUE(got == expected);
        }
      }
    }
    EXPECT_TRUE(device_test::AllWrittenWithoutError(driver_, *device, owner, all.size(), kWait));
    device->Close();
    device_test::CloseFd(peer);
  }
}

TEST_F(SocketDeviceTest, NotificationsReachTheOwnerInPostingOrder) {
  device_test::LoopbackListener server;
  Recorder owner;
  std::unique_ptr<CDevice> device(Loopback<CWinAPITCPClientSocketConfiguration>(server.Port()).CreateDevice());
  ASSERT_TRUE(device->Open());
  device->SetNotificationTarget(owner.GetToken());
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(device_test::SendAll(peer, "abc"));
  ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesRead() == 3; }, kWait));
  ASSERT_TRUE(device->Send("xy"));
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 2, kWait), "xy");
  ASSERT_TRUE(driver_.RunUntil([&] { return device->GetBytesWritten() == 2; }, kWait));
  device->Close();
  driver_.ProcessPending();

  // Each notification follows the one before it as the worker posted them; the texts match the 1128s.
  std::vector<std::uint32_t> sequence;
  for (const auto& m : owner.messages)
    if (m.message != DEVICE_MSG_TEXT && !(m.message == DEVICE_MSG_BYTES_READ && m.wParam == 0))
      sequence.push_back(m.message == DEVICE_MSG_STATE ? m.wParam : m.message);
  const std::vector<std::uint32_t> expected = {2, 3, 3, DEVICE_MSG_BYTES_READ, DEVICE_MSG_BYTES_WRITTEN, 4, 5, 1};
  EXPECT_EQ(sequence, expected);
  const auto texts = device_test::TakeTexts(*device);
  EXPECT_EQ(owner.Count(DEVICE_MSG_TEXT), texts.size());
  EXPECT_EQ(owner.LastTotal(DEVICE_MSG_BYTES_READ), 3);
  device_test::CloseFd(peer);
}

// A TCP client whose socket sends "first" from the worker as the connection's first wait begins (so only
// the write request can start it), and whose write of "first" queues "second!" as it goes out: the
// write-done and the write-request events are signalled together at the worker's next wait.
class ScriptedClientDevice : public CWinAPITCPClientSocketDevice {
 public:
  using CWinAPITCPClientSocketDevice::CWinAPITCPClientSocketDevice;
  ~ScriptedClientDevice() override { Close(); }

  CWinAPISocket* CreateSocket() override {
    CSocketConfiguration* settings = GetSocketSettings();
    return new Socket(*this, settings->GetIPAddressText(), settings->GetPort());
  }

 private:
  class Socket : public CWinAPITCPClientSocket {
   public:
    Socket(CDevice& device, const std::string& address, long long port)
        : CWinAPITCPClientSocket(address, port), device_(device) {}
    CWinAPISocketOverlapped& GetWriteOverlapped() override {
      if (!waited_) {
        waited_ = true;
        device_.Send("first");
      }
      return CWinAPITCPClientSocket::GetWriteOverlapped();
    }
    void StartWrite(const char* data, unsigned count) override {
      CWinAPITCPClientSocket::StartWrite(data, count);
      if (std::string(data, count) == "first") device_.Send("second!");
    }

   private:
    CDevice& device_;
    bool waited_ = false;
  };
};

TEST_F(SocketDeviceTest, AWriteThatCompletedBesideAWriteRequestIsCounted) {
  device_test::LoopbackListener server;
  Recorder owner;
  ScriptedClientDevice device(Loopback<CWinAPITCPClientSocketConfiguration>(server.Port()));
  device.SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(device.Open());
  const int peer = server.Accept(kWait);
  ASSERT_GE(peer, 0);
  EXPECT_EQ(device_test::ReceiveAtLeast(peer, 12, kWait), "firstsecond!");
  EXPECT_TRUE(device_test::AllWrittenWithoutError(driver_, device, owner, 12, kWait))
      << "bytes written told: " << owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN);
  EXPECT_EQ(device.GetBytesWritten(), 12u);
  EXPECT_EQ(owner.Count(DEVICE_MSG_BYTES_WRITTEN), 2u);
  device.Close();
  device_test::CloseFd(peer);
}

}  // namespace

}  // namespace socket_device_test
