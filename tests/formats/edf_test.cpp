// Export data files, versions 3 and 2: golden files of every probe family, the header's value texts, one
// header per file on every path, and files read back by a reader written from what the export data file
// reader expects (labels, data table, columns), including a real XBT drop.
#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "platform/headless_driver.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"
#include "support/test_home.h"

namespace edf_test {

namespace {

using formats_test::CFakeDrop;
using formats_test::Family;
using formats_test::MakeDrop;
using formats_test::ReadGolden;
using formats_test::SplitLines;

enum class Version { V2, V3 };

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What the export data files read beyond the drops of the other formats (data/make_edf_golden.py computes
// the same numbers): a missing depth (record 7), sound velocity (3), salinity (8), velocity (9) and probe
// area (4), resistances, frequencies, XCTD coefficients and frame words, XCP parameters and raw columns.
void AddExportData(CFakeDrop& drop, Family family) {
  drop.texts[3001] = "ZR40 S/N 1001";
  drop.doubles[2119] = 4500.0;
  drop.doubles[2120] = 0.0;
  if (family == Family::XBP) {
    std::vector<double> time, voltage;
    for (int i = 0; i < 8; ++i) {
      time.push_back(i * 0.625);
      voltage.push_back(1000.0 + i * 7.5);
    }
    drop.SetChannel(5011, voltage, time);
    drop.doubles[5100] = 0.0123456789;
    return;
  }
  std::vector<double> times;
  for (int i = 0; i < 12; ++i) times.push_back(i * 0.1);
  auto channel = [&](int id, const std::function<double(int)>& f) {
    std::vector<double> values;
    for (int i = 0; i < 12; ++i) values.push_back(f(i));
    drop.SetChannel(id, values, times);
  };
  channel(5, [](int i) { return i == 7 ? InvalidValue : i * 0.6 + 0.04; });
  channel(6, [](int i) { return 4000.0 + i * 12.3456; });
  channel(32, [](int i) { return 4001.5 + i * 12.3456; });
  channel(11, [](int i) { return i == 3 ? InvalidValue : 1530.0 - i * 0.41; });
  channel(12, [](int i) { return i == 8 ? InvalidValue : 35.0 + i * 0.011; });
  channel(14, [](int i) { return 1500.0 + i * 3.21; });
  channel(4001, [](int i) { return i == 9 ? InvalidValue : 0.123 + i * 0.01; });
  channel(4135, [](int i) { return i == 4 ? InvalidValue : 0.0012 + i * 0.00001; });
  channel(4136, [](int i) { return i * 100.0; });
  channel(4006, [](int i) { return 1.5e-3 * (i + 1); });
  channel(4007, [](int i) { return i == 6 ? InvalidValue : i == 7 ? -1.234567e-100 : -2.5e5 * (i + 1); });
  channel(4008, [](int i) { return 123456.0 + i; });
  channel(4009, [](int i) { return 1000.0 + i * 1.1111; });
  channel(4010, [](int i) { return 2000.0 + i * 2.2222; });
  channel(4011, [](int i) { return 3000.5 - i; });
  channel(4014, [](int i) { return 0.5 * i; });
  channel(4015, [](int i) { return -0.25 * i; });
  channel(4016, [](int i) { return 0.0123 * i; });
  channel(4017, [](int i) { return 0.98 - 0.01 * i; });
  if (family == Family::XCTD) {
    drop.doubles[1104] = -2.5e-7;
    drop.doubles[1201] = 1.5e-3;
    drop.doubles[1202] = -0.25;
    drop.doubles[1203] = 12345.678;
    drop.doubles[1204] = 0.0;
    for (int i = 0; i < 12; ++i)
      if (i != 3) drop.indexedInts[{200, i}] = static_cast<int>(0x80000001u + static_cast<unsigned>(i));
  }
  if (family == Family::XCP) {
    drop.doubles[4100] = 2.5e-5;
    drop.doubles[4101] = -3.75e-5;
    drop.doubles[4102] = 0.98765432;
    drop.doubles[4103] = -0.156;
    for (int k = 0; k < 31; ++k)
      drop.doubles[4104 + k] = k == 6    ? InvalidValue
                               : k == 30 ? 0.0012
                                         : (k + 1) * 0.123456789 * (k % 2 ? -1 : 1);
    drop.bools[4200] = true;
    drop.bools[4201] = false;
  }
}

std::shared_ptr<CFakeDrop> ExportDrop(Family family) {
  auto drop = MakeDrop(family);
  AddExportData(*drop, family);
  return drop;
}

// The export data file service of either version.
struct Fixture : formats_test::CServiceFixture<CPelagonASCIIMessaging> {
  explicit Fixture(Version version) {
    if (version == Version::V3)
      service = std::make_shared<CPelagonEDF3Messaging>(&drops);
    else
      service = std::make_shared<CPelagonEDF2Messaging>(&drops);
    service->SetName("Export");
  }
};

// ---- A reader of export data files, written from what the export data file reader expects

class CTestEdfReader {
 public:
  explicit CTestEdfReader(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (first) {
        generation = line.rfind("// This is a ZR40 EXPORT DATA FILE  (EDF)", 0) == 0 ? 2
                     : line.rfind("// ZR40 EXPORT DATA FILE  (EDF)", 0) == 0         ? 3
                                                                                     : 0;
        first = false;
        continue;
      }
      if (line.empty()) continue;
      lines.push_back(line);
      if (line.find(" Calibrated Temperature") != std::string::npos ||
          line.find("Calibration Coeff") != std::string::npos)
        temperatureKind = 33002;
      if (line.find(" Both Calibrated and Uncalibrated Temperature") != std::string::npos ||
          line.find("Field6") != std::string::npos ||
          line.rfind("Depth (m)  - Temperature (\xB0"
                     "C) - Temperature Calibrated (\xB0"
                     "C) - Sound Velocity (m/s)",
                     0) == 0 ||
          line.rfind("Depth (ft)  - Temperature (\xB0"
                     "F) - Temperature Calibrated (\xB0"
                     "F) - Sound Velocity (ft/s)",
                     0) == 0)
        temperatureKind = 33003;
    }
    ReadTable();
  }

  // The value after the first line before the data that begins with the label, from its first non-blank.
  bool Find(const std::string& label, std::string& value) const {
    for (const std::string& line : lines) {
      if (line.rfind("// Data", 0) == 0) return false;
      if (line.rfind(label, 0) != 0) continue;
      const std::size_t at = line.find_first_not_of(' ', label.size());
      if (at == std::string::npos) return false;
      value = line.substr(at);
      return true;
    }
    return false;
  }
  std::string Value(const std::string& label) const {
    std::string value;
    Find(label, value);
    return value;
  }
  double Number(const std::string& label) const {
    std::istringstream in(Value(label));
    double value = InvalidValue;
    in >> value;
    return value;
  }
  // A cell read as a number; the file's invalid-data text reads as missing.
  double Cell(std::size_t row, std::size_t column, const std::string& invalidText = "-99") const {
    const std::size_t index = row * columns + column;
    if (index >= cells.size() || cells[index] == invalidText) return InvalidValue;
    std::istringstream in(cells[index]);
    double value = InvalidValue;
    in >> value;
    return value;
  }

  int generation = 0;
  int temperatureKind = 33001;
  std::vector<std::string> lines;
  std::vector<std::string> cells;
  std::size_t rows = 0, columns = 0;
  bool ragged = false;  // a row with another number of tokens than the first

 private:
  static std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
  }
  void ReadTable() {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      const bool anchor = lines[i].rfind("//", 0) == 0 || lines[i].rfind("Field", 0) == 0;
      const bool next = lines[i + 1].rfind("Depth", 0) == 0 || lines[i + 1].rfind("// Data", 0) == 0;
      if (!anchor || !next) continue;
      if (i + 2 >= lines.size()) return;
      columns = Tokens(lines[i + 2]).size();
      for (std::size_t r = i + 2; r < lines.size(); ++r, ++rows) {
        auto tokens = Tokens(lines[r]);
        if (tokens.size() != columns) ragged = true;
        tokens.resize(columns);
        cells.insert(cells.end(), tokens.begin(), tokens.end());
      }
      return;
    }
  }
};

// ---- Golden files

using Configure = void (*)(CPelagonASCIIMessaging&);

struct GoldenCase {
  Version version;
  Family family;
  const char* file;
  Configure configure;
};

void Defaults(CPelagonASCIIMessaging&) {}
void CalibratedOnly(CPelagonASCIIMessaging& s) { s.SetXBTCalibratedOnly(); }
void EnglishBothLF(CPelagonASCIIMessaging& s) {
  s.SetEnglishUnits();
  s.SetXBTCalibratedAndUncalibrated();
  s.SetLineEndingLF();
}
void PreLaunch(CPelagonASCIIMessaging& s) { s.SetIncludePreLaunchData(); }
void ReducedByTen(CPelagonASCIIMessaging& s) { s.SetXBPDisplayReducedByTen(); }

const GoldenCase kGoldenCases[] = {
    {Version::V3, Family::XBT, "edf3_xbt.edf", Defaults},
    {Version::V3, Family::XBT, "edf3_xbt_calibrated.edf", CalibratedOnly},
    {Version::V3, Family::XBT, "edf3_xbt_english_both_lf.edf", EnglishBothLF},
    {Version::V3, Family::XBTAir, "edf3_xbt_air.edf", CalibratedOnly},
    {Version::V3, Family::XSV, "edf3_xsv.edf", Defaults},
    {Version::V3, Family::XCTD, "edf3_xctd.edf", Defaults},
    {Version::V3, Family::XCP, "edf3_xcp.edf", Defaults},
    {Version::V3, Family::XCP, "edf3_xcp_prelaunch.edf", PreLaunch},
    {Version::V3, Family::XBP, "edf3_xbp_reduced.edf", ReducedByTen},
    {Version::V2, Family::XBT, "edf2_xbt.edf", Defaults},
    {Version::V2, Family::XBT, "edf2_xbt_calibrated.edf", CalibratedOnly},
    {Version::V2, Family::XBT, "edf2_xbt_english_both_lf.edf", EnglishBothLF},
    {Version::V2, Family::XBTAir, "edf2_xbt_air.edf", CalibratedOnly},
    {Version::V2, Family::XSV, "edf2_xsv.edf", Defaults},
    {Version::V2, Family::XCTD, "edf2_xctd.edf", Defaults},
    {Version::V2, Family::XCP, "edf2_xcp.edf", Defaults},
    {Version::V2, Family::XBP, "edf2_xbp_reduced.edf", ReducedByTen},
};

