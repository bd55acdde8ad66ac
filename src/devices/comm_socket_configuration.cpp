/*
 * Converts between address or port texts and the numbers of the socket configurations, and creates
 * the device that belongs to each socket kind. Every number in a text goes through one lenient
 * reader; the octet and port functions then apply their own range checks. Reading a configuration
 * runs from the base class outwards, each level adding its element, so a later address text can
 * replace octets that were read earlier.
 */
#include "devices/comm_socket_configuration.h"

#include <cctype>
#include <vector>

#include "devices/comm_socket_device.h"
#include "devices/device.h"
#include "foundation/met_file_io.h"

namespace {

// The whole number at the front of text: white space, one optional sign, decimal digits; what follows is
// ignored. False for no digit or a number beyond 32 bits; a minus negates in 32-bit unsigned arithmetic.
bool ReadLeadingAddressNumber(const std::string& text, std::uint32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Wider than the result, so that a value just past 32 bits can be seen before it is cut off.
  std::uint64_t number = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    number = number * 10 + static_cast<unsigned>(text[i] - '0');
    // Checked after each digit: number is at most 0xFFFFFFFF before the next multiplication, so
    // the 64-bit sum cannot wrap however long the text is.
    if (number > 0xFFFFFFFFull) return false;
    any = true;
  }
  if (!any) return false;
  auto result = static_cast<std::uint32_t>(number);
  // "-1" becomes 4294967295, which the range checks of octets and ports then refuse; "-0" stays 0.
  value = negative ? 0u - result : result;
  return true;
}

std::uint32_t PackAddress(const std::uint32_t octets[4]) {
  return (octets[0] << 24) | (octets[1] << 16) | (octets[2] << 8) | octets[3];
}

}  // namespace

std::uint32_t ParseIPAddressOctet(const std::string& text) {
  std::uint32_t value = 0;
  // kCommUnset lies above 255, so it can't be confused with a real octet.
  if (!ReadLeadingAddressNumber(text, value) || value > 255) return kCommUnset;
  return value;
}

