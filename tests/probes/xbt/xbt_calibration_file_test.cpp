// The thermistor calibration file: the line of one probe serial number, field by field.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/program_folders.h"
#include "probes/xbt/probe_xbt_calibration_file.h"
#include "support/test_home.h"

namespace xbt_calibration_file_test {

namespace {

// Points the calibration reader at a file of each test's own and checks which line it picks, how
// it turns fields into values, and which result code and message come back. The usual path is
// Write, then ReadThermistorCalibration on an empty CXBTProbeCalibration. The path set here
// outlives the fixture object, so TearDown clears it. The plain TEST on the configuration folder
// needs that, since it expects the built path and not one a fixture test left set.
class CalibrationFile : public ::testing::Test {
 protected:
  // Only the folder is made here. The file does not exist until Write is called, which the
  // missing-file test depends on.
  void SetUp() override { path = pelagon_test::MakeTempDir("cal") + "/ThermistorCalibration.txt"; }
  void TearDown() override { SetThermistorCalibrationFilePath({}); }
  void Write(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before any
    // read. Binary mode keeps CR LF and a missing last newline as the case gives them.
    std::ofstream(path, std::ios::binary) << text;
    SetThermistorCalibrationFilePath(path);
  }
  std::string path;
};

TEST_F(CalibrationFile, LinesAndFields) {
  // Ten fields with the serial number first and no date. The date would be an eleventh field, so
  // this line gives "NODATE", while one more tab gives an empty date.
  const std::string line10 = "123\t14.9\t7900\t15.01\t7851.5\t30\t4000\tTH-9\tx\ty";
  struct Case {
    const char* name;
    std::string text;
    std::string serial;
    int result;
    double tB, rB;
    std::string date;
  };
  // A line with fewer than ten fields is passed over and the search goes on. Once a whole line
  // matches, a bad number ends in CalibrationReadError. An empty number field reads as 0, and
  // blanks around " 1.5e1 " still give 15.
  const Case cases[] = {
      {"ten fields", line10 + "\n", "123", CalibrationFound, 15.01, 7851.5, "NODATE"},
      {"empty date", line10 + "\t\n", "123", CalibrationFound, 15.01, 7851.5, ""},
      {"extra fields, CR LF", "head\r\n\r\n" + line10 + "\t2024-01-02\tz\r\n", "123", CalibrationFound, 15.01,
       7851.5, "2024-01-02"},
      {"short line then whole", "123\t1\t2\t3\t4\t5\t6\t7\t8\n" + line10, "123", CalibrationFound, 15.01, 7851.5,
       "NODATE"},
      {"first whole line wins", line10 + "\n123\t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "123", CalibrationFound, 15.01,
       7851.5, "NODATE"},
      {"only a short line", "123\t1\t2\t3\t4\t5\t6\t7\t8\n", "123", CalibrationSerialNotFound, 0, 0, ""},
      {"trailing space differs", "123 \t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "123", CalibrationSerialNotFound, 0, 0, ""},
      {"leading zero differs", "0123\t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "123", CalibrationSerialNotFound, 0, 0, ""},
      {"case matters", "ab\t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "AB", CalibrationSerialNotFound, 0, 0, ""},
      {"empty serial", "\t1\t2\t3\t4\t5\t6\t7\t8\t9\n", "", CalibrationFound, 3, 4, "NODATE"},
      {"blanks and exponent", "123\t1\t2\t 1.5e1 \t\t5\t6\t7\t8\t9", "123", CalibrationFound, 15, 0, "NODATE"},
      {"comma decimal refused", "123\t1\t2\t15.00\t7855,16\t5\t6\t7\t8\t9\n", "123", CalibrationReadError, 0, 0, ""},
      {"letters refused", "123\t1\t2\tabc\t7855\t5\t6\t7\t8\t9\n", "123", CalibrationReadError, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.text);
    CXBTProbeCalibration calibration;
    ASSERT_EQ(ReadThermistorCalibration(c.serial, calibration), c.result);
    // The zeros and empty dates in the failing rows are fillers and are not compared.
    if (c.result != CalibrationFound) continue;
    EXPECT_EQ(calibration.ProbeSerialNumber, c.serial);
    EXPECT_EQ(calibration.TemperatureCalibrationB, c.tB);
    EXPECT_EQ(calibration.ResistanceCalibrationB, c.rB);
    EXPECT_EQ(calibration.CalibrationDate, c.date);
  }
  Write(line10);
  CXBTProbeCalibration calibration;
  ASSERT_EQ(ReadThermistorCalibration("123", calibration), CalibrationFound);
  EXPECT_EQ(calibration.TemperatureCalibrationA, 14.9);
  EXPECT_EQ(calibration.ResistanceCalibrationA, 7900);
  EXPECT_EQ(calibration.TemperatureCalibrationC, 30);
  EXPECT_EQ(calibration.ResistanceCalibrationC, 4000);
  EXPECT_EQ(calibration.ThermistorSerialNumber, "TH-9");
  EXPECT_EQ(calibration.NinthFieldText, "x");
  EXPECT_EQ(calibration.TenthFieldText, "y");
}

// The configuration folder's file, built once: a later change of the documents folder is not followed.
TEST(CalibrationFilePath, IsBuiltOnceInTheConfigurationFolder) {
  const std::string first = ThermistorCalibrationFilePath();
  EXPECT_EQ(first, GetConfigFolder() + "ThermistorCalibration.txt");
  const char* before = std::getenv("XDG_DOCUMENTS_DIR");
  // The value is copied because the pointer from getenv may no longer hold the old text after
  // setenv.
  const std::string kept = before ? before : "";
  setenv("XDG_DOCUMENTS_DIR", pelagon_test::MakeTempDir("caldocs").c_str(), 1);
  // Proves that the folder itself did move, so the next check shows a kept path and not an
  // unchanged setting.
  EXPECT_NE(GetConfigFolder() + "ThermistorCalibration.txt", first);
  EXPECT_EQ(ThermistorCalibrationFilePath(), first);
  // A variable that was not set is removed again, not left as an empty string.
  if (before)
    setenv("XDG_DOCUMENTS_DIR", kept.c_str(), 1);
  else
    unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(CalibrationFile, MissingFileIsReportedWithItsPath) {
  SetThermistorCalibrationFilePath(path);
  CXBTProbeCalibration calibration;
  EXPECT_EQ(ReadThermistorCalibration("123", calibration), CalibrationFileNotFound);
  EXPECT_EQ(ThermistorCalibrationMessage(CalibrationFileNotFound), "Thermistor calibration file not found.\n" + path);
  // The last read returned CalibrationFileNotFound, so the text follows the code passed in and the
  // path now set, not the last result.
  EXPECT_EQ(ThermistorCalibrationMessage(CalibrationSerialNotFound),
            "Probe serial number not found in thermistor calibration file.\n" + path);
}

// A folder where the file should be opens but cannot be read: a read error, not a missing serial number.
TEST_F(CalibrationFile, AFileThatCannotBeReadIsAReadError) {
  const std::string folder = pelagon_test::MakeTempDir("calfolder");
  SetThermistorCalibrationFilePath(folder);
  CXBTProbeCalibration calibration;
  EXPECT_EQ(ReadThermistorCalibration("123", calibration), CalibrationReadError);
  EXPECT_EQ(ThermistorCalibrationMessage(CalibrationReadError), "Error reading thermistor calibration file.\n" + folder);
}

}  // namespace

}  // namespace xbt_calibration_file_test
