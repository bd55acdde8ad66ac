/*
 * Checks the reading of magnetic model files and what CMagneticField does with them, mostly on
 * small files built in memory. The helpers print fixed 80-column records; the header scan turns
 * them into a table whose positions then lead the coefficient reader to each block. Fixture tests
 * write such files to a temporary folder and compute through CMagneticField, which finds them by
 * the folder shared between its objects. Others use the shipped files to check the limits on
 * position and date, and that a refused call leaves the earlier state in place. The rest covers
 * custom values, number formats, decimal years and error texts.
 */
#include "geomag/magnetic_model_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "foundation/invalid_value.h"
#include "geomag/geomag_synthesis.h"
#include "geomag/geomag_test_support.h"
#include "geomag/magnetic_field.h"
#include "geomag/magnetic_field_error.h"
#include "support/test_home.h"

namespace {

// Gives a record its 80 columns and a line feed, 81 bytes in all. Block positions in the tests
// count on this size. Longer text is cut to 80, so a record that is too long must be built by
// hand.
std::string Pad(std::string line) {
  line.resize(80, ' ');
  return line + "\n";
}

// The field widths add up to exactly 80. The tests vary the epoch, both degrees and the two years;
// the altitude limits are fixed at -1.0 and 600.0. A name longer than its column would push the
// later fields to the right.
std::string Header(const char* name, double epoch, int degree, int sv, double first, double last) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%11s%9.2f%3d%3d%3d%8.2f%8.2f%7.1f%7.1f%17s%4d", name, epoch, degree, sv, 0,
                first, last, -1.0, 600.0, name, 0);
  return Pad(buffer);
}

// Degree, order, the main values g and h, then their yearly rates gd and hd. These widths also add
// up to 80, and the two-column degree keeps the line from starting with three blanks as a header
// does.
std::string Coefficient(int n, int m, double g, double h, double gd, double hd) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%2d%3d%10.2f%10.2f%10.2f%10.2f%31s%4d", n, m, g, h, gd, hd, "TEST", 1);
  return Pad(buffer);
}

// A degree-1 dipole model: g10, g11, h11.
std::string Dipole(const char* name, double epoch, int sv = 1) {
  // Three records, 243 bytes, valid from the epoch to five years later. The rates are printed even
  // when sv is 0, which lets a test see whether sv is respected.
  return Header(name, epoch, 1, sv, epoch, epoch + 5.0) + Coefficient(1, 0, -29000.0, 0.0, 10.0, 0.0) +
         Coefficient(1, 1, -1500.0, 4500.0, 5.0, -20.0);
}

// Turns the outcome of a header scan into text for the case tables: the message of the error
// thrown, or the fallback below when the scan accepts the text. The name model.cof is what the
// no-models message must repeat.
std::string MessageOf(const std::string& text) {
  try {
    CMagneticModelTable table;
    ReadModelTableFromText(text, "model.cof", table);
  } catch (const CMagneticFieldError& error) {
    return error.GetMessage();
  }
  return "";
}

TEST(MagneticModelFile, HeaderScanFillsTheTable) {
  const std::string text = Header("IGRF2015", 2015.0, 13, 8, 2015.0, 2020.0);
  CMagneticModelTable table;
  ReadModelTableFromText(text, "x", table);
  ASSERT_EQ(table.models.size(), 1u);
  const CMagneticModelHeader& model = table.models[0];
  EXPECT_EQ(model.name, "IGRF2015");
  EXPECT_EQ(model.epoch, 2015.0);
  EXPECT_EQ(model.degree, 13);
  EXPECT_EQ(model.svDegree, 8);
  EXPECT_EQ(model.firstYear, 2015.0);
  EXPECT_EQ(model.lastYear, 2020.0);
  EXPECT_EQ(model.minimumAltitude, -1.0);
  EXPECT_EQ(model.maximumAltitude, 600.0);
  // The block starts at the byte after the header record: 80 columns and one line feed.
  EXPECT_EQ(model.position, 81u);
}

