/*
 * Holds the two default calibration sets of an XCP probe and moves calibrations between memory,
 * settings streams, stored drops and two kinds of text file. One table of keys and member pointers
 * drives saving, reading and comparing, and its first 35 rows also fix the order of the default
 * arrays. The text readers parse everything into local storage before touching a member, so a
 * refused file leaves the calibration whole. Loading from a drop works differently: it overlays
 * the values present on what is already there.
 */
#include "probes/xcp/probe_xcp_calibration.h"

#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"
#include "foundation/number_text.h"
#include "units/units_length.h"

namespace {

// Pairs a settings key with the member it stores. Reordering the first 35 rows of the table below
// would send default values to the wrong members, since ApplySet matches them by position alone.
struct SavedDouble {
  const char* key;
  double CXCPCalibration::*member;
};

// Saved order; DepthOffset is never saved.
constexpr SavedDouble kSaved[] = {
    {"XCPCLGCCA1", &CXCPCalibration::Gcca1},
    {"XCPCLGCCA2", &CXCPCalibration::Gcca2},
    {"XCPCLGCCA3", &CXCPCalibration::Gcca3},
    {"XCPCLGCCP1", &CXCPCalibration::Gccp1},
    {"XCPCLGCCP2", &CXCPCalibration::Gccp2},
    {"XCPCLGCCP3", &CXCPCalibration::Gccp3},
    {"XCPCLGEFA1", &CXCPCalibration::Gefa1},
    {"XCPCLGEFA2", &CXCPCalibration::Gefa2},
    {"XCPCLGEFA3", &CXCPCalibration::Gefa3},
    {"XCPCLGEFP1", &CXCPCalibration::Gefp1},
    {"XCPCLGEFP2", &CXCPCalibration::Gefp2},
    {"XCPCLGEFP3", &CXCPCalibration::Gefp3},
    {"XCPCLGCRA1", &CXCPCalibration::Gcora1},
    {"XCPCLGCRA2", &CXCPCalibration::Gcora2},
    {"XCPCLGCRA3", &CXCPCalibration::Gcora3},
    {"XCPCLGCRP1", &CXCPCalibration::Gcorp1},
    {"XCPCLGCRP2", &CXCPCalibration::Gcorp2},
    {"XCPCLGCRP3", &CXCPCalibration::Gcorp3},
    {"XCPCLGCVFA", &CXCPCalibration::Gcvfa},
    {"XCPCLGCVFP", &CXCPCalibration::Gcvfp},
    {"XCPCLGEVFA", &CXCPCalibration::Gevfa},
    {"XCPCLGEVFP", &CXCPCalibration::Gevfp},
    {"XCPCLAMMEN", &CXCPCalibration::AmplitudeMean},
    {"XCPCLAMGC1", &CXCPCalibration::AmplitudeGainCorrection1},
    {"XCPCLAMGC2", &CXCPCalibration::AmplitudeGainCorrection2},
    {"XCPCLPHGC1", &CXCPCalibration::PhaseGainCorrection1},
    {"XCPCLPHGC2", &CXCPCalibration::PhaseGainCorrection2},
    {"XCPCLTCOF1", &CXCPCalibration::TemperatureCoefficient1},
    {"XCPCLTCOF2", &CXCPCalibration::TemperatureCoefficient2},
    {"XCPCLTCOF3", &CXCPCalibration::TemperatureCoefficient3},
    {"XCPCLTCOF4", &CXCPCalibration::TemperatureCoefficient4},
    {"XCPCLTCOF5", &CXCPCalibration::TemperatureCoefficient5},
    {"XCPCLTCOF6", &CXCPCalibration::TemperatureCoefficient6},
    {"XCPCLTDCR1", &CXCPCalibration::TemperatureCorrection1},
    {"XCPCLTDCR2", &CXCPCalibration::TemperatureCorrection2},
    {"XCPCLDCOF1", &CXCPCalibration::DepthCoefficient1},
    {"XCPCLDCOF2", &CXCPCalibration::DepthCoefficient2},
    {"XCPCLDCOF3", &CXCPCalibration::DepthCoefficient3},
    {"XCPCLPAREA", &CXCPCalibration::ProbeArea},
};
// The serial number is text, so it stands outside the table of doubles and is written after its 39
// rows as the fortieth record.
constexpr const char* kCalibrationSerialKey = "XCPCLPSRNM";

// Members 1-35 of the two default sets, in saved order.
constexpr double kFactory[35] = {1813.0, 0.0, 0.0, -179.2832, 0.0058, -0.0011, 25268.0, 0.0, 0.0,
                                 19.82, -1.22, 0.025, 918.0, 0.0, 0.0, -170.4116, -0.0121, -0.0105,
                                 500.0, 0.0, 500.0, 0.0, 0.058, 1.0099, -0.007,
                                 -0.25 * 3.141592653589793 / 180.0, 0.0,
                                 -99.0687286644, 1.13422688945, -0.00654532084971, 2.13113005561e-05,
                                 -3.48347929616e-08, 2.33466947038e-11, 0.0, 0.0};
// The two phase gain corrections are given in degrees and converted to radians: 31.2 degrees
// becomes about 0.5445 and -4.6 degrees about -0.0803.
constexpr double kUWAPL[35] = {1809.877761, -1.25653911, 0.18856556, 29.826971133, 10.265226263, -0.176531452,
                               23866.12044581, 107.99111272898, -0.905827321, -138.158938796, 9.759010754,
                               -0.180878978, 898.89564739, 0.453188608, 0.0717425016, 56.552652832, 7.783581145,
                               -0.112472607, 500.0, 0.0, 494.66, 0.0, 0.058, 1.0, 0.0,
                               31.2 * 3.141592653589793 / 180.0, -4.6 * 3.141592653589793 / 180.0,
                               -99.0687286644, 1.13422688945, -0.00654532084971, 2.13113005561e-05,
                               -3.48347929616e-08, 2.33466947038e-11, -0.1, -0.000075};

// Sets every double member but leaves the serial number alone. Taking the array by reference to
// exactly 35 elements makes a list of another declared size fail to compile.
void ApplySet(CXCPCalibration& c, const double (&values)[35], double depth1, double depth2, double depth3) {
  for (int i = 0; i < 35; ++i) c.*kSaved[i].member = values[i];
  c.DepthOffset = CXCPCalibration::DefaultDepthOffset();
  // The stored constant term already contains the offset: 4.68 + 7.5 = 12.18 for either default
  // set.
  c.DepthCoefficient1 = depth1 + c.DepthOffset;
  c.DepthCoefficient2 = depth2;
  c.DepthCoefficient3 = depth3;
  c.ProbeArea = 580.0;
}

bool ReadTextFile(const std::string& path, std::string& text) {
  // Binary mode hands the bytes over unchanged. An empty file counts as read here; the parsers
  // then refuse its empty text.
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Returns a reference to the one stored hook, so the setter assigns through it and ShowDialog
// reads the same variable. It is null until a hook is installed, and setting null removes it
// again.
XCPCalibrationDialogHook& CalibrationDialogHook() {
  static XCPCalibrationDialogHook hook = nullptr;
  return hook;
}

}  // namespace

void SetXCPCalibrationDialogHook(XCPCalibrationDialogHook hook) { CalibrationDialogHook() = hook; }

// The double members have no initialisers, so this call is what keeps a new calibration from
// holding indeterminate values.
CXCPCalibration::CXCPCalibration() { SetFactoryDefaults(); }

void CXCPCalibration::SetFactoryDefaults() {
  ApplySet(*this, kFactory, DefaultDepthCoefficient1(), DefaultDepthCoefficient2(), DefaultDepthCoefficient3());
  // Written over the last two array values that ApplySet has just copied, so the header's
  // functions have the final say on them.
  TemperatureCorrection1 = DefaultTemperatureCorrection1();
  TemperatureCorrection2 = DefaultTemperatureCorrection2();
}

void CXCPCalibration::SetUWAPLDefaults() {
  ApplySet(*this, kUWAPL, UWAPLDepthCoefficient1(), UWAPLDepthCoefficient2(), UWAPLDepthCoefficient3());
  TemperatureCorrection1 = UWAPLTemperatureCorrection1();
  TemperatureCorrection2 = UWAPLTemperatureCorrection2();
}

bool CXCPCalibration::ShowDialog() {
  // The hook receives this object itself, so leaving it unchanged on cancel is the hook's duty.
  return CalibrationDialogHook() ? CalibrationDialogHook()(*this) : false;
}

void CXCPCalibration::Write(std::ostream& stream) const {
  for (const SavedDouble& saved : kSaved) MetFileIO::WriteElement<double>(stream, this->*saved.member, saved.key);
  MetFileIO::WriteElement<std::string>(stream, ProbeSerialNumber, kCalibrationSerialKey);
}

void CXCPCalibration::Read(std::istream& stream) {
  MetFileIO::CFileReader reader;
  // Registers each member's address under the key that Write uses. All of them must be registered
  // before the stream is read.
  for (const SavedDouble& saved : kSaved) reader.AddElement<double>(saved.key, &(this->*saved.member));
  reader.AddElement<std::string>(kCalibrationSerialKey, &ProbeSerialNumber);
  reader.Read(stream);
}

void CXCPCalibration::LoadFromProbeDropFile(CProbeDropFile& file) {
  // A value the drop does not hold leaves the member as it was, so whatever was set before the
  // load, such as a default, remains.
  const auto take = [](double value, double& member) {
    if (value != InvalidValue) member = value;
  };
  take(file.GetXCPGcca1(), Gcca1);
  take(file.GetXCPGcca2(), Gcca2);
  take(file.GetXCPGcca3(), Gcca3);
  take(file.GetXCPGccp1(), Gccp1);
  take(file.GetXCPGccp2(), Gccp2);
  take(file.GetXCPGccp3(), Gccp3);
  take(file.GetXCPGcora1(), Gcora1);
  take(file.GetXCPGcora2(), Gcora2);
  take(file.GetXCPGcora3(), Gcora3);
  take(file.GetXCPGcorp1(), Gcorp1);
  take(file.GetXCPGcorp2(), Gcorp2);
  take(file.GetXCPGcorp3(), Gcorp3);
  take(file.GetXCPGefa1(), Gefa1);
  take(file.GetXCPGefa2(), Gefa2);
  take(file.GetXCPGefa3(), Gefa3);
  take(file.GetXCPGefp1(), Gefp1);
  take(file.GetXCPGefp2(), Gefp2);
  take(file.GetXCPGefp3(), Gefp3);
  // The drop file's names differ from the members here: Gefvfa and Gefvfp fill the Gevf pair,
  // Gccvfa and Gccvfp the Gcvf pair.
  take(file.GetXCPGefvfa(), Gevfa);
  take(file.GetXCPGefvfp(), Gevfp);
  take(file.GetXCPGccvfa(), Gcvfa);
  take(file.GetXCPGccvfp(), Gcvfp);
  take(file.GetXCPProbeArea(), ProbeArea);
  const double d1 = file.GetXCPDepthCoefficient1();
  const double d2 = file.GetXCPDepthCoefficient2();
  const double d3 = file.GetXCPDepthCoefficient3();
  // The three terms are taken together or not at all, since a partial set would mix two depth
  // polynomials. The test also has to precede the conversion, which would turn the invalid value
  // into an ordinary number.
  if (d1 != InvalidValue && d2 != InvalidValue && d3 != InvalidValue) {
    const CFeet feet;
    const bool inFeet = file.UsesImperialUnits();
    DepthCoefficient1 = inFeet ? feet.ConvertToBase(d1) : d1;
    DepthCoefficient2 = inFeet ? feet.ConvertToBase(d2) : d2;
    DepthCoefficient3 = inFeet ? feet.ConvertToBase(d3) : d3;
  }
  take(file.GetXCPTemperatureCorrection1(), TemperatureCorrection1);
  take(file.GetXCPTemperatureCorrection2(), TemperatureCorrection2);
  // Taken without a test, unlike the numbers, so an empty serial number replaces the one held.
  ProbeSerialNumber = file.GetProbeSerialNumber();
}

bool CXCPCalibration::ReadFactoryFile(const std::string& path) {
  std::string text;
  return ReadTextFile(path, text) && ReadFactoryText(text);
}

bool CXCPCalibration::ReadZR12aCalibrationFile(const std::string& path) {
  std::string text;
  return ReadTextFile(path, text) && ReadZR12aCalibrationText(text);
}

bool CXCPCalibration::ReadFactoryText(const std::string& text) {
  std::istringstream file(text);
  // The classic locale keeps the point as the decimal mark whatever the program's global locale
  // is.
  file.imbue(std::locale::classic());
  std::string word;
  if (!(file >> word)) return false;
  // For example, "123A1813.0B918.0C25268.0D500.0E490.0" gives serial 123, Gcca1 1813, Gcora1 918,
  // Gefa1 25268, Gevfa 500 and Gcvfa 490. Letters in a serial number are lost, and an exponent
  // splits a number in two: 1e3 reads as 1 and 3.
  for (char& c : word) {
    if (!((c >= '0' && c <= '9') || c == '.')) c = ' ';
  }
  std::istringstream fields(word);
  fields.imbue(std::locale::classic());
  std::string serial;
  if (!(fields >> serial)) return false;
  double numbers[5];
  for (double& number : numbers) {
    if (!(fields >> number)) return false;
  }
  // Assignment starts only after all five numbers have been read, which keeps a short file from
  // changing anything. Further numbers in the word are ignored.
  ProbeSerialNumber = serial;
  Gcca1 = numbers[0];
  Gcora1 = numbers[1];
  Gefa1 = numbers[2];
  Gevfa = numbers[3];
  Gcvfa = numbers[4];
  return true;
}

bool CXCPCalibration::ReadZR12aCalibrationText(const std::string& text) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  double numbers[28];
  for (double& number : numbers) {
    // Stops at the first value that is absent, unreadable or -99, while the members are still
    // untouched. Text after the 28th number is not looked at.
    if (!(stream >> number) || number == -99.0) return false;
  }
  // The order of the file, not of the saved table: the probe area comes first, the Gcor
  // polynomials precede the Gef ones, and Gevf precedes Gcvf.
  double* const targets[28] = {&ProbeArea, &Gcca1, &Gcca2, &Gcca3, &Gccp1, &Gccp2, &Gccp3, &Gcora1, &Gcora2,
                               &Gcora3, &Gcorp1, &Gcorp2, &Gcorp3, &Gefa1, &Gefa2, &Gefa3, &Gefp1, &Gefp2,
                               &Gefp3, &Gevfa, &Gevfp, &Gcvfa, &Gcvfp, &DepthCoefficient1, &DepthCoefficient2,
                               &DepthCoefficient3, &TemperatureCorrection1, &TemperatureCorrection2};
  for (int k = 0; k < 28; ++k) *targets[k] = numbers[k];
  return true;
}

bool operator==(const CXCPCalibration& a, const CXCPCalibration& b) {
  for (const SavedDouble& saved : kSaved) {
    // Values are compared exactly, with no tolerance. A NaN in any member makes a calibration
    // unequal even to itself.
    if (!(a.*saved.member == b.*saved.member)) return false;
  }
  return a.DepthOffset == b.DepthOffset && a.ProbeSerialNumber == b.ProbeSerialNumber;
}

std::string FormatCalibrationValue(double value) {
  char buffer[64];
  // Trailing zeros are dropped, so 1813.0 shows as 1813, and small values take an exponent, as in
  // 2.13113005561e-05. The longest such text is far shorter than the buffer.
  FormatC(buffer, sizeof buffer, "%.12g", value);
  return buffer;
}
