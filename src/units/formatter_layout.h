#pragma once
#include <memory>
#include <string>

#include "units/formatter.h"

// Every formatter is one row (id, name, layout, decimals) over one of these layouts.
enum class FormatLayout {
  Scientific,    // 1.234568e+03
  Fixed,         // decimals after the point
  HrsMinsSecs,   // seconds field with `decimals`
  HrsMins,       // minutes field with `decimals`
  MinsSecs,      // seconds field with `decimals`
  Minutes,       // value / 60 with `decimals`
  Seconds,       // value with `decimals`
  DegsMinsSecs,  // degrees, minutes, seconds field with `decimals`
};

struct FormatterSpec {
  int id;
  const char* name;
  FormatLayout layout;
  int decimals;
};

// The text of a value in a layout.
std::string FormatByLayout(FormatLayout layout, int decimals, double value);

// Time layouts receive seconds and show no unit of measure.
constexpr bool IsNumericLayout(FormatLayout layout) {
  return layout == FormatLayout::Scientific || layout == FormatLayout::Fixed || layout == FormatLayout::DegsMinsSecs;
}

// Stands for CFormatter itself as the base of each number and time formatter class: it holds the overrides
// every such class would repeat word for word, taken from the class's row, and adds no virtual and no state,
// so each class answers exactly as one derived directly from CFormatter.
template <class Self, const FormatterSpec& S>
class CFormatterOf : public CFormatter {
 public:
  int GetId() const override { return S.id; }
  std::unique_ptr<CFormatter> Clone() const override { return std::make_unique<Self>(); }
  std::string GetName() const override { return S.name; }
  std::string Format(double value) const override { return FormatByLayout(S.layout, S.decimals, value); }
};

// A time layout: the one kind that answers IsNumeric false; number and position layouts keep the base's.
// Like CFormatterOf it stands for CFormatter as the base of each time class: the IsNumeric override each of
// them has is written once here.
template <class Self, const FormatterSpec& S>
class CTimeFormatterOf : public CFormatterOf<Self, S> {
 public:
  static_assert(!IsNumericLayout(S.layout));
  bool IsNumeric() const override { return false; }
};