std::string Write(const GoldenCase& c) {
  Fixture fixture(c.version);
  c.configure(*fixture.service);
  auto drop = fixture.Add(ExportDrop(c.family));
  return fixture.Records(*drop);
}

// Each family in both versions, byte for byte, as the layout tables give it (the golden files are written
// by a separate script from those tables, with C-style number formatting): calibrated values under
// calibrated names, missing depth, velocity, salinity and probe area as the invalid-data text.
TEST(ExportDataFile, GoldenFileOfEachFamily) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.file);
    formats_test::ExpectGolden(Write(c), c.file);
  }
}

// What the export data file reader looks for is where it looks: its labels ("Num Data Fields" and "Salinity"
// as the writer's layout gives them, and "Probe Sensitivity:"), the
// version from the banner, the data table after its anchor with the same number of values on every row
// (a wide value never runs into its neighbour), and the temperature kind from the field names.
TEST(ExportDataFile, ReaderFindsWhatItLooksFor) {
  struct Label {
    const char* label;
    const char* value;
  };
  struct Case {
    const char* file;
    int generation;
    std::size_t columns, rows;
    int temperatureKind;  // 0: not checked
    std::vector<Label> labels;
  };
  const Case cases[] = {
      {"edf3_xbt.edf",
       3,
       5,
       9,
       0,
       {{"Salinity         :", "35.00 ppt"},
        {"Num Info Fields  :", "8"},
        {"Operations       :", "None"},
        {"Terminal Depth   :", "760 m"},
        {"Units            :", "Metric"},
        {"Depth Coeff. 2   :", "-0.00225"},
        {"Temperature Calibration Coeff. 1 :", "0.001234"},
        {"Resistance Calibration Coeff. 2 :", "2.25"},
        {"Date of Launch   :", "07/04/2019"},
        {"Latitude         :  ", "12 34.56789N"},
        {"Ocean Depth      :  ", "4500.00 m"},
        {"Serial Number    :", "1234567"},
        {"ZR40 Device      :", "ZR40 S/N 1001"}}},
      {"edf3_xbt_calibrated.edf", 3, 5, 9, 33002, {{"Operations       :", "Calibrated Temperature"}}},
      {"edf3_xbt_english_both_lf.edf", 3, 7, 9, 33003, {{"Units            :", "English"}}},
      {"edf3_xsv.edf", 3, 4, 9, 0, {}},
      {"edf3_xctd.edf",
       3,
       9,
       9,
       0,
       {{"Temperature1      :", "1.234000E-03"},
        {"Temperature3      :", "-99"},
        {"Conductivity3     :", "1.234568E+04"}}},
      {"edf3_xcp.edf",
       3,
       8,
       9,
       0,
       {{"Fh               : ", "2.50000000e-05"},
        {"Declination Imag : ", "-0.156"},
        {"Gcca1            : ", "1.1111111"},
        {"Temp Correction 1: ", "-99"},
        {"Probe Area       : ", "0.0012"},
        {"Tilt Correct     : ", "T"},
        {"True Heading     : ", "F"}}},
      {"edf3_xcp_prelaunch.edf", 3, 19, 11, 0, {}},
      {"edf3_xbp_reduced.edf", 3, 5, 6, 0, {{"Probe Sensitivity:", "0.0123457"}}},
      {"edf2_xbt.edf", 2, 3, 9, 0, {{"Date of Launch:", "07/04/2019"}, {"Serial #      :", "1234567"}}},
      {"edf2_xbt_calibrated.edf", 2, 3, 9, 33002, {}},
      {"edf2_xbt_english_both_lf.edf", 2, 4, 9, 33003, {}},
      {"edf2_xctd.edf", 2, 7, 9, 0, {}},
      {"edf2_xcp.edf", 2, 6, 9, 0, {}},
      {"edf2_xbp_reduced.edf", 2, 2, 6, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CTestEdfReader reader(ReadGolden(c.file));
    EXPECT_EQ(reader.generation, c.generation);
    EXPECT_EQ(reader.columns, c.columns);
    EXPECT_EQ(reader.rows, c.rows);
    EXPECT_FALSE(reader.ragged);
    if (c.temperatureKind) {
      EXPECT_EQ(reader.temperatureKind, c.temperatureKind);
    }
    for (const Label& label : c.labels) EXPECT_EQ(reader.Value(label.label), label.value) << label.label;
    // The count of data fields (listing only: the label search ends at "// Data Fields").
    if (c.generation == 3 && std::string(c.file).find("xcp") == std::string::npos) {
      const std::string count = "Num Data Fields  :  " + std::to_string(c.columns);
      EXPECT_NE(std::find(reader.lines.begin(), reader.lines.end(), count), reader.lines.end()) << count;
    }
  }
  // The wide power of record 7 keeps its blank: its token and its neighbours stand apart.
  const CTestEdfReader xcp(ReadGolden("edf3_xcp_prelaunch.edf"));
  EXPECT_DOUBLE_EQ(xcp.Cell(7, 9), 1.5e-3 * 8);
  EXPECT_EQ(xcp.Cell(7, 10), -1.234567e-100);
  EXPECT_EQ(xcp.Cell(7, 11), 123463.0);
  EXPECT_TRUE(IsInvalidValue(xcp.Cell(6, 10)));
  // Inflection points: the operations line has five blanks before its colon.
  Fixture fixture(Version::V3);
  fixture.service->SetDataFormatInflectionPoints();
  auto drop = fixture.Add(ExportDrop(Family::XSV));
  EXPECT_EQ(CTestEdfReader(fixture.Records(*drop)).Value("Operations     :"),
            "Inflection Points (Tolerance = 1, Max No. of Points = 25)");
}

// The header's value texts, each case changing the drop or the settings of the default XBT file; what the
// drop does not know is written as the invalid-data text, never as a number.
TEST(ExportDataFile, HeaderValueTexts) {
  using Setup = std::function<void(CFakeDrop&, CPelagonASCIIMessaging&)>;
  struct Case {
    const char* what;
    Setup setup;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    Version version = Version::V3;
  };
  const Case cases[] = {
      {"missing terminal depth",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) { d.doubles[1008] = InvalidValue; },
       {"Terminal Depth   :  -99"},
       {}},
      {"termination disabled",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) { d.doubles[1008] = 4294967295.0; },
       {"Terminal Depth   :  4294967295 m"},
       {}},
      {"English units",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) { s.SetEnglishUnits(); },
       {"Terminal Depth   :  2493 ft", "Depth Coeff. 3   :  0.0", "Units            :  English",
        "Ocean Depth      :  14763.78 ft"},
       {}},
      {"missing depth coefficient",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) { d.doubles[1022] = InvalidValue; },
       {"Depth Coeff. 2   :  -99"},
       {}},
      {"no launch time",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.ints[1012] = -1;
         d.ints[1016] = -1;
       },
       {"Date of Launch   :  00/00/0000", "Time of Launch   :  00:00:00"},
       {}},
      {"no position, no ocean depth, a keel offset",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.doubles[1018] = 0.0;
         d.doubles[1019] = InvalidValue;
         d.doubles[2119] = InvalidValue;
         d.doubles[2120] = 2.5;
       },
       {"Latitude         :  ", "Longitude        :  ", "Offset from Surface/Keel :  2.50 m",
        "Num Info Fields  :  8"},
       {"Ocean Depth      :  4500.00 m"}},
      {"no information fields, no memo",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.ints[1029] = 0;
         d.ints[1027] = 0;
       },
       {"Num Info Fields  :  6"},
       {"Ship             :  Explorer", "Calm sea"}},
      {"a long information field name",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.indexedTexts[{1030, 0}] = "Seventeen chars!!";
       },
       {"Seventeen chars!!:  Explorer"},
       {}},
      {"no calibration coefficients",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) { s.ClearIncludeCalibrationCoefficients(); },
       {},
       {"Temperature Calibration Coeff. 1 :  0.001234", "Thermistor Serial Number    :  TH-42"}},
      {"calibration unknown or zero",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.doubles[1101] = 0.0;
         d.doubles[1205] = InvalidValue;
         d.doubles[1206] = 0.0;
         d.texts[1208] = "";
       },
       {},
       {"Temperature Calibration", "Resistance Calibration", "Thermistor"}},
      {"missing salinity",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) { d.doubles[1026] = InvalidValue; },
       {"Salinity         :  -99"},
       {}},
      {"averaged",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) { s.SetDataFormatAveraged(); },
       {"Operations       :  Averaged"},
       {}},
      {"noise reduced, calibration note off",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) {
         s.SetDataFormatNoiseReduced();
         s.SetXBTCalibratedOnly();
         s.ClearIncludeCalibrationIdentifier();
       },
       {"Operations       :  None", "Field2           :  Resistance (ohms)",
        "Field4           :  Temperature (\xB0"
        "C)"},
       {"Field2           :  Calibrated", "Field4           :  Calibrated"}},
      {"both temperatures",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) { s.SetXBTCalibratedAndUncalibrated(); },
       {"Operations       :   Both Calibrated and Uncalibrated Temperature"},
       {}},
      {"inflection points",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) {
         s.SetDataFormatInflectionPoints();
         s.SetXBTCalibratedOnly();
       },
       {"Operations     :  Inflection Points (Tolerance = 0.5, Max No. of Points = 25) Calibrated "
        "Temperature"},
       {}},
      {"v2: missing terminal depth, depth coefficient and salinity",
       [](CFakeDrop& d, CPelagonASCIIMessaging&) {
         d.doubles[1008] = InvalidValue;
         d.doubles[1022] = InvalidValue;
         d.doubles[1026] = InvalidValue;
       },
       {"Terminal Depth   :  -99", "Depth Coeff. 2   :  -99",
        "// Sound velocity derived with assumed salinity: -99"},
       {},
       Version::V2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture(c.version);
    auto drop = ExportDrop(Family::XBT);
    c.setup(*drop, *fixture.service);
    fixture.Add(drop);
    const auto lines = SplitLines(fixture.Records(*drop));
    for (const std::string& line : c.present)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    for (const std::string& text : c.absent)
      EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(text, 0) == 0;
      })) << text;
  }
  // The memo section ends where the hardware section begins.
  Fixture fixture(Version::V3);
  auto drop = ExportDrop(Family::XBT);
  drop->ints[1027] = 0;
  fixture.Add(drop);
  EXPECT_NE(fixture.Records(*drop).find("// Memo\r\n// Hardware\r\n"), std::string::npos);
}

