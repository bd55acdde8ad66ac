#pragma once
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/system_component.h"
#include "probes/probe_configuration.h"

class CProbeConfigurationManager;

// The screens of the probe configurations as the core sees them; pelagon_ui registers its implementation at
// start-up. Without one (the core alone, most tests) no frame is made and no dialog is shown.
class CProbeConfigurationScreens {
 public:
  virtual ~CProbeConfigurationScreens() = default;
  // A new list frame of the manager, owned by the caller.
  virtual CSystemComponentFrame* CreateManagerFrame(CProbeConfigurationManager& manager) = 0;
  // The manager's list frame in a modal dialog with a "Close" button.
  virtual void ShowManager(CProbeConfigurationManager& manager) = 0;
};

// Returns the previous one; null removes it.
CProbeConfigurationScreens* SetProbeConfigurationScreens(CProbeConfigurationScreens* screens);
CProbeConfigurationScreens* GetProbeConfigurationScreens();

// Every probe configuration of the program: the user's configurations (the element list, one file each in
// the configuration folder) and, apart from them, one built-in configuration per probe type. The built-ins are
// never saved; every user configuration is a clone of one of them. Every lookup by name or run-time id sees
// the built-ins first, so their names count as taken. GUI thread only.
class CProbeConfigurationManager : public CSystemComponent<CProbeConfiguration> {
 public:
  using ConfigurationPtr = std::shared_ptr<CProbeConfiguration>;
  using BuiltInList = std::list<ConfigurationPtr>;

  CProbeConfigurationManager() = default;
  ~CProbeConfigurationManager() override;

  // ---- The built-in list (in the order added)

  // False, changing nothing, when a configuration with the same run-time id is already there.
  bool AddConfiguration(ConfigurationPtr configuration);
  bool IsBuiltIn(const ConfigurationPtr& configuration) const;
  // Names compare byte for byte.
  ConfigurationPtr FindBuiltInByName(const std::string& name) const;
  ConfigurationPtr FindBuiltInById(int id) const;
  ConfigurationPtr FindByTypeId(int probeTypeId) const;
  // The extension with its dot; case counts.
  ConfigurationPtr FindByFileExtension(const std::string& extension) const;
  const BuiltInList& GetBuiltInConfigurations() const { return builtIns; }

  // ---- The collection's operations, built-ins first

  // Shows the manager's list frame in a modal dialog; always true.
  bool Configure() override;
  ConfigurationPtr FindByName(std::string name) override;
  ConfigurationPtr FindById(int id) override;
  // A built-in is shown read-only, a user configuration in its family's dialog; 0 when no configuration has
  // the name, else the dialog's result.
  int ConfigureByName(std::string name);
  bool ConfigureElement(std::string name) override { return ConfigureByName(name) != 0; }
  // The user configurations' names in list order, then the built-ins'; the list is appended to.
  void GetElementNames(std::list<std::string>& names) override;
  void GetElementNames(std::vector<std::string>& names);
  // One type per built-in: its description, with its probe type id as kind id.
  void GetTypes(CNewElementDialog& form) override;
  // The manager keeps a default configuration, and its frame marks it.
  bool MarksDefaultElement() override { return true; }
  CSystemComponentFrame* CreateManagerFrame() override;
  // A clone of the built-in of that probe type id; empty when none has it.
  ConfigurationPtr NewElement(int probeTypeId) override;
  // A clone of the built-in whose extension the file name has (exactly); empty for any other file. The
  // file is not read here.
  ConfigurationPtr NewElementFromFile(std::string path) override;
  // Every built-in's entries, in list order.
  virtual void AddFileFilters(MetFileIO::CFileFilter& filter);

  // Built-in configurations are neither removed (they are not in the element list) nor renamed: a built-in's
  // name is what the drop configurations and their files name it by, so renamed it would leave them naming no
  // probe, and it would get a file under its new name and come back from it as a user configuration.
  ConfigurationPtr RenameInteractive(std::string name) override;
  bool RenameElement(std::string oldName, std::string newName) override;
  ConfigurationPtr RenameToDefaultName(std::string name) override;

 private:
  static ConfigurationPtr CloneOf(const ConfigurationPtr& builtIn);

  BuiltInList builtIns;
};
