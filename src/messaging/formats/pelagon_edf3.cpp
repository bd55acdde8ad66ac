/*
 * Builds an export data file for one probe drop: a header of labelled lines, then one line of
 * separated columns per data index. The service picks a session class by probe family. The family
 * header writers first run the shared header block, then add their own calibration lines and field
 * list, and end with the "// Data" line that opens the data section. The line writers fetch values
 * by index through getters that fill an out parameter, then format them with fixed decimals. Field
 * list and columns are produced by separate methods that read the same service settings, so a
 * column added, dropped or moved in one must change in the other too.
 */
#include "messaging/formats/pelagon_edf3.h"

#include <algorithm>
#include <initializer_list>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "foundation/number_text.h"
#include "messaging/basictext_helper.h"
#include "units/units_length.h"

using namespace ProfileAttributes;

namespace {

// Attributes and channels that only the export data file reads.
constexpr int kAcquisitionUnit = 3001;
constexpr int kOceanDepth = 2119, kKeelOffset = 2120;
// Each of these is the first of four consecutive ids; the XCTD header adds 0 to 3, so it reads
// 1101 to 1104 and 1201 to 1204.
constexpr int kXCTDTemperatureCoefficient1 = 1101, kXCTDConductivityCoefficient1 = 1201;
constexpr int kXCTDFrameWord = 200;
constexpr int kXCPFh = 4100, kXCPFz = 4101, kXCPDeclinationReal = 4102, kXCPDeclinationImaginary = 4103;
// First id of a consecutive run: the XCP header adds one per label, so its 31 labels read 4104 to
// 4134.
constexpr int kXCPFirstCoefficient = 4104;
constexpr int kXCPTiltCorrect = 4200, kXCPTrueHeading = 4201;
constexpr int kXBPSensitivity = 5100;
constexpr int kXCPProbeArea = 4135, kXCPSample = 4136;
// Kept in the order of the header names T Pwr, E Pwr, C Pwr, because the data line simply walks
// this array.
constexpr int kXCPPowers[] = {4006, 4007, 4008};
// Pairs of channel and decimals, in the order of the header names from T Freq to Re Cor. The seven
// entries must stay in step with those seven names.
constexpr std::pair<int, int> kXCPDiagnostics[] = {{4009, 3}, {4010, 3}, {4011, 3}, {4014, 3},
                                                   {4015, 2}, {4016, 3}, {4017, 3}};
constexpr int kXBPReducedVoltage = 5011, kXBPVoltage = 5001;
constexpr int kXCPPowerWidth = 14;

// A single byte, the degree sign in Latin-1. The header text is therefore one-byte encoded, not
// UTF-8, as is the superscript three in the XCTD density unit.
const char* const kDegree = "\xB0";

using Columns = std::initializer_list<std::pair<double, int>>;

// Turns stream flags into a format letter: fixed gives f, scientific gives e, and an empty flag
// set falls through to g. With f and e the precision counts decimals; with g it counts significant
// digits, so 6 means something different for {} than for std::ios::fixed.
std::string Number(double value, std::ios::fmtflags notation, int precision, bool upperCase = false) {
  const std::ios::fmtflags field = notation & std::ios::floatfield;
  const char letter = field == std::ios::fixed ? 'f' : field == std::ios::scientific ? 'e' : 'g';
  return StreamDoubleText(value, letter, precision, false, upperCase);
}

// "Field1           :  " and the like: the label padded to 17 characters, a colon and two blanks.
std::string Label(const std::string& name) {
  std::string label = name;
  // The test also protects the subtraction: sizes are unsigned, so a name longer than 17 would
  // wrap round to a huge count. Such a name is left whole and only pushes the colon to the right.
  if (label.size() < 17) label.append(17 - label.size(), ' ');
  return label + ":  ";
}

}  // namespace

// ---- Service

CPelagonEDF3Messaging::CPelagonEDF3Messaging(CDataSetManager* manager) : manager(manager) { Follow(manager); }

// Runs before the members and base classes are destroyed, so the window goes while this class's
// part of the object still exists.
CPelagonEDF3Messaging::~CPelagonEDF3Messaging() { DestroyWindow(); }

// The template arguments are positional, one session class per probe family. Swapping two of them
// would give one family the other's header and columns.
CBasicTextMessaging::SessionPtr CPelagonEDF3Messaging::CreateSession(std::uint32_t dataSetId) {
  return CreateProbeFamilySession<CPelagonEDF3SessionXBT, CPelagonEDF3SessionXBTAir, CPelagonEDF3SessionXSV,
                                  CPelagonEDF3SessionXCTD, CPelagonEDF3SessionXCP, CPelagonEDF3SessionXBP>(
      this, manager, dataSetId);
}

