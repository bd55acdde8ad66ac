#pragma once
#include <string>
#include <vector>

class CZR40Manager;

// The context menu of one unit's node: enable or disable, remove, rename, configure, and the maintenance
// entries, which are enabled only while the unit is ready (communication established, no foreground task).
// GUI thread only.
class CZR40PopupMenu {
 public:
  enum Entry { EnableDisable, Remove, Rename, Configure, Separator, UpdateFirmware, VerifyFirmware, SelfTestXBT,
               SelfTestNonXBT, EntryCount };

  explicit CZR40PopupMenu(CZR40Manager* manager) : manager(manager) {}

  // Sets the entries for the unit of that name, then pops the menu up at the mouse cursor.
  void Show(const std::string& name, bool enabled);

  // The entries as the last Show left them.
  std::string GetCaption(Entry entry) const;
  bool IsEntryEnabled(Entry entry) const { return entryEnabled[entry]; }
  bool IsEntryVisible(Entry entry) const { return entry != Configure || configureVisible; }
  // Runs an entry as a click would (nothing for a disabled or hidden one).
  void Click(Entry entry);

 private:
  void OnEnableDisableClick();
  void OnRemoveClick();
  void OnRenameClick();
  void OnConfigureClick();
  void OnUpdateFirmwareClick();
  void OnVerifyFirmwareClick();
  void OnSelfTestXBTClick();
  void OnSelfTestNonXBTClick();

  std::string unitName;
  bool unitEnabled = false;
  bool configureVisible = false;
  bool entryEnabled[EntryCount] = {true, true, true, true, true, false, false, false, false};
  CZR40Manager* manager;  // not owned
};

// The context menu of the manager's node: the searches, adding a serial-port unit and the manager's screen.
class CZR40ManagerPopupMenu {
 public:
  enum Entry { FindUSBUnits, FindEthernetUnits, AddSerialPortUnit, Configuration, EntryCount };

  explicit CZR40ManagerPopupMenu(CZR40Manager* manager);

  void Show();
  std::string GetCaption(Entry entry) const { return captions[entry]; }
  bool IsEntryEnabled(Entry entry) const;
  void Click(Entry entry);

 private:
  void OnFindUSBUnitsClick();
  void OnFindEthernetUnitsClick();
  void OnAddSerialPortUnitClick();
  void OnConfigurationClick();

  std::vector<std::string> captions;
  CZR40Manager* manager;  // not owned
};
