/*
 * Checks auto-reset and manual-reset events, and the tokens that set an event at most once through
 * its handle. The tests observe an event in two ways: IsSet asks it directly, and Signalled polls
 * it with a zero timeout, which uses up an auto-reset event.
 */
#include <memory>

#include <gtest/gtest.h>

#include "foundation/event.h"

using platform::Waitable;

namespace {

// Consumes an auto-reset event when it is set.
bool Signalled(const CEvent& e) { return platform::WaitAny({Waitable::ForHandle(e.GetHandle())}, 0) == 0; }

}  // namespace

TEST(FoundationEvent, AutoResetLatchesASetButNeverReportsIt) {
  CEventAutoReset e;
  EXPECT_FALSE(Signalled(e));
  e.Set();
  // IsSet stays false although the event is latched, so only a wait can tell that Set was called.
  EXPECT_FALSE(e.IsSet());
  e.Reset();  // does nothing: the Set is still kept
  EXPECT_TRUE(Signalled(e));
  EXPECT_FALSE(Signalled(e)) << "one Set released two waits";
}

TEST(FoundationEvent, ManualResetStaysSetUntilReset) {
  CEventManualReset e;
  EXPECT_FALSE(e.IsSet());
  e.Set();
  EXPECT_TRUE(e.IsSet());
  EXPECT_TRUE(Signalled(e));
  EXPECT_TRUE(Signalled(e));
  e.Reset();
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(Signalled(e));
}

TEST(FoundationEventToken, SignalsOnceAndCopiesSignalOnTheirOwn) {
  CEventManualReset e;
  CEventToken empty;
  EXPECT_TRUE(empty.IsEmpty());
  // An empty token has nothing to signal and reports success.
  EXPECT_TRUE(empty.Signal());
  EXPECT_FALSE(e.IsSet());

  CEventToken token(e.GetHandle());
  CEventToken copy(token);
  CEventToken assigned;
  assigned.Assign(token);
  EXPECT_FALSE(token.IsEmpty());

  EXPECT_TRUE(token.Signal());
  EXPECT_TRUE(e.IsSet());
  EXPECT_TRUE(token.IsEmpty());
  e.Reset();
  EXPECT_TRUE(token.Signal());  // empty now: nothing happens
  EXPECT_FALSE(e.IsSet());

  // Signalling token emptied that token alone; the copies still refer to the event.
  for (CEventToken* other : {&copy, &assigned}) {
    EXPECT_TRUE(other->Signal());
    EXPECT_TRUE(e.IsSet());
    e.Reset();
  }
}

TEST(FoundationEventToken, ATokenOutlivingItsEventOnlyFails) {
  auto e = std::make_unique<CEventAutoReset>();
  CEventToken token(e->GetHandle());
  CEventToken copy(token);
  e.reset();
  CEventManualReset successor;  // likely on the descriptor number the gone event had
  // The failed attempt empties the token too, so the next call succeeds as a no-op. The copy fails
  // by itself, and the new event stays unset even if it got the same descriptor number.
  EXPECT_FALSE(token.Signal());
  EXPECT_TRUE(token.IsEmpty());
  EXPECT_TRUE(token.Signal());
  EXPECT_FALSE(copy.Signal());
  EXPECT_FALSE(successor.IsSet());
  EXPECT_FALSE(Signalled(successor));
}
