/*
 * Holds, edits and stores the settings of one probe drop, and keeps the pointer through which the
 * edit dialog is reached. Copying goes through Assign, which leaves the settings shared with the
 * global configuration to CopyCommonSettings; ApplyGlobalSettings uses that second step alone.
 * Editing works on a copy that is assigned back only when the dialog accepts it. WriteTo and
 * ReadFrom pair each stored field with a tag, and the two lists must stay in step.
 */
#include "probes/probe_drop_configuration.h"

#include <atomic>

#include "framework/veruduvizez_application.h"
#include "probes/probe_drop_configuration_manager.h"

namespace {
// Not owned: whoever registers the screens keeps them alive while they are registered. The atomic
// covers the pointer only, not the object behind it.
std::atomic<CProbeDropConfigurationScreens*> g_dropConfigurationScreens{nullptr};
}

void SetProbeDropConfigurationScreens(CProbeDropConfigurationScreens* screens) {
  g_dropConfigurationScreens.store(screens);
}
CProbeDropConfigurationScreens* GetProbeDropConfigurationScreens() {
  return g_dropConfigurationScreens.load();
}

// SetDefaults reads the application, which the initializer has already stored.
CProbeDropConfiguration::CProbeDropConfiguration(CVerudUvizezApplication* application) : application(application) {
  SetDefaults();
}

CProbeDropConfiguration::CProbeDropConfiguration(CVerudUvizezApplication* application,
                                                 const CProbeDropConfiguration& source)
    : application(application) {
  Assign(source);
}

CProbeDropConfiguration& CProbeDropConfiguration::Assign(const CProbeDropConfiguration& source) {
  if (&source == this) return *this;
  SetName(source.GetName());
  probeConfigurationName = source.probeConfigurationName;
  deviceName = source.deviceName;
  interactive = source.interactive;
  CopyCommonSettings(source);
  return *this;
}

// A new setting belongs here if the global configuration should impose it on a drop, otherwise
// directly in Assign. Operator name and serial number count as common; the probe configuration and
// the device do not.
void CProbeDropConfiguration::CopyCommonSettings(const CProbeDropConfiguration& source) {
  memoLines = source.memoLines;
  operatorName = source.operatorName;
  probeSerialNumber = source.probeSerialNumber;
  launchLocationEntry = source.launchLocationEntry;
  deploymentLocationEntry = source.deploymentLocationEntry;
  defaultLocationEntry = source.defaultLocationEntry;
  showGraphicalDisplay = source.showGraphicalDisplay;
  showTabularDisplay = source.showTabularDisplay;
  showInformation = source.showInformation;
  dataFormat = source.dataFormat;
  displayUnits = source.displayUnits;
  defaultLatitude = source.defaultLatitude;
  defaultLongitude = source.defaultLongitude;
  defaultOceanDepth = source.defaultOceanDepth;
}

std::shared_ptr<CProbeDropConfiguration> CProbeDropConfiguration::CreateCopy() const {
  return std::make_shared<CProbeDropConfiguration>(application, *this);
}

void CProbeDropConfiguration::SetDefaults() {
  probeConfigurationName.clear();
  // Filled by reference after the clear, so the name stays empty when there is no application to
  // ask.
  if (application) application->GetDefaultProbeConfigurationName(probeConfigurationName);
  deviceName.clear();
  memoLines.clear();
  launchLocationEntry = 0;
  deploymentLocationEntry = 0;
  defaultLocationEntry = 0;
  showGraphicalDisplay = 1;
  showTabularDisplay = 1;
  showInformation = 1;
  displayUnits = 0;
  dataFormat = 0;
  defaultLatitude = 0.0;
  defaultLongitude = 0.0;
  defaultOceanDepth = 0.0;
}

void CProbeDropConfiguration::SetNameFromProbeConfiguration() {
  std::string name = TypeName();
  // With the probe configuration name "Deep" this gives "Probe Drop Configuration - Deep"; with
  // none, the type name stands alone.
  if (!probeConfigurationName.empty()) name += " - " + probeConfigurationName;
  SetName(name);
}

void CProbeDropConfiguration::ApplyGlobalSettings() {
  if (!application) return;
  CProbeDropConfigurationManager* manager = application->GetProbeDropConfigurationManager();
  if (!manager) return;
  const CProbeDropConfiguration& global = manager->GetGlobalConfiguration();
  // The global configuration is of this same class, so the call can be made on it; there is then
  // nothing to copy.
  if (&global != this) CopyCommonSettings(global);
}

