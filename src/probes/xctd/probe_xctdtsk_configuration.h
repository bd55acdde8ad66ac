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

// Catalogue constants of one XCTD model.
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
  bool takesRawFiles;  // also opens ".raw_xctd" files
};

namespace XCTDTSKModels {
extern const XCTDTSKModel XCTD01, TestDevice, XCTD01Air, XCTD02, XCTD03;
}

// The settings of an XCTD probe. Three tiers of coefficients for depth (of the drop time), temperature and
// conductivity: the operator's custom ones (stored), the probe's own from its EEPROM or a stored drop (never
// stored) and the standard ones; each coefficient falls through on its own. A value holding the invalid
// value is unset. GUI thread only.
class CXCTDTSKProbeConfiguration : public CProbeConfiguration {
 public:
  static constexpr double kDefaultMinimumConductivity = 15.0;

  CXCTDTSKProbeConfiguration();
  ~CXCTDTSKProbeConfiguration() override;

  // Every value (the 26 XCTD values and the model's own); the element name is not copied.
  virtual void CopySettings(const CXCTDTSKProbeConfiguration& other);
  virtual const XCTDTSKModel& GetModel() const = 0;
  // A new object of the same class with this one's name and values.
  virtual std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const = 0;

  void WriteTo(std::ostream& stream) override;
  // Present keys are taken as stored, without the setters' checks; absent ones leave their values alone.
  void ReadFrom(std::istream& stream) override;

  // Identity, from the model.
  std::string GetTypeName() override { return std::string(GetModel().typeName); }
  std::string GetProbeName() override { return GetTypeName(); }
  std::string GetShortProbeName() override { return std::string(GetModel().shortName); }
  std::string GetProbeDescription() override { return GetNameWithPartNumber(); }
  std::string GetNameWithPartNumber() { return GetTypeName() + " (part number " + GetPartNumber() + ")"; }
  std::string GetPartNumber() const { return std::string(GetModel().partNumber); }
  std::string GetPartNumberText() override { return GetPartNumber(); }
  std::string GetProbeFamilyName() override { return "XCTD"; }
  std::string GetAvailableDataText() override { return "Temperature, Conductivity"; }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return std::string(GetModel().extension); }
  std::string GetFileNamePrefix() override { return std::string(GetModel().prefix); }
  int GetProbeTypeId() override;
  bool HandlesFileExtension(const std::string& extension) override;
  void AddFileFilters(MetFileIO::CFileFilter& filter) override;
  std::unique_ptr<CProbeConfiguration> Clone() override { return CloneXCTD(); }
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;

  // Terminal depth.
  double GetTerminalDepth() override;
  double GetStandardTerminalDepth() override { return GetModel().terminalDepth; }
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
  double GetFallRateCoefficientA() override { return Pick(probeDepth[0], GetModel().fallRate[0]); }
  double GetFallRateCoefficientB() override { return Pick(probeDepth[1], GetModel().fallRate[1]); }
  double GetFallRateCoefficientC() override { return Pick(probeDepth[2], GetModel().fallRate[2]); }
  double GetStandardCoefficientA() override { return GetModel().fallRate[0]; }
  double GetStandardCoefficientB() override { return GetModel().fallRate[1]; }
  double GetStandardCoefficientC() override { return GetModel().fallRate[2]; }
  double GetStandardFallRateCoefficientA() const { return GetModel().fallRate[0]; }
  double GetStandardFallRateCoefficientB() const { return GetModel().fallRate[1]; }
  double GetStandardFallRateCoefficientC() const { return GetModel().fallRate[2]; }
  double GetStandardFallRateCoefficientD() const { return GetModel().fallRate[3]; }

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
  // Every value unset (the air model also resets its signal levels).
  virtual void SetDefaults();

  // Takes each complete coefficient group of a probe's EEPROM image into the probe tier, in the order depth,
  // temperature, conductivity; an incomplete group keeps the tier it had. True when every group was complete.
  bool LoadProbeCoefficients(const CXCTDTSKEEPROMImage& image);

  // A stored drop's values, over the defaults: its terminal depth and depth coefficients A-D only when the
  // file holds all five (in metres), its calibration coefficients 1-8 as probe temperature and conductivity
  // A-D always, each as the file gives it.
  void LoadFromProbeDropFile(CProbeDropFile& reader);

  // The invalid value or strictly between -100 and 100.
  static bool IsValidCoefficient(double value);

  // The configuration dialog on a working copy, committed (name and values) only when accepted.
  bool Configure() override;
  bool EditSettings() override { return Configure(); }
  int ShowReadOnly() override;
  // The calibration dialog on this very object; true on OK.
  bool EditCalibration();

  // The screens install the dialogs; without them nothing is edited and the answer is false.
  using Editor = bool (*)(CXCTDTSKProbeConfiguration& configuration, bool readOnly);
  static void SetEditor(Editor editor);
  static void SetCalibrationEditor(Editor editor);

 protected:
  static constexpr double kIdentity[4] = {0.0, 1.0, 0.0, 0.0};
  static double Pick(double value, double fallback) { return IsInvalidValue(value) ? fallback : value; }
  static bool SetChecked(double& member, double value);

 private:
  double minimumConductivity;
  double customTerminalDepth;
  double probeDepth[4];
  double probeTemperature[4];
  double probeConductivity[4];
  double customDepth[4];
  double customTemperature[4];
  double customConductivity[4];
};

class CXCTDTSK01ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  const XCTDTSKModel& GetModel() const override { return XCTDTSKModels::XCTD01; }
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const override;
};

class CXCTDTSKTestDeviceProbeConfiguration : public CXCTDTSK01ProbeConfiguration {
 public:
  const XCTDTSKModel& GetModel() const override { return XCTDTSKModels::TestDevice; }
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const override;
};

class CXCTDTSK02ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  const XCTDTSKModel& GetModel() const override { return XCTDTSKModels::XCTD02; }
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const override;
};

class CXCTDTSK03ProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  const XCTDTSKModel& GetModel() const override { return XCTDTSKModels::XCTD03; }
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const override;
};

// The air-launched model adds three signal levels in hundredths (1-100) that the unit's air task takes.
class CXCTDTSK01AirProbeConfiguration : public CXCTDTSKProbeConfiguration {
 public:
  CXCTDTSK01AirProbeConfiguration() { SetSignalLevelDefaults(); }
  const XCTDTSKModel& GetModel() const override { return XCTDTSKModels::XCTD01Air; }
  std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTD() const override;
  void CopySettings(const CXCTDTSKProbeConfiguration& other) override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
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
  std::uint32_t initialSignalLevel = 5;
  std::uint32_t launchReductionFactor = 100;
  std::uint32_t launchTone = 5;
};

// The five built-in XCTD configurations in their order, each named with its element name.
std::unique_ptr<CXCTDTSKProbeConfiguration> NewXCTDTSKPrototype(const XCTDTSKModel& model);
