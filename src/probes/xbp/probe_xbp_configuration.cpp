#include "probes/xbp/probe_xbp_configuration.h"

#include <algorithm>
#include <cmath>

#include "dropfiles/probe_drop_file.h"
#include "foundation/met_file_io.h"
#include "foundation/user_interaction.h"
#include "probes/xbp/probe_xbp_drop.h"

namespace {
constexpr const char* kGainKey = "XBPCFGGAIN";
constexpr const char* kKeysA[7] = {"XBPCFGDTHA", "XBPCFGDTHB", "XBPCFGDTHC", "XBPCFGDTHT",
                                   "XBPCFGSENS", "XBPCFGCIRG", "XBPCFGACSF"};
constexpr const char* kKeysU[4] = {"XBPCFGBITS", "XBPCFGSRAT", "XBPCFGMXDR", "XBPCFGRDCT"};

CXBPProbeConfiguration::Editor xbpEditor = nullptr;
CXBPProbeConfiguration::CalibrationEditor calibrationEditor = nullptr;
}  // namespace

CXBPProbeConfiguration::CXBPProbeConfiguration() : CProbeConfiguration("") { SetDefaults(); }
CXBPProbeConfiguration::~CXBPProbeConfiguration() = default;

void CXBPProbeConfiguration::SetDefaults() {
  coefficientA = kStandardA;
  coefficientB = kStandardB;
  coefficientC = kStandardC;
  terminalDepth = kStandardTerminalDepth;
  sensitivity = 10.0;
  circuitGain = 0.2;
  acScaleFactor = 2.0;
  bitsUsed = 20;
  sampleRate = 16000;
  maximumDuration = 5;
  reducedRate = 200;
  UpdateGain();
}

void CXBPProbeConfiguration::UpdateGain() {
  gain = (-1.0 / sensitivity) * 1000.0 * (1.0 / circuitGain) * acScaleFactor *
         (1.0 / std::ldexp(1.0, static_cast<int>(bitsUsed) - 1));
}

void CXBPProbeConfiguration::CopySettings(const CXBPProbeConfiguration& other) {
  gain = other.gain;
  coefficientA = other.coefficientA;
  coefficientB = other.coefficientB;
  coefficientC = other.coefficientC;
  terminalDepth = other.terminalDepth;
  sensitivity = other.sensitivity;
  circuitGain = other.circuitGain;
  acScaleFactor = other.acScaleFactor;
  bitsUsed = other.bitsUsed;
  sampleRate = other.sampleRate;
  maximumDuration = other.maximumDuration;
  reducedRate = other.reducedRate;
}

std::unique_ptr<CXBPProbeConfiguration> CXBPProbeConfiguration::CloneXBP() const {
  auto copy = std::make_unique<CXBPProbeConfiguration>();
  copy->SetName(GetName());
  copy->CopySettings(*this);
  return copy;
}

int CXBPProbeConfiguration::GetProbeTypeId() {
  int id = 0;
  for (const char* p = kPartNumber; *p; ++p)
    if (*p >= '0' && *p <= '9') id = id * 10 + (*p - '0');
  return id;
}

std::shared_ptr<CProbeDrop> CXBPProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  return std::make_shared<CXBPProbeDrop>(application, *this);
}

std::shared_ptr<CProbeDropAcquisition> CXBPProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXBPProbeDropAcquisition>(application, *this, dropConfiguration);
}

void CXBPProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  MetFileIO::WriteElement<double>(stream, gain, kGainKey);
  const double doubles[7] = {coefficientA, coefficientB, coefficientC, terminalDepth,
                             sensitivity,  circuitGain,  acScaleFactor};
  for (int i = 0; i < 7; ++i) MetFileIO::WriteElement<double>(stream, doubles[i], kKeysA[i]);
  const std::uint32_t integers[4] = {bitsUsed, sampleRate, maximumDuration, reducedRate};
  for (int i = 0; i < 4; ++i) MetFileIO::WriteElement<std::uint32_t>(stream, integers[i], kKeysU[i]);
}

std::string CXBPProbeConfiguration::CheckStoredValues(double gain, double sensitivity, std::uint32_t bits,
                                                      std::uint32_t sampleRate, std::uint32_t duration,
                                                      std::uint32_t reducedRate) {
  if (sampleRate == 0 || sampleRate > kMaximumSampleRate)
    return "its sample rate (" + std::to_string(sampleRate) + " per second) is not from 1 to " +
           std::to_string(kMaximumSampleRate);
  if (reducedRate == 0 || reducedRate > sampleRate)
    return "its reduced rate (" + std::to_string(reducedRate) + " per second) is not from 1 to the sample rate";
  // A store of no records ends every drop at its first sample, told as the terminal depth; one of thousands
  // of minutes grows until the memory is exhausted (or wraps its 32-bit count to a small one). Up to the
  // store of ten minutes at the highest rate, the stored duration is taken unchanged.
  const std::uint64_t capacity = std::uint64_t{sampleRate} * 60u * duration;
  if (duration == 0 || capacity > std::uint64_t{kMaximumSampleRate} * 60u * 10u)
    return "its maximum duration (" + std::to_string(duration) + " minutes) gives a record store of " +
           std::to_string(capacity) + " records";
  // The sensitivity and the bit count only feed a new gain (SetSensitivity, SetDefaults): the drop runs on
  // the stored gain, so they are taken as stored.
  (void)sensitivity;
  (void)bits;
  if (!std::isfinite(gain) || gain == 0.0) return "its gain is not a finite number other than 0";
  return {};
}

