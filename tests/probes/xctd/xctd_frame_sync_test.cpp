// Frames found in a bit stream: CRC-6, locking on three frames in a row, losses, fillers and idle lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "xctd_test_support.h"

using namespace xctd_test;

namespace {

TEST(XCTDFrameCRC, CheckValuesAndEverySingleBitError) {
  struct Case {
    std::uint32_t conductivity, temperature, frame;
  };
  const Case cases[] = {{0, 0, 0x80000026u}, {0x123, 0x456, 0x848D159Du}};
  for (const Case& k : cases) {
    EXPECT_EQ(XCTDTSKFrame::MakeFrame(k.conductivity, k.temperature), k.frame);
    EXPECT_TRUE(XCTDTSKFrame::IsValidFrame(k.frame));
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(XCTDTSKFrame::IsValidFrame(k.frame ^ (1u << bit))) << bit;
  }
  // Agrees with long division over many words.
  std::uint32_t x = 7;
  for (int i = 0; i < 2000; ++i) {
    x = x * 1664525u + 1013904223u;
    ASSERT_EQ(XCTDTSKFrame::ComputeCRC(x), ReferenceCRC(x)) << std::hex << x;
  }
}

// Runs a word stream through a fresh synchroniser, one take per word.
std::vector<std::uint32_t> RunSync(const std::vector<std::uint32_t>& words, bool continuity = false) {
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

// Frame bits with the true frames known; the test is void if another window passes the frame test.
struct Stream {
  Bits bits;
  std::vector<std::size_t> frameEnds;
};
Stream Build(const Bits& prefix, const std::vector<std::uint32_t>& frames, const Bits& suffix = {}) {
  Stream s{prefix, {}};
  for (std::uint32_t f : frames) {
    AppendWord(s.bits, f);
    if (ReferenceValid(f)) s.frameEnds.push_back(s.bits.size());
  }
  s.bits.insert(s.bits.end(), suffix.begin(), suffix.end());
  return s;
}
bool OnlyTrueFrames(const Stream& s) { return ValidWindowEnds(s.bits) == s.frameEnds; }

TEST(XCTDFrameSync, IdleAndSilentLines) {
  for (std::uint32_t w : RunSync(std::vector<std::uint32_t>(6, 0xFFFFFFFFu))) EXPECT_EQ(w, 0xFFFFFFFFu);
  for (std::uint32_t w : RunSync(std::vector<std::uint32_t>(6, 0u))) EXPECT_EQ(w, 0u);
}

// Frame i comes out at take i + lag; takes before the first frame and in the frame slots given as lost give 0.
void ExpectDelivered(const std::vector<std::uint32_t>& out, const std::vector<std::uint32_t>& frames, std::size_t first,
                     std::size_t lag, const std::vector<std::size_t>& lost = {}) {
  for (std::size_t i = 0; i < frames.size() && first + i + lag < out.size(); ++i) {
    const bool isLost = std::find(lost.begin(), lost.end(), i) != lost.end();
    EXPECT_EQ(out[first + i + lag], isLost ? 0u : frames[i]) << "frame " << i;
  }
}

TEST(XCTDFrameSync, AlignedFramesComeOutTwoWordsLaterAfterResetOrIdleLine) {
  for (std::uint32_t seed = 1;; ++seed) {
    const auto frames = SmoothFrames(40, seed);
    Bits idle;
    for (int i = 0; i < 3; ++i) AppendWord(idle, 0xFFFFFFFFu);
    const Stream fresh = Build({}, frames), afterIdle = Build(idle, frames);
    if (!OnlyTrueFrames(fresh) || !OnlyTrueFrames(afterIdle)) continue;

    auto out = RunSync(ToWords(fresh.bits));
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0u);
    ExpectDelivered(out, frames, 0, 2);

    out = RunSync(ToWords(afterIdle.bits));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], 0xFFFFFFFFu);
    EXPECT_EQ(out[3], 0u);
    EXPECT_EQ(out[4], 0u);
    ExpectDelivered(out, frames, 3, 2);
    break;
  }
}

