#include "dropfiles/probe_drop_file_zr12a_log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_pelagon.h"
#include "foundation/whole_file.h"

namespace zr12a_reader {

namespace {

// The program writes missing values as the ASCII family's invalid-data text; as a number it would read as
// a real -99.
constexpr const char* kWrittenInvalidText = "-99";

// Blank, tab, line feed, vertical tab, form feed, carriage return: the last five are '\t' to '\r' in a row.
bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }

bool BeginsWith(const std::string& line, const char* label) {
  const std::size_t n = std::strlen(label);
  return line.size() >= n && line.compare(0, n, label) == 0;
}

// Formatted extraction from a value text: numbers and words one after the other; once one fails, every
// later one reads nothing.
class CValueReader {
 public:
  explicit CValueReader(std::string text) : text(std::move(text)) {}
  bool Number(double& value) {
    if (failed) return false;
    double read = 0.0;
    const std::size_t used = ReadLeadingNumber(text.data() + at, text.data() + text.size(), read);
    if (used == 0) return Fail();
    const std::size_t start = text.find_first_not_of(" \t\r", at);
    at += used;
    // The program's ZR12A service writes a header value it does not have as the invalid-data text: read as
    // the number -99, an unset latitude would place the drop at 99 degrees south.
    if (text.compare(start, at - start, kWrittenInvalidText) == 0 && (at == text.size() || IsSpace(text[at])))
      return true;
    value = read;
    return true;
  }
  bool Word(std::string& word) {
    if (failed) return false;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at == text.size()) return Fail();
    const std::size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    word = text.substr(start, at - start);
    return true;
  }

 private:
  bool Fail() {
    failed = true;
    return false;
  }
  std::string text;
  std::size_t at = 0;
  bool failed = false;
};

// The value text behind the label, or nothing when the line does not begin with it.
bool ValueText(const std::string& line, const char* label, std::string& value) {
  if (!BeginsWith(line, label)) return false;
  value = line.substr(std::strlen(label));
  return true;
}

}  // namespace

CLineSource::CLineSource(const std::string& path, std::uint64_t size, CProbeDropFile::CProgressDisplay* progress)
    : size(size), progress(progress), file(std::make_unique<std::ifstream>(path, std::ios::binary)),
      fromFile(true) {
  if (!*file) error = "The file cannot be opened.";
}

// Drops the lines already read and appends the file's next block; false (error told) when the file holds
// fewer bytes than it did.
bool CLineSource::TakeBlock() {
  const std::size_t consumed = std::min(at, window.size());
  window.erase(0, consumed);
  windowAt += consumed;
  at = 0;
  const std::uint64_t from = windowAt + window.size();
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kDropFileBlockBytes, size - from));
  const std::size_t kept = window.size();
  window.resize(kept + n);
  file->clear();
  file->seekg(static_cast<std::streamoff>(from));
  file->read(window.data() + kept, static_cast<std::streamsize>(n));
  if (!*file || static_cast<std::size_t>(file->gcount()) != n) {
    window.resize(kept);
    error = "The file changed while it was read.";
    return false;
  }
  return true;
}

bool CLineSource::ReadLine(std::string_view& line) {
  if (failed || !error.empty() || windowAt + at >= size || (progress && !progress->ShouldContinue())) {
    failed = true;
    return false;
  }
  std::size_t searched = at;
  std::size_t end = window.find('\n', searched);
  while (end == std::string::npos && windowAt + window.size() < size) {
    const std::size_t kept = window.size() - at;
    if (!TakeBlock()) {
      failed = true;
      return false;
    }
    searched = kept;
    end = window.find('\n', searched);
  }
  // A carriage return alone still ended the line: its last field is whole.
  unterminated = end == std::string::npos && window.back() != '\r';
  if (end == std::string::npos) end = window.size();
  line = std::string_view(window).substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (progress) progress->Advance(static_cast<std::uint32_t>(std::min(end + 1, window.size()) - at));
  lineStart = windowAt + at;
  lastLine = line;
  at = end + 1;
  return true;
}

namespace {
// Line ends from line end to line end with memchr: byte by byte, counting them took as long as reading the
// lines.
std::uint64_t CountLineEnds(const char* p, const char* end) {
  std::uint64_t count = 0;
  while (p < end) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (!found) break;
    ++count;
    p = static_cast<const char*>(found) + 1;
  }
  return count;
}
}  // namespace

