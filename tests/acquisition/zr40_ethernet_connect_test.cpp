#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/zr40_ethernet_transport.h"
#include "acquisition/zr40_protocol.h"
#include "acquisition/zr40_task_controller.h"
#include "acquisition/zr40_timing.h"
#include "devices/comm_serial_errors.h"
#include "devices/device_serial_errors.h"
#include "devices/device_winapi_socket_errors.h"
#include "foundation/error.h"
#include "platform/clock.h"
#include "platform/headless_driver.h"
#include "unit_simulator.h"

namespace {

// A loopback listener whose queue of one is taken by a first connection that is never accepted: a further
// connect gets no answer and stays pending until the system gives it up.
class CFullListener {
 public:
  CFullListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) port_ = 0;
  }
  ~CFullListener() {
    if (filler_ >= 0) ::close(filler_);
    if (listener_ >= 0) ::close(listener_);
  }
  CFullListener(const CFullListener&) = delete;
  CFullListener& operator=(const CFullListener&) = delete;
  std::uint16_t Port() const { return port_; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  std::uint16_t port_ = 0;
};

// The connect to a unit that does not answer waits for the system's verdict, not for a time-out of the
// transport's own: it is still waiting long after every (shortened) time-out of the transport, and ends
// when it is cancelled, as a stop of the unit's controller cancels it.
TEST(ZR40EthernetConnect, AConnectWaitsWithoutATimeLimitOfItsOwnUntilCancelled) {
  ZR40Timing::CScaleGuard timing(1000, 1);  // the transport's time-outs at a thousandth of their length
  CFullListener unanswered;
  ASSERT_NE(unanswered.Port(), 0);
  CZR40EthernetTransport transport;
  transport.SetIPAddress("127.0.0.1");
  transport.SetPort(unanswered.Port());
  std::atomic<bool> ended{false};
  std::string error;
  std::thread opening([&] {
    try {
      transport.Open();
    } catch (const std::shared_ptr<CNonFatalError>& failure) {
      error = GetErrorText(*failure);
    } catch (const std::shared_ptr<CError>& failure) {
      error = GetErrorText(*failure);
    }
    ended = true;
  });
  platform::SleepMs(200);  // forty times the connect's 5 ms, were it limited like the other waits
  const bool endedBeforeTheCancel = ended;
  transport.CancelIO();
  opening.join();
  EXPECT_FALSE(endedBeforeTheCancel) << error;
  EXPECT_NE(error.find("connect wait aborted"), std::string::npos) << error;
  EXPECT_FALSE(transport.IsOpen());
}

// What the controller reports, as short texts.
class CReportedEvents : public CZR40TaskControllerEventHandler {
 public:
  void OnCommunicationOpened() override { events.push_back("opened"); }
  void OnCommunicationClosed() override { events.push_back("closed"); }
  void OnTaskFinished() override {}
  void OnTaskError(std::uint32_t sequence) override {
    events.push_back("error " + (controller ? GetErrorText(*controller->GetTaskError(sequence)) : ""));
  }
  void SetCurrentTaskName(std::string name) override { events.push_back("name " + name); }
  void ClearCurrentTaskName(std::shared_ptr<CZR40Task>) override {}
  CZR40TaskControllerImpl* controller = nullptr;
  std::vector<std::string> events;
};

// A stop while the controller connects to a unit that does not answer cuts the connect short: left to the
// system's verdict, the stop would hold the GUI thread for minutes and then report the connect's failure.
// A connect cut short by the stop is no failure of the unit: nothing is reported.
TEST(ZR40EthernetConnect, AStopWhileConnectingToAnUnansweredUnitCutsTheConnectShort) {
  platform::HeadlessDriver driver;
  CFullListener unanswered;
  ASSERT_NE(unanswered.Port(), 0);
  CZR40EthernetTransport transport;
  transport.SetIPAddress("127.0.0.1");
  transport.SetPort(unanswered.Port());
  CReportedEvents reported;
  CZR40TaskControllerImpl controller(transport, reported);
  reported.controller = &controller;
  controller.Start();
  platform::SleepMs(300);  // past the worker's pause before its first attempt: the connect waits
  controller.Stop();
  driver.ProcessPending();
  EXPECT_EQ(reported.events, std::vector<std::string>{});
  EXPECT_FALSE(transport.IsOpen());
}

// A cancel ends what waits until the transport is closed: a later Open on the still-open transport does
// nothing, and after Close and Open the transport works again.
TEST(ZR40EthernetConnect, CloseEndsACancelSoThatTheNextOpenWorksAgain) {
  unitsim::SimulatorOptions options;
  options.port = 0;
  options.time_scale = 0;
  options.max_run_seconds = 100;
  unitsim::UnitSimulator sim(options);
  CZR40EthernetTransport transport;
  transport.SetIPAddress("127.0.0.1");
  transport.SetPort(sim.Start());
  const auto ping = [&transport](std::string& error) {
    std::uint8_t response[32] = {};
    std::uint32_t writeCount = ZR40Protocol::kCommandLength;
    std::uint32_t readCount = sizeof response;
    error.clear();
    try {
      return transport.Transact(ZR40Protocol::PingCommand().data(), writeCount, 1000, response, readCount, 1000);
    } catch (...) {
      error = GetExceptionText(std::current_exception());
    }
    return 0u;
  };
  std::string error;
  transport.Open();
  ASSERT_EQ(ping(error), 32u) << error;
  const int connections = sim.Connections();
  EXPECT_TRUE(transport.CancelIO());  // the cancel event was set
  transport.Open();
  EXPECT_EQ(sim.Connections(), connections);
  std::string openError;
  try {
    transport.Close();
    transport.Open();
  } catch (...) {
    openError = GetExceptionText(std::current_exception());
  }
  ASSERT_EQ(openError, "");
  EXPECT_EQ(ping(error), 32u) << error;
}

