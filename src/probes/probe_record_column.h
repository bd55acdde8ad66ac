#pragma once
#include <cstdlib>
#include <deque>

#include "dataset/data_wrapper.h"
#include "foundation/invalid_value.h"

namespace VerudUvizez::Wrappers {

// What a column answers for the key at which its quantity reaches a value: nothing, the value less the key
// window's start (a time counted from the window), or the key interpolated along the column (depths).
enum class ValueKey { None, FromWindowStart, Interpolated };

// Column view over a record sequence that grows at its end (a vector or a deque of one family's records).
// Positions are record indexes; the record count is the end position. The key of a record is its
// acquisition time (GetAcquisitionTime), ascending along the sequence. The view owns nothing and must not
// outlive the sequence.
// GetGapTolerance and the interface's GetTimeAt serve as the view's GetKeyTolerance and GetKeyAt: a key here
// is the record's time, so the one tolerance and the one reader are the key's. For the same reason the
// interface's GetValueAt and GetTimeAt are the view's GetValueAtPosition and GetKeyAtPosition (a position is
// a record index), each reading its record through GetRecordValue and GetRecordKey.
// ConvertValue: the interface's MapValueToTime; GetStartKey, GetEndKey: GetWindowStart, GetWindowEnd.
// IsWithinGap keeps the interface's answer (keys closer than the tolerance) where the view would answer that
// two keys are apart: the graph joins neighbouring records on it, and the inverted answer would draw a
// profile as loose points, joined only across the gaps.
template <class Record, class Container = std::deque<Record>>
class CRecordColumn : public CDataWrapper {
 public:
  using Records = Container;

  explicit CRecordColumn(const Records& source)
      : records(source), stop(Count()), current(source.empty() ? Count() : 0) {}

  void MoveTo(unsigned index) override { current = index < Count() ? index : Count(); }
  void MoveToTime(const double* key) override {
    // A key that is no number is not refused here: its search lands on the first record.
    if (records.empty() || *key <= 0.0) {
      current = Count();
      return;
    }
    unsigned i = GetIndexAtTime(key);
    if (i == GetMissingIndex() || i >= Count()) {
      current = Count();
      return;
    }
    current = i;
    stop = i;
  }
  void MoveToWindowStart() override { MoveToTime(&startKey); }
  void MoveToWindowEnd() override { MoveToTime(&endKey); }
  bool SetWindowStart(const double* key) override {
    if (records.empty() || !(*key > 0.0)) return false;
    startKey = *key;
    return true;
  }
  bool SetWindowEnd(const double* key) override {
    if (records.empty() || !(*key > 0.0) || *key < startKey) return false;
    endKey = *key;
    return true;
  }
  void MoveNext() override {
    if (current < Count()) ++current;
  }
  void MovePrevious() override {
    if (current > 0 && current <= Count()) --current;
  }
  bool IsAtEnd() const override { return current >= Count(); }
  bool IsAtWindowEnd() const override { return current == stop; }
  void MoveToFirst() override { MoveTo(0); }
  bool IsPastEnd() const override { return IsAtEnd(); }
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
  // The largest key step between two records that still counts as continuous data.
  virtual double GetGapTolerance() const { return 2.0; }
  bool IsWithinGap(double a, double b) const override { return std::abs(b - a) < GetGapTolerance(); }

  void Rewind() override { current = records.empty() ? Count() : 0; }
  void RewindToWindowStart() override { MoveToTime(&startKey); }
  void Seek(unsigned index) override { MoveTo(index); }
  void ClearWindowEnd() override { stop = Count(); }
  void ApplyWindowEnd() override {
    unsigned i = records.empty() || !(endKey > 0.0) ? GetMissingIndex() : GetIndexAtTime(&endKey);
    if (i == GetMissingIndex() || i >= Count()) {
      stop = Count();
      return;
    }
    stop = i;
    // The cursor never lies behind the stop.
    if (i < (current >= Count() ? Count() : current)) current = stop;
  }
  void SetWindowEndIndex(unsigned index) override { stop = index < Count() ? index : Count(); }
  double GetWindowStart() const override { return startKey; }
  double GetWindowEnd() const override { return endKey; }

