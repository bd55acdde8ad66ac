#pragma once
#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>

// Keeps a scrolled view's sideways position through a step that scrolls it to a row: a table that follows
// new rows and is wider than its window must stay on the columns the operator scrolled to, not jump back to
// its first column with every row.
class CSidewaysPositionKeeper {
 public:
  explicit CSidewaysPositionKeeper(QAbstractScrollArea* view) : view(view), value(view->horizontalScrollBar()->value()) {}
  ~CSidewaysPositionKeeper() {
    if (view) view->horizontalScrollBar()->setValue(value);
  }
  CSidewaysPositionKeeper(const CSidewaysPositionKeeper&) = delete;
  CSidewaysPositionKeeper& operator=(const CSidewaysPositionKeeper&) = delete;

 private:
  QPointer<QAbstractScrollArea> view;
  int value;
};
