#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "acquisition/management/zr40_manager.h"
#include "app/data_acquisition_unit.h"
#include "framework/navigable_system_component.h"

class CSystemComponentFrame;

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
  // One group per probe family: the unit chosen in the dialog, the unit of a stored name (both after the
  // checks and questions of SelectDevice) and the unit of a name without questions, each given out as
  // the family's device, or null.
  virtual CXBTProbeDropDevice* SelectXBTDevice() = 0;
  virtual CXBTProbeDropDevice* SelectXBTDevice(std::string name) = 0;
  virtual CXBTProbeDropDevice* FindXBTDevice(std::string name) = 0;
  virtual CXCPProbeDropDevice* SelectXCPDevice() = 0;
  virtual CXCPProbeDropDevice* SelectXCPDevice(std::string name) = 0;
  virtual CXCPProbeDropDevice* FindXCPDevice(std::string name) = 0;
  virtual CXBPProbeDropDevice* SelectXBPDevice() = 0;
  virtual CXBPProbeDropDevice* SelectXBPDevice(std::string name) = 0;
  virtual CXBPProbeDropDevice* FindXBPDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDDevice() = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* FindXCTDDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDTestDevice() = 0;
  virtual CXCTDTSKProbeDropDevice* SelectXCTDTestDevice(std::string name) = 0;
  virtual CXCTDTSKProbeDropDevice* FindXCTDTestDevice(std::string name) = 0;
  virtual CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice() = 0;
  virtual CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice(std::string name) = 0;
  virtual CXCTDTSKAirProbeDropDevice* FindXCTDAirDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* SelectXSVDevice() = 0;
  virtual CFrequencyProbeDropDevice* SelectXSVDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* FindXSVDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* SelectXBTAirDevice() = 0;
  virtual CFrequencyProbeDropDevice* SelectXBTAirDevice(std::string name) = 0;
  virtual CFrequencyProbeDropDevice* FindXBTAirDevice(std::string name) = 0;
  virtual CSystemComponentFrame* CreateManagerFrame() = 0;
};

enum DataAcquisitionDeviceStatus {
  StatusUnknown = 0,
  StatusIOFailure = 1,
  StatusBusy = 2,
  StatusStandby = 3,
  StatusReady = 4
};

class CVerudUvizezDataAcquisitionDevicesImpl : public CVerudUvizezDataAcquisitionDevices,
                                               public CSystemElement {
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
  // The family groups: the untyped choice, given out as the family's device (a unit is each of them).
  CXBTProbeDropDevice* SelectXBTDevice() override { return SelectDevice(); }
  CXBTProbeDropDevice* SelectXBTDevice(std::string name) override { return SelectDevice(std::move(name)); }
  CXBTProbeDropDevice* FindXBTDevice(std::string name) override { return FindDevice(std::move(name)); }
  CXCPProbeDropDevice* SelectXCPDevice() override { return SelectDevice(); }
  CXCPProbeDropDevice* SelectXCPDevice(std::string name) override { return SelectDevice(std::move(name)); }
  CXCPProbeDropDevice* FindXCPDevice(std::string name) override { return FindDevice(std::move(name)); }
  CXBPProbeDropDevice* SelectXBPDevice() override { return SelectDevice(); }
  CXBPProbeDropDevice* SelectXBPDevice(std::string name) override { return SelectDevice(std::move(name)); }
  CXBPProbeDropDevice* FindXBPDevice(std::string name) override { return FindDevice(std::move(name)); }
  CXCTDTSKProbeDropDevice* SelectXCTDDevice() override { return SelectDevice(); }
  CXCTDTSKProbeDropDevice* SelectXCTDDevice(std::string name) override {
    return SelectDevice(std::move(name));
  }
  CXCTDTSKProbeDropDevice* FindXCTDDevice(std::string name) override { return FindDevice(std::move(name)); }
  CXCTDTSKProbeDropDevice* SelectXCTDTestDevice() override { return SelectDevice(); }
  CXCTDTSKProbeDropDevice* SelectXCTDTestDevice(std::string name) override {
    return SelectDevice(std::move(name));
  }
  CXCTDTSKProbeDropDevice* FindXCTDTestDevice(std::string name) override {
    return FindDevice(std::move(name));
  }
  CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice() override { return SelectDevice(); }
  CXCTDTSKAirProbeDropDevice* SelectXCTDAirDevice(std::string name) override {
    return SelectDevice(std::move(name));
  }
  CXCTDTSKAirProbeDropDevice* FindXCTDAirDevice(std::string name) override {
    return FindDevice(std::move(name));
  }
  CFrequencyProbeDropDevice* SelectXSVDevice() override { return SelectDevice(); }
  CFrequencyProbeDropDevice* SelectXSVDevice(std::string name) override {
    return SelectDevice(std::move(name));
  }
  CFrequencyProbeDropDevice* FindXSVDevice(std::string name) override { return FindDevice(std::move(name)); }
  CFrequencyProbeDropDevice* SelectXBTAirDevice() override { return SelectDevice(); }
  CFrequencyProbeDropDevice* SelectXBTAirDevice(std::string name) override {
    return SelectDevice(std::move(name));
  }
  CFrequencyProbeDropDevice* FindXBTAirDevice(std::string name) override {
    return FindDevice(std::move(name));
  }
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
  virtual CZR40Manager& GetManager() { return manager; }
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
  CZR40Manager manager;
};

// The units' folder below the configuration folder, and the manager's file in it.
std::string GetDataAcquisitionUnitFolder();
inline constexpr const char* kDataAcquisitionUnitFile = "zr40.cfg";
