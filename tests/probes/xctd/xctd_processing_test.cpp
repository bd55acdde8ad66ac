// The XCTD processing: frame phases, EEPROM, records through the two filter stages, launch, termination,
// reprocessing, capacity and stored drops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dropfiles/probe_drop_file.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_debug_file.h"
#include "probes/xctd/probe_xctdtsk_processing.h"
#include "xctd_test_support.h"

namespace xctd_processing_test {

using namespace xctd_test;

namespace {

constexpr std::uint32_t kGap = 0xFFFFFFFFu;

// In air (10 mS/cm) or in water (count 2048: 30 mS/cm), 15 °C.
std::uint32_t Water(int i = 0) { return Frame(2048 + (i % 3), 2048); }
std::uint32_t Air() { return Frame(683, 2048); }

struct SeaFixture : ::testing::Test {
  CXCTDTSK01ProbeConfiguration configuration;
  CXCTDTSKSeaProcessing processing{&configuration};
  void Feed(const std::vector<std::uint32_t>& words) {
    for (std::uint32_t w : words) processing.AddFrameWord(w);
  }
  void FeedEEPROM(ProbeEEPROM probe = {}) { Feed(probe.Transmission()); }
  void FeedWater(int n) {
    for (int i = 0; i < n; ++i) processing.AddFrameWord(Water(i));
  }
};

TEST_F(SeaFixture, EEPROMPhaseThenRecordsBehindTheFilters) {
  ProbeEEPROM probe;
  probe.rows[2] = "+35000000+00";  // depth B from the probe
  const auto eeprom = probe.Transmission();
  Feed(std::vector<std::uint32_t>(eeprom.begin(), eeprom.end() - 1));
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::ReadingEEPROM);
  processing.AddFrameWord(eeprom.back());
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);
  EXPECT_TRUE(processing.HasProbeCoefficients());
  EXPECT_EQ(configuration.GetDepthCoefficient(1), 3.5);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseNoRecord);

  FeedWater(32);
  EXPECT_TRUE(processing.GetRecordList().empty());
  EXPECT_EQ(processing.GetRecordCount(), 32u);
  FeedWater(1);
  ASSERT_EQ(processing.GetRecordList().size(), 1u);
  const CXCTDTSKRecord& first = processing.GetRecordList()[0];
  EXPECT_EQ(first.GetFrameIndex(), 0);
  EXPECT_EQ(first.GetAcquisitionTime(), 0.0);
  EXPECT_EQ(first.GetDropFrame(), 0);  // 30 mS/cm: launched at once
  EXPECT_EQ(processing.GetFirstDataFrameIndex(), 73);
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetRecordList().size(), 33u);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  EXPECT_EQ(processing.GetTerminationIndex(), 32);
  const CXCTDTSKRecord& last = processing.GetRecordList().back();
  EXPECT_DOUBLE_EQ(last.GetDepth(), 3.5 * 32 / 25.0 - 0.0004703 * (32 / 25.0) * (32 / 25.0));
  EXPECT_EQ(last.GetTemperatureNoiseReduced(), last.GetTemperature());
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(last.GetSalinityAveraged()));
}

TEST_F(SeaFixture, LaunchAtTheMinimumConductivity) {
  FeedEEPROM();
  processing.AddFrameWord(Air());
  processing.AddFrameWord(Frame(1023, 2048));  // 14.985 mS/cm
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseAwaitingLaunch);
  processing.AddFrameWord(Frame(1024, 2048));  // 15.0 mS/cm exactly
  EXPECT_EQ(processing.GetLaunchIndex(), 2);
  FeedWater(40);
  processing.TerminateAtLastRecord();
  const auto& r = processing.GetRecordList();
  EXPECT_EQ(r[1].GetDropFrame(), -1);
  EXPECT_EQ(r[2].GetDropFrame(), 0);
  EXPECT_EQ(r[3].GetDropTime(), 1 / 25.0);
}

