/*
 * Checks that posted messages and timer ticks reach the right handler, and that they stop once a
 * handler or timer is gone. Tests using the fixture run on a manual clock and a headless driver
 * over the shared GUI queue, so no real time passes. A post or a due tick only arrives when the
 * driver processes the queue, and small recording classes note what arrived. The queue outlives
 * each test, so the fixture empties it first. The id counter is shared too, so its starting value
 * is checked in a separate process.
 */
#include <cstdlib>
#include <memory>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message_handler.h"
#include "foundation/timer.h"
#include "platform/headless_driver.h"

namespace {

using Message = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;

// Final because CMessageHandler has no virtual destructor: with nothing derived from this class,
// deleting it through its own type is well defined.
class RecordingHandler final : public CMessageHandler {
 public:
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    received.emplace_back(message, wParam, lParam);
  }
  std::vector<Message> received;
};

class CountingTarget : public CTimerTarget {
 public:
  void OnTimer() override { ++ticks; }
  int ticks = 0;
};

// Remembers the ids its ticks carry.
class IdRecordingTimer : public CTimerWithTarget {
 public:
  using CTimerWithTarget::CTimerWithTarget;
  // The timer's id arrives in wParam. It is noted before the call to the base class, which is
  // still needed: without it the target would not tick.
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    if (message == WM_TIMER) ids.push_back(wParam);
    CTimerWithTarget::HandleMessage(message, wParam, lParam);
  }
  std::vector<std::uint32_t> ids;
};

class MessageHandlerTest : public ::testing::Test {
 protected:
  MessageHandlerTest() { driver.ProcessPending(); }  // nothing left over from an earlier test
  // Moves the clock first and then delivers what has become due, returning how many deliveries
  // were made. Tests compare that count, so a surplus tick shows up even if no handler records it.
  std::size_t Advance(std::uint64_t ms) {
    clock.Advance(ms);
    return driver.ProcessPending();
  }
  // Declared before the driver, which is given its address: members are built in this order and
  // destroyed in reverse, so the clock outlives the driver.
  platform::ManualClock clock{0};
  platform::HeadlessDriver driver{platform::GuiQueue::Instance(), &clock};
};

TEST(MessageHandlerInterface, OnlyHandleMessageIsVirtualWhileTheTimerWithTargetAddsItsDestructor) {
  // Deleting a handler through a CMessageHandler pointer would therefore be undefined; owners must
  // hold the derived type.
  EXPECT_FALSE(std::has_virtual_destructor_v<CMessageHandler>);
  EXPECT_TRUE(std::has_virtual_destructor_v<CTimerWithTarget>);
  EXPECT_TRUE(std::has_virtual_destructor_v<COneSecondTimer>);
}

TEST_F(MessageHandlerTest, PostFormsFillMissingParametersWithZero) {
  RecordingHandler h;
  EXPECT_TRUE(h.Post(WM_USER));
  EXPECT_TRUE(h.Post(WM_USER + 1, 7));
  EXPECT_TRUE(h.Post(WM_USER + 2, 8, -9));
  const CMessageHandlerToken token = h.GetToken();
  EXPECT_TRUE(token.IsSet());
  EXPECT_TRUE(token.Post(WM_USER + 3));
  EXPECT_TRUE(token.Post(WM_USER + 4, 1));
  EXPECT_TRUE(token.Post(WM_USER + 5, 2, 3));
  // Post only queues: nothing is handled until the driver runs, even for a post from the GUI
  // thread itself.
  EXPECT_TRUE(h.received.empty());
  driver.ProcessPending();
  EXPECT_EQ(h.received,
            (std::vector<Message>{
                {1024, 0, 0}, {1025, 7, 0}, {1026, 8, -9}, {1027, 0, 0}, {1028, 1, 0}, {1029, 2, 3}}));
}

TEST_F(MessageHandlerTest, TokensPostFromOtherThreadsAndFailOnceTheHandlerIsGone) {
  auto h = std::make_unique<RecordingHandler>();
  const CMessageHandlerToken token = h->GetToken();
  CMessageHandlerToken copy = token;
  // The lambda holds its own copy of the token, and the join makes sure the post has been made
  // before the wait below begins.
  std::thread([copy] { EXPECT_TRUE(copy.Post(WM_USER, 1, 1)); }).join();
  ASSERT_TRUE(driver.RunUntil([&] { return h->received.size() == 1; }, 5000));

  EXPECT_TRUE(token.Post(WM_USER, 2));  // still queued when the handler goes
  h.reset();
  EXPECT_FALSE(token.Post(WM_USER, 3));
  bool posted = true;
  std::thread([&] { posted = copy.Post(WM_USER, 4); }).join();
  EXPECT_FALSE(posted);
  // The message queued before the reset is dropped rather than delivered to a destroyed handler,
  // so the count is 0.
  EXPECT_EQ(driver.ProcessPending(), 0u);

  const CMessageHandlerToken empty;
  EXPECT_FALSE(empty.IsSet());
  EXPECT_FALSE(empty.Post(WM_USER));
}

TEST_F(MessageHandlerTest, HandlersComeAndGoIndependently) {
  auto first = std::make_unique<RecordingHandler>();
  auto second = std::make_unique<RecordingHandler>();
  EXPECT_NE(first->GetWindow(), second->GetWindow());
  const platform::ReceiverId firstId = first->GetWindow();
  first.reset();
  EXPECT_TRUE(second->Post(WM_USER));
  driver.ProcessPending();
  EXPECT_EQ(second->received.size(), 1u);
  const platform::ReceiverId secondId = second->GetWindow();
  second.reset();
  RecordingHandler third;
  // Receiver ids keep growing and are not taken over from destroyed handlers, so a late message
  // for an old id cannot land on a new handler.
  EXPECT_GT(third.GetWindow(), secondId);
  EXPECT_GT(third.GetWindow(), firstId);
  EXPECT_TRUE(third.Post(WM_USER + 1));
  driver.ProcessPending();
  EXPECT_EQ(third.received, (std::vector<Message>{{1025, 0, 0}}));
}

