// Raw data files, built here byte by byte from the container and tag layout (a directory of 12-byte tagged
// entries after "SRDF", or the legacy fixed positions), never with the reader's own byte readers: every
// element read back, the legacy layout, the dumps, and damaged files (cut, counts too large, offsets outside).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_pelagon_rdf.h"
#include "support/test_home.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& b, std::size_t at, std::uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}
void PutFloat(Bytes& b, std::size_t at, float f) { PutU32(b, at, FloatBits(f)); }
void PutDouble(Bytes& b, std::size_t at, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  PutU32(b, at, static_cast<std::uint32_t>(bits));
  PutU32(b, at + 4, static_cast<std::uint32_t>(bits >> 32));
}
void PutText(Bytes& b, std::size_t at, const std::string& text) {
  if (b.size() < at + text.size()) b.resize(at + text.size());
  std::memcpy(b.data() + at, text.data(), text.size());
}

// A directory-layout file: "SRDF", the directory offset, the payloads, then the directory (count and entries).
class CRdfBuilder {
 public:
  struct DirEntry {
    std::uint16_t tag, type;
    std::uint32_t count, offset;
  };

  CRdfBuilder() { PutText(bytes, 0, "SRDF"), PutU32(bytes, 4, 0); }

  // A payload placed at the end of the payloads so far; answers its offset.
  std::uint32_t Payload(const Bytes& payload) {
    const std::size_t at = bytes.size();
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return static_cast<std::uint32_t>(at);
  }
  CRdfBuilder& Text(std::uint16_t tag, const std::string& text) {
    entries.push_back({tag, 2, static_cast<std::uint32_t>(text.size()), Payload(Bytes(text.begin(), text.end()))});
    return *this;
  }
  CRdfBuilder& Inline(std::uint16_t tag, std::uint32_t value, std::uint16_t type = 4) {
    entries.push_back({tag, type, 0, value});
    return *this;
  }
  CRdfBuilder& Float(std::uint16_t tag, float value) {
    Bytes p;
    PutFloat(p, 0, value);
    entries.push_back({tag, 5, 1, Payload(p)});
    return *this;
  }
  CRdfBuilder& Raw(std::uint16_t tag, std::uint16_t type, std::uint32_t count, const Bytes& payload) {
    entries.push_back({tag, type, count, Payload(payload)});
    return *this;
  }
  CRdfBuilder& Add(const DirEntry& e) {
    entries.push_back(e);
    return *this;
  }
  Bytes Build(std::uint16_t statedCount = 0xFFFF) const {
    Bytes out = bytes;
    const std::size_t directory = out.size();
    PutU32(out, 4, static_cast<std::uint32_t>(directory));
    PutU16(out, directory, statedCount == 0xFFFF ? static_cast<std::uint16_t>(entries.size()) : statedCount);
    std::size_t at = directory + 2;
    for (const auto& e : entries) {
      PutU16(out, at, e.tag);
      PutU16(out, at + 2, e.type);
      PutU32(out, at + 4, e.count);
      PutU32(out, at + 8, e.offset);
      at += 12;
    }
    return out;
  }

  Bytes bytes;
  std::vector<DirEntry> entries;
};

// A recording progress display that can cancel after a number of steps.
class CCountingProgress : public CProbeDropFile::CProgressDisplay {
 public:
  void Increment() override { ++steps; }
  bool ShouldContinue() override { return cancelAfter < 0 || steps < cancelAfter; }
  int steps = 0;
  int cancelAfter = -1;
};

std::unique_ptr<PelagonRDFFile::CFile> ReadRdf(const Bytes& bytes) {
  auto reader = std::make_unique<PelagonRDFFile::CFile>();
  CProbeDropFile::CProgressDisplay progress;
  reader->ReadBytes(progress, "drop.rdf", bytes);
  return reader;
}

std::string Dump(PelagonRDFFile::CFile& reader) {
  CProbeDropFile::CProgressDisplay progress;
  return reader.DumpText(progress);
}

bool Has(const std::string& dump, const std::string& line) {
  return dump.find(line + "\r\n") != std::string::npos;
}

Bytes XBPInfoRecord() {
  Bytes r;
  PutU32(r, 0, 0xFFFFFFFFu);
  for (int i = 0; i < 5; ++i) PutDouble(r, 4 + 8 * static_cast<std::size_t>(i), 1.5 * (i + 1));
  return r;
}

Bytes ProbeLoadRecord() {
  Bytes r(110, 0);
  PutText(r, 0, "07/04/2019");
  PutText(r, 20, "09:05:07");
  PutU32(r, 56, 0xFFFFFFFFu);  // Test_Result
  PutU32(r, 88, 0xFFFFFFFFu);  // DetectLaunchTime
  r[100] = 2;                  // CancelPrelaunch
  PutU32(r, 101, 1);           // CollectDataTime at the odd position after the flag
  return r;
}

