/*
 * Builds the two context menus, one for a single unit and one for the manager's node, and turns a
 * chosen entry into a call on the manager or on the unit. Show works out captions and states,
 * hands them to the registered presenter, and the presenter's callback passes the chosen entry to
 * Click, which checks it again before running its handler. The unit menu remembers the unit by
 * name, and its Click relies on what the last Show stored, so Show has to come first.
 */
#include "acquisition/management/zr40_popup_menus.h"

#include "acquisition/management/zr40_manager.h"
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"
#include "foundation/program_folders.h"
#include "foundation/user_interaction.h"
#include "framework/screen_registry.h"

namespace {

// Indexed by Entry, so the order must follow the enum. The first text is empty because GetCaption
// picks "Enable" or "Disable" itself.
const char* const kUnitCaptions[CZR40PopupMenu::EntryCount] = {
    "", "Remove", "Rename", "Configure...", "-", "Update Firmware...", "Verify Firmware...",
    "Perform self-test for XBT probes", "Perform self-test for non-XBT probes"};

}  // namespace

std::string CZR40PopupMenu::GetCaption(Entry entry) const {
  if (entry == EnableDisable) return unitEnabled ? "Disable" : "Enable";
  return kUnitCaptions[entry];
}

void CZR40PopupMenu::Show(const std::string& name, bool enabled) {
  unitName = name;
  unitEnabled = enabled;
  bool ready = false;
  bool configurable = false;
  // An unknown name, or a unit that is not a CZR40Impl, gives null: the maintenance entries are
  // then disabled and Configure is hidden.
  CZR40Impl* unit = dynamic_cast<CZR40Impl*>(manager->FindByName(name).get());
  if (unit) {
    // Not the drop readiness, which also waits for the unit's identity: a unit whose identity cannot be read
    // (its program memory erased by an update that broke off) would never be offered the update that mends it.
    ready = unit->IsCommunicationEstablished() && !unit->IsForegroundTaskActive();
    configurable = unit->IsConfigurable();
  }
  // Only these four are recomputed; the other entries keep the true from their initializer.
  for (Entry entry : {UpdateFirmware, VerifyFirmware, SelfTestXBT, SelfTestNonXBT}) entryEnabled[entry] = ready;
  configureVisible = configurable;

  // The states are already stored here, so without a presenter GetCaption and Click still work for
  // this unit.
  CPopupMenuPresenter* presenter = CScreenRegistry::GetPopupMenuPresenter();
  if (!presenter) return;
  std::vector<std::string> captions;
  std::vector<bool> states;
  // Maps a menu position back to its entry, since a hidden Configure shifts the later ones:
  // position 4 is then UpdateFirmware, though the enum value 4 is Separator.
  std::vector<Entry> entries;
  for (int i = 0; i < EntryCount; ++i) {
    const Entry entry = static_cast<Entry>(i);
    if (!IsEntryVisible(entry)) continue;
    captions.push_back(GetCaption(entry));
    states.push_back(entryEnabled[entry]);
    entries.push_back(entry);
  }
  presenter->PopupWithStates(captions, states, [this, entries](int index) {
    if (index >= 0 && index < static_cast<int>(entries.size())) Click(entries[index]);
  });
}

void CZR40PopupMenu::Click(Entry entry) {
  if (!IsEntryVisible(entry) || !entryEnabled[entry]) return;
  switch (entry) {
    case EnableDisable: OnEnableDisableClick(); break;
    case Remove: OnRemoveClick(); break;
    case Rename: OnRenameClick(); break;
    case Configure: OnConfigureClick(); break;
    case UpdateFirmware: OnUpdateFirmwareClick(); break;
    case VerifyFirmware: OnVerifyFirmwareClick(); break;
    case SelfTestXBT: OnSelfTestXBTClick(); break;
    case SelfTestNonXBT: OnSelfTestNonXBTClick(); break;
    // Separator ends up here and does nothing.
    default: break;
  }
}