void CXBPProbeConfiguration::ReadFrom(std::istream& stream) {
  CProbeConfiguration::ReadFrom(stream);
  if (!LastLoadSucceeded()) return;
  CXBPProbeConfiguration read;
  read.CopySettings(*this);
  double* doubles[7] = {&read.coefficientA, &read.coefficientB, &read.coefficientC, &read.terminalDepth,
                        &read.sensitivity,  &read.circuitGain,  &read.acScaleFactor};
  std::uint32_t* integers[4] = {&read.bitsUsed, &read.sampleRate, &read.maximumDuration, &read.reducedRate};
  {
    MetFileIO::CFileReader reader;
    reader.AddElement<double>(kGainKey, &read.gain);
    for (int i = 0; i < 7; ++i) reader.AddElement<double>(kKeysA[i], doubles[i]);
    for (int i = 0; i < 4; ++i) reader.AddElement<std::uint32_t>(kKeysU[i], integers[i]);
    reader.Read(stream);
  }
  const std::string reason = CheckStoredValues(read.gain, read.sensitivity, read.bitsUsed, read.sampleRate,
                                               read.maximumDuration, read.reducedRate);
  if (!reason.empty()) {
    SetLastLoadSucceeded(false);
    ShowMessage("The XBP probe configuration \"" + GetName() + "\" cannot be used: " + reason + ".");
    return;
  }
  CopySettings(read);
}

bool CXBPProbeConfiguration::SetCustomTerminalDepth(double depth) {
  if (!(depth >= 0.0 && depth <= 10000.0)) return false;
  terminalDepth = depth;
  return true;
}

bool CXBPProbeConfiguration::UsesStandardFallRate() {
  return coefficientA == kStandardA && coefficientB == kStandardB && coefficientC == kStandardC;
}

void CXBPProbeConfiguration::UseStandardFallRate() {
  coefficientA = kStandardA;
  coefficientB = kStandardB;
  coefficientC = kStandardC;
}

bool CXBPProbeConfiguration::SetFallRateCoefficients(double a, double b, double c) {
  return SetFallRateCoefficientA(a) && SetFallRateCoefficientB(b) && SetFallRateCoefficientC(c);
}

bool CXBPProbeConfiguration::SetCoefficient(double& member, double value) {
  if (!(value >= -100.0 && value <= 100.0)) return false;
  member = value;
  return true;
}

bool CXBPProbeConfiguration::SetSensitivity(double value) {
  // 0 is refused: the gain divides by the sensitivity, and every deceleration would be infinite.
  if (!(value > 0.0 && value <= 100.0)) return false;
  sensitivity = value;
  UpdateGain();
  return true;
}

bool CXBPProbeConfiguration::SetMaximumDuration(std::uint32_t minutes) {
  if (minutes < 1 || minutes > 10) return false;
  maximumDuration = minutes;
  return true;
}

void CXBPProbeConfiguration::CopyFromDropFile(CProbeDropFile& reader) {
  // A file in feet gives its depth and its equation in feet: taken as metres, its drop would end 3.28 times
  // too deep and every depth would be wrong.
  const double scale = reader.UsesImperialUnits() ? 0.3048 : 1.0;
  if (const double depth = reader.GetTerminalDepth(); !IsMissingValue(depth)) SetCustomTerminalDepth(depth * scale);
  if (const double s = reader.GetXBPProbeSensitivity(); !IsMissingValue(s)) SetSensitivity(s);
  if (const double b = reader.GetDepthCoefficientB(); !IsMissingValue(b)) SetFallRateCoefficientB(b * scale);
  if (const double c = reader.GetDepthCoefficientC(); !IsMissingValue(c)) SetFallRateCoefficientC(c * scale);
}

// The rate a stored drop's file states times its rows: timed at the configuration's 16000 samples a second,
// a file of 200 rows a second would reach only 1/80 of its depths.
bool CXBPProbeConfiguration::TimeStoredRowsAt(double rate, std::uint32_t rows) {
  if (IsMissingValue(rate) || !(rate >= 1.0 && rate <= kMaximumSampleRate)) return false;
  sampleRate = static_cast<std::uint32_t>(std::lround(rate));
  reducedRate = std::min(reducedRate, sampleRate);
  // A file of the reduced records of a long acquisition still fits whole.
  while (GetCapacity() < rows && maximumDuration < 10) ++maximumDuration;
  return true;
}

double CXBPProbeConfiguration::StandardTimeAtDepth(double depth) {
  // The root of B t + C t^2 = depth - A nearest the surface, written so that it holds for C = 0 too.
  const double d = depth - kStandardA;
  const double root = kStandardB * kStandardB + 4.0 * kStandardC * d;
  if (!(d >= 0.0) || !(root >= 0.0)) return InvalidValue;
  return 2.0 * d / (kStandardB + std::sqrt(root));
}

void CXBPProbeConfiguration::SetEditor(Editor e) { xbpEditor = e; }
void CXBPProbeConfiguration::SetCalibrationEditor(CalibrationEditor e) { calibrationEditor = e; }

bool CXBPProbeConfiguration::Configure() {
  auto working = CloneXBP();
  if (!working->EditSettings()) return false;
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

int CXBPProbeConfiguration::ShowReadOnly() {
  if (xbpEditor == nullptr) return 0;
  auto copy = CloneXBP();
  return xbpEditor(*copy, FormMode::ReadOnly) ? 1 : 0;
}

bool CXBPProbeConfiguration::EditSettings() { return xbpEditor != nullptr && xbpEditor(*this, FormMode::Edit); }
bool CXBPProbeConfiguration::EditCalibration() { return calibrationEditor != nullptr && calibrationEditor(*this); }
bool CXBPProbeConfiguration::EditFallRateEquation() {
  return xbpEditor != nullptr && xbpEditor(*this, FormMode::EquationOnly);
}
