/*
 * Fills the callers' format and unit lists from fixed id sequences, and turns elapsed seconds into
 * clock-like text. The list builders share two append helpers that call the factory once per id.
 * FormatTimeValue and TimeUnitsText both switch on formatChoice, so a new choice has to be
 * considered in both.
 */
#include "dataset/artifacts_lists.h"

#include <cmath>
#include <initializer_list>

#include "dataset/artifacts_units.h"

namespace {

// List order is the order of the ids; a second call on the same list adds them all again.
void AppendFormatters(CDataArtifacts::FormatterList& formatters, std::initializer_list<int> ids) {
  for (int id : ids) formatters.push_back(std::shared_ptr<CFormatter>(CreateFormatter(id)));
}

void AppendConversions(CDataArtifacts::ConversionList& conversions, std::initializer_list<int> ids) {
  for (int id : ids) conversions.push_back(std::shared_ptr<CDataConversion>(CreateDataConversion(id)));
}

// A field of a time text: fixed notation, zero-filled on the left to a width.
std::string TimeField(double value, int decimals, std::size_t width) {
  // The width is a minimum and counts the point and decimals: 3.25 with 2 decimals and width 5
  // gives "03.25", while 123 with width 2 stays "123".
  std::string text = FixedValueText(value, decimals);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// A field that is not floored and has no decimals can round up to a full minute or hour; it is carried.
bool ShowsSixty(const std::string& field) {
  // Tests the rounded text because the number itself is still below 60: 59.7 prints as "60". The
  // length test keeps "600" from matching.
  return field.rfind("60", 0) == 0 && (field.size() == 2 || field[2] == '.');
}

}  // namespace

void AddNumberFormatters(const CDataArtifacts&, CDataArtifacts::FormatterList& formatters) {
  // The interface's default format, 4, is the third entry here, not the first.
  AppendFormatters(formatters, {2, 3, 4, 5, 6, 7, 8, 9});
}

void AddTimeFormatters(const CDataArtifacts&, CDataArtifacts::FormatterList& formatters) {
  AppendFormatters(formatters, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
}

void AddTimeConversions(const CDataArtifacts&, CDataArtifacts::ConversionList& conversions) {
  AppendConversions(conversions, {17, 18});
}

void AddTemperatureConversions(const CDataArtifacts&, CDataArtifacts::ConversionList& conversions) {
  // Id 11 is also the default conversion of the temperature channels.
  AppendConversions(conversions, {11, 12});
}

void AddVelocityConversions(const CDataArtifacts&, CDataArtifacts::ConversionList& conversions) {
  AppendConversions(conversions, {1, 2, 3, 4, 5});
}

void AddDepthConversions(const CDataArtifacts&, CDataArtifacts::ConversionList& conversions) {
  AppendConversions(conversions, {6, 7, 8, 9, 10});
}

std::string FormatTimeValue(const CDataArtifacts&, const double& seconds, const double&, int formatChoice) {
  const double v = seconds;
  // Only this exact mark counts as missing; the caller's missing value is not read.
  if (v == MISSING_VALUE_TEXT_MARK) return "//";
  // The fields are split from the magnitude, since floor goes the wrong way below zero: -90 / 60
  // would floor to -2, but 90 gives 1 and 30, hence "-01:30".
  const double a = std::fabs(v);
  const std::string sign = v < 0.0 ? "-" : "";

  switch (formatChoice) {
    case 10: {
      // Every field is floored, so none can reach 60: 3725.9 gives "01:02:05".
      const double h = std::floor(a / 3600.0);
      const double m = std::floor((a - 3600.0 * h) / 60.0);
      const double s = std::floor(a - 3600.0 * h - 60.0 * m);
      return sign + TimeField(h, 0, 2) + ":" + TimeField(m, 0, 2) + ":" + TimeField(s, 0, 2);
    }
    case 11: {
      double h = std::floor(a / 3600.0);
      std::string minutes = TimeField((a - 3600.0 * h) / 60.0, 0, 2);
      // 3599 seconds is 0 hours and 59.98 minutes, which rounds to "60"; the carry makes it
      // "1:00". It must come before the hours are written.
      if (ShowsSixty(minutes)) {
        h += 1.0;
        minutes = "00";
      }
      return sign + FixedValueText(h, 0) + ":" + minutes;
    }
    case 0:
    case 2:
    case 12: {
      const double m = std::floor(a / 60.0);
      const double s = std::floor(a - 60.0 * m);
      return sign + TimeField(m, 0, 2) + ":" + TimeField(s, 0, 2);
    }
    case 1:
    case 13:
      // Rounded, not floored, and the sign comes from v itself: 100 seconds gives "2".
      return FixedValueText(v / 60.0, 0);
    case 14:
      return FixedValueText(v, 1);
    default: {
      // Seconds with 1, 2 or 3 decimals for 17 to 19, whole seconds otherwise.
      const int decimals = formatChoice >= 17 && formatChoice <= 19 ? formatChoice - 16 : 0;
      // Two digits, the point and the decimals.
      const std::size_t width = decimals == 0 ? 2 : static_cast<std::size_t>(3 + decimals);
      double m = std::floor(a / 60.0);
      std::string secs = TimeField(a - 60.0 * m, decimals, width);
      // 119.7 seconds splits into 1 and "60", and is carried to "02:00".
      if (decimals == 0 && ShowsSixty(secs)) {
        m += 1.0;
        secs = TimeField(0.0, decimals, width);
      }
      return sign + TimeField(m, 0, 2) + ":" + secs;
    }
  }
}

std::string TimeUnitsText(const CDataArtifacts&, const CUnitSelection*, int formatChoice) {
  switch (formatChoice) {
    case 0:
    case 2:
    case 12: return "min:sec";
    case 1:
    case 13: return "minutes";
    case 10: return "hr:min:sec";
    case 11: return "hr:min";
    default: return "seconds";
  }
}