// The calibration phrase of the operations line stays out of the files of families whose columns hold no
// calibrated temperature, whatever the XBT temperature choice says.
TEST(ExportDataFile, CalibrationPhraseOnlyInXbtFiles) {
  struct Case {
    Family family;
    const char* operations;
  };
  const Case cases[] = {{Family::XBT, "Operations       :   Calibrated Temperature"},
                        {Family::XBTAir, "Operations       :  None"},
                        {Family::XSV, "Operations       :  None"},
                        {Family::XCTD, "Operations       :  None"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    Fixture fixture(Version::V3);
    fixture.service->SetXBTCalibratedOnly();
    auto drop = fixture.Add(ExportDrop(c.family));
    const auto lines = SplitLines(fixture.Records(*drop));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.operations), lines.end());
  }
}

// The same in the note of a version 2 file, which the reader reads the same way: only the XBT note names the
// calibrated temperatures its columns hold.
TEST(ExportDataFile, CalibrationPhraseOnlyInXbtNotesOfVersion2) {
  const struct {
    Family family;
    const char* note;
  } cases[] = {
      {Family::XBT, "// This XBT export file has not been noise reduced or averaged. Showing Calibrated Temperature"},
      {Family::XBTAir, "// This XBT export file has not been noise reduced or averaged."},
      {Family::XSV, "// This XSV export file has not been noise reduced or averaged."},
      {Family::XCTD, "// This XCTD export file has not been noise reduced or averaged."},
      {Family::XCP, "// This XCP export file has not been noise reduced or averaged."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    Fixture fixture(Version::V2);
    fixture.service->SetXBTCalibratedOnly();
    auto drop = fixture.Add(ExportDrop(c.family));
    const auto lines = SplitLines(fixture.Records(*drop));
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.note), lines.end());
  }
}

// A data set of no probe family gets no session; one that answers both XBT and air-launched XBT is an XBT.
TEST(ExportDataFile, SessionByFamily) {
  for (Version version : {Version::V2, Version::V3}) {
    Fixture fixture(version);
    auto none = fixture.Add(std::make_shared<CFakeDrop>("Other"));
    EXPECT_FALSE(fixture.Session(*none));
    fixture.service->SetXBTCalibratedOnly();
    auto both = ExportDrop(Family::XBT);
    both->bools[2005] = true;
    fixture.Add(both);
    // Only the XBT session writes calibrated temperatures, and says so.
    EXPECT_NE(fixture.Records(*both).find(" Calibrated Temperature\r\n"), std::string::npos);
  }
}

// ---- One header per file

struct HeaderPath {
  const char* what;
  // Runs the path on a fixture and a drop already added; answers the texts of the files it made.
  std::function<std::vector<std::string>(Fixture&, std::shared_ptr<CFakeDrop>)> run;
  Family family = Family::XBT;
  bool live = false;  // the drop is being acquired when it is added, launch and end not yet known
};

std::string Banner(Version version) {
  return version == Version::V3 ? "// ZR40 EXPORT DATA FILE  (EDF)"
                                : "// This is a ZR40 EXPORT DATA FILE  (EDF)";
}

// Every path that writes a file writes its header once, before the first data line: a drop that grows, a
// drop launched and ended after it was added, a rebuild by the configuration form (records and auto-save
// file), inflection points chosen when the drop ends, and Save to File of an XBP drop in each save mode.
TEST(ExportDataFile, OneHeaderPerFileOnEveryPath) {
  const HeaderPath paths[] = {
      {"stored drop", [](Fixture& f, std::shared_ptr<CFakeDrop> d) { return std::vector{f.Records(*d)}; }},
      {"live drop launched, grown and ended",
       [](Fixture& f, std::shared_ptr<CFakeDrop> d) {
         f.Updated(*d);
         d->ints[1009] = 2;
         f.Updated(*d);
         f.Updated(*d);
         d->ints[1010] = 10;
         d->ints[101270] = 5;
         f.Updated(*d);
         return std::vector{f.Records(*d)};
       },
       Family::XBT, true},
      {"rebuilt by the configuration form",
       [](Fixture& f, std::shared_ptr<CFakeDrop> d) {
         d->ints[1009] = 2;
         f.Updated(*d);
         f.service->SetEnglishUnits();
         f.service->Configure();
         d->ints[1010] = 10;
         d->ints[101270] = 5;
         f.Updated(*d);
         std::vector<std::string> files{f.Records(*d)};
         for (const auto& entry : std::filesystem::directory_iterator(f.service->GetAutoSaveFolder()))
           files.push_back(ReadFile(entry.path().string()));
         return files;
       },
       Family::XBT, true},
      {"inflection points of a live drop",
       [](Fixture& f, std::shared_ptr<CFakeDrop> d) {
         f.service->SetDataFormatInflectionPoints();
         f.service->Configure();
         d->ints[1009] = 2;
         f.Updated(*d);
         d->ints[1010] = 10;
         f.Updated(*d);
         f.Updated(*d);
         return std::vector{f.Records(*d)};
       },
       Family::XBT, true},
      {"XBP saved to file in each save mode",
       [](Fixture& f, std::shared_ptr<CFakeDrop> d) {
         // A deceleration profile with a peak, so that it has inflection points.
         std::vector<double> time, deceleration, voltage;
         for (int i = 0; i < 30; ++i) {
           time.push_back(i * 1.0);
           deceleration.push_back(i < 15 ? i * 0.1 : 1.5 - (i - 15) * 0.3);
           voltage.push_back(1000.0 + i);
         }
         d->SetChannel(5013, time);
         d->SetChannel(5014, time, time);
         d->SetChannel(5010, deceleration, time);
         d->SetChannel(5011, voltage, time);
         d->ints[1010] = 29;
         std::vector<std::string> files;
         for (int mode = 0; mode < 3; ++mode) {
           if (mode == 0) f.service->SetXBPSaveInflectionPoints();
           if (mode == 1) f.service->SetXBPSaveReducedByTen();
           if (mode == 2) f.service->SetXBPSaveComplete();
           std::ostringstream out;
           f.Session(*d)->WriteRecords(out);
           files.push_back(out.str());
         }
         return files;
       },
       Family::XBP},
  };
  for (Version version : {Version::V2, Version::V3}) {
    for (const HeaderPath& path : paths) {
      SCOPED_TRACE(std::string(version == Version::V3 ? "v3 " : "v2 ") + path.what);
      Fixture fixture(version);
      fixture.service->SetAutoSaveFolder(pelagon_test::MakeTempDir("edf") + "/");
      fixture.service->SetAutoSave(true);
      auto drop = ExportDrop(path.family);
      if (path.live) {
        drop->ints[101270] = 4;
        drop->ints[1009] = -1;
        drop->ints[1010] = -1;
      }
      fixture.Add(drop);
      const std::vector<std::string> files = path.run(fixture, drop);
      ASSERT_FALSE(files.empty());
      for (const std::string& text : files) {
        EXPECT_EQ(Count(text, Banner(version)), 1u) << text;
        EXPECT_EQ(text.rfind(Banner(version), 0), 0u);
        const CTestEdfReader reader(text);
        EXPECT_GT(reader.rows, 0u) << text;
        EXPECT_FALSE(reader.ragged);
      }
    }
  }
}

// ---- The XBT drop of the XBT family, written and read back field by field

TEST(ExportDataFile, RealXbtDropReadBack) {
  struct Case {
    Version version;
    Configure configure;
    // Columns of time, resistance, depth, temperature, calibrated temperature, sound velocity; -1: none.
    int time, resistance, depth, temperature, calibrated, soundVelocity;
  };
  const Case cases[] = {
      {Version::V3, Defaults, 0, 1, 2, 3, -1, 4},
      {Version::V3, [](CPelagonASCIIMessaging& s) { s.SetXBTCalibratedAndUncalibrated(); }, 0, 1, 3, 4, 5, 6},
      {Version::V2, Defaults, -1, -1, 0, 1, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calibrated == -1 ? (c.version == Version::V3 ? "v3" : "v2") : "v3 both");
    xbt_test::CXBTDropRun run;
    auto drop = run.ProcessedDrop();
    ASSERT_TRUE(drop);

    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    std::shared_ptr<CPelagonASCIIMessaging> service;
    if (c.version == Version::V3)
      service = std::make_shared<CPelagonEDF3Messaging>(&drops);
    else
      service = std::make_shared<CPelagonEDF2Messaging>(&drops);
    service->SetName("Export");
    c.configure(*service);
    drops.AddElement(drop);
    run.driver.ProcessPending();
    const std::string text = SessionBytes(*service, *drop);

    const CTestEdfReader reader(text);
    EXPECT_EQ(reader.generation, c.version == Version::V3 ? 3 : 2);
    std::string probeType, serial;
    drop->GetAttributeString(1002, &probeType);
    drop->GetAttributeString(1003, &serial);
    EXPECT_EQ(reader.Value("Probe Type       :"), probeType);
    double terminal = InvalidValue, b = InvalidValue;
    drop->GetAttributeDouble(1008, &terminal);
    drop->GetAttributeDouble(1022, &b);
    EXPECT_EQ(reader.Number("Terminal Depth   :"), std::round(terminal));
    EXPECT_NEAR(reader.Number("Depth Coeff. 2   :"), b, std::max(std::fabs(b) * 1e-5, 5e-7));
    if (c.version == Version::V3) {
      EXPECT_EQ(reader.Value("Serial Number    :"), serial);
      EXPECT_EQ(reader.Value("Units            :"), "Metric");
      double salinity = InvalidValue;
      drop->GetAttributeDouble(1026, &salinity);
      EXPECT_NEAR(reader.Number("Salinity         :"), salinity, 0.005);
      EXPECT_EQ(reader.Number("Resistance Calibration Coeff. 2 :"), 6500.0);
    } else {
      EXPECT_EQ(reader.Value("Serial #      :"), serial);
    }

    int launch = -1, last = -1;
    drop->GetAttributeInt(1009, &launch);
    drop->GetAttributeInt(1010, &last);
    ASSERT_GE(launch, 0);
    ASSERT_GT(last, launch + 100);
    ASSERT_EQ(reader.rows, static_cast<std::size_t>(last - launch + 1));
    EXPECT_FALSE(reader.ragged);
    struct Column {
      int index;
      int channel;
      double tolerance;
    };
    const double depthTolerance = c.version == Version::V3 ? 0.00005 : 0.05;
    const Column columns[] = {
        {c.time, 1, 0.05},         {c.resistance, 6, 0.0005}, {c.depth, 5, depthTolerance},
        {c.temperature, 9, 0.005}, {c.calibrated, 33, 0.005}, {c.soundVelocity, 11, 0.005}};
    for (const Column& column : columns) {
      if (column.index < 0) continue;
      SCOPED_TRACE(column.channel);
      CDataWrapper* values = drop->GetDataWrapper(column.channel);
      ASSERT_TRUE(values);
      for (std::size_t row = 0; row < reader.rows; ++row) {
        const double expected =
            values->GetValueAt(static_cast<unsigned>(launch) + static_cast<unsigned>(row));
        const double read = reader.Cell(row, static_cast<std::size_t>(column.index));
        if (IsInvalidValue(expected)) {
          EXPECT_TRUE(IsInvalidValue(read)) << row;
        } else {
          ASSERT_NEAR(read, expected, column.tolerance) << row;
        }
      }
    }
    service.reset();
    run.driver.ProcessPending();
  }
}

