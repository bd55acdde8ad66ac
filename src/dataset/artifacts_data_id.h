/*
 * Gives the data elements their numbers and their English names. Other code refers to an element
 * through the DataId constants, as the channel factory and the GetDataId methods do; DataElements
 * pairs ids with names, and DataElementName searches that table. Everything is constexpr and
 * inline, so many source files can include the header and a name can be looked up at compile time.
 * A new element needs a constant with an unused number and, if it is to have a name, a row in the
 * table with the array size raised to match.
 */
#pragma once
#include <array>

// Data element ids: every measured or derived quantity a drop can carry. Data sets, stored drop
// files and message formats carry these numbers, so they never change.
namespace VerudUvizez::DataId {
// Zero is a real channel, so an id of 0 cannot stand for "no element", and a zero-initialized id
// means this one.
inline constexpr int AcquisitionTime = 0;
// Take care with the names: the text "Drop Time" belongs to AcquisitionTime (0), while this id is
// listed as "Drop Time Since Launch".
inline constexpr int DropTime = 1;
inline constexpr int UTCTime = 2;
inline constexpr int Depth = 3;
inline constexpr int DepthIGOSS = 4;
inline constexpr int DepthCustom = 5;
inline constexpr int Resistance = 6;
inline constexpr int AtoDSample = 7;
// The numbering has gaps: 8, 18 and 26 to 29 have no constant here, so a loop over a range of ids
// must cope with numbers that have no name.
inline constexpr int Temperature = 9;
inline constexpr int Conductivity = 10;
inline constexpr int SoundVelocity = 11;
inline constexpr int Salinity = 12;
inline constexpr int Density = 13;
inline constexpr int Frequency = 14;
// No fixed offset leads from a plain channel to its noise-reduced or averaged form. Temperature
// goes from 9 to 15 and 16, but SoundVelocity goes from 11 to 20 and 23, so these ids must be
// named one by one and not computed.
inline constexpr int TemperatureNoiseReduced = 15;
inline constexpr int TemperatureAveraged = 16;
inline constexpr int ConductivityAveraged = 17;
inline constexpr int ConductivityNoiseReduced = 19;
inline constexpr int SoundVelocityNoiseReduced = 20;
inline constexpr int SalinityNoiseReduced = 21;
inline constexpr int DensityNoiseReduced = 22;
inline constexpr int SoundVelocityAveraged = 23;
inline constexpr int SalinityAveraged = 24;
inline constexpr int DensityAveraged = 25;
inline constexpr int InputPower = 30;
inline constexpr int SignalPower = 31;
inline constexpr int ResistanceCal = 32;
inline constexpr int TemperatureCal = 33;
inline constexpr int TemperatureCalAveraged = 34;
inline constexpr int TemperatureCalNoiseReduced = 35;
// The plain XCP channels run without a gap from here to 4019, but only those from 4006 on have a
// smoothed counterpart.
inline constexpr int TemperatureUncorrected = 4000;
inline constexpr int XCPVelocityNorthSouth = 4001;
inline constexpr int XCPVelocityEastWest = 4002;
inline constexpr int XCPVelocityError = 4003;
inline constexpr int XCPFallrate = 4004;
inline constexpr int XCPRotation = 4005;
inline constexpr int XCPChannelPowerTemperature = 4006;
inline constexpr int XCPChannelPowerEField = 4007;
inline constexpr int XCPChannelPowerHField = 4008;
inline constexpr int XCPFrequencyTemperature = 4009;
inline constexpr int XCPFrequencyEField = 4010;
inline constexpr int XCPFrequencyHField = 4011;
inline constexpr int XCPMeasurementPowerEField = 4012;
inline constexpr int XCPMeasurementPowerHField = 4013;
inline constexpr int XCPDeviationEField = 4014;
inline constexpr int XCPDeviationHField = 4015;
inline constexpr int XCPQuadratureComponentEtoH = 4016;
inline constexpr int XCPRealComponentEtoH = 4017;
inline constexpr int XCPPhaseAngle = 4018;
inline constexpr int XCPCorrectionPower = 4019;
// A smoothed XCP series has its plain channel's id plus this (4020 to 4033).
inline constexpr int XCPSmoothOffset = 14;
// 4006 + XCPSmoothOffset = 4020, and so on in the same order up to 4019 + 14 = 4033. The sum holds
// only for plain ids 4006 to 4019: 4000 + 14 gives 4014, which is XCPDeviationEField and not a
// smoothed temperature. These constants are written out as numbers, so changing the offset does
// not move them.
inline constexpr int XCPChannelPowerTemperatureSmooth = 4020;
inline constexpr int XCPChannelPowerEFieldSmooth = 4021;
inline constexpr int XCPChannelPowerHFieldSmooth = 4022;
inline constexpr int XCPFrequencyTemperatureSmooth = 4023;
inline constexpr int XCPFrequencyEFieldSmooth = 4024;
inline constexpr int XCPFrequencyHFieldSmooth = 4025;
inline constexpr int XCPMeasurementPowerEFieldSmooth = 4026;
inline constexpr int XCPMeasurementPowerHFieldSmooth = 4027;
inline constexpr int XCPDeviationEFieldSmooth = 4028;
inline constexpr int XCPDeviationHFieldSmooth = 4029;
inline constexpr int XCPQuadratureComponentEtoHSmooth = 4030;
inline constexpr int XCPRealComponentEtoHSmooth = 4031;
inline constexpr int XCPPhaseAngleSmooth = 4032;
inline constexpr int XCPCorrectionPowerSmooth = 4033;
// Carried by XCP data sets without a channel description of their own.
inline constexpr int XCPEffectiveArea = 4135;
// Like the effective area, this id has no row in DataElements, so DataElementName(4136) returns
// nullptr.
inline constexpr int XCPSampleCount = 4136;
inline constexpr int Deceleration = 5010;
inline constexpr int Voltage = 5011;
}  // namespace VerudUvizez::DataId

