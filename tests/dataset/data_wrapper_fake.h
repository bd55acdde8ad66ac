/*
 * Provides an in-memory data wrapper for testing the algorithms of its base classes. Values and
 * times sit in two vectors, and a cursor and a window are kept as record indices. Jumps go through
 * MoveTo, which holds the cursor between 0 and the record count, the count meaning past the end.
 * Reads outside the records give the missing value. Overrides that set or read the window by time
 * give fixed answers, so tests set it with SetWindowIndices.
 */
#pragma once
#include <cstdlib>
#include <vector>

#include "dataset/data_wrapper.h"
#include "support/plain_data_wrapper.h"

// A wrapper over two vectors (values and times) whose window is given by record indices.
class CVectorWrapper : public CPlainDataWrapper {
 public:
  // Without times, the record index serves as the time: 0, 1, 2 and so on. Given times must match
  // the values in number, because GetTimeAt checks the index against the value count. The window
  // starts out over all records, its end being the last index and not one past it.
  CVectorWrapper(std::vector<double> values, std::vector<double> times = {})
      : values_(std::move(values)), times_(std::move(times)) {
    if (times_.empty())
      for (std::size_t i = 0; i < values_.size(); ++i) times_.push_back(static_cast<double>(i));
    windowEnd_ = values_.empty() ? 0 : static_cast<unsigned>(values_.size() - 1);
  }
  void SetWindowIndices(unsigned start, unsigned end) {
    // Taken unchecked, so a test can set a reversed window or a missing start index.
    windowStart_ = start;
    windowEnd_ = end;
  }

  CDataWrapper* Clone() const override { return new CVectorWrapper(*this); }
  void MoveTo(unsigned index) override { cursor_ = index < Count() ? index : Count(); }
  void MoveToTime(const double* time) override { MoveTo(GetIndexAtTime(time)); }
  void MoveToWindowStart() override { MoveTo(windowStart_); }
  void MoveToWindowEnd() override { MoveTo(windowEnd_); }
  bool SetWindowStart(const double*) override { return false; }
  bool SetWindowEnd(const double*) override { return false; }
  void MoveNext() override {
    if (cursor_ < Count()) ++cursor_;
  }
  void MovePrevious() override {
    // The index is unsigned: without the test, stepping back from 0 would wrap to a huge value.
    if (cursor_ > 0) --cursor_;
  }
  bool IsAtEnd() const override { return cursor_ >= Count(); }
  bool IsAtWindowEnd() const override { return cursor_ == windowEnd_; }
  void MoveToFirst() override { MoveTo(0); }
  bool IsPastEnd() const override { return IsAtEnd(); }
  void Rewind() override { MoveToFirst(); }
  void RewindToWindowStart() override { MoveToWindowStart(); }
  void Seek(unsigned index) override { MoveTo(index); }
  unsigned GetCurrentIndex() const override { return GetIndex(); }
  void ClearWindowEnd() override { windowEnd_ = Count(); }
  void ApplyWindowEnd() override {}
  void SetWindowEndIndex(unsigned index) override { windowEnd_ = index; }
  double GetWindowStart() const override { return 0.0; }
  double GetWindowEnd() const override { return 0.0; }
  double GetValue() const override { return GetValueAt(cursor_); }
  double GetTime() const override { return GetTimeAt(cursor_); }
  double GetValueAt(unsigned index) const final {
    return index < Count() ? values_[index] : GetMissingValue();
  }
  double GetTimeAt(unsigned index) const override { return index < Count() ? times_[index] : GetMissingValue(); }
  double GetValueAtTime(const double*) const override { return GetMissingValue(); }
  double GetLastValue() const override { return values_.empty() ? GetMissingValue() : values_.back(); }
  double GetMaximum() const override { return GetMissingValue(); }
  double GetMinimum() const override { return GetMissingValue(); }
  unsigned GetRecordCount() const override { return Count(); }
  // Past the end the cursor equals the count, but callers see the missing index.
  unsigned GetIndex() const override { return cursor_ < Count() ? cursor_ : GetMissingIndex(); }
  unsigned GetWindowStartIndex() const override { return windowStart_; }
  unsigned GetWindowEndIndex() const override { return windowEnd_; }
  unsigned GetIndexAtTime(const double*) const override { return GetMissingIndex(); }
  int GetDataId() const override { return 3; }

 private:
  unsigned Count() const { return static_cast<unsigned>(values_.size()); }
  std::vector<double> values_;
  std::vector<double> times_;
  unsigned cursor_ = 0;
  unsigned windowStart_ = 0;
  unsigned windowEnd_ = 0;
};
