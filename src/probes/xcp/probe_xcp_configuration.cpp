/*
 * Holds the settings an XCP drop is processed with, moves them between the settings file, the drop
 * file and the dialog, and creates the drop objects that use them. Numbers read from a settings
 * file go through the same range setters as single edits, while CopySettings and SetDefaults
 * assign directly. Configure edits a clone and copies it back only when the dialog is accepted.
 * One editor function, shared by all configurations, has to be installed with SetEditor before
 * editing can succeed.
 */
#include "probes/xcp/probe_xcp_configuration.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "units/units_length.h"

namespace {

CXCPProbeConfiguration::Editor xcpEditor = nullptr;

// NaN fails both comparisons and so counts as out of range; ReadFrom relies on this for keys the
// file lacks.
bool InRange(double v, double low, double high) { return v >= low && v <= high; }

}  // namespace

CXCPProbeConfiguration::CXCPProbeConfiguration() = default;
CXCPProbeConfiguration::~CXCPProbeConfiguration() = default;

void CXCPProbeConfiguration::SetEditor(Editor e) { xcpEditor = e; }

// Clones and the copy back in Configure both pass through here, so a new setting left out of this
// list would be lost in both. No range check is made.
void CXCPProbeConfiguration::CopySettings(const CXCPProbeConfiguration& other) {
  salinity_ = other.salinity_;
  terminalDepth_ = other.terminalDepth_;
  maximumVelocityError_ = other.maximumVelocityError_;
  minimumSignalLevel_ = other.minimumSignalLevel_;
  minimumProbeRotation_ = other.minimumProbeRotation_;
  smoothingTimeConstant_ = other.smoothingTimeConstant_;
  tiltCorrection_ = other.tiltCorrection_;
  trueNorth_ = other.trueNorth_;
  reverseCoilFix_ = other.reverseCoilFix_;
  calibration_ = other.calibration_;
}

// Reads the digits before the dash as a decimal number: "000119-1" runs through 0, 0, 0, 1, 11 to
// 119 and stops at '-', so the suffix never counts.
int CXCPProbeConfiguration::GetProbeTypeId() {
  int id = 0;
  for (const char c : GetPartNumber()) {
    if (c == '-') break;
    if (c >= '0' && c <= '9') id = id * 10 + (c - '0');
  }
  return id;
}

// Each key and its element type must match the registration in ReadFrom, and the base class part
// comes first in both.
void CXCPProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  MetFileIO::WriteElement<std::int32_t>(stream, trueNorth_ ? 1 : 0, "XCPCFGTNTH");
  MetFileIO::WriteElement<std::int32_t>(stream, tiltCorrection_ ? 1 : 0, "XCPCFGTILT");
  MetFileIO::WriteElement<std::int32_t>(stream, reverseCoilFix_ ? 1 : 0, "XCPCFGRVRS");
  MetFileIO::WriteElement<double>(stream, salinity_, "XCPSALINTY");
  MetFileIO::WriteElement<double>(stream, terminalDepth_, "XCPCFGTERD");
  MetFileIO::WriteElement<double>(stream, maximumVelocityError_, "XCPCFGERRT");
  MetFileIO::WriteElement<double>(stream, minimumSignalLevel_, "XCPCFGMSGL");
  MetFileIO::WriteElement<double>(stream, minimumProbeRotation_, "XCPCFGMROT");
  MetFileIO::WriteElement<double>(stream, smoothingTimeConstant_, "XCPCFGSMTC");
  // The calibration goes through its own buffer so that it lands in the stream as one element
  // under a single key.
  std::ostringstream run(std::ios::binary);
  calibration_.Write(run);
  MetFileIO::WriteElement<std::string>(stream, run.str(), "XCPCFGCALI");
}

