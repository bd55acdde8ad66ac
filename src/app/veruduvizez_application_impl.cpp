/*
 * Ties the managers together behind the application interface: most calls are handed straight to
 * the manager concerned. The table of stores, filled in the constructor, drives both loading in
 * Startup and saving in Shutdown, so a configuration kind listed there takes part in both. The
 * remaining methods walk the data sets or the messaging services to find active drops, unsent
 * bytes and files still owed, which is what the program needs to know before it exits.
 */
#include "app/veruduvizez_application_impl.h"

#include <vector>

#include "framework/veruduvizez_displayenvironment.h"
#include "framework/veruduvizez_errors.h"
#include "dataset/artifacts_channels.h"
#include "dataset/data_set.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/whole_file.h"
#include "messaging/basictext.h"
#include "probes/probe_drop_acquisition.h"

CVerudUvizezApplicationImpl::CVerudUvizezApplicationImpl(CSystemNavigator& navigator,
                                                         CVerudUvizezDisplayEnvironment& environment)
    : navigator(navigator),
      probeDropManager(&navigator, this),
      probeDropConfigurationManager(this),
      displayEnvironment(environment),
      messagingFactory(probeDropManager, hostRemoteApplication),
      displayFactory(&probeDropManager),
      messagingManager(&navigator, messagingFactory),
      displayManager(&navigator, &displayFactory) {
  displayManager.SetName("Displays");
  messagingManager.SetName(MessagingManagerTexts::kName);
  // The order of these entries is the order of loading and saving. Both flags are off for the two
  // probe kinds, so an empty folder stays empty and the manager's file is written after the
  // elements; both are on for displays and messaging.
  stores.push_back({MakeComponentStore(probeConfigurationManager), "probeconfig/", "probeconfig.cfg", false, false});
  stores.push_back(
      {MakeComponentStore(probeDropConfigurationManager), "probedropconfig/", "probedropconfig.cfg", false, false});
  stores.push_back({MakeComponentStore(displayManager), "displays/", "displays.cfg", true, true});
  stores.push_back({MakeComponentStore(messagingManager), "messaging/", "messaging.cfg", true, true});
}

CVerudUvizezApplicationImpl::~CVerudUvizezApplicationImpl() = default;

void CVerudUvizezApplicationImpl::NewProbeDrop(bool ask) { probeDropManager.StartProbeDrop(ask); }

void CVerudUvizezApplicationImpl::StartProbeDrop(std::string probeConfigurationName, std::string deviceName,
                                                 bool ask) {
  // The call needs somewhere to put the new drop's id; this interface does not pass it on.
  std::int32_t id = 0;
  probeDropManager.StartProbeDropOnDevice(probeConfigurationName, deviceName, id, ask);
}

void CVerudUvizezApplicationImpl::OpenProbeDropFiles() { probeDropManager.OpenProbeDropFiles(); }

void CVerudUvizezApplicationImpl::OpenProbeDropFile(std::string path) { probeDropManager.OpenProbeDropFile(path); }

void CVerudUvizezApplicationImpl::GetProbeConfigurationNames(std::list<std::string>& names) {
  probeConfigurationManager.GetElementNames(names);
}

void CVerudUvizezApplicationImpl::GetDefaultProbeConfigurationName(std::string& name) {
  name = probeConfigurationManager.GetDefaultElementName();
}

void CVerudUvizezApplicationImpl::SetDefaultProbeConfigurationName(std::string name) {
  probeConfigurationManager.SetDefaultElementName(name);
}

void CVerudUvizezApplicationImpl::GetDataAcquisitionDeviceNames(std::list<std::string>& names) {
  GetDataAcquisitionDeviceList()->GetDeviceNames(names);
}

void CVerudUvizezApplicationImpl::GetDefaultDataAcquisitionDeviceName(std::string& name) {
  GetDataAcquisitionDeviceList()->GetDefaultDeviceName(name);
}

void CVerudUvizezApplicationImpl::SetDefaultDataAcquisitionDeviceName(std::string name) {
  GetDataAcquisitionDevices()->SetDefaultDeviceName(name);
}

