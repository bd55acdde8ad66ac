/*
 * Runs the file devices against real files, most of them in temporary folders. For an input file,
 * Open does the whole job: it reads, passes the bytes to the parser through the parse buffer, and
 * returns false with the device closed again, so the tests look at the parser and not at the
 * result. An output file stays open from Open to Close and accepts writes only in between. The
 * recording parsers differ in how much they take of an offer, which decides whether reading goes
 * on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device_test_support.h"
#include "devices/device_file.h"
#include "platform/event.h"
#include "support/test_home.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an empty
  // string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a device opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Remembers the size of every chunk offered.
class ChunkParser : public CParser {
 public:
  unsigned Parse(const char* data, unsigned count) override {
    chunks.push_back(count);
    bytes.append(data, count);
    return count;
  }
  std::vector<unsigned> chunks;
  std::string bytes;
};

TEST(InputFile, FeedsTheWholeFileInChunksOfTheParseBuffer) {
  const std::string path = pelagon_test::MakeTempDir() + "/in.bin";
  std::string content;
  // Since 7 and 256 have no common factor, the content runs through all 256 byte values, zero and
  // line ends included. Reading as text or stopping at a zero byte would show.
  for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7);
  WriteFile(path, content);
  CInputFileConfiguration configuration;
  configuration.SetFileName(path);
  ChunkParser parser;
  std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
  // False here does not mean a failed read: the parser has received the whole file by now, and the
  // device has closed itself.
  EXPECT_FALSE(device->Open());
  EXPECT_FALSE(device->IsOpen());
  EXPECT_EQ(parser.bytes, content);
  for (unsigned chunk : parser.chunks) EXPECT_LE(chunk, 2048u);
  EXPECT_EQ(device->GetParseBufferData(), 0u);
}

// Takes whole records of `record` bytes from each offer (none when record is 0).
class RecordParser : public CParser {
 public:
  explicit RecordParser(unsigned record) : record_(record) {}
  unsigned Parse(const char*, unsigned count) override {
    offers.push_back(count);
    // Integer division rounds down to whole records: 2048 / 1000 * 1000 takes 2000 and leaves 48.
    return record_ == 0 ? 0 : count / record_ * record_;
  }
  std::vector<unsigned> offers;

 private:
  unsigned record_;
};

// A parser that leaves bytes has them offered again with the next ones; one that takes none of a full
// buffer ends the reading there.
TEST(InputFile, BytesLeftByTheParserComeAgainAndAFullBufferEndsTheReading) {
  const std::string path = pelagon_test::MakeTempDir() + "/in.bin";
  WriteFile(path, std::string(5000, 'x'));
  CInputFileConfiguration configuration;
  configuration.SetFileName(path);
  // With 1000-byte records, 2000 of the first 2048 bytes are taken and the remaining 48 are
  // offered again, in vain. Another 2000 bytes from the file fill the buffer back to 2048, and the
  // same happens again. By then 4048 bytes have been read, so the last 952 join the 48 left over
  // to make one whole record. With record 0 the full buffer never gets room, so there is a single
  // offer.
  const struct {
    unsigned record;
    std::vector<unsigned> offers;
  } cases[] = {
      {0, {2048}},
      {1000, {2048, 48, 2048, 48, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    RecordParser parser(c.record);
    std::unique_ptr<CDevice> device(configuration.CreateDevice(&parser));
    EXPECT_FALSE(device->Open());
    EXPECT_EQ(parser.offers, c.offers);
  }
}

TEST(InputFile, EmptyOrMissingFileCallsNoParser) {
  const std::string dir = pelagon_test::MakeTempDir();
  WriteFile(dir + "/empty", "");
  for (const std::string& path : {dir + "/empty", dir + "/missing"}) {
    CInputFileConfiguration configuration;
    configuration.SetFileName(path);
    ChunkParser parser;
    CInputFile device(configuration, &parser);
    EXPECT_FALSE(device.Open());
    EXPECT_TRUE(parser.chunks.empty()) << path;
  }
}

TEST(OutputFile, WritesOnlyWhileAFileIsOpen) {
  const std::string dir = pelagon_test::MakeTempDir();
  const std::string path = dir + "/out.bin";
  WriteFile(path, "old contents that must go");
  COutputFileConfiguration configuration;
  configuration.SetFileName(path);
  std::unique_ptr<CDevice> device(configuration.CreateDevice());
  EXPECT_FALSE(device->IsOpen());
  EXPECT_FALSE(device->Write("lost", 4, false, 0));
  ASSERT_TRUE(device->Open());
  EXPECT_TRUE(device->Write("abc", 3, false, 0));
  // A file sends no reply, so the call succeeds with an empty event handle and a time-out of 0.
  EXPECT_TRUE(device->WriteAndWaitReply("defg", 4, platform::EventHandle(), 0));
  EXPECT_EQ(device->GetParseBufferData(), 9999999u);
  device->Close();
  EXPECT_FALSE(device->IsOpen());
  EXPECT_FALSE(device->Write("late", 4, false, 0));
  // Read only after Close, when buffered bytes have reached the file. The old contents and both
  // refused writes must be absent.
  EXPECT_EQ(ReadFile(path), "abcdefg");
}

TEST(OutputFile, AFileThatCannotBeCreatedRefusesEveryWrite) {
  const std::string dir = pelagon_test::MakeTempDir();
  WriteFile(dir + "/plain", "x");
  COutputFileConfiguration configuration;
  // Creation fails here even for a user with every permission, which a write-protected folder
  // would not ensure.
  configuration.SetFileName(dir + "/plain/below.bin");  // a folder that is a regular file
  COutputFile device(configuration);
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Write("abc", 3, true, 0));
}

// A file that takes no byte (a full disk): the write that fails says so itself, and every later one too.
TEST(OutputFile, AWriteTheFileDoesNotTakeIsNotReportedWritten) {
  // On Linux this device opens normally and fails each write with "no space left", so Open
  // succeeds and the error first appears in Write.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  COutputFileConfiguration configuration;
  configuration.SetFileName("/dev/full");
  COutputFile device(configuration);
  ASSERT_TRUE(device.Open());
  // More than the stream buffers, so that this write reaches the file.
  const std::string bytes(1 << 16, 'x');
  EXPECT_FALSE(device.Write(bytes.data(), static_cast<unsigned>(bytes.size()), false, 0));
  // The failed write also leaves the device closed. That is why the next 3 bytes are refused,
  // although they would fit in the stream's buffer.
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Write("abc", 3, false, 0));
}

}  // namespace
