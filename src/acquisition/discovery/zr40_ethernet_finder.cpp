#include "acquisition/discovery/zr40_ethernet_finder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include <arpa/inet.h>
#include <sys/socket.h>

#include "acquisition/zr40_ethernet.h"
#include "devices/comm_network_adapters.h"
#include "foundation/error.h"
#include "foundation/met_file_io.h"
#include "platform/socket.h"

namespace {

CZR40EthernetFinderScreens* g_screens = nullptr;

// A port from the environment (PELAGON_DISCOVERY_PORT, PELAGON_DISCOVERY_LOCAL_PORT), else the default.
std::uint16_t PortSetting(const char* variable, std::uint16_t fallback) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return fallback;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  if (*end != '\0' || port < 0 || port > 65535) return fallback;
  return static_cast<std::uint16_t>(port);
}

// Closes a socket whose set-up fails.
class CZR40EthernetFinderSocketSentinel {
 public:
  ~CZR40EthernetFinderSocketSentinel() { platform::CloseSocket(fd); }
  int Create() { return platform::CreateSocket(SOCK_DGRAM, fd); }
  bool IsValid() const { return fd >= 0; }
  int Get() const { return fd; }
  int Release() {
    const int held = fd;
    fd = -1;
    return held;
  }

 private:
  int fd = -1;
};

template <class Error>
[[noreturn]] void ThrowSocketError(int code) {
  errno = code;
  throw std::shared_ptr<CError>(std::make_shared<Error>());
}

// A target is a unit's or a network's own address: a text that does not convert, the "any" address and the
// all-ones broadcast (what an empty or bad address would turn into) are never sent to. Sent, the request of a
// unit stored without an address would reach every unit of the network, and each would be added as found
// though the operator named none of them. The skip is logged: it would be told nowhere else.
bool IsTargetAddress(const std::string& text) {
  in_addr address{};
  if (::inet_pton(AF_INET, text.c_str(), &address) != 1) return false;
  return address.s_addr != htonl(INADDR_ANY) && address.s_addr != htonl(INADDR_BROADCAST);
}

// A number read from the clock is known to every host on the network, so any peer could forge answers that
// pass as this search's (input handled unsafely): the number is drawn at random in the same range instead.
std::uint16_t UnpredictableTransactionNumber() {
  std::random_device source;
  return static_cast<std::uint16_t>(std::uniform_int_distribution<unsigned>(0, 32766)(source));
}

}  // namespace

CZR40EthernetFinderScreens* SetZR40EthernetFinderScreens(CZR40EthernetFinderScreens* screens) {
  CZR40EthernetFinderScreens* previous = g_screens;
  g_screens = screens;
  return previous;
}

const std::vector<std::string>& CZR40EthernetFinder::BuiltInAddresses() {
  static const std::vector<std::string> addresses{"192.168.0.37", "192.168.0.57", "192.168.0.77",
                                                  "192.168.1.37", "192.168.1.57", "192.168.1.77"};
  return addresses;
}

CZR40EthernetFinder::CZR40EthernetFinder(CZR40EthernetManager* manager)
    : targetPort(PortSetting("PELAGON_DISCOVERY_PORT", ZR40Discovery::kPort)),
      localPort(PortSetting("PELAGON_DISCOVERY_LOCAL_PORT", ZR40Discovery::kPort)),
      manager(manager) {}

CZR40EthernetFinder::~CZR40EthernetFinder() {
  timer.Stop();
  CloseSocket();
}

void CZR40EthernetFinder::ShowDialog(CZR40EthernetFinder& finder, CZR40EthernetManager& manager) {
  if (g_screens) g_screens->ShowDialog(finder, manager);
}

void CZR40EthernetFinder::Log(const std::string& text) {
  if (manager) manager->Log(text);
}

void CZR40EthernetFinder::SearchForUnits() {
  std::list<std::string> list;
  if (searchExistingUnits) AddExistingUnitAddresses(list);
  if (searchBuiltInAddresses) AddBuiltInAddresses(list);
  AddCheckedNetworkAddresses(list);
  if (list.empty()) {
    Log("ethernet daq search disabled");
    return;
  }
  Search(list);
}

