/*
 * Keeps the settings of an XBT probe, writes them to and reads them from a stream, and turns them
 * into drops and acquisitions. A depth or coefficient that holds the invalid value falls back to
 * the constants of the model row, so "standard" is the absence of a custom value rather than a
 * flag. Reading passes depth, coefficients, salinity, threshold and window through the
 * range-checking setters, while the calibration points are assigned directly. Editing runs on a
 * clone through installed function pointers, and an accepted clone is copied back. Models are told
 * apart by the address of their row, so the rows are used by reference and not copied.
 */
#include "probes/xbt/probe_xbt_configuration.h"

#include <cmath>
#include <limits>

#include "foundation/met_file_io.h"
#include "probes/xbt/probe_xbt_drop.h"

namespace XBTModels {
// Part numbers are the project's probe type ids written as six digits.
const XBTModel T4{"XBT T-4", "T-4", "T-4", ".probe_t4", "T4_", "T4", "000101", 2100, 460, {0, 6.472, -0.00216},
                  {0, 6.691, -0.00225}};
// Both coefficient sets are equal here, so HasDistinctIGOSSCoefficients answers false for this
// model.
const XBTModel T5{"XBT T-5", "T-5", "T-5", ".probe_t5", "T5_", "T5", "000102", 2101, 1830, {0, 6.828, -0.00182},
                  {0, 6.828, -0.00182}};
// Shares the file name prefix "T5_" with the T-5; the extension is what differs between the two.
const XBTModel T5_20{"XBT T-5_20", "T-5_20", "T-5/20", ".probe_t520", "T5_", "T5/20", "000103", 2102, 1830,
                     {0, 6.828, -0.00182}, {0, 6.828, -0.00182}};
// The two sets give clearly different depths: after 60 s the standard one yields 388.32 - 7.776 =
// 380.5 m, the IGOSS one 401.46 - 8.1 = 393.4 m.
const XBTModel T6{"XBT T-6", "T-6", "T-6", ".probe_t6", "T6_", "T6", "000104", 2103, 460, {0, 6.472, -0.00216},
                  {0, 6.691, -0.00225}};
const XBTModel T7{"XBT T-7", "T-7", "T-7", ".probe_t7", "T7_", "T7", "000105", 2104, 760, {0, 6.472, -0.00216},
                  {0, 6.691, -0.00225}};
const XBTModel T10{"XBT T-10", "T-10", "T-10", ".probe_t10", "T0_", "T10", "000106", 2105, 200,
                   {0, 6.301, -0.00216}, {0, 6.301, -0.00216}};
const XBTModel T11{"XBT T-11", "T-11", "T-11", ".probe_t11", "T1_", "T11", "000107", 2106, 460,
                   {0, 1.7779, -0.000255}, {0, 1.7779, -0.000255}};
const XBTModel GreyKelp{"XBT Grey Kelp", "Grey Kelp", "Grey Kelp", ".probe_greykelp", "TG_", "Grey Kelp", "000108",
                        2107, 760, {0, 6.472, -0.00216}, {0, 6.691, -0.00225}};
// The model id does not follow the part number (000109 goes with 2118, 000110 with 2108), so
// neither can be computed from the other.
const XBTModel EnhancedGreyKelp{"XBT Enhanced Grey Kelp", "Enhanced Grey Kelp", "Enhanced Grey Kelp",
                                ".probe_enhanced_greykelp", "TE_", "Enhanced Grey Kelp", "000109", 2118, 760,
                                {0, 6.472, -0.00216}, {0, 6.691, -0.00225}};
const XBTModel LowTide{"XBT Low Tide", "Low Tide", "Low Tide", ".probe_lowtide", "TL_", "Low Tide", "000110", 2108,
                       1000, {0, 6.39, -0.00182}, {0, 6.39, -0.00182}};
}  // namespace XBTModels

namespace {
// The position counts: WriteTo and ReadFrom pair these keys by index with depth, coefficients A to
// C, salinity and noise threshold. A key moved here alone would swap values in the files.
constexpr const char* kDoubleKeys[] = {"XBTTRMDPTH", "XBTDPTHCFA", "XBTDPTHCFB", "XBTDPTHCFC", "XBTSALINTY",
                                       "XBTNOISETH"};
// Temperatures take places 0 to 2 and resistances 3 to 5, which is why the loops below address a
// resistance as 3 + i.
constexpr const char* kCalibrationKeys[] = {"XBTTMPCALA", "XBTTMPCALB", "XBTTMPCALC",
                                            "XBTRESCALA", "XBTRESCALB", "XBTRESCALC"};
// One set of editors serves every model configuration in the program; each stays null until its
// setter is called.
CXBTModelProbeConfiguration::Editor xbtEditor = nullptr;
CXBTModelProbeConfiguration::Editor xbtReadOnlyViewer = nullptr;
CXBTModelProbeConfiguration::Editor xbtProbeDropEditor = nullptr;
}  // namespace

