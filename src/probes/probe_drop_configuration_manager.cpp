/*
 * Chooses the configuration a probe drop starts with, and stores the saved configurations together
 * with the startup mode, custom fields, naming and global configuration. The startup mode decides
 * whether the operator picks from the list, the default element is taken, or a new configuration
 * is edited for this drop alone. Cancelling the selection or edit dialog on that path leaves by
 * the exception CProbeDropCancelled. Those dialogs come from the application's display
 * environment, the manager frame from the registered screens.
 */
#include "probes/probe_drop_configuration_manager.h"

#include <sstream>

#include "framework/veruduvizez_application.h"
#include "framework/veruduvizez_displayenvironment.h"
#include "framework/veruduvizez_errors.h"
#include "foundation/paths.h"

// Building the global configuration runs SetDefaults, which asks the application for the default
// probe configuration name, so a non-null application must be able to answer at this point.
CProbeDropConfigurationManager::CProbeDropConfigurationManager(CVerudUvizezApplication* application)
    : application(application), globalConfiguration(application) {}

CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::NewConfiguration() {
  return std::make_shared<CProbeDropConfiguration>(application);
}

CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::SelectOrComposeConfiguration() {
  CVerudUvizezDisplayEnvironment* environment = application->GetDisplayEnvironment();
  if (GetElementCount() > 0) {
    std::string name;
    if (!environment->SelectProbeDropConfiguration(this, name)) throw VerudUvizez::CProbeDropCancelled();
    // The lookup can come back null when no element has the name; SelectDefault treats that as a
    // cancel.
    return FindByName(name);
  }
  ElementPtr configuration = NewConfiguration();
  if (!environment->EditProbeDropConfiguration(configuration.get(), application))
    throw VerudUvizez::CProbeDropCancelled();
  if (environment->AskYesNo(std::string(ProbeDropConfigurationTexts::SaveQuestion))) {
    // Named only now, because the name is built from the probe configuration chosen in the dialog.
    // After a no, the configuration serves the caller without entering the list.
    configuration->SetNameFromProbeConfiguration();
    AddElement(configuration);
  }
  return configuration;
}

CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::SelectConfigurationForDrop() {
  switch (startupMode) {
    case SelectEachTime:
      return SelectOrComposeConfiguration();
    case SelectDefault: {
      if (ElementPtr configuration = GetDefaultElement()) return configuration;
      ElementPtr configuration = SelectOrComposeConfiguration();
      if (!configuration) throw VerudUvizez::CProbeDropCancelled();
      if (application->GetDisplayEnvironment()->AskYesNo(std::string(ProbeDropConfigurationTexts::DefaultQuestion)))
        SetDefaultElementName(configuration->GetName());
      return configuration;
    }
    // Reached by any value other than the two above, including an unknown one read from a file.
    // The result is not added to the list.
    default: {
      ElementPtr configuration = NewConfiguration();
      if (!application->GetDisplayEnvironment()->EditProbeDropConfiguration(configuration.get(), application))
        throw VerudUvizez::CProbeDropCancelled();
      return configuration;
    }
  }
}

// The fallback holds defaults and is not added to the list; the caller gets an object even for an
// unknown name.
CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::GetConfigurationOrDefault(
    const std::string& name) {
  if (ElementPtr configuration = FindByName(name)) return configuration;
  return NewConfiguration();
}

bool CProbeDropConfigurationManager::Configure() {
  return application->GetDisplayEnvironment()->ShowProbeDropConfigurationManager(this);
}

void CProbeDropConfigurationManager::WriteTo(std::ostream& stream) {
  CSystemComponent<CProbeDropConfiguration>::WriteTo(stream);
  MetFileIO::WriteElement<std::uint32_t>(stream, startupMode, "PDRPCFGSLM");
  MetFileIO::WriteElementInformation(stream, customFields, "PDRPCFGCFD");
  MetFileIO::WriteElementInformation(stream, naming, "PDRPCFGNAM");
  // The configuration's writer is not const (its element part records its window); it writes into a
  // stream of its own like the others.
  std::ostringstream global(std::ios::binary);
  globalConfiguration.WriteTo(global);
  // The whole configuration becomes the content of one record, which keeps its own tags apart from
  // the manager's.
  MetFileIO::WriteElement<std::string>(stream, global.str(), "PDRPCFGGLO");
}

void CProbeDropConfigurationManager::ReadFrom(std::istream& stream) {
  CSystemComponent<CProbeDropConfiguration>::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>("PDRPCFGSLM", &startupMode);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CCustomFieldManager>>("PDRPCFGCFD", &customFields));
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CProbeDropNaming>>("PDRPCFGNAM", &naming));
  reader.AddElement(
      std::make_unique<MetFileIO::CFileElementInformation<CProbeDropConfiguration>>("PDRPCFGGLO", &globalConfiguration));
  reader.Read(stream);
}

void CProbeDropConfigurationManager::GetTypes(CNewElementDialog& form) {
  form.AddType(CProbeDropConfiguration::TypeName(), CProbeDropConfiguration::ElementTypeId());
}

CSystemComponentFrame* CProbeDropConfigurationManager::CreateManagerFrame() {
  CProbeDropConfigurationScreens* screens = GetProbeDropConfigurationScreens();
  // Null when no screens are registered.
  return screens ? screens->CreateManagerFrame(*this) : nullptr;
}

CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::NewElement(int kindId) {
  if (kindId != CProbeDropConfiguration::ElementTypeId()) return nullptr;
  return NewConfiguration();
}

CProbeDropConfigurationManager::ElementPtr CProbeDropConfigurationManager::NewElementFromFile(std::string path) {
  // Only the extension is examined, dot included; the contents are not read here, so the new
  // element still holds defaults.
  if (::GetFileExtension(path) != CProbeDropConfiguration::FileExtension()) return nullptr;
  return NewConfiguration();
}
