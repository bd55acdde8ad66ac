#include "probes/xctd/probe_xctdtsk_configuration.h"

#include "foundation/file_filter.h"
#include "foundation/met_file_io.h"
#include "dropfiles/probe_drop_file.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/probe_xctdtsk_eeprom.h"

namespace XCTDTSKModels {
// Part numbers are the project's probe type ids written as six digits.
const XCTDTSKModel XCTD01{"XCTD-01 TSK", "XCTD-01", ".probe_xctd01", "C3_", "XCTD-01", "000111", 2112, 1000.0,
                         {0.0, 3.425432, -0.0004703, 0.0}, true};
const XCTDTSKModel TestDevice{"XCTD-01 Test Device", "XCTD-01 (Test Device)", ".probe_xctdtestdevice", "TS_",
                             "XCTD-01 (Test Device)", "000112", 2117, 1000.0, {0.0, 3.425432, -0.0004703, 0.0},
                             true};
const XCTDTSKModel XCTD01Air{"AXCTD-01 TSK Air-launched", "AXCTD", ".probe_xctd01air", "AC_",
                            "AXCTD-01 (Air-launched)", "000122", 2116, 1000.0, {0.0, 3.425432, -0.0004703, 0.0},
                            false};
const XCTDTSKModel XCTD02{"XCTD-02 TSK", "XCTD-02", ".probe_xctd02", "C4_", "XCTD-02", "000113", 2113, 1850.0,
                         {0.0, 3.425432, -0.0004703, 0.0}, false};
const XCTDTSKModel XCTD03{"XCTD-03 TSK", "XCTD-03", ".probe_xctd03", "C5_", "XCTD-03", "000123", 2114, 1000.0,
                         {0.0, 3.425432, -0.0004703, 0.0}, false};
}  // namespace XCTDTSKModels

namespace {
constexpr const char* kXCTDKeys[14] = {"XCTDMINCND", "XCTDTDEPTH", "XCTDCUSTDA", "XCTDCUSTDB", "XCTDCUSTDC",
                                       "XCTDCUSTDD", "XCTDCUSTTA", "XCTDCUSTTB", "XCTDCUSTTC", "XCTDCUSTTD",
                                       "XCTDCUSTCA", "XCTDCUSTCB", "XCTDCUSTCC", "XCTDCUSTCD"};
CXCTDTSKProbeConfiguration::Editor xctdEditor = nullptr;
CXCTDTSKProbeConfiguration::Editor xctdCalibrationEditor = nullptr;

void Unset(double* values, int n) {
  for (int i = 0; i < n; ++i) values[i] = InvalidValue;
}
}  // namespace

CXCTDTSKProbeConfiguration::CXCTDTSKProbeConfiguration() {
  minimumConductivity = customTerminalDepth = InvalidValue;
  ClearProbeCoefficients();
  ClearCustomCoefficients();
}
CXCTDTSKProbeConfiguration::~CXCTDTSKProbeConfiguration() = default;

void CXCTDTSKProbeConfiguration::CopySettings(const CXCTDTSKProbeConfiguration& other) {
  minimumConductivity = other.minimumConductivity;
  customTerminalDepth = other.customTerminalDepth;
  for (int i = 0; i < 4; ++i) {
    probeDepth[i] = other.probeDepth[i];
    probeTemperature[i] = other.probeTemperature[i];
    probeConductivity[i] = other.probeConductivity[i];
    customDepth[i] = other.customDepth[i];
    customTemperature[i] = other.customTemperature[i];
    customConductivity[i] = other.customConductivity[i];
  }
}

int CXCTDTSKProbeConfiguration::GetProbeTypeId() {
  int id = 0;
  for (char c : GetModel().partNumber)
    if (c >= '0' && c <= '9') id = id * 10 + (c - '0');
  return id;
}

bool CXCTDTSKProbeConfiguration::HandlesFileExtension(const std::string& extension) {
  return CProbeConfiguration::HandlesFileExtension(extension) ||
         (GetModel().takesRawFiles && extension == GetRawFileExtension());
}

void CXCTDTSKProbeConfiguration::AddFileFilters(MetFileIO::CFileFilter& filter) {
  CProbeConfiguration::AddFileFilters(filter);
  if (GetModel().takesRawFiles) filter.Add(MetFileIO::CFileFilterElement(GetRawFileExtension(), GetTypeName()));
}

std::shared_ptr<CProbeDrop> CXCTDTSKProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  return std::make_shared<CXCTDTSKProbeDrop>(application, *this);
}

std::shared_ptr<CProbeDropAcquisition> CXCTDTSKProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXCTDTSKProbeDropAcquisition>(application, *this, dropConfiguration);
}

void CXCTDTSKProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  const double values[14] = {minimumConductivity,   customTerminalDepth,   customDepth[0],        customDepth[1],
                             customDepth[2],        customDepth[3],        customTemperature[0],  customTemperature[1],
                             customTemperature[2],  customTemperature[3],  customConductivity[0], customConductivity[1],
                             customConductivity[2], customConductivity[3]};
  for (int i = 0; i < 14; ++i)
    if (!IsInvalidValue(values[i])) MetFileIO::WriteElement<double>(stream, values[i], kXCTDKeys[i]);
}

