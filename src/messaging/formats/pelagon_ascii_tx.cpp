/*
 * Writes a probe drop as a commented header followed by lines of separated values, with one
 * session class for each probe family. CreateSession picks the class, and the base session then
 * decides when the header and the lines are due. A family's WriteHeaderBlock first runs the common
 * block, then closes the header with a note on data reduction and the column heading. Its
 * WriteDataLine must give the values in the order, number and units of that heading, since nothing
 * checks one against the other. Settings are read from the service at each call, so they should
 * not change between header and lines.
 */
#include "messaging/formats/pelagon_ascii_tx.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "units/units_length.h"

using namespace ProfileAttributes;

namespace {

// Numbers as the C library writes them in the "C" locale, whatever the user's locale is.
std::string AsciiFixed(double value, int decimals) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // Fixed notation pads as well as rounds: 34.567 with 2 decimals gives 34.57, and 1.5 with 6
  // gives 1.500000.
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// "D M.mmmmmH": whole degrees, minutes with five decimals and the hemisphere; empty when missing or 0. The
// session's own text, whose minutes never read 60: a version 2 export data file is read back by its header.
std::string LaunchPositionText(CDataSet& dataSet, int id, bool latitude) {
  // Starting from 0 makes a position the drop does not answer end as empty text too, like a
  // missing one.
  double value = 0.0;
  dataSet.GetAttributeDouble(id, &value);
  if (dataSet.IsMissing(&value)) return {};
  return CBasicTextDataSetSession::FormatPosition(value, latitude);
}

}  // namespace

// ---- Service

CPelagonASCIITXMessaging::CPelagonASCIITXMessaging(CDataSetManager* manager) : manager(manager) { Follow(manager); }

// Called here while this class's part of the object still stands; from a base destructor, virtual
// calls would no longer reach it.
CPelagonASCIITXMessaging::~CPelagonASCIITXMessaging() { DestroyWindow(); }

CBasicTextMessaging::SessionPtr CPelagonASCIITXMessaging::CreateSession(std::uint32_t dataSetId) {
  // The session types are matched to probe families by position alone: XBT, XBTAir, XSV, XCTD,
  // XCP, XBP. Two of them swapped would still compile and give drops the wrong columns.
  return CreateProbeFamilySession<CPelagonASCIITXSessionXBT, CPelagonASCIITXSessionXBTAir,
                                  CPelagonASCIITXSessionXSV, CPelagonASCIITXSessionXCTD,
                                  CPelagonASCIITXSessionXCP, CPelagonASCIITXSessionXBP>(this, manager,
                                                                                        dataSetId);
}

// ---- Header

CPelagonASCIITXSession::CPelagonASCIITXSession(CPelagonASCIITXMessaging* service, CDataSet* dataSet)
    : CPelagonASCIISession(service, dataSet), txService(service) {}

CPelagonASCIITXSessionXCP::CPelagonASCIITXSessionXCP(CPelagonASCIITXMessaging* service, CDataSet* dataSet)
    : CPelagonASCIITXSession(service, dataSet) {
  // Makes UpdateSamples start at the launch record. The setting belongs to the service, so it is
  // cleared for its other sessions too and stays cleared after this one is gone.
  service->ClearIncludePreLaunchData();
}

std::string CPelagonASCIITXSession::GetUnitsText() {
  return txService->IsEnglishUnits() ? "English" : "Metric";
}

