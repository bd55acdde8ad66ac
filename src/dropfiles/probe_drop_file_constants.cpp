/*
 * Turns the probe name stored in a drop file into a probe type id, and tells which probe family a
 * name belongs to. ResolveProbeTypeId takes the reader's name, NormalizeProbeName rewrites it to
 * one canonical spelling by searching for known patterns, and ProbeTypeIdFromName looks that
 * spelling up in a table of ids. The ids come from the probe configuration tables at compile time.
 * The family tests at the end use neither table: each compares the start of a name with its own
 * list. The tables are constant, so the functions share no changing state.
 */
#include "dropfiles/probe_drop_file_constants.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "dropfiles/probe_drop_file.h"
#include "probes/probe_configuration_types.h"

// The tables and helpers see the probe names unqualified in a namespace of this file's own, and the
// functions below through a using-directive each: one at file scope would reach every later file of a unity
// batch (cmake/unity.cmake).
namespace probe_drop_file_constants {
using namespace ProbeNames;

namespace {

// The id of a built-in configuration by its probe name, or of a model no built-in carries.
constexpr int BuiltInId(std::string_view typeName) {
  // The whole text must be equal, so "XBT T-5" cannot pick up the row of "XBT T-5_20", wherever
  // the two rows stand.
  for (const ProbeTypeRow& row : kBuiltInProbeTypes)
    if (row.typeName == typeName) return row.probeTypeId;
  return kUnknownProbeTypeId;
}
constexpr int OtherId(std::string_view model) {
  for (const ProbeModelId& row : kOtherProbeModelIds)
    if (row.model == model) return row.probeTypeId;
  return kUnknownProbeTypeId;
}

// A text that matches no row still compiles and yields kUnknownProbeTypeId, so these spellings
// must follow the configuration tables exactly.
constexpr int kIdT4 = BuiltInId("XBT T-4"), kIdT5 = BuiltInId("XBT T-5"), kIdT5_20 = BuiltInId("XBT T-5_20"),
              kIdT6 = BuiltInId("XBT T-6"), kIdT7 = BuiltInId("XBT T-7"), kIdT10 = BuiltInId("XBT T-10"),
              kIdT11 = BuiltInId("XBT T-11"), kIdGreyKelp = BuiltInId("XBT Grey Kelp"),
              kIdEnhancedGreyKelp = BuiltInId("XBT Enhanced Grey Kelp"), kIdLowTide = BuiltInId("XBT Low Tide"),
              kIdXBTAir = BuiltInId("AXBT Air-launched"), kIdXSV01 = BuiltInId("XSV-01"),
              kIdXSV02 = BuiltInId("XSV-02"), kIdXSV03 = BuiltInId("XSV-03"),
              kIdXCTD01 = BuiltInId("XCTD-01 TSK"), kIdXCTD02 = BuiltInId("XCTD-02 TSK"),
              kIdXCTD03 = BuiltInId("XCTD-03 TSK"), kIdXCTDTest = BuiltInId("XCTD-01 Test Device"),
              kIdXCTD01Air = BuiltInId("AXCTD-01 TSK Air-launched"), kIdXCP = BuiltInId("XCP"),
              kIdXCPAir = BuiltInId("AXCP Air-launched"), kIdXBP = BuiltInId("XBP"), kIdT12 = OtherId("T-12"),
              kIdSSXBT = OtherId("SSXBT"), kIdUISSXBT = OtherId("UISSXBT"), kIdSSXSV = OtherId("SSXSV"),
              kIdUISSXSV = OtherId("UISSXSV"), kIdUISSXSVShallow = OtherId("UISSXSV Shallow Release"),
              kIdXCTD04 = OtherId("XCTD-04");
// Stops the build when one of these sampled lookups falls back to the unknown id, for instance
// after a row is renamed. It works only while kUnknownProbeTypeId is not above 1, and the ids not
// named here are unchecked.
static_assert(kIdT4 > 1 && kIdXCTD01Air > 1 && kIdXBTAir > 1 && kIdT12 > 1 && kIdXCTD04 > 1 &&
              kIdXCPAir > 1 && kIdXCTDTest > 1);

// An initializer_list only refers to its array. The braces in kRules keep those arrays alive as
// long as the table; a Rule filled by assignment from a temporary list would be left dangling.
struct Rule {
  std::initializer_list<const char*> patterns;
  const char* canonical;
};

// Longer patterns stand before the shorter ones they contain.
const Rule kRules[] = {
    {{"T-4"}, kT4},
    {{"T-5_20", "T-5/20"}, kT5_20},
    {{"T-5"}, kT5},
    {{"T-6"}, kT6},
    {{"T-7"}, kT7},
    {{"T-10"}, kT10},
    {{"T-11"}, kT11},
    {{"T-12"}, kT12},
    {{"Enhanced Grey Kelp"}, kEnhancedGreyKelp},
    {{"Grey Kelp"}, kGreyKelp},
    {{"Low Tide"}, kLowTide},
    {{"UISSXCTD"}, kUISSXCTD},
    {{"SSXCTD"}, kSSXCTD},
    {{"UISSXSV Shallow Release"}, kUISSXSVShallow},
    {{"UISSXSV"}, kUISSXSV},
    {{"SSXSV"}, kSSXSV},
    {{"XSV-01"}, kXSV01},
    {{"XSV-02"}, kXSV02},
    {{"XCTD-01 Test Device"}, kXCTD01TestDevice},
    {{"XCTD-01 TSK"}, kXCTD01},
    {{"XCTD-02 TSK"}, kXCTD02},
    {{"XCTD-03 TSK"}, kXCTD03},
    {{"XCTD-04 TSK"}, kXCTD04},
    {{"TSK XCTD"}, kXCTD01},
    {{"TSK Deep"}, kXCTD02},
    {{"TSK AXCTD"}, kXCTD01},
    {{"AXCP Air-launched"}, kAXCPAir},
    {{"XCP"}, kXCP},
    {{"XBP"}, kXBP},
    {{"UISSXBT"}, kUISSXBT},
    {{"SSXBT"}, kSSXBT},
};

// A null name marks the one row matched by prefix instead of by the whole name.
struct IdRow {
  const char* name;
  int id;
};

// Several spellings may share an id: kT4 and kT4_6 both give kIdT4. The first matching row wins,
// so a row for a longer "AXBT" name has an effect only above the null row.
const IdRow kIds[] = {
    {kT4, kIdT4},
    {kT4_6, kIdT4},
    {kT5, kIdT5},
    {kT5_20, kIdT5_20},
    {kT6, kIdT6},
    {kT7, kIdT7},
    {kT10, kIdT10},
    {kT11, kIdT11},
    {kT12, kIdT12},
    {kT12Deep, kIdT12},
    {kTLT, kIdLowTide},
    {kXBTAir, kIdXBTAir},
    {kGreyKelp, kIdGreyKelp},
    {kEnhancedGreyKelp, kIdEnhancedGreyKelp},
    {kLowTide, kIdLowTide},
    {nullptr, kIdXBTAir},  // every name that begins with "AXBT"
    {kSSXBT, kIdSSXBT},
    {kUISSXBT, kIdUISSXBT},
    {kSSXSV, kIdSSXSV},
    {kUISSXSVShallow, kIdUISSXSVShallow},
    {kUISSXSV, kIdUISSXSV},
    {kXSV01, kIdXSV01},
    {kXSV02, kIdXSV02},
    {kXSV03, kIdXSV03},
    {kXSV, kIdXSV01},
    {kSV01, kIdXSV01},
    {kSV02, kIdXSV02},
    {kASV, kUnknownProbeTypeId},
    {kXCTD_1, kIdXCTD01},
    {kXCTD01, kIdXCTD01},
    {kXCTD_2, kIdXCTD02},
    {kXCTD02, kIdXCTD02},
    {kXCTD_3, kIdXCTD03},
    {kXCTD03, kIdXCTD03},
    {kXCTD04, kIdXCTD04},
    {kXCTD01TestDevice, kIdXCTDTest},
    {kXCTD01Air, kIdXCTD01Air},
    {kAXCTD, kIdXCTD01Air},
    {kSSXCTD1, kIdXCTD01},
    {kSSXCTD, kIdXCTD01},
    {kUISSXCTD1, kIdXCTD01},
    {kUISSXCTD, kIdXCTD01},
    {kXCTD, kGenericXCTDProbeTypeId},
    {kCT01, kGenericXCTDProbeTypeId},
    {kACTD, kGenericXCTDProbeTypeId},
    {kAXCPAir, kIdXCPAir},
    {kXCP, kIdXCP},
    {kXBP, kIdXBP},
};

// strncmp stops at the name's NUL, so a shorter name never matches and no byte past it is read.
bool BeginsWithAny(const char* name, std::initializer_list<const char*> texts) {
  // strncmp may not be given a null pointer, so a missing name simply belongs to no family.
  if (name == nullptr) return false;
  for (const char* text : texts)
    if (std::strncmp(name, text, std::strlen(text)) == 0) return true;
  return false;
}

}  // namespace

}  // namespace probe_drop_file_constants