// ---- Common header

// The header is written by the session update alone, before the first data line, so a file never holds
// two of them.
CPelagonEDF3Session::CPelagonEDF3Session(CPelagonEDF3Messaging* service, CDataSet* dataSet)
    : CPelagonASCIISession(service, dataSet), edfService(service) {}

// The invalid test has to come before formatting; otherwise the marker for a missing value would
// be printed as if it were a measurement.
std::string CPelagonEDF3Session::ValueText(double value, std::ios::fmtflags notation, int precision,
                                           bool upperCase) {
  if (edfService->IsInvalidDouble(value)) return edfService->GetInvalidDataText();
  return Number(value, notation, precision, upperCase);
}

// Takes metres whatever the unit setting and adds the unit itself. With 0 decimals, 100 m becomes
// "100 m" or "328 ft". The invalid test looks at the unconverted value, since scaling to feet
// would change the marker beyond recognition; the invalid text carries no unit.
std::string CPelagonEDF3Session::LengthText(double metres, int decimals) {
  if (edfService->IsInvalidDouble(metres)) return edfService->GetInvalidDataText();
  if (edfService->IsEnglishUnits())
    return Number(CFeet().ConvertFromBase(metres), std::ios::fixed, decimals) + " ft";
  return Number(metres, std::ios::fixed, decimals) + " m";
}

std::string CPelagonEDF3Session::GetUnitsText() {
  return edfService->IsEnglishUnits() ? "English" : "Metric";
}

// A terminal depth the drop does not know is written as such, never as a number of metres.
std::string CPelagonEDF3Session::GetTerminalDepthText() {
  return LengthText(DoubleAttribute(*GetDataSet(), kTerminalDepth, InvalidValue), 0);
}

// A coefficient the drop does not know is written as such: in general notation it would pass for one.
std::string CPelagonEDF3Session::GetDepthCoefficientText(int attribute) {
  const double value = DoubleAttribute(*GetDataSet(), attribute, InvalidValue);
  // Zero is caught first because general notation would print it as a bare "0". The other values
  // are scaled by the same feet-per-metre factor whatever their index: 6.472 is written as 21.2336
  // in English units.
  if (value == 0.0) return "0.0";
  if (edfService->IsInvalidDouble(value)) return edfService->GetInvalidDataText();
  return Number(edfService->IsEnglishUnits() ? CFeet().ConvertFromBase(value) : value, {}, 6);
}

// A part the drop does not answer counts as unknown (-1), which zeroes the whole date or time.
std::string CPelagonEDF3Session::GetLaunchDateText() {
  return DateTimeText(*GetDataSet(), {kMonth, kDay, kYear}, {2, 2, 4}, '/', -1);
}

std::string CPelagonEDF3Session::GetLaunchTimeText() {
  return DateTimeText(*GetDataSet(), {kHour, kMinute, kSecond}, {2, 2, 2}, ':', -1);
}

// An empty result tells the header block to leave the whole line out. Zero counts as not entered,
// so a depth of 0 gives no line, while 35.5 m gives "35.50 m" in metric units.
std::string CPelagonEDF3Session::GetOceanDepthText() {
  double value = DoubleAttribute(*GetDataSet(), kOceanDepth, InvalidValue);
  if (GetDataSet()->IsMissing(&value) || value == 0.0) return {};
  return LengthText(value, 2);
}

// Follows the same rule as the ocean depth: a missing or zero offset returns an empty text, and
// the header then has no offset line.
std::string CPelagonEDF3Session::GetKeelOffsetText() {
  double value = DoubleAttribute(*GetDataSet(), kKeelOffset, InvalidValue);
  if (GetDataSet()->IsMissing(&value) || value == 0.0) return {};
  return LengthText(value, 2);
}

// The information fields and the six launch lines that are always written.
std::string CPelagonEDF3Session::GetInfoFieldCountText() {
  // The six are date, time, sequence number, latitude, longitude and serial number. A drop with 3
  // information fields gives 9; a negative count is raised to 0 first and gives 6.
  return std::to_string(std::max(0, IntAttribute(*GetDataSet(), kInfoFieldCount)) + 6);
}

