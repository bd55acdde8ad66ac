#include "fm63/fm63_session.h"

#include <cmath>
#include <memory>
#include <string>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "fm63/fm63_messaging.h"
#include "foundation/number_text.h"

namespace {

// A whole number, zero-filled to the width (more digits when it needs them).
std::string Digits(long long value, int width) {
  char buffer[32];
  FormatC(buffer, sizeof buffer, "%0*lld", width, value);
  return buffer;
}

// Nearest whole number, an exact half to the even neighbour.
long long RoundHalfEven(double value) { return static_cast<long long>(std::nearbyint(value)); }

bool InRange(int value, int low, int high) {
  return static_cast<unsigned>(value) >= static_cast<unsigned>(low) &&
         static_cast<unsigned>(value) <= static_cast<unsigned>(high);
}

std::string TwoDigitsOrSlashes(int value, int low, int high) {
  return InRange(value, low, high) ? Digits(value, 2) : "//";
}

bool LatitudeInRange(double latitude) { return latitude >= -90.0 && latitude <= 90.0; }
bool LongitudeInRange(double longitude) { return longitude >= -180.0 && longitude <= 180.0; }

// Degrees and whole minutes of a magnitude; 59.5 minutes and more carry into the next degree.
std::string DegreesMinutes(double magnitude, int degreeWidth) {
  long long degrees = static_cast<long long>(std::floor(magnitude));
  long long minutes = RoundHalfEven((magnitude - static_cast<double>(degrees)) * 60.0);
  if (minutes >= 60) {
    ++degrees;
    minutes = 0;
  }
  return Digits(degrees, degreeWidth) + Digits(minutes, 2);
}

struct InstrumentRow {
  int model;
  const char* code;
  const char* igossCode;
};

// WMO code table 1770 by probe model; the first model the drop answers decides.
constexpr InstrumentRow kInstruments[] = {
    {2100, "001", "002"}, {2101, "011", "011"}, {2102, "011", "011"}, {2103, "031", "032"},
    {2104, "041", "042"}, {2105, "061", "061"}, {2106, "071", "071"}, {2107, "051", "052"},
    {2108, "021", "021"}, {2112, "741", "741"}, {2113, "742", "742"}, {2114, "743", "743"},
    {2109, "XSV", "XSV"}, {2110, "XSV", "XSV"}, {2111, "XSV", "XSV"},
};

constexpr const char* kRecorderZR40 = "06";
constexpr const char* kRecorderUnitName = "ZR40";

}  // namespace

CWMOFM63Session::CWMOFM63Session(CWMOFM63Messaging* messaging, CDataSet* dataSet)
    : CBasicTextDataSetSession(messaging, dataSet), dataSet(dataSet), messaging(messaging) {
  ClearState();
}

CWMOFM63Session::~CWMOFM63Session() = default;

void CWMOFM63Session::Reset() {
  CBasicTextDataSetSession::Reset();
  ClearState();
}

void CWMOFM63Session::Update() {
  if (!messageBuilt) messageBuilt = BuildMessage();
}

void CWMOFM63Session::ClearState() {
  messageBuilt = false;
  dropHeaderRead = false;
  const int m = dataSet->GetMissingIndex();
  year = month = day = hour = minute = m;
  latitude = longitude = terminalDepth = dataSet->GetMissingValue();
}

void CWMOFM63Session::ReadDropHeader() {
  dataSet->GetAttributeDouble(FM63Attributes::kTerminalDepth, &terminalDepth);
  dataSet->GetAttributeDouble(FM63Attributes::kLatitude, &latitude);
  dataSet->GetAttributeDouble(FM63Attributes::kLongitude, &longitude);
  dataSet->GetAttributeInt(FM63Attributes::kYear, &year);
  dataSet->GetAttributeInt(FM63Attributes::kYear + 1, &month);
  dataSet->GetAttributeInt(FM63Attributes::kYear + 2, &day);
  dataSet->GetAttributeInt(FM63Attributes::kYear + 3, &hour);
  dataSet->GetAttributeInt(FM63Attributes::kYear + 4, &minute);
}

bool CWMOFM63Session::IsXSV() {
  bool xsv = false;
  dataSet->GetAttributeBool(FM63Attributes::kXSV, &xsv);
  return xsv;
}