// Every element of the directory layout read back through the getters, and the dump-only ones in the dump.
TEST(RdfReader, EveryElementOfTheDirectoryLayout) {
  CRdfBuilder b;
  b.Text(250, "T-7").Inline(252, 1).Float(253, 760.0f);
  Bytes rate;
  PutU16(rate, 0, 0);  // not valid, coefficients still read
  PutFloat(rate, 2, -0.00225f);
  PutFloat(rate, 6, 6.691f);
  b.Raw(254, 0, 1, rate);
  Bytes correction;
  PutU16(correction, 0, 5);
  PutFloat(correction, 2, 0.25f);
  PutFloat(correction, 6, 1.5f);
  b.Raw(255, 0, 1, correction);
  Bytes points;
  PutFloat(points, 0, std::numeric_limits<float>::quiet_NaN());
  PutFloat(points, 4, 2.5f);
  PutU16(points, 8, 0xFFFF);
  b.Raw(257, 0, 1, points);
  b.Float(258, 100.0f).Float(259, 2000.0f);
  b.Inline(260, 8);
  b.Text(261, "Ship").Text(262, "Cruise");
  const char* values[] = {"07/04/2019", "09:05:07", "17", "12 30.00000S", "33 30.00000W", "1234567", "Explorer", "C-7"};
  for (int i = 0; i < 8; ++i) b.Text(static_cast<std::uint16_t>(269 + i), values[i]);
  b.Text(287, "0.12345D+02").Text(290, "  -3.5E-04 ").Text(288, "1.5d-03");
  b.Inline(293, 3).Text(294, "Calm sea").Text(296, "Third");
  b.Float(309, -2.0f).Float(310, 35.5f).Inline(311, 6);
  Bytes words;
  for (int i = 0; i < 10; ++i) PutFloat(words, 4 * static_cast<std::size_t>(i), static_cast<float>(i) + 0.5f);
  b.Raw(312, 5, 10, words).Inline(317, 3, 3).Inline(329, 7);
  b.Text(313, "07/04/2019").Inline(327, 0x00010005u, 3).Inline(330, 40);
  b.Text(318, "0").Text(319, "5").Text(320, "  -1.5e-3 m").Text(322, "abc");
  b.Raw(331, 0, 1, XBPInfoRecord()).Raw(332, 0, 1, ProbeLoadRecord()).Inline(333, 4);
  Bytes equation(403, 0);
  PutU16(equation, 0, 1);
  b.Raw(314, 0, 1, equation);
  b.Float(315, 0.98f);
  b.Text(400, "unnamed");
  auto reader = ReadRdf(b.Build());

  EXPECT_EQ(reader->GetProbeTypeName(), "T-7");
  EXPECT_EQ(reader->GetFileName(), "drop.rdf");
  EXPECT_EQ(reader->GetTerminalDepth(), 760.0);
  EXPECT_EQ(reader->GetDepthCoefficientB(), static_cast<double>(6.691f));
  EXPECT_EQ(reader->GetDepthCoefficientC(), static_cast<double>(-0.00225f));
  EXPECT_EQ(reader->GetXCTDDepthCoefficient1(), 0.0);
  EXPECT_EQ(reader->GetXCTDDepthCoefficient2(), static_cast<double>(6.691f));
  EXPECT_EQ(reader->GetXBTOffset(), 100.0);
  EXPECT_EQ(reader->GetXBTScale(), 2000.0);
  EXPECT_FALSE(reader->UsesImperialUnits());  // the display units are shown, not applied

  EXPECT_EQ(reader->GetInformationFieldCount(), 2);
  EXPECT_EQ(reader->GetInformationFieldLabel(0), "Ship");
  EXPECT_EQ(reader->GetInformationFieldValue(1), "C-7");
  EXPECT_EQ(reader->GetInformationFieldLabel(2), "");
  EXPECT_EQ(reader->GetSequenceNumber(), "17");
  EXPECT_EQ(reader->GetProbeSerialNumber(), "1234567");
  EXPECT_EQ(reader->GetDropDateText(), "07/04/2019");
  std::uint32_t y = 0, m = 0, d = 0;
  ASSERT_TRUE(reader->GetDropDate(y, m, d));
  EXPECT_EQ(y * 10000 + m * 100 + d, 20190704u);
  ASSERT_TRUE(reader->GetDropTime(y, m, d));
  EXPECT_EQ(y * 10000 + m * 100 + d, 90507u);
  EXPECT_DOUBLE_EQ(reader->GetLatitude(), -12.5);
  EXPECT_DOUBLE_EQ(reader->GetLongitude(), -33.5);

  ASSERT_EQ(reader->GetMemoLineCount(), 3);
  EXPECT_EQ(reader->GetMemoLine(0), "Calm sea");
  EXPECT_EQ(reader->GetMemoLine(1), "");
  EXPECT_EQ(reader->GetMemoLine(2), "Third");

  EXPECT_DOUBLE_EQ(reader->GetZR20TemperatureCoefficient1(), 12.345);
  EXPECT_EQ(reader->GetZR20TemperatureCoefficient2(), 1.5);
  EXPECT_EQ(reader->GetZR20TemperatureCoefficient3(), 0.0);
  EXPECT_DOUBLE_EQ(reader->GetZR20ConductivityCoefficient1(), -0.00035);

  // 10 words of 3 items: 3 whole records, word 9 still reachable as row 3, column 0.
  EXPECT_EQ(reader->GetPointCount(), 3u);
  EXPECT_EQ(reader->GetColumnCount(), 3u);
  EXPECT_EQ(reader->GetResistanceAt(2), 7.5);
  EXPECT_EQ(reader->GetValue(3, 0), 9.5);
  EXPECT_TRUE(IsMissingValue(reader->GetValue(3, 1)));
  EXPECT_EQ(reader->GetXCTDFrameAt(0), FloatBits(1.5f));
  EXPECT_EQ(reader->GetXCTDFrameAt(static_cast<int>(reader->GetPointCount())), 0);
  EXPECT_EQ(reader->GetXCTDFrameAt(-1), 0);

  EXPECT_EQ(reader->GetXBPProbeSensitivity(), 5.0);
  EXPECT_EQ(reader->GetXCTDTemperatureCoefficient2(), -0.0015);
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureCoefficient3()));
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureCoefficient4()));  // "abc"
  EXPECT_EQ(reader->GetXBPDecelerationAt(0), 2.5 / 5.0);

  const std::string dump = Dump(*reader);
  for (const char* line :
       {"Probe Name: T-7", "Units: Imperial", "Terminal Depth: 760", "Drop Rate Coefficient - Valid: false",
        "Drop Rate Correction - Valid: 5", "Drop Rate Correction - Coefficient A: 1.5",
        "XBT Offset = 100", "XBT Scale = 2000",
        "Number of information fields: 8", "Information Field 7 label: Ship", "Information Field 1 label: ",
        "Information Field 8 data: C-7", "ZR20CalStr Calibration string 4: 0.12345E+02",
        "ZR20CalStr Calibration string 5: 1.5d-03", "ZR20CalStr Temperature 1: 12.345",
        "Number of memo lines: 3", "Memo Line 3: Third", "Display scaling (minimum): -2",
        "Display scaling (maximum): 35.5", "Number of data items: 6", "Number of Items per Record: 3",
        "Number of Records: 3", "Y2K Date: 07/04/2019", "Launch Index: 65541",
        "Calibration Coefficient String 5: abc",
        "PrelaunchAcceptState: 4294967295", "TimeMarkImpactDuration: 6", "Test_Result: -1",
        "DetectLaunchTime: 4294967295", "CollectDataTime: 1", "CancelPrelaunch: true", "TerminatedByUser: false",
        "Hardware: ZR40 Ethernet", "File allocation size = 4294967295", "DepthCorrection: 0.98",
        "PROBENAME = 250", "NUMITEMSPERDATARECORD_LONG = 329", "NEXT = 334",
        "     TagID  DataType     Count    Offset"})
    EXPECT_TRUE(Has(dump, line)) << line;
  auto field = [](const std::string& text, std::size_t width) { return std::string(width - text.size(), ' ') + text; };
  EXPECT_TRUE(Has(dump, "Pressure point 0: " + field("0", 12) + field("2.5", 12) + field("-1", 8)));
  EXPECT_TRUE(Has(dump, "Calibration Coefficient String 2: 5" + field("5", 15)));
  EXPECT_TRUE(Has(dump, "      StandardEquation Record 0: false" + field("0", 20) + field("0", 20) + field("0", 20) +
                            field("0", 20)));
  EXPECT_TRUE(Has(dump, "        MultiStageRecordSet Stage 2: false" + field("0", 15) + field("0", 20) +
                            field("0", 20) + field("0", 20) + field("0", 20) + field("0", 20)));
  EXPECT_NE(dump.find("Date: 07/04/2019" + std::string(10, '\0') + "\r\n"), std::string::npos);
  EXPECT_NE(dump.find("        0.50 (0x3F000000)        1.50 (0x3FC00000)        2.50 (0x40200000)\r\n"),
            std::string::npos);
  // The last word stands alone, without a line end.
  EXPECT_EQ(dump.substr(dump.size() - 25), "        9.50 (0x41180000)");
  // The tag outside the catalogue: its fields, 28 blanks, its text.
  EXPECT_NE(dump.find("       400         2         7"), std::string::npos);
  EXPECT_NE(dump.find(std::string(28, ' ') + " unnamed\r\n"), std::string::npos);
  EXPECT_EQ(dump.rfind("File Size: ", 0), 0u);
  EXPECT_EQ(static_cast<PelagonRDFFile::CDepthEquation*>(reader->GetElements()[4])->GetKind(), 1);
}

