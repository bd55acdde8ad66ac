// Frames found in a bit stream: CRC-6, locking on three frames in a row, losses, fillers and idle lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "xctd_test_support.h"

using namespace xctd_test;

namespace {

// Checks the frame code and CXCTDTSKFrameSync, which takes a bit stream as 32-bit words through
// AddWord and gives frames back through TakeFrame. CleanStream supplies both the bits and the
// frames they hold; RunSync adds and takes in step, and ExpectDelivered compares each frame with
// the take where it is due. The lag follows from the lock: a frame is handed over only once the
// two after it have been seen.
TEST(XCTDFrameCRC, CheckValuesAndEverySingleBitError) {
  struct Case {
    std::uint32_t conductivity, temperature, frame;
  };
  // Conductivity sits at bit 18, temperature at bit 6 and the CRC in the low six bits, with the
  // top bit set: 0x123 and 0x456 give 0x848D1580, and the CRC 0x1D completes 0x848D159D.
  const Case cases[] = {{0, 0, 0x80000026u}, {0x123, 0x456, 0x848D159Du}};
  for (const Case& k : cases) {
    EXPECT_EQ(XCTDTSKFrame::MakeFrame(k.conductivity, k.temperature), k.frame);
    EXPECT_TRUE(XCTDTSKFrame::IsValidFrame(k.frame));
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(XCTDTSKFrame::IsValidFrame(k.frame ^ (1u << bit))) << bit;
  }
  // Agrees with long division over many words.
  std::uint32_t x = 7;
  for (int i = 0; i < 2000; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so this is a fixed sequence and a mismatch appears
    // again at the same word.
    x = x * 1664525u + 1013904223u;
    ASSERT_EQ(XCTDTSKFrame::ComputeCRC(x), ReferenceCRC(x)) << std::hex << x;
  }
}

// Runs a word stream through a fresh synchroniser, one take per word.
std::vector<std::uint32_t> RunSync(const std::vector<std::uint32_t>& words, bool continuity = false) {
  // Declared before the synchroniser, which is given its address, so it is destroyed after it.
  CXCTDTSKFrameSyncEmptyDebugger debugger;
  CXCTDTSKFrameSync sync(&debugger);
  if (continuity) sync.EnableContinuityCheck();
  std::vector<std::uint32_t> out;
  for (std::uint32_t w : words) {
    sync.AddWord(w);
    out.push_back(sync.TakeFrame());
  }
  return out;
}

TEST(XCTDFrameSync, IdleAndSilentLines) {
  for (std::uint32_t w : RunSync(std::vector<std::uint32_t>(6, 0xFFFFFFFFu))) EXPECT_EQ(w, 0xFFFFFFFFu);
  for (std::uint32_t w : RunSync(std::vector<std::uint32_t>(6, 0u))) EXPECT_EQ(w, 0u);
}

// Frame i comes out at take i + lag; takes before the first frame and in the frame slots given as lost give 0.
void ExpectDelivered(const std::vector<std::uint32_t>& out, const std::vector<std::uint32_t>& frames, std::size_t first,
                     std::size_t lag, const std::vector<std::size_t>& lost = {}) {
  // Frames whose take would lie past the end of the output are not checked. With first 3 and lag
  // 2, frame 0 is expected at take 5.
  for (std::size_t i = 0; i < frames.size() && first + i + lag < out.size(); ++i) {
    const bool isLost = std::find(lost.begin(), lost.end(), i) != lost.end();
    EXPECT_EQ(out[first + i + lag], isLost ? 0u : frames[i]) << "frame " << i;
  }
}

TEST(XCTDFrameSync, AlignedFramesComeOutTwoWordsLaterAfterResetOrIdleLine) {
  const Stream fresh = CleanStream({}, 40);
  auto out = RunSync(ToWords(fresh.bits));
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 0u);
  ExpectDelivered(out, fresh.frames, 0, 2);

