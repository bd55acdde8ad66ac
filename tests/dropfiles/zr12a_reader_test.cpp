#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_open.h"
#include "dropfiles/probe_drop_file_pelagon_edf.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_pelagon_rawxctd.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "probes/probe_configuration_types.h"
#include "support/test_home.h"

namespace {

using namespace zr12a_reader;

std::unique_ptr<CZR12aDataFile> ReadText(const std::string& text) {
  auto reader = std::make_unique<CZR12aDataFile>();
  CProbeDropFile::CProgressDisplay progress;
  reader->ReadBytes(progress, "x.dta", text);
  return reader;
}

const std::string kHeader = " Probe Type = T-7\r\n       Date = 2019/05/06\r\n       Time = 13:04:05\r\n";

TEST(Zr12aReader, HeaderLines) {
  struct Case {
    std::string text;
    bool accepted;
    const char* type;
    const char* date;
  };
  const Case cases[] = {
      {kHeader, true, "T-7", "2019/05/06"},
      {"Probe Type = T-7\n      Date = 2019/05/06\n       Time = 13:04:05\n", true, "T-7", "2019/05/06"},
      {"  Probe Type = T-7\n       Date = 2019/05/06\n       Time = 13:04:05\n", false, "", ""},
      {" Probe Type = T-7\n       Date = 2019/05/06\n", false, "", ""},
      {" Probe Type = XCTD-01 TSK\n       Date =  2019/05/06\n       Time = 13:04:05\n", true, "XCTD-01",
       " 2019/05/06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto reader = ReadText(c.text);
    EXPECT_EQ(reader->GetFileName(), c.accepted ? "x.dta" : "");
    EXPECT_EQ(reader->GetProbeTypeName(), c.type);
    EXPECT_EQ(reader->GetDropDateText(), c.date);
  }
  std::uint32_t y = 0, m = 0, d = 0;
  EXPECT_FALSE(ReadText(cases[4].text)->GetDropDate(y, m, d));  // the blank after "=" stays
}

// The XBP output rate times the lines: kilosamples per second as the file states them; inflection points
// and damaged rates give none, so that the drop keeps the unit's rate.
TEST(Zr12aReader, XbpOutputRate) {
  const std::pair<const char*, double> cases[] = {
      {"16.0 ksps", 16000.0},   {"0.200 ksps", 200.0},
      {"1.60 ksps", 1600.0},    {"(inflection points)", InvalidValue},
      {"16.0", InvalidValue},   {"-99 ksps", InvalidValue},
      {"0 ksps", InvalidValue}, {"", InvalidValue},
  };
  for (const auto& [text, rate] : cases) {
    SCOPED_TRACE(text);
    auto reader = ReadText(" Probe Type = XBP\r\n       Date = 2019/05/06\r\n       Time = 13:04:05\r\n" +
                           std::string(*text ? "Output Rate   = " : "") + text +
                           "\r\n\r\n  Deceleration (G's, 1G = 9.81m/s^2)\r\n\r\n0.5\r\n");
    ASSERT_EQ(reader->GetPointCount(), 1u);
    EXPECT_EQ(reader->GetXBPSampleRate(), rate);
  }
}

// The XBP sensitivity is the four characters after its label at most: the program's own sensitivities
// (0.0 to 100.0, one decimal) fit in them.
TEST(Zr12aReader, XbpSensitivityTakesFourCharacters) {
  const std::pair<const char*, double> cases[] = {
      {"12.3", 12.3}, {"12.345", 12.3}, {"7", 7.0}, {"100.0", 100.0}, {"0.0", 0.0}};
  for (const auto& [text, sensitivity] : cases) {
    SCOPED_TRACE(text);
    auto reader = ReadText(" Probe Type = XBP\r\n       Date = 2019/05/06\r\n       Time = 13:04:05\r\n"
                           "Sensitivity   = " + std::string(text) +
                           "\r\n\r\n  Deceleration (G's, 1G = 9.81m/s^2)\r\n\r\n0.5\r\n");
    EXPECT_DOUBLE_EQ(reader->GetXBPProbeSensitivity(), sensitivity);
  }
}

TEST(Zr12aReader, TableReading) {
  const std::string text = "\n   title line\n   0.1 x\n\n   0.05 1 2 3 4 5 6\n1 2 3\n\n9";
  CLineSource in(text);
  std::string line;
  ASSERT_TRUE(FindLineByField(in, line, "0.0", 0));
  EXPECT_EQ(line, "   0.05 1 2 3 4 5 6");
  // Rows are cut or padded to four fields; an empty line is no row.
  CFieldTable table;
  std::uint32_t lastFields = 0;
  EXPECT_EQ(ReadFieldTable(in, table, 4, &lastFields), 3u);
  EXPECT_EQ(lastFields, 1u);
  const double x = InvalidValue;
  EXPECT_EQ(table.values, (std::vector<double>{0.05, 1, 2, 3, 1, 2, 3, x, 9, x, x, x}));
  ASSERT_EQ(table.rowStarts.size(), 3u);
  EXPECT_EQ(FieldText(text, table.rowStarts[0], 0), "0.05");
  EXPECT_EQ(FieldText(text, table.rowStarts[0], 6), "6");
  EXPECT_EQ(FieldText(text, table.rowStarts[1], 3), "");
  EXPECT_EQ(ReadFieldTable(in, table, 4), 0u);  // the stream has failed
  CLineSource two("a b\n");
  EXPECT_FALSE(FindLineByField(two, line, "b", 2));
}

// Field values, the binary frame word (an all-ones word gives -1, as a missing one) and the record values,
// which never write past the caller's array.
TEST(Zr12aReader, FieldsFrameWordsAndRecordValues) {
  auto reader = ReadText(" Probe Type = TSK XCTD\n       Date = 2019/05/06\n       Time = 13:04:05\n\nhead\n\n"
                         "0 00000000000000000000000000000101 * 0.0 12.5* 1,5 -99\n"
                         "1 11111111111111111111111111111111 * 1e3 abc\n"
                         "2 10000000000000000000000000000000 * -3 x y z\n"
                         "3 0101 *\n"
                         "4 000000000000000 0000000000000000 *\n");
  ASSERT_EQ(reader->GetPointCount(), 5u);
  EXPECT_TRUE(reader->AreXCTDFramesSynchronized());
  EXPECT_EQ(reader->GetXCTDFrameAt(0), 5);
  EXPECT_EQ(reader->GetXCTDFrameAt(1), -1);
  EXPECT_EQ(reader->GetXCTDFrameAt(2), 0x80000000ll);
  EXPECT_EQ(reader->GetXCTDFrameAt(3), -1);
  EXPECT_EQ(reader->GetXCTDFrameAt(4), -1);
  EXPECT_EQ(reader->GetXCTDFrameAt(5), -1);
  EXPECT_EQ(reader->GetXCTDDepthAt(0), 0.0);
  EXPECT_EQ(reader->GetXCTDTemperatureAt(0), 12.5);
  EXPECT_EQ(reader->GetXCTDConductivityAt(0), 1.0);
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDSalinityAt(0)));  // the invalid-data text
  EXPECT_EQ(reader->GetXCTDDepthAt(1), 1000.0);
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureAt(1)));
  EXPECT_EQ(reader->GetXCTDDepthAt(2), -3.0);
  EXPECT_TRUE(IsMissingValue(reader->GetValue(0, 7)));  // not record 1's first field
  // The texts as the file holds them; none past the table, where the text is left as it was.
  const CZR12aDataFile* zr12a = reader.get();
  std::string text = "unset";
  EXPECT_TRUE(zr12a->GetFieldText(0, 5, text));
  EXPECT_EQ(text, "1,5");
  EXPECT_TRUE(zr12a->GetFieldText(3, 3, text));
  EXPECT_EQ(text, "");
  text = "unset";
  EXPECT_FALSE(zr12a->GetFieldText(0, 7, text));
  EXPECT_FALSE(zr12a->GetFieldText(5, 0, text));
  EXPECT_EQ(text, "unset");
  EXPECT_TRUE(IsMissingValue(reader->GetValue(-1, 0)));

  std::array<double, 3> three{1, 1, 1};
  reader->GetPointValues(0, three);
  EXPECT_EQ(three[0], 0.0);
  EXPECT_EQ(three[1], 101.0);  // the frame word's digits read as a number
  EXPECT_TRUE(IsMissingValue(three[2]));
  std::array<double, 10> ten;
  ten.fill(42.0);
  reader->GetPointValues(4, ten);
  EXPECT_EQ(ten[7], 42.0);
}

