/*
 * Computes the magnetic field vector at a place and date from coefficients read from a model file.
 * ComputeMagneticField drives the work: it checks the date, picks a model, reads its coefficient
 * blocks, brings them to the date and passes them to SynthesizeField, which sums the series. Sets
 * are filled from index 1 and hold one g for order 0 and a g, h pair for each higher order, so
 * degree n takes n(n+2) places.
 */
#include "geomag/geomag_synthesis.h"

#include <cmath>

#include "foundation/calendar.h"
#include "geomag/magnetic_field_error.h"

namespace {

// The model's own constants: the truncated degree factor and the WGS-84 radii squared, in km².
constexpr double kDegreesToRadians = 0.01745329;
constexpr double kReferenceRadius = 6371.2;
constexpr double kA2 = 40680631.59;
constexpr double kB2 = 40408299.98;
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A block that cannot be read whole is told: a set read in part would give the field of other coefficients.
void ReadBlock(const std::string& path, bool mainField, std::size_t position, int degree,
               CMagneticCoefficientSet& set) {
  // A failure that leaves line at 0 is reported as a file that did not open, any other as a
  // corrupt record at that line.
  int line = 0;
  if (ReadModelCoefficients(path, mainField, position, degree, set, &line) != 0) {
    CMagneticFieldError error;
    if (line == 0)
      error.SetOpenFailed(path);
    else
      error.SetCorruptRecord(line);
    throw error;
  }
}

}  // namespace

// Clamping the month only keeps the table index in range. 1 March 2024 gives 59 + 1, plus 1 for
// the leap day, so 2024 + 61/366, about 2024.167.
double MagneticDecimalYear(int year, int month, int day) {
  const bool leap = IsLeapYear(year);
  const int monthIndex = month < 1 ? 0 : (month > 12 ? 11 : month - 1);
  int dayOfYear = kDaysBeforeMonth[monthIndex] + day;
  if (leap && month > 2) ++dayOfYear;
  return year + dayOfYear / (leap ? 366.0 : 365.0);
}

double MagneticTableFirstYear(const CMagneticModelTable& table) {
  return table.models.empty() ? 0.0 : table.models.front().firstYear;
}

double MagneticTableLastYear(const CMagneticModelTable& table) {
  return table.models.empty() ? 0.0 : table.models.back().lastYear;
}

// With a table ending in 2030, 31 December 2029 has t = 2030.0 and still passes, while calendar
// year 2030 is refused. A NaN t fails the comparisons.
bool MagneticTableServes(const CMagneticModelTable& table, int year, double t) {
  if (table.models.empty()) return false;
  const double first = MagneticTableFirstYear(table);
  const double last = MagneticTableLastYear(table);
  return year >= std::ceil(first) && year <= std::ceil(last) - 1.0 && t >= first && t <= last;
}

int SelectMagneticModel(const CMagneticModelTable& table, double t) {
  const int count = static_cast<int>(table.models.size());
  for (int i = 0; i < count; ++i) {
    // The comparison is strict, so a t on the boundary of two models goes to the later one.
    if (table.models[i].lastYear > t) return i;
  }
  // Past the end: the second-to-last model. A file of one model (WMM) has none; its only model serves.
  return count >= 2 ? count - 2 : count - 1;
}

// Here set2 holds yearly rates. With n1 = 13 and n2 = 8, places 1 to 80 become set1 + f * set2,
// and 81 to 195, which have no rate, are copied.
int ExtrapolateCoefficients(double t, double epoch, int n1, int n2, const CMagneticCoefficientSet& set1,
                            const CMagneticCoefficientSet& set2, CMagneticCoefficientSet& date) {
  const double f = t - epoch;
  int k = 0;
  int n = 0;
  if (n1 == n2) {
    k = n1 * (n1 + 2);
    n = n1;
  } else if (n1 > n2) {
    k = n2 * (n2 + 2);
    n = n1;
    for (int i = k + 1; i <= n1 * (n1 + 2); ++i) date[i] = set1[i];
  } else {
    k = n1 * (n1 + 2);
    n = n2;
    for (int i = k + 1; i <= n2 * (n2 + 2); ++i) date[i] = f * set2[i];
  }
  for (int i = 1; i <= k; ++i) date[i] = set1[i] + f * set2[i];
  return n;
}