std::uint64_t CLineSource::CountLineEndsLeft() {
  const std::size_t from = static_cast<std::size_t>(lineStart - windowAt);
  auto count = CountLineEnds(window.data() + std::min(from, window.size()), window.data() + window.size());
  if (!fromFile || !error.empty()) return count;
  std::string block;
  for (std::uint64_t next = windowAt + window.size(); next < size;) {
    // Nothing is counted yet, but the window answers between blocks.
    if (progress) {
      if (!progress->ShouldContinue()) break;
      progress->Refresh();
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kDropFileBlockBytes, size - next));
    block.resize(n);
    file->clear();
    file->seekg(static_cast<std::streamoff>(next));
    file->read(block.data(), static_cast<std::streamsize>(n));
    const auto read = static_cast<std::size_t>(file->gcount());
    count += CountLineEnds(block.data(), block.data() + read);
    if (read != n) break;
    next += n;
  }
  return count;
}

bool CLineSource::ReadLine(std::string& line) {
  std::string_view view;
  if (!ReadLine(view)) return false;
  line.assign(view);
  return true;
}

namespace {

// Calls field(text) for each white-space separated field of the line; answers their count.
template <class Field>
std::uint32_t ForEachField(std::string_view line, Field field) {
  std::uint32_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    field(count++, line.substr(start, i - start));
  }
  return count;
}

// Notes the field's text as the frame word of row index, when it begins with 32 binary digits.
void NoteZR12AFrameWord(CFieldTable& table, std::size_t index, std::size_t rows, std::string_view text) {
  if (text.size() < 32) return;
  std::uint32_t word = 0;
  for (std::size_t p = 0; p < 32; ++p) {
    if (text[p] == '1')
      word |= 1u << (31 - p);
    else if (text[p] != '0')
      return;
  }
  if (table.frameKnown.empty()) {
    table.frameWords.reserve(rows);
    table.frameKnown.reserve(rows);
  }
  table.frameWords.resize(index + 1, 0);
  table.frameKnown.resize(index + 1, false);
  table.frameWords[index] = word;
  table.frameKnown[index] = true;
}

}  // namespace

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  ForEachField(line, [&](std::uint32_t, std::string_view field) { fields.emplace_back(field); });
  return fields;
}

bool FindLineByField(CLineSource& in, std::string& line, const std::string& key, std::uint32_t position) {
  std::string candidate;
  while (in.ReadLine(candidate)) {
    if (candidate.empty()) continue;
    const std::vector<std::string> fields = SplitFields(candidate);
    if (position < fields.size() && fields[position].compare(0, key.size(), key) == 0 &&
        fields[position].size() >= key.size()) {
      line = candidate;
      return true;
    }
  }
  return false;
}

std::uint32_t ReadFieldTable(CLineSource& in, CFieldTable& table, std::uint32_t fieldsPerLine,
                             std::uint32_t* lastLineFields, CFieldTableEnd* tableEnd) {
  if (in.Failed()) return 0;
  std::uint32_t count = 0;
  std::string_view line = in.LastLine();
  // Room for every line left: growing the table by copies would touch twice the memory.
  const auto rows = static_cast<std::size_t>(in.CountLineEndsLeft()) + 1;
  table.rowStarts.reserve(table.rowStarts.size() + rows);
  table.values.reserve(table.values.size() + rows * fieldsPerLine);
  // The fields and the end of the last field of the row before: the columns stand at fixed widths, so a
  // whole row reaches as far.
  std::uint32_t previousFields = 0;
  std::size_t previousEnd = 0;
  CFieldTableEnd end;
  do {
    const std::size_t index = table.rowStarts.size();
    table.rowStarts.push_back(static_cast<std::uint32_t>(in.LineStart()));
    const std::size_t row = table.values.size();
    table.values.resize(row + fieldsPerLine, InvalidValue);
    const std::uint32_t fields = ForEachField(line, [&](std::uint32_t f, std::string_view text) {
      if (f == 1) NoteZR12AFrameWord(table, index, table.rowStarts.capacity(), text);
      if (f >= fieldsPerLine || text == kWrittenInvalidText) return;
      double read = InvalidValue;
      ReadLeadingNumber(text.data(), text.data() + text.size(), read);
      table.values[row + f] = read;
    });
    if (fields == 0) {
      // A line of blanks is no row: counted as one, the empty line most files end with would add a point that
      // measured nothing, and the drop would end on it. At the end of the file, without a line end, it is a
      // row cut in its leading blanks.
      table.rowStarts.pop_back();
      table.values.resize(row);
      end.cutInBlanks = in.LastLineUnterminated() && !line.empty();
      continue;
    }
    ++count;
    std::size_t last = line.size();
    while (last > 0 && IsSpace(line[last - 1])) --last;
    end.lastRowWhole = !in.LastLineUnterminated() || (previousFields > 0 && fields >= previousFields && last >= previousEnd);
    end.cutInBlanks = false;
    previousFields = fields;
    previousEnd = last;
    if (lastLineFields) *lastLineFields = fields;
  } while (in.ReadLine(line));
  if (tableEnd) *tableEnd = end;
  return count;
}

