/*
 * Computes seawater density and sound speed by evaluating empirical polynomials in temperature,
 * salinity and pressure. Both functions first turn away input they cannot use, then convert depth
 * to bars with their own factors, so the two pressures differ slightly: 1000 m gives 100.8 in the
 * density and about 99.9988 in the sound speed. No state is kept between calls.
 */
#include "probes/seawater.h"

#include <cmath>
#include <initializer_list>

#include "foundation/invalid_value.h"

namespace {

// c[0] + c[1]·x + c[2]·x² + ..., evaluated in nested form.
double Poly(double x, std::initializer_list<double> c) {
  double result = 0.0;
  // Runs from the last coefficient to the first, so no powers are computed: {1, 2, 3} at x = 2
  // goes 3, 8, 17. An empty list gives 0.
  for (auto it = c.end(); it != c.begin();) result = result * x + *--it;
  return result;
}

bool AnyMissingOrNegativeSalinity(double temperature, double depth, double salinity) {
  // A negative salinity must stop here, because the square roots in both formulas would turn it
  // into NaN.
  return IsInvalidValue(temperature) || IsInvalidValue(depth) || IsInvalidValue(salinity) || salinity < 0.0;
}

}  // namespace

double ComputeDensityEOS80(const double& temperature, const double& depth, const double& salinity) {
  if (AnyMissingOrNegativeSalinity(temperature, depth, salinity)) return InvalidValue;
  const double t = temperature;
  const double s = salinity;
  const double p = (depth * 1.008) * 0.1;
  // Salinity to the power 1.5, shared by the density and bulk modulus terms; s = 4 gives 8.
  const double s15 = std::sqrt(s * s * s);

  // One-atmosphere density: pure water, then the salinity terms.
  const double rhoWater = Poly(t, {999.842594, 6.793952e-2, -9.095290e-3, 1.001685e-4, -1.120083e-6, 6.536332e-9});
  const double rho0 = rhoWater + s * Poly(t, {8.24493e-1, -4.0899e-3, 7.6438e-5, -8.2467e-7, 5.3875e-9}) +
                      s15 * Poly(t, {-5.72466e-3, 1.0227e-4, -1.6546e-6}) + 4.8314e-4 * s * s;

  // Secant bulk modulus. The P²·S coefficient is -9.934799e-7, not the published -9.9348e-7, on purpose: the
  // densities must stay what this system has always computed.
  const double kWater = Poly(t, {19652.21, 148.4206, -2.327105, 1.360477e-2, -5.155288e-5});
  // The modulus at zero pressure; a and b below add its linear and quadratic growth with pressure.
  const double k0 = kWater + s * Poly(t, {54.6746, -0.603459, 1.09987e-2, -6.1670e-5}) +
                    s15 * Poly(t, {7.944e-2, 1.6483e-2, -5.3009e-4});
  const double a = Poly(t, {3.239908, 1.43713e-3, 1.16092e-4, -5.77905e-7}) +
                   s * Poly(t, {2.2838e-3, -1.0981e-5, -1.6078e-6}) + 1.91075e-4 * s15;
  const double b = Poly(t, {8.50935e-5, -6.12293e-6, 5.2787e-8}) + s * Poly(t, {-9.934799e-7, 2.0816e-8, 9.1697e-10});
  const double k = k0 + a * p + b * p * p;

  // At depth 0 this is rho0 itself. Fresh water at 0 °C and 1000 m has k of about 19979.7, giving
  // about 1004.9.
  return rho0 / (1.0 - p / k);
}

double ComputeSoundVelocityChenMillero(const double& temperature, const double& depth, const double& salinity) {
  if (AnyMissingOrNegativeSalinity(temperature, depth, salinity)) return InvalidValue;
  const double t = temperature;
  const double s = salinity;
  const double p = (depth * 3.2808) * 0.03048;

  // Each inner polynomial in temperature yields the coefficient of one power of pressure, lowest
  // first, so the order of the rows matters.
  const double cw = Poly(p, {Poly(t, {1402.388, 5.03711, -5.80852e-2, 3.3420e-4, -1.47800e-6, 3.1464e-9}),
                             Poly(t, {0.153563, 6.8982e-4, -8.1788e-6, 1.3621e-7, -6.1185e-10}),
                             Poly(t, {3.1260e-5, -1.7107e-6, 2.5974e-8, -2.5335e-10, 1.0405e-12}),
                             Poly(t, {-9.7729e-9, 3.8504e-10, -2.3643e-12})});
  const double a = Poly(p, {Poly(t, {1.389, -1.262e-2, 7.164e-5, 2.006e-6, -3.21e-8}),
                            Poly(t, {9.4742e-5, -1.2580e-5, -6.4885e-8, 1.0507e-8, -2.0122e-10}),
                            Poly(t, {-3.9064e-7, 9.1041e-9, -1.6002e-10, 7.988e-12}),
                            Poly(t, {1.100e-10, 6.649e-12, -3.389e-13})});
  const double b = Poly(p, {Poly(t, {-1.922e-2, -4.42e-5}), Poly(t, {7.3637e-5, 1.7945e-7})});
  const double d = Poly(p, {1.727e-3, -7.9836e-6});

  // With zero salinity only the pure water term cw remains.
  return cw + a * s + b * s * std::sqrt(s) + d * s * s;
}
