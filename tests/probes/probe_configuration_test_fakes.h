/*
 * Gives tests a concrete configuration whose state they can set and read directly through public
 * fields. Depth and coefficients each sit behind a flag: the getters answer with standard values
 * until a setter raises it, and the UseStandard calls lower it again without erasing the stored
 * numbers. Coefficient setters meet in SetCoefficient, which holds the range check. Counters and
 * preset answers stand in for dialogs.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

#include "foundation/met_file_io.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_types.h"

namespace probes_test {

// A probe type of the test: its texts come from a row of the probe type table, its settings are a custom
// terminal depth and custom fall-rate coefficients, stored as records of its own.
class CTestProbeConfiguration : public CProbeConfiguration {
 public:
  // In the initializers the name in parentheses is the parameter, so the member reference binds to
  // the caller's row.
  explicit CTestProbeConfiguration(const ProbeTypeRow& row, double standardDepth = 760.0)
      : CProbeConfiguration(std::string(row.name)), row(row), standardDepth(standardDepth) {}

  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication*) override { return nullptr; }
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(CVerudUvizezApplication*,
                                                                    CProbeDropConfiguration&) override {
    return nullptr;
  }
  // Builds a new object instead of copying this one, which is how the clone comes by its own ID
  // and no window placement. The counters and preset answers start at their defaults.
  std::unique_ptr<CProbeConfiguration> Clone() override {
    auto copy = std::make_unique<CTestProbeConfiguration>(row, standardDepth);
    copy->SetName(GetName());
    copy->CopySettings(*this);
    return copy;
  }
  // Flags travel with their values, because a value without its flag is ignored. A setting added
  // to the class must be added here too, or clones lose it.
  void CopySettings(const CTestProbeConfiguration& other) {
    customDepth = other.customDepth;
    hasCustomDepth = other.hasCustomDepth;
    custom = other.custom;
    hasCustomCoefficients = other.hasCustomCoefficients;
  }

  std::string GetTypeName() override { return std::string(row.typeName); }
  int GetProbeTypeId() override { return row.probeTypeId; }
  std::string GetShortProbeName() override { return std::string(row.shortName); }
  // A row with ID 105 ends in "(part number 0-105)", since the part number is the type ID as text.
  std::string GetProbeDescription() override { return GetTypeName() + " (part number 0-" + GetPartNumberText() + ")"; }
  std::string GetProbeFamilyName() override { return std::string(row.family); }
  std::string GetAvailableDataText() override { return std::string(row.availableData); }
  std::string GetFileExtension() override { return GetProbeFileExtension(); }
  std::string GetProbeFileExtension() override { return std::string(row.extension); }
  std::string GetFileNamePrefix() override { return std::string(row.prefix); }
  std::string GetPartNumberText() override { return std::to_string(row.probeTypeId); }

  double GetTerminalDepth() override { return hasCustomDepth ? customDepth : standardDepth; }
  double GetStandardTerminalDepth() override { return standardDepth; }
  bool UsesStandardTerminalDepth() override { return !hasCustomDepth; }
  void UseStandardTerminalDepth() override { hasCustomDepth = false; }
  bool SetCustomTerminalDepth(double depth) override {
    // Zero is a valid depth. The check comes before both assignments, so a refusal leaves the
    // earlier depth and flag as they were.
    if (depth < 0.0) return false;
    customDepth = depth;
    hasCustomDepth = true;
    return true;
  }

  bool HasIGOSSFallRate() override { return true; }
  bool UsesStandardFallRate() override { return !hasCustomCoefficients; }
  bool UsesIGOSSFallRate() override {
    // Exact comparison works because UseIGOSSFallRate copies these same constants; a value that
    // differs in the last digit does not count.
    return hasCustomCoefficients && custom[0] == kIgoss[0] && custom[1] == kIgoss[1] && custom[2] == kIgoss[2];
  }
  void UseStandardFallRate() override { hasCustomCoefficients = false; }
  void UseIGOSSFallRate() override {
    custom = {kIgoss[0], kIgoss[1], kIgoss[2]};
    hasCustomCoefficients = true;
  }
  // The inherited helper sets A, B and C one by one and stops at the first refusal, so a false
  // result can leave earlier coefficients changed.
  bool SetCustomFallRateCoefficients(double a, double b, double c) override {
    return SetCustomCoefficientsInTurn(a, b, c);
  }
  void GetFallRateCoefficients(double& a, double& b, double& c) override { GetEffectiveCoefficients(a, b, c); }
  bool SetCustomCoefficientA(double a) override { return SetCoefficient(0, a); }
  bool SetCustomCoefficientB(double b) override { return SetCoefficient(1, b); }
  bool SetCustomCoefficientC(double c) override { return SetCoefficient(2, c); }
  double GetFallRateCoefficientA() override { return Effective(0); }
  double GetFallRateCoefficientB() override { return Effective(1); }
  double GetFallRateCoefficientC() override { return Effective(2); }
  double GetStandardCoefficientA() override { return kStandard[0]; }
  double GetStandardCoefficientB() override { return kStandard[1]; }
  double GetStandardCoefficientC() override { return kStandard[2]; }

  bool Configure() override {
    ++configured;
    return configureAnswer;
  }
  // Counts the call on either path; only the base path goes on to Configure and its counter.
  int ShowReadOnly() override {
    ++shownReadOnly;
    return ownReadOnly ? 1 : CProbeConfiguration::ShowReadOnly();
  }
  bool EditSettings() override { return false; }

  // The base records go first, and ReadFrom must take them in the same order with the same tags
  // and types.
  void WriteTo(std::ostream& stream) override {
    CProbeConfiguration::WriteTo(stream);
    MetFileIO::WriteElement<bool>(stream, hasCustomDepth, "TESTPCCUST");
    MetFileIO::WriteElement<double>(stream, customDepth, "TESTPCDEPT");
  }
  void ReadFrom(std::istream& stream) override {
    CProbeConfiguration::ReadFrom(stream);
    // The reader is given the addresses of the fields, so both must be registered before Read
    // fills them.
    MetFileIO::CFileReader reader;
    reader.AddElement<bool>("TESTPCCUST", &hasCustomDepth);
    reader.AddElement<double>("TESTPCDEPT", &customDepth);
    reader.Read(stream);
  }

  static constexpr double kStandard[3] = {0.0, 6.691, -0.00225};
  static constexpr double kIgoss[3] = {0.0, 6.472, -0.00216};

  // Held by reference, so the row must outlive the configuration; entries of the built-in table
  // do.
  const ProbeTypeRow& row;
  double standardDepth;
  double customDepth = 0.0;
  bool hasCustomDepth = false;
  // Means nothing until hasCustomCoefficients is true; SetCoefficient then fills in all three
  // values.
  std::array<double, 3> custom{};
  bool hasCustomCoefficients = false;
  bool configureAnswer = true;
  bool ownReadOnly = true;
  int configured = 0;
  int shownReadOnly = 0;

 private:
  bool SetCoefficient(int i, double value) {
    // Both limits are themselves accepted, and a refusal changes nothing.
    if (value < -100.0 || value > 100.0) return false;
    // The flag covers all three values, so the first custom one starts from the standard set.
    // Setting only B to 7 gives 0, 7 and -0.00225; without this step A and C would show zeros or
    // leftovers from an earlier custom set.
    if (!hasCustomCoefficients) custom = {kStandard[0], kStandard[1], kStandard[2]};
    custom[static_cast<std::size_t>(i)] = value;
    hasCustomCoefficients = true;
    return true;
  }
  double Effective(int i) const {
    return hasCustomCoefficients ? custom[static_cast<std::size_t>(i)] : kStandard[static_cast<std::size_t>(i)];
  }
};

// The built-in configuration of a table row.
inline std::shared_ptr<CTestProbeConfiguration> MakeBuiltIn(const ProbeTypeRow& row, double standardDepth = 760.0) {
  // Pass a table row and not a temporary, as the configuration keeps only a reference to it.
  return std::make_shared<CTestProbeConfiguration>(row, standardDepth);
}

}  // namespace probes_test
