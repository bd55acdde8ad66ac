/*
 * Turns data-set notifications into messages and sends them through a list of transmission ports.
 * Each data set that yields a session is kept under its id; the notifications update, rebuild or
 * end that session, and a real-time one then transmits its new records. The ports and the
 * auto-save settings are saved and restored as keyed elements of a stream. The ports are built on
 * this object's log, which also records configuration, launches and port changes, so it has to be
 * open before ports are restored.
 */
#include "messaging/basictext.h"

#include <sstream>

#include "foundation/met_file_io.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/text_codec.h"
#include "foundation/user_interaction.h"
#include "messaging/messaging_screens.h"

namespace {

// The folder name of a service's messages: its type name as the operator reads it. A "/" in a type name
// ("FM63-X / FM63-XI") separates alternatives, not folders: it becomes "-", and runs of blanks one blank,
// before the name goes through the file-name function like every other name.
std::string AutoSaveFolderNameOfType(const std::string& typeName) {
  // "FM63-X / FM63-XI" becomes "FM63-X - FM63-XI" here, a single folder name, before
  // NameToFileName sees it.
  std::string name;
  for (char c : typeName) {
    if (c == '/') c = '-';
    // Looks at the last character kept, not the last one read, so leading blanks are dropped
    // together with repeated ones. At most one blank can then remain at the end, for the loop
    // below.
    if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += c;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return NameToFileName(name);
}

}  // namespace

// The window goes first, while the ports and sessions it may show still exist. The handler is
// unregistered before the sessions are cleared, so no notification can reach a half-emptied
// object.
CBasicTextMessaging::~CBasicTextMessaging() {
  DestroyWindow();
  if (followed) followed->UnregisterHandler(this);
  // Records still queued go with the ports: unlogged, their loss would be told nowhere.
  for (const TransportPtr& port : transports)
    if (port) port->LogLostRecords();
  transports.clear();
  sessions.clear();
}

// The first manager is kept: a later call, or one with null, changes nothing. The destructor
// unregisters through this pointer, so the manager must outlive this object.
void CBasicTextMessaging::Follow(CDataSetManager* manager) {
  if (followed || !manager) return;
  followed = manager;
  manager->RegisterHandler(this);
}

void CBasicTextMessaging::OpenLog() {
  if (log.IsOpen()) return;  // it keeps its first name
  log.Open(GetTypeName() + " " + GetName(), 100);
  log.OpenFile();
  log.WriteSoftwareVersion();
}

// Without registered screens there is no frame, and the caller gets null; the container frame
// below follows the same rule.
CDisplayViewFrame* CBasicTextMessaging::CreateViewFrame() {
  CMessagingScreens* screens = GetMessagingScreens();
  return screens ? screens->CreateMessageFrame(*this) : nullptr;
}

CDisplayContainerView* CBasicTextMessaging::CreateContainerFrame() {
  CMessagingScreens* screens = GetMessagingScreens();
  return screens ? screens->CreateContainerFrame(*this) : nullptr;
}

// The begin and end lines enclose in the log whatever is logged while the form is open. The result
// is true even without screens, and does not tell whether anything was changed.
bool CBasicTextMessaging::Configure() {
  LogBeginConfiguration();
  if (CMessagingScreens* screens = GetMessagingScreens()) screens->RunConfigurationForm(*this);
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

void CBasicTextMessaging::WriteTo(std::ostream& stream) {
  CSystemElement::WriteTo(stream);
  // One element per port, all under the same key, so the number of ports is not stored: reading
  // restores one port for each such element it meets.
  for (const TransportPtr& port : transports) WriteTransport(stream, *port, GetTransportKey());
  MetFileIO::WriteElement<std::string>(stream, autoSaveFolder, "MSGAUTOSDR");
  MetFileIO::WriteElement<int>(stream, autoSave ? 1 : 0, "MSGAUTOSAV");
  MetFileIO::WriteElement<int>(stream, selectPorts ? 1 : 0, "MSGSELCTTP");
  MetFileIO::WriteElement<int>(stream, transmitAtEnd ? 1 : 0, "MSGTXATEND");
}

void CBasicTextMessaging::WriteTransport(std::ostream& stream, CMessagingTransport& port, const std::string& key) {
  // The settings are collected in memory first, so that they go out as one element holding the
  // whole block, which the reader gets back by its length.
  std::ostringstream block(std::ios::binary);
  port.WriteSettings(block);
  MetFileIO::WriteElement<std::string>(stream, block.str(), key);
}

void CBasicTextMessaging::CTransportFileReader::Read(std::istream& stream, std::uint32_t length) {
  std::string bytes;
  MetFileIO::ReadBytes(stream, length, bytes);
  // The port reads from a stream of its own that ends with its block, so it cannot run on into the
  // element that follows.
  std::istringstream block(std::move(bytes), std::ios::binary);
  Restore(block);
}

void CBasicTextMessaging::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  // After the base class has read its part, since the log takes its name from this element, and
  // before the ports, since restoring one writes log lines.
  OpenLog();
  // The zeros are the defaults: a stream without one of these elements leaves its switch off, and
  // so does any value other than 1.
  int autoSaveValue = 0, selectValue = 0, atEndValue = 0;
  CTransportFileReader transportReader(this);
  MetFileIO::CFileReader reader;
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CTransportFileReader>>(GetTransportKey(),
                                                                                                 &transportReader));
  reader.AddElement<std::string>("MSGAUTOSDR", &autoSaveFolder);
  reader.AddElement<int>("MSGAUTOSAV", &autoSaveValue);
  reader.AddElement<int>("MSGSELCTTP", &selectValue);
  reader.AddElement<int>("MSGTXATEND", &atEndValue);
  reader.Read(stream);
  autoSave = autoSaveValue == 1;
  selectPorts = selectValue == 1;
  transmitAtEnd = atEndValue == 1;
}