void CZR40PopupMenu::OnEnableDisableClick() {
  // Tests the same flag as the caption, so the action matches the text the operator saw.
  if (unitEnabled)
    manager->DisableUnit(unitName);
  else
    manager->EnableUnit(unitName);
}

void CZR40PopupMenu::OnRemoveClick() { manager->RemoveInteractive(unitName); }
void CZR40PopupMenu::OnRenameClick() { manager->RenameInteractive(unitName); }
void CZR40PopupMenu::OnConfigureClick() { manager->ConfigureElement(unitName); }

void CZR40PopupMenu::OnUpdateFirmwareClick() {
  // The unit is looked up again by name at the click; if none is found, nothing happens.
  if (auto unit = manager->FindByName(unitName)) unit->StartFirmwareUpdate();
}
void CZR40PopupMenu::OnVerifyFirmwareClick() {
  if (auto unit = manager->FindByName(unitName)) unit->StartFirmwareVerify();
}
void CZR40PopupMenu::OnSelfTestXBTClick() {
  if (auto unit = manager->FindByName(unitName)) unit->StartSelfTestXBT();
}
void CZR40PopupMenu::OnSelfTestNonXBTClick() {
  if (auto unit = manager->FindByName(unitName)) unit->StartSelfTestNonXBT();
}

CZR40ManagerPopupMenu::CZR40ManagerPopupMenu(CZR40Manager* manager) : manager(manager) {
  const std::string title = GetProgramTitle();
  std::string serialCaption = "Add ZR60 Serial/USB Port...";
  if (title == "Pelagon")
    serialCaption = "Add ZRC60 Serial/USB Port...";
  else if (title == "Zedezodora")
    serialCaption = "Add ZRR60 Serial Port...";
  // The order must follow Entry, as GetCaption and Show index by it.
  captions = {"Find ZR40 USBs...", "Find Ethernet DAQs...", serialCaption, "Configuration..."};
}

bool CZR40ManagerPopupMenu::IsEntryEnabled(Entry) const { return true; }

void CZR40ManagerPopupMenu::Show() {
  CPopupMenuPresenter* presenter = CScreenRegistry::GetPopupMenuPresenter();
  if (!presenter) return;
  std::vector<bool> states;
  for (int i = 0; i < EntryCount; ++i) states.push_back(IsEntryEnabled(static_cast<Entry>(i)));
  // No entry is ever hidden in this menu, so the position is the enum value: 2 is
  // AddSerialPortUnit.
  presenter->PopupWithStates(captions, states, [this](int index) {
    if (index >= 0 && index < EntryCount) Click(static_cast<Entry>(index));
  });
}

void CZR40ManagerPopupMenu::Click(Entry entry) {
  if (!IsEntryEnabled(entry)) return;
  switch (entry) {
    case FindUSBUnits: OnFindUSBUnitsClick(); break;
    case FindEthernetUnits: OnFindEthernetUnitsClick(); break;
    case AddSerialPortUnit: OnAddSerialPortUnitClick(); break;
    case Configuration: OnConfigurationClick(); break;
    default: break;
  }
}

void CZR40ManagerPopupMenu::OnFindUSBUnitsClick() {
  // One active foreground task on any unit refuses the whole search, before either transport is
  // touched.
  if (manager->IsAnyForegroundTaskActive()) {
    ::ShowMessage(CZR40Manager::kSearchRefused);
    return;
  }
  manager->SearchLegacyUSBUnits();
  manager->SearchSiliconLabsUSBUnits();
}

void CZR40ManagerPopupMenu::OnFindEthernetUnitsClick() {
  if (manager->IsAnyForegroundTaskActive()) {
    ::ShowMessage(CZR40Manager::kSearchRefused);
    return;
  }
  CZR40EthernetFinder::ShowDialog(manager->GetEthernetFinder(), *manager);
}

void CZR40ManagerPopupMenu::OnAddSerialPortUnitClick() { manager->AddSerialPortUnit(); }
void CZR40ManagerPopupMenu::OnConfigurationClick() { manager->Configure(); }