// SetDefaults covers salinity, threshold and window; the depth, coefficients, calibration and
// overrides start as invalid through their member initializers.
CXBTProbeConfiguration::CXBTProbeConfiguration() { SetDefaults(); }
CXBTProbeConfiguration::~CXBTProbeConfiguration() = default;

// CloneModel and Configure both rely on this copy, so a new setting must be added here or an
// accepted edit would lose it.
void CXBTProbeConfiguration::CopySettings(const CXBTProbeConfiguration& other) {
  customDepth = other.customDepth;
  for (int i = 0; i < 3; ++i) {
    custom[i] = other.custom[i];
    temperatureCal[i] = other.temperatureCal[i];
    resistanceCal[i] = other.resistanceCal[i];
  }
  salinity = other.salinity;
  storedNoiseThreshold = other.storedNoiseThreshold;
  averagingWindow = other.averagingWindow;
  for (int i = 0; i < 4; ++i) {
    limitOverride[i] = other.limitOverride[i];
    thermistorOverride[i] = other.thermistorOverride[i];
  }
}

// The base class part goes first because ReadFrom reads it first. Unset values are written as the
// invalid value, which lets reading restore "standard" over an earlier custom value.
void CXBTProbeConfiguration::WriteTo(std::ostream& stream) {
  CProbeConfiguration::WriteTo(stream);
  const double doubles[] = {customDepth, custom[0], custom[1], custom[2], salinity, storedNoiseThreshold};
  for (int i = 0; i < 6; ++i) MetFileIO::WriteElement<double>(stream, doubles[i], kDoubleKeys[i]);
  MetFileIO::WriteElement<unsigned int>(stream, averagingWindow, "XBTAVEWIND");
  for (int i = 0; i < 3; ++i) MetFileIO::WriteElement<double>(stream, temperatureCal[i], kCalibrationKeys[i]);
  for (int i = 0; i < 3; ++i) MetFileIO::WriteElement<double>(stream, resistanceCal[i], kCalibrationKeys[3 + i]);
}

void CXBTProbeConfiguration::ReadFrom(std::istream& stream) {
  CProbeConfiguration::ReadFrom(stream);
  // NaN marks a key the file does not hold (the double element never takes a stored NaN).
  constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
  double doubles[6] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
  double calibration[6] = {kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent};
  unsigned int window = 0;
  bool hasWindow = false;
  {
    // The elements hold the addresses of the local variables above, which therefore have to
    // outlive the reader; the values are judged after it is gone.
    MetFileIO::CFileReader reader;
    for (int i = 0; i < 6; ++i)
      reader.AddElement(std::make_unique<MetFileIO::CFileElementDouble>(kDoubleKeys[i], &doubles[i]));
    for (int i = 0; i < 6; ++i)
      reader.AddElement(std::make_unique<MetFileIO::CFileElementDouble>(kCalibrationKeys[i], &calibration[i]));
    window = std::numeric_limits<unsigned int>::max() - 1;  // an even number no setter takes
    reader.AddElement<unsigned int>("XBTAVEWIND", &window);
    reader.Read(stream);
    hasWindow = window != std::numeric_limits<unsigned int>::max() - 1;
  }
  auto present = [](double v) { return !std::isnan(v); };
  // A stored 0.0 is taken like any other value: passed over, a salinity of 0 (fresh water) would come back
  // as 30 and a configuration on the IGOSS coefficients (A is 0) would read back as neither standard nor IGOSS.
  if (present(doubles[0])) {
    // The setter refuses the invalid value and would leave an earlier custom depth in place, so
    // this case has to be handled apart.
    if (IsInvalidValue(doubles[0]))
      UseStandardTerminalDepth();
    else
      SetCustomTerminalDepth(doubles[0]);
  }
  // Each coefficient is taken by itself: if B is out of range, the old B stays beside the newly
  // read A and C.
  for (int i = 0; i < 3; ++i) {
    if (!present(doubles[1 + i])) continue;
    if (IsInvalidValue(doubles[1 + i]))
      custom[i] = InvalidValue;
    else
      SetCoefficient(custom[i], doubles[1 + i]);
  }
  if (present(doubles[4])) SetSalinity(doubles[4]);
  if (present(doubles[5])) SetNoiseThreshold(doubles[5]);
  if (hasWindow) SetAveragingWindow(window);
  // No range check applies here, so a stored invalid value returns a calibration point to unset.
  for (int i = 0; i < 3; ++i) {
    if (present(calibration[i])) temperatureCal[i] = calibration[i];
    if (present(calibration[3 + i])) resistanceCal[i] = calibration[3 + i];
  }
}