TEST(XCTDFrameSync, StreamDelayedByAnyBitCountComesOutOneWordLater) {
  for (int shift = 1; shift < 32; ++shift) {
    SCOPED_TRACE(shift);
    for (std::uint32_t seed = 1;; ++seed) {
      Bits prefix;
      for (int i = 0; i < shift; ++i) prefix.push_back(((seed >> (i % 8)) ^ i) & 1);
      const auto frames = SmoothFrames(30, seed);
      const Stream s = Build(prefix, frames);
      if (!OnlyTrueFrames(s)) continue;
      const auto out = RunSync(ToWords(s.bits));
      for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], 0u);
      ExpectDelivered(out, frames, 0, 3);
      break;
    }
  }
}

TEST(XCTDFrameSync, ABadFrameLosesItsTwoPredecessorsAndItsSuccessor) {
  for (std::uint32_t seed = 1;; ++seed) {
    auto frames = SmoothFrames(20, seed);
    frames[8] ^= 1u;  // CRC broken
    const Stream s = Build({}, frames);
    if (!OnlyTrueFrames(s)) continue;
    const auto out = RunSync(ToWords(s.bits));
    ExpectDelivered(out, frames, 0, 2, {6, 7, 8, 9});
    EXPECT_EQ(out[12], frames[10]);
    break;
  }
}

TEST(XCTDFrameSync, ContinuityCheckDropsAJumpAndTheTwoFramesBeforeIt) {
  for (std::uint32_t seed = 1;; ++seed) {
    auto frames = SmoothFrames(20, seed);
    frames[10] = Frame(((frames[10] >> 18) & 0xFFF) + 300, (frames[10] >> 6) & 0xFFF);
    const Stream s = Build({}, frames);
    if (!OnlyTrueFrames(s)) continue;
    ExpectDelivered(RunSync(ToWords(s.bits), true), frames, 0, 2, {8, 9, 10});
    ExpectDelivered(RunSync(ToWords(s.bits), false), frames, 0, 2);
    break;
  }
}

TEST(XCTDFrameSync, TheLastTwoFramesBeforeAnIdleLineAreLost) {
  for (std::uint32_t seed = 1;; ++seed) {
    const auto frames = SmoothFrames(5000, seed);
    Bits idle;
    AppendWord(idle, 0xFFFFFFFFu);
    AppendWord(idle, 0xFFFFFFFFu);
    const Stream s = Build({}, frames, idle);
    if (!OnlyTrueFrames(s)) continue;
    const auto out = RunSync(ToWords(s.bits));
    std::size_t delivered = 0;
    for (std::uint32_t w : out) delivered += ReferenceValid(w) ? 1 : 0;
    EXPECT_EQ(delivered, 4998u);
    EXPECT_EQ(out[out.size() - 2], 0xFFFFFFFFu);
    break;
  }
}

TEST(XCTDFrameSync, AFullQueueLosesItsOldestEntriesAndStillCountsThem) {
  for (std::uint32_t seed = 1;; ++seed) {
    const auto frames = SmoothFrames(4, seed);
    Bits idle;
    AppendWord(idle, 0xFFFFFFFFu);
    const Stream s = Build({}, frames, idle);
    if (!OnlyTrueFrames(s)) continue;
    CXCTDTSKFrameSyncEmptyDebugger debugger;
    CXCTDTSKFrameSync sync(&debugger);
    EXPECT_EQ(sync.TakeFrame(), 0u);  // empty: nothing changes
    EXPECT_EQ(sync.GetQueuedCount(), 0u);
    for (std::uint32_t w : ToWords(s.bits)) sync.AddWord(w);  // no takes: F0, F1 queued, then three idle words
    EXPECT_EQ(sync.GetQueuedCount(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sync.TakeFrame(), 0xFFFFFFFFu);
    EXPECT_EQ(sync.TakeFrame(), 0u);
    sync.Reset();
    EXPECT_EQ(sync.GetQueuedCount(), 0u);
    break;
  }
}

}  // namespace