// Here set2 holds the next model's values, and a place missing from the shorter set counts as
// zero. For t = 2001 between 2000 and 2005, f is 0.2, so 100 and 110 give 102. t1 and t2 must
// differ.
int InterpolateCoefficients(double t, double t1, int n1, double t2, int n2, const CMagneticCoefficientSet& set1,
                            const CMagneticCoefficientSet& set2, CMagneticCoefficientSet& date) {
  const double f = (t - t1) / (t2 - t1);
  int k = 0;
  int n = 0;
  if (n1 == n2) {
    k = n1 * (n1 + 2);
    n = n1;
  } else if (n1 > n2) {
    k = n2 * (n2 + 2);
    n = n1;
    for (int i = k + 1; i <= n1 * (n1 + 2); ++i) date[i] = set1[i] - f * set1[i];
  } else {
    k = n1 * (n1 + 2);
    n = n2;
    for (int i = k + 1; i <= n2 * (n2 + 2); ++i) date[i] = f * set2[i];
  }
  for (int i = 1; i <= k; ++i) date[i] = set1[i] + f * (set2[i] - set1[i]);
  return n;
}

CMagneticVector SynthesizeField(double latitude, double longitude, double altitude, int degree,
                                const CMagneticCoefficientSet& date) {
  if (degree > kMagneticModelMaxDegree) degree = kMagneticModelMaxDegree;
  double p[119] = {};
  double q[119] = {};
  double sl[14] = {};
  double cl[14] = {};
  const double rlat = latitude * kDegreesToRadians;
  double slat = std::sin(rlat);
  double clat = std::cos(rlat);
  sl[1] = std::sin(longitude * kDegreesToRadians);
  cl[1] = std::cos(longitude * kDegreesToRadians);
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int l = 1;
  int n = 0;
  int m = 1;
  const int npq = degree * (degree + 3) / 2;

  // Geodetic to geocentric: r is the distance from the earth's centre, cd and sd the cosine and
  // sine of the angle between the two verticals. At the equator sd is 0 and r is the equatorial
  // radius plus the altitude.
  const double aa = kA2 * clat * clat;
  const double bb = kB2 * slat * slat;
  const double cc = aa + bb;
  const double dd = std::sqrt(cc);
  const double r = std::sqrt(altitude * (altitude + 2.0 * dd) + (kA2 * aa + kB2 * bb) / cc);
  const double cd = (altitude + dd) / r;
  const double sd = (kA2 - kB2) / dd * slat * clat / r;
  {
    const double oldSlat = slat;
    slat = slat * cd - clat * sd;
    clat = clat * cd + oldSlat * sd;
  }
  const double ratio = kReferenceRadius / r;

  const double s3 = std::sqrt(3.0);
  // Starting values for the recursion; term (n, m) sits at k = n(n+1)/2 + m. p carries an extra
  // factor n + 1, while q, the derivative by colatitude, does not.
  p[1] = 2.0 * slat;
  p[2] = 2.0 * clat;
  p[3] = 4.5 * slat * slat - 1.5;
  p[4] = 3.0 * s3 * clat * slat;
  q[1] = -clat;
  q[2] = slat;
  q[3] = -3.0 * clat * slat;
  q[4] = s3 * (slat * slat - clat * clat);

  double rr = 0.0;
  double fn = 0.0;
  for (int k = 1; k <= npq; ++k) {
    if (n < m) {
      m = 0;
      n = n + 1;
      rr = std::pow(ratio, n + 2);
      fn = n;
    }
    const double fm = m;
    if (k >= 5) {
      // Here j is term (n-1, m-1). This branch first runs at k = 5 with m = 2, so the sines and
      // cosines of the order below are ready.
      if (m == n) {
        const double t = std::sqrt(1.0 - 0.5 / fm);
        const int j = k - n - 1;
        p[k] = (1.0 + 1.0 / fm) * t * clat * p[j];
        q[k] = t * (clat * q[j] + slat / fm * p[j]);
        sl[m] = sl[m - 1] * cl[1] + cl[m - 1] * sl[1];
        cl[m] = cl[m - 1] * cl[1] - sl[m - 1] * sl[1];
      } else {
        const double t = std::sqrt(fn * fn - fm * fm);
        const double b = std::sqrt((fn - 1.0) * (fn - 1.0) - fm * fm) / t;
        const double c = (2.0 * fn - 1.0) / t;
        const int i = k - n;
        // i is term (n-1, m) and j is (n-2, m). For m = n - 1 the latter does not exist and j
        // lands on another term, but b is then 0, so it adds nothing.
        const int j = k - 2 * n + 1;
        p[k] = (fn + 1.0) * (c * slat / fn * p[i] - b / (fn - 1.0) * p[j]);
        q[k] = c * (slat * q[i] - clat / fn * p[i]) - b * q[j];
      }
    }
    const double g = rr * date[l];
    if (m == 0) {
      x = x + g * q[k];
      z = z - g * p[k];
      l = l + 1;
    } else {
      const double hh = rr * date[l + 1];
      const double c = g * cl[m] + hh * sl[m];
      x = x + c * q[k];
      z = z - c * p[k];
      // Dividing by fn + 1 removes p's extra factor. At a pole clat is 0, so the other branch
      // avoids the division.
      if (clat > 0.0) {
        y = y + (g * sl[m] - hh * cl[m]) * fm * p[k] / ((fn + 1.0) * clat);
      } else {
        y = y + (g * sl[m] - hh * cl[m]) * q[k] * slat;
      }
      l = l + 2;
    }
    m = m + 1;
  }
  // Turns the sum back to the local vertical; t keeps the old x, which the z line still needs.
  const double t = x;
  x = x * cd + z * sd;
  z = z * cd - t * sd;
  return {x, y, z};
}

