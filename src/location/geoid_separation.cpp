/*
 * Answers geoid lookups from an installed model if there is one, otherwise from a grid that is
 * read from disk at the first lookup needing it. The grid and the model are single objects for the
 * whole program, reached through Grid() and Model(), and nothing here locks them. Changing the
 * file name only resets the grid, and the reading waits for the next lookup. The curvature and
 * distance functions at the end use neither of them.
 */
#include "location/geoid_separation.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "location/location_log.h"

namespace {

// Both poles: without the 90° S row, taken as 0, every height south of 89.75° S would be drawn toward a geoid
// of 0 m where it lies near -30 m.
constexpr int kRows = 721;
// 360 * 4 + 1: the extra column gives the cells just west of 360° an eastern neighbour.
constexpr int kColumns = 1441;

struct GeoidGrid {
  std::vector<double> values = std::vector<double>(static_cast<std::size_t>(kRows) * kColumns, 0.0);
  // Means that a load was attempted, not that it succeeded.
  bool loaded = false;
  std::string fileName;  // empty: beside the program
  // Rows lie one after another, so At(1, 0) is element 1441. Nothing is checked: row must be 0 to
  // 720 and column 0 to 1440.
  double At(int row, int column) const { return values[static_cast<std::size_t>(row) * kColumns + column]; }
};

GeoidGrid& Grid() {
  static GeoidGrid grid;
  return grid;
}

GeoidSeparationModel& Model() {
  static GeoidSeparationModel model;
  return model;
}

}  // namespace

std::string GetGeoidFolder() {
  std::string folder = GetProgramFolder();
  AppendBackslash(folder);
  return folder + "geoid/";
}

std::string GetGeoidGridFileName() {
  const std::string& set = Grid().fileName;
  return set.empty() ? GetGeoidFolder() + "ww15mgh.bin" : set;
}

// The zeros matter when the new file is short: reading stops at its end, and the previous file's
// values would otherwise remain in the rest of the grid.
void SetGeoidGridFileName(const std::string& path) {
  GeoidGrid& grid = Grid();
  grid.fileName = path;
  grid.loaded = false;
  std::fill(grid.values.begin(), grid.values.end(), 0.0);
}

bool ReadGeoidGridFile() {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(GetGeoidGridFileName().c_str(), "rb"), &std::fclose);
  if (!file) return false;
  GeoidGrid& grid = Grid();
  unsigned char bytes[8];
  // Little-endian on disk whatever the host; a short file leaves the rest at zero.
  for (double& value : grid.values) {
    if (std::fread(bytes, 1, 8, file.get()) != 8) break;
    std::uint64_t bits = 0;
    // Starts with the last byte so that it ends up in the top bits: 00 00 00 00 00 00 F0 3F
    // becomes 0x3FF0000000000000, which is 1.0.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    std::memcpy(&value, &bits, 8);
  }
  return true;
}

void LoadGeoidGrid() {
  GeoidGrid& grid = Grid();
  if (grid.loaded) return;
  // Set before reading, so that a missing file is not opened again at every lookup.
  grid.loaded = true;
  if (!ReadGeoidGridFile()) {
    std::fill(grid.values.begin(), grid.values.end(), 0.0);
    // Told once: silent, a missing grid would put every height off by up to 100 m with no sign why.
    WriteLocationLog("Warning: the geoid grid " + GetGeoidGridFileName() +
                     " could not be read; heights above the ellipsoid are taken to equal altitudes");
  }
}

