#pragma once
#include "units/formatter_layout.h"

// One coordinate of a position, held in decimal degrees. Ids 23 to 29 carry the names of the number
// layouts 4 to 10 and write the same text; only the id tells them apart. No hemisphere letter: the
// minus sign is the only mark.
namespace formatter_specs {
inline constexpr FormatterSpec Location1{23, "Fixed Notation - 1 decimal place", FormatLayout::Fixed, 1};
inline constexpr FormatterSpec Location2{24, "Fixed Notation - 2 decimal places", FormatLayout::Fixed, 2};
inline constexpr FormatterSpec Location3{25, "Fixed Notation - 3 decimal places", FormatLayout::Fixed, 3};
inline constexpr FormatterSpec Location4{26, "Fixed Notation - 4 decimal places", FormatLayout::Fixed, 4};
inline constexpr FormatterSpec Location5{27, "Fixed Notation - 5 decimal places", FormatLayout::Fixed, 5};
inline constexpr FormatterSpec Location6{28, "Fixed Notation - 6 decimal places", FormatLayout::Fixed, 6};
inline constexpr FormatterSpec Location7{29, "Fixed Notation - 7 decimal places", FormatLayout::Fixed, 7};
inline constexpr FormatterSpec LocationDegsMinsSecs{30, "degs:mins:secs", FormatLayout::DegsMinsSecs, 0};
inline constexpr FormatterSpec LocationDegsMinsSecsPrecision1{31, "degs:mins:secs.x", FormatLayout::DegsMinsSecs, 1};
}  // namespace formatter_specs

class CFormatterLocation1 final : public CFormatterOf<CFormatterLocation1, formatter_specs::Location1> {};
class CFormatterLocation2 final : public CFormatterOf<CFormatterLocation2, formatter_specs::Location2> {};
class CFormatterLocation3 final : public CFormatterOf<CFormatterLocation3, formatter_specs::Location3> {};
class CFormatterLocation4 final : public CFormatterOf<CFormatterLocation4, formatter_specs::Location4> {};
class CFormatterLocation5 final : public CFormatterOf<CFormatterLocation5, formatter_specs::Location5> {};
class CFormatterLocation6 final : public CFormatterOf<CFormatterLocation6, formatter_specs::Location6> {};
class CFormatterLocation7 final : public CFormatterOf<CFormatterLocation7, formatter_specs::Location7> {};
class CFormatterLocationDegsMinsSecs final
    : public CFormatterOf<CFormatterLocationDegsMinsSecs, formatter_specs::LocationDegsMinsSecs> {};
class CFormatterLocationDegsMinsSecsPrecision1 final
    : public CFormatterOf<CFormatterLocationDegsMinsSecsPrecision1, formatter_specs::LocationDegsMinsSecsPrecision1> {
};