void CZR40EthernetFinder::Search(const std::list<std::string>& given) {
  if (IsSearching()) {
    Log("ethernet daq search already in progress");
    return;
  }
  if (given.empty()) {
    Log("ethernet daq search disabled");
    return;
  }
  tickCount = 0;
  progress = 0;
  droppedCount = 0;
  targets.clear();
  foundUnits.clear();
  for (const std::string& address : given) {
    if (!IsTargetAddress(address)) {
      Log("ethernet daq search skips \"" + address + "\": not a unit or network address");
      continue;
    }
    if (std::find(targets.begin(), targets.end(), address) == targets.end()) targets.push_back(address);
  }
  if (targets.empty()) {
    Log("ethernet daq search disabled");
    return;
  }
  Log("starting search for ethernet daqs");
  for (const std::string& address : targets) Log("performing ethernet daq search on ip address " + address);
  try {
    OpenSocket();
    SendRequests();
    timer.Start(kTickMs);
  } catch (const std::shared_ptr<CError>&) {
    StopSearch();
    throw;
  }
}

void CZR40EthernetFinder::StopSearch() {
  CloseSocket();
  timer.Stop();
  Log("ending search for ethernet daqs - " + std::to_string(foundUnits.size()) + " devices found");
}

std::uint16_t CZR40EthernetFinder::GetBoundPort() const {
  if (socket < 0) return 0;
  sockaddr_in local{};
  if (platform::LocalAddressOf(socket, local) != 0) return 0;
  return ntohs(local.sin_port);
}

void CZR40EthernetFinder::OpenSocket() {
  if (socket >= 0) return;
  CZR40EthernetFinderSocketSentinel sentinel;
  if (const int error = sentinel.Create(); error != 0 || !sentinel.IsValid()) ThrowSocketError<CSocketCreateError>(error);
  // platform sockets are non-blocking from their creation. Any target may be a network's broadcast address
  // (a checked network, one picked in the discovery dialog, one typed in), and Linux refuses such a send
  // without the permission to broadcast.
  const int on = 1;
  if (::setsockopt(sentinel.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    ThrowSocketError<CSocketSetNonBlockingError>(errno);
  if (const int error = platform::BindSocket(sentinel.Get(), platform::MakeAddress(localAddress, localPort)); error != 0)
    ThrowSocketError<CSocketBindError>(error);
  socket = sentinel.Release();
  request = ZR40Discovery::BuildRequest(UnpredictableTransactionNumber());
}

void CZR40EthernetFinder::CloseSocket() {
  platform::CloseSocket(socket);
  socket = -1;
}

void CZR40EthernetFinder::SendRequests() {
  for (const std::string& address : targets) {
    try {
      SendRequest(address);
    } catch (const std::shared_ptr<CError>& error) {
      if (manager) manager->LogError(error);
    }
  }
}

void CZR40EthernetFinder::SendRequest(const std::string& address) {
  if (socket < 0) return;
  // A text that is no address gives the "none" address, which the send refuses like any bad target.
  const sockaddr_in target = platform::MakeAddress(address, targetPort);
  const ssize_t sent = ::sendto(socket, request.data(), request.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&target), sizeof target);
  if (sent < 0) ThrowSocketError<CSocketSendError>(errno);
}

void CZR40EthernetFinder::OnTimer() {
  ReceiveResponses();
  try {
    ++tickCount;
    progress += 20;
    if (tickCount >= 1 && tickCount <= 3 && foundUnits.empty()) SendRequests();
    if (tickCount >= kLastTick) StopSearch();
  } catch (const std::shared_ptr<CError>& error) {
    StopSearch();
    if (manager) manager->LogError(error);
  }
}

void CZR40EthernetFinder::ReceiveResponses() {
  try {
    // Bounded: answers arriving as fast as they are read would otherwise hold the GUI thread here for ever.
    for (int i = 0; i < kMaxDatagramsPerTick; ++i)
      if (!ReceiveResponse()) break;
  } catch (const std::shared_ptr<CError>& error) {
    if (manager) manager->LogError(error);
  }
}

bool CZR40EthernetFinder::ReceiveResponse() {
  if (socket < 0) return false;
  // Room for more than an answer: MSG_TRUNC gives the datagram's real length, so a longer one is seen.
  std::uint8_t buffer[ZR40Discovery::kResponseSize + 16] = {};
  sockaddr_in sender{};
  socklen_t senderSize = sizeof sender;
  const ssize_t received =
      ::recvfrom(socket, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderSize);
  if (received < 0) {
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) return false;
    throw std::shared_ptr<CError>(std::make_shared<CSocketRecvError>(error));
  }
  const std::size_t size = static_cast<std::size_t>(received);
  if (size > ZR40Discovery::kResponseSize) {
    // No answer is longer: such a datagram is a failed read, and so it is logged.
    ++droppedCount;
    throw std::shared_ptr<CError>(std::make_shared<CSocketRecvError>(EMSGSIZE));
  }
  if (!ZR40Discovery::IsResponse(buffer, size, request)) {
    // Our own request, looped back by a broadcast to our own network, is no answer but no fault either.
    const bool ownRequest = size == ZR40Discovery::kRequestSize && std::equal(request.begin(), request.end(), buffer);
    if (!ownRequest) ++droppedCount;
    return false;
  }
  // With the sender left unchecked, any peer could send an answer that moves a known unit to an address of
  // its choosing (input handled unsafely): an answer is taken only from the address it reports.
  if (senderSize < sizeof sender || sender.sin_family != AF_INET ||
      std::memcmp(&sender.sin_addr.s_addr, buffer + ZR40Discovery::kResponseAddressOffset, 4) != 0) {
    ++droppedCount;
    return false;
  }
  CZR40EthernetFinderRecord record;
  record.Parse(buffer);
  if (manager) {
    if (ZR40Discovery::IsZRC60Response(buffer))
      manager->OnZR60UnitFound(record);
    else
      manager->OnZR40UnitFound(record);
  }
  const std::string mac = record.GetMACAddress();
  if (std::find(foundUnits.begin(), foundUnits.end(), mac) == foundUnits.end()) foundUnits.push_back(mac);
  Log("found ethernet daq:  " + mac + " " + record.GetIPAddress() + " " + record.GetSubnetMask() + " " +
      record.GetGateway() + " dhcp=" + (record.IsDHCP() ? "yes" : "no"));
  return true;
}

