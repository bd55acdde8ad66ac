#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/invalid_value.h"
#include "probes/probe_configuration.h"

// The constants of one XBT probe model: names, texts, ids, standard terminal depth and the two fall-rate
// coefficient sets (depth = A + B*t + C*t*t in metres after t seconds).
struct XBTModel {
  std::string_view typeName;     // long name, also the type name
  std::string_view shortName;
  std::string_view designation;  // as the part-number text writes it
  std::string_view extension;
  std::string_view prefix;
  std::string_view prototypeName;
  std::string_view partNumber;  // six digits; its value is the probe type id
  int modelId;                  // the boolean drop attribute a drop of this model answers
  double terminalDepth;
  double standard[3];
  double igoss[3];
};

namespace XBTModels {
extern const XBTModel T4, T5, T5_20, T6, T7, T10, T11, GreyKelp, EnhancedGreyKelp, LowTide;
}

// The settings of an XBT probe: custom terminal depth and fall-rate coefficients over the model's standard
// ones, salinity, stored noise threshold, averaging window and the thermistor calibration of the probe. A
// double that is not set holds the invalid value. GUI thread only.
class CXBTProbeConfiguration : public CProbeConfiguration {
 public:
  static constexpr double kNoiseThreshold = 0.2;
  static constexpr std::uint32_t kLaunchRecordCount = 30;
  // Samples per second of every XBT unit; a record's times follow from its indices at this rate.
  static constexpr double kSampleRate = 10.0;

  CXBTProbeConfiguration();
  ~CXBTProbeConfiguration() override;

  // Every stored value of the other configuration; the element name is not copied.
  void CopySettings(const CXBTProbeConfiguration& other);

  void WriteTo(std::ostream& stream) override;
  // Stored values reach the members through the setters; a refused or missing value leaves its member as it
  // was. Taken as stored, a damaged file's averaging window of 4294967295 would have each of the processing's
  // filters allocate that many slots, which ends the program.
  void ReadFrom(std::istream& stream) override;

  std::string GetProbeFamilyName() override { return "XBT"; }
  std::string GetAvailableDataText() override { return "Temperature"; }

  double GetTerminalDepth() override;
  bool UsesStandardTerminalDepth() override { return IsInvalidValue(customDepth); }
  void UseStandardTerminalDepth() override { customDepth = InvalidValue; }
  bool SetCustomTerminalDepth(double depth) override;

  bool HasIGOSSFallRate() override { return HasDistinctIGOSSCoefficients(); }
  bool UsesStandardFallRate() override { return UsesStandardCoefficients(); }
  bool UsesIGOSSFallRate() override { return UsesIGOSSCoefficients(); }
  void UseStandardFallRate() override { ClearCustomCoefficients(); }
  void UseIGOSSFallRate() override { UseIGOSSCoefficients(); }
  bool HasDistinctIGOSSCoefficients();
  bool UsesStandardCoefficients();
  bool UsesIGOSSCoefficients();
  void UseIGOSSCoefficients();
  void ClearCustomCoefficients();
  bool SetCustomFallRateCoefficients(double a, double b, double c) override {
    return SetCustomCoefficientsInTurn(a, b, c);
  }
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override { return SetCoefficient(custom[0], a); }
  bool SetCustomCoefficientB(double b) override { return SetCoefficient(custom[1], b); }
  bool SetCustomCoefficientC(double c) override { return SetCoefficient(custom[2], c); }
  double GetFallRateCoefficientA() override { return Effective(0); }
  double GetFallRateCoefficientB() override { return Effective(1); }
  double GetFallRateCoefficientC() override { return Effective(2); }
  virtual double GetIGOSSCoefficientA() = 0;
  virtual double GetIGOSSCoefficientB() = 0;
  virtual double GetIGOSSCoefficientC() = 0;
  // The configuration dialog for the configuration of an open drop; false where no dialog is installed.
  virtual bool EditForProbeDrop() { return false; }
  // The model's standard coefficients, under the name the fall-rate getters of a probe configuration share.
  double GetDefaultFallRateCoefficientA() { return GetStandardCoefficientA(); }
  double GetDefaultFallRateCoefficientB() { return GetStandardCoefficientB(); }
  double GetDefaultFallRateCoefficientC() { return GetStandardCoefficientC(); }