// Secular degree 0 is valid here, whereas -3 and 14 are refused in the damaged-file cases below.
TEST(MagneticModelFile, HeaderFieldsAreStoredWhateverTheirYears) {
  // A header whose first year is after its last year, and one without secular variation, are stored as read.
  const std::string text = Header("BACK", 2020.0, 1, 0, 2025.0, 2020.0);
  CMagneticModelTable table;
  ReadModelTableFromText(text, "x", table);
  ASSERT_EQ(table.models.size(), 1u);
  EXPECT_EQ(table.models[0].firstYear, 2025.0);
  EXPECT_EQ(table.models[0].lastYear, 2020.0);
  EXPECT_EQ(table.models[0].svDegree, 0);
}

TEST(MagneticModelFile, DamagedFilesAreRefusedWithTheLine) {
  const std::string good = Dipole("DIP2020", 2020.0);
  // Written out by hand, since the header scan must meet a name of nine characters, one over the
  // limit.
  std::string longName = Pad("   NINECHARS  2020.00  1  1  0 2020.00 2025.00   -1.0  600.0");
  std::string many;
  for (int i = 0; i < 31; ++i) many += Header("M", 1900.0 + i, 1, 0, 1900.0 + i, 1901.0 + i);
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"short line", good + std::string(79, 'x') + "\n", "corrupt record in model file at line 4"},
      {"long line", good + std::string(81, 'x') + "\n", "corrupt record in model file at line 4"},
      {"empty line", good + "\n", "corrupt record in model file at line 4"},
      {"no final line feed", good.substr(0, good.size() - 1), "corrupt record in model file at line 3"},
      {"no header", good.substr(81), "no models found in: model.cof"},
      {"name over 8", longName, "corrupt record in model file at line 1"},
      {"degree 14", Header("BIG", 2020.0, 14, 0, 2020.0, 2025.0), "corrupt record in model file at line 1"},
      {"unreadable epoch", Pad("   NAME  20x0.00  1  1  0 2020.00 2025.00   -1.0  600.0"),
       "corrupt record in model file at line 1"},
      {"31 models", many, "corrupt record in model file at line 31"},
      {"secular degree -3", Header("NEG", 2020.0, 1, -3, 2020.0, 2025.0), "corrupt record in model file at line 1"},
      {"secular degree 14", Header("BIG", 2020.0, 1, 14, 2020.0, 2025.0), "corrupt record in model file at line 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.text), c.message) << c.what;
  // CR LF line ends read as one line feed.
  std::string crlf;
  // Makes each record 82 bytes long; the carriage return must not count towards the 80 columns.
  for (const char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(MessageOf(crlf), "");
}

// Coefficients are stored in reading order from index 1, and h of order 0 gets no slot: g10, g11,
// h11, g20 are 1 to 4, so g of order 0 sits at n * n.
TEST(MagneticModelFile, CoefficientBlockInReadingOrderAndOutOfSequence) {
  const std::string text = Dipole("DIP2020", 2020.0);
  CMagneticModelTable table;
  ReadModelTableFromText(text, "x", table);
  CMagneticCoefficientSet main{}, rates{};
  // The flag picks the columns: true reads the main values, false the yearly rates from the same
  // records. The start is the position the header scan stored.
  EXPECT_EQ(ReadModelCoefficientsFromText(text, true, table.models[0].position, 1, main), 0);
  EXPECT_EQ(ReadModelCoefficientsFromText(text, false, table.models[0].position, 1, rates), 0);
  EXPECT_EQ(main[1], -29000.0);
  EXPECT_EQ(main[2], -1500.0);
  EXPECT_EQ(main[3], 4500.0);
  EXPECT_EQ(rates[1], 10.0);
  EXPECT_EQ(rates[3], -20.0);

  // After degree 2, order 0 the reader expects order 1 and meets order 2. The last record is there
  // twice so that the block still has the five records of a degree-2 model, and the failure comes
  // from the sequence rather than from missing lines.
  const std::string jump = Header("J", 2020.0, 2, 0, 2020.0, 2025.0) + Coefficient(1, 0, 1, 0, 0, 0) +
                           Coefficient(1, 1, 2, 3, 0, 0) + Coefficient(2, 0, 4, 0, 0, 0) + Coefficient(2, 2, 5, 6, 0, 0) +
                           Coefficient(2, 2, 5, 6, 0, 0);
  CMagneticCoefficientSet set{};
  // A fill value that no record holds, so that index 4 can read 4.0 only if it was written before
  // the failure.
  set.fill(7.0);
  int line = 0;
  EXPECT_EQ(ReadModelCoefficientsFromText(jump, true, 81, 2, set, &line), -2);
  // Counted from the top of the text, header included: header, 1 0, 1 1, 2 0, then the 2 2 that is
  // out of turn.
  EXPECT_EQ(line, 5);
  // A failed read keeps what it stored before the bad record, so a caller must look at the return
  // value before using the set.
  EXPECT_EQ(set[4], 4.0);

  // A plus sign reads as the stream formats read it, in the header and in the coefficients.
  const std::string plus = "   PLUS    +2020.00 +1  0  0 2020.00 2025.00   -1.0  600.0             PLUS   0";
  // Fills the 35 columns after the four values, to make the hand-written records 80 wide.
  const std::string tail = std::string(31, ' ') + "   1";
  const std::string plusText = Pad(plus) + Pad(" 1  0 +29000.00      0.00     +1.50      0.00" + tail) +
                               Pad(" 1  1  -1500.00  +4500.00      5.00    -20.00" + tail);
  CMagneticModelTable plusTable;
  ReadModelTableFromText(plusText, "plus.cof", plusTable);
  ASSERT_EQ(plusTable.models.size(), 1u);
  EXPECT_EQ(plusTable.models[0].epoch, 2020.0);
  CMagneticCoefficientSet plusSet{};
  EXPECT_EQ(ReadModelCoefficientsFromText(plusText, true, plusTable.models[0].position, 1, plusSet), 0);
  EXPECT_EQ(plusSet[1], 29000.0);
  EXPECT_EQ(plusSet[3], 4500.0);

  // From the file itself, opened for the block; a file that no longer opens reads nothing.
  const std::string path = pelagon_test::MakeTempDir("geomagblock") + "/DIP.COF";
  // Binary mode keeps the line feed at one byte on each platform, so the stored position fits the
  // file. The temporary stream closes at the end of the statement, before the file is read.
  std::ofstream(path, std::ios::binary) << text;
  CMagneticCoefficientSet fromFile{};
  EXPECT_EQ(ReadModelCoefficients(path, false, table.models[0].position, 1, fromFile), 0);
  EXPECT_EQ(fromFile, rates);
  line = -1;
  EXPECT_EQ(ReadModelCoefficients(path + ".gone", true, table.models[0].position, 1, fromFile, &line), -2);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(fromFile, rates);
}

// Gives each test a fresh folder for its own model files. The folder setting is static in
// CMagneticField, so it has to be replaced again after the test, or later tests would look in this
// one.
class MagneticFieldFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash is needed because file names are appended to the folder as they are.
    folder_ = pelagon_test::MakeTempDir("geomag") + "/";
    CMagneticField::SetModelFolder(folder_);
  }
  void TearDown() override { CMagneticField::SetModelFolder(""); }
  // Writing a name again replaces the file, which lets one test run several tables under the same
  // name.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ + name, std::ios::binary) << text;
  }
  std::string folder_;
};