bool ParseIPAddressText(const std::string& text, std::uint32_t& octet1, std::uint32_t& octet2,
                        std::uint32_t& octet3, std::uint32_t& octet4) {
  if (text.empty()) return false;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // start may equal the text's size after a trailing dot; find then reports no dot, and the loop
  // ends without adding a part.
  while (parts.size() < 4 && start <= text.size()) {
    const std::size_t dot = text.find('.', start);
    const std::size_t end = dot == std::string::npos ? text.size() : dot;
    // "10..0.0.5" therefore yields the four parts 10, 0, 0 and 5.
    if (end > start) parts.push_back(text.substr(start, end - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Missing parts become empty strings, which hold no digit, so "10.1" is refused in the loop
  // below.
  parts.resize(4);
  std::uint32_t values[4];
  for (int i = 0; i < 4; ++i) {
    values[i] = ParseIPAddressOctet(parts[i]);
    if (values[i] == kCommUnset) return false;
  }
  // Assigned only once all four parts are valid, which keeps the caller's octets intact on
  // failure.
  octet1 = values[0];
  octet2 = values[1];
  octet3 = values[2];
  octet4 = values[3];
  return true;
}

bool FormatIPAddress(std::string& text, std::uint32_t octet1, std::uint32_t octet2, std::uint32_t octet3,
                     std::uint32_t octet4) {
  if (octet1 > 255 || octet2 > 255 || octet3 > 255 || octet4 > 255) return false;
  text = std::to_string(octet1) + "." + std::to_string(octet2) + "." + std::to_string(octet3) + "." +
         std::to_string(octet4);
  return true;
}

std::string GetBroadcastAddressText(const std::string& address, const std::string& mask) {
  std::uint32_t a[4];
  if (!ParseIPAddressText(address, a[0], a[1], a[2], a[3])) return "";
  const std::uint32_t addressBits = PackAddress(a);
  if (addressBits == 0) return "";
  std::uint32_t m[4];
  if (!ParseIPAddressText(mask, m[0], m[1], m[2], m[3])) return "";
  const std::uint32_t broadcast = addressBits | ~PackAddress(m);
  std::string text;
  // The result needs no check, since the shifts and masks leave each part within 0 to 255.
  FormatIPAddress(text, broadcast >> 24, (broadcast >> 16) & 0xFF, (broadcast >> 8) & 0xFF, broadcast & 0xFF);
  return text;
}

bool IsValidPort(std::uint32_t port) { return port <= 65535; }

// ---- CCommSocketConfiguration

void CCommSocketConfiguration::Read(std::istream& in) {
  CSocketConfiguration::Read(in);
  std::string addressText;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("SOCKIPADDR", &addressText);
  reader.Read(in);
  // An empty or unreadable text leaves the octets from the base read in place.
  if (!addressText.empty()) ParseIPAddress(addressText);
}

// ---- CSocketConfiguration: the address and the port from texts

bool CSocketConfiguration::ParseIPAddress(const std::string& text) {
  std::uint32_t o[4];
  return ParseIPAddressText(text, o[0], o[1], o[2], o[3]) && SetIPAddress(o[0], o[1], o[2], o[3]);
}

void CSocketConfiguration::SetPortText(const std::string& text) {
  // A text without a number leaves this value untouched, and IsValidPort refuses it, so the old
  // port stays. "80abc" sets 80.
  std::uint32_t port = kCommUnset;
  ReadLeadingAddressNumber(text, port);
  if (IsValidPort(port)) SetPort(port);
}

// The upper bounds also reject kCommUnset, so a configuration with an unset octet or port doesn't
// count as usable.
bool HasUsableAddress(const CSocketConfiguration& configuration) {
  return configuration.GetOctet1() <= 255 && configuration.GetOctet2() <= 255 && configuration.GetOctet3() <= 255 &&
         configuration.GetOctet4() <= 255 && IsValidPort(configuration.GetPort());
}

// ---- Kinds

CDevice* CSocketConfigurationTCPIP::CreateDevice() { return new CSocketTCPIP(*this); }
CDevice* CSocketConfigurationTCPIP::CreateDevice(CParser* parser) { return new CSocketTCPIP(*this, parser); }
std::string CSocketConfigurationTCPIP::GetTypeName() { return DeviceTexts::kTypeTCPIP; }
std::string CSocketConfigurationTCPIP::GetTag() { return DeviceTexts::kTagTCPIP; }

void CSocketConfigurationUDP::Read(std::istream& in) {
  // The base elements come first, in the same order as Write puts them out.
  CCommSocketConfiguration::Read(in);
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("SOCKLOCLIP", &localAddress_);
  reader.Read(in);
}

void CSocketConfigurationUDP::Write(std::ostream& out) {
  // The address goes out through the base's own records; no "SOCKIPADDR" element is added here.
  CSocketConfiguration::Write(out);
  MetFileIO::WriteElement<std::string>(out, localAddress_, "SOCKLOCLIP");
}

CDevice* CSocketConfigurationUDP::CreateDevice() { return new CSocketUDP(*this); }
CDevice* CSocketConfigurationUDP::CreateDevice(CParser* parser) { return new CSocketUDP(*this, parser); }
std::string CSocketConfigurationUDP::GetTypeName() { return DeviceTexts::kTypeUDPLan; }
std::string CSocketConfigurationUDP::GetTag() { return DeviceTexts::kTagUDP; }

std::string CSocketConfigurationUDP::GetDescription() {
  return "Remote: " + GetIPAddressText() + " Local: " + localAddress_ + " Port: " + std::to_string(GetPort());
}

CDevice* CUDPOutSocketConfiguration::CreateDevice() { return new CUDPOutSocket(*this); }
CDevice* CUDPOutSocketConfiguration::CreateDevice(CParser* parser) { return new CUDPOutSocket(*this, parser); }
// All three UDP kinds return this same type name, so it can't tell them apart; the type id can.
std::string CUDPOutSocketConfiguration::GetTypeName() { return DeviceTexts::kTypeUDPLan; }
std::string CUDPOutSocketConfiguration::GetTag() { return DeviceTexts::kTagUDPOut; }

CDevice* CUDPInSocketConfiguration::CreateDevice() { return new CUDPInSocket(*this); }
CDevice* CUDPInSocketConfiguration::CreateDevice(CParser* parser) { return new CUDPInSocket(*this, parser); }
std::string CUDPInSocketConfiguration::GetTypeName() { return DeviceTexts::kTypeUDPLan; }
std::string CUDPInSocketConfiguration::GetTag() { return DeviceTexts::kTagUDPIn; }