// ---- An XBT drop written to an export data file and opened again as a drop

// What File > Open does with the file: the reader, then a new drop of the probe type that takes the reader.
// `bytes` stored at `path` and read back.
std::unique_ptr<CProbeDropFile> ReadStored(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  CProbeDropFile::CProgressDisplay progress;
  return CreateProbeDropFileReader(path, progress);
}

// What the program opens from a stored T-7 drop.
std::shared_ptr<CXBTModelProbeDrop> OpenedT7(xbt_test::CXBTDropRun& run, CProbeDropFile& reader) {
  auto opened = std::dynamic_pointer_cast<CXBTModelProbeDrop>(run.t7->CreateProbeDrop(&run.App()));
  CProbeDropFile::CProgressDisplay progress;
  if (opened) {
    reader.SetProgressDisplay(progress);
    opened->SetInformation(reader);
  }
  return opened;
}

// The opened drop holds the drop information the file carries and the rows of the file, with their drop
// times, depths and temperatures. Acquisition times count from the file's first row: with pre-launch rows
// written they are the live drop's; without, the time before the launch is not in the file and every row
// is earlier by that same time. The acquisition unit's name, part number and serial number are not in the
// file: they stay empty (the drop view shows its missing-value mark), never a text taken from the file.
TEST(ExportDataFile, OpenedXbtDropKeepsWhatTheFileHolds) {
  for (const bool preLaunch : {false, true}) {
    SCOPED_TRACE(preLaunch ? "pre-launch rows written" : "rows from the launch");
    xbt_test::CXBTDropRun run;
    auto drop = run.ProcessedDrop();
    ASSERT_TRUE(drop);
    CProbeDropInformation& information = drop->GetInformation();
    information.SetDeviceName("Unit 1");
    information.SetDeviceTypeName("ZR40 Simulator");
    information.SetDevicePartNumber("101-7");
    information.SetDeviceSerialNumber("S1001");
    information.SetProbeSerialNumber("1234567");
    information.SetSequenceNumber("17");
    information.SetPositionAndDepth(-65.4321, -45.6789, 3850.0, 0.0);
    information.GetCustomFields().AddField("Ship", "", "Explorer");
    information.AddMemoLine("Calm sea");

    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    auto service = std::make_shared<CPelagonEDF3Messaging>(&drops);
    service->SetName("Export");
    if (preLaunch) service->SetIncludePreLaunchData();
    drops.AddElement(drop);
    run.driver.ProcessPending();
    const std::string folder = pelagon_test::MakeTempDir("edfopen");
    const std::string path = folder + "/xbt.edf";
    const std::string written = SessionBytes(*service, *drop);
    std::unique_ptr<CProbeDropFile> reader = ReadStored(path, written);
    ASSERT_TRUE(reader);
    auto opened = OpenedT7(run, *reader);
    ASSERT_TRUE(opened);

    const CProbeDropInformation& was = drop->GetInformation();
    const CProbeDropInformation& is = opened->GetInformation();
    EXPECT_EQ(is.GetProbeSerialNumber(), was.GetProbeSerialNumber());
    EXPECT_EQ(is.GetSequenceNumber(), was.GetSequenceNumber());
    EXPECT_EQ(is.GetDeviceTypeName(), "ZR40 Simulator");
    EXPECT_EQ(is.GetDeviceName(), "");
    EXPECT_EQ(is.GetDevicePartNumber(), "");
    EXPECT_EQ(is.GetDeviceSerialNumber(), "");
    EXPECT_EQ(is.GetDropDateText(), was.GetDropDateText());
    EXPECT_EQ(is.GetDropTimeOfDayText(), was.GetDropTimeOfDayText());
    EXPECT_NEAR(is.GetLatitude(), -65.4321, 1e-5);
    EXPECT_NEAR(is.GetLongitude(), -45.6789, 1e-5);
    EXPECT_NEAR(is.GetOceanDepth(), 3850.0, 0.005);
    ASSERT_EQ(is.GetCustomFields().GetCount(), 1u);
    EXPECT_EQ(is.GetCustomFields().GetName(0), "Ship");
    EXPECT_EQ(is.GetCustomFields().GetValue(0), "Explorer");
    ASSERT_EQ(is.GetMemoLineCount(), 1);
    EXPECT_EQ(is.GetMemoLine(0), "Calm sea");

    // The services make the opened drop's messages, but it is no live drop: nothing is saved for it, so the
    // file it came from stays as it was even when it lies in the service's auto-save folder.
    service->SetAutoSaveFolder(folder + "/");
    drops.AddElement(opened);
    run.driver.ProcessPending();
    EXPECT_NE(SessionBytes(*service, *opened).find("// Data"), std::string::npos);
    EXPECT_EQ(ReadFile(path), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    const auto& live = drop->GetXBTProcessing().GetRecordContainer();
    const auto& back = opened->GetXBTProcessing().GetRecordContainer();
    const std::size_t launch = static_cast<std::size_t>(drop->GetXBTProcessing().GetLaunchIndex());
    const std::size_t first = preLaunch ? 0 : launch;
    ASSERT_EQ(back.size(), live.size() - first);
    EXPECT_EQ(static_cast<std::size_t>(opened->GetXBTProcessing().GetLaunchIndex()), launch - first);
    const double beforeFirstRow = live[first].GetAcquisitionTime();
    EXPECT_GT(live[launch].GetAcquisitionTime(), 0.0);
    for (std::size_t row = 0; row < back.size(); ++row) {
      SCOPED_TRACE(row);
      const CXBTRecord& a = live[first + row];
      const CXBTRecord& b = back[row];
      ASSERT_NEAR(b.GetAcquisitionTime(), a.GetAcquisitionTime() - beforeFirstRow, 1e-9);
      ASSERT_EQ(b.HasDropIndex(), a.HasDropIndex());
      if (!a.HasDropIndex()) continue;
      ASSERT_NEAR(b.GetDropTime(), a.GetDropTime(), 1e-9);
      ASSERT_NEAR(b.GetDepth(), a.GetDepth(), 0.0005);
      ASSERT_NEAR(b.GetTemperature(), a.GetTemperature(), 0.005);
    }
    service.reset();
    run.driver.ProcessPending();
  }
}

// A file of calibrated values only holds the calibrated resistance in its one resistance column: the opened
// drop has it as its calibrated resistance, and no resistance measured without calibration (taken as one,
// each row would show a calibrated value as measured).
TEST(ExportDataFile, CalibratedOnlyRowsOpenAsTheCalibratedChannel) {
  xbt_test::CXBTDropRun run;
  auto drop = run.ProcessedDrop();
  ASSERT_TRUE(drop);
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  auto service = std::make_shared<CPelagonEDF3Messaging>(&drops);
  service->SetName("Export");
  service->SetXBTCalibratedOnly();
  drops.AddElement(drop);
  run.driver.ProcessPending();
  std::unique_ptr<CProbeDropFile> reader =
      ReadStored(pelagon_test::MakeTempDir("edfcal") + "/xbt.edf", SessionBytes(*service, *drop));
  ASSERT_TRUE(reader);
  ASSERT_TRUE(reader->IsCalibratedTemperatureOnly());
  auto opened = OpenedT7(run, *reader);
  ASSERT_TRUE(opened);
  const auto& live = drop->GetXBTProcessing().GetRecordContainer();
  const auto& back = opened->GetXBTProcessing().GetRecordContainer();
  const std::size_t launch = static_cast<std::size_t>(drop->GetXBTProcessing().GetLaunchIndex());
  ASSERT_EQ(back.size(), live.size() - launch);
  std::size_t compared = 0;
  for (std::size_t row = 0; row < back.size(); ++row) {
    SCOPED_TRACE(row);
    const CXBTRecord& a = live[launch + row];
    const CXBTRecord& b = back[row];
    if (IsInvalidValue(a.GetResistanceCal())) continue;
    ASSERT_NE(a.GetResistanceCal(), a.GetResistance());
    ASSERT_TRUE(IsInvalidValue(b.GetResistance())) << b.GetResistance();
    ASSERT_NEAR(b.GetResistanceCal(), a.GetResistanceCal(), 0.0005);
    ++compared;
  }
  EXPECT_GT(compared, 100u);
  service.reset();
  run.driver.ProcessPending();
}

// A processed T-7 drop at the position given, written by the service `make` gives and opened again as File > Open
// opens it: the file's lines, whether a reader took it and the drop it opened.
struct CPositionRoundTrip {
  std::vector<std::string> lines;
  bool read = false;
  std::shared_ptr<CXBTModelProbeDrop> opened;
};

CPositionRoundTrip WriteAtPositionAndOpen(
    xbt_test::CXBTDropRun& run, double latitude, double longitude,
    const std::function<std::shared_ptr<CPelagonASCIIMessaging>(CDataSetManager*)>& make, const std::string& folder) {
  CPositionRoundTrip trip;
  auto drop = run.ProcessedDrop();
  if (!drop) return trip;
  drop->GetInformation().SetPositionAndDepth(latitude, longitude, 0.0, 0.0);
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  auto service = make(&drops);
  service->SetName("Export");
  drops.AddElement(drop);
  run.driver.ProcessPending();
  const std::string written = SessionBytes(*service, *drop);
  trip.lines = SplitLines(written, "\r\n");
  std::unique_ptr<CProbeDropFile> reader = ReadStored(pelagon_test::MakeTempDir(folder) + "/xbt.edf", written);
  trip.read = reader != nullptr;
  if (reader) trip.opened = OpenedT7(run, *reader);
  service.reset();
  run.driver.ProcessPending();
  return trip;
}

// A position a hair below a whole degree: the minutes print as 60 and are not carried into the degrees in
// either version, and the opened drop has its position again.
TEST(ExportDataFile, APositionJustBelowAWholeDegreeComesBack) {
  struct Case {
    const char* version;
    std::function<std::shared_ptr<CPelagonASCIIMessaging>(CDataSetManager*)> make;
    const char* latitudeLine;
    const char* longitudeLine;
  };
  const Case cases[] = {
      {"v3", [](CDataSetManager* m) { return std::make_shared<CPelagonEDF3Messaging>(m); },
       "Latitude         :  10 60.00000N", "Longitude        :  20 60.00000W"},
      {"v2", [](CDataSetManager* m) { return std::make_shared<CPelagonEDF2Messaging>(m); },
       "Latitude      :  10 60.00000N", "Longitude     :  20 60.00000W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    xbt_test::CXBTDropRun run;
    const CPositionRoundTrip trip = WriteAtPositionAndOpen(run, 10.99999999, -20.999999999, c.make, "edfcarry");
    const auto& lines = trip.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.latitudeLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.longitudeLine), lines.end());
    ASSERT_TRUE(trip.read);
    ASSERT_TRUE(trip.opened);
    EXPECT_NEAR(trip.opened->GetInformation().GetLatitude(), 11.0, 1e-6);
    EXPECT_NEAR(trip.opened->GetInformation().GetLongitude(), -21.0, 1e-6);
  }
}