  double GetSalinity() const { return salinity; }
  bool SetSalinity(double value);
  double GetStoredNoiseThreshold() const { return storedNoiseThreshold; }
  bool SetNoiseThreshold(double value);
  // The distance from the running median below which a temperature counts as no noise.
  double GetNoiseThreshold() const { return kNoiseThreshold; }
  static constexpr double GetSampleRate() { return kSampleRate; }
  std::uint32_t GetAveragingWindow() const { return averagingWindow; }
  bool SetAveragingWindow(std::uint32_t window);
  std::uint32_t GetAveragingLag() const { return averagingWindow / 2 + 1; }

  // The resistance limits and thermistor coefficients in use: an override where one is set, else the
  // class's default, which a derived configuration (another thermistor) may replace.
  double GetMinimumResistance() const { return Override(limitOverride[0], GetDefaultMinimumResistance()); }
  double GetMaximumResistance() const { return Override(limitOverride[1], GetDefaultMaximumResistance()); }
  double GetThermistorCoefficientA() const { return Override(thermistorOverride[0], GetDefaultThermistorCoefficientA()); }
  double GetThermistorCoefficientB() const { return Override(thermistorOverride[1], GetDefaultThermistorCoefficientB()); }
  double GetThermistorCoefficientC() const { return Override(thermistorOverride[2], GetDefaultThermistorCoefficientC()); }
  double GetThermistorCoefficientD() const { return Override(thermistorOverride[3], GetDefaultThermistorCoefficientD()); }
  virtual double GetDefaultMinimumResistance() const { return 3000.0; }
  virtual double GetDefaultMaximumResistance() const { return 18600.0; }
  virtual double GetDefaultMinimumTemperature() const { return -3.0; }
  virtual double GetDefaultMaximumTemperature() const { return 40.0; }
  virtual double GetDefaultThermistorCoefficientA() const { return kThermistorA; }
  virtual double GetDefaultThermistorCoefficientB() const { return kThermistorB; }
  virtual double GetDefaultThermistorCoefficientC() const { return kThermistorC; }
  virtual double GetDefaultThermistorCoefficientD() const { return kThermistorD; }
  static constexpr double kThermistorA = 0.001290123;
  static constexpr double kThermistorB = 0.00023322529;
  static constexpr double kThermistorC = 4.5791293e-07;
  static constexpr double kThermistorD = 7.1625593e-08;
  std::uint32_t GetLaunchRecordCount() const { return kLaunchRecordCount; }
  std::uint32_t GetLaunchOffset() const { return 0; }

  // Calibration points A, B, C of the probe's thermistor: temperatures in °C, resistances in ohms.
  double GetTemperatureCalibrationA() const { return temperatureCal[0]; }
  double GetTemperatureCalibrationB() const { return temperatureCal[1]; }
  double GetTemperatureCalibrationC() const { return temperatureCal[2]; }
  double GetResistanceCalibrationA() const { return resistanceCal[0]; }
  double GetResistanceCalibrationB() const { return resistanceCal[1]; }
  double GetResistanceCalibrationC() const { return resistanceCal[2]; }
  bool SetTemperatureCalibrationA(double v) { return temperatureCal[0] = v, true; }
  bool SetTemperatureCalibrationB(double v) { return temperatureCal[1] = v, true; }
  bool SetTemperatureCalibrationC(double v) { return temperatureCal[2] = v, true; }
  bool SetResistanceCalibrationA(double v) { return resistanceCal[0] = v, true; }
  bool SetResistanceCalibrationB(double v) { return resistanceCal[1] = v, true; }
  bool SetResistanceCalibrationC(double v) { return resistanceCal[2] = v, true; }

