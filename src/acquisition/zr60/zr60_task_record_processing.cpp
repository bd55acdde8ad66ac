/*
 * Turns a byte stream into checked records. ProcessBytes pushes each byte into window_, IsFrame
 * tests marker and length first, and ExtractRecord then fills record_ while summing it. So record_
 * may hold the words of a rejected window, and is handed on only when IsFrame answers true.
 */
#include "acquisition/zr60/zr60_task_record_processing.h"

#include <cstring>

float CRecordValue::GetSingle() const {
  float value = 0;
  static_assert(sizeof(value) == sizeof(word_));
  std::memcpy(&value, &word_, sizeof(value));
  return value;
}

CZrc60BytesProcessor::CZrc60BytesProcessor(CZrc60RecordProcessor& processor)
    : processor_(processor) {
  // The frame's length follows from N alone: (N + 4) words.
  const std::uint32_t words = processor.GetRecordWordCount();
  record_.assign(words, CRecordValue());
  // For 12 payload words this gives 64 bytes. Once full, push_back drops the oldest byte, which is
  // what slides the window.
  window_.set_capacity((static_cast<std::size_t>(words) + 4) * 4);
}

std::uint32_t CZrc60BytesProcessor::WordAt(std::size_t offset) const {
  return static_cast<std::uint32_t>(window_[offset]) | static_cast<std::uint32_t>(window_[offset + 1]) << 8 |
         static_cast<std::uint32_t>(window_[offset + 2]) << 16 | static_cast<std::uint32_t>(window_[offset + 3]) << 24;
}

void CZrc60BytesProcessor::ProcessBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    window_.push_back(bytes[i]);
    if (!window_.full()) continue;
    if (!IsFrame()) continue;
    processor_.ProcessRecord(record_);
    window_.clear();
  }
}

bool CZrc60BytesProcessor::IsFrame() {
  // 20 bytes are the four header words and one payload word, so a frame without payload is never
  // accepted.
  if (window_.size() < 20) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (window_[i] != 0x24) return false;
  if (WordAt(4) != window_.size() / 4) return false;
  return ExtractRecord();
}

bool CZrc60BytesProcessor::ExtractRecord() {
  record_.clear();
  std::uint32_t sum = 0;
  for (std::size_t offset = 16; offset + 4 <= window_.size(); offset += 4) {
    const std::uint32_t word = WordAt(offset);
    sum += word;
    record_.emplace_back(word);
  }
  return WordAt(12) == sum;
}