TEST_F(MagneticFieldFiles, ACorruptCoefficientBlockFailsTheComputationAndKeepsTheField) {
  // The block of the second model jumps an order: the computation that needs it must not report the
  // stale coefficients of an earlier one as a field.
  std::string broken = Header("B", 2025.0, 1, 1, 2025.0, 2030.0) + Coefficient(1, 0, -29000.0, 0, 0, 0) +
                       Coefficient(1, 2, 1, 1, 0, 0);
  Write(CMagneticField::kIGRFFileName, Dipole("A", 2020.0, 0) + broken);
  CMagneticField field;
  // Gives the object a known field first. If the failed computation wrote part of its result,
  // north would no longer be 20000.
  ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
  field.UseIGRFModel();
  try {
    // 1 January 2026 lies within B, so its damaged block has to be read.
    field.Calculate(10.0, 10.0, 0.0, 2026, 1, 1);
    ADD_FAILURE() << "computed from a corrupt block";
  } catch (const CMagneticFieldError& error) {
    EXPECT_EQ(error.GetMessage(), "corrupt record in model file at line 6");
  }
  EXPECT_DOUBLE_EQ(geomag_test::NorthOf(field), 20000.0);
  EXPECT_EQ(field.GetLatitude(), 0.0);
  EXPECT_EQ(field.GetDateYear(), 0);
}