// The default folder is worked out, and created if missing, at the first request. The reference is
// to the member, so its text changes with a later SetAutoSaveFolder.
const std::string& CBasicTextMessaging::GetAutoSaveFolder() {
  if (autoSaveFolder.empty()) SetDefaultAutoSaveFolder();
  return autoSaveFolder;
}

void CBasicTextMessaging::SetDefaultAutoSaveFolder() {
  // The type name becomes one folder name, whatever characters it holds.
  autoSaveFolder = GetBaseSubFolder(AutoSaveFolderNameOfType(GetTypeName()));
  if (!FolderExists(autoSaveFolder)) CreateFolder(autoSaveFolder);
}

void CBasicTextMessaging::SetAutoSaveFolder(const std::string& folder) {
  autoSaveFolder = folder;
  // An empty folder also turns auto-save off. GetAutoSaveFolder may fill in the default again
  // later, but that does not turn it back on.
  if (folder.empty()) {
    autoSave = false;
    return;
  }
  if (!FolderExists(folder)) CreateFolder(folder);
}

// ---- Data-set notifications

bool CBasicTextMessaging::PositionFromGpsAtLaunch(std::uint32_t id) {
  // Stays false when there is no manager or no such data set, so the launch position then counts
  // as known from the start.
  bool fromGps = false;
  CDataSetManager* manager = GetDataSetManager();
  if (CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(id)) : nullptr)
    dataSet->GetIndexedAttributeBool(MessagingAttributes::kPositionFromGpsAtLaunch, 0, &fromGps);
  return fromGps;
}

void CBasicTextMessaging::OnDataSetAdded(int id) {
  const auto key = static_cast<std::uint32_t>(id);
  SessionPtr session = CreateSession(key);
  // Without a session nothing is stored, so later notifications for this id find none and return
  // at once, and the base class is not told either.
  if (!session) return;
  // The port selection form runs modally inside CreateSession; the data set may have gone meanwhile.
  CDataSetManager* manager = GetDataSetManager();
  if (!manager || !manager->GetDataSetById(id)) return;
  sessions[key] = session;
  session->Update();
  if (session->IsRealTime()) {
    LogBeginRealTimeSession(*session);
    // A position taken from GPS at launch is not known yet. Its log line waits for the first
    // update that finds the session launched.
    if (!PositionFromGpsAtLaunch(key)) LogLaunchPosition(*session);
    for (auto it = session->TransportsBegin(); it != session->TransportsEnd(); ++it)
      LogTransportAssigned(**it, *session);
    // Last, so that the log names the launch and its ports before any transmission starts.
    session->TransmitNewRecords();
  }
  CDisplay::OnDataSetAdded(id);
}

