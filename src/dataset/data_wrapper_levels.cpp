// Significant-level selection of CDataWrapper.
#include <algorithm>
#include <cmath>
#include <utility>

#include "dataset/data_wrapper.h"

namespace {
constexpr unsigned kMinimumRange = 8;
}

void CDataWrapper::SelectLevels(const CDataWrapper* other, std::vector<unsigned>& result, unsigned first,
                                unsigned last, unsigned maxCount, double tolerance) const {
  SelectSignificantLevelsBestFirst(other, result, first, last, maxCount, tolerance);
}

bool CDataWrapper::PrepareRange(unsigned& first, unsigned& last) const {
  const unsigned count = GetRecordCount();
  if (count < kMinimumRange) return false;
  if (first > last) std::swap(first, last);
  if (last - first < kMinimumRange) return false;
  if (last >= count) last = count - 1;
  while (first < last && IsMissingAt(first)) ++first;
  if (first == last) return false;
  while (last > first && IsMissingAt(last)) --last;
  if (last == first) return false;
  if (last - first < kMinimumRange) return false;
  return true;
}

bool CDataWrapper::FindSplitPoint(const CDataWrapper* other, unsigned& out, unsigned a, unsigned b,
                                  double tolerance) const {
  if (!PrepareRange(a, b)) return false;
  double xa = other->GetValueAt(a);
  double xb = other->GetValueAt(b);
  if (other->IsMissing(&xa) || other->IsMissing(&xb)) return false;
  double dx = xb - xa;
  if (!(dx > 0.0)) return false;
  double ya = GetValueAt(a);
  double yb = GetValueAt(b);
  if (IsMissing(&ya) || IsMissing(&yb)) return false;
  double dy = yb - ya;
  if (dy == 0.0) return false;
  double slope = dy / dx;
  double best = 0.0;
  unsigned bestIndex = b;
  for (unsigned i = a + 1; i < b; ++i) {
    double y = GetValueAt(i);
    double x = other->GetValueAt(i);
    if (IsMissing(&y) || other->IsMissing(&x)) continue;
    double deviation = std::fabs(slope * (x - xa) + ya - y);
    if (deviation > best) {
      best = deviation;
      bestIndex = i;
    }
  }
  if (bestIndex == b) return false;
  if (best < tolerance) return false;
  out = bestIndex;
  return true;
}

void CDataWrapper::SelectSignificantLevels(const CDataWrapper* other, std::vector<unsigned>& result,
                                           unsigned first, unsigned last, unsigned maxCount,
                                           double tolerance) const {
  if (!PrepareRange(first, last)) return;
  result.push_back(first);
  result.push_back(last);
  SplitRecursively(other, result, first, last, maxCount, tolerance);
  std::sort(result.begin(), result.end());
}

void CDataWrapper::SplitRecursively(const CDataWrapper* other, std::vector<unsigned>& result, unsigned a,
                                    unsigned b, unsigned maxCount, double tolerance) const {
  if (result.size() >= maxCount) return;
  unsigned s = GetMissingIndex();
  if (!FindSplitPoint(other, s, a, b, tolerance)) return;
  if (IsMissingIndex(s)) return;
  result.push_back(s);
  if (result.size() >= maxCount) return;
  SplitRecursively(other, result, a, s, maxCount, tolerance);
  SplitRecursively(other, result, s, b, maxCount, tolerance);
}

void CDataWrapper::SelectSignificantLevelsBestFirst(const CDataWrapper* other, std::vector<unsigned>& result,
                                                    unsigned first, unsigned last, unsigned maxCount,
                                                    double tolerance) const {
  if (!PrepareRange(first, last)) return;
  result.push_back(first);
  result.push_back(last);
  while (result.size() < maxCount && SplitBestFirst(other, result, maxCount, tolerance)) {
  }
}

bool CDataWrapper::SplitBestFirst(const CDataWrapper* other, std::vector<unsigned>& result, unsigned maxCount,
                                  double tolerance) const {
  if (result.empty()) return false;
  std::vector<std::pair<unsigned, unsigned>> segments;
  for (std::size_t k = 0; k + 1 < result.size(); ++k) segments.emplace_back(result[k], result[k + 1]);
  // Equal lengths keep their order along the profile.
  std::stable_sort(segments.begin(), segments.end(), [](const auto& l, const auto& r) {
    return l.second - l.first < r.second - r.first;
  });
  std::size_t count = result.size();
  std::vector<unsigned> kept;
  for (const auto& [begin, end] : segments) {
    if (count >= maxCount) break;
    unsigned s = GetMissingIndex();
    if (FindSplitPoint(other, s, begin, end, tolerance)) {
      kept.push_back(s);
      ++count;
    }
  }
  // Only new points count as progress, so the caller's loop always ends.
  bool added = false;
  for (unsigned s : kept) {
    if (std::find(result.begin(), result.end(), s) != result.end()) continue;
    result.push_back(s);
    added = true;
  }
  std::sort(result.begin(), result.end());
  return added;
}