bool CZR40EthernetFinder::IsNetworkChecked(const std::string& name) const {
  return std::find(checkedNetworks.begin(), checkedNetworks.end(), name) != checkedNetworks.end();
}

void CZR40EthernetFinder::CheckNetwork(const std::string& name) {
  if (IsNetworkChecked(name)) return;
  checkedNetworks.push_back(name);
  checkedNetworks.sort();
}

void CZR40EthernetFinder::UncheckNetwork(const std::string& name) {
  auto it = std::find(checkedNetworks.begin(), checkedNetworks.end(), name);
  if (it == checkedNetworks.end()) return;
  checkedNetworks.erase(it);
  checkedNetworks.sort();
}

void CZR40EthernetFinder::AddExistingUnitAddresses(std::list<std::string>& list) {
  if (manager) manager->GetUnitIPAddresses(list);
}

void CZR40EthernetFinder::AddBuiltInAddresses(std::list<std::string>& list) {
  list.insert(list.end(), BuiltInAddresses().begin(), BuiltInAddresses().end());
}

void CZR40EthernetFinder::AddCheckedNetworkAddresses(std::list<std::string>& list) const {
  list.splice(list.end(), CheckedNetworkBroadcastAddresses());
}

std::list<std::string> CZR40EthernetFinder::CheckedNetworkBroadcastAddresses() const {
  std::list<std::string> list;
  if (checkedNetworks.empty()) return list;
  std::list<CNetworkInterfaceCard> cards;
  GetNetworkInterfaceCards(&cards);
  for (const CNetworkInterfaceCard& card : cards)
    if (IsNetworkChecked(card.FriendlyName) && !card.BroadcastAddress.empty()) list.push_back(card.BroadcastAddress);
  return list;
}

void CZR40EthernetFinder::Write(std::ostream& stream) const {
  MetFileIO::WriteElement<std::uint8_t>(stream, searchExistingUnits ? 1 : 0, "ZR40XSERCH");
  MetFileIO::WriteElement<std::uint8_t>(stream, searchBuiltInAddresses ? 1 : 0, "ZR40HSERCH");
  MetFileIO::WriteElementList(stream, checkedNetworks, "ZR40NSERCH");
}

void CZR40EthernetFinder::Read(std::istream& stream) {
  std::uint8_t existing = 0;
  std::uint8_t builtIn = 0;
  std::list<std::string> networks;
  MetFileIO::CFileReader reader;
  reader.AddElement(std::make_unique<MetFileIO::CFileElementStringList>("ZR40NSERCH", &networks));
  reader.AddElement<std::uint8_t>("ZR40XSERCH", &existing);
  reader.AddElement<std::uint8_t>("ZR40HSERCH", &builtIn);
  reader.Read(stream);
  searchExistingUnits = existing == 1;
  searchBuiltInAddresses = builtIn == 1;
  if (networks.empty()) return;
  SetCheckedNetworks(networks);
}

void CZR40EthernetFinder::SetCheckedNetworks(const std::list<std::string>& names) {
  std::list<CNetworkInterfaceCard> cards;
  GetNetworkInterfaceCards(&cards);
  std::list<std::string> present;
  for (const std::string& name : names) {
    const bool found = std::any_of(cards.begin(), cards.end(),
                                   [&name](const CNetworkInterfaceCard& card) { return card.FriendlyName == name; });
    if (found) present.push_back(name);
  }
  checkedNetworks = std::move(present);
}