TEST_F(MagneticFieldFiles, LastModelWithoutSecularVariationAndOneModelFiles) {
  // Selecting past the last model's end stays on the table; a last model without rates holds still.
  Write(CMagneticField::kIGRFFileName, Dipole("A", 2020.0, 0) + Dipole("B", 2025.0, 0));
  Write(CMagneticField::kWMMFileName, Dipole("W", 2025.0, 1));
  CMagneticField igrf;
  igrf.Calculate(0.0, 0.0, 0.0, 2029, 12, 31);  // 2030.0: the end of the last model
  CMagneticField later;
  // A date inside B, where missing rates also mean no change; both fields must therefore agree.
  later.Calculate(0.0, 0.0, 0.0, 2025, 6, 1);
  EXPECT_NEAR(geomag_test::NorthOf(igrf), geomag_test::NorthOf(later), 1e-9);
  CMagneticField wmm;
  wmm.UseWMMModel();
  wmm.Calculate(0.0, 0.0, 0.0, 2029, 12, 31);
  EXPECT_GT(wmm.GetHorizontalIntensity(), 0.0);
}

// In the two-model table g10 goes from -29000 to -28000, so f = 2 gives -27000; B's own rate of 40
// over five years would give -27800. That second value is right for the one-model file, which has
// no earlier model to draw a line from.
TEST_F(MagneticFieldFiles, PastTheLastModelTheOneBeforeItServes) {
  // Two models, the last with rates: at the end of the last one the first is taken and its line to the
  // second is carried on (f = 2), never the last model's own rates. A one-model file keeps its model.
  struct Case {
    const char* what;
    std::string table;
    int year, month, day;
    // For 2 July 2027, day 183, the span from 2025.0 is 2 + 183/365 years, so g10 is -28000 + 40 *
    // 2.5014, about -27899.95.
    double g10, g11, h11;  // the coefficients the field must come from
  } cases[] = {
      {"end of a two-model table",
       Header("A", 2020.0, 1, 0, 2020.0, 2025.0) + Coefficient(1, 0, -29000.0, 0, 0, 0) +
           Coefficient(1, 1, -1500.0, 4500.0, 0, 0) + Header("B", 2025.0, 1, 1, 2025.0, 2030.0) +
           Coefficient(1, 0, -28000.0, 0, 40.0, 0) + Coefficient(1, 1, -1300.0, 4400.0, 10.0, -20.0),
       2029, 12, 31, -27000.0, -1100.0, 4300.0},
      {"inside the last model",
       Header("A", 2020.0, 1, 0, 2020.0, 2025.0) + Coefficient(1, 0, -29000.0, 0, 0, 0) +
           Coefficient(1, 1, -1500.0, 4500.0, 0, 0) + Header("B", 2025.0, 1, 1, 2025.0, 2030.0) +
           Coefficient(1, 0, -28000.0, 0, 40.0, 0) + Coefficient(1, 1, -1300.0, 4400.0, 10.0, -20.0),
       2027, 7, 2, -28000.0 + 40.0 * (2027.0 + 183.0 / 365.0 - 2025.0),
       -1300.0 + 10.0 * (2027.0 + 183.0 / 365.0 - 2025.0), 4400.0 - 20.0 * (2027.0 + 183.0 / 365.0 - 2025.0)},
      {"end of a one-model file",
       Header("W", 2025.0, 1, 1, 2025.0, 2030.0) + Coefficient(1, 0, -28000.0, 0, 40.0, 0) +
           Coefficient(1, 1, -1300.0, 4400.0, 10.0, -20.0),
       2029, 12, 31, -27800.0, -1250.0, 4300.0},
  };
  // Each case is computed twice: from its own table as IGRF, and from a one-model WMM file that
  // states the expected coefficients outright. Comparing fields this way needs no access to the
  // interpolated coefficients.
  for (const Case& c : cases) {
    Write(CMagneticField::kIGRFFileName, c.table);
    CMagneticField field;
    field.Calculate(30.0, 40.0, 0.0, c.year, c.month, c.day);
    // The same field from a one-model file that holds the expected coefficients (to its 0.01 nT) at its epoch.
    Write(CMagneticField::kWMMFileName, Header("E", 2025.0, 1, 1, 2025.0, 2030.0) +
                                            Coefficient(1, 0, c.g10, 0, 0, 0) +
                                            Coefficient(1, 1, c.g11, c.h11, 0, 0));
    CMagneticField expected;
    expected.UseWMMModel();
    // The expected file has zero rates, so the date need only lie within its years; the
    // coefficients stay as written.
    expected.Calculate(30.0, 40.0, 0.0, 2025, 6, 1);
    // The margin covers the rounding of the expected coefficients to the two decimals that
    // Coefficient prints.
    EXPECT_NEAR(geomag_test::NorthOf(field), geomag_test::NorthOf(expected), 0.05) << c.what;
    EXPECT_NEAR(geomag_test::EastOf(field), geomag_test::EastOf(expected), 0.05) << c.what;
    EXPECT_NEAR(field.GetVerticalIntensity(), expected.GetVerticalIntensity(), 0.05) << c.what;
  }
}

