/*
 * Turns mouse events on a label into a click signal and into the changing colours of a link.
 * CClickableLabel pairs a press with its release to detect the click, while CHyperlinkLabelHandler
 * watches a control through an event filter and recolours it. The two are independent: the handler
 * lets the events pass, so the label's click still works.
 */
#include "foundation/ui/foundation_hyperlink_label.h"

#include <QEvent>
#include <QMouseEvent>

namespace {
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Labels draw with WindowText, buttons with ButtonText and edits with Text; setting all three
  // suits any of these controls.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

// Only labels change colour with the mouse.
QLabel* AsLabel(QObject* sender) { return qobject_cast<QLabel*>(sender); }
}  // namespace

CClickableLabel::CClickableLabel(QWidget* parent) : QLabel(parent) {}

void CClickableLabel::mousePressEvent(QMouseEvent* event) {
  // Each press overwrites the flag, so pressing another button while the left is held cancels the
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void CClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label is no click, which lets the operator drag away to cancel.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, when the flag is reset and the base class has finished with the event.
  if (click) emit clicked();
}

CHyperlinkLabelHandler::CHyperlinkLabelHandler(QWidget* control) : QObject(control), control_(control) {
  control->setCursor(Qt::PointingHandCursor);
  // The control is also the handler's parent, so the filter goes when the control does.
  control->installEventFilter(this);
  SetTextColour(control, Qt::blue);
  QFont font = control->font();
  font.setUnderline(true);
  control->setFont(font);
}

void CHyperlinkLabelHandler::OnMouseDown(QObject* sender) {
  if (QLabel* label = AsLabel(sender)) SetTextColour(label, Qt::blue);
}

void CHyperlinkLabelHandler::OnMouseUp(QObject* sender) {
  // Entering gives red, pressing blue, and releasing returns to red if the mouse is still recorded
  // as over the label, otherwise blue.
  if (QLabel* label = AsLabel(sender)) SetTextColour(label, mouseOver_ ? Qt::red : Qt::blue);
}

void CHyperlinkLabelHandler::OnMouseEnter(QObject* sender) {
  if (QLabel* label = AsLabel(sender)) {
    SetTextColour(label, Qt::red);
    mouseOver_ = true;
  }
}

void CHyperlinkLabelHandler::OnMouseLeave(QObject* sender) {
  if (QLabel* label = AsLabel(sender)) {
    SetTextColour(label, Qt::blue);
    mouseOver_ = false;
  }
}

bool CHyperlinkLabelHandler::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_) {
    switch (event->type()) {
      case QEvent::Enter: OnMouseEnter(watched); break;
      case QEvent::Leave: OnMouseLeave(watched); break;
      case QEvent::MouseButtonPress: OnMouseDown(watched); break;
      case QEvent::MouseButtonRelease: OnMouseUp(watched); break;
      default: break;
    }
  }
  return false;  // the label still handles the event, its click included
}