TEST_F(SeaFixture, GapsRestartTheEEPROMOrClearEarlyRecords) {
  const auto eeprom = ProbeEEPROM{}.Transmission();
  Feed(std::vector<std::uint32_t>(eeprom.begin(), eeprom.begin() + 40));
  processing.AddFrameWord(kGap);
  Feed(std::vector<std::uint32_t>(eeprom.begin(), eeprom.begin() + 72));
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::ReadingEEPROM);  // counted again from 0
  processing.AddFrameWord(eeprom[72]);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);

  FeedWater(300);
  for (int i = 0; i < 4; ++i) processing.AddFrameWord(kGap);
  EXPECT_EQ(processing.GetRecordCount(), 300u);
  processing.AddFrameWord(kGap);  // the fifth gap within 300 records: everything goes
  EXPECT_EQ(processing.GetRecordCount(), 0u);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::WaitingForSignal);
}

TEST_F(SeaFixture, AfterThreeHundredRecordsAGapIsARecordWithoutValues) {
  FeedEEPROM();
  FeedWater(301);
  processing.AddFrameWord(kGap);
  processing.TerminateAtLastRecord();
  ASSERT_EQ(processing.GetRecordList().size(), 302u);
  const CXCTDTSKRecord& gap = processing.GetRecordList().back();
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(gap.GetTemperature()));
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(gap.GetConductivity()));
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(gap.GetDepth()));
}

TEST_F(SeaFixture, IncompleteEEPROMFailsThenWaitsForGaps) {
  ProbeEEPROM probe;
  auto frames = probe.Frames();
  frames.erase(frames.begin() + 1);  // address 5: half the serial number never comes
  std::vector<std::uint32_t> words;
  while (words.size() < 73) words.push_back(frames[words.size() % frames.size()]);
  Feed(words);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::EEPROMIncomplete);
  FeedWater(299);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::EEPROMIncomplete);
  FeedWater(1);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::EEPROMFailed);
  EXPECT_EQ(processing.GetRecordCount(), 0u);
  for (int i = 0; i < 5; ++i) processing.AddFrameWord(kGap);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::WaitingForSignal);
  EXPECT_FALSE(processing.HasProbeCoefficients());
}

// A damaged frame neither writes the calibration nor becomes a measurement.
TEST_F(SeaFixture, FramesFailingTheirCRCCountAsLost) {
  auto words = ProbeEEPROM{}.Transmission();
  for (std::uint32_t& w : words)
    if (CXCTDTSKEEPROMImage::GetCharacterAddress(w) == 18) {
      w ^= 0x1u << 15;  // "+342" of depth B becomes "+142"; the CRC no longer matches
      break;
    }
  Feed(words);
  ASSERT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);  // the repeat completes the image
  EXPECT_EQ(configuration.GetDepthCoefficient(1), 3.425432);
  FeedWater(5);
  processing.AddFrameWord(Water() ^ 0x100u);
  FeedWater(5);
  processing.TerminateAtLastRecord();
  ASSERT_EQ(processing.GetRecordList().size(), 11u);
  EXPECT_TRUE(CXCTDTSKRecord::IsMissing(processing.GetRecordList()[5].GetConductivity()));
  EXPECT_EQ(processing.GetRawWords()[73 + 5], Water() ^ 0x100u);  // the word as received is kept
  EXPECT_FALSE(CXCTDTSKRecord::IsMissing(processing.GetRecordList()[6].GetConductivity()));
}

TEST_F(SeaFixture, TerminalDepthEndsTheProfileAndLaterFramesStayBehindIt) {
  configuration.SetCustomTerminalDepth(10.0);  // reached after 2.93 s = 74 frames
  FeedEEPROM();
  FeedWater(100);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  const std::int32_t end = processing.GetTerminationIndex();
  EXPECT_GE(processing.GetRecordList()[end].GetDepth(), 10.0);
  EXPECT_LT(processing.GetRecordList()[end - 1].GetDepth(), 10.0);
  EXPECT_EQ(processing.GetRecordCount(), 100u);
  EXPECT_NEAR(processing.GetDropDuration(), end / 25.0, 1e-12);
}

