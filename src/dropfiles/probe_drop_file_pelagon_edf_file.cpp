#include "dropfiles/probe_drop_file_pelagon_edf_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <locale>
#include <sstream>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_pelagon.h"
#include "foundation/whole_file.h"

using namespace PelagonEDF;

namespace {

bool LineBeginsWith(std::string_view line, const char* text) { return line.starts_with(text); }
bool Contains(std::string_view line, const char* text) { return line.find(text) != std::string_view::npos; }
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Calls cell(text) for each white-space separated cell of the line, at most `most`; answers the count.
template <class Cell>
std::size_t ForEachToken(std::string_view line, std::size_t most, Cell cell) {
  std::size_t count = 0, p = 0;
  while (p < line.size() && count < most) {
    while (p < line.size() && IsWhiteSpace(line[p])) ++p;
    const std::size_t start = p;
    while (p < line.size() && !IsWhiteSpace(line[p])) ++p;
    if (p > start) {
      cell(line.substr(start, p - start));
      ++count;
    }
  }
  return count;
}

std::size_t TokenCount(std::string_view line) {
  return ForEachToken(line, std::string_view::npos, [](std::string_view) {});
}

// The cells of a row as numbers, at most `most`, appended to values; answers the count of cells. A cell is a
// white-space separated token: none for the invalid-data texts and for a token that does not begin with a
// number. A number never spans white space, so it is read straight from the row and the scan for the token's
// end goes on from where the number stopped: each byte of the row is looked at once.
std::size_t ReadRowValues(std::string_view line, std::size_t most, std::vector<double>& values) {
  std::size_t count = 0;
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end && count < most) {
    while (p < end && IsWhiteSpace(*p)) ++p;
    if (p == end) break;
    const char* const start = p;
    double value = GetMissingValue();
    p += ReadLeadingNumber(start, end, value);
    while (p < end && !IsWhiteSpace(*p)) ++p;
    const std::string_view cell(start, static_cast<std::size_t>(p - start));
    // A token holds no blanks, so these are the invalid-data texts as IsInvalidDataText knows them.
    if (cell == "-99" || cell == "//") value = GetMissingValue();
    values.push_back(value);
    ++count;
  }
  return count;
}

// A text file larger than this is no export data file.
constexpr std::uint64_t kMaximumEDFFileSize = kMaximumTextDropFileBytes;

// The units text behind a units label at the start of a line; false when the line has no such label.
bool EDFUnitsText(std::string_view line, std::string& units) {
  for (const char* label : {"Units            :", "Display Units    :"}) {
    std::size_t end = 0;
    if (!MatchLabel(line, label, end)) continue;
    const std::size_t start = line.find_first_not_of(' ', end);
    units = start == std::string_view::npos ? std::string() : std::string(line.substr(start));
    while (!units.empty() && IsWhiteSpace(units.back())) units.pop_back();
    return true;
  }
  return false;
}

}  // namespace

// ---- Read

void CPelagonEDFFile::Read(CProgressDisplay& progress, const std::string& path) {
  std::string bytes;
  if (!ReadDropFileBytes(path, kMaximumEDFFileSize, FileDescription(), bytes, readError)) return;
  ReadOwnText(progress, path, std::move(bytes));
}

void CPelagonEDFFile::ReadText(CProgressDisplay& progress, const std::string& path, const std::string& bytes) {
  if (!Refused(bytes.size())) ReadOwnText(progress, path, bytes);
}

bool CPelagonEDFFile::Refused(std::size_t size) {
  readWarning.clear();
  if (size <= kMaximumEDFFileSize) return false;
  readError = "The file is " + std::to_string(size) + " bytes long; a " + FileDescription() + " holds at most " +
              std::to_string(kMaximumEDFFileSize) + " bytes.";
  return true;
}