// Starts from the bare label and lets each setting that applies add its phrase, so averaging and
// the calibration note can stand on one line. The caller states whether its columns can hold
// calibrated temperatures.
std::string CPelagonEDF3Session::GetOperationsText(bool calibratedColumns) {
  CPelagonEDF3Messaging& service = *edfService;
  const std::string label = "Operations       :  ";
  std::string text = label;
  if (service.IsDataFormatAveraged()) {
    text += "Averaged";
  } else if (service.IsDataFormatInflectionPoints()) {
    // Assigns rather than appends: this variant brings its own label with narrower padding. The
    // calibration phrase below can still be added after the closing bracket.
    text = "Operations     :  Inflection Points (Tolerance = " + Number(GetTolerance(), {}, 6) +
           ", Max No. of Points = " + std::to_string(service.GetMaximumInflectionPoints()) + ")";
  }
  // Only XBT columns hold calibrated temperatures: in another family's file the phrase would be false, and the
  // reader would take that file's temperatures for calibrated ones and drop them.
  if (calibratedColumns && service.IncludeCalibrationIdentifier()) {
    if (service.IsXBTCalibratedOnly())
      text += " Calibrated Temperature";
    else if (service.IsXBTCalibratedAndUncalibrated())
      text += " Both Calibrated and Uncalibrated Temperature";
  }
  // "None" is recognised by the text still being equal to the untouched label. A new option must
  // therefore change the text in some way, or it will be reported as "None".
  if (text == label) text += "None";
  return text;
}

// Writes the part that all families share, in a fixed order. The family sessions call it before
// adding their own sections, so it ends without a field list or the "// Data" line.
void CPelagonEDF3Session::WriteHeaderBlock(CBasicTextHelper& helper) {
  CDataSet& dataSet = *GetDataSet();
  helper.WriteLine("// ZR40 EXPORT DATA FILE  (EDF)");
  helper.WriteLine("// File Information");
  helper.WriteLine("Raw Data Filename:  " + TextAttribute(dataSet, kRawDataFile));
  helper.WriteLine("// System Information");
  helper.WriteLine("Units            :  " + GetUnitsText());
  helper.WriteLine("// Probe Information");
  helper.WriteLine("Probe Type       :  " + TextAttribute(dataSet, kProbeTypeName));
  helper.WriteLine("Terminal Depth   :  " + GetTerminalDepthText());
  helper.WriteLine("Depth Equation   :  ");
  // The label counts from 1 and the id from 0, so this relies on the four depth coefficient
  // attributes having consecutive ids after kDepthCoefficient1.
  for (int i = 0; i < 4; ++i)
    helper.WriteLine("Depth Coeff. " + std::to_string(i + 1) + "   :  " +
                     GetDepthCoefficientText(kDepthCoefficient1 + i));
  WriteCalibrationBlock(helper);
  helper.WriteLine("// Launch Information");
  helper.WriteLine("Num Info Fields  :  " + GetInfoFieldCountText());
  helper.WriteLine("Date of Launch   :  " + GetLaunchDateText());
  helper.WriteLine("Time of Launch   :  " + GetLaunchTimeText());
  helper.WriteLine("Sequence Number  :  " + TextAttribute(dataSet, kSequenceNumber));
  helper.WriteLine("Latitude         :  " + GetLatitudeText());
  helper.WriteLine("Longitude        :  " + GetLongitudeText());
  // The text is fetched once and serves as both test and value; an empty one drops the line with
  // its label.
  if (const std::string text = GetOceanDepthText(); !text.empty())
    helper.WriteLine("Ocean Depth      :  " + text);
  if (const std::string text = GetKeelOffsetText(); !text.empty())
    helper.WriteLine("Offset from Surface/Keel :  " + text);
  helper.WriteLine("Serial Number    :  " + TextAttribute(dataSet, kSerialNumber));
  WriteInfoFields(helper);
  helper.WriteLine("// Memo");
  WriteMemo(helper);
  helper.WriteLine("// Hardware");
  helper.WriteLine("ZR40 Device      :  " + TextAttribute(dataSet, kAcquisitionUnit));
}

// Called from the shared header for every family, so it filters here: a drop that is not an XBT,
// or a service with the coefficients switched off, adds nothing.
void CPelagonEDF3Session::WriteCalibrationBlock(CBasicTextHelper& helper) {
  CDataSet& dataSet = *GetDataSet();
  if (!BoolAttribute(dataSet, kXBT) || !edfService->IncludeCalibrationCoefficients()) return;
  // Only the coefficients that are known and not zero.
  for (const auto& [label, id] : kXBTCalibrationCoefficients) {
    const double value = DoubleAttribute(dataSet, id, InvalidValue);
    // Zero is skipped here, unlike the depth coefficients, where it is written as "0.0". A reader
    // must take an absent label as not known or zero.
    if (value == 0.0 || edfService->IsInvalidDouble(value)) continue;
    helper.WriteLine(label + Number(value, {}, 6));
  }
  // Sits behind the early return above, so switching off the calibration coefficients also removes
  // the thermistor serial number.
  if (const std::string text = TextAttribute(dataSet, kThermistorText); !text.empty())
    helper.WriteLine("Thermistor Serial Number    :  " + text);
}

