#pragma once
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdint>
#include <string>

// Parsers of the launch date, time and position texts of stored drop files. They never throw; on failure
// they return false and write no output.

// Month, day, year ("12/25/2019", "7-4-95"): any non-digit separates the three digit groups. Years 80 to 99
// mean 1980 to 1999, 100 to 2050 stand as they are; the date must be a real calendar date.
bool ParseDateText(const std::string& text, std::uint32_t& year, std::uint32_t& month, std::uint32_t& day);
// Year, month, day ("2019/12/25").
bool ParseDateTextYearFirst(const std::string& text, std::uint32_t& year, std::uint32_t& month,
                            std::uint32_t& day);
// Hour, minute, second ("13:45:30"); a fraction or anything after the seconds is not read.
bool ParseTimeText(const std::string& text, std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second);
// Whole degrees, any non-digits, decimal minutes (digits and one point) and a hemisphere letter
// ("47 12.34567N"; a point behind the degrees parts them too, "12.5S" is 12 degrees 5 minutes south). S, W,
// s and w (blanks before them allowed) or a leading minus make it negative. Refused: a text that does not
// open with the degrees' digits (after blanks and a sign), "NOT" or "INVAL", above 180 degrees, a sign against
// its letter ("-12 30.0N", "+12 30.0S": it names both hemispheres, and either one may be where the drop never
// was). Minutes add up into the degrees whatever their size. Read by capital letter alone, "12 30.0 S" and
// "12 30.0s" would lie in the north, "-12 30.0" and "-12 30.0S" at 0.2 degrees north, " 47 12.5N" at 0.78,
// "N/A" at 0 N 0 E, ".5N" at 5 minutes without its degrees, and a damaged "1230.0N" at 1230 degrees, a place
// that does not exist: each a drop placed where it never was.
bool ParseLatLonText(const std::string& text, double& degrees);

// The three digit groups of a text, appended to the given groups.
void SplitDigitGroups(const std::string& text, std::string& first, std::string& second, std::string& third);
bool ParseDateGroups(const std::string& yearGroup, const std::string& monthGroup, const std::string& dayGroup,
                     std::uint32_t& year, std::uint32_t& month, std::uint32_t& day);
bool ParseTimeGroups(const std::string& hourGroup, const std::string& minuteGroup,
                     const std::string& secondGroup, std::uint32_t& hour, std::uint32_t& minute,
                     std::uint32_t& second);

// The number at the start of a text as formatted extraction reads it: white space, an optional sign,
// digits with an optional "." and fraction, an optional exponent. Returns the characters used (0: none,
// value untouched); a number too large for a double counts as none (extraction would give the largest double,
// and a damaged cell would stand as a depth of 1.8e308 m).
// Inline: the stored-drop readers read every cell of a table through it.
inline std::size_t ReadLeadingNumber(const char* begin, const char* end, double& value) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Blank, tab, line feed, vertical tab, form feed, carriage return: the last five are '\t' to '\r' in a row.
  const auto space = [](char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; };
  const char* p = begin;
  while (p < end && space(*p)) ++p;
  const char* start = p;
  if (p < end && (*p == '+' || *p == '-')) ++p;
  // A number begins with a digit or a point and a digit; from_chars would take "inf" and "nan" too. What
  // it takes from there (digits, a point, digits, an exponent only when digits follow it) is the number.
  if (!(p < end && (digit(*p) || (*p == '.' && p + 1 < end && digit(p[1]))))) return 0;
  // from_chars takes no leading "+".
  const char* number = *start == '+' ? start + 1 : start;
  double parsed = 0.0;
  const auto [stop, error] = std::from_chars(number, end, parsed, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(parsed)) return 0;
  value = parsed;
  return static_cast<std::size_t>(stop - begin);
}
