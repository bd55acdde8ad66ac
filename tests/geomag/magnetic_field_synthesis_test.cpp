// The field from the shipped IGRF-14 and WMM2025 files against a second synthesis written here from the
// published model equations: Schmidt semi-normalised associated Legendre functions by their standard
// recursions, the WGS-84 ellipsoid (a = 6378.137 km, f = 1/298.257223563) for geodetic to geocentric, and
// linear interpolation between model epochs (secular variation after the last epoch). Only the decimal-year
// convention (Y + day of year / days in year) is taken over from the program, as it is the system's own.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geomag/geomag_test_support.h"
#include "geomag/magnetic_field.h"
#include "geomag/magnetic_field_error.h"

namespace {

// Coefficients of one model epoch. g and h are in nT and gDot and hDot in nT per year; column 0 of
// h stays unused in effect, since sin(0) is 0.
struct ReferenceModel {
  double epoch = 0.0;
  int degree = 0;
  // [n][m]
  std::vector<std::vector<double>> g, h, gDot, hDot;
};

// Reads a COF file without the program's own reader, so that a reading error there cannot hide in
// both results. Three leading blanks mark a header; a coefficient line begins with a two-column
// degree and has at most one. A header must come first, because coefficient lines go into
// models.back(). A file that does not open gives an empty vector.
std::vector<ReferenceModel> LoadReference(const std::string& path) {
  std::ifstream in(path);
  std::vector<ReferenceModel> models;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.rfind("   ", 0) == 0) {
      ReferenceModel model;
      std::string name;
      fields >> name >> model.epoch >> model.degree;
      // 14 by 14, so that degree and order 0 to 13 index directly and terms the model lacks read
      // as zero.
      const auto square = [&] { return std::vector<std::vector<double>>(14, std::vector<double>(14, 0.0)); };
      model.g = square();
      model.h = square();
      model.gDot = square();
      model.hDot = square();
      models.push_back(model);
      continue;
    }
    int n = 0, m = 0;
    double g = 0, h = 0, gd = 0, hd = 0;
    fields >> n >> m >> g >> h >> gd >> hd;
    ReferenceModel& model = models.back();
    model.g[n][m] = g;
    model.h[n][m] = h;
    model.gDot[n][m] = gd;
    model.hDot[n][m] = hd;
  }
  return models;
}

// Geodetic components in nT: x north, y east, z down.
struct Field {
  double x, y, z;
};

