#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <boost/circular_buffer.hpp>

// The ZR60 byte stream: fixed-length frames, every field a little-endian 32-bit word:
//   "$$$$" marker, length in words (N + 4), a spare word, the checksum (sum of the N payload words modulo
//   2^32), then the N payload words.
// Frames follow each other with nothing between them and carry no end marker. The reader slides a window of
// one frame's length over the stream byte by byte and takes a frame exactly when its last byte arrives and
// marker, length and checksum match; garbage, a lost byte or a damaged frame therefore costs only the frames
// it touched. The spare word is neither tested nor delivered.
// Bytes that never become part of a frame are dropped silently: the frames that damage costs are counted
// by the gaps in their sample indices and told to the drop.

// One payload word as it arrived; the record's owner reads it as an integer or an IEEE 754 single.
class CRecordValue {
 public:
  CRecordValue() = default;
  explicit CRecordValue(std::uint32_t word) : word_(word) {}
  std::uint32_t GetUnsigned() const { return word_; }
  std::int32_t GetInteger() const { return static_cast<std::int32_t>(word_); }
  float GetSingle() const;

 private:
  std::uint32_t word_ = 0;
};

// What takes the payload of each accepted frame, and says how long a frame is.
class CZrc60RecordProcessor {
 public:
  virtual ~CZrc60RecordProcessor() = default;
  // The words belong to the reader and are overwritten by the next frame.
  virtual void ProcessRecord(std::vector<CRecordValue>& words) = 0;
  virtual std::uint32_t GetFrameWordCount() { return GetRecordWordCount() + 4; }
  virtual std::uint32_t GetFrameByteCount() { return GetFrameWordCount() * 4; }
  virtual std::uint32_t GetRecordWordCount() = 0;
  virtual std::uint32_t GetRecordByteCount() { return GetRecordWordCount() * 4; }
};

// The frame reader. One thread; the processor outlives it. Frames may be split across calls at any byte.
class CZrc60BytesProcessor {
 public:
  explicit CZrc60BytesProcessor(CZrc60RecordProcessor& processor);

  // Consumes every byte; each accepted frame reaches the processor before the next byte is taken. What
  // ProcessRecord throws passes out.
  void ProcessBytes(const std::uint8_t* bytes, std::size_t count);

 private:
  bool IsFrame();
  bool ExtractRecord();
  std::uint32_t WordAt(std::size_t offset) const;

  CZrc60RecordProcessor& processor_;
  boost::circular_buffer<std::uint8_t> window_;
  std::vector<CRecordValue> record_;
};
