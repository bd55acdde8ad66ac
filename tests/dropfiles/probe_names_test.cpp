/*
 * Checks how probe names as stored in drop files are turned into the model ids of the probe
 * configuration, and how name prefixes sort into probe families. Both tests walk a table of cases.
 * The first normalises each name, then looks up the id of the result, taking most expected ids
 * from the configuration's own tables by exact type name; the second passes names as they stand to
 * the prefix tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "dropfiles/probe_drop_file_constants.h"
#include "probes/probe_configuration_types.h"

namespace {

// Searches the built-in types first, then the other models, so a name in both gets the built-in
// id. A name in neither gives -100, which differs from the -1 expected for unmatched names, so a
// renamed table row can't pass as "no match".
int IdOf(std::string_view typeName) {
  for (const ProbeTypeRow& row : kBuiltInProbeTypes)
    if (row.typeName == typeName) return row.probeTypeId;
  for (const ProbeModelId& row : kOtherProbeModelIds)
    if (row.model == typeName) return row.probeTypeId;
  return -100;
}

// Stored spellings to the probe configuration's id: normalisation first, then the exact (or AXBT prefix)
// match.
TEST(ProbeNames, NamesResolveToTheirModels) {
  struct Case {
    const char* name;
    const char* normalised;
    int id;
  };
  // Where several models are named the result is the first: "T-4 and T-7" gives "T-4". Case
  // counts: "t-7" stays as it is and gets -1. An unchanged name can still resolve, as "AXBT
  // sonobuoy" does by its prefix.
  const Case cases[] = {
      {"T-4(6)", "T-4", IdOf("XBT T-4")},
      {"T-5_20", "T-5/20", IdOf("XBT T-5_20")},
      {"XBT T-5/20 deep", "T-5/20", IdOf("XBT T-5_20")},
      {"T-5", "T-5", IdOf("XBT T-5")},
      {"probe T-7 old", "T-7", IdOf("XBT T-7")},
      {"T-4 and T-7", "T-4", IdOf("XBT T-4")},
      {"T-12", "T-12", IdOf("T-12")},
      {"Enhanced Grey Kelp", "Enhanced Grey Kelp", IdOf("XBT Enhanced Grey Kelp")},
      {"T-LT", "T-LT", IdOf("XBT Low Tide")},
      {"TSK Deep", "XCTD-02", IdOf("XCTD-02 TSK")},
      {"TSK XCTD", "XCTD-01", IdOf("XCTD-01 TSK")},
      {"TSK AXCTD", "XCTD-01", IdOf("XCTD-01 TSK")},
      {"XCTD-01 TSK Air-launched", "XCTD-01", IdOf("XCTD-01 TSK")},
      {"XCTD-01 Test Device", "XCTD-01 (Test Device)", IdOf("XCTD-01 Test Device")},
      {"XCTD-01 (Test Device)", "XCTD-01 (Test Device)", IdOf("XCTD-01 Test Device")},
      {"AXCP", "XCP", IdOf("XCP")},
      {"AXCP Air-launched", "AXCP Air-launched", IdOf("AXCP Air-launched")},
      {"AXBT", "AXBT", IdOf("AXBT Air-launched")},
      {"AXBT sonobuoy", "AXBT sonobuoy", IdOf("AXBT Air-launched")},
      {"XBT Air-launched x", "XBT Air-launched x", -1},
      {"UIXBT", "UIXBT", -1},
      {"UIXSV", "UIXSV", -1},
      {"UICTD", "UICTD", -1},
      {"XCTD", "XCTD", 1},
      {"CT-01", "CT-01", 1},
      {"ACTD", "ACTD", 1},
      {"ASV", "ASV", -1},
      {"", "", -1},
      {"XSV", "XSV", IdOf("XSV-01")},
      {"SV-02", "SV-02", IdOf("XSV-02")},
      {"SSXCTD-1", "SSXCTD", IdOf("XCTD-01 TSK")},
      {"UISSXCTD", "UISSXCTD", IdOf("XCTD-01 TSK")},
      {"AXCTD", "AXCTD", IdOf("AXCTD-01 TSK Air-launched")},
      {"UISSXSV Shallow Release", "UISSXSV Shallow Release", IdOf("UISSXSV Shallow Release")},
      {"t-7", "t-7", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    NormalizeProbeName(name);
    EXPECT_EQ(name, c.normalised);
    // Normalising a second time must change nothing, so "XCTD-01 (Test Device)" must not gain
    // another pair of brackets or lose its suffix.
    std::string twice = name;
    NormalizeProbeName(twice);
    EXPECT_EQ(twice, name);
    EXPECT_EQ(ProbeTypeIdFromName(name), c.id);
  }
}

TEST(ProbeNames, FamilyPrefixTests) {
  struct Case {
    const char* name;
    // The two XCTD flags are independent: "XCTD-01" sets both, "SSXCTD" only xctdTsk and "UICTD"
    // only xctd.
    bool xbt, xsv, xbp, xcp, xctdTsk, xctd, known;
  };
  const Case cases[] = {
      {"T-7", true, false, false, false, false, false, true},
      {"SVX", false, true, false, false, false, false, true},
      {"SSXCTD", false, false, false, false, true, false, true},
      {"UISSXCTD", false, false, false, false, true, false, true},
      {"AXCTD", false, false, false, false, true, false, true},
      {"XCTD-01", false, false, false, false, true, true, true},
      {"UICTD", false, false, false, false, false, true, true},
      {"XBP", false, false, true, false, false, false, true},
      {"AXCP Air-launched", false, false, false, true, false, false, true},
      {"T-", false, false, false, false, false, false, false},
      {"xbt", false, false, false, false, false, false, false},
      {"", false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsXBTProbeName(c.name), c.xbt);
    EXPECT_EQ(IsXSVProbeName(c.name), c.xsv);
    EXPECT_EQ(IsXBPProbeName(c.name), c.xbp);
    EXPECT_EQ(IsXCPProbeName(c.name), c.xcp);
    EXPECT_EQ(IsXCTDTSKProbeName(c.name), c.xctdTsk);
    EXPECT_EQ(IsXCTDProbeName(c.name), c.xctd);
    EXPECT_EQ(StartsWithKnownProbeName(c.name), c.known);
  }
  // A null name must answer false rather than be read.
  EXPECT_FALSE(IsXBTProbeName(nullptr));
}

}  // namespace
