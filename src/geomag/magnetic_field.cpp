#include "geomag/magnetic_field.h"

#include <cmath>

#include "foundation/invalid_value.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "geomag/geomag_synthesis.h"
#include "geomag/magnetic_field_error.h"

namespace {

constexpr double kRadiansToDegrees = 57.29577950560105;

std::string& ModelFolderOverride() {
  static std::string folder;
  return folder;
}

MagneticFieldDialogHook& DialogHook() {
  static MagneticFieldDialogHook hook = nullptr;
  return hook;
}

}  // namespace

void SetMagneticFieldDialogHook(MagneticFieldDialogHook hook) { DialogHook() = hook; }

CMagneticField::CMagneticField() { UseIGRFModel(); }

std::string CMagneticField::GetModelFolder() {
  if (!ModelFolderOverride().empty()) return ModelFolderOverride();
  std::string folder = GetProgramFolder();
  AppendBackslash(folder);
  return folder + "magneticfield/";
}

void CMagneticField::SetModelFolder(const std::string& folder) {
  ModelFolderOverride() = folder;
  if (!folder.empty()) AppendBackslash(ModelFolderOverride());
}

std::string CMagneticField::GetModelFilePath() const { return GetModelFolder() + modelFileName_; }

void CMagneticField::UseIGRFModel() {
  modelName_ = kIGRFModelName;
  modelFileName_ = kIGRFFileName;
}

void CMagneticField::UseWMMModel() {
  modelName_ = kWMMModelName;
  modelFileName_ = kWMMFileName;
}

void CMagneticField::ReadModelTable(CMagneticModelTable& table) const {
  // After custom values the path names the model folder itself, which does not open as a model file.
  const std::string path = GetModelFilePath();
  ReadModelTableFromText(ReadMagneticModelFile(path), path, table);
}

namespace {

void CheckMonthAndDay(int month, int day) {
  CMagneticFieldError error;
  if (month > 12 || month < 1) {
    error.SetMonthOutOfRange(month);
    throw error;
  }
  if (day > 31 || day < 1) {
    error.SetDayOutOfRange(day);
    throw error;
  }
}

// The widest years any model file may serve, told before the month and the day.
void CheckYearBounds(int year) {
  if (year > 2050 || year < 1900) {
    CMagneticFieldError error;
    error.SetYearOutOfRange(year);
    throw error;
  }
}

void CheckYear(const CMagneticModelTable& table, int year, double t) {
  if (!MagneticTableServes(table, year, t)) {
    CMagneticFieldError error;
    error.SetYearOutOfRange(year);
    throw error;
  }
}

}  // namespace

void CMagneticField::SetDate(int year, int month, int day) {
  // The year first, then month and day. The years are the model file's own: a fixed window of 1905 to 2019
  // would refuse every date after 2019, and no drop made today could have its field (nor its velocities). After custom values no model file is named, so only
  // the bounds of every computation hold.
  CheckYearBounds(year);
  if (!modelFileName_.empty()) {
    CMagneticModelTable table;
    ReadModelTable(table);
    CheckYear(table, year, static_cast<double>(year));
  }
  CheckMonthAndDay(month, day);
  const double t = MagneticDecimalYear(year, month, day);
  dateYear_ = year;
  dateMonth_ = month;
  dateDay_ = day;
  decimalYear_ = t;
}

void CMagneticField::Calculate(double latitude, double longitude, double altitude, int year, int month, int day) {
  CMagneticFieldError error;
  if (!(latitude <= 90.0 && latitude >= -90.0)) {
    error.SetLatitudeOutOfRange(latitude);
    throw error;
  }
  if (90.0 - std::fabs(latitude) <= 0.001) {
    error.SetTooCloseToPole(latitude);
    throw error;
  }
  if (!(longitude <= 180.0 && longitude >= -180.0)) {
    error.SetLongitudeOutOfRange(longitude);
    throw error;
  }
  if (!(altitude <= 100000.0 && altitude >= -1000.0)) {
    error.SetAltitudeOutOfRange(altitude);
    throw error;
  }
  CheckYearBounds(year);
  CheckMonthAndDay(month, day);

  // Everything that can fail happens before the object changes: a position stored before a later step
  // failed would stand beside the field of another place, shown and used as this one's. The file is read
  // anew for every computation (a replaced model file takes effect at once).
  const std::string path = GetModelFilePath();
  const std::string text = ReadMagneticModelFile(path);
  CMagneticModelTable table;
  ReadModelTableFromText(text, path, table);
  const double t = MagneticDecimalYear(year, month, day);
  CheckYear(table, year, t);
  const CMagneticVector field = ComputeMagneticField(path, table, t, latitude, longitude, altitude * 0.001, year);

  latitude_ = latitude;
  longitude_ = longitude;
  altitude_ = altitude;
  hasLatitude_ = hasLongitude_ = true;
  computed_ = true;
  computedLatitude_ = latitude;
  computedLongitude_ = longitude;
  computedAltitude_ = altitude;
  dateYear_ = year;
  dateMonth_ = month;
  dateDay_ = day;
  decimalYear_ = t;
  StoreField(field.x, field.y, field.z);
}

namespace {

bool IsMagneticFieldCoordinate(double value) { return !IsInvalidValue(value) && std::isfinite(value); }

}  // namespace

void CMagneticField::SetLatitude(double latitude) {
  hasLatitude_ = IsMagneticFieldCoordinate(latitude);
  latitude_ = hasLatitude_ ? latitude : 0.0;
}

void CMagneticField::SetLongitude(double longitude) {
  hasLongitude_ = IsMagneticFieldCoordinate(longitude);
  longitude_ = hasLongitude_ ? longitude : 0.0;
}

void CMagneticField::StoreField(double x, double y, double z) {
  x_ = x;
  y_ = y;
  z_ = z;
  h_ = ComputeHorizontalIntensity(x, y);
  f_ = std::sqrt(x * x + y * y + z * z);
  direction_ = h_ > 0.0 ? std::complex<double>(x / h_, y / h_) : std::complex<double>(1.0, 0.0);
  declination_ = std::atan2(direction_.imag(), direction_.real()) * kRadiansToDegrees;
}

bool CMagneticField::SetCustomValues(double x, double y, double z) {
  for (const double v : {x, y, z}) {
    if (!(v >= GetMinimumComponent() && v <= GetMaximumComponent())) return false;
  }
  if (x == 0.0 && y == 0.0) return false;
  StoreField(x, y, z);
  dateYear_ = 0;
  dateMonth_ = 0;
  dateDay_ = 0;
  decimalYear_ = 0.0;
  latitude_ = 0.0;
  longitude_ = 0.0;
  altitude_ = 0.0;
  hasLatitude_ = hasLongitude_ = false;
  computed_ = false;
  modelFileName_.clear();
  return true;
}

bool CMagneticField::IsComputedAtItsPosition() const {
  return computed_ && HasPosition() && latitude_ == computedLatitude_ && longitude_ == computedLongitude_ &&
         altitude_ == computedAltitude_;
}

bool CMagneticField::ShowDialog() { return DialogHook() ? DialogHook()(*this) : false; }

std::string CMagneticField::FormatComponent(double value) {
  char buffer[64];
  FormatC(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string CMagneticField::GetDeclinationText() const {
  char buffer[64];
  FormatC(buffer, sizeof buffer, "%.1f", declination_);
  return buffer;
}
