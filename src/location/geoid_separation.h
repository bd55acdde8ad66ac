#pragma once
#include <functional>
#include <string>

// The height of the EGM96 geoid above the WGS-84 ellipsoid, interpolated bilinearly in the 15-minute grid
// that lies in "geoid/ww15mgh.bin" beside the program: 721 rows (90° N down to 90° S in steps of 0.25°) of
// 1441 little-endian doubles in metres (0° to 360° E, 360° repeating 0°). The grid is read once, at the first
// lookup. Without it every lookup answers 0.0 (heights above the ellipsoid then equal altitudes) and one
// warning goes to the location log. GUI thread only.

// Metres at a latitude and longitude in degrees (north and east positive); out-of-range arguments are
// clamped. Never throws.
double GeoidSeparation(double latitude, double longitude);

// Makes sure the grid was loaded (one attempt per run).
void LoadGeoidGrid();
// Reads the grid file; false when it cannot be opened.
bool ReadGeoidGridFile();
std::string GetGeoidFolder();
std::string GetGeoidGridFileName();
// Points the grid at another file and forgets what was loaded (tests); an empty path returns to the file
// beside the program.
void SetGeoidGridFileName(const std::string& path);

// y0 + (y1 - y0)(x - x0)/(x1 - x0); y0 when x1 equals x0.
double InterpolateLinear(double x, double x0, double x1, double y0, double y1);

// The WGS-84 radii of curvature in metres at a latitude in radians: meridional and prime vertical.
void EarthRadiiOfCurvature(double latitude, double& meridional, double& primeVertical);

// North, east and down distances in metres of point 1 from point 2 (angles in radians, heights in metres);
// an approximation for nearby points.
extern "C" void pos_error(double latitude1, double longitude1, double height1, double latitude2, double longitude2,
                          double height2, double* result);

using GeoidSeparationModel = std::function<double(double latitude, double longitude)>;
// Installs a model that GeoidSeparation asks instead of the grid (tests); an empty function puts the grid back.
void SetGeoidSeparationModel(GeoidSeparationModel model);
