// The ZR60 frame reader: frames cut out of a byte stream by marker, length and checksum, with
// resynchronisation after garbage. Frames are built here from the wire format, not by the reader.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/zr60/zr60_task_record_processing.h"

namespace zr60_frame_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t SingleBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// A frame of the payload words: marker, length N + 4, spare, checksum, payload.
Bytes Frame(const std::vector<std::uint32_t>& payload, std::uint32_t spare = 0, int lengthDelta = 0,
            std::uint32_t checksumDelta = 0) {
  Bytes bytes(4, 0x24);
  PutWord(bytes, static_cast<std::uint32_t>(payload.size() + 4 + lengthDelta));
  PutWord(bytes, spare);
  std::uint32_t sum = 0;
  for (std::uint32_t w : payload) sum += w;
  PutWord(bytes, sum + checksumDelta);
  for (std::uint32_t w : payload) PutWord(bytes, w);
  return bytes;
}

std::vector<std::uint32_t> Payload(std::uint32_t first) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < 12; ++i) words.push_back(first + i * 7);
  return words;
}

// Keeps each record and the stream position (bytes fed so far) at which it came.
class Recorder : public CZrc60RecordProcessor {
 public:
  void ProcessRecord(std::vector<CRecordValue>& words) override {
    std::vector<std::uint32_t> record;
    for (const CRecordValue& w : words) record.push_back(w.GetUnsigned());
    records.push_back(record);
    positions.push_back(*fed);
  }
  std::uint32_t GetRecordWordCount() override { return 12; }

  std::size_t* fed = nullptr;
  std::vector<std::vector<std::uint32_t>> records;
  std::vector<std::size_t> positions;
};

struct StreamRun {
  std::vector<std::vector<std::uint32_t>> records;
  std::vector<std::size_t> positions;
};

// Feeds the stream in pieces of `chunk` bytes (0: all at once).
StreamRun Feed(const Bytes& stream, std::size_t chunk = 0) {
  Recorder recorder;
  std::size_t fed = 0;
  recorder.fed = &fed;
  CZrc60BytesProcessor reader(recorder);
  if (chunk == 0) chunk = stream.size();
  for (std::size_t at = 0; at < stream.size(); at += chunk) {
    const std::size_t n = std::min(chunk, stream.size() - at);
    // Positions are counted per byte: feed byte by byte inside the piece so the recorder sees where.
    for (std::size_t i = 0; i < n; ++i) {
      fed = at + i + 1;
      reader.ProcessBytes(&stream[at + i], 1);
    }
  }
  return {recorder.records, recorder.positions};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(Zr60FrameReader, TheWorkedExampleFrameIsTakenOnItsLastByte) {
  const Bytes frame = {0x24, 0x24, 0x24, 0x24, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0xB0, 0x85,
                       0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,
                       0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0xA0, 0x40, 0x00, 0x00, 0xC0, 0x40, 0x00, 0x00, 0xE0, 0x40,
                       0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x10, 0x41, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x00, 0x00};
  const StreamRun run = Feed(frame);
  ASSERT_EQ(run.records.size(), 1u);
  EXPECT_EQ(run.positions[0], 64u);
  EXPECT_EQ(run.records[0][0], 5u);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(run.records[0][k], SingleBits(static_cast<float>(k))) << k;
  EXPECT_EQ(run.records[0][11], 0u);
}

TEST(Zr60FrameReader, StreamsAndWhatTheyYield) {
  const Bytes a = Frame(Payload(100));
  const Bytes b = Frame(Payload(900));
  Bytes flipped = Frame(Payload(500));
  flipped[16 + 4 * 3] ^= 0x10;  // one payload bit
  const Bytes garbage = {0x24, 0x24, 0x24, 0x00, 0x24, 0x17, 0x24, 0x24, 0x24, 0x24, 0x10};
  const Bytes cut(a.begin(), a.begin() + 40);
  struct Case {
    const char* name;
    Bytes stream;
    std::vector<std::uint32_t> firstWords;  // word 0 of each record, in order
    std::vector<std::size_t> positions;
  };
  const std::vector<Case> cases = {
      {"two frames back to back", Join({a, b}), {100, 900}, {64, 128}},
      {"garbage with dollar signs first", Join({garbage, a}), {100}, {garbage.size() + 64}},
      {"a flipped payload bit drops that frame only", Join({flipped, b}), {900}, {128}},
      {"length field one too long", Frame(Payload(7), 0, 1), {}, {}},
      {"length field one too short, checksum right", Frame(Payload(7), 0, -1), {}, {}},
      {"checksum off by one", Frame(Payload(7), 0, 0, 1), {}, {}},
      {"any spare word", Frame(Payload(3), 0xDEADBEEF), {3}, {64}},
      {"a frame cut short, then intact ones", Join({cut, a, b}), {100, 900}, {40 + 64, 40 + 128}},
      {"a lost byte inside a frame", Join({Bytes(a.begin(), a.begin() + 30), Bytes(a.begin() + 31, a.end()), b}),
       {900},
       {63 + 64}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{13}}) {
      const StreamRun run = Feed(c.stream, chunk);
      std::vector<std::uint32_t> first;
      for (const auto& r : run.records) first.push_back(r[0]);
      EXPECT_EQ(first, c.firstWords) << c.name << ", pieces of " << chunk;
      EXPECT_EQ(run.positions, c.positions) << c.name << ", pieces of " << chunk;
    }
  }
}

TEST(Zr60FrameReader, TheChecksumWrapsAround) {
  std::vector<std::uint32_t> payload(12, 0);
  payload[0] = 0xFFFFFFFFu;
  payload[1] = 0x00000002u;
  Bytes frame = Frame(payload);
  EXPECT_EQ(frame[12], 0x01);
  EXPECT_EQ(frame[13] | frame[14] | frame[15], 0x00);
  EXPECT_EQ(Feed(frame).records.size(), 1u);
}

// The reader's window is (N + 4) words whatever a processor answers for its frame length; the lengths the
// processor answers are its own operations, which one built on another may answer differently.
TEST(Zr60FrameReader, TheWindowFollowsTheRecordWordCount) {
  class CLongFrameRecorder : public Recorder {
   public:
    std::uint32_t GetFrameByteCount() override { return 4096; }
  } recorder;
  std::size_t fed = 0;
  recorder.fed = &fed;
  CZrc60BytesProcessor reader(recorder);
  const Bytes frame = Frame(Payload(5));
  for (std::uint8_t byte : frame) {
    ++fed;
    reader.ProcessBytes(&byte, 1);
  }
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.positions[0], 64u);
  CZrc60RecordProcessor& asProcessor = recorder;
  EXPECT_EQ(asProcessor.GetFrameByteCount(), 4096u);
  EXPECT_EQ(asProcessor.GetFrameWordCount(), 16u);
  EXPECT_EQ(asProcessor.GetRecordByteCount(), 48u);
}

TEST(Zr60FrameReader, PayloadWordsReadAsIntegersAndSingles) {
  EXPECT_EQ(CRecordValue(0xFFFFFFFFu).GetInteger(), -1);
  EXPECT_EQ(CRecordValue(SingleBits(-2.5f)).GetSingle(), -2.5f);
}

}  // namespace

}  // namespace zr60_frame_test
