/*
 * Turns launch date, time and position texts into numbers. A date or time text is first cut into
 * three digit groups, handed on in the order its format gives them, then converted and
 * range-checked as a whole; outputs are assigned after the last check, which is how a refused text
 * leaves them untouched. A position is read in one forward pass, and its sign and hemisphere
 * letter are reconciled at the end.
 */
#include "dropfiles/probe_drop_file_pelagon.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "foundation/calendar.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A digit group as an unsigned 32-bit number; none when it does not fit: read as 0, a damaged
// "99999999999:00:00" would stamp the drop's launch at midnight.
std::optional<std::uint32_t> ReadGroup(const std::string& group) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), value);
  if (error != std::errc() || end != group.data() + group.size()) return std::nullopt;
  return value;
}

}  // namespace

// Each non-digit moves on by one group, so two in a row leave a group empty: "12//2019" gives
// "12", "" and "2019", and a leading blank leaves the first one empty. The third non-digit ends
// the scan, so "13:45:30.250" gives 13, 45 and 30. Digits are appended, so the groups must come in
// empty.
void SplitDigitGroups(const std::string& text, std::string& first, std::string& second, std::string& third) {
  std::string* groups[3] = {&first, &second, &third};
  int current = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      groups[current]->push_back(c);
    } else if (++current > 2) {
      return;
    }
  }
}

bool ParseDateGroups(const std::string& yearGroup, const std::string& monthGroup, const std::string& dayGroup,
                     std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  if (yearGroup.empty() || monthGroup.empty() || dayGroup.empty()) return false;
  const auto y = ReadGroup(yearGroup), m = ReadGroup(monthGroup), d = ReadGroup(dayGroup);
  if (!y || !m || !d) return false;
  std::uint32_t fullYear = *y;
  // Years below 80 name no century here and are refused: "95" becomes 1995 below, "19" fails.
  if (fullYear < 80 || fullYear > 2050) return false;
  if (fullYear < 100) fullYear += 1900;
  // Month 0, day 0 or 31 February would reach the drop as a date that does not exist.
  if (*m < 1 || *m > 12) return false;
  // Needs the month check above and the expanded year, since February's length depends on the
  // year: 29 February passes for "96" (1996) and fails for "95".
  if (*d < 1 || *d > DaysInMonth(fullYear, *m)) return false;
  year = fullYear;
  month = *m;
  day = *d;
  return true;
}

bool ParseTimeGroups(const std::string& hourGroup, const std::string& minuteGroup,
                     const std::string& secondGroup, std::uint32_t& hour, std::uint32_t& minute,
                     std::uint32_t& second) {
  if (hourGroup.empty() || minuteGroup.empty() || secondGroup.empty()) return false;
  const auto h = ReadGroup(hourGroup), m = ReadGroup(minuteGroup), s = ReadGroup(secondGroup);
  // A leap second ("23:59:60") is refused too.
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return false;
  hour = *h;
  minute = *m;
  second = *s;
  return true;
}

bool ParseDateText(const std::string& text, std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  std::string m, d, y;
  SplitDigitGroups(text, m, d, y);
  return ParseDateGroups(y, m, d, year, month, day);
}

bool ParseDateTextYearFirst(const std::string& text, std::uint32_t& year, std::uint32_t& month,
                            std::uint32_t& day) {
  std::string y, m, d;
  SplitDigitGroups(text, y, m, d);
  return ParseDateGroups(y, m, d, year, month, day);
}

bool ParseTimeText(const std::string& text, std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) {
  std::string h, m, s;
  SplitDigitGroups(text, h, m, s);
  return ParseTimeGroups(h, m, s, hour, minute, second);
}

bool ParseLatLonText(const std::string& text, double& degrees) {
  if (text.empty() || text.find("NOT") != std::string::npos || text.find("INVAL") != std::string::npos)
    return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && IsSpace(*p)) ++p;
  char sign = 0;
  if (p < end && (*p == '-' || *p == '+')) sign = *p++;
  if (p == end || !IsDigit(*p)) return false;
  const char* wholeEnd = p;
  while (wholeEnd < end && IsDigit(*wholeEnd)) ++wholeEnd;
  double whole = 0.0;
  const auto [wholeStop, wholeError] = std::from_chars(p, wholeEnd, whole, std::chars_format::fixed);
  if (wholeError != std::errc() || wholeStop != wholeEnd || !std::isfinite(whole)) return false;
  double value = whole;
  p = wholeEnd;
  // Any run of non-digits (a point too: "12.5S" is 12 degrees 5 minutes), then the minutes: digits with at
  // most one point and its digits; an exponent is no part of a position.
  const char* q = p;
  while (q < end && !IsDigit(*q)) ++q;
  // Without a second run of digits the whole degrees stand alone: "47N" skips this block with p
  // still on the letter.
  if (q > p && q < end) {
    const char* stop = q;
    while (stop < end && IsDigit(*stop)) ++stop;
    if (stop < end && *stop == '.') {
      ++stop;
      while (stop < end && IsDigit(*stop)) ++stop;
    }
    double minutes = 0.0;
    const auto [last, error] = std::from_chars(q, stop, minutes, std::chars_format::fixed);
    if (error != std::errc() || !std::isfinite(minutes)) return false;
    p = last;
    constexpr long double kOneSixtieth = 1.0L / 60.0L;
    // "12 30.0S" gives 12 + 30 / 60 = 12.5 here; the sign is applied last.
    value = static_cast<double>(static_cast<long double>(whole) +
                                static_cast<long double>(minutes) * kOneSixtieth);
  }
  // The number's text runs on over digits and points ("30.5.2" reads 30.5); the letter follows it.
  while (p < end && (IsDigit(*p) || *p == '.')) ++p;
  while (p < end && IsSpace(*p)) ++p;
  const char letter = p < end ? *p : '\0';
  const bool south = letter == 'S' || letter == 's' || letter == 'W' || letter == 'w';
  const bool north = letter == 'N' || letter == 'n' || letter == 'E' || letter == 'e';
  if ((sign == '-' && north) || (sign == '+' && south)) return false;
  // One limit for latitudes and longitudes, tested after the minutes are added: "180 00.0W"
  // passes, "179 61.0E" does not.
  if (value > 180.0) return false;
  // A minus and an S or W agree instead of cancelling out: "-12 30.0S" gives -12.5, as "12 30.0S"
  // does.
  degrees = sign == '-' || south ? -value : value;
  return true;
}
