#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "devices/comm_modem_device.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "support/test_home.h"
#include "device_test_support.h"
#include "platform/headless_driver.h"


namespace {

constexpr int kModemPort = 30;

enum class Answer { Connect, Busy, Silent, ConnectThenHangUp };

// The far side of the line, playing a Hayes modem: it answers a dial, echoes data while connected (until it
// hears "bye", which makes it hang up itself), and answers "+++" and "ATH" with "OK". It records every byte
// it receives and ends by itself after ten seconds at most.
class ScriptedModem {
 public:
  ScriptedModem(const std::string& path, Answer answer, std::string identity = "")
      : answer_(answer), identity_(std::move(identity)) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedModem() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool Heard(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return heard_.find(text) != std::string::npos; });
  }
  // It has answered "ATH": the line is dropped.
  bool HungUp() const { return hungUp_.load(); }
  std::string All() {
    std::lock_guard<std::mutex> guard(mutex_);
    return heard_;
  }

 private:
  void Say(const std::string& text) { (void)!::write(fd_, text.data(), text.size()); }

  void Run() {
    const std::uint32_t start = platform::GetTickCount();
    bool connected = false;
    std::string command;
    while (!stop_ && platform::GetTickCount() - start < 10000) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char chunk[256];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) continue;
      const std::string data(chunk, static_cast<std::size_t>(n));
      {
        std::lock_guard<std::mutex> guard(mutex_);
        heard_ += data;
        changed_.notify_all();
      }
      if (connected) {
        if (data.find("+++") != std::string::npos) {
          connected = false;
          Say("\r\nOK\r\n");
        } else if (data.find("bye") != std::string::npos) {
          connected = false;
          Say("\r\nNO CARRIER\r\n");
        } else {
          Say(data);
        }
        continue;
      }
      for (char c : data) {
        if (c != '\r') {
          command += c;
          continue;
        }
        if (command.rfind("ATD", 0) == 0) {
          Say(command + "\r");  // the modem's echo
          if (answer_ == Answer::Busy) Say("\r\nBUSY\r\n");
          if (answer_ == Answer::Connect || answer_ == Answer::ConnectThenHangUp) {
            Say("\r\nCONNECT 9600\r\n");
            connected = true;
          }
        } else if (command == "ATI" && !identity_.empty()) {
          Say(command + "\r\r\n" + identity_ + "\r\n\r\nOK\r\n");
        } else if (command == "ATH") {
          platform::SleepMs(200);  // a modem takes a while to drop the line
          hungUp_ = true;
          Say("\r\nOK\r\n");
        } else if (command.rfind("AT", 0) == 0) {
          Say("\r\nOK\r\n");
        }
        command.clear();
      }
    }
  }

  Answer answer_;
  std::string identity_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> hungUp_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string heard_;
};

bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) platform::SleepMs(10);
  return done();
}

class CommModem : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ok()) << pty_.Problem();
    platform::SetComPortPath(kModemPort, pty_.DeviceEnd());
    SetModemEnumerator([] { return CModemList{{kModemPort, "Test modem"}}; });
    CModemTimings timings;
    timings.dialWaitMs = 1500;
    timings.escapeGuardMs = 50;
    timings.hangUpWaitMs = 2000;
    timings.settleMs = 10;
    timings.probeWaitMs = 300;
    SetModemTimings(timings);
    configuration_ = std::make_unique<CModemConfiguration>();
    ASSERT_EQ(configuration_->GetModem(), static_cast<std::uint32_t>(kModemPort));
    configuration_->SetPhoneNumber("5551234");
  }
  void TearDown() override {
    SetModemTimings(CModemTimings());
    SetModemEnumerator(nullptr);
    platform::SetComPortPath(kModemPort, "");
  }

  device_test::PtyPair pty_;
  std::unique_ptr<CModemConfiguration> configuration_;
  device_test::CollectingParser parser_;
};

TEST_F(CommModem, DialsConnectsCarriesDataAndHangsUp) {
  ScriptedModem modem(pty_.PeerEnd(), Answer::Connect);
  CModem device(&parser_, *configuration_);
  device.Close();  // not open: nothing
  EXPECT_EQ(modem.All(), "");
  ASSERT_TRUE(device.Open());
  EXPECT_TRUE(device.IsOpen()) << "Open answers once the call is connected";
  EXPECT_EQ(device.GetLastResult(), "CONNECT 9600");
  EXPECT_TRUE(modem.Heard("ATD5551234\r"));
  EXPECT_TRUE(device.Open()) << "a connected modem dials nothing more";
  ASSERT_TRUE(device.Write("position", 8, true, 2000));
  EXPECT_TRUE(WaitUntil([&] { return parser_.Bytes() == "position"; })) << parser_.Bytes();
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(modem.Heard("+++"));
  EXPECT_TRUE(modem.Heard("ATH\r"));
  EXPECT_EQ(modem.All().find("ATD", 1), std::string::npos) << "dialled once";
}