// No file is written here, so each Calculate fails on opening. The message must name the full
// path, which shows the file chosen: IGRF for a new object, then WMM, then none after custom
// values.
TEST_F(MagneticFieldFiles, MissingFileAndCustomValues) {
  CMagneticField field;
  EXPECT_EQ(field.GetModelFilePath(), folder_ + "IGRF14.COF");
  try {
    field.Calculate(10.0, 10.0, 0.0, 2026, 1, 1);
    ADD_FAILURE();
  } catch (const CMagneticFieldError& error) {
    EXPECT_EQ(error.GetMessage(), "error opening model file: " + folder_ + "IGRF14.COF");
  }
  field.UseWMMModel();
  EXPECT_EQ(field.GetModelFilePath(), folder_ + "WMM2025.COF");
  ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
  try {
    field.Calculate(10.0, 10.0, 0.0, 2026, 1, 1);
    ADD_FAILURE();
  } catch (const CMagneticFieldError& error) {
    // Custom values name no model file: the path is the model folder itself.
    EXPECT_EQ(field.GetModelFilePath(), folder_);
    EXPECT_EQ(error.GetMessage(), "error opening model file: " + folder_);
  }
}

// The coordinates, altitude and date are checked before anything is stored, so each refused call
// must leave the first good computation whole. The cases also fix the number format: latitude is
// printed to eight significant digits, 95.123456789 as 95.123457, while altitude is much coarser,
// -1000.5 as -1e+03.
TEST(MagneticField, PositionChecksInOrderLeaveTheObjectAlone) {
  CMagneticField::SetModelFolder(geomag_test::ShippedModelFolder());
  const struct {
    double lat, lon, alt;
    int y, m, d;
    const char* message;
  } cases[] = {
      {90.0001, 0, 0, 2026, 1, 1, "Magnetic field location error, latitude out of range. latitude = 90.0001"},
      {95.123456789, 0, 0, 2026, 1, 1, "Magnetic field location error, latitude out of range. latitude = 95.123457"},
      {89.9995, 0, 0, 2026, 1, 1, "Magnetic field location error, to close to north or south pole. latitude = 89.9995"},
      {-90.0, 0, 0, 2026, 1, 1, "Magnetic field location error, to close to north or south pole. latitude = -90"},
      {0, -180.5, 0, 2026, 1, 1, "Magnetic field location error, longitude out of range. longitude = -180.5"},
      {0, 0, 150000, 2026, 1, 1, "Magnetic field location error, altitude out of range. altitude = 1.5e+05"},
      {0, 0, -1000.5, 2026, 1, 1, "Magnetic field location error, altitude out of range. altitude = -1e+03"},
      {0, 0, 0, 2026, 13, 1, "Magnetic field date error, month out of range. month = 13"},
      {0, 0, 0, 2026, 1, 0, "Magnetic field date error, day out of range. day = 0"},
      {0, 0, 0, -5, 1, 1, "Magnetic field date error, year out of range. year = -5"},
      // The year is told before the month and the day.
      {0, 0, 0, 2051, 13, 0, "Magnetic field date error, year out of range. year = 2051"},
      {0, 0, 0, 1899, 1, 32, "Magnetic field date error, year out of range. year = 1899"},
  };
  for (const auto& c : cases) {
    CMagneticField field;
    // Fills the object with non-zero values; against a new object, a reset to zero would go
    // unnoticed.
    field.Calculate(10.0, 20.0, 5.0, 2026, 3, 1);
    const double x = geomag_test::NorthOf(field);
    try {
      field.Calculate(c.lat, c.lon, c.alt, c.y, c.m, c.d);
      ADD_FAILURE() << c.message;
    } catch (const CMagneticFieldError& error) {
      EXPECT_EQ(error.GetMessage(), c.message);
    }
    EXPECT_EQ(field.GetLatitude(), 10.0);
    // Compared exactly, as the stored value must not even have been computed again.
    EXPECT_EQ(geomag_test::NorthOf(field), x);
    EXPECT_EQ(field.GetDateMonth(), 3);
  }
  // Setting the date alone tells the year first too.
  CMagneticField field;
  try {
    field.SetDate(2051, 13, 1);
    ADD_FAILURE();
  } catch (const CMagneticFieldError& error) {
    EXPECT_EQ(error.GetMessage(), "Magnetic field date error, year out of range. year = 2051");
  }
  // The bounds themselves compute.
  field.Calculate(89.998, 180.0, 100000.0, 2026, 1, 1);
  // The opposite corner of the permitted range: latitude just short of the pole, the longitude
  // limit and the lowest altitude, all inclusive.
  field.Calculate(-89.998, -180.0, -1000.0, 2026, 1, 1);
  // A year the model file does not cover is told before a month that is wrong too.
  field.UseWMMModel();
  try {
    // 1950 is inside the general year limits but outside the WMM file, so the refusal depends on
    // the model chosen. Month 13 is wrong too and must not be the one reported.
    field.SetDate(1950, 13, 1);
    ADD_FAILURE();
  } catch (const CMagneticFieldError& error) {
    EXPECT_EQ(error.GetMessage(), "Magnetic field date error, year out of range. year = 1950");
  }
  field.UseIGRFModel();
  // After custom values no model file is named: the date is checked by its bounds and stored.
  ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 30000.0));
  field.SetDate(2026, 3, 7);
  EXPECT_EQ(field.GetDateYear(), 2026);
  CMagneticField::SetModelFolder("");
}

