#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/invalid_value.h"
#include "probes/probe_configuration.h"

// The constants of one XSV probe model: names, the standard terminal depth and the standard fall-rate
// coefficients (depth = A + B*t + C*t*t in metres after t seconds).
struct XSVModel {
  std::string_view typeName;  // also the short name and the prototype's name
  std::string_view extension;
  std::string_view prefix;
  std::string_view partNumber;  // six digits, a dash, one digit; its digits are the probe type id
  int modelId;                  // the boolean drop attribute a drop of this model answers
  double terminalDepth;
  double standard[3];
};

namespace XSVModels {
extern const XSVModel XSV01, XSV02, XSV03;
}

// The settings of an XSV probe: the model's constants, the operator's custom terminal depth and custom
// fall-rate coefficients (the only stored values; the invalid value means "the standard one"), and the
// constants of the frequency-to-sound-velocity conversion and of the processing. One class serves the three
// models, which differ only in the constants of their XSVModel row; the model names below are this class.
// GetCoefficientA-C: GetFallRateCoefficientA-C (the custom coefficient where set, else the standard one).
// GUI thread only.
class CXSVProbeConfiguration : public CProbeConfiguration {
 public:
  // How the configuration dialog is shown: every setting, only the fall-rate coefficients (an open drop's
  // configuration), or nothing editable.
  enum class EditMode { Full, CoefficientsOnly, ReadOnly };
  // The dialog on a configuration; true when the operator accepted. The screens install it; without one,
  // nothing is shown and the answer is false.
  using Editor = bool (*)(CXSVProbeConfiguration& configuration, EditMode mode);
  static void SetEditor(Editor editor);

  explicit CXSVProbeConfiguration(const XSVModel& model);
  ~CXSVProbeConfiguration() override;

  const XSVModel& GetModel() const { return model; }
  // Every setting of the other configuration (of any model); the element name is not copied.
  void CopySettings(const CXSVProbeConfiguration& other);
  void SetDefaults();

  void WriteTo(std::ostream& stream) override;
  // Stored values reach the members through the setters; a refused or missing value leaves its member as it
  // was. Taken as stored, a damaged file's negative terminal depth would end every drop at its launch record.
  void ReadFrom(std::istream& stream) override;

  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;
  std::unique_ptr<CProbeConfiguration> Clone() override { return CloneXSV(); }
  std::unique_ptr<CXSVProbeConfiguration> CloneXSV() const;

