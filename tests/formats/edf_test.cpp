// Export data files, versions 3 and 2: golden files of every probe family, the header's value texts, one
// header per file on every path, and files read back by a reader written from what the export data file
// reader expects (labels, data table, columns), including a real XBT drop.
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
#include "formats/fake_drops.h"
#include "formats/service_fixture.h"
#include "framework/system_navigator.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "platform/headless_driver.h"
#include "probes/xbt/xbt_drop_run.h"
#include "support/session_bytes.h"
#include "support/test_home.h"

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

// What the export data file reader looks for is where it looks: its labels (the three where the writer's
// own layout would differ: "Num Data Fields   :", "Salinity          :", "Probe Sensitivity:"), the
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
       {{"Salinity          :", "35.00 ppt"},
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
    // The count of data fields, under the reader's own label (listing only: its search ends at "// Data
    // Fields").
    if (c.generation == 3 && std::string(c.file).find("xcp") == std::string::npos) {
      const std::string count = "Num Data Fields   :  " + std::to_string(c.columns);
      EXPECT_NE(std::find(reader.lines.begin(), reader.lines.end(), count), reader.lines.end()) << count;
    }
  }
  // The wide power of record 7 keeps its blank: its token and its neighbours stand apart.
  const CTestEdfReader xcp(ReadGolden("edf3_xcp_prelaunch.edf"));
  EXPECT_DOUBLE_EQ(xcp.Cell(7, 9), 1.5e-3 * 8);
  EXPECT_EQ(xcp.Cell(7, 10), -1.234567e-100);
  EXPECT_EQ(xcp.Cell(7, 11), 123463.0);
  EXPECT_TRUE(IsInvalidValue(xcp.Cell(6, 10)));
  // Inflection points: the operations line under the label the reader knows.
  Fixture fixture(Version::V3);
  fixture.service->SetDataFormatInflectionPoints();
  auto drop = fixture.Add(ExportDrop(Family::XSV));
  EXPECT_EQ(CTestEdfReader(fixture.Records(*drop)).Value("Operations       :"),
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
       {"Salinity          :  -99"},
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
       {"Operations       :  None", "Field2           :  Calibrated Resistance (ohms)",
        "Field4           :  Calibrated Temperature (\xB0"
        "C)"},
       {}},
      {"both temperatures",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) { s.SetXBTCalibratedAndUncalibrated(); },
       {"Operations       :   Both Calibrated and Uncalibrated Temperature"},
       {}},
      {"inflection points",
       [](CFakeDrop&, CPelagonASCIIMessaging& s) {
         s.SetDataFormatInflectionPoints();
         s.SetXBTCalibratedOnly();
       },
       {"Operations       :  Inflection Points (Tolerance = 0.5, Max No. of Points = 25) Calibrated "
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
    // Only the XBT session writes calibrated temperatures.
    EXPECT_NE(fixture.Records(*both).find("Calibrated Temperature (\xB0"
                                          "C)"),
              std::string::npos);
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
      EXPECT_NEAR(reader.Number("Salinity          :"), salinity, 0.005);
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

}  // namespace