// Before any values are set the declination is (0, 0), not a unit vector. Custom values then give
// it a direction, and the checks move round the compass: north 0.0, east 90.0, south 180.0.
TEST(MagneticField, CustomValuesAndTexts) {
  CMagneticField field;
  EXPECT_EQ(field.GetDeclination(), std::complex<double>(0.0, 0.0));
  EXPECT_TRUE(field.SetCustomValues(80000.0, 0.0, 0.0));
  EXPECT_EQ(field.GetHorizontalIntensity(), 80000.0);
  EXPECT_EQ(field.GetDeclinationText(), "0.0");
  EXPECT_EQ(field.GetDeclination(), std::complex<double>(1.0, 0.0));
  // 80000 is the largest value accepted. A refusal returns false instead of throwing and keeps the
  // previous values, as the horizontal intensity read afterwards shows.
  EXPECT_FALSE(field.SetCustomValues(80000.5, 0.0, 0.0));
  EXPECT_FALSE(field.SetCustomValues(0.0, 0.0, 40000.0));  // no horizontal direction
  EXPECT_EQ(field.GetHorizontalIntensity(), 80000.0);
  ASSERT_TRUE(field.SetCustomValues(0.0, 20000.0, 0.0));
  EXPECT_EQ(field.GetDeclinationText(), "90.0");
  ASSERT_TRUE(field.SetCustomValues(-20000.0, 0.0, 0.0));
  EXPECT_EQ(field.GetDeclinationText(), "180.0");
  ASSERT_TRUE(field.SetCustomValues(20000.0, 1000.0, 45000.0));
  // The root of 20000² + 1000² is 20024.98, shown without decimals; the angle is atan(0.05) = 2.86
  // degrees, shown with one.
  EXPECT_EQ(field.GetHorizontalComponentText(), "20025");
  EXPECT_EQ(field.GetDeclinationText(), "2.9");
  EXPECT_EQ(field.GetYear(), 0.0);
  EXPECT_EQ(CMagneticField::FormatComponent(27543.21), "27543.2");
  // Six significant digits, so a value of a million or more turns to exponent form.
  EXPECT_EQ(CMagneticField::FormatComponent(1234567.0), "1.23457e+06");
  EXPECT_EQ(CMagneticField::FormatComponent(0.0), "0");
}

