#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "devices/comm_screens.h"
#include "devices/device_configuration.h"
#include "devices/device_socket_configuration.h"

// The value of a port, octet, list choice or edit that holds no number.
inline constexpr std::uint32_t kCommUnset = 9999999;

// ---- Address texts. The parser is deliberately lax and always decimal: "010" is 10, "1x" is 1, empty parts
// between dots are dropped and parts after the fourth are ignored.

// The number 0 to 255 at the front of text (after white space and one sign), or kCommUnset.
std::uint32_t ParseIPAddressOctet(const std::string& text);
// True and the four octets, first first, when text is an address; false with the octets untouched otherwise.
bool ParseIPAddressText(const std::string& text, std::uint32_t& octet1, std::uint32_t& octet2,
                        std::uint32_t& octet3, std::uint32_t& octet4);
// The four numbers joined by "."; false and text untouched when one is above 255.
bool FormatIPAddress(std::string& text, std::uint32_t octet1, std::uint32_t octet2, std::uint32_t octet3,
                     std::uint32_t octet4);
// The directed broadcast address (the address OR the inverted mask), or "" when the address is invalid or
// 0.0.0.0 or the mask is invalid.
std::string GetBroadcastAddressText(const std::string& address, const std::string& mask);
// 0 to 65535; never kCommUnset.
bool IsValidPort(std::uint32_t port);

// The base of the socket kinds of this subsystem on the socket settings the device layer shares (four
// octets and a port): the frames and the modal editor of the registered screens, the address and port
// from texts, and the address saved as text ("SOCKIPADDR", read only). Setters refuse values out of range;
// values read from a file are kept as stored, and the devices refuse to open with them.
class CCommSocketConfiguration : public CCommFramed<CSocketConfiguration, false> {
 public:
  CCommSocketConfiguration() = default;
  CCommSocketConfiguration(const CSocketConfiguration& other) { CopyFrom(other); }

  // The stored records, then "SOCKIPADDR": a valid address text wins over the octets.
  void Read(std::istream& in) override;
  void EnableFrame() override { frame_.Enable(); }
  void DisableFrame() override { frame_.Disable(); }
};

// The address and port can be used to open a socket: every octet at most 255 and the port at most 65535.
// An octet above 255 (read from a damaged file) gives an address text that reads as the limited broadcast
// address, to which a receiving socket binds without complaint: it would take in whatever anybody on the
// segment broadcasts to the port. A port above 65535 would reach another port than the one stored.
bool HasUsableAddress(const CSocketConfiguration& configuration);

// Kind 3: a TCP/IP connection to the address and port.
class CSocketConfigurationTCPIP : public CCommSocketConfiguration {
 public:
  CSocketConfigurationTCPIP() = default;
  CSocketConfigurationTCPIP(const CSocketConfiguration& other) : CCommSocketConfiguration(other) {}
  CDeviceConfiguration* Clone() override { return new CSocketConfigurationTCPIP(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 3; }
  std::string GetTypeName() override;
  std::string GetTag() override;
};

// Kind 7: UDP to the remote address and port, received on the local address with the same port.
class CSocketConfigurationUDP : public CCommSocketConfiguration {
 public:
  CSocketConfigurationUDP() = default;
  CSocketConfigurationUDP(const CSocketConfigurationUDP& other)
      : CCommSocketConfiguration(other), localAddress_(other.localAddress_) {}
  void Read(std::istream& in) override;
  void Write(std::ostream& out) override;
  CDeviceConfiguration* Clone() override { return new CSocketConfigurationUDP(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 7; }
  std::string GetTypeName() override;
  // "Remote: <address> Local: <local address> Port: <port>"
  std::string GetDescription() override;
  std::string GetTag() override;

  std::string GetLocalAddress() const { return localAddress_; }
  void SetLocalAddress(const std::string& address) { localAddress_ = address; }

 private:
  std::string localAddress_;
};

// Kind 9: send-only UDP to the address and port.
class CUDPOutSocketConfiguration : public CCommSocketConfiguration {
 public:
  CUDPOutSocketConfiguration() = default;
  CUDPOutSocketConfiguration(const CSocketConfiguration& other) : CCommSocketConfiguration(other) {}
  CDeviceConfiguration* Clone() override { return new CUDPOutSocketConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 9; }
  std::string GetTypeName() override;
  std::string GetTag() override;
};

// Kind 10: receive-only UDP on the address and port.
class CUDPInSocketConfiguration : public CCommSocketConfiguration {
 public:
  CUDPInSocketConfiguration() = default;
  CUDPInSocketConfiguration(const CSocketConfiguration& other) : CCommSocketConfiguration(other) {}
  CDeviceConfiguration* Clone() override { return new CUDPInSocketConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 10; }
  std::string GetTypeName() override;
  std::string GetTag() override;
};