void CXCTDTSKProbeConfiguration::ReadFrom(std::istream& stream) {
  CProbeConfiguration::ReadFrom(stream);
  // A stored value is taken as it stands; a key the file does not hold leaves its value as it was.
  double* targets[14] = {&minimumConductivity,   &customTerminalDepth,   &customDepth[0],        &customDepth[1],
                         &customDepth[2],        &customDepth[3],        &customTemperature[0],  &customTemperature[1],
                         &customTemperature[2],  &customTemperature[3],  &customConductivity[0], &customConductivity[1],
                         &customConductivity[2], &customConductivity[3]};
  MetFileIO::CFileReader reader;
  for (int i = 0; i < 14; ++i) reader.AddElement<double>(kXCTDKeys[i], targets[i]);
  reader.Read(stream);
}

double CXCTDTSKProbeConfiguration::GetTerminalDepth() {
  return UsesStandardTerminalDepth() ? GetStandardTerminalDepth() : customTerminalDepth;
}

bool CXCTDTSKProbeConfiguration::SetCustomTerminalDepth(double depth) {
  if (!(depth > -100.0)) return false;
  customTerminalDepth = depth;
  return true;
}

bool CXCTDTSKProbeConfiguration::UsesStandardFallRate() {
  for (double v : probeDepth)
    if (!IsInvalidValue(v)) return false;
  return true;
}

void CXCTDTSKProbeConfiguration::UseStandardFallRate() { Unset(probeDepth, 4); }

bool CXCTDTSKProbeConfiguration::SetFallRateCoefficients(double a, double b, double c) {
  if (!IsValidCoefficient(a) || !IsValidCoefficient(b) || !IsValidCoefficient(c)) return false;
  probeDepth[0] = a;
  probeDepth[1] = b;
  probeDepth[2] = c;
  if (IsInvalidValue(probeDepth[3])) probeDepth[3] = GetStandardFallRateCoefficientD();
  return true;
}

double CXCTDTSKProbeConfiguration::GetProbeDepthCoefficient(int i) const {
  return Pick(probeDepth[i], GetModel().fallRate[i]);
}

bool CXCTDTSKProbeConfiguration::SetMinimumConductivity(double value) {
  if (!IsValidMinimumConductivity(value)) return false;
  minimumConductivity = value;
  return true;
}

void CXCTDTSKProbeConfiguration::ClearProbeCoefficients() {
  Unset(probeDepth, 4);
  Unset(probeTemperature, 4);
  Unset(probeConductivity, 4);
}

void CXCTDTSKProbeConfiguration::ClearCustomCoefficients() {
  Unset(customDepth, 4);
  Unset(customTemperature, 4);
  Unset(customConductivity, 4);
}

void CXCTDTSKProbeConfiguration::SetDefaults() {
  minimumConductivity = customTerminalDepth = InvalidValue;
  ClearProbeCoefficients();
  ClearCustomCoefficients();
}

void CXCTDTSKProbeConfiguration::LoadFromProbeDropFile(CProbeDropFile& reader) {
  SetDefaults();
  double depth[5] = {reader.GetTerminalDepth(), reader.GetXCTDDepthCoefficient1(), reader.GetXCTDDepthCoefficient2(),
                     reader.GetXCTDDepthCoefficient3(), reader.GetXCTDDepthCoefficient4()};
  bool whole = true;
  for (double v : depth) whole = whole && !IsInvalidValue(v);
  if (whole) {
    if (reader.UsesImperialUnits())
      for (double& v : depth) v *= 0.3048;
    customTerminalDepth = depth[0];
    for (int i = 0; i < 4; ++i) probeDepth[i] = depth[i + 1];
  }
  const double temperature[4] = {reader.GetXCTDTemperatureCoefficient1(), reader.GetXCTDTemperatureCoefficient2(),
                                 reader.GetXCTDTemperatureCoefficient3(), reader.GetXCTDTemperatureCoefficient4()};
  const double conductivity[4] = {reader.GetXCTDConductivityCoefficient1(), reader.GetXCTDConductivityCoefficient2(),
                                  reader.GetXCTDConductivityCoefficient3(), reader.GetXCTDConductivityCoefficient4()};
  for (int i = 0; i < 4; ++i) {
    probeTemperature[i] = temperature[i];
    probeConductivity[i] = conductivity[i];
  }
}

bool CXCTDTSKProbeConfiguration::IsValidCoefficient(double value) {
  return IsInvalidValue(value) || (value > -100.0 && value < 100.0);
}

bool CXCTDTSKProbeConfiguration::SetChecked(double& member, double value) {
  if (!IsValidCoefficient(value)) return false;
  member = value;
  return true;
}

