#pragma once
#include <deque>

#include "probes/probe_record_column.h"

namespace VerudUvizez::Wrappers {

// How a column finds the key (acquisition time) at which it reaches a value.
enum class ValueToKey {
  None,             // it does not: the missing value
  FromWindowStart,  // a time: the value less the start of the key window
  Interpolated,     // a rising quantity (depth): interpolated between the two records around it
};

// One column of a family's records, all of its variety in the template's arguments: the data element id,
// the record's getter of the column's quantity and the way back from a value to a key. The key is the
// record's acquisition time. This is the one column shape the frequency-coded families share.
template <class Record, int DataId, double (Record::*Getter)() const, ValueToKey Mapping = ValueToKey::None,
          class Container = std::deque<Record>>
class CRecordColumnOf : public CRecordColumn<Record, Container> {
 public:
  using Base = CRecordColumn<Record, Container>;
  using Base::Base;

  CDataWrapper* Clone() const override { return new CRecordColumnOf(*this); }
  int GetDataId() const override { return DataId; }
  double GetRecordValue(const Record& record) const override { return this->Read((record.*Getter)()); }
  double GetRecordKey(const Record& record) const override { return this->Read(record.GetAcquisitionTime()); }
  double MapValueToTime(double value) const override {
    if constexpr (Mapping == ValueToKey::FromWindowStart) {
      if (this->GetWindowStart() == this->GetMissingValue()) return this->GetMissingValue();
      return value - this->GetWindowStart();
    } else if constexpr (Mapping == ValueToKey::Interpolated) {
      return this->InterpolateAt(value);
    } else {
      return this->GetMissingValue();
    }
  }
};

}  // namespace VerudUvizez::Wrappers
