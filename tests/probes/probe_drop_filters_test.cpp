#include "probes/probe_drop_filters.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/invalid_value.h"

namespace {

constexpr double I = InvalidValue;

enum class Kind { Mean, Median };

std::unique_ptr<CAveragingBasic> Make(Kind kind, unsigned window) {
  std::unique_ptr<CAveragingBasic> filter;
  if (kind == Kind::Mean) {
    filter = std::make_unique<CAveragingBasic>();
  } else {
    filter = std::make_unique<CMedianCalculator>();
  }
  filter->SetWindowSize(window);
  return filter;
}

// What GetValue answers right after each AddValue, read through the common interface.
std::vector<double> Feed(CAveraging& filter, const std::vector<double>& values) {
  std::vector<double> out;
  for (double v : values) {
    filter.AddValue(v);
    out.push_back(filter.GetValue());
  }
  return out;
}

std::string KindName(Kind kind) { return kind == Kind::Mean ? "mean" : "median"; }

TEST(ProbeDropFiltersTest, WindowSizeIsRoundedUpToEven) {
  const std::vector<std::pair<unsigned, std::size_t>> cases = {{9, 10}, {10, 10}, {1, 2}, {0, 0}, {3, 4}};
  for (const auto& [asked, slots] : cases) {
    CAveragingBasic mean;
    CMedianCalculator median;
    CStatistics statistics;
    mean.SetWindowSize(asked);
    median.SetWindowSize(asked);
    statistics.SetWindowSize(asked);
    EXPECT_EQ(mean.GetWindowSize(), slots) << asked;
    EXPECT_EQ(median.GetWindowSize(), slots) << asked;
    EXPECT_EQ(statistics.GetWindowSize(), slots) << asked;
  }
}

TEST(ProbeDropFiltersTest, NewFiltersAndEmptyWindowsAnswerTheInvalidValue) {
  for (Kind kind : {Kind::Mean, Kind::Median}) {
    std::unique_ptr<CAveragingBasic> fresh = kind == Kind::Mean ? std::make_unique<CAveragingBasic>()
                                                                : std::make_unique<CMedianCalculator>();
    EXPECT_EQ(fresh->GetValue(), I) << KindName(kind);
    EXPECT_EQ(fresh->GetWindowSize(), 0u);
    fresh->AddValue(5.0);  // no slots: nothing happens
    EXPECT_EQ(fresh->GetValue(), I) << KindName(kind);

    auto zero = Make(kind, 0);
    EXPECT_EQ(Feed(*zero, {1.0, 2.0}), (std::vector<double>{I, I})) << KindName(kind);
  }
  CStatistics statistics;
  EXPECT_EQ(statistics.GetMedian(), I);
  EXPECT_EQ(statistics.GetMean(), I);
  statistics.SetWindowSize(0);
  statistics.AddValue(5.0);
  EXPECT_EQ(statistics.GetMedian(), I);
  EXPECT_EQ(statistics.GetMean(), I);
}

TEST(ProbeDropFiltersTest, MeanAndMedianOfTheWindow) {
  struct Case {
    Kind kind;
    unsigned window;
    std::vector<double> in;
    std::vector<double> out;
  };
  const std::vector<Case> cases = {
      {Kind::Mean, 4, {1, 2, 3}, {1, 1.5, 2}},
      {Kind::Median, 4, {5, 1, 3}, {5, 5, 3}},  // of two, the upper one; no mean of the middle pair
      {Kind::Median, 4, {1, 2, 3, 4}, {1, 2, 2, 3}},
      // The window holds the last four: slots 0 to 3 end with values 5 to 8.
      {Kind::Mean, 4, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1.5, 2, 2.5, 3.5, 4.5, 5.5, 6.5}},
      {Kind::Median, 4, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 2, 3, 4, 5, 6, 7}},
      // An odd window is one slot longer.
      {Kind::Mean, 3, {1, 2, 3, 4, 5}, {1, 1.5, 2, 2.5, 3.5}},
      {Kind::Median, 1, {4, 2, 9, 1}, {4, 4, 9, 9}},
      // The invalid value is stored and left out.
      {Kind::Mean, 4, {2, I, 4}, {2, 2, 3}},
      {Kind::Median, 4, {2, I, 4}, {2, 2, 4}},
      {Kind::Mean, 4, {I, I}, {I, I}},
      {Kind::Median, 4, {I, I}, {I, I}},
      // An invalid value pushes out a valid one like any other.
      {Kind::Mean, 2, {2, 4, I, I, 6}, {2, 3, 4, I, 6}},
      {Kind::Median, 2, {2, 4, I, I, 6}, {2, 4, 4, I, 6}},
  };
  for (const auto& c : cases) {
    auto filter = Make(c.kind, c.window);
    EXPECT_EQ(Feed(*filter, c.in), c.out) << KindName(c.kind) << " window " << c.window;
  }
}

