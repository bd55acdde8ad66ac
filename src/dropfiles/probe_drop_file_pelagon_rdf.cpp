#include "dropfiles/probe_drop_file_pelagon_rdf.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "dropfiles/probe_drop_file_constants.h"
#include "foundation/whole_file.h"

namespace PelagonRDFFile {

namespace {
template <typename T>
T ReadLittleEndian(const std::uint8_t* p) {
  using Unsigned = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                      std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
  Unsigned bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Unsigned>(Unsigned{p[i]} << (8 * i));
  T value;
  std::memcpy(&value, &bits, sizeof(T));
  return value;
}

// Larger files are no raw data files (the data table holds at most 10,000,000 words): loaded whole, such a
// file would take memory until the program stops for the lack of it.
constexpr std::uint64_t kMaximumFileSize = 256ull << 20;
}  // namespace

std::int16_t ReadInt16(const std::uint8_t* p) { return ReadLittleEndian<std::int16_t>(p); }
std::uint16_t ReadUInt16(const std::uint8_t* p) { return ReadLittleEndian<std::uint16_t>(p); }
std::int32_t ReadInt32(const std::uint8_t* p) { return ReadLittleEndian<std::int32_t>(p); }
std::uint32_t ReadUInt32(const std::uint8_t* p) { return ReadLittleEndian<std::uint32_t>(p); }
float ReadFloat(const std::uint8_t* p) { return ReadLittleEndian<float>(p); }
double ReadDouble(const std::uint8_t* p) { return ReadLittleEndian<double>(p); }

bool Fits(const Contents& contents, std::uint64_t offset, std::uint64_t size) {
  return offset <= contents.size() && size <= contents.size() - offset;
}

// ---- Directory entries

void CDirectoryEntry::Parse(const std::uint8_t* bytes) {
  TagID = ReadUInt16(bytes);
  DataType = ReadUInt16(bytes + 2);
  Count = ReadUInt32(bytes + 4);
  Offset = ReadUInt32(bytes + 8);
}

bool CDirectoryEntry::GetText(const Contents& contents, std::string& text) const {
  if (!IsText() || Count == 0) return false;
  const std::uint32_t n = std::min<std::uint32_t>(Count, 256);
  if (!Fits(contents, Offset, n)) return false;
  text.assign(reinterpret_cast<const char*>(contents.data()) + Offset, n);
  return true;
}

bool CDirectoryEntry::GetShort(std::int16_t& value) const {
  if (!IsShort()) return false;
  value = static_cast<std::int16_t>(Offset & 0xFFFFu);
  return true;
}

bool CDirectoryEntry::GetLong(std::int32_t& value) const {
  if (!IsLong()) return false;
  value = static_cast<std::int32_t>(Offset);
  return true;
}

bool CDirectoryEntry::GetFloat(const Contents& contents, float& value) const {
  if (!IsFloat() || !Fits(contents, Offset, 4)) return false;
  value = ReadFloat(contents.data() + Offset);
  return true;
}

void CDirectoryEntry::WriteHeader(std::ostream& out) {
  out << std::setw(10) << "TagID" << std::setw(10) << "DataType" << std::setw(10) << "Count" << std::setw(10)
      << "Offset";
}

void CDirectoryEntry::WriteFields(std::ostream& out) const {
  out << std::setw(10) << TagID << std::setw(10) << DataType << std::setw(10) << Count << std::setw(10) << Offset;
}

void CDirectoryEntry::WriteDump(std::ostream& out, const std::map<int, std::string>& names,
                                const Contents& contents) const {
  WriteFields(out);
  const auto name = names.find(static_cast<int>(TagID));
  out << std::setw(28) << (name == names.end() ? std::string(" ") : name->second);
  std::string text;
  float value;
  switch (DataType) {
    case 2:
      out << ' ';
      if (GetText(contents, text)) out << text;
      break;
    case 3: out << ' ' << (Offset & 0xFFFFu); break;
    case 4: out << ' ' << Offset; break;
    case 5:
      out << ' ';
      if (GetFloat(contents, value)) out << value;
      break;
    default: break;
  }
}

const CDirectoryEntry* FindEntry(const Directory& directory, int tag) {
  for (const CDirectoryEntry& entry : directory)
    if (entry.HasTag(tag)) return &entry;
  return nullptr;
}

void FillTagNames(std::map<int, std::string>& names) {
  static const std::pair<int, const char*> kNames[] = {
      {250, "PROBENAME"},       {251, "ALLOCATION"},     {252, "DISPLAYUNITS"},
      {253, "TERMINALDEPTH"},   {254, "DROPRATECOEFF"},  {255, "DROPRATECORR"},
      {256, "NUMPRESSUREPT"},   {257, "PRESSUREPT"},     {258, "XBTOFFSET"},
      {259, "XBTSCALE"},        {260, "NUMINFOFIELD"},   {261, "INFOLABELBASE"},
      {269, "INFODATABASE"},    {283, "ZR20CALSTRBASE"}, {293, "NUMMEMOLINES"},
      {294, "MEMOBASE"},        {309, "SCALEMIN"},       {310, "SCALEMAX"},
      {311, "NUMDATAITEMS"},    {312, "DATA"},           {313, "Y2KDATE"},
      {314, "DEPTHEQUATION"},   {315, "DEPTHCORRCOEF"},  {316, "NUMDATARECORDS"},
      {317, "NUMITEMSPERDATARECORD"}, {318, "CALCOEFFSTRBASE"}, {327, "LAUNCHINDEX"},
      {328, "NUMDATARECORDS_LONG"}, {329, "NUMITEMSPERDATARECORD_LONG"}, {330, "LAUNCHINDEX_LONG"},
      {331, "XBPINFO"},         {332, "PROBELOADINFO"},  {333, "HARDWARE"},
      {334, "NEXT"}};
  for (const auto& [tag, name] : kNames) names[tag] = name;
}

void WriteTagNames(std::ostream& out, const std::map<int, std::string>& names) {
  for (const auto& [tag, name] : names) out << name << " = " << tag << kEndl;
}

std::string FileListExtension() { return ".rdffilelist"; }
std::string FileListDescription() { return "Pelagon Ocean Probe Raw Data File List"; }

// ---- The reader

CFile::CFile() {
  elements = {&probeName,   &date,        &terminalDepth,      &launchIndex,    &depthEquation, &depthCorrection,
              &displayUnits, &scaleMin,   &scaleMax,           &xbtOffset,      &xbtScale,      &xbpInfo,
              &infoCount,   &infoLabels,  &infoData,           &dropRate,       &dropRateCorrection,
              &pressurePoints, &probeLoadInfo, &hardware,      &allocation,     &numDataItems,  &zr20,
              &calibrationStrings, &numMemoLines, &memo,       &data};
}

bool CFile::LoadContents(const std::string& filePath) {
  // A read that delivers fewer bytes than the file's size fails: zeros in their place would be read as the
  // drop's values.
  if (!ReadDropFileBytes(filePath, kMaximumFileSize, FileDescription(), contents, readError)) return false;
  // Refused with its reason rather than read into defaults: too short for a table, it would open as an empty
  // drop as if it had been read.
  if (contents.size() < 10) {
    readError = "The file is " + std::to_string(contents.size()) + " bytes long: a " + FileDescription() +
                " holds 10 to " + std::to_string(kMaximumFileSize) + " bytes.";
    return false;
  }
  path = filePath;
  return true;
}

void CFile::Read(CProgressDisplay& progress, const std::string& filePath) {
  contents.clear();
  directory.clear();
  readError.clear();
  if (!LoadContents(filePath)) {
    contents.clear();
    return;
  }
  ReadContents(progress);
}

void CFile::ReadBytes(CProgressDisplay& progress, const std::string& filePath, Contents bytes) {
  contents.clear();
  directory.clear();
  readError.clear();
  if (bytes.size() < 10 || bytes.size() > kMaximumFileSize) {
    readError = "The file is " + std::to_string(bytes.size()) + " bytes long: a " + FileDescription() +
                " holds 10 to " + std::to_string(kMaximumFileSize) + " bytes.";
    return;
  }
  contents = std::move(bytes);
  path = filePath;
  ReadContents(progress);
}

std::string CFile::GetReadWarning() {
  // Told, a table cut short is not taken for the whole drop.
  if (!data.IsCutShort()) return {};
  // A legacy XCTD table announces words, not rows.
  const std::string announced = data.GetAnnouncedRecordCount() == 0
                                    ? std::string()
                                    : "it announces " + std::to_string(data.GetAnnouncedRecordCount()) + " rows; ";
  return "The file stops short in its data table: " + announced + DropFileRowsText(data.GetRecordCount()) + " read.";
}

void CFile::ReadContents(CProgressDisplay& progress) {
  if (IsDirectoryLayout()) {
    ReadDirectory(progress);
    return;
  }
  if (IsLegacyLayout()) ReadLegacyElements(progress);
  const std::string start(reinterpret_cast<const char*>(contents.data()), std::min<std::size_t>(contents.size(), 64));
  if (StartsWithKnownProbeName(start.c_str())) {
    // A legacy file's values stand at fixed places up to its data; one that ends before them was cut off,
    // and would open as a drop without a single point.
    if (contents.size() < kLegacyDataStart)
      readError = "The file ends at byte " + std::to_string(contents.size()) + ", before the data of a " +
                  FileDescription() + ", which begin at byte " + std::to_string(kLegacyDataStart) +
                  ": it was cut off.";
  } else if (std::all_of(contents.begin(), contents.end(), [](std::uint8_t b) { return b == 0; })) {
    // Read as elements at their defaults, a file never written (or another kind of file) would open as an
    // empty drop as if it had been read.
    readError = "The file holds nothing but zero bytes: its contents were never written.";
  } else {
    // Neither layout: untold, another kind of file would open as an empty drop as if it had been read.
    readError = "The file is no " + FileDescription() +
                ": it begins neither with \"SRDF\" nor with the name of a probe.";
  }
}

bool CFile::IsDirectoryLayout() const {
  return contents.size() >= 10 && std::memcmp(contents.data(), "SRDF", 4) == 0;
}

bool CFile::IsLegacyLayout() const {
  if (contents.size() < 16 || IsDirectoryLayout()) return false;
  // The name tests read up to a terminating NUL: give them one after at most the file's bytes.
  const std::string start(reinterpret_cast<const char*>(contents.data()), std::min<std::size_t>(contents.size(), 64));
  return StartsWithKnownProbeName(start.c_str());
}

void CFile::ReadDirectory(CProgressDisplay& progress) {
  directoryOffset = ReadUInt32(contents.data() + 4);
  // Without its directory no element finds its value: the file would open as an empty drop as if read.
  if (!Fits(contents, directoryOffset, 2)) {
    readError = "The file ends before its directory (at byte " + std::to_string(directoryOffset) + "): it is " +
                std::to_string(contents.size()) + " bytes long.";
    return;
  }
  entryCount = ReadUInt16(contents.data() + directoryOffset);
  // A directory of no entries gives no element a value: the file would open as an empty drop as if read.
  if (entryCount == 0) {
    readError = "The file's directory (at byte " + std::to_string(directoryOffset) + ") holds no entries.";
    return;
  }
  // Only the entries that lie in the file are kept; those a damaged count announces beyond it would be
  // empty entries that no element finds (the dump still lists them).
  for (std::size_t i = 0; i < entryCount; ++i) {
    const std::uint64_t at = std::uint64_t{directoryOffset} + 2 + CDirectoryEntry::GetSize() * i;
    if (!Fits(contents, at, CDirectoryEntry::GetSize())) break;
    directory.emplace_back().Parse(contents.data() + at);
  }
  // A directory cut short has lost entries no element can do without (the count of items per row among
  // them: the words would be read as rows of one value, values the probe never gave): no drop.
  if (directory.size() < entryCount) {
    readError = "The file ends in its directory: it announces " + std::to_string(entryCount) + " entries, " +
                std::to_string(directory.size()) + " are in the file; it was cut off.";
    return;
  }
  for (CFileElement* element : elements) element->Read(directory, contents, progress);
}

void CFile::ReadLegacyElements(CProgressDisplay& progress) {
  for (CFileElement* element : elements) element->ReadLegacy(contents, progress);
}

// ---- Dumps

void CFile::WriteDirectoryDump(std::ostream& out, CProgressDisplay& progress) {
  out << "File Size: " << contents.size() << kEndl << "Directory Offset: " << directoryOffset << kEndl
      << "Directory Entry Count: " << entryCount << kEndl << kEndl << kEndl << kEndl;
  std::map<int, std::string> names;
  FillTagNames(names);
  WriteTagNames(out, names);
  out << kEndl << kEndl;
  Directory sorted = directory;
  sorted.resize(entryCount);
  std::sort(sorted.begin(), sorted.end(), CDirectoryEntry::LessByOffset);
  CDirectoryEntry::WriteHeader(out);
  out << kEndl;
  for (const CDirectoryEntry& entry : sorted) {
    entry.WriteDump(out, names, contents);
    out << kEndl;
  }
  WriteLegacyDump(out, progress);
}

void CFile::WriteLegacyDump(std::ostream& out, CProgressDisplay& progress) {
  for (CFileElement* element : elements) element->WriteDump(out, progress);
}

std::string CFile::DumpText(CProgressDisplay& progress) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  if (IsDirectoryLayout())
    WriteDirectoryDump(out, progress);
  else if (IsLegacyLayout())
    WriteLegacyDump(out, progress);
  return out.str();
}

