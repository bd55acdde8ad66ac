/*
 * Supplies the identity, limits, coefficients, storage and editing of XCTD probe settings. Fixed
 * facts sit in five catalogue rows, which the model classes answer through macro-generated
 * methods, while the shared base class holds the changeable values and marks an unset one with the
 * invalid value. Of the coefficients, only the custom tier reaches the configuration stream; the
 * probe tier is filled from an EEPROM image, a stored drop or the setters. Configure has the
 * operator edit a clone and copies the result back on acceptance, so a cancelled dialog changes
 * nothing. The dialogs are pointers shared by all configurations, and editing answers false until
 * they are installed.
 */
#include "probes/xctd/probe_xctdtsk_configuration.h"

#include "foundation/file_filter.h"
#include "foundation/met_file_io.h"
#include "dropfiles/probe_drop_file.h"
#include "probes/xctd/probe_xctdtsk_drop.h"
#include "probes/xctd/probe_xctdtsk_eeprom.h"

namespace XCTDTSKModels {
// Part numbers are the project's probe type ids written as six digits.
const XCTDTSKModel XCTD01{"XCTD-01 TSK", "XCTD-01", ".probe_xctd01", "C3_", "XCTD-01", "000111", 2112, 1000.0,
                         {0.0, 3.425432, -0.0004703, 0.0}};
// The included header declares these rows extern, so each const object exists once for the whole
// program. NewXCTDTSKPrototype depends on that, because it tells the rows apart by address.
const XCTDTSKModel TestDevice{"XCTD-01 Test Device", "XCTD-01 (Test Device)", ".probe_xctdtestdevice", "TS_",
                             "XCTD-01 (Test Device)", "000112", 2117, 1000.0, {0.0, 3.425432, -0.0004703, 0.0}};
const XCTDTSKModel XCTD01Air{"AXCTD-01 TSK Air-launched", "AXCTD", ".probe_xctd01air", "AC_",
                            "AXCTD-01 (Air-launched)", "000122", 2116, 1000.0, {0.0, 3.425432, -0.0004703, 0.0}};
const XCTDTSKModel XCTD02{"XCTD-02 TSK", "XCTD-02", ".probe_xctd02", "C4_", "XCTD-02", "000113", 2113, 1850.0,
                         {0.0, 3.425432, -0.0004703, 0.0}};
const XCTDTSKModel XCTD03{"XCTD-03 TSK", "XCTD-03", ".probe_xctd03", "C5_", "XCTD-03", "000123", 2114, 1000.0,
                         {0.0, 3.425432, -0.0004703, 0.0}};
}  // namespace XCTDTSKModels

namespace {
// Pairs by position with the arrays in WriteTo and ReadFrom: index 6, XCTDCUSTTA, belongs to
// customTemperature[0] in both. A key added or moved here needs the same change in both arrays and
// in their loop bounds, or values end up under the wrong key.
constexpr const char* kXCTDKeys[14] = {"XCTDMINCND", "XCTDTDEPTH", "XCTDCUSTDA", "XCTDCUSTDB", "XCTDCUSTDC",
                                       "XCTDCUSTDD", "XCTDCUSTTA", "XCTDCUSTTB", "XCTDCUSTTC", "XCTDCUSTTD",
                                       "XCTDCUSTCA", "XCTDCUSTCB", "XCTDCUSTCC", "XCTDCUSTCD"};
// Null until installed through the static setters. There is one set for the whole program, not one
// for each configuration.
CXCTDTSKProbeConfiguration::Editor xctdEditor = nullptr;
CXCTDTSKProbeConfiguration::Editor xctdAirEditor = nullptr;
CXCTDTSKProbeConfiguration::Editor xctdCalibrationEditor = nullptr;

void Unset(double* values, int n) {
  for (int i = 0; i < n; ++i) values[i] = InvalidValue;
}
}  // namespace

