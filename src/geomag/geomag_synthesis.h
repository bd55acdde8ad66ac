#pragma once
#include "geomag/magnetic_model_file.h"

// Spherical-harmonic synthesis of the geomagnetic field (IGRF and WMM models): a date becomes a decimal year,
// the year selects a model of the table, its Gauss coefficients are brought to the date (extrapolated with
// the secular variation, or interpolated to the next model) and the field is summed at a geodetic position,
// in a geocentric frame rotated back to the local one. Every computation owns its coefficient sets and results,
// with no workspace shared between computations: two fields computed at once (two drops, a drop and the
// dialog's copy) cannot mix each other's sets, which would give one place the field of another.

// Year + day of the year / days in the year; the 1st of January gives Y + 1/365, the 31st of December Y + 1.
// The day is not compared with the month's length.
double MagneticDecimalYear(int year, int month, int day);

// The first and last year the table serves: the first year of its first model to the last year of its
// last model.
double MagneticTableFirstYear(const CMagneticModelTable& table);
double MagneticTableLastYear(const CMagneticModelTable& table);

// Whether the table serves a date of year with decimal year t: calendar years from the first model's first
// year up to the year before the last model's end (IGRF-14: 1900 to 2029), and t within the table's years.
bool MagneticTableServes(const CMagneticModelTable& table, int year, double t);

// The model serving decimal year t: the first whose last year is greater than t; at or after every model's
// last year, the second-to-last model (a table of one model: that model). -1 for an empty table.
int SelectMagneticModel(const CMagneticModelTable& table, double t);

int ExtrapolateCoefficients(double t, double epoch, int n1, int n2, const CMagneticCoefficientSet& set1,
                            const CMagneticCoefficientSet& set2, CMagneticCoefficientSet& date);
int InterpolateCoefficients(double t, double t1, int n1, double t2, int n2, const CMagneticCoefficientSet& set1,
                            const CMagneticCoefficientSet& set2, CMagneticCoefficientSet& date);

struct CMagneticVector {
  double x = 0.0;  // nT, north
  double y = 0.0;  // nT, east
  double z = 0.0;  // nT, down
};

// The horizontal intensity sqrt(x² + y²) of a field, nT.
double ComputeHorizontalIntensity(double x, double y);

// Geodetic latitude and longitude in degrees, altitude above the ellipsoid in km, degree N of date.
CMagneticVector SynthesizeField(double latitude, double longitude, double altitude, int degree,
                                const CMagneticCoefficientSet& date);

// The whole computation over a model file and its table: selection, the coefficient blocks (each read from
// the file at path), adjustment to t and synthesis. Throws CMagneticFieldError (corrupt record, or the file
// no longer opens) when a coefficient block cannot be read, and the year error when t lies outside the
// table's years.
CMagneticVector ComputeMagneticField(const std::string& path, const CMagneticModelTable& table, double t,
                                     double latitude, double longitude, double altitude, int year);
