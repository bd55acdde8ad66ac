#pragma once
#include "dataset/artifacts_base.h"

// The facts that set the channels apart: their ranges (in each channel's base unit) and the units
// of the channels that have one fixed unit. Texts are Windows-1252 bytes.
namespace VerudUvizez::Artifacts {

namespace Ranges {
//                                         absolute          default
inline constexpr ChannelRange ElapsedTime{0, 1200, 0, 600};
inline constexpr ChannelRange UTCTime{0, 86400, 0, 86400};
inline constexpr ChannelRange Depth{-1000, 10000, 0, 1000};
inline constexpr ChannelRange Voltage{-10, 10, -2, 2};
// The raw A/D sample, the resistances and the XCP fall rate are given no range.
inline constexpr ChannelRange None{0, 0, 0, 0};
inline constexpr ChannelRange Temperature{-200, 200, -2, 30};
inline constexpr ChannelRange Conductivity{-200, 200, 25, 65};
inline constexpr ChannelRange SoundVelocity{0, 3200, 1400, 1550};
inline constexpr ChannelRange Salinity{0, 120, 25, 45};
inline constexpr ChannelRange Density{1, 2000, 950, 1080};
inline constexpr ChannelRange Frequency{-1000, 100000, 0, 6000};
inline constexpr ChannelRange Power{-200, 100, -60, 0};
inline constexpr ChannelRange Deceleration{-1000, 1000, -10, 10};
inline constexpr ChannelRange XCPVelocity{-10, 10, -1, 1};
inline constexpr ChannelRange XCPRotation{0, 100, 0, 20};
inline constexpr ChannelRange XCPFrequencyTemperature{100, 600, 250, 500};
inline constexpr ChannelRange XCPFrequencyField{0, 25, 10, 20};
inline constexpr ChannelRange XCPMeasurementPowerEField{0, 1000, 10, 60};
inline constexpr ChannelRange XCPMeasurementPowerHField{0, 1000, 20, 60};
inline constexpr ChannelRange XCPDeviation{-25, 1000, 0, 200};
inline constexpr ChannelRange XCPComponentEtoH{-500000, 500000, -5000, 5000};
inline constexpr ChannelRange XCPPhaseAngle{-180, 180, -10, 10};
inline constexpr ChannelRange XCPCorrectionPower{-40, 60, -10, 20};
}  // namespace Ranges

namespace Units {
//                                        name       label    units text
inline constexpr Kinds::FixedUnit Volts{"volts", "v", "volts"};
inline constexpr Kinds::FixedUnit Ohms{"ohms", "ohms", "ohms"};
inline constexpr Kinds::FixedUnit Hertz{"Hertz", "Hertz", "Hertz"};
inline constexpr Kinds::FixedUnit DBFS{"dBFS", "dBFS", ""};
inline constexpr Kinds::FixedUnit G{"g", "g", "g"};
inline constexpr Kinds::FixedUnit RotationHertz{"Hertz", "Hz", "Hz"};
}  // namespace Units

}  // namespace VerudUvizez::Artifacts
