#include "probes/xsv/probe_xsv_configuration.h"

#include <cmath>
#include <limits>

#include "foundation/met_file_io.h"
#include "probes/xsv/probe_xsv_drop.h"

namespace XSVModels {
// Part numbers are the project's probe type ids written as six digits, a dash and one digit.
const XSVModel XSV01{"XSV-01", ".probe_xsv01", "S1_", "000011-5", 2109, 850.0, {0.0, 5.367, -0.001476}};
const XSVModel XSV02{"XSV-02", ".probe_xsv02", "S2_", "000011-6", 2110, 2000.0, {0.0, 5.5895, -0.001476}};
const XSVModel XSV03{"XSV-03", ".probe_xsv03", "S3_", "000011-7", 2111, 850.0, {0.0, 1.430276, -0.000151}};
}  // namespace XSVModels

namespace {
constexpr const char* kKeys[] = {"XSVTRMDPTH", "XSVDPTHCFA", "XSVDPTHCFB", "XSVDPTHCFC"};
CXSVProbeConfiguration::Editor xsvEditor = nullptr;
}  // namespace

void CXSVProbeConfiguration::SetEditor(Editor e) { xsvEditor = e; }

CXSVProbeConfiguration::CXSVProbeConfiguration(const XSVModel& model) : model(model) { SetDefaults(); }
CXSVProbeConfiguration::~CXSVProbeConfiguration() = default;

void CXSVProbeConfiguration::SetDefaults() {
  UseStandardTerminalDepth();
  UseStandardCoefficients();
  sampleRate = 10.0;
  minimumFrequency = 208.0;
  maximumFrequency = 233.0;
  soundVelocityK1 = 6.656325;
  soundVelocityK2 = -3.008e-05;
  noiseThreshold = 100.0;
  averagingWindow = 11;
}

void CXSVProbeConfiguration::CopySettings(const CXSVProbeConfiguration& other) {
  sampleRate = other.sampleRate;
  customTerminalDepth = other.customTerminalDepth;
  noiseThreshold = other.noiseThreshold;
  minimumFrequency = other.minimumFrequency;
  maximumFrequency = other.maximumFrequency;
  for (int i = 0; i < 3; ++i) custom[i] = other.custom[i];
  soundVelocityK1 = other.soundVelocityK1;
  soundVelocityK2 = other.soundVelocityK2;
  averagingWindow = other.averagingWindow;
}

void CXSVProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  const double values[] = {customTerminalDepth, custom[0], custom[1], custom[2]};
  for (int i = 0; i < 4; ++i) MetFileIO::WriteDoubleElement(stream, values[i], kKeys[i]);
}

void CXSVProbeConfiguration::ReadFrom(std::istream& stream) {
  CProbeConfiguration::ReadFrom(stream);
  // NaN marks a key the file does not hold (the double element never takes a stored NaN). Every other
  // stored value counts, zero included: read as unset, a custom C of 0 (a fall rate without its square term)
  // would come back at the next start as the model's C, and every depth of the next drop with it.
  constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
  double values[4] = {kAbsent, kAbsent, kAbsent, kAbsent};
  {
    MetFileIO::CFileReader reader;
    for (int i = 0; i < 4; ++i)
      reader.AddElement(std::make_unique<MetFileIO::CFileElementDouble>(kKeys[i], &values[i]));
    reader.Read(stream);
  }
  if (!std::isnan(values[0])) {
    if (IsInvalidValue(values[0]))
      UseStandardTerminalDepth();
    else
      SetCustomTerminalDepth(values[0]);
  }
  for (int i = 0; i < 3; ++i) {
    if (std::isnan(values[1 + i])) continue;
    if (IsInvalidValue(values[1 + i]))
      custom[i] = InvalidValue;
    else
      SetCoefficient(custom[i], values[1 + i]);
  }
}

std::unique_ptr<CXSVProbeConfiguration> CXSVProbeConfiguration::CloneXSV() const {
  auto copy = std::make_unique<CXSVProbeConfiguration>(model);
  copy->SetName(GetName());
  copy->CopySettings(*this);
  return copy;
}

std::string CXSVProbeConfiguration::GetProbeDescription() {
  return GetTypeName() + " (part number " + GetPartNumber() + ")";
}

int CXSVProbeConfiguration::GetProbeTypeId() {
  int id = 0;
  for (char c : model.partNumber)
    if (c >= '0' && c <= '9') id = id * 10 + (c - '0');
  return id;
}

bool CXSVProbeConfiguration::SetCustomTerminalDepth(double depth) {
  if (depth < 0.0) return false;
  customTerminalDepth = depth;
  return true;
}

bool CXSVProbeConfiguration::UsesStandardCoefficients() const {
  return IsInvalidValue(custom[0]) && IsInvalidValue(custom[1]) && IsInvalidValue(custom[2]);
}

void CXSVProbeConfiguration::UseStandardCoefficients() { custom[0] = custom[1] = custom[2] = InvalidValue; }

bool CXSVProbeConfiguration::SetCustomFallRateCoefficients(double a, double b, double c) {
  if (!IsValidCoefficient(a) || !IsValidCoefficient(b) || !IsValidCoefficient(c)) return false;
  custom[0] = a;
  custom[1] = b;
  custom[2] = c;
  return true;
}

bool CXSVProbeConfiguration::SetCoefficient(double& member, double value) {
  if (!IsValidCoefficient(value)) return false;
  member = value;
  return true;
}

bool CXSVProbeConfiguration::EditCopy(EditMode mode) {
  if (xsvEditor == nullptr) return false;
  auto working = CloneXSV();
  if (!xsvEditor(*working, mode)) return false;
  if (mode == EditMode::ReadOnly) return true;
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

bool CXSVProbeConfiguration::Configure() { return EditCopy(EditMode::Full); }
// On the drop's own configuration: Set Default takes effect at once and stays after Cancel, while typed
// coefficients are stored only on OK, since a half-typed number is never stored into a live setting.
bool CXSVProbeConfiguration::EditCoefficients() {
  return xsvEditor != nullptr && xsvEditor(*this, EditMode::CoefficientsOnly);
}
int CXSVProbeConfiguration::ShowReadOnly() { return EditCopy(EditMode::ReadOnly) ? 1 : 0; }

std::shared_ptr<CProbeDrop> CXSVProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  return std::make_shared<CXSVProbeDrop>(application, *this);
}

std::shared_ptr<CProbeDropAcquisition> CXSVProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXSVProbeDropAcquisition>(application, *this, dropConfiguration);
}

std::unique_ptr<CXSVProbeConfiguration> NewXSVPrototype(const XSVModel& model) {
  auto prototype = std::make_unique<CXSVProbeConfiguration>(model);
  prototype->SetName(std::string(model.typeName));
  return prototype;
}
