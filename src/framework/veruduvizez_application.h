#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/system_element.h"

class CDataArtifacts;
class CDisplayManager;
class CLocationInput;
class CMessagingManager;
class CProbeDropConfigurationManager;
class CProbeDropManager;
class CDataSetManager;
class CProbeConfigurationManager;
class CVerudUvizezDisplayEnvironment;
class CVerudUvizezDataAcquisitionDevices;
class CVerudUvizezGraphGeneratorFactory;

// The application as every subsystem reaches it: identity, drop commands, names and defaults, the managers
// and factories, the data element factory and the display environment. GUI thread only.
class CVerudUvizezApplication : public CSystemElement {
 public:
  CVerudUvizezApplication() = default;

  // Identity.
  virtual std::string GetApplicationName() = 0;
  virtual std::string GetPartNumber() = 0;
  virtual std::string GetVersion() = 0;
  virtual std::string GetBuild() = 0;
  virtual std::string GetContactInfo() = 0;
  virtual std::string GetWebsite() = 0;
  virtual std::string GetCopyright() = 0;
  virtual std::string GetExportStatementFile() = 0;
  virtual std::string GetLicenceDocumentFile() = 0;
  virtual std::string GetManualFile() = 0;

  // Drop commands; each throws the drop start errors.
  virtual void NewProbeDrop(bool ask) = 0;
  virtual void StartProbeDrop(std::string probeConfigurationName, std::string deviceName, bool ask) = 0;
  virtual void OpenProbeDropFiles() = 0;
  virtual void OpenProbeDropFile(std::string path) = 0;

  // Names and defaults.
  virtual void GetProbeConfigurationNames(std::list<std::string>& names) = 0;
  virtual void GetDefaultProbeConfigurationName(std::string& name) = 0;
  virtual void SetDefaultProbeConfigurationName(std::string name) = 0;
  virtual void GetDataAcquisitionDeviceNames(std::list<std::string>& names) = 0;
  virtual void GetDefaultDataAcquisitionDeviceName(std::string& name) = 0;
  virtual void SetDefaultDataAcquisitionDeviceName(std::string name) = 0;

  virtual bool IsProbeDropInProgress() = 0;
  virtual void RefreshNavigator() = 0;

  virtual void CreateBuiltInProbeConfigurations() = 0;
  virtual void Startup() = 0;
  virtual void Shutdown() = 0;

  virtual void UseAlternateFrames() { CSystemElement::UseAlternateFrames(true); }
  virtual void UseStandardFrames() { CSystemElement::UseAlternateFrames(false); }
  virtual void SetDropSiteText(std::string text) {}
  virtual bool IsDropSiteEnabled() { return false; }

  // Accessors.
  // The application's one location input (owned by its navigator node).
  virtual CLocationInput* GetLocationInput() = 0;
  virtual CDataSetManager* GetDataSetManager() = 0;
  virtual CDisplayManager* GetDisplayManager() = 0;
  virtual CMessagingManager* GetMessagingManager() = 0;
  virtual CProbeDropManager* GetProbeDropManager() = 0;
  virtual CProbeConfigurationManager* GetProbeConfigurationManager() = 0;
  virtual CProbeDropConfigurationManager* GetProbeDropConfigurationManager() = 0;
  // The graph builders of the display factory. Its own class, not the base factory: the drop views build their
  // default graphs with its profile builders (BuildProfileVsDepth and the like), which the base does not have.
  virtual CVerudUvizezGraphGeneratorFactory* GetGraphGeneratorFactory() = 0;
  // A new description of the data element, owned by the caller; null for an id without one.
  virtual std::unique_ptr<CDataArtifacts> CreateArtifact(int dataId) = 0;
  virtual CVerudUvizezDisplayEnvironment* GetDisplayEnvironment() = 0;
  virtual CVerudUvizezDataAcquisitionDevices* GetDataAcquisitionDevices() = 0;
  virtual CVerudUvizezDataAcquisitionDevices* GetDataAcquisitionDeviceList() = 0;

  // Opens the first command-line argument as a stored drop when it names an existing file; the rest are
  // ignored.
  void OpenCommandLineFile(const std::vector<std::string>& arguments);
};
