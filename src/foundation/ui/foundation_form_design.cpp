/*
 * Applies a design to a widget and reads parts of it back. ApplyFormDesign sets font, window
 * flags, size and position in that order, and SetPosition centres the form where asked, with an
 * event filter that repeats this on each show. The chosen position is kept in a dynamic property
 * on the form, where PositionOf finds it; IsResizable and TitleButtonsOf work from the widget's
 * size limits and window flags instead.
 */
#include "foundation/ui/foundation_form_design.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace FormDesign {

namespace {

constexpr const char* kPositionProperty = "formDesignPosition";
constexpr const char* kKeeperProperty = "formDesignCentreKeeper";

// Keeps a screen-centred form centred when it is shown: Qt would otherwise place a dialog over its parent.
class CScreenCentreKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType())
      CentreOnScreen(static_cast<QWidget*>(watched));
    // The event is only observed; true would keep the form from handling its own show.
    return false;
  }
};

}  // namespace

void CentreOnScreen(QWidget* form) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // move() places the frame; its size is known only once the window is shown.
  const QRect frame(QPoint(0, 0), form->frameGeometry().size());
  // With an available area of 1920 x 1040 at the origin and a frame of 400 x 300, the centres are
  // (959, 519) and (199, 149), so the form moves to (760, 370).
  form->move(screen->availableGeometry().center() - frame.center());
}

QFont PixelFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  font.setPixelSize(pixels < 0 ? -pixels : pixels);
  font.setBold(bold);
  return font;
}

QFont PointFont(const QString& family, int points, bool bold) {
  QFont font(family);
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

QFont Tahoma(int pixels, bool bold) { return PixelFont(QStringLiteral("Tahoma"), pixels, bold); }

void ApplyFormDesign(QWidget* form, const Design& design) {
  form->setFont(design.font);
  if (design.border != Border::None) {
    // CustomizeWindowHint switches off the default title-bar hints, so just the buttons added
    // below are asked for. TitleButtonsOf also relies on this flag.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (design.buttons & CloseButton) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    if (design.buttons & MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (design.buttons & MaximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    // Qt hides a visible window when its flags change, so the design belongs before the first
    // show.
    form->setWindowFlags(flags);
  }
  form->setProperty(kPositionProperty, static_cast<int>(design.position));
  if (design.client.isValid()) {
    QSize size = design.client;
    if (form->layout() != nullptr) {
      // Brings the layout up to date with the new font before its least size is read.
      form->layout()->activate();
      // Width and height grow separately: a design of 300 x 200 with a hint of 340 x 180 gives 340
      // x 200.
      size = size.expandedTo(form->minimumSizeHint());
    }
    if (design.border == Border::Dialog || design.border == Border::SingleFixed) {
      form->setFixedSize(size);
    } else {
      form->resize(size);
    }
  }
  // Comes after sizing, because centring works from the frame's current size.
  if (design.border != Border::None) SetPosition(form, design.position);
}

void SetPosition(QWidget* form, Position position) {
  form->setProperty(kPositionProperty, static_cast<int>(position));
  if (position != Position::ScreenCentre) return;
  CentreOnScreen(form);
  // The property marks a form that already has its keeper, so repeated calls do not stack filters.
  // The form owns the keeper.
  if (!form->property(kKeeperProperty).toBool()) {
    form->installEventFilter(new CScreenCentreKeeper(form));
    form->setProperty(kKeeperProperty, true);
  }
}

void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    if (previous != nullptr) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

// setFixedSize makes both limits equal, which is what a fixed border leaves behind.
bool IsResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

unsigned TitleButtonsOf(const QWidget* form) {
  const Qt::WindowFlags flags = form->windowFlags();
  unsigned buttons = NoButtons;
  // Without CustomizeWindowHint the flags name no explicit choice, so the window counts as having
  // the default set.
  if (!flags.testFlag(Qt::CustomizeWindowHint)) return AllButtons;
  if (flags.testFlag(Qt::WindowCloseButtonHint)) buttons |= CloseButton;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) buttons |= MinimizeButton;
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) buttons |= MaximizeButton;
  return buttons;
}

Position PositionOf(const QWidget* form) {
  // A form without the property reads as 0, which is OverOwner.
  return form->property(kPositionProperty).toInt() == static_cast<int>(Position::ScreenCentre)
             ? Position::ScreenCentre
             : Position::OverOwner;
}

}  // namespace FormDesign