void CFile::WriteDebugDump(CProgressDisplay& progress, const std::string& dumpPath) {
  if (!IsDirectoryLayout() && !IsLegacyLayout()) return;
  const std::string text = DumpText(progress);
  WriteWholeFile(dumpPath, [&](std::ostream& out) {
    out << text;
    return true;
  });
}

// ---- Getters

double CFile::GetValue(int record, int column) {
  double value;
  if (record < 0 || column < 0 ||
      !data.GetValue(value, static_cast<std::uint32_t>(record), static_cast<std::uint32_t>(column)))
    return GetMissingValue();
  return value;
}

double CFile::GetLatitude() {
  const double value = infoData.GetLatitude();
  return value == CInfoDataBase::NoPositionValue ? GetMissingValue() : value;
}

double CFile::GetLongitude() {
  const double value = infoData.GetLongitude();
  return value == CInfoDataBase::NoPositionValue ? GetMissingValue() : value;
}

// The word as unsigned: every valid XCTD frame has its top bit set, and read signed it would be negative,
// which the loaders take for no frame, so a stored drop would lose every frame. A record the table lacks
// answers 0.
std::int64_t CFile::GetXCTDFrameAt(int record) {
  std::int32_t word;
  if (record < 0 || !data.GetRawValue(word, static_cast<std::uint32_t>(record), 1)) return 0;
  return static_cast<std::uint32_t>(word);
}

double CFile::Coefficient(std::uint32_t index) const {
  double value;
  return calibrationStrings.GetCoefficient(index, value) ? value : GetMissingValue();
}

// The deceleration in g: the word divided by the probe's coefficient, or by 10 without one. A coefficient
// of zero gives no deceleration.
double CFile::GetXBPDecelerationAt(int record) {
  const double value = GetValue(record, 2);
  if (IsMissingValue(value)) return value;
  double coefficient;
  if (!calibrationStrings.GetCoefficient(1, coefficient)) return value * 0.1;
  if (coefficient == 0.0) return GetMissingValue();
  return value / coefficient;
}

}  // namespace PelagonRDFFile
