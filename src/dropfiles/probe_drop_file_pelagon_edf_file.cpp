#include "dropfiles/probe_drop_file_pelagon_edf_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// Every line of a file is tested against several texts: their lengths are known here, not counted per line.
template <std::size_t N>
bool LineBeginsWith(std::string_view line, const char (&text)[N]) {
  return line.size() >= N - 1 && std::memcmp(line.data(), text, N - 1) == 0;
}
template <std::size_t N>
bool Contains(std::string_view line, const char (&text)[N]) {
  return line.find(std::string_view(text, N - 1)) != std::string_view::npos;
}
// Blank, tab, line feed, vertical tab, form feed, carriage return: the last five are '\t' to '\r' in a row.
bool IsWhiteSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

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
    // A token holds no blanks, so these are the invalid-data texts as IsInvalidDataText knows them: the
    // writer marks a value it lacks so; read as a number, a missing temperature would stand as -99 degrees.
    if (cell == "-99" || cell == "//") value = GetMissingValue();
    values.push_back(value);
    ++count;
  }
  return count;
}

// The frame word of a cell written in hexadecimal (a sign and "0x" before it or not), as the 32 bits of the
// word; -1 when it holds none.
std::int64_t ReadFrameWord(std::string_view cell) {
  std::size_t p = 0;
  const bool negative = p < cell.size() && cell[p] == '-';
  if (p < cell.size() && (cell[p] == '+' || cell[p] == '-')) ++p;
  if (cell.substr(p, 2) == "0x" || cell.substr(p, 2) == "0X") p += 2;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(cell.data() + p, cell.data() + cell.size(), value, 16);
  if (error != std::errc() || end == cell.data() + p || value > 0xFFFFFFFFull) return -1;
  return static_cast<std::int64_t>(negative ? (0x100000000ull - value) & 0xFFFFFFFFull : value);
}

// The form of a cell's number as the writers give it: the count of characters after its point, or, for a
// cell without one, its width. A cell cut at the end of a file shows fewer of them than its column does.
std::size_t EDFCellForm(std::string_view cell) {
  const std::size_t point = cell.find('.');
  return point == std::string_view::npos ? cell.size() + 1000 : cell.size() - point - 1;
}

bool IsEDFInvalidText(std::string_view cell) { return cell == "-99" || cell == "//"; }

