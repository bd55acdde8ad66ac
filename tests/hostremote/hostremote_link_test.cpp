// The link to the host: who may connect, what enabling reports, and what reaches the log.
#include <arpa/inet.h>
#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devices/device.h"
#include "devices/device_serial_configuration.h"
#include "devices/device_socket_configuration.h"
#include "host_client.h"
#include "devices/device_winapi_socket_devices.h"
#include "hostremote/hostremote_devices.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote_fakes.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"
#include "support/loopback_peers.h"
#include "hostremote_rig.h"
#include <poll.h>

namespace {

using hostremote_test::CFakeApplication;

using pelagon_test::FreeTcpPort;

struct LinkRig {
  LinkRig() {
    SetDeviceReconnectPeriodMs(50);
    app.dropConfigurations["Host 1"] = {"T7", "Unit 1"};
    service.SetName("Host 1");
    service.GetConfiguration().SetProbeDropConfigurationName("Host 1");
    service.OnCreated();
  }
  ~LinkRig() {
    service.DisableCommunication();
    SetDeviceReconnectPeriodMs(5000);
  }
  bool LogHas(const std::string& text) {
    driver.ProcessPending();
    std::string line;
    for (std::size_t i = 0; service.GetLog().GetLine(i, line); ++i)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Runs the host's part in its own thread while the GUI thread runs here.
  bool Host(const std::function<bool()>& part) {
    std::atomic<bool> finished{false};
    bool ok = false;
    std::thread host([&] {
      ok = part();
      finished = true;
    });
    driver.RunUntil([&] { return finished.load(); }, 20000);
    host.join();
    return ok;
  }

  platform::HeadlessDriver driver;
  CFakeApplication app;
  CHostRemoteMessaging service{app, nullptr};
};

TEST(HostRemoteLink, ANewServiceListensOnThisComputerOnly) {
  LinkRig rig;
  for (std::uint32_t type : {CHostRemoteConfiguration::kTCPHost, CHostRemoteConfiguration::kUDP}) {
    auto* socket = dynamic_cast<CSocketConfiguration*>(rig.service.GetConfiguration().GetDeviceConfiguration(type));
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->GetIPAddressText(), "127.0.0.1");
  }
  const std::uint16_t port = FreeTcpPort();
  rig.service.GetConfiguration().SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  dynamic_cast<CSocketConfiguration*>(rig.service.GetConfiguration().GetCommunicationDeviceConfiguration())
      ->SetPort(port);
  rig.service.EnableCommunication();
  // Another loopback address of this computer is not where the service listens.
  EXPECT_TRUE(rig.Host([&] { return !hostclient::TcpLink("127.0.0.2", port, 300).IsConnected(); }));
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 5000);
    hostclient::HostClient client(link);
    return client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 5000);
  }));
}

// A host that sends IHR the moment it connects, before the service's next tick has seen the connection, is answered
// but not taken: it is once it announces itself again on the service's RCA, and a further IHR is
// then refused. Every new session starts so (the state is back to disabled). Whether the tick comes first is a
// race, so the second run forces the other outcome (IHR after an RCA): announcing must then find the host taken
// by the idle service's LLS rather than wait for an RCA that never comes.
TEST(HostRemoteLink, AHostThatAnnouncesItselfAtOnceIsTakenOnTheServicesRCA) {
  LinkRig rig;
  const std::uint16_t port = FreeTcpPort();
  rig.service.GetConfiguration().SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  dynamic_cast<CSocketConfiguration*>(rig.service.GetConfiguration().GetCommunicationDeviceConfiguration())
      ->SetPort(port);
  rig.service.EnableCommunication();
  for (const bool afterRCA : {false, false, true}) {
    SCOPED_TRACE(afterRCA ? "first IHR after an RCA" : "first IHR at once");
    rig.driver.RunUntil([&] { return rig.service.GetState() && rig.service.GetState()->GetName() == "disabled"; },
                        20000);
    ASSERT_EQ(rig.service.GetState()->GetName(), "disabled");
    std::string problem;
    EXPECT_TRUE(rig.Host([&] {
      hostclient::TcpLink link("127.0.0.1", port, 5000);
      hostclient::HostClient client(link);
      const auto isAnswer = [](const hostclient::Reply& r) { return r.Word() == "STA" || r.Word() == "CER"; };
      hostclient::Reply answer;
      if (afterRCA && (!client.Send("SSU,1") || !client.WaitForBody("RCA", 8000)))
        return problem = "no RCA", false;
      // After an RCA the IHR is taken (STA); sent at once it meets whichever state the service's tick has
      // reached, so it may be refused (CER) as well: either way the host is taken on the RCA that follows.
      if (!client.Send("IHR") || !client.WaitFor(isAnswer, 5000, &answer) ||
          (answer.Word() != "STA" && (afterRCA || answer.Word() != "CER")))
        return problem = "first IHR: " + answer.line, false;
      if (!hostclient::Announce(client, 8000)) return problem = "not taken on RCA", false;
      if (!client.Send("IHR") || !client.WaitFor(isAnswer, 5000, &answer) || answer.Word() != "CER")
        return problem = "IHR once taken: " + answer.line, false;
      return true;
    })) << problem;
  }
}

