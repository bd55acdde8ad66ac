#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "framework/system_component.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_custom_fields.h"
#include "probes/probe_drop_naming.h"

class CVerudUvizezApplication;

// How the configuration of a new drop is found; stored as a 32-bit unsigned number. Any other stored value
// behaves as SelectEverything.
enum ProbeDropStartupMode : std::uint32_t {
  SelectEachTime = 0,    // "Select the probe drop configuration each time"
  SelectEverything = 1,  // "Select all parts of the probe drop configuration each time"
  SelectDefault = 2,     // "Select the default probe drop configuration"
};

namespace ProbeDropConfigurationTexts {
inline constexpr const char* SaveQuestion = "Would you like to save this probe drop configuration?";
inline constexpr const char* DefaultQuestion = "Would you like to make this probe drop configuration the default?";
}  // namespace ProbeDropConfigurationTexts

// The named probe drop configurations (one ".probedropconfig" file each) and the settings every drop shares:
// the startup mode, the custom information fields, the naming settings and the global configuration
// (display, drop information and location defaults). Its own records follow the collection's in
// "probedropconfig.cfg". The application owns the one manager.
class CProbeDropConfigurationManager : public CSystemComponent<CProbeDropConfiguration> {
 public:
  explicit CProbeDropConfigurationManager(CVerudUvizezApplication* application);
  ~CProbeDropConfigurationManager() override = default;

  // The fields every new drop's information receives, values reset to their defaults.
  CCustomFieldManager& GetCustomFields() { return customFields; }
  // The naming settings and sequence number of every drop.
  CProbeDropNaming& GetNaming() { return naming; }
  CProbeDropConfiguration& GetGlobalConfiguration() { return globalConfiguration; }
  const CProbeDropConfiguration& GetGlobalConfiguration() const { return globalConfiguration; }
  CVerudUvizezApplication* GetApplication() const { return application; }

  // The configuration of a new interactive drop by the startup mode; may ask the operator through the
  // display environment. Throws VerudUvizez::CProbeDropCancelled (by value) when a dialog is cancelled.
  // Null when the selection dialog named no configuration of the manager.
  ElementPtr SelectConfigurationForDrop();
  ElementPtr GetConfigurationForNewDrop() { return SelectConfigurationForDrop(); }
  // The configuration of that name, else a new one with the defaults that is not added.
  ElementPtr GetConfigurationOrDefault(const std::string& name);

  void SetStartupModeSelectEachTime() { startupMode = SelectEachTime; }
  void SetStartupModeSelectEverything() { startupMode = SelectEverything; }
  void SetStartupModeSelectDefault() { startupMode = SelectDefault; }
  bool IsStartupModeSelectEachTime() const { return startupMode == SelectEachTime; }
  bool IsStartupModeSelectEverything() const { return startupMode == SelectEverything; }
  bool IsStartupModeSelectDefault() const { return startupMode == SelectDefault; }
  std::uint32_t GetStartupMode() const { return startupMode; }

  // Shows the manager's list frame in its Close dialog through the display environment.
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  void GetTypes(CNewElementDialog& form) override;
  CSystemComponentFrame* CreateManagerFrame() override;
  ElementPtr NewElement(int kindId) override;
  ElementPtr NewElementFromFile(std::string path) override;

 private:
  ElementPtr NewConfiguration();
  // Startup mode 0: the selection dialog, or a new configuration (offered for saving) when there is none.
  ElementPtr SelectOrComposeConfiguration();

  CCustomFieldManager customFields;
  CProbeDropNaming naming;
  CVerudUvizezApplication* application;
  CProbeDropConfiguration globalConfiguration;
  std::uint32_t startupMode = SelectEachTime;
};
