/*
 * Describes each unit as a constant row and turns it into a class through CUnitOf, which does the
 * converting. Several units pass the value through unchanged, because the value is already held in
 * the unit shown. Density is held in two ways, so its units come in pairs with the same name and
 * label, and only the id tells which base a unit expects.
 */
#pragma once
#include "units/unit_spec.h"

// Signal power (base: dBm) and the sea-water quantities: density (kg/m³; ids 106 and 107 hold g/cm³),
// salinity (PSU) and conductivity (mS/cm). The superscript three is the Windows-1252 byte B3.
namespace unit_specs {
inline constexpr UnitSpec DBm{100, "dBm", "dBm", UnitRule::Identity};
inline constexpr UnitSpec KilogramPerCubicMeter{101, "kilograms per cubic meter", "kg/m\xB3", UnitRule::Identity};
inline constexpr UnitSpec PracticalSalinityUnit{102, "practical salinity unit", "PSU", UnitRule::Identity};
// Scale multiplies in both directions, with a factor for each: 42 mS/cm give 4.2 S/m, and 4.2 * 10
// leads back. The 0.0 only fills the place of k2, which this rule does not read.
inline constexpr UnitSpec ConductivitySm{103, "siemens per meter", "S/m", UnitRule::Scale, 0.1, 0.0, 10.0};
inline constexpr UnitSpec ConductivityMScm{104, "millisiemens per centimeter", "mS/cm", UnitRule::Identity};
// For density held in kg/m³: 1025 gives 1.025. Row 106 shows the same unit for values already in
// g/cm³, so taking one for the other is wrong by a factor of 1000.
inline constexpr UnitSpec GramsPerCubicCentimeterFromKGperM{105, "grams per cubic centimeter", "g/cm\xB3",
                                                            UnitRule::Times, 0.001};
inline constexpr UnitSpec GramsPerCubicCentimeter{106, "grams per cubic centimeter", "g/cm\xB3", UnitRule::Identity};
// The reverse of id 105: dividing by 0.001 turns 1.025 g/cm³ into 1025 kg/m³.
inline constexpr UnitSpec KilogramPerCubicMeterFromGperCM{107, "kilograms per cubic meter", "kg/m\xB3", UnitRule::Per,
                                                          0.001};
// Held in kg/m³ like the density data element: 0.0624279606 pounds per cubic foot in one kg/m³.
inline constexpr UnitSpec PoundsPerCubicFoot{108, "pounds per cubic foot", "lb/ft\xB3", UnitRule::Times, 0.0624279606};
}  // namespace unit_specs

class CdBm final : public CUnitOf<CdBm, unit_specs::DBm> {};
class CKilogramPerCubicMeter final : public CUnitOf<CKilogramPerCubicMeter, unit_specs::KilogramPerCubicMeter> {};
class CPracticalSalinityUnit final : public CUnitOf<CPracticalSalinityUnit, unit_specs::PracticalSalinityUnit> {};
class CConductivity_Sm final : public CUnitOf<CConductivity_Sm, unit_specs::ConductivitySm> {};
class CConductivity_mScm final : public CUnitOf<CConductivity_mScm, unit_specs::ConductivityMScm> {};
class CGramsPerCubicCentimeterFromKGperM final
    : public CUnitOf<CGramsPerCubicCentimeterFromKGperM, unit_specs::GramsPerCubicCentimeterFromKGperM> {};
class CGramsPerCubicCentimeter final : public CUnitOf<CGramsPerCubicCentimeter, unit_specs::GramsPerCubicCentimeter> {
};
class CKilogramPerCubicMeterFromGperCM final
    : public CUnitOf<CKilogramPerCubicMeterFromGperCM, unit_specs::KilogramPerCubicMeterFromGperCM> {};
class CPoundsPerCubicFoot final : public CUnitOf<CPoundsPerCubicFoot, unit_specs::PoundsPerCubicFoot> {};