// A host that connects and never reads: the replies that wait for it are bounded, and past the bound the
// link drops it, which tells the log; without a bound they would grow the program's memory without end.
TEST(HostRemoteLink, AHostThatNeverReadsIsDroppedOnceItsRepliesPileUp) {
  LinkRig rig;
  constexpr std::size_t kLimit = 4096;
  rig.service.SetWriteQueueLimit(kLimit);
  const std::uint16_t port = FreeTcpPort();
  rig.service.GetConfiguration().SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  dynamic_cast<CSocketConfiguration*>(rig.service.GetConfiguration().GetCommunicationDeviceConfiguration())
      ->SetPort(port);
  rig.service.EnableCommunication();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int host = -1;
  // The service listens once its worker has started.
  for (int attempt = 0; attempt < 200 && host < 0; ++attempt) {
    host = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(host, 0);
    const int small = 4096;
    ::setsockopt(host, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (::connect(host, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(host);
      host = -1;
      rig.driver.RunUntil([] { return false; }, 25);
    }
  }
  ASSERT_GE(host, 0);
  rig.driver.RunUntil([&] { return rig.service.IsCommunicationUp(); }, 20000);
  ASSERT_TRUE(rig.service.IsCommunicationUp());
  const std::string sentence = "$" + std::string(1000, 'x') + "\r\n";
  bool dropped = false;
  // At most 64 MB: far beyond what the loopback's buffers hold.
  for (int i = 0; i < 65536 && !dropped; ++i) {
    rig.service.SendSentence(sentence);
    if (i % 256 == 255) dropped = rig.LogHas("communication dropped: the peer does not read what is sent");
  }
  rig.driver.RunUntil([&] { return dropped || rig.LogHas("the peer does not read what is sent"); }, 20000);
  EXPECT_TRUE(rig.LogHas("communication dropped: the peer does not read what is sent (more than 4096 bytes"));
  ::close(host);
}

TEST(HostRemoteLink, APeerNotOnTheAllowedListIsRefusedAndLogged) {
  LinkRig rig;
  const std::uint16_t port = FreeTcpPort();
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  auto* socket = dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration());
  socket->SetIPAddress(0, 0, 0, 0);  // every interface: the list alone decides
  socket->SetPort(port);
  configuration.SetAllowedHosts({"127.0.0.3"});
  rig.service.EnableCommunication();
  // From 127.0.0.2: connected by the system, then closed by the service before it reads a sentence.
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 5000, "127.0.0.2");
    if (!link.IsConnected()) return false;
    hostclient::HostClient client(link);
    client.Send("QST,PROTOCOL");
    return !client.WaitForBody("STA,", 1000);
  }));
  ASSERT_TRUE(rig.driver.RunUntil([&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2"); }, 5000));
  EXPECT_EQ(rig.service.GetLoggedLineCount(), 0u);
  // From 127.0.0.3, once the service listens again.
  EXPECT_TRUE(rig.Host([&] {
    for (int attempt = 0; attempt < 50; ++attempt) {
      hostclient::TcpLink link("127.0.0.1", port, 2000, "127.0.0.3");
      hostclient::HostClient client(link);
      if (client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 500)) return true;
    }
    return false;
  }));
  EXPECT_TRUE(rig.LogHas("remote ip info -> ip address: 127.0.0.3"));
}

// A UDP socket bound to a loopback address of its own; sends to 127.0.0.1 and waits (bounded) for an answer.
class UdpHost {
 public:
  explicit UdpHost(const char* source) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
  }
  ~UdpHost() { ::close(fd_); }
  std::string Ask(std::uint16_t port, const std::string& sentence, int timeoutMs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd_, sentence.data(), sentence.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return {};
    char buffer[1024];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }
  // Sends once, then takes datagrams (at most 50) until one holds expected; false after timeoutMs.
  bool AskFor(std::uint16_t port, const std::string& sentence, const std::string& expected, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string reply = Ask(port, sentence, timeoutMs);
    for (int taken = 0; taken < 50; ++taken) {
      if (reply.find(expected) != std::string::npos) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) != 1) return false;
      char buffer[1024];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      reply = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    return false;
  }

 private:
  int fd_ = -1;
};

