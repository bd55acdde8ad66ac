/*
 * Reads model coefficient files in two steps. The header scan goes through the whole text, checks
 * the length of the lines and records for each model the byte offset at which its coefficients
 * begin; the coefficient reader then starts from such an offset and reads one block. Both take
 * lines from NextLine and columns from CFields. The scan does not parse coefficient lines, so a
 * bad number there shows only when its block is read. The scan reports failure by throwing, the
 * coefficient readers by returning -2.
 */
#include "geomag/magnetic_model_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "geomag/magnetic_field_error.h"

namespace {

// Measured after NextLine has dropped the line ending, so files with LF and with CR LF both give
// 80.
constexpr std::size_t kLineContent = 80;

[[noreturn]] void ThrowCorrupt(int line) {
  CMagneticFieldError error;
  error.SetCorruptRecord(line);
  throw error;
}

// One line from offset: its content without the line feed (and without a CR before it). False at the end of
// the text; hasLineFeed false for a last line without one.
bool NextLine(const std::string& text, std::size_t& offset, std::string_view& content, bool& hasLineFeed) {
  // Also stops a start position beyond the text before substr could throw on it.
  if (offset >= text.size()) return false;
  const std::size_t end = text.find('\n', offset);
  hasLineFeed = end != std::string::npos;
  const std::size_t stop = hasLineFeed ? end : text.size();
  // The view points into text, which must outlive it.
  content = std::string_view(text).substr(offset, stop - offset);
  if (hasLineFeed && !content.empty() && content.back() == '\r') content.remove_suffix(1);
  offset = hasLineFeed ? end + 1 : text.size();
  return true;
}

// Splits a line at blanks and tabs, left to right. A read consumes its field even when it fails,
// so the order of the calls is the order of the columns.
class CFields {
 public:
  explicit CFields(std::string_view line) : line_(line) {}