void CPelagonEDF3Session::WriteInfoFields(CBasicTextHelper& helper) {
  for (const auto& [name, value] : InfoFields(*GetDataSet())) helper.WriteLine(Label(name) + value);
}

// Memo lines go out as they are, without a comment prefix, between the "// Memo" and "// Hardware"
// lines.
void CPelagonEDF3Session::WriteMemo(CBasicTextHelper& helper) {
  for (const std::string& line : MemoLines(*GetDataSet())) helper.WriteLine(line);
}

// ---- Section pieces and data lines

void CPelagonEDF3Session::WriteInformationLine(CBasicTextHelper& helper) {
  helper.WriteLine("// Information - " + TextAttribute(*GetDataSet(), kProbeFamily));
}

// Only the XBT session passes the flag; the others leave it out, so their operations line gets no
// calibration note.
void CPelagonEDF3Session::WritePostProcessing(CBasicTextHelper& helper, bool calibratedColumns) {
  helper.WriteLine("// Post-Processing");
  helper.WriteLine(GetOperationsText(calibratedColumns));
}

// The count is taken from the list itself, so it cannot disagree with the lines below it. Names
// are numbered from 1 as "Field1", without a blank; the XCP and XBP headers write "Field 1" and
// build their lines themselves.
void CPelagonEDF3Session::WriteFieldList(CBasicTextHelper& helper, std::initializer_list<std::string> names) {
  helper.WriteLine("// Data Fields");
  helper.WriteLine(Label("Num Data Fields") + std::to_string(names.size()));
  int n = 0;
  for (const std::string& name : names) helper.WriteLine(Label("Field" + std::to_string(++n)) + name);
}

void CPelagonEDF3Session::WriteValues(CBasicTextHelper& helper,
                                      std::initializer_list<std::pair<double, int>> values,
                                      const char* tail) {
  WriteSeparatedValues(helper, edfService->GetValueSeparator(), values, tail);
}

namespace {
std::string Length(CPelagonEDF3Messaging& service) { return service.IsEnglishUnits() ? "(ft)" : "(m)"; }
// Gives the unit with its brackets, ready to be put after a column name. It reads the setting at
// the time of the call, so a header built after a change of units shows the new one.
std::string Temperature(CPelagonEDF3Messaging& service) {
  return std::string("(") + kDegree + (service.IsEnglishUnits() ? "F)" : "C)");
}
std::string Speed(CPelagonEDF3Messaging& service) { return service.IsEnglishUnits() ? "(ft/s)" : "(m/s)"; }
}  // namespace

// A salinity the drop does not know is written as such: as 0.00 ppt it would pass for the assumed salinity.
static void WriteSalinityLine(CBasicTextHelper& helper, CPelagonEDF3Messaging& service, CDataSet& dataSet) {
  const double salinity = DoubleAttribute(dataSet, kAssumedSalinity, InvalidValue);
  helper.WriteLine(Label("Salinity") + (service.IsInvalidDouble(salinity)
                                                  ? service.GetInvalidDataText()
                                                  : Number(salinity, std::ios::fixed, 2) + " ppt"));
}

// XBT: with the calibrated temperature alone the field lines keep the plain names; the operations line carries
// the calibration note.
void CPelagonEDF3SessionXBT::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CPelagonEDF3Messaging& service = *EDF();
  WriteInformationLine(helper);
  WriteSalinityLine(helper, service, *GetDataSet());
  WritePostProcessing(helper, true);
  const std::string time = "Time (sec)", depth = "Depth " + Length(service),
                    speed = "Sound Velocity " + Speed(service);
  const std::string temperature = "Temperature " + Temperature(service);
  const std::string calibrated = "Calibrated Temperature " + Temperature(service);
  // Seven names when both temperatures are written, five otherwise. The order has to match the
  // lists in WriteDataLine, where each calibrated column directly follows its uncalibrated one.
  if (service.IsXBTCalibratedAndUncalibrated())
    WriteFieldList(helper, {time, "Resistance (ohms)", "Calibrated Resistance (ohms)", depth, temperature,
                            calibrated, speed});
  else
    WriteFieldList(helper, {time, "Resistance (ohms)", depth, temperature, speed});
  helper.WriteLine("// Data");
}

