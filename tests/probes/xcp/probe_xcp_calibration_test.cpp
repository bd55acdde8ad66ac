/*
 * Checks where an XCP calibration gets its values: built-in sets, a factory text, an older unit's
 * text, a run of tagged binary records and a stored drop. The cases load into an object with known
 * values, then compare single members or the whole object with another one. This shows what a
 * source replaces and also what it must leave alone. A refused text must change nothing, while a
 * run of records may be partial and changes just the members it has records for.
 */
#include "probes/xcp/probe_xcp_calibration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"
#include "foundation/met_file_io.h"

namespace {

// The depth coefficient 12.18 is the same in both sets, so the switch shows in other members, such
// as Gcca1 going from 1813 to 1809.877761. The serial number must survive the switch, with its
// leading zero.
TEST(XCPCalibration, DefaultSetsKeepTheSerialNumber) {
  CXCPCalibration c;
  EXPECT_EQ(c.ProbeSerialNumber, "");
  EXPECT_EQ(c.Gcca1, 1813.0);
  EXPECT_EQ(c.Gccp1, -179.2832);
  EXPECT_EQ(c.DepthCoefficient1, 12.18);
  EXPECT_EQ(c.PhaseGainCorrection1, -0.004363323129985824);
  c.SetProbeSerialNumber("01234");
  c.SetUWAPLDefaults();
  EXPECT_EQ(c.ProbeSerialNumber, "01234");
  const struct {
    double value, expected;
  } apl[] = {
      {c.Gcca1, 1809.877761},       {c.Gefa2, 107.99111272898},    {c.Gevfa, 494.66},
      {c.DepthCoefficient1, 12.18}, {c.DepthCoefficient2, 4.377},  {c.DepthCoefficient3, -0.00044},
      {c.TemperatureCorrection2, -0.000075}, {c.PhaseGainCorrection1, 0.5445427266222308},
      {c.PhaseGainCorrection2, -0.08028514559173915}, {c.ProbeArea, 580.0}, {c.TemperatureCoefficient4, 2.13113005561e-05},
  };
  for (const auto& v : apl) EXPECT_EQ(v.value, v.expected);
}

// Only the first word of the file counts; every character in it other than a digit or a point separates
// the fields, so a minus sign is dropped and the number after it reads as positive.
TEST(XCPCalibration, FactoryFileFieldsAreDigitsAndPoints) {
  // Five numbers are needed after the serial number. In "1.5e-3" both the e and the minus sign
  // separate, giving 1.5 and 3, so that row has its five with only four commas. A lone point is no
  // number, and nothing after a space counts, so those rows are refused.
  const struct {
    const char* text;
    bool ok;
    const char* serial = "";
    double gcca1 = 0, gcora1 = 0, gefa1 = 0, gevfa = 0, gcvfa = 0;
  } cases[] = {
      {"SN01234,1809.877761,898.89564739,23866.12044581,494.66,500.0\nrest ignored", true, "01234", 1809.877761,
       898.89564739, 23866.12044581, 494.66, 500.0},
      // Any other character separates fields, a minus sign too.
      {"SN01234-1809.877761-898.89564739;23866.12044581/494.66x500", true, "01234", 1809.877761, 898.89564739,
       23866.12044581, 494.66, 500.0},
      {"SN7,-5,1,2,3,4", true, "7", 5.0, 1.0, 2.0, 3.0, 4.0},
      {"SN7,1.5e-3,2,3,4", true, "7", 1.5, 3.0, 2.0, 3.0, 4.0},
      // Points are part of a number as a stream reads it: "2.5.1" is 2.5 and then .1.
      {"SN01234,1,2.5.1,3,4", true, "01234", 1.0, 2.5, 0.1, 3.0, 4.0},
      {"SN01234 1809.877761 898.89564739 23866.12044581 494.66 500.0", false},
      {"SN01234,1,2,3,4", false},
      {"SN01234,1,2,.,4,5", false},
      {"SNONLY", false},
      {"", false},
  };
  for (const auto& c : cases) {
    CXCPCalibration cal;
    cal.SetProbeSerialNumber("keep");
    // Copied after the serial number is set, so a refused text is shown to leave "keep" in place
    // as well as the coefficients.
    const CXCPCalibration before = cal;
    EXPECT_EQ(cal.ReadFactoryText(c.text), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_TRUE(cal == before) << c.text;
      continue;
    }
    EXPECT_EQ(cal.ProbeSerialNumber, c.serial);
    EXPECT_EQ(cal.Gcca1, c.gcca1);
    EXPECT_EQ(cal.Gcora1, c.gcora1);
    EXPECT_EQ(cal.Gefa1, c.gefa1);
    EXPECT_EQ(cal.Gevfa, c.gevfa);
    EXPECT_EQ(cal.Gcvfa, c.gcvfa);
    EXPECT_EQ(cal.Gefa2, before.Gefa2);
  }
}

TEST(XCPCalibration, OlderUnitFile) {
  std::ostringstream numbers;
  // The i-th number is i * 1.5, so an expected value tells its place: 12.0 for Gcora1 is the 8th
  // and 42.0 for TemperatureCorrection2 the 28th. Blanks and line ends are mixed because the line
  // breaks carry no meaning.
  for (int i = 1; i <= 29; ++i) numbers << i * 1.5 << (i % 5 ? " " : "\n");
  const std::string all = numbers.str();
  CXCPCalibration cal;
  cal.SetProbeSerialNumber("S");
  ASSERT_TRUE(cal.ReadZR12aCalibrationText(all));
  EXPECT_EQ(cal.ProbeArea, 1.5);
  EXPECT_EQ(cal.Gcca1, 3.0);
  EXPECT_EQ(cal.Gcora1, 12.0);
  EXPECT_EQ(cal.Gefa1, 21.0);
  EXPECT_EQ(cal.Gevfp, 31.5);  // 21st
  EXPECT_EQ(cal.Gcvfp, 34.5);  // 23rd
  EXPECT_EQ(cal.DepthCoefficient1, 36.0);
  EXPECT_EQ(cal.TemperatureCorrection2, 42.0);
  EXPECT_EQ(cal.ProbeSerialNumber, "S");
  // The text holds positive numbers only, so this value is the one the object had before.
  EXPECT_EQ(cal.TemperatureCoefficient1, -99.0687286644);

  const CXCPCalibration before;
  // Cutting just before the 28th number, 42, leaves too few. A leading -99 is refused although all
  // the good numbers follow it, and so is a word among the numbers.
  for (const std::string& bad : {std::string("1 2 3"), all.substr(0, all.rfind("42")) /* 27 numbers */,
                                 "-99 " + all, std::string("1 2 x 4")}) {
    CXCPCalibration c;
    EXPECT_FALSE(c.ReadZR12aCalibrationText(bad)) << bad;
    EXPECT_TRUE(c == before);
  }
  EXPECT_FALSE(cal.ReadZR12aCalibrationFile("/nonexistent/XCP.CAL"));
  EXPECT_FALSE(cal.ReadFactoryFile("/nonexistent/probe.cal"));
}

TEST(XCPCalibration, SettingsRunRoundTripsBitForBit) {
  CXCPCalibration written;
  written.SetUWAPLDefaults();
  written.SetProbeSerialNumber("12345");
  std::ostringstream out(std::ios::binary);
  written.Write(out);
  const std::string run = out.str();
  // A coefficient record takes 27 bytes: a 5-byte tag, a 10-byte key, a 4-byte length and an
  // 8-byte double. 39 of them make 1053, and the serial number adds a 19-byte header and 5
  // characters, 1077 in all.
  ASSERT_EQ(run.size(), 1077u);
  EXPECT_EQ(run.substr(0, 19), std::string("<TNX>XCPCLGCCA1\x08\x00\x00\x00", 19));
  double first = 0;
  std::memcpy(&first, run.data() + 19, 8);
  EXPECT_EQ(first, 1809.877761);

  CXCPCalibration read;
  // Gefa2 must be replaced by its record, whereas DepthOffset must keep 1.0 because the run has no
  // record for it. It is set equal by hand further down so that the whole objects can be compared.
  read.DepthOffset = 1.0;
  read.Gefa2 = 99.0;
  std::istringstream in(run, std::ios::binary);
  read.Read(in);
  EXPECT_EQ(read.ProbeSerialNumber, "12345");
  EXPECT_EQ(read.Gefa2, 107.99111272898);
  EXPECT_EQ(read.DepthOffset, 1.0);
  read.DepthOffset = written.DepthOffset;
  EXPECT_TRUE(read == written);

  // A zero coefficient is a value, not a missing one.
  CXCPCalibration zeros;
  zeros.SetGcca2(0.0);
  CXCPCalibration target;
  target.SetGcca2(5.0);
  std::ostringstream zout(std::ios::binary);
  zeros.Write(zout);
  std::istringstream zin(zout.str(), std::ios::binary);
  target.Read(zin);
  EXPECT_EQ(target.Gcca2, 0.0);
}

// Runs that are not a whole calibration in table order: records read where they are met, other keys skipped,
// every member without a record kept as it was.
TEST(XCPCalibration, SettingsRunOfSomeRecordsInAnyOrder) {
  const auto record = [](const char* key, double value) {
    std::ostringstream out(std::ios::binary);
    MetFileIO::WriteElement<double>(out, value, key);
    return out.str();
  };
  CXCPCalibration full;
  full.SetUWAPLDefaults();
  std::ostringstream fullOut(std::ios::binary);
  full.Write(fullOut);
  const std::string tableOrder = fullOut.str();
  // "XCPCLPAREA" (the 39th record) moved to the front, and two keys nobody registered put in between.
  const std::size_t area = 38 * 27;
  const std::string reordered = tableOrder.substr(area, 27) + record("XCPCFGTERD", 5.0) +
                                tableOrder.substr(0, area) + record("XCPCLNOKEY", 6.0) + tableOrder.substr(area + 27);
  {
    CXCPCalibration inOrder, shuffled;
    // Both objects start with a serial number that full does not have, so the comparison also
    // shows that the empty one in the run was taken.
    inOrder.SetProbeSerialNumber("old");
    shuffled.SetProbeSerialNumber("old");
    std::istringstream a(tableOrder, std::ios::binary), b(reordered, std::ios::binary);
    inOrder.Read(a);
    shuffled.Read(b);
    EXPECT_TRUE(inOrder == shuffled);
    EXPECT_TRUE(shuffled == full);
  }
  {
    CXCPCalibration only;
    const CXCPCalibration before = only;
    std::istringstream in(record("XCPCLDCOF1", 3.25), std::ios::binary);
    only.Read(in);
    EXPECT_EQ(only.DepthCoefficient1, 3.25);
    // Putting the one changed member back lets a comparison of the whole objects show that no
    // other moved.
    only.DepthCoefficient1 = before.DepthCoefficient1;
    EXPECT_TRUE(only == before) << "only the depth coefficient 1 changes";
  }
  {
    CXCPCalibration empty;  // serial number empty
    std::ostringstream out(std::ios::binary);
    empty.Write(out);
    const std::string run = out.str();
    // An empty serial number is still written, as a 19-byte header with length 0: 1053 + 19 =
    // 1072. Without that record the reader below would keep its old "12345".
    ASSERT_EQ(run.size(), 1072u);
    EXPECT_EQ(run.substr(run.size() - 19), std::string("<TNX>XCPCLPSRNM\x00\x00\x00\x00", 19));
    CXCPCalibration read;
    read.SetProbeSerialNumber("12345");
    std::istringstream in(run, std::ios::binary);
    read.Read(in);
    EXPECT_EQ(read.ProbeSerialNumber, "");
  }
}

// A stored drop's values: each one the file holds replaces the member, a missing one keeps it; the depth
// coefficients go together, from feet when the file is in feet; the serial number always.
class CalibrationFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".edf"; }
  std::string GetKindDescription() override { return "stored"; }
  std::string GetFileName() override { return "drop.edf"; }
  std::string GetProbeTypeName() override { return "XCP"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return serial; }
  bool UsesImperialUnits() override { return feet; }
  double GetXCPGcca1() override { return gcca1; }
  double GetXCPGefvfa() override { return gevfa; }
  double GetXCPProbeArea() override { return area; }
  double GetXCPDepthCoefficient1() override { return depth[0]; }
  double GetXCPDepthCoefficient2() override { return depth[1]; }
  double GetXCPDepthCoefficient3() override { return depth[2]; }
  double GetXCPTemperatureCorrection1() override { return correction1; }

  std::string serial;
  bool feet = false;
  // InvalidValue marks a value the file does not hold. The test never sets gevfa and area, so
  // their members must keep the defaults.
  double gcca1 = InvalidValue, gevfa = InvalidValue, area = InvalidValue, correction1 = InvalidValue;
  double depth[3] = {InvalidValue, InvalidValue, InvalidValue};
};

