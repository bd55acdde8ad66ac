/*
 * Tests the profile sequence CFXY315005, a 16-bit replication factor followed by points of 55
 * bits, each with a depth and a temperature that have their own qualifier and flag. Values go from
 * a StubDrop through PullValue into the points, through Encode into a bit image, back through
 * Decode, and through PushValue into a second StubDrop; raw values, codes and exact bits are
 * checked along the way. Further tests cover the limit of 20000 points, data that ends early,
 * copies that must not share points with their source, and the order of ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

#include "bufr/profile_sequence.h"
#include "bufr_test_support.h"

namespace {

using bufr_test::StubDrop;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Returns the scaled integer a field holds, for instance 1250 for 12.5 m. A field that was never
// given a value answers with all 64 bits set, unlike a missing one, which has ones in its own
// width only.
std::uint64_t Raw(const CFloatValueDescriptor& d) {
  std::uint64_t raw = 0;
  d.GetRawValue(raw);
  return raw;
}

TEST(ProfileSequence, PullFlagsEveryPointAndGivesItBack) {
  struct Case {
    const char* name;
    double depth, temperature;
    std::uint64_t depthRaw, depthFlag, temperatureRaw, temperatureFlag;
  };
  const std::uint64_t missingDepth = 1048575, missingTemperature = 32767, unset = ~std::uint64_t{0};
  // Depth is held in hundredths, so 0.29 gives 29 although 0.29 * 100 falls just below 29 in
  // floating point. Temperature is converted to kelvin first: (18.21 + 273.15) * 100 = 29136. NaN
  // stores the missing pattern with flag 4, while a value out of range (-1 m, or -240 K in the
  // last case) stores nothing and gets flag 15.
  const Case cases[] = {
      {"both values", 12.5, 15.0, 1250, 1, 28815, 1},
      {"rounded, not floored", 0.29, 18.21, 29, 1, 29136, 1},
      {"no depth", NoValue, 15.0, missingDepth, 4, 28815, 1},
      {"no temperature", 12.5, NoValue, 1250, 1, missingTemperature, 4},
      {"depth out of range leaves the new point's depth unset, flagged missing", -1.0, 15.0, unset, 15, 28815, 1},
      {"temperature out of range", 12.5, 60.0 - 273.15 - 300.0, 1250, 1, unset, 15},
  };
  for (const Case& c : cases) {
    StubDrop drop;
    drop.depths = {c.depth};
    drop.temperatures = {c.temperature};
    CFXY315005 profile;
    profile.PullValue(drop);
    ASSERT_EQ(profile.GetDataPoints().size(), 1u) << c.name;
    const CFXY315005DataPoint& point = *profile.GetDataPoints()[0];
    EXPECT_EQ(Raw(point.GetDepth()), c.depthRaw) << c.name;
    EXPECT_EQ(point.GetDepthQualityFlag().GetCode(), c.depthFlag) << c.name;
    EXPECT_EQ(Raw(point.GetTemperature()), c.temperatureRaw) << c.name;
    EXPECT_EQ(point.GetTemperatureQualityFlag().GetCode(), c.temperatureFlag) << c.name;
    EXPECT_EQ(point.GetDepthQualifier().GetCode(), 13u);
    EXPECT_EQ(point.GetTemperatureQualifier().GetCode(), 11u);

    StubDrop file;
    profile.PushValue(file);
    EXPECT_EQ(file.pointCount, 1u);
    // Missing and unset values alike are not pushed, though the point itself still counts.
    EXPECT_EQ(file.depthAt.count(0), c.depthRaw != missingDepth && c.depthRaw != unset ? 1u : 0u) << c.name;
    EXPECT_EQ(file.temperatureAt.count(0), c.temperatureRaw != missingTemperature && c.temperatureRaw != unset ? 1u : 0u)
        << c.name;
    if (file.temperatureAt.count(0)) {
      EXPECT_NEAR(file.temperatureAt[0], c.temperature, 1e-9) << c.name;
    }
  }
}

// A value refused for its range leaves the member as it was; only its flag tells that the drop's value is not
// the one held.
TEST(ProfileSequence, AValueRefusedForItsRangeLeavesTheMemberAsItWas) {
  CFXY315005DataPoint point(0);
  StubDrop first;
  first.depths = {12.5};
  first.temperatures = {15.0};
  point.PullValue(first);
  ASSERT_EQ(Raw(point.GetDepth()), 1250u);
  ASSERT_EQ(Raw(point.GetTemperature()), 28815u);
  StubDrop second;
  second.depths = {-1.0};
  second.temperatures = {60.0 - 273.15 - 300.0};
  point.PullValue(second);
  EXPECT_EQ(Raw(point.GetDepth()), 1250u);
  EXPECT_EQ(point.GetDepthQualityFlag().GetCode(), 15u);
  EXPECT_EQ(Raw(point.GetTemperature()), 28815u);
  EXPECT_EQ(point.GetTemperatureQualityFlag().GetCode(), 15u);
  // PushValue goes by the values held and not by the flags: with both flags at 15, the first
  // drop's 12.5 and 15.0 are still handed over.
  StubDrop file;
  point.PushValue(file);
  ASSERT_EQ(file.depthAt.count(0), 1u);
  EXPECT_DOUBLE_EQ(file.depthAt[0], 12.5);
  ASSERT_EQ(file.temperatureAt.count(0), 1u);
  EXPECT_NEAR(file.temperatureAt[0], 15.0, 1e-9);
}

TEST(ProfileSequence, EncodesAndDecodesPointByPoint) {
  StubDrop drop;
  drop.depths = {0.65, 10.2, 25.0};
  drop.temperatures = {18.5, NoValue, 15.06};
  CFXY315005 profile;
  profile.PullValue(drop);
  // A point has 20 + 6 + 4 bits for the depth and 15 + 6 + 4 for the temperature, 55 in all. Two
  // children, the second of them the factor, come before the points, so three points give 5.
  EXPECT_EQ(profile.GetWidth(), 16 + 3 * 55);
  EXPECT_EQ(profile.GetChildCount(), 5);
  CDescriptorBitImage image;
  profile.Encode(image);
  ASSERT_EQ(image.GetBitCount(), 16u + 3u * 55u);
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits.substr(0, 16), "0000000000000011");
  EXPECT_EQ(bits.substr(16, 20), "00000000000001000001") << "0.65 m is raw 65";
  EXPECT_EQ(bits.substr(36, 10), "0011010001") << "qualifier 13, flag 1";

  CFXY315005 decoded;
  decoded.Decode(image);
  ASSERT_EQ(decoded.GetDataPoints().size(), 3u);
  StubDrop file;
  decoded.PushValue(file);
  EXPECT_EQ(file.pointCount, 3u);
  EXPECT_NEAR(file.depthAt[1], 10.2, 1e-9);
  EXPECT_NEAR(file.temperatureAt[0], 18.5, 1e-9);
  EXPECT_NEAR(file.temperatureAt[2], 15.06, 1e-9);
  EXPECT_EQ(file.temperatureAt.count(1), 0u);
  EXPECT_EQ(decoded.GetDataPoints()[1]->GetTemperatureQualityFlag().GetCode(), 4u);

  std::ostringstream listing;
  CDescriptorBitImage scratch;
  std::uint32_t level = 0;
  // The point's own line has 64 characters for the name, 35 for the width and the word (sequence),
  // and 50 for the value, which shows the depth and then the temperature in kelvin and Celsius
  // with its raw number. The six fields follow on indented lines.
  decoded.GetDataPoints()[0]->WriteInfo(listing, scratch, level);
  std::istringstream lines(listing.str());
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first.substr(0, 64), "FXY 03 15 005 Data Point" + std::string(40, ' '));
  EXPECT_EQ(first.substr(64, 35), std::string(12, ' ') + "55      (sequence)     ");
  const std::string value = "0.65 (0.65), 291.65/18.50 (29165)";
  EXPECT_EQ(first.substr(99, 50), value + std::string(50 - value.size(), ' '));
  int members = 0;
  for (std::string line; std::getline(lines, line); ++members) EXPECT_EQ(line.substr(0, 2), "  ");
  EXPECT_EQ(members, 6);
}

TEST(ProfileSequence, RefusesFactorsBeyondTheLimit) {
  StubDrop drop;
  drop.depths = {5.0};
  drop.temperatures = {10.0};
  CFXY315005 profile;
  profile.PullValue(drop);
  CDescriptorBitImage image;
  // The image holds the bits of 20001 points, so the refusal rests on the limit and not on a lack
  // of data. Decode stops after the factor, at position 16, and the pulled point and its factor of
  // 1 stay.
  image.AppendBits(20001, 16);
  image.AppendZeroBits(20001 * 55);
  profile.Decode(image);
  EXPECT_EQ(profile.GetDataPoints().size(), 1u);
  EXPECT_EQ(profile.GetChildAt(1)->GetValueText(), "1");
  EXPECT_EQ(image.GetReadPosition(), 16u);
}

// Points cut by the end of the data keep every field that fits; a field that does not fit is skipped and the
// next, narrower one is still tried.
TEST(ProfileSequence, DecodesPointsCutByTheEndOfTheData) {
  // Fields of a point: depth 20, qualifier 6, flag 4, temperature 15, qualifier 6, flag 4 bits.
  struct Fields {
    std::uint64_t depth, depthQualifier, depthFlag, temperature, temperatureQualifier, temperatureFlag;
  };
  const std::uint64_t missingDepth = 1048575, missingTemperature = 32767, missingCode6 = 63, missingCode4 = 15;
  const Fields whole{1250, 13, 1, 28815, 11, 1};
  const Fields none{missingDepth, missingCode6, missingCode4, missingTemperature, missingCode6, missingCode4};
  struct Case {
    const char* name;
    std::uint64_t factor;
    std::uint32_t pointBits;
    std::vector<Fields> expected;
    std::uint32_t readTo;
  };
  // In the first case 45 bits remain after one point, just enough for the fields up to the
  // temperature (20 + 6 + 4 + 15). In the second the last flag has 3 of its 4 bits; they are not
  // read, which leaves the position at 16 + 55 + 51. The number of points follows the factor even
  // with no data behind it.
  const Case cases[] = {
      {"factor 3, 100 bits", 3, 100, {whole, {1250, 13, 1, 28815, missingCode6, missingCode4}, none}, 16 + 100},
      {"last flag one bit short", 2, 109, {whole, {1250, 13, 1, 28815, 11, missingCode4}}, 16 + 106},
      // Four bits after the depth: the qualifier does not fit, so its first four bits (0011) are read as the flag.
      {"only a flag fits after the depth", 2, 55 + 24, {whole, {1250, missingCode6, 3, missingTemperature,
                                                               missingCode6, missingCode4}}, 16 + 55 + 24},
      {"no point bits at all", 2, 0, {none, none}, 16},
      {"exact", 2, 110, {whole, whole}, 16 + 110},
  };
  for (const Case& c : cases) {
    CDescriptorBitImage image;
    image.AppendBits(c.factor, 16);
    std::uint32_t left = c.pointBits;
    // Every point is written whole until the bits run out; the cut one is written field by field.
    for (std::uint64_t p = 0; p < c.factor && left > 0; ++p) {
      const std::pair<std::uint64_t, std::uint32_t> fields[] = {{whole.depth, 20}, {whole.depthQualifier, 6},
                                                                {whole.depthFlag, 4}, {whole.temperature, 15},
                                                                {whole.temperatureQualifier, 6},
                                                                {whole.temperatureFlag, 4}};
      for (const auto& [value, width] : fields) {
        if (left == 0) break;
        const std::uint32_t n = std::min(width, left);
        // A cut field gives its upper bits: 4 of the 6 bits of qualifier 13 (001101) are 13 >> 2 =
        // 3 (0011).
        image.AppendBits(value >> (width - n), n);
        left -= n;
      }
    }
    CFXY315005 profile;
    profile.Decode(image);
    ASSERT_EQ(profile.GetDataPoints().size(), c.expected.size()) << c.name;
    EXPECT_EQ(profile.GetChildAt(1)->GetValueText(), std::to_string(c.factor)) << c.name;
    EXPECT_EQ(image.GetReadPosition(), c.readTo) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const CFXY315005DataPoint& point = *profile.GetDataPoints()[i];
      const Fields& e = c.expected[i];
      EXPECT_EQ(point.GetIndex(), i) << c.name;
      EXPECT_EQ(Raw(point.GetDepth()), e.depth) << c.name << " point " << i;
      EXPECT_EQ(point.GetDepthQualifier().GetCode(), e.depthQualifier) << c.name << " point " << i;
      EXPECT_EQ(point.GetDepthQualityFlag().GetCode(), e.depthFlag) << c.name << " point " << i;
      EXPECT_EQ(Raw(point.GetTemperature()), e.temperature) << c.name << " point " << i;
      EXPECT_EQ(point.GetTemperatureQualifier().GetCode(), e.temperatureQualifier) << c.name << " point " << i;
      EXPECT_EQ(point.GetTemperatureQualityFlag().GetCode(), e.temperatureFlag) << c.name << " point " << i;
    }
  }
}

TEST(ProfileSequence, LimitsPullsAndClonesIndependently) {
  struct Many : CDescriptorDataSource {
    bool GetPointCount(std::uint32_t& n) override { return (n = 25000, true); }
  } many;
  CFXY315005 big;
  // PullValue cuts 25000 points down to the limit of 20000, whereas Decode refuses a factor above
  // it outright.
  big.PullValue(many);
  EXPECT_EQ(big.GetDataPoints().size(), 20000u);
  EXPECT_EQ(big.GetDataPoints().back()->GetIndex(), 19999u);

  StubDrop drop;
  drop.depths = {1.0, 2.0};
  drop.temperatures = {3.0, 4.0};
  CFXY315005 profile;
  profile.PullValue(drop);
  auto clone = std::static_pointer_cast<CFXY315005>(profile.Clone());
  EXPECT_EQ(clone->GetId(), profile.GetId());
  ASSERT_EQ(clone->GetDataPoints().size(), 2u);
  EXPECT_NE(clone->GetDataPoints()[0], profile.GetDataPoints()[0]);
  EXPECT_EQ(clone->GetDataPoints()[0]->GetId(), profile.GetDataPoints()[0]->GetId());
  // Child 3 is the second point. The accessor and the child list of the copy must lead to the same
  // object, or an edit through one would not be seen through the other.
  EXPECT_EQ(&clone->GetDataPoints()[1]->GetDepth(), clone->GetChildAt(3)->GetChildAt(0).get());
  drop.depths = {9.0};
  profile.PullValue(drop);
  EXPECT_EQ(Raw(clone->GetDataPoints()[1]->GetDepth()), 200u);

  CFXY315005DataPoint point(0);
  EXPECT_EQ(point.GetValueText(), "Missing, Missing");
  point.Reset();
  EXPECT_EQ(point.GetValueText(), "Missing");
  // The profile keeps the single point of its last pull, so the factor and 55 point bits are still
  // written, now as ones throughout.
  profile.Reset();
  EXPECT_EQ(profile.GetValueText(), "(sequence)");
  CDescriptorBitImage image;
  profile.Encode(image);
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits, std::string(16 + 55, '1'));
}

// The profile gives the bits its points give, one by one, for drops with missing values, values out of range
// and rounding at every half; edits made through the points are encoded and copied, and a decoded profile
// encodes to the same bits again.
TEST(ProfileSequence, EncodesAsItsPointsDoOneByOne) {
  // The fixed seed makes a failing round repeatable. The ranges go past what the fields can hold:
  // 20 bits of hundredths end below 10486 m, and temperatures under -273.15 would be negative in
  // kelvin.
  std::mt19937_64 random(315005);
  std::uniform_real_distribution<double> depth(-5.0, 10490.0), temperature(-280.0, 60.0);
  auto bitsOf = [](const CDescriptor& d) {
    CDescriptorBitImage image;
    d.Encode(image);
    std::string bits;
    image.GetBitText(bits);
    return bits;
  };
  for (int round = 0; round < 20; ++round) {
    StubDrop drop;
    const std::size_t count = random() % 400;
    for (std::size_t i = 0; i < count; ++i) {
      const auto pick = random() % 8;
      // About one depth in eight is missing, and as many lie on a multiple of 0.005, half a raw
      // step, where rounding decides: 1001 / 200 = 5.005 m is 500.5 raw units. Temperatures use
      // picks 2 and 3 for the same, so no point has NaN for both values.
      drop.depths.push_back(pick == 0 ? NoValue : pick == 1 ? std::round(depth(random) * 2) / 200 : depth(random));
      drop.temperatures.push_back(pick == 2 ? NoValue : pick == 3 ? std::round(temperature(random) * 200) / 200
                                                                  : temperature(random));
    }
    CFXY315005 profile;
    profile.PullValue(drop);
    const std::string rows = bitsOf(profile);

    // The reference is built from the factor and separate points, each of which pulls its own row
    // by its index; the profile as a whole has to give the same bits.
    CDescriptorBitImage expected;
    expected.AppendBits(count, 16);
    for (std::uint32_t i = 0; i < count; ++i) {
      CFXY315005DataPoint point(i);
      point.PullValue(drop);
      point.Encode(expected);
    }
    std::string expectedBits;
    expected.GetBitText(expectedBits);
    ASSERT_EQ(rows, expectedBits) << "round " << round;
    EXPECT_EQ(profile.GetWidth(), static_cast<std::int32_t>(rows.size()));
    EXPECT_EQ(profile.GetChildCount(), static_cast<std::int32_t>(2 + count));

    CFXY315005 decoded;
    CDescriptorBitImage image;
    profile.Encode(image);
    decoded.Decode(image);
    EXPECT_EQ(bitsOf(decoded), rows) << "round " << round;

    // A copy's points hold the same values; edits through them are what is encoded next.
    auto copy = std::static_pointer_cast<CFXY315005>(profile.Clone());
    ASSERT_EQ(copy->GetDataPoints().size(), count);
    EXPECT_EQ(bitsOf(*copy), rows) << "round " << round;
    // An empty profile has no point to edit, and the remainder by zero below would be undefined.
    if (count == 0) continue;
    const std::size_t edited = random() % count;
    copy->GetDataPoints()[edited]->GetDepth().SetMissing();
    copy->GetDataPoints()[edited]->GetTemperatureQualityFlag().SetCode(CFXY315005DataPoint::FlagBad);
    std::string editedBits = rows;
    // Point n starts at bit 16 + 55 * n. Its depth takes the first 20 bits and its temperature
    // flag the last 4, from 51 = 20 + 6 + 4 + 15 + 6 on; FlagBad is code 4, written 0100.
    const std::size_t at = 16 + edited * CFXY315005::PointBits;
    editedBits.replace(at, 20, std::string(20, '1'));
    editedBits.replace(at + 51, 4, "0100");
    EXPECT_EQ(bitsOf(*copy), editedBits) << "round " << round;
    EXPECT_EQ(bitsOf(*copy->Clone()), editedBits) << "round " << round;
    EXPECT_EQ(bitsOf(profile), rows) << "the source is not touched by its copy's edits";
  }
}

// A pull gives the points and their members the ids that follow the factor's, in order, the same in every
// copy; a descriptor made afterwards takes a later id.
TEST(ProfileSequence, PointsTakeTheIdsThatFollowTheFactor) {
  StubDrop drop;
  drop.depths = {1.0, 2.0, 3.0};
  drop.temperatures = {4.0, 5.0, 6.0};
  CFXY315005 profile;
  profile.PullValue(drop);
  const DescriptorId factorId = profile.GetChildAtConst(1)->GetId();
  // Has to be made after the pull: its id, compared at the end, shows that the pull has already
  // taken the ids of its points.
  CFXY031002 between;
  auto copy = std::static_pointer_cast<CFXY315005>(profile.Clone());
  const auto& points = profile.GetDataPoints();
  ASSERT_EQ(points.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const CFXY315005DataPoint& point = *points[i];
    // A point uses 7 ids, one for itself and one for each of its 6 fields. The three points run
    // from factor + 1 to factor + 21, and the second starts at factor + 8.
    const DescriptorId first = factorId + 1 + 7 * static_cast<DescriptorId>(i);
    EXPECT_EQ(point.GetId(), first) << i;
    for (std::uint32_t m = 0; m < 6; ++m)
      EXPECT_EQ(point.GetChildAtConst(m)->GetId(), first + 1 + static_cast<DescriptorId>(m)) << i << "." << m;
    EXPECT_EQ(copy->GetDataPoints()[i]->GetId(), point.GetId()) << i;
  }
  EXPECT_GT(between.GetId(), points.back()->GetTemperatureQualityFlag().GetId());
}

}  // namespace
