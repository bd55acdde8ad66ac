/*
 * Ties a unit reached over Ethernet to its transport, task controller and manager. Saving and
 * loading add the two addresses after the base class's data, in the same order. Opening
 * communication queues the firmware version task before the base class's own handling runs, and a
 * finished task is reported to the manager by unit name.
 */
#include "acquisition/zr40_ethernet.h"

#include "acquisition/discovery/zr40_ethernet_finder_record.h"
#include "acquisition/zr40_task_firmware_version.h"
#include "foundation/met_file_io.h"

void CZR40EthernetManager::AddZR40EthernetUnit(const CZR40EthernetFinderRecord& record) { OnZR40UnitFound(record); }
void CZR40EthernetManager::AddZR60EthernetUnit(const CZR40EthernetFinderRecord& record) { OnZR60UnitFound(record); }

// The class declares the transport before the controller, so the controller receives one already
// constructed.
CZR40Ethernet::CZR40Ethernet(CZR40EthernetManager* manager)
    : manager_(manager), controller_(transport_, *this) {}

// The controller's thread uses this object's transport and reports to its handler: it stops before
// either goes.
CZR40Ethernet::~CZR40Ethernet() { controller_.Stop(); }

void CZR40Ethernet::WriteTo(std::ostream& stream) {
  CZR40Impl::WriteTo(stream);
  MetFileIO::WriteElement<std::string>(stream, macAddress_, "ZR40MCADDR");
  MetFileIO::WriteElement<std::string>(stream, transport_.GetIPAddress(), "ZR40IPADDR");
}

void CZR40Ethernet::ReadFrom(std::istream& stream) {
  CZR40Impl::ReadFrom(stream);
  std::string address;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("ZR40MCADDR", &macAddress_);
  reader.AddElement<std::string>("ZR40IPADDR", &address);
  reader.Read(stream);
  // The setter takes the transport's address lock, so the reader fills a local string first.
  SetIPAddress(address);
}

void CZR40Ethernet::OnCommunicationOpened() {
  Queue(std::make_shared<CPelagonFirmwareVersionEthernetTask>(this));
  CZR40Impl::OnCommunicationOpened();
}

void CZR40Ethernet::OnTaskFinished() {
  CZR40Impl::OnTaskFinished();
  if (manager_) manager_->OnUnitTaskFinished(GetName());
}