// The legacy layout: the fixed positions of an XBT file, the resistance from the two calibration readings,
// and the XSV and XCTD forms of the data words.
// Each element class is a CFileElement of its own (the XBT offset and scale apart, which share
// CXBTScaleOffset): it declares its own read of both layouts and its own dump lines, a layout it has no
// place in included.
template <class Element>
constexpr bool DeclaresItsOwnOperations() {
  using Progress = CProbeDropFile::CProgressDisplay;
  using namespace PelagonRDFFile;
  return std::is_same_v<decltype(&Element::Read), void (Element::*)(const Directory&, const Contents&, Progress&)> &&
         std::is_same_v<decltype(&Element::ReadLegacy), void (Element::*)(const Contents&, Progress&)> &&
         std::is_same_v<decltype(&Element::WriteDump), void (Element::*)(std::ostream&, Progress&)> &&
         std::is_same_v<decltype(&Element::GetTag), int (Element::*)() const>;
}

TEST(RdfReader, EveryElementDerivesFromTheElementInterface) {
  using namespace PelagonRDFFile;
  EXPECT_TRUE(DeclaresItsOwnOperations<CDropRateCorrection>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CDepthEquation>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CDepthCorrCoef>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CPressurePoint>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CY2KDate>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CLaunchIndex>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CCalCoeffStrBase>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CXBPInfo>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CProbeLoadInfo>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CHardware>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CNumItemsPerDataRecord>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CInfoLabelBase>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CInfoDataBase>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CDisplayScaleMin>());
  EXPECT_TRUE(DeclaresItsOwnOperations<CDisplayScaleMax>());
  EXPECT_TRUE((std::is_base_of_v<CXBTScaleOffset, CXBTOffset> && std::is_base_of_v<CXBTScaleOffset, CXBTScale>));
}

