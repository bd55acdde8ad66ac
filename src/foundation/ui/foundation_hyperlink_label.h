#pragma once
#include <QLabel>
#include <QObject>

// A label that reports a click (press and release over it with the left button), so that a label can carry a
// click action of its own.
class CClickableLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CClickableLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// Gives a label the look and feel of a link: hand cursor, blue underlined text that turns red while the mouse is
// over it and blue while pressed. The label's own click action is untouched. A member of the form that holds the
// label; for a control that is not a label only the look is set.
class CHyperlinkLabelHandler : public QObject {
  Q_OBJECT
 public:
  explicit CHyperlinkLabelHandler(QWidget* control);

  void OnMouseDown(QObject* sender);
  void OnMouseUp(QObject* sender);
  void OnMouseEnter(QObject* sender);
  void OnMouseLeave(QObject* sender);

  bool IsMouseOver() const { return mouseOver_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* control_;
  bool mouseOver_ = false;
};
