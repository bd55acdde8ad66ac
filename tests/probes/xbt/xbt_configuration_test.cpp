// XBT probe configurations and their ten models: defaults, ranges, settings files, names and fall rates.
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/met_file_io.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_record.h"

namespace {

// Checks the settings of an XBT probe configuration: what each model starts with, which values the
// setters take, and what survives a trip through the settings file. Written and ReadInto do that
// trip in memory, so two configurations can be compared whole by their bytes. The same comparison
// shows that a refused value, set directly or read from a file, changed nothing. Depths are
// checked through a CXBTRecord, which works them out from the configuration it is given.
std::string Written(CXBTProbeConfiguration& c) {
  std::ostringstream out(std::ios::binary);
  c.WriteTo(out);
  return out.str();
}

// The bytes may hold as little as one element. Settings that are not in them stay as they were in
// c, which the test of stored values relies on.
void ReadInto(CXBTProbeConfiguration& c, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  c.ReadFrom(in);
}

struct ModelRow {
  const XBTModel* model;
  const char* typeName;
  const char* shortName;
  const char* extension;
  const char* prefix;
  const char* prototype;
  const char* partNumberText;
  double depth;
  double b, c;
  bool distinctIGOSS;
};

// Every built-in model: names, texts, terminal depth, standard coefficients and whether IGOSS differs.
TEST(XBTModels, NamesDepthsAndFallRates) {
  // The texts are stated one by one because they do not follow from each other: T5_20 is "T-5_20"
  // as a short name but "T5/20" as a prototype. The file name prefix does not identify a model
  // either, since T5 and T5_20 share "T5_". Their extensions differ.
  const ModelRow rows[] = {
      {&XBTModels::T4, "XBT T-4", "T-4", ".probe_t4", "T4_", "T4", "XBT T-4 (part number 000101)", 460, 6.472, -0.00216,
       true},
      {&XBTModels::T5, "XBT T-5", "T-5", ".probe_t5", "T5_", "T5", "XBT T-5 (part number 000102)", 1830, 6.828,
       -0.00182, false},
      {&XBTModels::T5_20, "XBT T-5_20", "T-5_20", ".probe_t520", "T5_", "T5/20", "XBT T-5/20 (part number 000103)",
       1830, 6.828, -0.00182, false},
      {&XBTModels::T6, "XBT T-6", "T-6", ".probe_t6", "T6_", "T6", "XBT T-6 (part number 000104)", 460, 6.472, -0.00216,
       true},
      {&XBTModels::T7, "XBT T-7", "T-7", ".probe_t7", "T7_", "T7", "XBT T-7 (part number 000105)", 760, 6.472, -0.00216,
       true},
      {&XBTModels::T10, "XBT T-10", "T-10", ".probe_t10", "T0_", "T10", "XBT T-10 (part number 000106)", 200, 6.301,
       -0.00216, false},
      {&XBTModels::T11, "XBT T-11", "T-11", ".probe_t11", "T1_", "T11", "XBT T-11 (part number 000107)", 460, 1.7779,
       -0.000255, false},
      {&XBTModels::GreyKelp, "XBT Grey Kelp", "Grey Kelp", ".probe_greykelp", "TG_", "Grey Kelp",
       "XBT Grey Kelp (part number 000108)", 760, 6.472, -0.00216, true},
      {&XBTModels::EnhancedGreyKelp, "XBT Enhanced Grey Kelp", "Enhanced Grey Kelp", ".probe_enhanced_greykelp", "TE_",
       "Enhanced Grey Kelp", "XBT Enhanced Grey Kelp (part number 000109)", 760, 6.472, -0.00216, true},
      {&XBTModels::LowTide, "XBT Low Tide", "Low Tide", ".probe_lowtide", "TL_", "Low Tide",
       "XBT Low Tide (part number 000110)", 1000, 6.39, -0.00182, false},
  };
  // Starting at 0 requires the first id to be positive. Each later id must be greater than the one
  // before, so a new row has to stand at its place in prototype order.
  int previousId = 0;
  for (const ModelRow& row : rows) {
    SCOPED_TRACE(row.typeName);
    auto c = NewXBTPrototype(*row.model);
    EXPECT_EQ(c->GetName(), row.prototype);
    EXPECT_EQ(c->GetTypeName(), row.typeName);
    EXPECT_EQ(c->GetShortProbeName(), row.shortName);
    EXPECT_EQ(c->GetFileExtension(), row.extension);
    EXPECT_EQ(c->GetFileNamePrefix(), row.prefix);
    EXPECT_EQ(c->GetPartNumberText(), row.partNumberText);
    EXPECT_GT(c->GetProbeTypeId(), previousId);  // distinct, in prototype order
    previousId = c->GetProbeTypeId();
    EXPECT_EQ(c->GetTerminalDepth(), row.depth);
    EXPECT_EQ(c->GetFallRateCoefficientA(), 0.0);
    EXPECT_EQ(c->GetFallRateCoefficientB(), row.b);
    EXPECT_EQ(c->GetFallRateCoefficientC(), row.c);
    EXPECT_EQ(c->HasDistinctIGOSSCoefficients(), row.distinctIGOSS);
    // A new configuration of any model.
    EXPECT_TRUE(c->UsesStandardTerminalDepth());
    EXPECT_TRUE(c->UsesStandardCoefficients());
    EXPECT_EQ(c->GetSalinity(), 30.0);
    EXPECT_EQ(c->GetStoredNoiseThreshold(), 4.0);
    // This is not the stored 4.0. The value answered here stays 0.2 even after
    // SetNoiseThreshold(1.0), as a later test shows.
    EXPECT_EQ(c->GetNoiseThreshold(), 0.2);
    EXPECT_EQ(c->GetAveragingWindow(), 9u);
    // The lag is the middle of the odd window: (9 + 1) / 2 = 5, and 11 for a window of 21.
    EXPECT_EQ(c->GetAveragingLag(), 5u);
    EXPECT_EQ(c->GetSampleRate(), 10.0);
    EXPECT_EQ(c->GetMinimumResistance(), 3000.0);
    EXPECT_EQ(c->GetMaximumResistance(), 18600.0);
    // Calibration values start as InvalidValue and not as zero, so 0.0 remains a value that can be
    // set and stored.
    EXPECT_TRUE(IsInvalidValue(c->GetTemperatureCalibrationB()));
    EXPECT_TRUE(IsInvalidValue(c->GetResistanceCalibrationB()));
    auto clone = c->CloneModel();
    EXPECT_EQ(clone->GetName(), c->GetName());
    // A clone keeps the name but gets an id of its own, so the id tells the two objects apart.
    EXPECT_NE(clone->GetId(), c->GetId());
  }
}

// Depth after t seconds by the standard, IGOSS and in-use coefficients, through a record's drop index: the
// depth is the standard equation's whatever coefficients are in use, the custom depth theirs.
TEST(XBTModels, DepthsAfterAFall) {
  struct Case {
    const XBTModel* model;
    bool igossInUse;
    double seconds;
    double depth, igoss, custom;
  };
  // Depth is b * t + c * t * t. For T4 after 100 s that is 647.2 - 21.6 = 625.6, and for T5 after
  // 10 s it is 68.28 - 0.182 = 68.098. The two T4 rows differ only in the coefficients in use, and
  // only the custom depth moves, from 625.6 to 646.6. T11 has no separate IGOSS coefficients, so
  // its three depths agree.
  const Case cases[] = {
      {&XBTModels::T4, false, 100.0, 625.6, 646.6, 625.6},
      {&XBTModels::T4, true, 100.0, 625.6, 646.6, 646.6},
      {&XBTModels::T7, false, 0.0, 0.0, 0.0, 0.0},
      {&XBTModels::T11, false, 100.0, 175.24, 175.24, 175.24},
      {&XBTModels::T5, false, 10.0, 68.098, 68.098, 68.098},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model->typeName) + " " + std::to_string(c.seconds));
    CXBTModelProbeConfiguration configuration(*c.model);
    if (c.igossInUse) configuration.UseIGOSSCoefficients();
    CXBTRecord record(7000.0);
    // The drop index counts samples since the launch. At the default 10 samples per second, 100 s
    // is index 1000.
    record.SetDropIndex(static_cast<int>(c.seconds * 10), configuration);
    EXPECT_NEAR(record.GetDropTime(), c.seconds, 1e-12);
    EXPECT_NEAR(record.GetDepth(), c.depth, 1e-9);
    EXPECT_NEAR(record.GetDepthIGOSS(), c.igoss, 1e-9);
    EXPECT_NEAR(record.GetDepthCustom(), c.custom, 1e-9);
  }
}

