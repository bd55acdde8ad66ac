// The ZR60 byte stream: any bytes, in pieces whose sizes the input chooses, through the frame reader with a
// frame length the input chooses; every accepted record must carry the declared number of words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "acquisition/zr60/zr60_task_record_processing.h"

namespace {
class Checker : public CZrc60RecordProcessor {
 public:
  explicit Checker(std::uint32_t words) : words_(words) {}
  void ProcessRecord(std::vector<CRecordValue>& words) override {
    if (words.size() != words_) std::abort();
    for (const CRecordValue& w : words) sum_ += w.GetUnsigned();
  }
  std::uint32_t GetRecordWordCount() override { return words_; }

 private:
  std::uint32_t words_;
  std::uint32_t sum_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Checker checker(data[0] % 40);  // 0 words never yields a frame
  CZrc60BytesProcessor reader(checker);
  const std::size_t piece = 1 + data[1] % 97;
  for (std::size_t at = 2; at < size; at += piece) reader.ProcessBytes(data + at, std::min(piece, size - at));
  return 0;
}