void CPelagonEDFFile::ReadOwnText(CProgressDisplay& progress, const std::string& path, std::string bytes) {
  if (Refused(bytes.size())) return;
  readError.clear();
  text = std::move(bytes);
  lastLineCut = !text.empty() && text.back() != '\n';
  progress.SetCaption("Reading file....");
  progress.SetMaximum(static_cast<int>(text.size()));
  // Each refresh repaints the window: a step of a few rows would repaint it tens of thousands of times in a
  // long file, for a count nobody can read that fast.
  progress.SetRefreshStep(64u << 10);
  progress.SetPosition(0);
  progress.Show();
  filePath = path;
  // The lines are views of the text, which the reader keeps: the table's cells are read from it again only
  // when their text is asked for.
  std::vector<std::string_view> lines;
  const std::string_view all(text);
  std::size_t p = 0;
  bool first = true;
  while (p < all.size()) {
    if (!first && !progress.ShouldContinue()) break;
    std::size_t end = all.find('\n', p);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(p, end - p);
    p = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      formatGeneration = GetFormatVersion(std::string(line));
      first = false;
      continue;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(line.size());
    if (!line.empty()) {
      TestLine(line);
      lines.push_back(line);
    }
    progress.Advance(length);
  }
  // The column names decide; the post-processing line only when the file names no temperature column.
  if (calibratedColumn || uncalibratedColumn)
    temperatureKind = calibratedColumn && uncalibratedColumn ? TemperatureBoth
                      : calibratedColumn                     ? TemperatureCalibrated
                                                             : TemperatureUncalibrated;
  else if (operationsKind != 0)
    temperatureKind = operationsKind;
  if (!unknownUnits.empty()) {
    // Values in units the program does not know would be shown as metres and degrees Celsius.
    readError = "The file's units \"" + unknownUnits + "\" are neither Metric nor English.";
    progress.Hide();
    return;
  }
  if (progress.ShouldContinue()) ParseLines(progress, lines);
  // Without its first line and without a probe type the file is no export data file at all.
  if (formatGeneration == 0 && Text(PelagonEDF::ProbeType).empty()) {
    readError = "The file does not begin with the first line of a " + FileDescription() +
                " (\"// ZR40 EXPORT DATA FILE  (EDF)\").";
    readWarning.clear();
  }
  progress.Hide();
}

void CPelagonEDFFile::TestLine(std::string_view line) {
  // Only a line with a colon, a capital C or a "Depth (" heading can say anything here: the table's rows
  // are passed over at the speed of memchr.
  if (!std::memchr(line.data(), ':', line.size()) && !std::memchr(line.data(), 'C', line.size()) &&
      !LineBeginsWith(line, "Depth ("))
    return;
  if (std::string units; EDFUnitsText(line, units) && units != "Metric" && units != "English" &&
                         unknownUnits.empty())
    unknownUnits = units.empty() ? std::string("(none)") : units;
  if (Contains(line, "Units            :  Metric")) unitsSystem = UnitsMetric;
  else if (Contains(line, "Units            :  English")) unitsSystem = UnitsEnglish;
  if (Contains(line, "Display Units    :  Metric")) unitsSystem = UnitsMetric;
  else if (Contains(line, "Display Units    :  English")) unitsSystem = UnitsEnglish;
  auto name = [&](std::string_view text) {
    if (LineBeginsWith(text, "Calibrated Temperature") || LineBeginsWith(text, "Temperature Calibrated"))
      calibratedColumn = true;
    else if (LineBeginsWith(text, "Temperature ("))
      uncalibratedColumn = true;
  };
  if (LineBeginsWith(line, "Field")) {
    // "Field4           :  Calibrated Temperature (°C)"
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      const std::size_t start = line.find_first_not_of(' ', colon + 1);
      if (start != std::string_view::npos) name(line.substr(start));
    }
  } else if (LineBeginsWith(line, "Depth (")) {
    // "Depth (m)  - Temperature (°C) - Temperature Calibrated (°C) - Sound Velocity (m/s)"
    for (std::size_t at = line.find(" - "); at != std::string_view::npos; at = line.find(" - ", at + 3))
      name(line.substr(at + 3));
  } else if (Contains(line, " Both Calibrated and Uncalibrated Temperature")) {
    operationsKind = TemperatureBoth;
  } else if (Contains(line, " Calibrated Temperature")) {
    operationsKind = TemperatureCalibrated;
  }
}

void CPelagonEDFFile::ParseLines(CProgressDisplay& progress, const std::vector<std::string_view>& lines) {
  header.Match(lines);
  ReadMemo(lines);
  ReadInformationFields(lines);
  ReadDataTable(progress, lines);
}