// A position is whole only when both coordinates are real: a missing one (a drop without a fix gives the
// program's marker) is no coordinate at 0, and 0 N 0 E given as numbers is a position.
TEST(MagneticField, OnlyRealCoordinatesMakeAPosition) {
  // A second kind of missing value beside InvalidValue; both must be recognised.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double latitude, longitude;
    bool hasPosition;
  } cases[] = {{InvalidValue, InvalidValue, false}, {45.0, InvalidValue, false}, {InvalidValue, 7.0, false},
               {nan, 7.0, false},                   {0.0, 0.0, true},           {45.0, 7.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
    CMagneticField field;
    field.SetLatitude(c.latitude);
    field.SetLongitude(c.longitude);
    EXPECT_EQ(field.HasPosition(), c.hasPosition);
    // The getters are compared only for a whole position, since a missing coordinate does not come
    // back as it was given.
    if (!c.hasPosition) continue;
    EXPECT_EQ(field.GetLatitude(), c.latitude);
    EXPECT_EQ(field.GetLongitude(), c.longitude);
  }
  // A position given, then a missing coordinate: none again.
  CMagneticField field;
  field.SetLatitude(45.0);
  field.SetLongitude(7.0);
  field.SetLatitude(InvalidValue);
  EXPECT_FALSE(field.HasPosition());
  // The missing latitude reads as 0, the same as a point on the equator, so callers must ask
  // HasPosition before they use it.
  EXPECT_EQ(field.GetLatitude(), 0.0);
}

// Day of year over days in the year: 1 March 2016 is 31 + 29 + 1 = 61 of 366, and 31 December
// gives the next whole year. The day is not checked against its month, so 31 February 2019 counts
// as day 62, the same as 3 March.
TEST(MagneticField, DecimalYear) {
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2016, 3, 1), 2016.0 + 61.0 / 366.0);
  EXPECT_EQ(MagneticDecimalYear(2019, 12, 31), 2020.0);
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2019, 1, 1), 2019.0 + 1.0 / 365.0);
  EXPECT_DOUBLE_EQ(MagneticDecimalYear(2019, 2, 31), 2019.0 + 62.0 / 365.0);
}

// One error object holds one message: each setter replaces the text before it, and nothing is
// appended.
TEST(MagneticFieldError, MessagesKeepOnlyTheLastAndStartEmpty) {
  CMagneticFieldError error;
  EXPECT_EQ(error.GetMessage(), "");
  error.SetDayOutOfRange(0);
  error.SetOpenFailed("");
  EXPECT_EQ(error.GetMessage(), "the model name was not specified.");
  error.SetAltitudeOutOfRange(100000.5);
  EXPECT_EQ(error.GetMessage(), "Magnetic field location error, altitude out of range. altitude = 1e+05");
}

// Interpolating towards a next model that starts in the same year divides by a span of zero: the file is
// refused, not turned into a field of NaN.
TEST(MagneticModelFile, AnInterpolationOverNoSpanIsRefused) {
  // Both models have epoch 2000.0, so the step from A to B would divide by 2000.0 - 2000.0.
  const std::string text = Dipole("A2000", 2000.0, 0) + Dipole("B2000", 2000.0);
  const std::string path = pelagon_test::MakeTempDir("geomagspan") + "/SPAN.COF";
  // The table is scanned from the same text, so its positions match this file when the computation
  // reads the coefficients from it.
  std::ofstream(path, std::ios::binary) << text;
  CMagneticModelTable table;
  ReadModelTableFromText(text, path, table);
  ASSERT_EQ(table.models.size(), 2u);
  // 2002.5 lies within the years of both models, so the refusal cannot come from the date range.
  EXPECT_THROW(ComputeMagneticField(path, table, 2002.5, 10.0, 20.0, 0.0, 2002), CMagneticFieldError);
}

}  // namespace
