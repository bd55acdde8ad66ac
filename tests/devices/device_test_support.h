#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "devices/device.h"
#include "foundation/message_handler.h"
#include "platform/headless_driver.h"
#include "support/loopback_peers.h"

namespace device_test {

// An owner's window: records every notification in the order it arrives.
class Recorder : public CMessageHandler {
 public:
  struct Message {
    std::uint32_t message;
    std::uint32_t wParam;
    std::int32_t lParam;
    bool operator==(const Message& o) const {
      return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
  };
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  // The states of the 1124 notifications, in order.
  std::vector<std::uint32_t> States() const;
  std::size_t Count(std::uint32_t message) const;
  // The lParam of the last notification of that number (a running total), or -1.
  std::int32_t LastTotal(std::uint32_t message) const;
  std::vector<Message> messages;
};

// A parser that keeps every byte it is given; called on the device's worker thread.
class CollectingParser : public CParser {
 public:
  unsigned Parse(const char* data, unsigned count) override;
  std::string Bytes();
  std::size_t Calls();

 private:
  std::mutex mutex_;
  std::string bytes_;
  std::size_t calls_ = 0;
};

// Whether the device came to report `total` bytes written within timeoutMs (the GUI queue driven meanwhile),
// told its owner that total, and raised no error.
::testing::AssertionResult AllWrittenWithoutError(platform::HeadlessDriver& driver, CDevice& device,
                                                  const Recorder& owner, std::size_t total, int timeoutMs);

// Every text and error line the device queued, taken as the owner takes them.
std::vector<std::string> TakeTexts(CDevice& device);
std::vector<std::string> TakeErrorLines(CDevice& device);

// ---- loopback peers (plain blocking sockets with time limits)

// A TCP socket listening on 127.0.0.1 at a port the system chose.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  std::uint16_t Port() const { return port_; }
  // The next connection, or -1 after timeoutMs.
  int Accept(int timeoutMs);

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that was free a moment ago (for a device that must listen or bind there itself).
std::uint16_t FreeLoopbackPort(int type);
// Whether no UDP socket is bound to the port now (any address).
bool UdpPortIsFree(std::uint16_t port);
// A TCP connection to 127.0.0.1:port, or -1.
int ConnectLoopback(std::uint16_t port, int timeoutMs);
// A UDP socket bound to address:0.
int UdpSocket(const std::string& address);
bool SendAll(int fd, const std::string& bytes);
// Reads until want bytes have come or timeoutMs passed.
std::string ReceiveAtLeast(int fd, std::size_t want, int timeoutMs);
// One datagram, or an empty text after timeoutMs.
std::string ReceiveDatagram(int fd, int timeoutMs);
void CloseFd(int fd);

// ---- a socat pseudo-terminal pair: the device opens one end, the test the other

using pelagon_test::PtyPair;

// The words of "stty -F path -a", split at blanks and ";" (none when it failed).
std::vector<std::string> SttyWords(const std::string& path);

}  // namespace device_test