// The last white-space separated cell of a row, found from its end.
std::string_view LastEDFToken(std::string_view line) {
  std::size_t end = line.size();
  while (end > 0 && IsWhiteSpace(line[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsWhiteSpace(line[start - 1])) --start;
  return line.substr(start, end - start);
}

constexpr std::size_t kRowLacksCells = static_cast<std::size_t>(-1), kLastCellNoValue = static_cast<std::size_t>(-2);

// The form of a row's last cell (EDFCellForm); kRowLacksCells for a row with fewer than `columns` cells,
// kLastCellNoValue for one whose last cell is an invalid-data text.
std::size_t LastCellForm(std::string_view row, std::size_t columns) {
  if (ForEachToken(row, columns, [](std::string_view) {}) < columns) return kRowLacksCells;
  const std::string_view last = LastEDFToken(row);
  return IsEDFInvalidText(last) ? kLastCellNoValue : EDFCellForm(last);
}

// Whether the last row of `table` (rows each ending with a line feed, those of this read from `begin` on, the
// last from `lastAt`) is whole by its format: every cell, the last in the form of the last value cell of the
// nearest row before it that holds every cell and a value there; with no such row a lone row is judged cut.
// Only the last row of a file can be cut, so the rows before it are looked at only when it lacks its line end.
bool IsLastRowWhole(std::string_view table, std::size_t begin, std::size_t lastAt, std::size_t columns) {
  const std::size_t form = LastCellForm(table.substr(lastAt, table.size() - 1 - lastAt), columns);
  if (form == kRowLacksCells) return false;
  if (form == kLastCellNoValue) return true;
  for (std::size_t end = lastAt; end > begin;) {
    // The row before ends with the line feed at end - 1.
    const std::size_t feed = end - 1 > begin ? table.rfind('\n', end - 2) : std::string_view::npos;
    const std::size_t start = feed == std::string_view::npos || feed < begin ? begin : feed + 1;
    const std::size_t before = LastCellForm(table.substr(start, end - 1 - start), columns);
    if (before != kRowLacksCells && before != kLastCellNoValue) return before == form;
    end = start;
  }
  return false;
}

// A line of numbers, frame words and invalid-data texts only, as a row of the table is.
bool IsRowOfNumbers(std::string_view line) {
  bool number = true, value = false;
  ForEachToken(line, std::string_view::npos, [&](std::string_view cell) {
    if (IsEDFInvalidText(cell)) return;
    double read = 0.0;
    // A frame word is hexadecimal; a word of the letters A to F alone ("Cafe") is no number.
    const bool frameWord = cell.find_first_not_of("0123456789ABCDEFabcdefx") == std::string_view::npos &&
                           cell.find_first_of("0123456789") != std::string_view::npos;
    if (!frameWord && ReadLeadingNumber(cell.data(), cell.data() + cell.size(), read) != cell.size())
      number = false;
    value = true;
  });
  // A comment line ("//") holds no value.
  return number && value;
}

// Whether the line holds a ':', a 'C' or an 'F': sixteen bytes at a time in one pass (the last sixteen read
// again where the line is no multiple of them), where three searches of every line were a tenth of a file's
// reading.
bool HoldsColonCOrF(std::string_view line) {
#if defined(__SSE2__)
  if (line.size() >= 16) {
    const __m128i colon = _mm_set1_epi8(':'), c = _mm_set1_epi8('C'), f = _mm_set1_epi8('F');
    const auto holds = [&](std::size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
      const __m128i hits =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, colon), _mm_cmpeq_epi8(bytes, c)), _mm_cmpeq_epi8(bytes, f));
      return _mm_movemask_epi8(hits) != 0;
    };
    for (std::size_t at = 0; at + 16 <= line.size(); at += 16)
      if (holds(at)) return true;
    return line.size() % 16 != 0 && holds(line.size() - 16);
  }
#endif
  for (char ch : line)
    if (ch == ':' || ch == 'C' || ch == 'F') return true;
  return false;
}

// A text file larger than this is no export data file: its rows, which the reader holds, would take memory
// until the program stops for the lack of it.
constexpr std::uint64_t kMaximumEDFFileSize = kMaximumTextDropFileBytes;

}  // namespace

// ---- Read

void CPelagonEDFFile::Read(CProgressDisplay& progress, const std::string& path) {
  readWarning.clear();
  CDropFileLines source;
  if (!source.Open(path, kMaximumEDFFileSize, FileDescription(), readError)) return;
  ReadLines(progress, path, source);
}

void CPelagonEDFFile::ReadText(CProgressDisplay& progress, const std::string& path, const std::string& bytes) {
  if (Refused(bytes.size())) return;
  CDropFileLines source;
  source.Use(bytes);
  ReadLines(progress, path, source);
}

bool CPelagonEDFFile::Refused(std::size_t size) {
  readWarning.clear();
  if (size <= kMaximumEDFFileSize) return false;
  readError = "The file is " + std::to_string(size) + " bytes long; a " + FileDescription() + " holds at most " +
              std::to_string(kMaximumEDFFileSize) + " bytes.";
  return true;
}

