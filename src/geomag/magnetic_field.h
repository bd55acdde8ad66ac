#pragma once
#include <complex>
#include <string>

#include "geomag/magnetic_model_file.h"

// The geomagnetic field at an XCP drop: horizontal intensity, vertical component and declination at the
// drop's position and date, computed from one of the shipped models (IGRF-14 by default, or WMM2025) or
// entered by the operator as three components. The model files lie in "magneticfield/" beside the program.
//
// A computation checks everything (position, date against the years the loaded model file covers, the model
// file itself) before it changes anything: on failure the object keeps its position, date and field
// together. Errors are CMagneticFieldError. GUI thread only.
class CMagneticField {
 public:
  CMagneticField();

  void Calculate(double latitude, double longitude, double altitude, int year, int month, int day);
  // Checks the year against the current model file's years, then the month and the day, then stores the date.
  void SetDate(int year, int month, int day);
  // A missing value (the program's marker, or not a number) leaves that coordinate unknown, stored as 0:
  // a drop without a fix must not hand its field a place at 0° N 0° E.
  void SetLatitude(double latitude);
  void SetLongitude(double longitude);
  // Whether a whole position was given (both coordinates set, or computed at): 0° N 0° E is a position like
  // any other.
  bool HasPosition() const { return hasLatitude_ && hasLongitude_; }
  // Whether the values were computed from a model at the position the field holds now: a position set
  // since (a drop that moved) or typed components make it false. The dialog computes a moved drop's field
  // anew by it: the old values belong to another place and OK would give them to this one.
  bool IsComputedAtItsPosition() const;
  // False, changing nothing, when a component lies outside ±80000 nT or the horizontal part is zero (no
  // direction can be taken from it).
  bool SetCustomValues(double x, double y, double z);
  void UseIGRFModel();
  void UseWMMModel();
  // Which model the field names; neither after typed components. The dialog tells typed components by them,
  // so that it does not compute over what the operator entered.
  bool IsIGRFModel() const { return modelFileName_ == kIGRFFileName; }
  bool IsWMMModel() const { return modelFileName_ == kWMMFileName; }
  bool ShowDialog();

  std::string GetModelFilePath() const;
  void ReadModelTable(CMagneticModelTable& table) const;

  int GetDateYear() const { return dateYear_; }
  int GetDateMonth() const { return dateMonth_; }
  int GetDateDay() const { return dateDay_; }
  double GetYear() const { return decimalYear_; }
  double GetLatitude() const { return latitude_; }
  double GetLongitude() const { return longitude_; }
  double GetAltitude() const { return altitude_; }
  double GetHorizontalIntensity() const { return h_; }
  double GetVerticalIntensity() const { return z_; }
  std::complex<double> GetDeclination() const { return direction_; }
  static double GetMaximumComponent() { return 80000.0; }
  static double GetMinimumComponent() { return -80000.0; }

  std::string GetNorthComponentText() const { return FormatComponent(x_); }
  std::string GetEastComponentText() const { return FormatComponent(y_); }
  std::string GetVerticalComponentText() const { return FormatComponent(z_); }
  std::string GetHorizontalComponentText() const { return FormatComponent(h_); }
  std::string GetDeclinationText() const;
  static std::string FormatComponent(double value);

  // The folder the model files are read from is "magneticfield/" beside the program; the tests set another
  // to read the repository's files or their own (an empty text returns to the program's).
  static void SetModelFolder(const std::string& folder);

  // The current models, IGRF-14 and WMM2025, whose years are taken from the files. The older IGRF-12 and
  // WMM2015 files with their fixed window of 1905 to 2019 would refuse every date after 2019: no drop made
  // today could have its field, and every XCP drop would lose its velocity profile.
  static constexpr const char* kIGRFModelName = "IGRF14";
  static constexpr const char* kIGRFFileName = "IGRF14.COF";
  static constexpr const char* kWMMModelName = "WMM";
  static constexpr const char* kWMMFileName = "WMM2025.COF";

 private:
  static std::string GetModelFolder();
  void StoreField(double x, double y, double z);

  int dateYear_ = 0;
  int dateMonth_ = 0;
  int dateDay_ = 0;
  double x_ = 0.0;
  double y_ = 0.0;
  double z_ = 0.0;
  double h_ = 0.0;
  double f_ = 0.0;
  double decimalYear_ = 0.0;
  double latitude_ = 0.0;
  double longitude_ = 0.0;
  double altitude_ = 0.0;
  double declination_ = 0.0;
  std::complex<double> direction_{0.0, 0.0};
  std::string modelName_;
  std::string modelFileName_;
  bool hasLatitude_ = false;
  bool hasLongitude_ = false;
  // Where the last computation took place; none after typed components.
  bool computed_ = false;
  double computedLatitude_ = 0.0;
  double computedLongitude_ = 0.0;
  double computedAltitude_ = 0.0;
};

// How the dialog is shown: pelagon_ui installs the Qt form; without one ShowDialog answers false.
using MagneticFieldDialogHook = bool (*)(CMagneticField& field);
void SetMagneticFieldDialogHook(MagneticFieldDialogHook hook);
