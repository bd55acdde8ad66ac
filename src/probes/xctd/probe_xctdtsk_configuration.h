#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/invalid_value.h"
#include "probes/probe_configuration.h"

class CXCTDTSKEEPROMImage;
class CProbeDropFile;

// Catalogue constants of one XCTD model: what its configuration class answers through its own operations
// (and what a drop of it answers as its model), never stored in a configuration.
struct XCTDTSKModel {
  std::string_view typeName;  // also the long name
  std::string_view shortName;
  std::string_view extension;
  std::string_view prefix;
  std::string_view elementName;  // of the built-in configuration
  std::string_view partNumber;   // its digits are the probe type id
  int modelId;                   // the boolean drop attribute a drop of this model answers
  double terminalDepth;
  double fallRate[4];  // A, B, C, D
};

namespace XCTDTSKModels {
extern const XCTDTSKModel XCTD01, TestDevice, XCTD01Air, XCTD02, XCTD03;
}

// The settings of an XCTD probe. Three tiers of coefficients for depth (of the drop time), temperature and
// conductivity: the operator's custom ones (stored), the probe's own from its EEPROM or a stored drop (never
// stored) and the standard ones; each coefficient falls through on its own. A value holding the invalid
// value is unset. GUI thread only.
// The probe configuration operations bear the names of the probe configuration base, which specifies them:
// GetProbeName is the long name, GetShortProbeName the short name, GetProbeDescription the name with the
// part number, GetProbeFamilyName the probe kind name, GetAvailableDataText the measurements text,
// GetPartNumberText the part number, GetStandardCoefficientA to C the standard fall-rate coefficients,
// HandlesFileExtension and EditSettings the file-extension test and the edit.
class CXCTDTSKProbeConfiguration : public CProbeConfiguration {
 public:
  static constexpr double kDefaultMinimumConductivity = 15.0;

  CXCTDTSKProbeConfiguration();
  ~CXCTDTSKProbeConfiguration() override;

  void WriteTo(std::ostream& stream) override;
  // Present keys are taken as stored, without the setters' checks; absent ones leave their values alone.
  void ReadFrom(std::istream& stream) override;

  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override = 0;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override = 0;
  std::unique_ptr<CProbeConfiguration> Clone() override = 0;
  int GetProbeTypeId() override = 0;
  std::string GetProbeDescription() override = 0;
  std::string GetProbeFamilyName() override { return "XCTD"; }
  std::string GetAvailableDataText() override { return "Temperature, Conductivity"; }
  std::string GetProbeFileExtension() override = 0;
  std::string GetFileNamePrefix() override = 0;
  std::string GetPartNumberText() override = 0;
  // Terminal depth.
  double GetTerminalDepth() override;
  double GetStandardTerminalDepth() override { return 1000.0; }
  bool UsesStandardTerminalDepth() override { return IsInvalidValue(customTerminalDepth); }
  void UseStandardTerminalDepth() override { customTerminalDepth = InvalidValue; }
  // Any depth above -100 m (4294967295.0 disables termination; the invalid value sets the standard depth back).
  bool SetCustomTerminalDepth(double depth) override;

  // Fall rate: the probe depth coefficients over the model's standard ones. The generic setters of the
  // probe configuration set the probe tier.
  bool HasIGOSSFallRate() override { return false; }
  bool UsesStandardFallRate() override;
  bool UsesIGOSSFallRate() override { return false; }
  void UseStandardFallRate() override;
  void UseIGOSSFallRate() override {}
  bool SetCustomFallRateCoefficients(double a, double b, double c) override { return SetFallRateCoefficients(a, b, c); }
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override { return SetChecked(probeDepth[0], a); }
  bool SetCustomCoefficientB(double b) override { return SetChecked(probeDepth[1], b); }
  bool SetCustomCoefficientC(double c) override { return SetChecked(probeDepth[2], c); }
  // All three checked first; probe D becomes set too (its value, else the standard D).
  bool SetFallRateCoefficients(double a, double b, double c);
  double GetFallRateCoefficientA() override { return Pick(probeDepth[0], GetStandardCoefficientA()); }
  double GetFallRateCoefficientB() override { return Pick(probeDepth[1], GetStandardCoefficientB()); }
  double GetFallRateCoefficientC() override { return Pick(probeDepth[2], GetStandardCoefficientC()); }
  double GetStandardCoefficientA() override { return 0.0; }
  double GetStandardCoefficientB() override { return 3.425432; }
  double GetStandardCoefficientC() override { return -0.0004703; }
  // The configuration dialog on this very object (read-only: nothing is stored); true on OK.
  int ShowReadOnly() override;
  bool EditSettings() override;

