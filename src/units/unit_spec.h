#pragma once
#include <memory>
#include <string>

#include "units/data_conversion.h"

// How a unit converts from its base; every unit is one row of constants and one of these rules.
enum class UnitRule {
  Identity,    // x            | x
  Times,       // x * k        | x / k
  Per,         // x / k        | x * k
  TimesTimes,  // x * k * k2   | x / k / k2
  TimesPer,    // x * k / k2   | x / k * k2
  Scale,       // x * k        | x * back
  Affine,      // x * k + k2   | (x - k2) * back
};

struct UnitSpec {
  int id;
  const char* name;   // Windows-1252
  const char* label;  // Windows-1252
  UnitRule rule;
  double k = 0.0;
  double k2 = 0.0;
  double back = 0.0;
};

// The behaviour shared by every concrete unit; a unit class is this template over its row. The
// rule is settled at compile time, so a conversion is one or two operations with no branch.
template <class Self, const UnitSpec& S>
class CUnitOf : public CDataConversion {
 public:
  int GetId() const override { return S.id; }
  std::unique_ptr<CDataConversion> Clone() const override { return std::make_unique<Self>(); }
  std::string GetName() const override { return S.name; }
  std::string GetLabel() const override { return S.label; }

  double ConvertFromBase(double x) const override {
    if constexpr (S.rule == UnitRule::Identity) return x;
    else if constexpr (S.rule == UnitRule::Times || S.rule == UnitRule::Scale) return x * S.k;
    else if constexpr (S.rule == UnitRule::Per) return x / S.k;
    else if constexpr (S.rule == UnitRule::TimesTimes) return x * S.k * S.k2;
    else if constexpr (S.rule == UnitRule::TimesPer) return x * S.k / S.k2;
    else return x * S.k + S.k2;
  }

  double ConvertToBase(double x) const override {
    if constexpr (S.rule == UnitRule::Identity) return x;
    else if constexpr (S.rule == UnitRule::Times) return x / S.k;
    else if constexpr (S.rule == UnitRule::Per) return x * S.k;
    else if constexpr (S.rule == UnitRule::TimesTimes) return x / S.k / S.k2;
    else if constexpr (S.rule == UnitRule::TimesPer) return x / S.k * S.k2;
    else if constexpr (S.rule == UnitRule::Scale) return x * S.back;
    else return (x - S.k2) * S.back;
  }
};