// The part of the header that all families share. It ends on a comment line, and the caller must
// still add the reduction note and the column heading.
void CPelagonASCIITXSession::WriteHeaderBlock(CBasicTextHelper& helper) {
  CDataSet& dataSet = *GetDataSet();
  CPelagonASCIITXMessaging& service = *txService;
  const std::string prefix = service.GetSectionPrefix();
  const std::string comment = service.GetCommentPrefix();
  const bool english = service.IsEnglishUnits();
  // Puts the section prefix before label and value. The fixed sentences and the calibration lines
  // further down are written without it.
  auto prefixed = [&](const char* label, const std::string& value) { helper.WriteLine(prefix + label + value); };

  helper.WriteLine(service.GetBannerText());
  helper.WriteLine(comment);
  prefixed("Date of Launch:  ", DateTimeText(dataSet, {kMonth, kDay, kYear}, {2, 2, 4}, '/'));
  prefixed("Time of Launch:  ", DateTimeText(dataSet, {kHour, kMinute, kSecond}, {2, 2, 2}, ':'));
  prefixed("Sequence #    :  ", TextAttribute(dataSet, kSequenceNumber));
  prefixed("Latitude      :  ", LaunchPositionText(dataSet, kLatitude, true));
  prefixed("Longitude     :  ", LaunchPositionText(dataSet, kLongitude, false));
  prefixed("Serial #      :  ", TextAttribute(dataSet, kSerialNumber));
  WriteInfoFields(helper);
  helper.WriteLine(comment);
  helper.WriteLine("// Here are the contents of the memo fields.");
  helper.WriteLine(comment);
  WriteMemo(helper);
  helper.WriteLine(comment);
  helper.WriteLine("// Here is some probe information for this drop.");
  helper.WriteLine(comment);
  prefixed("Probe Type       :  ", TextAttribute(dataSet, kProbeTypeName));

  // Only the invalid number is replaced by the invalid-data text. Otherwise the depth is rounded
  // to a whole unit: 760 gives 760 m, or 2493 ft in English units.
  double terminal = DoubleAttribute(dataSet, kTerminalDepth);
  // A depth that is not known is written as such, never as a number of metres.
  if (service.IsInvalidDouble(terminal))
    prefixed("Terminal Depth   :  ", service.GetInvalidDataText());
  else if (english)
    prefixed("Terminal Depth   :  ", AsciiFixed(CFeet().ConvertFromBase(terminal), 0) + " ft");
  else
    prefixed("Terminal Depth   :  ", AsciiFixed(terminal, 0) + " m");
  prefixed("Depth Equation   :  ", "Standard");
  static const char* const depthLabels[] = {"Depth Coeff. 1   :  ", "Depth Coeff. 2   :  ", "Depth Coeff. 3   :  ",
                                            "Depth Coeff. 4   :  "};
  // The four attribute ids are consecutive, so the index leads to both label and id. A zero is
  // written as 0.0 without further decimals. Others are converted as lengths in English units, 2.0
  // becoming 6.561680.
  for (int i = 0; i < 4; ++i) {
    const double value = DoubleAttribute(dataSet, kDepthCoefficient1 + i);
    if (value == 0.0)
      prefixed(depthLabels[i], "0.0");
    else if (service.IsInvalidDouble(value))  // not a coefficient: written as a number it would pass for one
      prefixed(depthLabels[i], service.GetInvalidDataText());
    else
      prefixed(depthLabels[i], AsciiFixed(english ? CFeet().ConvertFromBase(value) : value, 6));
  }

  // Asks the drop's own family attribute, not the session's class, so the common block can serve
  // every family.
  if (BoolAttribute(dataSet, kXBT) && service.IncludeCalibrationCoefficients()) {
    for (const auto& [label, id] : kXBTCalibrationCoefficients) {
      const double value = DoubleAttribute(dataSet, id);
      // Unlike the depth coefficients, these lose their whole line when zero or invalid. The
      // thermistor line below is written even if all six are left out.
      if (value == 0.0 || service.IsInvalidDouble(value)) continue;
      helper.WriteLine(std::string(label) + AsciiFixed(value, 6));
    }
    helper.WriteLine("Thermistor Serial Number    :  " + TextAttribute(dataSet, kThermistorText));
  }
  prefixed("Pressure Pt Correction:  ", "N/A");
  helper.WriteLine(comment);
  // The file name brings its own comment line with it, so the header is two lines longer for an
  // export data file.
  if (service.IsExportDataFile()) {
    prefixed("Raw Data Filename:  ", TextAttribute(dataSet, kRawDataFile));
    helper.WriteLine(comment);
  }
  prefixed("Display Units    :  ", GetUnitsText());
  helper.WriteLine(comment);
}

