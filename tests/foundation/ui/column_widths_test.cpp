#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "foundation/ui/foundation_column_widths.h"

namespace {

// Cells far wider than their columns leave every column at its designed width, and the last one takes the
// width the others leave, whichever column holds the long text.
TEST(KeepDesignedColumnWidths, ColumnsKeepTheirWidthsAndTheLastTakesTheRest) {
  struct Case {
    std::vector<int> widths;  // the designed widths, the last column's included
    int longColumn;           // the column given a cell far wider than it
  } cases[] = {
      {{150, 150, 150}, 0},
      {{150, 150, 150}, 2},
      {{150, 185, 185}, 1},
      {{100, 100, 150, 150, 150, 150}, 5},
      {{150, 150}, 0},
  };
  const QString longText(200, QLatin1Char('W'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longColumn);
    QTreeWidget tree;
    tree.resize(900, 200);
    const int columns = static_cast<int>(c.widths.size());
    tree.setColumnCount(columns);
    for (int column = 0; column < columns; ++column) tree.setColumnWidth(column, c.widths[column]);
    auto* row = new QTreeWidgetItem(&tree);
    for (int column = 0; column < columns; ++column) row->setText(column, QStringLiteral("x"));
    row->setText(c.longColumn, longText);
    tree.show();
    QApplication::processEvents();
    KeepDesignedColumnWidths(tree);
    QApplication::processEvents();
    int others = 0;
    for (int column = 0; column + 1 < columns; ++column) {
      EXPECT_EQ(tree.columnWidth(column), c.widths[column]) << column;
      others += c.widths[column];
    }
    EXPECT_EQ(tree.columnWidth(columns - 1), tree.viewport()->width() - others);
    EXPECT_GT(tree.fontMetrics().horizontalAdvance(longText), tree.columnWidth(c.longColumn));
  }
}

}  // namespace
