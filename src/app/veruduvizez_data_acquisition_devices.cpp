/*
 * Answers questions about the acquisition units by name and picks the unit for a drop, with one
 * ZR40 manager holding the units behind it all. Queries look the name up in the manager on each
 * call. A choice comes from the installed selection form or a given name, then passes the
 * readiness checks, whose questions can refuse the unit or send the operator back to the form.
 * Loading and saving first point the manager at the unit folder, because the element files are
 * read and written through it.
 */
#include "app/veruduvizez_data_acquisition_devices_impl.h"

#include "app/app_configuration_files.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/user_interaction.h"

namespace {
// Shared by all instances; while it is empty, SelectDevice() without a name answers null.
CVerudUvizezDataAcquisitionDevicesImpl::SelectForm g_selectForm;
constexpr const char* kChooseAnother = "Would you like to select a different ZR40?";
}  // namespace

std::string GetDataAcquisitionUnitFolder() { return GetConfigFolder() + "zr40/"; }

void CVerudUvizezDataAcquisitionDevicesImpl::SetSelectForm(SelectForm form) { g_selectForm = std::move(form); }

CVerudUvizezDataAcquisitionDevicesImpl::CVerudUvizezDataAcquisitionDevicesImpl(CSystemNavigator* navigator)
    : navigator(navigator), manager(navigator) {}

int CVerudUvizezDataAcquisitionDevicesImpl::GetDeviceCount() { return static_cast<int>(manager.GetElementCount()); }

void CVerudUvizezDataAcquisitionDevicesImpl::GetDeviceNames(std::list<std::string>& names) {
  manager.GetElementNames(names);
}

void CVerudUvizezDataAcquisitionDevicesImpl::GetDefaultDeviceName(std::string& name) {
  name = manager.GetDefaultElementName();
}

bool CVerudUvizezDataAcquisitionDevicesImpl::SetDefaultDeviceName(std::string name) {
  return manager.SetDefaultElementName(name);
}

bool CVerudUvizezDataAcquisitionDevicesImpl::DeviceExists(std::string name) { return manager.NameExists(name); }

bool CVerudUvizezDataAcquisitionDevicesImpl::GetDeviceIdentity(std::string name, std::string& typeName,
                                                               std::string& partNumber, std::string& serialNumber) {
  auto unit = manager.FindByName(name);
  // For an unknown name the three output texts keep what the caller put in them.
  if (!unit) return false;
  typeName = unit->GetDeviceTypeName();
  partNumber = unit->GetPartNumberText();
  serialNumber = unit->GetSerialNumberText();
  return true;
}

bool CVerudUvizezDataAcquisitionDevicesImpl::GetDeviceStatus(std::string name, int& status) {
  status = StatusUnknown;
  auto unit = manager.FindByName(name);
  if (!unit) return false;
  // The first matching test wins: a unit that runs a foreground task with its switch in the
  // program position is reported as busy, not standby.
  if (!unit->IsCommunicationEnabled() || !unit->IsCommunicationEstablished())
    status = StatusIOFailure;
  else if (unit->IsForegroundTaskActive())
    status = StatusBusy;
  else if (!unit->IsIdentityRead())
    status = StatusIOFailure;  // answering without its identity it refuses a drop: "ready" would be wrong
  else if (unit->IsSwitchInProgram() || !unit->HasCurrentFirmware())
    status = StatusStandby;
  else
    status = StatusReady;
  return true;
}

CSystemComponentFrame* CVerudUvizezDataAcquisitionDevicesImpl::CreateManagerFrame() {
  return manager.CreateManagerFrame();
}

bool CVerudUvizezDataAcquisitionDevicesImpl::Configure() { return manager.Configure(); }

void CVerudUvizezDataAcquisitionDevicesImpl::LoadConfiguration(const CFileProblemReport& report) {
  const std::string folder = GetDataAcquisitionUnitFolder();
  CreateFolder(folder);
  manager.SetConfigurationFolder(folder);
  // Through the configuration folder's readers: raised on, one damaged unit file would end every start, so
  // no drop could be made until it was removed by hand; it is told and left out instead.
  LoadSettingsFile(manager, folder + kDataAcquisitionUnitFile, report);
  // Takes no path, so the manager's folder must be set before this call.
  LoadElementFiles(manager, report);
  manager.AutoDetectUnits();
}