TEST_F(SeaFixture, SetLaunchRecordAndReprocess) {
  FeedEEPROM();
  FeedWater(60);
  processing.TerminateAtLastRecord();
  processing.SetLaunchRecord(60);  // the record count: nothing
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  processing.SetLaunchRecord(10);
  EXPECT_EQ(processing.GetLaunchIndex(), 10);
  const auto& r = processing.GetRecordList();
  ASSERT_EQ(r.size(), 60u);
  EXPECT_EQ(r[9].GetDropFrame(), -1);
  EXPECT_EQ(r[10].GetDropFrame(), 0);
  EXPECT_EQ(r[10].GetDepth(), 0.0);  // depth A
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  // A custom calibration then reprocessing: every record takes it.
  configuration.SetCustomConductivityCoefficient(0, 1.0);
  processing.Reprocess();
  EXPECT_EQ(processing.GetLaunchIndex(), 0);  // found again by conductivity
  const CXCTDTSK01ProbeConfiguration plain;
  EXPECT_DOUBLE_EQ(processing.GetRecordList()[20].GetConductivity(), 1.0 + ConductivityFromCount(2048 + 20 % 3, plain));
}

// The termination is fixed once: a later call does not move it, but the frames taken after it leave the
// filters as records. A probe whose wire ran out sends gaps, which after 300 records become records without
// values: the profile ends at the last measured record, not where those empty records reach.
TEST_F(SeaFixture, TerminationIsFixedOnceAtTheLastMeasuredRecordAndLaterFramesStillBecomeRecords) {
  FeedEEPROM();
  FeedWater(301);
  for (int i = 0; i < 40; ++i) processing.AddFrameWord(kGap);
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetTerminationIndex(), 300);
  ASSERT_EQ(processing.GetRecordList().size(), 341u);
  FeedWater(50);
  const std::size_t listed = processing.GetRecordList().size();
  EXPECT_EQ(listed, 391u - 32u);  // the newest ones wait in the filters behind the end
  processing.TerminateAtLastRecord();
  EXPECT_EQ(processing.GetTerminationIndex(), 300);
  EXPECT_EQ(processing.GetRecordList().size(), 391u);
  EXPECT_EQ(processing.GetRecordCount(), 391u);
}

// A launch is set only at a record of the list; records still in the filters are not yet in it.
TEST_F(SeaFixture, SetLaunchRecordOutsideTheListDoesNothing) {
  FeedEEPROM();
  FeedWater(60);
  ASSERT_EQ(processing.GetRecordList().size(), 28u);
  processing.SetLaunchRecord(40);
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  EXPECT_EQ(processing.GetRecordList().size(), 28u);
  processing.SetLaunchRecord(27);
  EXPECT_EQ(processing.GetLaunchIndex(), 27);
}

// A reprocess during a live drop leaves the frame state alone: the frames after it are records, not EEPROM.
TEST_F(SeaFixture, AReprocessDuringTheDropKeepsTakingDataFrames) {
  FeedEEPROM();
  FeedWater(60);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 0) processing.Reprocess(); else processing.SetLaunchRecord(5);
    EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);
    const std::uint32_t before = processing.GetRecordCount();
    FeedWater(100);
    EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);
    EXPECT_GT(processing.GetRecordCount(), before + 50);
  }
}

TEST_F(SeaFixture, TheWordListHoldsFifteenMinutes) {
  FeedEEPROM();
  configuration.SetCustomTerminalDepth(kNoTerminationDepth);
  for (std::size_t i = 73; i < CXCTDTSKProcessing::kCapacity; ++i) processing.AddFrameWord(Water());
  EXPECT_TRUE(processing.IsFull());
  const std::uint32_t records = processing.GetRecordCount();
  processing.AddFrameWord(Water());
  EXPECT_EQ(processing.GetRawRecordCount(), 22500u);
  EXPECT_EQ(processing.GetRecordCount(), records);
}

