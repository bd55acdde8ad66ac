/*
 * Defines the speed units as constant rows and makes a class of each through CUnitOf. Four units
 * exist twice, once for values held per second and once for values held per minute, with the same
 * name and label. The caller must therefore choose the id by how the value is held, not by the
 * text shown.
 */
#pragma once
#include "units/unit_spec.h"

// Speeds are held in metres per second; ids 21, 22, 24 and 25 show values held in metres per minute.
// The constants are the system's own (3.59999, not 3.6): stored files and peers see them.
namespace unit_specs {
// Shared by all four feet rows so that they agree with each other. It is rounder than the
// 3.280839895 used for lengths, so a distance and a speed convert slightly differently.
inline constexpr double kFeetPerMetreSpeed = 3.28084;
inline constexpr UnitSpec MetersPerSecond{1, "meters per second", "m/s", UnitRule::Identity};
inline constexpr UnitSpec FeetPerSecond{2, "feet per second", "ft/s", UnitRule::Times, kFeetPerMetreSpeed};
inline constexpr UnitSpec Knots{3, "knots", "kt", UnitRule::Times, 1.94384};
// 10 m/s show as 35.9999 km/h. The way back divides by the same constant, so the two directions
// still match.
inline constexpr UnitSpec KilometersPerHour{4, "kilometers per hour", "kph", UnitRule::Times, 3.59999};
inline constexpr UnitSpec MilesPerHour{5, "miles per hour", "mph", UnitRule::Times, 2.23693};
inline constexpr UnitSpec MetersPerMinute{20, "meters per minute", "m/min", UnitRule::Times, 60.0};
// 120 m/min give 2 m/s. Through id 1 the same value would show as 120 with the same label.
inline constexpr UnitSpec MetersPerSecondFromMetersPerMinute{21, "meters per second", "m/s", UnitRule::Per, 60.0};
inline constexpr UnitSpec MetersPerMinuteFromMetersPerMinute{22, "meters per minute", "m/min", UnitRule::Identity};
// Two factors in turn, metres to feet and then seconds to minutes: 1 m/s gives 3.28084 * 60 =
// 196.8504 ft/min.
inline constexpr UnitSpec FeetPerMinute{23, "feet per minute", "ft/min", UnitRule::TimesTimes, kFeetPerMetreSpeed,
                                        60.0};
// Held per minute, so the 60 divides here: 60 m/min give 60 * 3.28084 / 60 = 3.28084 ft/s.
inline constexpr UnitSpec FeetPerSecondFromMetersPerMinutes{24, "feet per second", "ft/s", UnitRule::TimesPer,
                                                            kFeetPerMetreSpeed, 60.0};
// Both sides are per minute, so only the length factor is left: 10 m/min give 32.8084 ft/min.
inline constexpr UnitSpec FeetPerMinuteFromMetersPerMinutes{25, "feet per minute", "ft/min", UnitRule::Times,
                                                            kFeetPerMetreSpeed};
inline constexpr UnitSpec CentimetersPerSecond{26, "centimeters per second", "cm/s", UnitRule::Times, 100.0};
}  // namespace unit_specs

// Each class differs from the others only in its row; the second argument is bound by reference,
// which works because the rows are constants with static storage.
class CMetersPerSecond final : public CUnitOf<CMetersPerSecond, unit_specs::MetersPerSecond> {};
class CFeetPerSecond final : public CUnitOf<CFeetPerSecond, unit_specs::FeetPerSecond> {};
class CKnots final : public CUnitOf<CKnots, unit_specs::Knots> {};
class CKilometersPerHour final : public CUnitOf<CKilometersPerHour, unit_specs::KilometersPerHour> {};
class CMilesPerHour final : public CUnitOf<CMilesPerHour, unit_specs::MilesPerHour> {};
class CMetersPerMinute final : public CUnitOf<CMetersPerMinute, unit_specs::MetersPerMinute> {};
class CMetersPerSecondFromMetersPerMinute final
    : public CUnitOf<CMetersPerSecondFromMetersPerMinute, unit_specs::MetersPerSecondFromMetersPerMinute> {};
class CMetersPerMinuteFromMetersPerMinute final
    : public CUnitOf<CMetersPerMinuteFromMetersPerMinute, unit_specs::MetersPerMinuteFromMetersPerMinute> {};
class CFeetPerMinute final : public CUnitOf<CFeetPerMinute, unit_specs::FeetPerMinute> {};
class CFeetPerSecondFromMetersPerMinutes final
    : public CUnitOf<CFeetPerSecondFromMetersPerMinutes, unit_specs::FeetPerSecondFromMetersPerMinutes> {};
class CFeetPerMinuteFromMetersPerMinutes final
    : public CUnitOf<CFeetPerMinuteFromMetersPerMinutes, unit_specs::FeetPerMinuteFromMetersPerMinutes> {};
class CCentimetersPerSecond final : public CUnitOf<CCentimetersPerSecond, unit_specs::CentimetersPerSecond> {};