void CXCPProbeConfiguration::ReadFrom(std::istream& stream) {
  CProbeConfiguration::ReadFrom(stream);
  // Unlike the numbers, a flag has no marker for a missing key: it starts at 0 and so ends up
  // false, whatever it was before.
  std::int32_t flags[3] = {0, 0, 0};
  // NaN marks a key the file does not hold.
  double read[6];
  for (double& v : read) v = std::nan("");
  {
    MetFileIO::CFileReader reader;
    reader.AddElement<std::int32_t>("XCPCFGTNTH", &flags[0]);
    reader.AddElement<std::int32_t>("XCPCFGTILT", &flags[1]);
    reader.AddElement<std::int32_t>("XCPCFGRVRS", &flags[2]);
    reader.AddElement<double>("XCPSALINTY", &read[0]);
    reader.AddElement<double>("XCPCFGTERD", &read[1]);
    reader.AddElement<double>("XCPCFGERRT", &read[2]);
    reader.AddElement<double>("XCPCFGMSGL", &read[3]);
    reader.AddElement<double>("XCPCFGMROT", &read[4]);
    reader.AddElement<double>("XCPCFGSMTC", &read[5]);
    // Read straight into the member, without the range checks the six numbers get below.
    reader.AddElement(
        std::make_unique<MetFileIO::CFileElementInformation<CXCPCalibration>>("XCPCFGCALI", &calibration_));
    reader.Read(stream);
  }
  // Only a stored 1 means on; 2 or -1 reads as off.
  trueNorth_ = flags[0] == 1;
  tiltCorrection_ = flags[1] == 1;
  reverseCoilFix_ = flags[2] == 1;
  // A stored value outside its range (a damaged or foreign file) keeps the value in use: stored as read, a
  // smoothing constant of 0 would make every smoothed record infinite and a terminal depth of -1 would end
  // every drop at its first record.
  SetSalinity(read[0]);
  SetCustomTerminalDepth(read[1]);
  SetMaximumVelocityError(read[2]);
  SetMinimumSignalLevel(read[3]);
  SetMinimumProbeRotation(read[4]);
  SetSmoothingTimeConstant(read[5]);
}

bool CXCPProbeConfiguration::SetCustomTerminalDepth(double depth) {
  // Written as a negation so that NaN is refused too; depth <= 0.0 would let it through.
  if (!(depth > 0.0)) return false;
  terminalDepth_ = depth;
  return true;
}

bool CXCPProbeConfiguration::UsesStandardFallRate() {
  // Exact comparison works because UseStandardFallRate stores these very values; the smallest
  // difference in one coefficient makes the fall rate custom.
  return calibration_.DepthCoefficient1 == GetStandardCoefficientA() &&
         calibration_.DepthCoefficient2 == GetStandardCoefficientB() &&
         calibration_.DepthCoefficient3 == GetStandardCoefficientC();
}

void CXCPProbeConfiguration::UseStandardFallRate() {
  calibration_.DepthCoefficient1 = GetStandardCoefficientA();
  calibration_.DepthCoefficient2 = GetStandardCoefficientB();
  calibration_.DepthCoefficient3 = GetStandardCoefficientC();
}

bool CXCPProbeConfiguration::SetCustomCoefficientA(double a) {
  calibration_.DepthCoefficient1 = a;
  return true;
}
bool CXCPProbeConfiguration::SetCustomCoefficientB(double b) {
  calibration_.DepthCoefficient2 = b;
  return true;
}
bool CXCPProbeConfiguration::SetCustomCoefficientC(double c) {
  calibration_.DepthCoefficient3 = c;
  return true;
}

// Over the range SetMinimumSignalLevel accepts, the result lies between 1e-08 and 0.1. The cut
// toward zero can raise the threshold but never lower it.
double CXCPProbeConfiguration::GetMinimumSignalPower() const {
  // Whole tens of decibels: the level times 0.1, cut toward zero (-65 dBFS gives 1e-06, as -60 does).
  return std::pow(10.0, static_cast<double>(static_cast<int>(minimumSignalLevel_ * 0.1)));
}