TEST(RdfReader, LegacyLayout) {
  Bytes b(2138, 0);
  PutText(b, 0, "T-7");
  PutU16(b, 16, 0x1234);
  PutText(b, 18, "ENGLISH");
  PutText(b, 48, "760.5 m");
  PutText(b, 84, " -0.00225");
  PutText(b, 100, "6.691");
  PutFloat(b, 116, 0.0f);
  PutFloat(b, 120, 1.0f);
  PutU16(b, 124, 8);
  PutText(b, 126, "Ship");
  PutText(b, 126 + 18, std::string(18, 'L'));  // no terminator: all 18 bytes
  const char* values[] = {"07/04/2019", "09:05:07", "17", "12 30.00000N", "33 30.00000E", "1234567", "Explorer", "C-7"};
  for (int i = 0; i < 8; ++i) PutText(b, 270 + 36 * static_cast<std::size_t>(i), values[i]);
  PutText(b, 774 + 35 * 3, "0.5D+01");  // string 4
  PutU16(b, 1089, 2);
  PutText(b, 1091, "Calm sea");
  PutText(b, 1127, "Second cast");
  PutU16(b, 2126, 5);
  PutFloat(b, 2128, -2.0f);
  PutFloat(b, 2132, 35.0f);
  PutU16(b, 2136, 30);
  PutFloat(b, 2138, 0.0f);  // the two calibration readings: 18308 and 3193 ohms
  PutFloat(b, 2142, 1.0f);
  PutFloat(b, 2146, std::numeric_limits<float>::infinity());
  auto reader = ReadRdf(b);

  EXPECT_EQ(reader->GetProbeTypeName(), "T-7");
  EXPECT_EQ(reader->GetTerminalDepth(), 760.5);
  EXPECT_EQ(reader->GetDepthCoefficientB(), 6.691);
  EXPECT_EQ(reader->GetDepthCoefficientC(), -0.00225);
  EXPECT_EQ(reader->GetInformationFieldCount(), 2);
  EXPECT_EQ(reader->GetInformationFieldLabel(1), std::string(18, 'L'));
  EXPECT_EQ(reader->GetInformationFieldValue(0), "Explorer");
  EXPECT_DOUBLE_EQ(reader->GetLongitude(), 33.5);
  ASSERT_EQ(reader->GetMemoLineCount(), 2);
  EXPECT_EQ(reader->GetMemoLine(1), "Second cast");
  EXPECT_EQ(reader->GetZR20TemperatureCoefficient1(), 5.0);
  // No calibration coefficient strings in this layout.
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureCoefficient1()));
  EXPECT_EQ(reader->GetXCTDDepthCoefficient4(), 0.0);

  // offset and scale of the line through (1/23928, 0) and (1/8813, 1).
  const long double k2 = 1.0L / 8813.0L, k1 = 1.0L / (k2 - 1.0L / 23928.0L);
  const double scale = static_cast<double>(k1);
  const double offset = static_cast<double>(1.0L - scale * k2);
  EXPECT_NEAR(reader->GetXBTScale(), 13951.535825339066, 1e-9);
  EXPECT_NEAR(reader->GetXBTOffset(), offset, 1e-12);
  // Five records announced, three in the file: the file was cut off, and records it does not hold are none.
  ASSERT_EQ(reader->GetPointCount(), 3u);
  EXPECT_EQ(reader->GetReadWarning(), "The file stops short in its data table: it announces 5 rows; 3 rows were read.");
  ASSERT_EQ(reader->GetColumnCount(), 2u);
  EXPECT_EQ(reader->GetValue(0, 0), 0.0);
  EXPECT_NEAR(reader->GetResistanceAt(0), 18308.0, 0.01);
  EXPECT_FLOAT_EQ(static_cast<float>(reader->GetValue(1, 0)), 0.1f);
  EXPECT_NEAR(reader->GetResistanceAt(1), 3193.0, 0.01);
  EXPECT_EQ(reader->GetResistanceAt(2), 0.0);  // an infinity is no reading
  EXPECT_TRUE(IsMissingValue(reader->GetResistanceAt(4)));  // past the end of the file
  const std::string dump = Dump(*reader);
  for (const char* line : {"Units: ENGLISH", "File allocation size = 4660", "Terminal Depth String: 760.5 m",
                           "Display scaling (minimum): -2", "Drop Rate Coefficient - Valid: true",
                           "ZR20CalStr Calibration string 0: ", "Hardware: Default"})
    EXPECT_TRUE(Has(dump, line)) << line;
  EXPECT_EQ(dump.find("File Size"), std::string::npos);

  // XSV: the words are frequencies, unchanged.
  PutText(b, 0, "XSV-01");
  b[6] = 0;
  EXPECT_EQ(ReadRdf(b)->GetXSVFrequencyAt(1), 1.0);
  // XCTD: records begin with a marker word between 275 and 375.
  Bytes x(2138, 0);
  PutText(x, 0, "XCTD");
  PutU16(x, 2126, 12);
  const float xwords[] = {274.9f, 300.0f, 1.0f, 2.0f, 3.0f, 10.0f, 375.0f, 4.0f, 5.0f, 6.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < 12; ++i) PutFloat(x, 2138 + 4 * i, xwords[i]);
  auto xctd = ReadRdf(x);
  ASSERT_EQ(xctd->GetPointCount(), 2u);
  EXPECT_EQ(xctd->GetColumnCount(), 5u);
  EXPECT_EQ(xctd->GetValue(0, 1), 300.0);
  EXPECT_EQ(xctd->GetValue(0, 0), 0.375);  // the word before the marker and the gap step, then four words
  EXPECT_EQ(xctd->GetValue(1, 4), 6.0);
  EXPECT_EQ(xctd->GetReadWarning(), "");
  // Cut in its second record: the marker is there, its three words are not. The record the file lost is told.
  x.resize(2138 + 4 * 8);
  auto cutXctd = ReadRdf(x);
  EXPECT_EQ(cutXctd->GetPointCount(), 1u);
  EXPECT_EQ(cutXctd->GetReadWarning(), "The file stops short in its data table: 1 row was read.");
  // An XBP file has no legacy data; one too short for the legacy layout reads nothing.
  PutText(b, 0, "XBP");
  b[3] = 0;
  EXPECT_EQ(ReadRdf(b)->GetPointCount(), 0u);
  EXPECT_EQ(ReadRdf(Bytes(b.begin(), b.begin() + 15))->GetProbeTypeName(), "");
  EXPECT_EQ(ReadRdf(Bytes(b.begin(), b.begin() + 16))->GetProbeTypeName(), "XBP");
}