  double GetStandardFallRateCoefficientA() { return GetStandardCoefficientA(); }
  double GetStandardFallRateCoefficientB() { return GetStandardCoefficientB(); }
  double GetStandardFallRateCoefficientC() { return GetStandardCoefficientC(); }
  virtual double GetStandardFallRateCoefficientD() { return 0.0; }
  // Every value unset (the air model also resets its signal levels).
  virtual void SetDefaults();
  // The calibration dialog on this very object; true on OK.
  virtual bool EditCalibration();
  // Takes each complete coefficient group of a probe's EEPROM image into the probe tier, in the order depth,
  // temperature, conductivity; an incomplete group keeps the tier it had.
  virtual void LoadProbeCoefficients(const CXCTDTSKEEPROMImage& image);

  std::string GetNameWithPartNumber() { return GetProbeDescription(); }
  std::string GetPartNumber() { return GetPartNumberText(); }
  // A copy of the same model class, as Clone.
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTDTSK() const;

  // Fixed values of the family's processing.
  double GetFrameRate() const { return 25.0; }
  unsigned GetMaximumDurationMinutes() const { return 15; }
  unsigned GetAveragingWindow() const { return 15; }
  unsigned GetAveragingLag() const { return GetAveragingWindow() / 2 + 1; }
  unsigned GetNoiseReductionWindow() const { return 51; }
  unsigned GetNoiseReductionLag() const { return GetNoiseReductionWindow() / 2 + 1; }
  static std::string GetRawFileExtension() { return ".raw_xctd"; }
  static constexpr double GetDefaultMinimumConductivity() { return kDefaultMinimumConductivity; }
  static constexpr bool IsValidMinimumConductivity(double value) { return value >= 0.0 && value <= 100.0; }

  double GetMinimumConductivity() const { return Pick(minimumConductivity, GetDefaultMinimumConductivity()); }
  // 0 to 100 mS/cm inclusive.
  bool SetMinimumConductivity(double value);
  double GetStoredMinimumConductivity() const { return minimumConductivity; }
  double GetStoredCustomTerminalDepth() const { return customTerminalDepth; }

  // Probe tier with the standard fallback (what "Revert" of the calibration shows); index 0-3 = A-D.
  double GetProbeDepthCoefficient(int i) const;
  double GetProbeTemperatureCoefficient(int i) const { return Pick(probeTemperature[i], kIdentity[i]); }
  double GetProbeConductivityCoefficient(int i) const { return Pick(probeConductivity[i], kIdentity[i]); }
  // Effective coefficients: custom, else probe, else standard.
  double GetDepthCoefficient(int i) const { return Pick(customDepth[i], GetProbeDepthCoefficient(i)); }
  double GetTemperatureCoefficient(int i) const {
    return Pick(customTemperature[i], GetProbeTemperatureCoefficient(i));
  }
  double GetConductivityCoefficient(int i) const {
    return Pick(customConductivity[i], GetProbeConductivityCoefficient(i));
  }
  double GetCustomDepthCoefficient(int i) const { return customDepth[i]; }
  double GetCustomTemperatureCoefficient(int i) const { return customTemperature[i]; }
  double GetCustomConductivityCoefficient(int i) const { return customConductivity[i]; }
  bool SetCustomDepthCoefficient(int i, double v) { return SetChecked(customDepth[i], v); }
  bool SetCustomTemperatureCoefficient(int i, double v) { return SetChecked(customTemperature[i], v); }
  bool SetCustomConductivityCoefficient(int i, double v) { return SetChecked(customConductivity[i], v); }
  bool SetProbeTemperatureCoefficient(int i, double v) { return SetChecked(probeTemperature[i], v); }
  bool SetProbeConductivityCoefficient(int i, double v) { return SetChecked(probeConductivity[i], v); }
  bool SetProbeDepthCoefficient(int i, double v) { return SetChecked(probeDepth[i], v); }

