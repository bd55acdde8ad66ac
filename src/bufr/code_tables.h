#pragma once
#include <cstdint>
#include <span>
#include <string>

// One WMO code or flag table as data. Texts are single-byte Windows-1252 strings.
struct CodeTableEntry {
  std::uint32_t code;
  const char* text;
};

// What the meaning of a code that the table does not list is.
enum class UnlistedMeaning { LeaveText, Empty, Reserved, Missing };
// How the editor's rows map to codes: row i is code i, or row i is the i-th listed entry.
enum class EntryRows { ByCode, Listed };

struct CodeTable {
  std::span<const CodeTableEntry> entries;
  UnlistedMeaning unlisted;
  EntryRows rows;
  std::uint32_t entryCount;
  bool boundedRows;           // a row at or past entryCount leaves code and text untouched
  std::uint64_t pastEndCode;  // listed rows only: the code of a row past the listed entries, or none
};

constexpr std::uint64_t NoPastEndCode = ~std::uint64_t{0};

// The one reader of every table: the meaning text of a code and the editor's row of an index.
void CodeTableMeaning(const CodeTable& table, std::uint64_t code, std::string& text);
void CodeTableEntryAt(const CodeTable& table, std::uint32_t index, std::uint64_t& code, std::string& text);

namespace code_tables {
extern const CodeTable k001036;  // agency in charge of operating the observing platform
extern const CodeTable k002002;  // type of instrumentation for wind measurement (flag table)
extern const CodeTable k002030;  // method of current measurement
extern const CodeTable k002031;  // duration and time of current measurement
extern const CodeTable k002032;  // indicator for digitization
extern const CodeTable k002038;  // method of water temperature and/or salinity measurement
extern const CodeTable k008041;  // data significance
extern const CodeTable k008080;  // qualifier for GTSPP quality flag
extern const CodeTable k022067;  // instrument type for water temperature profile measurement
extern const CodeTable k022068;  // water temperature profile recorder types
extern const CodeTable k022178;  // XBT/XCTD launcher type
extern const CodeTable k033003;  // data quality
extern const CodeTable k033050;  // global GTSPP quality flag
extern const CodeTable k048303;  // local table "This Data Is"
}  // namespace code_tables