// This stands for holding the whole file as the line list and reading the table from it afterwards: every
// line is tested as one, in the same order, and the same table comes out. Two passes over the file, block by
// block, so that neither the file nor its lines are ever held whole: the
// first notes what the lines tell (format, units, temperature names) and where the table begins, the second
// keeps the lines before the table and reads the rows as numbers. The line list the header is parsed from is
// therefore the lines before the table; the rows go straight into the table, each tested as a line too (a
// file of the largest size held as a list of its lines would take several times its size in memory, until the
// program stops for the lack of it).
void CPelagonEDFFile::ReadLines(CProgressDisplay& progress, const std::string& path, CDropFileLines& source) {
  readError.clear();
  filePath = path;
  progress.SetCaption("Reading file....");
  progress.SetMaximum(static_cast<int>(source.Size()));
  progress.SetRefreshStep(1000);
  progress.SetPosition(0);
  progress.Show();
  // The lines counted are those of the line list: not empty, after the first. Where the rows begin: version 3
  // after the first "// Data" line (never "// Data Fields"); version 2 after the column heading, the last
  // "Depth" line that follows a comment line; otherwise (or when that is missing) after the line that follows
  // the first comment or "Field" line that a "Depth" heading or a "// Data" line follows. Anchored on that
  // alone, a comment just before "// Data Fields" would make the field descriptions the drop's first rows, and
  // in version 2 a memo whose first line begins with "Depth" (it follows the memo's "//" line) would make the
  // rest of the memo and the probe information the drop's rows.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t count = 0, afterDataLine = kNone, afterHeading = kNone, afterAnchor = kNone;
  bool previousComment = false, previousAnchor = false, firstLine = true;
  bool fieldSection = false, fieldCountSeen = false;
  std::size_t declaredFields = 0, namedFields = 0;
  bool cancelled = false;
  const bool read = source.ForEach(progress, 0, readError, [&](std::string_view line, std::uint64_t) {
    if (firstLine) {
      formatGeneration = CheckHeaderLine(std::string(line));
      firstLine = false;
      return true;
    }
    if (!progress.ShouldContinue()) {
      cancelled = true;
      return false;
    }
    progress.Advance(static_cast<std::uint32_t>(line.size()));
    if (line.empty()) return true;
    // Every line that tells anything here begins with "//" or "D", or holds a ':', a 'C' or an 'F' (the field
    // lines and the count in version 3's field list, "Field" lines): the table's rows only end the runs of
    // comment and "Field" lines, one test of each row.
    const bool mayTell = HoldsColonCOrF(line);
    if (!mayTell && line[0] != '/' && line[0] != 'D') {
      previousComment = previousAnchor = false;
      ++count;
      return true;
    }
    TestLine(line);
    const bool comment = LineBeginsWith(line, "//"), depth = LineBeginsWith(line, "Depth");
    const bool dataLine = LineBeginsWith(line, "// Data");
    if (afterDataLine == kNone && dataLine && !LineBeginsWith(line, "// Data Fields")) afterDataLine = count + 1;
    if (LineBeginsWith(line, "// Data Fields")) {
      fieldSection = true;
    } else if (fieldSection && afterDataLine == kNone) {
      std::size_t end = 0;
      if (MatchLabel(line, "Num Data Fields  :", end)) {
        fieldCountSeen = true;
        double value = 0.0;
        const std::string_view rest = line.substr(end);
        const std::size_t start = rest.find_first_not_of(' ');
        if (start != std::string_view::npos) ReadLeadingNumber(rest.data() + start, rest.data() + rest.size(), value);
        declaredFields = value > 0.0 && value < 1000.0 ? static_cast<std::size_t>(value) : 0;
      } else if (LineBeginsWith(line, "Field") && line.find(':') != std::string_view::npos) {
        ++namedFields;
      }
    }
    if (depth && previousComment) afterHeading = count + 1;
    if (afterAnchor == kNone && previousAnchor && (depth || dataLine)) afterAnchor = count + 1;
    previousComment = comment;
    previousAnchor = comment || LineBeginsWith(line, "Field");
    ++count;
    return true;
  });
  if (!read || cancelled) {
    progress.Hide();
    return;
  }
  fieldListMissing.clear();
  fieldListLacking.clear();
  if (formatGeneration == 3 && !fieldSection) {
    fieldListMissing = "before its list of data fields (\"// Data Fields\")";
    fieldListLacking = "its list of data fields (\"// Data Fields\")";
  } else if (formatGeneration == 3 && !fieldCountSeen) {
    fieldListMissing = "in its list of data fields, before its count (\"Num Data Fields\")";
    fieldListLacking = "the count of its data fields (\"Num Data Fields\")";
  } else if (formatGeneration == 3 && namedFields < declaredFields) {
    const std::string named =
        "(" + std::to_string(namedFields) + " of its " + std::to_string(declaredFields) + " fields are named)";
    fieldListMissing = "in its list of data fields " + named;
    fieldListLacking = "names of its data fields " + named;
  } else if (formatGeneration == 2 && afterHeading == kNone) {
    fieldListMissing = "before its column heading (the \"Depth\" line that names the columns)";
    fieldListLacking = "its column heading (the \"Depth\" line that names the columns)";
  } else if (formatGeneration == 3 && afterDataLine == kNone) {
    fieldListLacking = "the \"// Data\" line before its rows";
  }
  std::size_t firstRow = afterAnchor == kNone ? count : afterAnchor;
  if (formatGeneration == 3 && afterDataLine != kNone) firstRow = afterDataLine;
  if (formatGeneration == 2 && afterHeading != kNone) firstRow = afterHeading;
  // A file that ends inside a line was cut there, whatever that line holds.
  if (!source.EndsWithLineEnd()) fieldListLacking.clear();
  if (ReadSections(progress, source, firstRow, count - std::min(firstRow, count))) ParseLines(progress, headerLines);
  progress.Hide();
}

