#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "probes/probe_configuration.h"

class CProbeDropFile;

// The settings of the XBP probe: its depth equation and terminal depth, the probe sensitivity and the circuit
// values from which the sample-to-deceleration gain follows, the sample rate, the longest acquisition and
// the rate of the reduced records. Every drop works on its own copy. GUI thread only.
class CXBPProbeConfiguration : public CProbeConfiguration {
 public:
  static constexpr double kStandardTerminalDepth = 200.0;
  static constexpr double kStandardA = 0.0;
  static constexpr double kStandardB = 6.301;
  static constexpr double kStandardC = -0.00216;
  static constexpr const char* kPartNumber = "000118";
  // The largest sample rate a settings file may bring: a drop of the longest duration at this rate stays
  // a few million records.
  static constexpr std::uint32_t kMaximumSampleRate = 64000;

  // How the configuration dialog is shown: every input, none, or only the depth equation.
  enum class FormMode { Edit, ReadOnly, EquationOnly };

  CXBPProbeConfiguration();
  ~CXBPProbeConfiguration() override;

  // Every value; the element name is not copied.
  // One copy step for the clone, the all-or-nothing read and the dialog's commit, so none forgets a value.
  void CopySettings(const CXBPProbeConfiguration& other);
  std::unique_ptr<CXBPProbeConfiguration> CloneXBP() const;

  void WriteTo(std::ostream& stream) override;
  // A file whose rates, store or gain no drop could be processed with (a sample rate of 0 or beyond the
  // largest, a reduced rate of 0 or above the sample rate, a duration of 0 or one whose store cannot be
  // reserved, a gain that is not a finite non-zero number) is refused with a message: the load counts as
  // failed and nothing of the file is taken.
  void ReadFrom(std::istream& stream) override;
  // The reason a set of stored values is refused; empty when they are usable.
  static std::string CheckStoredValues(double gain, double sensitivity, std::uint32_t bits, std::uint32_t sampleRate,
                                       std::uint32_t duration, std::uint32_t reducedRate);

