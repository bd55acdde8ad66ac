#include "support/ui/clipped_texts.h"

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include "foundation/ui/foundation_column_widths.h"

namespace pelagon_test {

namespace {

bool PastItsParent(const QWidget& control) {
  const QWidget* parent = control.parentWidget();
  return parent && (control.geometry().right() >= parent->width() || control.x() < 0);
}

// The bottom edge counts too: a control pushed below its group box or page shows only its top.
bool BelowItsParent(const QWidget& control) {
  const QWidget* parent = control.parentWidget();
  return parent && control.geometry().bottom() >= parent->height();
}

std::string Plain(const QString& text) { return QString(text).remove(QLatin1Char('&')).toStdString(); }

}  // namespace

std::vector<std::string> ClippedTexts(QWidget& top) {
  std::vector<std::string> cut;
  for (QLabel* label : top.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&top) || label->text().isEmpty()) continue;
    if (label->textFormat() == Qt::RichText) continue;
    // A label that keeps its full text as its tool tip elides on purpose.
    if (!label->toolTip().isEmpty()) continue;
    if (label->wordWrap()) {
      // A wrapped sentence needs the height its lines take at its width.
      if (label->height() < label->heightForWidth(label->width()) || PastItsParent(*label))
        cut.push_back(label->text().toStdString());
      continue;
    }
    if (label->width() < label->sizeHint().width() || label->height() < label->fontMetrics().height() ||
        PastItsParent(*label) || BelowItsParent(*label))
      cut.push_back(label->text().toStdString());
  }
  for (QAbstractButton* button : top.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&top) || button->text().isEmpty()) continue;
    if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) && !qobject_cast<QPushButton*>(button))
      continue;
    // A push button's hint adds wide margins: its text only has to fit inside the frame.
    const QStringList lines = QString(button->text()).remove(QLatin1Char('&')).split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
    const int needed = qobject_cast<QPushButton*>(button)
                           ? widest + button->iconSize().width() * !button->icon().isNull() + 6
                           : button->sizeHint().width();
    const QWidget* parent = button->parentWidget();
    if (button->width() < needed || button->height() < button->fontMetrics().height() * lines.size() ||
        (parent && button->geometry().right() >= parent->width()) || BelowItsParent(*button))
      cut.push_back(button->text().toStdString());
  }
  for (QGroupBox* box : top.findChildren<QGroupBox*>()) {
    if (!box->isVisibleTo(&top) || box->title().isEmpty()) continue;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = box->fontMetrics().horizontalAdvance(QString(box->title()).remove(QLatin1Char('&')).trimmed());
    if (label.width() < needed || label.right() >= box->width() || PastItsParent(*box) || BelowItsParent(*box))
      cut.push_back(Plain(box->title()));
  }
  // A calendar narrower than it asks for elides its day names ("W...").
  for (QCalendarWidget* calendar : top.findChildren<QCalendarWidget*>()) {
    if (calendar->isVisibleTo(&top) && calendar->width() < calendar->minimumSizeHint().width())
      cut.push_back("calendar day names");
  }
  // Column headers: a header shorter than its title (a column scrolled out of sight is not cut). Only a list on
  // the screen has its columns sized: the last one stretches when it is shown.
  for (QHeaderView* header : top.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model()) continue;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      const QString title = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
      if (title.isEmpty()) continue;
      int needed = 0;
      for (const QString& line : title.split(QLatin1Char('\n')))
        needed = std::max(needed, header->fontMetrics().horizontalAdvance(line));
      needed += margin;
      if (header->sortIndicatorSection() == section && header->isSortIndicatorShown())
        needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
      if (header->sectionSize(section) < needed) cut.push_back(title.toStdString());
    }
  }
  // Headings drawn bold: a header that highlights the sections of a selection draws them in a bold font, so
  // they need that font's width.
  for (QHeaderView* header : top.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model() ||
        !header->highlightSections())
      continue;
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
      if (header->isSectionHidden(section)) continue;
      const QString title = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
      int needed = 0;
      for (const QString& line : title.split(QLatin1Char('\n'))) needed = std::max(needed, metrics.horizontalAdvance(line));
      if (!title.isEmpty() && header->sectionSize(section) < needed + margin)
        cut.push_back(title.toStdString() + " (bold when highlighted)");
    }
  }
  // The cells of trees and tables: a cell narrower than its text elides it (the first 200 rows of each level).
  for (QAbstractItemView* view : top.findChildren<QAbstractItemView*>()) {
    if (!view->isVisibleTo(&top) || !view->model()) continue;
    if (!qobject_cast<QTreeView*>(view) && !qobject_cast<QTableView*>(view)) continue;
    if (view->textElideMode() == Qt::ElideNone) continue;
    // A list whose columns keep their designed widths cuts a longer text with points.
    if (view->property(kDesignedColumnWidths).toBool()) continue;
    auto* tree = qobject_cast<QTreeView*>(view);
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      QAbstractItemModel* model = view->model();
      const int rows = std::min(model->rowCount(parent), 200);
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
          const QModelIndex index = model->index(row, column, parent);
          const QString text = index.data(Qt::DisplayRole).toString();
          if (text.isEmpty()) continue;
          if (tree && tree->isColumnHidden(column)) continue;
          const QRect shown = view->visualRect(index);
          if (shown.isEmpty()) continue;
          if (shown.width() < view->sizeHintForIndex(index).width())
            cut.push_back(text.toStdString() + " (cell)");
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (tree && tree->isExpanded(first)) walk(first);
      }
    };
    walk(QModelIndex());
  }
  return cut;
}

}  // namespace pelagon_test
