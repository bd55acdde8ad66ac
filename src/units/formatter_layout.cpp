#include "units/formatter_layout.h"

#include <charconv>
#include <cmath>

#include "units/number_text.h"

namespace {

constexpr char kDegreeSign = '\xB0';  // Windows-1252

// Width of a zero-filled last field below 60: "05", "05.3", "05.30", "05.300".
int LastFieldWidth(int decimals) { return decimals == 0 ? 2 : 3 + decimals; }

// True when the text of the field at its decimals reads 60 or more, so that it must carry.
bool ShowsSixty(double field, int decimals) {
  const std::string text = FormatFixed(field, decimals);
  double shown = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return shown >= 60.0;
}

// Splits x >= 0 into whole units of `size` and a remainder in [0, size), holding up against a
// quotient that rounds up to the next whole number.
double SplitWhole(double x, double size, double& rest) {
  double whole = std::floor(x / size);
  rest = x - size * whole;
  if (rest < 0.0) {
    whole -= 1.0;
    rest += size;
  }
  return whole;
}

std::string Sign(double value) { return value < 0.0 ? "-" : ""; }

// hours:minutes:seconds and minutes:seconds. The fields are written unsigned (an infinite value leaves NaN
// fields, whose sign bit is set). A last field that would read 60 carries into the field
// before it, so no field ever shows 60.
std::string SplitSeconds(double value, int decimals, bool withHours) {
  double rest = std::fabs(value);
  double hours = 0.0;
  if (withHours) hours = SplitWhole(rest, 3600.0, rest);
  double seconds = 0.0;
  double minutes = SplitWhole(rest, 60.0, seconds);
  if (decimals == 0) seconds = std::floor(seconds);  // whole seconds are cut, not rounded
  if (ShowsSixty(seconds, decimals)) {
    seconds = 0.0;
    minutes += 1.0;
  }
  if (withHours && minutes >= 60.0) {
    minutes = 0.0;
    hours += 1.0;
  }
  std::string text = Sign(value);
  if (withHours) text += FormatFixedZeroFilled(std::fabs(hours), 0, 2) + ":";
  return text + FormatFixedZeroFilled(std::fabs(minutes), 0, 2) + ":" +
         FormatFixedZeroFilled(std::fabs(seconds), decimals, LastFieldWidth(decimals));
}

// hours:minutes, the minutes rounded to their decimals.
std::string SplitMinutes(double value, int decimals) {
  double rest = 0.0;
  double hours = SplitWhole(std::fabs(value), 3600.0, rest);
  double minutes = rest / 60.0;
  if (ShowsSixty(minutes, decimals)) {
    minutes = 0.0;
    hours += 1.0;
  }
  return Sign(value) + FormatFixed(std::fabs(hours), 0) + ":" +
         FormatFixedZeroFilled(std::fabs(minutes), decimals, LastFieldWidth(decimals));
}

// degrees°minutes'seconds" with the seconds rounded to their decimals.
std::string DegreesMinutesSeconds(double value, int decimals) {
  const double magnitude = std::fabs(value);
  double degrees = std::floor(magnitude);
  const double m = (magnitude - degrees) * 60.0;
  double minutes = std::floor(m);
  double seconds = (m - minutes) * 60.0;
  if (ShowsSixty(seconds, decimals)) {
    seconds = 0.0;
    minutes += 1.0;
  }
  if (minutes >= 60.0) {
    minutes = 0.0;
    degrees += 1.0;
  }
  return Sign(value) + FormatFixed(degrees, 0) + kDegreeSign + FormatFixedZeroFilled(minutes, 0, 2) + "'" +
         FormatFixedZeroFilled(seconds, decimals, LastFieldWidth(decimals)) + "\"";
}

}  // namespace

std::string FormatByLayout(FormatLayout layout, int decimals, double value) {
  switch (layout) {
    case FormatLayout::Scientific: return FormatScientific(value, decimals);
    case FormatLayout::Fixed: return FormatFixed(value, decimals);
    case FormatLayout::Minutes: return FormatFixed(value / 60.0, decimals);
    case FormatLayout::Seconds: return FormatFixed(value, decimals);
    default: break;
  }
  switch (layout) {
    case FormatLayout::HrsMinsSecs: return SplitSeconds(value, decimals, true);
    case FormatLayout::MinsSecs: return SplitSeconds(value, decimals, false);
    case FormatLayout::HrsMins: return SplitMinutes(value, decimals);
    case FormatLayout::DegsMinsSecs:
      // A position has no fields for these; it reads as a plain number.
      if (!std::isfinite(value)) return FormatFixed(value, decimals);
      return DegreesMinutesSeconds(value, decimals);
    default: return FormatFixed(value, decimals);
  }
}