bool CPelagonEDFFile::ReadSections(CProgressDisplay& progress, CDropFileLines& source, std::size_t firstRow,
                                   std::size_t rows) {
  std::size_t at = 0;
  bool counting = false, cancelled = false;
  bool firstLine = true;
  CLastRow last;
  last.tableAt = tableText.size();
  std::vector<std::pair<std::size_t, std::size_t>> headerSpans;
  const bool read = source.ForEach(progress, 0, readError, [&](std::string_view line, std::uint64_t offset) {
    if (firstLine) {
      firstLine = false;
      return true;
    }
    if (line.empty()) return true;
    if (at < firstRow) {
      headerSpans.emplace_back(headerText.size(), line.size());
      headerText.append(line);
      ++at;
      return true;
    }
    const bool first = at++ == firstRow;
    if (!progress.ShouldContinue()) {
      cancelled = true;
      return false;
    }
    // The rows' texts take at most the rest of the file (a line end for the last too): one allocation.
    if (first) tableText.reserve(tableText.size() + static_cast<std::size_t>(source.Size() - offset) + 1);
    if (!ReadDataTable(line, offset, first, rows, last)) return false;
    if (first) {
      counting = true;
      progress.SetCaption("Reading probe data....");
      progress.SetRefreshStep(100);
      progress.SetMaximum(static_cast<int>(rows));
      progress.SetPosition(0);
    }
    progress.Increment();
    return true;
  });
  if (counting) {
    progress.SetPosition(static_cast<std::uint32_t>(rows));
    progress.Refresh();
  }
  if (!read || cancelled) return false;
  headerLines.clear();
  for (const auto& [start, length] : headerSpans) headerLines.emplace_back(headerText.data() + start, length);
  // A file cut off in its last row: the line lacks its line end, and its last cell may be cut too, so the
  // row is not kept unless every cell is there and the last one has its column's form (a writer of another
  // program may leave the last line end out).
  if (last.isRow && !source.EndsWithLineEnd() && rowCount > 0 &&
      !IsLastRowWhole(tableText, last.tableAt, last.textAt, columnCount)) {
    --rowCount;
    tableText.resize(last.textAt);
    values.resize(std::size_t{rowCount} * columnCount);
    readWarning = "The file stops short in its last row: " + DropFileRowsText(rowCount) + " read.";
  }
  return true;
}

