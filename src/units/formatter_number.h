/*
 * Defines the plain number formatters as pairs of a constant spec and an empty class. CFormatterOf
 * reads id, name, layout and decimals from the spec, so a change to a layout is made in its spec
 * row alone.
 */
#pragma once
#include "units/formatter_layout.h"

// The plain number layouts, format ids 2 to 10; what every measured or derived quantity offers.
namespace formatter_specs {
// These must stay inline: the classes take them as template arguments by reference, and one shared
// object gives the same base class in each source file that includes this header.
inline constexpr FormatterSpec Scientific{2, "Scientific Notation", FormatLayout::Scientific, 6};
// For the fixed layouts the id is the number of decimals plus 3, so 2 decimals have id 5 and show
// 3.14159 as 3.14.
inline constexpr FormatterSpec Precision0{3, "Fixed Notation - 0 decimal places", FormatLayout::Fixed, 0};
inline constexpr FormatterSpec Precision1{4, "Fixed Notation - 1 decimal place", FormatLayout::Fixed, 1};
inline constexpr FormatterSpec Precision2{5, "Fixed Notation - 2 decimal places", FormatLayout::Fixed, 2};
inline constexpr FormatterSpec Precision3{6, "Fixed Notation - 3 decimal places", FormatLayout::Fixed, 3};
inline constexpr FormatterSpec Precision4{7, "Fixed Notation - 4 decimal places", FormatLayout::Fixed, 4};
inline constexpr FormatterSpec Precision5{8, "Fixed Notation - 5 decimal places", FormatLayout::Fixed, 5};
inline constexpr FormatterSpec Precision6{9, "Fixed Notation - 6 decimal places", FormatLayout::Fixed, 6};
inline constexpr FormatterSpec Precision7{10, "Fixed Notation - 7 decimal places", FormatLayout::Fixed, 7};
}  // namespace formatter_specs

// Each class passes itself as the first argument so that Clone creates the same class again.
class CFormatterScientific final : public CFormatterOf<CFormatterScientific, formatter_specs::Scientific> {};
class CFormatterPrecision0 final : public CFormatterOf<CFormatterPrecision0, formatter_specs::Precision0> {};
// Also the factory's fallback for an unknown id.
class CFormatterPrecision1 final : public CFormatterOf<CFormatterPrecision1, formatter_specs::Precision1> {};
class CFormatterPrecision2 final : public CFormatterOf<CFormatterPrecision2, formatter_specs::Precision2> {};
class CFormatterPrecision3 final : public CFormatterOf<CFormatterPrecision3, formatter_specs::Precision3> {};
class CFormatterPrecision4 final : public CFormatterOf<CFormatterPrecision4, formatter_specs::Precision4> {};
class CFormatterPrecision5 final : public CFormatterOf<CFormatterPrecision5, formatter_specs::Precision5> {};
class CFormatterPrecision6 final : public CFormatterOf<CFormatterPrecision6, formatter_specs::Precision6> {};
class CFormatterPrecision7 final : public CFormatterOf<CFormatterPrecision7, formatter_specs::Precision7> {};