double InterpolateLinear(double x, double x0, double x1, double y0, double y1) {
  if (x1 == x0) return y0;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

double GeoidSeparation(double latitude, double longitude) {
  // The model is asked first and gets the arguments as given, before the NaN test and the clamps.
  if (const GeoidSeparationModel& model = Model()) return model(latitude, longitude);
  LoadGeoidGrid();
  // No position at all: a NaN would pass the clamps and index the grid anywhere.
  if (std::isnan(latitude) || std::isnan(longitude)) return 0.0;
  if (latitude < -90.0) latitude = -90.0;
  if (latitude > 90.0) latitude = 90.0;
  if (longitude < -180.0) longitude = -180.0;
  if (longitude > 180.0) longitude = 180.0;
  // The grid counts eastward from 0°, so -0.25 becomes 359.75, column 1439.
  if (longitude < 0.0) longitude += 360.0;

  // Both products are non-negative after the clamps, so the cast rounds down to the grid line
  // north or west of the point. Latitude 59.9 gives row 120 (60.0°) and longitude 10.3 gives
  // column 41 (10.25°).
  const int row = static_cast<int>((90.0 - latitude) * 4.0);
  const int column = static_cast<int>(longitude * 4.0);
  const double rowLatitude = 90.0 - 0.25 * row;
  const double columnLongitude = 0.25 * column;

  const GeoidGrid& grid = Grid();
  // Row 720 and column 1440 have no further neighbour. The zeros used there never reach the
  // result, because such a point counts as lying on its grid line. Column 1440 occurs when a tiny
  // negative longitude plus 360 rounds to 360.
  const bool hasEast = column < kColumns - 1;
  const bool hasSouth = row < kRows - 1;
  const double p = grid.At(row, column);
  const double q = hasEast ? grid.At(row, column + 1) : 0.0;
  const double r = hasSouth ? grid.At(row + 1, column) : 0.0;
  const double s = hasEast && hasSouth ? grid.At(row + 1, column + 1) : 0.0;

  const bool onRow = rowLatitude == -90.0 || latitude == rowLatitude;
  const bool onColumn = columnLongitude == 180.0 || longitude == columnLongitude;
  if (onRow && onColumn) return p;
  if (onRow) return InterpolateLinear(longitude, columnLongitude, columnLongitude + 0.25, p, q);
  if (onColumn) return InterpolateLinear(latitude, rowLatitude, rowLatitude - 0.25, p, r);
  // Interpolates down both sides of the cell, then across. At 59.9, 10.3 with p = 20, q = 22, r =
  // 18, s = 20, west is 19.2, east is 21.2 and the result is 19.6.
  const double west = InterpolateLinear(latitude, rowLatitude, rowLatitude - 0.25, p, r);
  const double east = InterpolateLinear(latitude, rowLatitude, rowLatitude - 0.25, q, s);
  return InterpolateLinear(longitude, columnLongitude, columnLongitude + 0.25, west, east);
}

void EarthRadiiOfCurvature(double latitude, double& meridional, double& primeVertical) {
  const double s = std::sin(latitude);
  const double w = 1.0 / std::sqrt(1.0 - 0.00669437999013 * s * s);
  primeVertical = 6378137.0 * w;
  // The factor is 1 minus the constant under the root. At the equator w is 1 and the meridional
  // radius is about 6335439 m; at a pole w * w cancels the factor and both radii agree.
  meridional = primeVertical * 0.99330562000987 * w * w;
}

extern "C" void pos_error(double latitude1, double longitude1, double height1, double latitude2, double longitude2,
                          double height2, double* result) {
  const double meanLatitude = (latitude1 + latitude2) * 0.5;
  const double meanHeight = (height1 + height2) * 0.5;
  double meridional = 0.0, primeVertical = 0.0;
  EarthRadiiOfCurvature(meanLatitude, meridional, primeVertical);
  result[0] = (latitude1 - latitude2) * (meridional + meanHeight);
  // Circles of latitude shrink toward the poles, hence the cosine, which the north distance does
  // not need.
  result[1] = (longitude1 - longitude2) * (primeVertical + meanHeight) * std::cos(meanLatitude);
  // Down is positive: heights of 10 and 4 give -6, as point 1 lies above point 2.
  result[2] = -(height1 - height2);
}

void SetGeoidSeparationModel(GeoidSeparationModel model) { Model() = std::move(model); }