// The numeric members have no initialisers in the class, so they must all be unset here before a
// getter passes them to Pick.
CXCTDTSKProbeConfiguration::CXCTDTSKProbeConfiguration() {
  minimumConductivity = customTerminalDepth = InvalidValue;
  ClearProbeCoefficients();
  ClearCustomCoefficients();
}
CXCTDTSKProbeConfiguration::~CXCTDTSKProbeConfiguration() = default;

// Unset markers are copied as well, so a value cleared in the other configuration is cleared here
// too. The probe tier is included, although WriteTo leaves it out. Clone and Configure both rely
// on this copy: a new XCTD member left out here would be lost in each of them.
void CXCTDTSKProbeConfiguration::CopyXCTDValues(const CXCTDTSKProbeConfiguration& other) {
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

// Characters other than digits are skipped and leading zeros vanish: "000111" gives 111. Text
// without digits gives 0. The sum is a plain int, which six digits fit easily.
int CXCTDTSKProbeConfiguration::TypeIdOf(std::string_view partNumber) {
  int id = 0;
  for (char c : partNumber)
    if (c >= '0' && c <= '9') id = id * 10 + (c - '0');
  return id;
}

// The raw extension is compared exactly, including letter case and the leading dot.
bool CXCTDTSKProbeConfiguration::HandlesOwnOrRawFileExtension(const std::string& extension) {
  return CProbeConfiguration::HandlesFileExtension(extension) || extension == GetRawFileExtension();
}

// The raw filter carries the model's own type name, so the same raw extension is labelled
// differently for the XCTD-01 and the test device.
void CXCTDTSKProbeConfiguration::AddOwnAndRawFileFilters(MetFileIO::CFileFilter& filter) {
  CProbeConfiguration::AddFileFilters(filter);
  filter.Add(MetFileIO::CFileFilterElement(GetRawFileExtension(), GetTypeName()));
}

// Goes through the virtual Clone, so the copy has the class of the actual model, not only the base
// type.
std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSKProbeConfiguration::CloneXCTDTSK() const {
  // Clone leaves its configuration as it was.
  std::unique_ptr<CProbeConfiguration> copy = const_cast<CXCTDTSKProbeConfiguration*>(this)->Clone();
  // The downcast holds because every model's Clone builds an object derived from this class.
  // release() hands ownership straight to the new pointer, so a model whose Clone returned an
  // unrelated class would break this.
  return std::unique_ptr<CXCTDTSKProbeConfiguration>(static_cast<CXCTDTSKProbeConfiguration*>(copy.release()));
}

void CXCTDTSKProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  // Probe depth, temperature and conductivity are absent on purpose: they belong to one physical
  // probe or drop, not to the stored settings.
  const double values[14] = {minimumConductivity,   customTerminalDepth,   customDepth[0],        customDepth[1],
                             customDepth[2],        customDepth[3],        customTemperature[0],  customTemperature[1],
                             customTemperature[2],  customTemperature[3],  customConductivity[0], customConductivity[1],
                             customConductivity[2], customConductivity[3]};
  // An unset value writes no key. Since ReadFrom leaves a value alone when its key is absent,
  // reading into a freshly constructed object restores it as unset, while reading into a used
  // object keeps whatever it held.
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
  // The reader is given the addresses of the members, so Read fills this object directly.
  for (int i = 0; i < 14; ++i) reader.AddElement<double>(kXCTDKeys[i], targets[i]);
  reader.Read(stream);
}

double CXCTDTSKProbeConfiguration::GetTerminalDepth() {
  return UsesStandardTerminalDepth() ? GetStandardTerminalDepth() : customTerminalDepth;
}

// The negated comparison also turns down NaN, which a plain depth <= -100.0 test would let
// through. Exactly -100 is refused, and a refused depth leaves the earlier one in place.
bool CXCTDTSKProbeConfiguration::SetCustomTerminalDepth(double depth) {
  if (!(depth > -100.0)) return false;
  customTerminalDepth = depth;
  return true;
}

