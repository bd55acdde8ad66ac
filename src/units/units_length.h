/*
 * Defines units as rows of constants and binds each row to a class through CUnitOf, which holds
 * all the conversion code. The row's rule decides how the factors are used, and both directions
 * read the same row. A value must be in the base of its own quantity, as nothing here checks that
 * a length is not given to a pressure unit.
 */
#pragma once
#include "units/unit_spec.h"

// Length (base: metre), temperature (degree Celsius), pressure (hectopascal) and time (second).
// Factors are the system's own, not the textbook ones (Fahrenheit goes back through 0.555556).
namespace unit_specs {
inline constexpr UnitSpec Meters{6, "meters", "m", UnitRule::Identity};
inline constexpr UnitSpec Feet{7, "feet", "ft", UnitRule::Times, 3.280839895};
inline constexpr UnitSpec Kilometers{8, "kilometers", "km", UnitRule::Times, 0.001};
inline constexpr UnitSpec Miles{9, "miles", "mi", UnitRule::Times, 0.0006213712};
inline constexpr UnitSpec NauticalMiles{10, "nautical miles", "nm", UnitRule::Times, 0.0005399568};
// The literal is split because a hex escape takes in every hex digit that follows, and C is one;
// so is the F in the next row.
inline constexpr UnitSpec Celsius{11, "Celsius", "\xB0" "C", UnitRule::Identity};
// 100 degrees Celsius give 100 * 1.8 + 32 = 212, but the way back gives (212 - 32) * 0.555556 =
// 100.00008, so a round trip is not exact.
inline constexpr UnitSpec Fahrenheit{12, "Fahrenheit", "\xB0" "F", UnitRule::Affine, 1.8, 32.0, 0.555556};
inline constexpr UnitSpec HPa{13, "hPa", "hPa", UnitRule::Identity};
inline constexpr UnitSpec Millibars{14, "millibars", "mbar", UnitRule::Identity};
inline constexpr UnitSpec InchesOfMercury{15, "inches of mercury", "inHg", UnitRule::Times, 0.02953};
// The name's spelling is the system's own; lists of units in stored displays show it.
inline constexpr UnitSpec MillimetersOfMercury{16, "millimeters of mecury", "mmHg", UnitRule::Times, 0.7500638};
inline constexpr UnitSpec Seconds{17, "seconds", "secs", UnitRule::Identity};
// Per divides on the way from the base: 90 seconds give 1.5 minutes.
inline constexpr UnitSpec Minutes{18, "minutes", "min", UnitRule::Per, 60.0};
}  // namespace unit_specs

// The first argument is the class that Clone creates, so each class must name itself; another
// unit's name would compile and clone into that unit.
class CMeters final : public CUnitOf<CMeters, unit_specs::Meters> {};
class CFeet final : public CUnitOf<CFeet, unit_specs::Feet> {};
class CKilometers final : public CUnitOf<CKilometers, unit_specs::Kilometers> {};
class CMiles final : public CUnitOf<CMiles, unit_specs::Miles> {};
class CNauticalMiles final : public CUnitOf<CNauticalMiles, unit_specs::NauticalMiles> {};
class CCelsius final : public CUnitOf<CCelsius, unit_specs::Celsius> {};
class CFahrenheit final : public CUnitOf<CFahrenheit, unit_specs::Fahrenheit> {};
class CHPa final : public CUnitOf<CHPa, unit_specs::HPa> {};
class CMillibars final : public CUnitOf<CMillibars, unit_specs::Millibars> {};
class CInchesOfMercury final : public CUnitOf<CInchesOfMercury, unit_specs::InchesOfMercury> {};
class CMillimetersOfMercury final : public CUnitOf<CMillimetersOfMercury, unit_specs::MillimetersOfMercury> {};
class CSeconds final : public CUnitOf<CSeconds, unit_specs::Seconds> {};
class CMinutes final : public CUnitOf<CMinutes, unit_specs::Minutes> {};
