#pragma once
#include <string>

#include "app/veruduvizez_application_impl.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"

// The application object that the program entry creates: the composition root with the program's identity,
// the built-in probe configurations and the list of data acquisition devices.
class CVerudUvizezApplicationSurface : public CVerudUvizezApplicationImpl {
 public:
  CVerudUvizezApplicationSurface(CSystemNavigator& navigator, CVerudUvizezDisplayEnvironment& environment);
  ~CVerudUvizezApplicationSurface() override;

  std::string GetApplicationName() override { return "Pelagon"; }
  std::string GetPartNumber() override;
  std::string GetVersion() override { return "7.5.0"; }
  std::string GetBuild() override;
  std::string GetContactInfo() override;
  std::string GetWebsite() override;
  std::string GetCopyright() override;
  std::string GetExportStatementFile() override;
  std::string GetLicenceDocumentFile() override;
  std::string GetManualFile() override { return "pelagonmanual.pdf"; }

  // The built-in configurations of the probe families, in their order of addition (the XBT models first).
  void CreateBuiltInProbeConfigurations() override;

  CVerudUvizezDataAcquisitionDevices* GetDataAcquisitionDevices() override { return &dataAcquisitionDevices; }
  CVerudUvizezDataAcquisitionDevices* GetDataAcquisitionDeviceList() override { return &dataAcquisitionDevices; }
  CVerudUvizezDataAcquisitionDevicesImpl* GetDataAcquisitionDeviceStore() override { return &dataAcquisitionDevices; }
  CVerudUvizezDataAcquisitionDevicesImpl* GetDataAcquisitionDeviceSet() override { return &dataAcquisitionDevices; }

 private:
  CVerudUvizezDataAcquisitionDevicesImpl dataAcquisitionDevices;
};

// Adds the 22 built-in probe configurations, one of each concrete kind, to the manager.
void AddBuiltInProbeConfigurations(CProbeConfigurationManager& manager);
