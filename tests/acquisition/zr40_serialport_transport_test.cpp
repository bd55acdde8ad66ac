// The serial-port transport on a socat pair of pseudo-terminals: the read that ends on a quiet line or a full
// count, time-outs that are no error, cancelling, and the errors of a closed or missing port.
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "acquisition/serial/zr40_serialport_transport.h"
#include "devices/device_winapi.h"
#include "foundation/error.h"
#include "platform/serial_port.h"
#include "pty_keepers.h"
#include "support/loopback_peers.h"
#include "unit_simulator_zr60.h"

namespace zr40_serialport_transport_test {

namespace {

// Each test that opens a port maps its own COM number to a device path: the fixture takes 71, and
// the tests below without it take 72 and 73, so no mapping is shared between them.
constexpr int kPort = 71;

// Reads what the peer end holds within a short while.
std::vector<std::uint8_t> Drain(int fd, std::size_t wanted) {
  // Returns as soon as at least the wanted count is in, or after 200 tries of up to 10 ms, about 2
  // s on a silent line. One read takes up to 8192 bytes, so the result can be longer than wanted.
  std::vector<std::uint8_t> bytes;
  for (int tries = 0; tries < 200 && bytes.size() < wanted; ++tries) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    std::uint8_t buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  // A write may take only part of the bytes, so the next one goes on from what was accepted. When
  // nothing is taken, the poll waits up to 10 ms for room. The bound on tries keeps a stuck line
  // from hanging the test.
  for (int tries = 0; tries < 1000 && at < bytes.size(); ++tries) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n > 0) at += static_cast<std::size_t>(n);
    else {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 10);
    }
  }
}

// Rising bytes from first, wrapping after 255: Count(60, 40) is 40 to 99. A lost, repeated or
// misplaced byte shows up in a comparison.
std::vector<std::uint8_t> Count(std::size_t n, std::uint8_t first = 0) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

class SerialTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test's body, but TearDown still runs. That is why peer starts
    // at -1 and is checked before it is closed.
    ASSERT_TRUE(pair.Ok()) << pair.Problem();
    platform::SetComPortPath(kPort, pair.DeviceEnd());
    keepers = pelagon_test::KeepPtyEnds(pair);
    peer = unitsim::OpenSerialLine(pair.PeerEnd());
    ASSERT_GE(peer, 0);
    transport.SetPortSettings(kPort, 115200, 30);
    transport.Open();
    ASSERT_TRUE(transport.IsOpen());
  }
  void TearDown() override {
    transport.Close();
    if (peer >= 0) ::close(peer);
    platform::SetComPortPath(kPort, "");
  }
  // Members are destroyed in reverse order, so the transport and the keepers go before the pair
  // whose ends they use.
  pelagon_test::PtyPair pair;
  pelagon_test::PtyKeepers keepers;
  int peer = -1;
  CZR40SerialPortTransport transport;
};

TEST_F(SerialTransportTest, AReadEndsAtItsCountAndLeavesTheRestForTheNext) {
  WriteAll(peer, Count(100));
  std::uint8_t buffer[100] = {};
  ASSERT_EQ(transport.Read(buffer, 40, 2000), 40u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 40), Count(40));
  // Only 60 of the 100 bytes are left, so this read ends on the quiet line rather than on its
  // count. The values must go on at 40, where the first read stopped.
  ASSERT_EQ(transport.Read(buffer, 100, 2000), 60u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 60), Count(60, 40));
}

TEST_F(SerialTransportTest, NothingInTimeIsNoErrorAndAnExchangeIsNotRepeated) {
  std::uint8_t buffer[8] = {};
  EXPECT_EQ(transport.Read(buffer, 8, 20), 0u);
  std::uint8_t command[40] = {9};
  std::uint32_t commandCount = 40;
  std::uint32_t responseCount = 4;
  // Both counts go in as the sizes asked for and come back as the sizes moved: the command stays
  // 40, the response falls from 4 to 0.
  EXPECT_EQ(transport.Transact(command, commandCount, 1000, buffer, responseCount, 20), 0u);
  EXPECT_EQ(commandCount, 40u);
  EXPECT_EQ(responseCount, 0u);
  // Asking for one byte more than a command keeps Drain listening after the 40th, so a repeated
  // command would be seen.
  EXPECT_EQ(Drain(peer, 41).size(), 40u);  // one command went out, once
}

TEST_F(SerialTransportTest, AnExchangeDropsWhatCameBeforeItsCommand) {
  WriteAll(peer, Count(7, 200));  // a late answer to something earlier
  Drain(peer, 0);
  ::usleep(50 * 1000);
  std::uint8_t command[40] = {7, 16};
  std::uint8_t response[32] = {};
  std::uint32_t commandCount = 40;
  std::uint32_t responseCount = 32;
  // The peer answers once the command has arrived.
  std::thread answer([&] {
    // Waiting for the whole command keeps the answer from arriving early and being dropped with
    // the stale bytes.
    if (Drain(peer, 40).size() == 40) WriteAll(peer, Count(32, 1));
  });
  transport.Transact(command, commandCount, 1000, response, responseCount, 2000);
  answer.join();
  EXPECT_EQ(responseCount, 32u);
  // The answer is 1 to 32. Had the stale bytes stayed, the response would begin with 200.
  EXPECT_EQ(response[0], 1);
  EXPECT_EQ(response[31], 32);
}

TEST_F(SerialTransportTest, WritesCarryAtMostOneBufferAndReadAvailableTakesWhatIsThere) {
  // The return value tells the caller how much was taken: 4096 of 5000, with 904 not sent by this
  // call.
  EXPECT_EQ(transport.Write(Count(5000).data(), 5000, 2000), 4096u);
  EXPECT_EQ(Drain(peer, 4096).size(), 4096u);
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(transport.ReadAvailable(buffer, 16), 0u);
  WriteAll(peer, Count(10));
  ::usleep(100 * 1000);
  EXPECT_EQ(transport.ReadAvailable(buffer, 4), 4u);
  EXPECT_EQ(buffer[3], 3);
}