// Works in four steps: coefficients for time t, geodetic to geocentric position, Legendre
// functions with the field sum, then rotation back to geodetic axes. Needs at least one model, a
// height in km and a latitude off the poles.
Field ReferenceField(const std::vector<ReferenceModel>& models, double t, double latitudeDeg, double longitudeDeg,
                     double heightKm) {
  // Gauss coefficients at t.
  std::vector<std::vector<double>> g(14, std::vector<double>(14, 0.0)), h = g;
  // Ends on the last model whose epoch is not after t. 31 Dec 1999 is exactly 2000.0 and so
  // already takes a model of epoch 2000.
  std::size_t i = 0;
  while (i + 1 < models.size() && models[i + 1].epoch <= t) ++i;
  // At the end of the last model's five years the line through the two last models carries on.
  if (models.size() >= 2 && t >= models.back().epoch + 5.0) i = models.size() - 2;
  if (i + 1 < models.size()) {
    // Runs from 0 to 1 between two epochs but goes beyond at the end of the table: with epochs
    // 2020 and 2025 and t = 2030.0, f is 2 and the result is twice the 2025 value less the 2020
    // value.
    const double f = (t - models[i].epoch) / (models[i + 1].epoch - models[i].epoch);
    for (int n = 1; n <= 13; ++n)
      for (int m = 0; m <= n; ++m) {
        g[n][m] = models[i].g[n][m] + f * (models[i + 1].g[n][m] - models[i].g[n][m]);
        h[n][m] = models[i].h[n][m] + f * (models[i + 1].h[n][m] - models[i].h[n][m]);
      }
  } else {
    // The last model has no successor to interpolate towards, so its yearly rates are applied: t =
    // 2026.0 on a 2025.0 model adds one year of change.
    const double dt = t - models[i].epoch;
    for (int n = 1; n <= 13; ++n)
      for (int m = 0; m <= n; ++m) {
        g[n][m] = models[i].g[n][m] + dt * models[i].gDot[n][m];
        h[n][m] = models[i].h[n][m] + dt * models[i].hDot[n][m];
      }
  }
  // The highest degree in the file serves for each date. Terms above a model's own degree are zero
  // and add nothing, and between models of degree 10 and 13 the higher terms grow from zero.
  int degree = 0;
  for (const auto& model : models) degree = std::max(degree, model.degree);

  const double pi = std::acos(-1.0);
  const double phi = latitudeDeg * pi / 180.0;
  const double lambda = longitudeDeg * pi / 180.0;
  const double a = 6378.137;
  const double flattening = 1.0 / 298.257223563;
  const double e2 = flattening * (2.0 - flattening);
  // Radius of curvature in the prime vertical; at the equator it equals a. From it come p, the
  // distance from the Earth's axis, and zc, the height over the equatorial plane.
  const double rc = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
  const double p = (rc + heightKm) * std::cos(phi);
  const double zc = (rc * (1.0 - e2) + heightKm) * std::sin(phi);
  const double r = std::sqrt(p * p + zc * zc);
  const double phiC = std::asin(zc / r);
  const double theta = pi / 2.0 - phiC;
  const double ct = std::cos(theta), st = std::sin(theta);

  // P holds the Legendre functions of cos(theta), dP their derivatives by theta. Entries with m
  // above n stay zero, which the recursion below reads without harm.
  double P[14][14] = {}, dP[14][14] = {};
  P[0][0] = 1.0;
  P[1][1] = st;
  dP[1][1] = ct;
  for (int n = 2; n <= 13; ++n) {
    // Starts at n = 2 because the Schmidt factor for n = 1 is 1, not the sqrt(1/2) this formula
    // would give. For n = 2 it is sqrt(3/4), so P[2][2] is 0.866 sin² theta.
    const double k = std::sqrt((2.0 * n - 1.0) / (2.0 * n));
    P[n][n] = k * st * P[n - 1][n - 1];
    dP[n][n] = k * (ct * P[n - 1][n - 1] + st * dP[n - 1][n - 1]);
  }
  // Each column climbs from its diagonal entry, so the diagonal loop must run first. For n = 2, m
  // = 0 the factors are 3/2 and 1/2, giving (3 cos² theta - 1) / 2.
  for (int m = 0; m <= 13; ++m)
    for (int n = m + 1; n <= 13; ++n) {
      const double k1 = (2.0 * n - 1.0) / std::sqrt(double(n * n - m * m));
      // The test on n keeps P[n - 2] from being indexed with -1 when n is 1.
      const double k2 = n >= 2 ? std::sqrt(double((n - 1) * (n - 1) - m * m)) / std::sqrt(double(n * n - m * m)) : 0.0;
      const double pPrev2 = n >= 2 ? P[n - 2][m] : 0.0;
      const double dPrev2 = n >= 2 ? dP[n - 2][m] : 0.0;
      P[n][m] = k1 * ct * P[n - 1][m] - k2 * pPrev2;
      dP[n][m] = k1 * (ct * dP[n - 1][m] - st * P[n - 1][m]) - k2 * dPrev2;
    }

  // Reference radius of the models in km; it is not the ellipsoid's a, and mixing the two would
  // scale each degree wrongly.
  const double ref = 6371.2;
  double br = 0, bt = 0, bp = 0;
  for (int n = 1; n <= degree; ++n) {
    const double ar = std::pow(ref / r, n + 2);
    for (int m = 0; m <= n; ++m) {
      const double cm = std::cos(m * lambda), sm = std::sin(m * lambda);
      const double gh = g[n][m] * cm + h[n][m] * sm;
      br += ar * (n + 1) * gh * P[n][m];
      bt -= ar * gh * dP[n][m];
      // The division by sin(theta) has no value at a pole, so the grid stops at 89.998 degrees.
      bp -= ar * m * (-g[n][m] * sm + h[n][m] * cm) * P[n][m] / st;
    }
  }
  // The spherical components point up and south; north and down are their negatives, while east
  // keeps its sign.
  const double xc = -bt, yc = bp, zcf = -br;
  // Angle between the geocentric and the geodetic vertical, zero at the equator. The rotation
  // mixes north and down and leaves east alone.
  const double psi = phiC - phi;
  return {xc * std::cos(psi) - zcf * std::sin(psi), yc, xc * std::sin(psi) + zcf * std::cos(psi)};
}