// Version 3: between "// Memo" and the next comment line. Version 2: after the line that announces the memo
// fields and the "//" line below it, up to the next comment line.
bool CPelagonEDFFile::ReadMemo(const std::vector<std::string_view>& lines) {
  std::size_t start = lines.size();
  for (std::size_t i = 0; i < lines.size() && start == lines.size(); ++i) {
    if (LineBeginsWith(lines[i], "// Memo")) {
      start = i + 1;
    } else if (lines[i] == "// Here are the contents of the memo fields.") {
      start = i + 1;
      if (start < lines.size() && lines[start] == "//") ++start;
    }
  }
  std::size_t end = start;
  while (end < lines.size() && !LineBeginsWith(lines[end], "//")) ++end;
  if (end >= lines.size()) return false;
  for (std::size_t i = start; i < end; ++i) memoLines.emplace_back(lines[i]);
  return true;
}

// The lines after the serial number line up to the next comment line; name and value are split where the
// exporting side put them (the first ":  "), else at the last colon.
bool CPelagonEDFFile::ReadInformationFields(const std::vector<std::string_view>& lines) {
  const auto& elements = HeaderElements();
  std::size_t start = lines.size();
  for (const char* label : {elements[SerialNumber].label, elements[SerialNumber].alternativeLabel}) {
    for (std::size_t i = 0, end = 0; i < lines.size(); ++i)
      if (MatchLabel(lines[i], label, end)) {
        start = i + 1;
        break;
      }
    if (start != lines.size()) break;
  }
  std::size_t end = start;
  while (end < lines.size() && !LineBeginsWith(lines[end], "//")) ++end;
  if (start >= lines.size() || end >= lines.size()) return false;
  for (std::size_t i = start; i < end; ++i) {
    const std::string_view line = lines[i];
    std::size_t colon = line.find(":  ");
    if (colon == std::string_view::npos) colon = line.rfind(':');
    if (colon == std::string_view::npos) continue;
    const std::size_t nameEnd = line.find_last_not_of(' ', colon == 0 ? 0 : colon - 1);
    infoNames.emplace_back(colon == 0 || nameEnd == std::string_view::npos ? std::string_view()
                                                                         : line.substr(0, nameEnd + 1));
    const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
    infoValues.emplace_back(valueStart == std::string_view::npos ? std::string_view() : line.substr(valueStart));
  }
  return true;
}

// Where the rows begin. Version 3: after "// Data" (never "// Data Fields"). Version 2: after the column
// heading, which follows the last comment line before it. Otherwise: two lines after the first comment or
// "Field" line that a "Depth" heading or a "// Data" line follows.
std::size_t CPelagonEDFFile::FindFirstDataRow(const std::vector<std::string_view>& lines) const {
  if (formatGeneration == 3) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (LineBeginsWith(lines[i], "// Data") && !LineBeginsWith(lines[i], "// Data Fields")) return i + 1;
  } else if (formatGeneration == 2) {
    for (std::size_t i = lines.size(); i-- > 1;)
      if (LineBeginsWith(lines[i], "Depth") && LineBeginsWith(lines[i - 1], "//")) return i + 1;
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if ((LineBeginsWith(lines[i], "//") || LineBeginsWith(lines[i], "Field")) &&
        (LineBeginsWith(lines[i + 1], "Depth") || LineBeginsWith(lines[i + 1], "// Data")))
      return i + 2;
  return lines.size();
}

bool CPelagonEDFFile::ReadDataTable(CProgressDisplay& progress, const std::vector<std::string_view>& lines) {
  const std::size_t first = FindFirstDataRow(lines);
  const std::size_t firstCount = first < lines.size() ? TokenCount(lines[first]) : 0;
  if (firstCount == 0) {
    // A file that names its probe but holds no row was cut off in its header (or exported without data).
    if (!Text(PelagonEDF::ProbeType).empty())
      readWarning = "The file ends before its data rows: no rows were read.";
    return false;
  }
  columnCount = static_cast<std::uint32_t>(firstCount);
  const std::size_t count = lines.size() - first;
  rowStarts.reserve(count);
  values.reserve(count * columnCount);
  std::size_t lastRowCells = 0;
  progress.SetCaption("Reading probe data....");
  progress.SetRefreshStep(1000);
  progress.SetMaximum(static_cast<int>(count));
  progress.SetPosition(0);
  for (std::size_t i = first; i < lines.size() && progress.ShouldContinue(); ++i) {
    // Each cell is read as a number once, here; a row shorter than the first has no more.
    rowStarts.push_back(static_cast<std::uint32_t>(lines[i].data() - text.data()));
    lastRowCells = ReadRowValues(lines[i], columnCount, values);
    values.resize(rowStarts.size() * columnCount, GetMissingValue());
    progress.Increment();
  }
  progress.SetPosition(static_cast<std::uint32_t>(count));
  progress.Refresh();
  // A file cut off in its last row: the row lacks its line end and cells that the table announces (the
  // number of data fields, else the first row's cells). Its last cell may be cut too, so it is not kept.
  const double announced = Number(PelagonEDF::NumDataFields);
  const std::size_t expected = !IsMissingValue(announced) && announced >= 1.0 && announced <= 1000.0
                                   ? static_cast<std::size_t>(announced)
                                   : firstCount;
  if (lastLineCut && rowStarts.size() == count && !rowStarts.empty() && lastRowCells < expected) {
    rowStarts.pop_back();
    values.resize(rowStarts.size() * columnCount);
    readWarning = "The file stops short in its last row: " + DropFileRowsText(rowStarts.size()) + " read.";
  }
  return true;
}