namespace VerudUvizez::Artifacts {

// One row per data element that has a channel description.
struct DataElementEntry {
  // Unique within the table, since the lookup stops at the first row that matches.
  int Id;
  // Points to a string literal, which lives as long as the program; nobody frees it.
  const char* Name;
};

// The size is stated by hand and must follow the rows. One row too many does not compile, but one
// too few compiles and leaves a last entry with id 0 and a null name, which code that walks the
// whole table would then meet.
inline constexpr std::array<DataElementEntry, 66> DataElements{{
    {DataId::AcquisitionTime, "Drop Time"},
    {DataId::DropTime, "Drop Time Since Launch"},
    {DataId::UTCTime, "UTC Time"},
    {DataId::Depth, "Depth"},
    {DataId::DepthIGOSS, "Depth (IGOSS)"},
    {DataId::DepthCustom, "Depth (Custom Coeffs)"},
    {DataId::Resistance, "Resistance"},
    {DataId::AtoDSample, "A-to-D Sample"},
    {DataId::Temperature, "Temperature"},
    {DataId::Conductivity, "Conductivity"},
    {DataId::SoundVelocity, "Sound Velocity"},
    {DataId::Salinity, "Salinity"},
    {DataId::Density, "Density"},
    {DataId::Frequency, "Frequency"},
    {DataId::TemperatureNoiseReduced, "Temperature (Noise Reduced)"},
    {DataId::TemperatureAveraged, "Temperature (Averaged)"},
    {DataId::ConductivityAveraged, "Conductivity (Averaged)"},
    {DataId::ConductivityNoiseReduced, "Conductivity (Noise Reduced)"},
    {DataId::SoundVelocityNoiseReduced, "Sound Velocity (Noise Reduced)"},
    {DataId::SalinityNoiseReduced, "Salinity (Noise Reduced)"},
    {DataId::DensityNoiseReduced, "Density (Noise Reduced)"},
    {DataId::SoundVelocityAveraged, "Sound Velocity (Averaged)"},
    {DataId::SalinityAveraged, "Salinity (Averaged)"},
    {DataId::DensityAveraged, "Density (Averaged)"},
    {DataId::InputPower, "Input Power"},
    {DataId::SignalPower, "Signal Power"},
    {DataId::ResistanceCal, "Resistance Calibrated"},
    {DataId::TemperatureCal, "Temperature Calibrated"},
    {DataId::TemperatureCalAveraged, "Temperature Calibrated (Averaged)"},
    {DataId::TemperatureCalNoiseReduced, "Temperature Calibrated (Noise Reduced)"},
    {DataId::TemperatureUncorrected, "Uncorrected Temperature (XCP)"},
    {DataId::XCPVelocityNorthSouth, "Velocity North/South (XCP)"},
    {DataId::XCPVelocityEastWest, "Velocity East/West (XCP)"},
    {DataId::XCPVelocityError, "Velocity Error (XCP)"},
    {DataId::XCPFallrate, "Fallrate (XCP)"},
    {DataId::XCPRotation, "Rotation (XCP)"},
    {DataId::XCPChannelPowerTemperature, "Channel Power Temperature (XCP)"},
    {DataId::XCPChannelPowerEField, "Channel Power E-Field (XCP)"},
    {DataId::XCPChannelPowerHField, "Channel Power H-Field (XCP)"},
    {DataId::XCPFrequencyTemperature, "Frequency Temperature (XCP)"},
    {DataId::XCPFrequencyEField, "Frequency E-Field (XCP)"},
    {DataId::XCPFrequencyHField, "Frequency H-Field (XCP)"},
    {DataId::XCPMeasurementPowerEField, "Measurement Power E-Field (XCP)"},
    {DataId::XCPMeasurementPowerHField, "Measurement Power H-Field (XCP)"},
    {DataId::XCPDeviationEField, "Deviation E-Field (XCP)"},
    {DataId::XCPDeviationHField, "Deviation H-Field (XCP)"},
    {DataId::XCPQuadratureComponentEtoH, "Quadrature Component (XCP)"},
    {DataId::XCPRealComponentEtoH, "Real Component (XCP)"},
    {DataId::XCPPhaseAngle, "Phase Angle (XCP)"},
    {DataId::XCPCorrectionPower, "Correction Power (XCP)"},
    {DataId::XCPChannelPowerTemperatureSmooth, "Channel Power Temperature Smooth (XCP)"},
    {DataId::XCPChannelPowerEFieldSmooth, "Channel Power E-Field Smooth (XCP)"},
    {DataId::XCPChannelPowerHFieldSmooth, "Channel Power H-Field Smooth (XCP)"},
    {DataId::XCPFrequencyTemperatureSmooth, "Frequency Temperature Smooth (XCP)"},
    {DataId::XCPFrequencyEFieldSmooth, "Frequency E-Field Smooth (XCP)"},
    {DataId::XCPFrequencyHFieldSmooth, "Frequency H-Field Smooth (XCP)"},
    {DataId::XCPMeasurementPowerEFieldSmooth, "Measurement Power E-Field Smooth (XCP)"},
    {DataId::XCPMeasurementPowerHFieldSmooth, "Measurement Power H-Field Smooth (XCP)"},
    {DataId::XCPDeviationEFieldSmooth, "Deviation E-Field Smooth (XCP)"},
    {DataId::XCPDeviationHFieldSmooth, "Deviation H-Field Smooth (XCP)"},
    {DataId::XCPQuadratureComponentEtoHSmooth, "Quadrature Component Smooth (XCP)"},
    {DataId::XCPRealComponentEtoHSmooth, "Real Component Smooth (XCP)"},
    {DataId::XCPPhaseAngleSmooth, "Phase Angle Smooth (XCP)"},
    {DataId::XCPCorrectionPowerSmooth, "Correction Power Smooth (XCP)"},
    {DataId::Deceleration, "Deceleration"},
    {DataId::Voltage, "Voltage"},
}};

// The channel name of an id, or nullptr for an id without a description.
constexpr const char* DataElementName(int id) {
  // A plain scan from the top, so the order of the rows does not affect the result as long as ids
  // are unique. For 4020 it passes the plain channels and returns "Channel Power Temperature
  // Smooth (XCP)".
  for (const auto& entry : DataElements) {
    if (entry.Id == id) return entry.Name;
  }
  // Test the result before making a std::string of it, because constructing one from a null
  // pointer is undefined behavior.
  return nullptr;
}

}  // namespace VerudUvizez::Artifacts