TEST_F(SerialTransportTest, ACancelEndsEveryWaitUntilTheNextClose) {
  transport.CancelWait();
  std::uint8_t buffer[8] = {};
  // The cancel came before any read was waiting, and the second pass shows that the first failed
  // read does not use it up.
  for (int i = 0; i < 2; ++i) {
    bool closing = false;
    try {
      transport.Read(buffer, 8, 5000);
    } catch (const std::shared_ptr<CError>& error) {
      closing = GetErrorText(*error).find("communication closing") != std::string::npos;
    }
    EXPECT_TRUE(closing);
  }
  transport.Close();
  transport.Open();
  WriteAll(peer, Count(3));
  EXPECT_EQ(transport.Read(buffer, 3, 2000), 3u);
}

TEST(SerialTransport, AClosedPortAndAMissingDeviceGiveTheirErrors) {
  CZR40SerialPortTransport transport;
  std::uint8_t buffer[40] = {};
  int invalid = 0;
  auto expectInvalid = [&](auto&& call) {
    // The handler matches this exact pointer type only; another error type would leave the lambda
    // and fail the test.
    try {
      call();
    } catch (const std::shared_ptr<CNonFatalError>& error) {
      if (GetErrorText(*error).find("invalid handle") != std::string::npos) ++invalid;
    }
  };
  expectInvalid([&] { transport.Read(buffer, 4, 10); });
  expectInvalid([&] { transport.Write(buffer, 4, 10); });
  expectInvalid([&] { transport.ReadAvailable(buffer, 4); });
  expectInvalid([&] { transport.ClearReadBuffer(); });
  EXPECT_EQ(invalid, 4);

  std::uint32_t commandCount = 40, responseCount = 4;
  std::string text;
  try {
    transport.Transact(buffer, commandCount, 10, buffer, responseCount, 10);
  } catch (const std::shared_ptr<CError>& error) {
    text = GetErrorText(*error);
  }
  // Both attempts' errors are joined in one text, so the phrase must occur at two places. If it
  // occurred once, or not at all, the first and last search would give the same position.
  EXPECT_NE(text.find("invalid handle"), text.rfind("invalid handle")) << text;

  platform::SetComPortPath(kPort + 1, "/nonexistent/tty");
  transport.SetPortSettings(kPort + 1, 115200, 30);
  bool failed = false;
  try {
    transport.Open();
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    // The error names the port as \\.\COM72, not the path it is mapped to.
    failed = GetErrorText(*error).find("\\\\.\\COM" + std::to_string(kPort + 1)) != std::string::npos;
  }
  EXPECT_TRUE(failed);
  EXPECT_FALSE(transport.IsOpen());
  platform::SetComPortPath(kPort + 1, "");
}


// Transact makes both its attempts through TransactOnce, and CancelWait is what every cut-short wait goes
// through, so a transport built on this one sees each of them.
TEST(SerialTransport, BothAttemptsAreTransactOnceAndCancelsAreCancelWait) {
  class CCountingTransport : public CZR40SerialPortTransport {
   public:
    int attempts = 0;
    int cancels = 0;
    std::uint32_t TransactOnce(const std::uint8_t* command, std::uint32_t& commandCount, std::uint32_t writeTimeoutMs,
                               std::uint8_t* response, std::uint32_t& responseCount,
                               std::uint32_t readTimeoutMs) override {
      ++attempts;
      return CZR40SerialPortTransport::TransactOnce(command, commandCount, writeTimeoutMs, response, responseCount,
                                                    readTimeoutMs);
    }
    void CancelWait() override {
      ++cancels;
      CZR40SerialPortTransport::CancelWait();
    }
  } transport;
  // The port is never opened, so both attempts fail without a device or a peer.
  std::uint8_t buffer[40] = {};
  std::uint32_t commandCount = 40, responseCount = 4;
  EXPECT_THROW(transport.Transact(buffer, commandCount, 10, buffer, responseCount, 10), std::shared_ptr<CError>);
  EXPECT_EQ(transport.attempts, 2);
  // The call goes through the base class, which shows that its CancelIO reaches the overridden
  // CancelWait.
  CZR40Transport& asTransport = transport;
  asTransport.CancelIO();
  EXPECT_EQ(transport.cancels, 1);
}

// A line that goes away under an open port (its far end closed, an adapter pulled) fails the read that was
// waiting on it with the read's result, a recoverable error the exchange tries once more.
TEST(SerialTransport, ALineThatIsGoneFailsTheReadWithItsResult) {
  // The test holds the master end itself so that it can close it under the open port. The device
  // end can be opened only after grantpt and unlockpt.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  platform::SetComPortPath(kPort + 2, ::ptsname(master));
  CZR40SerialPortTransport transport;
  transport.SetPortSettings(kPort + 2, 115200, 30);
  transport.Open();
  ASSERT_TRUE(transport.IsOpen());
  ::close(master);
  std::uint8_t buffer[4] = {};
  std::string text;
  try {
    transport.Read(buffer, 4, 2000);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    text = GetErrorText(*error);
  }
  // A read that merely timed out would throw nothing and leave the text empty, so this tells a
  // vanished line from a quiet one.
  EXPECT_NE(text.find("windows api error: get overlapped result failed"), std::string::npos) << text;
  transport.Close();
  platform::SetComPortPath(kPort + 2, "");
}

}  // namespace

}  // namespace zr40_serialport_transport_test
