#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace pelagon_test {

// A UDP or TCP port on 127.0.0.1 that was free a moment ago; 0 when none could be had.
std::uint16_t FreeUdpPort();
std::uint16_t FreeTcpPort();

// A UDP socket bound to a loopback address (127.x.y.z), sending to 127.0.0.1.
class UdpSender {
 public:
  explicit UdpSender(const std::string& address);
  ~UdpSender();
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;
  bool SendTo(std::uint16_t port, const std::string& datagram);

 private:
  int fd_ = -1;
};

// A socat pair of pseudo-terminals: the device opens one end, the test the other.
class PtyPair {
 public:
  // Starts socat and waits (bounded) until it carries bytes: socat makes the links before it sets the
  // terminals raw and before it reads either end, so links alone are not enough. Ok() tells whether it is
  // ready; Problem() says what did not happen.
  PtyPair();
  ~PtyPair();  // stops it
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  void Stop();  // ends socat now: both pseudo-terminals hang up
  // Stops socat and starts a new one under the same two paths (a device that vanished comes back); Ok().
  bool Restart();
  bool Ok() const { return ok_; }
  const std::string& Problem() const { return problem_; }
  const std::string& DeviceEnd() const { return deviceEnd_; }
  const std::string& PeerEnd() const { return peerEnd_; }

 private:
  void Spawn();

  pid_t pid_ = -1;
  bool ok_ = false;
  std::string deviceEnd_;
  std::string peerEnd_;
  std::string log_;
  std::string problem_;
};

}  // namespace pelagon_test
