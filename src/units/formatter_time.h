/*
 * Pairs each time format with a class of its own: a constant row holds the id, the name, the
 * layout and the number of decimals, and the class hands itself and that row to CTimeFormatterOf.
 * The classes add no code, so two formats of the same layout differ only by what stands in their
 * rows. Ids 23 to 31 belong to the position formatters, which is why the numbering jumps from 22
 * to 32.
 */
#pragma once
#include "units/formatter_layout.h"

// The time layouts: a value in seconds as hours, minutes and seconds. Ids 32 and 33 are made only
// directly, by the drop views; the factory does not know them.
namespace formatter_specs {
// The last field counts the decimals and the name shows the same count as x's after the point, so
// the two must change together: 0 here, 1 for "hrs:mins:secs.x".
inline constexpr FormatterSpec HrsMinsSecs{11, "hrs:mins:secs", FormatLayout::HrsMinsSecs, 0};
inline constexpr FormatterSpec HrsMinsSecsPrecision1{12, "hrs:mins:secs.x", FormatLayout::HrsMinsSecs, 1};
inline constexpr FormatterSpec HrsMins{13, "hrs:mins", FormatLayout::HrsMins, 0};
inline constexpr FormatterSpec HrsMinsPrecision1{14, "hrs:mins.x", FormatLayout::HrsMins, 1};
inline constexpr FormatterSpec MinsSecs{15, "mins:secs", FormatLayout::MinsSecs, 0};
inline constexpr FormatterSpec MinsSecsPrecision1{16, "mins:secs.x", FormatLayout::MinsSecs, 1};
inline constexpr FormatterSpec Mins{17, "minutes", FormatLayout::Minutes, 0};
inline constexpr FormatterSpec MinsPrecision1{18, "minutes.x", FormatLayout::Minutes, 1};
inline constexpr FormatterSpec MinsPrecision2{19, "minutes.xx", FormatLayout::Minutes, 2};
inline constexpr FormatterSpec Secs{20, "seconds", FormatLayout::Seconds, 0};
inline constexpr FormatterSpec SecsPrecision1{21, "seconds.x", FormatLayout::Seconds, 1};
inline constexpr FormatterSpec SecsPrecision2{22, "seconds.xx", FormatLayout::Seconds, 2};
// The same layout as ids 15 and 16 with more decimals: 2 here and 3 in the next row.
inline constexpr FormatterSpec MinsSecsPrecision2{32, "mins:secs.xx", FormatLayout::MinsSecs, 2};
inline constexpr FormatterSpec MinsSecsPrecision3{33, "mins:secs.xxx", FormatLayout::MinsSecs, 3};
}  // namespace formatter_specs

// The class must name itself and its own row. A row meant for another class would still compile,
// and the formatter would then be built on that row's id, name and layout.
class CFormatterHrsMinsSecs final : public CTimeFormatterOf<CFormatterHrsMinsSecs, formatter_specs::HrsMinsSecs> {};
class CFormatterHrsMinsSecsPrecision1 final
    : public CTimeFormatterOf<CFormatterHrsMinsSecsPrecision1, formatter_specs::HrsMinsSecsPrecision1> {};
class CFormatterHrsMins final : public CTimeFormatterOf<CFormatterHrsMins, formatter_specs::HrsMins> {};
class CFormatterHrsMinsPrecision1 final
    : public CTimeFormatterOf<CFormatterHrsMinsPrecision1, formatter_specs::HrsMinsPrecision1> {};
class CFormatterMinsSecs final : public CTimeFormatterOf<CFormatterMinsSecs, formatter_specs::MinsSecs> {};
class CFormatterMinsSecsPrecision1 final
    : public CTimeFormatterOf<CFormatterMinsSecsPrecision1, formatter_specs::MinsSecsPrecision1> {};
class CFormatterMinsSecsPrecision2 final
    : public CTimeFormatterOf<CFormatterMinsSecsPrecision2, formatter_specs::MinsSecsPrecision2> {};
class CFormatterMinsSecsPrecision3 final
    : public CTimeFormatterOf<CFormatterMinsSecsPrecision3, formatter_specs::MinsSecsPrecision3> {};
class CFormatterMins final : public CTimeFormatterOf<CFormatterMins, formatter_specs::Mins> {};
class CFormatterMinsPrecision1 final : public CTimeFormatterOf<CFormatterMinsPrecision1, formatter_specs::MinsPrecision1> {};
class CFormatterMinsPrecision2 final : public CTimeFormatterOf<CFormatterMinsPrecision2, formatter_specs::MinsPrecision2> {};
class CFormatterSecs final : public CTimeFormatterOf<CFormatterSecs, formatter_specs::Secs> {};
class CFormatterSecsPrecision1 final : public CTimeFormatterOf<CFormatterSecsPrecision1, formatter_specs::SecsPrecision1> {};
class CFormatterSecsPrecision2 final : public CTimeFormatterOf<CFormatterSecsPrecision2, formatter_specs::SecsPrecision2> {};
