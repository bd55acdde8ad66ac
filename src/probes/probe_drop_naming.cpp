/*
 * Lists the naming modes with their setters and tests, turns the counter and a drop's date and
 * time into zero-filled digits, and stores the settings in a stream. WriteTo and ReadFrom share
 * one set of keys, so that a record written by one is found by the other. The drop-site suffix
 * takes no part in either and lives only in memory.
 */
#include "probes/probe_drop_naming.h"

#include <iomanip>
#include <sstream>

#include "dataset/data_set.h"
#include "foundation/met_file_io.h"

namespace {

// These keys identify the stored values; after a change to one, ReadFrom no longer finds what was
// stored under the old key.
constexpr const char* kIncrementModeKey = "PDNINCMODE";
constexpr const char* kSequenceNumberKey = "PDNSEQNUMR";
constexpr const char* kNamingModeKey = "PDNNAMMODE";
constexpr const char* kPrefixKey = "PDNNAMPRFX";
constexpr const char* kDropSiteKey = "PDNNAMSUFX";

// The drop's date and time attributes, year first.
constexpr int kDropYearAttribute = 1011;
constexpr int kDropSecondAttribute = 1016;

}  // namespace

// An entry's place equals its mode number, so a new mode goes at the end, together with a new enum
// value, a larger kModeCount and a branch in BuildProbeDropName. Raising the count alone would
// leave a last entry with null member pointers.
const std::array<CProbeDropNaming::ModeEntry, CProbeDropNaming::kModeCount>& CProbeDropNaming::GetModes() {
  using N = CProbeDropNaming;
  static const std::array<ModeEntry, kModeCount> modes = {{
      {ModeSerialNumber, "Use probe serial number (default)", &N::SetModeSerialNumber, &N::IsModeSerialNumber},
      {ModeSerialNumberSequence, "Use probe serial number + sequence number", &N::SetModeSerialNumberSequence,
       &N::IsModeSerialNumberSequence},
      {ModeSerialNumberDateTime, "Use probe serial number + date/time", &N::SetModeSerialNumberDateTime,
       &N::IsModeSerialNumberDateTime},
      {ModeProbeTypeSerialNumber, "Use probe type + serial number", &N::SetModeProbeTypeSerialNumber,
       &N::IsModeProbeTypeSerialNumber},
      {ModeProbeTypeSequence, "Use probe type + sequence number", &N::SetModeProbeTypeSequence,
       &N::IsModeProbeTypeSequence},
      {ModeProbeTypeDateTime, "Use probe type + date/time", &N::SetModeProbeTypeDateTime, &N::IsModeProbeTypeDateTime},
      {ModeCustomPrefixSerialNumber, "Use custom prefix + serial number", &N::SetModeCustomPrefixSerialNumber,
       &N::IsModeCustomPrefixSerialNumber},
      {ModeCustomPrefixSequence, "Use custom prefix + sequence number", &N::SetModeCustomPrefixSequence,
       &N::IsModeCustomPrefixSequence},
      {ModeCustomPrefixDateTime, "Use custom prefix + date/time", &N::SetModeCustomPrefixDateTime,
       &N::IsModeCustomPrefixDateTime},
      {ModePelagon3SerialNumber, "Pelagon 3.x style prefix + serial number", &N::SetModePelagon3SerialNumber,
       &N::IsModePelagon3SerialNumber},
      {ModePelagon3Sequence, "Pelagon 3.x style prefix + sequence number", &N::SetModePelagon3Sequence,
       &N::IsModePelagon3Sequence},
      {ModeZR12aSerialNumber, "ZR12a style prefix + serial number", &N::SetModeZR12aSerialNumber,
       &N::IsModeZR12aSerialNumber},
      {ModeZR12aSequence, "ZR12a style prefix + sequence number", &N::SetModeZR12aSequence, &N::IsModeZR12aSequence},
  }};
  return modes;
}

void CProbeDropNaming::SetSequenceNumber(std::uint32_t number) {
  sequenceNumber_ = number;
}

void CProbeDropNaming::IncrementSequenceNumber() {
  // The counter is unsigned, so after 4294967295 it goes on at 0.
  ++sequenceNumber_;
}

std::string CProbeDropNaming::FormatSequenceNumber() const {
  std::ostringstream text;
  text << std::setfill('0') << std::right << std::setw(5) << sequenceNumber_;
  return text.str();
}

void CProbeDropNaming::SetDropSiteSuffix(const std::string& text) {
  // Built by appending: g++ 12 at -O3 takes an insert at the front for an overlapping copy and warns.
  dropSiteSuffix_.clear();
  // The clear comes before this test, so an empty text also removes the suffix set earlier.
  if (text.empty()) return;
  dropSiteSuffix_ += '_';
  dropSiteSuffix_ += text;
}

std::string CProbeDropNaming::FormatDropDateTime(CDataSet& drop) {
  std::ostringstream text;
  text << std::setfill('0') << std::right;
  // Relies on the attribute ids running without a gap from year to second: 2019, 3, 5, 7, 8, 9
  // gives "20190305070809".
  for (int id = kDropYearAttribute; id <= kDropSecondAttribute; ++id) {
    // Declared inside the loop so that an attribute without an answer does not take over the
    // previous field's value.
    int value = 0;
    drop.GetAttributeInt(id, &value);
    // A width holds for one output only and must be set for each field, while the fill character
    // set above stays.
    text << std::setw(id == kDropYearAttribute ? 4 : 2) << value;
  }
  return text.str();
}

void CProbeDropNaming::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElement<std::uint32_t>(stream, static_cast<std::uint32_t>(incrementMode_), kIncrementModeKey);
  MetFileIO::WriteElement<std::uint32_t>(stream, sequenceNumber_, kSequenceNumberKey);
  MetFileIO::WriteElement<std::uint32_t>(stream, static_cast<std::uint32_t>(mode_), kNamingModeKey);
  MetFileIO::WriteElement<std::string>(stream, prefix_, kPrefixKey);
  MetFileIO::WriteElement<bool>(stream, dropSiteInputEnabled_, kDropSiteKey);
}

void CProbeDropNaming::ReadFrom(std::istream& stream) {
  // The three numbers start at 0, so a record without one of them sets it to 0; the prefix and the flag keep
  // their current values when missing.
  std::uint32_t incrementMode = 0;
  std::uint32_t sequenceNumber = 0;
  std::uint32_t mode = 0;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>(kIncrementModeKey, &incrementMode);
  reader.AddElement<std::uint32_t>(kSequenceNumberKey, &sequenceNumber);
  reader.AddElement<std::uint32_t>(kNamingModeKey, &mode);
  reader.AddElement<std::string>(kPrefixKey, &prefix_);
  reader.AddElement<bool>(kDropSiteKey, &dropSiteInputEnabled_);
  reader.Read(stream);
  // The numbers reach the members only after Read returns, so they keep their old values if it
  // throws. A stored mode of 13 is kept as it is, passes no mode test and makes BuildProbeDropName
  // use the serial number name.
  incrementMode_ = static_cast<std::int32_t>(incrementMode);
  sequenceNumber_ = sequenceNumber;
  mode_ = static_cast<std::int32_t>(mode);
}