// Setters keep their ranges and leave the value unchanged on a refusal.
TEST(XBTConfiguration, SettersRefuseOutOfRangeValues) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer and one
    // table can serve setters of different argument types.
    bool (*set)(CXBTProbeConfiguration&, double);
    double value;
    bool accepted;
  };
  auto depth = [](CXBTProbeConfiguration& c, double v) { return c.SetCustomTerminalDepth(v); };
  auto coefficientA = [](CXBTProbeConfiguration& c, double v) { return c.SetCustomCoefficientA(v); };
  auto salinity = [](CXBTProbeConfiguration& c, double v) { return c.SetSalinity(v); };
  auto noise = [](CXBTProbeConfiguration& c, double v) { return c.SetNoiseThreshold(v); };
  // The table holds doubles, so the window is cast here. Its rows therefore use only whole numbers
  // that are not negative.
  auto window = [](CXBTProbeConfiguration& c, double v) { return c.SetAveragingWindow(static_cast<unsigned>(v)); };
  // The limits themselves are accepted: 0 and 100 for salinity, 0 and 10 for noise, -100 and 100
  // for coefficient A. A negative depth is refused, except for the marker kNoTerminationDepth.
  // Window 8 lies between 1 and 21 but is even, and 23 is odd but too large.
  const Case cases[] = {
      {"depth -0.5", depth, -0.5, false},         {"depth 0", depth, 0.0, true},
      {"depth none", depth, kNoTerminationDepth, true},
      {"A -100", coefficientA, -100.0, true},     {"A 100", coefficientA, 100.0, true},
      {"A 100.001", coefficientA, 100.001, false}, {"salinity 0", salinity, 0.0, true},
      {"salinity 100", salinity, 100.0, true},    {"salinity -0.1", salinity, -0.1, false},
      {"salinity 100.1", salinity, 100.1, false}, {"noise 0", noise, 0.0, true},
      {"noise 10", noise, 10.0, true},            {"noise 10.5", noise, 10.5, false},
      {"window 1", window, 1, true},              {"window 21", window, 21, true},
      {"window 0", window, 0, false},             {"window 8", window, 8, false},
      {"window 23", window, 23, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    // Comparing the written bytes also catches a refusal that disturbs some other setting.
    const std::string before = Written(configuration);
    EXPECT_EQ(c.set(configuration, c.value), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(Written(configuration), before);
    }
  }
  CXBTModelProbeConfiguration c(XBTModels::T7);
  // The coefficients are not set as a unit. A is taken, B = 500 is refused and C keeps its
  // standard value, so a caller that gets false may be left with a mixture of custom and standard
  // values.
  EXPECT_FALSE(c.SetCustomFallRateCoefficients(1.0, 500.0, 2.0));
  EXPECT_EQ(c.GetFallRateCoefficientA(), 1.0);  // set before the refusal, so it stays set
  EXPECT_EQ(c.GetFallRateCoefficientB(), 6.472);
  EXPECT_EQ(c.GetFallRateCoefficientC(), -0.00216);
  EXPECT_FALSE(c.UsesStandardCoefficients());
  // The marker is passed as a depth but means that no depth ends the drop.
  c.SetCustomTerminalDepth(kNoTerminationDepth);
  EXPECT_TRUE(c.IsTerminationDisabled());
  c.SetNoiseThreshold(1.0);
  EXPECT_EQ(c.GetNoiseThreshold(), 0.2);
  EXPECT_EQ(c.GetAveragingLag(), 5u);
  c.SetAveragingWindow(21);
  EXPECT_EQ(c.GetAveragingLag(), 11u);
  // Gives the reset a calibration value to clear. The reset must bring back InvalidValue, besides
  // undoing the custom depth and coefficient A set above.
  c.SetTemperatureCalibrationB(15.0);
  c.ResetToDefaults();
  EXPECT_TRUE(c.UsesStandardTerminalDepth());
  EXPECT_TRUE(c.UsesStandardCoefficients());
  EXPECT_TRUE(IsInvalidValue(c.GetTemperatureCalibrationB()));
}

