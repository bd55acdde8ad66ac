#pragma once
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>

#include "acquisition/discovery/zr40_ethernet_finder.h"
#include "acquisition/management/zr40_transport_managers.h"
#include "acquisition/zr40.h"
#include "acquisition/zr40_ethernet.h"
#include "foundation/log.h"
#include "framework/navigable_system_component.h"

class CDAQCreator;
class CZR40Manager;
class CZR40SiliconLabsUSBFinder;
class CZR40PopupMenu;
class CZR40ManagerPopupMenu;

// What the manager asks of its own list frame while it is open: rows for units that searches add or change.
class CZR40ManagerFrameRows {
 public:
  virtual ~CZR40ManagerFrameRows() = default;
  virtual void AddRow(CZR40& unit) = 0;
  virtual void RefreshRow(CZR40& unit) = 0;
  // The list in a modal dialog with a "Close" button.
  virtual void ShowInCloseDialog() = 0;
};

// The manager's screens, registered by the Qt screens; without them no frame is made and nothing is shown.
class CZR40ManagerScreens {
 public:
  virtual ~CZR40ManagerScreens() = default;
  // A new list frame for the configuration dialog, owned by the caller.
  virtual CSystemComponentFrame* CreateManagerFrame(CZR40Manager& manager) = 0;
  // The manager's own list frame, owned by the manager.
  virtual CZR40ManagerFrameRows* CreateOwnFrame(CZR40Manager& manager) = 0;
};
// Returns the previous one; null removes it.
CZR40ManagerScreens* SetZR40ManagerScreens(CZR40ManagerScreens* screens);