// Damaged files: nothing is read outside the file, counts are kept to their own range, and a file that
// yields no probe name is refused by File > Open with its reason.
TEST(RdfReader, DamagedFiles) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* probe;
    std::uint32_t points;
    const char* error = "";    // why the file is refused
    const char* warning = "";  // what the operator is told of a file that opens
  };
  CRdfBuilder good;
  good.Text(250, "T-5");
  Bytes words(16, 0);
  good.Raw(312, 5, 4, words);
  const Bytes whole = good.Build();
  Bytes cutEntries = whole;
  cutEntries.resize(whole.size() - 6);  // the DATA entry runs past the end
  CRdfBuilder textOutside;
  textOutside.Add({250, 2, 3, 0xFFFFFFF0u});
  CRdfBuilder dataOutside;
  dataOutside.Text(250, "T-5").Add({312, 5, 4, 0xFFFFFFFEu});
  CRdfBuilder tooManyWords;
  tooManyWords.Text(250, "T-5").Raw(312, 5, 10000001, words);
  CRdfBuilder tooManyItems;
  tooManyItems.Text(250, "T-5").Raw(312, 5, 4, words).Inline(317, 11);
  CRdfBuilder moreWordsThanFile;
  moreWordsThanFile.Text(250, "T-5").Raw(312, 5, 9000000, words);
  // The items per row stand in the last entry: cut off with it, the four words would read as four rows of one
  // value, each a value the probe never gave as one.
  CRdfBuilder paired;
  paired.Text(250, "T-5").Raw(312, 5, 4, words).Inline(317, 2);
  const Bytes pairs = paired.Build();
  Bytes cutItems = pairs;
  cutItems.resize(pairs.size() - 6);
  Bytes directoryOutside = whole;
  PutU32(directoryOutside, 4, static_cast<std::uint32_t>(whole.size() - 1));
  const Case cases[] = {
      {"whole", whole, "T-5", 4},
      {"nine bytes", Bytes{'S', 'R', 'D', 'F', 4, 0, 0, 0, 0}, "", 0,
       "The file is 9 bytes long: a Pelagon Ocean Probe Raw Data File holds 10 to 268435456 bytes."},
      // A directory cut short, or one announcing more entries than the file holds, has lost entries that
      // decide how the rest reads: no drop.
      {"entries cut", cutEntries, "", 0,
       "The file ends in its directory: it announces 2 entries, 1 are in the file; it was cut off."},
      {"rows of two", pairs, "T-5", 2},
      {"items per row cut off", cutItems, "", 0,
       "The file ends in its directory: it announces 3 entries, 2 are in the file; it was cut off."},
      {"text outside", textOutside.Build(), "", 0},
      {"data outside", dataOutside.Build(), "T-5", 0, "",
       "The file stops short in its data table: it announces 4 rows; 0 rows were read."},
      {"count too large", tooManyWords.Build(), "T-5", 0},
      {"items too large", tooManyItems.Build(), "T-5", 0},
      // The words up to the end of the file: the 4 of the payload and the directory's 26 bytes.
      {"more words than the file holds", moreWordsThanFile.Build(), "T-5", 10, "",
       "The file stops short in its data table: it announces 9000000 rows; 10 rows were read."},
      {"directory outside", directoryOutside, "", 0, "The file ends before its directory (at byte 52): it is 53 bytes long."},
      {"no entries", Bytes{'S', 'R', 'D', 'F', 8, 0, 0, 0, 0, 0}, "", 0,
       "The file's directory (at byte 8) holds no entries."},
      {"entry count beyond the file", good.Build(60000), "", 0,
       "The file ends in its directory: it announces 60000 entries, 2 are in the file; it was cut off."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = ReadRdf(c.bytes);
    EXPECT_EQ(reader->GetProbeTypeName(), c.probe);
    EXPECT_EQ(reader->GetPointCount(), c.points);
    EXPECT_EQ(reader->GetReadError(), c.error);
    EXPECT_EQ(reader->GetReadWarning(), c.warning);
    Dump(*reader);
  }

  // Counts beyond the catalogue: 25 information fields reach no tags of other elements; 40 memo lines read on
  // into the tags that follow 308, where a text entry is a memo line.
  CRdfBuilder counts;
  counts.Text(250, "T-5").Inline(260, 25).Text(261, "Label");
  for (int i = 0; i < 20; ++i) counts.Text(static_cast<std::uint16_t>(269 + i), "v" + std::to_string(i));
  counts.Inline(293, 40).Text(294, "line 1").Text(318, "1.5").Text(319, "2.5");
  auto reader = ReadRdf(counts.Build());
  EXPECT_EQ(reader->GetInformationFieldCount(), 8);
  EXPECT_EQ(reader->GetInformationFieldLabel(7), "");  // field 13's label tag, not the value of field 0
  EXPECT_EQ(reader->GetInformationFieldValue(7), "v13");
  EXPECT_EQ(reader->GetInformationFieldValue(8), "");
  EXPECT_EQ(reader->GetMemoLineCount(), 40);
  for (int i = 1; i < 40; ++i) EXPECT_EQ(reader->GetMemoLine(i), i == 24 ? "1.5" : i == 25 ? "2.5" : "") << i;
  EXPECT_TRUE(Has(Dump(*reader), "Number of information fields: 25"));

  // The damaged file through File > Open's reader factory names no probe type, the reason it is refused.
  const std::string path = pelagon_test::MakeTempDir("rdf") + "/cut.rdf";
  {
    std::ofstream out(path, std::ios::binary);
    const Bytes bytes = textOutside.Build();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CProbeDropFile::CProgressDisplay progress;
  auto opened = CreateProbeDropFileReader(path, progress);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetKindDescription(), "Pelagon Ocean Probe Raw Data File");
  EXPECT_EQ(opened->GetProbeTypeName(), "");
}