void CPelagonASCIITXSession::WriteInfoFields(CBasicTextHelper& helper) {
  // Name and value are copies, so the padding does not touch the source list.
  for (auto [name, value] : InfoFields(*GetDataSet())) {
    // Names are filled to 14 characters, the width before the colon in labels such as the sequence
    // number's; a name of 4 characters gets 10 spaces. Longer names are kept whole and push their
    // value to the right.
    if (name.size() < 14) name.append(14 - name.size(), ' ');
    helper.WriteLine(txService->GetSectionPrefix() + name + txService->GetLabelSeparator() + value);
  }
}

void CPelagonASCIITXSession::WriteMemo(CBasicTextHelper& helper) {
  for (const std::string& line : MemoLines(*GetDataSet()))
    helper.WriteLine(txService->GetSectionPrefix() + line);
}

// Builds one sentence from the data format and, where it applies, the calibration state. The
// Inflection Points format gets the same words as the original one, since its values come from the
// plain channels.
std::string CPelagonASCIITXSession::GetDataReductionNote(bool calibratedColumns) {
  CPelagonASCIITXMessaging& service = *txService;
  std::string note = "// This " + TextAttribute(*GetDataSet(), kProbeFamily) + " export file ";
  if (service.IsDataFormatNoiseReduced())
    note += "has been noise reduced.";
  else if (service.IsDataFormatAveraged())
    note += "has been averaged.";
  else
    note += "has not been noise reduced or averaged.";
  // Only sessions whose columns hold calibrated temperatures say so: the export data file reader takes the
  // phrase for calibrated columns, and would drop the temperatures of another family's version 2 file.
  if (calibratedColumns && service.IncludeCalibrationIdentifier()) {
    // Uncalibrated output adds nothing, so without the phrase a file holds plain temperatures or
    // has the identifier switched off.
    if (service.IsXBTCalibratedOnly())
      note += " Showing Calibrated Temperature";
    else if (service.IsXBTCalibratedAndUncalibrated())
      note += " Showing Both Calibrated and Uncalibrated Temperature";
  }
  return note;
}

// Closes the header: reduction note, the salinity line if asked for, then the heading. The heading
// has to come last because the data lines follow it directly. The caller supplies it in both unit
// systems, and the service's units decide which is used.
void CPelagonASCIITXSession::WriteHeaderEnd(CBasicTextHelper& helper, bool salinityLine, const char* metricHeading,
                                            const char* englishHeading, bool calibratedColumns) {
  CPelagonASCIITXMessaging& service = *txService;
  helper.WriteLine(GetDataReductionNote(calibratedColumns));
  helper.WriteLine(service.GetCommentPrefix());
  if (salinityLine) {
    // A salinity the drop does not know is written as such, never as 0 ppt.
    const double salinity = DoubleAttribute(*GetDataSet(), kAssumedSalinity);
    helper.WriteLine("// Sound velocity derived with assumed salinity: " +
                     (service.IsInvalidDouble(salinity) ? service.GetInvalidDataText()
                                                        : AsciiFixed(salinity, 2) + " ppt"));
    helper.WriteLine(service.GetCommentPrefix());
  }
  helper.WriteLine(service.GetSectionPrefix() + (service.IsEnglishUnits() ? englishHeading : metricHeading));
}

// Each pair is a value and its number of decimals. The tail is a fixed text for a last column that
// has no number behind it.
void CPelagonASCIITXSession::WriteValues(CBasicTextHelper& helper,
                                         std::initializer_list<std::pair<double, int>> values, const char* tail) {
  WriteSeparatedValues(helper, txService->GetValueSeparator(), values, tail);
}

// ---- Sessions by probe family