// Days count from 1, so 1 January 2025 is 2025 + 1/365 and 31 December is the next whole year.
double DecimalYear(int y, int m, int d) {
  static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return y + (before[m - 1] + d + (leap && m > 2 ? 1 : 0)) / (leap ? 366.0 : 365.0);
}

struct Date {
  int y, m, d;
};

// Compares program and reference at 120 points per date: 8 latitudes, 5 longitudes, 3 altitudes.
// The model folder is shared by all CMagneticField objects, so it is set before the first
// calculation.
void CheckGrid(bool wmm, const std::string& file, const std::vector<Date>& dates) {
  CMagneticField::SetModelFolder(geomag_test::ShippedModelFolder());
  const auto models = LoadReference(geomag_test::ShippedModelFolder() + file);
  // ReferenceField indexes the models without a check of its own.
  ASSERT_FALSE(models.empty());
  const double latitudes[] = {-89.998, -60.0, -33.9, 0.0, 0.5, 45.0, 80.0, 89.998};
  const double longitudes[] = {-180.0, -120.0, 0.0, 151.2, 180.0};
  // In metres, as Calculate takes them; the reference gets them divided by 1000.
  const double altitudes[] = {-1000.0, 0.0, 100000.0};
  double worstNt = 0.0, worstDeg = 0.0;
  for (const Date& date : dates)
    for (const double lat : latitudes)
      for (const double lon : longitudes)
        for (const double alt : altitudes) {
          CMagneticField field;
          if (wmm) field.UseWMMModel();
          field.Calculate(lat, lon, alt, date.y, date.m, date.d);
          const Field ref = ReferenceField(models, DecimalYear(date.y, date.m, date.d), lat, lon, alt / 1000.0);
          const double refH = std::hypot(ref.x, ref.y);
          const double x = geomag_test::NorthOf(field), y = geomag_test::EastOf(field);
          const double z = field.GetVerticalIntensity(), hh = field.GetHorizontalIntensity();
          const double nT[] = {x - ref.x, y - ref.y, z - ref.z, hh - refH};
          for (const double d : nT) worstNt = std::max(worstNt, std::fabs(d));
          const double refD = std::atan2(ref.y, ref.x) * 180.0 / std::acos(-1.0);
          double dD = geomag_test::DeclinationDegreesOf(field) - refD;
          // Near south the two angles can fall on either side of 180: 179.999 less -179.999 is
          // 359.998, which becomes -0.002.
          if (dD > 180.0) dD -= 360.0;
          if (dD < -180.0) dD += 360.0;
          const double dI = std::atan2(z, hh) * 180.0 / std::acos(-1.0) - std::atan2(ref.z, refH) * 180.0 / std::acos(-1.0);
          worstDeg = std::max({worstDeg, std::fabs(dD), std::fabs(dI)});
          // Declination is held as a unit vector. The helper's degree factor differs slightly from
          // 180/pi, by about 2e-8 degrees at 180, well inside the 1e-6 allowed.
          const double directionAngle = std::atan2(field.GetDeclination().imag(), field.GetDeclination().real());
          ASSERT_NEAR(std::abs(field.GetDeclination()), 1.0, 1e-12);
          ASSERT_NEAR(directionAngle * 180.0 / std::acos(-1.0), geomag_test::DeclinationDegreesOf(field), 1e-6);
          ASSERT_TRUE(std::fabs(nT[0]) < 0.1 && std::fabs(nT[1]) < 0.1 && std::fabs(nT[2]) < 0.1 &&
                      std::fabs(nT[3]) < 0.1 && std::fabs(dD) < 0.01 && std::fabs(dI) < 0.01)
              << file << " " << date.y << "-" << date.m << "-" << date.d << " lat " << lat << " lon " << lon
              << " alt " << alt << ": X " << x << "/" << ref.x << " Y " << y << "/" << ref.y << " Z " << z << "/"
              << ref.z << " D " << dD << " I " << dI;
        }
  ::testing::Test::RecordProperty("worst_nT", std::to_string(worstNt));
  ::testing::Test::RecordProperty("worst_degrees", std::to_string(worstDeg));
  CMagneticField::SetModelFolder("");
}

