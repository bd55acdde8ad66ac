#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "foundation/message_handler.h"
#include "platform/gui_queue.h"
#include "platform/gui_queue_recorder.h"
#include "platform/qt/guarded_application.h"
#include "platform/qt/qt_driver.h"

namespace {

using gui_queue_test::Journal;
using gui_queue_test::Recorder;
using platform::GuiQueue;
using platform::qt::QtDriver;

std::size_t CountMessage(const Journal& journal, std::uint32_t message) {
  std::size_t n = 0;
  for (const auto& d : journal) n += d.message == message;
  return n;
}

// Collects what reaches the dispatch exception hook while it lives.
class HookCapture {
 public:
  HookCapture()
      : previous_(platform::SetDispatchExceptionHook([this](std::exception_ptr e) {
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& x) {
            texts.push_back(x.what());
          } catch (...) {
            texts.push_back("?");
          }
        })) {}
  ~HookCapture() { platform::SetDispatchExceptionHook(previous_); }
  std::vector<std::string> texts;

 private:
  platform::DispatchExceptionHook previous_;
};

class QtDriverTest : public ::testing::Test {
 protected:
  GuiQueue queue;
  QtDriver driver{queue};
  Journal journal;
};

TEST_F(QtDriverTest, PostsFromAWorkerArriveOnceAndInOrderAcrossReceivers) {
  Recorder a(queue, journal), b(queue, journal);
  constexpr std::uint32_t kCount = 2000;
  std::thread worker([&] {
    for (std::uint32_t i = 0; i < kCount; ++i) EXPECT_TRUE(queue.Post((i % 2 ? a : b).Id(), 1024, i, 0));
  });
  const bool all = QTest::qWaitFor([&] { return journal.size() >= kCount; }, 20000);
  worker.join();
  QCoreApplication::processEvents();
  ASSERT_TRUE(all);
  ASSERT_EQ(journal.size(), kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(journal[i].wParam, i);
    ASSERT_EQ(journal[i].receiver, (i % 2 ? a : b).Id());
  }
}

TEST_F(QtDriverTest, PostsAndTicksKeepFlowingInsideAModalDialog) {
  Recorder r(queue, journal);
  QDialog dialog;
  bool inDialog = false;
  int result = -1;
  std::vector<bool> deliveredInDialog;  // per delivery after message 1
  std::thread worker;
  constexpr std::uint32_t kFirst = 100, kLast = 199;
  r.onMessage = [&](std::uint32_t m) {
    if (m == 1) {
      QTimer::singleShot(5000, &dialog, &QDialog::reject);  // only if the dialog never sees them all
      inDialog = true;
      result = dialog.exec();
      inDialog = false;
      return;
    }
    deliveredInDialog.push_back(inDialog);
    if (m == 3) {
      // Only now do other threads and timers join in: 2 and 3 had to flow on their own.
      worker = std::thread([&] {
        for (std::uint32_t i = kFirst; i <= kLast; ++i) queue.Post(r.Id(), i, 0, 0);
      });
      ASSERT_EQ(queue.SetTimer(r.Id(), 5, 10), 5u);
    }
    if (CountMessage(journal, kLast) == 1 && CountMessage(journal, platform::kTimerMessage) >= 2) {
      queue.KillTimer(r.Id(), 5);
      dialog.accept();
    }
  };
  for (std::uint32_t m : {1u, 2u, 3u}) r.Post(m);  // 2 and 3 are queued behind the message that opens it
  ASSERT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 30000));
  if (worker.joinable()) worker.join();
  EXPECT_EQ(result, QDialog::Accepted);
  for (bool b : deliveredInDialog) EXPECT_TRUE(b);
  std::vector<std::uint32_t> posted;
  for (const auto& d : journal) {
    if (d.message != platform::kTimerMessage) posted.push_back(d.message);
  }
  std::vector<std::uint32_t> expected = {1, 2, 3};
  for (std::uint32_t i = kFirst; i <= kLast; ++i) expected.push_back(i);
  EXPECT_EQ(posted, expected);
}

TEST_F(QtDriverTest, WakesOncePerDrainNotOncePerPost) {
  struct WakeCounter : QObject {
    int wakes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() >= QEvent::User) ++wakes;
      return false;
    }
  } counter;
  driver.installEventFilter(&counter);
  Recorder r(queue, journal);
  for (std::uint32_t i = 0; i < 1000; ++i) r.Post(1024, i);
  ASSERT_TRUE(QTest::qWaitFor([&] { return journal.size() == 1000; }, 10000));
  QCoreApplication::processEvents();
  // The driver drains in slices of about 10 ms, so a loaded machine may need a few wakes; one wake per
  // post would be a thousand.
  EXPECT_LT(counter.wakes, 50);
  driver.removeEventFilter(&counter);
}

