#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/met_file_io.h"
#include "framework/system_element.h"
// The screens of the drop configurations (edit dialog, manager frame) are reached through
// CProbeDropConfigurationScreens, which pelagon_ui registers at start-up.
#include "probes/probe_drop_configuration_screens.h"

class CVerudUvizezApplication;

// One saved set of choices with which a probe drop starts: the probe configuration and acquisition unit to
// drop with, the defaults of the drop information, how the position is entered and what the drop window
// shows first. Stored as one ".probedropconfig" file. The manager's global configuration is one of these
// too; a drop copies the chosen configuration and then takes the common settings from the global one.
class CProbeDropConfiguration : public CSystemElement {
 public:
  // Defaults (SetDefaults), interactive.
  explicit CProbeDropConfiguration(CVerudUvizezApplication* application);
  // A copy of source (Assign) bound to application; SetDefaults is not run.
  CProbeDropConfiguration(CVerudUvizezApplication* application, const CProbeDropConfiguration& source);
  ~CProbeDropConfiguration() override = default;

  // Copies the element name and every setting, the interactive flag included; keeps this application. The
  // edit dialog's CopyFrom of its working copy back into the configuration is this.
  CProbeDropConfiguration& Assign(const CProbeDropConfiguration& source);
  // A new configuration outside every manager, bound to the same application.
  std::shared_ptr<CProbeDropConfiguration> CreateCopy() const;

  // The probe configuration manager's default probe configuration, no unit, no memo, no location entry,
  // every display shown, "Metric", "Original", position 0. Operator name, serial number, element name and
  // the interactive flag stay.
  void SetDefaults();
  // "Probe Drop Configuration", then " - " and the probe configuration name when there is one.
  void SetNameFromProbeConfiguration();
  // Takes the drop information defaults, memo, location entry and display choices from the drop
  // configuration manager's global configuration; the names and the interactive flag stay.
  void ApplyGlobalSettings();

  // Edits a working copy in the dialog "Probe Drop Configuration"; on OK the copy is assigned back and true
  // returned. Without registered screens nothing is shown and the answer is false.
  static bool EditWithDialog(CProbeDropConfiguration* configuration, CVerudUvizezApplication* application);

  CVerudUvizezApplication* GetApplication() const { return application; }

  // Texts.
  void SetProbeConfigurationName(std::string name) { probeConfigurationName = std::move(name); }
  std::string GetProbeConfigurationName() const { return probeConfigurationName; }
  void SetDeviceName(std::string name) { deviceName = std::move(name); }
  std::string GetDeviceName() const { return deviceName; }
  void SetOperatorName(std::string name) { operatorName = std::move(name); }
  std::string GetOperatorName() const { return operatorName; }
  void SetProbeSerialNumber(std::string number) { probeSerialNumber = std::move(number); }
  std::string GetProbeSerialNumber() const { return probeSerialNumber; }

  // Flags and choices: setters store 0 or 1; only a stored 1 reads as set.
  void SetLaunchLocationEntry(bool on) { launchLocationEntry = Flag(on); }
  bool UsesLaunchLocationEntry() const { return launchLocationEntry == 1; }
  void SetDeploymentLocationEntry(bool on) { deploymentLocationEntry = Flag(on); }
  bool UsesDeploymentLocationEntry() const { return deploymentLocationEntry == 1; }
  void SetDefaultLocationEntry(bool on) { defaultLocationEntry = Flag(on); }
  bool UsesDefaultLocationEntry() const { return defaultLocationEntry == 1; }
  void SetShowGraphicalDisplay(bool on) { showGraphicalDisplay = Flag(on); }
  bool ShowsGraphicalDisplay() const { return showGraphicalDisplay == 1; }
  void SetShowTabularDisplay(bool on) { showTabularDisplay = Flag(on); }
  bool ShowsTabularDisplay() const { return showTabularDisplay == 1; }
  void SetShowInformation(bool on) { showInformation = Flag(on); }
  bool ShowsInformation() const { return showInformation == 1; }
  // Data format: 0 "Original", 1 "Averaged".
  void UseFirstDataFormat() { dataFormat = 0; }
  void UseSecondDataFormat() { dataFormat = 1; }
  bool UsesSecondDataFormat() const { return dataFormat == 1; }
  // Display units: 0 "Metric", 1 "English".
  void UseFirstDisplayUnits() { displayUnits = 0; }
  void UseSecondDisplayUnits() { displayUnits = 1; }
  bool UsesSecondDisplayUnits() const { return displayUnits == 1; }
  // Whether the drop may put questions to the operator; not stored.
  void SetInteractive(bool on) { interactive = Flag(on); }
  bool IsInteractive() const { return interactive != 0; }

  // The position entered for each drop. Latitude and longitude outside -90..90 and -180..180 (or not a
  // number) are ignored; the depth is stored as given.
  void SetDefaultLatitude(double value);
  double GetDefaultLatitude() const { return defaultLatitude; }
  void SetDefaultLongitude(double value);
  double GetDefaultLongitude() const { return defaultLongitude; }
  void SetDefaultOceanDepth(double value) { defaultOceanDepth = value; }
  double GetDefaultOceanDepth() const { return defaultOceanDepth; }

  // Memo lines, in order; GetMemoLine expects an index below GetMemoLineCount.
  void ClearMemo() { memoLines.clear(); }
  void AddMemoLine(std::string line) { memoLines.push_back(std::move(line)); }
  unsigned GetMemoLineCount() const { return static_cast<unsigned>(memoLines.size()); }
  std::string GetMemoLine(unsigned index) const { return memoLines.at(index); }
  const std::vector<std::string>& GetMemoLines() const { return memoLines; }

  static int ElementTypeId() { return 10000; }
  static std::string TypeName() { return "Probe Drop Configuration"; }
  static std::string FileExtension() { return ".probedropconfig"; }

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return FileExtension(); }
  std::string GetTypeName() override { return TypeName(); }

 private:
  static unsigned char Flag(bool on) { return on ? 1 : 0; }
  // The settings that the global configuration gives every drop: drop information defaults, memo,
  // location entry and display choices.
  void CopyCommonSettings(const CProbeDropConfiguration& source);

  std::string probeConfigurationName;
  std::string deviceName;
  std::string operatorName;
  std::string probeSerialNumber;
  std::vector<std::string> memoLines;
  unsigned char launchLocationEntry = 0;
  unsigned char deploymentLocationEntry = 0;
  unsigned char defaultLocationEntry = 0;
  unsigned char showGraphicalDisplay = 1;
  unsigned char showTabularDisplay = 1;
  unsigned char showInformation = 1;
  unsigned char dataFormat = 0;
  unsigned char displayUnits = 0;
  unsigned char interactive = 1;
  double defaultLatitude = 0.0;
  double defaultLongitude = 0.0;
  double defaultOceanDepth = 0.0;
  CVerudUvizezApplication* application;
};

// Reads each memo line record ("PDRPCFGMEM") of a configuration as one more line.
class CMemoFileReader : public MetFileIO::CFileElement {
 public:
  explicit CMemoFileReader(std::vector<std::string>* lines) : CFileElement("PDRPCFGMEM"), lines(lines) {}
  void Read(std::istream& stream, std::uint32_t length) override;

 private:
  std::string buffer;
  std::vector<std::string>* lines;
};