  bool Text(std::string& value) {
    const std::string_view field = Next();
    if (field.empty()) return false;
    value.assign(field);
    return true;
  }
  bool Integer(int& value) {
    const std::string_view field = Unsigned(Next());
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be used: "12.5" stops at the point and is refused, though value already
    // holds 12. A number too large for int fails through ec.
    return !field.empty() && result.ec == std::errc() && result.ptr == field.data() + field.size();
  }
  bool Real(double& value) {
    const std::string_view field = Unsigned(Next());
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    return !field.empty() && result.ec == std::errc() && result.ptr == field.data() + field.size() &&
           std::isfinite(value);
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t'; }
  // A plus sign is read as the stream formats read it; from_chars takes only the minus.
  static std::string_view Unsigned(std::string_view field) {
    // A second sign keeps the plus in place, so from_chars refuses "+-5" instead of reading -5.
    if (field.size() > 1 && field.front() == '+' && field[1] != '-' && field[1] != '+') field.remove_prefix(1);
    return field;
  }
  std::string_view Next() {
    while (position_ < line_.size() && Blank(line_[position_])) ++position_;
    const std::size_t start = position_;
    while (position_ < line_.size() && !Blank(line_[position_])) ++position_;
    return line_.substr(start, position_ - start);
  }

  std::string_view line_;
  std::size_t position_ = 0;
};

// A line starting with two blanks and a digit is still a coefficient line.
bool IsHeaderLine(std::string_view line) { return line.size() >= 3 && line.substr(0, 3) == "   "; }

// The && chain reads the nine fields in column order and stops at the first failure, leaving model
// partly filled; the caller must then discard it.
bool ParseHeader(std::string_view line, CMagneticModelHeader& model) {
  CFields fields(line);
  return fields.Text(model.name) && model.name.size() <= static_cast<std::size_t>(kMagneticModelMaxNameLength) &&
         fields.Real(model.epoch) && fields.Integer(model.degree) && fields.Integer(model.svDegree) &&
         fields.Integer(model.thirdDegree) && fields.Real(model.firstYear) && fields.Real(model.lastYear) &&
         fields.Real(model.minimumAltitude) && fields.Real(model.maximumAltitude) && model.degree >= 1 &&
         model.degree <= kMagneticModelMaxDegree &&
         // A negative secular-variation degree of -3 or less gives a positive block size (n(n+2)), so the
         // extrapolation would add to the first coefficients rates never read for this model: a wrong field.
         model.svDegree >= 0 && model.svDegree <= kMagneticModelMaxDegree;
}

}  // namespace

// Bytes come back unchanged, CRs included, so an offset found in one read of a file fits the next
// read of it.
std::string ReadMagneticModelFile(const std::string& path) {
  // With an error_code a failed lookup answers false instead of throwing a filesystem error, so it
  // ends in the open-failed error below.
  std::error_code code;
  std::ifstream file;
  // A folder opens on Linux but does not read: only a regular file is a model file.
  if (!path.empty() && std::filesystem::is_regular_file(path, code)) file.open(path, std::ios::binary);
  std::ostringstream content;
  if (file.is_open()) content << file.rdbuf();
  // An empty file passes here and gives an empty text, which the header scan refuses as having no
  // models.
  if (!file.is_open() || file.bad()) {
    CMagneticFieldError error;
    error.SetOpenFailed(path);
    throw error;
  }
  return content.str();
}

void ReadModelTableFromText(const std::string& text, const std::string& path, CMagneticModelTable& table) {
  // Filled apart and moved out at the end, so a throw leaves the caller's table as it was.
  CMagneticModelTable read;
  std::size_t offset = 0;
  std::string_view line;
  bool hasLineFeed = false;
  for (int number = 1; NextLine(text, offset, line, hasLineFeed); ++number) {
    if (!hasLineFeed || line.size() != kLineContent) ThrowCorrupt(number);
    if (!IsHeaderLine(line)) continue;
    CMagneticModelHeader model;
    if (read.models.size() >= static_cast<std::size_t>(kMagneticModelMaxModels) || !ParseHeader(line, model)) {
      ThrowCorrupt(number);
    }
    model.position = offset;
    model.line = number + 1;
    read.models.push_back(std::move(model));
  }
  if (read.models.empty()) {
    CMagneticFieldError error;
    error.SetNoModels(path);
    throw error;
  }
  table = std::move(read);
}

int ReadModelCoefficients(const std::string& path, bool mainField, std::size_t position, int degree,
                          CMagneticCoefficientSet& set, int* failedLine) {
  std::string text;
  try {
    text = ReadMagneticModelFile(path);
  } catch (const CMagneticFieldError&) {
    if (failedLine) *failedLine = 0;
    return -2;
  }
  return ReadModelCoefficientsFromText(text, mainField, position, degree, set, failedLine);
}

// The set is written while lines are read: after -2 it may mix new and earlier values and must not
// be used. On success, entries above degree(degree + 2) keep what they held.
int ReadModelCoefficientsFromText(const std::string& text, bool mainField, std::size_t position, int degree,
                                  CMagneticCoefficientSet& set, int* failedLine) {
  // The line number, for the message only, is counted when a line fails.
  int number = 0;
  std::size_t offset = position;
  std::size_t index = 0;
  // The clamp keeps index within the array: degree 13 ends at 13 * 15 = 195, the last slot.
  const int degrees = degree < 0 ? 0 : (degree > kMagneticModelMaxDegree ? kMagneticModelMaxDegree : degree);
  for (int n = 1; n <= degrees; ++n) {
    for (int m = 0; m <= n; ++m, ++number) {
      std::string_view line;
      bool hasLineFeed = false;
      int readN = 0;
      int readM = 0;
      double g = 0.0;
      double h = 0.0;
      double gRate = 0.0;
      double hRate = 0.0;
      // The header test keeps a block with too few lines from running into the next model.
      bool ok = NextLine(text, offset, line, hasLineFeed) && hasLineFeed && line.size() == kLineContent &&
                !IsHeaderLine(line);
      if (ok) {
        CFields fields(line);
        ok = fields.Integer(readN) && fields.Integer(readM) && fields.Real(g) && fields.Real(h) &&
             fields.Real(gRate) && fields.Real(hRate) && readN == n && readM == m;
      }
      if (!ok) {
        if (failedLine) {
          int before = 1;
          for (std::size_t i = 0; i < position && i < text.size(); ++i) {
            if (text[i] == '\n') ++before;
          }
          *failedLine = before + number;
        }
        return -2;
      }
      // The increment comes first, so slot 0 is skipped: n = 1 fills 1 for m = 0, then 2 and 3 for
      // m = 1. The h of an m = 0 line must read as a number but is not stored.
      set[++index] = mainField ? g : gRate;
      if (m != 0) set[++index] = mainField ? h : hRate;
    }
  }
  return 0;
}