bool CWMOFM63Session::BuildMessage() {
  const int m = dataSet->GetMissingIndex();
  int last = m;
  dataSet->GetAttributeInt(FM63Attributes::kTerminationIndex, &last);
  if (last == m) return false;
  int first = m;
  dataSet->GetAttributeInt(FM63Attributes::kLaunchIndex, &first);
  if (first == m) return false;
  if (!dropHeaderRead) {
    ReadDropHeader();
    dropHeaderRead = true;
  }
  std::unique_ptr<CDataWrapper> value(
      dataSet->NewDataWrapper(IsXSV() ? FM63Attributes::kSoundVelocity : FM63Attributes::kTemperature));
  if (!value) return false;
  std::unique_ptr<CDataWrapper> depth(dataSet->NewDataWrapper(FM63Attributes::kDepth));
  if (!depth) return false;
  double time = value->GetTimeAt(static_cast<unsigned>(first));
  if (dataSet->IsMissing(&time)) return false;
  time = value->GetTimeAt(static_cast<unsigned>(last));
  if (dataSet->IsMissing(&time)) return false;

  const unsigned maximum = messaging->GetMaximumLevels();
  Levels levels;
  levels.reserve(maximum);
  value->SelectLevels(depth.get(), levels, static_cast<unsigned>(first), static_cast<unsigned>(last), maximum,
                      messaging->GetTolerance());

  Groups groups;
  BuildSection1(groups);
  const bool reached = BuildSection2(groups, levels, *depth, *value);
  if (messaging->IsSection3Included()) BuildSection3(groups, reached);
  BuildSection4(groups);
  WriteGroupLines(groups);
  if (messaging->IsSignificantLevelListingIncluded()) WriteLevelListing(levels, *depth, *value);
  return true;
}

void CWMOFM63Session::WriteGroupLines(const Groups& groups) {
  const std::string lineEnd = messaging->GetLineEnd();
  const std::uint32_t perLine = messaging->GetGroupsPerLine();
  std::string line;
  std::uint32_t count = 0;
  for (const std::string& group : groups) {
    line += group;
    if (++count < perLine) {
      line += ' ';
    } else {
      line += lineEnd;
      AddRecord(line);
      line.clear();
      count = 0;
    }
  }
  // A last, shorter line keeps its blank and has no line end: the level listing's first record ends it.
  if (!line.empty()) AddRecord(line);
}

void CWMOFM63Session::WriteLevelListing(const Levels& levels, CDataWrapper& depth, CDataWrapper& value) {
  const std::string lineEnd = messaging->GetLineEnd();
  AddRecord(lineEnd);
  for (unsigned index : levels) {
    char buffer[96];
    FormatC(buffer, sizeof buffer, "%4u%8.2f%8.2f", index, depth.GetValueAt(index), value.GetValueAt(index));
    AddRecord(buffer + lineEnd);
  }
}

// ---- Section 1

void CWMOFM63Session::BuildSection1(Groups& groups) {
  groups.push_back(MakeIdentifierGroup());
  groups.push_back(MakeDateGroup());
  groups.push_back(MakeTimeGroup());
  groups.push_back(MakeLatitudeGroup());
  groups.push_back(MakeLongitudeGroup());
}

std::string CWMOFM63Session::MakeIdentifierGroup() {
  if (IsXSV()) return "VELO";
  return messaging->IsCodeFM63X() ? "JJYY" : "JJVV";
}

std::string CWMOFM63Session::MakeDayText() const { return TwoDigitsOrSlashes(day, 1, 31); }
std::string CWMOFM63Session::MakeMonthText() const { return TwoDigitsOrSlashes(month, 1, 12); }
std::string CWMOFM63Session::MakeYearDigitText() const {
  return InRange(year, 1900, 5000) ? std::to_string(year).substr(3) : "/";
}
std::string CWMOFM63Session::MakeHourText() const { return TwoDigitsOrSlashes(hour, 0, 23); }
std::string CWMOFM63Session::MakeMinuteText() const { return TwoDigitsOrSlashes(minute, 0, 59); }

std::string CWMOFM63Session::MakeDateGroup() const { return MakeDayText() + MakeMonthText() + MakeYearDigitText(); }

std::string CWMOFM63Session::MakeTimeGroup() const { return MakeHourText() + MakeMinuteText() + "/"; }

// A drop without a position fix carries the missing value, which lies within the ranges (about 0): written
// as digits it would report the drop at 0°N 0°E, a position it never had, so it is written as slashes.
// Exactly 0 degrees north and east is a real place (the Gulf of Guinea) and is reported as one.
bool CWMOFM63Session::HasPosition() const {
  return !dataSet->IsMissing(&latitude) && !dataSet->IsMissing(&longitude);
}

