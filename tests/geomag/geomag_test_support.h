#pragma once
#include <complex>
#include <string>

#include "geomag/magnetic_field.h"

#include "support/test_home.h"

namespace geomag_test {

// The shipped model files, read from the repository's data folder.
inline std::string ShippedModelFolder() { return pelagon_test::TestDataDir() + "/../data/geomag/"; }

// The north and east components and the declination in degrees, taken from what the field answers: its
// horizontal intensity and its declination direction (cos D, sin D).
inline double NorthOf(const CMagneticField& field) {
  return field.GetHorizontalIntensity() * field.GetDeclination().real();
}
inline double EastOf(const CMagneticField& field) {
  return field.GetHorizontalIntensity() * field.GetDeclination().imag();
}
inline double DeclinationDegreesOf(const CMagneticField& field) {
  return std::arg(field.GetDeclination()) * 57.29577950560105;
}

}  // namespace geomag_test
