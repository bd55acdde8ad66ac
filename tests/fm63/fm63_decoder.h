#pragma once
#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A reader of WMO FM 63 BATHY reports written from the code form (Manual on Codes, FM 63-XI and the
// older FM 63-X), independent of the program's writer:
//   Section 1  MiMiMjMj YYMMJ GGgg/ QcLaLaLaLa(La) LoLoLoLoLo(Lo)
//   Section 2  8888k1 IxIxIxXRXR zzTTT ... 999zz zzTTT ... (00000)
//   Section 3  66666 (1ZdZdZdZd) (k5DcDcVcVc)
//   Section 4  D....D or 99999 A1bwnbnbnb
// JJVV gives latitude and longitude in thousandths of a degree, JJYY in degrees and minutes; Qc 1/3/5/7 is
// NE/SE/SW/NW. TTT is in tenths of a degree Celsius, a negative one being 500 plus its magnitude.
namespace fm63_test {

struct Level {
  int depth;          // whole metres
  double value;       // degrees Celsius, or m/s for VELO (the last three digits only)
  bool known = true;  // false for "///"
};

struct Report {
  std::string identifier;
  std::optional<int> day, month, yearDigit, hour, minute;
  int quadrant = 0;  // 0: not given
  std::optional<double> latitude, longitude;  // signed by the quadrant
  int k1 = -1;
  std::string instrument, recorder;
  std::vector<Level> levels;
  bool bottomGroup = false;  // 00000
  bool section3 = false;
  std::optional<int> waterDepth;
  std::string current;
  bool buoyIndicator = false;  // 99999
  std::string callSign;
  std::vector<std::string> errors;
};

inline std::optional<int> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoi(text);
}

inline Report Decode(const std::string& message) {
  Report r;
  std::istringstream in(message);
  std::vector<std::string> g;
  for (std::string word; in >> word;) g.push_back(word);
  std::size_t i = 0;
  auto next = [&]() -> std::string { return i < g.size() ? g[i++] : std::string(); };
  r.identifier = next();
  const bool xi = r.identifier == "JJVV";
  if (r.identifier != "JJVV" && r.identifier != "JJYY" && r.identifier != "VELO")
    r.errors.push_back("identifier " + r.identifier);
  const std::string date = next(), time = next();
  if (date.size() != 5) r.errors.push_back("date group " + date);
  if (time.size() != 5 || time[4] != '/') r.errors.push_back("time group " + time);
  r.day = Number(date.substr(0, 2));
  r.month = Number(date.substr(2, 2));
  r.yearDigit = Number(date.substr(4, 1));
  r.hour = Number(time.substr(0, 2));
  r.minute = Number(time.substr(2, 2));
  // VELO reports take the position layout of whichever code form the group widths show.
  const std::string lat = next(), lon = next();
  const bool thousandths = xi || (r.identifier == "VELO" && lat.size() == 6);
  if (lat.size() != (thousandths ? 6u : 5u) || lon.size() != (thousandths ? 6u : 5u))
    r.errors.push_back("position groups " + lat + " " + lon);
  r.quadrant = Number(lat.substr(0, 1)).value_or(0);
  if (auto la = Number(lat.substr(1)), lo = Number(lon); la && lo && r.quadrant) {
    double a = thousandths ? *la / 1000.0 : *la / 100 + (*la % 100) / 60.0;
    double o = thousandths ? *lo / 1000.0 : *lo / 100 + (*lo % 100) / 60.0;
    if (r.quadrant == 3 || r.quadrant == 5) a = -a;
    if (r.quadrant == 5 || r.quadrant == 7) o = -o;
    r.latitude = a;
    r.longitude = o;
  }
  const std::string indicator = next();
  if (indicator.size() != 5 || indicator.substr(0, 4) != "8888") r.errors.push_back("section 2 " + indicator);
  r.k1 = Number(indicator.substr(4)).value_or(-1);
  const std::string ixxr = next();
  if (ixxr.size() != 5) r.errors.push_back("instrument group " + ixxr);
  r.instrument = ixxr.substr(0, 3);
  r.recorder = ixxr.substr(3);
  // The last group is always the ship's (or buoy's) identifier.
  const std::size_t end = g.empty() ? 0 : g.size() - 1;
  int hundreds = 0;
  while (i < end && g[i] != "66666" && g[i] != "99999") {
    const std::string group = next();
    if (group.size() != 5) {
      r.errors.push_back("section 2 group " + group);
      continue;
    }
    if (group == "00000") {
      r.bottomGroup = true;
      continue;
    }
    if (group.substr(0, 3) == "999") {
      hundreds = Number(group.substr(3)).value_or(-1);
      continue;
    }
    Level level;
    level.depth = hundreds * 100 + Number(group.substr(0, 2)).value_or(-10000);
    if (auto ttt = Number(group.substr(2))) {
      if (r.identifier == "VELO")
        level.value = *ttt;
      else
        level.value = *ttt >= 500 ? -(*ttt - 500) / 10.0 : *ttt / 10.0;
    } else {
      level.known = false;
      level.value = 0;
    }
    r.levels.push_back(level);
  }
  if (i < end && g[i] == "66666") {
    r.section3 = true;
    ++i;
    while (i < end && g[i] != "99999") {
      const std::string group = next();
      if (group[0] == '1' && group.size() >= 5)
        r.waterDepth = Number(group.substr(1));
      else if (group.size() == 5)
        r.current = group;
      else
        r.errors.push_back("section 3 group " + group);
    }
  }
  if (i < end && g[i] == "99999") {
    r.buoyIndicator = true;
    ++i;
  }
  if (i != end) r.errors.push_back("groups before the identifier of section 4 left over");
  r.callSign = end < g.size() ? g[end] : "";
  return r;
}

}  // namespace fm63_test