  // The lettered operations (A is the constant term, D the cubic one); the indexed ones above serve the
  // calibration form's rows of four boxes.
  static constexpr double GetStandardTemperatureCoefficientA() { return kIdentity[0]; }
  static constexpr double GetStandardTemperatureCoefficientB() { return kIdentity[1]; }
  static constexpr double GetStandardTemperatureCoefficientC() { return kIdentity[2]; }
  static constexpr double GetStandardTemperatureCoefficientD() { return kIdentity[3]; }
  static constexpr double GetStandardConductivityCoefficientA() { return kIdentity[0]; }
  static constexpr double GetStandardConductivityCoefficientB() { return kIdentity[1]; }
  static constexpr double GetStandardConductivityCoefficientC() { return kIdentity[2]; }
  static constexpr double GetStandardConductivityCoefficientD() { return kIdentity[3]; }
  double GetProbeDepthCoefficientD() const { return GetProbeDepthCoefficient(3); }
  double GetProbeTemperatureCoefficientA() const { return GetProbeTemperatureCoefficient(0); }
  double GetProbeTemperatureCoefficientB() const { return GetProbeTemperatureCoefficient(1); }
  double GetProbeTemperatureCoefficientC() const { return GetProbeTemperatureCoefficient(2); }
  double GetProbeTemperatureCoefficientD() const { return GetProbeTemperatureCoefficient(3); }
  double GetProbeConductivityCoefficientA() const { return GetProbeConductivityCoefficient(0); }
  double GetProbeConductivityCoefficientB() const { return GetProbeConductivityCoefficient(1); }
  double GetProbeConductivityCoefficientC() const { return GetProbeConductivityCoefficient(2); }
  double GetProbeConductivityCoefficientD() const { return GetProbeConductivityCoefficient(3); }
  double GetDepthCoefficientA() const { return GetDepthCoefficient(0); }
  double GetDepthCoefficientB() const { return GetDepthCoefficient(1); }
  double GetDepthCoefficientC() const { return GetDepthCoefficient(2); }
  double GetDepthCoefficientD() const { return GetDepthCoefficient(3); }
  double GetTemperatureCoefficientA() const { return GetTemperatureCoefficient(0); }
  double GetTemperatureCoefficientB() const { return GetTemperatureCoefficient(1); }
  double GetTemperatureCoefficientC() const { return GetTemperatureCoefficient(2); }
  double GetTemperatureCoefficientD() const { return GetTemperatureCoefficient(3); }
  double GetConductivityCoefficientA() const { return GetConductivityCoefficient(0); }
  double GetConductivityCoefficientB() const { return GetConductivityCoefficient(1); }
  double GetConductivityCoefficientC() const { return GetConductivityCoefficient(2); }
  double GetConductivityCoefficientD() const { return GetConductivityCoefficient(3); }
  bool SetCustomDepthCoefficientA(double v) { return SetCustomDepthCoefficient(0, v); }
  bool SetCustomDepthCoefficientB(double v) { return SetCustomDepthCoefficient(1, v); }
  bool SetCustomDepthCoefficientC(double v) { return SetCustomDepthCoefficient(2, v); }
  bool SetCustomDepthCoefficientD(double v) { return SetCustomDepthCoefficient(3, v); }
  bool SetCustomTemperatureCoefficientA(double v) { return SetCustomTemperatureCoefficient(0, v); }
  bool SetCustomTemperatureCoefficientB(double v) { return SetCustomTemperatureCoefficient(1, v); }
  bool SetCustomTemperatureCoefficientC(double v) { return SetCustomTemperatureCoefficient(2, v); }
  bool SetCustomTemperatureCoefficientD(double v) { return SetCustomTemperatureCoefficient(3, v); }
  bool SetCustomConductivityCoefficientA(double v) { return SetCustomConductivityCoefficient(0, v); }
  bool SetCustomConductivityCoefficientB(double v) { return SetCustomConductivityCoefficient(1, v); }
  bool SetCustomConductivityCoefficientC(double v) { return SetCustomConductivityCoefficient(2, v); }
  bool SetCustomConductivityCoefficientD(double v) { return SetCustomConductivityCoefficient(3, v); }

