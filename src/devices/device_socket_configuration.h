#pragma once
#include <cstdint>
#include <string>

#include "devices/device_configuration.h"

// The settings every socket configuration holds and stores: an IPv4 address as four octets and a port
// (9999999: not set), in the records "_SOCK_IPA1" to "_SOCK_IPA4" and "SOCKPORTNM". The socket kinds of the
// communication configurations add their screens and devices; here it carries what the socket devices of
// the device layer need. Its frames belong to the screens: until they are registered the frame operations
// do nothing.
class CSocketConfiguration : public CDeviceConfigurationWithoutFrame {
 public:
  static constexpr std::uint32_t kPortNotSet = 9999999;

  CSocketConfiguration() = default;
  CSocketConfiguration(const CSocketConfiguration& other) { CopyFrom(other); }
  CSocketConfiguration& operator=(const CSocketConfiguration&) = delete;

  void Read(std::istream& in) override;
  void Write(std::ostream& out) override;
  // "IP Address: 0.0.0.0  Port: <unspecified>"
  std::string GetDescription() override;

  // The frame's controls enabled (on a white background) or disabled; nothing while no frame is held. The
  // frame and the dialog themselves come from the registered screens (comm_screens.h).
  virtual void EnableFrame() {}
  virtual void DisableFrame() {}
  // Takes the four octets of a valid address text; false and nothing changed otherwise.
  virtual bool ParseIPAddress(const std::string& text);
  // Stores the four octets when each is at most 255.
  virtual bool SetIPAddress(std::uint32_t o1, std::uint32_t o2, std::uint32_t o3, std::uint32_t o4);
  // Takes the port number at the front of the text when it is a valid port; nothing otherwise.
  virtual void SetPortText(const std::string& text);
  // Stores a port of 0 to 65535.
  virtual bool SetPort(std::uint32_t port);

  void CopyFrom(const CSocketConfiguration& other);
  std::string GetIPAddressText() const;
  std::uint32_t GetPort() const { return port_; }
  std::uint32_t GetOctet1() const { return octets_[0]; }
  std::uint32_t GetOctet2() const { return octets_[1]; }
  std::uint32_t GetOctet3() const { return octets_[2]; }
  std::uint32_t GetOctet4() const { return octets_[3]; }

 private:
  std::uint32_t octets_[4] = {0, 0, 0, 0};
  std::uint32_t port_ = kPortNotSet;
};