// A written configuration reads back as it was, zeros included (IGOSS A is 0.0), into a new object.
TEST(XBTConfiguration, SettingsFileRoundTripKeepsEveryValue) {
  struct Case {
    const char* name;
    void (*edit)(CXBTProbeConfiguration&);
  };
  const Case cases[] = {
      {"defaults", [](CXBTProbeConfiguration&) {}},
      {"IGOSS coefficients", [](CXBTProbeConfiguration& c) { c.UseIGOSSCoefficients(); }},
      {"salinity 0 and depth 0", [](CXBTProbeConfiguration& c) {
         // A reader that took zero for "not set" would bring back the defaults here, salinity 30
         // and the T4 depth of 460.
         c.SetSalinity(0.0);
         c.SetCustomTerminalDepth(0.0);
       }},
      {"everything", [](CXBTProbeConfiguration& c) {
         // The marker for no termination has to pass through the file like an ordinary depth.
         c.SetCustomTerminalDepth(kNoTerminationDepth);
         c.SetCustomFallRateCoefficients(0.5, 6.0, -0.002);
         c.SetSalinity(35.5);
         c.SetNoiseThreshold(0.0);
         c.SetAveragingWindow(3);
         // Only some calibration values are set, two of them to 0.0. The others stay InvalidValue
         // and must come back that way.
         c.SetTemperatureCalibrationA(0.0);
         c.SetTemperatureCalibrationB(15.01);
         c.SetResistanceCalibrationB(7850.0);
         c.SetResistanceCalibrationC(0.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration written(XBTModels::T4);
    c.edit(written);
    // The target is a new object of the same model, so anything that differs from the defaults can
    // only have come from the bytes.
    CXBTModelProbeConfiguration read(XBTModels::T4);
    ReadInto(read, Written(written));
    EXPECT_EQ(Written(read), Written(written));
    EXPECT_EQ(read.UsesIGOSSCoefficients(), written.UsesIGOSSCoefficients());
    EXPECT_EQ(read.UsesStandardCoefficients(), written.UsesStandardCoefficients());
    EXPECT_EQ(read.GetSalinity(), written.GetSalinity());
    EXPECT_EQ(read.GetTerminalDepth(), written.GetTerminalDepth());
  }
  // These are the keys in the order the file must hold them. A configuration with default settings
  // writes them all, including the calibration values that are not set.
  const std::string keys[] = {"XBTTRMDPTH", "XBTDPTHCFA", "XBTDPTHCFB", "XBTDPTHCFC", "XBTSALINTY", "XBTNOISETH",
                              "XBTAVEWIND", "XBTTMPCALA", "XBTTMPCALB", "XBTTMPCALC", "XBTRESCALA", "XBTRESCALB",
                              "XBTRESCALC"};
  CXBTModelProbeConfiguration c(XBTModels::T4);
  const std::string bytes = Written(c);
  std::size_t at = 0;
  for (const std::string& key : keys) {
    // Each search starts where the previous key was found, so a key that is present but too early
    // in the file also fails.
    const std::size_t found = bytes.find("<TNX>" + key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
}

// Values from a damaged or hand-edited file pass the same checks as the operator's input: a refused value
// leaves the setting as it was, and a huge averaging window never reaches the filters.
TEST(XBTConfiguration, StoredValuesOutOfRangeAreNotTaken) {
  struct Case {
    const char* name;
    const char* key;
    // The window is stored as an unsigned int and the other settings as doubles, so this flag
    // picks the element type to write.
    bool isWindow;
    double value;
  };
  // 0xFFFFFFFF is odd, so a test for odd numbers alone would let it through and the upper limit of
  // 21 has to stop it. Window 10 is within the limits and is refused for being even.
  const Case cases[] = {
      {"window 0xFFFFFFFF", "XBTAVEWIND", true, 4294967295.0},
      {"window 0", "XBTAVEWIND", true, 0},
      {"window 10", "XBTAVEWIND", true, 10},
      {"negative depth", "XBTTRMDPTH", false, -5.0},
      {"coefficient 500", "XBTDPTHCFB", false, 500.0},
      {"salinity 1000", "XBTSALINTY", false, 1000.0},
      {"noise threshold -1", "XBTNOISETH", false, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration fresh(XBTModels::T7);
    std::ostringstream out(std::ios::binary);
    if (c.isWindow) {
      MetFileIO::WriteElement<unsigned int>(out, static_cast<unsigned int>(c.value), c.key);
    } else {
      MetFileIO::WriteElement<double>(out, c.value, c.key);
    }
    CXBTModelProbeConfiguration read(XBTModels::T7);
    ReadInto(read, out.str());
    // The file held just the one refused element, so the result must equal a configuration that
    // never read anything.
    EXPECT_EQ(Written(read), Written(fresh));
  }
}

// The read-only view shows the configuration itself: it is what the operator asked to see, and it changes
// nothing in it. Closed with OK it answers 1, else 0.
TEST(XBTConfiguration, TheReadOnlyViewShowsTheConfigurationItself) {
  // Both are static so that the viewer, a lambda without captures, can reach them.
  static CXBTModelProbeConfiguration* shown = nullptr;
  static bool answer = false;
  CXBTModelProbeConfiguration::SetReadOnlyViewer([](CXBTModelProbeConfiguration& c) {
    shown = &c;
    return answer;
  });
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  for (bool ok : {true, false}) {
    // Cleared before each pass, so the second check cannot succeed on the pointer left by the
    // first.
    shown = nullptr;
    answer = ok;
    EXPECT_EQ(configuration.ShowReadOnly(), ok ? 1 : 0);
    EXPECT_EQ(shown, &configuration);
  }
  // The viewer belongs to the class and not to one configuration, so it would otherwise stay in
  // place for tests that run later.
  CXBTModelProbeConfiguration::SetReadOnlyViewer(nullptr);
}

}  // namespace