// An unreadable XBT coefficient stays missing instead of becoming a zero calibration.
TEST(Zr12aReader, XbtCoefficients) {
  auto reader = ReadText(kHeader +
                         "Temperature Calibration Coeff. 2 :  1.5e-3\n"
                         "Resistance Calibration Coeff. 1 :  abc\n"
                         "    Time     Depth   Resistance    (C)       (F) \n"
                         "Resistance Calibration Coeff. 3 :  7\n\n"
                         "   -0.1   0.0   4000  25.00  77.00\n"
                         "    0.0   0.0   4000  25.00  77.00\n");
  EXPECT_EQ(reader->GetTemperatureCalibrationCoefficient2(), 0.0015);
  EXPECT_TRUE(IsMissingValue(reader->GetResistanceCalibrationCoefficient1()));
  EXPECT_TRUE(IsMissingValue(reader->GetResistanceCalibrationCoefficient3()));
  EXPECT_EQ(reader->GetPointCount(), 2u);  // the record before the launch is kept
  EXPECT_EQ(reader->GetResistanceAt(1), 4000.0);
}

// XBT and XSV tables open at the first line whose first field begins with "0.0", or at the records before the
// launch directly above it; header lines further up, numbers among them, are passed over. A table without
// such a line (its times start at 0.1) gives no records.
TEST(Zr12aReader, XbtAndXsvTableStart) {
  const std::string xbt = kHeader + "    Time     Depth   Resistance    (C)       (F) \n    (s)\n\n";
  const std::string xsv = " Probe Type = XSV-01\n       Date = 2019/05/06\n       Time = 13:04:05\n";
  struct Case {
    std::string text;
    std::uint32_t points;
    double firstDepth;
  };
  const Case cases[] = {
      {xbt + "   0.0 0.5 1 2 3\n   0.1 1.0 1 2 3\n", 2, 0.5},
      {xbt + "  -0.2 0.1 1 2 3\n  -0.1 0.2 1 2 3\n   0.0 0.5 1 2 3\n   0.1 1.0 1 2 3\n", 4, 0.1},
      {xbt + "  0.05 0.5 1 2 3\n   0.1 1.0 1 2 3\n", 2, 0.5},
      {xbt + "   0.1 0.5 1 2 3\n   0.2 1.0 1 2 3\n   0.3 1.5 1 2 3\n", 0, 0},
      {xbt + "   0.5 10.9 1 2 3\n", 0, 0},
      {xbt + "  (m)  (ohm)\n", 0, 0},
      {xsv + "Serial Number\n1500\n\n  Time  Depth  Freq  SV\n   0.0 0.5 5000 1500\n   0.1 1.0 5000 1501\n",
       2, 0.5},
      {xsv + "1500\n  Time  Depth  Freq  SV\n   0.2 0.5 5000 1500\n   0.3 1.0 5000 1501\n", 0, 0},
      {xsv + "1500\n1501\n  Time  Depth  Freq  SV\n   0.0 0.5 5000 1500\n   0.1 1.0 5000 1501\n", 2, 0.5},
      {xsv + "Probe 0.0\n  # 12 x\n\n   0.0 0.5 5000 1500\n", 1, 0.5},
      {xsv + "  Time  Depth  Freq  SV\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto reader = ReadText(c.text);
    ASSERT_EQ(reader->GetPointCount(), c.points);
    if (c.points > 0) EXPECT_EQ(reader->GetDepthAt(0), c.firstDepth);
  }
}

// Feet are told by how fast the depth grows per second of the time column (records at 10 a second here);
// a missing depth and records before the launch are never taken as evidence. A clock that never rises gives
// no rate: then the depth nine records past the first below the surface tells (beyond 10 is feet).
TEST(Zr12aReader, DepthUnitTest) {
  enum class Clock { Rising, Still };
  auto table = [](double step, bool missingFirst, Clock clock = Clock::Rising) {
    std::ostringstream text;
    text << kHeader << "    Time     Depth\n\n";
    for (int i = 0; i < 20; ++i) {
      const double depth = i < 2 ? 0.0 : (i - 1) * step;
      text << (clock == Clock::Rising ? std::to_string((i - 1) * 0.1) : std::string("0.0")) << " "
           << ((missingFirst && i == 2) ? std::string("x") : std::to_string(depth)) << " 4000 20 68\n";
    }
    return text.str();
  };
  struct Case {
    double step;
    bool missingFirst;
    Clock clock;
    bool feet;
  };
  const Case cases[] = {
      {0.65, false, Clock::Rising, false}, {2.13, false, Clock::Rising, true},
      {0.65, true, Clock::Rising, false},  {2.13, true, Clock::Rising, true},
      {2.13, false, Clock::Still, true},   {0.65, false, Clock::Still, false},
      {2.13, true, Clock::Still, true},
      {1.0, false, Clock::Still, false},  // exactly 10 nine records on is not beyond it
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadText(table(c.step, c.missingFirst, c.clock))->UsesImperialUnits(), c.feet)
        << c.step << " " << c.missingFirst << " " << static_cast<int>(c.clock);
  EXPECT_FALSE(ReadText(kHeader)->UsesImperialUnits());

  // A slow probe: a T-11 falls 1.78 m/s, 5.84 ft/s. Nine records (0.9 s) past the first below the surface a file
  // in feet has gained only 5.3 ft, and still it is in feet.
  auto slow = [](double perRecord) {
    std::ostringstream text;
    text << " Probe Type = T-11\r\n       Date = 2019/05/06\r\n       Time = 13:04:05\r\n    Time     Depth\n\n";
    for (int i = 0; i < 40; ++i) text << std::to_string(i * 0.1) << " " << i * perRecord << " 4000 20 68\n";
    return text.str();
  };
  EXPECT_TRUE(ReadText(slow(0.584))->UsesImperialUnits());
  EXPECT_FALSE(ReadText(slow(0.178))->UsesImperialUnits());
}

TEST(Zr12aReader, XcpParameterLines) {
  double a = InvalidValue, b = InvalidValue, c = InvalidValue;
  EXPECT_TRUE(ParseLabelledDoubleTriple("  Gcca         =1.5 2.5", "  Gcca         =", a, b, c));
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.5);
  EXPECT_TRUE(IsMissingValue(c));
  a = b = InvalidValue;
  EXPECT_TRUE(ParseLabelledDoubleTriple("  Gcca         = 1 x 3", "  Gcca         =", a, b, c));
  EXPECT_EQ(a, 1.0);
  EXPECT_TRUE(IsMissingValue(b));
  // The writer's text for a missing value is none: the gains keep what they held, the next is read on.
  a = b = InvalidValue;
  EXPECT_TRUE(ParseLabelledDoubleTriple("  Gcca         = -99 -99.5 3", "  Gcca         =", a, b, c));
  EXPECT_TRUE(IsMissingValue(a));
  EXPECT_EQ(b, -99.5);
  EXPECT_FALSE(ParseLabelledDoubleTriple("Gcca         = 1", "  Gcca         =", a, b, c));
  EXPECT_FALSE(ParseLabelledDoubleTriple("  Gcca", "  Gcca         =", a, b, c));
  double fh = 0, fz = 9;
  EXPECT_TRUE(ParseLabelledDoublePair("  Fh, Fz       =1.0,2.0", "  Fh, Fz       =", fh, fz));
  EXPECT_EQ(fh, 1.0);
  EXPECT_EQ(fz, 9.0);
  EXPECT_TRUE(ParseLabelledComplex("  Declination  =  (0.5,-0.25)", "  Declination  =", fh, fz));
  EXPECT_EQ(fh, 0.5);
  EXPECT_EQ(fz, -0.25);
  std::string serial = "old";
  EXPECT_TRUE(ParseLabelledString("  Serial #     =", "  Serial #     =", serial));
  EXPECT_EQ(serial, "old");
  EXPECT_TRUE(ParseLabelledString("  Serial #     = 123 456", "  Serial #     =", serial));
  EXPECT_EQ(serial, "123");
  for (const char* value : {"F", "t", "True", ""}) {
    bool flag = true;
    EXPECT_TRUE(ParseLabelledFlag(std::string("  Tilt Correct =") + value, "  Tilt Correct =", flag));
    EXPECT_FALSE(flag) << value;
  }
  bool flag = false;
  EXPECT_TRUE(ParseLabelledFlag("  True Heading = T", "  True Heading =", flag));
  EXPECT_TRUE(flag);
}

