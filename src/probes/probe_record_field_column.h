#pragma once
#include <deque>

#include "probes/probe_record_column.h"

namespace VerudUvizez::Wrappers {

// One column of a family's record sequence that reads one record field: the family's keyed column base,
// the data element id it reports and the field's getter (a member of Record or of a base of it). Every
// family's per-field column has this one shape. A field that a record clears to the alternate invalid value
// (a sample lost in a gap) reads as missing when ClearedIsMissing is set, so that no table, graph or message
// shows the marker as a number.
template <class Base, class Record, int Id, auto Field, ValueKey Key = ValueKey::None,
          bool ClearedIsMissing = false>
class CFieldColumn : public Base {
 public:
  using Base::Base;
  ::CDataWrapper* Clone() const override { return new CFieldColumn(*this); }
  int GetDataId() const override { return Id; }
  double GetRecordValue(const Record& record) const override {
    const double value = ReadField(record, Field);
    if (ClearedIsMissing && value == AlternateInvalidValue) return this->GetMissingValue();
    return this->Read(value);
  }
  double MapValueToTime(double value) const override { return this->MapValueToKey(value, Key); }

 private:
  // The getter is called on the record as the class that declares it: g++ 12 takes a base's getter called
  // straight on the derived record for type punning and warns.
  template <class Owner, class Value>
  static double ReadField(const Record& record, Value (Owner::*getter)() const) {
    return (static_cast<const Owner&>(record).*getter)();
  }
};

// A field column straight over the record sequence, keyed by acquisition time.
template <class Record, int Id, auto Field, ValueKey Key = ValueKey::None,
          class Container = std::deque<Record>>
using CRecordFieldColumn = CFieldColumn<CRecordColumn<Record, Container>, Record, Id, Field, Key>;

}  // namespace VerudUvizez::Wrappers