  std::string GetTypeName() override { return std::string(model.typeName); }
  std::string GetProbeName() override { return GetTypeName(); }
  std::string GetShortProbeName() override { return GetTypeName(); }
  // The type name, " (part number ", the part number and ")".
  std::string GetProbeDescription() override;
  std::string GetTypeDescription() { return GetProbeDescription(); }
  std::string GetProbeFamilyName() override { return "XSV"; }
  std::string GetAvailableDataText() override { return "Sound Velocity"; }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return std::string(model.extension); }
  std::string GetFileNamePrefix() override { return std::string(model.prefix); }
  std::string GetPartNumberText() override { return GetPartNumber(); }
  std::string GetPartNumber() const { return std::string(model.partNumber); }
  int GetProbeTypeId() override;

  double GetTerminalDepth() override { return UsesStandardTerminalDepth() ? model.terminalDepth : customTerminalDepth; }
  double GetStandardTerminalDepth() override { return model.terminalDepth; }
  bool UsesStandardTerminalDepth() override { return IsInvalidValue(customTerminalDepth); }
  void UseStandardTerminalDepth() override { customTerminalDepth = InvalidValue; }
  // Refuses a negative depth; 0 and the no-termination value are taken.
  bool SetCustomTerminalDepth(double depth) override;

  // XSV models have one set of standard coefficients.
  bool HasIGOSSFallRate() override { return false; }
  bool UsesStandardFallRate() override { return UsesStandardCoefficients(); }
  bool UsesIGOSSFallRate() override { return false; }
  void UseStandardFallRate() override { UseStandardCoefficients(); }
  void UseIGOSSFallRate() override {}
  // The base's second set of standard coefficients is its IGOSS set, and the file type its probe file extension.
  bool HasAlternateCoefficients() { return HasIGOSSFallRate(); }
  bool UsesAlternateCoefficients() { return UsesIGOSSFallRate(); }
  void UseAlternateCoefficients() { UseIGOSSFallRate(); }
  std::string GetProbeFileType() { return GetProbeFileExtension(); }
  bool SetCustomCoefficients(double a, double b, double c) { return SetCustomFallRateCoefficients(a, b, c); }
  bool UsesStandardCoefficients() const;
  void UseStandardCoefficients();
  bool SetCustomFallRateCoefficients(double a, double b, double c) override;
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override { return SetCoefficient(custom[0], a); }
  bool SetCustomCoefficientB(double b) override { return SetCoefficient(custom[1], b); }
  bool SetCustomCoefficientC(double c) override { return SetCoefficient(custom[2], c); }
  double GetCustomCoefficient(int i) const { return custom[i]; }
  // Greater than -100 and at most 100.
  static bool IsValidCoefficient(double x) { return x > -100.0 && x <= 100.0; }
  double GetFallRateCoefficientA() override { return Resolved(0); }
  double GetFallRateCoefficientB() override { return Resolved(1); }
  double GetFallRateCoefficientC() override { return Resolved(2); }
  double GetStandardCoefficientA() override { return model.standard[0]; }
  double GetStandardCoefficientB() override { return model.standard[1]; }
  double GetStandardCoefficientC() override { return model.standard[2]; }

  double GetSampleRate() const { return sampleRate; }
  double GetNoiseThreshold() const { return noiseThreshold; }
  double GetMinimumFrequency() const { return minimumFrequency; }
  double GetMaximumFrequency() const { return maximumFrequency; }
  double GetSoundVelocityCoefficientK1() const { return soundVelocityK1; }
  double GetSoundVelocityCoefficientK2() const { return soundVelocityK2; }
  std::uint32_t GetAveragingWindow() const { return averagingWindow; }
  std::uint32_t GetAveragingLag() const { return averagingWindow / 2 + 1; }

  // The full dialog on a working copy; name and settings are taken only when accepted.
  bool Configure() override;
  // The full dialog (the interactive edit) opens on a working copy as Configure does: the form stores each
  // accepted keystroke into the configuration it shows, so on this one a half-typed coefficient would reach a
  // live setting and Cancel would keep it. EditCoefficients is no virtual: only the XSV drop calls it, on
  // this class.
  bool EditSettings() override { return Configure(); }
  // The dialog with only the coefficients editable, on this configuration itself.
  bool EditCoefficients();
  // The dialog with nothing editable, on a copy: nothing can change.
  int ShowReadOnly() override;

 private:
  bool SetCoefficient(double& member, double value);
  double Resolved(int i) const { return IsInvalidValue(custom[i]) ? model.standard[i] : custom[i]; }
  bool EditCopy(EditMode mode);

  const XSVModel& model;
  double sampleRate = 10.0;
  double customTerminalDepth = InvalidValue;
  double noiseThreshold = 100.0;
  double minimumFrequency = 208.0;
  double maximumFrequency = 233.0;
  double custom[3] = {InvalidValue, InvalidValue, InvalidValue};
  double soundVelocityK1 = 6.656325;
  double soundVelocityK2 = -3.008e-05;
  std::uint32_t averagingWindow = 11;
};

using CXSV01ProbeConfiguration = CXSVProbeConfiguration;
using CXSV02ProbeConfiguration = CXSVProbeConfiguration;
using CXSV03ProbeConfiguration = CXSVProbeConfiguration;

// The three built-in XSV configurations, each named with its type name.
std::unique_ptr<CXSVProbeConfiguration> NewXSVPrototype(const XSVModel& model);
