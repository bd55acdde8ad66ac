// Significant-level selection of CDataWrapper.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dataset/data_wrapper.h"

namespace {
constexpr unsigned kMinimumRange = 8;

// The two channels of a level selection read once into arrays (the wrappers answer through virtual calls),
// indexed from `first`; the split search below does on them exactly what FindSplitPoint does on the wrappers.
// Whether a value is missing is asked of its wrapper only when the search needs to know, and at most once:
// most records never come near being a segment's farthest point, and the question costs two virtual calls.
struct LevelSelectionSamples {
  enum : unsigned char { Unasked, Present, Missing };
  const CDataWrapper* xWrapper = nullptr;
  const CDataWrapper* yWrapper = nullptr;
  unsigned first = 0;
  std::vector<double> x, y;
  std::vector<unsigned char> xState, yState, usable;

  bool YMissing(std::size_t k) {
    if (yState[k] == Unasked) yState[k] = yWrapper->IsMissing(&y[k]) ? Missing : Present;
    return yState[k] == Missing;
  }
  bool XMissing(std::size_t k) {
    if (xState[k] == Unasked) xState[k] = xWrapper->IsMissing(&x[k]) ? Missing : Present;
    return xState[k] == Missing;
  }
  // Whether record k takes part in the search (both its values present), kept so that a record asked once
  // costs the search one byte after that.
  [[gnu::noinline]] unsigned char AskUsable(std::size_t k) {
    usable[k] = !YMissing(k) && !XMissing(k) ? Present : Missing;
    return usable[k];
  }
  // The first record from k on, before end, farther than best from the chord through (xa, ya); end if none.
  // A call of its own, so that no call inside the loop takes its values out of registers.
  [[gnu::noinline]] static std::size_t NextFarther(const double* xs, const double* ys, std::size_t k,
                                                   std::size_t end, double slope, double xa, double ya,
                                                   double best, double& deviation) {
    for (; k < end; ++k) {
      const double d = std::fabs(slope * (xs[k] - xa) + ya - ys[k]);
      if (d > best) {
        deviation = d;
        break;
      }
    }
    return k;
  }

  // FindSplitPoint over the arrays, for a and b inside the range read.
  bool FindSplit(unsigned& out, unsigned a, unsigned b, double tolerance) {
    if (b - a < kMinimumRange) return false;
    while (a < b && YMissing(a - first)) ++a;
    if (a == b) return false;
    while (b > a && YMissing(b - first)) --b;
    if (b == a || b - a < kMinimumRange) return false;
    const double xa = x[a - first], xb = x[b - first];
    if (XMissing(a - first) || XMissing(b - first)) return false;
    const double dx = xb - xa;
    if (!(dx > 0.0)) return false;
    const double ya = y[a - first], yb = y[b - first];
    const double dy = yb - ya;
    if (dy == 0.0) return false;
    const double slope = dy / dx;
    double best = 0.0;
    const std::size_t end = b - first;
    std::size_t farthest = end;
    const double* xs = x.data();
    const double* ys = y.data();
    // Skipping a missing record only matters where it would have become the farthest, so the arrays alone are
    // scanned up to each record farther than the best so far.
    for (std::size_t k = a - first + 1;; ++k) {
      double deviation = 0.0;
      k = NextFarther(xs, ys, k, end, slope, xa, ya, best, deviation);
      if (k >= end) break;
      if ((usable[k] == Unasked ? AskUsable(k) : usable[k]) == Present) {
        best = deviation;
        farthest = k;
      }
    }
    const unsigned bestIndex = static_cast<unsigned>(farthest + first);
    if (bestIndex == b || best < tolerance) return false;
    out = bestIndex;
    return true;
  }
};
}  // namespace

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
  if (!result.empty()) {
    // Levels given beforehand take part in the rounds as they stand.
    result.push_back(first);
    result.push_back(last);
    while (result.size() < maxCount && SplitBestFirst(other, result, maxCount, tolerance)) {
    }
    return;
  }
  result.push_back(first);
  result.push_back(last);
  if (result.size() >= maxCount) return;
  // The arrays stay with the thread for its next selection: fresh pages for each message would cost more
  // than the search.
  thread_local LevelSelectionSamples samples;
  samples.xWrapper = other;
  samples.yWrapper = this;
  samples.first = first;
  const std::size_t n = std::size_t{last} - first + 1;
  samples.x.resize(n);
  samples.y.resize(n);
  samples.xState.assign(n, LevelSelectionSamples::Unasked);
  samples.yState.assign(n, LevelSelectionSamples::Unasked);
  samples.usable.assign(n, LevelSelectionSamples::Unasked);
  for (std::size_t k = 0; k < n; ++k) {
    samples.x[k] = other->GetValueAt(first + static_cast<unsigned>(k));
    samples.y[k] = GetValueAt(first + static_cast<unsigned>(k));
  }
  // The rounds of SplitBestFirst, each segment searched once: whether a segment splits, and where, depends
  // on its ends alone, so a segment that did not split is never searched again and one not reached in a
  // round keeps its answer for the next.
  struct Segment {
    unsigned begin, end;
    enum State : unsigned char { Unknown, Splits, Final } state;
    unsigned split;
  };
  std::vector<Segment> segments{{first, last, Segment::Unknown, 0}};
  std::vector<std::size_t> order;
  std::vector<Segment> next;
  std::vector<unsigned char> splitNow;
  while (result.size() < maxCount) {
    order.clear();
    for (std::size_t k = 0; k < segments.size(); ++k)
      if (segments[k].state != Segment::Final) order.push_back(k);
    // Shorter segments first; equal lengths keep their order along the profile.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) {
      return segments[l].end - segments[l].begin < segments[r].end - segments[r].begin;
    });
    std::size_t count = result.size();
    splitNow.assign(segments.size(), 0);
    bool added = false;
    for (std::size_t k : order) {
      if (count >= maxCount) break;
      Segment& segment = segments[k];
      if (segment.state == Segment::Unknown)
        segment.state = samples.FindSplit(segment.split, segment.begin, segment.end, tolerance) ? Segment::Splits
                                                                                                : Segment::Final;
      if (segment.state != Segment::Splits) continue;
      splitNow[k] = 1;
      result.push_back(segment.split);
      ++count;
      added = true;
    }
    if (!added) break;
    next.clear();
    for (std::size_t k = 0; k < segments.size(); ++k) {
      if (!splitNow[k]) {
        next.push_back(segments[k]);
        continue;
      }
      next.push_back({segments[k].begin, segments[k].split, Segment::Unknown, 0});
      next.push_back({segments[k].split, segments[k].end, Segment::Unknown, 0});
    }
    segments.swap(next);
  }
  std::sort(result.begin(), result.end());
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
  if (kept.empty()) return false;
  // A kept point already chosen is not chosen twice. Once sorted, every split lies strictly between two
  // neighbours, so each later pass adds a point or answers false.
  for (unsigned s : kept)
    if (std::find(result.begin(), result.end(), s) == result.end()) result.push_back(s);
  std::sort(result.begin(), result.end());
  return true;
}
