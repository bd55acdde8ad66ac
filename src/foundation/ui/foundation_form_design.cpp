#include "foundation/ui/foundation_form_design.h"

#include <QLayout>
#include <QWidget>

namespace FormDesign {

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
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (design.buttons & CloseButton) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    if (design.buttons & MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
    if (design.buttons & MaximizeButton) flags |= Qt::WindowMaximizeButtonHint;
    form->setWindowFlags(flags);
  }
  if (!design.client.isValid()) return;
  QSize size = design.client;
  if (form->layout() != nullptr) {
    form->layout()->activate();
    size = size.expandedTo(form->minimumSizeHint());
  }
  if (design.border == Border::Dialog || design.border == Border::SingleFixed) {
    form->setFixedSize(size);
  } else {
    form->resize(size);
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

bool IsResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

unsigned TitleButtonsOf(const QWidget* form) {
  const Qt::WindowFlags flags = form->windowFlags();
  unsigned buttons = NoButtons;
  if (!flags.testFlag(Qt::CustomizeWindowHint)) return AllButtons;
  if (flags.testFlag(Qt::WindowCloseButtonHint)) buttons |= CloseButton;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) buttons |= MinimizeButton;
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) buttons |= MaximizeButton;
  return buttons;
}

}  // namespace FormDesign
