#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "framework/navigable_system_component.h"

class CSystemComponentFrame;

// What the application asks of one acquisition unit: its identity and the states it last reported. The
// units of the acquisition area implement it.
class CDataAcquisitionUnit : public CSystemElement {
 public:
  std::string GetDeviceName() const { return GetName(); }
  virtual std::string GetDeviceTypeName() { return GetTypeName(); }
  virtual std::string GetPartNumberText() = 0;
  virtual std::string GetSerialNumberText() = 0;
  virtual bool HasCurrentFirmware() = 0;
  virtual bool IsCommunicationEnabled() = 0;
  virtual bool IsCommunicationEstablished() = 0;
  virtual bool IsForegroundTaskActive() = 0;
  virtual bool IsSwitchInProgram() = 0;
  virtual std::string GetCommunicationText() = 0;
  virtual std::string GetReadinessText() = 0;
};

// The manager of the acquisition units, with its own settings file and one file per unit. Until the
// acquisition area brings the unit kinds it knows none, so it loads no unit file and finds no unit; the
// unit files that lie in its folder are left alone.
class CDataAcquisitionUnitManager : public CNavigableSystemComponent<CDataAcquisitionUnit> {
 public:
  explicit CDataAcquisitionUnitManager(CSystemNavigator* navigator);
  // The start-up search for connected units; units found join the list.
  virtual void AutoDetectUnits() {}
  ElementPtr NewElement(int kindId) override { return nullptr; }
  ElementPtr NewElementFromFile(std::string path) override { return nullptr; }
};

// Reports a configuration file that could not be read and was left out: the path and the reason.
using CFileProblemReport = std::function<void(const std::string& path, const std::string& reason)>;

// The application's one door to its acquisition units: names, defaults, identity and status by name, and
// the choice of the unit for a drop, with the checks and questions that refuse an unsuitable unit.
class CVerudUvizezDataAcquisitionDevices {
 public:
  virtual ~CVerudUvizezDataAcquisitionDevices() = default;
  virtual int GetDeviceCount() = 0;
  virtual void GetDeviceNames(std::list<std::string>& names) = 0;
  virtual void GetDefaultDeviceName(std::string& name) = 0;
  virtual bool SetDefaultDeviceName(std::string name) = 0;
  virtual bool DeviceExists(std::string name) = 0;
  virtual bool GetDeviceIdentity(std::string name, std::string& typeName, std::string& partNumber,
                                 std::string& serialNumber) = 0;
  virtual bool GetDeviceStatus(std::string name, int& status) = 0;
  virtual bool IsDeviceStatusUnknown(int status) = 0;
  virtual bool IsDeviceIOFailure(int status) = 0;
  virtual bool IsDeviceStandby(int status) = 0;
  virtual bool IsDeviceReady(int status) = 0;
  virtual bool IsDeviceBusy(int status) = 0;
  // The probe families add their groups here (select by dialog, select by name, find), which hand the
  // unit out as the family's probe-drop device interface.
  virtual CSystemComponentFrame* CreateManagerFrame() = 0;
};

enum DataAcquisitionDeviceStatus { StatusUnknown = 0, StatusIOFailure = 1, StatusBusy = 2, StatusStandby = 3, StatusReady = 4 };

class CVerudUvizezDataAcquisitionDevicesImpl : public CVerudUvizezDataAcquisitionDevices, public CSystemElement {
 public:
  // The selection form: true with the chosen unit's name when the operator pressed OK on a row.
  using SelectForm = std::function<bool(CVerudUvizezDataAcquisitionDevicesImpl& devices, std::string& name)>;
  static void SetSelectForm(SelectForm form);

  explicit CVerudUvizezDataAcquisitionDevicesImpl(CSystemNavigator* navigator);
  ~CVerudUvizezDataAcquisitionDevicesImpl() override = default;

  int GetDeviceCount() override;
  void GetDeviceNames(std::list<std::string>& names) override;
  void GetDefaultDeviceName(std::string& name) override;
  bool SetDefaultDeviceName(std::string name) override;
  bool DeviceExists(std::string name) override;
  bool GetDeviceIdentity(std::string name, std::string& typeName, std::string& partNumber,
                         std::string& serialNumber) override;
  bool GetDeviceStatus(std::string name, int& status) override;
  bool IsDeviceStatusUnknown(int status) override { return status == StatusUnknown; }
  bool IsDeviceIOFailure(int status) override { return status == StatusIOFailure; }
  bool IsDeviceStandby(int status) override { return status == StatusStandby; }
  bool IsDeviceReady(int status) override { return status == StatusReady; }
  bool IsDeviceBusy(int status) override { return status == StatusBusy; }
  CSystemComponentFrame* CreateManagerFrame() override;

  bool Configure() override;
  // Loads the units from "zr40/" of the configuration folder, then searches for connected units. A unit
  // file that cannot be read is reported and left out.
  virtual void LoadConfiguration(const CFileProblemReport& report = {});
  virtual void SaveConfiguration();
  void AddToNavigator(CSystemNavigator*) override {}
  virtual void RefreshDeviceList() {}
  // The unit chosen in the selection dialog and accepted by the checks, or null.
  virtual CDataAcquisitionUnit* SelectDevice();
  // The unit of that name when the checks accept it (or one chosen instead in the dialog), or null.
  virtual CDataAcquisitionUnit* SelectDevice(std::string name);
  virtual CDataAcquisitionUnit* FindDevice(std::string name);
  virtual CDataAcquisitionUnitManager& GetManager() { return manager; }
  std::string GetCaption() override { return "Data Acquisition Devices"; }
  std::string GetIconName() override { return "VERUDUVIZEZDAQICON"; }
  CElementFrame* CreateFrame() override { return nullptr; }
  CElementHostForm* CreateHostForm() override { return nullptr; }

  // Adds the manager's node under the application's node, with its units below it.
  void AddManagerToNavigator(CSystemElement* application);

 private:
  bool CheckDeviceReadiness(CDataAcquisitionUnit& unit, bool& chooseAgain);
  bool AskDeviceNotFound(const std::string& name);
  void AskCommunicationNotEnabled(CDataAcquisitionUnit& unit, bool& chooseAgain);
  void AskDeviceBusy(CDataAcquisitionUnit& unit, bool& chooseAgain);
  bool ConfirmOutdatedFirmware(CDataAcquisitionUnit& unit);
  bool AskSwitchToRun(CDataAcquisitionUnit& unit);

  CSystemNavigator* navigator;
  CDataAcquisitionUnitManager manager;
};

// The units' folder below the configuration folder, and the manager's file in it.
std::string GetDataAcquisitionUnitFolder();
inline constexpr const char* kDataAcquisitionUnitFile = "zr40.cfg";
