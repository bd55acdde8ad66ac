#pragma once
#include <QImage>
#include <QSplitter>
#include <QTreeWidget>
#include <QWidget>

#include "displays/display.h"
#include "framework/ui/system_element_form.h"

// Where the mouse cursor is now, and where a screen point lies, in the coordinates of a paint box inside a
// frame.
QPoint GetCursorPositionInPaintBox(const QWidget& frame, const QWidget& paintBox);
QPoint ScreenToPaintBox(const QPoint& screen, const QWidget& frame, const QWidget& paintBox);

// The base of a display's view. All views share one composition picture, made at the screen's size with the
// first view and freed with the last; it is never resized.
class TDisplayFrame : public QWidget, public CDisplayViewFrame {
  Q_OBJECT

 public:
  explicit TDisplayFrame(QWidget* parent = nullptr);
  ~TDisplayFrame() override;

  void EnableDrawing() { mDrawingEnabled = true; }
  void DisableDrawing() { mDrawingEnabled = false; }
  bool IsDrawingEnabled() const { return mDrawingEnabled; }
  // The same drawing flag under the name the table view asks it by: the frame is active while it may draw.
  bool IsActive() const { return IsDrawingEnabled(); }

  // The shared picture, the size the screen had when the first view was made.
  static QImage* GetSharedBitmap();
  static int GetFrameCount() { return sFrameCount; }

 private:
  bool mDrawingEnabled = true;
  static QImage* sSharedBitmap;
  static int sFrameCount;
};

// The window of a display: its view above the list of data sets. Selecting a row makes that data set the
// display's current one; in a graph each row has a check box that shows or hides the data set.
class TDisplayContainerFrame : public TSystemElementFrame, public CDisplayContainerView {
  Q_OBJECT

 public:
  TDisplayContainerFrame(CDisplay* display, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TDisplayContainerFrame() override;

  CElementFrame* AsElementFrame() override { return this; }
  void OnNewData() override;
  void Refresh() override;

  void SetDisplayFrame(CDisplayViewFrame* frame) override;
  CDisplayViewFrame* GetDisplayFrame() const override { return mDisplayFrame; }
  void EnableDataSetCheckBoxes() override;
  void LoadDataSets() override;
  void SelectDataSet(int id) override;
  void AddDataSet(int id) override;
  void RemoveDataSet(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;
  virtual void SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet);
  // Rewrites a data set's row after the data set changed, the view reselecting it first; false when the row
  // or the data set is gone.
  bool RefreshDataSetItem(int id);
  virtual void UpdateDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) { SetDataSetItem(row, dataSet); }

  void ListViewSelectItem(QTreeWidgetItem* row, bool selected);
  void ListViewItemChecked(QTreeWidgetItem* row);

  // The row of a data set (null when none) and the data-set id a row stands for.
  QTreeWidgetItem* RowOf(int id) const;
  static int RowId(const QTreeWidgetItem* row);

  QSplitter* Splitter;
  QTreeWidget* ListView;

 private:
  QTreeWidgetItem* NewRow(int id);

  int mLastSelectedId = -1;
  CDisplay* mDisplay;
  CDataSetManager* mDataSetManager;
  CDisplayViewFrame* mDisplayFrame = nullptr;
  bool checkBoxes = false;
  bool filling = false;
};
