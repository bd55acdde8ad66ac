#pragma once

class QHeaderView;
class QString;
class QTreeView;

// A list's columns keep their designed widths unless the desktop's font makes a heading wider than that: the
// heading then shows whole.

// The width that shows the heading whole (its widest line) in a section of the header, margins included.
int HeadingWidth(const QHeaderView& header, const QString& heading);
// The designed width of the column, or the width its heading needs where that is more.
int ColumnWidthFittingHeading(const QHeaderView& header, int column, int designed);
// A list of rows keeps every column at its designed width whatever its cells hold (a longer text is cut with
// points); the last column takes the width the others leave. The list is marked with the property below, so
// that a cell cut by design is told from one cut by mistake.
void KeepDesignedColumnWidths(QTreeView& tree);
inline constexpr const char* kDesignedColumnWidths = "designedColumnWidths";
