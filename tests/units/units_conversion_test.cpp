/*
 * Checks the unit objects that CreateDataConversion makes: their class, id, name and label, their
 * clones, and their conversions to and from the base unit of their quantity. UnitTable is the
 * shared list of ids, used for the identity checks and again for the round trips, so a row added
 * there is covered by both. Worked numbers stand in separate ConversionCase tables. The rest
 * covers units made from a given name and label, the search for a unit by id, the UTF-16 unit
 * texts and the reset of offsets and factors.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/invalid_value.h"
#include "units/data_conversion.h"
#include "units/unit_factory.h"
#include "units/units_length.h"
#include "units/units_sea_water.h"
#include "units/units_speed.h"

namespace {

// The allowance is relative above 1 and a flat 1e-12 below: for 1500 it is 1.5e-9.
void ExpectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

struct UnitRow {
  int id;
  const std::type_info& type;
  std::string name;
  std::string label;
};

// Every id of the factory with its class, name and label; the labels are Windows-1252 bytes.
const std::vector<UnitRow>& UnitTable() {
  // Built on the first call and shared after that. The degree labels are split into two literals
  // because C and F are hex digits and would otherwise be read as part of the \xB0 escape.
  static const std::vector<UnitRow> rows = {
      {1, typeid(CMetersPerSecond), "meters per second", "m/s"},
      {2, typeid(CFeetPerSecond), "feet per second", "ft/s"},
      {3, typeid(CKnots), "knots", "kt"},
      {4, typeid(CKilometersPerHour), "kilometers per hour", "kph"},
      {5, typeid(CMilesPerHour), "miles per hour", "mph"},
      {6, typeid(CMeters), "meters", "m"},
      {7, typeid(CFeet), "feet", "ft"},
      {8, typeid(CKilometers), "kilometers", "km"},
      {9, typeid(CMiles), "miles", "mi"},
      {10, typeid(CNauticalMiles), "nautical miles", "nm"},
      {11, typeid(CCelsius), "Celsius", "\xB0" "C"},
      {12, typeid(CFahrenheit), "Fahrenheit", "\xB0" "F"},
      {13, typeid(CHPa), "hPa", "hPa"},
      {14, typeid(CMillibars), "millibars", "mbar"},
      {15, typeid(CInchesOfMercury), "inches of mercury", "inHg"},
      {16, typeid(CMillimetersOfMercury), "millimeters of mecury", "mmHg"},
      {17, typeid(CSeconds), "seconds", "secs"},
      {18, typeid(CMinutes), "minutes", "min"},
      {20, typeid(CMetersPerMinute), "meters per minute", "m/min"},
      {21, typeid(CMetersPerSecondFromMetersPerMinute), "meters per second", "m/s"},
      {22, typeid(CMetersPerMinuteFromMetersPerMinute), "meters per minute", "m/min"},
      {23, typeid(CFeetPerMinute), "feet per minute", "ft/min"},
      {24, typeid(CFeetPerSecondFromMetersPerMinutes), "feet per second", "ft/s"},
      {25, typeid(CFeetPerMinuteFromMetersPerMinutes), "feet per minute", "ft/min"},
      {26, typeid(CCentimetersPerSecond), "centimeters per second", "cm/s"},
      {100, typeid(CdBm), "dBm", "dBm"},
      {101, typeid(CKilogramPerCubicMeter), "kilograms per cubic meter", "kg/m\xB3"},
      {102, typeid(CPracticalSalinityUnit), "practical salinity unit", "PSU"},
      {103, typeid(CConductivity_Sm), "siemens per meter", "S/m"},
      {104, typeid(CConductivity_mScm), "millisiemens per centimeter", "mS/cm"},
      {105, typeid(CGramsPerCubicCentimeterFromKGperM), "grams per cubic centimeter", "g/cm\xB3"},
      {106, typeid(CGramsPerCubicCentimeter), "grams per cubic centimeter", "g/cm\xB3"},
      {107, typeid(CKilogramPerCubicMeterFromGperCM), "kilograms per cubic meter", "kg/m\xB3"},
      {108, typeid(CPoundsPerCubicFoot), "pounds per cubic foot", "lb/ft\xB3"},
  };
  return rows;
}

TEST(UnitFactory, EveryIdMakesItsClassWithNameLabelAndClone) {
  for (const UnitRow& row : UnitTable()) {
    SCOPED_TRACE(row.id);
    const std::unique_ptr<CDataConversion> unit = CreateDataConversion(row.id);
    ASSERT_TRUE(unit);
    const CDataConversion& ref = *unit;
    EXPECT_EQ(typeid(ref), row.type);
    EXPECT_EQ(unit->GetId(), row.id);
    EXPECT_EQ(unit->GetName(), row.name);
    EXPECT_EQ(unit->GetLabel(), row.label);
    const std::unique_ptr<CDataConversion> clone = unit->Clone();
    ASSERT_TRUE(clone);
    // The clone must be an object of its own, since each of the two pointers destroys what it
    // owns.
    EXPECT_NE(clone.get(), unit.get());
    const CDataConversion& cloneRef = *clone;
    EXPECT_EQ(typeid(cloneRef), row.type);
    EXPECT_EQ(clone->GetId(), row.id);
    EXPECT_EQ(clone->GetName(), row.name);
    EXPECT_EQ(clone->GetLabel(), row.label);
  }
}

// An id without a unit gives, instead of null, a unit with id 0 that returns values unchanged. 19
// is the gap in the first range; 27, 99 and 109 border the used ranges.
TEST(UnitFactory, IdsWithoutAUnitGiveAnEmptyIdentity) {
  for (int id : {0, 19, 27, 99, 109, -1, 1000000}) {
    SCOPED_TRACE(id);
    const std::unique_ptr<CDataConversion> unit = CreateDataConversion(id);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetId(), 0);
    EXPECT_EQ(unit->GetName(), "");
    EXPECT_EQ(unit->GetLabel(), "");
    EXPECT_EQ(unit->ConvertFromBase(12.5), 12.5);
    EXPECT_EQ(unit->ConvertToBase(12.5), 12.5);
  }
}

TEST(UnitFactory, LabelsAreWindows1252Bytes) {
  // The degree sign is the single byte B0 here; in UTF-8 it would take two bytes and the label
  // would be three long.
  EXPECT_EQ(CCelsius().GetLabel(), std::string("\xB0\x43", 2));
  EXPECT_EQ(CFahrenheit().GetLabel(), std::string("\xB0\x46", 2));
  EXPECT_EQ(CKilogramPerCubicMeter().GetLabel(), std::string("\x6B\x67\x2F\x6D\xB3", 5));
}

// ConvertFromBase takes base and must give shown; ConvertToBase goes the other way.
struct ConversionCase {
  int id;
  double base;   // value in the quantity's base unit
  double shown;  // the same value in the unit
};

// The system's own constants, not textbook physics: stored files and peers see these numbers.
TEST(UnitConversion, WorkedExamplesBothWays) {
  // Speeds have two base units: ids 1 to 5, 20, 23 and 26 start from metres per second, ids 21,
  // 22, 24 and 25 from metres per minute. Id 2 turns 1500 into 1500 * 3.28084 = 4921.26, and id 24
  // reaches the same number from 90000, the same speed per minute.
  const ConversionCase cases[] = {
      // 1500 m/s in every speed unit on the m/s base.
      {1, 1500.0, 1500.0},
      {2, 1500.0, 4921.26},
      {3, 1500.0, 2915.76},
      {4, 1500.0, 5399.985},
      {5, 1500.0, 3355.395},
      {20, 1500.0, 90000.0},
      {26, 1500.0, 150000.0},
      {23, 1.0, 196.8504},
      {4, 1.0, 3.59999},
      // Through the per-minute base.
      {21, 90000.0, 1500.0},
      {22, 90000.0, 90000.0},
      {24, 90000.0, 4921.26},
      {25, 60.0, 196.8504},
      // Length.
      {7, 1.0, 3.280839895},
      {8, 1000.0, 1.0},
      {9, 1609.344, 1.0000000124928},
      {10, 1852.0, 0.9999999936},
      // Temperature, pressure, time.
      {12, 100.0, 212.0},
      {12, 0.0, 32.0},
      {13, 1013.25, 1013.25},
      {14, 1013.25, 1013.25},
      {15, 1013.25, 29.9212725},
      {16, 1013.25, 760.00214535},
      {18, 90.0, 1.5},
      // Sea water.
      {103, 42.9, 4.29},
      {105, 1025.0, 1.025},
      {107, 1.025, 1025.0},
      {108, 1025.0, 63.988659615},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.id);
    const std::unique_ptr<CDataConversion> unit = CreateDataConversion(c.id);
    ExpectClose(unit->ConvertFromBase(c.base), c.shown);
    // Fahrenheit is left out of the way back: 212 gives 180 * 0.555556 = 100.00008, far outside
    // the allowance of 1e-10 around 100.
    if (c.id != 12) ExpectClose(unit->ConvertToBase(c.shown), c.base);
  }
}

TEST(UnitConversion, BackToBaseExamples) {
  const ConversionCase cases[] = {
      {3, 1543.3369001564, 3000.0},  // 3000 typed as an axis limit in knots
      {4, 1.0000027777855, 3.6},
      {2, 30.479999024640, 100.0},
      {7, 0.6096000000024, 2.0},
      {10, 1852.0000118528, 1.0},
      {9, 1609.3439798948, 1.0},
      {15, 33.8638672536, 1.0},
      {16, 1.3332199208, 1.0},
      {21, 90000.0, 1500.0},
      {18, 90.0, 1.5},
      {103, 42.9, 4.29},
      // Fahrenheit goes back through 0.555556, not 5/9.
      {12, 100.00008, 212.0},
      {12, -40.000032, -40.0},
      {12, 0.0, 32.0},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.id);
    // The table's numbers are rounded, many to ten decimals, and so can be off by 5e-11;
    // ExpectClose would allow only about 1e-12 near 1, so the allowance here is wider.
    EXPECT_NEAR(CreateDataConversion(c.id)->ConvertToBase(c.shown), c.base, 1e-9 * std::max(1.0, std::fabs(c.base)));
  }
  // Zero comes back exactly in spite of the rounded factor: 0 becomes 32, and 32 - 32 = 0 stays 0
  // when multiplied.
  EXPECT_EQ(CFahrenheit().ConvertToBase(CFahrenheit().ConvertFromBase(0.0)), 0.0);
}

TEST(UnitConversion, LinearUnitsRoundTripToTheLastBits) {
  for (const UnitRow& row : UnitTable()) {
    if (row.id == 12) continue;  // affine, and not an exact inverse by design
    SCOPED_TRACE(row.id);
    const std::unique_ptr<CDataConversion> unit = CreateDataConversion(row.id);
    // A round trip shows that the two directions undo each other, not that the factor is right;
    // the worked tables pin the factor.
    for (double x : {-273.15, 0.5, 1500.0, 1e6}) {
      ExpectClose(unit->ConvertToBase(unit->ConvertFromBase(x)), x);
    }
  }
}

TEST(UnitConversion, IdentityUnitsPassTheInvalidValueBitForBit) {
  for (int id : {1, 6, 11, 13, 14, 17, 22, 100, 101, 102, 104, 106}) {
    SCOPED_TRACE(id);
    const std::unique_ptr<CDataConversion> unit = CreateDataConversion(id);
    // Bits are compared because == is looser on zeros, taking 0.0 and -0.0 as equal, and fails for
    // a NaN even against itself. The marker must come through unchanged so that it can still be
    // recognised after a conversion.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(unit->ConvertFromBase(InvalidValue)), std::bit_cast<std::uint64_t>(InvalidValue));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(unit->ConvertToBase(InvalidValue)), std::bit_cast<std::uint64_t>(InvalidValue));
  }
}

TEST(NoConversion, KeepsNameAndLabelThroughClone) {
  const std::unique_ptr<CDataConversion> hertz = CreateNoConversion("Hertz", "Hz");
  // The factory gives an empty name and label for id 0, so the clone has to carry these texts
  // itself.
  const std::unique_ptr<CDataConversion> clone = hertz->Clone();
  for (const CDataConversion* unit : {hertz.get(), clone.get()}) {
    EXPECT_EQ(unit->GetId(), 0);
    EXPECT_EQ(unit->GetName(), "Hertz");
    EXPECT_EQ(unit->GetLabel(), "Hz");
    EXPECT_EQ(unit->ConvertFromBase(-3.5), -3.5);
    EXPECT_EQ(unit->ConvertToBase(-3.5), -3.5);
  }
  EXPECT_NE(clone.get(), hertz.get());
}

TEST(IsDataConversion, FindsTheFirstUnitWithTheId) {
  std::vector<std::shared_ptr<CDataConversion>> units;
  for (int id = 1; id <= 5; ++id) units.push_back(CreateDataConversion(id));
  auto find = [&](int id) -> std::shared_ptr<CDataConversion> {
    for (const auto& unit : units) {
      if (IsDataConversion(unit, id)) return unit;
    }
    return nullptr;
  };
  ASSERT_TRUE(find(3));
  EXPECT_EQ(find(3)->GetLabel(), "kt");
  EXPECT_FALSE(find(7));
  // A null unit matches nothing, not even 0, the id of units without a number of their own.
  EXPECT_FALSE(IsDataConversion(nullptr, 0));
}

TEST(UnitTexts, DistanceAndTemperatureCodes) {
  const std::pair<int, std::u16string> distances[] = {{0, u"m"}, {1, u"ft"}, {2, u"km"}, {3, u"mi"},
                                                      {4, u"nm"}, {5, u""}, {-1, u""}};
  // These codes are a numbering of their own: 1 is feet here but metres per second in the factory.
  // A code outside the list gives empty text.
  for (const auto& [code, text] : distances) EXPECT_TRUE(GetDistanceUnitText(code) == text) << code;
  // The degree sign is one UTF-16 unit, U+00B0, before the letter.
  const std::pair<int, std::u16string> temperatures[] = {{0, u"\u00B0C"}, {1, u"\u00B0F"}, {2, u""}, {-1, u""}};
  for (const auto& [code, text] : temperatures) EXPECT_TRUE(GetTemperatureUnitText(code) == text) << code;
  EXPECT_EQ(GetTemperatureUnitText(1).size(), 2u);
}

TEST(OffsetsAndFactors, ResetGivesZeroOffsetsAndUnitFactors) {
  COffsetsAndFactors record;
  // None of the start values equals its reset value, so an entry left untouched fails the check.
  record.offsets = {1.5, -2.0, 3.0, 4.0};
  record.factors = {0.0, 7.0, -1.0, 2.5};
  COffsetsAndFactors& same = ResetOffsetsAndFactors(record);
  EXPECT_EQ(&same, &record);
  for (double offset : record.offsets) EXPECT_EQ(offset, 0.0);
  for (double factor : record.factors) EXPECT_EQ(factor, 1.0);
}

}  // namespace
