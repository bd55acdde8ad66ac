#include "location/location_input_record.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

LocationInputClock& Clock() {
  static LocationInputClock clock;
  return clock;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNmeaDigit(char c) { return c >= '0' && c <= '9'; }

// The field without the checksum that the last field of a sentence still carries.
std::string_view Bare(std::string_view field) {
  const std::size_t star = field.find('*');
  return star == std::string_view::npos ? field : field.substr(0, star);
}

// The first `count` characters as a decimal integer: blanks before it skipped, a sign, then digits up to the
// first non-digit; 0 when there are none.
std::int32_t LeadingInt(std::string_view field, std::size_t count) {
  field = field.substr(0, count);
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  std::int32_t value = 0;
  for (; i < field.size() && IsNmeaDigit(field[i]); ++i) value = value * 10 + (field[i] - '0');
  return negative ? -value : value;
}

// Field ranges: the deepest ocean is under 11 km; a transducer offset beyond this is no reading.
constexpr double kMaxDepthMeters = 12000.0;
constexpr double kMetersPerFoot = 0.3048;
constexpr double kMetersPerFathom = 1.8288;
constexpr double kMaxDepthOffsetMeters = 1000.0;

int NmeaHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void SetLocationInputClock(LocationInputClock clock) { Clock() = std::move(clock); }

boost::posix_time::ptime LocationInputNow() {
  const LocationInputClock& clock = Clock();
  return clock ? clock() : boost::posix_time::second_clock::universal_time();
}

namespace nmea {

double ParseNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  double value = 0.0;
  const char* first = field.data() + i;
  const char* last = field.data() + field.size();
  if (first < last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
  // "inf" and "nan" hold no digits.
  return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

bool ParseNumberInRange(std::string_view field, double low, double high, double& value) {
  field = Bare(field);
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  field.remove_prefix(i);
  value = 0.0;
  if (field.empty()) return true;
  // Digits with at most one point and a leading sign: no exponent, no "nan" or "inf".
  bool digit = false;
  bool point = false;
  for (std::size_t k = 0; k < field.size(); ++k) {
    const char c = field[k];
    if (IsNmeaDigit(c))
      digit = true;
    else if (c == '.' && !point)
      point = true;
    else if (!((c == '-' || c == '+') && k == 0))
      return false;
  }
  if (!digit || field.size() > 24) return false;
  const char* first = field.data();
  if (*first == '+') ++first;
  double parsed = 0.0;
  const auto result = std::from_chars(first, field.data() + field.size(), parsed, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != field.data() + field.size() || !std::isfinite(parsed)) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace nmea

bool CLocationInputRecord::ParseCoordinate(std::string_view number, std::string_view hemisphere, char positive,
                                           char negative, double maxDegrees, double& value) {
  hemisphere = Bare(hemisphere);
  if (hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative)) return false;
  number = Bare(number);
  const std::size_t dot = number.find('.');
  // At least one degree digit and two minute digits before the point, digits after it.
  if (dot == std::string_view::npos || dot < 3 || dot + 1 >= number.size()) return false;
  if (number.size() > 32) return false;
  for (std::size_t i = 0; i < number.size(); ++i)
    if (i != dot && !IsNmeaDigit(number[i])) return false;
  double degrees = 0.0;
  double minutes = 0.0;
  const char* begin = number.data();
  if (std::from_chars(begin, begin + dot - 2, degrees).ec != std::errc()) return false;
  if (std::from_chars(begin + dot - 2, begin + number.size(), minutes).ec != std::errc()) return false;
  if (minutes >= 60.0) return false;
  const double magnitude = degrees + minutes * (1.0 / 60.0);
  if (magnitude > maxDegrees) return false;
  value = hemisphere[0] == negative ? -magnitude : magnitude;
  return true;
}

// ---- Assembly

void CLocationInputRecord::StartSentence() {
  checksumFailed = false;
  checksumMissing = false;
  text.fill('\0');
  text[0] = '$';
  position = 1;
}

void CLocationInputRecord::AppendCharacter(char c) {
  text[static_cast<std::size_t>(position)] = c;
  ++position;
}

bool CLocationInputRecord::PutCharacter(char c) {
  if (c == '$') {
    StartSentence();
    return false;
  }
  if (position == 0) return false;
  if (c == '\r' || c == '\n') {
    // A line end closes the open sentence (one still open has no checksum, or was refused). Left open, a
    // refused sentence would take in the next line whose "$" was lost on the way, and, its own checksum still
    // matching, be read with that line's fields: a GLL sent without its time would carry the next GGA's.
    const std::size_t star = std::string_view(text.data(), static_cast<std::size_t>(position)).find('*');
    checksumMissing = star == std::string_view::npos || star + 2 >= static_cast<std::size_t>(position);
    position = 0;
    return false;
  }
  AppendCharacter(c);
  if (position < 10) return false;
  if (position >= kTextSize) {
    position = 0;
    return false;
  }
  if (text[static_cast<std::size_t>(position - 3)] != '*') return false;
  return ParseSentence();
}

bool CLocationInputRecord::IsChecksumValid() const {
  const std::string_view sentence(text.data(), static_cast<std::size_t>(position));
  const std::size_t star = sentence.find('*');
  if (star == std::string_view::npos || star + 2 >= sentence.size()) return false;
  unsigned sum = 0;
  for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  // The two characters after the "*" as one hexadecimal number: blanks before it skipped, read up to the
  // first character that is no hexadecimal digit.
  std::size_t at = star + 1;
  const std::size_t end = star + 3;
  while (at < end && sentence[at] == ' ') ++at;
  unsigned given = 0;
  for (int digit = 0; at < end && (digit = NmeaHexValue(sentence[at])) >= 0; ++at)
    given = given * 16 + static_cast<unsigned>(digit);
  return given == sum;
}

bool CLocationInputRecord::ParseSentence() {
  if (!IsChecksumValid()) {
    checksumFailed = true;
    return false;
  }
  return ParseDBT() || ParseDPT() || ParseGGA() || ParseGLL() || ParseZDA() || ParseRMC() || ParseRMA();
}

CLocationInputRecord::Fields CLocationInputRecord::SplitFields() const {
  Fields fields;
  const std::string_view sentence(text.data(), static_cast<std::size_t>(position));
  std::size_t start = 0;
  while (fields.count < kMaxFields) {
    const std::size_t comma = sentence.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? sentence.size() : comma;
    fields.field[static_cast<std::size_t>(fields.count++)] = sentence.substr(start, std::min<std::size_t>(end - start, 32));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

bool CLocationInputRecord::HasIdentity(const char* type) const {
  return position >= 6 && text[0] == '$' && IsLetter(text[1]) && IsLetter(text[2]) &&
         std::memcmp(text.data() + 3, type, 3) == 0;
}

// ---- Parsers. Each checks identity and field count first and writes nothing into the record unless the
// whole sentence is acceptable.

bool CLocationInputRecord::ParseDBT() {
  if (!HasIdentity("DBT")) return false;
  const Fields f = SplitFields();
  if (f.count < 6) return false;
  double feet = 0.0, meters = 0.0, fathoms = 0.0;
  if (!nmea::ParseNumberInRange(f[1], 0.0, kMaxDepthMeters / kMetersPerFoot, feet) ||
      !nmea::ParseNumberInRange(f[3], 0.0, kMaxDepthMeters, meters) ||
      !nmea::ParseNumberInRange(f[5], 0.0, kMaxDepthMeters / kMetersPerFathom, fathoms))
    return false;
  kind = kDBT;
  depthFeet = feet;
  depthMeters = meters;
  depthFathoms = fathoms;
  return true;
}

bool CLocationInputRecord::ParseDPT() {
  if (!HasIdentity("DPT")) return false;
  const Fields f = SplitFields();
  if (f.count < 3) return false;
  double meters = 0.0, offset = 0.0;
  if (!nmea::ParseNumberInRange(f[1], 0.0, kMaxDepthMeters, meters) ||
      !nmea::ParseNumberInRange(f[2], -kMaxDepthOffsetMeters, kMaxDepthOffsetMeters, offset))
    return false;
  kind = kDPT;
  depthMeters = meters;
  depthOffset = offset;
  return true;
}

namespace {

// GPS dates begin in 1980: 80-99 can only be 1980-1999, and 20yy would date such a fix 60 to 80 years ahead.
std::int32_t FullYear(std::int32_t twoDigits) { return twoDigits >= 80 ? 1900 + twoDigits : 2000 + twoDigits; }

}  // namespace

CLocationInputRecord::TimeOfDay CLocationInputRecord::ParseTimeOfDay(std::string_view field) {
  TimeOfDay time;
  field = Bare(field);
  if (field.size() < 6) return time;
  time.present = true;
  time.hour = LeadingInt(field.substr(0, 2), 2);
  time.minute = LeadingInt(field.substr(2, 2), 2);
  time.second = LeadingInt(field.substr(4, 2), 2);
  return time;
}

// The date ddmmyy of an RMC sentence; false (the date left alone) for a field shorter than six characters.
bool CLocationInputRecord::ParseDate(std::string_view field, std::int32_t& d, std::int32_t& m, std::int32_t& y) {
  field = Bare(field);
  if (field.size() < 6) return false;
  d = LeadingInt(field.substr(0, 2), 2);
  m = LeadingInt(field.substr(2, 2), 2);
  y = FullYear(LeadingInt(field.substr(4, 2), 2));
  return true;
}

// The GGA antenna altitude as a decimal number; 0 when the field is empty.
double CLocationInputRecord::ParseAltitude(std::string_view field) { return nmea::ParseNumber(Bare(field)); }

namespace {

// Qualities 1 to 5 are fixes (GPS, differential, PPS, RTK fixed and float); 6 is dead reckoning, 7 a position
// typed in, 8 a simulation: none of them is where the ship is.
bool GgaQualityIsFix(std::string_view quality) { return quality.size() == 1 && quality[0] >= '1' && quality[0] <= '5'; }

}  // namespace

bool CLocationInputRecord::ParseGGA() {
  if (!HasIdentity("GGA")) return false;
  const Fields f = SplitFields();
  if (f.count < 10) return false;
  const bool fix = GgaQualityIsFix(Bare(f[6]));
  double lat = 0.0, lon = 0.0;
  if (fix && (!ParseCoordinate(f[2], f[3], 'N', 'S', 90.0, lat) ||
              !ParseCoordinate(f[4], f[5], 'E', 'W', 180.0, lon)))
    return false;
  const double alt = fix ? ParseAltitude(f[9]) : 0.0;
  const TimeOfDay time = ParseTimeOfDay(f[1]);
  kind = kGGA;
  hasPosition = fix;
  latitude = lat;
  longitude = lon;
  latitudeLetter = f[3].empty() ? 0 : f[3][0];
  longitudeLetter = f[5].empty() ? 0 : f[5][0];
  altitude = alt;
  if (const TimeOfDay t = time; t.present) {
    hour = t.hour;
    minute = t.minute;
    second = t.second;
  }
  return true;
}

bool CLocationInputRecord::ParseGLL() {
  if (!HasIdentity("GLL")) return false;
  const Fields f = SplitFields();
  if (f.count < 6) return false;
  const std::string_view status = Bare(f[6]);
  const bool fix = status.empty() || status[0] != 'V';
  double lat = 0.0, lon = 0.0;
  if (fix && (!ParseCoordinate(f[1], f[2], 'N', 'S', 90.0, lat) ||
              !ParseCoordinate(f[3], f[4], 'E', 'W', 180.0, lon)))
    return false;
  const TimeOfDay time = ParseTimeOfDay(f[5]);
  kind = kGLL;
  hasPosition = fix;
  latitude = lat;
  longitude = lon;
  latitudeLetter = f[2].empty() ? 0 : f[2][0];
  longitudeLetter = f[4].empty() ? 0 : f[4][0];
  if (const TimeOfDay t = time; t.present) {
    hour = t.hour;
    minute = t.minute;
    second = t.second;
  }
  return true;
}

bool CLocationInputRecord::ParseZDA() {
  if (!HasIdentity("ZDA")) return false;
  const Fields f = SplitFields();
  if (f.count < 6) return false;
  kind = kZDA;
  if (Bare(f[1]).size() == 9) {
    const TimeOfDay time = ParseTimeOfDay(f[1]);
    hour = time.hour;
    minute = time.minute;
    second = time.second;
  }
  day = LeadingInt(f[2], 2);
  month = LeadingInt(f[3], 2);
  year = LeadingInt(f[4], 4);
  return true;
}

bool CLocationInputRecord::ParseRMC() {
  if (!HasIdentity("RMC")) return false;
  const Fields f = SplitFields();
  if (f.count < 11) return false;
  const std::string_view status = Bare(f[2]);
  const bool fix = !status.empty() && status[0] == 'A';
  double lat = 0.0, lon = 0.0;
  if (fix && (!ParseCoordinate(f[3], f[4], 'N', 'S', 90.0, lat) ||
              !ParseCoordinate(f[5], f[6], 'E', 'W', 180.0, lon)))
    return false;
  const TimeOfDay time = ParseTimeOfDay(f[1]);
  std::int32_t d = 0, m = 0, y = 0;
  const bool dated = ParseDate(f[9], d, m, y);
  kind = kRMC;
  hasPosition = fix;
  latitude = lat;
  longitude = lon;
  latitudeLetter = f[4].empty() ? 0 : f[4][0];
  longitudeLetter = f[6].empty() ? 0 : f[6][0];
  if (const TimeOfDay t = time; t.present) {
    hour = t.hour;
    minute = t.minute;
    second = t.second;
  }
  if (dated) {
    day = d;
    month = m;
    year = y;
  }
  return true;
}

bool CLocationInputRecord::ParseRMA() {
  if (!HasIdentity("RMA")) return false;
  const Fields f = SplitFields();
  if (f.count < 6) return false;
  const std::string_view status = Bare(f[1]);
  const bool fix = status.empty() || status[0] != 'V';
  double lat = 0.0, lon = 0.0;
  if (fix && (!ParseCoordinate(f[2], f[3], 'N', 'S', 90.0, lat) ||
              !ParseCoordinate(f[4], f[5], 'E', 'W', 180.0, lon)))
    return false;
  kind = kRMA;
  hasPosition = fix;
  latitude = lat;
  longitude = lon;
  latitudeLetter = f[3].empty() ? 0 : f[3][0];
  longitudeLetter = f[5].empty() ? 0 : f[5][0];
  return true;
}

// ---- Latest fix

void CLocationInputRecord::Merge(const CLocationInputRecord& record) {
  const boost::posix_time::ptime now = LocationInputNow();
  const bool withPosition = record.hasPosition;
  // What each sentence carries: its position (when it had one), its time of day, its date.
  auto takePosition = [&] {
    if (!withPosition) return;
    latitude = record.latitude;
    longitude = record.longitude;
  };
  auto takeTime = [&] {
    hour = record.hour;
    minute = record.minute;
    second = record.second;
  };
  auto takeDate = [&] {
    year = record.year;
    month = record.month;
    day = record.day;
  };
  switch (record.kind) {
    case kGGA:
      takePosition();
      if (withPosition) altitude = record.altitude;
      takeTime();
      break;
    case kGLL:
      takePosition();
      takeTime();
      break;
    case kRMA:
      takePosition();
      break;
    case kRMC:
      takePosition();
      takeDate();
      takeTime();
      break;
    case kZDA:
      takeDate();
      takeTime();
      break;
    case kDBT:
      depthFeet = record.depthFeet;
      depthMeters = record.depthMeters;
      depthFathoms = record.depthFathoms;
      break;
    case kDPT:
      depthMeters = record.depthMeters;
      depthOffset = record.depthOffset;
      break;
    default:
      break;
  }
  const bool carriesPosition =
      withPosition && (record.kind == kGGA || record.kind == kGLL || record.kind == kRMA || record.kind == kRMC);
  kind = record.kind;
  timeStamp = now;
  if (carriesPosition) {
    hasPosition = true;
    positionTimeStamp = now;
  }
  text.fill('\0');
  const std::int32_t length = std::min<std::int32_t>(std::max<std::int32_t>(record.position, 0), kTextSize - 1);
  std::memcpy(text.data(), record.text.data(), static_cast<std::size_t>(length));
  position = length;
}

namespace {

bool Younger(const boost::posix_time::ptime& stamp, std::int32_t seconds) {
  if (seconds < 0) return false;
  if (stamp.is_special()) return false;
  const boost::posix_time::ptime now = LocationInputNow();
  return now - stamp < boost::posix_time::seconds(seconds);
}

}  // namespace

bool CLocationInputRecord::IsYoungerThan(std::int32_t seconds) const { return Younger(timeStamp, seconds); }

bool CLocationInputRecord::IsPositionYoungerThan(std::int32_t seconds) const {
  return hasPosition && Younger(positionTimeStamp, seconds);
}
