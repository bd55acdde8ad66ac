/*
 * Turns a drop's quantities and numbers into the texts of its table. Headings and cell formats are
 * looked up by key in two constant tables; a cell is converted to its English unit where its entry
 * has a converter, then printed with that entry's decimals.
 */
#include "probes/probe_drop_columns.h"

#include <cstdio>

#include "units/formatter_time.h"
#include "units/units_length.h"
#include "units/units_speed.h"

const std::array<ProbeDropCellFormat, 8> kProbeDropCellFormats{{
    {ProbeDropCell::Frequency, nullptr, 2},
    {ProbeDropCell::Depth, [](double v) { return CFeet().ConvertFromBase(v); }, 2},
    {ProbeDropCell::Resistance, nullptr, 1},
    {ProbeDropCell::Temperature, [](double v) { return CFahrenheit().ConvertFromBase(v); }, 3},
    {ProbeDropCell::Conductivity, nullptr, 2},
    {ProbeDropCell::SoundVelocity, [](double v) { return CFeetPerSecond().ConvertFromBase(v); }, 1},
    {ProbeDropCell::Salinity, nullptr, 2},
    {ProbeDropCell::Density, nullptr, 2},
}};

std::string GetProbeDropHeading(ProbeDropQuantity quantity, bool englishUnits) {
  for (const ProbeDropHeading& heading : kProbeDropHeadings)
    if (heading.quantity == quantity) return englishUnits ? heading.english : heading.metric;
  return {};
}

std::string FormatProbeDropValue(double value, int decimals) {
  char buffer[400];
  // The longest finite double has 309 digits before the point, so with sign, point and terminator
  // up to 88 decimals fit in the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string FormatProbeDropCell(ProbeDropCell cell, double value, bool englishUnits) {
  for (const ProbeDropCellFormat& format : kProbeDropCellFormats) {
    if (format.cell != cell) continue;
    // A depth of 10 m becomes 32.81 in English units and stays 10.00 in metric.
    if (englishUnits && format.toEnglish) value = format.toEnglish(value);
    return FormatProbeDropValue(value, format.decimals);
  }
  return {};
}

std::string FormatProbeDropTime(double seconds, int decimals) {
  switch (decimals) {
    case 1:
      return CFormatterMinsSecsPrecision1().Format(seconds);
    case 2:
      return CFormatterMinsSecsPrecision2().Format(seconds);
    // Taken for 3 and for any other count.
    default:
      return CFormatterMinsSecsPrecision3().Format(seconds);
  }
}