// Chooses one of three column sets: both kinds (seven columns), calibrated only, or uncalibrated
// only (five each). In the last two, the resistance and temperature positions stay the same and
// only the source of the values changes.
void CPelagonEDF3SessionXBT::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  const bool both = EDF()->IsXBTCalibratedAndUncalibrated();
  // The combined mode takes precedence, so the two flags are never true together and the reads and
  // the column lists below agree on one mode.
  const bool calibratedOnly = !both && EDF()->IsXBTCalibratedOnly();
  // Only the columns the line shows are read.
  double time, resistance = 0.0, calibratedResistance = 0.0, depth, temperature = 0.0, calibrated = 0.0,
               soundVelocity;
  // Time, depth and sound velocity have no initial value: the code counts on the getters to store
  // something even when the drop has no value at the index. The columns read conditionally start
  // at 0.0 instead.
  GetDropTime(index, time);
  if (!calibratedOnly) GetResistance(index, resistance);
  if (both || calibratedOnly) GetCalibratedResistance(index, calibratedResistance);
  GetDepth(index, depth);
  if (!calibratedOnly) GetTemperature(index, temperature);
  if (both || calibratedOnly) GetCalibratedTemperature(index, calibrated);
  GetSoundVelocity(index, soundVelocity);
  if (both)
    WriteValues(helper, {{time, 1},
                         {resistance, 3},
                         {calibratedResistance, 3},
                         {depth, 4},
                         {temperature, 2},
                         {calibrated, 2},
                         {soundVelocity, 2}});
  else if (calibratedOnly)
    WriteValues(helper,
                {{time, 1}, {calibratedResistance, 3}, {depth, 4}, {calibrated, 2}, {soundVelocity, 2}});
  else
    WriteValues(helper, {{time, 1}, {resistance, 3}, {depth, 4}, {temperature, 2}, {soundVelocity, 2}});
}

// Differs from the other XBT header in showing a frequency instead of resistances and in having no
// calibrated variant, so there is a single list of five fields.
void CPelagonEDF3SessionXBTAir::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CPelagonEDF3Messaging& service = *EDF();
  WriteInformationLine(helper);
  WriteSalinityLine(helper, service, *GetDataSet());
  WritePostProcessing(helper);
  WriteFieldList(helper, {"Time (sec)", "Frequency (Hz)", "Depth " + Length(service),
                          "Temperature " + Temperature(service), "Sound Velocity " + Speed(service)});
  helper.WriteLine("// Data");
}

void CPelagonEDF3SessionXBTAir::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, frequency, depth, temperature, soundVelocity;
  GetDropTime(index, time);
  GetFrequency(index, frequency);
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetSoundVelocity(index, soundVelocity);
  // Same order as the five names in the header block. Frequency has three decimals, as the
  // resistance does in the other XBT line.
  WriteValues(helper, {{time, 1}, {frequency, 3}, {depth, 4}, {temperature, 2}, {soundVelocity, 2}});
}

// These drops export no temperature column, so the tolerance quoted in the operations line is the
// one for sound velocity.
double CPelagonEDF3SessionXSV::GetTolerance() { return EDF()->GetToleranceSoundVelocity(); }

void CPelagonEDF3SessionXSV::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CPelagonEDF3Messaging& service = *EDF();
  WriteInformationLine(helper);
  WritePostProcessing(helper);
  WriteFieldList(helper, {"Time (sec)", "Frequency (Hz)", "Depth " + Length(service),
                          "Sound Velocity " + Speed(service)});
  helper.WriteLine("// Data");
}

void CPelagonEDF3SessionXSV::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, frequency, depth, soundVelocity;
  GetDropTime(index, time);
  GetFrequency(index, frequency);
  GetDepth(index, depth);
  GetSoundVelocity(index, soundVelocity);
  // Depth has two decimals here, against four in the XBT lines.
  WriteValues(helper, {{time, 1}, {frequency, 3}, {depth, 2}, {soundVelocity, 2}});
}

