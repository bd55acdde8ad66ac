/*
 * Stores a socket's address and port as tagged records, renders them as text and guards changes to
 * them by range. The setters check ranges, while Read and CopyFrom fill the fields directly.
 */
#include "devices/device_socket_configuration.h"

#include "foundation/met_file_io.h"

// Bypassing SetPort matters for the port: Write stores kPortNotSet as it is, and SetPort would
// refuse that value.
void CSocketConfiguration::Read(std::istream& in) {
  MetFileIO::CFileReader reader;
  reader.AddElement<unsigned>("_SOCK_IPA1", &octets_[0]);
  reader.AddElement<unsigned>("_SOCK_IPA2", &octets_[1]);
  reader.AddElement<unsigned>("_SOCK_IPA3", &octets_[2]);
  reader.AddElement<unsigned>("_SOCK_IPA4", &octets_[3]);
  reader.AddElement<unsigned>("SOCKPORTNM", &port_);
  reader.Read(in);
}

void CSocketConfiguration::Write(std::ostream& out) {
  MetFileIO::WriteElement<unsigned>(out, octets_[0], "_SOCK_IPA1");
  MetFileIO::WriteElement<unsigned>(out, octets_[1], "_SOCK_IPA2");
  MetFileIO::WriteElement<unsigned>(out, octets_[2], "_SOCK_IPA3");
  MetFileIO::WriteElement<unsigned>(out, octets_[3], "_SOCK_IPA4");
  MetFileIO::WriteElement<unsigned>(out, port_, "SOCKPORTNM");
}

std::string CSocketConfiguration::GetDescription() {
  return "IP Address: " + GetIPAddressText() + "  Port: " +
         (port_ == kPortNotSet ? std::string("<unspecified>") : std::to_string(port_));
}

void CSocketConfiguration::CopyFrom(const CSocketConfiguration& other) {
  for (int i = 0; i < 4; ++i) octets_[i] = other.octets_[i];
  port_ = other.port_;
}

std::string CSocketConfiguration::GetIPAddressText() const {
  return std::to_string(octets_[0]) + "." + std::to_string(octets_[1]) + "." + std::to_string(octets_[2]) + "." +
         std::to_string(octets_[3]);
}

bool CSocketConfiguration::SetIPAddress(std::uint32_t o1, std::uint32_t o2, std::uint32_t o3, std::uint32_t o4) {
  if (o1 > 255 || o2 > 255 || o3 > 255 || o4 > 255) return false;
  octets_[0] = o1;
  octets_[1] = o2;
  octets_[2] = o3;
  octets_[3] = o4;
  return true;
}

// Port 0 is accepted and counts as set, so the description shows "0"; kPortNotSet is above 65535
// and cannot be restored through here.
bool CSocketConfiguration::SetPort(std::uint32_t port) {
  if (port > 65535) return false;
  port_ = port;
  return true;
}