  std::string GetTypeName() override { return "XBP"; }
  std::string GetProbeDescription() override { return GetNameWithPartNumber(); }
  std::string GetNameWithPartNumber() { return "XBP (part number " + GetPartNumber() + ")"; }
  std::string GetPartNumber() const { return kPartNumber; }
  // The summary's part number: the XBP probe's part number text.
  std::string GetPartNumberText() override { return GetPartNumber(); }
  std::string GetProbeFamilyName() override { return "XBP"; }
  std::string GetAvailableDataText() override { return "Deceleration"; }
  std::string GetProbeKindName() { return GetProbeFamilyName(); }
  std::string GetMeasurementsText() { return GetAvailableDataText(); }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return ".probe_xbp"; }
  std::string GetFileNamePrefix() override { return "BP_"; }
  int GetProbeTypeId() override;
  std::unique_ptr<CProbeConfiguration> Clone() override { return CloneXBP(); }
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override;
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) override;

  double GetTerminalDepth() override { return terminalDepth; }
  double GetStandardTerminalDepth() override { return kStandardTerminalDepth; }
  bool UsesStandardTerminalDepth() override { return terminalDepth == kStandardTerminalDepth; }
  void UseStandardTerminalDepth() override { terminalDepth = kStandardTerminalDepth; }
  // 0 to 10000 m.
  bool SetCustomTerminalDepth(double depth) override;

  // The XBP has one equation and no second one to compare: the base's IGOSS operations are its
  // IsFallRateModified, IsFallRateEqualToStandard (both false) and SetFallRateToStandardValues (nothing).
  bool HasIGOSSFallRate() override { return false; }
  bool UsesStandardFallRate() override;
  bool UsesIGOSSFallRate() override { return false; }
  void UseStandardFallRate() override;
  void UseIGOSSFallRate() override {}
  bool SetCustomFallRateCoefficients(double a, double b, double c) override {
    return SetCustomCoefficientsInTurn(a, b, c);
  }
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override { return SetFallRateCoefficientA(a); }
  bool SetCustomCoefficientB(double b) override { return SetFallRateCoefficientB(b); }
  bool SetCustomCoefficientC(double c) override { return SetFallRateCoefficientC(c); }
  // A, then B, then C; stops at the first refused (the ones before stay set).
  bool SetFallRateCoefficients(double a, double b, double c);
  // -100 to 100 each.
  bool SetFallRateCoefficientA(double a) { return SetCoefficient(coefficientA, a); }
  bool SetFallRateCoefficientB(double b) { return SetCoefficient(coefficientB, b); }
  bool SetFallRateCoefficientC(double c) { return SetCoefficient(coefficientC, c); }
  double GetFallRateCoefficientA() override { return coefficientA; }
  double GetFallRateCoefficientB() override { return coefficientB; }
  double GetFallRateCoefficientC() override { return coefficientC; }
  double GetStandardCoefficientA() override { return kStandardA; }
  double GetStandardCoefficientB() override { return kStandardB; }
  double GetStandardCoefficientC() override { return kStandardC; }
  double GetStandardFallRateCoefficientA() { return kStandardA; }
  double GetStandardFallRateCoefficientB() { return kStandardB; }
  double GetStandardFallRateCoefficientC() { return kStandardC; }

  // Depth at a drop time t in seconds by the configured and by the standard equation.
  // Every record's depths come from here; a run of live samples reads the equation once, not per value.
  double CustomDepthAt(double t) const { return GetCustomDepthEquation().At(t); }
  struct DepthEquation {
    double a, b, c;
    double At(double t) const { return a + b * t + c * t * t; }
  };
  DepthEquation GetCustomDepthEquation() const { return {coefficientA, coefficientB, coefficientC}; }
  static double StandardDepthAt(double t) { return kStandardA + kStandardB * t + kStandardC * t * t; }

  // Every value to its default, then the gain from them.
  void SetDefaults();
  void UpdateGain();
  double GetGain() const { return gain; }
  double GetSensitivity() const { return sensitivity; }
  std::uint32_t GetSampleRate() const { return sampleRate; }
  std::uint32_t GetMaximumDuration() const { return maximumDuration; }
  std::uint32_t GetReducedRate() const { return reducedRate; }
  // Every n-th record goes to the reduced records: sample rate / reduced rate.
  std::uint32_t GetReductionStep() const { return sampleRate / reducedRate; }
  // Records of the longest acquisition: sample rate x 60 x minutes.
  // Here because the store that ends a full drop and the duration a stored drop is given both count by it.
  std::uint32_t GetCapacity() const { return sampleRate * 60u * maximumDuration; }
  // Above 0 and at most 100 mV/g (a sensitivity of 0 would make the gain infinite); the gain follows.
  bool SetSensitivity(double value);
  // 1 to 10 minutes.
  bool SetMaximumDuration(std::uint32_t minutes);
  // The settings a stored drop carries: terminal depth, sensitivity, depth coefficients B and C, each
  // through its setter, so a value out of range keeps the one held.
  void CopyFromDropFile(CProbeDropFile& reader);
  // A stored drop whose rows are one sample each at the rate its file gives (a ZR12A table, an export data
  // file's complete records): the rows are timed by it, not by the unit's rate. False, and no change, for a
  // rate that is missing or out of range.
  bool TimeStoredRowsAt(double rate, std::uint32_t rows);
  // The drop time at which the standard equation reaches the depth; invalid for a depth it never reaches.
  static double StandardTimeAtDepth(double depth);

  // The dialogs, which the screens install; without them nothing is edited and the answer is false.
  // Set from outside because this model holds no widgets: screens give the forms, tests their answers.
  using Editor = bool (*)(CXBPProbeConfiguration& configuration, FormMode mode);
  using CalibrationEditor = bool (*)(CXBPProbeConfiguration& configuration);
  static void SetEditor(Editor editor);
  static void SetCalibrationEditor(CalibrationEditor editor);

  // The configuration dialog on a working copy, committed (name and values) only when accepted.
  bool Configure() override;
  int ShowReadOnly() override;
  // The family's Edit under the base's name: the dialog on this very object; true when accepted and stored.
  bool EditSettings() override;
  virtual bool EditCalibration();
  virtual bool EditFallRateEquation();

 private:
  static bool SetCoefficient(double& member, double value);

  double gain;
  double coefficientA;
  double coefficientB;
  double coefficientC;
  double terminalDepth;
  double sensitivity;
  double circuitGain;
  double acScaleFactor;
  std::uint32_t bitsUsed;
  std::uint32_t sampleRate;
  std::uint32_t maximumDuration;
  std::uint32_t reducedRate;
};