std::string CWMOFM63Session::MakeQuadrantText() const {
  if (!HasPosition()) return "/";
  if (!LatitudeInRange(latitude) || !LongitudeInRange(longitude)) return "/";
  if (latitude >= 0 && longitude >= 0) return "1";
  if (latitude < 0 && longitude >= 0) return "3";
  if (latitude < 0 && longitude < 0) return "5";
  if (latitude >= 0 && longitude < 0) return "7";
  return "/";
}

std::string CWMOFM63Session::MakeLatitudeTextFM63X(double value) {
  if (!LatitudeInRange(value)) return "////";
  return DegreesMinutes(std::fabs(value), 2);
}

std::string CWMOFM63Session::MakeLatitudeTextFM63XI(double value) {
  if (!LatitudeInRange(value)) return "/////";
  return Digits(RoundHalfEven(std::fabs(value) * 1000.0), 5);
}

std::string CWMOFM63Session::MakeLongitudeTextFM63X(double value) {
  if (!LongitudeInRange(value)) return "/////";
  return DegreesMinutes(std::fabs(value), 3);
}

std::string CWMOFM63Session::MakeLongitudeTextFM63XI(double value) {
  if (!LongitudeInRange(value)) return "//////";
  return Digits(RoundHalfEven(std::fabs(value) * 1000.0), 6);
}

std::string CWMOFM63Session::MakeLatitudeGroup() const {
  return messaging->IsCodeFM63X() ? MakeLatitudeGroupFM63X() : MakeLatitudeGroupFM63XI();
}

std::string CWMOFM63Session::MakeLatitudeGroupFM63X() const {
  if (!HasPosition() || !LatitudeInRange(latitude)) return "/////";
  return MakeQuadrantText() + MakeLatitudeTextFM63X(latitude);
}

std::string CWMOFM63Session::MakeLatitudeGroupFM63XI() const {
  if (!HasPosition() || !LatitudeInRange(latitude)) return "//////";
  return MakeQuadrantText() + MakeLatitudeTextFM63XI(latitude);
}

std::string CWMOFM63Session::MakeLongitudeGroup() const {
  const bool x = messaging->IsCodeFM63X();
  if (!HasPosition()) return x ? "/////" : "//////";
  return x ? MakeLongitudeTextFM63X(longitude) : MakeLongitudeTextFM63XI(longitude);
}

// ---- Section 2

bool CWMOFM63Session::BuildSection2(Groups& groups, const Levels& levels, CDataWrapper& depth, CDataWrapper& value) {
  groups.push_back(MakeSection2IndicatorGroup());
  groups.push_back(MakeInstrumentRecorderGroup());
  BuildLevelGroups(groups, levels, depth, value);
  return AppendTerminalDepthGroup(groups, levels, depth);
}

// The section indicator 8888 and k1 = 8: values at significant depths, for every drop.
std::string CWMOFM63Session::MakeSection2IndicatorGroup() { return "88888"; }

std::string CWMOFM63Session::MakeInstrumentRecorderGroup() { return MakeInstrumentGroup() + MakeRecorderCode(); }

std::string CWMOFM63Session::MakeInstrumentGroup() {
  bool igoss = false;
  dataSet->GetAttributeBool(FM63Attributes::kUsesIGOSSFallRate, &igoss);
  for (const InstrumentRow& row : kInstruments) {
    bool model = false;
    dataSet->GetAttributeBool(row.model, &model);
    if (model) return igoss ? row.igossCode : row.code;
  }
  return "///";
}

// Code table 4770 names the recorder, and 06 is the ZR40 in this system's recorder table (its BUFR
// messages read 6 back as a ZR40): "06" for every drop would report a ZR60 drop, or one from a file that
// names no unit, as recorded on a ZR40, a wrong recorder in the message, so those get "//".
std::string CWMOFM63Session::MakeRecorderCode() {
  std::string unit;
  dataSet->GetAttributeString(FM63Attributes::kDeviceTypeName, &unit);
  return unit.find(kRecorderUnitName) != std::string::npos ? kRecorderZR40 : "//";
}

bool CWMOFM63Session::AppendTerminalDepthGroup(Groups& groups, const Levels& levels, CDataWrapper& depth) {
  if (levels.empty()) return false;
  if (dataSet->IsMissing(&terminalDepth)) return false;
  const double deepest = depth.GetValueAt(levels.back());
  if (dataSet->IsMissing(&deepest) || deepest < terminalDepth) return false;
  groups.push_back("00000");
  return true;
}

