#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Geomagnetic model coefficient files in the ".COF" layout: one or more models, each a header line followed
// by its coefficient lines, every line exactly 80 characters and a line feed (a CR before the line feed is
// dropped, as a text-mode read would). A header line starts with three blanks and holds name, epoch,
// main-field degree, secular-variation degree, third degree, first year, last year and the two altitude
// limits; a coefficient line holds n, m, g, h, rate of g, rate of h, a text and a line number, in the order
// n = 1.., m = 0..n.
//
// Tolerance: anything that does not fit the layout (a line of another length, a missing line feed, a header
// whose fields do not read, a name longer than 8 characters, a main-field degree outside 1..13, a
// secular-variation degree outside 0..13, more than 30 models, a
// coefficient line out of sequence or unreadable) is refused with the corrupt-record error naming the line,
// counted from 1. Nothing is allocated beyond the text itself. A header read only in part would leave a model
// of degree 0 or of years 0, whose field of nothing would pass as computed; an unreadable coefficient would
// keep the value of the model read before it.

constexpr int kMagneticModelMaxModels = 30;
constexpr int kMagneticModelMaxDegree = 13;
constexpr int kMagneticModelMaxNameLength = 8;
// Index 0 stays empty; degree 13 fills 1..195.
constexpr std::size_t kMagneticCoefficientCount = 196;
using CMagneticCoefficientSet = std::array<double, kMagneticCoefficientCount>;

struct CMagneticModelHeader {
  std::string name;
  double epoch = 0.0;
  int degree = 0;
  int svDegree = 0;
  int thirdDegree = 0;
  double firstYear = 0.0;
  double lastYear = 0.0;
  double minimumAltitude = 0.0;
  double maximumAltitude = 0.0;
  // Byte offset of the line that follows the header (the first coefficient line) and its line number.
  std::size_t position = 0;
  int line = 0;
};

struct CMagneticModelTable {
  std::vector<CMagneticModelHeader> models;
};

// The whole file; throws CMagneticFieldError (open failed) when it cannot be read.
std::string ReadMagneticModelFile(const std::string& path);

// The header scan over a file's text; throws CMagneticFieldError (corrupt record, or no models in path).
void ReadModelTableFromText(const std::string& text, const std::string& path, CMagneticModelTable& table);

// Reads one coefficient block of the model file at path from the line at position: columns 3 and 4 when
// mainField, else 5 and 6, over degree degrees into set (indexes 1..degree(degree + 2), g then h when m > 0).
// The file is opened anew for each block. Returns 0, or -2 when a line is missing, unreadable or out of
// sequence (failedLine then holds its line number, counted from 1) or the file cannot be opened (failedLine
// then 0): a set read only in part would keep the values of another model, or zeros, as this field.
int ReadModelCoefficients(const std::string& path, bool mainField, std::size_t position, int degree,
                          CMagneticCoefficientSet& set, int* failedLine = nullptr);
// The same over a file's text: public so that the fuzz target and the tests feed it bytes without a file.
int ReadModelCoefficientsFromText(const std::string& text, bool mainField, std::size_t position, int degree,
                                  CMagneticCoefficientSet& set, int* failedLine = nullptr);
