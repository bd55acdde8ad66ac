/*
 * Makes a unit object from its id by searching a constant table of ids and creation functions.
 * Each row points to an instance of one small template, so a new unit needs only a row and a class
 * that can be built without arguments.
 */
#include "units/unit_factory.h"

#include <array>

#include "units/units_length.h"
#include "units/units_sea_water.h"
#include "units/units_speed.h"

namespace {

using MakeUnit = std::unique_ptr<CDataConversion> (*)();

struct UnitRow {
  int id;
  MakeUnit make;
};

// Gives every unit class a function of the same signature, returning the base pointer, so that
// they all fit the table's one pointer type.
template <class T>
std::unique_ptr<CDataConversion> Make() {
  return std::make_unique<T>();
}

// The numbering is stored in display settings and must never change.
constexpr std::array kFactoryUnits{
    UnitRow{1, &Make<CMetersPerSecond>},
    UnitRow{2, &Make<CFeetPerSecond>},
    UnitRow{3, &Make<CKnots>},
    UnitRow{4, &Make<CKilometersPerHour>},
    UnitRow{5, &Make<CMilesPerHour>},
    UnitRow{6, &Make<CMeters>},
    UnitRow{7, &Make<CFeet>},
    UnitRow{8, &Make<CKilometers>},
    UnitRow{9, &Make<CMiles>},
    UnitRow{10, &Make<CNauticalMiles>},
    UnitRow{11, &Make<CCelsius>},
    UnitRow{12, &Make<CFahrenheit>},
    UnitRow{13, &Make<CHPa>},
    UnitRow{14, &Make<CMillibars>},
    UnitRow{15, &Make<CInchesOfMercury>},
    UnitRow{16, &Make<CMillimetersOfMercury>},
    UnitRow{17, &Make<CSeconds>},
    UnitRow{18, &Make<CMinutes>},
    UnitRow{20, &Make<CMetersPerMinute>},
    UnitRow{21, &Make<CMetersPerSecondFromMetersPerMinute>},
    UnitRow{22, &Make<CMetersPerMinuteFromMetersPerMinute>},
    UnitRow{23, &Make<CFeetPerMinute>},
    UnitRow{24, &Make<CFeetPerSecondFromMetersPerMinutes>},
    UnitRow{25, &Make<CFeetPerMinuteFromMetersPerMinutes>},
    UnitRow{26, &Make<CCentimetersPerSecond>},
    UnitRow{100, &Make<CdBm>},
    UnitRow{101, &Make<CKilogramPerCubicMeter>},
    UnitRow{102, &Make<CPracticalSalinityUnit>},
    UnitRow{103, &Make<CConductivity_Sm>},
    UnitRow{104, &Make<CConductivity_mScm>},
    UnitRow{105, &Make<CGramsPerCubicCentimeterFromKGperM>},
    UnitRow{106, &Make<CGramsPerCubicCentimeter>},
    UnitRow{107, &Make<CKilogramPerCubicMeterFromGperCM>},
    UnitRow{108, &Make<CPoundsPerCubicFoot>},
};

}  // namespace

std::unique_ptr<CDataConversion> CreateDataConversion(int id) {
  // The first matching row wins, so an id must stand in the table only once. The ids have gaps
  // (19, and 27 to 99), which rules out using the id as an index.
  for (const UnitRow& row : kFactoryUnits) {
    if (row.id == id) return row.make();
  }
  // An unknown id still gives an object, so the caller need not test for null.
  return std::make_unique<CNoConversion>();
}