// ---- Getters

std::string CPelagonEDFFile::GetListItem(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

bool CPelagonEDFFile::GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  return ParseDateText(Text(DateOfLaunch), year, month, day);
}

bool CPelagonEDFFile::GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) {
  return ParseTimeText(Text(TimeOfLaunch), hour, minute, second);
}

std::string CPelagonEDFFile::GetCell(int record, int column) const {
  if (record < 0 || column < 0 || static_cast<std::size_t>(record) >= rowStarts.size() ||
      static_cast<std::uint32_t>(column) >= columnCount)
    return {};
  const std::string_view rest = std::string_view(text).substr(rowStarts[static_cast<std::size_t>(record)]);
  std::string_view cell;
  int at = 0;
  ForEachToken(rest.substr(0, rest.find('\n')), static_cast<std::size_t>(column) + 1, [&](std::string_view token) {
    if (at++ == column) cell = token;
  });
  return std::string(cell);
}

double CPelagonEDFFile::GetValue(int record, int column) {
  if (record < 0 || column < 0 || static_cast<std::size_t>(record) >= rowStarts.size() ||
      static_cast<std::uint32_t>(column) >= columnCount)
    return GetMissingValue();
  return values[static_cast<std::size_t>(record) * columnCount + static_cast<std::size_t>(column)];
}

void CPelagonEDFFile::GetPointValues(int point, std::span<double> values) {
  // GetValue for each column, with the row checked once.
  const std::size_t n = std::min(values.size(), std::size_t{columnCount});
  if (point < 0 || static_cast<std::size_t>(point) >= rowStarts.size()) {
    std::fill_n(values.begin(), n, GetMissingValue());
    return;
  }
  std::copy_n(this->values.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(point) * columnCount), n,
              values.begin());
}

bool CPelagonEDFFile::IsXSV() const { return IsXSVProbeName(Text(ProbeType).c_str()); }

double CPelagonEDFFile::Generation3Column(int r, int column) {
  return formatGeneration == 3 ? GetValue(r, column) : GetMissingValue();
}

// XBT columns. Version 3: time, resistance and/or calibrated resistance, depth, temperature and/or calibrated
// temperature, sound velocity. Version 2: depth, temperature and/or calibrated temperature, sound velocity.
double CPelagonEDFFile::GetDepthAt(int r) {
  if (formatGeneration == 2) return GetValue(r, 0);
  if (formatGeneration == 3) return GetValue(r, IsBoth() ? 3 : 2);
  return GetMissingValue();
}

double CPelagonEDFFile::GetResistanceAt(int r) {
  if (formatGeneration != 3 || IsCalibratedTemperatureOnly()) return GetMissingValue();
  return GetValue(r, 1);
}

double CPelagonEDFFile::GetCalibratedResistanceAt(int r) {
  if (formatGeneration != 3 || IsUncalibratedTemperatureOnly()) return GetMissingValue();
  return GetValue(r, IsBoth() ? 2 : 1);
}

double CPelagonEDFFile::GetTemperatureAt(int r) {
  if (IsCalibratedTemperatureOnly()) return GetMissingValue();
  if (formatGeneration == 2) return GetValue(r, 1);
  if (formatGeneration == 3) return GetValue(r, IsBoth() ? 4 : 3);
  return GetMissingValue();
}

double CPelagonEDFFile::GetCalibratedTemperatureAt(int r) {
  if (IsUncalibratedTemperatureOnly()) return GetMissingValue();
  if (formatGeneration == 2) return GetValue(r, IsBoth() ? 2 : 1);
  if (formatGeneration == 3) return GetValue(r, IsBoth() ? 5 : 3);
  return GetMissingValue();
}

