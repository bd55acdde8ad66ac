#include "probes/seawater.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/invalid_value.h"

namespace {

struct Case {
  double temperature;
  double depth;
  double salinity;
  double expected;
  double tolerance;  // half a unit of the last digit of the reference value
};

// The depths at which each formula's own depth-to-pressure rule gives 1000 bar.
constexpr double kDensityDepthAt1000Bar = 1000.0 / 0.1008;
constexpr double kSoundDepthAt1000Bar = 1000.0 / (3.2808 * 0.03048);

TEST(SeawaterTest, DensityMatchesReferenceValues) {
  const std::vector<Case> cases = {
      {0, 0, 0, 999.842594, 5e-7},
      {0, 0, 35, 1028.1063, 5e-5},
      {25, 0, 35, 1023.3431, 5e-5},
      {10, 1000, 35, 1031.4660, 5e-5},  // 1000 m count as 100.8 bar
      {40, kDensityDepthAt1000Bar, 40, 1059.8204, 5e-5},
      // The published check value, to one unit of its last digit.
      {40, kDensityDepthAt1000Bar, 40, 1059.82037, 1e-5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ComputeDensityEOS80(c.temperature, c.depth, c.salinity), c.expected, c.tolerance)
        << "T " << c.temperature << " depth " << c.depth << " S " << c.salinity;
  }
}

TEST(SeawaterTest, SoundVelocityMatchesReferenceValues) {
  const std::vector<Case> cases = {
      {0, 0, 0, 1402.388, 5e-10},  // salinity 0 is accepted
      {0, 0, 35, 1449.1388, 5e-5},
      {25, 0, 35, 1534.3926, 5e-5},
      {10, 1000, 35, 1506.3380, 5e-5},  // 1000 m count as 99.998784 bar
      {40, kSoundDepthAt1000Bar, 40, 1731.995, 5e-4},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ComputeSoundVelocityChenMillero(c.temperature, c.depth, c.salinity), c.expected, c.tolerance)
        << "T " << c.temperature << " depth " << c.depth << " S " << c.salinity;
  }
}

TEST(SeawaterTest, TheTwoFormulasConvertDepthToPressureEachTheirOwnWay) {
  // Fed the other formula's 1000-bar depth, each is off its own check value by far more than its tolerance.
  EXPECT_GT(std::fabs(ComputeDensityEOS80(40, kSoundDepthAt1000Bar, 40) - 1059.82037), 0.01);
  EXPECT_GT(std::fabs(ComputeSoundVelocityChenMillero(40, kDensityDepthAt1000Bar, 40) - 1731.995), 0.01);
}

TEST(SeawaterTest, MissingInputOrNegativeSalinityGivesTheInvalidValue) {
  struct Args {
    double temperature, depth, salinity;
  };
  const std::vector<Args> cases = {
      {InvalidValue, 100, 35}, {10, InvalidValue, 35}, {10, 100, InvalidValue},
      {InvalidValue, InvalidValue, InvalidValue}, {10, 100, -0.1}, {10, 100, -35},
  };
  for (const auto& a : cases) {
    SCOPED_TRACE(testing::Message() << "T " << a.temperature << " depth " << a.depth << " S " << a.salinity);
    EXPECT_EQ(ComputeSoundVelocityChenMillero(a.temperature, a.depth, a.salinity), InvalidValue);
    // Density has no answer there either: a missing temperature or depth must not become a number.
    EXPECT_EQ(ComputeDensityEOS80(a.temperature, a.depth, a.salinity), InvalidValue);
  }
}

}  // namespace