bool CXCTDTSKProbeConfiguration::LoadProbeCoefficients(const CXCTDTSKEEPROMImage& image) {
  // Rows D, C, B, A of each group.
  auto take = [&image](int firstRow, double* target) {
    for (int i = 0; i < 4; ++i) target[i] = image.GetCoefficient(firstRow + 3 - i);
    return true;
  };
  bool all = true;
  all = (image.HasDepthCoefficients() && take(4, probeDepth)) && all;
  all = (image.HasTemperatureCoefficients() && take(8, probeTemperature)) && all;
  all = (image.HasConductivityCoefficients() && take(12, probeConductivity)) && all;
  return all;
}

void CXCTDTSKProbeConfiguration::SetEditor(Editor e) { xctdEditor = e; }
void CXCTDTSKProbeConfiguration::SetCalibrationEditor(Editor e) { xctdCalibrationEditor = e; }

bool CXCTDTSKProbeConfiguration::Configure() {
  if (xctdEditor == nullptr) return false;
  auto working = CloneXCTD();
  if (!xctdEditor(*working, false)) return false;
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

int CXCTDTSKProbeConfiguration::ShowReadOnly() {
  if (xctdEditor == nullptr) return 0;
  auto copy = CloneXCTD();
  return xctdEditor(*copy, true) ? 1 : 0;
}

bool CXCTDTSKProbeConfiguration::EditCalibration() {
  return xctdCalibrationEditor != nullptr && xctdCalibrationEditor(*this, false);
}

// ---- Models

namespace {
template <class T>
std::unique_ptr<CXCTDTSKProbeConfiguration> CloneXCTDAs(const T& source) {
  auto copy = std::make_unique<T>();
  copy->SetName(source.GetName());
  copy->CopySettings(source);
  return copy;
}
}  // namespace

std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSK01ProbeConfiguration::CloneXCTD() const {
  return CloneXCTDAs(*this);
}
std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSKTestDeviceProbeConfiguration::CloneXCTD() const {
  return CloneXCTDAs(*this);
}
std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSK02ProbeConfiguration::CloneXCTD() const {
  return CloneXCTDAs(*this);
}
std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSK03ProbeConfiguration::CloneXCTD() const {
  return CloneXCTDAs(*this);
}
std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSK01AirProbeConfiguration::CloneXCTD() const {
  return CloneXCTDAs(*this);
}

void CXCTDTSK01AirProbeConfiguration::CopySettings(const CXCTDTSKProbeConfiguration& other) {
  CXCTDTSKProbeConfiguration::CopySettings(other);
  if (auto* air = dynamic_cast<const CXCTDTSK01AirProbeConfiguration*>(&other)) {
    initialSignalLevel = air->initialSignalLevel;
    launchReductionFactor = air->launchReductionFactor;
    launchTone = air->launchTone;
  }
}

void CXCTDTSK01AirProbeConfiguration::WriteTo(std::ostream& stream) {
  CXCTDTSKProbeConfiguration::WriteTo(stream);
  MetFileIO::WriteElement<std::uint32_t>(stream, initialSignalLevel, "XCTDAIRISL");
  MetFileIO::WriteElement<std::uint32_t>(stream, launchReductionFactor, "XCTDAIRLRF");
  MetFileIO::WriteElement<std::uint32_t>(stream, launchTone, "XCTDAIRLTN");
}

void CXCTDTSK01AirProbeConfiguration::ReadFrom(std::istream& stream) {
  CXCTDTSKProbeConfiguration::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>("XCTDAIRISL", &initialSignalLevel);
  reader.AddElement<std::uint32_t>("XCTDAIRLRF", &launchReductionFactor);
  reader.AddElement<std::uint32_t>("XCTDAIRLTN", &launchTone);
  reader.Read(stream);
}

void CXCTDTSK01AirProbeConfiguration::SetDefaults() {
  CXCTDTSKProbeConfiguration::SetDefaults();
  SetSignalLevelDefaults();
}

void CXCTDTSK01AirProbeConfiguration::SetSignalLevelDefaults() {
  initialSignalLevel = 5;
  launchReductionFactor = 100;
  launchTone = 5;
}

std::unique_ptr<CXCTDTSKProbeConfiguration> NewXCTDTSKPrototype(const XCTDTSKModel& model) {
  std::unique_ptr<CXCTDTSKProbeConfiguration> prototype;
  if (&model == &XCTDTSKModels::XCTD01)
    prototype = std::make_unique<CXCTDTSK01ProbeConfiguration>();
  else if (&model == &XCTDTSKModels::TestDevice)
    prototype = std::make_unique<CXCTDTSKTestDeviceProbeConfiguration>();
  else if (&model == &XCTDTSKModels::XCTD01Air)
    prototype = std::make_unique<CXCTDTSK01AirProbeConfiguration>();
  else if (&model == &XCTDTSKModels::XCTD02)
    prototype = std::make_unique<CXCTDTSK02ProbeConfiguration>();
  else
    prototype = std::make_unique<CXCTDTSK03ProbeConfiguration>();
  prototype->SetName(std::string(model.elementName));
  return prototype;
}