// Values that would be wrong if taken as they stand: integer frame words whose bits look like a NaN, a zero
// probe coefficient, an infinite coefficient text, a cancelled read. The depth correction, which only the
// listing shows, is listed as the file holds it, a NaN too.
TEST(RdfReader, UnsoundValuesAreNotTaken) {
  Bytes words;
  PutU32(words, 0, 0);
  PutU32(words, 4, 0xFFFFFFFFu);  // a frame word of all ones
  PutU32(words, 8, 0x7FC00001u);  // a NaN pattern in the deceleration column
  CRdfBuilder b;
  b.Text(250, "XCTD").Raw(312, 5, 3, words).Inline(317, 3).Text(318, "x").Text(319, "0").Text(320, "1e999");
  b.Float(315, std::numeric_limits<float>::quiet_NaN());
  auto reader = ReadRdf(b.Build());
  EXPECT_EQ(reader->GetXCTDFrameAt(0), 0xFFFFFFFFll);
  EXPECT_EQ(reader->GetValue(0, 1), 0.0);
  EXPECT_EQ(reader->GetValue(0, 2), 0.0);
  EXPECT_TRUE(IsMissingValue(reader->GetXBPDecelerationAt(0)));  // coefficient 0
  EXPECT_TRUE(IsMissingValue(reader->GetXCTDTemperatureCoefficient2()));
  const std::string dump = Dump(*reader);
  EXPECT_TRUE(Has(dump, "DepthCorrection: nan"));
  EXPECT_TRUE(Has(dump, "Calibration Coefficient String 3: 1e999"));
  EXPECT_NE(dump.find("        0.00 (0xFFFFFFFF)"), std::string::npos);

  // Cancel on the progress window stops the data read after the word in hand.
  Bytes many;
  for (std::size_t i = 0; i < 3000; ++i) PutFloat(many, 4 * i, 1.0f);
  CRdfBuilder big;
  big.Text(250, "T-5").Raw(312, 5, 3000, many);
  PelagonRDFFile::CFile cancelled;
  CCountingProgress progress;
  progress.cancelAfter = 10;
  cancelled.ReadBytes(progress, "big.rdf", big.Build());
  EXPECT_EQ(cancelled.GetPointCount(), 3000u);
  EXPECT_EQ(cancelled.GetValue(9, 0), 1.0);
  EXPECT_EQ(cancelled.GetValue(10, 0), 0.0);

  // A row far past the table is no row, even where row times items wraps at 32 bits onto word 2.
  Bytes six;
  for (std::size_t i = 0; i < 6; ++i) PutFloat(six, 4 * i, static_cast<float>(i + 1));
  CRdfBuilder rows;
  rows.Text(250, "T-5").Raw(312, 5, 6, six).Inline(317, 3);
  auto table = ReadRdf(rows.Build());
  EXPECT_EQ(table->GetValue(0, 2), 3.0);
  EXPECT_TRUE(IsMissingValue(table->GetValue(1, 3))) << "a column past the record reaches past the words";
  EXPECT_EQ(table->GetValue(0, 4), 5.0) << "a column past the end reaches into the next record";
  EXPECT_TRUE(IsMissingValue(table->GetValue(1431655766, 0)));
}

