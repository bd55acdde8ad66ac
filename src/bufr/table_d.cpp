/*
 * Holds the member lists and flags of six descriptor sequences as constant data and turns an FXY
 * number into a new descriptor object. The two functions work in a loop with CTableDSequence: its
 * constructor finds its row through FindTableD and calls MakeCatalogueDescriptor for each member,
 * so making 315004 also makes the sequences nested in it. A number named as a member therefore
 * needs a case in the switch, and a new CTableDSequence alias needs a row in kTableD as well.
 */
#include "bufr/table_d.h"

#include "bufr/profile_sequence.h"
#include "bufr/table_b.h"

namespace {
// The numbers are written without leading zeros, because C++ would read a literal such as 004001
// as octal.
constexpr std::int32_t k301011[] = {4001, 4002, 4003};
constexpr std::int32_t k301012[] = {4004, 4005};
constexpr std::int32_t k301021[] = {5001, 6001};
constexpr std::int32_t k302021[] = {22001, 22011, 22021};
constexpr std::int32_t k302090[] = {2038, 7063, 22045};
// The order here is the order in which the members enter the sequence's group. A repeated number
// is a member of its own: 7032 and 7033 stand here three times and give three separate objects
// each.
constexpr std::int32_t k315004[] = {
    1079,  1011,  1103,  1087,   1019,   1080,   5036,  1036,  1013,  1012,  301011, 301012,
    301021, 7032, 7033,  2002,   11002,  11001,  7032,  7033,  12101, 12103, 7032,   7033,
    302021, 2031, 2030,  22005,  22032,  22063,  8080,  33050, 22178, 22177, 22067,  8041,
    26021, 26022, 26023, 22068,  25061,  8041,   8080,  2171,  302090, 2171, 2032,   315005};

// The three flags are joinedValueText, editable and configurable, in that order. Each row refers
// to its member array without copying it, which works because the arrays above last as long as the
// program.
constexpr TableDEntry kTableD[] = {
    {301011, "Year, month, day", true, false, false, k301011},
    {301012, "Hour, minute", true, false, false, k301012},
    {301021, "Latitude/longitude (high accuracy)", true, false, false, k301021},
    {302021, "Waves", true, false, false, k302021},
    {302090, "Sea/water temperature (high precision)", false, false, false, k302090},
    {315004, "XBT temperature profile data sequence", false, true, true, k315004},
};

template <class T>
CDescriptorPtr Make() {
  return std::make_shared<T>();
}
}  // namespace

// A linear search is enough for six rows. The pointer leads into the constant table and stays
// valid; CTableDSequence::Row dereferences it directly, so the template may be instantiated only
// for numbers that have a row.
const TableDEntry* FindTableD(std::int32_t fxy) {
  for (const TableDEntry& entry : kTableD)
    if (entry.fxy == fxy) return &entry;
  return nullptr;
}

// The number is F * 100000 + X * 1000 + Y, so 302021 means F 3, X 2, Y 21. Every call makes a
// fresh object, and nothing is cached or shared between callers.
CDescriptorPtr MakeCatalogueDescriptor(std::int32_t fxy) {
  switch (fxy) {
    case 1011: return Make<CFXY001011>();
    case 1012: return Make<CFXY001012>();
    case 1013: return Make<CFXY001013>();
    case 1019: return Make<CFXY001019>();
    case 1036: return Make<CFXY001036>();
    case 1079: return Make<CFXY001079>();
    case 1080: return Make<CFXY001080>();
    case 1087: return Make<CFXY001087>();
    case 1103: return Make<CFXY001103>();
    case 1200: return Make<CFXY001200>();
    case 1201: return Make<CFXY001201>();
    case 2002: return Make<CFXY002002>();
    case 2030: return Make<CFXY002030>();
    case 2031: return Make<CFXY002031>();
    case 2032: return Make<CFXY002032>();
    case 2038: return Make<CFXY002038>();
    case 2171: return Make<CFXY002171>();
    case 4001: return Make<CFXY004001>();
    case 4002: return Make<CFXY004002>();
    case 4003: return Make<CFXY004003>();
    case 4004: return Make<CFXY004004>();
    case 4005: return Make<CFXY004005>();
    case 5001: return Make<CFXY005001>();
    case 5036: return Make<CFXY005036>();
    case 6001: return Make<CFXY006001>();
    case 7032: return Make<CFXY007032>();
    case 7033: return Make<CFXY007033>();
    case 7063: return Make<CFXY007063>();
    case 8041: return Make<CFXY008041>();
    case 8080: return Make<CFXY008080>();
    case 11001: return Make<CFXY011001>();
    case 11002: return Make<CFXY011002>();
    case 12004: return Make<CFXY012004>();
    case 12101: return Make<CFXY012101>();
    case 12103: return Make<CFXY012103>();
    case 22001: return Make<CFXY022001>();
    case 22004: return Make<CFXY022004>();
    case 22005: return Make<CFXY022005>();
    case 22011: return Make<CFXY022011>();
    case 22021: return Make<CFXY022021>();
    case 22031: return Make<CFXY022031>();
    case 22032: return Make<CFXY022032>();
    case 22043: return Make<CFXY022043>();
    case 22045: return Make<CFXY022045>();
    case 22063: return Make<CFXY022063>();
    case 22067: return Make<CFXY022067>();
    case 22068: return Make<CFXY022068>();
    case 22177: return Make<CFXY022177>();
    case 22178: return Make<CFXY022178>();
    case 25061: return Make<CFXY025061>();
    case 26021: return Make<CFXY026021>();
    case 26022: return Make<CFXY026022>();
    case 26023: return Make<CFXY026023>();
    case 31002: return Make<CFXY031002>();
    case 31200: return Make<CFXY031200>();
    case 33003: return Make<CFXY033003>();
    case 33050: return Make<CFXY033050>();
    case 100000: return Make<CFXY100000>();
    // The sequence constructors call back into this function for their members. The recursion ends
    // because no row contains itself, directly or through a nested sequence.
    case 301011: return Make<CFXY301011>();
    case 301012: return Make<CFXY301012>();
    case 301021: return Make<CFXY301021>();
    case 302021: return Make<CFXY302021>();
    case 302090: return Make<CFXY302090>();
    case 315004: return Make<CFXY315004>();
    // 315005 has no row in kTableD, since its class is not one of the CTableDSequence aliases.
    case 315005: return Make<CFXY315005>();
    default: return nullptr;
  }
}