// A damaged XCP file: the block as far as read, no table without its heading, and a short file is not taken
// for raw data.
TEST(Zr12aReader, XcpSectionAndRawTest) {
  auto reader = ReadText(" Probe Type = XCP\n       Date = 2019/05/06\n       Time = 13:04:05\n"
                         "  Probe Area   = abc\n  Year         =2019.5\n  Time Depth Temperature\n");
  EXPECT_EQ(reader->GetXCPProbeArea(), 0.0);
  EXPECT_EQ(reader->GetXCPYear(), 2019.5);
  EXPECT_EQ(reader->GetColumnCount(), 0u);
  auto shortFile = ReadText(" Probe Type = XCP\n       Date = 2019/05/06\n       Time = 13:04:05\n"
                            "  Time Depth Temp\n\n0.0 1.0 20\n0.1 1.6 20\n");
  EXPECT_EQ(shortFile->GetPointCount(), 2u);
  EXPECT_FALSE(HoldsRawXCPData(*shortFile));
  // One point: its depth and time past it are all missing alike, and still it holds processed values.
  auto onePoint = ReadText(" Probe Type = XCP\n       Date = 2019/05/06\n       Time = 13:04:05\n"
                           "  Time Depth Temp\n\n0.0 1.0 20\n");
  EXPECT_EQ(onePoint->GetPointCount(), 1u);
  EXPECT_FALSE(HoldsRawXCPData(*onePoint));
}

