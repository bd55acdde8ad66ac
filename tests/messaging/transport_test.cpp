#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "devices/comm_serial_configuration.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device_test_support.h"
#include "foundation/met_file_io.h"
#include "messaging/messaging_constants.h"
#include "messaging/messaging_test_support.h"
#include "platform/serial_port.h"
#include "support/test_home.h"

namespace {

using messaging_test::Fixture;

constexpr int kComPort = 41;

// Short waits for the tests; restored afterwards.
struct ShortWaits {
  ShortWaits() {
    MessagingTiming::SetReopenPeriodMs(50);
    MessagingTiming::SetWriteLimitMs(5000);
  }
  ~ShortWaits() {
    MessagingTiming::SetReopenPeriodMs(5000);
    MessagingTiming::SetWriteLimitMs(60000);
  }
};

std::shared_ptr<CDeviceConfiguration> TcpTo(std::uint16_t port) {
  auto configuration = std::make_shared<CSocketConfigurationTCPIP>();
  configuration->SetIPAddress(127, 0, 0, 1);
  configuration->SetPort(port);
  return configuration;
}

std::shared_ptr<CDeviceConfiguration> UdpTo(std::uint16_t port) {
  auto configuration = std::make_shared<CUDPOutSocketConfiguration>();
  configuration->SetIPAddress(127, 0, 0, 1);
  configuration->SetPort(port);
  return configuration;
}

std::uint16_t LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// A TCP listener on 127.0.0.1 at a given port (0: any), so that a peer can go away and come back on it.
int ListenOn(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int AcceptWithin(int listener, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    ::usleep(10000);
  }
  return -1;
}

void CloseWithReset(int fd) {
  linger hard{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd);
}

// A drop of the test format with a port of one kind assigned to it; its records go out while samples
// arrive. The port is enabled only after the first records were queued, so that records queued while
// it was disabled go out first.
struct Transmission {
  Fixture f;
  std::shared_ptr<CMessagingTransport> port;
  std::shared_ptr<messaging_test::CDrop> drop;