TEST(ProbeDropFiltersTest, ResetAndNewWindowSizeForgetEarlierValues) {
  // A restarted pass must not average its first records with those of the pass before.
  for (Kind kind : {Kind::Mean, Kind::Median}) {
    SCOPED_TRACE(KindName(kind));
    const bool isMean = kind == Kind::Mean;
    auto filter = Make(kind, 4);
    Feed(*filter, {10, 20, 30, 40});
    filter->Reset();
    EXPECT_EQ(filter->GetValue(), I);
    EXPECT_EQ(Feed(*filter, {0, 2}), (std::vector<double>{0, isMean ? 1.0 : 2.0}));

    Feed(*filter, {10, 20, 30, 40});
    filter->SetWindowSize(4);
    EXPECT_EQ(filter->GetValue(), I);
    EXPECT_EQ(Feed(*filter, {0}), (std::vector<double>{0}));

    Feed(*filter, {10, 20, 30, 40});
    filter->SetWindowSize(6);  // grows
    EXPECT_EQ(Feed(*filter, {1}), (std::vector<double>{1}));
    Feed(*filter, {10, 20, 30, 40});
    filter->SetWindowSize(2);  // shrinks
    EXPECT_EQ(Feed(*filter, {1, 3, 5}), (std::vector<double>{1, isMean ? 2.0 : 3.0, isMean ? 4.0 : 5.0}));
  }

  CStatistics statistics;
  statistics.SetWindowSize(4);
  for (double v : {10, 20, 30, 40}) statistics.AddValue(v);
  statistics.SetWindowSize(4);
  EXPECT_EQ(statistics.GetMedian(), I);
  EXPECT_EQ(statistics.GetMean(), I);
  statistics.AddValue(0);
  EXPECT_EQ(statistics.GetMedian(), 0);
  EXPECT_EQ(statistics.GetMean(), 0);
}

TEST(ProbeDropFiltersTest, StatisticsAnswerMedianAndMeanOfTheValuesAddedSoFar) {
  struct Case {
    unsigned window;
    std::vector<double> in;
    std::vector<double> medians;
    std::vector<double> means;
  };
  const std::vector<Case> cases = {
      {4, {5, 1, 3}, {5, 5, 3}, {5, 3, 3}},
      {4, {2, I, 4}, {2, 2, 4}, {2, 2, 3}},
      {4, {I, I}, {I, I}, {I, I}},
      {2, {1, 3, 5, 7}, {1, 3, 5, 7}, {1, 2, 4, 6}},
      {2, {1, I, I}, {1, 1, I}, {1, 1, I}},
  };
  for (const auto& c : cases) {
    CStatistics statistics;
    statistics.SetWindowSize(c.window);
    std::vector<double> medians, means;
    for (double v : c.in) {
      statistics.AddValue(v);
      medians.push_back(statistics.GetMedian());
      means.push_back(statistics.GetMean());
    }
    EXPECT_EQ(medians, c.medians) << "window " << c.window;
    EXPECT_EQ(means, c.means) << "window " << c.window;
  }

  // Ten slots fed 12, 11, ..., 1: the first ten fill the window, then slots 0 and 1 take 2 and 1.
  CStatistics statistics;
  statistics.SetWindowSize(10);
  for (int v = 12; v >= 3; --v) statistics.AddValue(v);
  EXPECT_EQ(statistics.GetMedian(), 8);  // index 5 of 3 ... 12
  EXPECT_EQ(statistics.GetMean(), 7.5);
  statistics.AddValue(2);
  statistics.AddValue(1);
  EXPECT_EQ(statistics.GetMedian(), 6);  // index 5 of 1 ... 10
  EXPECT_EQ(statistics.GetMean(), 5.5);
}