// The last day of 1999 and of 2029 evaluate at exactly 2000.0 and 2030.0, the places where the
// choice of model switches.
TEST(MagneticFieldSynthesis, IGRF14MatchesAnIndependentSynthesisAcrossItsYears) {
  // Interpolation early and late in the table, the degree change at 2000.0, the last definitive model and
  // the extrapolation to the end of 2029.
  CheckGrid(false, "IGRF14.COF",
            {{1900, 1, 1}, {1903, 7, 15}, {1947, 2, 28}, {1999, 12, 31}, {2000, 1, 1}, {2012, 3, 1},
             {2024, 12, 31}, {2025, 1, 1}, {2026, 6, 15}, {2029, 12, 31}});
}

TEST(MagneticFieldSynthesis, WMM2025MatchesAnIndependentSynthesisAcrossItsYears) {
  CheckGrid(true, "WMM2025.COF", {{2025, 1, 1}, {2026, 12, 17}, {2028, 2, 29}, {2029, 12, 31}});
}

// The expected numbers are typed in, so this check does not lean on ReferenceField.
TEST(MagneticFieldSynthesis, PublishedSpotValue) {
  // IGRF-14 at 2026.0 (31 Dec 2025), 45° N 7° E, altitude 0: X 22935.4, Y 1248.2, Z 41581.3 nT, D 3.12°.
  CMagneticField::SetModelFolder(geomag_test::ShippedModelFolder());
  CMagneticField field;
  field.Calculate(45.0, 7.0, 0.0, 2025, 12, 31);
  EXPECT_NEAR(geomag_test::NorthOf(field), 22935.4, 0.1);
  EXPECT_NEAR(geomag_test::EastOf(field), 1248.2, 0.1);
  EXPECT_NEAR(field.GetVerticalIntensity(), 41581.3, 0.1);
  EXPECT_NEAR(geomag_test::DeclinationDegreesOf(field), 3.12, 0.01);
  CMagneticField::SetModelFolder("");
}

// The limit goes by calendar year, not decimal year: for WMM 31 Dec 2024 is refused though it
// equals 2025.0, while 31 Dec 2029, which equals 2030.0, is accepted.
TEST(MagneticFieldSynthesis, DatesOutsideTheLoadedModelsAreRefusedWithTheYear) {
  CMagneticField::SetModelFolder(geomag_test::ShippedModelFolder());
  struct Case {
    bool wmm;
    int y, m, d;
    bool accepted;
  } cases[] = {
      {false, 1899, 12, 31, false}, {false, 1900, 1, 1, true},  {false, 2029, 12, 31, true},
      {false, 2030, 1, 1, false},   {true, 2024, 12, 31, false}, {true, 2025, 1, 1, true},
      {true, 2029, 12, 31, true},   {true, 2030, 1, 1, false},   {false, 2051, 1, 1, false},
  };
  for (const Case& c : cases) {
    CMagneticField field;
    if (c.wmm) field.UseWMMModel();
    field.SetCustomValues(20000.0, 1000.0, 45000.0);
    // Custom values drop the model file, so the model has to be chosen again before Calculate. The
    // custom north value of 20000 stays as the mark that a refusal must leave in place.
    if (c.wmm) field.UseWMMModel(); else field.UseIGRFModel();
    try {
      field.Calculate(10.0, 20.0, 0.0, c.y, c.m, c.d);
      EXPECT_TRUE(c.accepted) << c.y;
      EXPECT_EQ(field.GetDateYear(), c.y);
    } catch (const CMagneticFieldError& error) {
      EXPECT_FALSE(c.accepted) << c.y;
      EXPECT_EQ(error.GetMessage(), "Magnetic field date error, year out of range. year = " + std::to_string(c.y));
      // Nothing of the refused computation reaches the object.
      EXPECT_EQ(field.GetLatitude(), 0.0);
      EXPECT_DOUBLE_EQ(geomag_test::NorthOf(field), 20000.0);
      EXPECT_EQ(field.GetDateYear(), 0);
    }
  }
  CMagneticField::SetModelFolder("");
}

}  // namespace
