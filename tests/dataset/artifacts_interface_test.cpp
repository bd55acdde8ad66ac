/*
 * Exercises what CDataArtifacts does on its own: formatting and parsing values, choosing axis
 * steps and ticks, and supplying names, formatters, conversions and locators. A small concrete
 * channel fills in the overrides, with limits and unit text set by the test. The tick tests pass
 * two lists by reference and read them back, so what an earlier call left in them matters.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/artifacts_interface.h"
#include "dataset/artifacts_units.h"

namespace artifacts_interface_test {

namespace {

// A channel that keeps every behaviour of the interface, with a range chosen by the test.
class CTestArtifact : public CDataArtifacts {
 public:
  // The same pair serves as absolute and as default limits. Both ends belong to the range: with
  // the defaults, 1000.0 is written as a number and the next double above it as "//".
  CTestArtifact(double absMin = -1000, double absMax = 1000) : m_absMin(absMin), m_absMax(absMax) {}
  int GetDataId() const override { return 77; }
  bool IsXCPVelocityChannel() const override { return false; }
  void Initialize() const override {}
  double AbsoluteMaximum() const override { return m_absMax; }
  double AbsoluteMinimum() const override { return m_absMin; }
  double DefaultMaximum() const override { return m_absMax; }
  double DefaultMinimum() const override { return m_absMin; }
  double GetMissingValue() const override { return MISSING_VALUE; }
  // An exact comparison, so NaN is not missing by this test. The "//" that the format table
  // expects for NaN has to come from elsewhere than this override.
  bool IsMissing(const double& value) const override { return value == MISSING_VALUE; }
  int GetMissingIndex() const override { return -1; }
  bool IsMissingIndex(int index) const override { return index == -1; }
  std::string GetName() const override { return "Test"; }
  std::unique_ptr<CDataArtifacts> Clone() const override { return std::make_unique<CTestArtifact>(*this); }
  int GetChannelCategory() const override { return 9; }
  std::string GetUnitsText(const CUnitSelection*, int) const override { return m_units; }

  std::string m_units;

 private:
  double m_absMin;
  double m_absMax;
};

std::string Format(const CDataArtifacts& artifact, double value, int choice, double reference = 0.0) {
  return artifact.FormatValue(value, nullptr, reference, choice);
}

std::vector<double> Values(const CDataArtifacts::AxisPointList& points) {
  std::vector<double> values;
  for (const auto& p : points) values.push_back(p.Value);
  return values;
}

TEST(ArtifactInterface, FormatValueDecimalsByFormatChoice) {
  const CTestArtifact artifact;
  struct Case {
    double value;
    int choice;
    double reference;
    const char* text;
  };
  // Choices 4 and 17 give one decimal, 18 two and 19 three. Choice 15 fits the decimals to the
  // size of the reference: 12.3456 becomes "12.35" beside 0.5 but "12" beside 25. With a reference
  // of 0 the value's own size counts, so 0.0523 keeps three decimals. Exactly 0 is written as a
  // number, while 1e-12 reads as missing. The nextafter rows take the closest double outside each
  // limit.
  const Case cases[] = {
      {3.14159, 15, 0.0, "3.1"},
      {0.0523, 15, 0.0, "0.052"},
      {-0.5, 15, 0.0, "-0.50"},
      {12.3456, 15, 0.5, "12.35"},
      {12.3456, 15, 25.0, "12"},
      {12.3456, 17, 0.0, "12.3"},
      {12.3456, 18, 0.0, "12.35"},
      {12.3456, 19, 0.0, "12.346"},
      {12.3456, 4, 0.0, "12.3"},
      {0.0, 4, 0.0, "0.0"},
      {0.0, 15, 0.0, "0"},
      {0.0, 15, -9999999.0, "0"},
      {0.0, 15, 0.02, "0.000"},
      {-9999999.0, 4, 0.0, "//"},
      {1e-12, 4, 0.0, "//"},
      {-1e-12, 15, 0.0, "//"},
      {MISSING_VALUE, 4, 0.0, "//"},
      {std::numeric_limits<double>::quiet_NaN(), 4, 0.0, "//"},
      {1000.0, 4, 0.0, "1000.0"},
      {std::nextafter(1000.0, 2000.0), 4, 0.0, "//"},
      {-1000.0, 4, 0.0, "-1000.0"},
      {std::nextafter(-1000.0, -2000.0), 4, 0.0, "//"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(artifact, c.value, c.choice, c.reference), c.text) << c.value << " choice " << c.choice;
  }
}

TEST(ArtifactInterface, EqualLimitsWriteOnlyThatValue) {
  // Limits of 0 .. 0 hold the value 0 alone: every other value lies above or below them and is missing.
  struct Case {
    double absMin, absMax, value;
    int choice;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0.0, 4, "0.0"},
      {0, 0, 5.0, 4, "//"},
      {0, 0, -123.45, 18, "//"},
      {0, 0, MISSING_VALUE, 4, "//"},
      {0, 0, std::numeric_limits<double>::infinity(), 4, "//"},
      {7, 7, 7.0, 18, "7.00"},
      {7, 7, 6.5, 4, "//"},
      // Limits the wrong way round hold nothing: each value is above the one or below the other.
      {10, -10, 50.0, 4, "//"},
      {10, -10, 0.0, 4, "//"},
      {10, -10, -50.0, 4, "//"},
  };
  for (const auto& c : cases) {
    const CTestArtifact artifact(c.absMin, c.absMax);
    EXPECT_EQ(Format(artifact, c.value, c.choice), c.text) << c.absMin << ".." << c.absMax << " value " << c.value;
  }
}

TEST(ArtifactInterface, NiceStep) {
  const CTestArtifact artifact;
  struct Case {
    double low, high, step;
  };
  // The step scales by tens with the width: 0..0.3 gives 0.05 and 0..3 gives 0.5. Swapped ends
  // give the step of the ordered range, and equal ends give 0.
  const Case cases[] = {{0, 10, 0.4}, {0, 7.5, 0.4}, {0, 1.5, 0.1}, {0, 3, 0.5},   {0, 0.3, 0.05},
                        {0, 100, 4},  {5, 5, 0},     {10, 0, 0.4},  {0, 1, 0.04}, {-250, 250, 40}};
  for (const auto& c : cases) EXPECT_NEAR(artifact.NiceStep(c.low, c.high), c.step, 1e-12) << c.low << ".." << c.high;

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(artifact.NiceStep(0, inf), 0.0);
  EXPECT_EQ(artifact.NiceStep(nan, 1), 0.0);
  EXPECT_EQ(artifact.NiceStep(-inf, inf), 0.0);
}

TEST(ArtifactInterface, LinearTicks) {
  const CTestArtifact artifact;
  // The same two lists go into every call of this test. The exact sizes hold only because a call
  // that builds ticks discards what the lists held before.
  CDataArtifacts::AxisPointList main, fine;
  artifact.GetLinearTicks(0, 100, 0, main, fine);
  // Each list starts with the two ends, then the origin because 0 lies inside the range, then the
  // grid. A step of 4 gives 26 grid points, and 3 + 26 makes the 29 checked below.
  std::vector<double> expected{0, 100, 0};
  for (double t = 0; t <= 100; t += 4) expected.push_back(t);
  EXPECT_EQ(Values(fine), expected);
  EXPECT_EQ(Values(main), expected);
  EXPECT_EQ(fine.size(), 29u);
  EXPECT_EQ(fine[1].Offset, 100.0);
  EXPECT_EQ(fine[1].Spare, -9999999.0);

  // Offsets are taken from the origin and the origin added back to the values.
  artifact.GetLinearTicks(10, 30, 5, main, fine);
  ASSERT_GE(fine.size(), 4u);
  EXPECT_EQ(fine[0].Value, 10.0);
  EXPECT_EQ(fine[0].Offset, 5.0);
  EXPECT_EQ(fine.size(), 2u + 21u);  // origin 5 is outside; step 1 from 5 to 25
  // With the origin outside the range the grid starts at index 2: offset 5 plus origin 5 gives 10,
  // and the last offset 25 gives 30.
  EXPECT_EQ(fine[2].Value, 10.0);
  EXPECT_EQ(fine.back().Value, 30.0);

  // A reversed range gives its two ends only.
  artifact.GetLinearTicks(10, 0, 0, main, fine);
  EXPECT_EQ(Values(fine), (std::vector<double>{10, 0}));
  EXPECT_EQ(fine[0].Offset, 10.0);
  EXPECT_EQ(Values(main), Values(fine));

  // The grid is built by repeated addition: 0..10 ends at 9.6 and a bit, not at 10.
  artifact.GetLinearTicks(0, 10, 0, main, fine);
  // Two ends, the origin and 25 grid points, from 0 to 24 steps of 0.4. The next addition lands
  // just above 10 and is dropped.
  EXPECT_EQ(fine.size(), 3u + 25u);
  EXPECT_NEAR(fine.back().Value, 9.6, 1e-12);
}

TEST(ArtifactInterface, LinearTicksLeaveListsAloneWithoutRangeOrStep) {
  const CTestArtifact artifact;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CDataArtifacts::AxisPointList main{{1, 2, 3}}, fine{{4, 5, 6}};
  for (auto [lo, hi] : std::vector<std::pair<double, double>>{{5, 5}, {0, inf}, {-inf, 0}}) {
    artifact.GetLinearTicks(lo, hi, 0, main, fine);
    EXPECT_EQ(Values(main), std::vector<double>{1}) << lo << ".." << hi;
    EXPECT_EQ(Values(fine), std::vector<double>{4}) << lo << ".." << hi;
  }
  // A NaN end stops the walk at once: both lists hold the two end points alone.
  for (auto [lo, hi] : std::vector<std::pair<double, double>>{{nan, 1}, {0, nan}}) {
    artifact.GetLinearTicks(lo, hi, 0, main, fine);
    // NaN is unequal even to itself, so a plain comparison with a NaN end would fail when the
    // result is right.
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    ASSERT_EQ(fine.size(), 2u) << lo << ".." << hi;
    EXPECT_TRUE(same(fine[0].Value, lo) && same(fine[1].Value, hi)) << lo << ".." << hi;
    EXPECT_EQ(main.size(), 2u);
  }
}

TEST(ArtifactInterface, LinearTicksOfNarrowOrHugeRangesEnd) {
  const CTestArtifact artifact;
  CDataArtifacts::AxisPointList main, fine;
  // Far from zero with a tiny step: the walk from floor(minimum) is cut short.
  artifact.GetLinearTicks(0.5, 0.5000000001, 0, main, fine);
  EXPECT_GE(fine.size(), 2u);
  EXPECT_LE(fine.size(), 40u);
  for (std::size_t i = 2; i < fine.size(); ++i) {
    EXPECT_GE(fine[i].Value, 0.5);
    EXPECT_LE(fine[i].Value, 0.5000000001);
  }
  // A step lost below the precision of the values makes no progress and ends the grid.
  artifact.GetLinearTicks(1e16, 1e16 + 4, 0, main, fine);
  // Doubles near 1e16 lie 2 apart, so adding a step below 1 gives the same number back. A loop
  // that waited to pass the maximum would never end.
  EXPECT_LE(fine.size(), 10u);
  // Values too large for an integer quotient.
  artifact.GetLinearTicks(-1e300, 1e300, 0, main, fine);
  EXPECT_GE(fine.size(), 3u);
  EXPECT_LE(fine.size(), 40u);
}

TEST(ArtifactInterface, LogarithmicTicks) {
  const CTestArtifact artifact;
  CDataArtifacts::AxisPointList main, fine, linMain, linFine;
  artifact.GetLogarithmicTicks(2, 5, 0, main, fine);
  artifact.GetLinearTicks(2, 5, 0, linMain, linFine);
  EXPECT_EQ(Values(main), Values(linMain));
  EXPECT_EQ(Values(fine), Values(linFine));

  artifact.GetLogarithmicTicks(2, 8, 0, main, fine);
  EXPECT_EQ(Values(main), (std::vector<double>{2, 8, 2, 3, 4, 5, 6, 7, 8, 5}));
  std::vector<double> expectedFine{2, 8};
  for (double m = 2; m <= 8; m += 0.5) expectedFine.push_back(m);
  EXPECT_EQ(Values(fine), expectedFine);

  artifact.GetLogarithmicTicks(1, 1000, 0, main, fine);
  EXPECT_EQ(Values(main), (std::vector<double>{1, 1000, 1, 10, 100, 1000}));
  expectedFine = {1, 1000};
  // Each decade contributes 18 points, its power times 1, 1.5 and so on up to 9.5. Ten is left to
  // the next decade, or it would appear twice; the closing 1000 has no decade after it and is
  // added alone.
  for (double p : {1.0, 10.0, 100.0}) {
    for (double m = 1; m < 10; m += 0.5) expectedFine.push_back(p * m);
  }
  expectedFine.push_back(1000);
  EXPECT_EQ(Values(fine), expectedFine);
  EXPECT_EQ(fine[5].Offset, fine[5].Value);  // the origin is not added back
}

TEST(ArtifactInterface, LogarithmicTicksNeedPositiveFiniteEnds) {
  const CTestArtifact artifact;
  const double inf = std::numeric_limits<double>::infinity();
  CDataArtifacts::AxisPointList main{{1, 2, 3}}, fine{{4, 5, 6}};
  // Both ends must be positive after the origin is taken off: 10..100 with origin 10 starts at 0,
  // which has no logarithm. Unlike with the linear ticks, a NaN end here leaves the lists as they
  // were.
  for (auto [lo, hi, origin] : std::vector<std::tuple<double, double, double>>{
           {0, 100, 0}, {-5, 100, 0}, {10, 100, 10}, {1, inf, 0}, {1, std::nan(""), 0}}) {
    artifact.GetLogarithmicTicks(lo, hi, origin, main, fine);
    EXPECT_EQ(Values(main), std::vector<double>{1});
    EXPECT_EQ(Values(fine), std::vector<double>{4});
  }
}

TEST(ArtifactInterface, ParseValue) {
  const CTestArtifact artifact;
  EXPECT_EQ(artifact.ParseValue("12.5"), 12.5);
  EXPECT_EQ(artifact.ParseValue(" 7x"), 7.0);
  // Text without a leading number gives -9999999.0, which is not MISSING_VALUE, so a caller has to
  // test for this number.
  EXPECT_EQ(artifact.ParseValue(""), -9999999.0);
  EXPECT_EQ(artifact.ParseValue("abc"), -9999999.0);
}

TEST(ArtifactInterface, NamesLabelsAndDefaults) {
  CTestArtifact artifact;
  EXPECT_EQ(artifact.GetNameWithUnits(nullptr, 0), "Test []");
  artifact.m_units = "m/s";
  EXPECT_EQ(artifact.GetNameWithUnits(nullptr, 0), "Test [m/s]");
  // A null conversion leaves the brackets out altogether, while a conversion with an empty label
  // keeps them: "Test" against "Test []".
  EXPECT_EQ(artifact.GetNameWithUnitLabel(nullptr, nullptr), "Test");
  EXPECT_EQ(artifact.GetNameWithUnitLabel(std::make_shared<CKnots>(), nullptr), "Test [kt]");
  EXPECT_EQ(artifact.GetNameWithUnitLabel(std::make_shared<CNoConversion>(), nullptr), "Test []");
  EXPECT_EQ(artifact.GetUnitLabel(std::make_shared<CKnots>(), nullptr), "kt");
  EXPECT_EQ(artifact.GetUnitLabel(nullptr, nullptr), "");
  EXPECT_EQ(artifact.GetMissingText(), "//");
  EXPECT_EQ(artifact.Convert(12.5, nullptr), 12.5);

  CDataArtifacts::FormatterList formatters;
  artifact.SetUpFormatters(formatters);
  std::vector<int> ids;
  for (const auto& f : formatters) ids.push_back(f->GetId());
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(artifact.CreateFormatter()->GetId(), 4);

  CDataArtifacts::ConversionList conversions;
  artifact.SetUpConversions(conversions);
  EXPECT_TRUE(conversions.empty());
  // A channel that offers no conversions still creates a default one, with id 0 and an empty
  // label. The ASSERT guards the dereferences after it.
  const auto conversion = artifact.CreateConversion();
  ASSERT_TRUE(conversion);
  EXPECT_EQ(conversion->GetId(), 0);
  EXPECT_EQ(conversion->GetLabel(), "");

  // The cast gives null unless the locator has the named type, so each line checks the class
  // chosen: vertical for true, horizontal for false.
  EXPECT_TRUE(dynamic_cast<CLocatorAscendingVerticalLinear*>(artifact.CreateLocator(true).get()));
  EXPECT_TRUE(dynamic_cast<CLocatorAscendingHorizontalLinear*>(artifact.CreateLocator(false).get()));
}

}  // namespace

}  // namespace artifacts_interface_test