// Long random streams against a plain reference: the last (even) window's worth of inputs, without the
// invalid ones; the upper median and the mean. Integer values keep the sums exact in any order.
TEST(ProbeDropFiltersTest, LongStreamsMatchAPlainReference) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> value(-50, 99);
  for (unsigned window : {1u, 2u, 5u, 10u, 31u}) {
    SCOPED_TRACE(testing::Message() << "window " << window);
    const std::size_t slots = window + window % 2;
    CAveragingBasic mean;
    CMedianCalculator median;
    CStatistics statistics;
    mean.SetWindowSize(window);
    median.SetWindowSize(window);
    statistics.SetWindowSize(window);
    std::deque<double> last;
    for (int n = 0; n < 300; ++n) {
      const int drawn = value(random);
      const double v = drawn < -20 ? I : drawn;  // about one in five missing
      mean.AddValue(v);
      median.AddValue(v);
      statistics.AddValue(v);
      last.push_back(v);
      if (last.size() > slots) last.pop_front();

      std::vector<double> valid;
      std::copy_if(last.begin(), last.end(), std::back_inserter(valid), [](double x) { return x != I; });
      double expectedMean = I, expectedMedian = I;
      if (!valid.empty()) {
        double sum = 0;
        for (double x : valid) sum += x;
        expectedMean = sum / static_cast<double>(valid.size());
        std::sort(valid.begin(), valid.end());
        expectedMedian = valid[valid.size() / 2];
      }
      ASSERT_EQ(mean.GetValue(), expectedMean) << "record " << n;
      ASSERT_EQ(median.GetValue(), expectedMedian) << "record " << n;
      ASSERT_EQ(statistics.GetMean(), expectedMean) << "record " << n;
      ASSERT_EQ(statistics.GetMedian(), expectedMedian) << "record " << n;
    }
  }
}

// The median kept sorted value by value must answer exactly what sorting the window in slot order
// answers, bit for bit: signed zeros (equal in a sort, different in a file), long runs of missing values
// (a filter of a value the drop lacks) and a new window size in the middle of the stream.
TEST(ProbeDropFiltersTest, SortedWindowAnswersTheSortBitForBit) {
  std::mt19937 random(37);
  std::uniform_real_distribution<double> value(-2.0, 30.0);
  std::uniform_int_distribution<int> kind(0, 19);
  for (unsigned window : {2u, 7u, 24u}) {
    SCOPED_TRACE(testing::Message() << "window " << window);
    CMedianCalculator median;
    CAveragingBasic mean;
    CStatistics statistics;
    median.SetWindowSize(window);
    mean.SetWindowSize(window);
    statistics.SetWindowSize(window);
    std::vector<double> slots(window + window % 2, I);
    std::size_t count = 0;
    for (int n = 0; n < 2000; ++n) {
      if (n == 1000) {
        window += 3;
        median.SetWindowSize(window);
        mean.SetWindowSize(window);
        statistics.SetWindowSize(window);
        slots.assign(window + window % 2, I);
        count = 0;
      }
      const int k = kind(random);
      const bool missingRun = (n / 100) % 3 == 1;
      const double v = missingRun || k == 0 ? I : k == 1 ? 0.0 : k == 2 ? -0.0 : value(random);
      median.AddValue(v);
      mean.AddValue(v);
      statistics.AddValue(v);
      slots[count++ % slots.size()] = v;
      std::vector<double> valid;
      double sum = I;
      for (double x : slots) {
        if (x == I) continue;
        valid.push_back(x);
        sum = valid.size() == 1 ? x : sum + x;
      }
      std::sort(valid.begin(), valid.end());
      const double expectedMedian = valid.empty() ? I : valid[valid.size() / 2];
      const double expectedMean = valid.empty() ? I : sum / static_cast<double>(valid.size());
      ASSERT_EQ(std::signbit(median.GetValue()), std::signbit(expectedMedian)) << "record " << n;
      ASSERT_EQ(median.GetValue(), expectedMedian) << "record " << n;
      ASSERT_EQ(mean.GetValue(), expectedMean) << "record " << n;
      ASSERT_EQ(std::signbit(statistics.GetMedian()), std::signbit(expectedMedian)) << "record " << n;
      ASSERT_EQ(statistics.GetMedian(), expectedMedian) << "record " << n;
      ASSERT_EQ(statistics.GetMean(), expectedMean) << "record " << n;
    }
  }
}

}  // namespace