TEST(HostRemoteLink, UDPAnswersOnlyAnAllowedPeer) {
  LinkRig rig;
  const std::uint16_t port = pelagon_test::FreeUdpPort();
  ASSERT_NE(port, 0);
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kUDP);
  dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
  configuration.SetAllowedHosts({"127.0.0.3"});
  rig.service.EnableCommunication();
  const std::string question = hostremote_test::Host("QST,PROTOCOL");
  // The service may not be bound yet: a few datagrams, none of them answered.
  EXPECT_TRUE(rig.Host([&] {
    UdpHost stranger("127.0.0.2");
    for (int attempt = 0; attempt < 10; ++attempt)
      if (!stranger.Ask(port, question, 100).empty()) return false;
    return true;
  }));
  ASSERT_TRUE(rig.driver.RunUntil([&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2"); }, 5000));
  EXPECT_TRUE(rig.Host([&] {
    UdpHost host("127.0.0.3");
    for (int attempt = 0; attempt < 50; ++attempt)
      if (host.Ask(port, question, 100).find("STA,PROTOCOL,3.1") != std::string::npos) return true;
    return false;
  }));
}

// A failed enable shows as the link's status and leaves no line of its own; what the device itself reports
// while it runs still reaches the log.
TEST(HostRemoteLink, EnablingFailuresShowAsTheStatusAlone) {
  LinkRig rig;
  // No communication type.
  try {
    rig.service.EnableCommunication();
    ADD_FAILURE() << "enabled without a communication type";
  } catch (const std::shared_ptr<CError>& error) {
    ASSERT_NE(dynamic_cast<CHostRemoteCommInvalidCfgError*>(error.get()), nullptr);
    EXPECT_TRUE(error->Lines().empty());
  }
  EXPECT_EQ(rig.service.GetCommunicationStatusText(), "disabled");
  EXPECT_EQ(rig.service.GetCommunicationStatus(), 1);
  rig.LogHas("");
  const std::size_t lines = rig.service.GetLog().GetLineCount();
  rig.service.TryEnableCommunication();
  rig.LogHas("");
  EXPECT_EQ(rig.service.GetLog().GetLineCount(), lines);
  for (const std::shared_ptr<CError>& error :
       {std::shared_ptr<CError>(new CHostRemoteCommAlreadyEnabledError()),
        std::shared_ptr<CError>(new CHostRemoteCommInvalidDeviceError()),
        std::shared_ptr<CError>(new CHostRemoteCommCannotOpenError())})
    EXPECT_TRUE(error->Lines().empty());
  // A serial port that cannot be opened: the port opens on the device's worker, whose reason reaches the log.
  const std::string path = std::string(::getenv("HOME") ? ::getenv("HOME") : "/tmp") + "/no-such-port";
  setenv("PELAGON_COM48", path.c_str(), 1);
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kCOMPort);
  dynamic_cast<CSerialPortConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(48);
  rig.service.TryEnableCommunication();
  EXPECT_TRUE(rig.driver.RunUntil([&] { return rig.LogHas("No such file or directory"); }, 5000));
  EXPECT_TRUE(rig.LogHas("\\\\.\\COM48"));
  EXPECT_FALSE(rig.service.IsCommunicationUp());
  EXPECT_EQ(rig.service.GetLoggedLineCount(), 0u);
  rig.service.DisableCommunication();
  // The port's worker stops on its own thread: the link counts as enabled until it has.
  ASSERT_TRUE(rig.driver.RunUntil([&] { return !rig.service.IsCommunicationEnabled(); }, 5000));
  unsetenv("PELAGON_COM48");
  // Enabled twice.
  const std::uint16_t port = FreeTcpPort();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
  rig.service.EnableCommunication();
  EXPECT_TRUE(rig.driver.RunUntil([&] { return rig.service.IsCommunicationEnabled(); }, 5000));
  EXPECT_THROW(rig.service.EnableCommunication(), std::shared_ptr<CError>);
}

// A host off the allowed list that reconnects (TCP) or sends (UDP) every 200 ms costs the allowed host
// nothing: each of its tries is answered while the stranger keeps trying. The stranger is refused on
// 127.0.0.2; the allowed host is 127.0.0.3. A refused stranger used to make the link pause for its reconnect
// period (made long here) before it listened again, so that the stranger won every race.
TEST(HostRemoteLink, AStrangerWhoKeepsTryingNeverLocksTheAllowedHostOut) {
  for (const std::uint32_t type : {CHostRemoteConfiguration::kTCPHost, CHostRemoteConfiguration::kUDP}) {
    const bool tcp = type == CHostRemoteConfiguration::kTCPHost;
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    LinkRig rig;
    SetDeviceReconnectPeriodMs(1000);
    const std::uint16_t port = tcp ? FreeTcpPort() : pelagon_test::FreeUdpPort();
    ASSERT_NE(port, 0);
    CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
    configuration.SetCommunicationType(type);
    dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
    configuration.SetAllowedHosts({"127.0.0.3"});
    rig.service.EnableCommunication();

    // The stranger: bounded, stops when told. Over TCP it counts the connections the service closed on it.
    std::atomic<bool> stop{false};
    std::atomic<int> refusals{0};
    std::thread stranger([&] {
      const std::string question = hostclient::HostSentence("QST,PROTOCOL");
      pelagon_test::UdpSender sender("127.0.0.2");
      for (int attempt = 0; attempt < 500 && !stop; ++attempt) {
        if (tcp) {
          hostclient::TcpLink link("127.0.0.1", port, 1, "127.0.0.2");
          if (link.IsConnected()) {
            link.Write(question);
            std::string got;
            bool open = true;
            for (int wait = 0; wait < 50 && open && !stop; ++wait) open = link.Read(got, 100);
            if (!open && got.empty()) ++refusals;
          }
        } else {
          sender.SendTo(port, question);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
    ASSERT_TRUE(rig.driver.RunUntil([&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2"); },
                                    10000));
    long slowestMs = 0;
    constexpr int kTries = 4;
    int answered = 0;
    UdpHost udpHost("127.0.0.3");
    for (int attempt = 0; attempt < kTries; ++attempt) {
      // Over TCP each try follows a fresh refusal (a second one: the first may be older than the last try),
      // so that it meets the service just after the stranger did.
      if (tcp) {
        const int seen = refusals;
        ASSERT_TRUE(rig.driver.RunUntil([&] { return refusals >= seen + 2; }, 20000));
      }
      const auto start = std::chrono::steady_clock::now();
      const bool ok = rig.Host([&] {
        if (!tcp) return udpHost.AskFor(port, hostclient::HostSentence("QST,PROTOCOL"), "STA,PROTOCOL,3.1", 5000);
        hostclient::TcpLink link("127.0.0.1", port, 1, "127.0.0.3");  // one connect, no retry
        hostclient::HostClient client(link);
        return link.IsConnected() && client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 5000);
      });
      const long ms = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      if (ok) ++answered, slowestMs = std::max(slowestMs, ms);
    }
    stop = true;
    stranger.join();
    EXPECT_EQ(answered, kTries);
    if (tcp) {
      EXPECT_GT(refusals.load(), kTries);
    }
    // A measurement for whoever reads the output, never a verdict.
    std::printf("[ measure  ] %s: %d of %d tries answered, slowest %ld ms\n", tcp ? "TCP" : "UDP", answered, kTries,
                slowestMs);
  }
}

// A TCP host link on every interface at a free port that lets only 127.0.0.3 in (or the allowed given); its
// port.
std::uint16_t EnableTcpHostForOneAddress(LinkRig& rig, const std::vector<std::string>& allowed = {"127.0.0.3"}) {
  const std::uint16_t port = FreeTcpPort();
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  auto* socket = dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration());
  socket->SetIPAddress(0, 0, 0, 0);
  socket->SetPort(port);
  configuration.SetAllowedHosts(allowed);
  rig.service.EnableCommunication();
  return port;
}

// True when the service closes the link within 10 s without having sent anything on it.
bool ClosedWithNothingSent(hostclient::TcpLink& link) {
  std::string got;
  bool open = true;
  for (int wait = 0; wait < 100 && open; ++wait) open = link.Read(got, 100);
  return !open && got.empty();
}

// Connects from source and sends a question; true when the service closes the connection without an answer.
bool ClosedUnanswered(std::uint16_t port, const char* source) {
  hostclient::TcpLink link("127.0.0.1", port, 2000, source);
  if (!link.IsConnected()) return false;
  link.Write(hostclient::HostSentence("QST,PROTOCOL"));
  return ClosedWithNothingSent(link);
}

// Strangers who connect (TCP) or send (UDP) while an allowed host is served are refused and counted as
// those between sessions are, one line a second with the count (over TCP the system used to turn them away
// unseen; over UDP each datagram had a note of its own). The served host goes on being answered. The filter
// runs on a clock the test moves, so that which refusals a line covers is certain.
TEST(HostRemoteLink, StrangersRefusedWhileAHostIsServedAreLogged) {
  std::atomic<std::uint32_t> now{5000};
  SetHostRemotePeerFilterClock([&now] { return now.load(); });
  struct RestoreClock {
    ~RestoreClock() { SetHostRemotePeerFilterClock({}); }
  } restoreClock;
  const std::string question = hostclient::HostSentence("QST,PROTOCOL");
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    LinkRig rig;
    std::uint16_t port = 0;
    if (tcp) {
      port = EnableTcpHostForOneAddress(rig);
    } else {
      port = pelagon_test::FreeUdpPort();
      ASSERT_NE(port, 0);
      CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
      configuration.SetCommunicationType(CHostRemoteConfiguration::kUDP);
      dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
      configuration.SetAllowedHosts({"127.0.0.3"});
      rig.service.EnableCommunication();
    }
    std::unique_ptr<hostclient::TcpLink> served;
    std::unique_ptr<hostclient::HostClient> host;
    UdpHost udpHost("127.0.0.3");
    pelagon_test::UdpSender udpStranger("127.0.0.2");
    // The served host is answered. Over UDP its answer also shows that the stranger's datagrams sent before
    // the question were taken.
    const auto answered = [&] {
      if (!tcp) return udpHost.AskFor(port, question, "STA,PROTOCOL,3.1", 5000);
      return host->Send("QST,PROTOCOL") && host->WaitForBody("STA,PROTOCOL,3.1", 5000);
    };
    const auto refused = [&](int times) {
      for (int i = 0; i < times; ++i) {
        if (tcp && !ClosedUnanswered(port, "127.0.0.2")) return false;
        if (!tcp) udpStranger.SendTo(port, question);
      }
      return tcp || answered();
    };
    // Few tries, each waiting long: every try is a session and sentences in the service's log, which takes 20
    // lines a second; short waits under load made tries enough to crowd out the lines this test looks for.
    ASSERT_TRUE(rig.Host([&] {
      for (int attempt = 0; attempt < 8; ++attempt) {
        if (!tcp) {
          if (udpHost.Ask(port, question, 2000).find("STA,PROTOCOL,3.1") != std::string::npos) return true;
          continue;
        }
        served = std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 2000, "127.0.0.3");
        host = std::make_unique<hostclient::HostClient>(*served);
        if (host->Send("QST,PROTOCOL") && host->WaitForBody("STA,PROTOCOL,3.1", 2000)) return true;
      }
      return false;
    }));
    EXPECT_TRUE(rig.Host([&] { return refused(3); }));
    EXPECT_TRUE(
        rig.driver.RunUntil([&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2"); }, 5000));
    now += 1000;
    EXPECT_TRUE(rig.Host([&] { return refused(1); }));
    EXPECT_TRUE(rig.driver.RunUntil(
        [&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2 (3 refusals since the last line)"); },
        5000));
    EXPECT_FALSE(rig.LogHas("not the peer"));
    EXPECT_TRUE(rig.Host(answered));
    EXPECT_TRUE(rig.LogHas("remote ip info -> ip address: 127.0.0.3"));
    now += 5000;
  }
}

// A host on the list that connects while a session of its own is still open is kept, not closed: it is
// served once that session has ended and the link's pause has passed, with nothing of it read before.
TEST(HostRemoteLink, AnAllowedHostThatConnectsDuringASessionIsServedWhenItEnds) {
  LinkRig rig;
  const std::uint16_t port = EnableTcpHostForOneAddress(rig);
  EXPECT_TRUE(rig.Host([&] {
    auto first = std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 10000, "127.0.0.3");
    hostclient::HostClient old(*first);
    if (!first->IsConnected() || !old.Send("QST,PROTOCOL") || !old.WaitForBody("STA,PROTOCOL,3.1", 10000))
      return false;
    hostclient::TcpLink second("127.0.0.1", port, 10000, "127.0.0.3");
    hostclient::HostClient next(second);
    if (!second.IsConnected() || !next.Send("QST,PROTOCOL")) return false;
    // One peer at a time: the first is still served, the second has had no answer.
    if (!old.Send("QST,PROTOCOL") || !old.WaitForBody("STA,PROTOCOL,3.1", 10000)) return false;
    std::string early;
    if (!second.Read(early, 0) || !early.empty()) return false;
    first.reset();
    return next.WaitForBody("STA,PROTOCOL,3.1", 10000);
  }));
}

// Disabling the link closes a host that was waiting for its turn and the listening socket itself: nobody is
// let in any more, and the link enabled again listens at the same port.
TEST(HostRemoteLink, DisablingTheLinkClosesTheHostsThatWait) {
  LinkRig rig;
  const std::uint16_t port = EnableTcpHostForOneAddress(rig);
  std::unique_ptr<hostclient::TcpLink> first;
  std::unique_ptr<hostclient::TcpLink> second;
  std::unique_ptr<hostclient::HostClient> old;
  ASSERT_TRUE(rig.Host([&] {
    first = std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 10000, "127.0.0.3");
    old = std::make_unique<hostclient::HostClient>(*first);
    if (!old->Send("QST,PROTOCOL") || !old->WaitForBody("STA,PROTOCOL,3.1", 10000)) return false;
    second = std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 10000, "127.0.0.3");
    return second->Write(hostclient::HostSentence("QST,PROTOCOL"));
  }));
  rig.service.DisableCommunication();
  EXPECT_TRUE(rig.Host([&] { return ClosedWithNothingSent(*second); }));
  EXPECT_TRUE(rig.Host([&] { return !hostclient::TcpLink("127.0.0.1", port, 300, "127.0.0.3").IsConnected(); }));
  first.reset();
  rig.service.EnableCommunication();
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 10000, "127.0.0.3");
    hostclient::HostClient client(link);
    return link.IsConnected() && client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 10000);
  }));
}

