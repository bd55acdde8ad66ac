/*
 * Collects the computer's network adapters and appends them to a list of cards.
 * ReadSystemNetworkAdapters joins three sources by interface name: getifaddrs for the addresses,
 * /sys for the type and the kernel's routing table for the gateway. MergeNetworkInterfaceCards
 * then builds the cards from the sources it is handed, so it can also work on a table that did not
 * come from the system. A failed enumeration gives an empty table, and the list stays unchanged.
 */
#include "devices/comm_network_adapters.h"

#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

#include "devices/comm_socket_configuration.h"

namespace {

constexpr std::size_t kFriendlyNameMax = 99;

std::string AddressText(const sockaddr* address) {
  if (!address || address->sa_family != AF_INET) return "0.0.0.0";
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  return text;
}

std::uint32_t InterfaceType(const std::string& name) {
  std::ifstream file("/sys/class/net/" + name + "/type");
  std::uint32_t type = 0;
  file >> type;
  // A missing file or one that holds no number gives 0.
  return file ? type : 0;
}

// The default gateways by interface from the kernel's routing table (hexadecimal, network byte order).
std::map<std::string, std::string> DefaultGateways() {
  std::map<std::string, std::string> gateways;
  std::ifstream file("/proc/net/route");
  std::string line;
  std::getline(file, line);  // the heading
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway;
    if (!(fields >> name >> destination >> gateway) || destination != "00000000") continue;
    in_addr address{};
    // The kernel prints the address word as the machine holds it, so the parsed number goes in
    // without a byte swap: on a little-endian machine "0101A8C0" is stored as the bytes C0 A8 01
    // 01, which is 192.168.1.1.
    address.s_addr = static_cast<std::uint32_t>(std::stoul(gateway, nullptr, 16));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    // emplace keeps the first default route listed for an interface; later ones are ignored.
    gateways.emplace(name, text);
  }
  return gateways;
}

}  // namespace

void MergeNetworkInterfaceCards(std::list<CNetworkInterfaceCard>& list, const CNetworkAdapterSources& sources) {
  if (sources.adapters.empty()) return;
  for (const CNetworkAdapterEntry& entry : sources.adapters) {
    CNetworkInterfaceCard card;
    card.AdapterName = entry.name;
    card.Description = entry.description;
    card.IPAddress = entry.address;
    card.SubnetMask = entry.mask;
    card.GatewayAddress = entry.gateway;
    card.Index = entry.index;
    card.Type = entry.type;
    card.DHCPEnabled = entry.dhcpEnabled;
    card.BroadcastAddress = GetBroadcastAddressText(card.IPAddress, card.SubnetMask);
    card.DHCPServerAddress = card.DHCPEnabled ? entry.dhcpServer : std::string();
    list.push_back(card);
  }
  for (CNetworkInterfaceCard& card : list) {
    const auto description = sources.descriptions.find(card.AdapterName);
    if (description != sources.descriptions.end() && !description->second.empty())
      card.Description = description->second;
  }
  if (!sources.friendlyNamesAvailable) return;
  // The search does not stop at a match, so the last friendly name listed for an adapter stays.
  for (CNetworkInterfaceCard& card : list)
    for (const auto& [name, friendly] : sources.friendlyNames)
      if (name == card.AdapterName) card.FriendlyName = friendly.substr(0, kFriendlyNameMax);
}

CNetworkAdapterSources ReadSystemNetworkAdapters() {
  CNetworkAdapterSources sources;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return sources;
  const std::map<std::string, std::string> gateways = DefaultGateways();
  // Interfaces in the order of their first appearance; the first IPv4 address of each counts.
  std::map<std::string, std::size_t> positions;
  for (const ifaddrs* item = all; item; item = item->ifa_next) {
    if (!item->ifa_name) continue;
    const std::string name = item->ifa_name;
    // getifaddrs gives an interface one entry per address, so names repeat. A new name is stored
    // with the index its entry gets from the push_back below; a repeated name yields the index
    // stored before.
    auto [where, added] = positions.emplace(name, sources.adapters.size());
    if (added) {
      CNetworkAdapterEntry entry;
      entry.name = name;
      entry.description = name;
      entry.index = if_nametoindex(name.c_str());
      entry.type = InterfaceType(name);
      const auto gateway = gateways.find(name);
      if (gateway != gateways.end()) entry.gateway = gateway->second;
      sources.adapters.push_back(entry);
      sources.friendlyNames.emplace_back(name, name);
    }
    // Looked up only after the push_back, which may move the entries in memory.
    CNetworkAdapterEntry& entry = sources.adapters[where->second];
    if (item->ifa_addr && item->ifa_addr->sa_family == AF_INET && entry.address == "0.0.0.0") {
      entry.address = AddressText(item->ifa_addr);
      entry.mask = AddressText(item->ifa_netmask);
    }
  }
  freeifaddrs(all);
  return sources;
}

void GetNetworkInterfaceCards(std::list<CNetworkInterfaceCard>* list) {
  if (list) MergeNetworkInterfaceCards(*list, ReadSystemNetworkAdapters());
}