// Transact is one TransactOnce, and one more after a recoverable failure only; a second recoverable failure
// is raised as a plain error holding both attempts' lines.
TEST(ZR40EthernetExchange, TransactRepeatsARecoverableFailureOnceThroughTransactOnce) {
  enum Outcome { kAnswer, kTimeout, kPeerClosed };
  class CScriptedTransport : public CZR40EthernetTransport {
   public:
    std::uint32_t TransactOnce(const std::uint8_t*, std::uint32_t& writeCount, std::uint32_t, std::uint8_t*,
                               std::uint32_t& readCount, std::uint32_t) override {
      const Outcome outcome = script.at(calls++);
      if (outcome == kTimeout) ThrowError<CReadSocketWaitTimeoutError>();
      if (outcome == kPeerClosed) ThrowError<CRemoteSocketClosedError>();
      writeCount = 40;
      readCount = static_cast<std::uint32_t>(3 + calls);
      return readCount;
    }
    std::vector<Outcome> script;
    std::size_t calls = 0;
  };
  struct Case {
    const char* name;
    std::vector<Outcome> script;
    std::size_t calls;
    std::uint32_t read;                // when answered
    std::vector<std::string> lines;    // when it fails
    bool nonFatal;
  } cases[] = {
      {"answered at once", {kAnswer}, 1, 4, {}, false},
      {"answered at the second attempt", {kTimeout, kAnswer}, 2, 5, {}, false},
      {"two time-outs", {kTimeout, kTimeout}, 2, 0,
       {"socket error: read socket wait timeout", "socket error: read socket wait timeout"}, false},
      {"peer closed", {kPeerClosed}, 1, 0, {"socket error: remote socket closed"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedTransport transport;
    transport.script = c.script;
    const std::uint8_t command[64] = {7, 16};
    std::uint8_t response[64] = {};
    std::uint32_t writeCount = 40;
    std::uint32_t readCount = 32;
    bool nonFatal = false;
    std::vector<std::string> lines;
    try {
      EXPECT_EQ(transport.Transact(command, writeCount, 1000, response, readCount, 1000), c.read);
      EXPECT_EQ(readCount, c.read);
    } catch (const std::shared_ptr<CNonFatalError>& error) {
      nonFatal = true;
      lines = error->Lines();
    } catch (const std::shared_ptr<CError>& error) {
      lines = error->Lines();
    }
    EXPECT_EQ(transport.calls, c.calls);
    EXPECT_EQ(nonFatal, c.nonFatal);
    EXPECT_EQ(lines, c.lines);
  }
}

// Whether the thread is blocked in poll, the wait the transport's reads and writes make.
bool ThreadWaitsInPoll(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  if (!(in >> number)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

// The unit resets the connection while a read or a write waits on it: the receive or send that had begun
// fails as its completion ("overlapped io"), not as one that could not start, and only the send's failure
// is recoverable, so that Transact repeats it.
TEST(ZR40EthernetExchange, AResetWhileAReadOrWriteWaitsFailsAsItsCompletion) {
  ZR40Timing::CScaleGuard longer{1000, 100000};  // no wait of the transport ends before the reset
  struct Case {
    const char* name;
    bool write;
    std::string line;
    bool nonFatal;
  } cases[] = {
      {"read", false, "serial read overlapped io failed", false},
      {"write", true, "serial write overlapped io failed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    CZR40EthernetTransport transport;
    transport.SetIPAddress("127.0.0.1");
    transport.SetPort(ntohs(address.sin_port));
    transport.Open();
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    std::atomic<pid_t> tid{0};
    std::vector<std::string> lines;
    bool nonFatal = false;
    std::thread worker([&] {
      tid = ::gettid();
      try {
        if (c.write) {
          // More than the connection's buffers take while the peer reads nothing: the send has to wait.
          std::vector<std::uint8_t> bulk(64u << 20);
          transport.Write(bulk.data(), static_cast<std::uint32_t>(bulk.size()), 2000);
        } else {
          std::uint8_t reply[64];
          transport.Read(reply, sizeof reply, 1000);
        }
      } catch (const std::shared_ptr<CNonFatalError>& error) {
        nonFatal = true;
        lines = error->Lines();
      } catch (const std::shared_ptr<CError>& error) {
        lines = error->Lines();
      }
    });
    bool waiting = false;
    for (int look = 0; look < 60000 && !waiting; ++look) {
      waiting = tid != 0 && ThreadWaitsInPoll(tid);
      if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const linger reset{1, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(peer);
    worker.join();
    ::close(listener);
    ASSERT_TRUE(waiting);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.line);
    EXPECT_EQ(nonFatal, c.nonFatal);
  }
}

}  // namespace