// The manager of every acquisition unit, whatever its transport: one list of units (one file each in the
// folder "zr40/" of the configuration folder), its own settings file "zr40.cfg", its log, the Ethernet
// discovery, the registration of units the searches find, and its menus and frames. GUI thread only.
class CZR40Manager : public CNavigableSystemComponent<CZR40>,
                     public CZR40EthernetManager,
                     public CZR40SiliconLabsUSBManager,
                     public CZR40USBARSTechManager,
                     public CZR40SerialPortManager {
 public:
  static constexpr const char* kCaption = "Data Acquisition Devices";
  static constexpr const char* kBusyMessage =
      "This ZR40 is acquiring data.\n\nIt may not be disabled, removed, or configured until data acquisition has ended.";
  static constexpr const char* kSearchRefused =
      "A search for ZR40s cannot be performed\nwhile probe drops are in progress";
  static constexpr int kSiliconLabsUSBKind = 806319;
  static constexpr const char* kSiliconLabsUSBModelText = "ZR40 USB (part number 806319)";

  explicit CZR40Manager(CSystemNavigator* navigator);
  ~CZR40Manager() override;

  // ---- Element
  void ShowPopupMenu() override;
  void ShowChildPopupMenu(CSystemNavigatorElement* child) override;
  void OnDoubleClick() override {}
  std::string GetCaption() override { return kCaption; }
  std::string GetIconName() override { return "ZR40MANAGERICON"; }
  std::string GetWindowTitle() override { return kCaption; }
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame("ZR40 manager status"); }

  // ---- Collection hooks
  // AddNewElementTypes: every manager's New dialog entries come through the framework's one hook.
  void GetTypes(CNewElementDialog& form) override;
  CSystemComponentFrame* CreateManagerFrame() override;
  ElementPtr NewElement(int kindId) override;
  ElementPtr NewElementFromFile(std::string path) override;
  bool ConfigureElement(std::string name) override;
  // A unit with a drop running is not removed (the operator is told why): removing it would end its
  // communication under the drop, and the drop's records from then on would be lost.
  bool RemoveInteractive(std::string name) override;
  // True (and the operator told) when the named unit is acquiring.
  bool RefuseWhileAcquiring(const std::string& name);

  // ---- Own operations
  // "Add...": the new-unit dialog, then the configuration dialog of a unit that has one (the address of an
  // Ethernet unit). The unit stays in the list whatever that dialog answers, with its communication off.
  ElementPtr AddUnitInteractive();
  virtual bool EnableUnit(std::string name);
  virtual bool DisableUnit(std::string name);
  virtual ElementPtr ToggleCommunication(std::string name);
  ElementPtr FindBySerialNumber(std::string serial);
  bool IsAnyForegroundTaskActive();
  CLog& GetLog() { return log; }
  CZR40EthernetFinder& GetEthernetFinder() { return *ethernetFinder; }
  CZR40SiliconLabsUSBFinder& GetUSBFinder() { return *usbFinder; }
  void AutoDetectUnits();
  void SearchLegacyUSBUnits();
  void SearchSiliconLabsUSBUnits();
  void SearchEthernetUnits();
  void EnableSerialPortUnits();
  void AddUnitRow(std::string name);
  void RefreshUnitRow(std::string name);

  bool GetSearchZR60Serial() const { return searchZR60Serial; }
  bool GetSearchZR40USB() const { return searchZR40USB; }
  bool GetSearchZR40LegacyUSB() const { return searchZR40LegacyUSB; }
  bool GetSelfTestNewUnits() const { return selfTestNewUnits; }
  void SetSearchZR60Serial(bool on) { searchZR60Serial = on; }
  void SetSearchZR40USB(bool on) { searchZR40USB = on; }
  void SetSearchZR40LegacyUSB(bool on) { searchZR40LegacyUSB = on; }
  void SetSelfTestNewUnits(bool on);

  // The TCP port given to every Ethernet unit the manager creates (3562 unless PELAGON_ZR40_PORT or this
  // says otherwise).
  void SetEthernetUnitPort(std::uint16_t port) { ethernetUnitPort = port; }

  // ---- Legacy USB
  void AddLegacyUSBUnit(std::string serial, std::uint8_t deviceNumber) override;
  void OnLegacyUSBDeviceAbsent(std::uint8_t deviceNumber) override;
  // ---- Silicon Labs USB
  void AddUSBUnit(std::string serial, int deviceIndex) override;
  bool IsUSBDeviceIndexInUse(int deviceIndex) override;
  void RefreshUSBUnit(std::string) override {}
  // ---- Ethernet
  virtual bool AddOrUpdateEthernetUnit(const CZR40EthernetFinderRecord& record, const CDAQCreator& creator);
  void OnZR40UnitFound(CZR40EthernetFinderRecord record) override;
  void OnZR60UnitFound(CZR40EthernetFinderRecord record) override;
  void OnUnitTaskFinished(std::string unitName) override;
  void GetUnitIPAddresses(std::list<std::string>& addresses) override;
  void Log(const char* text) override { AddLogLine(text); }
  void Log(const std::string& text) override { AddLogLine(text); }
  void LogError(std::shared_ptr<CError> error) override { AddLogError(std::move(error)); }
  // ---- Serial port
  bool AddSerialPortUnit() override;
  void OnSerialPortUnitTaskFinished(std::string name, CZR40* unit) override;
  // ---- The one log of all four
  void AddLogLine(const char* text) override { log.Write(text ? text : ""); }
  void AddLogLine(const std::string& text) override { log.Write(text); }
  void AddLogError(std::shared_ptr<CError> error) override;

 protected:
  // The unit classes of the USB transports; the legacy one cannot be used here, so it gives no unit.
  std::shared_ptr<CZR40> CreateSiliconLabsUSBUnit(int deviceIndex);
  std::shared_ptr<CZR40> CreateLegacyUSBUnit(std::uint8_t) { return nullptr; }
  std::shared_ptr<CZR40> CreateSerialPortUnit();

 private:
  static CZR40* AsUnit(const ElementPtr& element) { return element.get(); }
  void SwitchOn(CZR40& unit);
  std::shared_ptr<CZR40Ethernet> MakeEthernetUnit(CZR40Ethernet* unit);
  template <class Step>
  void Guarded(Step step);

  bool searchZR60Serial = true;
  bool searchZR40USB = true;
  bool searchZR40LegacyUSB = IsSupported();
  bool selfTestNewUnits = true;
  CLog log;
  std::unique_ptr<CZR40ManagerFrameRows> managerFrame;
  std::unique_ptr<CZR40PopupMenu> unitPopupMenu;
  std::unique_ptr<CZR40ManagerPopupMenu> managerPopupMenu;
  std::unique_ptr<CZR40EthernetFinder> ethernetFinder;
  std::unique_ptr<CZR40SiliconLabsUSBFinder> usbFinder;
  std::uint16_t ethernetUnitPort;
};