void CPelagonEDF3SessionXCTD::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CPelagonEDF3Messaging& service = *EDF();
  CDataSet& dataSet = *GetDataSet();
  WriteInformationLine(helper);
  helper.WriteLine("// Calibration Coefficients - " + TextAttribute(dataSet, kProbeFamily));
  helper.WriteLine("Cal Coeff State   :  Original");
  static const std::pair<const char*, int> coefficients[] = {
      {"Temperature1      :  ", kXCTDTemperatureCoefficient1},
      {"Temperature2      :  ", kXCTDTemperatureCoefficient1 + 1},
      {"Temperature3      :  ", kXCTDTemperatureCoefficient1 + 2},
      {"Temperature4      :  ", kXCTDTemperatureCoefficient1 + 3},
      {"Conductivity1     :  ", kXCTDConductivityCoefficient1},
      {"Conductivity2     :  ", kXCTDConductivityCoefficient1 + 1},
      {"Conductivity3     :  ", kXCTDConductivityCoefficient1 + 2},
      {"Conductivity4     :  ", kXCTDConductivityCoefficient1 + 3}};
  // The upper-case flag gives an E exponent: 0.0123 is written as "1.230000E-02". A coefficient
  // the drop lacks becomes the invalid-data text, so all eight labels are present in the file.
  for (const auto& [label, id] : coefficients)
    helper.WriteLine(label +
                     ValueText(DoubleAttribute(dataSet, id, InvalidValue), std::ios::scientific, 6, true));
  WritePostProcessing(helper);
  // Nine fields, which the data line must match: time, the frame word, six measured or derived
  // values and the status.
  WriteFieldList(helper, {"Time (sec)", "Frame", "Depth " + Length(service),
                          "Temperature " + Temperature(service), "Conductivity (mS/cm)", "Salinity (ppt)",
                          "Sound Velocity " + Speed(service), "Density (kg/m\xB3)", "Status"});
  helper.WriteLine("// Data");
}

// Puts the line together by hand instead of using WriteValues, because the frame column is
// hexadecimal and the status is plain text, while WriteValues takes only numbers with decimals.
void CPelagonEDF3SessionXCTD::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, depth, temperature, conductivity, salinity, soundVelocity, density;
  GetDropTime(index, time);
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetConductivity(index, conductivity);
  GetSalinity(index, salinity);
  GetSoundVelocity(index, soundVelocity);
  GetDensity(index, density);
  // Preset to 0 because the result of the call is not checked: if nothing is stored, the frame
  // column shows zero rather than an undefined number.
  int frame = 0;
  GetDataSet()->GetIndexedAttributeInt(kXCTDFrameWord, static_cast<int>(index), &frame);
  const std::string separator = EDF()->GetValueSeparator();
  // The helper holds one line buffer that is built up piece by piece. It is cleared first so that
  // no text from an earlier line remains, and the terminator is added before the line is emitted.
  helper.ClearLine();
  helper.AppendDoubleFixed(time, 3);
  helper.AppendString(separator);
  helper.AppendHexWidth(static_cast<std::uint32_t>(frame), 8);
  for (const auto& [value, decimals] : Columns{{depth, 4},
                                               {temperature, 2},
                                               {conductivity, 2},
                                               {salinity, 2},
                                               {soundVelocity, 2},
                                               {density, 2}}) {
    // The separator goes before each value, since the frame column is already written. The line
    // therefore ends without one, unlike the XCP line.
    helper.AppendString(separator);
    helper.AppendDoubleFixed(value, decimals);
  }
  helper.AppendString(separator);
  // The Status column, ninth in the field list, is a constant here and does not come from the
  // drop.
  helper.AppendText("0000");
  helper.AppendLineTerminator();
  helper.EmitLine();
}

