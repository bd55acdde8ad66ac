/*
 * Checks how CHyperlinkLabelHandler gives a control the look of a link: hand cursor, underline and
 * blue text. On a CClickableLabel it also follows the mouse, with red while the mouse is over it
 * and blue while pressed or after leaving. Enter and leave events are sent directly to the widget,
 * so the colours do not depend on where the real pointer is.
 */
#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/ui/foundation_hyperlink_label.h"

namespace {

QColor TextColour(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }

void Enter(QWidget& widget) {
  QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(&widget, &event);
}

TEST(HyperlinkLabel, LooksLikeALinkAndFollowsTheMouse) {
  CClickableLabel label;
  label.setText("/tmp/x.log");
  label.resize(100, 20);
  QSignalSpy clicks(&label, &CClickableLabel::clicked);
  CHyperlinkLabelHandler link(&label);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(label.font().underline());
  EXPECT_EQ(TextColour(label), QColor(Qt::blue));

  Enter(label);
  EXPECT_EQ(TextColour(label), QColor(Qt::red));
  EXPECT_TRUE(link.IsMouseOver());
  // Pressing turns the text blue even under the mouse, and the release picks the colour again from
  // the hover state: red here, blue once the mouse has left.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(TextColour(label), QColor(Qt::blue));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(TextColour(label), QColor(Qt::red));
  EXPECT_EQ(clicks.count(), 1);  // the label's own click still happens
  Leave(label);
  EXPECT_EQ(TextColour(label), QColor(Qt::blue));
  EXPECT_FALSE(link.IsMouseOver());
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(TextColour(label), QColor(Qt::blue));  // released while not over it
}

// A line edit gets cursor, underline and colour, but entering it neither turns it red nor sets the
// hover state.
TEST(HyperlinkLabel, GivesOtherControlsTheLookButNoBehaviour) {
  QLineEdit edit;
  CHyperlinkLabelHandler link(&edit);
  EXPECT_EQ(edit.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(edit.font().underline());
  EXPECT_EQ(TextColour(edit), QColor(Qt::blue));
  Enter(edit);
  EXPECT_EQ(TextColour(edit), QColor(Qt::blue));
  EXPECT_FALSE(link.IsMouseOver());
}

}  // namespace
