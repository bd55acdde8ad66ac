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

// Each position formatter stands directly on CFormatter; its row above gives its id, name and layout.
#define PELAGON_POSITION_FORMATTER(Class, Spec)                                                      \
  class Class final : public CFormatter {                                                           \
   public:                                                                                          \
    ~Class() override = default;                                                                    \
    int GetId() const override { return formatter_specs::Spec.id; }                                \
    std::unique_ptr<CFormatter> Clone() const override { return std::make_unique<Class>(); }        \
    std::string GetName() const override { return formatter_specs::Spec.name; }                     \
    std::string Format(double value) const override {                                               \
      return FormatByLayout(formatter_specs::Spec.layout, formatter_specs::Spec.decimals, value);   \
    }                                                                                               \
  }

PELAGON_POSITION_FORMATTER(CFormatterLocation1, Location1);
PELAGON_POSITION_FORMATTER(CFormatterLocation2, Location2);
PELAGON_POSITION_FORMATTER(CFormatterLocation3, Location3);
PELAGON_POSITION_FORMATTER(CFormatterLocation4, Location4);
PELAGON_POSITION_FORMATTER(CFormatterLocation5, Location5);
PELAGON_POSITION_FORMATTER(CFormatterLocation6, Location6);
PELAGON_POSITION_FORMATTER(CFormatterLocation7, Location7);
PELAGON_POSITION_FORMATTER(CFormatterLocationDegsMinsSecs, LocationDegsMinsSecs);
PELAGON_POSITION_FORMATTER(CFormatterLocationDegsMinsSecsPrecision1, LocationDegsMinsSecsPrecision1);

#undef PELAGON_POSITION_FORMATTER