  void SetDefaults();
  void ResetToDefaults();

 private:
  // Reads the settings below directly, for every sample of a pass.
  friend class CXBTRecordSettings;
  bool SetCoefficient(double& member, double value);
  double Effective(int i);
  static double Override(double value, double fallback) { return IsInvalidValue(value) ? fallback : value; }

  double customDepth = InvalidValue;
  double custom[3] = {InvalidValue, InvalidValue, InvalidValue};
  double salinity = 30.0;
  double storedNoiseThreshold = 4.0;
  std::uint32_t averagingWindow = 9;
  double temperatureCal[3] = {InvalidValue, InvalidValue, InvalidValue};
  double resistanceCal[3] = {InvalidValue, InvalidValue, InvalidValue};
  // Copied with the configuration but never stored: minimum and maximum resistance, minimum and maximum
  // temperature; thermistor coefficients A to D.
  double limitOverride[4] = {InvalidValue, InvalidValue, InvalidValue, InvalidValue};
  double thermistorOverride[4] = {InvalidValue, InvalidValue, InvalidValue, InvalidValue};
};

// One of the built-in XBT models; its drops are XBT drops of that model. One class serves the ten models:
// they differ only in the constants of their XBTModel row, which every operation reads from there, so the
// model names below are this class.
class CXBTModelProbeConfiguration : public CXBTProbeConfiguration {
 public:
  explicit CXBTModelProbeConfiguration(const XBTModel& model);

  const XBTModel& GetModel() const { return model; }

  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override;
  std::unique_ptr<CXBTModelProbeConfiguration> CloneModel();

  std::string GetTypeName() override { return std::string(model.typeName); }
  std::string GetProbeName() override { return std::string(model.typeName); }
  std::string GetShortProbeName() override { return std::string(model.shortName); }
  std::string GetProbeDescription() override { return GetPartNumberText(); }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return std::string(model.extension); }
  std::string GetFileNamePrefix() override { return std::string(model.prefix); }
  std::string GetPartNumberText() override;
  std::string GetPartNumber() const { return std::string(model.partNumber); }
  int GetProbeTypeId() override;
  double GetStandardTerminalDepth() override { return model.terminalDepth; }
  double GetStandardCoefficientA() override { return model.standard[0]; }
  double GetStandardCoefficientB() override { return model.standard[1]; }
  double GetStandardCoefficientC() override { return model.standard[2]; }
  double GetIGOSSCoefficientA() override { return model.igoss[0]; }
  double GetIGOSSCoefficientB() override { return model.igoss[1]; }
  double GetIGOSSCoefficientC() override { return model.igoss[2]; }

  // The configuration dialog on a working copy, committed (name and settings) only when accepted.
  bool Configure() override;
  bool EditSettings() override { return Configure(); }

  // The editor the configuration dialog runs on a configuration; the screens install it. Without one,
  // nothing is edited and the answer is false.
  using Editor = bool (*)(CXBTModelProbeConfiguration& configuration);
  static void SetEditor(Editor editor);
  // The same dialog with every input disabled; nothing changes.
  int ShowReadOnly() override;
  static void SetReadOnlyViewer(Editor viewer);
  // The dialog for the configuration of an open drop, on this very object (the drop gives its working copy):
  // the custom terminal depth cannot be switched. True when the operator pressed OK.
  bool EditForProbeDrop() override;
  static void SetProbeDropEditor(Editor editor);

 private:
  const XBTModel& model;
};

using CXBTT4ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT5ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT5_20ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT6ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT7ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT10ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTT11ProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTGreyKelpProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTLowTideProbeConfiguration = CXBTModelProbeConfiguration;
using CXBTEnhancedGreyKelpProbeConfiguration = CXBTModelProbeConfiguration;

// The ten built-in XBT configurations in their prototype order, each named with its prototype name.
std::unique_ptr<CXBTModelProbeConfiguration> NewXBTPrototype(const XBTModel& model);