double CXBTProbeConfiguration::GetTerminalDepth() {
  return IsInvalidValue(customDepth) ? GetStandardTerminalDepth() : customDepth;
}

bool CXBTProbeConfiguration::SetCustomTerminalDepth(double depth) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(depth >= 0.0) || IsInvalidValue(depth)) return false;
  customDepth = depth;
  return true;
}

bool CXBTProbeConfiguration::HasDistinctIGOSSCoefficients() {
  return GetStandardCoefficientA() != GetIGOSSCoefficientA() || GetStandardCoefficientB() != GetIGOSSCoefficientB() ||
         GetStandardCoefficientC() != GetIGOSSCoefficientC();
}

// A single custom coefficient is enough to make this false, even if it equals the standard one.
bool CXBTProbeConfiguration::UsesStandardCoefficients() {
  return IsInvalidValue(custom[0]) && IsInvalidValue(custom[1]) && IsInvalidValue(custom[2]);
}

// Exact comparison works because UseIGOSSCoefficients copies these same constants. Unset
// coefficients do not count as IGOSS, even on a model whose two sets are equal.
bool CXBTProbeConfiguration::UsesIGOSSCoefficients() {
  return custom[0] == GetIGOSSCoefficientA() && custom[1] == GetIGOSSCoefficientB() &&
         custom[2] == GetIGOSSCoefficientC();
}

void CXBTProbeConfiguration::UseIGOSSCoefficients() {
  custom[0] = GetIGOSSCoefficientA();
  custom[1] = GetIGOSSCoefficientB();
  custom[2] = GetIGOSSCoefficientC();
}

void CXBTProbeConfiguration::ClearCustomCoefficients() { custom[0] = custom[1] = custom[2] = InvalidValue; }

bool CXBTProbeConfiguration::SetCoefficient(double& member, double value) {
  if (!(value >= -100.0 && value <= 100.0) || IsInvalidValue(value)) return false;
  member = value;
  return true;
}

// The fallback is per coefficient: a T-7 with only B set to 6.5 falls with 0, 6.5 and -0.00216.
double CXBTProbeConfiguration::Effective(int i) {
  if (!IsInvalidValue(custom[i])) return custom[i];
  return i == 0 ? GetStandardCoefficientA() : i == 1 ? GetStandardCoefficientB() : GetStandardCoefficientC();
}

bool CXBTProbeConfiguration::SetSalinity(double value) {
  if (!(value >= 0.0 && value <= 100.0)) return false;
  salinity = value;
  return true;
}

bool CXBTProbeConfiguration::SetNoiseThreshold(double value) {
  if (!(value >= 0.0 && value <= 10.0)) return false;
  storedNoiseThreshold = value;
  return true;
}

// An odd window has a middle sample, which GetAveragingLag relies on: 9 gives 9 / 2 + 1 = 5, the
// fifth of nine.
bool CXBTProbeConfiguration::SetAveragingWindow(std::uint32_t window) {
  if (window < 1 || window > 21 || window % 2 == 0) return false;
  averagingWindow = window;
  return true;
}

void CXBTProbeConfiguration::SetDefaults() {
  salinity = 30.0;
  storedNoiseThreshold = 4.0;
  averagingWindow = 9;
}

// Unlike SetDefaults, this also clears custom values, calibration and overrides; the name stays.
void CXBTProbeConfiguration::ResetToDefaults() {
  UseStandardTerminalDepth();
  ClearCustomCoefficients();
  SetDefaults();
  for (int i = 0; i < 3; ++i) temperatureCal[i] = resistanceCal[i] = InvalidValue;
  for (int i = 0; i < 4; ++i) limitOverride[i] = thermistorOverride[i] = InvalidValue;
}