void CPelagonEDF3SessionXCP::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CPelagonEDF3Messaging& service = *EDF();
  CDataSet& dataSet = *GetDataSet();
  // Precision 8 means eight decimals for the two scientific lines and eight significant digits for
  // those passed with {}. Missing values go out as the invalid-data text.
  auto line = [&](const char* label, int id, std::ios::fmtflags notation) {
    helper.WriteLine(label + ValueText(DoubleAttribute(dataSet, id, InvalidValue), notation, 8));
  };
  helper.WriteLine("// Geomagetic Field Parameters");
  line("Fh               : ", kXCPFh, std::ios::scientific);
  line("Fz               : ", kXCPFz, std::ios::scientific);
  line("Declination Real : ", kXCPDeclinationReal, {});
  line("Declination Imag : ", kXCPDeclinationImaginary, {});
  helper.WriteLine("// Calibration Coefficients - " + TextAttribute(dataSet, kProbeFamily));
  static const char* const coefficients[] = {
      "Temperature 1    : ", "Temperature 2    : ", "Temperature 3    : ", "Temperature 4    : ",
      "Temperature 5    : ", "Temperature 6    : ", "Temp Correction 1: ", "Temp Correction 2: ",
      "Gcca1            : ", "Gcca2            : ", "Gcca3            : ", "Gccp1            : ",
      "Gccp2            : ", "Gccp3            : ", "Gefa1            : ", "Gefa2            : ",
      "Gefa3            : ", "Gefp1            : ", "Gefp2            : ", "Gefp3            : ",
      "Gcora1           : ", "Gcora2           : ", "Gcora3           : ", "Gcorp1           : ",
      "Gcorp2           : ", "Gcorp3           : ", "Gccvfa           : ", "Gccvfp           : ",
      "Gefvfa           : ", "Gefvfp           : ", "Probe Area       : "};
  // The labels carry no ids; position alone ties them to attributes. "Gcca1" is the ninth label
  // and so reads 4104 + 8 = 4112. Inserting or removing a label would shift every one after it to
  // a wrong attribute.
  int id = kXCPFirstCoefficient;
  for (const char* label : coefficients) line(label, id++, {});
  helper.WriteLine(std::string("Tilt Correct     : ") +
                   (BoolAttribute(dataSet, kXCPTiltCorrect) ? "T" : "F"));
  helper.WriteLine(std::string("True Heading     : ") +
                   (BoolAttribute(dataSet, kXCPTrueHeading) ? "T" : "F"));
  // This family spells its units differently from the shared helpers: "ft/sec" and "feet" rather
  // than "ft/s" and "ft", and centimetres per second for metric velocities.
  const bool english = service.IsEnglishUnits();
  const std::string velocity = english ? "(ft/sec)" : "(cm/sec)";
  std::vector<std::string> fields = {"Time (sec)",
                                     english ? "Depth (feet)" : "Depth (meters)",
                                     "Temperature " + Temperature(service),
                                     "Velocity North/South " + velocity,
                                     "Velocity East/West " + velocity,
                                     "Velocity Error " + velocity,
                                     "Probe Rotation (Hz)",
                                     "Probe Area"};
  // Eleven more names, 19 in all: the sample, three powers and seven diagnostics. WriteDataLine
  // tests the same setting, so names and columns appear together.
  if (GetASCIIService()->IncludePreLaunchData())
    for (const char* name : {"Sample", "T Pwr", "E Pwr", "C Pwr", "T Freq", "E Freq", "C Freq", "E Dev",
                             "C Dev", "Im Cor", "Re Cor"})
      fields.emplace_back(name);
  for (std::size_t n = 0; n < fields.size(); ++n) {
    std::string label = "Field " + std::to_string(n + 1);
    // No length test is needed here as in Label: the longest text is "Field 19" with 8 characters,
    // so the subtraction stays positive.
    label.append(17 - label.size(), ' ');
    helper.WriteLine(label + ": " + fields[n]);
  }
  helper.WriteLine("// Data");
}

// A tab after every column, the last one included. The three powers stand right-aligned in 14 characters
// without a tab between them; a value as wide as its field gets a blank before it, so it never runs into
// its neighbour. A missing power is the invalid-data text like every other value: written as 0 it would be
// read back as a measured power of zero.
void CPelagonEDF3SessionXCP::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  CPelagonEDF3Messaging& service = *EDF();
  double time, depth, temperature, north, east, error, rotation, area;
  GetDropTime(index, time);
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetVelocityValue(index, ProfileChannels::kVelocityNorthSouth, north);
  GetVelocityValue(index, ProfileChannels::kVelocityEastWest, east);
  GetVelocityValue(index, ProfileChannels::kVelocityError, error);
  GetValue(index, ProfileChannels::kRotation, rotation);
  // Scaled only when the drop has a value: multiplying the invalid marker would make it look like
  // a real area. An area of 0.0025 is written as 25.00.
  if (GetValue(index, kXCPProbeArea, area)) area *= 10000.0;
  const std::string tab = service.GetValueSeparator();
  helper.ClearLine();
  for (const auto& [value, decimals] : Columns{{time, 1},
                                               {depth, 2},
                                               {temperature, 3},
                                               {north, 2},
                                               {east, 2},
                                               {error, 2},
                                               {rotation, 2},
                                               {area, 2}}) {
    helper.AppendDoubleFixed(value, decimals);
    helper.AppendString(tab);
  }
  if (GetASCIIService()->IncludePreLaunchData()) {
    double sample;
    GetValue(index, kXCPSample, sample);
    helper.AppendDoubleFixed(sample, 0);
    helper.AppendString(tab);
    for (int channel : kXCPPowers) {
      double power;
      GetValue(index, channel, power);
      std::string text = ValueText(power, std::ios::scientific, 6);
      // An ordinary power such as "1.250000e-03" has 12 characters and gets two blanks from the
      // padding. With a minus sign and a three-digit exponent, "-1.250000e-100" fills all 14, and
      // without the extra blank it would touch the power before it.
      if (text.size() >= static_cast<std::size_t>(kXCPPowerWidth)) text.insert(0, " ");
      helper.AppendStringWidth(text, kXCPPowerWidth);
    }
    // One tab closes the whole group of powers, so splitting the line at tabs yields the three as
    // a single piece, although the header names them as three fields.
    helper.AppendString(tab);
    for (const auto& [channel, decimals] : kXCPDiagnostics) {
      double value;
      GetValue(index, channel, value);
      helper.AppendDoubleFixed(value, decimals);
      helper.AppendString(tab);
    }
  }
  helper.AppendLineTerminator();
  helper.EmitLine();
}