// The file leaves a coordinate of exactly 0, and one not known, empty: an empty coordinate is not known, and
// never 0 degrees (an unknown position would open on the equator or the Greenwich meridian). A coordinate the
// reader cannot take leaves the other one standing.
TEST(ExportDataFile, AnEmptyCoordinateIsNotKnown) {
  struct Case {
    double latitude, longitude;
    const char* latitudeLine;
    const char* longitudeLine;
    bool latitudeBack, longitudeBack;
  };
  const Case cases[] = {
      {35.0, 0.0, "Latitude         :  35 0.00000N", "Longitude        :  ", true, false},
      {0.0, -12.5, "Latitude         :  ", "Longitude        :  12 30.00000W", false, true},
      {0.0, 0.0, "Latitude         :  ", "Longitude        :  ", false, false},
      {35.0, InvalidValue, "Latitude         :  35 0.00000N", "Longitude        :  ", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.longitude));
    xbt_test::CXBTDropRun run;
    const CPositionRoundTrip trip = WriteAtPositionAndOpen(
        run, c.latitude, c.longitude,
        [](CDataSetManager* m) { return std::make_shared<CPelagonEDF3Messaging>(m); }, "edfzero");
    const auto& lines = trip.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.latitudeLine), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.longitudeLine), lines.end());
    ASSERT_TRUE(trip.read);
    ASSERT_TRUE(trip.opened);
    const CProbeDropInformation& is = trip.opened->GetInformation();
    EXPECT_EQ(is.GetLatitude(), c.latitudeBack ? c.latitude : InvalidValue);
    EXPECT_EQ(is.GetLongitude(), c.longitudeBack ? c.longitude : InvalidValue);
  }

  // A longitude the reader cannot take: the latitude stays, the longitude is not known.
  std::string text = ReadGolden("edf3_xbt.edf");
  const std::size_t at = text.find("Longitude        :  ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find("\r\n", at) - at, "Longitude        :  east of here");
  std::unique_ptr<CProbeDropFile> reader = ReadStored(pelagon_test::MakeTempDir("edfzero") + "/bad.edf", text);
  ASSERT_TRUE(reader);
  ASSERT_FALSE(IsInvalidValue(reader->GetLatitude()));
  EXPECT_TRUE(IsInvalidValue(reader->GetLongitude()));
  xbt_test::CXBTDropRun run;
  auto opened = OpenedT7(run, *reader);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetInformation().GetLatitude(), reader->GetLatitude());
  EXPECT_TRUE(IsInvalidValue(opened->GetInformation().GetLongitude()));
}

// A calibration coefficient of -99 and a position at 99 degrees west are values, in both versions: written as
// such and read back as -99, never as an unknown coefficient or position.
TEST(ExportDataFile, MinusNinetyNineInTheHeaderComesBackAsAValue) {
  const std::string folder = pelagon_test::MakeTempDir("edfminus99");
  for (Version version : {Version::V3, Version::V2}) {
    SCOPED_TRACE(version == Version::V3 ? "v3" : "v2");
    Fixture fixture(version);
    auto drop = ExportDrop(Family::XBT);
    drop->doubles[1101] = -99.0;
    drop->doubles[1207] = -99.0;
    drop->doubles[1019] = -99.0;
    fixture.Add(drop);
    const std::string written = fixture.Records(*drop);
    EXPECT_NE(written.find(version == Version::V3 ? "Temperature Calibration Coeff. 1 :  -99\r\n"
                                                  : "Temperature Calibration Coeff. 1 :  -99.000000\r\n"),
              std::string::npos);
    std::unique_ptr<CProbeDropFile> reader = ReadStored(folder + "/drop.edf", written);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetTemperatureCalibrationCoefficient1(), -99.0);
    EXPECT_EQ(reader->GetResistanceCalibrationCoefficient3(), -99.0);
    EXPECT_EQ(reader->GetResistanceCalibrationCoefficient2(), 2.25);
    EXPECT_EQ(reader->GetLongitude(), -99.0);
  }
}

// A value the drop lacks is written as the invalid-data text: read back as the number -99, a drop without a
// terminal depth or depth coefficient would open with one of -99.
TEST(ExportDataFile, AnUnknownHeaderValueComesBackUnknown) {
  const std::string folder = pelagon_test::MakeTempDir("edfunknown");
  for (Version version : {Version::V3, Version::V2}) {
    SCOPED_TRACE(version == Version::V3 ? "v3" : "v2");
    Fixture fixture(version);
    auto drop = ExportDrop(Family::XBT);
    drop->doubles[1008] = InvalidValue;
    drop->doubles[1022] = InvalidValue;
    fixture.Add(drop);
    const std::string written = fixture.Records(*drop);
    EXPECT_NE(written.find("Terminal Depth   :  -99\r\n"), std::string::npos);
    std::unique_ptr<CProbeDropFile> reader = ReadStored(folder + "/drop.edf", written);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(IsMissingValue(reader->GetTerminalDepth()));
    if (version == Version::V2) {
      EXPECT_NE(written.find("Depth Coeff. 2   :  -99\r\n"), std::string::npos);
      EXPECT_TRUE(IsMissingValue(reader->GetDepthCoefficientB()));
    }
  }
}

// ---- Every export data file the writers produce, read back by the export data file reader

// A column of the file as the reader answers it, and the drop channel it must equal: value × scale + offset
// (the file's units), within the writer's rounding.
struct ReadBackColumn {
  const char* what;
  std::function<double(CProbeDropFile&, int)> get;
  int channel;
  double tolerance;
  double scale = 1.0, offset = 0.0;
};

struct ReadBackCase {
  const char* what;
  Version version;
  Family family;
  Configure configure;
  bool english;
  int temperatureKind;
  std::vector<ReadBackColumn> columns;
};

double Feet(double metres) { return metres / 0.3048; }

