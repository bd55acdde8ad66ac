// Firmware files: the records the unit receives, and every file refused before it could reach a unit.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr40_firmware_file.h"
#include "acquisition/zr40_task_firmwareupdate.h"
#include "zr40_firmware_test_support.h"

using namespace zr40_test;

namespace {

// Checks that Intel HEX text becomes the right list of records, and that text which breaks a rule
// is refused with a thrown CError whose lines give the reason. The text comes from literal lines
// or from HexLine, which adds a correct checksum; it is written into a CTemporaryFolder and its
// path goes to ReadFile. The results are then read through the manager's iterators and its byte
// total, with each compared record turned into a string here.
std::string Text(const CZR40FirmwareRecord& record) {
  std::ostringstream out;
  record.WriteTo(out);
  return out.str();
}

std::vector<std::string> ErrorLines(const std::shared_ptr<CError>& error) { return error->Lines(); }

TEST(ZR40FirmwareFile, ReadsDataRecordsInFileOrderWithTheirUpperAddress) {
  CTemporaryFolder folder;
  // Lower-case digits, a data record before the first extended address, CR LF line ends, and a line after
  // the end-of-file record that is never read.
  const std::string path = folder.Write(
      "a.ldr", HexLine(0x0010, 0, {0xAA, 0xBB}) + "\r\n" + ":020000040001F9\r\n" +
                   ":10200000101112131415161718191a1b1c1d1e1f58\r\n" + HexLine(0x2010, 0, {0x0A, 0xFF}) + "\r\n" +
                   ":00000001FF\r\n" + "garbage after the end\r\n");
  CZR40FirmwareRecordManager records;
  records.ReadFile(path);
  ASSERT_EQ(records.size(), 3u);
  auto it = records.begin();
  // No extended address has come yet, so the upper half is 0000. The length is printed in decimal:
  // the next record's 0x10 shows as 16.
  EXPECT_EQ(Text(*it++), "0000 0010    2 AA BB");
  EXPECT_EQ(Text(*it++), "0001 2000   16 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F");
  EXPECT_EQ(Text(*it), "0001 2010    2 0A FF");
  // The sum of the three records' data lengths: 2 + 16 + 2.
  EXPECT_EQ(records.GetTotalDataBytes(), 20u);

  // The program command carries upper address, address (little-endian), length, 0x50, data, zeros.
  std::uint8_t command[40];
  // The array is left uninitialised on purpose: the zeros expected from byte 23 on (7 head bytes +
  // 16 data bytes) must come from this call.
  CZR40FirmwareUpdateTask::FillRecordCommand(command, 6, *std::next(records.begin()));
  const std::vector<std::uint8_t> head(command, command + 7);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{6, 0x01, 0x00, 0x00, 0x20, 0x10, 0x50}));
  EXPECT_EQ(command[7], 0x10);
  EXPECT_EQ(command[22], 0x1F);
  for (int i = 23; i < 40; ++i) EXPECT_EQ(command[i], 0) << i;
}

// Every data record is read whatever its address or the size of the whole: no memory size is assumed.
TEST(ZR40FirmwareFile, DataAtAnyAddressAndOfAnySizeIsRead) {
  const std::string data = ":10200000101112131415161718191A1B1C1D1E1F58\n";
  const std::string eof = ":00000001FF\n";
  std::string large = ":020000040000FA\n";
  // 4096 * 17 = 69632 lines of 16 bytes give 1114112 bytes, above 0x100000 = 1048576. All lines
  // carry the same address 0x2000, so repeated addresses must be accepted and counted too.
  for (int i = 0; i < 0x10000 / 16 * 17; ++i) large += data;  // 1.0625 MiB of data
  CTemporaryFolder folder;
  CZR40FirmwareRecordManager records;
  records.ReadFile(folder.Write("far.ldr", ":02000004FFFFFC\n" + data + eof));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.begin()->GetUpperAddress(), 0xFFFF);
  records.ReadFile(folder.Write("large.ldr", large + eof));
  EXPECT_GT(records.GetTotalDataBytes(), 0x100000u);
}