void CWMOFM63Session::BuildLevelGroups(Groups& groups, const Levels& levels, CDataWrapper& depth,
                                       CDataWrapper& value) {
  double boundary = 100.0, offset = 0.0;
  for (unsigned index : levels) {
    const double z = depth.GetValueAt(index);
    if (dataSet->IsMissing(&z)) continue;
    const double v = value.GetValueAt(index);
    if (dataSet->IsMissing(&v)) continue;
    if (z >= boundary) {
      while (z >= boundary) {
        boundary += 100.0;
        offset += 100.0;
      }
      groups.push_back(MakeHundredsGroup(offset));
    }
    groups.push_back(MakeLevelGroup(z - offset, v));
  }
}

std::string CWMOFM63Session::MakeLevelGroup(double depthInHundred, double value) {
  return MakeDepthDigits(depthInHundred) + MakeValueDigits(value);
}

std::string CWMOFM63Session::MakeValueDigits(double value) {
  return IsXSV() ? MakeSoundVelocityDigits(value) : MakeTemperatureDigits(value);
}

std::string CWMOFM63Session::MakeDepthDigits(double value) {
  if (!(value >= 0.0 && value < 100.0)) return "//";
  return Digits(static_cast<long long>(std::floor(value)), 2);
}

// Tenths of a degree; below zero the code form adds 500 to the tenths of the magnitude (-1.5 gives 515):
// written as not known, every level of sub-zero polar water would go out without its measured temperature.
// The codes from 500 up are thus the sub-zero ones, so a temperature that rounds to 50.0 °C or more is
// written as not known too: its tenths would be read back as a temperature below zero (75 °C as -25 °C).
std::string CWMOFM63Session::MakeTemperatureDigits(double value) {
  if (!(value > -50.0 && value < 50.0)) return "///";
  const long long tenths = RoundHalfEven(std::fabs(value) * 10.0);
  if (tenths > 499) return "///";
  if (value >= 0.0 || tenths == 0) return Digits(tenths, 3);
  return Digits(500 + tenths, 3);
}

std::string CWMOFM63Session::MakeSoundVelocityDigits(double value) {
  if (!(value >= 1000.0 && value < 2000.0)) return "///";
  const long long whole = RoundHalfEven(value);
  if (whole >= 2000) return "///";
  return Digits(whole, 4).substr(1);
}

std::string CWMOFM63Session::MakeHundredsGroup(double offset) {
  if (!(offset >= 0.0 && offset < 10000.0)) return "999//";
  return "999" + Digits(static_cast<long long>(offset / 100.0), 2);
}

// ---- Sections 3 and 4

std::string CWMOFM63Session::MakeWaterDepthGroup() {
  double sea = dataSet->GetMissingValue();
  dataSet->GetAttributeDouble(FM63Attributes::kOceanDepth, &sea);
  if (dataSet->IsMissing(&sea) || !(sea > 0.0) || !(sea < 99999.5)) return {};
  std::string group = "1";
  group += Digits(RoundHalfEven(sea), 4);
  return group;
}

// The depth group is the total water depth: the probe's rated terminal depth (or 0 m for a drop without
// one) given there would report a sea floor where none was found, a wrong depth of the sea; so the group
// carries the sea's depth, and is left out when that is not known.
void CWMOFM63Session::BuildSection3(Groups& groups, bool endedWithTerminalGroup) {
  groups.push_back("66666");
  if (!endedWithTerminalGroup) {
    const std::string water = MakeWaterDepthGroup();
    if (!water.empty()) groups.push_back(water);
  }
  groups.push_back(MakeSurfaceCurrentGroup());
}

std::string CWMOFM63Session::MakeSurfaceCurrentGroup() {
  return MakeCurrentMethodText() + MakeCurrentDirectionText() + MakeCurrentSpeedText();
}

void CWMOFM63Session::BuildSection4(Groups& groups) {
  std::string callSign;
  // A line end would break or add lines of a message that goes out on the ports; every other byte stays.
  for (char c : messaging->GetShipCallSign())
    if (c != '\r' && c != '\n') callSign += c;
  while (callSign.size() < 5) callSign += '/';
  if (messaging->IsSection4Group99999()) groups.push_back("99999");
  groups.push_back(callSign);
}
