/*
 * Checks the frame that displays a CLog: its labels, its list of lines and the link to the log
 * file. A frame takes up its log when it is constructed, so the tests open the log first. Lines
 * reach the list with a delay, so the tests write through the fixture, which runs the event loop
 * until the log has taken them in. The list follows the newest line until the user clicks an older
 * one, and a double click or a click on the last line starts it following again.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/ui/foundation_log_frame.h"
#include "foundation/ui/foundation_qt_user_interaction.h"
#include "support/ui/form_design_check.h"
#include "url_recorder.h"

namespace {

class LogFrame : public ::testing::Test {
 protected:
  // Writes lines and waits until the display has taken them all.
  void Write(CLog& log, int count) {
    for (int i = 0; i < count; ++i) log.Write("line " + std::to_string(++written_));
    // A full log keeps only its newest lines: with a capacity of 5 and 8 lines written, 5 are
    // expected. The count then no longer changes on a write, so the wait also needs Drained to see
    // the newest line arrive.
    const std::size_t expected = std::min<std::size_t>(static_cast<std::size_t>(written_), log.GetCapacity());
    // qWaitFor processes events while it waits, so the display gets its updates during the wait.
    // It gives up after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.GetLineCount() == expected && Drained(log); }, 10000));
  }
  // The newest line has reached the display.
  bool Drained(CLog& log) {
    std::string last;
    // Only the end is compared because the log puts text of its own in front of the line.
    return log.GetLine(log.GetLineCount() - 1, last) && last.ends_with(" line " + std::to_string(written_));
  }

  static QString Row(const TLogFrame& frame, int row) {
    return frame.ListViewLog()->model()->index(row, 0).data().toString();
  }
  static int CurrentRow(const TLogFrame& frame) { return frame.ListViewLog()->currentIndex().row(); }
  // A row scrolled out of view still has a rectangle, but one outside the viewport. A partly
  // visible row counts as visible.
  static bool RowVisible(const TLogFrame& frame, int row) {
    QListView* list = frame.ListViewLog();
    return list->viewport()->rect().intersects(list->visualRect(list->model()->index(row, 0)));
  }
  static void ClickRow(TLogFrame& frame, int row, bool twice = false) {
    QListView* list = frame.ListViewLog();
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    // The release is sent separately and pending events are run, so whatever the double click
    // posted has happened when this returns.
    if (twice) {
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
      QCoreApplication::processEvents();
    } else {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
  }

  // Goes on counting over several Write calls of a test, so each line has its own number; a test
  // must therefore write to one log only.
  int written_ = 0;
};

TEST_F(LogFrame, HasItsDesignedFontAndSize) {
  CLog log;
  TLogFrame frame(log);
  FormDesignCheck::ExpectDesign(&frame, {.checkButtons = false, .client = QSize(367, 331)}, "log frame");
  EXPECT_EQ(frame.ListViewLog()->font().pixelSize(), 11);
  EXPECT_EQ(frame.ListViewLog()->font().family(), QStringLiteral("Lucida Console"));
}

TEST_F(LogFrame, ShowsTheLabelsOfItsLog) {
  CLog log;
  log.Open("Frame labels", 100);
  TLogFrame frame(log);
  EXPECT_EQ(frame.LabelNumberOfMessages()->text(), "Up to 100  messages are displayed above.");
  EXPECT_EQ(frame.LabelLogFileLocationLocationLabel()->text(), "For the complete log file, see:");
  EXPECT_FALSE(log.GetFileName().empty());
  EXPECT_EQ(frame.LabelLogFileLocationLocation()->text().toStdString(), log.GetFileName());
  EXPECT_EQ(frame.ListViewLog()->model()->rowCount(), 0);
}

// The path label holds the whole path at any width, and a path longer than the frame does not widen it.
TEST_F(LogFrame, ThePathLabelHoldsTheWholePath) {
  CLog log;
  log.Open("Frame path width", 10);
  TLogFrame frame(log);
  const QString path = QString::fromStdString(log.GetFileName());
  CClickableLabel* label = frame.LabelLogFileLocationLocation();
  frame.show();
  // One width is half of what the path needs and the other has 40 pixels to spare.
  for (const int width : {label->fontMetrics().horizontalAdvance(path) / 2,
                          label->fontMetrics().horizontalAdvance(path) + 40}) {
    SCOPED_TRACE(width);
    frame.resize(width, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), path);
    EXPECT_EQ(frame.width(), width);
  }
}

TEST_F(LogFrame, FollowsNewLinesUntilAnOlderLineIsClicked) {
  CLog log;
  log.Open("Frame follow", 100);
  TLogFrame frame(log);
  frame.resize(367, 200);
  frame.show();
  Write(log, 40);
  EXPECT_TRUE(frame.IsFollowing());
  EXPECT_EQ(CurrentRow(frame), 39);
  EXPECT_TRUE(RowVisible(frame, 39));
  EXPECT_TRUE(Row(frame, 39).endsWith(" line 40"));

  // Only the left button clicks: a right or middle click on an older line leaves the following alone.
  {
    QListView* list = frame.ListViewLog();
    // Takes the row below the topmost one, which is in view and far from the last line, the one
    // whose click would start following.
    const QPoint at = list->visualRect(list->model()->index(list->indexAt(QPoint(2, 2)).row() + 1, 0)).center();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      QTest::mouseClick(list->viewport(), button, {}, at);
      EXPECT_TRUE(frame.IsFollowing()) << button;
    }
  }

  // A click on an older line stops following: new lines move neither the selection nor the view.
  QScrollBar* scroll = frame.ListViewLog()->verticalScrollBar();
  const int firstVisible = frame.ListViewLog()->indexAt(QPoint(2, 2)).row();
  ClickRow(frame, firstVisible + 1);
  EXPECT_FALSE(frame.IsFollowing());
  // The capacity of 100 is not reached by 60 lines, so rows keep their numbers and an unchanged
  // scroll value means the same lines are still in view.
  const int position = scroll->value();
  Write(log, 20);
  EXPECT_EQ(CurrentRow(frame), firstVisible + 1);
  EXPECT_EQ(scroll->value(), position);
  EXPECT_FALSE(RowVisible(frame, 59));

  // A double click anywhere brings the newest line back and follows again.
  ClickRow(frame, firstVisible + 1, true);
  EXPECT_TRUE(frame.IsFollowing());
  EXPECT_EQ(CurrentRow(frame), 59);
  EXPECT_TRUE(RowVisible(frame, 59));

  // So does a click on the last line.
  ClickRow(frame, 58);
  EXPECT_FALSE(frame.IsFollowing());
  ClickRow(frame, 59);
  EXPECT_TRUE(frame.IsFollowing());
  Write(log, 1);
  EXPECT_EQ(CurrentRow(frame), 60);
  EXPECT_TRUE(RowVisible(frame, 60));
}

TEST_F(LogFrame, AFullDisplayMovesItsLinesUp) {
  CLog log;
  log.Open("Frame full", 5);
  TLogFrame frame(log);
  frame.show();
  Write(log, 5);
  Write(log, 3);
  ASSERT_EQ(frame.ListViewLog()->model()->rowCount(), 5);
  EXPECT_TRUE(Row(frame, 0).endsWith(" line 4"));
  EXPECT_TRUE(Row(frame, 4).endsWith(" line 8"));
  EXPECT_EQ(CurrentRow(frame), 4);
}

TEST_F(LogFrame, StaysEmptyForALogThatIsNotOpen) {
  CLog log;
  TLogFrame frame(log);
  log.Open("Frame late", 10);  // opened after the frame was made: the frame stays detached
  Write(log, 2);
  EXPECT_EQ(frame.ListViewLog()->model()->rowCount(), 0);
  EXPECT_TRUE(frame.LabelNumberOfMessages()->text().isEmpty());
  EXPECT_TRUE(frame.LabelLogFileLocationLocation()->text().isEmpty());
}

TEST_F(LogFrame, ThePathOpensTheLogFileWhileItExists) {
  CQtUserInteraction qt;
  // Collects the addresses the frame asks to have opened, so the test can count them and compare
  // the file path.
  UrlRecorder desktop;
  CLog log;
  log.Open("Frame path", 10);
  TLogFrame frame(log);
  frame.show();
  CClickableLabel* path = frame.LabelLogFileLocationLocation();
  // The log has its file name once it is open, but the file only appears with the first line
  // written, so the click must check the file and not just the name.
  QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(2, 2));  // no file before the first line
  EXPECT_TRUE(desktop.opened.isEmpty());

  Write(log, 1);
  QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened.first().toLocalFile().toStdString(), log.GetFileName());

  // The file is looked for again at each click: once it is removed, the count stays at 1.
  std::remove(log.GetFileName().c_str());
  QTest::mouseClick(path, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(desktop.opened.size(), 1);
}

}  // namespace
