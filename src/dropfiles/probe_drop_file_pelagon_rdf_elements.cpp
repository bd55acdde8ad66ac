/*
 * Reads the elements of a probe drop file into typed objects and prints them as labelled text. Two
 * layouts are handled: Read looks up a tagged directory entry, then takes the value from the entry
 * itself or from the payload it points to, while ReadLegacy takes it from fixed byte positions.
 * Offsets are tested against the file size before bytes are used, and a missing or unusable value
 * leaves a default or the value already held. Elements that depend on a count, such as the memo,
 * the information texts and the data table, read it into a local object, so they need no other
 * element read first. The data table keeps raw 32-bit words and turns them into floats when asked.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_pelagon.h"
#include "dropfiles/probe_drop_file_pelagon_rdf.h"

namespace PelagonRDFFile {

namespace {

using Progress = CProbeDropFile::CProgressDisplay;

// The bytes of a legacy text window up to its first NUL, the end of the window or the end of the file.
std::string LegacyText(const Contents& c, std::size_t start, std::size_t width) {
  std::string text;
  // The end of the file is tested before the byte is read, so a window that starts beyond the file
  // gives an empty text. A text that fills its window needs no NUL.
  for (std::size_t p = start; p < start + width && p < c.size() && c[p] != 0; ++p)
    text.push_back(static_cast<char>(c[p]));
  return text;
}

// The number at the front of a text; 0 when it holds none.
double NumberOrZero(const std::string& text) {
  double value = 0.0;
  ReadLeadingNumber(text.data(), text.data() + text.size(), value);
  return value;
}

// The finite float at offset; false (value untouched) outside the file or for an infinity or a NaN.
bool ReadFiniteFloat(const Contents& c, std::uint64_t offset, float& value) {
  if (!Fits(c, offset, 4)) return false;
  const float read = ReadFloat(c.data() + offset);
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

// A float whose eight exponent bits are all ones is an infinity or a NaN, so 0x7F800000 is refused
// while 0x3F800000 (1.0) passes. Testing the bits keeps the word itself unchanged for raw access
// and for the dump.
bool IsUsableWord(std::uint32_t word) { return (word & 0x7F800000u) != 0x7F800000u; }

// Copies the bits instead of casting a pointer, which would break the aliasing rules of C++.
float WordAsFloat(std::uint32_t word) {
  float value;
  std::memcpy(&value, &word, 4);
  return value;
}

// The inverse of WordAsFloat: computed times and resistances go into the data table as bit
// patterns, next to words copied straight from the file.
std::uint32_t FloatAsWord(float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, 4);
  return word;
}

// The probe name at the start of a legacy file as a terminated text for the family tests.
std::string LegacyName(const Contents& c) {
  // At most 64 bytes are copied. They may run past the name into the fields behind it, but callers
  // pass c_str(), so a test that takes a C string sees the text up to the first NUL.
  const std::size_t n = std::min<std::size_t>(c.size(), 64);
  return std::string(reinterpret_cast<const char*>(c.data()), n);
}

}  // namespace

// ---- Probe name, allocation, display units

void CProbeName::Read(const Directory& d, const Contents& c, Progress&) {
  // Cleared first, so that a file without this entry leaves an empty name and not the one from an
  // earlier read.
  name.clear();
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) entry->GetText(c, name);
}

void CProbeName::ReadLegacy(const Contents& c, Progress&) { name = LegacyText(c, 0, 16); }

void CProbeName::WriteDump(std::ostream& out, Progress&) { out << "Probe Name: " << name << kEndl; }

void CAllocation::ReadLegacy(const Contents& c, Progress&) {
  // Marks a file too short to hold the size. A stored size has 16 bits and reaches 65535 at most,
  // so it can't be mistaken for this mark.
  size = 0xFFFFFFFFu;
  if (c.size() >= 18) size = ReadUInt16(c.data() + 16);
}

void CAllocation::WriteDump(std::ostream& out, Progress&) {
  out << "File allocation size = " << size << kEndl;
}

void CDisplayUnits::Read(const Directory& d, const Contents&, Progress&) {
  text.clear();
  // Stays -1 when the directory has no such entry, which keeps absent units apart from the codes 0
  // and 1 that the legacy reader sets.
  code = -1;
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  if (!entry) return;
  // The entry's Offset field is the value here, not a position in the file, so nothing is read
  // from the contents.
  code = static_cast<std::int32_t>(entry->Offset);
  text = IsMetric() ? "Metric" : IsImperial() ? "Imperial" : "error";
}

void CDisplayUnits::ReadLegacy(const Contents& c, Progress&) {
  text = LegacyText(c, 18, 30);
  // The comparison is exact and case-sensitive: "ENGLISH" gives 1, and any other text, an empty
  // one included, gives 0.
  code = text == "ENGLISH" ? 1 : 0;
}

void CDisplayUnits::WriteDump(std::ostream& out, Progress&) { out << "Units: " << text << kEndl; }

// ---- Terminal depth and drop rate

void CTerminalDepth::Read(const Directory& d, const Contents& c, Progress&) {
  depth = 0.0;
  // This layout stores no text for the depth, so the string is emptied and a dump shows just the
  // number.
  text.clear();
  float value;
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag()); entry && ReadFiniteFloat(c, entry->Offset, value))
    depth = value;
}

void CTerminalDepth::ReadLegacy(const Contents& c, Progress&) {
  // The legacy layout stores the depth as text. The text is kept as written for the dump, and the
  // number at its front becomes the depth, 0 if there is none.
  text = LegacyText(c, 48, 36);
  depth = NumberOrZero(text);
}

void CTerminalDepth::WriteDump(std::ostream& out, Progress&) {
  out << "Terminal Depth: " << depth << kEndl << "Terminal Depth String: " << text << kEndl;
}

void CDropRateCoefficient::Read(const Directory& d, const Contents& c, Progress&) {
  valid = false;
  coefficientA = coefficientB = 0.0;
  textA.clear();
  textB.clear();
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  // A payload that does not lie wholly inside the file counts as absent.
  if (!entry || !Fits(c, entry->Offset, 10)) return;
  // The ten bytes are a 16-bit flag followed by two floats, B at +2 and A at +6. B comes before A
  // in the legacy text windows too, so the order must not be swapped.
  valid = ReadInt16(c.data() + entry->Offset) != 0;
  float value;
  // The position is widened to 64 bits before the addition, so an offset near the top of the
  // 32-bit range can't wrap round to the start of the file. A float that isn't finite leaves its
  // coefficient at 0.
  if (ReadFiniteFloat(c, std::uint64_t{entry->Offset} + 2, value)) coefficientB = value;
  if (ReadFiniteFloat(c, std::uint64_t{entry->Offset} + 6, value)) coefficientA = value;
}

void CDropRateCoefficient::ReadLegacy(const Contents& c, Progress&) {
  // The legacy layout has no flag to read, so the coefficients count as valid even when their
  // texts hold no number and both become 0.
  valid = true;
  textB = LegacyText(c, 84, 16);
  textA = LegacyText(c, 100, 16);
  coefficientB = NumberOrZero(textB);
  coefficientA = NumberOrZero(textA);
}

void CDropRateCoefficient::WriteDump(std::ostream& out, Progress&) {
  out << "Drop Rate Coefficient - Valid: " << valid << kEndl
      << "Drop Rate Coefficient - Coefficient A: " << coefficientA << kEndl
      << "Drop Rate Coefficient - Coefficient B: " << coefficientB << kEndl
      << "Drop Rate Coefficient String - Coefficient A: " << textA << kEndl
      << "Drop Rate Coefficient String - Coefficient B: " << textB << kEndl;
}

// Uses the same ten-byte layout as the drop rate coefficient but resets nothing: without a
// complete payload the fields keep what they held, and a float that isn't finite leaves its own
// field alone.
void CDropRateCorrection::Read(const Directory& d, const Contents& c, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  if (!entry || !Fits(c, entry->Offset, 10)) return;
  valid = ReadInt16(c.data() + entry->Offset);
  ReadFiniteFloat(c, std::uint64_t{entry->Offset} + 2, coefficientB);
  ReadFiniteFloat(c, std::uint64_t{entry->Offset} + 6, coefficientA);
}

void CDropRateCorrection::WriteDump(std::ostream& out, Progress&) {
  out << "Drop Rate Correction - Valid: " << valid << kEndl << "Drop Rate Correction - Coefficient A: "
      << coefficientA << kEndl << "Drop Rate Correction - Coefficient B: " << coefficientB << kEndl;
}

// ---- Depth equation, depth correction, pressure points

void StandardEquationRecord::WriteDump(std::ostream& out) const {
  out << std::boolalpha << flag;
  // A field width applies to the next item alone, so it is set again for each value.
  for (double v : values) out << std::setw(20) << v;
}

void StandardEquation::WriteDump(std::ostream& out) const {
  out << "    StandardEquation" << kEndl;
  for (std::size_t i = 0; i < records.size(); ++i) {
    out << "      StandardEquation Record " << i << ": ";
    records[i].WriteDump(out);
    out << kEndl;
  }
}

void MultiStageRecord::WriteDump(std::ostream& out) const {
  out << std::boolalpha << flag;
  for (std::size_t k = 0; k < values.size(); ++k) out << std::setw(k == 0 ? 15 : 20) << values[k];
}

void MultiStageRecordSet::WriteDump(std::ostream& out) const {
  for (std::size_t j = 0; j < records.size(); ++j) {
    out << "        MultiStageRecordSet Stage " << j << ": ";
    records[j].WriteDump(out);
    out << kEndl;
  }
}

void MultiStageEquation::WriteDump(std::ostream& out) const {
  out << "    MultiStageEquation" << kEndl;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    out << "      MultiStageEquation Set " << i << kEndl;
    sets[i].WriteDump(out);
  }
}

void DepthEquation::WriteDump(std::ostream& out) const {
  out << "DepthEquation" << kEndl;
  standard.WriteDump(out);
  multiStage.WriteDump(out);
}

// Finds the stored kind from the distance to the nearest payload behind this one. With the block
// at 1000 and other offsets at 1403 and 2000, next becomes 1403 and the length 403, which selects
// the 16-bit kind. Any length other than 403 or 409 leaves the equation as it was.
void CDepthEquation::Read(const Directory& d, const Contents& c, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  if (!entry) return;
  // The block reaches to the next payload: its length tells the width of the stored kind.
  bool found = false;
  std::uint32_t next = 0;
  for (const CDirectoryEntry& other : d)
    if (other.Offset > entry->Offset && (!found || other.Offset < next)) {
      next = other.Offset;
      found = true;
    }
  // With no larger offset in the directory the length can't be worked out, so the equation keeps
  // its present state.
  if (!found) return;
  const std::uint32_t length = next - entry->Offset;
  if (length == 403 && Fits(c, entry->Offset, 2))
    equation.ReadKind16(ReadInt16(c.data() + entry->Offset));
  else if (length == 409 && Fits(c, entry->Offset, 4))
    equation.ReadKind32(ReadInt32(c.data() + entry->Offset));
}

void CDepthCorrCoef::Read(const Directory& d, const Contents& c, Progress&) {
  // A factor of 1.0 stands when the entry is missing or its float can't be read.
  correction = 1.0;
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  float value = 1.0f;
  // Only the listing shows it: the float stands as the file holds it, a NaN included.
  if (entry && entry->GetFloat(c, value)) correction = value;
}

void CDepthCorrCoef::WriteDump(std::ostream& out, Progress&) {
  out << "DepthCorrection: " << correction << kEndl;
}

// Takes ten bytes, two floats and a 16-bit integer, without a bounds check of its own: the caller
// must make sure they all lie inside the file.
void CPressurePointRecord::Read(const std::uint8_t* bytes) {
  const float a = ReadFloat(bytes), b = ReadFloat(bytes + 4);
  if (std::isfinite(a)) first = a;
  if (std::isfinite(b)) second = b;
  value = ReadInt16(bytes + 8);
}

void CPressurePointRecord::WriteDump(std::ostream& out) const {
  out << std::setw(12) << first << std::setw(12) << second << std::setw(8) << value;
}

void CPressurePoint::Read(const Directory& d, const Contents& c, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  // The count comes from the file and sets the size of the vector, so anything outside 1 to 10 is
  // turned down before memory is taken.
  if (!entry || entry->Count == 0 || entry->Count > 10) return;
  // Checks all the records at once, for example 30 bytes for three points, so the loop can read
  // each one without a further test.
  if (!Fits(c, entry->Offset, std::uint64_t{entry->Count} * 10)) return;
  points.resize(entry->Count);
  for (std::size_t i = 0; i < points.size(); ++i) points[i].Read(c.data() + entry->Offset + 10 * i);
}

void CPressurePoint::WriteDump(std::ostream& out, Progress&) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    out << "Pressure point " << i << ": ";
    points[i].WriteDump(out);
    out << kEndl;
  }
}

// ---- XBT offset and scale

void CXBTScaleOffset::Read(const Directory& d, const Contents& c, Progress&) {
  // Both start at 0 and are filled separately, from tags 258 and 259, so one can be present
  // without the other.
  offset = scale = 0.0;
  float value;
  if (const CDirectoryEntry* entry = FindEntry(d, 258); entry && ReadFiniteFloat(c, entry->Offset, value))
    offset = value;
  if (const CDirectoryEntry* entry = FindEntry(d, 259); entry && ReadFiniteFloat(c, entry->Offset, value))
    scale = value;
}

// The line through the readings of the two reference resistances (18308 and 3193 ohms, conductances taken
// after the 5620 ohm series resistor): reading = offset + scale / (R + 5620).
void CXBTScaleOffset::ReadLegacy(const Contents& c, Progress&) {
  // Two equations give the two unknowns: subtracting them removes the offset and leaves the scale.
  // With r1 = 0 and r2 = 1 the scale is about 13951.54 and the offset about -0.583; putting 18308
  // ohms back in gives 0 again, and 3193 ohms gives 1.
  offset = scale = 0.0;
  if (c.size() < 128) return;
  const float r1 = ReadFloat(c.data() + 116), r2 = ReadFloat(c.data() + 120);
  if (!std::isfinite(r1) || !std::isfinite(r2)) return;
  // The 8813 is 3193 + 5620, and the 23928 below is 18308 + 5620. K1 is the inverse of the
  // difference of the two conductances, about 13951.54.
  constexpr long double K2 = 1.0L / 8813.0L;
  constexpr long double K1 = 1.0L / (K2 - 1.0L / 23928.0L);
  scale = static_cast<double>((static_cast<long double>(r2) - static_cast<long double>(r1)) * K1);
  // Must follow the scale, which it uses. It solves the line at the second reference point, where
  // the conductance is K2.
  offset = static_cast<double>(static_cast<long double>(r2) - static_cast<long double>(scale) * K2);
}

void CXBTScaleOffset::WriteDump(std::ostream& out, Progress&) {
  out << "XBT Offset = " << offset << kEndl << "XBT Scale = " << scale << kEndl;
}

// ---- Information fields

void CInfoFieldCount::Read(const Directory& d, const Contents&, Progress&) {
  count = 0;
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) count = entry->Offset;
}

void CInfoFieldCount::ReadLegacy(const Contents& c, Progress&) {
  count = 0;
  // The 16-bit value is sign-extended before it becomes unsigned, so a stored -1 turns into
  // 4294967295. Users of the count therefore cap it before sizing anything with it.
  if (c.size() >= 126) count = static_cast<std::uint32_t>(static_cast<std::int32_t>(ReadInt16(c.data() + 124)));
}

void CInfoFieldCount::WriteDump(std::ostream& out, Progress&) {
  out << "Number of information fields: " << count << kEndl;
}

std::uint32_t CInfoFieldCount::GetCustomFieldCount() const {
  // The first six fields are not custom ones. A count of 8 gives 2 and a count of 5 gives 0; the
  // test before the subtraction keeps the unsigned result from wrapping.
  const std::uint32_t held = std::min(count, kMaximumInfoFields);
  return held < 6 ? 0 : held - 6;
}

void CInfoTexts::Read(int tag, const Directory& d, const Contents& c, Progress& progress) {
  // The first tag decides for the whole group: without it the texts stay as they are, even if
  // later tags exist.
  if (!FindEntry(d, tag)) return;
  CInfoFieldCount count;
  count.Read(d, c, progress);
  texts.resize(std::min(count.GetCount(), kMaximumInfoFields));
  // Text numbers count from the start of all the information fields, while tags count from
  // firstField. With firstField at 6, text 7 comes from tag + 1. Slots below firstField exist but
  // aren't filled here, and a count at or below firstField means no pass through the loop.
  for (std::uint32_t i = firstField; i < texts.size(); ++i)
    if (const CDirectoryEntry* entry = FindEntry(d, tag + static_cast<int>(i - firstField)))
      entry->GetText(c, texts[i]);
}

void CInfoTexts::ReadLegacy(const Contents& c, Progress& progress) {
  CInfoFieldCount count;
  count.ReadLegacy(c, progress);
  texts.resize(std::min(count.GetCount(), kMaximumInfoFields));
  // The same numbering as in Read, with windows of legacyWidth bytes laid end to end from
  // legacyStart in place of consecutive tags.
  for (std::uint32_t i = firstField; i < texts.size(); ++i)
    texts[i] = LegacyText(c, legacyStart + legacyWidth * (i - firstField), legacyWidth);
}

void CInfoTexts::WriteDump(std::ostream& out) const {
  for (std::size_t i = 0; i < texts.size(); ++i)
    out << "Information Field " << i + 1 << dumpWord << texts[i] << kEndl;
}

std::string CInfoTexts::Item(long index) const {
  // The negative case has to be tested before the cast, which would turn -1 into a huge index.
  // Outside the range the answer is an empty text.
  if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return {};
  return texts[static_cast<std::size_t>(index)];
}

bool CInfoDataBase::GetLaunchDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) const {
  // Value 0 is the launch date and value 1, used by GetLaunchTime, is the launch time; both are
  // kept as text and parsed on each call.
  return ParseDateText(GetValue(0), year, month, day);
}

bool CInfoDataBase::GetLaunchTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) const {
  return ParseTimeText(GetValue(1), hour, minute, second);
}

double CInfoDataBase::GetPositionValue(int k) const {
  double value = NoPositionValue;
  // Returns the constant, not the local variable, when parsing fails, so a partly parsed value
  // can't get out.
  return ParseLatLonText(GetValue(k), value) ? value : NoPositionValue;
}

// ---- Calibration strings of the older recorder

void CZR20CalStrBase::Read(const Directory& d, const Contents& c, Progress&) {
  for (std::size_t i = 0; i < strings.size(); ++i)
    if (const CDirectoryEntry* entry = FindEntry(d, GetTag() + static_cast<int>(i))) entry->GetText(c, strings[i]);
  // Runs after all the strings are in place, since the coefficients are taken from strings 4
  // onwards.
  ParseCoefficients();
}

void CZR20CalStrBase::ReadLegacy(const Contents& c, Progress&) {
  // String 0 has no window in the legacy layout, so filling starts at 1, which lies at 774. String
  // 2 lies at 809, string 3 at 844 and so on.
  for (std::size_t i = 1; i < strings.size(); ++i) strings[i] = LegacyText(c, 774 + 35 * (i - 1), 35);
  ParseCoefficients();
}

// The recorder writes exponents as Fortran does ("0.12345D+02").
void CZR20CalStrBase::ParseCoefficients() {
  // Changes the stored strings themselves, so "0.12345D+02" becomes "0.12345E+02", read as 12.345,
  // and the dump shows the E form. Strings 0 to 3 keep their letters, because they supply no
  // coefficient.
  for (std::size_t i = 4; i < strings.size(); ++i) std::replace(strings[i].begin(), strings[i].end(), 'D', 'E');
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    const std::string& text = strings[4 + k];
    ReadLeadingNumber(text.data(), text.data() + text.size(), coefficients[k]);
  }
}

void CZR20CalStrBase::WriteDump(std::ostream& out, Progress&) {
  for (std::size_t i = 0; i < strings.size(); ++i)
    out << "ZR20CalStr Calibration string " << i << ": " << strings[i] << kEndl;
  static const char* const kLabels[] = {"ZR20CalStr Temperature 1: ",  "ZR20CalStr Temperature 2: ",
                                        "ZR20CalStr Temperature 3: ",  "ZR20CalStr Conductivity 1: ",
                                        "ZR20CalStr Conductivity 2: ", "ZR20CalStr Conductivity 3: "};
  for (std::size_t k = 0; k < coefficients.size(); ++k) out << kLabels[k] << coefficients[k] << kEndl;
}

// ---- Memo

void CNumMemoLines::Read(const Directory& d, const Contents&, Progress&) {
  count = 0;
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) count = entry->Offset;
}

void CNumMemoLines::ReadLegacy(const Contents& c, Progress&) {
  count = 0;
  // The count occupies bytes 1089 and 1090, directly before the first memo line at 1091. It is
  // sign-extended like the information field count, so a negative one becomes very large.
  if (c.size() >= 1091)
    count = static_cast<std::uint32_t>(static_cast<std::int32_t>(ReadInt16(c.data() + 1089)));
}

void CNumMemoLines::WriteDump(std::ostream& out, Progress&) {
  out << "Number of memo lines: " << count << kEndl;
}

void CMemo::Read(const Directory& d, const Contents& c, Progress& progress) {
  if (!FindEntry(d, GetTag())) return;
  CNumMemoLines count;
  count.Read(d, c, progress);
  // The cap keeps a damaged or negative count from asking for a huge vector. A line whose own tag
  // is missing still has its slot, so the line numbers don't shift.
  lines.resize(std::min(count.GetCount(), kMaximumMemoLines));
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (const CDirectoryEntry* entry = FindEntry(d, GetTag() + static_cast<int>(i))) entry->GetText(c, lines[i]);
}

void CMemo::ReadLegacy(const Contents& c, Progress& progress) {
  CNumMemoLines count;
  count.ReadLegacy(c, progress);
  lines.resize(std::min(count.GetCount(), kMaximumMemoLines));
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = LegacyText(c, 1091 + 36 * i, 36);
}

void CMemo::WriteDump(std::ostream& out, Progress&) {
  for (std::size_t i = 0; i < lines.size(); ++i) out << "Memo Line " << i + 1 << ": " << lines[i] << kEndl;
}

std::string CMemo::GetLine(int k) const {
  // Lines are numbered from 0 here but from 1 in the dump. A number outside the range gives an
  // empty text.
  if (k < 0 || static_cast<std::size_t>(k) >= lines.size()) return {};
  return lines[static_cast<std::size_t>(k)];
}

// ---- Display scale, data items, items per record

void CDisplayScale::Read(int tag, const Directory& d, const Contents& c) {
  value = 0.0f;
  // The result of the read can be ignored: on failure the value stays at the 0 set above.
  if (const CDirectoryEntry* entry = FindEntry(d, tag)) ReadFiniteFloat(c, entry->Offset, value);
}

void CDisplayScale::ReadLegacy(const Contents& c) {
  value = 0.0f;
  // The check value at 2136 follows both floats; the minimum needs the file to reach 2138, the maximum 2144.
  const std::size_t needed = legacyPosition == 2128 ? 2138 : 2144;
  if (c.size() < needed) return;
  ReadFiniteFloat(c, legacyPosition, value);
  // The stored scale counts only when the check value is 30; otherwise -1 replaces it. A file too
  // short for the check has already returned with 0, so the two cases can be told apart.
  if (ReadInt16(c.data() + 2136) != 30) value = -1.0f;
}

void CDisplayScale::WriteDump(std::ostream& out) const { out << label << value << kEndl; }

void CNumDataItems::Read(const Directory& d, const Contents&, Progress&) {
  count = 0;
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) count = static_cast<std::int32_t>(entry->Offset);
}

void CNumDataItems::ReadLegacy(const Contents& c, Progress&) {
  count = 0;
  // The count is a signed 16-bit number, so it reaches 32767 at most and can be negative. The
  // legacy data reader stops when it is 0 or less.
  if (c.size() >= 2128) count = ReadInt16(c.data() + 2126);
}

void CNumDataItems::WriteDump(std::ostream& out, Progress&) {
  out << "Number of data items: " << static_cast<std::uint32_t>(count) << kEndl;
}

void CNumItemsPerDataRecord::Read(const Directory& d, const Contents&, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, 317);
  // Tag 317 takes precedence and 329 is tried only in its absence. With neither, the count keeps
  // its present value.
  if (!entry) entry = FindEntry(d, 329);
  if (entry) count = entry->Offset;
}

void CNumItemsPerDataRecord::WriteDump(std::ostream& out, Progress&) {
  out << "NumItemsPerDataRecord: " << count << kEndl;
}

// ---- Data

bool CData::Index(std::uint32_t row, std::uint32_t column, std::size_t& index) const {
  // Worked out in 64 bits: wrapped at 32, a row far past the table (1431655766 of 3 items) would answer word 2.
  const std::uint64_t at = std::uint64_t{row} * itemsPerRecord + column;
  if (at >= words.size()) return false;
  index = static_cast<std::size_t>(at);
  return true;
}

bool CData::GetValue(double& value, std::uint32_t row, std::uint32_t column) const {
  std::size_t index;
  if (!Index(row, column, index)) return false;
  // A word that is an infinity or a NaN reads as 0.0 and still counts as found; false means that
  // the position lies outside the table. GetRawValue hands out the same word unchanged.
  value = IsUsableWord(words[index]) ? WordAsFloat(words[index]) : 0.0;
  return true;
}

bool CData::GetRawValue(std::int32_t& value, std::uint32_t row, std::uint32_t column) const {
  std::size_t index;
  if (!Index(row, column, index)) return false;
  value = static_cast<std::int32_t>(words[index]);
  return true;
}

void CData::Read(const Directory& d, const Contents& c, Progress& progress) {
  // Cleared before the first test, so a missing or refused entry reports no records.
  recordCount = itemsPerRecord = 0;
  cutShort = false;
  announcedRecords = 0;
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  if (!entry || entry->Count == 0 || entry->Count > kMaximumWords) return;
  CNumItemsPerDataRecord items;
  items.Read(d, c, progress);
  itemsPerRecord = items.GetCount();
  if (itemsPerRecord > kMaximumItemsPerRecord) return;
  // A count of 0 would divide by zero below, so the words are then taken as records of one item.
  if (itemsPerRecord == 0) itemsPerRecord = 1;
  // Words past the end of the file are not there: the table holds those that are. Kept as zeros, a cut file
  // would open with records that measured nothing shown as measured.
  const std::uint64_t inside = entry->Offset >= c.size() ? 0 : (c.size() - entry->Offset) / 4;
  const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::uint64_t>(entry->Count, inside));
  recordCount = count / itemsPerRecord;
  // If the entry announces 8 words of 2 items and 5 are inside, this is 4 while recordCount is 2
  // and cutShort is true. The difference tells how many records were lost.
  announcedRecords = entry->Count / itemsPerRecord;
  cutShort = count < entry->Count;
  words.assign(count, 0u);
  progress.SetMaximum(static_cast<int>(count));
  progress.SetRefreshStep(1000);
  progress.SetPosition(0);
  if (entry->Count > 1000) {
    progress.SetCaption("Reading file data....");
    progress.Show();
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    words[i] = ReadUInt32(c.data() + entry->Offset + 4 * std::size_t{i});
    progress.Increment();
    if (!progress.ShouldContinue()) break;
  }
  progress.Hide();
}

void CData::ReadLegacy(const Contents& c, Progress&) {
  recordCount = itemsPerRecord = 0;
  cutShort = false;
  announcedRecords = 0;
  words.clear();
  const std::string name = LegacyName(c);
  CNumDataItems count;
  // The count reader requires a progress display but this method's own is unnamed, so a local one
  // is passed.
  CProbeDropFile::CProgressDisplay none;
  count.ReadLegacy(c, none);
  const std::int32_t n = count.GetCount();
  // The series readers convert the count to unsigned, so zero and negative counts must stop here.
  if (n <= 0) return;
  if (IsXBTProbeName(name.c_str()))
    ReadLegacyTimeSeries(c, n, true);
  else if (IsXSVProbeName(name.c_str()))
    ReadLegacyTimeSeries(c, n, false);
  else if (IsXCTDProbeName(name.c_str()))
    ReadLegacyXCTD(c, n);
}

// Builds two-item records of time and value from one stored word per record, starting at byte 2138
// with steps of 0.1. For XBT the value is a resistance worked out from the reading; otherwise the
// word is copied as it is.
void CData::ReadLegacyTimeSeries(const Contents& c, std::int32_t n, bool xbt) {
  recordCount = static_cast<std::uint32_t>(n);
  itemsPerRecord = 2;
  words.assign(2 * std::size_t{recordCount}, 0u);
  CXBTOffset calibration;
  CProbeDropFile::CProgressDisplay none;
  calibration.ReadLegacy(c, none);
  const double offset = calibration.GetOffset(), scale = calibration.GetScale();
  // The two clocks round differently: the XBT one runs in double and is rounded when stored, the
  // other is rounded to float after every step. Merging them would change the stored times of long
  // drops.
  double xbtTime = 0.0;
  float xsvTime = 0.0f;
  announcedRecords = recordCount;
  for (std::uint32_t r = 0; r < recordCount; ++r) {
    const std::size_t p = 2138 + 4 * std::size_t{r};
    if (!Fits(c, p, 4)) {
      // The file ends before the records it announces: those past its end are not there. Kept as zeros they
      // would show as measurements at the surface at time 0.
      cutShort = true;
      // Shrinks the table to the records already filled. With 100 announced and a file of 2298
      // bytes, (2298 - 2138) / 4 = 40 remain, while announcedRecords stays 100.
      recordCount = r;
      words.resize(2 * std::size_t{r});
      break;
    }
    words[2 * r] = FloatAsWord(xbt ? static_cast<float>(xbtTime) : xsvTime);
    const std::uint32_t word = ReadUInt32(c.data() + p);
    // An infinity or a NaN leaves the value word at the 0 it was given on allocation; the record
    // and its time are kept, so the rows stay evenly spaced.
    if (IsUsableWord(word)) {
      if (xbt) {
        const double v = WordAsFloat(word);
        // The thermistor resistance behind the reading.
        const double resistance = v == offset ? 3000.0 : scale / (v - offset) - 5620.0;
        words[2 * r + 1] = FloatAsWord(static_cast<float>(resistance));
      } else {
        words[2 * r + 1] = word;
      }
    }
    xbtTime += 0.1;
    xsvTime = static_cast<float>(static_cast<double>(xsvTime) + 0.1);
  }
}

// Records begin with a marker word between 275 and 375; the words between records are skipped, each
// counting one time step.
void CData::ReadLegacyXCTD(const Contents& c, std::int32_t n) {
  // Each record found becomes five words: the time, the marker and the three words after it. The
  // number of records is not known beforehand, so the table grows as markers turn up.
  itemsPerRecord = 5;
  const std::uint32_t total = static_cast<std::uint32_t>(n);
  float t = 0.0f;
  std::uint32_t consumed = 0;
  std::size_t p = 2138;
  bool afterRecord = true;
  // A file that ends before the words it announces has lost the records in them: told, the rest is not taken
  // for the whole drop.
  while (total > 5 && consumed < total - 5) {
    if (!Fits(c, p, 4)) {
      cutShort = true;
      break;
    }
    const std::uint32_t word = ReadUInt32(c.data() + p);
    t += 0.0625f;
    ++consumed;
    p += 4;
    // A word that is no finite number still costs one time step, but it neither starts a record
    // nor changes afterRecord.
    if (!IsUsableWord(word)) continue;
    const float w = WordAsFloat(word);
    if (w >= 275.0f && w <= 375.0f) {
      // The marker has been passed already, so 12 bytes must remain for its three companions.
      // Checking before any word is stored keeps half a record out of the table.
      if (!Fits(c, p, 12)) {
        cutShort = true;
        break;
      }
      std::uint32_t following[3];
      for (std::uint32_t& f : following) {
        f = ReadUInt32(c.data() + p);
        p += 4;
        t += 0.0625f;
        ++consumed;
      }
      // The time is that after the record's last word. If the marker is the very first word, four
      // steps of 0.0625 give 0.25.
      words.push_back(FloatAsWord(t));
      words.push_back(word);
      words.insert(words.end(), std::begin(following), std::end(following));
      ++recordCount;
      afterRecord = true;
    } else if (afterRecord) {
      // The first finite word that is no marker, at the start or after a record, adds a second
      // step. After a record at 0.25, one such word moves the time to 0.375, and a record right
      // behind it gets 0.625.
      if (t > 0.0f) t += 0.0625f;
      afterRecord = false;
    }
  }
}

void CData::WriteDump(std::ostream& out, Progress& progress) {
  out << "Number of Items per Record: " << itemsPerRecord << kEndl << "Number of Records: " << recordCount << kEndl;
  progress.SetCaption("Writing .rdf debug file data....");
  progress.SetMaximum(static_cast<int>(words.size()));
  progress.SetRefreshStep(1000);
  progress.SetPosition(0);
  progress.Show();
  // A table without items per record would otherwise cause a division by zero in the remainder
  // below.
  const std::size_t perLine = itemsPerRecord == 0 ? 1 : itemsPerRecord;
  out << std::fixed << std::setprecision(2) << std::uppercase;
  for (std::size_t i = 0; i < words.size() && progress.ShouldContinue(); ++i) {
    const double value = IsUsableWord(words[i]) ? WordAsFloat(words[i]) : 0.0;
    // The fill character stays set on the stream, unlike the width, so it goes to zeros for the
    // eight hex digits and back to spaces for the next number. The raw bits show what stood in the
    // file where the value is printed as 0.00.
    out << std::setfill(' ') << std::setw(12) << value << " (0x" << std::hex << std::setfill('0') << std::setw(8)
        << words[i] << ")" << std::setfill(' ');
    if ((i + 1) % perLine == 0) out << kEndl;
    progress.Increment();
  }
  progress.Hide();
}

// ---- Date, launch index

void CY2KDate::Read(const Directory& d, const Contents& c, Progress&) {
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) entry->GetText(c, text);
}

void CY2KDate::WriteDump(std::ostream& out, Progress&) { out << "Y2K Date: " << text << kEndl; }

void CLaunchIndex::Read(const Directory& d, const Contents&, Progress&) {
  // Tag 327 is preferred and 330 is the fallback; the index is the entry's Offset field itself.
  // With neither entry, the index keeps its value.
  const CDirectoryEntry* entry = FindEntry(d, 327);
  if (!entry) entry = FindEntry(d, 330);
  if (entry) index = entry->Offset;
}

void CLaunchIndex::WriteDump(std::ostream& out, Progress&) { out << "Launch Index: " << index << kEndl; }

// ---- Calibration coefficient strings

void CCalCoeffStrBase::Read(const Directory& d, const Contents& c, Progress&) {
  if (!FindEntry(d, GetTag())) return;
  // Nine strings under consecutive tags, from GetTag() to GetTag() + 8. One whose tag is missing
  // keeps its slot, so the indexes of the others don't move.
  texts.resize(9);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (const CDirectoryEntry* entry = FindEntry(d, GetTag() + static_cast<int>(i))) entry->GetText(c, texts[i]);
}

bool CCalCoeffStrBase::GetString(std::uint32_t index, std::string& text) const {
  if (index >= texts.size()) return false;
  text = texts[index];
  return true;
}

bool CCalCoeffStrBase::GetCoefficient(std::uint32_t index, double& value) const {
  std::string text;
  if (!GetString(index, text) || text.empty()) return false;
  double read = 0.0;
  // Only a finite number counts: "1e999" is no coefficient.
  if (ReadLeadingNumber(text.data(), text.data() + text.size(), read) == 0 || !std::isfinite(read)) return false;
  // The caller's value is written only here, after all the tests, so a failed call leaves it as it
  // was.
  value = read;
  return true;
}

void CCalCoeffStrBase::WriteDump(std::ostream& out, Progress&) {
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    out << "Calibration Coefficient String " << i + 1 << ": " << texts[i];
    double value;
    // A string without a usable number is listed as text alone.
    if (GetCoefficient(i, value)) out << std::setw(15) << value;
    out << kEndl;
  }
}

// ---- XBP information, probe load information, hardware

void CXBPInfo::Read(const Directory& d, const Contents& c, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  // The block is 44 bytes without padding: a 4-byte integer and five 8-byte doubles. If it doesn't
  // fit, no field is changed.
  if (!entry || !Fits(c, entry->Offset, 44)) return;
  const std::uint8_t* p = c.data() + entry->Offset;
  PrelaunchAcceptState = ReadInt32(p);
  TimeMarkStart = ReadDouble(p + 4);
  TimeMarkLaunch = ReadDouble(p + 12);
  TimeMarkImpactStart = ReadDouble(p + 20);
  TimeMarkImpactDuration = ReadDouble(p + 28);
  TimeMarkMaxDeceleration = ReadDouble(p + 36);
}

void CXBPInfo::WriteDump(std::ostream& out, Progress&) {
  out << "PrelaunchAcceptState: " << static_cast<std::uint32_t>(PrelaunchAcceptState) << kEndl
      << "TimeMarkStart: " << TimeMarkStart << kEndl << "TimeMarkLaunch: " << TimeMarkLaunch << kEndl
      << "TimeMarkImpactStart: " << TimeMarkImpactStart << kEndl
      << "TimeMarkImpactDuration: " << TimeMarkImpactDuration << kEndl
      << "TimeMarkMaxDeceleration: " << TimeMarkMaxDeceleration << kEndl;
}

void CProbeLoadInfo::Read(const Directory& d, const Contents& c, Progress&) {
  const CDirectoryEntry* entry = FindEntry(d, GetTag());
  // The 110 bytes are two 20-byte texts, fifteen 4-byte values up to byte 100, a flag, two more
  // 4-byte values and a last flag. One check covers them all.
  if (!entry || !Fits(c, entry->Offset, 110)) return;
  const std::uint8_t* p = c.data() + entry->Offset;
  std::memcpy(date.data(), p, 20);
  std::memcpy(time.data(), p + 20, 20);
  SystemTime = ReadUInt32(p + 40);
  Test_InitiateTime = ReadUInt32(p + 44);
  Test_ResponseTime1 = ReadUInt32(p + 48);
  Test_ResponseTime2 = ReadUInt32(p + 52);
  Test_Result1 = ReadInt32(p + 56);
  Test_Result2 = ReadInt32(p + 60);
  Test_NumManualRetry = ReadInt32(p + 64);
  Test_ManualRetryResponseTime = ReadUInt32(p + 68);
  Test_ManualRetryResult = ReadInt32(p + 72);
  PrepareForLaunch_InitiateTime = ReadUInt32(p + 76);
  PrepareForLaunch_ResponseTime = ReadUInt32(p + 80);
  PrepareForLaunch_Result = ReadInt32(p + 84);
  DetectLaunchTime = ReadUInt32(p + 88);
  PrelaunchTimeout_InitiateTime = ReadUInt32(p + 92);
  PrelaunchTimeout_ResponseTime = ReadUInt32(p + 96);
  CancelPrelaunch = p[100] != 0;
  // The one-byte flag at 100 puts this value and the next at odd positions, so a struct with
  // normal alignment would not match the block.
  CollectDataTime = ReadUInt32(p + 101);
  TerminateTime = ReadUInt32(p + 105);
  TerminatedByUser = p[109] != 0;
}

void CProbeLoadInfo::WriteDump(std::ostream& out, Progress&) {
  out << "Date: ";
  // Writes exactly 20 bytes, because the text is copied as stored and need not end in a NUL.
  out.write(date.data(), 20);
  out << kEndl << "Time: ";
  out.write(time.data(), 20);
  out << kEndl << "SystemTime: " << SystemTime << kEndl << "Test_InitiateTime: " << Test_InitiateTime << kEndl
      << "Test_ResponseTime: " << Test_ResponseTime1 << kEndl << "Test_ResponseTime: " << Test_ResponseTime2
      << kEndl << "Test_Result: " << Test_Result1 << kEndl << "Test_Result: " << Test_Result2 << kEndl
      << "Test_NumManualRetry: " << Test_NumManualRetry << kEndl
      << "Test_ManualRetryResponseTime: " << Test_ManualRetryResponseTime << kEndl
      << "Test_ManualRetryResult: " << Test_ManualRetryResult << kEndl
      << "PrepareForLaunch_InitiateTime: " << PrepareForLaunch_InitiateTime << kEndl
      << "PrepareForLaunch_ResponseTime: " << PrepareForLaunch_ResponseTime << kEndl
      << "PrepareForLaunch_Result: " << PrepareForLaunch_Result << kEndl
      << "DetectLaunchTime: " << DetectLaunchTime << kEndl
      << "PrelaunchTimeout_InitiateTime: " << PrelaunchTimeout_InitiateTime << kEndl
      << "PrelaunchTimeout_ResponseTime: " << PrelaunchTimeout_ResponseTime << kEndl
      << "CollectDataTime: " << CollectDataTime << kEndl << "TerminateTime: " << TerminateTime << kEndl
      << "CancelPrelaunch: " << (CancelPrelaunch ? "true" : "false") << kEndl
      << "TerminatedByUser: " << (TerminatedByUser ? "true" : "false") << kEndl;
}

void CHardware::Read(const Directory& d, const Contents&, Progress&) {
  // The code is the entry's Offset field; without an entry it keeps its present value.
  if (const CDirectoryEntry* entry = FindEntry(d, GetTag())) code = entry->Offset;
}

void CHardware::WriteDump(std::ostream& out, Progress&) {
  out << "Hardware: ";
  // A code that matches none of the tests prints the label with nothing after it.
  if (IsDefault())
    out << "Default";
  else if (IsUSB())
    out << "ZR40 USB";
  else if (IsUSBLegacy())
    out << "ZR40 USB Legacy";
  else if (IsEthernet())
    out << "ZR40 Ethernet";
  else if (IsISA())
    out << "ZR40 ISA";
  out << kEndl;
}

}  // namespace PelagonRDFFile
