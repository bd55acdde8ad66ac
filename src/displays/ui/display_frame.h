#pragma once
#include <QSplitter>
#include <QTreeWidget>
#include <QWidget>

#include "displays/display.h"
#include "framework/ui/system_element_form.h"

// The view of a display: what its container frame shows above the data-set list. Created without an
// owner; the container frame deletes it.
class TDisplayFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TDisplayFrame(QWidget* parent = nullptr) : QWidget(parent) {}
  virtual void RefreshAll() = 0;
  virtual void ShowNewRecords() = 0;
  virtual void ApplyConfiguration() = 0;
  virtual void SetCurrentDataSet(int id) {}
  virtual void OnDataSetAdded(int id) {}
  virtual void OnDataSetRemoved(int id) {}
  virtual void OnDataSetUpdated(int id) {}
  virtual void OnDataSetChanged(int id) {}
};

// The window content of a display: its view above a splitter and, below, one row per data set of the data-set
// manager (the row's data is the data set's run-time id). Selecting a row makes its data set the display's
// current one.
class TDisplayContainerFrame : public TSystemElementFrame, public CDisplayView {
  Q_OBJECT

 public:
  TDisplayContainerFrame(CDisplay* display, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TDisplayContainerFrame() override;

  // Only the first call takes effect.
  void SetDisplayFrame(TDisplayFrame* frame);
  TDisplayFrame* GetDisplayFrame() const { return viewFrame; }

  void OnNewData() override;
  void Refresh() override;
  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;
  void OnCurrentDataSetChanged(int id) override;

  // The rows, refilled from the manager.
  void FillList();
  QTreeWidgetItem* FindRow(int id) const;
  static int RowId(const QTreeWidgetItem* row);

  QSplitter* Splitter;
  QTreeWidget* ListView;

 protected:
  virtual void SetDataSetItem(QTreeWidgetItem* row, CDataSet* dataSet);
  virtual void UpdateDataSetItem(QTreeWidgetItem* row, CDataSet* dataSet) { SetDataSetItem(row, dataSet); }
  QTreeWidgetItem* AddRow(CDataSet* dataSet);

  CDisplay* display;
  CDataSetManager* manager;

 private:
  QWidget* viewArea;
  TDisplayFrame* viewFrame = nullptr;
};