// An allowed host that disconnects and connects again at once is answered on its new connection once the
// link's pause after the old one has passed. UDP has no connection to lose: its datagrams are taken
// whatever came before.
TEST(HostRemoteLink, AHostThatReconnectsAtOnceIsAnsweredAfterThePause) {
  LinkRig rig;
  const std::uint16_t port = EnableTcpHostForOneAddress(rig);
  // The same host three times in a row, each connection closed by the host once it was answered.
  for (int connection = 0; connection < 3; ++connection) {
    SCOPED_TRACE(connection);
    EXPECT_TRUE(rig.Host([&] {
      hostclient::TcpLink link("127.0.0.1", port, 10000, "127.0.0.3");
      hostclient::HostClient client(link);
      return link.IsConnected() && client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 10000);
    }));
  }
}

// The link pauses after every connection that ended, as every host socket device does: a host that connects
// again at once waits, unanswered, through the pause (made far longer than the test here).
TEST(HostRemoteLink, AHostThatReconnectsWaitsThroughThePause) {
  LinkRig rig;
  SetDeviceReconnectPeriodMs(10 * 60 * 1000);
  const std::uint16_t port = EnableTcpHostForOneAddress(rig);
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 10000, "127.0.0.3");
    hostclient::HostClient client(link);
    return link.IsConnected() && client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 10000);
  }));
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 10000, "127.0.0.3");
    hostclient::HostClient client(link);
    if (!link.IsConnected() || !client.Send("QST,PROTOCOL")) return false;
    std::string reply;
    return link.Read(reply, 1500) && reply.empty();
  }));
}