void CBasicTextMessaging::OnDataSetUpdated(int id) {
  SessionPtr session = FindSession(static_cast<std::uint32_t>(id));
  if (!session) return;
  session->Update();
  // LogLaunchPosition marks the session, so later updates skip this block and the position is
  // logged once.
  if (!session->IsPositionLogged() && PositionFromGpsAtLaunch(static_cast<std::uint32_t>(id)) &&
      session->IsLaunched())
    LogLaunchPosition(*session);
  if (session->IsRealTime()) session->TransmitNewRecords();
  CDisplay::OnDataSetUpdated(id);
}

void CBasicTextMessaging::OnDataSetChanged(int id) {
  SessionPtr session = FindSession(static_cast<std::uint32_t>(id));
  if (!session) return;
  // A changed data set (a drop processed again, a new launch) holds other values than those its message was
  // built from: the message is built again, whole, so that it never mixes the old profile with the new. Records
  // that went out already are sent and saved again only when the rebuild differs from them.
  session->Reset();
  session->Update();
  if (session->IsRealTime()) session->TransmitNewRecords();
  CDisplay::OnDataSetChanged(id);
}

void CBasicTextMessaging::OnDataSetRemoved(int id) {
  auto it = sessions.find(static_cast<std::uint32_t>(id));
  if (it == sessions.end()) return;
  // Needs the session's name, so it comes before the erase.
  if (it->second->IsRealTime()) LogEndRealTimeSession(*it->second);
  sessions.erase(it);
  CDisplay::OnDataSetRemoved(id);
}

// Writes one line for each port that still has data queued, naming all its launches together. The
// result tells the caller whether there was anything to report.
bool CBasicTextMessaging::DescribePendingTransmissions(std::ostream& stream) {
  bool wrote = false;
  for (const TransportPtr& port : transports) {
    if (!port->HasQueuedData()) continue;
    stream << GetName() << ": on transmission port " << port->GetName() << ", " << GetTypeName()
           << " being transmitted for launch(es) " << port->GetLaunchesText() << "\r\n";
    stream.flush();
    wrote = true;
  }
  return wrote;
}

// Rebuilds every message from its data set, but unlike OnDataSetChanged it does not call
// TransmitNewRecords afterwards.
void CBasicTextMessaging::ResetAllSessions() {
  for (auto& entry : sessions) {
    entry.second->Reset();
    entry.second->Update();
  }
}

std::vector<std::string> CBasicTextMessaging::WriteOwedAutoSaveFiles() {
  std::vector<std::string> unsaved;
  for (auto& entry : sessions) {
    // The map holds the general session type; sessions of another kind have no file to write and
    // are skipped. A failure does not stop the loop, so the list names every session whose file
    // could not be saved.
    auto* session = dynamic_cast<CBasicTextDataSetSession*>(entry.second.get());
    if (session && !session->WriteOwedAutoSaveFile())
      unsaved.push_back(session->GetName() + ": " + session->GetOwedFileName());
  }
  return unsaved;
}

CBasicTextMessaging::SessionPtr CBasicTextMessaging::FindSession(std::uint32_t dataSetId) {
  auto it = sessions.find(dataSetId);
  return it == sessions.end() ? nullptr : it->second;
}

// ---- Ports

CBasicTextMessaging::TransportPtr CBasicTextMessaging::AddPort(const std::string& base, unsigned kind) {
  auto port = std::make_shared<CMessagingTransport>(log);
  // Chosen before the port joins the list, so the new port cannot stand in the way of its own
  // name. Kind 1 is serial and 3 is TCP/IP; any other value, such as the 9 of AddUDPPort, gives
  // UDP.
  const std::string name = MakeTransportName(base);
  if (kind == 1)
    port->SetDefaultSerialConfiguration();
  else if (kind == 3)
    port->SetDefaultTCPIPConfiguration();
  else
    port->SetDefaultUDPConfiguration();
  port->SetName(name);
  transports.push_back(port);
  LogTransportAdded(*port);
  return port;
}

CBasicTextMessaging::TransportPtr CBasicTextMessaging::AddSerialPort() { return AddPort("Serial Port ", 1); }
CBasicTextMessaging::TransportPtr CBasicTextMessaging::AddTCPIPPort() { return AddPort("TCPIP ", 3); }
CBasicTextMessaging::TransportPtr CBasicTextMessaging::AddUDPPort() { return AddPort("UDP ", 9); }