// The sample column is taken whole, truncated toward zero; a cell beyond an int answers 0, as a missing one.
TEST(Zr12aReader, XcpSamplesAreTruncated) {
  std::string rows;
  for (const char* sample : {"41.9", "-3.7", "3e10", "-3e10", "x"})
    rows += "0.1 1.0 20 0 0 0 0 0 " + std::string(sample) + " 0 0 0 0 0 0 0 0 0 0\n";
  auto reader = ReadText(" Probe Type = XCP\n       Date = 2019/05/06\n       Time = 13:04:05\n"
                         "  Time Depth Temp\n\n" + rows);
  ASSERT_EQ(reader->GetPointCount(), 5u);
  const int expected[] = {41, -3, 0, 0, 0};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(reader->GetXCPSampleAt(p), expected[p]) << p;
}

TEST(Zr12aReader, DebugListing) {
  CZR12aDataFile fresh;
  const std::string listing = fresh.DebugListing();
  EXPECT_EQ(listing.substr(0, 27), std::string(11, ' ') + "ProbeTypeStr: \r\n");
  EXPECT_NE(listing.find("          XCP ProbeArea: 0\r\n"), std::string::npos);
  EXPECT_NE(listing.find("        XCP TrueHeading: false\r\n"), std::string::npos);
  EXPECT_NE(listing.find("     XCP TiltCorrection: true\r\n"), std::string::npos);
  auto reader = ReadText(" Probe Type = XSV-01\n       Date = 2019/05/06\n       Time = 13:04:05\n"
                         "0.0 1 2 3\n0.1 4.68 -0.00063 2019\n");
  const std::string table = reader->DebugListing();
  EXPECT_NE(table.find(std::string(16, ' ') + "4.68" + std::string(12, ' ') + "-0.00063" + std::string(16, ' ') +
                       "2019\r\n"),
            std::string::npos);
  const std::filesystem::path path = std::filesystem::path(pelagon_test::MakeTempDir("zr12a_listing")) / "zr12a_listing.txt";
  CProbeDropFile::CProgressDisplay progress;
  reader->WriteDebugDump(progress, path.string());
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), table);
  std::filesystem::remove(path);
  EXPECT_FALSE(reader->Write("/nonexistent-folder/x.dta"));
}