// Air: slices of a bit stream; gap, frame and 72 more frames make the EEPROM phase; the launch is signalled.
TEST(XCTDAirProcessing, SynchronisedEEPROMAndSignalledLaunch) {
  CXCTDTSK01AirProbeConfiguration configuration;
  CXCTDTSKAirProcessing processing(&configuration);
  Bits bits;
  for (int i = 0; i < 3; ++i) AppendWord(bits, Water());  // before the first gap: ignored
  for (int i = 0; i < 3; ++i) AppendWord(bits, kGap);
  bits.insert(bits.end(), {true, false, true});  // off word alignment
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) AppendWord(bits, f);
  for (int i = 0; i < 200; ++i) AppendWord(bits, Water(i));
  const auto words = ToWords(bits);
  for (std::size_t i = 0; i < words.size() - 100; ++i) processing.AddFrameWord(words[i]);
  EXPECT_EQ(processing.GetFrameState(), CXCTDTSKProcessing::Data);
  // The synchroniser's fillers while it locks on are no signal: all 73 EEPROM frames reach the image.
  EXPECT_EQ(processing.GetEEPROMImage().GetFrameCount(), 73);
  EXPECT_TRUE(processing.HasProbeCoefficients());
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseAwaitingLaunch);  // no launch without a signal
  processing.SignalLaunch();
  ASSERT_TRUE(processing.IsLaunchSignalled());
  // The first record made after the signal is the launch; a second signal later moves it nowhere.
  const auto signalled = static_cast<std::int32_t>(processing.GetRecordCount());
  for (std::size_t i = words.size() - 100; i < words.size() - 50; ++i) processing.AddFrameWord(words[i]);
  processing.SignalLaunch();
  for (std::size_t i = words.size() - 50; i < words.size(); ++i) processing.AddFrameWord(words[i]);
  processing.TerminateAtLastRecord();
  const std::int32_t launch = processing.GetLaunchIndex();
  EXPECT_GT(launch, 0);
  EXPECT_EQ(launch, signalled);
  const auto& r = processing.GetRecordList();
  EXPECT_EQ(r[launch].GetDropFrame(), 0);
  // The frames came through whole: every record in water holds 15 °C and about 30 mS/cm.
  for (const auto& record : r) {
    if (record.GetRawFrame() == 0) continue;
    EXPECT_NEAR(record.GetConductivity(), 30.0, 0.05);
  }
  EXPECT_GE(r.size(), 195u);
}

// A stored drop of engineering values.
class ValuesFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".edf"; }
  std::string GetKindDescription() override { return "test"; }
  std::string GetProbeTypeName() override { return "XCTD-01"; }
  std::string GetFileName() override { return "stored.edf"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return "1"; }
  std::string GetDeviceTypeName() override { return "ZR40"; }
  std::uint32_t GetPointCount() override { return 100; }
  double GetXCTDDepthAt(int i) override { return 3.0 * i; }
  double GetXCTDTemperatureAt(int) override { return 12.0; }
  double GetXCTDConductivityAt(int) override { return 40.0; }
  double GetXCTDSalinityAt(int i) override { return i == 50 ? 34.5 : InvalidValue; }
};

TEST(XCTDProcessingLoad, ValuesOnlyFile) {
  CProbeDropFile::CProgressDisplay progress;
  CXCTDTSK01ProbeConfiguration configuration;
  CXCTDTSKSeaProcessing processing(&configuration);
  ValuesFile file;
  file.SetProgressDisplay(progress);
  processing.LoadFromDropFile(file);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  EXPECT_EQ(processing.GetTerminationIndex(), 99);
  const auto& r = processing.GetRecordList();
  ASSERT_EQ(r.size(), 100u);
  EXPECT_EQ(r[50].GetSalinity(), 34.5);
  EXPECT_NEAR(r[51].GetSalinity(), ComputeSalinityPSS78(12.0, 40.0, 153.0), 1e-12);
  EXPECT_EQ(r[51].GetDepth(), 153.0);
}

// A stored message holds no conductivity: reprocessing keeps the launch its file gives, or the drop would
// read as never launched and its profile would be gone.
class MessageValuesFile : public ValuesFile {
 public:
  double GetXCTDConductivityAt(int) override { return InvalidValue; }
};