  Bits idle;
  for (int i = 0; i < 3; ++i) AppendWord(idle, 0xFFFFFFFFu);
  const Stream afterIdle = CleanStream(idle, 40);
  out = RunSync(ToWords(afterIdle.bits));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], 0xFFFFFFFFu);
  EXPECT_EQ(out[3], 0u);
  EXPECT_EQ(out[4], 0u);
  ExpectDelivered(out, afterIdle.frames, 3, 2);
}

TEST(XCTDFrameSync, StreamDelayedByAnyBitCountComesOutOneWordLater) {
  for (int shift = 1; shift < 32; ++shift) {
    SCOPED_TRACE(shift);
    Bits prefix;
    for (int i = 0; i < shift; ++i) prefix.push_back((i * 5 + shift) % 3 == 0);
    const Stream s = CleanStream(prefix, 30);
    // A shifted frame straddles two words, so the third frame is complete only with the fourth
    // word: three empty takes instead of two.
    const auto out = RunSync(ToWords(s.bits));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], 0u);
    ExpectDelivered(out, s.frames, 0, 3);
  }
}

TEST(XCTDFrameSync, ABadFrameLosesItsTwoPredecessorsAndItsSuccessor) {
  // Flips one CRC bit and leaves the data of frame 8 as it was.
  const Stream s = CleanStream({}, 20, [](int i, std::uint32_t w) { return i == 8 ? w ^ 1u : w; });
  const auto out = RunSync(ToWords(s.bits));
  // Frames 6 and 7 were still waiting for frame 8 to complete their run of three. Delivery resumes
  // with frame 10, at take 12.
  ExpectDelivered(out, s.frames, 0, 2, {6, 7, 8, 9});
  EXPECT_EQ(out[12], s.frames[10]);
}

TEST(XCTDFrameSync, ContinuityCheckDropsAJumpAndTheTwoFramesBeforeIt) {
  const Stream s = CleanStream({}, 20, [](int i, std::uint32_t w) {
    // Builds the frame anew with a valid CRC, so the jump of 400 in conductivity is all that can
    // give it away.
    return i == 10 ? Frame(((w >> 18) & 0xFFF) + 400, (w >> 6) & 0xFFF) : w;
  });
  ExpectDelivered(RunSync(ToWords(s.bits), true), s.frames, 0, 2, {8, 9, 10});
  ExpectDelivered(RunSync(ToWords(s.bits), false), s.frames, 0, 2);
}

TEST(XCTDFrameSync, TheLastTwoFramesBeforeAnIdleLineAreLost) {
  Bits idle;
  AppendWord(idle, 0xFFFFFFFFu);
  AppendWord(idle, 0xFFFFFFFFu);
  const Stream s = CleanStream({}, 5000, idle);
  const auto out = RunSync(ToWords(s.bits));
  std::size_t delivered = 0;
  for (std::uint32_t w : out) delivered += ReferenceValid(w) ? 1 : 0;
  // 5000 frames less the two that never got two successors.
  EXPECT_EQ(delivered, 4998u);
  EXPECT_EQ(out[out.size() - 2], 0xFFFFFFFFu);
}

TEST(XCTDFrameSync, AFullQueueLosesItsOldestEntriesAndStillCountsThem) {
  Bits idle;
  AppendWord(idle, 0xFFFFFFFFu);
  const Stream s = CleanStream({}, 4, idle);
  CXCTDTSKFrameSyncEmptyDebugger debugger;
  CXCTDTSKFrameSync sync(&debugger);
  EXPECT_EQ(sync.TakeFrame(), 0u);  // empty: nothing changes
  EXPECT_EQ(sync.GetQueuedCount(), 0u);
  for (std::uint32_t w : ToWords(s.bits)) sync.AddWord(w);  // no takes: F0, F1 queued, then three idle words
  EXPECT_EQ(sync.GetQueuedCount(), 5u);
  // Five entries are counted but just three can be taken, all idle words: the two frames, being
  // oldest, were pushed out.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sync.TakeFrame(), 0xFFFFFFFFu);
  EXPECT_EQ(sync.TakeFrame(), 0u);
  sync.Reset();
  EXPECT_EQ(sync.GetQueuedCount(), 0u);
}

}  // namespace
