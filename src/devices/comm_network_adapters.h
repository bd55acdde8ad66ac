#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

// One network adapter of the computer, as the discovery of the Ethernet units and their tables show it.
struct CNetworkInterfaceCard {
  std::string AdapterName;
  std::string Description;
  std::string FriendlyName;  // what the operator sees ("Network Name")
  std::string IPAddress;     // first IPv4 address; 0.0.0.0 when there is none
  std::string SubnetMask;
  std::string BroadcastAddress;  // "" when the address is 0.0.0.0 or address or mask is invalid
  std::string GatewayAddress;
  std::string DHCPServerAddress;  // "" unless DHCPEnabled
  std::uint32_t Index = 0;
  std::uint32_t Type = 0;
  bool DHCPEnabled = false;
};

// One entry of the system's adapter table.
struct CNetworkAdapterEntry {
  std::string name;
  std::string description;
  std::string address = "0.0.0.0";
  std::string mask = "0.0.0.0";
  std::string gateway = "0.0.0.0";
  bool dhcpEnabled = false;
  std::string dhcpServer;
  std::uint32_t index = 0;
  std::uint32_t type = 0;
};

// What the system knows of its adapters: the table, descriptions keyed by adapter name, and friendly names
// by adapter name. An empty table means the enumeration failed or found nothing.
struct CNetworkAdapterSources {
  std::vector<CNetworkAdapterEntry> adapters;
  std::map<std::string, std::string> descriptions;
  std::vector<std::pair<std::string, std::string>> friendlyNames;
  bool friendlyNamesAvailable = true;
};

// Appends one record per adapter of the table, in table order, after what the list holds; then replaces
// descriptions and sets friendly names over the whole list (records that were there before included).
// With an empty table the list stays as it was.
void MergeNetworkInterfaceCards(std::list<CNetworkInterfaceCard>& list, const CNetworkAdapterSources& sources);

// The adapters of this computer (getifaddrs: name, first IPv4 address and mask; the interface index and
// type; the default gateway of the interface; the friendly name is the interface name; DHCP is not known).
CNetworkAdapterSources ReadSystemNetworkAdapters();

void GetNetworkInterfaceCards(std::list<CNetworkInterfaceCard>* list);