  void Start(const std::shared_ptr<CDeviceConfiguration>& configuration, const std::string& kind) {
    port = kind == "serial" ? f.format->AddSerialPort() : kind == "udp" ? f.format->AddUDPPort() : f.format->AddTCPIPPort();
    port->SetDeviceConfiguration(configuration);
    port->SetAutoUse();
    drop = f.AddDrop("Drop 7");
    f.AddSamples(*drop, {1.5, 2.25});
    port->Enable();
    for (int batch = 0; batch < 20; ++batch) f.AddSamples(*drop, {batch * 0.5, -batch * 1.25, 1000.0 + batch});
    f.EndAcquisition(*drop);
  }
  std::uint32_t RecordCount() { return static_cast<std::uint32_t>(f.format->FindSession(drop->GetId())->GetRecords().size()); }
  bool AllReported() { return port->GetRecordsSent() + port->GetRecordsFailed() == static_cast<int>(RecordCount()); }
};

// Every kind of port delivers the records byte for byte as the auto-save file holds them, and the
// statistics count every record and byte.
TEST(TransmissionPort, SerialTcpAndUdpCarryTheAutoSavedBytes) {
  ShortWaits waits;
  for (const char* kindText : {"tcp", "udp", "serial"}) {
    const std::string kind = kindText;
    SCOPED_TRACE(kind);
    Transmission t;
    std::string received;
    if (kind == "tcp") {
      const int listener = ListenOn(0);
      ASSERT_GE(listener, 0);
      t.Start(TcpTo(LocalPort(listener)), kind);
      const int peer = AcceptWithin(listener, 10000);
      ASSERT_GE(peer, 0);
      const std::string expected = t.f.SessionBytes(t.drop->GetId());
      received = device_test::ReceiveAtLeast(peer, expected.size(), 10000);
      ::close(peer);
      ::close(listener);
    } else if (kind == "udp") {
      const int receiver = device_test::UdpSocket("127.0.0.1");
      ASSERT_GE(receiver, 0);
      t.Start(UdpTo(LocalPort(receiver)), kind);
      const std::string expected = t.f.SessionBytes(t.drop->GetId());
      std::uint32_t datagrams = 0;
      while (received.size() < expected.size()) {
        const std::string datagram = device_test::ReceiveDatagram(receiver, 10000);
        if (datagram.empty()) break;
        received += datagram;
        ++datagrams;
      }
      EXPECT_EQ(datagrams, t.RecordCount());  // one datagram per record
      ::close(receiver);
    } else {
      device_test::PtyPair pty;
      ASSERT_TRUE(pty.Ok()) << pty.Problem();
      platform::SetComPortPath(kComPort, pty.DeviceEnd());
      const int peer = ::open(pty.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(peer, 0);
      auto serial = std::make_shared<CSerialPortConfigurationDeluxe>();
      serial->SetPort(kComPort);
      serial->SetBaudRate(115200);
      t.Start(serial, kind);
      const std::string expected = t.f.SessionBytes(t.drop->GetId());
      received = device_test::ReceiveAtLeast(peer, expected.size(), 10000);
      ::close(peer);
    }
    ASSERT_TRUE(t.f.driver.RunUntil([&] { return t.AllReported(); }, 10000));
    const auto session = t.f.format->FindSession(t.drop->GetId());
    const std::string saved = messaging_test::ReadFile(session->GetFileName());
    EXPECT_EQ(saved, t.f.SessionBytes(t.drop->GetId()));
    EXPECT_EQ(received, saved);
    EXPECT_EQ(t.port->GetRecordsSent(), static_cast<int>(t.RecordCount()));
    EXPECT_EQ(t.port->GetBytesSent(), static_cast<int>(saved.size()));
    EXPECT_EQ(t.port->GetRecordsFailed(), 0);
    EXPECT_EQ(t.port->GetRecordsQueued(), static_cast<int>(t.RecordCount()));
    EXPECT_EQ(t.port->GetBytesQueued(), 0u);
    t.port->Disable();
    t.f.driver.ProcessPending();
    EXPECT_EQ(t.port->GetStatusMessage(), "port disabled");
    EXPECT_NE(messaging_test::LogText(t.f.format->GetLog()).find("transmission port " + t.port->GetName() + " closed"),
              std::string::npos);
  }
}

// Counts the ports' reports of records sent or failed.
struct CounterReports : CTransportsFrameInterface {
  void UpdateTransportStatus(CMessagingTransport&) override {}
  void UpdateTransportCounters(CMessagingTransport&) override { ++reports; }
  void UpdateTransportQueued(CMessagingTransport&) override {}
  void UpdateTransportLaunches(CMessagingTransport&) override {}
  int reports = 0;
};

// A TCP peer that goes away while a long record is being written: that record is reported as failed (which
// one, in the log) and counted; the records after it wait and arrive whole once the peer listens again.
TEST(TransmissionPort, TcpPeerLostMidRecordReportsItAndResumesWhenBack) {
  ShortWaits waits;
  Fixture f;
  int listener = ListenOn(0);
  ASSERT_GE(listener, 0);
  const std::uint16_t tcpPort = LocalPort(listener);
  auto port = f.format->AddTCPIPPort();
  port->SetDeviceConfiguration(TcpTo(tcpPort));
  CounterReports counters;
  port->SetTransportsFrame(&counters);
  port->Enable();
  const int first = AcceptWithin(listener, 10000);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port enabled"; }, 10000));

  const std::string big(16 * 1024 * 1024, 'B');
  port->QueueRecord(big, "Drop 9");
  const std::string after[] = {"second record\r\n", "third record\r\n", std::string(5000, 'x') + "\r\n"};
  for (const std::string& record : after) port->QueueRecord(record, "Drop 9");
  // The peer reads a little of the long record and goes away, listener and all.
  EXPECT_EQ(device_test::ReceiveAtLeast(first, 65536, 10000).size() >= 65536, true);
  ::close(listener);
  CloseWithReset(first);
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetRecordsFailed() == 1; }, 15000));
  EXPECT_EQ(port->GetBytesFailed(), static_cast<int>(big.size()));
  EXPECT_GE(counters.reports, 1);  // the failure is on the frame, though nothing was sent
  EXPECT_TRUE(port->HasQueuedData());  // the later records wait for the peer

  listener = ListenOn(tcpPort);
  ASSERT_GE(listener, 0);
  const int second = AcceptWithin(listener, 10000);
  ASSERT_GE(second, 0);
  std::string expected;
  for (const std::string& record : after) expected += record;
  EXPECT_EQ(device_test::ReceiveAtLeast(second, expected.size(), 10000), expected);
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetRecordsSent() == 3; }, 10000));
  EXPECT_EQ(port->GetRecordsFailed(), 1);
  const std::string log = messaging_test::LogText(f.format->GetLog());
  EXPECT_NE(log.find("transmission port TCPIP 1 failed to send record 1 (16777216 bytes) of launch Drop 9"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("transmission port TCPIP 1 reopened"), std::string::npos);
  port->ClearTransportsFrame();
  port->Disable();
  ::close(second);
  ::close(listener);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A shore peer that is gone shows at the port ("peer unreachable") and in the log once, however often the
// port retries; once it is back the port is "port enabled" again and the waiting record goes out.
TEST(TransmissionPort, AGonePeerShowsAsUnreachableAndIsLoggedOnceWhileRetrying) {
  ShortWaits waits;
  Fixture f;
  int listener = ListenOn(0);
  ASSERT_GE(listener, 0);
  const std::uint16_t tcpPort = LocalPort(listener);
  auto port = f.format->AddTCPIPPort();
  port->SetDeviceConfiguration(TcpTo(tcpPort));
  CounterReports counters;
  port->SetTransportsFrame(&counters);
  port->Enable();
  const int first = AcceptWithin(listener, 10000);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port enabled"; }, 10000));
  ::close(listener);
  CloseWithReset(first);
  // Writes into a reset connection fail at the latest on the second record.
  for (int i = 0; i < 3 && port->GetStatusMessage() != "peer unreachable"; ++i) {
    port->QueueRecord("record " + std::to_string(i) + "\r\n");
    f.driver.RunUntil([&] { return port->GetStatusMessage() == "peer unreachable"; }, 2000);
  }
  ASSERT_EQ(port->GetStatusMessage(), "peer unreachable");
  // Many retries at 50 ms go by.
  f.driver.RunUntil([] { return false; }, 500);
  std::string log = messaging_test::LogText(f.format->GetLog());
  EXPECT_EQ(Occurrences(log, "transmission port TCPIP 1: peer unreachable (IP Address: 127.0.0.1"), 1u) << log;

  listener = ListenOn(tcpPort);
  ASSERT_GE(listener, 0);
  const int second = AcceptWithin(listener, 10000);
  ASSERT_GE(second, 0);
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port enabled" && !port->HasQueuedData(); }, 10000));
  log = messaging_test::LogText(f.format->GetLog());
  EXPECT_EQ(Occurrences(log, "peer unreachable"), 1u);
  EXPECT_EQ(Occurrences(log, "transmission port TCPIP 1 reopened"), 1u);
  port->Disable();
  ::close(second);
  ::close(listener);
}

// The queue has a bound: a record beyond it is dropped, counted and logged; records still queued when a port
// goes are logged with their count.
TEST(TransmissionPort, TheQueueIsBoundedAndWhatIsLostIsLogged) {
  struct Limit {
    Limit() { MessagingTiming::SetMaxBytesQueued(100); }
    ~Limit() { MessagingTiming::SetMaxBytesQueued(64u * 1024u * 1024u); }
  } limit;
  Fixture f;
  auto port = f.format->AddTCPIPPort();  // never enabled: everything stays queued
  const std::string forty(38, 'r');
  for (int i = 0; i < 3; ++i) port->QueueRecord(forty + "\r\n", "Drop 3");
  EXPECT_EQ(port->GetBytesQueued(), 80u);
  EXPECT_EQ(port->GetRecordsInQueue(), 2u);
  EXPECT_EQ(port->GetRecordsDropped(), 1);
  port->QueueRecord(std::string(20, 's'));
  EXPECT_EQ(port->GetBytesQueued(), 100u) << "a record that just fits is taken";
  std::string log = messaging_test::LogText(f.format->GetLog());
  EXPECT_NE(log.find("transmission port TCPIP 1 queue full (80 bytes unsent): record 3 (40 bytes) of launch Drop 3 "
                     "dropped, 1 dropped in all"),
            std::string::npos)
      << log;
  ASSERT_TRUE(f.format->RemoveTransport(port->GetName()));
  port.reset();
  log = messaging_test::LogText(f.format->GetLog());
  EXPECT_NE(log.find("transmission port TCPIP 1 removed with 3 records (100 bytes) not sent: they are lost"),
            std::string::npos)
      << log;
}

// The "closed" report of a worker that was replaced before it was handled leaves the new worker running.
TEST(TransmissionPort, LateClosedReportLeavesNewerWorkerRunning) {
  ShortWaits waits;
  Fixture f;
  const int receiver = device_test::UdpSocket("127.0.0.1");
  auto port = f.format->AddUDPPort();
  port->SetDeviceConfiguration(UdpTo(LocalPort(receiver)));
  port->Enable();
  port->Disable();  // its worker's "closed" is still queued
  port->Enable();
  f.driver.ProcessPending();
  EXPECT_TRUE(port->IsEnabled());
  port->QueueRecord("after\r\n");
  EXPECT_EQ(device_test::ReceiveDatagram(receiver, 10000), "after\r\n");
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port enabled"; }, 10000));
  port->Disable();
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port disabled"; }, 10000));
  ::close(receiver);
}

// Disable does not wait for a write that a peer holds up: the worker goes on by itself and ends when the
// write does.
TEST(TransmissionPort, DisableDoesNotWaitForABlockedWrite) {
  Fixture f;
  MessagingTiming::SetWriteLimitMs(60000);
  const int listener = ListenOn(0);
  auto port = f.format->AddTCPIPPort();
  port->SetDeviceConfiguration(TcpTo(LocalPort(listener)));
  port->Enable();
  const int peer = AcceptWithin(listener, 10000);
  ASSERT_GE(peer, 0);
  port->QueueRecord(std::string(64 * 1024 * 1024, 'z'));  // far more than the socket buffers hold
  ASSERT_TRUE(f.driver.RunUntil([&] { return !port->HasQueuedData(); }, 10000));
  port->Disable();
  EXPECT_FALSE(port->IsEnabled());
  EXPECT_EQ(CMessagingTransport::RunningWorkers(), 1);  // still in its write
  CloseWithReset(peer);
  ASSERT_TRUE(f.driver.RunUntil([] { return CMessagingTransport::RunningWorkers() == 0; }, 20000));
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetStatusMessage() == "port disabled"; }, 10000));
  ::close(listener);
}