namespace {

// Calls visit for every non-null transport of each CBasicTextMessaging service. Services of
// another type are skipped by the cast, so their bytes do not enter the totals below.
template <class Visit>
void ForEachTransport(CMessagingManager& manager, Visit visit) {
  for (auto it = manager.Begin(); it != manager.End(); ++it) {
    auto* service = dynamic_cast<CBasicTextMessaging*>(it->get());
    if (!service) continue;
    for (auto port = service->TransportsBegin(); port != service->TransportsEnd(); ++port)
      if (*port) visit(**port);
  }
}

}  // namespace

// Only adds up the queue sizes and builds no text, which suits the main window's exit wait, where
// it is called over and over until it returns 0.
std::uint32_t CVerudUvizezApplicationImpl::GetUnsentTransmissionBytes() {
  std::uint32_t total = 0;
  ForEachTransport(messagingManager, [&total](CMessagingTransport& port) { total += port.GetBytesQueued(); });
  return total;
}

std::uint32_t CVerudUvizezApplicationImpl::LogUnsentTransmissions(std::string& summary) {
  std::uint32_t total = 0;
  // Cleared first because the main window passes the same string again after waiting; the old
  // lines would otherwise remain.
  summary.clear();
  ForEachTransport(messagingManager, [&](CMessagingTransport& port) {
    const std::uint32_t bytes = port.LogUnsentAtExit();
    // A port with nothing left adds no line: with 120, 0 and 30 bytes on three ports, the result
    // is 150 and the summary has two lines.
    if (bytes == 0) return;
    total += bytes;
    summary += port.GetName() + ": " + std::to_string(bytes) + " bytes\n";
  });
  return total;
}

// Works in two passes: the ids of the active drops are collected first and stopped afterwards, so
// whatever stopping does to the manager's list cannot upset the walk by index. With sets 3, 5 and
// 8 of which 5 is inactive, 3 and 8 are stopped.
void CVerudUvizezApplicationImpl::EndProbeDropsInProgress() {
  std::vector<std::int32_t> ids;
  for (unsigned i = 0; i < probeDropManager.GetDataSetCount(); ++i) {
    CDataSet* set = probeDropManager.GetDataSetAt(i);
    // The cast gives null both for a null set and for a data set that is no live acquisition, such
    // as one that cannot be active at all.
    auto* live = dynamic_cast<CProbeDropAcquisition*>(set);
    if (set && live && live->IsActive()) ids.push_back(set->GetId());
  }
  for (std::int32_t id : ids) probeDropManager.StopProbeDrop(id);
}

std::vector<std::string> CVerudUvizezApplicationImpl::WriteOwedDropFiles() {
  std::vector<std::string> unsaved;
  for (auto it = messagingManager.Begin(); it != messagingManager.End(); ++it) {
    auto* service = dynamic_cast<CBasicTextMessaging*>(it->get());
    if (!service) continue;
    // Each returned line is prefixed with its service's name, so lines from several services can
    // be told apart; an empty result means that no service returned one.
    for (const std::string& line : service->WriteOwedAutoSaveFiles())
      unsaved.push_back(service->GetName() + ": " + line);
  }
  return unsaved;
}

// Uses the same test as EndProbeDropsInProgress but stops at the first active drop. The main
// window refuses to close while this is true.
bool CVerudUvizezApplicationImpl::IsProbeDropInProgress() {
  for (unsigned i = 0; i < probeDropManager.GetDataSetCount(); ++i) {
    auto* live = dynamic_cast<CProbeDropAcquisition*>(probeDropManager.GetDataSetAt(i));
    if (live && live->IsActive()) return true;
  }
  return false;
}

void CVerudUvizezApplicationImpl::RefreshNavigator() {
  // These nodes hang under the application, so it must already be in the navigator: the main
  // window adds it as a root just before calling this. The display and messaging managers get
  // their own nodes before AddToNavigator is called on them.
  navigator.AddChild(this, &probeDropManager);
  navigator.AddChild(this, &displayManager);
  navigator.AddChild(this, &messagingManager);
  navigator.AddChild(this, &locationInputNavigator);
  GetDataAcquisitionDeviceStore()->AddManagerToNavigator(this);
  displayManager.AddToNavigator(&navigator);
  messagingManager.AddToNavigator(&navigator);
  GetDataAcquisitionDeviceStore()->RefreshDeviceList();
}