// A host that floods valid sentences while it reads gets answers while the flood goes on, and the service
// answers as usual once it stops. (Which sentences are answered and which are dropped unanswered depends on
// the machine's pace; that some are answered during the flood does not.)
TEST(HostRemoteLink, RepliesFlowWhileAFloodGoesOn) {
  LinkRig rig;
  const std::uint16_t port = FreeTcpPort();
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPHost);
  dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration())->SetPort(port);
  rig.service.EnableCommunication();
  std::string block;
  for (int i = 0; i < 200; ++i) block += hostclient::HostSentence("QST,UNITS");
  constexpr std::size_t kMaxBlocks = 4000;  // about 20 MB
  std::size_t blocks = 0;
  std::atomic<int> lines{0};
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink link("127.0.0.1", port, 5000);
    if (!link.IsConnected()) return false;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      std::string got;
      for (int idle = 0; !done && idle < 600;) {
        const std::size_t before = got.size();
        if (!link.Read(got, 100)) break;
        idle = got.size() == before ? idle + 1 : 0;
        lines += static_cast<int>(std::count(got.begin(), got.end(), '\n'));
        got.erase(0, got.rfind('\n') == std::string::npos ? 0 : got.rfind('\n') + 1);
      }
    });
    while (blocks < kMaxBlocks && lines < 200 && link.Write(block)) ++blocks;
    done = true;
    reader.join();
    return true;
  }));
  std::printf("[ measure  ] %zu sentences sent before 200 reply lines came back\n", blocks * 200);
  EXPECT_LT(blocks, kMaxBlocks);
  // After the flood: a host is answered as usual.
  EXPECT_TRUE(rig.Host([&] {
    for (int attempt = 0; attempt < 50; ++attempt) {
      hostclient::TcpLink link("127.0.0.1", port, 2000);
      hostclient::HostClient client(link);
      if (client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 1000)) return true;
    }
    return false;
  }));
}