TEST(XCTDProcessingLoad, ReprocessKeepsTheStoredLaunch) {
  CProbeDropFile::CProgressDisplay progress;
  CXCTDTSK01ProbeConfiguration configuration;
  CXCTDTSKSeaProcessing processing(&configuration);
  MessageValuesFile file;
  file.SetProgressDisplay(progress);
  processing.LoadFromDropFile(file);
  processing.Reprocess();
  EXPECT_EQ(processing.GetLaunchIndex(), 0);
  EXPECT_EQ(processing.GetState(), CXCTDTSKProcessing::PhaseTerminated);
  EXPECT_EQ(processing.GetRecordList().size(), 100u);
}

}  // namespace

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(XCTDDebugFile, EmptyImageAndFrameLines) {
  CXCTDTSK01ProbeConfiguration configuration;
  CXCTDTSKSeaProcessing processing(&configuration);
  processing.AddFrameWord(Frame(1, 2));
  std::ostringstream out;
  WriteXCTDDebugText(processing, out);
  const auto lines = Lines(out.str());
  ASSERT_GE(lines.size(), 70u);
  EXPECT_EQ(lines[0], "****************** EEPROM Bytes");
  EXPECT_EQ(lines[2], "1002????????");  // the one frame, in the EEPROM phase, is taken as characters 0-3
  EXPECT_EQ(lines[3], "????????????");
  EXPECT_EQ(lines[43], "????????????");
  EXPECT_EQ(lines[46], "****************** EEPROM Data");
  EXPECT_EQ(lines[47], "          Serial Number: ????????");
  EXPECT_EQ(lines[48], "         Terminal Depth: //");
  EXPECT_EQ(lines[60], "         Conductivity L: //");
  EXPECT_EQ(lines[61], "          Analog Frame0: ffffffff");
  EXPECT_EQ(lines[70], "****************** Raw XCTD Frames");
  // No record yet: the nine first columns only; raw and frame equal on a sea drop.
  const std::uint32_t w = Frame(1, 2);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", w);
  const std::string& frame = lines[72];
  EXPECT_EQ(frame.substr(0, 26), std::string("       0 ") + hex + " " + hex);
  EXPECT_EQ(frame.size(), 8u + 1 + 8 + 1 + 8 + 33 + 33 + 3 + 3);
  EXPECT_EQ(frame.substr(frame.size() - 6), " 00 00");
}

TEST(XCTDDebugFile, RecordsFromTheFirstDataFrameAndAFailedWrite) {
  CXCTDTSK01ProbeConfiguration configuration;
  CXCTDTSKSeaProcessing processing(&configuration);
  for (std::uint32_t f : ProbeEEPROM{}.Transmission()) processing.AddFrameWord(f);
  for (int i = 0; i < 40; ++i) processing.AddFrameWord(Water(i));
  processing.TerminateAtLastRecord();
  std::ostringstream out;
  WriteXCTDDebugText(processing, out);
  const auto lines = Lines(out.str());
  EXPECT_EQ(lines[48], "         Terminal Depth: 1000.00000000");
  EXPECT_EQ(lines[50], "                Depth B: 3.42543200");
  EXPECT_EQ(lines[61], "          Analog Frame0: 00000007(7)");
  const std::string& eeprom = lines[72];  // an EEPROM frame: address 04, no record
  EXPECT_EQ(eeprom.substr(eeprom.size() - 6), " 04 00");
  const std::string& first = lines[72 + 73];
  EXPECT_GT(first.size(), 200u);
  EXPECT_NE(first.find(" 14.999897 "), std::string::npos) << first;  // 15 °C by the thermistor equation

  // A path through a regular file cannot be created: reported, nothing written.
  const std::string blocker = testing::TempDir() + "xctd_debug_blocker";
  { std::ofstream(blocker) << "x"; }
  EXPECT_FALSE(WriteXCTDDebugFile(processing, blocker + "/drop.xctd_debug"));
  const std::string path = testing::TempDir() + "drop.xctd_debug";
  EXPECT_TRUE(WriteXCTDDebugFile(processing, path));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, out.str());
}

}  // namespace

}  // namespace xctd_processing_test
