#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/app_component_store.h"
#include "app/app_pending_managers.h"
#include "framework/veruduvizez_application.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "dataset/data_set_manager.h"
#include "displays/display_manager.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/sockets_session.h"
#include "hostremote/veruduvizez_hostremote_application.h"
#include "location/location_input_navigator.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "messaging/messaging_manager.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_configuration_manager.h"
#include "probes/probe_drop_manager.h"

// The composition root: owns the managers and factories for the whole run, builds them in a fixed order
// and loads and saves the configuration folder.
class CVerudUvizezApplicationImpl : public CVerudUvizezApplication {
 public:
  CVerudUvizezApplicationImpl(CSystemNavigator& navigator, CVerudUvizezDisplayEnvironment& environment);
  ~CVerudUvizezApplicationImpl() override;

  std::string GetCaption() override { return "Pelagon"; }
  std::string GetIconName() override { return "VERUDUVIZEZICON"; }
  CElementFrame* CreateFrame() override { return nullptr; }

  void NewProbeDrop(bool ask) override;
  void StartProbeDrop(std::string probeConfigurationName, std::string deviceName, bool ask) override;
  void OpenProbeDropFiles() override;
  void OpenProbeDropFile(std::string path) override;

  void GetProbeConfigurationNames(std::list<std::string>& names) override;
  void GetDefaultProbeConfigurationName(std::string& name) override;
  void SetDefaultProbeConfigurationName(std::string name) override;
  void GetDataAcquisitionDeviceNames(std::list<std::string>& names) override;
  void GetDefaultDataAcquisitionDeviceName(std::string& name) override;
  void SetDefaultDataAcquisitionDeviceName(std::string name) override;

  // Bytes that the transmission ports still hold unsent.
  std::uint32_t GetUnsentTransmissionBytes();
  // Logs each port's unsent bytes; answers the total and a line per port ("TCPIP 1: 1200 bytes").
  std::uint32_t LogUnsentTransmissions(std::string& summary);
  // Ends every drop whose acquisition still runs, as its operator's stop would (shut-down on a signal).
  void EndProbeDropsInProgress();
  // Writes whole every drop file that could not be written while the program ran (the messaging services'
  // auto-save files); one line ("<service>: <drop>: <file>") per file that still cannot be written.
  std::vector<std::string> WriteOwedDropFiles();
  bool IsProbeDropInProgress() override;
  // The drop-site text of the main window, appended to the names of new drops while its input is enabled.
  void SetDropSiteText(std::string text) override { probeDropConfigurationManager.GetNaming().SetDropSiteSuffix(text); }
  bool IsDropSiteEnabled() override { return probeDropConfigurationManager.GetNaming().IsDropSiteInputEnabled(); }
  void RefreshNavigator() override;
  void Startup() override;
  void Shutdown() override;

  CDataSetManager* GetDataSetManager() override { return &probeDropManager; }
  CProbeDropManager* GetProbeDropManager() override { return &probeDropManager; }
  CProbeConfigurationManager* GetProbeConfigurationManager() override { return &probeConfigurationManager; }
  std::unique_ptr<CDataArtifacts> CreateArtifact(int dataId) override;
  CVerudUvizezDisplayEnvironment* GetDisplayEnvironment() override { return &displayEnvironment; }
  CProbeDropConfigurationManager* GetProbeDropConfigurationManager() override { return &probeDropConfigurationManager; }
  CLocationInput* GetLocationInput() override { return locationInputNavigator.GetLocationInput(); }
  CLocationInputNavigator& GetLocationInputNavigator() { return locationInputNavigator; }
  CMessagingManager* GetMessagingManager() override { return &messagingManager; }
  CDisplayManager* GetDisplayManager() override { return &displayManager; }
  CVerudUvizezGraphGeneratorFactory* GetGraphGeneratorFactory() override {
    return &displayFactory.GetGraphGeneratorFactory();
  }

  virtual CVerudUvizezDataAcquisitionDevicesImpl* GetDataAcquisitionDeviceStore() = 0;
  virtual CVerudUvizezDataAcquisitionDevicesImpl* GetDataAcquisitionDeviceSet() = 0;

  // The open drops, live or read from files (the data-set part of the probe drop manager).
  CNavigableDataSetManager& GetProbeDropDataSets() { return probeDropManager; }

  // Shows a configuration file that was left out at start-up.
  void ReportUnreadableFile(const std::string& path, const std::string& reason);

 private:
  struct Slot {
    std::unique_ptr<CComponentStore> store;
    const char* subFolder;
    const char* fileName;
    bool defaultsWhenEmpty;
    bool managerFileFirst;  // at shut-down: the manager's file before the element files
  };
  void LoadSlot(Slot& slot, const std::string& configFolder);
  void SaveSlot(Slot& slot, const std::string& configFolder);

  // Members in construction order. The places of the areas still to come hold stand-ins or are noted.
  CWindowsSocketsSession socketsSession;                // 1
  CSystemNavigator& navigator;                          // 2
  CProbeDropManagerImpl probeDropManager;               // 3 probe drop manager
  CProbeConfigurationManager probeConfigurationManager;          // 4
  CProbeDropConfigurationManager probeDropConfigurationManager;  // 5
  CVerudUvizezHostRemoteApplication hostRemoteApplication{*this};  // 6 host remote application
  CVerudUvizezDisplayEnvironment& displayEnvironment;   // 7
  CVerudUvizezMessagingFactory messagingFactory;        // 8 messaging factory
  CVerudUvizezDisplayFactory displayFactory;            // 9 display factory
  CLocationInputNavigator locationInputNavigator;       // 10 location input navigator
  CMessagingManager messagingManager;                   // 11 messaging manager
  CDisplayManager displayManager;                       // 12 display manager

  std::vector<Slot> stores;
};

// The location input's settings file, directly in the configuration folder.
inline constexpr const char* kLocationInputFile = "locationinput.cfg";