std::string FieldText(const std::string& bytes, std::uint32_t rowStart, std::uint32_t field) {
  const std::string_view rest = std::string_view(bytes).substr(rowStart);
  std::string_view text;
  ForEachField(rest.substr(0, rest.find('\n')), [&](std::uint32_t f, std::string_view t) {
    if (f == field) text = t;
  });
  return std::string(text);
}

bool ParseLabelledString(const std::string& line, const char* label, std::string& value) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  CValueReader(text).Word(value);
  return true;
}

bool ParseLabelledDouble(const std::string& line, const char* label, double& value) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  CValueReader(text).Number(value);
  return true;
}

bool ParseLabelledDoublePair(const std::string& line, const char* label, double& first, double& second) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  CValueReader in(text);
  if (in.Number(first)) in.Number(second);
  return true;
}

bool ParseLabelledDoubleTriple(const std::string& line, const char* label, double& first, double& second,
                               double& third) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  CValueReader in(text);
  if (in.Number(first) && in.Number(second)) in.Number(third);
  return true;
}

bool ParseLabelledFlag(const std::string& line, const char* label, bool& value) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  std::string word;
  CValueReader(text).Word(word);
  value = word == "T";
  return true;
}

bool ParseLabelledComplex(const std::string& line, const char* label, double& real, double& imaginary) {
  std::string text;
  if (!ValueText(line, label, text)) return false;
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
  CValueReader in(text);
  if (in.Number(real)) in.Number(imaginary);
  return true;
}

}  // namespace zr12a_reader

using namespace zr12a_reader;