// Versions 2 and 3, each probe family, metric and English, uncalibrated, calibrated and both temperatures:
// the file is written by the export service, opened through File > Open's reader factory, and every header
// field, information field, memo line and record equals the drop that wrote it.
TEST(ExportDataFile, EveryExportReadsBackEqualToItsDrop) {
  using R = CProbeDropFile;
  const auto depth = [](R& r, int i) { return r.GetDepthAt(i); };
  const auto temperature = [](R& r, int i) { return r.GetTemperatureAt(i); };
  const auto calibrated = [](R& r, int i) { return r.GetCalibratedTemperatureAt(i); };
  const auto resistance = [](R& r, int i) { return r.GetResistanceAt(i); };
  const auto calibratedResistance = [](R& r, int i) { return r.GetCalibratedResistanceAt(i); };
  const auto soundVelocity = [](R& r, int i) { return r.GetSoundVelocityAt(i); };
  const double f = 1 / 0.3048;
  const std::vector<ReadBackColumn> xbt3 = {{"resistance", resistance, 6, 0.0005},
                                           {"depth", depth, 5, 0.00005},
                                           {"temperature", temperature, 9, 0.005},
                                           {"sound velocity", soundVelocity, 11, 0.005}};
  const std::vector<ReadBackColumn> xbtCalibrated3 = {{"calibrated resistance", calibratedResistance, 32, 0.0005},
                                                     {"depth", depth, 5, 0.00005},
                                                     // the one temperature column, calibrated
                                                     {"calibrated temperature", temperature, 33, 0.005},
                                                     {"sound velocity", soundVelocity, 11, 0.005}};
  const std::vector<ReadBackColumn> xbtBothEnglish3 = {
      {"resistance", resistance, 6, 0.0005},
      {"calibrated resistance", calibratedResistance, 32, 0.0005},
      {"depth", depth, 5, 0.00005, f},
      {"temperature", temperature, 9, 0.005, 1.8, 32},
      {"calibrated temperature", calibrated, 33, 0.005, 1.8, 32},
      {"sound velocity", soundVelocity, 11, 0.005, f}};
  const std::vector<ReadBackColumn> xbt2 = {{"depth", depth, 5, 0.05},
                                           {"temperature", temperature, 9, 0.005},
                                           {"sound velocity", soundVelocity, 11, 0.005}};
  const std::vector<ReadBackColumn> xbtCalibrated2 = {{"depth", depth, 5, 0.05},
                                                     {"calibrated temperature", calibrated, 33, 0.005},
                                                     {"sound velocity", soundVelocity, 11, 0.005}};
  const std::vector<ReadBackColumn> xbtBothEnglish2 = {{"depth", depth, 5, 0.05, f},
                                                      {"temperature", temperature, 9, 0.005, 1.8, 32},
                                                      {"calibrated temperature", calibrated, 33, 0.005, 1.8, 32},
                                                      {"sound velocity", soundVelocity, 11, 0.005, f}};
  const std::vector<ReadBackColumn> air3 = {{"frequency", [](R& r, int i) { return r.GetAirXBTFrequencyAt(i); }, 14, 0.0005},
                                           {"depth", depth, 5, 0.00005},
                                           {"temperature", temperature, 9, 0.005},
                                           {"sound velocity", soundVelocity, 11, 0.005}};
  const auto xsvVelocity = [](R& r, int i) { return r.GetXSVSoundVelocityAt(i); };
  // A version 3 row's sound velocity is its fourth column; the XSV drop makes its own from the frequencies.
  const std::vector<ReadBackColumn> xsv3 = {
      {"frequency", [](R& r, int i) { return r.GetXSVFrequencyAt(i); }, 14, 0.0005},
      {"depth", depth, 5, 0.005},
      {"sound velocity", [](R& r, int i) { return r.GetValue(i, 3); }, 11, 0.005}};
  const std::vector<ReadBackColumn> xsv2 = {{"depth", depth, 5, 0.05}, {"sound velocity", xsvVelocity, 11, 0.005}};
  const std::vector<ReadBackColumn> xctd = {
      {"depth", [](R& r, int i) { return r.GetXCTDDepthAt(i); }, 5, 0.00005},
      {"temperature", [](R& r, int i) { return r.GetXCTDTemperatureAt(i); }, 9, 0.005},
      {"conductivity", [](R& r, int i) { return r.GetXCTDConductivityAt(i); }, 10, 0.005},
      {"salinity", [](R& r, int i) { return r.GetXCTDSalinityAt(i); }, 12, 0.005},
      {"sound velocity", [](R& r, int i) { return r.GetXCTDSoundVelocityAt(i); }, 11, 0.005},
      {"density", [](R& r, int i) { return r.GetXCTDDensityAt(i); }, 13, 0.005}};
  std::vector<ReadBackColumn> xctd2 = xctd;
  xctd2[0].tolerance = 0.005;
  const std::vector<ReadBackColumn> xcp = {
      {"depth", [](R& r, int i) { return r.GetXCPDepthAt(i); }, 5, 0.005},
      {"temperature", [](R& r, int i) { return r.GetXCPTemperatureAt(i); }, 9, 0.0005},
      {"velocity north", [](R& r, int i) { return r.GetXCPVelocityNorthAt(i); }, 4001, 0.005, 100},
      {"velocity east", [](R& r, int i) { return r.GetXCPVelocityEastAt(i); }, 4002, 0.005, 100},
      {"velocity error", [](R& r, int i) { return r.GetXCPVelocityErrorAt(i); }, 4003, 0.005, 100},
      {"rotation", [](R& r, int i) { return r.GetXCPProbeRotationAt(i); }, 4005, 0.005}};
  std::vector<ReadBackColumn> xcp3 = xcp;
  xcp3.push_back({"time", [](R& r, int i) { return r.GetXCPTimeAt(i); }, 1, 0.05});
  xcp3.push_back({"probe area", [](R& r, int i) { return r.GetXCPProbeAreaAt(i); }, 4135, 0.005, 10000});
  std::vector<ReadBackColumn> xcpPreLaunch = xcp3;
  xcpPreLaunch.push_back({"sample", [](R& r, int i) { return static_cast<double>(r.GetXCPSampleAt(i)); }, 4136, 0.5});
  xcpPreLaunch.push_back({"T power", [](R& r, int i) { return r.GetXCPTPowerAt(i); }, 4006, 1e-9});
  xcpPreLaunch.push_back({"C power", [](R& r, int i) { return r.GetXCPCPowerAt(i); }, 4008, 0.5});
  xcpPreLaunch.push_back({"T frequency", [](R& r, int i) { return r.GetXCPTFrequencyAt(i); }, 4009, 0.0005});
  xcpPreLaunch.push_back({"E deviation", [](R& r, int i) { return r.GetXCPEDeviationAt(i); }, 4014, 0.0005});
  xcpPreLaunch.push_back({"real correlation", [](R& r, int i) { return r.GetXCPRealCorrelationAt(i); }, 4017, 0.0005});
  const auto deceleration = [](R& r, int i) { return r.GetXBPDecelerationAt(i); };
  const std::vector<ReadBackColumn> xbp3 = {{"depth", depth, 5014, 0.000005},
                                           {"voltage", [](R& r, int i) { return r.GetXBPVoltageAt(i); }, 5011, 0.5},
                                           {"deceleration", deceleration, 5010, 0.0000005}};
  const std::vector<ReadBackColumn> xbp2 = {{"depth", depth, 5014, 0.00005}, {"deceleration", deceleration, 5010, 0.0000005}};
  const auto english = [](CPelagonASCIIMessaging& s) { s.SetEnglishUnits(); };
  const auto both = [](CPelagonASCIIMessaging& s) { s.SetXBTCalibratedAndUncalibrated(); };
  constexpr int U = CPelagonEDFFile::TemperatureUncalibrated, C = CPelagonEDFFile::TemperatureCalibrated,
                B = CPelagonEDFFile::TemperatureBoth;
  const ReadBackCase cases[] = {
      {"v3 XBT", Version::V3, Family::XBT, Defaults, false, U, xbt3},
      {"v3 XBT calibrated", Version::V3, Family::XBT, CalibratedOnly, false, C, xbtCalibrated3},
      {"v3 XBT both, English", Version::V3, Family::XBT, EnglishBothLF, true, B, xbtBothEnglish3},
      {"v3 XBT both, identifier off", Version::V3, Family::XBT,
       [](CPelagonASCIIMessaging& s) {
         s.SetXBTCalibratedAndUncalibrated();
         s.ClearIncludeCalibrationIdentifier();
       },
       false, B, {}},
      {"v3 air XBT", Version::V3, Family::XBTAir, CalibratedOnly, false, U, air3},
      {"v3 XSV", Version::V3, Family::XSV, Defaults, false, U, xsv3},
      {"v3 XCTD", Version::V3, Family::XCTD, Defaults, false, B, xctd},  // its "Field6" line
      {"v3 XCP", Version::V3, Family::XCP, Defaults, false, U, xcp3},
      {"v3 XCP pre-launch", Version::V3, Family::XCP, PreLaunch, false, U, xcpPreLaunch},
      {"v3 XBP", Version::V3, Family::XBP, ReducedByTen, false, U, xbp3},
      {"v3 XBP English", Version::V3, Family::XBP,
       [](CPelagonASCIIMessaging& s) {
         s.SetXBPDisplayReducedByTen();
         s.SetEnglishUnits();
       },
       true, U, {{"depth", depth, 5014, 0.000005, f}}},
      {"v2 XBT", Version::V2, Family::XBT, Defaults, false, U, xbt2},
      {"v2 XBT calibrated", Version::V2, Family::XBT, CalibratedOnly, false, C, xbtCalibrated2},
      {"v2 XBT both, English", Version::V2, Family::XBT, EnglishBothLF, true, B, xbtBothEnglish2},
      {"v2 air XBT", Version::V2, Family::XBTAir, CalibratedOnly, false, U, xbt2},
      {"v2 XSV", Version::V2, Family::XSV, Defaults, false, U, xsv2},
      {"v2 XSV English", Version::V2, Family::XSV, english, true, U, {{"depth", depth, 5, 0.05, f}}},
      {"v2 XCTD", Version::V2, Family::XCTD, Defaults, false, U, xctd2},
      {"v2 XCP", Version::V2, Family::XCP, Defaults, false, U, xcp},
      {"v2 XBP", Version::V2, Family::XBP, ReducedByTen, false, U, xbp2},
      {"v2 XBT both", Version::V2, Family::XBT, both, false, B, {}},
  };
  const std::string folder = pelagon_test::MakeTempDir("edfread");
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture(c.version);
    c.configure(*fixture.service);
    auto made = ExportDrop(c.family);
    // An information field named like the units line: "Units            :  knots" reads as that field.
    made->ints[1029] = 3;
    made->indexedTexts[{1030, 2}] = "Units";
    made->indexedTexts[{1031, 2}] = "knots";
    auto drop = fixture.Add(made);
    const std::string path = folder + "/drop.EDF";
    {
      std::ofstream out(path, std::ios::binary);
      out << fixture.Records(*drop);
    }
    CProbeDropFile::CProgressDisplay progress;
    std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
    ASSERT_TRUE(reader);
    auto& edf = dynamic_cast<CPelagonEDFFile&>(*reader);
    const bool v3 = c.version == Version::V3;
    EXPECT_EQ(edf.GetFormatGeneration(), v3 ? 3 : 2);
    EXPECT_EQ(edf.GetTemperatureKind(), c.temperatureKind);
    EXPECT_EQ(reader->UsesImperialUnits(), c.english);
    EXPECT_EQ(reader->HasResistanceData(), v3);

    // Header fields.
    EXPECT_EQ(reader->GetProbeTypeName(), drop->texts[1002]);
    EXPECT_EQ(reader->GetProbeSerialNumber(), "1234567");
    EXPECT_EQ(reader->GetSequenceNumber(), "17");
    EXPECT_EQ(reader->GetFileName(), path);
    std::uint32_t a = 0, b = 0, d = 0;
    ASSERT_TRUE(reader->GetDropDate(a, b, d));
    EXPECT_EQ(a * 10000 + b * 100 + d, 20190704u);
    ASSERT_TRUE(reader->GetDropTime(a, b, d));
    EXPECT_EQ(a * 10000 + b * 100 + d, 90507u);
    EXPECT_NEAR(reader->GetLatitude(), 12.5761315, 1e-7);
    EXPECT_NEAR(reader->GetLongitude(), -33.5, 1e-9);
    EXPECT_NEAR(reader->GetTerminalDepth(), c.english ? Feet(760.0) : 760.0, 0.5);
    EXPECT_NEAR(reader->GetDepthCoefficientB(), c.english ? Feet(-0.00225) : -0.00225, 5e-7);
    EXPECT_EQ(reader->GetDepthCoefficientC(), 0.0);
    if (v3) {
      EXPECT_NEAR(reader->GetOceanDepth(), c.english ? Feet(4500.0) : 4500.0, 0.005);
      EXPECT_EQ(reader->GetDeviceTypeName(), "ZR40 S/N 1001");
    }
    ASSERT_EQ(reader->GetInformationFieldCount(), 3);
    EXPECT_EQ(reader->GetInformationFieldLabel(0), "Ship");
    EXPECT_EQ(reader->GetInformationFieldValue(0), "Explorer");
    EXPECT_EQ(reader->GetInformationFieldLabel(1), "Cruise Number!");
    EXPECT_EQ(reader->GetInformationFieldValue(1), "C-7");
    EXPECT_EQ(reader->GetInformationFieldLabel(2), "Units");
    EXPECT_EQ(reader->GetInformationFieldValue(2), "knots");
    ASSERT_EQ(reader->GetMemoLineCount(), 2);
    EXPECT_EQ(reader->GetMemoLine(0), "Calm sea");
    EXPECT_EQ(reader->GetMemoLine(1), "Second cast");
    if (c.family == Family::XBT) {
      EXPECT_EQ(reader->GetTemperatureCalibrationCoefficient1(), 0.001234);
      EXPECT_TRUE(IsMissingValue(reader->GetTemperatureCalibrationCoefficient2()));  // zero: not written
      EXPECT_EQ(reader->GetResistanceCalibrationCoefficient2(), 2.25);
    }
    if (c.family == Family::XCTD && v3) {
      EXPECT_EQ(reader->GetXCTDTemperatureCoefficient1(), 0.001234);
      EXPECT_EQ(reader->GetXCTDTemperatureCoefficient2(), 0.0);
      EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureCoefficient3()));  // written as the invalid-data text
      EXPECT_NEAR(reader->GetXCTDConductivityCoefficient3(), 12345.678, 0.01);
    }
    if (c.family == Family::XCP && v3) {
      EXPECT_EQ(reader->GetXCPFh(), 2.5e-5);
      EXPECT_EQ(reader->GetXCPDeclinationImag(), -0.156);
      EXPECT_NEAR(reader->GetXCPGcca1(), 9 * 0.123456789, 1e-7);
      EXPECT_TRUE(IsMissingValue(reader->GetXCPTemperatureCorrection1()));
      EXPECT_EQ(reader->GetXCPProbeArea(), 0.0012);
      EXPECT_TRUE(reader->IsXCPTiltCorrected());
      EXPECT_FALSE(reader->IsXCPTrueHeading());
    }
    if (c.family == Family::XBP) {
      EXPECT_EQ(reader->HasXBPVoltageData(), v3);
      if (v3) {
        EXPECT_NEAR(reader->GetXBPProbeSensitivity(), 0.0123457, 1e-9);
      }
    }

    // Records: the drop's records from its launch to its end.
    int launch = 0, last = 0;
    drop->GetAttributeInt(1009, &launch);
    drop->GetAttributeInt(1010, &last);
    if (c.configure == PreLaunch) launch = 0;  // the records before the launch are written too
    ASSERT_EQ(reader->GetPointCount(), static_cast<std::uint32_t>(last - launch + 1));
    for (const ReadBackColumn& column : c.columns) {
      SCOPED_TRACE(column.what);
      CDataWrapper* values = drop->GetDataWrapper(column.channel);
      ASSERT_TRUE(values);
      for (int row = 0; row <= last - launch; ++row) {
        const double value = values->GetValueAt(static_cast<unsigned>(launch + row));
        const double read = column.get(*reader, row);
        if (IsInvalidValue(value)) {
          EXPECT_TRUE(IsMissingValue(read)) << row;
        } else {
          // Half a unit of the last written decimal, and the binary error of the decimal text.
          EXPECT_NEAR(read, value * column.scale + column.offset, column.tolerance * (1 + 1e-9) + 1e-12) << row;
        }
      }
    }
    // The sound velocity of the XBT columns is no column of an XSV row: the XSV drop takes its own.
    if (c.family == Family::XSV)
      for (int row = 0; row <= last - launch; ++row) {
        EXPECT_TRUE(IsMissingValue(reader->GetSoundVelocityAt(row))) << row;
        if (v3) EXPECT_TRUE(IsMissingValue(reader->GetXSVSoundVelocityAt(row))) << row;
      }
    // Calibrated values only: the one temperature column answers as the temperature, no calibrated one.
    if (v3 && c.temperatureKind == CPelagonEDFFile::TemperatureCalibrated)
      for (int row = 0; row <= last - launch; ++row)
        EXPECT_TRUE(IsMissingValue(reader->GetCalibratedTemperatureAt(row))) << row;
    if (c.family == Family::XCTD) {
      for (int row = 0; row <= last - launch; ++row) {
        auto word = drop->indexedInts.find({200, launch + row});
        std::int64_t expected = 0;  // a version 2 file holds no frame words
        if (v3 && word != drop->indexedInts.end()) expected = static_cast<std::uint32_t>(word->second);
        EXPECT_EQ(reader->GetXCTDFrameAt(row), expected) << row;
      }
    }
  }
}

