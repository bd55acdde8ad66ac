#include "foundation/ui/foundation_column_widths.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QString>
#include <QStyle>

int HeadingWidth(const QHeaderView& header, const QString& heading) {
  int widest = 0;
  for (const QString& line : heading.split(QLatin1Char('\n')))
    widest = std::max(widest, header.fontMetrics().horizontalAdvance(line));
  // The style's margin on both sides, and a little room so the last letter is not flush with the divider.
  return widest + 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 4;
}

int ColumnWidthFittingHeading(const QHeaderView& header, int column, int designed) {
  if (!header.model()) return designed;
  const QString heading = header.model()->headerData(column, header.orientation(), Qt::DisplayRole).toString();
  return heading.isEmpty() ? designed : std::max(designed, HeadingWidth(header, heading));
}

void KeepDesignedColumnWidths(QTreeView& tree) {
  tree.header()->setStretchLastSection(true);
  tree.setProperty(kDesignedColumnWidths, true);
}