// ---- Models

CXBTModelProbeConfiguration::CXBTModelProbeConfiguration(const XBTModel& model) : model(model) {}

std::string CXBTModelProbeConfiguration::GetPartNumberText() {
  return "XBT " + std::string(model.designation) + " (part number " + std::string(model.partNumber) + ")";
}

// Leading zeros add nothing, so "000103" becomes 103; characters other than digits are skipped.
int CXBTModelProbeConfiguration::GetProbeTypeId() {
  int id = 0;
  for (char c : model.partNumber)
    if (c >= '0' && c <= '9') id = id * 10 + (c - '0');
  return id;
}

// The clone refers to the same model row, so the row must outlive every configuration made from
// it. The name is set separately because CopySettings leaves it out.
std::unique_ptr<CXBTModelProbeConfiguration> CXBTModelProbeConfiguration::CloneModel() {
  auto copy = std::make_unique<CXBTModelProbeConfiguration>(model);
  copy->SetName(GetName());
  copy->CopySettings(*this);
  return copy;
}

std::unique_ptr<CProbeConfiguration> CXBTModelProbeConfiguration::Clone() { return CloneModel(); }

void CXBTModelProbeConfiguration::SetEditor(Editor e) { xbtEditor = e; }
void CXBTModelProbeConfiguration::SetReadOnlyViewer(Editor viewer) { xbtReadOnlyViewer = viewer; }
void CXBTModelProbeConfiguration::SetProbeDropEditor(Editor editor) { xbtProbeDropEditor = editor; }

bool CXBTModelProbeConfiguration::EditForProbeDrop() {
  return xbtProbeDropEditor != nullptr && xbtProbeDropEditor(*this);
}

int CXBTModelProbeConfiguration::ShowReadOnly() {
  if (xbtReadOnlyViewer == nullptr) return 0;
  return xbtReadOnlyViewer(*this) ? 1 : 0;
}

// The editor changes the clone, so a cancelled dialog leaves this object untouched without any
// undo.
bool CXBTModelProbeConfiguration::Configure() {
  if (xbtEditor == nullptr) return false;
  auto working = CloneModel();
  if (!xbtEditor(*working)) return false;
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

namespace {
using StoredXBTDropMaker = std::shared_ptr<CProbeDrop> (*)(CVerudUvizezApplication*, CXBTModelProbeConfiguration&);

template <class Drop>
std::shared_ptr<CProbeDrop> NewStoredXBTModelDrop(CVerudUvizezApplication* application,
                                                  CXBTModelProbeConfiguration& configuration) {
  return std::make_shared<Drop>(application, configuration);
}

// Compares addresses, not contents: a copy of a row would match no drop class and give null. The
// fold runs left to right and keeps the first match.
template <class... Drops>
StoredXBTDropMaker StoredXBTDropMakerOf(const XBTModel& model) {
  StoredXBTDropMaker maker = nullptr;
  ((maker = maker == nullptr && &model == &Drops::GetStoredModel() ? &NewStoredXBTModelDrop<Drops> : maker), ...);
  return maker;
}
}  // namespace

std::shared_ptr<CProbeDrop> CXBTModelProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  const StoredXBTDropMaker maker =
      StoredXBTDropMakerOf<CXBTT4ProbeDrop, CXBTT5ProbeDrop, CXBTT5_20ProbeDrop, CXBTT6ProbeDrop, CXBTT7ProbeDrop,
                           CXBTT10ProbeDrop, CXBTT11ProbeDrop, CXBTGreyKelpProbeDrop, CXBTLowTideProbeDrop,
                           CXBTEnhancedGreyKelpProbeDrop>(model);
  // A model row without a drop class of its own still gets a drop, the general one.
  if (maker != nullptr) return maker(application, *this);
  return std::make_shared<CXBTModelProbeDrop>(application, *this);
}

std::shared_ptr<CProbeDropAcquisition> CXBTModelProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXBTProbeDropAcquisition>(application, *this, dropConfiguration);
}

// The element name is the prototype name, not the type name: the T-10 row gives "T10", while
// GetTypeName answers "XBT T-10".
std::unique_ptr<CXBTModelProbeConfiguration> NewXBTPrototype(const XBTModel& model) {
  auto prototype = std::make_unique<CXBTModelProbeConfiguration>(model);
  prototype->SetName(std::string(model.prototypeName));
  return prototype;
}
