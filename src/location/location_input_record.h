#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <boost/date_time/posix_time/posix_time_types.hpp>

// One NMEA 0183 input record: at once the assembler of the sentence being received, the parsed sentence and
// (in the location input service) the latest fix. A plain fixed-size value: no allocation while a sentence is
// assembled or parsed, so that the service can keep records in fixed rings.
//
// Rules of this reader, stated once:
// - A sentence runs from "$" to "*" and two checksum characters, 10 to 127 characters; a "$" restarts, the
//   128th character abandons. The checksum (XOR of the bytes between "$" and "*") must match.
// - GGA, GLL, RMA, RMC, ZDA, DBT and DPT from any talker of two letters (GP, GN, GL, SD, ...).
// - A sentence that reports no fix (RMC status other than "A", GLL or RMA status "V", GGA quality other than
//   1 to 5) is accepted but carries no position: HasPosition is false and merging it leaves the latest
//   position, and a GGA's altitude with it, as they were. Merged, the position a receiver itself marks as
//   no fix (its last one, or empty fields read as 0° N 0° E) would be taken by a drop as where it was
//   launched.
// - A sentence whose position is malformed is rejected: a coordinate that is not digits with one ".", whose
//   minutes are 60 or more, that lies out of range, or whose hemisphere is not exactly "N"/"S" or "E"/"W".
//   Read as 0, such a coordinate would put the drop on the equator or the prime meridian; a lower-case or
//   empty hemisphere read as north or east would put a drop in the south or west in the other hemisphere.
// - A two-digit year 80 to 99 is 1980 to 1999, 00 to 79 is 2000 to 2079.
// - A depth or transducer offset that is no plain number, is not finite, lies below 0 (a depth) or beyond any
//   ocean refuses the whole sentence: read as its leading digits or as 0, a damaged depth would be stamped on
//   the drop as the ocean depth under it. Times, dates and altitudes, which only the live view shows, are
//   stored as sent.
class CLocationInputRecord {
 public:
  enum Kind : std::int32_t { kNone = 0, kGGA = 1, kGLL = 2, kRMA = 3, kRMC = 4, kZDA = 5, kDBT = 6, kDPT = 7 };
  static constexpr int kTextSize = 128;

  CLocationInputRecord() = default;

  void Clear() { *this = CLocationInputRecord(); }

  // True exactly when this character completed a sentence that passed the checksum and a parser.
  bool PutCharacter(char c);
  // A coordinate "ddmm.mmmm" / "dddmm.mmmm" with its hemisphere; false when either is malformed or the value
  // exceeds maxDegrees.
  static bool ParseCoordinate(std::string_view number, std::string_view hemisphere, char positive, char negative,
                              double maxDegrees, double& value);
  // True when the last complete sentence was refused for its checksum; cleared by the next "$".
  bool FailedChecksum() const { return checksumFailed; }
  // True when a line ended an open sentence that had no "*" and two characters after it: a sentence sent
  // without a checksum (not one of a kind this reader does not take).
  bool LacksChecksum() const { return checksumMissing; }

  // Copies what the record's kind carries into this record (the latest fix) and stamps it with the clock.
  // May throw what the clock throws.
  void Merge(const CLocationInputRecord& record);
  // True when the time stamp is a real time less than `seconds` before now (one that lies ahead counts).
  bool IsYoungerThan(std::int32_t seconds) const;
  // The same test on the time the position was last merged.
  bool IsPositionYoungerThan(std::int32_t seconds) const;

  std::int32_t GetKind() const { return kind; }
  double GetLatitude() const { return latitude; }
  double GetLongitude() const { return longitude; }
  double GetAltitude() const { return altitude; }
  double GetDepthFeet() const { return depthFeet; }
  double GetDepthMeters() const { return depthMeters; }
  double GetDepthFathoms() const { return depthFathoms; }
  double GetDepthOffset() const { return depthOffset; }
  std::int32_t GetHour() const { return hour; }
  std::int32_t GetMinute() const { return minute; }
  std::int32_t GetSecond() const { return second; }
  std::int32_t GetYear() const { return year; }
  std::int32_t GetMonth() const { return month; }
  std::int32_t GetDay() const { return day; }
  char GetLatitudeLetter() const { return latitudeLetter; }
  char GetLongitudeLetter() const { return longitudeLetter; }
  // A parsed record: whether it carried a valid position. The latest fix: whether any position was merged.
  bool HasPosition() const { return hasPosition; }
  std::string GetText() const { return std::string(text.data(), static_cast<std::size_t>(position)); }
  std::int32_t GetPosition() const { return position; }
  boost::posix_time::ptime GetTimeStamp() const { return timeStamp; }
  boost::posix_time::ptime GetPositionTimeStamp() const { return positionTimeStamp; }

 private:
  using Field = std::string_view;
  static constexpr int kMaxFields = 24;
  struct Fields {
    std::array<Field, kMaxFields> field{};
    int count = 0;
    Field operator[](int i) const { return i < count ? field[i] : Field(); }
  };

  struct TimeOfDay {
    bool present = false;  // false: the field is too short to hold one
    std::int32_t hour = 0, minute = 0, second = 0;
  };

  void StartSentence();
  void AppendCharacter(char c);
  bool ParseSentence();
  bool IsChecksumValid() const;
  Fields SplitFields() const;
  bool HasIdentity(const char* type) const;
  bool ParseDBT();
  bool ParseDPT();
  bool ParseGGA();
  bool ParseGLL();
  bool ParseZDA();
  bool ParseRMC();
  bool ParseRMA();
  static double ParseAltitude(std::string_view field);
  static TimeOfDay ParseTimeOfDay(std::string_view field);
  static bool ParseDate(std::string_view field, std::int32_t& day, std::int32_t& month, std::int32_t& year);

  std::int32_t kind = kNone;
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  double depthFeet = 0.0;
  double depthMeters = 0.0;
  double depthFathoms = 0.0;
  double depthOffset = 0.0;
  std::int32_t hour = 0, minute = 0, second = 0;
  std::int32_t year = 0, month = 0, day = 0;
  char latitudeLetter = 0;
  char longitudeLetter = 0;
  bool hasPosition = false;
  bool checksumFailed = false;
  bool checksumMissing = false;
  std::array<char, kTextSize> text{};
  std::int32_t position = 0;
  boost::posix_time::ptime timeStamp;          // not-a-date-time until merged
  boost::posix_time::ptime positionTimeStamp;  // when a position was last merged
};

// The UTC clock of the location input at one-second resolution. Tests install their own; an empty function
// puts the system clock back.
using LocationInputClock = std::function<boost::posix_time::ptime()>;
void SetLocationInputClock(LocationInputClock clock);
boost::posix_time::ptime LocationInputNow();

// Field converters, open to tests.
namespace nmea {
// A decimal number: leading blanks skipped, stops at the first character that cannot continue it; 0 when
// there are no digits.
double ParseNumber(std::string_view field);
// A field that must be empty (then value is 0) or a finite decimal number within [low, high].
bool ParseNumberInRange(std::string_view field, double low, double high, double& value);
}  // namespace nmea