// Which temperatures a file holds: the last line that names them decides, whatever its place or its probe.
TEST(ExportDataFile, TemperatureKindFromTheLinesThatNameIt) {
  constexpr int U = CPelagonEDFFile::TemperatureUncalibrated, C = CPelagonEDFFile::TemperatureCalibrated,
                B = CPelagonEDFFile::TemperatureBoth;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int kind;
  };
  const Case cases[] = {
      {"nothing named", {"Field4           :  Temperature (\xB0" "C)"}, U},
      {"calibration note, plain field names",
       {"Operations       :   Calibrated Temperature", "Field2           :  Resistance (ohms)",
        "Field4           :  Temperature (\xB0" "C)"},
       C},
      {"both in the operations line", {"Operations       :   Both Calibrated and Uncalibrated Temperature"}, B},
      {"a calibrated field name", {"Field4           :  Calibrated Temperature (\xB0" "C)"}, C},
      {"a sixth field of any name", {"Field6           :  Salinity (ppt)"}, B},
      {"Field6 in a memo line", {"// Memo", "see Field6", "// Hardware"}, B},
      {"the version 2 heading of both",
       {"Depth (m)  - Temperature (\xB0" "C) - Temperature Calibrated (\xB0" "C) - Sound Velocity (m/s)"},
       B},
      {"the last line decides", {"Field6           :  Calibrated Temperature (\xB0" "C)", "x Calibrated Temperature"}, C},
      {"a thermistor's coefficients", {"Temperature Calibration Coeff. 1 :  0.5", "// Calibration Coefficients - XBT"},
       U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n";
    for (const std::string& line : c.lines) text += line + "\r\n";
    text += "// Data\r\n0.1\t1\t2\t3\t4\t5\t6\r\n";
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "x.edf", text);
    EXPECT_EQ(reader.GetTemperatureKind(), c.kind);
  }
}

// Where a memo ends: a version 3 memo at the next "// " line (a line of two slashes alone is a memo line), a
// version 2 memo at the bare "//" that closes it.
TEST(ExportDataFile, TheMemoEndsAtItsFormatsClosingLine) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> memo;
  };
  const Case cases[] = {
      {"version 3", {"// Memo", "Calm sea", "//", "Second cast", "// Hardware"}, {"Calm sea", "//", "Second cast"}},
      {"version 3, a memo line beginning \"// \"", {"// Memo", "Calm sea", "// sea", "// Hardware"}, {"Calm sea"}},
      {"version 3, empty", {"// Memo", "// Hardware"}, {}},
      {"version 2",
       {"// Here are the contents of the memo fields.", "//", "Calm sea", "Second cast", "//",
        "// Here is some probe information for this drop."},
       {"Calm sea", "Second cast"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n";
    for (const std::string& line : c.lines) text += line + "\r\n";
    text += "// Data\r\n0.1\t1\t2\t3\t4\r\n";
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "x.edf", text);
    std::vector<std::string> memo;
    for (int i = 0; i < reader.GetMemoLineCount(); ++i) memo.push_back(reader.GetMemoLine(i));
    EXPECT_EQ(memo, c.memo);
  }
}

// Where the information fields begin: after the serial number's line, its label blank for blank in either
// version's spelling; a line of other spacing starts no block.
TEST(ExportDataFile, TheInformationFieldsFollowTheSerialNumbersLine) {
  struct Case {
    const char* serialLine;
    int fields;
  };
  const Case cases[] = {
      {"Serial Number    :  123", 1},
      {"Serial #      :  123", 1},
      {"Serial Number :  123", 0},
      {"Serial Number     :  123", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serialLine);
    const std::string text = std::string("// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n") +
                             c.serialLine + "\r\nShip             :  Calypso\r\n// Memo\r\n// Data\r\n0.1\t1\r\n";
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "x.edf", text);
    ASSERT_EQ(reader.GetInformationFieldCount(), c.fields);
    if (c.fields == 1) {
      EXPECT_EQ(reader.GetInformationFieldLabel(0), "Ship");
      EXPECT_EQ(reader.GetInformationFieldValue(0), "Calypso");
    }
  }
}

// Only "Metric" or "English" right after a units label sets the units; any other text is read on past.
TEST(ExportDataFile, UnitsLinesSetTheUnitsOnlyByTheirTwoWords) {
  struct Case {
    const char* lines;
    bool english;
  };
  const Case cases[] = {
      {"Units            :  English\r\n", true},
      {"Units            :  Metric units\r\n", false},
      {"Units            :  Parsecs\r\n", false},
      {"Units            :  English\r\nDisplay Units    :  Metric\r\n", false},
      {"Display Units    :  Englishmen\r\n", true},
      {"Units            :\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string text = std::string("// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n") + c.lines +
                             "// Memo\r\n// Data\r\n0.1\t1\r\n0.2\t2\r\n";
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "x.edf", text);
    EXPECT_EQ(reader.GetReadError(), "");
    EXPECT_EQ(reader.UsesImperialUnits(), c.english);
    EXPECT_EQ(reader.GetPointCount(), 2u);
  }
}