double CPelagonEDFFile::GetSoundVelocityAt(int r) {
  if (IsXSV()) return GetXSVSoundVelocityAt(r);
  if (formatGeneration == 2) return GetValue(r, IsBoth() ? 3 : 2);
  if (formatGeneration == 3) return GetValue(r, IsBoth() ? 6 : 4);
  return GetMissingValue();
}

// XSV rows: version 3 time, frequency, depth, sound velocity; version 2 depth, sound velocity.
double CPelagonEDFFile::GetXSVSoundVelocityAt(int r) {
  if (formatGeneration == 2) return GetValue(r, 1);
  if (formatGeneration == 3) return GetValue(r, 3);
  return GetMissingValue();
}

double CPelagonEDFFile::XCTDColumn(int r, int offset) {
  if (formatGeneration == 2) return GetValue(r, offset);
  if (formatGeneration == 3) return GetValue(r, 2 + offset);
  return GetMissingValue();
}

// The frame word of version 3 XCTD rows, written in hexadecimal.
std::int64_t CPelagonEDFFile::GetXCTDFrameAt(int r) {
  if (formatGeneration != 3) return -1;
  std::string cell = GetCell(r, 1);
  std::size_t p = 0;
  if (p < cell.size() && cell[p] == '+') ++p;
  if (cell.compare(p, 2, "0x") == 0 || cell.compare(p, 2, "0X") == 0) p += 2;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(cell.data() + p, cell.data() + cell.size(), value, 16);
  if (error != std::errc() || end == cell.data() + p || value > 0xFFFFFFFFull) return -1;
  return static_cast<std::int64_t>(value);
}

double CPelagonEDFFile::GetXBPDecelerationAt(int r) {
  if (formatGeneration == 2) return GetValue(r, 1);
  if (formatGeneration == 3) return GetValue(r, 4);
  return GetMissingValue();
}

double CPelagonEDFFile::GetXBPSampleRate() {
  const double stated = Number(PelagonEDF::SampleRate);
  if (!IsMissingValue(stated) || formatGeneration != 3) return stated;
  // The rows with a time (those before the launch have none); at least three, evenly spaced.
  const int count = static_cast<int>(rowStarts.size());
  int first = 0, last = count - 1;
  while (first < count && IsMissingValue(GetValue(first, 1))) ++first;
  while (last > first && IsMissingValue(GetValue(last, 1))) --last;
  if (last - first < 2) return GetMissingValue();
  const double start = GetValue(first, 1), span = GetValue(last, 1) - start;
  if (!(span > 0.0)) return GetMissingValue();
  const double step = span / (last - first);
  // Times carry five decimals: a row may stray from the even spacing by their rounding only.
  for (int r = first; r <= last; ++r) {
    const double time = GetValue(r, 1);
    if (IsMissingValue(time) || std::fabs(time - (start + (r - first) * step)) > 2e-5)
      return GetMissingValue();
  }
  return std::round(1.0 / step);
}

// XCP rows: version 3 time, depth, temperature, velocities north, east and error, rotation, probe area, then
// the raw channels; version 2 has no time column.
double CPelagonEDFFile::XCPColumn(int r, int offset) {
  return GetValue(r, formatGeneration == 2 ? offset : offset + 1);
}

int CPelagonEDFFile::GetXCPSampleAt(int r) {
  const double value = GetValue(r, 8);
  if (IsMissingValue(value) || !(std::fabs(value) < 2147483647.0)) return 0;
  return static_cast<int>(value);
}

// ---- Dump

std::string CPelagonEDFFile::DumpText() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << header.Listing() << '\n';
  const std::size_t perLine = columnCount == 0 ? 1 : columnCount;
  std::size_t n = 0;
  for (std::size_t r = 0; r < rowStarts.size(); ++r)
    for (std::size_t c = 0; c < perLine; ++c) {
      out << std::setw(15) << GetCell(static_cast<int>(r), static_cast<int>(c));
      if (++n % perLine == 0) out << '\n';
    }
  return out.str();
}

void CPelagonEDFFile::WriteDebugDump(CProgressDisplay&, const std::string& path) {
  const std::string text = DumpText();
  WriteWholeFile(path, [&](std::ostream& out) {
    out << text;
    return static_cast<bool>(out);
  });
}