// The reader of each extension (compared lower-cased, only the part after the name's last point).
TEST(ProbeDropFileFactory, ReaderByExtension) {
  struct Case {
    const char* path;
    bool reader;
  };
  const Case cases[] = {{"/data/DROP.DTA", true}, {"/data/drop.dta", true}, {"/a.b/name", false},
                        {"x.rdffilelist", false}, {"msg.bufr.txt", false},   {"x.dta.bak", false}};
  for (const Case& c : cases) EXPECT_EQ(MakeProbeDropFileReader(c.path) != nullptr, c.reader) << c.path;

  MetFileIO::CFileFilter filter;
  BuildProbeDropFileFilter(filter);
  std::vector<std::string> descriptions;
  for (const auto& element : filter.Elements()) descriptions.push_back(element.GetDescription());
  EXPECT_EQ(descriptions, (std::vector<std::string>{"ZR40 Export Data File", "ZR12a Data File",
                                                     "Pelagon Ocean Probe Raw Data File",
                                                     "Pelagon Ocean Probe Raw Data File List",
                                                     "Pelagon raw XCTD data", "WMO BUFR Message",
                                                     "SEAS2000 Binary XBT File"}));
  EXPECT_EQ(filter.Elements()[1].GetFilterText().substr(0, 23), "ZR12a Data File (*.dta)");

  // A cancelled read gives no reader.
  struct Cancelled : CProbeDropFile::CProgressDisplay {
    bool ShouldContinue() override { return false; }
  } cancelled;
  EXPECT_EQ(CreateProbeDropFileReader("/nonexistent/x.dta", cancelled), nullptr);
  CProbeDropFile::CProgressDisplay shown;
  auto missing = CreateProbeDropFileReader("/nonexistent/x.dta", shown);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetProbeTypeName(), "");
}