// With a delay after every record a batch lasts seconds; the sent counts come at most once a second and at
// the end, and add up to every record.
TEST(TransmissionPort, StatisticsComeAtMostOnceASecond) {
  Fixture f;
  const int receiver = device_test::UdpSocket("127.0.0.1");
  auto port = f.format->AddUDPPort();
  port->SetDeviceConfiguration(UdpTo(LocalPort(receiver)));
  port->SetTXDelay(300);
  CounterReports counters;
  port->SetTransportsFrame(&counters);
  for (int i = 0; i < 8; ++i) port->QueueRecord("record " + std::to_string(i) + "\r\n");
  port->Enable();
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetRecordsSent() == 8; }, 20000));
  EXPECT_EQ(port->GetBytesSent(), 8 * 10);
  EXPECT_GE(counters.reports, 2);  // the batch took more than a second
  EXPECT_LT(counters.reports, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(device_test::ReceiveDatagram(receiver, 5000), "record " + std::to_string(i) + "\r\n");
  port->ClearTransportsFrame();
  port->Disable();
  ::close(receiver);
}

// A port's settings block: what is written is read back; a stored delay beyond 5000 ms is kept as stored; a
// "UDP_SOCKET" block gives a UDP out configuration; no configuration record keeps the port disabled.
TEST(TransmissionPort, SettingsBlockRoundTrip) {
  CLog log;
  CMessagingTransport written(log);
  written.SetName("Shore link");
  written.SetDefaultUDPConfiguration();
  written.SetTXDelay(250);
  written.SetAutoUse();
  std::ostringstream block(std::ios::binary);
  written.WriteSettings(block);
  CMessagingTransport read(log);
  std::istringstream in(block.str(), std::ios::binary);
  read.ReadSettings(in);
  EXPECT_EQ(read.GetName(), "Shore link");
  EXPECT_EQ(read.GetTXDelay(), 250u);
  EXPECT_TRUE(read.GetAutoUse());
  EXPECT_EQ(read.GetDeviceConfiguration()->GetTypeId(), 9);
  EXPECT_FALSE(read.IsEnabled());

  struct Case {
    std::uint32_t delay;
    const char* tag;
    int kind;
    std::uint32_t expectedDelay;
  } cases[] = {{7000, "UDP_SOCKET", 9, 7000}, {5000, "SERPORTCFG", 1, 5000}, {0, nullptr, 3, 0}};
  for (const Case& c : cases) {
    std::ostringstream records(std::ios::binary);
    MetFileIO::WriteElement<std::uint32_t>(records, c.delay, "VESKTPTRTD");
    MetFileIO::WriteElement<bool>(records, c.tag == nullptr, "VESKTPTRAO");
    if (c.tag) MetFileIO::WriteElement<std::string>(records, "", c.tag);
    CMessagingTransport port(log);
    std::istringstream stream(records.str(), std::ios::binary);
    port.ReadSettings(stream);
    EXPECT_EQ(port.GetTXDelay(), c.expectedDelay);
    EXPECT_EQ(port.GetDeviceConfiguration()->GetTypeId(), c.kind);
    EXPECT_FALSE(port.IsEnabled());  // no configuration record: not enabled although it says so
  }
}

// A delay read from a damaged settings file far beyond 5000 ms: the port still pauses no longer than 5000 ms
// after a record, so what is queued is sent.
TEST(TransmissionPort, AStoredDelayBeyondTheLimitStillSends) {
  Fixture f;
  const int receiver = device_test::UdpSocket("127.0.0.1");
  auto port = f.format->AddUDPPort();
  std::ostringstream records(std::ios::binary);
  MetFileIO::WriteElement<std::uint32_t>(records, 4000000000u, "VESKTPTRTD");
  std::istringstream stream(records.str(), std::ios::binary);
  port->ReadSettings(stream);
  ASSERT_EQ(port->GetTXDelay(), 4000000000u);
  port->SetDeviceConfiguration(UdpTo(LocalPort(receiver)));
  for (int i = 0; i < 2; ++i) port->QueueRecord("record " + std::to_string(i) + "\r\n");
  port->Enable();
  ASSERT_TRUE(f.driver.RunUntil([&] { return port->GetRecordsSent() == 2; }, 60000));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(device_test::ReceiveDatagram(receiver, 5000), "record " + std::to_string(i) + "\r\n");
  port->Disable();
  ::close(receiver);
}

}  // namespace