// ---- XBP

// The deceleration coefficient goes under "Probe Sensitivity:": under "Deceleration1" the file reader would
// not find it, and a file read back would lose the probe's sensitivity.
void CPelagonEDF3SessionXBP::WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) {
  CPelagonEDF3Session::WriteHeaderBlock(helper);
  CDataSet& dataSet = *GetDataSet();
  helper.WriteLine("// Calibration Coefficients - " + TextAttribute(dataSet, kProbeFamily));
  helper.WriteLine("Probe Sensitivity:  " +
                   ValueText(DoubleAttribute(dataSet, kXBPSensitivity, InvalidValue), {}, 6));
  helper.WriteLine("// Data Fields");
  // The count is written out by hand and has to match both the five field lines below and the five
  // columns of WriteXBPLine.
  helper.WriteLine(Label("Num Data Fields") + "5");
  helper.WriteLine("Field 1          : Data Index");
  helper.WriteLine("Field 2          : Time (sec)");
  helper.WriteLine(EDF()->IsEnglishUnits() ? "Field 3          : Depth (feet)"
                                           : "Field 3          : Depth (meters)");
  helper.WriteLine("Field 4          : Voltage (mV)");
  helper.WriteLine("Field 5          : Deceleration (g)");
  // 1 stands for reduced data and 2 for complete data; any other mode is reported as inflection
  // points.
  if (mode == 1)
    helper.WriteLine("// This XBP export file has been data reduced by a factor of 10.");
  else if (mode == 2)
    helper.WriteLine("// No data reduction has been performed on the data in this XBP export file.");
  else
    helper.WriteLine("// This XBP export file displays only the inflection points.");
  helper.WriteLine("// Data");
}

// Receives values already fetched, so reduced and complete lines have the same layout and differ
// only in their channels. The index itself is the first column, and no separator follows the last
// one.
void CPelagonEDF3SessionXBP::WriteXBPLine(CBasicTextHelper& helper, std::uint32_t index, double time,
                                          double depth, double voltage, double deceleration) {
  const std::string tab = EDF()->GetValueSeparator();
  helper.ClearLine();
  helper.AppendInteger(index);
  helper.AppendString(tab);
  helper.AppendDoubleFixed(time, 5);
  helper.AppendString(tab);
  helper.AppendDoubleFixed(depth, 5);
  helper.AppendString(tab);
  // Without decimals, so a voltage of 1234.6 appears as 1235, while time and depth keep five and
  // the deceleration six.
  helper.AppendDoubleFixed(voltage, 0);
  helper.AppendString(tab);
  helper.AppendDoubleFixed(deceleration, 6);
  helper.AppendLineTerminator();
  helper.EmitLine();
}

// Here the index counts entries of the reduced channels, not of the complete data. All four values
// must come from the reduced set, or a line would mix two different moments of the drop.
void CPelagonEDF3SessionXBP::WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, depth, voltage, deceleration;
  GetValue(index, ProfileChannels::kXBPReducedDropTime, time);
  GetLengthValue(index, ProfileChannels::kXBPReducedDepth, depth);
  GetValue(index, kXBPReducedVoltage, voltage);
  GetValue(index, ProfileChannels::kXBPReducedDeceleration, deceleration);
  WriteXBPLine(helper, index, time, depth, voltage, deceleration);
}

// The counterpart for the complete data: the index addresses the full channels. As in the reduced
// line, the results of the getters are not checked, so they must leave a usable or invalid value
// in each variable.
void CPelagonEDF3SessionXBP::WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) {
  double time, depth, voltage, deceleration;
  GetDropTime(index, time);
  GetLengthValue(index, ProfileChannels::kDepth, depth);
  GetValue(index, kXBPVoltage, voltage);
  GetValue(index, ProfileChannels::kXBPDeceleration, deceleration);
  WriteXBPLine(helper, index, time, depth, voltage, deceleration);
}