// One row of the data table; the first sets the column count and makes room for all rows. False for a first
// row of blanks only: no table.
bool CPelagonEDFFile::ReadDataTable(std::string_view line, std::uint64_t offset, bool first, std::size_t rows,
                                    CLastRow& last) {
  if (first) {
    columnCount = static_cast<std::uint32_t>(TokenCount(line));
    if (columnCount == 0) return false;
    firstRowOffset = offset;
    values.reserve(rows * columnCount);
  }
  // Each cell is read as a number once, here; a row shorter than the first has no more.
  if (ReadRowValues(line, columnCount, values) < columnCount)
    values.resize((std::size_t{rowCount} + 1) * columnCount, GetMissingValue());
  ++rowCount;
  last.isRow = true;
  last.textAt = tableText.size();
  tableText.append(line);
  tableText += '\n';
  return true;
}

void CPelagonEDFFile::ParseLines(CProgressDisplay&, const std::vector<std::string_view>& lines) {
  header.Match(lines);
  ReadMemo(lines);
  ReadInformationFields(lines);
  // A file that names its probe but holds no row was cut off in its header (or exported without data): opened
  // untold, its empty drop would pass for the whole of it.
  if (columnCount == 0 && !Text(PelagonEDF::ProbeType).empty()) {
    // Rows the table start was not found for went into the header: opened, the drop would lack every row the
    // file holds as if it had none. Such a file was not cut off: it is told what it lacks, not to be looked
    // for whole.
    if (!fieldListLacking.empty() && !lines.empty() && IsRowOfNumbers(lines.back()))
      readError = "The file lacks " + fieldListLacking + ": its rows cannot be read.";
    // Cut off before the list of its columns: the rows it lost could not even be named, and a drop of none
    // would pass for the whole file.
    else if (!fieldListMissing.empty())
      readError = "The file ends " + fieldListMissing + ": it was cut off.";
    else
      readWarning = "The file ends before its data rows: no rows were read.";
  }
  // Without its first line and without a probe type the file is no export data file at all: opened, it would
  // stand as a drop of no probe and no values as if it had been read.
  if (formatGeneration == 0 && Text(PelagonEDF::ProbeType).empty()) {
    readError = "The file does not begin with the first line of a " + FileDescription() +
                " (\"// ZR40 EXPORT DATA FILE  (EDF)\").";
    readWarning.clear();
  }
}

void CPelagonEDFFile::TestLine(std::string_view line) {
  // Only a line with a colon, a capital C or F or a "Depth (" heading can say anything here: the table's rows
  // are passed over at the speed of memchr.
  if (!HoldsColonCOrF(line) && !LineBeginsWith(line, "Depth (")) return;
  if (Contains(line, "Units            :  Metric")) unitsSystem = UnitsMetric;
  else if (Contains(line, "Units            :  English")) unitsSystem = UnitsEnglish;
  if (Contains(line, "Display Units    :  Metric")) unitsSystem = UnitsMetric;
  else if (Contains(line, "Display Units    :  English")) unitsSystem = UnitsEnglish;
  // "Calibration Coeff" says nothing of the temperatures: an XBT file lists its thermistor's coefficients
  // whichever temperature its columns hold, and "calibrated only" would take uncalibrated ones for calibrated
  // (the drop opened from an uncalibrated file would lose every measured resistance).
  if (Contains(line, " Both Calibrated and Uncalibrated Temperature") || Contains(line, "Field6") ||
      LineBeginsWith(line, "Depth (m)  - Temperature (\xB0" "C) - Temperature Calibrated (\xB0"
                           "C) - Sound Velocity (m/s)") ||
      LineBeginsWith(line, "Depth (ft)  - Temperature (\xB0" "F) - Temperature Calibrated (\xB0"
                           "F) - Sound Velocity (ft/s)"))
    temperatureKind = TemperatureBoth;
  else if (Contains(line, " Calibrated Temperature"))
    temperatureKind = TemperatureCalibrated;
}

