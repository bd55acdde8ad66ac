/*
 * Checks how a probe configuration formats its depth and fall-rate texts, accepts or refuses
 * settings, matches file extensions, clones itself and shows its read-only view, and tests the
 * built-in probe type table for consistency. The depth and coefficient tests build a fresh fake
 * for each case, so no setting leaks from one to the next. The fake holds the values and their
 * limits, while the formatting and the setting of coefficients in turn are inherited from
 * CProbeConfiguration. The table test needs no configuration and reads the rows directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/file_filter.h"
#include "probes/probe_configuration_test_fakes.h"

using probes_test::CTestProbeConfiguration;

namespace {

// The expected type name and extension below hold for the first row only; the table test pins that
// row to the name "T4".
const ProbeTypeRow& T4() { return kBuiltInProbeTypes[0]; }

TEST(ProbeConfiguration, TerminalDepthTextAndTermination) {
  struct Case {
    double depth;
    const char* text;
    bool disabled;
  };
  // Texts carry six significant digits, so 1830.25 stays whole while 1234567 becomes 1.23457e+06.
  // 4294967295 is the one depth here that switches termination off; 4294967294 has the same text
  // and does not, so the decision must come from the number and not from the text.
  const Case cases[] = {{760.0, "760", false},         {457.2, "457.2", false},
                        {1830.0, "1830", false},       {1830.25, "1830.25", false},
                        {1234567.0, "1.23457e+06", false}, {4294967295.0, "4.29497e+09", true},
                        {4294967294.0, "4.29497e+09", false}, {0.0, "0", false}};
  for (const Case& c : cases) {
    CTestProbeConfiguration configuration(T4());
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(c.depth));
    EXPECT_EQ(configuration.GetTerminalDepthText(), c.text) << c.depth;
    EXPECT_EQ(configuration.IsTerminationDisabled(), c.disabled) << c.depth;
  }
  // Without a custom depth the standard one counts; a refused value keeps the old one.
  CTestProbeConfiguration standard(T4(), 1000.0);
  EXPECT_EQ(standard.GetTerminalDepthText(), "1000");
  // The fake refuses a negative depth before it touches a field, so the custom flag stays false.
  EXPECT_FALSE(standard.SetCustomTerminalDepth(-1.0));
  EXPECT_TRUE(standard.UsesStandardTerminalDepth());
}

TEST(ProbeConfiguration, FallRateEquationText) {
  struct Case {
    double a, b, c;
    const char* text;
  };
  // The signs of the second and third coefficients become the operator and their magnitudes follow
  // it, with zero counted as positive; the first keeps its own sign. \xB7 and \xB2 are single
  // Latin-1 bytes. A hex escape runs on over hex digits, and here the t, space or closing quote
  // ends it.
  const Case cases[] = {
      {0.0, 6.691, -0.00225, "0 + 6.691\xB7t - 0.00225\xB7t\xB2"},
      {0.0, 6.472, -0.00216, "0 + 6.472\xB7t - 0.00216\xB7t\xB2"},
      {0.0, 0.0, 0.001, "0 + 0\xB7t + 0.001\xB7t\xB2"},
      {-1.5, -6.5, 0.0, "-1.5 - 6.5\xB7t + 0\xB7t\xB2"},
      {2.0, 1234567.0, -0.00001, "2 + 1.23457e+06\xB7t - 1e-05\xB7t\xB2"},
  };
  for (const Case& c : cases) {
    CTestProbeConfiguration configuration(T4());
    // Written straight into the fields because the setter refuses values beyond 100 and would
    // reject 1234567. The flag must be raised as well, or the standard coefficients would be
    // formatted.
    configuration.custom = {c.a, c.b, c.c};
    configuration.hasCustomCoefficients = true;
    EXPECT_EQ(configuration.GetFallRateEquationText(), c.text);
  }
  CTestProbeConfiguration standard(T4());
  EXPECT_EQ(standard.GetFallRateEquationText(), "0 + 6.691\xB7t - 0.00225\xB7t\xB2");
}

// The coefficients are set in turn and the first refusal ends the call: the ones set before it stay set, the
// refused one and those after it keep their value.
TEST(ProbeConfiguration, RefusedCoefficientStopsTheSettingInTurn) {
  struct Case {
    const char* name;
    double a, b, c;
    bool aSet, bSet;
  };
  // The fake accepts -100 to 100, so 500 and -200 are the refused values.
  const Case refused[] = {{"C refused", 1.0, 7.0, 500.0, true, true},
                          {"B refused", 1.0, -200.0, 0.0, true, false},
                          {"A refused", -200.0, 8.0, 0.0, false, false}};
  for (const Case& k : refused) {
    SCOPED_TRACE(k.name);
    const double standard[3] = {CTestProbeConfiguration::kStandard[0], CTestProbeConfiguration::kStandard[1],
                                CTestProbeConfiguration::kStandard[2]};
    const double earlier[3] = {0.5, 6.0, -0.002};
    // Each refusal runs from untouched standard values and again from an earlier custom set. For
    // "B refused" from the standard, A becomes 1 while B and C still read 6.691 and -0.00225.
    for (const double* before : {standard, earlier}) {
      CTestProbeConfiguration configuration(T4());
      if (before == earlier) ASSERT_TRUE(configuration.SetCustomFallRateCoefficients(0.5, 6.0, -0.002));
      EXPECT_FALSE(configuration.SetCustomFallRateCoefficients(k.a, k.b, k.c));
      double a = 0, b = 0, c = 0;
      configuration.GetFallRateCoefficients(a, b, c);
      EXPECT_EQ(a, k.aSet ? k.a : before[0]);
      EXPECT_EQ(b, k.bSet ? k.b : before[1]);
      // C is either the refused value or never reached, so it keeps its earlier value in every
      // case.
      EXPECT_EQ(c, before[2]);
    }
  }
  CTestProbeConfiguration configuration(T4());
  // Entering the IGOSS numbers by hand counts as using the IGOSS fall rate, since the fake
  // compares values and not how they were set.
  EXPECT_TRUE(configuration.SetCustomFallRateCoefficients(0.0, 6.472, -0.00216));
  EXPECT_TRUE(configuration.UsesIGOSSFallRate());
}

TEST(ProbeConfiguration, FileExtensionsAndFilters) {
  CTestProbeConfiguration configuration(T4());
  EXPECT_EQ(configuration.GetFileExtension(), ".probe_t4");  // files are written under the recognised extension
  // The match is exact: case, leading dot and full length all count, and an empty extension is not
  // handled.
  const std::pair<const char*, bool> cases[] = {
      {".probe_t4", true}, {".PROBE_T4", false}, {"probe_t4", false}, {".probe_t40", false}, {".probe_t", false},
      {"", false}};
  for (const auto& [extension, handled] : cases)
    EXPECT_EQ(configuration.HandlesFileExtension(extension), handled) << extension;

  MetFileIO::CFileFilter filter;
  configuration.AddFileFilters(filter);
  ASSERT_EQ(filter.Elements().size(), 1u);
  EXPECT_EQ(filter.Elements()[0].GetDescription(), "XBT T-4");
  // Searching backwards from position 0 can only match at the start, so this is a prefix test; the
  // rest of the filter text is left open.
  EXPECT_EQ(filter.GetDialogFilter().rfind("XBT T-4 (*.probe_t4)|", 0), 0u);
}

TEST(ProbeConfiguration, CloneIsAnIndependentCopyWithItsOwnId) {
  CTestProbeConfiguration source(T4());
  source.SetName("Bay survey");
  ASSERT_TRUE(source.SetCustomTerminalDepth(1500.0));
  auto clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  // Clone returns a base pointer; the cast proves that the derived type survived.
  EXPECT_NE(dynamic_cast<CTestProbeConfiguration*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetName(), "Bay survey");
  EXPECT_NE(clone->GetId(), source.GetId());
  EXPECT_TRUE(clone->HasNoWindowPlacement());
  EXPECT_FALSE(clone->IsWindowOpen());
  EXPECT_EQ(clone->GetTerminalDepth(), 1500.0);
  // Changes to the clone must not show up in the source, which the last two checks confirm.
  clone->UseStandardTerminalDepth();
  clone->SetName("Other");
  EXPECT_EQ(source.GetTerminalDepth(), 1500.0);
  EXPECT_EQ(source.GetName(), "Bay survey");
}

TEST(ProbeConfiguration, ReadOnlyViewDefaultsToTheDialog) {
  CTestProbeConfiguration configuration(T4());
  // Sends the fake's ShowReadOnly on to the base version, which asks Configure and turns its true
  // or false into 1 or 0.
  configuration.ownReadOnly = false;
  EXPECT_EQ(configuration.ShowReadOnly(), 1);
  EXPECT_EQ(configuration.configured, 1);
  configuration.configureAnswer = false;
  EXPECT_EQ(configuration.ShowReadOnly(), 0);
  // Probe and short names fall back to the type name.
  EXPECT_EQ(configuration.CProbeConfiguration::GetProbeName(), "XBT T-4");
  // The qualified call bypasses the fake's override, which would answer with the row's own short
  // name.
  EXPECT_EQ(configuration.CProbeConfiguration::GetShortProbeName(), "XBT T-4");
  EXPECT_EQ(configuration.GetDefaultName(), "XBT T-4");
}

TEST(ProbeTypeTable, IdsNamesAndFilesAreDistinct) {
  std::set<int> ids;
  std::set<std::string_view> names, extensions;
  for (const ProbeTypeRow& row : kBuiltInProbeTypes) {
    EXPECT_GT(row.probeTypeId, 1) << row.name;
    ids.insert(row.probeTypeId);
    names.insert(row.name);
    extensions.insert(row.extension);
    EXPECT_EQ(row.extension.rfind(".probe_", 0), 0u) << row.name;
    EXPECT_EQ(row.prefix.size(), 3u) << row.name;
    EXPECT_EQ(row.prefix.back(), '_') << row.name;
    // Compares addresses: the lookup must return the table's own row and not merely an equal one.
    EXPECT_EQ(FindProbeTypeRow(row.probeTypeId), &row);
  }
  for (const ProbeModelId& model : kOtherProbeModelIds) {
    EXPECT_GT(model.probeTypeId, 1) << model.model;
    ids.insert(model.probeTypeId);
  }
  // Sets drop duplicates, so an ID repeated within either table or across both makes this count
  // fall short.
  EXPECT_EQ(ids.size(), kBuiltInProbeTypes.size() + kOtherProbeModelIds.size());
  EXPECT_EQ(names.size(), kBuiltInProbeTypes.size());
  EXPECT_EQ(extensions.size(), kBuiltInProbeTypes.size());
  EXPECT_EQ(kBuiltInProbeTypes.front().name, "T4");
  EXPECT_EQ(kBuiltInProbeTypes.back().name, "AXCTD-01 (Air-launched)");
  EXPECT_EQ(FindProbeTypeRow(-1), nullptr);
  EXPECT_EQ(FindProbeTypeRow(1), nullptr);
}

}  // namespace