  void ClearProbeCoefficients();
  void ClearCustomCoefficients();

  // A stored drop's values, over the defaults: its terminal depth and depth coefficients A-D only when the
  // file holds all five (in metres), its calibration coefficients 1-8 as probe temperature and conductivity
  // A-D always, each as the file gives it.
  void LoadFromProbeDropFile(CProbeDropFile& reader);

  // The invalid value or strictly between -100 and 100.
  static bool IsValidCoefficient(double value);

  // The screens install the dialogs (the XCTD form, the air form, the calibration form); without them nothing
  // is edited and the answer is false.
  using Editor = bool (*)(CXCTDTSKProbeConfiguration& configuration, bool readOnly);
  static void SetEditor(Editor editor);
  static void SetAirEditor(Editor editor);
  static void SetCalibrationEditor(Editor editor);

 protected:
  // Every XCTD value of the other configuration (not the element's name, not a model's own values).
  void CopyXCTDValues(const CXCTDTSKProbeConfiguration& other);
  // A copy of this configuration after the operator accepted it in EditSettings, else none.
  std::unique_ptr<CXCTDTSKProbeConfiguration> EditedCopy();
  // The name with the part number: the long name, " (part number ", the part number and ")".
  std::string NameWithPartNumber() { return GetProbeName() + " (part number " + GetPartNumberText() + ")"; }
  // The part number's digits as one decimal integer.
  static int TypeIdOf(std::string_view partNumber);
  // The model's own file and its raw XCTD files (XCTD-01 and the test device).
  bool HandlesOwnOrRawFileExtension(const std::string& extension);
  void AddOwnAndRawFileFilters(MetFileIO::CFileFilter& filter);
  static Editor GetEditor(bool air);

  static constexpr double kIdentity[4] = {0.0, 1.0, 0.0, 0.0};
  static double Pick(double value, double fallback) { return IsInvalidValue(value) ? fallback : value; }
  static bool SetChecked(double& member, double value);

 private:
  double StandardDepthCoefficient(int i) const;

  double minimumConductivity;
  double customTerminalDepth;
  double probeDepth[4];
  double probeTemperature[4];
  double probeConductivity[4];
  double customDepth[4];
  double customTemperature[4];
  double customConductivity[4];
};

// XCTD-01: also opens raw XCTD files.
class CXCTDTSK01ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  bool Configure() override;
  std::string GetFileExtension() override;
  std::string GetTypeName() override;
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  int GetProbeTypeId() override;
  std::string GetProbeName() override;
  std::string GetShortProbeName() override;
  std::string GetProbeDescription() override;
  std::string GetProbeFileExtension() override;
  std::string GetFileNamePrefix() override;
  std::string GetPartNumberText() override;
  double GetStandardTerminalDepth() override;
  double GetStandardCoefficientA() override;
  double GetStandardCoefficientB() override;
  double GetStandardCoefficientC() override;
  bool HandlesFileExtension(const std::string& extension) override;
  void AddFileFilters(MetFileIO::CFileFilter& filter) override;
  double GetStandardFallRateCoefficientD() override;
};