// Version 3: between "// Memo" and the next "// " line, so that a memo line the operator wrote as "//" stays
// in the memo with the lines after it. Version 2 files announce their memo in a line of their own and end it
// with a bare "//": read by "// Memo" alone, every memo of a version 2 file would be lost.
bool CPelagonEDFFile::ReadMemo(const std::vector<std::string_view>& lines) {
  std::size_t start = lines.size();
  bool versionTwo = false;
  for (std::size_t i = 0; i < lines.size() && start == lines.size(); ++i) {
    if (LineBeginsWith(lines[i], "// Memo")) {
      start = i + 1;
    } else if (lines[i] == "// Here are the contents of the memo fields.") {
      start = i + 1;
      versionTwo = true;
      if (start < lines.size() && lines[start] == "//") ++start;
    }
  }
  std::size_t end = start;
  while (end < lines.size() &&
         !(versionTwo ? LineBeginsWith(lines[end], "//") : LineBeginsWith(lines[end], "// ")))
    ++end;
  if (end >= lines.size()) return false;
  for (std::size_t i = start; i < end; ++i) memoLines.emplace_back(lines[i]);
  return true;
}

// The lines after the serial number line up to the next "// " line; name and value are split where the
// exporting side put them (the first ":  "), else at the last colon.
bool CPelagonEDFFile::ReadInformationFields(const std::vector<std::string_view>& lines) {
  const auto& elements = HeaderElements();
  std::size_t start = lines.size();
  // After the serial number's line, its label blank for blank, in either version's label: a version 2 file has
  // no "Serial Number" line, and its information fields would be lost.
  for (const std::string_view label : {elements[SerialNumber].label, elements[SerialNumber].alternativeLabel}) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with(label)) {
        start = i + 1;
        break;
      }
    if (start != lines.size()) break;
  }
  std::size_t end = start;
  while (end < lines.size() && !LineBeginsWith(lines[end], "// ")) ++end;
  if (start >= lines.size() || end >= lines.size()) return false;
  for (std::size_t i = start; i < end; ++i) {
    const std::string_view line = lines[i];
    // The name ends at the colon the writer puts before the value: cut at the last colon, a value holding
    // colons (a time of day) would lose its hours and minutes to the field's name.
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

double CPelagonEDFFile::Generation3Column(int r, int column) {
  return formatGeneration == 3 ? GetDataValue(r, column) : GetMissingValue();
}

// XBT columns. Version 3: time, resistance and/or calibrated resistance, depth, temperature and/or calibrated
// temperature, sound velocity. Version 2: depth, temperature and/or calibrated temperature, sound velocity.
double CPelagonEDFFile::GetDepthAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, 0);
  if (formatGeneration == 3) return GetDataValue(r, IsBoth() ? 3 : 2);
  return GetMissingValue();
}

// A file of calibrated values only holds the calibrated resistance in its one resistance column. The drop
// is built from the resistances: answered as the measured one, every row of the opened drop would show a
// calibrated value as its measured resistance, a value the probe never gave.
double CPelagonEDFFile::GetResistanceAt(int r) {
  if (formatGeneration != 3 || IsCalibratedTemperatureOnly()) return GetMissingValue();
  return GetDataValue(r, 1);
}

double CPelagonEDFFile::GetCalibratedResistanceAt(int r) {
  if (formatGeneration != 3 || IsUncalibratedTemperatureOnly()) return GetMissingValue();
  return GetDataValue(r, IsBoth() ? 2 : 1);
}

double CPelagonEDFFile::GetTemperatureAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, 1);
  if (formatGeneration == 3) return GetDataValue(r, IsBoth() ? 4 : 3);
  return GetMissingValue();
}

