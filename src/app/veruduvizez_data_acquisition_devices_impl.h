#pragma once
#include <functional>
#include <string>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "acquisition/management/zr40_manager.h"
#include "framework/system_element.h"

class CSystemNavigator;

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
  virtual CZR40* SelectDevice();
  // The unit of that name when the checks accept it (or one chosen instead in the dialog), or null.
  virtual CZR40* SelectDevice(std::string name);
  virtual CZR40* FindDevice(std::string name);
  virtual CZR40Manager& GetManager() { return manager; }
  std::string GetCaption() override { return "Data Acquisition Devices"; }
  std::string GetIconName() override { return "VERUDUVIZEZDAQICON"; }
  CElementFrame* CreateFrame() override { return nullptr; }
  CElementHostForm* CreateHostForm() override { return nullptr; }

  // Adds the manager's node under the application's node, with its units below it.
  void AddManagerToNavigator(CSystemElement* application);

 private:
  bool CheckDeviceReadiness(CZR40& unit, bool& chooseAgain);
  void AskDeviceNotFound(const std::string& name, bool& chooseAgain);
  void AskCommunicationNotEnabled(CZR40& unit, bool& chooseAgain);
  void AskDeviceBusy(CZR40& unit, bool& chooseAgain);
  bool ConfirmOutdatedFirmware(CZR40& unit);
  bool AskSwitchToRun(CZR40& unit);

  CSystemNavigator* navigator;
  CZR40Manager manager;
};

// The units' folder below the configuration folder, and the manager's file in it.
std::string GetDataAcquisitionUnitFolder();
inline constexpr const char* kDataAcquisitionUnitFile = "zr40.cfg";