// Replaces the whole name, not just the matched part, and leaves a name without a known pattern as
// it is. Matching is case-sensitive and finds a pattern anywhere in the text.
void NormalizeProbeName(std::string& name) {
  using namespace probe_drop_file_constants;
  // Table order decides, not the position in the name: "Probe T-5/20" also contains "T-5", but the
  // kT5_20 rule is met first.
  for (const Rule& rule : kRules)
    for (const char* pattern : rule.patterns)
      if (name.find(pattern) != std::string::npos) {
        name = rule.canonical;
        // Leaving here keeps later, shorter patterns from being tried on the canonical name just
        // written.
        return;
      }
}

int ProbeTypeIdFromName(const std::string& name) {
  using namespace probe_drop_file_constants;
  for (const IdRow& row : kIds) {
    // The null test must come first, since comparing a string with a null pointer is undefined.
    // compare(0, 4, ...) accepts names shorter than four characters, even an empty one, which then
    // do not match.
    if (row.name == nullptr ? name.compare(0, 4, kAXBT) == 0 : name == row.name) return row.id;
  }
  return kUnknownProbeTypeId;
}

int CProbeDropFile::GetStoredProbeTypeId() { return ResolveProbeTypeId(*this); }

// Normalising comes first because the id table wants whole names: "Probe T-7 x" matches no row
// until the "T-7" rule has reduced it to kT7. The work is done on a copy and repeated at each
// call.
int ResolveProbeTypeId(CProbeDropFile& reader) {
  using namespace probe_drop_file_constants;
  std::string name = reader.GetProbeTypeName();
  NormalizeProbeName(name);
  return ProbeTypeIdFromName(name);
}