// Looks at the probe tier only; custom depth coefficients do not count. One set coefficient is
// enough to answer false, even if it equals the standard: setting B to 3.425432 already does so.
bool CXCTDTSKProbeConfiguration::UsesStandardFallRate() {
  for (double v : probeDepth)
    if (!IsInvalidValue(v)) return false;
  return true;
}

// Also discards depth coefficients that came from an EEPROM or a stored drop. The custom tier
// stays and still takes precedence in GetDepthCoefficient.
void CXCTDTSKProbeConfiguration::UseStandardFallRate() { Unset(probeDepth, 4); }

bool CXCTDTSKProbeConfiguration::SetFallRateCoefficients(double a, double b, double c) {
  // All three are tested before the first assignment, so a refused call leaves no mixture of old
  // and new coefficients. The invalid value passes the test and unsets its coefficient.
  if (!IsValidCoefficient(a) || !IsValidCoefficient(b) || !IsValidCoefficient(c)) return false;
  probeDepth[0] = a;
  probeDepth[1] = b;
  probeDepth[2] = c;
  // Fixes D at the model's standard when the probe gave none. A D that is already set, for example
  // from the EEPROM, is kept.
  if (IsInvalidValue(probeDepth[3])) probeDepth[3] = GetStandardFallRateCoefficientD();
  return true;
}

// Calls the virtual getters, so each model's own row is used. Those getters are not const, hence
// the cast. Any index other than 0 to 2 answers D.
double CXCTDTSKProbeConfiguration::StandardDepthCoefficient(int i) const {
  // The standard coefficients are answers of the model's operations and change nothing.
  auto* self = const_cast<CXCTDTSKProbeConfiguration*>(this);
  switch (i) {
    case 0: return self->GetStandardCoefficientA();
    case 1: return self->GetStandardCoefficientB();
    case 2: return self->GetStandardCoefficientC();
    default: return self->GetStandardFallRateCoefficientD();
  }
}

double CXCTDTSKProbeConfiguration::GetProbeDepthCoefficient(int i) const {
  return Pick(probeDepth[i], StandardDepthCoefficient(i));
}

// A refused value leaves the previous minimum in place.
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

// Virtual, so a model with values of its own extends it and calls this version first, as the air
// model does.
void CXCTDTSKProbeConfiguration::SetDefaults() {
  minimumConductivity = customTerminalDepth = InvalidValue;
  ClearProbeCoefficients();
  ClearCustomCoefficients();
}

void CXCTDTSKProbeConfiguration::LoadFromProbeDropFile(CProbeDropFile& reader) {
  // Dispatches to the model's own SetDefaults, so loading a drop into an air configuration resets
  // its signal levels too.
  SetDefaults();
  double depth[5] = {reader.GetTerminalDepth(), reader.GetXCTDDepthCoefficient1(), reader.GetXCTDDepthCoefficient2(),
                     reader.GetXCTDDepthCoefficient3(), reader.GetXCTDDepthCoefficient4()};
  bool whole = true;
  // Must run before the unit conversion, since a scaled invalid value might no longer be
  // recognised as unset. One missing value rejects the whole group, and the standard depth and
  // fall rate then apply.
  for (double v : depth) whole = whole && !IsInvalidValue(v);
  if (whole) {
    // Feet to metres. The depth polynomial is linear in its coefficients, so one factor serves all
    // four and the terminal depth alike: B = 11.2383 ft/s becomes about 3.42543 m/s, and 1000 ft
    // becomes 304.8 m.
    if (reader.UsesImperialUnits())
      for (double& v : depth) v *= 0.3048;
    // The terminal depth goes to the custom value, which WriteTo stores, whereas the coefficients
    // go to the probe tier, which it does not.
    customTerminalDepth = depth[0];
    for (int i = 0; i < 4; ++i) probeDepth[i] = depth[i + 1];
  }
  const double temperature[4] = {reader.GetXCTDTemperatureCoefficient1(), reader.GetXCTDTemperatureCoefficient2(),
                                 reader.GetXCTDTemperatureCoefficient3(), reader.GetXCTDTemperatureCoefficient4()};
  const double conductivity[4] = {reader.GetXCTDConductivityCoefficient1(), reader.GetXCTDConductivityCoefficient2(),
                                  reader.GetXCTDConductivityCoefficient3(), reader.GetXCTDConductivityCoefficient4()};
  // No completeness or range check here: an unset entry is copied as unset and falls back on its
  // own to the identity 0, 1, 0, 0, which leaves a reading unchanged.
  for (int i = 0; i < 4; ++i) {
    probeTemperature[i] = temperature[i];
    probeConductivity[i] = conductivity[i];
  }
}