namespace {

// The text behind whichever of the two labels begins the line.
bool HeaderValue(const std::string& line, const char* label, const char* shorterLabel, std::string& value) {
  if (BeginsWith(line, label))
    value = line.substr(std::strlen(label));
  else if (BeginsWith(line, shorterLabel))
    value = line.substr(std::strlen(shorterLabel));
  else
    return false;
  return true;
}

// The first line of an XBT or XSV table: the first non-empty line whose first field begins with "0.0", the
// launch, or the first of the rows with numbers as first fields directly above it. Those are the records
// before the launch, which this program's own writer puts in the file when told to include pre-launch data:
// started at "0.0", the file would open again without them. A number among the header lines further up is
// passed over. Without a "0.0" line there is no table.
bool FindFirstTableLine(CLineSource& in, std::string& line) {
  std::uint64_t runStart = 0;
  std::uint32_t runLength = 0;
  std::string_view candidate;
  std::uint64_t start = 0;
  bool found = false;
  while (!found && in.ReadLine(candidate)) {
    std::size_t from = 0;
    while (from < candidate.size() && IsSpace(candidate[from])) ++from;
    std::size_t to = from;
    while (to < candidate.size() && !IsSpace(candidate[to])) ++to;
    const std::string_view first = candidate.substr(from, to - from);
    if (first.empty()) continue;
    double value = 0.0;
    const bool launch = first.substr(0, 3) == "0.0";
    if (!launch && ReadLeadingNumber(first.data(), first.data() + first.size(), value) != first.size()) {
      runLength = 0;
      continue;
    }
    if (runLength++ == 0) runStart = in.LineStart();
    if (launch) {
      start = runStart;
      found = true;
    }
  }
  if (!found) return false;
  if (in.LineStart() == start && !in.Failed()) {
    line.assign(candidate);
    return true;
  }
  // This reader holds the file's bytes (Read takes them whole): the lines before are read again from them.
  if (!in.Error().empty() || in.FromFile()) return false;
  in = CLineSource(in.TakeBytes());
  while (in.ReadLine(candidate)) {
    if (in.LineStart() == start) {
      line.assign(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace

CZR12aDataFile::CZR12aDataFile() = default;
CZR12aDataFile::~CZR12aDataFile() = default;

void CZR12aDataFile::Read(CProgressDisplay& progress, const std::string& path) {
  // Asked first, for the reason a missing or oversized file is refused with.
  CDropFileLines file;
  if (!file.Open(path, kMaximumTextDropFileBytes, FileDescription(), readError)) return;
  // The bytes are kept: the fields stay texts, which the listing and GetFieldText give as they were read.
  std::string bytes;
  if (!ReadDropFileBytes(path, kMaximumTextDropFileBytes, FileDescription(), bytes, readError)) return;
  ReadBytes(progress, path, std::move(bytes));
}

void CZR12aDataFile::ReadSource(CProgressDisplay& progress, const std::string& path, CLineSource& in,
                                std::uint64_t size) {
  readError.clear();
  readWarning.clear();
  // The busy cursor only: the read shows no count and takes no Cancel.
  progress.BeginWait();
  // The bytes read are kept, the fields' texts.
  struct Keep {
    CLineSource& in;
    std::string& kept;
    bool& held;
    ~Keep() {
      held = !in.FromFile();
      kept = in.TakeBytes();
    }
  } keep{in, heldBytes, bytesHeld};
  fileSize = size;
  std::string probeLine, dateLine, timeLine, probeType, date, time;
  if (!in.ReadLine(probeLine) || !HeaderValue(probeLine, " Probe Type = ", "Probe Type = ", probeType) ||
      !in.ReadLine(dateLine) || !HeaderValue(dateLine, "       Date = ", "      Date = ", date) ||
      !in.ReadLine(timeLine) || !HeaderValue(timeLine, "       Time = ", "      Time = ", time)) {
    // A header that is not there leaves the probe type empty, which no probe model takes: the open refuses it.
    readError = in.Error();
    return;
  }
  FileNameStr = path;
  ProbeTypeStr = probeType;
  NormalizeProbeName(ProbeTypeStr);
  DateOfLaunchStr = date;
  TimeOfLaunchStr = time;
  const char* name = ProbeTypeStr.c_str();
  if (IsXBTProbeName(name))
    ReadXBTSection(in);
  else if (IsXSVProbeName(name))
    ReadXSVSection(in);
  else if (IsXBPProbeName(name))
    ReadXBPSection(in);
  else if (IsXCTDTSKProbeName(name))
    ReadXCTDSection(in);
  else if (IsXCPProbeName(name))
    ReadXCPSection(in);
  if (!in.Error().empty()) {
    readError = in.Error();
    readWarning.clear();
    RecordCount = 0;
    table = {};
  } else if (RecordCount == 0) {
    // A file cut before its rows would open as a drop that recorded nothing, its loss told nowhere.
    readWarning = "The file ends before its data rows: no rows were read.";
  }
  progress.EndWait();
}

void CZR12aDataFile::ReadTable(CLineSource& in, const std::string& first, std::uint32_t columns, bool found) {
  std::uint32_t lastLineFields = 0;
  CFieldTableEnd tableEnd;
  if (found) {
    ColumnCount = columns;
    RecordCount = ReadFieldTable(in, table, columns, &lastLineFields, &tableEnd);
  }
  if (RecordCount == 0) return;
  if (tableEnd.cutInBlanks) {
    readWarning = "The file stops short in its last row: " + DropFileRowsText(RecordCount) + " read.";
    return;
  }
  // A row the program wrote ends its line; the end of the file in the middle of a row means that the file was
  // cut off there, and the row's last field may be cut too, whether or not the row holds every field. A row
  // as wide as the one before it is whole (a writer of another program may leave the last line end out).
  if (in.LastLineUnterminated() && lastLineFields > 0 && !tableEnd.lastRowWhole) {
    --RecordCount;
    table.rowStarts.resize(RecordCount);
    table.values.resize(std::size_t{RecordCount} * columns);
    if (table.frameKnown.size() > RecordCount) {
      table.frameWords.resize(RecordCount);
      table.frameKnown.resize(RecordCount);
    }
    readWarning = "The file stops short in its last row: " + DropFileRowsText(RecordCount) + " read.";
  }
}

// ---- Sections

void CZR12aDataFile::ReadXBTSection(CLineSource& in) {
  struct Coefficient {
    const char* label;
    double* member;
  };
  const Coefficient coefficients[] = {
      {"Temperature Calibration Coeff. 1 :  ", &TemperatureCalibrationCoefficient1},
      {"Temperature Calibration Coeff. 2 :  ", &TemperatureCalibrationCoefficient2},
      {"Temperature Calibration Coeff. 3 :  ", &TemperatureCalibrationCoefficient3},
      {"Resistance Calibration Coeff. 1 :  ", &ResistanceCalibrationCoefficient1},
      {"Resistance Calibration Coeff. 2 :  ", &ResistanceCalibrationCoefficient2},
      {"Resistance Calibration Coeff. 3 :  ", &ResistanceCalibrationCoefficient3},
  };
  std::string line;
  for (;;) {
    if (!in.ReadLine(line)) return;
    for (const Coefficient& c : coefficients) {
      const std::size_t at = line.find(c.label);
      if (at == std::string::npos) continue;
      // An unreadable coefficient stays missing: a zero would be applied as a real calibration.
      const std::size_t from = at + std::strlen(c.label);
      ReadLeadingNumber(line.data() + from, line.data() + line.size(), *c.member);
    }
    if (line.find("Time") != std::string::npos) break;
  }
  // The column heading tells which temperatures the table holds: read five wide, this program's own file of
  // both kinds ("Resistance   Cal_Res   Temp(C)  Cal_Temp(C) ...") would give its Cal_Res column as the
  // temperature.
  const bool calibrated = line.find("Cal_Res") != std::string::npos;
  const bool raw = line.find("Resistance") != std::string::npos;
  std::uint32_t columns = 5;
  if (calibrated && raw) {
    xbtLayout = XBTLayout::Both;
    xbtColumns = {2, 3, 4, 5};
    columns = 8;
  } else if (calibrated) {
    xbtLayout = XBTLayout::Calibrated;
    xbtColumns = {-1, 2, -1, 3};
  }
  std::string first;
  const bool found = FindFirstTableLine(in, first);
  ReadTable(in, first, columns, found);
}

void CZR12aDataFile::ReadXSVSection(CLineSource& in) {
  std::string first;
  const bool found = FindFirstTableLine(in, first);
  ReadTable(in, first, 4, found);
}

void CZR12aDataFile::ReadXBPSection(CLineSource& in) {
  if (in.Failed()) return;
  std::string line;
  while (in.ReadLine(line)) {
    if (line.empty()) continue;
    if (BeginsWith(line, "  Deceleration")) {
      std::string first;
      const bool found = in.ReadLine(first) && in.ReadLine(first);
      ReadTable(in, first, 1, found);
      return;
    }
    if (BeginsWith(line, "Serial Number = "))
      SerialNumberStr = line.substr(16);
    else if (BeginsWith(line, "Sensitivity   = "))
      SensitivityStr = line.substr(16, 4);
    else if (BeginsWith(line, "Output Rate   = "))
      // The rows' rate (GetXBPSampleRate): passed over, a file of reduced records would lie one sample of the
      // unit apart, its drop reaching a fraction of its depths in a fraction of its time.
      OutputRateStr = line.substr(16);
  }
}

void CZR12aDataFile::ReadXCTDSection(CLineSource& in) {
  std::string first;
  for (int i = 0; i < 4; ++i) in.ReadLine(first);
  if (in.Failed()) first.clear();
  const std::vector<std::string> fields = SplitFields(first);
  FirstDepthIsZero = !fields.empty() && fields[std::min<std::size_t>(fields.size(), 4) - 1] == "0.0";
  ReadTable(in, first, 7, true);
}

void CZR12aDataFile::ReadXCPSection(CLineSource& in) {
  if (in.Failed()) return;
  std::string line;
  while (in.ReadLine(line)) {
    if (line.empty()) continue;
    if (ParseLabelledString(line, "  Serial #     =", SerialNumberStr) ||
        ParseLabelledDouble(line, "  Latitude     =", Latitude) ||
        ParseLabelledDouble(line, "  Longitude    =", Longitude) ||
        ParseLabelledDouble(line, "  Year         =", Year) ||
        ParseLabelledDoublePair(line, "  Fh, Fz       =", Fh, Fz) ||
        ParseLabelledComplex(line, "  Declination  =", DeclinationReal, DeclinationImag) ||
        ParseLabelledFlag(line, "  Tilt Correct =", TiltCorrection) ||
        ParseLabelledFlag(line, "  True Heading =", TrueHeading) ||
        ParseLabelledDouble(line, "  Probe Area   =", ProbeArea) ||
        ParseLabelledDoubleTriple(line, "  Gcca         =", Gcca[0], Gcca[1], Gcca[2]) ||
        ParseLabelledDoubleTriple(line, "  Gccp         =", Gccp[0], Gccp[1], Gccp[2]) ||
        ParseLabelledDoubleTriple(line, "  Gcora        =", Gcora[0], Gcora[1], Gcora[2]) ||
        ParseLabelledDoubleTriple(line, "  Gcorp        =", Gcorp[0], Gcorp[1], Gcorp[2]) ||
        ParseLabelledDoubleTriple(line, "  Gefa         =", Gefa[0], Gefa[1], Gefa[2]) ||
        ParseLabelledDoubleTriple(line, "  Gefp         =", Gefp[0], Gefp[1], Gefp[2]) ||
        ParseLabelledDoublePair(line, "  Gevf Amp/Phs =", GevfAmplitude, GevfPhase) ||
        ParseLabelledDoublePair(line, "  Gcvf Amp/Phs =", GcvfAmplitude, GcvfPhase) ||
        ParseLabelledDoubleTriple(line, "  Depth Coef   =", DepthCoefficient[0], DepthCoefficient[1],
                                  DepthCoefficient[2]) ||
        ParseLabelledDoublePair(line, "  Temp Correct =", TempCorrection1, TempCorrection2))
      continue;
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() >= 3 && fields[0] == "Time" && fields[1] == "Depth" && fields[2] == "Temp") {
      std::string first;
      if (!in.ReadLine(first) || !in.ReadLine(first)) first.clear();
      ReadTable(in, first, 19, true);
      return;
    }
  }
}

// ---- Getters

// The file does not say whether it is in metres or in feet; what it holds does. Sea water carries sound at
// 1400 to 1600 m/s (4600 to 5250 ft/s) and is -2.5 to 40 degrees Celsius (27.5 to 104 Fahrenheit); failing
// those, the depth gained per second (per frame for XCTD) is set against the probe model's fall rate in
// metres: a file in feet gains 3.28 times as much. Each boundary lies between the metric and the imperial
// value, so a drop may differ from its model's rate by a factor of 1.8 either way. Judged by the depth nine
// records past the first below the surface, a file in feet of a slow probe (a T-11 falls 16 ft in that time)
// or of fewer records would open as metres, every depth 3.28 times too deep. Where the clock gives no rate,
// that depth still tells a fast probe's feet, which taking such a file as metric would not.
bool CZR12aDataFile::UsesImperialUnits() {
  constexpr double kFeetPerMetre = 1.0 / 0.3048;
  const double boundary = std::sqrt(kFeetPerMetre);
  const std::string& name = ProbeTypeStr;
  const auto begins = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  const bool xbt = IsXBTProbeName(name.c_str()), xsv = !xbt && IsXSVProbeName(name.c_str()),
             xctd = !xbt && !xsv && IsXCTDTSKProbeName(name.c_str()),
             xcp = !xbt && !xsv && !xctd && IsXCPProbeName(name.c_str());
  if (!xbt && !xsv && !xctd && !xcp) return false;

  // A sound velocity (XSV) or a temperature (XCTD, XCP) outside the range both units share decides.
  if (xsv || xctd || xcp) {
    const int column = xsv ? 3 : xctd ? 4 : 2;
    for (std::uint32_t k = 0; k < RecordCount; ++k) {
      const double value = GetValue(static_cast<int>(k), column);
      if (IsMissingValue(value)) continue;
      if (xsv) {
        if (value > 1000.0) return value > 1500.0 * boundary;
      } else if (value < 27.5 || value > 40.0) {
        return value > 40.0;
      }
    }
  }

  // The standard fall rates of the models, metres per second (XCTD: per frame at 25 frames a second).
  int clockColumn = 0, depthColumn = 1;
  double metresPerTick = 6.5, depthAfterNine = 10.0;
  if (xbt && begins(ProbeNames::kT11))
    metresPerTick = 1.78;
  else if (xbt && (begins(ProbeNames::kAXBT) || begins(ProbeNames::kXBTAir)))
    metresPerTick = 1.61;
  else if (xsv)
    metresPerTick = begins(ProbeNames::kXSV03) ? 1.43 : 5.5;
  else if (xctd) {
    depthColumn = 3;
    metresPerTick = 3.43 / 25.0;
    depthAfterNine = 2.0;
  } else if (xcp) {
    metresPerTick = 4.3;
    depthAfterNine = 25.0;
  }
  // Without a rate: the depth nine records past the first one below the surface.
  const auto byDepthAfterNine = [&] {
    for (std::uint32_t k = 0; k < RecordCount; ++k)
      if (GetValue(static_cast<int>(k), depthColumn) > 0.0)
        return GetValue(static_cast<int>(k) + 9, depthColumn) > depthAfterNine;
    return false;
  };

  // From the first to the last record that has a clock and a depth below the surface: records before the
  // launch have none, and frame numbers may count from before it.
  bool found = false;
  double firstClock = 0, firstDepth = 0, lastClock = 0, lastDepth = 0;
  for (std::uint32_t k = 0; k < RecordCount; ++k) {
    const double clock = GetValue(static_cast<int>(k), clockColumn);
    const double depth = GetValue(static_cast<int>(k), depthColumn);
    if (IsMissingValue(clock) || IsMissingValue(depth) || !(depth > 0.0) || !std::isfinite(clock) ||
        !std::isfinite(depth))
      continue;
    if (!found) {
      firstClock = clock;
      firstDepth = depth;
      found = true;
    }
    lastClock = clock;
    lastDepth = depth;
  }
  if (!found) return byDepthAfterNine();
  double rate = 0.0;
  if (lastClock > firstClock)
    rate = (lastDepth - firstDepth) / (lastClock - firstClock);
  else if (firstClock > 0.0)
    rate = firstDepth / firstClock;
  else
    return byDepthAfterNine();
  return rate > metresPerTick * boundary;
}

bool CZR12aDataFile::GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  return ParseDateTextYearFirst(DateOfLaunchStr, year, month, day);
}

bool CZR12aDataFile::GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) {
  return ParseTimeText(TimeOfLaunchStr, hour, minute, second);
}

bool CZR12aDataFile::GetFieldValue(std::uint32_t record, std::uint32_t column, double& value) const {
  // A column past the row's last would read the next record's fields (an XCP file without its pre-launch columns).
  if (column >= ColumnCount || record >= table.rowStarts.size()) return false;
  const double read = table.values[std::size_t{record} * ColumnCount + column];
  if (IsMissingValue(read)) return false;
  value = read;
  return true;
}

bool CZR12aDataFile::GetFieldText(std::uint32_t record, std::uint32_t column, std::string& text) const {
  if (column >= ColumnCount || record >= table.rowStarts.size()) return false;
  text = zr12a_reader::FieldText(heldBytes, table.rowStarts[record], column);
  return true;
}

double CZR12aDataFile::GetValue(int point, int column) {
  double value = InvalidValue;
  if (point < 0 || column < 0) return value;
  if (!GetFieldValue(static_cast<std::uint32_t>(point), static_cast<std::uint32_t>(column), value))
    return InvalidValue;
  return value;
}

std::int64_t CZR12aDataFile::GetXCTDFrameAt(int point) {
  if (point < 0 || ColumnCount < 2 || static_cast<std::uint32_t>(point) >= RecordCount) return -1;
  const auto row = static_cast<std::size_t>(point);
  if (row >= table.frameKnown.size() || !table.frameKnown[row]) return -1;
  // All ones is the line's idle word, no frame: it answers as a missing word does.
  const std::uint32_t word = table.frameWords[row];
  return word == 0xFFFFFFFFu ? -1 : std::int64_t{word};
}

double CZR12aDataFile::GetXBPProbeSensitivity() {
  double value = InvalidValue;
  ReadLeadingNumber(SensitivityStr.data(), SensitivityStr.data() + SensitivityStr.size(), value);
  return value;
}

double CZR12aDataFile::GetXBPSampleRate() {
  double rate = InvalidValue;
  CValueReader in(OutputRateStr);
  std::string unit;
  if (!in.Number(rate) || !in.Word(unit) || unit != "ksps" || IsMissingValue(rate) || !(rate > 0.0) ||
      !std::isfinite(rate))
    return InvalidValue;
  return rate * 1000.0;
}

// The whole part of the cell. A number beyond an int has none to give: converting it is undefined (the
// checked build stops there), so it answers 0, as a cell without a number does.
int CZR12aDataFile::GetXCPSampleAt(int point) {
  const double value = GetValue(point, 8);
  if (IsMissingValue(value) || !(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<int>(value);
}

void CZR12aDataFile::GetPointValues(int point, std::span<double> values) {
  if (point < 0 || ColumnCount == 0) return;
  const std::size_t count = std::min<std::size_t>(values.size(), ColumnCount);
  const auto record = static_cast<std::uint32_t>(point);
  // The row is checked once, not once a field (GetFieldValue's checks, for every cell of the table).
  if (record >= table.rowStarts.size()) {
    std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), InvalidValue);
    return;
  }
  // A missing field holds the invalid value itself, so the row's fields are copied as they stand.
  const double* row = table.values.data() + std::size_t{record} * ColumnCount;
  std::copy(row, row + count, values.begin());
}

// ---- Writing frame and listing

void CZR12aDataFile::WriteBody(std::ostream&, CProgressDisplay&) {}

bool CZR12aDataFile::Write(const std::string& path) {
  CProgressDisplay progress;
  return Write(path, progress);
}

bool CZR12aDataFile::Write(const std::string& path, CProgressDisplay& progress) {
  return WriteWholeFile(path, [&](std::ostream& out) {
    WriteBody(out, progress);
    return static_cast<bool>(out);
  });
}

std::string CZR12aDataFile::DebugListing() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  auto line = [&](const char* label, const auto& value) {
    out.width(25);
    out << label;
    out.width(0);
    out << value << "\r\n";
  };
  line("ProbeTypeStr: ", ProbeTypeStr);
  line("DateOfLaunchStr: ", DateOfLaunchStr);
  line("TimeOfLaunchStr: ", TimeOfLaunchStr);
  line("SerialNumberStr: ", SerialNumberStr);
  line("XCP Latitude: ", Latitude);
  line("XCP Longitude: ", Longitude);
  line("XCP Year: ", Year);
  line("XCP Fh: ", Fh);
  line("XCP Fz: ", Fz);
  line("XCP DeclinationReal: ", DeclinationReal);
  line("XCP DeclinationImag: ", DeclinationImag);
  line("XCP ProbeArea: ", ProbeArea);
  const std::pair<const char*, const double*> groups[] = {{"Gcca", Gcca},   {"Gccp", Gccp}, {"Gcora", Gcora},
                                                          {"Gcorp", Gcorp}, {"Gefa", Gefa}, {"Gefp", Gefp}};
  for (const auto& [name, values] : groups)
    for (int i = 0; i < 3; ++i)
      line(("XCP " + std::string(name) + std::to_string(i + 1) + ": ").c_str(), values[i]);
  line("XCP GevfAmplitude: ", GevfAmplitude);
  line("XCP GevfPhase: ", GevfPhase);
  line("XCP GcvfAmplitude: ", GcvfAmplitude);
  line("XCP GcvfPhase: ", GcvfPhase);
  line("XCP DepthCoefficient1: ", DepthCoefficient[0]);
  line("XCP DepthCoefficient2: ", DepthCoefficient[1]);
  line("XCP DepthCoefficient3: ", DepthCoefficient[2]);
  line("XCP TempCorrection1: ", TempCorrection1);
  line("XCP TempCorrection2: ", TempCorrection2);
  out << std::boolalpha;
  line("XCP TrueHeading: ", TrueHeading);
  line("XCP TiltCorrection: ", TiltCorrection);
  if (RecordCount == 0) return out.str();
  // Each field's text as it was read.
  const std::string& text = heldBytes;
  for (std::uint32_t r = 0; r < RecordCount; ++r) {
    for (std::uint32_t c = 0; c < ColumnCount; ++c) {
      out.width(20);
      out << zr12a_reader::FieldText(text, table.rowStarts[r], c);
    }
    out << "\r\n";
  }
  return out.str();
}

void CZR12aDataFile::WriteDebugDump(CProgressDisplay&, const std::string& path) {
  const std::string listing = DebugListing();
  WriteWholeFile(path, [&](std::ostream& out) {
    out << listing;
    return static_cast<bool>(out);
  });
}
