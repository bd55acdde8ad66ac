#pragma once
#include <cstdlib>
#include <vector>

#include "foundation/invalid_value.h"

// Column view over one data channel of a data set. Probe families implement it over their own records;
// the interface itself implements value-to-time interpolation and significant-level selection.
class CDataWrapper {
 public:
  virtual ~CDataWrapper() = default;

  virtual CDataWrapper* Clone() const = 0;

  // Cursor and time window.
  virtual void MoveTo(unsigned index) = 0;
  virtual void MoveToTime(const double* time) = 0;
  virtual void MoveToFirst() = 0;
  virtual void MoveToWindowStart() = 0;
  virtual void MoveToWindowEnd() = 0;
  virtual bool SetWindowStart(const double* time) = 0;
  virtual bool SetWindowEnd(const double* time) = 0;
  virtual void MoveNext() = 0;
  virtual void MovePrevious() = 0;
  virtual bool IsAtEnd() const = 0;
  virtual bool IsPastEnd() const = 0;
  virtual bool IsAtWindowEnd() const = 0;

  // Record checks: every family answers true. RecordCheck7 gates the records of GetMaximum/GetMinimum,
  // RecordCheck8 the two records that GetValueAtTime interpolates between.
  virtual bool RecordCheck1(unsigned index) const = 0;
  virtual bool RecordCheck2(unsigned index) const = 0;
  virtual bool RecordCheck3(unsigned index) const = 0;
  virtual bool RecordCheck4(unsigned index) const = 0;
  virtual bool RecordCheck5(unsigned index) const = 0;
  virtual bool RecordCheck6(unsigned index) const = 0;
  virtual bool RecordCheck7(unsigned index) const = 0;
  virtual bool RecordCheck8(unsigned index) const = 0;
  virtual bool RecordCheck9(unsigned index) const = 0;
  virtual void WrapperHook1() = 0;
  virtual void WrapperHook2() = 0;
  virtual void WrapperHook3() = 0;
  virtual void WrapperHook4() = 0;
  // |b - a| below the family's largest allowed time gap.
  virtual bool IsWithinGap(double a, double b) const = 0;
  virtual void Rewind() = 0;
  virtual void RewindToWindowStart() = 0;
  virtual void Seek(unsigned index) = 0;
  virtual void ClearWindowEnd() = 0;
  virtual void ApplyWindowEnd() = 0;
  virtual void SetWindowEndIndex(unsigned index) = 0;
  virtual double GetWindowStart() const = 0;
  virtual double GetWindowEnd() const = 0;

  // Values and times.
  virtual double GetValue() const = 0;
  virtual double GetTime() const = 0;
  virtual double GetValueAt(unsigned index) const = 0;
  virtual double GetTimeAt(unsigned index) const = 0;
  virtual double GetValueAtTime(const double* time) const = 0;
  virtual double GetLastValue() const = 0;
  virtual double GetMaximum() const = 0;
  virtual double GetMinimum() const = 0;
  // The time at which the channel reaches a value; depth wrappers answer InterpolateAt.
  virtual double MapValueToTime(double value) const { return GetMissingValue(); }

  virtual unsigned GetRecordCount() const = 0;
  virtual unsigned GetIndex() const = 0;
  virtual unsigned GetWindowStartIndex() const = 0;
  virtual unsigned GetWindowEndIndex() const = 0;
  virtual unsigned GetCurrentIndex() const = 0;
  virtual unsigned GetIndexAtTime(const double* time) const = 0;
  virtual int GetDataId() const = 0;

  virtual double GetMissingValue() const = 0;
  virtual bool IsMissing(const double* value) const = 0;
  virtual unsigned GetMissingIndex() const = 0;
  virtual bool IsMissingIndex(unsigned index) const = 0;

  // Significant levels: indices of the records through which a polyline follows the profile within the
  // tolerance; `other` gives the independent axis (depth or time) over the same records.
  virtual void SelectLevels(const CDataWrapper* other, std::vector<unsigned>& result, unsigned first,
                            unsigned last, unsigned maxCount, double tolerance) const;
  virtual void SelectSignificantLevels(const CDataWrapper* other, std::vector<unsigned>& result, unsigned first,
                                       unsigned last, unsigned maxCount, double tolerance) const;
  virtual void SelectSignificantLevelsBestFirst(const CDataWrapper* other, std::vector<unsigned>& result,
                                                unsigned first, unsigned last, unsigned maxCount,
                                                double tolerance) const;

  // The time at which a rising channel reaches x inside the time window; the missing value when it cannot
  // be found.
  double InterpolateAt(double x) const;
  double InterpolateInRange(unsigned first, unsigned last, double x) const;
  double InterpolateBetween(unsigned i, unsigned j, double x) const;

  bool PrepareRange(unsigned& first, unsigned& last) const;
  bool FindSplitPoint(const CDataWrapper* other, unsigned& out, unsigned a, unsigned b, double tolerance) const;

 private:
  bool IsMissingAt(unsigned index) const {
    double v = GetValueAt(index);
    return IsMissing(&v);
  }
  void SplitRecursively(const CDataWrapper* other, std::vector<unsigned>& result, unsigned a, unsigned b,
                        unsigned maxCount, double tolerance) const;
  bool SplitBestFirst(const CDataWrapper* other, std::vector<unsigned>& result, unsigned maxCount,
                      double tolerance) const;
};
