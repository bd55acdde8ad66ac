#include "dataset/data_wrapper.h"

double CDataWrapper::InterpolateAt(double x) const {
  const double missing = GetMissingValue();
  if (GetRecordCount() == 0) return missing;
  unsigned first = GetWindowStartIndex();
  unsigned last = GetWindowEndIndex();
  // Unsigned compare: a missing first index fails here too.
  if (last == 0 || first > last) return missing;
  if (x < GetValueAt(first) || x > GetValueAt(last)) return missing;
  return InterpolateInRange(first, last, x);
}

// Finds the first record of first..last whose value is above x and interpolates towards it from the record
// before. The last interval counts too, and x equal to the last value answers that record's time: searched
// only up to the record before the last, every depth below that record would get no time, and the deepest
// levels of a profile would be lost to whatever maps depths to times.
double CDataWrapper::InterpolateInRange(unsigned first, unsigned last, double x) const {
  const double missing = GetMissingValue();
  if (first > last) return missing;
  unsigned lo = first;
  unsigned hi = last + 1;  // exclusive; last is below the record count, so this cannot wrap
  while (lo < hi) {
    unsigned mid = lo + (hi - lo) / 2;
    double v = GetValueAt(mid);
    if (v == missing) {
      ++lo;  // step past one record only: the values above it still decide
    } else if (x < v) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  if (lo > last) {
    double v = GetValueAt(last);
    return v == x ? GetTimeAt(last) : missing;
  }
  // x below every value from record 0 on: there is no record before lo, and lo - 1 would wrap to a read far
  // past the records.
  if (lo == 0) return missing;
  return InterpolateBetween(lo - 1, lo, x);
}

double CDataWrapper::InterpolateBetween(unsigned i, unsigned j, double x) const {
  const double missing = GetMissingValue();
  double vi = GetValueAt(i);
  double vj = GetValueAt(j);
  if (vi == missing || vi > x) return missing;
  if (vj == missing || x > vj) return missing;
  double ti = GetTimeAt(i);
  if (vi == vj) return ti;
  return ti + (x - vi) / (vj - vi) * (GetTimeAt(j) - ti);
}