TEST(XCPCalibration, StoredDropValues) {
  const CXCPCalibration start;
  // For a file in feet each of the three coefficients is multiplied by 0.3048: 10, 20 and 0.1
  // become 3.048, 6.096 and 0.03048. When the second is missing, the other two are ignored as
  // well, although they are valid.
  const struct {
    const char* name;
    bool feet;
    double depth[3];
    double gcca1, correction1;
    const char* serial;
    double expectedDepth[3];
  } cases[] = {
      {"metres", false, {10.0, 20.0, 0.1}, 1800.0, -0.2, "S1", {10.0, 20.0, 0.1}},
      {"feet", true, {10.0, 20.0, 0.1}, InvalidValue, InvalidValue, "S2", {3.048, 6.096, 0.03048}},
      {"one depth coefficient missing", false, {10.0, InvalidValue, 0.1}, InvalidValue, InvalidValue, "",
       {start.DepthCoefficient1, start.DepthCoefficient2, start.DepthCoefficient3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationFile file;
    file.feet = c.feet;
    for (int i = 0; i < 3; ++i) file.depth[i] = c.depth[i];
    file.gcca1 = c.gcca1;
    file.correction1 = c.correction1;
    file.serial = c.serial;
    CXCPCalibration cal;
    cal.SetProbeSerialNumber("before");
    cal.LoadFromProbeDropFile(file);
    EXPECT_NEAR(cal.DepthCoefficient1, c.expectedDepth[0], 1e-9);
    EXPECT_NEAR(cal.DepthCoefficient2, c.expectedDepth[1], 1e-9);
    EXPECT_NEAR(cal.DepthCoefficient3, c.expectedDepth[2], 1e-12);
    EXPECT_EQ(cal.Gcca1, IsInvalidValue(c.gcca1) ? start.Gcca1 : c.gcca1);
    EXPECT_EQ(cal.TemperatureCorrection1, IsInvalidValue(c.correction1) ? start.TemperatureCorrection1 : c.correction1)
        << "never converted";
    EXPECT_EQ(cal.ProbeSerialNumber, c.serial) << "taken also when empty";
    EXPECT_EQ(cal.Gevfa, start.Gevfa);
    EXPECT_EQ(cal.ProbeArea, start.ProbeArea);
    EXPECT_EQ(cal.TemperatureCoefficient1, start.TemperatureCoefficient1) << "not taken from a drop file";
  }
}

// The text has at most twelve significant digits and no trailing zeros: 107.99111272898 has 14 and
// is rounded to 107.991112729. Reading the text back therefore need not give the same double.
TEST(XCPCalibration, FormatValue) {
  EXPECT_EQ(FormatCalibrationValue(1813.0), "1813");
  EXPECT_EQ(FormatCalibrationValue(23866.12044581), "23866.1204458");
  EXPECT_EQ(FormatCalibrationValue(2.13113005561e-05), "2.13113005561e-05");
  EXPECT_EQ(FormatCalibrationValue(107.99111272898), "107.991112729");
}

}  // namespace