// The limits themselves are excluded, so 100.0 is refused and 99.9 accepted. The invalid value has
// to pass, because the setters also serve to unset a coefficient.
bool CXCTDTSKProbeConfiguration::IsValidCoefficient(double value) {
  return IsInvalidValue(value) || (value > -100.0 && value < 100.0);
}

bool CXCTDTSKProbeConfiguration::SetChecked(double& member, double value) {
  if (!IsValidCoefficient(value)) return false;
  member = value;
  return true;
}

void CXCTDTSKProbeConfiguration::LoadProbeCoefficients(const CXCTDTSKEEPROMImage& image) {
  // Rows D, C, B, A of each group.
  auto take = [&image](int firstRow, double* target) {
    // Reverses the row order into A to D: with firstRow 4, A comes from row 7 and D from row 4.
    for (int i = 0; i < 4; ++i) target[i] = image.GetCoefficient(firstRow + 3 - i);
  };
  // Each group has its own test, so a probe with only temperature coefficients changes that group
  // alone. Depth uses rows 4 to 7, temperature 8 to 11 and conductivity 12 to 15.
  if (image.HasDepthCoefficients()) take(4, probeDepth);
  if (image.HasTemperatureCoefficients()) take(8, probeTemperature);
  if (image.HasConductivityCoefficients()) take(12, probeConductivity);
}

// Passing null removes the dialog again, after which the edits answer false.
void CXCTDTSKProbeConfiguration::SetEditor(Editor e) { xctdEditor = e; }
void CXCTDTSKProbeConfiguration::SetAirEditor(Editor e) { xctdAirEditor = e; }
void CXCTDTSKProbeConfiguration::SetCalibrationEditor(Editor e) { xctdCalibrationEditor = e; }
CXCTDTSKProbeConfiguration::Editor CXCTDTSKProbeConfiguration::GetEditor(bool air) {
  return air ? xctdAirEditor : xctdEditor;
}

bool CXCTDTSKProbeConfiguration::EditSettings() { return xctdEditor != nullptr && xctdEditor(*this, false); }

// The && binds tighter than the conditional, so a missing dialog gives 0 just as a dismissed one
// does.
int CXCTDTSKProbeConfiguration::ShowReadOnly() { return xctdEditor != nullptr && xctdEditor(*this, true) ? 1 : 0; }

// The air model does not override this, so one calibration dialog serves every model.
bool CXCTDTSKProbeConfiguration::EditCalibration() {
  return xctdCalibrationEditor != nullptr && xctdCalibrationEditor(*this, false);
}

std::unique_ptr<CXCTDTSKProbeConfiguration> CXCTDTSKProbeConfiguration::EditedCopy() {
  // The dialog works on the clone, so whatever it writes before a cancel is thrown away with it.
  // EditSettings is virtual, and a cloned air configuration therefore opens the air dialog.
  std::unique_ptr<CXCTDTSKProbeConfiguration> working = CloneXCTDTSK();
  if (!working->EditSettings()) return nullptr;
  return working;
}

// ---- Models: each answers its catalogue row through its own operations.

