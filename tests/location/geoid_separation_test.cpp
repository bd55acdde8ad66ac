#include "location/geoid_separation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "location/location_log.h"
#include "support/test_home.h"

namespace {

// The published grid read straight from its own layout: 721 rows of 1440 big-endian 16-bit centimetres,
// row 0 at 90° N, column 0 at 0° E.
class PublishedGrid {
 public:
  PublishedGrid() {
    std::ifstream in(pelagon_test::TestDataDir() + "/../data/egm96/WW15MGH.DAC", std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }
  bool Ok() const { return bytes_.size() == 721u * 1440u * 2u; }
  // Metres at a node; column 1440 is column 0 again.
  double At(int row, int column) const {
    const std::size_t at = (static_cast<std::size_t>(row) * 1440 + column % 1440) * 2;
    const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes_[at]) << 8 | static_cast<unsigned char>(bytes_[at + 1])));
    return raw / 100.0;
  }
  // Bilinear interpolation in the cell around the point (latitude -90..90, longitude 0..360).
  double Bilinear(double latitude, double longitude) const {
    const double y = (90.0 - latitude) / 0.25;
    const double x = longitude / 0.25;
    const int row = std::min(static_cast<int>(std::floor(y)), 719);
    const int column = std::min(static_cast<int>(std::floor(x)), 1439);
    const double fy = y - row, fx = x - column;
    return (1 - fy) * ((1 - fx) * At(row, column) + fx * At(row, column + 1)) +
           fy * ((1 - fx) * At(row + 1, column) + fx * At(row + 1, column + 1));
  }

 private:
  std::string bytes_;
};

// The grid this build made (cmake/geoid.cmake), found from the build alone: not through PELAGON_TOOLS_DIR,
// which the environment may point at another build's tools.
std::string BuiltGrid() { return PELAGON_BUILT_GEOID_GRID; }

class GeoidTest : public ::testing::Test {
 protected:
  GeoidTest() {
    SetLocationLogSink([this](const std::string& line) { log.push_back(line); });
  }
  ~GeoidTest() override {
    SetLocationLogSink(nullptr);
    SetGeoidGridFileName("");
  }
  std::vector<std::string> log;
};

TEST_F(GeoidTest, TheBuiltGridGivesTheCheckValuesAndBilinearHeightsBetweenNodes) {
  PublishedGrid published;
  ASSERT_TRUE(published.Ok());
  ASSERT_FALSE(BuiltGrid().empty());
  SetGeoidGridFileName(BuiltGrid());

  struct Node {
    double latitude, longitude, expected;
  };
  const Node checks[] = {{90, 0, 13.61}, {90, 123.4, 13.61}, {-90, 0, -29.53}, {-90, -77.7, -29.53}};
  for (const Node& c : checks) EXPECT_NEAR(GeoidSeparation(c.latitude, c.longitude), c.expected, 1e-9) << c.latitude;

  // Nodes return their value; positions between nodes the bilinear value of their cell.
  const double points[][2] = {{45.0, 10.0},   {45.1, 10.05},    {-33.87, 151.21}, {48.1173, 11.516667},
                              {0.125, 0.125}, {-89.9, 45.3},    {89.99, -0.01},  {51.4779, -0.0015},
                              {-12.3456, -75.4321}, {27.9881, 86.9250}};
  for (const auto& p : points) {
    const double lon360 = p[1] < 0 ? p[1] + 360 : p[1];
    EXPECT_NEAR(GeoidSeparation(p[0], p[1]), published.Bilinear(p[0], lon360), 1e-9) << p[0] << ", " << p[1];
  }
  // A cell centre is the mean of its corners.
  EXPECT_NEAR(GeoidSeparation(44.875, 10.125),
              (published.At(180, 40) + published.At(180, 41) + published.At(181, 40) + published.At(181, 41)) / 4,
              1e-9);
  // Clamping and the meridians at ±180 and 360.
  EXPECT_EQ(GeoidSeparation(95, 10), GeoidSeparation(90, 10));
  EXPECT_EQ(GeoidSeparation(30, 200), GeoidSeparation(30, 180));
  EXPECT_EQ(GeoidSeparation(30, -180), GeoidSeparation(30, 180));
  EXPECT_NEAR(GeoidSeparation(30, -179.75), published.At(240, 721), 1e-9);
  EXPECT_NEAR(GeoidSeparation(30, -0.1), published.Bilinear(30, 359.9), 1e-9);
  // A position that is no number reads no grid value.
  EXPECT_EQ(GeoidSeparation(std::nan(""), 10), 0.0);
  EXPECT_EQ(GeoidSeparation(30, std::nan("")), 0.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(GeoidTest, AMissingGridGivesZeroAndOneWarning) {
  SetGeoidGridFileName(pelagon_test::MakeTempDir("geoid") + "/ww15mgh.bin");
  EXPECT_EQ(GeoidSeparation(45, 10), 0.0);
  EXPECT_EQ(GeoidSeparation(-30, 100), 0.0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("geoid grid"), std::string::npos);
}

TEST(GeoidHelpers, InterpolationRadiiAndPositionDifference) {
  EXPECT_EQ(InterpolateLinear(5, 2, 2, 7, 9), 7);
  EXPECT_DOUBLE_EQ(InterpolateLinear(1.5, 1, 2, 10, 20), 15);
  double m = 0, n = 0;
  EarthRadiiOfCurvature(0, m, n);
  EXPECT_NEAR(n, 6378137.0, 1e-6);
  EXPECT_NEAR(m, 6378137.0 * (1 - 0.00669437999013), 1e-6);
  double result[3] = {1, 1, 1};
  pos_error(0.5, 0.2, 10, 0.5, 0.2, 10, result);
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(result[1], 0);
  EXPECT_EQ(result[2], 0);
  pos_error(0.5, 0.2, 30, 0.5, 0.2, 10, result);
  EXPECT_EQ(result[2], -20) << "point 1 higher: down is negative";
}

}  // namespace