TEST(ZR40FirmwareFile, DamagedTruncatedAndEmptyFilesAreRefused) {
  const std::string ela = ":020000040001F9\n";
  const std::string data = ":10200000101112131415161718191A1B1C1D1E1F58\n";
  const std::string eof = ":00000001FF\n";
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t memory;
    std::string firstLine;
  };
  // Where a case is about something other than the checksum, its checksum is correct: the 33-byte
  // line and the segment address record (02 + 02 + 10 + EC = 0x100) can be refused only for their
  // length and type. In the changed-byte case 1F became 2F, so the line's sum ends in 0x10 instead
  // of 0.
  const std::vector<Case> cases = {
      {"truncated: no end-of-file record", ela + data, 0x100000, "zr40 firmware update - invalid firmware record error"},
      {"damaged: a changed data byte", ela + ":10200000101112131415161718191A1B1C1D1E2F58\n" + eof, 0x100000,
       "zr40 firmware update - invalid firmware record error"},
      {"damaged: a line cut short", ela + ":1020000010111213\n" + eof, 0x100000,
       "zr40 firmware update - invalid firmware record error"},
      {"damaged: not hexadecimal", ela + ":10200000101112131415161718191A1B1C1D1EG058\n" + eof, 0x100000,
       "zr40 firmware update - invalid firmware record error"},
      {"extended segment address record", ":020000021000EC\n" + data + eof, 0x100000,
       "zr40 firmware update - invalid firmware record error"},
      {"33 data bytes", HexLine(0, 0, std::vector<std::uint8_t>(33, 1)) + "\n" + eof, 0x100000,
       "zr40 firmware update - invalid firmware record error"},
      {"blank line", ela + "\n" + data + eof, 0x100000, "zr40 firmware update - invalid firmware record error"},
      {"empty file", "", 0x100000, "zr40 firmware update - invalid firmware record error"},
      {"no data at all", ela + eof, 0x100000,
       "zr40 firmware update - unsuitable firmware file - the file holds no firmware data"},
  };
  CTemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager for each case, so no records from an earlier file can influence the result.
    CZR40FirmwareRecordManager records;
    try {
      records.ReadFile(folder.Write("f.ldr", c.text));
      ADD_FAILURE() << "accepted";
    } catch (const std::shared_ptr<CError>& error) {
      ASSERT_FALSE(ErrorLines(error).empty());
      EXPECT_EQ(ErrorLines(error)[0], c.firstLine);
    }
  }
  // The truncated file's offending line is the empty one read after its last line.
  CZR40FirmwareRecordManager records;
  try {
    records.ReadFile(folder.Write("g.ldr", ela + data));
  } catch (const std::shared_ptr<CError>& error) {
    EXPECT_EQ(ErrorLines(error), (std::vector<std::string>{"zr40 firmware update - invalid firmware record error", ""}));
  }
  try {
    // The suffix is added to the path that Write returns, so it names a file that was never
    // created in a folder that exists.
    records.ReadFile(folder.Write("h.ldr", "") + ".missing");
    ADD_FAILURE() << "a missing file was read";
  } catch (const std::shared_ptr<CError>& error) {
    // Searched for, not compared whole, because the line goes on after this text.
    EXPECT_NE(ErrorLines(error)[0].find("unable to open file: "), std::string::npos);
  }
}

TEST(ZR40FirmwareFile, LengthLimitsAndTheHexReaderFollowTheLine) {
  CTemporaryFolder folder;
  CZR40FirmwareRecordManager records;
  // 32 data bytes is the longest line accepted; the 33-byte case above is the other side of that
  // limit.
  records.ReadFile(folder.Write("a.ldr", HexLine(0, 0, std::vector<std::uint8_t>(32, 0x5A)) + "\n:00000001FF\n"));
  EXPECT_EQ(records.GetTotalDataBytes(), 32u);
  // Reading stops at the first character that is no hexadecimal digit and keeps the value so far:
  // "1G" gives 1, "x1" gives 0. A leading blank is skipped, and both letter cases count.
  EXPECT_EQ(CZR40FirmwareRecord::HexValue("1G"), 1u);
  EXPECT_EQ(CZR40FirmwareRecord::HexValue(" fF"), 255u);
  EXPECT_EQ(CZR40FirmwareRecord::HexValue("x1"), 0u);
}

}  // namespace