// Every kind the open dialog offers has its reader, except the raw data file list, which no reader reads.
TEST(ProbeDropFileFactory, EveryOfferedKindButTheFileListHasAReader) {
  MetFileIO::CFileFilter filter;
  BuildProbeDropFileFilter(filter);
  for (const auto& element : filter.Elements()) {
    for (const std::string& name : {"/data/drop." + element.GetExtension(), "/data/DROP." + element.GetExtension()}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(MakeProbeDropFileReader(name) != nullptr, element.GetExtension() != "rdffilelist");
    }
  }
}

// The open dialog offers the kinds of the filter, one by one in its order, under its own title.
TEST(ProbeDropFileFactory, OpenDialogOffersTheKindsOfTheFilter) {
  std::string title, offered;
  SetProbeDropFileScreens({[&](const std::string& caption, const std::string& filter, std::vector<std::string>&) {
                             title = caption;
                             offered = filter;
                             return false;
                           },
                           {}});
  std::vector<std::string> paths;
  EXPECT_FALSE(ShowOpenProbeDropFilesDialog(paths));
  SetProbeDropFileScreens({});
  EXPECT_EQ(title, "Select Probe Drop Files");
  // Each kind's extension in both halves: the dialog matches the files against the half after the bar.
  EXPECT_EQ(offered,
            "ZR40 Export Data File (*.edf)|*.edf|ZR12a Data File (*.dta)|*.dta|"
            "Pelagon Ocean Probe Raw Data File (*.rdf)|*.rdf|"
            "Pelagon Ocean Probe Raw Data File List (*.rdffilelist)|*.rdffilelist|"
            "Pelagon raw XCTD data (*.raw_xctd)|*.raw_xctd|WMO BUFR Message (*.bufr)|*.bufr|"
            "SEAS2000 Binary XBT File (*.bin)|*.bin");
}

// What a reader answers for what its file does not hold.
TEST(ProbeDropFileInterface, Defaults) {
  struct Bare : CProbeDropFile {
    void Read(CProgressDisplay&, const std::string&) override {}
    void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
    std::string GetKindExtension() override { return {}; }
    std::string GetKindDescription() override { return {}; }
    std::string GetFileName() override { return {}; }
    std::string GetProbeTypeName() override { return {}; }
    std::string GetSequenceNumber() override { return {}; }
    std::string GetProbeSerialNumber() override { return {}; }
  } bare;
  EXPECT_EQ(bare.GetPointCount(), 0u);
  EXPECT_EQ(bare.GetXCTDFrameAt(0), -1);
  EXPECT_EQ(bare.GetXCPSampleAt(0), 0);
  EXPECT_TRUE(bare.IsUncalibratedTemperatureOnly());
  EXPECT_TRUE(bare.HasResistanceData());
  EXPECT_TRUE(bare.HasXBPDecelerationData());
  EXPECT_FALSE(bare.UsesImperialUnits());
  EXPECT_TRUE(IsMissingValue(bare.GetLatitude()));
  EXPECT_TRUE(IsMissingValue(bare.GetXCPRealCorrelationAt(3)));
  std::uint32_t y = 5, m = 5, d = 5;
  EXPECT_FALSE(bare.GetDropDate(y, m, d));
  EXPECT_EQ(y, 5u);
}

}  // namespace