void CVerudUvizezDataAcquisitionDevicesImpl::SaveConfiguration() {
  const std::string folder = GetDataAcquisitionUnitFolder();
  CreateFolder(folder);
  manager.SetConfigurationFolder(folder);
  manager.SaveAll();
  WriteSettingsFile(manager, folder + kDataAcquisitionUnitFile);
}

void CVerudUvizezDataAcquisitionDevicesImpl::AddManagerToNavigator(CSystemElement* application) {
  navigator->AddChild(application, &manager);
  manager.AddToNavigator(navigator);
}

CZR40* CVerudUvizezDataAcquisitionDevicesImpl::FindDevice(std::string name) {
  // The raw pointer carries no ownership, so it is usable only while the unit is kept elsewhere,
  // as by the manager.
  return manager.FindByName(name).get();
}

// Shows the form until a unit passes, the form is cancelled or the operator declines to choose
// another. A refusal that leaves chooseAgain untouched, such as No to outdated firmware, shows the
// form again, since the flag starts true.
CZR40* CVerudUvizezDataAcquisitionDevicesImpl::SelectDevice() {
  bool chooseAgain = true;
  while (chooseAgain) {
    std::string name;
    if (!g_selectForm || !g_selectForm(*this, name)) return nullptr;
    auto unit = manager.FindByName(name);
    if (!unit) return nullptr;
    if (CheckDeviceReadiness(*unit, chooseAgain)) return unit.get();
  }
  return nullptr;
}

CZR40* CVerudUvizezDataAcquisitionDevicesImpl::SelectDevice(std::string name) {
  auto unit = manager.FindByName(name);
  // Starts false, unlike in the form's loop: declining the firmware or cancelling the switch
  // question ends with null here, without opening the form.
  bool chooseAgain = false;
  if (!unit) {
    AskDeviceNotFound(name, chooseAgain);
    return chooseAgain ? SelectDevice() : nullptr;
  }
  if (CheckDeviceReadiness(*unit, chooseAgain)) return unit.get();
  return chooseAgain ? SelectDevice() : nullptr;
}

// Writes chooseAgain only when communication is disabled or the unit is busy; in the other
// refusals the caller's starting value decides what follows.
bool CVerudUvizezDataAcquisitionDevicesImpl::CheckDeviceReadiness(CZR40& unit, bool& chooseAgain) {
  if (!unit.IsCommunicationEnabled()) {
    AskCommunicationNotEnabled(unit, chooseAgain);
    return false;
  }
  if (unit.IsForegroundTaskActive()) {
    AskDeviceBusy(unit, chooseAgain);
    return false;
  }
  if (!unit.HasCurrentFirmware() && !ConfirmOutdatedFirmware(unit)) return false;
  // OK does not accept the unit by itself: the switch is read again, and the question returns
  // until it has left the program position or the operator cancels.
  while (unit.IsSwitchInProgram()) {
    if (!AskSwitchToRun(unit)) return false;
  }
  return true;
}

void CVerudUvizezDataAcquisitionDevicesImpl::AskDeviceNotFound(const std::string& name, bool& chooseAgain) {
  chooseAgain = ::AskYesNo("A ZR40 with the name " + name + " was not found.\n\n" + kChooseAnother);
}

void CVerudUvizezDataAcquisitionDevicesImpl::AskCommunicationNotEnabled(CZR40& unit, bool& chooseAgain) {
  chooseAgain = ::AskYesNo("Communication for " + unit.GetName() + " is not enabled.\n\n" + kChooseAnother);
}

void CVerudUvizezDataAcquisitionDevicesImpl::AskDeviceBusy(CZR40& unit, bool& chooseAgain) {
  chooseAgain = ::AskYesNo(unit.GetName() + " is performing a task that cannot be interrupted.\n\n" + kChooseAnother);
}

// Yes accepts the unit with its old firmware; No shows the update advice and refuses it.
bool CVerudUvizezDataAcquisitionDevicesImpl::ConfirmOutdatedFirmware(CZR40& unit) {
  if (::AskYesNo("The firmware for " + unit.GetName() + " is out of date.\n\n" +
                 "Are you sure this system should be selected?"))
    return true;
  ::ShowMessage(
      "Updating the ZR40 firmware to the latest version is strongly recommended prior to starting a probe drop");
  return false;
}

bool CVerudUvizezDataAcquisitionDevicesImpl::AskSwitchToRun(CZR40& unit) {
  return ::AskOkCancel("The Run/Program switch for " + unit.GetName() +
                       " is currently set to the Program position.\n\n" +
                       "Set this switch to the Run position before starting a drop.");
}