// The far end hanging up leaves the device open until Close, which hangs up; the next Open dials again.
TEST_F(CommModem, AfterAFarEndHangUpTheDeviceStaysOpenUntilClose) {
  ScriptedModem modem(pty_.PeerEnd(), Answer::ConnectThenHangUp);
  CModem device(&parser_, *configuration_);
  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(device.Write("bye", 3, true, 2000));
  ASSERT_TRUE(WaitUntil([&] { return parser_.Bytes().find("NO CARRIER") != std::string::npos; })) << parser_.Bytes();
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(device.Open()) << "still connected in the device's sense";
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(modem.Heard("ATH\r"));
  ASSERT_TRUE(device.Open());
  EXPECT_TRUE(device.IsOpen());
  EXPECT_NE(modem.All().find("ATD", 1), std::string::npos) << "dialled again";
  device.Close();
}

// A dial that does not connect makes Open answer false, at once on the modem's refusal and after the dial
// wait when nobody answers (the call then hung up), and reports nothing else.
TEST_F(CommModem, DialsThatDoNotConnect) {
  for (Answer answer : {Answer::Busy, Answer::Silent}) {
    ScriptedModem modem(pty_.PeerEnd(), answer);
    CModem device(&parser_, *configuration_);
    device_test::Recorder owner;
    device.SetNotificationTarget(owner.GetToken());
    EXPECT_FALSE(device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.GetLastResult(), answer == Answer::Busy ? "BUSY" : "") << "modem heard: " << modem.All();
    platform::HeadlessDriver driver;
    driver.ProcessPending();
    EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 0u);
    EXPECT_TRUE(device_test::TakeErrorLines(device).empty());
    if (answer == Answer::Silent) {
      // Hung up as Close does: the dial ends once the modem has dropped the line, not while it still may not.
      EXPECT_TRUE(modem.HungUp()) << "modem heard: " << modem.All();
    }
  }
}

TEST_F(CommModem, RefusesWithoutModemOrWithANumberThatIsNoNumber) {
  ScriptedModem modem(pty_.PeerEnd(), Answer::Connect);
  CModemConfiguration injected = *configuration_;
  injected.SetPhoneNumber("555\rATZ");
  CModem withCommand(&parser_, injected);
  EXPECT_FALSE(withCommand.Open());
  SetModemEnumerator([] { return CModemList{}; });
  CModemConfiguration none;
  CModem withoutModem(&parser_, none);
  EXPECT_FALSE(withoutModem.Open());
  // The device lists the modems itself: one its configuration still names but that is gone is not dialled.
  CModem modemGone(&parser_, *configuration_);
  EXPECT_FALSE(modemGone.Open());
  platform::SleepMs(100);
  EXPECT_EQ(modem.All(), "") << "nothing was sent to the modem";
}

// The modem list holds the ports where a modem answers its identification command, under the name it
// reports (the port's name when it reports none); a port whose device does not answer is left out.
TEST_F(CommModem, TheModemListHoldsOnlyPortsWhereAModemAnswers) {
  constexpr int kBareModemPort = 31;
  constexpr int kSilentPort = 32;
  device_test::PtyPair bare;
  device_test::PtyPair silent;
  ASSERT_TRUE(bare.Ok() && silent.Ok());
  platform::SetComPortPath(kBareModemPort, bare.DeviceEnd());
  platform::SetComPortPath(kSilentPort, silent.DeviceEnd());
  CModemList modems;
  {
    ScriptedModem named(pty_.PeerEnd(), Answer::Connect, "Pelagon Test Modem 56K");
    ScriptedModem unnamed(bare.PeerEnd(), Answer::Connect);
    const int silentPeer = ::open(silent.PeerEnd().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    modems = EnumerateSystemModems();
    if (silentPeer >= 0) ::close(silentPeer);
    EXPECT_TRUE(named.Heard("ATI\r"));
  }
  platform::SetComPortPath(kBareModemPort, "");
  platform::SetComPortPath(kSilentPort, "");
  const struct {
    int port;
    const char* name;  // nullptr: not listed
  } cases[] = {{kModemPort, "Pelagon Test Modem 56K"}, {kBareModemPort, "COM31"}, {kSilentPort, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const auto found = modems.find(static_cast<std::uint32_t>(c.port));
    if (!c.name) {
      EXPECT_EQ(found, modems.end());
    } else {
      ASSERT_NE(found, modems.end());
      EXPECT_EQ(found->second, c.name);
    }
  }
}

}  // namespace
