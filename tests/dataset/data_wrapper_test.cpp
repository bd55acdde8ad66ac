#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "dataset/data_wrapper_fake.h"

namespace {

const double M = InvalidValue;

struct InterpolationCase {
  const char* what;
  std::vector<double> values;
  unsigned windowStart;
  unsigned windowEnd;
  double x;
  double expected;  // M for the missing value
};

TEST(DataWrapperInterpolation, Table) {
  const std::vector<double> rising{0, 10, 20, 30, 40};
  const InterpolationCase cases[] = {
      {"first record of the window", rising, 0, 4, 0.0, 0.0},
      {"halfway between two records", rising, 0, 4, 15.0, 1.5},
      {"inside the last interval", rising, 0, 4, 35.0, 3.5},
      {"the last record's own value", rising, 0, 4, 40.0, 4.0},
      {"value of record last - 1", rising, 0, 4, 30.0, 3.0},
      {"below the window", rising, 0, 4, -1.0, M},
      {"above the window", rising, 0, 4, 41.0, M},
      {"run of equal values gives the last of the run", {0, 10, 10, 10, 20}, 0, 4, 10.0, 3.0},
      {"missing lower neighbour", {0, 10, M, 30, 40}, 0, 4, 25.0, M},
      {"missing value elsewhere is passed", {0, M, 20, 30, 40}, 0, 4, 25.0, 2.5},
      {"window end index 0", rising, 0, 0, 0.0, M},
      {"window start after end", rising, 3, 2, 25.0, M},
      {"missing window start index", rising, static_cast<unsigned>(-1), 4, 25.0, M},
      {"inner window, below it", rising, 1, 3, 5.0, M},
      {"inner window, inside", rising, 1, 3, 25.0, 2.5},
      {"inner window, its end", rising, 1, 3, 30.0, 3.0},
  };
  for (const auto& c : cases) {
    CVectorWrapper w(c.values);
    w.SetWindowIndices(c.windowStart, c.windowEnd);
    double got = w.InterpolateAt(c.x);
    if (c.expected == M) {
      EXPECT_EQ(got, M) << c.what;
    } else {
      EXPECT_DOUBLE_EQ(got, c.expected) << c.what;
    }
  }
}

TEST(DataWrapperInterpolation, NoRecordsAndUnevenTimes) {
  CVectorWrapper empty({});
  EXPECT_EQ(empty.InterpolateAt(0.0), M);

  CVectorWrapper w({0, 10, 30}, {100, 101, 103});
  EXPECT_DOUBLE_EQ(w.InterpolateAt(20.0), 102.0);
  EXPECT_DOUBLE_EQ(w.InterpolateBetween(0, 1, 5.0), 100.5);
  EXPECT_EQ(w.InterpolateBetween(0, 1, 11.0), M);  // x above the upper neighbour
  CVectorWrapper flat({5, 5, 5}, {1, 2, 3});
  EXPECT_DOUBLE_EQ(flat.InterpolateBetween(0, 1, 5.0), 1.0);
}

TEST(DataWrapperInterpolation, SearchCalledDirectlyBelowItsFirstRecord) {
  CVectorWrapper w({0, 10, 20, 30}, {100, 101, 102, 103});
  // From a first record past 0, the interval from the record before it counts.
  EXPECT_DOUBLE_EQ(w.InterpolateInRange(1, 3, 5.0), 100.5);
  EXPECT_DOUBLE_EQ(w.InterpolateInRange(2, 3, 15.0), 101.5);
  // Below record 0 there is no record before: missing, never a read before the first record.
  EXPECT_EQ(w.InterpolateInRange(0, 3, -5.0), M);
}

// A profile y over x = 0..n-1 built from straight pieces between vertices.
std::vector<double> Polyline(const std::vector<std::pair<int, double>>& vertices) {
  std::vector<double> y;
  for (std::size_t k = 0; k + 1 < vertices.size(); ++k) {
    auto [x0, y0] = vertices[k];
    auto [x1, y1] = vertices[k + 1];
    for (int x = x0; x < x1; ++x) y.push_back(y0 + (y1 - y0) * (x - x0) / (x1 - x0));
  }
  y.push_back(vertices.back().second);
  return y;
}

std::vector<double> Straight(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

struct LevelsCase {
  const char* what;
  std::vector<double> values;
  std::vector<double> axis;
  unsigned first;
  unsigned last;
  unsigned maxCount;
  double tolerance;
  std::vector<unsigned> expected;
};

std::vector<double> With(std::vector<double> v, std::initializer_list<std::pair<unsigned, double>> changes) {
  for (auto [i, value] : changes) v[i] = value;
  return v;
}

TEST(DataWrapperLevels, BestFirstTable) {
  const auto axis9 = Straight(9);
  const LevelsCase cases[] = {
      {"7 records", Straight(7), Straight(7), 0, 6, 200, 0.1, {}},
      {"8 records: range below 8", Straight(8), Straight(8), 0, 7, 200, 0.1, {}},
      {"9 records straight: ends only", Straight(9), axis9, 0, 8, 200, 0.1, {0, 8}},
      {"first and last swapped", Straight(9), axis9, 8, 0, 200, 0.1, {0, 8}},
      {"last clamped to the count", Straight(9), axis9, 0, 100, 200, 0.1, {0, 8}},
      {"missing ends move inwards", With(Straight(11), {{0, M}, {10, M}}), Straight(11), 0, 10, 200, 0.1, {1, 9}},
      {"missing ends leave too short a range", With(Straight(10), {{0, M}, {9, M}}), Straight(10), 0, 9, 200, 0.1, {}},
      {"deviation equal to the tolerance", With(Straight(9), {{4, 4.5}}), axis9, 0, 8, 200, 0.5, {0, 4, 8}},
      {"deviation below the tolerance", With(Straight(9), {{4, 4.5}}), axis9, 0, 8, 200, 0.5000001, {0, 8}},
      {"tie keeps the lower index", With(Straight(9), {{2, 2.5}, {6, 6.5}}), axis9, 0, 8, 3, 0.1, {0, 2, 8}},
      {"equal end values are not split", With(std::vector<double>(9, 0.0), {{4, 100}}), axis9, 0, 8, 200, 0.1,
       {0, 8}},
      {"falling axis is not split", With(Straight(9), {{4, 50}}), {8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, 8, 200, 0.1,
       {0, 8}},
      {"maxCount 2: ends only", With(Straight(9), {{4, 50}}), axis9, 0, 8, 2, 0.1, {0, 8}},
      {"missing interior values are passed over", With(Straight(9), {{3, M}, {5, 9.0}}), axis9, 0, 8, 200, 0.1,
       {0, 5, 8}},
  };
  for (const auto& c : cases) {
    CVectorWrapper values(c.values);
    CVectorWrapper axis(c.axis);
    std::vector<unsigned> result;
    values.SelectLevels(&axis, result, c.first, c.last, c.maxCount, c.tolerance);
    EXPECT_EQ(result, c.expected) << c.what;
  }
}

// The rounds written out plainly: every segment between neighbouring levels searched again in each round,
// shortest first (equal lengths in profile order), until a round adds nothing or the count is reached.
std::vector<unsigned> PlainBestFirst(const CVectorWrapper& values, const CVectorWrapper& axis, unsigned first,
                                     unsigned last, unsigned maxCount, double tolerance) {
  std::vector<unsigned> result;
  if (!values.PrepareRange(first, last)) return result;
  result = {first, last};
  while (result.size() < maxCount) {
    std::vector<std::pair<unsigned, unsigned>> segments;
    for (std::size_t k = 0; k + 1 < result.size(); ++k) segments.emplace_back(result[k], result[k + 1]);
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& l, const auto& r) { return l.second - l.first < r.second - r.first; });
    std::vector<unsigned> found;
    for (const auto& [a, b] : segments) {
      if (result.size() + found.size() >= maxCount) break;
      unsigned s = 0;
      if (values.FindSplitPoint(&axis, s, a, b, tolerance)) found.push_back(s);
    }
    if (found.empty()) break;
    result.insert(result.end(), found.begin(), found.end());
    std::sort(result.begin(), result.end());
  }
  return result;
}

// A channel with a rule of its own for missing values (the troughs, besides the invalid value): the selection
// has to ask the channel rather than compare with the invalid value.
class CTroughsMissingWrapper : public CVectorWrapper {
 public:
  using CVectorWrapper::CVectorWrapper;
  bool IsMissing(const double* value) const override { return *value < -9.0 || CVectorWrapper::IsMissing(value); }
};

// Noisy profiles with missing values (on either channel, by the invalid value or by the channel's own rule),
// level counts that stop a round halfway, and tolerances from every point to none: the selection gives the
// plain rounds' levels.
TEST(DataWrapperLevels, BestFirstMatchesThePlainRounds) {
  std::mt19937 random(631);
  std::normal_distribution<double> noise(0.0, 0.3);
  std::uniform_int_distribution<int> missing(0, 39);
  for (int profile = 0; profile < 12; ++profile) {
    const int n = 50 + 150 * profile;
    std::vector<double> y, x;
    for (int i = 0; i < n; ++i) {
      x.push_back(0.65 * i + (profile % 3 == 2 && i % 50 == 7 ? -3.0 : 0.0));  // now and then a falling axis
      if (profile % 3 == 1 && i % 37 == 5) x.back() = InvalidValue;
      y.push_back(missing(random) == 0 ? InvalidValue : 10 * std::sin(i / (5.0 + profile)) + noise(random));
    }
    const CVectorWrapper plainValues(y), axis(x);
    const CTroughsMissingWrapper troughsMissing(y);
    const CVectorWrapper& values = profile % 2 == 1 ? troughsMissing : plainValues;
    for (unsigned maxCount : {2u, 3u, 7u, 25u, 64u, 1000u}) {
      for (double tolerance : {0.0, 0.2, 1.0, 30.0}) {
        const unsigned first = static_cast<unsigned>(profile % 4), last = static_cast<unsigned>(n - 1 - profile % 5);
        std::vector<unsigned> selected;
        values.SelectLevels(&axis, selected, first, last, maxCount, tolerance);
        EXPECT_EQ(selected, PlainBestFirst(values, axis, first, last, maxCount, tolerance))
            << "profile " << profile << ", " << maxCount << " levels, tolerance " << tolerance;
      }
    }
  }
}

// Levels given beforehand: a pass that keeps only a level already chosen still counts, so the rounds go on
// over the sorted levels.
TEST(DataWrapperLevels, BestFirstGoesOnAfterAPassThatKeptOnlyAChosenLevel) {
  CVectorWrapper values(With(Straight(101), {{50, 60.0}}));
  CVectorWrapper axis(Straight(101));
  std::vector<unsigned> result{50};
  values.SelectSignificantLevelsBestFirst(&axis, result, 0, 100, 4, 0.1);
  EXPECT_EQ(result, (std::vector<unsigned>{0, 49, 50, 100}));
}

TEST(DataWrapperLevels, RecursiveFavoursTheLeftBestFirstTheShortSegments) {
  // Global chord: largest deviation at 30; then the left part bends at 15 (3 off its chord) and the short
  // right part at 35 (5 off its chord).
  const auto y = Polyline({{0, 0}, {15, 18}, {30, 30}, {35, 25}, {40, 10}});
  CVectorWrapper values(y);
  CVectorWrapper axis(Straight(41));

  std::vector<unsigned> recursive;
  values.SelectSignificantLevels(&axis, recursive, 0, 40, 4, 1.0);
  EXPECT_EQ(recursive, (std::vector<unsigned>{0, 15, 30, 40}));

  std::vector<unsigned> bestFirst;
  values.SelectSignificantLevelsBestFirst(&axis, bestFirst, 0, 40, 4, 1.0);
  EXPECT_EQ(bestFirst, (std::vector<unsigned>{0, 30, 35, 40}));

  // Without a limit both find every bend.
  std::vector<unsigned> all;
  values.SelectLevels(&axis, all, 0, 40, 200, 1.0);
  EXPECT_EQ(all, (std::vector<unsigned>{0, 15, 30, 35, 40}));
  std::vector<unsigned> allRecursive;
  values.SelectSignificantLevels(&axis, allRecursive, 0, 40, 200, 1.0);
  EXPECT_EQ(allRecursive, all);
}

}  // namespace
