/*
 * Checks how a profile's configuration is stored as a sequence of keyed binary records, and how
 * its setters treat ranges, units and number texts. Small helpers build the bytes of single
 * values, so expected output and hand-made input are put together independently of the code under
 * test. The tests compare a new configuration with a full record list, read short record lists
 * into fresh configurations, send changed settings through writing and reading, and finally call
 * the setters and formatters directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "dataset/artifacts_data_id.h"
#include "displays/graph/graphgenerator_profiles_configuration.h"
#include "displays/veruduvizez_display_factory.h"
#include "support/record_bytes.h"

namespace {

namespace DataId = VerudUvizez::DataId;

// The bytes of the double, lowest first. Shifting the copied bits instead of copying memory
// straight into the string gives the same order on any host: -2 has the bits C000000000000000 and
// becomes seven zero bytes followed by C0.
std::string Double(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// Built with an explicit length, because a string made from the literal "\0" would be empty
// instead of one zero byte.
std::string Flag(bool on) { return std::string(1, on ? '\1' : '\0'); }

// Both sets use the same 25 keys, so only the enclosing record tells colours from line styles. A
// new set of line styles holds 8 everywhere.
std::string ColorSet(bool lineStyles) {
  std::string bytes;
  const std::uint32_t standard[25] = {0x800000, 0x000080, 0x808000, 0x004B96, 0x800080, 0x007FFF, 0xFF00FF,
                                      0xFF0000, 0x0000FF, 0x008000, 0x808000, 0x000000, 0x85458E, 0x4D4050,
                                      0x662300, 0x5B72E2, 0x3B5E35, 0x5A78A0, 0x4F4536, 0xFF008F, 0x698CFF,
                                      0x5C5CCD, 0x6331DE, 0x514061, 0x808080};
  for (int i = 0; i < 25; ++i) {
    // Eight letters, two digits and the closing zero fill the 11 characters exactly; an index of
    // 100 or more would be cut off.
    char key[11];
    std::snprintf(key, sizeof key, "CPFLTCLR%02d", i);
    bytes += Record(key, Le32(lineStyles ? 8 : standard[i]));
  }
  return bytes;
}

}  // namespace

// The record set of a new profile of temperature against acquisition time, written out by hand from the
// record table: ids, name, flags, range ends, label positions (vertical first) and both colour sets.
TEST(ProfileConfiguration, NewConfigurationWritesTheRecordTable) {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfileConfiguration configuration(&factory);
  std::ostringstream out;
  configuration.WriteTo(out);
  // The order of the records is part of the comparison. Conversion ids, and the vertical format if
  // there is one, are asked from the configuration, so for them the test fixes place and size but
  // not the value. 9999999 is written where an axis has no format.
  const std::string expected =
      Record("PC_HAXISID", Le32(9)) + Record("PC_vAXISID", Le32(0)) + Record("PC_HAXISFM", Le32(9999999)) +
      Record("PC_VAXISFM", Le32(configuration.GetVerticalFormatter() ? configuration.GetVerticalFormatter()->GetId() : 9999999)) +
      Record("PC_HAXISCV", Le32(configuration.GetHorizontalConversion()->GetId())) +
      Record("PC_VAXISCV", Le32(configuration.GetVerticalConversion()->GetId())) + Record("PC__NAME__", "") +
      Record("PC_DISPLAY", Flag(true)) + Record("PC_DLEVELS", Flag(false)) + Record("PC_DTBARS_", Flag(false)) +
      Record("PC_DHAXISL", Flag(true)) + Record("PC_DVAXISL", Flag(true)) + Record("PC_DBLNCH_", Flag(true)) +
      Record("PC_DATERM_", Flag(true)) + Record("PC_AUTOSCL", Flag(true)) + Record("PCHAXISMIN", Double(-2)) +
      Record("PCHAXISMAX", Double(30)) + Record("PCVAXISMIN", Double(0)) + Record("PCVAXISMAX", Double(600)) +
      Record("PC_VAXISLP", Le32(0)) + Record("PC_HAXISLP", Le32(0)) + Record("PC_COLORS_", ColorSet(false)) +
      Record("PCLNSTYLES", ColorSet(true));
  // 23 records plus 2 times 25 colour entries make 73. Their plain values take 58 * 4 + 8 * 1 + 4
  // * 8 = 272 bytes, which leaves 1387, or 19 for the framing of each record.
  EXPECT_EQ(out.str().size(), 1659u);
  EXPECT_EQ(out.str(), expected);
}

TEST(ProfileConfiguration, ReadingAppliesDataBeforeFormatsAndRanges) {
  CVerudUvizezGraphGeneratorFactory factory;
  struct Case {
    const char* name;
    std::string records;
    int horizontalId;
    double horizontalMinimum;
    double horizontalMaximum;
    std::string name_;
  };
  // What a record list leaves out keeps the value of a new configuration: temperature from -2 to
  // 30 and an empty name. In the clamping case the minimum stands before the data id and still
  // ends at -200, so the outcome does not hang on the order of different keys.
  const std::vector<Case> cases = {
      {"only a name", Record("PC__NAME__", "Renamed"), DataId::Temperature, -2, 30, "Renamed"},
      {"new data takes its defaults", Record("PC_HAXISID", Le32(DataId::Depth)), DataId::Depth, 0, 1000, ""},
      {"a minimum below the absolute range is clamped",
       Record("PCHAXISMIN", Double(-500)) + Record("PC_HAXISID", Le32(DataId::Temperature)), DataId::Temperature, -200, 30,
       ""},
      {"the later record wins", Record("PCHAXISMAX", Double(10)) + Record("PCHAXISMAX", Double(20)), DataId::Temperature, -2,
       20, ""},
      {"an unset end is not applied", Record("PCHAXISMIN", Double(-9999999.0)), DataId::Temperature, -2, 30, ""},
      {"infinite ends are clamped",
       Record("PCHAXISMIN", Double(-HUGE_VAL)) + Record("PCHAXISMAX", Double(HUGE_VAL)), DataId::Temperature, -200,
       200, ""},
      {"a key with a capital v is someone else's", Record("PC_VAXISID", Le32(DataId::Depth)), DataId::Temperature, -2, 30, ""},
      {"a data id no graph offers empties the axis", Record("PC_HAXISID", Le32(77777)), 9999999, -2, 30, ""},
  };
  for (const Case& c : cases) {
    CProfileConfiguration configuration(&factory);
    std::istringstream in(c.records);
    configuration.ReadFrom(in);
    EXPECT_EQ(configuration.GetHorizontalDataId(), c.horizontalId) << c.name;
    EXPECT_EQ(configuration.GetHorizontalMinimum(), c.horizontalMinimum) << c.name;
    EXPECT_EQ(configuration.GetHorizontalMaximum(), c.horizontalMaximum) << c.name;
    EXPECT_EQ(configuration.GetName(), c.name_) << c.name;
    // No case may touch the vertical axis, not even the one whose key with the capital V asks for
    // depth.
    EXPECT_EQ(configuration.GetVerticalDataId(), DataId::AcquisitionTime) << c.name;
    // Reading puts the stream back where it began. A stream left in a failed state would answer -1
    // here.
    EXPECT_EQ(in.tellg(), 0) << c.name;
  }
}

TEST(ProfileConfiguration, WrittenSettingsReadBack) {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfileConfiguration written(&factory);
  // The name, the range and the display flag differ from those of a new configuration, so a
  // setting lost on the way cannot pass for a default.
  written.SetName("T vs D");
  written.SetVerticalData(DataId::Depth);
  written.SetVerticalConversion(7);  // feet
  written.SetHorizontalMinimum(3.5);
  written.SetHorizontalMaximum(12.25);
  written.SetDisplay(false);
  written.SetHorizontalAxisPosition(CProfileConfiguration::hapTop2Left);
  written.SetVerticalAxisPosition(CProfileConfiguration::vapRight);
  written.GetFlightColors().SetLightPalette();
  written.GetFlightLineStyles().SetColor(3, 5);
  // The last format on offer is chosen; the check is needed because back() on an empty list is
  // undefined.
  if (!written.GetHorizontalFormats().empty()) written.SetHorizontalFormat(written.GetHorizontalFormats().back()->GetId());
  std::ostringstream out;
  written.WriteTo(out);

  CProfileConfiguration read(&factory);
  std::istringstream in(out.str());
  read.ReadFrom(in);
  std::ostringstream again;
  read.WriteTo(again);
  // Equal bytes show that whatever is written is also read back. A setting missing from both
  // outputs would go unnoticed, which is why name and unit are also compared directly.
  EXPECT_EQ(again.str(), out.str());
  EXPECT_EQ(read.GetName(), "T vs D");
  EXPECT_EQ(read.GetVerticalConversion()->GetLabel(), written.GetVerticalConversion()->GetLabel());
}

TEST(ProfileConfiguration, RangesFormatsAndTexts) {
  CVerudUvizezGraphGeneratorFactory factory;
  CProfileConfiguration c(&factory);
  // The setter clamps and reports success, while the IsValid check refuses the same number; the
  // limits -200 and 200 themselves are valid.
  EXPECT_TRUE(c.SetHorizontalMinimum(-500));
  EXPECT_EQ(c.GetHorizontalMinimum(), -200);
  EXPECT_FALSE(c.IsValidHorizontalMinimum(-500));
  EXPECT_TRUE(c.IsValidHorizontalMinimum(-200));
  EXPECT_TRUE(c.IsValidHorizontalMaximum(200));
  // -9999999 marks an unset end, so it is refused instead of being clamped to -200 like other low
  // numbers. NaN is refused as well, since it compares false with both limits.
  EXPECT_FALSE(c.SetHorizontalMinimum(-9999999.0));
  EXPECT_FALSE(c.SetHorizontalMaximum(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(c.IsValidHorizontalMaximum(std::numeric_limits<double>::quiet_NaN()));
  // Infinity is a value beyond the absolute range like any other: clamped to it.
  EXPECT_TRUE(c.SetHorizontalMaximum(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(c.GetHorizontalMaximum(), 200);
  EXPECT_TRUE(c.SetHorizontalMaximum(-std::numeric_limits<double>::infinity()));
  // Both ends are now -200: the maximum is clamped to the absolute range and may fall onto the
  // minimum.
  EXPECT_EQ(c.GetHorizontalMaximum(), -200);
  EXPECT_FALSE(c.IsValidHorizontalMaximum(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(c.SetHorizontalMaximum(200));
  c.ClearScaling();
  EXPECT_FALSE(c.IsScalingComplete());
  EXPECT_EQ(c.FormatHorizontalValue(-9999999.0), "//");
  c.SetVerticalData(77777);  // an axis without data
  c.CompleteScaling();
  // Unset ends are filled from the defaults of the axis's data. The vertical axis has none, so its
  // end stays unset and the scaling as a whole stays incomplete.
  EXPECT_EQ(c.GetHorizontalMinimum(), -2);
  EXPECT_EQ(c.GetVerticalMinimum(), -9999999.0);
  EXPECT_FALSE(c.IsScalingComplete());
  // Six significant digits are kept, and trailing zeros are not shown.
  EXPECT_EQ(c.FormatNumber(1234567.0), "1.23457e+06");
  EXPECT_EQ(c.FormatNumber(0.5), "0.5");
  // Pixel read-out: both ends of the axis are on it.
  c.SetHorizontalMinimum(0);
  c.SetHorizontalMaximum(100);
  c.SetHorizontalPixelOrigin(10);
  c.SetHorizontalPixelExtent(200);
  // The value is (pixel - 10) / 200 * 100, so pixel 110 gives 50. One pixel beyond either end, 9
  // or 211, gives the text for no value.
  EXPECT_EQ(c.FormatHorizontalPixel(9), "//");
  EXPECT_EQ(c.FormatHorizontalPixel(10), "0");
  EXPECT_EQ(c.FormatHorizontalPixel(110), "50");
  EXPECT_EQ(c.FormatHorizontalPixel(210), "100");
  EXPECT_EQ(c.FormatHorizontalPixel(211), "//");
  // A unit changes the texts, never the stored range.
  c.SetHorizontalConversion(12);  // degrees Fahrenheit
  EXPECT_EQ(c.GetHorizontalMaximum(), 100);
  // 100 * 9 / 5 + 32 = 212.
  EXPECT_EQ(c.FormatHorizontalNumber(100), "212");
  // An id that matches no format leaves the axis without a formatter, so code using the getter
  // must expect an empty result.
  c.SetHorizontalFormat(-1);
  EXPECT_FALSE(c.GetHorizontalFormatter());
}