// The refusal lines keep their count across the sessions of allowed hosts: each session makes the device a
// new socket, and the refusals a silent second held back are still told on the next line. The filters run
// on a clock the test moves.
TEST(HostRemoteLink, RefusalCountsOutliveTheSessionsOfAllowedHosts) {
  std::uint32_t now = 5000;
  SetHostRemotePeerFilterClock([&now] { return now; });
  const auto peer = [](const char* address) {
    sockaddr_in p{};
    p.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &p.sin_addr);
    return p;
  };
  const sockaddr_in stranger = peer("127.0.0.2");
  const sockaddr_in allowed = peer("127.0.0.3");
  for (const bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    CWinAPITCPHostSocketConfiguration tcpConfiguration;
    CWinAPIUDPSocketConfiguration udpConfiguration;
    std::unique_ptr<CWinAPISocketDevice> device;
    const std::vector<std::string> list{"127.0.0.3"};
    if (tcp)
      device = std::make_unique<CHostRemoteTCPHostDevice>(tcpConfiguration, nullptr, list);
    else
      device = std::make_unique<CHostRemoteUDPDevice>(udpConfiguration, nullptr, list);
    // One socket per session, as the device's worker makes them; the note each refusal left, if any.
    const auto session = [&](const std::vector<sockaddr_in>& peers) {
      std::unique_ptr<CWinAPISocket> socket(device->CreateSocket());
      std::vector<std::string> notes;
      for (const sockaddr_in& p : peers) {
        const bool admitted = tcp ? dynamic_cast<CHostRemoteTCPHostSocket&>(*socket).AdmitPeer(p)
                                  : dynamic_cast<CHostRemoteUDPSocket&>(*socket).AdmitPeer(p);
        EXPECT_EQ(admitted, p.sin_addr.s_addr == allowed.sin_addr.s_addr);
      }
      std::string note;
      while (socket->TakeNote(note)) notes.push_back(note);
      return notes;
    };
    EXPECT_EQ(session({stranger, stranger, stranger, allowed}),
              std::vector<std::string>{"host remote -> refused host ip address: 127.0.0.2"});
    now += 300;
    EXPECT_TRUE(session({stranger, allowed}).empty()) << "within the second of the last line";
    now += 1000;
    EXPECT_EQ(session({stranger}), std::vector<std::string>{"host remote -> refused host ip address: 127.0.0.2 "
                                                            "(4 refusals since the last line)"});
    now += 5000;
  }
  SetHostRemotePeerFilterClock({});
}