TEST_F(MessageHandlerTest, OneSecondTimerTicksItsHandlerWithId1BesidePostedMessages) {
  RecordingHandler h;
  COneSecondTimer timer(h);
  EXPECT_FALSE(timer.IsRunning());
  timer.Stop();  // stopping a stopped timer does nothing
  EXPECT_FALSE(timer.IsRunning());
  ASSERT_TRUE(timer.Start());
  ASSERT_TRUE(timer.Start());  // restarted: still one timer
  EXPECT_TRUE(timer.IsRunning());
  h.Post(WM_USER + 7, 5, 6);
  // At 999 ms only the posted message is delivered; one more millisecond makes 1000 and brings the
  // first tick. A second timer left over from the double Start would make that count 2.
  EXPECT_EQ(Advance(999), 1u);
  EXPECT_EQ(Advance(1), 1u);
  EXPECT_EQ(Advance(1000), 1u);
  EXPECT_EQ(h.received, (std::vector<Message>{{WM_USER + 7, 5, 6}, {WM_TIMER, 1, 0}, {WM_TIMER, 1, 0}}));
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(Advance(5000), 0u);
}

TEST_F(MessageHandlerTest, OneSecondTimerStopsWhenDestroyed) {
  RecordingHandler h;
  {
    COneSecondTimer timer(h);
    ASSERT_TRUE(timer.Start());
  }
  // Three seconds would have brought three ticks; the handler is still alive here, so only the
  // timer's destructor can have prevented them.
  EXPECT_EQ(Advance(3000), 0u);
  EXPECT_TRUE(h.received.empty());
}

TEST_F(MessageHandlerTest, TimersWithTargetsTickOnlyTheirOwnTargetUnderFreshIds) {
  CountingTarget t1, t2;
  IdRecordingTimer a(t1), b(t2);
  ASSERT_TRUE(a.Start(1000));
  ASSERT_TRUE(b.Start(500));
  // Four steps of 500 ms make 2000 ms: the 1000 ms timer ticks twice and the 500 ms timer four
  // times.
  for (int i = 0; i < 4; ++i) Advance(500);
  EXPECT_EQ(t1.ticks, 2);
  EXPECT_EQ(t2.ticks, 4);
  ASSERT_EQ(a.ids.size(), 2u);
  ASSERT_FALSE(b.ids.empty());
  EXPECT_GT(a.ids[0], 10000u);
  EXPECT_EQ(b.ids[0], a.ids[0] + 1);
  EXPECT_EQ(a.ids[1], a.ids[0]);

  ASSERT_TRUE(a.Start(1000));  // every Start takes a new id
  Advance(1000);
  // If the first start took id n, the other timer took n + 1, so this restart must carry n + 2.
  EXPECT_EQ(a.ids.back(), b.ids[0] + 1);
  a.Stop();
  EXPECT_FALSE(a.IsRunning());
  a.Stop();
  Advance(3000);
  EXPECT_EQ(t1.ticks, 3);
}

TEST_F(MessageHandlerTest, TimerWithTargetIgnoresOtherMessagesAndStopsWhenDestroyed) {
  CountingTarget target;
  auto timer = std::make_unique<CTimerWithTarget>(target);
  EXPECT_TRUE(timer->Post(WM_USER));
  // The number right after WM_TIMER shows that the timer compares the message exactly.
  EXPECT_TRUE(timer->Post(WM_TIMER + 1));
  driver.ProcessPending();
  EXPECT_EQ(target.ticks, 0);
  ASSERT_TRUE(timer->Start(1000));
  timer.reset();
  EXPECT_EQ(Advance(2000), 0u);
  EXPECT_EQ(target.ticks, 0);
}

TEST_F(MessageHandlerTest, AHandlerMadeOffTheGuiThreadHasNoWindowAndPostsGoNowhere) {
  RecordingHandler onGui;  // the GUI thread is this one
  platform::ReceiverId window = 1;
  // Both start as true so that the checks fail unless the thread really stored a refusal.
  bool posted = true, tokenPosted = true;
  ::testing::internal::CaptureStderr();
  std::thread([&] {
    RecordingHandler h;
    window = h.GetWindow();
    posted = h.Post(WM_USER);
    tokenPosted = h.GetToken().Post(WM_USER);
  }).join();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(window, platform::kNoReceiver);
  EXPECT_FALSE(posted);
  EXPECT_FALSE(tokenPosted);
  EXPECT_EQ(driver.ProcessPending(), 0u);
}

// The id counter is program-wide, so the first id is checked in a fresh process.
TEST(TimerWithTargetIds, FirstStartInTheProgramUsesId10001) {
  // The threadsafe style runs the test program anew for the child, so ids used up by earlier tests
  // do not count there; a plain fork would inherit the advanced counter.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::ManualClock clock;
        platform::HeadlessDriver driver(platform::GuiQueue::Instance(), &clock);
        CountingTarget target;
        IdRecordingTimer timer(target);
        timer.Start(1000);
        clock.Advance(1000);
        driver.ProcessPending();
        timer.Start(1000);
        clock.Advance(1000);
        driver.ProcessPending();
        std::exit(timer.ids == std::vector<std::uint32_t>{10001, 10002} ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
