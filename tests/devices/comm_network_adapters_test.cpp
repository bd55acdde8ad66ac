/*
 * Builds adapter records by hand, merges them into a card list and compares the cards, then lists
 * the real adapters of the machine. The first two tests go through MergeNetworkInterfaceCards,
 * which makes cards from the adapters and then fills in descriptions and friendly names by adapter
 * name. The last one goes through GetNetworkInterfaceCards and relies only on the loopback card.
 */
#include <gtest/gtest.h>

#include "devices/comm_network_adapters.h"

namespace {

CNetworkAdapterEntry Adapter(const char* name, const char* address, const char* mask) {
  CNetworkAdapterEntry entry;
  entry.name = name;
  entry.description = std::string("table ") + name;
  entry.address = address;
  entry.mask = mask;
  return entry;
}

TEST(CommNetworkAdapters, MergesTheSourcesInTableOrderAfterWhatTheListHeld) {
  CNetworkAdapterSources sources;
  sources.adapters = {Adapter("eth0", "192.168.1.10", "255.255.255.0"), Adapter("wlan0", "0.0.0.0", "0.0.0.0")};
  sources.adapters[0].dhcpEnabled = false;
  sources.adapters[0].dhcpServer = "192.168.1.1";
  sources.adapters[1].dhcpEnabled = true;
  sources.adapters[1].dhcpServer = "10.0.0.1";
  sources.descriptions = {{"eth0", "Wired"}, {"wlan0", ""}};
  sources.friendlyNames = {{"eth0", "Ethernet"}, {"wlan0", std::string(150, 'w')}, {"old", "Old"}};

  // The list starts with one card that no adapter matches, so new cards must be appended and old
  // ones still looked up.
  std::list<CNetworkInterfaceCard> list(1);
  list.front().AdapterName = "old";
  MergeNetworkInterfaceCards(list, sources);
  ASSERT_EQ(list.size(), 3u);
  auto it = list.begin();
  EXPECT_EQ(it->FriendlyName, "Old") << "records held before are processed too";
  const CNetworkInterfaceCard& eth = *++it;
  EXPECT_EQ(eth.AdapterName, "eth0");
  EXPECT_EQ(eth.Description, "Wired");
  EXPECT_EQ(eth.FriendlyName, "Ethernet");
  EXPECT_EQ(eth.BroadcastAddress, "192.168.1.255");
  EXPECT_EQ(eth.DHCPServerAddress, "") << "DHCP off";
  const CNetworkInterfaceCard& wlan = *++it;
  EXPECT_EQ(wlan.Description, "table wlan0") << "an empty description changes nothing";
  EXPECT_EQ(wlan.IPAddress, "0.0.0.0");
  EXPECT_EQ(wlan.BroadcastAddress, "") << "listed without a broadcast address";
  EXPECT_EQ(wlan.DHCPServerAddress, "10.0.0.1");
  // The 150 characters given are cut to 99.
  EXPECT_EQ(wlan.FriendlyName.size(), 99u);
}

TEST(CommNetworkAdapters, FailedSourcesLeaveWhatTheyCannotGive) {
  std::list<CNetworkInterfaceCard> list;
  MergeNetworkInterfaceCards(list, CNetworkAdapterSources());
  EXPECT_TRUE(list.empty());
  CNetworkAdapterSources noNames;
  noNames.adapters = {Adapter("eth0", "10.1.2.3", "255.255.0.0")};
  noNames.friendlyNamesAvailable = false;
  MergeNetworkInterfaceCards(list, noNames);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().FriendlyName, "");
  EXPECT_EQ(list.front().BroadcastAddress, "10.1.255.255");
}

TEST(CommNetworkAdapters, ThisComputerListsItsLoopbackAdapter) {
  std::list<CNetworkInterfaceCard> list;
  GetNetworkInterfaceCards(&list);
  bool loopback = false;
  for (const CNetworkInterfaceCard& card : list) {
    // Loopback is the one card whose address, mask and names are predictable, so the others are
    // passed over.
    if (card.IPAddress != "127.0.0.1") continue;
    loopback = true;
    EXPECT_EQ(card.SubnetMask, "255.0.0.0");
    EXPECT_EQ(card.BroadcastAddress, "127.255.255.255");
    EXPECT_EQ(card.FriendlyName, card.AdapterName);
    EXPECT_GT(card.Index, 0u);
  }
  EXPECT_TRUE(loopback);
}

}  // namespace