  double GetValue() const override { return GetValueAt(current); }
  double GetTime() const override { return GetTimeAt(current); }
  double GetValueAt(unsigned index) const final {
    return index < Count() ? GetRecordValue(records[index]) : GetMissingValue();
  }
  double GetTimeAt(unsigned index) const override {
    return index < Count() ? GetRecordKey(records[index]) : GetMissingValue();
  }
  double GetValueAtTime(const double* keyPtr) const override {
    const double key = *keyPtr;
    const double missing = GetMissingValue();
    if (key == missing || key < 0.0) return missing;
    unsigned i = FirstNotBefore(key);
    if (i >= Count()) return missing;
    const double k1 = GetRecordKey(records[i]);
    const double d = k1 - key;
    if (d > GetGapTolerance()) return missing;
    const double y1 = GetRecordValue(records[i]);
    if (i == 0 || d == 0.0) return y1;
    if (!RecordCheck8(i) || !RecordCheck8(i - 1)) return missing;
    if (IsMissing(&y1)) return missing;
    const double y0 = GetRecordValue(records[i - 1]);
    if (IsMissing(&y0)) return missing;
    const double k0 = GetRecordKey(records[i - 1]);
    return y1 - d / (k1 - k0) * (y1 - y0);
  }
  double GetLastValue() const override { return records.empty() ? GetMissingValue() : GetRecordValue(records.back()); }
  double GetMaximum() const override { return Extreme(true); }
  double GetMinimum() const override { return Extreme(false); }

  unsigned GetRecordCount() const override { return Count(); }
  unsigned GetIndex() const override { return current >= Count() ? GetMissingIndex() : current; }
  unsigned GetCurrentIndex() const override { return GetIndex(); }
  double GetMissingValue() const override { return InvalidValue; }
  bool IsMissing(const double* value) const override { return *value == GetMissingValue(); }
  unsigned GetMissingIndex() const override { return static_cast<unsigned>(-1); }
  bool IsMissingIndex(unsigned index) const override { return index == GetMissingIndex(); }
  unsigned GetWindowStartIndex() const override { return GetIndexAtTime(&startKey); }
  unsigned GetWindowEndIndex() const override { return GetIndexAtTime(&endKey); }
  unsigned GetIndexAtTime(const double* keyPtr) const override {
    const double key = *keyPtr;
    if (key == GetMissingValue() || key < 0.0) return GetMissingIndex();
    unsigned i = FirstNotBefore(key);
    if (i >= Count()) return GetMissingIndex();
    if (GetRecordKey(records[i]) - key > GetGapTolerance()) return GetMissingIndex();
    return i;
  }

  // The column's quantity and the key of one record (its acquisition time); the invalid value reads as
  // missing.
  virtual double GetRecordValue(const Record& record) const = 0;
  virtual double GetRecordKey(const Record& record) const { return Read(record.GetAcquisitionTime()); }

 protected:
  // The copy rule of Clone: same records and key window, cursor and stop at the end.
  CRecordColumn(const CRecordColumn& other)
      : CDataWrapper(other),
        records(other.records),
        stop(other.Count()),
        current(other.Count()),
        startKey(other.startKey),
        endKey(other.endKey) {}
  CRecordColumn& operator=(const CRecordColumn&) = delete;

  double Read(double field) const { return field == InvalidValue ? GetMissingValue() : field; }
  // MapValueToTime by the column's kind of quantity.
  double MapValueToKey(double value, ValueKey kind) const {
    switch (kind) {
      case ValueKey::FromWindowStart:
        return GetWindowStart() == GetMissingValue() ? GetMissingValue() : value - GetWindowStart();
      case ValueKey::Interpolated:
        return InterpolateAt(value);
      default:
        return GetMissingValue();
    }
  }

 private:
  unsigned Count() const { return static_cast<unsigned>(records.size()); }
  // The first record whose key is not less than the given one (keys ascend along the sequence).
  unsigned FirstNotBefore(double key) const {
    unsigned lo = 0, hi = Count();
    while (lo < hi) {
      unsigned mid = lo + (hi - lo) / 2;
      if (records[mid].GetAcquisitionTime() < key)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  double Extreme(bool largest) const {
    double kept = GetMissingValue();
    bool any = false;
    for (unsigned i = 0; i < Count(); ++i) {
      double v = GetRecordValue(records[i]);
      if (IsMissing(&v) || !RecordCheck7(i)) continue;
      if (!any || (largest ? v > kept : v < kept)) kept = v;
      any = true;
    }
    return kept;
  }

  const Records& records;
  unsigned stop;
  unsigned current;
  double startKey = 0.0;
  double endKey = 0.0;
};

// The name of the column template over a family's record list; the base column interface stays ::CDataWrapper.
template <class Record, class Container = std::deque<Record>>
using CDataWrapper = CRecordColumn<Record, Container>;

}  // namespace VerudUvizez::Wrappers