// The memo's count is the one the file states, up to 100 lines; lines past the places the layout reserves come
// from wherever they fall.
TEST(RdfReader, MemoLineCountIsTheStatedCount) {
  auto legacy = [](std::uint16_t count) {
    Bytes b(2138, 0);
    PutText(b, 0, "T-7");
    PutU16(b, 1089, count);
    PutText(b, 1091, "first");
    PutText(b, 1091 + 36 * 27, "last");
    PutText(b, 1091 + 36 * 28, "past");
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int count;
    std::vector<std::string> lines;  // the first lines
  };
  const Case cases[] = {
      {"count 3, no tag 294: three empty lines", CRdfBuilder().Text(250, "T-7").Inline(293, 3).Text(295, "b").Build(),
       3, {"", "", ""}},
      {"count 3 with 294 and 296", CRdfBuilder().Text(250, "T-7").Inline(293, 3).Text(294, "a").Text(296, "c").Build(),
       3, {"a", "", "c"}},
      {"no count, a line", CRdfBuilder().Text(250, "T-7").Text(294, "a").Build(), 0, {}},
      {"count 16, tag 309 no text",
       [] {
         CRdfBuilder b;
         b.Text(250, "T-7").Inline(293, 16);
         for (int t = 294; t <= 308; ++t) b.Text(static_cast<std::uint16_t>(t), "m" + std::to_string(t));
         b.Inline(309, 7);
         return b.Build();
       }(),
       16, {"m294"}},
      {"legacy count 2", legacy(2), 2, {"first", ""}},
      {"legacy count 40", legacy(40), 40, {"first"}},
      {"legacy count -1", legacy(0xFFFF), 100, {"first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = ReadRdf(c.bytes);
    EXPECT_EQ(reader->GetMemoLineCount(), c.count);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(reader->GetMemoLine(static_cast<int>(i)), c.lines[i]) << i;
    if (c.count == 16) {
      EXPECT_EQ(reader->GetMemoLine(14), "m308");
      EXPECT_EQ(reader->GetMemoLine(15), "");
    }
    if (c.count >= 40) {
      EXPECT_EQ(reader->GetMemoLine(27), "last");
      EXPECT_EQ(reader->GetMemoLine(28), "past") << "line 28 lies where the legacy layout keeps other elements";
      EXPECT_EQ(reader->GetMemoLine(c.count - 1), "");
      EXPECT_EQ(reader->GetMemoLine(c.count), "");
    }
  }
}

// The custom fields begin at the seventh field: a list of six or fewer holds none, whatever k asks for.
TEST(RdfReader, CustomFieldsBeginAtTheSeventhField) {
  struct Case {
    const char* what;
    std::uint32_t count;
    int k;
    const char* value;
    const char* label;
  };
  const Case cases[] = {
      {"six fields, k -1", 6, -1, "", ""},
      {"six fields, k 0", 6, 0, "", ""},
      {"eight fields, k -1 is field 5", 8, -1, "v5", ""},
      {"eight fields, k 1", 8, 1, "v7", "L7"},
      {"eight fields, k 2", 8, 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRdfBuilder b;
    b.Text(250, "T-7").Inline(260, c.count).Text(261, "L6").Text(262, "L7");
    for (int i = 0; i < 8; ++i) b.Text(static_cast<std::uint16_t>(269 + i), "v" + std::to_string(i));
    auto reader = ReadRdf(b.Build());
    const PelagonRDFFile::CInfoDataBase* values = nullptr;
    const PelagonRDFFile::CInfoLabelBase* labels = nullptr;
    for (PelagonRDFFile::CFileElement* e : reader->GetElements()) {
      if (auto* v = dynamic_cast<PelagonRDFFile::CInfoDataBase*>(e)) values = v;
      if (auto* l = dynamic_cast<PelagonRDFFile::CInfoLabelBase*>(e)) labels = l;
    }
    ASSERT_TRUE(values && labels);
    EXPECT_EQ(values->GetCustomValue(c.k), c.value);
    EXPECT_EQ(labels->GetCustomLabel(c.k), c.label);
    EXPECT_EQ(values->GetLatitude(), PelagonRDFFile::CInfoDataBase::NoPositionValue);  // "v3" is no position
  }
}

// Every XCTD frame word has its top bit set: it is the word's unsigned value, never a negative one (which
// the loaders take for no frame).
TEST(RdfReader, AFrameWordWithItsTopBitSetIsItsUnsignedValue) {
  Bytes words(8, 0);
  PutU32(words, 0, 0x12345678u);
  PutU32(words, 4, 0x8A5B3C2Du);
  CRdfBuilder b;
  b.Text(250, "XCTD-1").Raw(312, 5, 2, words).Inline(317, 2);
  auto reader = ReadRdf(b.Build());
  ASSERT_EQ(reader->GetPointCount(), 1u);
  EXPECT_EQ(reader->GetXCTDFrameAt(0), std::int64_t{0x8A5B3C2D});
}

// The load reads the file quietly (the data element alone counts on the progress display), and a file that
// gives fewer bytes than its size says is refused, not read with zeros in place of what it did not give: a
// kernel status file says 4096 bytes and gives a handful.
TEST(RdfReader, TheLoadShowsNothingAndRefusesAShortRead) {
  const std::string path = pelagon_test::MakeTempDir("rdf") + "/big.rdf";
  {
    CRdfBuilder big;
    Bytes many;
    for (std::size_t i = 0; i < 300000; ++i) PutFloat(many, 4 * i, 1.0f);
    big.Text(250, "T-5").Raw(312, 5, 300000, many);
    const Bytes bytes = big.Build();
    ASSERT_GT(bytes.size(), kDropFileBlockBytes);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  struct Recording : CProbeDropFile::CProgressDisplay {
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    std::vector<std::string> captions;
  } progress;
  PelagonRDFFile::CFile reader;
  reader.Read(progress, path);
  EXPECT_EQ(reader.GetPointCount(), 300000u);
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Reading file data...."});
  // The window is for a table that states more than 1000 words, though the file holds fewer.
  progress.captions.clear();
  CRdfBuilder stated;
  stated.Text(250, "T-5").Raw(312, 5, 2000, Bytes(40, 0));
  PelagonRDFFile::CFile statedReader;
  statedReader.ReadBytes(progress, "cut.rdf", stated.Build());
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Reading file data...."});

  const char* shortFile = "/sys/devices/system/cpu/online";
  std::ifstream probe(shortFile);
  if (!probe) GTEST_SKIP() << "no " << shortFile << " here";
  PelagonRDFFile::CFile cut;
  CProbeDropFile::CProgressDisplay quiet;
  cut.Read(quiet, shortFile);
  EXPECT_EQ(cut.GetReadError(), "The file changed while it was read.");
  EXPECT_EQ(cut.GetProbeTypeName(), "");
}

}  // namespace