// Only the start of the name counts, so text before the probe name makes this false even where
// NormalizeProbeName would find the pattern. The order of the list does not matter here.
bool IsXBTProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kT4, kT5, kT5_20, kT6, kT7, kT10, kT11, kT12, kTLT, kXBTAir, kGreyKelp,
                              kEnhancedGreyKelp, kLowTide, kAXBT, kSSXBT, kUIXBT, kUISSXBT});
}

bool IsXBPProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kXBP});
}

bool IsXSVProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kXSV01, kXSV02, kXSV03, kXSV, kSV, kSSXSV, kUIXSV, kUISSXSV, kUISSXSVShallow, kASV});
}

bool IsXCPProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kAXCPAir, kXCP});
}

bool IsXCTDTSKProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kXCTD01TestDevice, kXCTD_1, kXCTD_2, kXCTD_3, kXCTD01, kXCTD02, kXCTD03, kXCTD04,
                              kSSXCTD1, kSSXCTD, kUISSXCTD1, kUISSXCTD, kAXCTD});
}

// Separate from IsXCTDTSKProbeName and not exclusive with it: a name that begins with a text from
// each list passes both, so a caller that branches on them must mind the order.
bool IsXCTDProbeName(const char* name) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(name, {kXCTD, kCT01, kUICTD, kACTD});
}

// This list is kept by hand apart from the family lists above, so a new name has to be added here
// as well. True does not promise an id: kASV is listed, yet its row in kIds gives
// kUnknownProbeTypeId.
bool StartsWithKnownProbeName(const char* text) {
  using namespace probe_drop_file_constants;
  return BeginsWithAny(text, {kT12Deep, kXCTD01TestDevice, kXCTD_1, kXCTD_2, kXCTD_3, kXCTD04, kT4, kT5, kT5_20,
                              kT6, kT7, kT10, kT11, kT12, kTLT, kXBTAir, kGreyKelp, kEnhancedGreyKelp, kLowTide,
                              kAXBT, kXSV, kSV, kXCTD, kCT01, kXBP, kSSXBT, kUIXBT, kUISSXBT, kSSXSV, kUIXSV,
                              kUISSXSV, kUISSXSVShallow, kSSXCTD1, kSSXCTD, kUICTD, kUISSXCTD1, kUISSXCTD, kASV,
                              kAXCTD, kACTD, kAXCPAir, kXCP});
}