namespace {

using namespace PelagonEDF;

// The interpretation of an export data file's lines is the reader's own virtual step: a reader built on it
// gets the kept lines before the table (first line and empty lines left out), and only when the read was not
// cancelled.
TEST(EdfHeaderFields, ParseLinesIsTheReadersOwnStep) {
  struct Interpreting : CPelagonEDFFile {
    std::vector<std::string> seen;
    int calls = 0;
    void ParseLines(CProgressDisplay& progress, const std::vector<std::string_view>& lines) override {
      ++calls;
      seen.assign(lines.begin(), lines.end());
      CPelagonEDFFile::ParseLines(progress, lines);
    }
  };
  const std::string text = "// ZR40 EXPORT DATA FILE  (EDF)\r\nProbe Type       :  T-7\r\n\r\n// Data\r\n1 2 3\r\n";
  Interpreting reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadText(progress, "x.edf", text);
  EXPECT_EQ(reader.calls, 1);
  EXPECT_EQ(reader.seen, (std::vector<std::string>{"Probe Type       :  T-7", "// Data"}));
  EXPECT_EQ(reader.GetProbeTypeName(), "T-7");
  EXPECT_EQ(reader.GetPointCount(), 1u);

  struct Cancelling : CProbeDropFile::CProgressDisplay {
    bool ShouldContinue() override { return false; }
  } cancelling;
  Interpreting cancelled;
  cancelled.ReadText(cancelling, "x.edf", text);
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_EQ(CPelagonEDFFile::CheckHeaderLine("// ZR40 EXPORT DATA FILE  (EDF)   "), 3);
  std::string value = "kept";
  const std::vector<std::string_view> lines = {"Latitude      :  12 30.00N"};
  EXPECT_TRUE(CPelagonEDFFile::FindLabelledValue(lines, "Latitude      :", value));
  EXPECT_EQ(value, "12 30.00N");
}

// The export data file header labels: blank for blank, the alternative labels of version 2 files and of the XBT
// coefficients, matching only at the start of lines and only before the data.
TEST(EdfHeaderFields, LabelsMatchExactly) {
  EXPECT_EQ(HeaderElements().size(), 72u);
  EXPECT_EQ(std::string(HeaderElements()[NumDataFields].label).size(), 19u);
  EXPECT_EQ(std::string(HeaderElements()[NumInfoFields].label).size(), 18u);
  EXPECT_EQ(std::string(HeaderElements()[SurfaceOffset].label).size(), 28u);
  EXPECT_EQ(CheckHeaderLine("// This is a ZR40 EXPORT DATA FILE  (EDF)"), 2);
  EXPECT_EQ(CheckHeaderLine("// ZR40 EXPORT DATA FILE  (EDF)"), 3);
  EXPECT_EQ(CheckHeaderLine("// ZR40 EXPORT DATA FILE (EDF)"), 0);

  CHeaderFields fields;
  fields.Match({"Latitude      :  12 30.00N", "Temperature Calibration Coeff. 2 :  0.5",
                "Depth Coeff. 2   :  6.691", "Num Data Fields  :  4", "Salinity         :  35",
                "Serial Number    :   ", "Serial #      :  998", "Tilt Correct     : T ", "True Heading     : T",
                "// Data Fields", "Probe Type       :  T-7"});
  EXPECT_EQ(fields.AsPosition(Latitude), 12.5);
  EXPECT_TRUE(IsInvalidValue(fields.AsPosition(Longitude)));
  EXPECT_EQ(fields.AsDouble(Temperature2), 0.5);
  EXPECT_EQ(fields.AsDouble(DepthCoeff2), 6.691);
  EXPECT_EQ(fields.AsDouble(XCPDepthCoeff2), 6.691);
  // A label matches blank for blank: one blank fewer before the colon is another label.
  EXPECT_EQ(fields.Text(NumDataFields), "");
  EXPECT_TRUE(IsInvalidValue(fields.AsDouble(Salinity)));
  EXPECT_EQ(fields.Text(SerialNumber), "998");
  EXPECT_FALSE(fields.AsBoolean(TiltCorrect));
  EXPECT_TRUE(fields.AsBoolean(TrueHeading));
  EXPECT_EQ(fields.Text(ProbeType), "");  // after the data begins
  EXPECT_EQ(fields.Listing().substr(0, 26), "       Raw Data Filename:\n");

  const struct {
    const char* line;
    Field field;
    const char* text;
  } labels[] = {
      {"Num Data Fields   :  4", NumDataFields, "4"},
      {"Num Data Fields  :  4", NumDataFields, ""},
      {"Salinity          :  35.5 ppt", Salinity, "35.5 ppt"},
      {"Salinity         :  35.5 ppt", Salinity, ""},
      {"Probe Sensitivity:  0.25", ProbeSensitivity, "0.25"},
      {"Probe Sensitivity :  0.25", ProbeSensitivity, ""},
      {"  Probe Type       :  T-7", ProbeType, ""},  // only at the start of a line
      {"Gcca1            : 1.5", Gcca1, "1.5"},
      {"Gcca1            :1.5", Gcca1, ""},  // the label ends in its blank
  };
  for (const auto& c : labels) {
    CHeaderFields one;
    one.Match({c.line});
    EXPECT_EQ(one.Text(c.field), c.text) << c.line;
  }
}

// "-99" in a header field: the value -99 where the writer never marks an unknown value (the XBT calibration
// coefficients, left out when unknown), unknown where it writes its invalid-data text for one. A longitude of
// 99 degrees west is a position whatever its spelling.
TEST(EdfHeaderFields, MinusNinetyNineIsAValueOnlyWhereTheWriterNeverMeansUnknown) {
  const struct {
    const char* line;
    Field field;
    double value;  // InvalidValue: read as unknown
  } cases[] = {
      {"Temperature Calibration Coeff. 1 :  -99", Temperature1, -99.0},
      {"Temperature Calibration Coeff. 3 :  -99  ", Temperature3, -99.0},
      {"Resistance Calibration Coeff. 2 :  -99", ResistanceCoeff2, -99.0},
      {"Resistance Calibration Coeff. 3 :  //", ResistanceCoeff3, InvalidValue},
      {"Temperature1      :  -99", Temperature1, InvalidValue},  // XCTD, scientific when known
      {"Temperature2      :  -9.900000E+01", Temperature2, -99.0},
      {"Terminal Depth   :  -99", TerminalDepth, InvalidValue},
      {"Depth Coeff. 1   :  -99", DepthCoeff1, InvalidValue},
      {"Salinity          :  -99", Salinity, InvalidValue},
      {"Temp Correction 1: -99", TempCorrection1, InvalidValue},
      {"Gcca1            : -99.5", Gcca1, -99.5},
      {"Fh               : -99", Fh, InvalidValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CHeaderFields fields;
    fields.Match({c.line});
    const double value = fields.AsDouble(c.field);
    if (IsInvalidValue(c.value))
      EXPECT_TRUE(IsInvalidValue(value)) << value;
    else
      EXPECT_EQ(value, c.value);
  }
  for (const char* longitude :
       {"Longitude        :  99 0.00000W", "Longitude     :  -99", "Longitude     :  -99.0"}) {
    SCOPED_TRACE(longitude);
    CHeaderFields fields;
    fields.Match({"Latitude         :  12 30.00000N", longitude});
    EXPECT_EQ(fields.AsPosition(Longitude), -99.0);
  }
}

}  // namespace

namespace {

std::string RawLine(const std::string& firstField) {
  std::string line = firstField + "," + std::string(32, '0') + "," + std::string(32, '1') + "," +
                     std::string(31, '0') + "1,";
  return line;
}

// Raw XCTD files: one word per line of the raw form, an all-ones word included; the reader's name normalises
// to the sea XCTD-01, whose processing takes each word as a whole frame.
TEST(RawXctdReader, WordsAndProbeType) {
  CPelagonRawXCTDTSKFile reader;
  const std::string lines = RawLine(std::string(31, '0') + "1") + "\r\n" + RawLine(std::string(32, '1')) + "\n" +
                            "too short,\n" + RawLine("1" + std::string(31, '0')) + "\n" +
                            RawLine(std::string(32, '1')).replace(65, 1, ";") + "\n";
  reader.ReadBytes("drop.raw_xctd", lines);
  ASSERT_EQ(reader.GetPointCount(), 3u);
  EXPECT_EQ(reader.GetXCTDFrameAt(0), 1);
  EXPECT_EQ(reader.GetXCTDFrameAt(1), 0xFFFFFFFFll);
  EXPECT_EQ(reader.GetXCTDFrameAt(2), 0x80000000ll);
  for (int past : {3, 4, 100, -1}) EXPECT_EQ(reader.GetXCTDFrameAt(past), 0) << past;
  EXPECT_TRUE(reader.HasRawXCTDFrames());
  EXPECT_TRUE(reader.AreXCTDFramesSynchronized());
  EXPECT_EQ(reader.GetProbeTypeName(), "XCTD-01 TSK Air-launched");
  EXPECT_EQ(reader.GetStoredProbeTypeId(), kBuiltInProbeTypes[10].probeTypeId);  // XCTD-01
  EXPECT_EQ(ResolveProbeTypeId(reader), kBuiltInProbeTypes[10].probeTypeId);
  EXPECT_NE(ResolveProbeTypeId(reader), kBuiltInProbeTypes[21].probeTypeId);  // not AXCTD-01 (Air-launched)

  auto missing = MakeProbeDropFileReader("/nonexistent/x.RAW_XCTD");
  ASSERT_NE(missing, nullptr);
  CProbeDropFile::CProgressDisplay progress;
  missing->Read(progress, "/nonexistent/x.RAW_XCTD");
  EXPECT_EQ(missing->GetPointCount(), 0u);
  EXPECT_EQ(missing->GetFileName(), "/nonexistent/x.RAW_XCTD");
}

}  // namespace