namespace {
// The literals are split after \xB0 because C and F are hexadecimal digits and would be taken into
// the escape. The byte is the degree sign in Latin-1, so these headings are not UTF-8. \xB3
// further down needs no split, as a parenthesis follows it.
constexpr const char* kXBTBothMetric =
    "Depth (m)  - Temperature (\xB0" "C) - Temperature Calibrated (\xB0" "C) - Sound Velocity (m/s)";
constexpr const char* kXBTBothEnglish =
    "Depth (ft)  - Temperature (\xB0" "F) - Temperature Calibrated (\xB0" "F) - Sound Velocity (ft/s)";
constexpr const char* kXBTMetric = "Depth (m)  - Temperature (\xB0" "C) - Sound Velocity (m/s)";
constexpr const char* kXBTEnglish = "Depth (ft)  - Temperature (\xB0" "F) - Sound Velocity (ft/s)";
constexpr const char* kXSVMetric = "Depth (m)  - Sound Velocity (m/s)";
constexpr const char* kXSVEnglish = "Depth (ft)  - Sound Velocity (ft/s)";
// Seven columns: six measured values and a status, which WriteDataLine fills with its tail.
constexpr const char* kXCTDMetric =
    "Depth (m) - Temperature (\xB0" "C) - Conductivity (mS/cm) - Salinity (ppt) - Sound Velocity (m/s) - "
    "Density (kg/m\xB3) - Status";
constexpr const char* kXCTDEnglish =
    "Depth (ft) - Temperature (\xB0" "F) - Conductivity (mS/cm) - Salinity (ppt) - Sound Velocity (ft/s) - "
    "Density (kg/m\xB3) - Status";
constexpr const char* kXCPMetric =
    "Depth (m) - Temperature (\xB0" "C) - Velocity N/S (cm/sec) - Velocity E/W (cm/sec) - Velocity Error (cm/sec) - "
    "Probe Rotation (Hz)";
constexpr const char* kXCPEnglish =
    "Depth (ft) - Temperature (\xB0" "F) - Velocity N/S (ft/sec) - Velocity E/W (ft/sec) - Velocity Error (ft/sec) - "
    "Probe Rotation (Hz)";
constexpr const char* kXBPMetric = "Depth (m)  - Deceleration (g)";
constexpr const char* kXBPEnglish = "Depth (ft)  - Deceleration (g)";
}  // namespace

// Both branches declare calibrated columns, even when only uncalibrated values are shown;
// GetDataReductionNote then decides by the temperature setting whether to mention them.
void CPelagonASCIITXSessionXBT::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  // One temperature column keeps the plain heading, whichever temperature it holds.
  if (TX()->IsXBTCalibratedAndUncalibrated())
    WriteHeaderEnd(helper, true, kXBTBothMetric, kXBTBothEnglish, true);
  else
    WriteHeaderEnd(helper, true, kXBTMetric, kXBTEnglish, true);
}

void CPelagonASCIITXSessionXBT::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  // Chooses among three layouts. The test for both temperatures has to agree with the one in
  // WriteHeaderBlock, or a line would have four values under a three-column heading.
  const bool both = TX()->IsXBTCalibratedAndUncalibrated();
  const bool calibratedOnly = !both && TX()->IsXBTCalibratedOnly();
  // Only the columns the line shows are read.
  double depth, temperature = 0.0, calibrated = 0.0, soundVelocity;
  // The answers of the accessors are ignored here and in the other data lines: on failure they
  // store the invalid number, so a gap in one column does not cost the line.
  GetDepth(index, depth);
  if (!calibratedOnly) GetTemperature(index, temperature);
  if (both || calibratedOnly) GetCalibratedTemperature(index, calibrated);
  GetSoundVelocity(index, soundVelocity);
  if (both)
    WriteValues(helper, {{depth, 1}, {temperature, 2}, {calibrated, 2}, {soundVelocity, 2}});
  else if (calibratedOnly)
    WriteValues(helper, {{depth, 1}, {calibrated, 2}, {soundVelocity, 2}});
  else
    WriteValues(helper, {{depth, 1}, {temperature, 2}, {soundVelocity, 2}});
}

void CPelagonASCIITXSessionXBTAir::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  // The heading has a single temperature column whatever the XBT temperature setting says, as the
  // data line below reads only the uncalibrated channel.
  WriteHeaderEnd(helper, true, kXBTMetric, kXBTEnglish);
}

void CPelagonASCIITXSessionXBTAir::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, temperature, soundVelocity;
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetSoundVelocity(index, soundVelocity);
  WriteValues(helper, {{depth, 1}, {temperature, 2}, {soundVelocity, 2}});
}

// Replaces the temperature tolerance of the base session, so that UpdateReduced selects this
// family's levels with the sound-velocity limit.
double CPelagonASCIITXSessionXSV::GetTolerance() { return TX()->GetToleranceSoundVelocity(); }

