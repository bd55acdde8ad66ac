#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "probes/probe_configuration.h"
#include "probes/xcp/probe_xcp_calibration.h"

class CProbeDropFile;

// The settings of XCP drops: processing options (tilt correction, true north, reverse coil fix, minimum
// signal level, minimum rotation, maximum velocity error, smoothing time constant, salinity), the terminal
// depth and the default probe calibration, whose three depth coefficients are the fall-rate coefficients.
// Setters store values inside their ranges and ignore others; values read from a settings file pass the
// same checks. GUI thread only.
// Names: GetFamilyName, GetMeasuredQuantityName, GetTypeDescription, GetProbeFileType: GetProbeFamilyName,
// GetAvailableDataText, GetProbeDescription, GetProbeFileExtension; HasAlternateCoefficients,
// UsesStandardCoefficients, UsesAlternateCoefficients, UseStandardCoefficients, UseAlternateCoefficients,
// SetCustomCoefficients: HasIGOSSFallRate, UsesStandardFallRate, UsesIGOSSFallRate, UseStandardFallRate,
// UseIGOSSFallRate, SetCustomFallRateCoefficients; GetCoefficientA-C: GetFallRateCoefficientA-C;
// EditInteractive: EditSettings (the base's name for the family's dialog on this very object).
// Shape: CloneXCP is Clone typed as this class, for the working copy of Configure; CopySettings is the copy
// back of Configure's third step; the range setters answer whether they stored, for the host remote link's
// reply; ShowReadOnly answers int as the base declares it.
class CXCPProbeConfiguration : public CProbeConfiguration {
 public:
  static constexpr double kStandardTerminalDepth = 1500.0;

  CXCPProbeConfiguration();
  ~CXCPProbeConfiguration() override;

  // A new object of the same class with this one's name and values.
  virtual std::unique_ptr<CXCPProbeConfiguration> CloneXCP() const = 0;
  virtual std::string GetPartNumber() const = 0;
  // Every value (members and calibration); the element name is not copied.
  void CopySettings(const CXCPProbeConfiguration& other);

  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;

  std::string GetProbeDescription() override { return GetTypeName() + " (part number " + GetPartNumber() + ")"; }
  // What the drop information records as the probe's part number.
  std::string GetPartNumberText() override { return GetPartNumber(); }
  std::string GetProbeFamilyName() override { return "XCP"; }
  std::string GetAvailableDataText() override { return "Temperature, East/West Current"; }
  std::string GetFileNamePrefix() override { return "CP_"; }
  int GetProbeTypeId() override;
  std::unique_ptr<CProbeConfiguration> Clone() override { return CloneXCP(); }
  // A stored drop of this configuration's class (at its defaults, filled from its file) or a live drop on a
  // copy of this configuration.
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(CVerudUvizezApplication* application,
                                                                    CProbeDropConfiguration& dropConfiguration) override;

  double GetTerminalDepth() override { return terminalDepth_; }
  double GetStandardTerminalDepth() override { return kStandardTerminalDepth; }
  bool UsesStandardTerminalDepth() override { return terminalDepth_ == kStandardTerminalDepth; }
  void UseStandardTerminalDepth() override { terminalDepth_ = kStandardTerminalDepth; }
  bool SetCustomTerminalDepth(double depth) override;

  bool HasIGOSSFallRate() override { return false; }
  bool UsesStandardFallRate() override;
  bool UsesIGOSSFallRate() override { return false; }
  void UseStandardFallRate() override;
  void UseIGOSSFallRate() override {}
  bool SetCustomFallRateCoefficients(double a, double b, double c) override {
    return SetCustomCoefficientsInTurn(a, b, c);
  }
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override;
  bool SetCustomCoefficientB(double b) override;
  bool SetCustomCoefficientC(double c) override;
  double GetFallRateCoefficientA() override { return calibration_.DepthCoefficient1; }
  double GetFallRateCoefficientB() override { return calibration_.DepthCoefficient2; }
  double GetFallRateCoefficientC() override { return calibration_.DepthCoefficient3; }
  double GetStandardCoefficientA() override { return CXCPCalibration::DefaultDepthCoefficient1(); }
  double GetStandardCoefficientB() override { return CXCPCalibration::DefaultDepthCoefficient2(); }
  double GetStandardCoefficientC() override { return CXCPCalibration::DefaultDepthCoefficient3(); }

  bool Configure() override;
  bool EditSettings() override;
  int ShowReadOnly() override;

  double GetSalinity() const { return salinity_; }
  double GetMaximumVelocityError() const { return maximumVelocityError_; }
  double GetMinimumSignalLevel() const { return minimumSignalLevel_; }
  double GetMinimumProbeRotation() const { return minimumProbeRotation_; }
  double GetSmoothingTimeConstant() const { return smoothingTimeConstant_; }
  // The minimum signal level (dBFS) as a linear power: 10^n, n the level times 0.1 cut toward zero.
  double GetMinimumSignalPower() const;
  double GetSampleRate() const { return 10.0; }
  bool IsTiltCorrectionEnabled() const { return tiltCorrection_; }
  bool UsesTrueNorth() const { return trueNorth_; }
  bool IsReverseCoilFixEnabled() const { return reverseCoilFix_; }
  void SetTiltCorrection(bool on) { tiltCorrection_ = on; }
  void SetTrueNorth(bool on) { trueNorth_ = on; }
  void SetReverseCoilFix(bool on) { reverseCoilFix_ = on; }
  // Each answers whether the value was inside its range (0-100, 0-10 m/s, -80 to -10 dBFS, 10-16 Hz,
  // 0.1-1 s, all inclusive) and so stored.
  bool SetSalinity(double v);
  bool SetMaximumVelocityError(double v);
  bool SetMinimumSignalLevel(double v);
  bool SetMinimumProbeRotation(double v);
  bool SetSmoothingTimeConstant(double v);
  CXCPCalibration& GetCalibration() { return calibration_; }
  const CXCPCalibration& GetCalibration() const { return calibration_; }
  static double StandardTerminalDepth() { return kStandardTerminalDepth; }
  void SetDefaults();
  void LoadFromProbeDropFile(CProbeDropFile& file);

  // The XCP form (pelagon_ui installs it): edits the configuration in place, true on OK.
  using Editor = bool (*)(CXCPProbeConfiguration& configuration, bool readOnly);
  static void SetEditor(Editor editor);

 private:
  double salinity_ = 30.0;
  double terminalDepth_ = kStandardTerminalDepth;
  double maximumVelocityError_ = 0.03;
  double minimumSignalLevel_ = -60.0;
  double minimumProbeRotation_ = 13.0;
  double smoothingTimeConstant_ = 0.5;
  bool tiltCorrection_ = false;
  bool trueNorth_ = false;
  bool reverseCoilFix_ = false;
  CXCPCalibration calibration_;
};

// The sea and air probes differ only in the texts and numbers below; the factory and identity operations
// that read them are written once in the base, which each of the two would otherwise repeat word for word.
class CXCPProbeConfigurationSea final : public CXCPProbeConfiguration {
 public:
  std::unique_ptr<CXCPProbeConfiguration> CloneXCP() const override;
  std::string GetTypeName() override { return "XCP"; }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return ".probe_xcpsea"; }
  std::string GetPartNumber() const override { return "000119-1"; }
};

class CXCPProbeConfigurationAir final : public CXCPProbeConfiguration {
 public:
  std::unique_ptr<CXCPProbeConfiguration> CloneXCP() const override;
  std::string GetTypeName() override { return "AXCP Air-launched"; }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return ".probe_xcpair"; }
  std::string GetPartNumber() const override { return "000120-1"; }
};
