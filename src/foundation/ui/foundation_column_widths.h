#pragma once

class QAbstractItemView;
class QHeaderView;
class QString;
class QTreeView;

// A list's columns keep their designed widths unless the desktop's font makes a heading wider than that: the
// heading then shows whole.

// The width that shows the heading whole (its widest line) in a section of the header, margins included.
int HeadingWidth(const QHeaderView& header, const QString& heading);
// The designed width of the column, or the width its heading needs where that is more.
int ColumnWidthFittingHeading(const QHeaderView& header, int column, int designed);
// The designed width, or the width the heading or the widest cell now in the column needs where that is more.
int ColumnWidthFittingCells(const QAbstractItemView& view, const QHeaderView& header, int column, int designed);
// Every column of the tree as wide as ColumnWidthFittingCells with its present width as the designed one; the
// last column no longer stretches, so what does not fit the view is reached with the horizontal scroll bar.
void FitTreeColumnsToCells(QTreeView& tree);
