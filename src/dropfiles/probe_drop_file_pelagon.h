#pragma once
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
// Degrees, any non-digits, decimal minutes and a hemisphere letter ("47 12.34567N"), or decimal degrees ("12.5S");
// S and W (blanks before them allowed) or a leading minus make it negative. Texts without digits, with
// "NOT" or "INVAL", or out of range (degrees above 180, minutes of 60 or more) are refused. Read by sign and
// letter alone, "12 30.0 S" would lie in the north, "12.5S" at 12° 5', and "N/A" at 0° N 0° E: a drop
// placed where it never was.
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
std::size_t ReadLeadingNumber(const char* begin, const char* end, double& value);
