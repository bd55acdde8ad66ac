#pragma once
#include "probes/probe_record_column.h"

namespace VerudUvizez::Wrappers {

// What a column answers for the key at which its quantity reaches a value: nothing, the value less the key
// window's start (a time counted from the window), or the key interpolated along the column (depths).
enum class ValueKey { None, FromWindowStart, Interpolated };

// One column of a family's record sequence that reads one record field: the family's keyed column base,
// the data element id it reports and the field's getter. The column families (XBT, XCTD, XBP) each wrote
// this class out per field; this template is the one place for that shape. A field that a record clears to
// the alternate invalid value (a sample lost in a gap) reads as missing when ClearedIsMissing is set, so
// that no table, graph or message shows the marker as a number.
template <class Base, class Record, int Id, double (Record::*Field)() const, ValueKey Key = ValueKey::None,
          bool ClearedIsMissing = false>
class CFieldColumn : public Base {
 public:
  using Base::Base;
  CDataWrapper* Clone() const override { return new CFieldColumn(*this); }
  int GetDataId() const override { return Id; }
  double GetRecordValue(const Record& record) const override {
    const double value = (record.*Field)();
    if (ClearedIsMissing && value == AlternateInvalidValue) return this->GetMissingValue();
    return this->Read(value);
  }
  double MapValueToTime(double value) const override {
    if constexpr (Key == ValueKey::FromWindowStart) {
      if (this->GetWindowStart() == this->GetMissingValue()) return this->GetMissingValue();
      return value - this->GetWindowStart();
    } else if constexpr (Key == ValueKey::Interpolated) {
      return this->InterpolateAt(value);
    } else {
      return this->GetMissingValue();
    }
  }
};

}  // namespace VerudUvizez::Wrappers