// The keep-alive times and the wait limit shortened for a test, and restored after it.
struct ShortHostTimes {
  explicit ShortHostTimes(std::uint32_t waitLimitMs = kDefaultHostRemoteWaitLimitMs) {
    SetHostRemoteKeepAlive({1, 1, 2});  // a silent peer is asked after 1 s, given up after 3 s
    SetHostRemoteWaitLimitMs(waitLimitMs);
  }
  ~ShortHostTimes() {
    SetHostRemoteKeepAlive({});
    SetHostRemoteWaitLimitMs(kDefaultHostRemoteWaitLimitMs);
  }
};

// Two network namespaces of the test's own, joined by a pair of virtual links: the service's (10.84.0.1, and
// its own loopback) and the peer's (10.84.0.2). Nothing of this computer's own network is touched. While
// an instance lives the calling thread is in the service's namespace, and so is every thread and socket it
// makes; Cut takes the peer's end of the link down: a host there stops answering without closing anything,
// as one that lost power or its cable.
class PeerNamespaces {
 public:
  PeerNamespaces() {
    if (::geteuid() != 0) {
      whyNot_ = "a network namespace needs root";
      return;
    }
    if (std::system("command -v ip >/dev/null 2>&1") != 0) {
      whyNot_ = "the ip command (iproute2) is not installed";
      return;
    }
    const std::string id = std::to_string(::getpid());
    service_ = "pelagon-keepalive-service-" + id;
    peer_ = "pelagon-keepalive-peer-" + id;
    if (!Run("ip netns add " + service_)) {
      whyNot_ = "no network namespace can be made here";
      service_.clear();
      return;
    }
    if (!Run("ip netns add " + peer_)) {
      whyNot_ = "no network namespace can be made here";
      peer_.clear();
      return;
    }
    if (!Run("ip -n " + service_ + " link set lo up") || !Run("ip -n " + peer_ + " link set lo up") ||
        !Run("ip -n " + service_ + " link add ka0 type veth peer name ka1 netns " + peer_) ||
        !Run("ip -n " + service_ + " addr add 10.84.0.1/30 dev ka0") || !Run("ip -n " + service_ + " link set ka0 up") ||
        !Run("ip -n " + peer_ + " addr add 10.84.0.2/30 dev ka1") || !Run("ip -n " + peer_ + " link set ka1 up")) {
      whyNot_ = "the virtual link between the namespaces cannot be made here";
      return;
    }
    own_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (!Enter(service_)) whyNot_ = "the test cannot enter its network namespace";
  }
  ~PeerNamespaces() {
    if (own_ >= 0) {
      ::setns(own_, CLONE_NEWNET);
      ::close(own_);
    }
    // The link goes with them.
    if (!peer_.empty()) Run("ip netns del " + peer_);
    if (!service_.empty()) Run("ip netns del " + service_);
  }
  const std::string& WhyNot() const { return whyNot_; }

  // Runs part on a thread of its own in the peer's namespace: the sockets it makes stay there.
  bool InPeer(const std::function<bool()>& part) {
    bool ok = false;
    std::thread([&] { ok = Enter(peer_) && part(); }).join();
    return ok;
  }
  bool Cut() { return Run("ip -n " + peer_ + " link set ka1 down"); }
  bool Mend() { return Run("ip -n " + peer_ + " link set ka1 up"); }

 private:
  static bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
  static bool Enter(const std::string& name) {
    const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) ::close(fd);
    return entered;
  }
  std::string service_, peer_, whyNot_;
  int own_ = -1;
};

// An allowed host that vanishes mid-session (its link cut, its connection never closed) is found by the
// keep-alive asks and its session ends, so that the host waiting behind it is served.
TEST(HostRemoteLink, AHostThatVanishedIsFoundAndTheHostWaitingBehindItIsServed) {
  PeerNamespaces namespaces;
  if (!namespaces.WhyNot().empty()) GTEST_SKIP() << namespaces.WhyNot();
  ShortHostTimes times;
  LinkRig rig;
  const std::uint16_t port = EnableTcpHostForOneAddress(rig, {"10.84.0.2", "127.0.0.3"});
  std::unique_ptr<hostclient::TcpLink> vanishing;
  ASSERT_TRUE(rig.Host([&] {
    return namespaces.InPeer([&] {
      vanishing = std::make_unique<hostclient::TcpLink>("10.84.0.1", port, 5000);
      hostclient::HostClient client(*vanishing);
      return vanishing->IsConnected() && client.Send("QST,PROTOCOL") && client.WaitForBody("STA,PROTOCOL,3.1", 5000);
    });
  }));
  EXPECT_TRUE(rig.Host([&] {
    hostclient::TcpLink next("127.0.0.1", port, 5000, "127.0.0.3");
    hostclient::HostClient client(next);
    if (!next.IsConnected() || !client.Send("QST,PROTOCOL") || !namespaces.Cut()) return false;
    return client.WaitForBody("STA,PROTOCOL,3.1", 15000);
  }));
}

