/*
 * Builds the message texts of the field model's errors. Each setter assigns the whole string, so
 * the last one called before the throw decides what a handler reads. Real numbers pass through
 * General, whole numbers through std::to_string, and a path is appended as given.
 */
#include "geomag/magnetic_field_error.h"

#include "foundation/number_text.h"

namespace {
// With %g the precision counts significant digits, not decimals, and trailing zeros drop out: at
// 8, 91.5 stays 91.5 and 90.1234567 becomes 90.123457.
std::string General(double value, int precision) {
  char buffer[64];
  FormatC(buffer, sizeof buffer, "%.*g", precision, value);
  return buffer;
}
}  // namespace

void CMagneticFieldError::SetCorruptRecord(int line) {
  message_ = "corrupt record in model file at line " + std::to_string(line);
}

void CMagneticFieldError::SetNoModels(const std::string& path) { message_ = "no models found in: " + path; }

void CMagneticFieldError::SetOpenFailed(const std::string& path) {
  message_ = path.empty() ? std::string("the model name was not specified.") : "error opening model file: " + path;
}

void CMagneticFieldError::SetLatitudeOutOfRange(double latitude) {
  message_ = "Magnetic field location error, latitude out of range. latitude = " + General(latitude, 8);
}

void CMagneticFieldError::SetTooCloseToPole(double latitude) {
  message_ = "Magnetic field location error, to close to north or south pole. latitude = " + General(latitude, 8);
}

void CMagneticFieldError::SetLongitudeOutOfRange(double longitude) {
  message_ = "Magnetic field location error, longitude out of range. longitude = " + General(longitude, 8);
}

void CMagneticFieldError::SetAltitudeOutOfRange(double altitude) {
  // Three significant digits are coarser than the eight of the coordinates: an altitude of 1234.5
  // appears as 1.23e+03.
  message_ = "Magnetic field location error, altitude out of range. altitude = " + General(altitude, 3);
}

void CMagneticFieldError::SetYearOutOfRange(int year) {
  message_ = "Magnetic field date error, year out of range. year = " + std::to_string(year);
}

void CMagneticFieldError::SetMonthOutOfRange(int month) {
  message_ = "Magnetic field date error, month out of range. month = " + std::to_string(month);
}

void CMagneticFieldError::SetDayOutOfRange(int day) {
  message_ = "Magnetic field date error, day out of range. day = " + std::to_string(day);
}
