#pragma once
#include <array>
#include <string>

// The vocabulary of every probe family's drop table: one heading per quantity, in metric and English units,
// and one cell format per quantity, which converts to the English unit where the heading names one. Texts are
// Windows-1252 (octal 260 the degree sign, hex B3 the superscript three).

enum class ProbeDropQuantity {
  AcquisitionTime,
  DropTime,
  Depth,
  Resistance,
  Temperature,
  Conductivity,
  SoundVelocity,
  Frequency,
  Density,
  Salinity,
  InputPower,
  SignalPower,
  NorthSouthVelocity,
  EastWestVelocity,
  VelocityError,
  Rotation,
  ChannelPowerT,
  ChannelPowerE,
  ChannelPowerH,
  Deceleration,
};

struct ProbeDropHeading {
  ProbeDropQuantity quantity;
  const char* metric;
  const char* english;
};

inline constexpr std::array<ProbeDropHeading, 20> kProbeDropHeadings{{
    {ProbeDropQuantity::AcquisitionTime, "Acquisition Time (mm:ss.x)", "Acquisition Time (mm:ss.x)"},
    {ProbeDropQuantity::DropTime, "Drop Time (mm:ss.x)", "Drop Time (mm:ss.x)"},
    {ProbeDropQuantity::Depth, "Depth (m)", "Depth (ft)"},
    {ProbeDropQuantity::Resistance, "Resistance (ohms)", "Resistance (ohms)"},
    {ProbeDropQuantity::Temperature, "Temperature (\260C)", "Temperature (\260F)"},
    {ProbeDropQuantity::Conductivity, "Conductivity (mS/cm)", "Conductivity (mS/cm)"},
    {ProbeDropQuantity::SoundVelocity, "Sound Velocity (m/sec)", "Sound Velocity (ft/sec)"},
    {ProbeDropQuantity::Frequency, "Frequency (Hz)", "Frequency (Hz)"},
    {ProbeDropQuantity::Density, "Density (kg/m\xB3)", "Density (kg/m\xB3)"},
    {ProbeDropQuantity::Salinity, "Salinity (PSU)", "Salinity (PSU)"},
    {ProbeDropQuantity::InputPower, "Input Power (dBFS)", "Input Power (dBFS)"},
    {ProbeDropQuantity::SignalPower, "Signal Power (dBFS)", "Signal Power (dBFS)"},
    {ProbeDropQuantity::NorthSouthVelocity, "N/S Velocity (cm/sec)", "N/S Velocity (cm/sec)"},
    {ProbeDropQuantity::EastWestVelocity, "E/W Velocity (cm/sec)", "E/W Velocity (cm/sec)"},
    {ProbeDropQuantity::VelocityError, "Velocity Error (cm/sec)", "Velocity Error (cm/sec)"},
    {ProbeDropQuantity::Rotation, "Rotation (Hz)", "Rotation (Hz)"},
    {ProbeDropQuantity::ChannelPowerT, "Channel Power - T (dBFS)", "Channel Power - T (dBFS)"},
    {ProbeDropQuantity::ChannelPowerE, "Channel Power - E-Field (dBFS)", "Channel Power - E-Field (dBFS)"},
    {ProbeDropQuantity::ChannelPowerH, "Channel Power - H-Field (dBFS)", "Channel Power - H-Field (dBFS)"},
    {ProbeDropQuantity::Deceleration, "Deceleration (g)", "Deceleration (g)"},
}};

std::string GetProbeDropHeading(ProbeDropQuantity quantity, bool englishUnits);

// The quantities that have a cell format.
enum class ProbeDropCell {
  Frequency,
  Depth,
  Resistance,
  Temperature,
  Conductivity,
  SoundVelocity,
  Salinity,
  Density
};

struct ProbeDropCellFormat {
  ProbeDropCell cell;
  // From the base unit to the English one; null where the quantity has one unit only.
  double (*toEnglish)(double value);
  int decimals;
};

extern const std::array<ProbeDropCellFormat, 8> kProbeDropCellFormats;

// The value (in its base unit) as the table shows it. Nothing is checked: a missing value is the caller's to
// show as "//".
std::string FormatProbeDropCell(ProbeDropCell cell, double value, bool englishUnits);

// printf "%.0Nf" with N = decimals, in the C locale.
std::string FormatProbeDropValue(double value, int decimals);
// Seconds as minutes and seconds with one, two or three decimals.
std::string FormatProbeDropTime(double seconds, int decimals);
