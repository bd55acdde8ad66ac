/*
 * Recovers frame alignment by testing the last 32 bits after every input bit. Bit sorts the shift
 * register into silence, gap, valid frame or timeout; Candidate stores valid frames in c0 to c2,
 * and Resolve compares their positions once the third arrives. Confirmed frames, fillers and gap
 * words pass through Queue into q, which TakeFrame empties from the front.
 */
#include "probes/xctd/probe_xctdtsk_frame_sync.h"

#include <cstdlib>

namespace XCTDTSKFrame {

std::uint32_t ComputeCRC(std::uint32_t word) {
  // The cleared low bits act as six zeros behind the 26 data bits, so after 26 shifts the
  // remainder stands in the top six. Clearing them also lets a complete frame be passed in.
  word &= ~0x3Fu;
  for (int i = 0; i < 26; ++i) {
    if (word & 0x80000000u) word ^= 0xCA000000u;  // 1100101 in bits 31-25
    word <<= 1;
  }
  return word >> 26;
}

bool IsValidFrame(std::uint32_t word) {
  return (word & 0xC0000000u) == 0x80000000u && (word & 0x3Fu) == ComputeCRC(word);
}

std::uint32_t WithCRC(std::uint32_t word) {
  word &= ~0x3Fu;
  return word | ComputeCRC(word);
}

std::uint32_t MakeFrame(std::uint32_t conductivityCount, std::uint32_t temperatureCount) {
  return WithCRC(0x80000000u | ((conductivityCount & 0xFFFu) << 18) | ((temperatureCount & 0xFFFu) << 6));
}

}  // namespace XCTDTSKFrame

CXCTDTSKFrameSync::CXCTDTSKFrameSync(CXCTDTSKFrameSyncDebugger* debugger) : debugger(debugger) { Reset(); }

void CXCTDTSKFrameSync::Reset() {
  lastWord = shiftRegister = bitsSinceEvent = bitPosition = queuedCount = 0;
  queueLength = 0;
  c0 = c1 = c2 = Entry{};
  q[0] = q[1] = q[2] = Entry{};
  timeout = 32;
  state = 1;
  continuityCheck = false;
}

void CXCTDTSKFrameSync::AddWord(std::uint32_t word) {
  lastWord = word;
  for (int bit = 31; bit >= 0; --bit) Bit((word >> bit) & 1u);
}

std::uint32_t CXCTDTSKFrameSync::TakeFrame() {
  const std::uint32_t result = q[0].word;
  if (queueLength == 0) return result;
  q[0] = q[1];
  q[1] = q[2];
  q[2] = Entry{};
  --queueLength;
  return result;
}

void CXCTDTSKFrameSync::Bit(std::uint32_t bit) {
  shiftRegister = (shiftRegister << 1) | bit;
  ++bitPosition;
  ++bitsSinceEvent;
  if (shiftRegister == 0) {
    if (bitsSinceEvent >= 32) {
      Flush(0);
      timeout = 64;
    }
  } else if (shiftRegister == XCTDTSKFrame::kGap) {
    // Ones at the end of the last frame may belong to this pattern, so a full word must have
    // passed since the last event. A long gap thus yields one word per 32 bits.
    if (bitsSinceEvent >= 32) {
      Flush(XCTDTSKFrame::kGap);
      timeout = 64;
    }
  } else if (XCTDTSKFrame::IsValidFrame(shiftRegister)) {
    Candidate();
  } else if (bitsSinceEvent >= timeout) {
    Flush(0);
    timeout = 32;
  }
}

void CXCTDTSKFrameSync::Candidate() {
  const Entry entry{shiftRegister, bitPosition};
  if (state == 1) {
    c0 = entry;
    state = 2;
  } else if (state == 2) {
    c1 = entry;
    state = 3;
  } else {
    c2 = entry;
    Resolve();
  }
  bitsSinceEvent = 0;
  timeout = 64;
}

bool CXCTDTSKFrameSync::Consecutive(const Entry& x, const Entry& y) const {
  // An emptied candidate (word 0) never chains.
  if (x.word == 0 || y.word == 0) return false;
  // Unsigned subtraction keeps the distance right when bitPosition wraps: 0x10 - 0xFFFFFFF0 is 32.
  if (y.position - x.position != 32) return false;
  if (!continuityCheck) return true;
  const int dc = std::abs(static_cast<int>((x.word >> 18) & 0xFFFu) - static_cast<int>((y.word >> 18) & 0xFFFu));
  const int dt = std::abs(static_cast<int>((x.word >> 6) & 0xFFFu) - static_cast<int>((y.word >> 6) & 0xFFFu));
  return dc <= 255 && dt <= 255;
}

void CXCTDTSKFrameSync::Resolve() {
  const bool a = Consecutive(c0, c1);
  const bool b = Consecutive(c1, c2);
  if (a && b) {
    Queue(c0);
    c0 = c1;
    c1 = c2;
    c2 = Entry{};
  } else if (!a) {
    // c0 is dropped unconfirmed. Positions 40 and 90 leave a filler in its place; 40 and 45
    // overlap, so none is queued.
    if (c1.position - c0.position > 32) Queue(Entry{0, bitPosition});
    c0 = c1;
    c1 = c2;
    c2 = Entry{};
  } else if (c2.position - c1.position >= 32) {
    c0 = c1;
    c1 = c2 = Entry{};
  } else {
    // c2 overlaps c1, which already chains with c0, so it is taken as a chance match and both wait
    // for another candidate.
    c2 = Entry{};
  }
}

void CXCTDTSKFrameSync::Flush(std::uint32_t word) {
  const Entry entry{word, bitPosition};
  // With state 3, the two held candidates and the word just passed become three entries, which
  // keeps the output in step with the input.
  for (int i = 0; i < state; ++i) Queue(entry);
  c0 = c1 = c2 = Entry{};
  state = 1;
  bitsSinceEvent = 0;
}

void CXCTDTSKFrameSync::Queue(const Entry& entry) {
  if (queueLength < 3) {
    q[queueLength++] = entry;
  } else {
    // A full queue drops its oldest entry.
    q[0] = q[1];
    q[1] = q[2];
    q[2] = entry;
  }
  ++queuedCount;
}
