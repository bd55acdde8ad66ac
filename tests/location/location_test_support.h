#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace location_test {

// "$" + body + "*" + the two upper-case hex digits of the XOR of the body's bytes (the NMEA 0183 checksum).
std::string Sentence(const std::string& body);

// The tagged records of a settings stream, each whole ("<TNX>", key, length, value).
std::vector<std::string> SplitRecords(const std::string& bytes);

// A UDP port on 127.0.0.1 that was free a moment ago; 0 when none could be had.
std::uint16_t FreeUdpPort();

// A UDP socket bound to a loopback address (127.x.y.z), sending to 127.0.0.1.
class UdpSender {
 public:
  explicit UdpSender(const std::string& address);
  ~UdpSender();
  bool SendTo(std::uint16_t port, const std::string& datagram);

 private:
  int fd_ = -1;
};

// A socat pair of pseudo-terminals: the device opens one end, the test writes into the other.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  bool Ok() const { return ok_; }
  const std::string& DeviceEnd() const { return deviceEnd_; }
  const std::string& PeerEnd() const { return peerEnd_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
  std::string deviceEnd_;
  std::string peerEnd_;
};

}  // namespace location_test