CMagneticVector ComputeMagneticField(const std::string& path, const CMagneticModelTable& table, double t,
                                     double latitude, double longitude, double altitude, int year) {
  if (!MagneticTableServes(table, year, t)) {
    CMagneticFieldError error;
    error.SetYearOutOfRange(year);
    throw error;
  }
  // The check above has refused an empty table, for which the selection returns -1, so index is
  // valid.
  const int index = SelectMagneticModel(table, t);
  const CMagneticModelHeader& model = table.models[index];
  CMagneticCoefficientSet set1{};
  CMagneticCoefficientSet set2{};
  CMagneticCoefficientSet date{};
  int degree = 0;
  const bool hasNext = index + 1 < static_cast<int>(table.models.size());
  ReadBlock(path, true, model.position, model.degree, set1);
  // A model with its own rates is extrapolated from its epoch, even when a next model exists.
  if (model.svDegree != 0) {
    ReadBlock(path, false, model.position, model.svDegree, set2);
    degree = ExtrapolateCoefficients(t, model.epoch, model.degree, model.svDegree, set1, set2, date);
  } else if (hasNext) {
    const CMagneticModelHeader& next = table.models[index + 1];
    // A next model that starts no later would divide by a span of zero (or run the line backwards): every
    // component NaN or a field of the wrong sign, taken as the drop's field.
    if (!(next.firstYear > model.firstYear)) {
      CMagneticFieldError error;
      error.SetCorruptRecord(next.line - 1);
      throw error;
    }
    ReadBlock(path, true, next.position, next.degree, set2);
    degree = InterpolateCoefficients(t, model.firstYear, model.degree, next.firstYear, next.degree, set1, set2, date);
  } else {
    // A last model without secular variation holds still.
    degree = ExtrapolateCoefficients(t, model.epoch, model.degree, 0, set1, set2, date);
  }
  return SynthesizeField(latitude, longitude, altitude, degree, date);
}

double ComputeHorizontalIntensity(double x, double y) { return std::sqrt(x * x + y * y); }
