/*
 * Checks how a locator turns values into pixels and pixels back into values on linear and
 * logarithmic axes, and which class CreateLocator makes for a type number. The tables of
 * LocatorCase rows run through ExpectCases, which makes a fresh locator per row and calls it with
 * the row's axis. The axis goes into each call, so one locator can serve several axes in turn.
 * Other tests compare a locator with its own prepared map or its own inverse and need no expected
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "units/locator.h"

namespace {

constexpr double kNo = CLocator::NoValue;
enum class Op { ToPixel, ToValue };

// One call and its answer: input is a value for ToPixel and a pixel for ToValue; expected is the
// other kind, or kNo, or an infinity.
struct LocatorCase {
  int type;
  CAxisGeometry axis;
  Op op;
  double input;
  double expected;
};

void ExpectCases(const std::vector<LocatorCase>& cases) {
  for (const LocatorCase& c : cases) {
    const std::unique_ptr<CLocator> locator = CreateLocator(c.type);
    // A fatal assertion leaves only this helper: the remaining rows are skipped, but the calling
    // test goes on after the call.
    ASSERT_TRUE(locator) << c.type;
    const double result =
        c.op == Op::ToPixel ? locator->ValueToPixel(c.input, c.axis) : locator->PixelToValue(c.input, c.axis);
    // Infinity minus infinity is NaN, which passes no tolerance check, so infinite answers are
    // compared for equality, sign included.
    if (std::isinf(c.expected)) {
      EXPECT_EQ(result, c.expected) << "type " << c.type << " input " << c.input;
      continue;
    }
    // The tolerance grows with the answer: 1e-9 for answers up to 1, 1e-6 for an answer of 1000.
    EXPECT_NEAR(result, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)))
        << "type " << c.type << (c.op == Op::ToPixel ? " ValueToPixel(" : " PixelToValue(") << c.input << ")";
  }
}

// Vertical axes cover y from origin - length (top) to origin (bottom); horizontal ones x from origin to
// origin + length.
const CAxisGeometry kVertical{0.0, 100.0, 200.0, 250.0};
// The fields are minimum, maximum, length and origin: x runs from 50 to 250, two pixels per unit
// of value.
const CAxisGeometry kHorizontal{0.0, 100.0, 200.0, 50.0};
// Three decades over 300 pixels make 100 pixels per decade, so powers of ten fall on round pixels.
const CAxisGeometry kVerticalLog{1.0, 1000.0, 300.0, 400.0};
const CAxisGeometry kHorizontalLog{1.0, 1000.0, 300.0, 50.0};

// Value 25 is a quarter of the range, 50 of 200 pixels. Type 2 goes up from the origin, 250 - 50 =
// 200; type 4 goes down from the top, 50 + 50 = 100. Pixels past either end have no value, whereas
// values past the range still get a pixel.
TEST(Locator, LinearAxes) {
  ExpectCases({
      {2, kVertical, Op::ToPixel, 25.0, 200.0},
      {2, kVertical, Op::ToValue, 200.0, 25.0},
      {2, kVertical, Op::ToValue, 250.0, 0.0},
      {2, kVertical, Op::ToValue, 50.0, 100.0},
      {2, kVertical, Op::ToValue, 251.0, kNo},
      {2, kVertical, Op::ToValue, 49.0, kNo},
      {2, kVertical, Op::ToPixel, 150.0, -50.0},  // not clipped
      {4, kVertical, Op::ToPixel, 25.0, 100.0},
      {4, kVertical, Op::ToValue, 100.0, 25.0},
      {4, kVertical, Op::ToValue, 50.0, 0.0},
      {1, kHorizontal, Op::ToPixel, 25.0, 100.0},
      {1, kHorizontal, Op::ToValue, 250.0, 100.0},
      {1, kHorizontal, Op::ToValue, 49.0, kNo},
      {3, kHorizontal, Op::ToPixel, 25.0, 200.0},
      {3, kHorizontal, Op::ToValue, 250.0, 0.0},
  });
}

// The position follows the logarithm: 10 is one of three decades, so type 6 gives 400 - 100 = 300
// and type 7 gives 100 + 100 = 200. Zero and negative values have no logarithm and give kNo, as
// does an axis whose minimum is not positive.
TEST(Locator, LogarithmicAxes) {
  ExpectCases({
      {6, kVerticalLog, Op::ToPixel, 10.0, 300.0},
      {6, kVerticalLog, Op::ToValue, 300.0, 10.0},
      {6, kVerticalLog, Op::ToValue, 100.0, 1000.0},
      {7, kVerticalLog, Op::ToPixel, 10.0, 200.0},
      {7, kVerticalLog, Op::ToValue, 100.0, 1.0},
      {8, kVerticalLog, Op::ToPixel, 10.0, 200.0},
      {6, kVerticalLog, Op::ToPixel, 0.0, kNo},
      {6, kVerticalLog, Op::ToPixel, -5.0, kNo},
      {7, kVerticalLog, Op::ToPixel, 0.0, kNo},
      {6, kVerticalLog, Op::ToValue, 99.0, kNo},
      {5, kHorizontalLog, Op::ToPixel, 100.0, 250.0},
      {5, kHorizontalLog, Op::ToValue, 250.0, 100.0},
      {6, {0.0, 1000.0, 300.0, 400.0}, Op::ToPixel, 10.0, kNo},
      {6, {0.0, 1000.0, 300.0, 400.0}, Op::ToValue, 300.0, kNo},
      {5, {-1.0, 1000.0, 300.0, 50.0}, Op::ToValue, 100.0, kNo},
  });
}

// The minimum lies at the minimum edge and the maximum at the other, so every value of the range maps
// onto the axis, linear and logarithmic alike.
TEST(Locator, MinimumAboveMaximumStaysOnTheAxis) {
  const CAxisGeometry reversed{100.0, 0.0, 200.0, 250.0};
  // For value 25 the fraction is (25 - 100) / (0 - 100) = 0.75, so type 2 gives 250 - 0.75 * 200 =
  // 100.
  ExpectCases({
      {2, reversed, Op::ToPixel, 100.0, 250.0},
      {2, reversed, Op::ToPixel, 0.0, 50.0},
      {2, reversed, Op::ToPixel, 25.0, 100.0},
      {2, reversed, Op::ToValue, 50.0, 0.0},
      {4, reversed, Op::ToPixel, 0.0, 250.0},
      {1, {100.0, 0.0, 200.0, 50.0}, Op::ToPixel, 0.0, 250.0},
      {3, {100.0, 0.0, 200.0, 50.0}, Op::ToPixel, 0.0, 50.0},
      {6, {1000.0, 1.0, 300.0, 400.0}, Op::ToPixel, 1000.0, 400.0},
      {6, {1000.0, 1.0, 300.0, 400.0}, Op::ToPixel, 1.0, 100.0},
  });
}

TEST(Locator, AxesWithoutAnAnswerGiveNoValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<CAxisGeometry> broken = {
      {5.0, 5.0, 200.0, 250.0},  // no range
      {1.0, 2.0, 0.0, 250.0},    // no length
      {nan, 2.0, 200.0, 250.0},
      {1.0, 2.0, 200.0, nan},
  };
  for (int type = 1; type <= 8; ++type) {
    const std::unique_ptr<CLocator> locator = CreateLocator(type);
    for (const CAxisGeometry& axis : broken) {
      EXPECT_EQ(locator->ValueToPixel(1.5, axis), kNo) << type;
      EXPECT_EQ(locator->PixelToValue(200.0, axis), kNo) << type;
    }
    // A NaN input must give kNo on a sound axis too; the minimum of 1 suits linear and logarithmic
    // types alike.
    EXPECT_EQ(locator->ValueToPixel(nan, kVerticalLog), kNo) << type;
    EXPECT_EQ(locator->PixelToValue(nan, kVerticalLog), kNo) << type;
  }
}

// The mapping is the formula's also where its numbers are unusual: an infinite value lies infinitely far
// off the axis, an infinite end or an infinite pixel gives what the formula gives, and a negative length
// mirrors the axis (the pixels between origin and origin - length count as on the axis).
TEST(Locator, InfiniteNumbersAndNegativeLengthsFollowTheFormula) {
  const double inf = std::numeric_limits<double>::infinity();
  const CAxisGeometry negativeVertical{0.0, 100.0, -200.0, 250.0};      // y from 250 to 450
  const CAxisGeometry negativeHorizontal{0.0, 100.0, -200.0, 250.0};    // x from 50 to 250
  // A finite value is a zero share of an infinite range and lands on the origin, 250; pixel 200, a
  // quarter of the way, gives a quarter of infinity.
  const CAxisGeometry infiniteMaximum{1.0, inf, 200.0, 250.0};
  ExpectCases({
      {2, kVertical, Op::ToPixel, inf, -inf},
      {2, kVertical, Op::ToPixel, -inf, inf},
      {4, kVertical, Op::ToPixel, inf, inf},
      {1, kHorizontal, Op::ToPixel, inf, inf},
      {3, kHorizontal, Op::ToPixel, -inf, inf},
      {6, kVerticalLog, Op::ToPixel, inf, -inf},
      {5, kHorizontalLog, Op::ToPixel, inf, inf},
      {2, negativeVertical, Op::ToPixel, 25.0, 300.0},
      {2, negativeVertical, Op::ToValue, 300.0, 25.0},
      {2, negativeVertical, Op::ToValue, 450.0, 100.0},
      {1, negativeHorizontal, Op::ToPixel, 25.0, 200.0},
      {1, negativeHorizontal, Op::ToValue, 50.0, 100.0},
      {2, negativeVertical, Op::ToValue, 249.0, kNo},
      {1, negativeHorizontal, Op::ToValue, 251.0, kNo},
      {2, infiniteMaximum, Op::ToPixel, 1.5, 250.0},
      {2, infiniteMaximum, Op::ToValue, 200.0, inf},
      {2, kVertical, Op::ToValue, inf, kNo},
  });
}

TEST(Locator, FactoryTypes) {
  // type_info cannot be copied, so the rows hold pointers. Types 7 and 8 share one class.
  const std::vector<std::pair<int, const std::type_info*>> rows = {
      {1, &typeid(CLocatorAscendingHorizontalLinear)},      {2, &typeid(CLocatorAscendingVerticalLinear)},
      {3, &typeid(CLocatorDescendingHorizontalLinear)},     {4, &typeid(CLocatorDescendingVerticalLinear)},
      {5, &typeid(CLocatorAscendingHorizontalLogarithmic)}, {6, &typeid(CLocatorAscendingVerticalLogarithmic)},
      {7, &typeid(CLocatorDescendingVerticalLogarithmic)},  {8, &typeid(CLocatorDescendingVerticalLogarithmic)},
  };
  for (const auto& [type, info] : rows) {
    const std::unique_ptr<CLocator> locator = CreateLocator(type);
    ASSERT_TRUE(locator) << type;
    // Through a reference to a polymorphic object typeid gives the class actually made.
    const CLocator& ref = *locator;
    EXPECT_EQ(typeid(ref), *info) << type;
  }
  // Numbers outside 1 to 8 give a null pointer, so a caller must check the result.
  for (int type : {0, 9, -1, 100}) EXPECT_FALSE(CreateLocator(type)) << type;
}

// The map made ready for many values answers as the locator itself, to the bit, for every class.
TEST(Locator, TheValueToPixelMapAnswersAsTheLocator) {
  const double inf = std::numeric_limits<double>::infinity();
  for (int type = 1; type <= 8; ++type) {
    const std::unique_ptr<CLocator> locator = CreateLocator(type);
    // Each type meets each axis, suitable or not, so the map must also agree where there is no
    // answer, as on the last axis, which has no range.
    for (const CAxisGeometry& axis : {kVertical, kHorizontal, kVerticalLog, kHorizontalLog, CAxisGeometry{5, 5, 1, 1}}) {
      const CValueToPixel map = locator->ValueToPixelMap(axis);
      for (double value : {-5.0, 0.0, 2.0, 42.0, 1000.0, inf}) {
        const double direct = locator->ValueToPixel(value, axis);
        EXPECT_EQ(map(value), direct) << "type " << type << " value " << value;
      }
    }
  }
}

TEST(Locator, PixelAndValueAreInverse) {
  for (int type = 1; type <= 8; ++type) {
    const bool vertical = type == 2 || type == 4 || type >= 6;
    const bool logarithmic = type >= 5;
    const CAxisGeometry axis = logarithmic ? (vertical ? kVerticalLog : kHorizontalLog) : (vertical ? kVertical : kHorizontal);
    const std::unique_ptr<CLocator> locator = CreateLocator(type);
    // These lie strictly inside both ranges. A value at an end could round to a pixel just off the
    // axis, and PixelToValue would then give kNo.
    for (double value : {2.0, 7.5, 42.0, 99.0}) {
      const double pixel = locator->ValueToPixel(value, axis);
      EXPECT_NEAR(locator->PixelToValue(pixel, axis), value, 1e-9 * value) << type;
    }
  }
}

}  // namespace
