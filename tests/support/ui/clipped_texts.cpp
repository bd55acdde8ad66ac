#include "support/ui/clipped_texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace pelagon_test {

namespace {

bool PastItsParent(const QWidget& control) {
  const QWidget* parent = control.parentWidget();
  return parent && (control.geometry().right() >= parent->width() || control.x() < 0);
}

}  // namespace

std::vector<std::string> ClippedTexts(QWidget& top) {
  std::vector<std::string> cut;
  for (QLabel* label : top.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&top) || label->text().isEmpty() || label->wordWrap()) continue;
    if (label->textFormat() == Qt::RichText) continue;
    // A label that keeps its full text as its tool tip elides on purpose.
    if (!label->toolTip().isEmpty()) continue;
    if (label->width() < label->sizeHint().width() || PastItsParent(*label)) cut.push_back(label->text().toStdString());
  }
  for (QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&top) || button->text().isEmpty()) continue;
    if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) && !qobject_cast<QPushButton*>(button))
      continue;
    // A push button's hint adds wide margins: its text only has to fit inside the frame.
    const int needed = qobject_cast<QPushButton*>(button)
                           ? button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) +
                                 button->iconSize().width() * !button->icon().isNull() + 6
                           : button->sizeHint().width();
    const QWidget* parent = button->parentWidget();
    if (button->width() < needed || (parent && button->geometry().right() >= parent->width()))
      cut.push_back(button->text().toStdString());
  }
  return cut;
}

}  // namespace pelagon_test
