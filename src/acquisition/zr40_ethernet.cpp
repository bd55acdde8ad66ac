#include "acquisition/zr40_ethernet.h"

#include "acquisition/discovery/zr40_ethernet_finder_record.h"
#include "acquisition/zr40_task_firmware_version.h"
#include "foundation/met_file_io.h"

namespace {
CZR40EthernetScreens* g_ethernetScreens = nullptr;
}  // namespace

CZR40EthernetScreens* SetZR40EthernetScreens(CZR40EthernetScreens* screens) {
  CZR40EthernetScreens* previous = g_ethernetScreens;
  g_ethernetScreens = screens;
  return previous;
}

void CZR40EthernetManager::AddZR40EthernetUnit(const CZR40EthernetFinderRecord& record) { OnZR40UnitFound(record); }
void CZR40EthernetManager::AddZR60EthernetUnit(const CZR40EthernetFinderRecord& record) { OnZR60UnitFound(record); }

CZR40Ethernet::CZR40Ethernet(CZR40EthernetManager* manager)
    : manager_(manager), controller_(transport_, *this) {}

// The controller's thread uses this object's transport and reports to its handler: it stops before
// either goes.
CZR40Ethernet::~CZR40Ethernet() { controller_.Stop(); }

bool CZR40Ethernet::Configure() {
  if (!g_ethernetScreens) return false;
  std::string address = GetIPAddress();
  std::uint16_t port = transport_.GetPort();
  if (!g_ethernetScreens->ShowConfiguration(*this, address, port)) return false;
  ChangeAddress(std::move(address), port);
  return true;
}

bool CZR40Ethernet::ChangeAddress(std::string address, std::uint16_t port) {
  if (address == GetIPAddress() && port == transport_.GetPort()) return false;
  SetIPAddress(std::move(address));
  transport_.SetPort(port);
  if (IsCommunicationEnabled()) {
    DisableCommunication();
    EnableCommunication();
  }
  return true;
}

void CZR40Ethernet::WriteTo(std::ostream& stream) {
  CZR40Impl::WriteTo(stream);
  MetFileIO::WriteElement<std::string>(stream, macAddress_, "ZR40MCADDR");
  MetFileIO::WriteElement<std::string>(stream, transport_.GetIPAddress(), "ZR40IPADDR");
  // Only a port other than the unit's own is stored, so that PELAGON_ZR40_PORT still reaches the others.
  if (transport_.GetPort() != CZR40EthernetTransport::kDefaultPort)
    MetFileIO::WriteElement<std::uint32_t>(stream, transport_.GetPort(), "ZR40IPPORT");
}

void CZR40Ethernet::ReadFrom(std::istream& stream) {
  CZR40Impl::ReadFrom(stream);
  std::string address;
  std::uint32_t port = transport_.GetPort();
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("ZR40MCADDR", &macAddress_);
  reader.AddElement<std::string>("ZR40IPADDR", &address);
  // A file without a port keeps the one the manager gave the unit.
  reader.AddElement<std::uint32_t>("ZR40IPPORT", &port);
  reader.Read(stream);
  SetIPAddress(address);
  if (port >= 1 && port <= 65535) transport_.SetPort(static_cast<std::uint16_t>(port));
}

void CZR40Ethernet::OnCommunicationOpened() {
  Queue(std::make_shared<CPelagonFirmwareVersionEthernetTask>(this));
  CZR40Impl::OnCommunicationOpened();
}

void CZR40Ethernet::OnTaskFinished() {
  CZR40Impl::OnTaskFinished();
  if (manager_) manager_->OnUnitTaskFinished(GetName());
}