namespace {
// Makes an owned string, since the catalogue holds views and the methods return std::string.
std::string Text(std::string_view text) { return std::string(text); }
}  // namespace

// A new object of the model's class with this one's name and XCTD values.
#define XCTDTSK_MODEL_CLONE(Class)                           \
  std::unique_ptr<CProbeConfiguration> Class::Clone() {      \
    auto copy = std::make_unique<Class>();                   \
    copy->SetName(GetName());                                \
    copy->CopyXCTDValues(*this);                             \
    return copy;                                             \
  }

// The copy edited in the dialog, taken over (name and XCTD values) only when accepted.
#define XCTDTSK_MODEL_CONFIGURE(Class)                                                \
  bool Class::Configure() {                                                           \
    std::unique_ptr<CXCTDTSKProbeConfiguration> copy = EditedCopy();                  \
    if (!copy) return false;                                                          \
    SetName(copy->GetName());                                                         \
    CopyXCTDValues(*copy);                                                            \
    return true;                                                                      \
  }

// The live drop takes the drop configuration as well; both kinds receive this very configuration
// object, not a clone.
#define XCTDTSK_MODEL_FACTORIES(Class, DropClass, LiveDropClass)                            \
  std::shared_ptr<CProbeDrop> Class::CreateProbeDrop(CVerudUvizezApplication* application) { \
    return std::make_shared<DropClass>(application, *this);                                 \
  }                                                                                         \
  std::shared_ptr<CProbeDropAcquisition> Class::CreateProbeDropAcquisition(                 \
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {   \
    return std::make_shared<LiveDropClass>(application, *this, dropConfiguration);          \
  }

// One row text may answer several methods: typeName is both the type name and the long probe name,
// and extension serves both extension methods. The description is composed from these, for example
// "XCTD-01 TSK (part number 000111)".
#define XCTDTSK_MODEL_IDENTITY(Class, Row)                                     \
  std::string Class::GetFileExtension() { return Text(Row.extension); }        \
  std::string Class::GetTypeName() { return Text(Row.typeName); }              \
  int Class::GetProbeTypeId() { return TypeIdOf(Row.partNumber); }             \
  std::string Class::GetProbeName() { return Text(Row.typeName); }             \
  std::string Class::GetShortProbeName() { return Text(Row.shortName); }       \
  std::string Class::GetProbeDescription() { return NameWithPartNumber(); }    \
  std::string Class::GetProbeFileExtension() { return Text(Row.extension); }   \
  std::string Class::GetFileNamePrefix() { return Text(Row.prefix); }          \
  std::string Class::GetPartNumberText() { return Text(Row.partNumber); }

// The base class defaults equal every row except in the XCTD-02 terminal depth of 1850 m, so at
// present only that model answers differently from the base.
#define XCTDTSK_MODEL_DEPTH(Class, Row)                                         \
  double Class::GetStandardTerminalDepth() { return Row.terminalDepth; }        \
  double Class::GetStandardCoefficientA() { return Row.fallRate[0]; }           \
  double Class::GetStandardCoefficientB() { return Row.fallRate[1]; }           \
  double Class::GetStandardCoefficientC() { return Row.fallRate[2]; }           \
  double Class::GetStandardFallRateCoefficientD() { return Row.fallRate[3]; }

XCTDTSK_MODEL_CONFIGURE(CXCTDTSK01ProbeConfiguration)
XCTDTSK_MODEL_IDENTITY(CXCTDTSK01ProbeConfiguration, XCTDTSKModels::XCTD01)
XCTDTSK_MODEL_FACTORIES(CXCTDTSK01ProbeConfiguration, CXCTDTSK01ProbeDrop, CXCTDTSK01ProbeDropAcquisition)
XCTDTSK_MODEL_CLONE(CXCTDTSK01ProbeConfiguration)
XCTDTSK_MODEL_DEPTH(CXCTDTSK01ProbeConfiguration, XCTDTSKModels::XCTD01)
bool CXCTDTSK01ProbeConfiguration::HandlesFileExtension(const std::string& extension) {
  return HandlesOwnOrRawFileExtension(extension);
}
void CXCTDTSK01ProbeConfiguration::AddFileFilters(MetFileIO::CFileFilter& filter) { AddOwnAndRawFileFilters(filter); }

// Configure, the depth answers and the raw file handling are inherited from the XCTD-01, so the
// depth figures in the TestDevice row are not what these methods return, though both rows now hold
// the same numbers. Clone must be its own: the inherited one would create a plain XCTD-01, and
// editing works on a clone.
XCTDTSK_MODEL_IDENTITY(CXCTDTSKTestDeviceProbeConfiguration, XCTDTSKModels::TestDevice)
XCTDTSK_MODEL_FACTORIES(CXCTDTSKTestDeviceProbeConfiguration, CXCTDTSKTestDeviceProbeDrop,
                        CXCTDTSKTestDeviceProbeDropAcquisition)
XCTDTSK_MODEL_CLONE(CXCTDTSKTestDeviceProbeConfiguration)

XCTDTSK_MODEL_CONFIGURE(CXCTDTSK02ProbeConfiguration)
XCTDTSK_MODEL_IDENTITY(CXCTDTSK02ProbeConfiguration, XCTDTSKModels::XCTD02)
XCTDTSK_MODEL_FACTORIES(CXCTDTSK02ProbeConfiguration, CXCTDTSK02ProbeDrop, CXCTDTSK02ProbeDropAcquisition)
XCTDTSK_MODEL_CLONE(CXCTDTSK02ProbeConfiguration)
XCTDTSK_MODEL_DEPTH(CXCTDTSK02ProbeConfiguration, XCTDTSKModels::XCTD02)

XCTDTSK_MODEL_CONFIGURE(CXCTDTSK03ProbeConfiguration)
XCTDTSK_MODEL_IDENTITY(CXCTDTSK03ProbeConfiguration, XCTDTSKModels::XCTD03)
XCTDTSK_MODEL_FACTORIES(CXCTDTSK03ProbeConfiguration, CXCTDTSK03ProbeDrop, CXCTDTSK03ProbeDropAcquisition)
XCTDTSK_MODEL_CLONE(CXCTDTSK03ProbeConfiguration)
XCTDTSK_MODEL_DEPTH(CXCTDTSK03ProbeConfiguration, XCTDTSKModels::XCTD03)

XCTDTSK_MODEL_IDENTITY(CXCTDTSK01AirProbeConfiguration, XCTDTSKModels::XCTD01Air)
XCTDTSK_MODEL_FACTORIES(CXCTDTSK01AirProbeConfiguration, CXCTDTSK01AirProbeDrop, CXCTDTSK01AirProbeDropAcquisition)
XCTDTSK_MODEL_DEPTH(CXCTDTSK01AirProbeConfiguration, XCTDTSKModels::XCTD01Air)

bool CXCTDTSK01AirProbeConfiguration::Configure() {
  std::unique_ptr<CXCTDTSKProbeConfiguration> copy = EditedCopy();
  if (!copy) return false;
  SetName(copy->GetName());
  CopyXCTDValues(*copy);
  // The cast holds because EditedCopy clones through this class's own Clone. This step is why the
  // shared Configure macro is not used: it would lose the edited signal levels.
  CopySignalLevels(static_cast<const CXCTDTSK01AirProbeConfiguration&>(*copy));
  return true;
}

// Written out instead of using the clone macro, which knows nothing of the signal levels; without
// them the edit dialog would open on default levels.
std::unique_ptr<CProbeConfiguration> CXCTDTSK01AirProbeConfiguration::Clone() {
  auto copy = std::make_unique<CXCTDTSK01AirProbeConfiguration>();
  copy->SetName(GetName());
  copy->CopyXCTDValues(*this);
  copy->CopySignalLevels(*this);
  return copy;
}

int CXCTDTSK01AirProbeConfiguration::ShowReadOnly() {
  Editor editor = GetEditor(true);
  return editor != nullptr && editor(*this, true) ? 1 : 0;
}

// Overrides the base so that the inherited EditedCopy reaches the air dialog instead of the common
// one.
bool CXCTDTSK01AirProbeConfiguration::EditSettings() {
  Editor editor = GetEditor(true);
  return editor != nullptr && editor(*this, false);
}

void CXCTDTSK01AirProbeConfiguration::CopySignalLevels(const CXCTDTSK01AirProbeConfiguration& other) {
  initialSignalLevel = other.initialSignalLevel;
  launchReductionFactor = other.launchReductionFactor;
  launchTone = other.launchTone;
}

void CXCTDTSK01AirProbeConfiguration::WriteTo(std::ostream& stream) {
  CXCTDTSKProbeConfiguration::WriteTo(stream);
  // The levels have no unset state, so all three keys are always written.
  MetFileIO::WriteElement<std::uint32_t>(stream, initialSignalLevel, "XCTDAIRISL");
  MetFileIO::WriteElement<std::uint32_t>(stream, launchReductionFactor, "XCTDAIRLRF");
  MetFileIO::WriteElement<std::uint32_t>(stream, launchTone, "XCTDAIRLTN");
}

void CXCTDTSK01AirProbeConfiguration::ReadFrom(std::istream& stream) {
  CXCTDTSKProbeConfiguration::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  // Writes straight into the members, past the 1 to 100 check of the setters. A configuration
  // without these keys keeps the levels it had.
  reader.AddElement<std::uint32_t>("XCTDAIRISL", &initialSignalLevel);
  reader.AddElement<std::uint32_t>("XCTDAIRLRF", &launchReductionFactor);
  reader.AddElement<std::uint32_t>("XCTDAIRLTN", &launchTone);
  reader.Read(stream);
}

void CXCTDTSK01AirProbeConfiguration::SetDefaults() {
  CXCTDTSKProbeConfiguration::SetDefaults();
  SetSignalLevelDefaults();
}

// Not virtual, so the constructor can call it. The in-class initialisers hold the same numbers,
// and a changed default belongs in both places.
void CXCTDTSK01AirProbeConfiguration::SetSignalLevelDefaults() {
  initialSignalLevel = 5;
  launchReductionFactor = 100;
  launchTone = 5;
}

// Compares addresses, not contents: the argument must be one of the catalogue objects themselves.
// A copy of a row matches none of them and would yield an XCTD-03.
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
  // The configuration is named with the row's elementName, such as "AXCTD-01 (Air-launched)", not
  // with its type name.
  prototype->SetName(std::string(model.elementName));
  return prototype;
}

const XCTDTSKModel& XCTDTSKModelOf(const CXCTDTSKProbeConfiguration& configuration) {
  // The test device first: it is an XCTD-01 configuration too.
  if (dynamic_cast<const CXCTDTSKTestDeviceProbeConfiguration*>(&configuration)) return XCTDTSKModels::TestDevice;
  // A dynamic_cast also succeeds for derived classes, so a new class derived from one of these
  // models needs its test placed above its parent's.
  if (dynamic_cast<const CXCTDTSK01ProbeConfiguration*>(&configuration)) return XCTDTSKModels::XCTD01;
  if (dynamic_cast<const CXCTDTSK01AirProbeConfiguration*>(&configuration)) return XCTDTSKModels::XCTD01Air;
  if (dynamic_cast<const CXCTDTSK02ProbeConfiguration*>(&configuration)) return XCTDTSKModels::XCTD02;
  // Taken for the XCTD-03 and for any class not tested above, so a new model without a test of its
  // own would be answered with this row.
  return XCTDTSKModels::XCTD03;
}