// The peer's next connection on a listening socket within the time; -1 when none came.
int AcceptWithin(int listening, int timeoutMs) {
  pollfd ready{listening, POLLIN, 0};
  if (::poll(&ready, 1, timeoutMs) != 1) return -1;
  return ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}

// A host the service connected to (TCP client) that vanishes is found the same way: the service ends that
// connection and connects again, and so reaches the host once it is back.
TEST(HostRemoteLink, AHostTheServiceConnectedToThatVanishedIsFoundAndReachedAgain) {
  PeerNamespaces namespaces;
  if (!namespaces.WhyNot().empty()) GTEST_SKIP() << namespaces.WhyNot();
  ShortHostTimes times;
  LinkRig rig;
  int listening = -1;
  std::uint16_t port = 0;
  ASSERT_TRUE(namespaces.InPeer([&] {
    listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x0A540002);  // 10.84.0.2
    socklen_t length = sizeof address;
    if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 4) != 0 || ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return false;
    port = ntohs(address.sin_port);
    return true;
  }));
  CHostRemoteConfiguration& configuration = rig.service.GetConfiguration();
  configuration.SetCommunicationType(CHostRemoteConfiguration::kTCPClient);
  auto* socket = dynamic_cast<CSocketConfiguration*>(configuration.GetCommunicationDeviceConfiguration());
  ASSERT_NE(socket, nullptr);
  socket->SetIPAddress(10, 84, 0, 2);
  socket->SetPort(port);
  rig.service.EnableCommunication();
  int first = -1, again = -1;
  EXPECT_TRUE(rig.Host([&] {
    first = AcceptWithin(listening, 10000);
    if (first < 0 || !namespaces.Cut()) return false;
    std::this_thread::sleep_for(std::chrono::seconds(5));  // longer than the keep-alive times
    if (!namespaces.Mend()) return false;
    again = AcceptWithin(listening, 15000);
    return again >= 0;
  }));
  rig.service.DisableCommunication();
  for (const int fd : {first, again, listening})
    if (fd >= 0) ::close(fd);
}

// While an allowed host is served and stays (idle, longer than the keep-alive times), a host behind it is
// closed unanswered once it waited out the limit, and one beyond the places to wait is closed at once, while
// strangers go on being refused and counted. The idle host keeps its session.
TEST(HostRemoteLink, HostsBehindALiveSessionAreRefusedInTimeAndStrangersCountedWhateverWaits) {
  ShortHostTimes times(2000);
  LinkRig rig;
  const std::uint16_t port = EnableTcpHostForOneAddress(rig);
  hostclient::TcpLink served("127.0.0.1", port, 5000, "127.0.0.3");
  hostclient::HostClient host(served);
  ASSERT_TRUE(rig.Host([&] { return host.Send("QST,PROTOCOL") && host.WaitForBody("STA,PROTOCOL,3.1", 5000); }));
  std::vector<std::unique_ptr<hostclient::TcpLink>> behind;
  EXPECT_TRUE(rig.Host([&] {
    for (std::size_t i = 0; i <= CHostRemoteTCPListener::kMaxWaiting; ++i) {
      behind.push_back(std::make_unique<hostclient::TcpLink>("127.0.0.1", port, 5000, "127.0.0.3"));
      if (!behind.back()->IsConnected() || !behind.back()->Write(hostclient::HostSentence("QST,PROTOCOL")))
        return false;
    }
    return true;
  }));
  EXPECT_TRUE(rig.Host([&] { return ClosedWithNothingSent(*behind.back()); })) << "the host beyond the places";
  EXPECT_TRUE(rig.Host([&] { return ClosedUnanswered(port, "127.0.0.2"); })) << "the stranger";
  EXPECT_TRUE(rig.driver.RunUntil([&] { return rig.LogHas("host remote -> refused host ip address: 127.0.0.2"); }, 5000));
  behind.pop_back();
  EXPECT_TRUE(rig.Host([&] {
    for (auto& waiting : behind)
      if (!ClosedWithNothingSent(*waiting)) return false;
    return true;
  })) << "the hosts that waited out the limit";
  EXPECT_TRUE(rig.Host([&] {
    std::this_thread::sleep_for(std::chrono::seconds(4));
    return host.Send("QST,PROTOCOL") && host.WaitForBody("STA,PROTOCOL,3.1", 5000);
  })) << "the idle host";
}

}  // namespace