// Takes the lowest free number, so gaps are used again: with "UDP 1" and "UDP 3" present, the next
// one is "UDP 2".
std::string CBasicTextMessaging::MakeTransportName(const std::string& base) {
  for (unsigned n = 1;; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!HasTransport(candidate)) return candidate;
  }
}

void CBasicTextMessaging::RestoreTransport(std::istream& stream) {
  auto port = std::make_shared<CMessagingTransport>(log);
  port->ReadSettings(stream);
  // Only after ReadSettings, because the log lines take the port's name and settings from what was
  // just read.
  LogTransportRestored(*port);
  transports.push_back(port);
}

bool CBasicTextMessaging::RemoveTransport(const std::string& name) {
  auto it = std::find_if(transports.begin(), transports.end(),
                         [&name](const TransportPtr& port) { return CMessagingTransport::MatchTransportName(port, name); });
  if (it == transports.end()) return false;
  // A port with launches assigned is kept and the operator is told. An unknown name also returns
  // false, but without a message.
  if ((*it)->GetLaunchCount() != 0) {
    ::ShowMessage(BasicTextTexts::kCannotRemovePort);
    return false;
  }
  // Both log calls need the port, so they come before it leaves the list.
  LogTransportRemoved(**it);
  // Records still queued go with the port: unlogged, their loss would be told nowhere.
  (*it)->LogLostRecords();
  transports.erase(it);
  return true;
}

CBasicTextMessaging::TransportPtr CBasicTextMessaging::FindTransport(const std::string& name) {
  for (const TransportPtr& port : transports)
    if (CMessagingTransport::MatchTransportName(port, name)) return port;
  return nullptr;
}

void CBasicTextMessaging::AttachTransportsFrame(CTransportsFrameInterface* frame) {
  for (const TransportPtr& port : transports) port->SetTransportsFrame(frame);
}

// Has to run before the attached frame is destroyed, since the ports are given a plain pointer to
// it.
void CBasicTextMessaging::DetachTransportsFrame() {
  for (const TransportPtr& port : transports) port->ClearTransportsFrame();
}

// Gives a session every port marked for automatic use, in list order; the other ports are left
// out.
void CBasicTextMessaging::AssignAutoUseTransports(CBasicTextSession& session) {
  for (const TransportPtr& port : transports)
    if (port->GetAutoUse()) session.AddTransport(port);
}

// ---- Event log lines

void CBasicTextMessaging::LogBeginConfiguration() { log.Write("begin messaging configuration"); }
void CBasicTextMessaging::LogEndConfiguration() { log.Write("end messaging configuration"); }

void CBasicTextMessaging::LogBeginRealTimeSession(CBasicTextSession& session) {
  log.Write("begin generating messages for real-time launch: " + session.GetDescriptionText() + session.GetName());
}

void CBasicTextMessaging::LogLaunchPosition(CBasicTextSession& session) {
  log.Write("Launch Latitude: " + session.GetLatitudeText() + "  Longitude: " + session.GetLongitudeText());
  // Set here, beside the log line, so that whichever handler logs the position first keeps the
  // other from repeating it.
  session.SetPositionLogged();
}

void CBasicTextMessaging::LogTransportAssigned(CMessagingTransport& port, CBasicTextSession& session) {
  log.Write("messages for launch " + session.GetName() + " to be transmitted on transmission port: " + port.GetName());
  log.Write("this transmission port has communication settings: " + port.GetCommunicationSettingsText());
}

void CBasicTextMessaging::LogEndRealTimeSession(CBasicTextSession& session) {
  log.Write("end generating messages for real-time launch: " + session.GetName());
}

void CBasicTextMessaging::LogTransportAdded(CMessagingTransport& port) {
  log.Write("adding new transmission port: " + port.GetName());
}

void CBasicTextMessaging::LogTransportRestored(CMessagingTransport& port) {
  log.Write("restoring from file transmission port: " + port.GetName());
  log.Write("this transmission port has communication settings: " + port.GetCommunicationSettingsText());
}

void CBasicTextMessaging::LogTransportRemoved(CMessagingTransport& port) {
  log.Write("removing transmission port: " + port.GetName());
  log.Write("this transmission port has communication settings: " + port.GetCommunicationSettingsText());
}
