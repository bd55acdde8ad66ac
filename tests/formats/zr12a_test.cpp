/*
 * Checks the .dta files that the ZR12A service writes for XBT, air XBT, XSV, XCTD, XCP and XBP
 * drops. ZrDrop builds a fake drop with known numbers, a Fixture adds it to the service's drop
 * set, and the session's text is compared with a golden file or parsed by ReadZr, a second reading
 * of the format kept apart from the program's own. Later tests feed the golden files to
 * CZR12aDataFile and compare each listed column with a fresh ZrDrop, so the numbers in ZrDrop, the
 * golden files and the expected texts have to change together. The XBT run tests do the same round
 * trip with a processed drop. In these tests the service's options and the drop's values are set
 * before the drop is added, and the output is read after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "framework/system_navigator.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "messaging/formats/zr12a_dta.h"
#include "platform/headless_driver.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"

namespace zr12a_test {

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;
using formats_test::MakeDrop;
using formats_test::SplitLines;

// The largest 32-bit unsigned number, which a double holds exactly. It marks a parameter that was
// never set and is a different marker from InvalidValue: a set of XCP parameters with this value
// in it loses its line, while InvalidValue is written as the invalid-data text.
constexpr double kUnset = 4294967295.0;

// Runs of blanks count as one separator, so an empty column leaves no trace and the fields after
// it move one place to the left. A blank line gives an empty vector.
std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// ---- A small reader of the file, written from what the older unit's data file reader expects: the three
// labelled header lines, the section that the probe type names, and the table of white-space separated
// fields with a fixed number of fields per record.
struct ZrFile {
  // Turns true only once the three header lines have matched. While it is false, probeType or date
  // may already be filled, but no section has been read.
  bool accepted = false;
  std::string probeType, date, time, serial, sensitivity;
  // Holds only the labels found in the file, so a coefficient without a line is absent here and
  // not 0. Tests use count() to tell the two apart.
  std::map<std::string, double> coefficients;           // XBT coefficient label → value
  std::map<std::string, std::vector<std::string>> xcp;  // XCP parameter label → value fields
  // Stays 0 when no table was reached, which tells a file without a table from one whose table has
  // no records.
  std::size_t columns = 0;
  std::vector<std::vector<std::string>> records;
};

// A line shorter than the label compares as different, so short and empty lines need no check of
// their own before the call.
bool BeginsWith(const std::string& line, const std::string& label) {
  return line.compare(0, label.size(), label) == 0;
}

// Works in three steps: cut the bytes into lines, match the header, then let the probe type choose
// how the table is found and how many fields a record has. An unknown probe type still returns an
// accepted file, with columns at 0 and no records.
ZrFile ReadZr(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    // A last line without a line feed is still kept: its end becomes the size of the text, and the
    // step to end + 1 then stops the loop. A text that does end in a line feed gains no empty line
    // at its end.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    // Dropping the carriage return here lets the same code read files with CRLF and with LF
    // endings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  ZrFile file;
  // Takes the label with either of two widths of leading blanks and hands back what follows it. A
  // missing line counts as a mismatch, so a text cut off within the header is refused instead of
  // read past its end.
  auto rest = [&](std::size_t i, const char* a, const char* b, std::string& out) {
    if (i >= lines.size()) return false;
    if (BeginsWith(lines[i], a))
      out = lines[i].substr(std::string(a).size());
    else if (BeginsWith(lines[i], b))
      out = lines[i].substr(std::string(b).size());
    else
      return false;
    return true;
  };
  if (!rest(0, " Probe Type = ", "Probe Type = ", file.probeType) ||
      !rest(1, "       Date = ", "      Date = ", file.date) ||
      !rest(2, "       Time = ", "      Time = ", file.time))
    return file;
  file.accepted = true;
  // Each line from the start index to the end becomes a record of exactly the given width: short
  // lines are padded with empty strings and extra fields are cut. A stray line after the table
  // therefore shows up as an extra record, and two joined values show up as an empty last field.
  auto table = [&](std::size_t from, std::size_t columns) {
    file.columns = columns;
    for (std::size_t i = from; i < lines.size(); ++i) {
      std::vector<std::string> fields = Fields(lines[i]);
      fields.resize(columns);
      file.records.push_back(fields);
    }
  };
  // Finds the launch by its time, the first line whose first field starts with "0.0". Lines before
  // the launch have negative times such as "-0.2" and are passed over, so XBT and XSV records
  // start at the launch even when the file holds earlier ones. Without such a line the result is
  // the line count, which gives an empty table.
  auto firstTableLine = [&](std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
      const auto fields = Fields(lines[i]);
      if (!fields.empty() && BeginsWith(fields[0], "0.0")) return i;
    }
    return lines.size();
  };
  const std::string& type = file.probeType;
  std::size_t i = 3;
  // The header holds the family and the model, as in "XBT T-7", so "T-" is searched for anywhere
  // in the text, while the air probe is known by how its text begins.
  if (type.find("T-") != std::string::npos || BeginsWith(type, "AXBT")) {
    static const char* const labels[] = {
        "Temperature Calibration Coeff. 1 :  ", "Temperature Calibration Coeff. 2 :  ",
        "Temperature Calibration Coeff. 3 :  ", "Resistance Calibration Coeff. 1 :  ",
        "Resistance Calibration Coeff. 2 :  ",  "Resistance Calibration Coeff. 3 :  "};
    // Stops at the table's heading, the first line with "Time" in it; the header's own Time line
    // is behind index 3 and can't end the loop early. A label is looked for anywhere in the line,
    // and strtod stops at the first character that can't belong to the number, so text after a
    // value does no harm.
    for (; i < lines.size() && lines[i].find("Time") == std::string::npos; ++i)
      for (const char* label : labels)
        if (std::size_t at = lines[i].find(label); at != std::string::npos)
          file.coefficients[label] = std::strtod(lines[i].c_str() + at + std::string(label).size(), nullptr);
    // Five fields are kept: time, depth, resistance and the temperature in Celsius and Fahrenheit.
    // The layout with both temperatures has eight columns, of which the last three are cut.
    if (i < lines.size()) table(firstTableLine(i), 5);
  } else if (BeginsWith(type, "XSV")) {
    table(firstTableLine(i), 4);
  } else if (BeginsWith(type, "XBP")) {
    for (; i < lines.size(); ++i) {
      if (BeginsWith(lines[i], "  Deceleration")) {
        // The records start two lines below the line that begins with "  Deceleration". When the
        // file ends just after the line between them, the table is still set up with its one
        // column and holds no records.
        if (i + 2 <= lines.size()) table(i + 2, 1);
        break;
      }
      // Both labels are 16 characters long, so the value starts at index 16. Only four characters
      // of the sensitivity are kept: the drop's 12.345 is compared as "12.3".
      if (BeginsWith(lines[i], "Serial Number = ")) file.serial = lines[i].substr(16);
      if (BeginsWith(lines[i], "Sensitivity   = ")) file.sensitivity = lines[i].substr(16, 4);
    }
  } else if (type.find("TSK XCTD") != std::string::npos) {
    // No search is made here: the records start at index 6, three lines after the header, so an
    // added or lost heading line changes the number of records.
    table(i + 3, 7);
  } else if (BeginsWith(type, "XCP")) {
    // Each label is padded to 16 characters, the last being the equals sign, which is why the
    // values can be cut at index 16 for whichever label matched. The tests use the same padded
    // text as map keys, so the blanks matter.
    static const char* const labels[] = {
        "  Serial #     =", "  Latitude     =", "  Longitude    =", "  Year         =", "  Fh, Fz       =",
        "  Declination  =", "  Tilt Correct =", "  True Heading =", "  Probe Area   =", "  Gcca         =",
        "  Gccp         =", "  Gcora        =", "  Gcorp        =", "  Gefa         =", "  Gefp         =",
        "  Gevf Amp/Phs =", "  Gcvf Amp/Phs =", "  Depth Coef   =", "  Temp Correct ="};
    for (; i < lines.size(); ++i) {
      const char* const* label = std::find_if(std::begin(labels), std::end(labels),
                                              [&](const char* l) { return BeginsWith(lines[i], l); });
      if (label != std::end(labels)) {
        std::string values = lines[i].substr(16);
        // Brackets and commas become blanks so that a bracketed pair or triple splits into plain
        // number fields, in the order in which the file gives them.
        std::replace_if(
            values.begin(), values.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
        file.xcp[*label] = Fields(values);
        continue;
      }
      const auto fields = Fields(lines[i]);
      // The first three words of the heading end the parameter block. The table starts two lines
      // further down, past the heading and the line below it, and takes all records, including
      // those before the launch.
      if (fields.size() >= 3 && fields[0] == "Time" && fields[1] == "Depth" && fields[2] == "Temp") {
        table(i + 2, 19);
        break;
      }
    }
  }
  return file;
}

// ---- The drops of the golden files (tests/formats/data/make_zr12a_golden.py computes the same numbers)

std::vector<double> Channel(int records, double (*value)(int)) {
  // The value function is a plain function pointer, so the lambdas passed in can't capture
  // anything: each value depends on its record number alone, which keeps the drops the same on
  // every run.
  std::vector<double> values;
  for (int i = 0; i < records; ++i) values.push_back(value(i));
  return values;
}

// MakeDrop with a drop time that counts from the launch (record 2) and the values only this format writes:
// resistances and frequencies; XCTD frame words with a
// missing depth (record 7) and salinity (record 8); XCP diagnostics and parameters (one Gccp value unset)
// with a missing north velocity (record 6); the XBP sensitivity.
std::shared_ptr<CFakeDrop> ZrDrop(Family family) {
  auto drop = MakeDrop(family);
  const std::vector<double> time = Channel(12, [](int i) { return i * 0.1; });
  auto set = [&](int id, double (*value)(int)) { drop->SetChannel(id, Channel(12, value), time); };
  // Fills the channel as usual and then overwrites one record with InvalidValue, so the neighbours
  // still hold numbers and a shifted column or row would be noticed.
  auto missing = [&](int id, int record, double (*value)(int)) {
    std::vector<double> values = Channel(12, value);
    values[static_cast<std::size_t>(record)] = InvalidValue;
    drop->SetChannel(id, values, time);
  };
  // Record 2 gets time 0.0, records 0 and 1 get -0.2 and -0.1, and record 5 gets 0.3. The XBP drop
  // keeps the time that MakeDrop gave it, and its launch is record 1.
  if (family != Family::XBP) set(1, [](int i) { return (i - 2) * 0.1; });
  set(6, [](int i) { return 4000.0 + i * 37.5; });
  set(32, [](int i) { return 4010.0 + i * 37.5; });
  set(14, [](int i) { return 1500.0 + i * 1.234; });
  switch (family) {
    case Family::XCTD:
      // Record 3 has only its highest and lowest bits set, so a frame word that is handled as a
      // signed number or loses its leading digits is noticed. The other records carry their own
      // number in the low bits, which tells the rows apart.
      for (int i = 0; i < 12; ++i)
        drop->indexedInts[{200, i}] =
            static_cast<int>(i == 3 ? 0x80000001u : (0x5A5A0000u | static_cast<unsigned>(i)));
      missing(5, 7, [](int i) { return i * 0.6 + 0.04; });
      missing(12, 8, [](int i) { return 35.0 + i * 0.011; });
      break;
    case Family::XCP: {
      missing(4001, 6, [](int i) { return 0.123 + i * 0.01; });
      set(4135, [](int i) { return 0.0012 + i * 0.00001; });
      set(4136, [](int i) { return 1000.0 + i * 16.0; });
      set(4006, [](int i) { return 1.5e-3 * (i + 1); });
      set(4007, [](int i) { return 2.5e5 * (i + 1); });
      set(4008, [](int i) { return -3.25e-7 * (i + 1); });
      set(4009, [](int i) { return 283.5 + i; });
      set(4010, [](int i) { return 12345.678 + i * 0.5; });
      set(4011, [](int i) { return 0.000123 * (i + 1); });
      set(4014, [](int i) { return 1.25 * (i + 1); });
      set(4015, [](int i) { return -0.5 * i; });
      set(4016, [](int i) { return 0.001 * (i + 1); });
      set(4017, [](int) { return 123456789.0; });
      // Parameter ids with their values. Id 4116 is the one left unset: it belongs to a group of
      // three, and the whole group's line is then expected to be absent.
      const std::pair<int, double> parameters[] = {
          {4100, 27345.0}, {4101, -31000.5}, {4102, 0.123},       {4103, -0.0456},   {4134, 0.0123},
          {4112, 1.1},     {4113, -2.2},     {4114, 3.3},         {4115, 0.5},       {4116, kUnset},
          {4117, 0.7},     {4124, 10.25},    {4125, 11.5},        {4126, -12.75},    {4127, 0.001},
          {4128, 0.002},   {4129, 0.003},    {4118, 1234567.891}, {4119, -0.000001}, {4120, 42.0},
          {4121, 7.0},     {4122, 8.0},      {4123, 9.0},         {4130, 0.95},      {4131, -1.5},
          {4132, 1.05},    {4133, 2.5},      {4110, 0.01},        {4111, -0.02}};
      for (const auto& [id, value] : parameters) drop->doubles[id] = value;
      // The two flags differ on purpose to the tests: tilt correction reads back as true and true
      // heading as false, so swapping them would fail.
      drop->bools[4200] = true;
      drop->bools[4201] = false;
      break;
    }
    case Family::XBP:
      drop->doubles[5100] = 12.345;
      break;
    default:
      break;
  }
  return drop;
}

struct Fixture : formats_test::CServiceFixture<CZR12aDTAMessaging> {
  // The base class has built its drop set by the time this body runs, so the service can be given
  // its address.
  Fixture() {
    service = std::make_shared<CZR12aDTAMessaging>(&drops);
    service->SetName("ZR12A");
  }
};

// One golden file with the setup that produces it. The columns are those that ReadZr keeps, which
// can be fewer than the file has. The drops have channels of 12 records, but the last one written
// is record 10: from the launch at record 2 that makes 10 - 2 + 1 = 9 records, and 11 with the
// data before the launch.
struct GoldenCase {
  Family family;
  const char* file;
  void (*configure)(CZR12aDTAMessaging&, CFakeDrop&);
  std::size_t columns;  // what the reader keeps per record
  std::size_t records;
};

// Changes only parameters that the drop already has, so it must run after ZrDrop has filled them.
// Id 1018 gets InvalidValue instead of kUnset, so one file covers both kinds of absent value; the
// flags are not touched.
void MakeXcpUnset(CFakeDrop& drop) {
  for (auto& [id, value] : drop.doubles)
    if ((id >= 4100 && id <= 4134) || (id >= 1021 && id <= 1023)) value = kUnset;
  drop.doubles[1018] = InvalidValue;
}

const GoldenCase kGoldenCases[] = {
    {Family::XBT, "zr12a_xbt.dta", [](CZR12aDTAMessaging&, CFakeDrop&) {}, 5, 9},
    {Family::XBT, "zr12a_xbt_calibrated.dta",
     [](CZR12aDTAMessaging& s, CFakeDrop&) { s.SetXBTCalibratedOnly(); }, 5, 9},
    {Family::XBT, "zr12a_xbt_both_english_lf.dta",
     [](CZR12aDTAMessaging& s, CFakeDrop&) {
       // Several options share one file: both sets of columns, feet, LF endings and no coefficient
       // lines. The record is still 5 fields wide for ReadZr, which cuts the rest.
       s.SetXBTCalibratedAndUncalibrated();
       s.SetEnglishUnits();
       s.SetLineEndingLF();
       s.ClearIncludeCalibrationCoefficients();
     },
     5, 9},
    {Family::XBTAir, "zr12a_xbt_air.dta", [](CZR12aDTAMessaging&, CFakeDrop&) {}, 5, 9},
    {Family::XSV, "zr12a_xsv.dta", [](CZR12aDTAMessaging&, CFakeDrop&) {}, 4, 9},
    {Family::XCTD, "zr12a_xctd.dta", [](CZR12aDTAMessaging&, CFakeDrop&) {}, 7, 9},
    {Family::XCP, "zr12a_xcp.dta", [](CZR12aDTAMessaging& s, CFakeDrop&) { s.SetIncludePreLaunchData(); }, 19,
     11},
    {Family::XCP, "zr12a_xcp_english_unset.dta",
     [](CZR12aDTAMessaging& s, CFakeDrop& d) {
       s.SetEnglishUnits();
       MakeXcpUnset(d);
     },
     19, 9},
    {Family::XBP, "zr12a_xbp.dta", [](CZR12aDTAMessaging& s, CFakeDrop&) { s.SetXBPDisplayReducedByTen(); },
     1, 6},
};

// The file of each probe type, byte for byte as the layout tables give it (the golden files come from a
// separate script), and read back by the reader's rules: the section its probe type names, every data
// line a record with the family's number of fields.
TEST(Zr12aFile, GoldenFileOfEachProbeTypeReadsBack) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.file);
    Fixture fixture;
    auto drop = ZrDrop(c.family);
    // The setup may change the drop as well as the service, so it runs before the drop is added.
    c.configure(*fixture.service, *drop);
    fixture.Add(drop);
    const std::string written = fixture.Records(*drop);
    formats_test::ExpectGolden(written, c.file);
    const ZrFile file = ReadZr(written);
    // Stops the test here on a refused header, since the checks below would then only report empty
    // fields.
    ASSERT_TRUE(file.accepted);
    EXPECT_EQ(file.columns, c.columns);
    EXPECT_EQ(file.records.size(), c.records);
    EXPECT_EQ(file.date, "2019/07/04");
    EXPECT_EQ(file.time, "09:05:07");
  }
}

// What the reader takes from the sections: the XBT coefficients, the XBP serial number, sensitivity and
// first value, the XCP parameters behind their 16-character labels, and missing values as the invalid-data
// text (never a plausible 0) in the XCTD depth and salinity and the XCP velocity columns.
TEST(Zr12aFile, SectionsAndMissingValuesReadBack) {
  // The fixture and the drop end with the call, which is fine because the returned ZrFile holds
  // its own copies of all texts.
  auto read = [](Family family, void (*configure)(CZR12aDTAMessaging&)) {
    Fixture fixture;
    configure(*fixture.service);
    auto drop = fixture.Add(ZrDrop(family));
    return ReadZr(fixture.Records(*drop));
  };
  const ZrFile xbt = read(Family::XBT, [](CZR12aDTAMessaging&) {});
  // Of the six labels only three are in the file: the first temperature coefficient and the first
  // two resistance coefficients.
  EXPECT_EQ(xbt.coefficients.size(), 3u);
  EXPECT_EQ(xbt.coefficients.at("Temperature Calibration Coeff. 1 :  "), 0.001234);
  EXPECT_EQ(xbt.coefficients.at("Resistance Calibration Coeff. 2 :  "), 2.25);
  // Index 3 is drop record 5, as the table starts at record 2. Its time is (5 - 2) * 0.1 = 0.3,
  // and its resistance 4000 + 5 * 37.5 = 4187.5 is written as 4188. The temperature of this record
  // is missing, which puts the invalid-data text in both the Celsius and the Fahrenheit column.
  EXPECT_EQ(xbt.records[3], (std::vector<std::string>{"0.3", "3.0", "4188", "-99", "-99"}));

  const ZrFile xbp = read(Family::XBP, [](CZR12aDTAMessaging& s) { s.SetXBPDisplayReducedByTen(); });
  EXPECT_EQ(xbp.serial, "1234567");
  EXPECT_EQ(xbp.sensitivity, "12.3");
  ASSERT_FALSE(xbp.records.empty());
  EXPECT_EQ(xbp.records[0][0], "0.512300");  // record 1, the launch

  const ZrFile xctd = read(Family::XCTD, [](CZR12aDTAMessaging& s) { s.SetInvalidDataText("NA"); });
  ASSERT_EQ(xctd.records.size(), 9u);
  // Index 1 is drop record 3, whose frame word 0x80000001 is written as 32 binary digits.
  EXPECT_EQ(xctd.records[1][1], "10000000000000000000000000000001");
  EXPECT_EQ(xctd.records[5][3], "NA");  // record 7: depth
  EXPECT_EQ(xctd.records[6][6], "NA");  // record 8: salinity
  // The same record that lacks its salinity keeps its depth: 8 * 0.6 + 0.04 = 4.84, written as
  // 4.8.
  EXPECT_EQ(xctd.records[6][3], "4.8");

  const ZrFile xcp = read(Family::XCP, [](CZR12aDTAMessaging& s) { s.SetInvalidDataText("NA"); });
  ASSERT_EQ(xcp.records.size(), 9u);
  EXPECT_EQ(xcp.records[4][3], "NA");  // record 6: north velocity
  // The field after the missing one still holds its own number, so the invalid-data text takes up
  // its column and shifts nothing.
  EXPECT_EQ(xcp.records[4][4], "-30.00");
  EXPECT_EQ(xcp.xcp.at("  Declination  ="), (std::vector<std::string>{"0.1230000", "-0.0456000"}));
  EXPECT_EQ(xcp.xcp.at("  Fh, Fz       ="), (std::vector<std::string>{"2.7345000e+04", "-3.1000500e+04"}));
  // With twelve decimals the text shows the double nearest to 1234567.891, hence the digits 61 at
  // the end.
  EXPECT_EQ(xcp.xcp.at("  Gefa         =")[0], "1234567.891000000061");
  EXPECT_EQ(xcp.xcp.at("  Tilt Correct ="), std::vector<std::string>{"T"});
  EXPECT_EQ(xcp.xcp.count("  Gccp         ="), 0u);  // one of its values is unset
  EXPECT_EQ(xcp.xcp.at("  Serial #     ="), std::vector<std::string>{"1234567"});
}

// The decimal year of the launch: the day of a common year over 365, the day itself counted; only a missing
// year, month or day (-1), a month above 12 or a day above 31 give no Year line.
TEST(Zr12aFile, DecimalYearOfTheLaunch) {
  struct Case {
    int year, month, day;
    const char* line;  // null: no Year line
  };
  // For 4 July the six months before it have 181 days, so the day is 185 and 185 / 365 = 0.507. 29
  // February gives 31 + 29 = 60, the same as 1 March with 59 + 1. Month 0 adds no days, so day 10
  // of it is 10 / 365 = 0.027.
  const Case cases[] = {
      {2019, 1, 1, "  Year         =    2019.003"},
      {2019, 12, 31, "  Year         =    2020.000"},  // the year's last day counts whole
      {2020, 12, 31, "  Year         =    2021.000"},
      {2019, 3, 1, "  Year         =    2019.164"},
      {2020, 3, 1, "  Year         =    2020.164"},  // leap years are counted as common ones
      {2020, 2, 29, "  Year         =    2020.164"},  // the same day as 1 March
      {2000, 3, 1, "  Year         =    2000.164"},
      {1900, 3, 1, "  Year         =    1900.164"},
      {2019, 7, 4, "  Year         =    2019.507"},
      {2019, 2, 29, "  Year         =    2019.164"},  // a day past the month's end runs on into the next
      {1900, 2, 29, "  Year         =    1900.164"},
      {2019, 4, 31, "  Year         =    2019.332"},
      {2019, 0, 10, "  Year         =    2019.027"},  // month 0 and day 0 pass
      {2019, 1, 0, "  Year         =    2019.000"},
      {0, 0, 0, "  Year         =       0.000"},
      {2019, 13, 1, nullptr},
      {2019, 1, 32, nullptr},
      {-1, 1, 1, nullptr},
      {2019, -1, 1, nullptr},
      {2019, 1, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    Fixture fixture;
    auto drop = ZrDrop(Family::XCP);
    // Ids 1011 to 1013 hold the year, month and day of the launch; they replace the values from
    // ZrDrop before the drop is added.
    drop->ints[1011] = c.year;
    drop->ints[1012] = c.month;
    drop->ints[1013] = c.day;
    fixture.Add(drop);
    const auto lines = SplitLines(fixture.Records(*drop));
    const auto year = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return BeginsWith(l, "  Year"); });
    if (c.line) {
      ASSERT_NE(year, lines.end());
      EXPECT_EQ(*year, c.line);
    } else {
      EXPECT_EQ(year, lines.end());
    }
  }
}

// A value wider than its column is written in full with a blank before it: it never joins the column
// before it, and the line still reads back field by field.
TEST(Zr12aFile, WideValuesKeepTheirNeighboursApart) {
  struct Case {
    Family family;
    int channel;
    double value;
    std::size_t field;
    const char* text;
  };
  // The field is an index into the record as ReadZr splits it, not a channel. The text is in the
  // file's unit: the XCP velocity error of 1e7 is written a hundred times larger, in cm/s.
  const Case cases[] = {
      {Family::XBT, 6, 123456789012.0, 2, "123456789012"},  // resistance, 11 wide
      {Family::XBT, 6, 12345678901.0, 2, "12345678901"},    // exactly 11
      {Family::XBT, 1, 123456.7, 0, "123456.7"},            // time, the first column
      {Family::XBT, 5, -12345678.9, 1, "-12345678.9"},      // depth after the time
      {Family::XSV, 14, 1e9, 2, "1000000000.000"},          // frequency, 12 wide
      {Family::XCTD, 5, 1234567.8, 3, "1234567.8"},         // depth after " *"
      {Family::XCTD, 10, -123456.78, 5, "-123456.78"},      // conductivity, 9 wide
      {Family::XCP, 4003, 1e7, 7, "1000000000.00"},         // velocity error in cm/s
      {Family::XCP, 4007, -1e100, 10, "-1.000000e+100"},    // diagnostic power
      {Family::XCP, 4009, 1e-300, 12, "1.00000e-300"},      // T Freq, 10 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fixture fixture;
    const bool xcp = c.family == Family::XCP;
    if (xcp) fixture.service->SetIncludePreLaunchData();
    auto drop = ZrDrop(c.family);
    std::vector<double> values;
    // Copies the channel as it stands so that only record 4 changes. That record comes after the
    // launch, so even the case that replaces a time leaves the "0.0" line by which ReadZr finds
    // the table.
    for (unsigned i = 0; i < 12; ++i) values.push_back(drop->GetDataWrapper(c.channel)->GetValueAt(i));
    values[4] = c.value;
    drop->SetChannel(c.channel, values, Channel(12, [](int i) { return i * 0.1; }));
    fixture.Add(drop);
    const ZrFile file = ReadZr(fixture.Records(*drop));
    ASSERT_EQ(file.records.size(), xcp ? 11u : 9u);
    // Drop record 4 is at index 4 when the file starts at record 0, as it does for XCP here, and
    // at index 4 - 2 = 2 when it starts at the launch.
    const std::vector<std::string>& record = file.records[xcp ? 4 : 2];
    EXPECT_EQ(record[c.field], c.text);
    // ReadZr pads short records with empty strings, so two values run together would leave one
    // field empty and the count one below the number of columns.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(record.begin(), record.end(),
                                                     [](const std::string& f) { return !f.empty(); })),
              file.columns);
  }
}

// One header per file on every path: the records (updates, a rebuild), Save to File, and each XBP mode.
TEST(Zr12aFile, OneHeaderPerFileOnEveryPath) {
  struct Case {
    Family family;
    void (*configure)(CZR12aDTAMessaging&);
  };
  const Case cases[] = {
      {Family::XBT, [](CZR12aDTAMessaging&) {}},
      {Family::XBT, [](CZR12aDTAMessaging& s) { s.SetDataFormatInflectionPoints(); }},
      {Family::XBTAir, [](CZR12aDTAMessaging&) {}},
      {Family::XSV, [](CZR12aDTAMessaging& s) { s.SetIncludePreLaunchData(); }},
      {Family::XCTD, [](CZR12aDTAMessaging&) {}},
      {Family::XCP, [](CZR12aDTAMessaging& s) { s.SetDataFormatInflectionPoints(); }},
      {Family::XBP, [](CZR12aDTAMessaging&) {}},
      {Family::XBP, [](CZR12aDTAMessaging& s) { s.SetXBPDisplayReducedByTen(); }},
      {Family::XBP, [](CZR12aDTAMessaging& s) { s.SetXBPSaveReducedByTen(); }},
      {Family::XBP, [](CZR12aDTAMessaging& s) { s.SetXBPSaveComplete(); }},
  };
  // Counts the first header label wherever it occurs, not only at line starts, so a second header
  // in the middle of the text is found too.
  auto headers = [](const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(" Probe Type = "); at != std::string::npos;
         at = text.find(" Probe Type = ", at + 1))
      ++count;
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    Fixture fixture;
    c.configure(*fixture.service);
    auto drop = fixture.Add(ZrDrop(c.family));
    // Two updates of a drop that already has its records must not add another header.
    fixture.Updated(*drop);
    fixture.Updated(*drop);
    const std::string records = fixture.Records(*drop);
    EXPECT_EQ(headers(records), 1u);
    EXPECT_GT(SplitLines(records).size(), 6u);
    // After the reset the records are built anew and have to give the same text as before, byte
    // for byte.
    fixture.service->ResetAllSessions();
    EXPECT_EQ(fixture.Records(*drop), records);
    std::ostringstream saved(std::ios::binary);
    fixture.Session(*drop)->WriteRecords(saved);
    EXPECT_EQ(headers(saved.str()), 1u);
    // Together with the count of one, this shows that the single header comes first in the saved
    // file.
    EXPECT_TRUE(BeginsWith(saved.str(), " Probe Type = "));
  }
}

// The service's identity, and the session by the first probe kind that the drop answers.
TEST(Zr12aFile, ServiceAndSessionByProbeKind) {
  Fixture fixture;
  EXPECT_EQ(CZR12aDTAMessaging::MessagingTypeId(), 9000);
  EXPECT_EQ(fixture.service->GetTypeName(), "ZR12a 4.x .dta file format");
  EXPECT_EQ(fixture.service->GetFileExtension(), ".msg_zr12adta");
  EXPECT_EQ(fixture.service->GetSavedMessagesExtension(), ".dta");
  EXPECT_EQ(fixture.service->GetInvalidDataText(), "-99");
  auto both = ZrDrop(Family::XBT);
  // The XBT drop now answers to a second probe kind as well; the session must still be the XBT
  // one.
  both->bools[2005] = true;
  fixture.Add(both);
  EXPECT_TRUE(std::dynamic_pointer_cast<CZR12aDTASessionXBT>(fixture.Session(*both)));
  EXPECT_TRUE(BeginsWith(fixture.Records(*both), " Probe Type = XBT T-7\r\n"));
  auto none = ZrDrop(Family::XSV);
  // Without its flags the drop answers to no probe kind, so no session is made for it although it
  // is in the drop set.
  none->bools.clear();
  fixture.Add(none);
  EXPECT_FALSE(fixture.Session(*none));
  EXPECT_FALSE(fixture.service->CreateSession(987654));
  auto unset = ZrDrop(Family::XSV);
  unset->ints[1013] = -1;  // one part of the launch time unset zeroes that line only
  unset->ints[1014] = 23;
  fixture.Add(unset);
  const auto lines = SplitLines(fixture.Records(*unset));
  EXPECT_EQ(lines[1], "       Date = 0000/00/00");
  EXPECT_EQ(lines[2], "       Time = 23:05:07");
}

}  // namespace

// ---- The XBT drop of the probe family's own tests, written and read back.

namespace {

// The XBT column tests' drop, launched at a known date and time.
struct XBTRun : xbt_test::CXBTDropRun {
  // The month, day, hour or minute and second include single digits, so the header's zero padding
  // is tested: 2024/03/07 and 14:05:09.
  std::shared_ptr<CXBTModelProbeDrop> DatedDrop() {
    auto drop = ProcessedDrop();
    drop->GetInformation().SetDropDate(2024, 3, 7);
    drop->GetInformation().SetDropTime(14, 5, 9);
    return drop;
  }
};

// Every field of every data line reads back as the drop's own value, within the rounding of its column;
// the header gives the probe, the launch date and time and the calibration coefficients.
TEST(Zr12aFile, XbtDropWrittenAndReadBack) {
  // The first pass compares the uncalibrated resistance and temperature channels, 6 and 9, the
  // second the calibrated ones, 32 and 33.
  for (bool calibrated : {false, true}) {
    SCOPED_TRACE(calibrated);
    XBTRun run;
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto service = std::make_shared<CZR12aDTAMessaging>(&drops);
    service->SetName("ZR12A");
    if (calibrated) service->SetXBTCalibratedOnly();
    auto drop = run.DatedDrop();
    drops.AddElement(drop);
    // Runs what is pending on the driver once the drop is in the set and before the session's
    // bytes are taken.
    run.driver.ProcessPending();
    const std::string bytes = SessionBytes(*service, *drop);

    const ZrFile file = ReadZr(bytes);
    ASSERT_TRUE(file.accepted) << bytes.substr(0, 200);
    std::string family, model;
    drop->GetAttributeString(1033, &family);
    drop->GetAttributeString(1002, &model);
    EXPECT_EQ(file.probeType, family + " " + model);
    EXPECT_NE(file.probeType.find("T-7"), std::string::npos);
    int when[6];
    // Ids 1011 to 1016 follow one another as year, month, day, hour, minute and second, so the
    // index picks both the id and the place in the array.
    for (int i = 0; i < 6; ++i) {
      when[i] = 0;
      drop->GetAttributeInt(1011 + i, &when[i]);
    }
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", when[0], when[1], when[2]);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", when[3], when[4], when[5]);
    EXPECT_EQ(file.date, date);
    EXPECT_EQ(file.time, time);
    // The checks above compare the file with the drop's own attributes; these literals also tie
    // both to what DatedDrop set.
    EXPECT_EQ(file.date, "2024/03/07");
    EXPECT_EQ(file.time, "14:05:09");
    const std::pair<const char*, int> coefficients[] = {
        {"Temperature Calibration Coeff. 1 :  ", 1101}, {"Temperature Calibration Coeff. 2 :  ", 1102},
        {"Temperature Calibration Coeff. 3 :  ", 1103}, {"Resistance Calibration Coeff. 1 :  ", 1205},
        {"Resistance Calibration Coeff. 2 :  ", 1206},  {"Resistance Calibration Coeff. 3 :  ", 1207}};
    std::size_t present = 0;
    for (const auto& [label, id] : coefficients) {
      double value = 0.0;
      drop->GetAttributeDouble(id, &value);
      // A coefficient that is zero or missing gets no line, so its label must be absent. This also
      // keeps zero out of the relative tolerance below, which would otherwise shrink to nothing.
      if (value == 0.0 || value == InvalidValue) {
        EXPECT_EQ(file.coefficients.count(label), 0u) << label;
        continue;
      }
      ++present;
      ASSERT_EQ(file.coefficients.count(label), 1u) << label;
      EXPECT_NEAR(file.coefficients.at(label), value, std::abs(value) * 1e-5) << label;
    }
    // Keeps the loop from passing on a drop without a single coefficient to compare.
    EXPECT_GT(present, 0u);

    int launch = -1, last = -1;
    drop->GetAttributeInt(1009, &launch);
    drop->GetAttributeInt(1010, &last);
    ASSERT_GE(launch, 0);
    ASSERT_GT(last, launch + 100);
    ASSERT_EQ(file.columns, 5u);
    // Both ends are written, hence the + 1.
    ASSERT_EQ(file.records.size(), static_cast<std::size_t>(last - launch + 1));
    const int resistanceChannel = calibrated ? 32 : 6, temperatureChannel = calibrated ? 33 : 9;
    struct Column {
      int channel;
      double rounding;
      bool fahrenheit;
    };
    // In the order of the file's fields. The last two use the same channel, once as it is and once
    // turned into Fahrenheit; the rounding is half of the last printed decimal, 0.05 for one
    // decimal and 0.5 for whole numbers.
    const Column columns[] = {{1, 0.05, false},
                              {5, 0.05, false},
                              {resistanceChannel, 0.5, false},
                              {temperatureChannel, 0.005, false},
                              {temperatureChannel, 0.005, true}};
    std::size_t missing = 0;
    for (std::size_t r = 0; r < file.records.size(); ++r) {
      const unsigned index = static_cast<unsigned>(launch) + static_cast<unsigned>(r);
      for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(testing::Message() << "record " << index << " field " << k);
        double value = drop->GetDataWrapper(columns[k].channel)->GetValueAt(index);
        const std::string& text = file.records[r][k];
        // Tested before the conversion to Fahrenheit, since a missing temperature must give the
        // invalid-data text in that column too and not a converted marker.
        if (value == InvalidValue) {
          EXPECT_EQ(text, "-99");
          ++missing;
          continue;
        }
        if (columns[k].fahrenheit) value = value * 1.8 + 32.0;
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        // The number has to use up the whole text: strtod alone would accept "12.3x" as 12.3 and
        // an empty text as 0.
        ASSERT_TRUE(end && *end == '\0' && !text.empty()) << text;
        // A value halfway between two printed ones is off by the full rounding, as 4187.5 written
        // as 4188 is by 0.5. The small extra leaves room for floating-point error in that case.
        EXPECT_NEAR(read, value, columns[k].rounding * (1 + 1e-9) + 1e-9) << text;
      }
    }
    // Missing values are counted by field and a record has five, so this asks for more than four
    // fifths of the fields to hold real numbers.
    EXPECT_LT(missing, file.records.size());
    // The service is let go while the drop set and the driver still exist, and the driver then
    // runs whatever is left pending before they are destroyed.
    service.reset();
    run.driver.ProcessPending();
  }
}

}  // namespace

// ---- Read back by the program's own reader

namespace {

// The golden file of each probe type, read by the ZR12A data file reader: every written record, value by
// value, equals the drop that wrote it within the decimals its column prints; missing values read back
// missing. The "both temperatures" XBT layout keeps all its columns and the XBP column reads as deceleration.
TEST(Zr12aFileReader, GoldenFilesReadBackEqualToTheirDrops) {
  using Getter = double (CZR12aDataFile::*)(int);
  // Pairs a getter of the reader with the drop channel that its column came from. The scale turns
  // the drop's value into the file's unit before the two are compared.
  struct Column {
    Getter getter;
    int channel;
    double scale;     // file units per drop unit
    double rounding;  // half the last printed decimal
  };
  struct Case {
    const char* file;
    Family family;
    int first, last;  // the records written
    const char* probeType;
    std::vector<Column> columns;
  };
  // Feet in a metre, about 3.2808: a depth of 3.0 m stands in the English file as 9.8.
  constexpr double kFoot = 1.0 / 0.3048;
  // The record range must match the setup in kGoldenCases: the XCP file with data before the
  // launch starts at record 0, the others at their launch. A rounding of 500 for channel 4017
  // means a last printed digit in the thousands: 123456789 as 123457000 is 211 off.
  const Case cases[] = {
      {"zr12a_xbt.dta", Family::XBT, 2, 10, "T-7",
       {{&CZR12aDataFile::GetDepthAt, 5, 1, 0.05},
        {&CZR12aDataFile::GetResistanceAt, 6, 1, 0.5},
        {&CZR12aDataFile::GetTemperatureAt, 9, 1, 0.005}}},
      {"zr12a_xbt_calibrated.dta", Family::XBT, 2, 10, "T-7",
       {{&CZR12aDataFile::GetCalibratedResistanceAt, 32, 1, 0.5},
        {&CZR12aDataFile::GetCalibratedTemperatureAt, 33, 1, 0.005}}},
      {"zr12a_xbt_both_english_lf.dta", Family::XBT, 2, 10, "T-7",
       {{&CZR12aDataFile::GetDepthAt, 5, kFoot, 0.05},
        {&CZR12aDataFile::GetResistanceAt, 6, 1, 0.5},
        {&CZR12aDataFile::GetCalibratedResistanceAt, 32, 1, 0.5},
        {&CZR12aDataFile::GetTemperatureAt, 9, 1, 0.005},
        {&CZR12aDataFile::GetCalibratedTemperatureAt, 33, 1, 0.005}}},
      {"zr12a_xbt_air.dta", Family::XBTAir, 2, 10, "AXBT",
       {{&CZR12aDataFile::GetDepthAt, 5, 1, 0.05},
        {&CZR12aDataFile::GetAirXBTFrequencyAt, 14, 1, 0.0005},
        {&CZR12aDataFile::GetTemperatureAt, 9, 1, 0.005}}},
      {"zr12a_xsv.dta", Family::XSV, 2, 10, "XSV-01",
       {{&CZR12aDataFile::GetDepthAt, 5, 1, 0.05}, {&CZR12aDataFile::GetXSVFrequencyAt, 14, 1, 0.0005}}},
      {"zr12a_xctd.dta", Family::XCTD, 2, 10, "XCTD-01",
       {{&CZR12aDataFile::GetXCTDDepthAt, 5, 1, 0.05},
        {&CZR12aDataFile::GetXCTDTemperatureAt, 9, 1, 0.005},
        {&CZR12aDataFile::GetXCTDConductivityAt, 10, 1, 0.005},
        {&CZR12aDataFile::GetXCTDSalinityAt, 12, 1, 0.005}}},
      {"zr12a_xcp.dta", Family::XCP, 0, 10, "XCP",
       {{&CZR12aDataFile::GetXCPTimeAt, 1, 1, 0.05},
        {&CZR12aDataFile::GetXCPDepthAt, 5, 1, 0.005},
        {&CZR12aDataFile::GetXCPTemperatureAt, 9, 1, 0.0005},
        {&CZR12aDataFile::GetXCPVelocityNorthAt, 4001, 100, 0.005},
        {&CZR12aDataFile::GetXCPVelocityEastAt, 4002, 100, 0.005},
        {&CZR12aDataFile::GetXCPProbeRotationAt, 4005, 1, 0.005},
        {&CZR12aDataFile::GetXCPVelocityErrorAt, 4003, 100, 0.005},
        {&CZR12aDataFile::GetXCPTPowerAt, 4006, 1, 5e-8},
        {&CZR12aDataFile::GetXCPTFrequencyAt, 4009, 1, 0.0005},
        {&CZR12aDataFile::GetXCPEDeviationAt, 4014, 1, 5e-5},
        {&CZR12aDataFile::GetXCPRealCorrelationAt, 4017, 1, 500}}},
      {"zr12a_xcp_english_unset.dta", Family::XCP, 2, 10, "XCP",
       {{&CZR12aDataFile::GetXCPTimeAt, 1, 1, 0.05},
        {&CZR12aDataFile::GetXCPDepthAt, 5, kFoot, 0.005},
        {&CZR12aDataFile::GetXCPVelocityNorthAt, 4001, kFoot, 0.005}}},
      {"zr12a_xbp.dta", Family::XBP, 1, 6, "XBP", {{&CZR12aDataFile::GetXBPDecelerationAt, 5010, 1, 5e-7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CZR12aDataFile reader;
    CProbeDropFile::CProgressDisplay progress;
    const std::string path = std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/" + c.file;
    reader.Read(progress, path);
    EXPECT_EQ(reader.GetFileName(), path);
    EXPECT_EQ(reader.GetProbeTypeName(), c.probeType);
    EXPECT_GT(reader.GetStoredProbeTypeId(), 1);
    std::uint32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ASSERT_TRUE(reader.GetDropDate(y, mo, d));
    ASSERT_TRUE(reader.GetDropTime(h, mi, s));
    EXPECT_EQ(std::vector<std::uint32_t>({y, mo, d, h, mi, s}), std::vector<std::uint32_t>({2019, 7, 4, 9, 5, 7}));
    ASSERT_EQ(reader.GetPointCount(), static_cast<std::uint32_t>(c.last - c.first + 1));
    auto drop = ZrDrop(c.family);
    if (c.family == Family::XCP) drop->SetChannel(1, Channel(12, [](int i) { return (i - 2) * 0.1; }));
    for (int r = 0; r <= c.last - c.first; ++r) {
      // The reader counts from the first record in the file and the drop from its own record 0, so
      // row 0 of an XBT file is drop record 2.
      const unsigned index = static_cast<unsigned>(c.first + r);
      for (const Column& column : c.columns) {
        SCOPED_TRACE(testing::Message() << "record " << index << " channel " << column.channel);
        const double expected = drop->GetDataWrapper(column.channel)->GetValueAt(index);
        const double read = (reader.*column.getter)(r);
        // A missing value is checked as such and never scaled, since the marker is not a
        // measurement.
        if (expected == InvalidValue) {
          EXPECT_TRUE(IsMissingValue(read));
        } else {
          EXPECT_NEAR(read, expected * column.scale, column.rounding * (1 + 1e-9) + 1e-12);
        }
      }
    }
    if (c.family == Family::XCTD)
      for (int r = 0; r <= c.last - c.first; ++r) {
        // The reader gives the frame word as a 64-bit number, so record 3 has to read as positive
        // 2147483649 and not as a negative 32-bit value.
        const int i = c.first + r;
        EXPECT_EQ(reader.GetXCTDFrameAt(r),
                  i == 3 ? 0x80000001 : static_cast<std::int64_t>(0x5A5A0000u | static_cast<unsigned>(i)));
      }
    // The unit follows from what the file holds. The golden AXBT drop falls 6 m/s, as fast as a sea XBT:
    // for an AXBT (1.6 m/s) that is a file in feet.
    const bool imperial = std::string(c.file).find("english") != std::string::npos || c.family == Family::XBTAir;
    EXPECT_EQ(reader.UsesImperialUnits(), imperial);
  }
}

// The header values of the sections: XBT calibration coefficients, XBP serial number and sensitivity, the
// XCP parameter block (an unset group stays missing).
TEST(Zr12aFileReader, SectionHeadersReadBack) {
  auto read = [](const char* name) {
    auto reader = std::make_unique<CZR12aDataFile>();
    CProbeDropFile::CProgressDisplay progress;
    reader->Read(progress, std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/" + name);
    return reader;
  };
  auto xbt = read("zr12a_xbt.dta");
  EXPECT_EQ(xbt->GetTemperatureCalibrationCoefficient1(), 0.001234);
  // A coefficient without a line reads as missing, not as 0.
  EXPECT_TRUE(IsMissingValue(xbt->GetTemperatureCalibrationCoefficient2()));
  EXPECT_EQ(xbt->GetResistanceCalibrationCoefficient1(), 1.5);
  EXPECT_EQ(xbt->GetResistanceCalibrationCoefficient2(), 2.25);
  EXPECT_TRUE(xbt->IsUncalibratedTemperatureOnly());
  auto both = read("zr12a_xbt_both_english_lf.dta");
  // The usual five columns plus the calibrated resistance and the calibrated temperature in
  // Celsius and Fahrenheit make eight.
  EXPECT_EQ(both->GetColumnCount(), 8u);
  EXPECT_FALSE(both->IsUncalibratedTemperatureOnly());
  EXPECT_FALSE(both->IsCalibratedTemperatureOnly());
  EXPECT_TRUE(read("zr12a_xbt_calibrated.dta")->IsCalibratedTemperatureOnly());

  auto xbp = read("zr12a_xbp.dta");
  EXPECT_EQ(xbp->GetProbeSerialNumber(), "1234567");
  // The file holds one decimal, so the reader gives 12.3 and not the drop's 12.345.
  EXPECT_NEAR(xbp->GetXBPProbeSensitivity(), 12.3, 1e-12);
  EXPECT_TRUE(xbp->HasXBPDecelerationData());

  auto xcp = read("zr12a_xcp.dta");
  EXPECT_EQ(xcp->GetProbeSerialNumber(), "1234567");
  EXPECT_NEAR(xcp->GetLatitude(), 12.57613, 1e-9);
  EXPECT_EQ(xcp->GetLongitude(), -33.5);
  EXPECT_EQ(xcp->GetXCPFh(), 27345.0);
  EXPECT_EQ(xcp->GetXCPFz(), -31000.5);
  EXPECT_EQ(xcp->GetXCPDeclinationReal(), 0.123);
  EXPECT_EQ(xcp->GetXCPDeclinationImag(), -0.0456);
  EXPECT_TRUE(xcp->IsXCPTiltCorrected());
  EXPECT_FALSE(xcp->IsXCPTrueHeading());
  EXPECT_EQ(xcp->GetXCPProbeArea(), 0.0123);
  EXPECT_EQ(xcp->GetXCPGcca3(), 3.3);
  EXPECT_TRUE(IsMissingValue(xcp->GetXCPGccp1()));  // unset: no line
  EXPECT_EQ(xcp->GetXCPGefa1(), 1234567.891);
  EXPECT_EQ(xcp->GetXCPGefvfa(), 1.05);
  EXPECT_EQ(xcp->GetXCPGccvfp(), -1.5);
  EXPECT_EQ(xcp->GetXCPDepthCoefficient2(), -0.00225);
  EXPECT_EQ(xcp->GetXCPTemperatureCorrection2(), -0.02);
  // Row 0 is drop record 0, because this file includes the data before the launch; channel 4136
  // has 1000 there and would have 1032 at the launch.
  EXPECT_EQ(xcp->GetXCPSampleAt(0), 1000);
  EXPECT_FALSE(HoldsRawXCPData(*xcp));
  auto unset = read("zr12a_xcp_english_unset.dta");
  EXPECT_TRUE(IsMissingValue(unset->GetLatitude()));  // written as the invalid-data text
  EXPECT_EQ(unset->GetLongitude(), -33.5);
  EXPECT_TRUE(IsMissingValue(unset->GetXCPGcca1()));
  // Unlike the unset Gcca group, which reads as missing, the unset probe area reads back as 0.
  EXPECT_EQ(unset->GetXCPProbeArea(), 0.0);
}

// A written XBT drop opens again as an XBT drop with the same records, coefficients and launch time; an
// empty invalid-data text no longer shifts the columns.
TEST(Zr12aFileReader, XbtDropOpensAgainWhole) {
  for (const char* invalidText : {"-99", ""}) {
    SCOPED_TRACE(invalidText);
    XBTRun run;
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto service = std::make_shared<CZR12aDTAMessaging>(&drops);
    service->SetName("ZR12A");
    service->SetInvalidDataText(invalidText);
    // The records before the launch are needed as well, since the opened drop is compared with the
    // first one record by record from 0 and must have the same count.
    service->SetIncludePreLaunchData();
    service->SetXBTCalibratedAndUncalibrated();
    auto drop = run.DatedDrop();
    drops.AddElement(drop);
    run.driver.ProcessPending();
    const std::string bytes = SessionBytes(*service, *drop);

    CZR12aDataFile reader;
    CProbeDropFile::CProgressDisplay progress;
    // Reads the bytes straight from memory under a given name, so no file is written to disk.
    reader.ReadBytes(progress, "T7.dta", bytes);
    ASSERT_EQ(reader.GetStoredProbeTypeId(), 105);
    auto opened = std::dynamic_pointer_cast<CXBTModelProbeDrop>(run.t7->CreateProbeDrop(&run.App()));
    reader.SetProgressDisplay(progress);
    opened->SetInformation(reader);
    CXBTProcessing& before = drop->GetXBTProcessing();
    CXBTProcessing& after = opened->GetXBTProcessing();
    // The loop below reads both containers by the same index, so differing counts have to end the
    // test first.
    ASSERT_EQ(after.GetRecordCount(), before.GetRecordCount());
    for (std::uint32_t i = 0; i < before.GetRecordCount(); ++i) {
      SCOPED_TRACE(i);
      const double r0 = before.GetRecordContainer()[i].GetResistance(), r1 = after.GetRecordContainer()[i].GetResistance();
      if (IsInvalidValue(r0)) {
        EXPECT_TRUE(IsInvalidValue(r1));
      } else {
        // The resistance is printed as a whole number, so it can be off by up to a half.
        EXPECT_NEAR(r1, r0, 0.5 + 1e-9);
      }
      const double c0 = before.GetRecordContainer()[i].GetResistanceCal(), c1 = after.GetRecordContainer()[i].GetResistanceCal();
      // The opened drop calibrates the read resistance again: its rounding, times the calibration's slope.
      if (IsInvalidValue(c0)) {
        EXPECT_TRUE(IsInvalidValue(c1));
      } else {
        EXPECT_NEAR(c1, c0, 1.0);
      }
    }
    EXPECT_EQ(opened->GetXBTConfiguration().GetTemperatureCalibrationB(), 15.0);
    EXPECT_EQ(opened->GetXBTConfiguration().GetResistanceCalibrationB(), 6500.0);
    EXPECT_EQ(opened->GetInformation().GetDropDateText(), drop->GetInformation().GetDropDateText());
    service.reset();
    run.driver.ProcessPending();
  }
}

}  // namespace

}  // namespace zr12a_test