bool CXCPProbeConfiguration::SetSalinity(double v) {
  if (!InRange(v, 0.0, 100.0)) return false;
  salinity_ = v;
  return true;
}
bool CXCPProbeConfiguration::SetMaximumVelocityError(double v) {
  if (!InRange(v, 0.0, 10.0)) return false;
  maximumVelocityError_ = v;
  return true;
}
bool CXCPProbeConfiguration::SetMinimumSignalLevel(double v) {
  if (!InRange(v, -80.0, -10.0)) return false;
  minimumSignalLevel_ = v;
  return true;
}
bool CXCPProbeConfiguration::SetMinimumProbeRotation(double v) {
  if (!InRange(v, 10.0, 16.0)) return false;
  minimumProbeRotation_ = v;
  return true;
}
bool CXCPProbeConfiguration::SetSmoothingTimeConstant(double v) {
  if (!InRange(v, 0.1, 1.0)) return false;
  smoothingTimeConstant_ = v;
  return true;
}

// Repeats the member initializers of the header, so both must change together. The calibration is
// left alone; DropSettings resets it separately.
void CXCPProbeConfiguration::SetDefaults() {
  salinity_ = 30.0;
  terminalDepth_ = kStandardTerminalDepth;
  maximumVelocityError_ = 0.03;
  minimumSignalLevel_ = -60.0;
  minimumProbeRotation_ = 13.0;
  smoothingTimeConstant_ = 0.5;
  tiltCorrection_ = trueNorth_ = reverseCoilFix_ = false;
}

// Settings not taken from the file here, such as salinity and smoothing, keep their present
// values, which for a stored drop are the defaults.
void CXCPProbeConfiguration::LoadFromProbeDropFile(CProbeDropFile& file) {
  tiltCorrection_ = file.IsXCPTiltCorrected();
  trueNorth_ = file.IsXCPTrueHeading();
  const double depth = file.GetTerminalDepth();
  // The conversion from feet comes before the check and the store; an invalid depth leaves the
  // present one.
  if (!IsInvalidValue(depth)) SetCustomTerminalDepth(file.UsesImperialUnits() ? CFeet().ConvertToBase(depth) : depth);
  calibration_.LoadFromProbeDropFile(file);
}

// Without an installed editor this answers false, just as a cancelled dialog does.
bool CXCPProbeConfiguration::EditSettings() { return xcpEditor != nullptr && xcpEditor(*this, false); }

bool CXCPProbeConfiguration::Configure() {
  // The editor changes its object in place, so it gets a clone: a cancelled dialog then leaves
  // this configuration untouched.
  auto working = CloneXCP();
  if (!working->EditSettings()) return false;
  // The name needs its own step because CopySettings does not carry it.
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

int CXCPProbeConfiguration::ShowReadOnly() {
  if (xcpEditor != nullptr) xcpEditor(*this, true);
  return 1;
}

namespace {
// T has to be the concrete sea or air class, so that the copy keeps that class's part number and
// file extension.
template <class T>
std::unique_ptr<CXCPProbeConfiguration> CloneAs(const T& source) {
  auto copy = std::make_unique<T>();
  copy->SetName(source.GetName());
  copy->CopySettings(source);
  return copy;
}
}  // namespace

std::unique_ptr<CXCPProbeConfiguration> CXCPProbeConfigurationSea::CloneXCP() const { return CloneAs(*this); }
std::unique_ptr<CXCPProbeConfiguration> CXCPProbeConfigurationAir::CloneXCP() const { return CloneAs(*this); }

std::shared_ptr<CProbeDrop> CXCPProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  // Only the class and name of this configuration reach the stored drop; its values are reset to
  // defaults and then filled from the drop file.
  return std::make_shared<CXCPProbeDrop>(application, *this, CXCPProbeDrop::Settings::Defaults);
}

std::shared_ptr<CProbeDropAcquisition> CXCPProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXCPProbeDropAcquisition>(application, *this, dropConfiguration);
}
