#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The two datagrams of the Ethernet unit discovery (UDP port 3040): a 4-byte request carrying the search's
// transaction number, and the unit's 112-byte answer with its network identity and model text.
namespace ZR40Discovery {
inline constexpr std::uint16_t kPort = 3040;
inline constexpr std::size_t kRequestSize = 4;
inline constexpr std::size_t kResponseSize = 112;
inline constexpr std::size_t kResponseAddressOffset = 20;
using Request = std::array<std::uint8_t, kRequestSize>;

// The transaction number of a search that starts at that time (seconds since 1970): 0 to 32766.
std::uint16_t TransactionNumber(std::int64_t secondsSince1970);
Request BuildRequest(std::uint16_t transactionNumber);
// True when the datagram answers that request: exactly 112 bytes, packet type 1, the request's transaction
// number byte for byte.
bool IsResponse(const std::uint8_t* datagram, std::size_t size, const Request& request);
// True when the answer stands for a ZRC60 unit: its model text begins with "ZRC60".
bool IsZRC60Response(const std::uint8_t* response);
}  // namespace ZR40Discovery

// One accepted discovery answer in text form.
class CZR40EthernetFinderRecord {
 public:
  CZR40EthernetFinderRecord() = default;

  // Takes the 112 bytes of an accepted answer.
  void Parse(const std::uint8_t* response);

  std::string GetMACAddress() const { return macAddress; }
  std::string GetIPAddress() const { return ipAddress; }
  std::string GetSubnetMask() const { return subnetMask; }
  std::string GetGateway() const { return gateway; }
  bool IsDHCP() const { return dhcp; }

 private:
  std::string macAddress;
  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
  bool dhcp = false;
};
