#pragma once
#include <memory>
#include <string>

#include "probes/xbt/probe_xbt_configuration.h"

// The air-launched XBT (AXBT): an XBT configuration with every setting, key and dialog of its base, whose
// probe reports temperature as a frequency (a fifth-order polynomial, valid from 1300 to 2700 Hz) and falls
// by its own equation. GUI thread only.
class CXBTAirProbeConfiguration : public CXBTProbeConfiguration {
 public:
  static constexpr int kProbeTypeId = 121;
  static constexpr double kStandardTerminalDepth = 800.0;
  static constexpr double kStandardCoefficients[3] = {0.0, 1.6103, -0.000163};
  static constexpr double kTemperatureCoefficients[6] = {-126.662,    0.219954,     -0.000170596,
                                                         7.70534e-08, -1.79581e-11, 1.73823e-15};

  // The XBT dialog on a configuration; true when the operator accepted. The screens install it; without one
  // nothing is shown and the answer is false.
  using Editor = bool (*)(CXBTProbeConfiguration& configuration, bool readOnly);
  static void SetEditor(Editor editor);

  CXBTAirProbeConfiguration() = default;

  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override { return CloneXBTAir(); }
  std::unique_ptr<CXBTAirProbeConfiguration> CloneXBTAir() const;

  std::string GetTypeName() override { return "AXBT Air-launched"; }
  std::string GetProbeName() override { return GetTypeName(); }
  std::string GetShortProbeName() override { return "AXBT"; }
  // The long name alone: the probe has no part number of its own in its name.
  std::string GetProbeDescription() override { return GetTypeName(); }
  std::string GetPartNumberText() override { return GetPartNumber(); }
  std::string GetPartNumber() const { return "AN/SSQ-36"; }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return ".probe_xbtair"; }
  std::string GetFileNamePrefix() override { return "AB_"; }
  int GetProbeTypeId() override { return kProbeTypeId; }
  double GetStandardTerminalDepth() override { return kStandardTerminalDepth; }
  double GetStandardCoefficientA() override { return kStandardCoefficients[0]; }
  double GetStandardCoefficientB() override { return kStandardCoefficients[1]; }
  double GetStandardCoefficientC() override { return kStandardCoefficients[2]; }
  double GetIGOSSCoefficientA() override { return kStandardCoefficients[0]; }
  double GetIGOSSCoefficientB() override { return kStandardCoefficients[1]; }
  double GetIGOSSCoefficientC() override { return kStandardCoefficients[2]; }

  // a0 to a5 of the frequency-to-temperature polynomial, and its band (both ends included). a0 to a3 are the
  // conversion coefficients A to D, which answer the base's thermistor getters; E and F are a4 and a5.
  static constexpr double GetTemperatureCoefficient(int k) { return kTemperatureCoefficients[k]; }
  double GetDefaultThermistorCoefficientA() const override { return kTemperatureCoefficients[0]; }
  double GetDefaultThermistorCoefficientB() const override { return kTemperatureCoefficients[1]; }
  double GetDefaultThermistorCoefficientC() const override { return kTemperatureCoefficients[2]; }
  double GetDefaultThermistorCoefficientD() const override { return kTemperatureCoefficients[3]; }
  virtual double GetConversionCoefficientE() const { return kTemperatureCoefficients[4]; }
  virtual double GetConversionCoefficientF() const { return kTemperatureCoefficients[5]; }
  static constexpr double GetMinimumFrequency() { return 1300.0; }
  static constexpr double GetMaximumFrequency() { return 2700.0; }

  // The XBT dialog on a working copy; name and settings are taken only when accepted.
  bool Configure() override;
  bool EditSettings() override { return Configure(); }
  int ShowReadOnly() override;
};

// The built-in air-launched XBT configuration.
std::unique_ptr<CXBTAirProbeConfiguration> NewXBTAirPrototype();