// Held (the program's first frame before its start-up): Qt's own events run, the queue's messages and a due
// timer wait; let go, they come in their order, the message first.
TEST_F(QtDriverTest, AHeldQueueRunsNothingUntilLetGo) {
  Recorder r(queue, journal);
  driver.Hold(true);
  r.Post(1024, 7);
  ASSERT_EQ(queue.SetTimer(r.Id(), 3, 1), 3u);
  bool qtRan = false;
  QTimer::singleShot(0, [&] { qtRan = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the timer is due
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  EXPECT_TRUE(qtRan);
  EXPECT_TRUE(journal.empty());
  driver.Hold(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CountMessage(journal, platform::kTimerMessage) >= 1; }, 10000));
  queue.KillTimer(r.Id(), 3);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0].message, 1024u);
  EXPECT_EQ(journal[0].wParam, 7u);
  EXPECT_EQ(journal[1].message, platform::kTimerMessage);
}

TEST_F(QtDriverTest, ATickAlreadyDueIsDroppedAfterStopOrRestart) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 10), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // due, but the loop has not run
  EXPECT_TRUE(queue.KillTimer(r.Id(), 1));
  ASSERT_EQ(queue.SetTimer(r.Id(), 2, 10), 2u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(queue.SetTimer(r.Id(), 2, 60000), 2u);  // restarted: counts from now
  QTest::qWait(100);
  EXPECT_TRUE(journal.empty());
}

TEST_F(QtDriverTest, ALateTimerTicksOnceWithoutCatchingUp) {
  Recorder r(queue, journal);
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 1000), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // a busy GUI thread misses three periods
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal.empty(); }, 5000));
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].wParam, 1u);
  queue.KillTimer(r.Id(), 1);
}

// A 10 ms timer whose target takes 15 ms: posted messages and Qt's own events still get their turn, in
// between its ticks. The target stops its timer after a bounded number of ticks, so that the test ends
// also when they do not.
TEST_F(QtDriverTest, ASlowTimerDoesNotStarveMessagesOrQtEvents) {
  Recorder r(queue, journal);
  constexpr int kMaxTicks = 100;
  int ticks = 0;
  int ticksBeforeMessages = -1;
  int ticksBeforeQtEvent = -1;
  r.onMessage = [&](std::uint32_t m) {
    if (m == platform::kTimerMessage) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(15);
      while (std::chrono::steady_clock::now() < end) {
      }
      if (++ticks == 2) {
        // Posted while the timer keeps the loop busy.
        for (std::int32_t i = 0; i < 3; ++i) r.Post(1024, 0, i);
        QTimer::singleShot(0, [&] { ticksBeforeQtEvent = ticks; });
      }
      if (ticks == kMaxTicks) queue.KillTimer(r.Id(), 1);
    } else if (m == 1024 && ticksBeforeMessages < 0) {
      ticksBeforeMessages = ticks;
    }
  };
  ASSERT_EQ(queue.SetTimer(r.Id(), 1, 10), 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticksBeforeMessages >= 0 && ticksBeforeQtEvent >= 0; }, 20000));
  queue.KillTimer(r.Id(), 1);
  EXPECT_EQ(CountMessage(journal, 1024), 3u);
  EXPECT_LE(ticksBeforeMessages, 3) << "messages waited for " << ticksBeforeMessages << " ticks";
  EXPECT_LE(ticksBeforeQtEvent, 4) << "a Qt event waited for " << ticksBeforeQtEvent << " ticks";
}

TEST_F(QtDriverTest, AnExceptionInAHandlerDoesNotStopTheLoop) {
  HookCapture hook;
  Recorder r(queue, journal);
  r.onMessage = [](std::uint32_t m) {
    if (m == 1) throw std::runtime_error("handler failed");
  };
  r.Post(1);
  r.Post(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return journal.size() == 2; }, 10000));
  EXPECT_EQ(hook.texts, std::vector<std::string>{"handler failed"});
}

TEST(GuardedApplication, ExceptionsFromQtHandlersGoToTheHookAndTheLoopGoesOn) {
  ASSERT_NE(dynamic_cast<platform::qt::GuardedApplication*>(QCoreApplication::instance()), nullptr);
  HookCapture hook;
  struct Throwing : QObject {
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) throw std::runtime_error("event failed");
      return QObject::event(e);
    }
  } object;
  QEvent sent(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &sent));
  bool after = false;
  QTimer::singleShot(0, &object, [] { throw std::runtime_error("slot failed"); });
  QTimer::singleShot(1, &object, [&] { after = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
  EXPECT_EQ(hook.texts, (std::vector<std::string>{"event failed", "slot failed"}));
}

TEST(GuardedApplication, DrivesTheProgramsMessageHandlers) {
  struct Handler : CMessageHandler {
    std::vector<std::uint32_t> got;
    void HandleMessage(std::uint32_t m, std::uint32_t, std::int32_t) override { got.push_back(m); }
  } handler;
  const CMessageHandlerToken token = handler.GetToken();
  std::thread([token] {
    for (std::uint32_t m = WM_USER; m < WM_USER + 10; ++m) token.Post(m);
  }).join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return handler.got.size() == 10; }, 10000));
  EXPECT_EQ(handler.got.front(), WM_USER);
  EXPECT_EQ(handler.got.back(), WM_USER + 9);
}

}  // namespace