double CPelagonEDFFile::GetCalibratedTemperatureAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, IsBoth() ? 2 : 1);
  if (formatGeneration == 3 && IsBoth()) return GetDataValue(r, 5);
  return GetMissingValue();
}

double CPelagonEDFFile::GetSoundVelocityAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, IsBoth() ? 3 : 2);
  if (formatGeneration == 3) return GetDataValue(r, IsBoth() ? 6 : 4);
  return GetMissingValue();
}

// XSV rows: version 3 time, frequency, depth, sound velocity (the drop makes its velocities from the
// frequencies); version 2 depth, sound velocity.
double CPelagonEDFFile::GetXSVSoundVelocityAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, 1);
  return GetMissingValue();
}

double CPelagonEDFFile::XCTDColumn(int r, int offset) {
  if (formatGeneration == 2) return GetDataValue(r, offset);
  if (formatGeneration == 3) return GetDataValue(r, 2 + offset);
  return GetMissingValue();
}

// The frame word of version 3 XCTD rows, written in hexadecimal; 0, the empty word, where a row has none. It
// is the row's own second cell: in a table of one column, the cell after the row's first is the next row's.
std::int64_t CPelagonEDFFile::GetXCTDFrameAt(int r) {
  if (formatGeneration != 3 || r < 0 || static_cast<std::uint32_t>(r) >= rowCount) return 0;
  if (frameKnown.size() != rowCount) {
    frameWords.clear();
    frameKnown.clear();
    frameWords.reserve(rowCount);
    frameKnown.reserve(rowCount);
    const std::string_view table = tableText;
    for (std::size_t at = 0; at < table.size();) {
      const std::size_t end = table.find('\n', at);
      std::string_view second;
      std::size_t cells = 0;
      ForEachToken(table.substr(at, end - at), std::min<std::size_t>(columnCount, 2), [&](std::string_view cell) {
        if (++cells == 2) second = cell;
      });
      const std::int64_t word = ReadFrameWord(second);
      frameWords.push_back(static_cast<std::uint32_t>(word < 0 ? 0 : word));
      frameKnown.push_back(word >= 0);
      at = end + 1;
    }
  }
  if (static_cast<std::size_t>(r) >= frameKnown.size() || !frameKnown[static_cast<std::size_t>(r)]) return 0;
  return frameWords[static_cast<std::size_t>(r)];
}

double CPelagonEDFFile::GetXBPDecelerationAt(int r) {
  if (formatGeneration == 2) return GetDataValue(r, 1);
  if (formatGeneration == 3) return GetDataValue(r, 4);
  return GetMissingValue();
}

// XCP rows: version 3 time, depth, temperature, velocities north, east and error, rotation, probe area, then
// the raw channels; version 2 has no time column.
double CPelagonEDFFile::XCPColumn(int r, int offset) {
  return GetDataValue(r, formatGeneration == 2 ? offset : offset + 1);
}

// The whole part of the cell. A number beyond an int has none to give: converting it is undefined (the
// checked build stops there), so it answers 0, as a cell without a number does.
int CPelagonEDFFile::GetXCPSampleAt(int r) {
  const double value = GetDataValue(r, 8);
  if (IsMissingValue(value) || !(std::fabs(value) < 2147483647.0)) return 0;
  return static_cast<int>(value);
}

// ---- Dump

std::string CPelagonEDFFile::DumpText() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << header.Listing() << '\n';
  // The rows as they were read.
  const std::string_view table = tableText;
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t end = table.find('\n', at);
    const std::string_view line = table.substr(at, end - at);
    at = end + 1;
    std::size_t cells = 0;
    ForEachToken(line, columnCount, [&](std::string_view cell) {
      out << std::setw(15) << cell;
      ++cells;
    });
    for (; cells < columnCount; ++cells) out << std::setw(15) << "";
    out << '\n';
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
