#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "displays/ui/display_frame.h"

namespace paint_box_position_test {

// A screen point lands in the paint box's own coordinates, the paint box lying inside a panel of the frame
// (so its offset is counted through every parent up to the frame), wherever the frame stands on the screen.
TEST(PaintBoxPosition, ScreenPointsInPaintBoxCoordinates) {
  QWidget frame;
  frame.setGeometry(120, 90, 400, 300);
  QWidget panel(&frame);
  panel.setGeometry(7, 11, 300, 200);
  QWidget paintBox(&panel);
  paintBox.setGeometry(20, 30, 200, 100);
  frame.show();
  QApplication::processEvents();
  const QPoint boxOrigin = paintBox.mapToGlobal(QPoint(0, 0));
  struct Case {
    QPoint inBox;
  } cases[] = {{{0, 0}}, {{5, 8}}, {{199, 99}}, {{-4, -6}}, {{250, 140}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inBox.x());
    EXPECT_EQ(ScreenToPaintBox(boxOrigin + c.inBox, frame, paintBox), c.inBox);
  }
  EXPECT_EQ(GetCursorPositionInPaintBox(frame, paintBox), paintBox.mapFromGlobal(QCursor::pos()));
}

}  // namespace paint_box_position_test