void CPelagonASCIITXSessionXSV::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  // The false leaves out the line on assumed salinity, which only the XBT and XBTAir headers
  // carry.
  WriteHeaderEnd(helper, false, kXSVMetric, kXSVEnglish);
}

void CPelagonASCIITXSessionXSV::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, soundVelocity;
  GetDepth(index, depth);
  GetSoundVelocity(index, soundVelocity);
  WriteValues(helper, {{depth, 1}, {soundVelocity, 2}});
}

void CPelagonASCIITXSessionXCTD::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  WriteHeaderEnd(helper, false, kXCTDMetric, kXCTDEnglish);
}

// English units change depth, temperature and sound velocity only. Conductivity, salinity and
// density are the same in both headings and are written as stored. Depth has four decimals here,
// against one in the XBT and XSV lines.
void CPelagonASCIITXSessionXCTD::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, temperature, conductivity, salinity, soundVelocity, density;
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  GetConductivity(index, conductivity);
  GetSalinity(index, salinity);
  GetSoundVelocity(index, soundVelocity);
  GetDensity(index, density);
  WriteValues(helper,
              {{depth, 4}, {temperature, 2}, {conductivity, 2}, {salinity, 2}, {soundVelocity, 2}, {density, 2}},
              "0000");
}

void CPelagonASCIITXSessionXCP::WriteHeaderBlock(CBasicTextHelper& helper) {
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  WriteHeaderEnd(helper, false, kXCPMetric, kXCPEnglish);
}

void CPelagonASCIITXSessionXCP::WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, temperature, north, east, error, rotation;
  GetDepth(index, depth);
  GetTemperature(index, temperature);
  // The three velocities go through GetVelocityValue to match the heading's cm/sec or ft/sec: 0.25
  // m/s is written as 25.00 or 0.82. The rotation is in Hz in both systems and is read
  // unconverted.
  GetVelocityValue(index, ProfileChannels::kVelocityNorthSouth, north);
  GetVelocityValue(index, ProfileChannels::kVelocityEastWest, east);
  GetVelocityValue(index, ProfileChannels::kVelocityError, error);
  GetValue(index, ProfileChannels::kRotation, rotation);
  WriteValues(helper, {{depth, 2}, {temperature, 2}, {north, 2}, {east, 2}, {error, 2}, {rotation, 2}});
}

// ---- XBP

void CPelagonASCIITXSessionXBP::WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) {
  // Builds on the common block but not on WriteHeaderEnd, so the notes on noise reduction and
  // averaging do not appear and the reduction mode is described instead.
  CPelagonASCIITXSession::WriteHeaderBlock(helper);
  // Modes 1 and 2 have their own sentence; 0 and any other number are described as inflection
  // points.
  if (mode == 1)
    helper.WriteLine("// This XBP export file has been data reduced by a factor of 10.");
  else if (mode == 2)
    helper.WriteLine("// No data reduction has been performed on the data in this XBP export file.");
  else
    helper.WriteLine("// This XBP export file displays only the inflection points.");
  helper.WriteLine(TX()->GetCommentPrefix());
  helper.WriteLine(TX()->GetSectionPrefix() + (TX()->IsEnglishUnits() ? kXBPEnglish : kXBPMetric));
}

// Reads depth and deceleration from the reduced channels, which have records of their own. The
// index must therefore count reduced records; a record number of the full drop would name another
// level.
void CPelagonASCIITXSessionXBP::WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, deceleration;
  GetLengthValue(index, ProfileChannels::kXBPReducedDepth, depth);
  GetValue(index, ProfileChannels::kXBPReducedDeceleration, deceleration);
  WriteValues(helper, {{depth, 4}, {deceleration, 6}});
}

// Takes both values from the full channels at the same record index. The depth comes from kDepth,
// not from kDepthCustom as in GetDepth, and has the same decimals as the reduced line, so both fit
// one heading.
void CPelagonASCIITXSessionXBP::WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) {
  double depth, deceleration;
  GetLengthValue(index, ProfileChannels::kDepth, depth);
  GetValue(index, ProfileChannels::kXBPDeceleration, deceleration);
  WriteValues(helper, {{depth, 4}, {deceleration, 6}});
}