// The XCTD-01 test device: its own identity over every other XCTD-01 answer.
class CXCTDTSKTestDeviceProbeConfiguration : public CXCTDTSK01ProbeConfiguration {
 public:
  std::string GetFileExtension() override;
  std::string GetTypeName() override;
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  int GetProbeTypeId() override;
  std::string GetProbeName() override;
  std::string GetShortProbeName() override;
  std::string GetProbeDescription() override;
  std::string GetProbeFileExtension() override;
  std::string GetFileNamePrefix() override;
  std::string GetPartNumberText() override;
};

// The air-launched model adds three signal levels in hundredths (1-100) that the unit's air task takes.
class CXCTDTSK01AirProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  CXCTDTSK01AirProbeConfiguration() { SetSignalLevelDefaults(); }
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override;
  std::string GetTypeName() override;
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  int GetProbeTypeId() override;
  std::string GetProbeName() override;
  std::string GetShortProbeName() override;
  std::string GetProbeDescription() override;
  std::string GetProbeFileExtension() override;
  std::string GetFileNamePrefix() override;
  std::string GetPartNumberText() override;
  double GetStandardTerminalDepth() override;
  double GetStandardCoefficientA() override;
  double GetStandardCoefficientB() override;
  double GetStandardCoefficientC() override;
  int ShowReadOnly() override;
  bool EditSettings() override;
  double GetStandardFallRateCoefficientD() override;
  void SetDefaults() override;

  std::uint32_t GetInitialSignalLevel() const { return initialSignalLevel; }
  std::uint32_t GetLaunchReductionFactor() const { return launchReductionFactor; }
  std::uint32_t GetLaunchTone() const { return launchTone; }
  void SetInitialSignalLevel(std::uint32_t v) { SetLevel(initialSignalLevel, v); }
  void SetLaunchReductionFactor(std::uint32_t v) { SetLevel(launchReductionFactor, v); }
  void SetLaunchTone(std::uint32_t v) { SetLevel(launchTone, v); }
  void SetSignalLevelDefaults();

 private:
  static void SetLevel(std::uint32_t& member, std::uint32_t v) {
    if (v >= 1 && v <= 100) member = v;
  }
  void CopySignalLevels(const CXCTDTSK01AirProbeConfiguration& other);

  std::uint32_t initialSignalLevel = 5;
  std::uint32_t launchReductionFactor = 100;
  std::uint32_t launchTone = 5;
};

// XCTD-02: a deeper standard terminal depth.
class CXCTDTSK02ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  bool Configure() override;
  std::string GetFileExtension() override;
  std::string GetTypeName() override;
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  int GetProbeTypeId() override;
  std::string GetProbeName() override;
  std::string GetShortProbeName() override;
  std::string GetProbeDescription() override;
  std::string GetProbeFileExtension() override;
  std::string GetFileNamePrefix() override;
  std::string GetPartNumberText() override;
  double GetStandardTerminalDepth() override;
  double GetStandardCoefficientA() override;
  double GetStandardCoefficientB() override;
  double GetStandardCoefficientC() override;
  double GetStandardFallRateCoefficientD() override;
};

// XCTD-03.
class CXCTDTSK03ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  bool Configure() override;
  std::string GetFileExtension() override;
  std::string GetTypeName() override;
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  int GetProbeTypeId() override;
  std::string GetProbeName() override;
  std::string GetShortProbeName() override;
  std::string GetProbeDescription() override;
  std::string GetProbeFileExtension() override;
  std::string GetFileNamePrefix() override;
  std::string GetPartNumberText() override;
  double GetStandardTerminalDepth() override;
  double GetStandardCoefficientA() override;
  double GetStandardCoefficientB() override;
  double GetStandardCoefficientC() override;
  double GetStandardFallRateCoefficientD() override;
};

// The five built-in XCTD configurations in their order, each named with its element name.
std::unique_ptr<CXCTDTSKProbeConfiguration> NewXCTDTSKPrototype(const XCTDTSKModel& model);
// The catalogue row of a configuration's model class.
const XCTDTSKModel& XCTDTSKModelOf(const CXCTDTSKProbeConfiguration& configuration);