bool CProbeDropConfiguration::EditWithDialog(CProbeDropConfiguration* configuration,
                                             CVerudUvizezApplication* application) {
  CProbeDropConfigurationScreens* screens = GetProbeDropConfigurationScreens();
  if (!configuration || !screens) return false;
  // The copy uses the application passed in, while Assign below leaves the configuration's own
  // application in place. After a cancel the configuration is untouched.
  CProbeDropConfiguration workingCopy(application, *configuration);
  if (!screens->EditInDialog(workingCopy, application)) return false;
  configuration->Assign(workingCopy);
  return true;
}

void CProbeDropConfiguration::SetDefaultLatitude(double value) {
  // Both limits are accepted: 90 is stored, while 90.5 leaves the previous value in place.
  if (value >= -90.0 && value <= 90.0) defaultLatitude = value;
}

void CProbeDropConfiguration::SetDefaultLongitude(double value) {
  if (value >= -180.0 && value <= 180.0) defaultLongitude = value;
}

bool CProbeDropConfiguration::Configure() { return EditWithDialog(this, application); }

// The base part goes first, as ReadFrom takes it first. The type named in each call must match the
// one ReadFrom registers for the same tag.
void CProbeDropConfiguration::WriteTo(std::ostream& stream) {
  using MetFileIO::WriteElement;
  CSystemElement::WriteTo(stream);
  WriteElement<std::string>(stream, probeConfigurationName, "PDRPCFGPRB");
  WriteElement<std::string>(stream, deviceName, "PDRPCFGDAQ");
  WriteElement<std::string>(stream, operatorName, "PDRPCFGDON");
  WriteElement<std::string>(stream, probeSerialNumber, "PDRPCFGDSN");
  WriteElement<unsigned char>(stream, showGraphicalDisplay, "PDRPCFGGRA");
  WriteElement<unsigned char>(stream, showTabularDisplay, "PDRPCFGTAB");
  WriteElement<unsigned char>(stream, showInformation, "PDRPCFGINF");
  WriteElement<unsigned char>(stream, launchLocationEntry, "PDRPCFGLOC");
  WriteElement<unsigned char>(stream, deploymentLocationEntry, "PDRPDEPLOY");
  WriteElement<unsigned char>(stream, defaultLocationEntry, "PDRPCFGDLC");
  WriteElement<double>(stream, defaultLatitude, "PDRPCFGDLT");
  WriteElement<double>(stream, defaultLongitude, "PDRPCFGDLG");
  WriteElement<double>(stream, defaultOceanDepth, "PDRPCFGDOD");
  WriteElement<unsigned char>(stream, displayUnits, "PDRPCFGDUN");
  WriteElement<unsigned char>(stream, dataFormat, "PDRPCFGDFT");
  MetFileIO::WriteElementList(stream, memoLines, "PDRPCFGMEM");
}

// Each AddElement ties a tag to the address of a field; the fields are filled by the Read at the
// end, so every registration has to come before it. The reader is local, so it does not hold those
// addresses after the call.
void CProbeDropConfiguration::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("PDRPCFGPRB", &probeConfigurationName);
  reader.AddElement<std::string>("PDRPCFGDAQ", &deviceName);
  reader.AddElement<std::string>("PDRPCFGDON", &operatorName);
  reader.AddElement<std::string>("PDRPCFGDSN", &probeSerialNumber);
  reader.AddElement<unsigned char>("PDRPCFGGRA", &showGraphicalDisplay);
  reader.AddElement<unsigned char>("PDRPCFGTAB", &showTabularDisplay);
  reader.AddElement<unsigned char>("PDRPCFGINF", &showInformation);
  reader.AddElement<unsigned char>("PDRPCFGLOC", &launchLocationEntry);
  reader.AddElement<unsigned char>("PDRPDEPLOY", &deploymentLocationEntry);
  reader.AddElement<unsigned char>("PDRPCFGDLC", &defaultLocationEntry);
  // As stored: the range checks belong to the setters, and a file keeps what it was given.
  reader.AddElement<double>("PDRPCFGDLT", &defaultLatitude);
  reader.AddElement<double>("PDRPCFGDLG", &defaultLongitude);
  reader.AddElement<double>("PDRPCFGDOD", &defaultOceanDepth);
  reader.AddElement<unsigned char>("PDRPCFGDUN", &displayUnits);
  reader.AddElement<unsigned char>("PDRPCFGDFT", &dataFormat);
  reader.AddElement(std::make_unique<CMemoFileReader>(&memoLines));
  reader.Read(stream);
}

void CMemoFileReader::Read(std::istream& stream, std::uint32_t length) {
  // Only the bytes the stream really holds: a length field from a damaged file must not size the buffer.
  MetFileIO::ReadBytes(stream, length, buffer);
  // Copied, so the buffer is free for the next record. One record gives one line, which keeps the
  // memo in file order.
  lines->push_back(buffer);
}
