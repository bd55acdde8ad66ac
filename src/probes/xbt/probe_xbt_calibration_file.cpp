#include "probes/xbt/probe_xbt_calibration_file.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "foundation/program_folders.h"

namespace {
std::string& PathOverride() {
  static std::string path;
  return path;
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A field that is empty (or only blanks) is 0.0; anything else must be one whole number in the C form. Read
// only as far as a number goes, "7855,16" would calibrate with 7855 ohm and "abc" with 0, both found.
bool ReadNumber(const std::string& field, double& value) {
  std::size_t first = 0;
  while (first < field.size() && IsBlank(field[first])) ++first;
  if (first == field.size()) {
    value = 0.0;
    return true;
  }
  const char* begin = field.c_str() + first;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  for (const char* p = end; *p != '\0'; ++p)
    if (!IsBlank(*p)) return false;
  // strtod also takes "inf", "nan" and hexadecimal forms, which no calibration writes.
  for (const char* p = begin; p != end; ++p)
    if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return false;
  value = v;
  return true;
}
}  // namespace

std::string ThermistorCalibrationFilePath() {
  if (!PathOverride().empty()) return PathOverride();
  // Built once, at the first reader or form, and kept for the run: a later change of the folders is not
  // followed.
  static const std::string path = [] {
    std::string folder = GetConfigFolder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + "ThermistorCalibration.txt";
  }();
  return path;
}

void SetThermistorCalibrationFilePath(std::string path) { PathOverride() = std::move(path); }

int ReadThermistorCalibration(std::string probeSerialNumber, CXBTProbeCalibration& calibration) {
  std::ifstream file(ThermistorCalibrationFilePath(), std::ios::binary);
  if (!file.is_open()) return CalibrationFileNotFound;
  if (file.fail()) return CalibrationReadError;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitAtTabs(line);
    if (fields[0] != probeSerialNumber || fields.size() < 10) continue;
    double numbers[6];
    for (int i = 0; i < 6; ++i)
      if (!ReadNumber(fields[static_cast<std::size_t>(1 + i)], numbers[i])) return CalibrationReadError;
    calibration.ProbeSerialNumber = fields[0];
    calibration.TemperatureCalibrationA = numbers[0];
    calibration.ResistanceCalibrationA = numbers[1];
    calibration.TemperatureCalibrationB = numbers[2];
    calibration.ResistanceCalibrationB = numbers[3];
    calibration.TemperatureCalibrationC = numbers[4];
    calibration.ResistanceCalibrationC = numbers[5];
    calibration.ThermistorSerialNumber = fields[7];
    calibration.NinthFieldText = fields[8];
    calibration.TenthFieldText = fields[9];
    calibration.CalibrationDate = fields.size() > 10 ? fields[10] : "NODATE";
    return CalibrationFound;
  }
  // A read that broke off (a folder at the file's place, a failing disk) is a read error: "not found" would
  // send the operator looking for a serial number that the unread rest of the file may hold.
  return file.bad() ? CalibrationReadError : CalibrationSerialNotFound;
}

std::string ThermistorCalibrationMessage(int result) {
  const char* text = result == CalibrationFileNotFound   ? "Thermistor calibration file not found.\n"
                     : result == CalibrationSerialNotFound ? "Probe serial number not found in thermistor calibration file.\n"
                                                           : "Error reading thermistor calibration file.\n";
  return text + ThermistorCalibrationFilePath();
}
