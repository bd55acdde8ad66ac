#pragma once
#include <cstdint>

// Hook for tracing the synchroniser; nothing calls it yet.
class CXCTDTSKFrameSyncDebugger {
 public:
  virtual ~CXCTDTSKFrameSyncDebugger() = default;
  virtual void Trace(std::uint32_t shiftRegister, std::uint32_t bitPosition) = 0;
};

class CXCTDTSKFrameSyncEmptyDebugger : public CXCTDTSKFrameSyncDebugger {
 public:
  void Trace(std::uint32_t, std::uint32_t) override {}
};

// The XCTD frame word: 1 | 0 | conductivity count (12 bits) | temperature count (12 bits) | CRC-6 of bits 31-6.
namespace XCTDTSKFrame {
// CRC-6 (x^6 + x^5 + x^2 + 1, no reflection, no final XOR) of bits 31 to 6 of a word.
std::uint32_t ComputeCRC(std::uint32_t word);
// Bit 31 set, bit 30 clear and bits 5-0 equal to the CRC of the rest.
bool IsValidFrame(std::uint32_t word);
// A valid frame word carrying the two counts (each masked to 12 bits).
std::uint32_t MakeFrame(std::uint32_t conductivityCount, std::uint32_t temperatureCount);
// Bits 29-6 with a fresh CRC: an EEPROM or analog frame of a payload.
std::uint32_t WithCRC(std::uint32_t word);
inline constexpr std::uint32_t kGap = 0xFFFFFFFFu;
}  // namespace XCTDTSKFrame

// Finds XCTD frames in a bit stream delivered as 32-bit slices with no relation to frame boundaries. A frame
// is handed out once it and the next two valid frames lie exactly 32 bits apart; frames that cannot be
// confirmed come out as 0 fillers, an idle line (all ones) as the all-ones word. One TakeFrame per AddWord
// keeps the output one word per 32 input bits, two words behind the input. Fixed storage; no allocation.
class CXCTDTSKFrameSync {
 public:
  explicit CXCTDTSKFrameSync(CXCTDTSKFrameSyncDebugger* debugger);

  void Reset();
  // Frames whose counts jump by more than 255 from their neighbour no longer chain, until the next Reset.
  void EnableContinuityCheck() { continuityCheck = true; }
  void AddWord(std::uint32_t word);
  // The oldest queued frame word; 0 when nothing is queued.
  std::uint32_t TakeFrame();
  // Entries queued since the last Reset (above 0 once the synchroniser has produced output).
  std::uint32_t GetQueuedCount() const { return queuedCount; }
  CXCTDTSKFrameSyncDebugger* GetDebugger() const { return debugger; }

 private:
  struct Entry {
    std::uint32_t word = 0;
    std::uint32_t position = 0;
  };

  void Bit(std::uint32_t bit);
  void Candidate();
  void Resolve();
  void Flush(std::uint32_t word);
  void Queue(const Entry& entry);
  bool Consecutive(const Entry& x, const Entry& y) const;

  std::uint32_t lastWord = 0;
  std::uint32_t shiftRegister = 0;
  std::uint32_t bitsSinceEvent = 0;
  std::uint32_t bitPosition = 0;
  std::uint32_t queuedCount = 0;
  unsigned queueLength = 0;
  std::uint32_t timeout = 32;
  int state = 1;
  Entry c0, c1, c2;
  Entry q[3];
  bool continuityCheck = false;
  CXCTDTSKFrameSyncDebugger* debugger;
};
