/*
 * Checks BUFR Table B elements and Table D sequences from the outside, by setting values, moving
 * them through bit images and comparing text, codes and widths. The first test holds the built-in
 * rows against the table installed with ecCodes. Many of the others hand an element a StubDrop:
 * PullValue takes a value from the drop into the element, PushValue gives it back, and the stub's
 * records show which setter was reached. What an element held before a pull matters, since the
 * pull may replace it, turn it into missing or leave it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "bufr/seas2000_descriptors.h"
#include "bufr/table_b.h"
#include "bufr/table_d.h"
#include "bufr/wmobufr_message_file.h"
#include "bufr_test_support.h"

namespace {

using bufr_test::StubDrop;

// One row in the form of the published file. The reference keeps its published sign here, while
// the rows under test hold the opposite one: a published -9000000 has to stand there as 9000000.
struct PublishedElement {
  std::string type;
  int scale = 0;
  long reference = 0;
  int width = 0;
};

// WMO Table B as ecCodes publishes it (version 39), by FXY number.
std::map<int, PublishedElement> PublishedTableB() {
  std::map<int, PublishedElement> table;
  // An absent file is no error here: the stream fails to open, the loop reads nothing and the
  // empty map makes the caller's assertion stop the test.
  std::ifstream in("/usr/share/eccodes/definitions/bufr/tables/0/wmo/39/element.table");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, '|');) fields.push_back(field);
    // Column 7 is the highest one read below, so a row needs eight fields. A heading line has to
    // be skipped because stoi throws on text without a number.
    if (fields.size() < 8 || fields[0].empty() || fields[0][0] == '#') continue;
    // stoi reads base ten, so leading zeros do not mean octal: "001011" becomes key 1011, the form
    // row.fxy has.
    table[std::stoi(fields[0])] = {fields[2], std::stoi(fields[5]), std::stol(fields[6]), std::stoi(fields[7])};
  }
  return table;
}

TEST(TableB, RowsAgreeWithThePublishedWMOTable) {
  const auto published = PublishedTableB();
  ASSERT_FALSE(published.empty()) << "ecCodes definitions missing (libeccodes-data, installed by scripts/setup)";
  int compared = 0;
  // The class is fxy / 1000 and the entry fxy % 1000, so 22042 splits into 22 and 42.
  for (const TableBEntry& row : table_b_detail::kTableB) {
    // Local elements, SEAS 2000 variants and the Celsius temperature of the SEAS 2000 messages are the system's own.
    if (row.variant != 0 || row.fxy / 1000 >= 48 || row.fxy % 1000 >= 192 || row.fxy == 22042) continue;
    SCOPED_TRACE(row.fxy);
    auto it = published.find(row.fxy);
    ASSERT_NE(it, published.end());
    const PublishedElement& wmo = it->second;
    EXPECT_EQ(row.width, wmo.width);
    const bool real = row.kind == ValueKind::Float || row.kind == ValueKind::Location;
    EXPECT_EQ(real ? row.scale : 0, wmo.scale);
    EXPECT_EQ(static_cast<long>(-row.reference), wmo.reference);
    const char* type = row.kind == ValueKind::Text         ? "string"
                       : row.kind == ValueKind::CodeTable ? (row.flagTable ? "flag" : "table")
                       : real                              ? (row.scale > 0 ? "double" : "long")
                                                           : "long";
    // A real row with scale 0 comes out as "long" above, yet the published table may call such an
    // element "double". That one pairing is let through.
    if (!(real && row.scale == 0 && wmo.type == "double")) {
      EXPECT_EQ(wmo.type, type);
    }
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// The SEAS 2000 variants answer as their WMO elements but for the width (and the speed's scale): the ship
// line number is the WMO class itself, six characters wide; the speed is a real class of its own.
TEST(TableB, SeasVariantsOfTheShipLineAndTheSpeed) {
  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  EXPECT_TRUE((std::is_base_of_v<CFXY001080, CFXY001080SEAS2000>));
  EXPECT_FALSE((std::is_base_of_v<CFXY001013, CFXY001013SEAS2000>));
  EXPECT_TRUE((std::is_base_of_v<CFloatValueDescriptor, CFXY001013SEAS2000>));
  struct Case {
    const char* name;
    CDescriptorPtr wmo, seas;
    std::int32_t wmoWidth, seasWidth;
  };
  const Case cases[] = {
      {"ship line", std::make_shared<CFXY001080>(), std::make_shared<CFXY001080SEAS2000>(), 32, 48},
      {"speed", std::make_shared<CFXY001013>(), std::make_shared<CFXY001013SEAS2000>(), 10, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.seas->GetFXY(), c.wmo->GetFXY());
    EXPECT_EQ(std::vector({c.seas->GetF(), c.seas->GetX(), c.seas->GetY()}),
              std::vector({c.wmo->GetF(), c.wmo->GetX(), c.wmo->GetY()}));
    EXPECT_EQ(c.seas->GetName(), c.wmo->GetName());
    EXPECT_EQ(c.seas->GetUnits(), c.wmo->GetUnits());
    EXPECT_EQ(c.seas->IsEditable(), c.wmo->IsEditable());
    EXPECT_EQ(c.seas->IsConfigurable(), c.wmo->IsConfigurable());
    EXPECT_EQ(c.wmo->GetWidth(), c.wmoWidth);
    EXPECT_EQ(c.seas->GetWidth(), c.seasWidth);
  }

  CFXY001080SEAS2000 line;
  line.SetText("AX07ABCD");
  std::string text;
  line.GetText(text);
  EXPECT_EQ(text, "AX07AB");
  // The cast proves that the copy is still the wider class; a copy made as the WMO base would
  // encode 32 bits instead of the 48 checked below.
  const auto copy = std::dynamic_pointer_cast<CFXY001080SEAS2000>(line.Clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetId(), line.GetId());
  copy->GetText(text);
  EXPECT_EQ(text, "AX07AB");
  CDescriptorBitImage image;
  copy->Encode(image);
  EXPECT_EQ(image.GetBitCount(), 48u);

  CFXY001013SEAS2000 speed;
  EXPECT_EQ(speed.GetScale(), 2);
  EXPECT_TRUE(speed.SetValue(12.75));
  std::uint64_t raw = 0;
  speed.GetRawValue(raw);
  EXPECT_EQ(raw, 1275u);
  // 81.91 would be raw 8191 = 2^13 - 1, thirteen ones, which BUFR reserves for a missing value, so
  // raw 8190 is the top.
  EXPECT_FALSE(speed.SetValue(81.91)) << "above 81.90 m/s";
}

TEST(TableB, DatePartsAreMissingWhenAbsentOrOutOfRange) {
  struct Case {
    const char* name;
    CDescriptorPtr element;
    bool hasDate;
    std::uint32_t value;
    const char* text;
  };
  // Limits differ by part: 0 is a valid hour but no valid day or month. Year 4095 = 2^12 - 1 is
  // the all-ones pattern of a 12-bit field, one above the last usable year.
  const Case cases[] = {
      {"month 12", std::make_shared<CFXY004002>(), true, 12, "12"},
      {"month 13", std::make_shared<CFXY004002>(), true, 13, "Missing"},
      {"month 0", std::make_shared<CFXY004002>(), true, 0, "Missing"},
      {"no month", std::make_shared<CFXY004002>(), false, 5, "Missing"},
      {"day 0", std::make_shared<CFXY004003>(), true, 0, "Missing"},
      {"hour 0", std::make_shared<CFXY004004>(), true, 0, "0"},
      {"minute 60", std::make_shared<CFXY004005>(), true, 60, "Missing"},
      {"year 4094", std::make_shared<CFXY004001>(), true, 4094, "4094"},
      {"year 4095", std::make_shared<CFXY004001>(), true, 4095, "Missing"},
      // The non-coordinate date of 3 15 004 is the instrument's, never the drop's.
      {"non-coordinate month", std::make_shared<CFXY026022>(), true, 5, "Missing"},
      {"non-coordinate day", std::make_shared<CFXY026023>(), true, 12, "Missing"},
      {"non-coordinate year", std::make_shared<CFXY026021>(), true, 2020, "Missing"},
  };
  for (const Case& c : cases) {
    StubDrop drop;
    drop.hasDate = c.hasDate;
    drop.year = drop.month = drop.day = drop.hour = drop.minute = c.value;
    c.element->PullValue(drop);
    EXPECT_EQ(c.element->GetValueText(), c.text) << c.name;
  }
}

TEST(TableD, ADecodedManufactureDateLeavesTheLaunchDate) {
  // 0 26 021 to 0 26 023 come after 3 01 011 in 3 15 004 and date the instrument: given back, they would
  // overwrite the launch date the file's drop opens with.
  CFXY315004 written;
  const auto set = [](const CDescriptorPtr& d, std::uint64_t v) {
    // A failed ASSERT returns from this lambda, not from the test. The cast is unchecked, so the
    // member passed in has to be an integer element.
    ASSERT_TRUE(std::static_pointer_cast<CIntegerValueDescriptor>(d)->SetValue(v));
  };
  const CDescriptorPtr date = written.GetChildAt(10);
  ASSERT_EQ(date->GetFXY(), 301011);
  set(date->GetChildAt(0), 2026);
  set(date->GetChildAt(1), 12);
  set(date->GetChildAt(2), 17);
  ASSERT_EQ(written.GetChildAt(36)->GetFXY(), 26021);
  set(written.GetChildAt(36), 2019);
  set(written.GetChildAt(37), 3);
  set(written.GetChildAt(38), 5);
  CDescriptorBitImage image;
  written.Encode(image);
  CFXY315004 decoded;
  decoded.Decode(image);
  // The manufacture year did arrive in the decoded sequence, so the date checks below show that
  // PushValue holds it back, not that it was lost on the way.
  ASSERT_EQ(decoded.GetChildAt(36)->GetValueText(), "2019");
  CWMOBUFRMessageFile file;
  decoded.PushValue(file);
  EXPECT_EQ(file.GetYearValue(), 2026);
  EXPECT_EQ(file.GetMonthValue(), 12);
  EXPECT_EQ(file.GetDayValue(), 17);
}

TEST(TableB, PositionNeedsBothCoordinatesAndNotTheOrigin) {
  struct Case {
    const char* name;
    bool has;
    double latitude, longitude;
    const char* latitudeText;
  };
  // Latitude 0 is accepted with longitude 10 but not with longitude 0, so the pair is judged
  // together. 90.00001 is one step of the five-decimal scale past the pole.
  const Case cases[] = {
      {"position", true, -35.5, 150.25, "-35.50000 (-35.50000)"},
      {"no position", false, -35.5, 150.25, "Missing"},
      {"origin", true, 0.0, 0.0, "Missing"},
      {"equator", true, 0.0, 10.0, "0.00000 (0.00000)"},
      {"out of range", true, 90.00001, 10.0, "Missing"},
  };
  for (const Case& c : cases) {
    StubDrop drop;
    drop.hasPosition = c.has;
    drop.latitude = c.latitude;
    drop.longitude = c.longitude;
    CFXY005001 latitude;
    latitude.PullValue(drop);
    EXPECT_EQ(latitude.GetValueText(), c.latitudeText) << c.name;
  }
}

TEST(TableB, InstrumentTypeCodesAndReadsBack) {
  // Probe test number, the code it gives, the setter a decoded code reaches (0: none).
  struct Case {
    int test;
    std::uint64_t code;
    int setter;
  };
  const Case cases[] = {{1, 1, 1},     {2, 2, 2},     {3, 11, 3},    {4, 31, 4},    {5, 32, 5},   {6, 41, 6},
                        {7, 42, 7},    {8, 61, 8},    {9, 71, 9},    {10, 51, 10},  {11, 52, 11}, {12, 21, 12},
                        {13, 741, 13}, {14, 742, 14}, {15, 743, 15}, {16, 744, 0},  {0, 1023, 0}};
  for (const Case& c : cases) {
    StubDrop drop;
    drop.instrumentType = c.test;
    CFXY022067 instrument;
    // A leftover code has to give way to the pull: probe test 0 must end at 1023 = 2^10 - 1, the
    // missing value, and not at 5.
    instrument.SetCode(5);
    instrument.PullValue(drop);
    EXPECT_EQ(instrument.GetCode(), c.code) << "probe test " << c.test;
    StubDrop file;
    instrument.PushValue(file);
    // The whole list is compared, so a second or a wrong setter fails too. Code 744 is written for
    // probe test 16 but reaches no setter when it is read back.
    EXPECT_EQ(file.instrumentSetters, c.setter ? std::vector<int>{c.setter} : std::vector<int>{}) << c.code;
  }
  for (std::uint64_t unknown : {0ull, 81ull, 745ull, 854ull, 1022ull}) {
    CFXY022067 instrument;
    instrument.SetCode(unknown);
    StubDrop file;
    instrument.PushValue(file);
    EXPECT_TRUE(file.instrumentSetters.empty()) << "code " << unknown << " must not read back as a T-4";
  }
}

TEST(TableB, RecorderTypeAndLaunchHeight) {
  StubDrop zr40;
  zr40.zr40 = true;
  StubDrop other;
  CFXY022068 recorder;
  recorder.PullValue(zr40);
  CDescriptorBitImage image;
  recorder.Encode(image);
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits, "0000110");
  StubDrop file;
  recorder.PushValue(file);
  EXPECT_EQ(file.recorderSetters, 1);
  // A drop without the flag replaces the 6 by 127 = 2^7 - 1, the missing value. The launch height
  // further down behaves the other way round and keeps its configured 12.
  recorder.PullValue(other);
  EXPECT_EQ(recorder.GetCode(), 127u) << "a configured default never survives";
  for (std::uint64_t code : {5ull, 7ull, 127ull}) {
    recorder.SetCode(code);
    StubDrop none;
    recorder.PushValue(none);
    EXPECT_EQ(none.recorderSetters, 0);
  }
  CFXY022177 height;
  height.SetValue(12.0);
  height.PullValue(zr40);
  EXPECT_EQ(height.GetValueText(), "12 (12)");
}

TEST(TableB, TemperaturesConvertByWMOKelvin) {
  struct Drop : StubDrop {
    double celsius = 12.5;
    bool GetTemperatureAtTime(double& v, double) override { return (v = celsius, true); }
    double given = -1;
    void SetTemperatureAtTime(double v, double) override { given = v; }
  } drop;
  CFXY022043 kelvin;
  kelvin.PullValue(drop);
  std::uint64_t raw = 0;
  kelvin.GetRawValue(raw);
  // 12.5 + 273.15 = 285.65, held in hundredths. PushValue below takes the 273.15 off again.
  EXPECT_EQ(raw, 28565u);
  EXPECT_EQ(kelvin.GetValueText(), "285.65/12.50 (28565)");
  kelvin.PushValue(drop);
  EXPECT_DOUBLE_EQ(drop.given, 12.5);

  CFXY022042 surface(0.0);
  EXPECT_EQ(surface.GetName(), "Sea/Water Temperature (Surface)");
  EXPECT_EQ(CFXY022042(157.8).GetName(), "Sea/Water Temperature (Time = 157.8)");
  surface.PullValue(drop);
  // The local element shows Celsius first; its raw 1650 lies 400 above the 1250 hundredths of
  // 12.50.
  EXPECT_EQ(surface.GetValueText(), "12.50/285.65 (1650)");
  drop.celsius = 40.0;
  surface.PullValue(drop);
  EXPECT_EQ(surface.GetValueText(), "12.50/285.65 (1650)") << "an out-of-range value is refused";
}

TEST(TableB, TotalWaterDepthAndLocalElements) {
  struct Drop : StubDrop {
    bool has = true;
    double depth = 0;
    bool GetTotalWaterDepth(double& v) override { return has && (v = depth, true); }
  };
  struct Case {
    bool has;
    double depth;
    const char* text;
  };
  // The depth loses its fraction toward zero, so 4500.7 gives 4500 and -0.5 gives 0 rather than
  // -1. Out of range turns into missing, whereas no answer from the drop leaves the 4000 set
  // before.
  for (const Case& c : {Case{true, 4500.7, "4500"}, Case{true, -0.5, "0"}, Case{true, -3, "Missing"},
                        Case{true, 20000, "Missing"}, Case{false, 1, "4000"}}) {
    Drop drop;
    drop.has = c.has;
    drop.depth = c.depth;
    CFXY022063 depth;
    depth.SetValue(4000);
    depth.PullValue(drop);
    EXPECT_EQ(depth.GetValueText(), c.text) << c.depth;
  }

  struct SerialCase {
    const char* text;
    const char* value;
  };
  // Other characters are dropped and the last six digits remain: 1048574 = 2^20 - 2 would fit
  // twenty bits and still becomes 48574. Without a digit the 7 set before stays.
  for (const SerialCase& c : {SerialCase{"1234567", "234567"}, SerialCase{"X42", "42"},
                              SerialCase{"1048574", "48574"}, SerialCase{"-12", "12"}, SerialCase{"abc", "7"}}) {
    StubDrop drop;
    drop.serial = c.text;
    CFXY048300_20Bits serial;
    serial.SetValue(7);
    serial.PullValue(drop);
    EXPECT_EQ(serial.GetValueText(), c.value) << c.text;
  }
  // SetMissing falls back to a value in these two elements: the constructor's argument for 048216,
  // code figure 1 for 048303.
  CFXY048216 type(2);
  type.SetMissing();
  EXPECT_EQ(type.GetValue(), 2u);
  CFXY048303 data;
  data.SetMissing();
  EXPECT_EQ(data.GetValueText(), "Code Figure 1");
  CFXY048211 old;
  CDescriptorBitImage image;
  old.Encode(image);
  EXPECT_EQ(image.GetBitCount(), 6u);
  CFXY031200 count;
  count.SetValue(5);
  count.Reset();
  EXPECT_EQ(count.GetValue(), 1579u);
  CFXY100000 replicated;
  // Encode appends to the image that already holds the six bits of the old element, so the
  // expected text is 111111 followed by 00000001.
  replicated.Encode(image);
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits, "11111100000001");
}

TEST(TableD, XbtProfileSequenceMembers) {
  CFXY315004 xbt;
  const CDescriptorGroup& group = *xbt.GetChildrenConst();
  EXPECT_EQ(group.GetCount(), 48u);
  EXPECT_EQ(group.GetEditableCount(), 37u);
  EXPECT_EQ(group.GetConfigurableCount(), 29u);
  std::int32_t width = 0;
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : group)
    if (position++ < 47) width += member->GetWidth();
  EXPECT_EQ(width, 1159);
  EXPECT_EQ(group.GetAt(47)->GetFXY(), 315005);
  EXPECT_NE(group.GetAt(13)->GetId(), group.GetAt(18)->GetId());
  EXPECT_EQ(group.GetAt(18)->GetFXY(), 7032);
  CFXY301011 date;
  std::static_pointer_cast<CFXY004001>(date.GetChildAt(0))->SetValue(2026);
  EXPECT_EQ(date.GetValueText(), "2026 Missing Missing");
  CFXY302090 temperature;
  EXPECT_EQ(temperature.GetValueText(), "Missing");
  // A clone keeps the ids of the members but has members of its own: setting its year to 2000 must
  // leave 2026 in the source.
  auto clone = std::static_pointer_cast<CFXY301011>(date.Clone());
  EXPECT_EQ(clone->GetChildAt(0)->GetId(), date.GetChildAt(0)->GetId());
  std::static_pointer_cast<CFXY004001>(clone->GetChildAt(0))->SetValue(2000);
  EXPECT_EQ(date.GetChildAt(0)->GetValueText(), "2026");
}

}  // namespace