void CVerudUvizezApplicationImpl::ReportUnreadableFile(const std::string& path, const std::string& reason) {
  displayEnvironment.ShowMessage("The configuration file " + path + " could not be read and was left out.\n\n" +
                                 reason);
}

void CVerudUvizezApplicationImpl::LoadSlot(Slot& slot, const std::string& configFolder) {
  // The parts are joined without adding separators, so configFolder must end in one: "cfg/" gives
  // "cfg/displays/" and then "cfg/displays/displays.cfg".
  const std::string folder = configFolder + slot.subFolder;
  const std::string file = folder + slot.fileName;
  int unreadable = 0;
  // A file set aside (a damaged one) no longer stands under its name: defaults cannot overwrite it.
  const CFileProblemReport report = [this, &unreadable](const std::string& path, const std::string& reason) {
    // Counts only files that still stand under their name after the failure, as only those could
    // be overwritten by defaults.
    if (FileExists(path)) ++unreadable;
    ReportUnreadableFile(path, reason);
  };
  if (FolderExists(folder)) {
    slot.store->SetConfigurationFolder(folder);
    LoadSettingsFile(slot.store->Manager(), file, report);
    slot.store->LoadElements(report);
  } else {
    // On a first run there is nothing to read, but the store still needs its folder for the saving
    // of defaults below and at shutdown.
    CreateFolder(folder);
    slot.store->SetConfigurationFolder(folder);
  }
  // A default set written now could take the name of a file that was left out and overwrite it.
  if (unreadable != 0) return;
  // A single loaded element is enough to suppress the defaults. A new displays folder has a count
  // of 0 and gets them; a new probeconfig folder does not, its flag being off.
  if (!slot.defaultsWhenEmpty || slot.store->GetElementCount() != 0) return;
  slot.store->CreateDefaultSet();
  // Written at once, so the defaults are on disk even if the program never reaches Shutdown.
  WriteSettingsFile(slot.store->Manager(), file);
  slot.store->SaveAll();
}

void CVerudUvizezApplicationImpl::SaveSlot(Slot& slot, const std::string& configFolder) {
  const std::string folder = configFolder + slot.subFolder;
  // Created again in case the folder has disappeared since startup.
  CreateFolder(folder);
  slot.store->SetConfigurationFolder(folder);
  // The flag decides only the order: displays.cfg is written before the display elements,
  // probeconfig.cfg after the probe configurations.
  if (slot.managerFileFirst) WriteSettingsFile(slot.store->Manager(), folder + slot.fileName);
  slot.store->SaveAll();
  if (!slot.managerFileFirst) WriteSettingsFile(slot.store->Manager(), folder + slot.fileName);
}

void CVerudUvizezApplicationImpl::Startup() {
  // The built-in configurations are created before any store is loaded, so they are already there
  // when the files are read.
  CreateBuiltInProbeConfigurations();
  const std::string configFolder = GetConfigFolder();
  // Each save that a kill cut short left its temporary file beside the file it was to replace.
  RemoveStaleWholeFileTemporaries(configFolder);
  for (Slot& slot : stores) LoadSlot(slot, configFolder);
  const CFileProblemReport report = [this](const std::string& path, const std::string& reason) {
    ReportUnreadableFile(path, reason);
  };
  // The devices and the location input have no slot in the table, so they are loaded here and
  // saved in Shutdown by calls of their own; a change to one side needs its match on the other.
  GetDataAcquisitionDeviceStore()->LoadConfiguration(report);
  LoadSettingsFile(locationInputNavigator, configFolder + kLocationInputFile, report);
}

void CVerudUvizezApplicationImpl::Shutdown() {
  const std::string configFolder = GetConfigFolder();
  GetDataAcquisitionDeviceStore()->SaveConfiguration();
  WriteSettingsFile(locationInputNavigator, configFolder + kLocationInputFile);
  for (Slot& slot : stores) SaveSlot(slot, configFolder);
}

std::unique_ptr<CDataArtifacts> CVerudUvizezApplicationImpl::CreateArtifact(int dataId) {
  // The full qualification picks the free function; the bare name would find this member and
  // recurse. The caller owns the result.
  return VerudUvizez::Artifacts::CreateArtifact(dataId);
}
