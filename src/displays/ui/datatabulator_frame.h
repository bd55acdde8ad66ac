#pragma once
#include <QLabel>
#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <list>
#include <memory>

#include "displays/tables/datatabulator.h"
#include "displays/tables/datatabulator_column.h"
#include "displays/ui/display_frame.h"

class TDataTabulatorFrame;

// Draws a cell as the view does, with a line under it once the view draws no grid, and marks the selected one
// with a dotted yellow border.
class TDataTabulatorCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The grid's header: each text centred over its whole section, with no margins, so that a section as wide as
// its text plus 7 pixels shows it whole. Dragging a section to another place moves its width there; the
// content stays by place (place k always shows the k-th column).
class TDataTabulatorHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TDataTabulatorHeader(QWidget* parent);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  void SectionDragged(int logicalIndex, int oldVisualIndex, int newVisualIndex);
};

// The grid's cells, formatted from the data each time they are asked for.
class TDataTabulatorModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TDataTabulatorModel(TDataTabulatorFrame* frame) : QAbstractTableModel(nullptr), frame(frame) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void Grow(int from, int to) {
    beginInsertRows(QModelIndex(), from, to);
    endInsertRows();
  }

 private:
  TDataTabulatorFrame* frame;
};

// The view of a data table: the current data set of the display as a grid whose rows the row handler
// chooses. It follows new records, can stay with the last row, writes the table to a text file, sets the
// table's font and opens the configuration dialog.
class TDataTabulatorFrame : public TDisplayFrame {
  Q_OBJECT

 public:
  TDataTabulatorFrame(CDataTabulatorDisplay* display, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TDataTabulatorFrame() override;

  // ---- Hooks of the view
  void RefreshAll() override;
  void ShowNewRecords() override;
  void ApplyConfiguration() override { Rebuild(); }
  void SelectDataSet(int) override { RefreshAll(); }
  void OnDataSetUpdated(int id) override {
    if (id == mDisplay->GetCurrentDataSet()) ShowNewRecords();
  }
  void OnDataSetChanged(int id) override {
    if (id == mDisplay->GetCurrentDataSet()) RefreshAll();
  }

  // ---- Menu commands and grid events
  void MenuItemStayWithLastClick();
  void GridDblClick();
  void MenuItemWriteToFileClick();
  void MenuFontClick();
  // Opens the configuration once the menu has closed: an accepted edit replaces this window.
  void MenuItemConfigurationClick();

  // Writes the table to path (".txt" put in place of any extension); asks before an existing file is
  // replaced and reports a write that failed. True when the file holds the table.
  bool WriteToFile(std::string path);

  bool StaysWithLastRow() const { return mStayWithLastRow; }
  int GetShownRowCount() const { return mShownRows; }
  QString CellText(int column, int row) const;
  QString HeaderText(int column) const;
  int GetColumnCount() const { return 1 + static_cast<int>(mColumns.size()); }
  const QFont& TableFont() const { return mTableFont; }
  const QColor& TableFontColor() const { return mTableFontColor; }

  QLabel* LabelTitle;
  QLabel* LabelDirections;
  QTableView* Grid;
  QMenu* PopupMenu;
  QAction* MenuItemStayWithLast;
  QAction* MenuItemWriteToFile;
  QAction* MenuFont;
  QAction* MenuItemConfiguration;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();
  CDataSet* CurrentDataSet() const;

  std::shared_ptr<CRowHandler> mCurrentRowHandler;
  std::unique_ptr<CColumn> mBasis;
  std::list<CColumn> mColumns;
  CDataTabulatorDisplay* mDisplay;
  CDataSetManager* mDataSetManager;
  TDataTabulatorModel* mModel;
  QFont mTableFont;
  QColor mTableFontColor = Qt::black;
  bool mStayWithLastRow = true;
  int mShownRows = 0;
};

// The window of tables and graphs in this application: the view above the list of probe drops, six
// columns per drop.
class TVerudUvizezDisplayContainerFrame : public TDisplayContainerFrame {
  Q_OBJECT

 public:
  TVerudUvizezDisplayContainerFrame(CDisplay* display, CDataSetManager* manager, QWidget* parent = nullptr);
  void SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) override;
  void UpdateDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) override { FillDropListItem(row, dataSet); }

 private:
  // The six columns of the drop list, with their captions, widths and alignments.
  void SetUpDropListColumns();
  // The row of one drop, every column anew.
  void FillDropListItem(QTreeWidgetItem* row, CDataSet& dataSet);
};

// Registers the table screens (view, configuration dialog, row handler forms, drop container).
void RegisterDataTabulatorScreens();
void UnregisterDataTabulatorScreens();