// What a reader of export data files must not take for data: the anchor rule swallowing the field list, a
// label search past the data, loose texts deciding the temperatures, and labels of either spacing.
TEST(ExportDataFile, ReaderKeepsToTheFilesLayout) {
  const std::string text =
      "// ZR40 EXPORT DATA FILE  (EDF)\r\n"
      "Probe Type       :  T-7\r\n"
      "Salinity          :  35.5 ppt\r\n"
      "Temperature Calibration Coeff. 1 :  0.5\r\n"
      "Serial Number    :  123\r\n"
      "Launch Time      :  12:30:00\r\n"
      "//Checked: yes\r\n"
      "// Post-Processing\r\n"
      "Operations       :  None\r\n"
      "//\r\n"
      "// Data Fields\r\n"
      "Num Data Fields  :  5\r\n"
      "Field1           :  Time (sec)\r\n"
      "Field2           :  Resistance (ohms)\r\n"
      "Field3           :  Depth (m)\r\n"
      "Field4           :  Temperature (\xB0" "C)\r\n"
      "Field5           :  Sound Velocity (m/s)\r\n"
      "// Data\r\n"
      "0.1\t4000.5\t1.2\t24.26\t1529.18\r\n"
      "\r\n"
      "0.2\t-99\t//\t24.00\r\n"
      "   \t \r\n"
      "Latitude         :  12 30.00N\r\n";
  CPelagonEDFFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadText(progress, "x.edf", text);
  EXPECT_EQ(reader.GetTemperatureKind(), CPelagonEDFFile::TemperatureUncalibrated);
  EXPECT_EQ(reader.Text(PelagonEDF::Salinity), "35.5 ppt");
  EXPECT_EQ(reader.Text(PelagonEDF::NumDataFields), "");  // after "// Data Fields"
  // A value that holds colons (a time of day) stays whole behind its name.
  ASSERT_EQ(reader.GetInformationFieldCount(), 2);
  EXPECT_EQ(reader.GetInformationFieldLabel(0), "Launch Time");
  EXPECT_EQ(reader.GetInformationFieldValue(0), "12:30:00");
  // The block ends at a "// " line; "//" without its blank is one of its lines.
  EXPECT_EQ(reader.GetInformationFieldLabel(1), "//Checked");
  EXPECT_EQ(reader.GetInformationFieldValue(1), "yes");
  EXPECT_TRUE(IsMissingValue(reader.GetLatitude()));
  // The empty line is none of the line list; the line of blanks is a row, whatever it holds.
  ASSERT_EQ(reader.GetPointCount(), 4u);
  ASSERT_EQ(reader.GetColumnCount(), 5u);
  EXPECT_EQ(reader.GetDepthAt(0), 1.2);
  for (int column = 0; column < 5; ++column) EXPECT_TRUE(IsMissingValue(reader.GetValue(2, column))) << column;
  EXPECT_TRUE(IsMissingValue(reader.GetResistanceAt(1)));
  EXPECT_TRUE(IsMissingValue(reader.GetDepthAt(1)));
  EXPECT_TRUE(IsMissingValue(reader.GetSoundVelocityAt(1)));  // a short row
  EXPECT_EQ(reader.GetTemperatureAt(1), 24.0);
  EXPECT_TRUE(IsMissingValue(reader.GetValue(3, 0)));  // the trailing label line is a row of text
  const std::string dump = reader.DumpText();
  EXPECT_NE(dump.find("       Probe Type       :T-7\n"), std::string::npos);
  EXPECT_NE(dump.find("Offset from Surface/Keel :  \n"), std::string::npos);
  EXPECT_NE(dump.find("            0.2            -99             //          24.00" + std::string(15, ' ') + "\n"),
            std::string::npos);
  EXPECT_EQ(dump.substr(dump.size() - 22), "30.00N" + std::string(15, ' ') + "\n");
  // A file that is none: no banner, no table, nothing found.
  CPelagonEDFFile none;
  none.ReadText(progress, "none.edf", "hello\n\nworld");
  EXPECT_EQ(none.GetFormatGeneration(), 0);
  EXPECT_EQ(none.GetPointCount(), 0u);
  EXPECT_EQ(none.GetProbeTypeName(), "");
}

// A version 2 memo whose first line begins with "Depth" stands right after a "//" line, as the column heading
// does: the rows begin after the heading, the last such line, and the memo keeps its line.
TEST(ExportDataFile, AVersion2MemoLineOnDepthIsNoColumnHeading) {
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/edf2_xbt.edf", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t at = text.find("Calm sea");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "Depth sounder 4500 m");
  CPelagonEDFFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadText(progress, "x.edf", text);
  ASSERT_EQ(reader.GetMemoLineCount(), 2);
  EXPECT_EQ(reader.GetMemoLine(0), "Depth sounder 4500 m");
  ASSERT_EQ(reader.GetColumnCount(), 3u);
  ASSERT_EQ(reader.GetPointCount(), 9u);
  EXPECT_EQ(reader.GetValue(0, 0), 1.2);
  EXPECT_EQ(reader.GetValue(8, 2), 1525.90);
}

// The dump lists the table as it was read, also when the file has changed or gone since.
TEST(ExportDataFile, TheDumpListsTheRowsAsRead) {
  const std::string path = pelagon_test::MakeTempDir("edf_dump") + "/x.edf";
  const std::string text = "// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n// Data\r\n"
                           "0.1\t4000\t1.2\t24.26\t1529.18\r\n  \r\n0.2\t4001\t1.8\r\n";
  { std::ofstream(path, std::ios::binary) << text; }
  CPelagonEDFFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.Read(progress, path);
  ASSERT_EQ(reader.GetPointCount(), 3u);
  { std::ofstream(path, std::ios::binary) << "// ZR40 EXPORT DATA FILE  (EDF)\r\n// Data\r\n9.9\r\n"; }
  const std::string changed = reader.DumpText();
  std::filesystem::remove(path);
  EXPECT_EQ(reader.DumpText(), changed);
  const std::string rows = "            0.1           4000            1.2          24.26        1529.18\n" +
                           std::string(75, ' ') + "\n" + "            0.2           4001            1.8" +
                           std::string(30, ' ') + "\n";
  ASSERT_GE(changed.size(), rows.size());
  EXPECT_EQ(changed.substr(changed.size() - rows.size()), rows);
}

// What each getter reads of a row: its own cells only (a column the row lacks is none, never a cell of the
// next row), counted from the row's first cell; the frame word is its second cell, a word without a sign; an
// XCP sample is the whole part of its ninth; a file holds the temperatures it names, and no other.
TEST(ExportDataFile, EachGetterReadsItsOwnRowsCells) {
  const std::string v3 = "// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n// Data\r\n";
  const std::string xbt3 = v3 + "0.1\t4000\t1.2\t24.26\t1529.18\r\n0.2\t4001\t1.8\t24.10\t1529.00\r\n";
  const std::string v2 = "// This is a ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n//\r\n";
  const std::string xbt2 = v2 +
                           "Depth (m)  - Temperature (\xB0"
                           "C) - Sound Velocity (m/s)\r\n100.0\t12.1\t1500.2\r\n";
  const std::string both2 = v2 +
                            "Depth (m)  - Temperature (\xB0"
                            "C) - Temperature Calibrated (\xB0"
                            "C) - Sound Velocity (m/s)\r\n"
                            "100.0\t12.1\t12.3\t1500.2\r\n";
  const std::string samples = v3 +
                              "0.1\t1\t2\t3\t4\t5\t6\t7\t41.9\r\n0.2\t1\t2\t3\t4\t5\t6\t7\t-3.7\r\n"
                              "0.3\t1\t2\t3\t4\t5\t6\t7\t1e12\r\n";
  using Get = std::function<double(CPelagonEDFFile&)>;
  const Get frame = [](CPelagonEDFFile& r) { return static_cast<double>(r.GetXCTDFrameAt(0)); };
  struct Case {
    const char* what;
    std::string text;
    Get get;
    double expected;
  };
  const Case cases[] = {
      {"the last column", xbt3, [](CPelagonEDFFile& r) { return r.GetValue(0, 4); }, 1529.18},
      {"the reader's spare operations change nothing", xbt3,
       [](CPelagonEDFFile& r) {
         r.Reserved1();
         r.Reserved2();
         r.Reserved3();
         r.Reserved4();
         r.Reserved5();
         return r.GetValue(0, 4);
       },
       1529.18},
      {"a column past the row", xbt3, [](CPelagonEDFFile& r) { return r.GetValue(0, 5); }, InvalidValue},
      {"a row before the first", xbt3, [](CPelagonEDFFile& r) { return r.GetValue(-1, 6); }, InvalidValue},
      {"an XCP channel the rows lack", xbt3, [](CPelagonEDFFile& r) { return r.GetXCPTPowerAt(0); },
       InvalidValue},
      {"the frame word of a table of one column", v3 + "10\r\n20\r\n", frame, 0},
      {"a frame word with a minus", v3 + "0.0\t-1F\t1.2\r\n", frame, 0xFFFFFFE1ll},
      {"a frame word with a plus", v3 + "0.0\t+1F\t1.2\r\n", frame, 31},
      {"version 2 temperature", xbt2, [](CPelagonEDFFile& r) { return r.GetTemperatureAt(0); }, 12.1},
      {"version 2 calibrated temperature of uncalibrated ones: the one temperature column", xbt2,
       [](CPelagonEDFFile& r) { return r.GetCalibratedTemperatureAt(0); }, 12.1},
      {"version 2 calibrated temperature beside the other", both2,
       [](CPelagonEDFFile& r) { return r.GetCalibratedTemperatureAt(0); }, 12.3},
      {"version 2 sound velocity beside both", both2,
       [](CPelagonEDFFile& r) { return r.GetSoundVelocityAt(0); }, 1500.2},
      {"no resistance in version 2", both2, [](CPelagonEDFFile& r) { return r.GetResistanceAt(0); },
       InvalidValue},
      {"a sample of 41.9", samples, [](CPelagonEDFFile& r) { return r.GetXCPSampleAt(0); }, 41},
      {"a sample of -3.7", samples, [](CPelagonEDFFile& r) { return r.GetXCPSampleAt(1); }, -3},
      {"a sample beyond an int", samples, [](CPelagonEDFFile& r) { return r.GetXCPSampleAt(2); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "x.edf", c.text);
    EXPECT_EQ(c.get(reader), c.expected);
  }
}

}  // namespace

}  // namespace edf_test
