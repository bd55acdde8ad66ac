#pragma once
#include <cmath>

#include "dataset/data_wrapper.h"
#include "foundation/invalid_value.h"

// The part of a test wrapper over plain arrays that every such wrapper answers alike: every record passes its
// checks, no hook does anything, keys closer than 2 apart are continuous and the missing value is the program's.
class CPlainDataWrapper : public CDataWrapper {
 public:
  bool RecordCheck1(unsigned) const override { return true; }
  bool RecordCheck2(unsigned) const override { return true; }
  bool RecordCheck3(unsigned) const override { return true; }
  bool RecordCheck4(unsigned) const override { return true; }
  bool RecordCheck5(unsigned) const override { return true; }
  bool RecordCheck6(unsigned) const override { return true; }
  bool RecordCheck7(unsigned) const override { return true; }
  bool RecordCheck8(unsigned) const override { return true; }
  bool RecordCheck9(unsigned) const override { return true; }
  void WrapperHook1() override {}
  void WrapperHook2() override {}
  void WrapperHook3() override {}
  void WrapperHook4() override {}
  static constexpr double kGapTolerance = 2.0;
  bool IsWithinGap(double a, double b) const override { return std::abs(b - a) < kGapTolerance; }
  double GetMissingValue() const override { return InvalidValue; }
  bool IsMissing(const double* value) const override { return *value == GetMissingValue(); }
  unsigned GetMissingIndex() const override { return static_cast<unsigned>(-1); }
  bool IsMissingIndex(unsigned index) const override { return index == GetMissingIndex(); }
};
