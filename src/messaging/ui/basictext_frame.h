#pragma once
#include <QAbstractListModel>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

#include "displays/ui/display_frame.h"
#include "messaging/basictext.h"

class TLogFrame;
class TBasicTextTransportsFrame;

// The rows of the message list: as many as the frame says, each asking for its text when it is painted.
class CMessageRecordModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using TextOfRow = std::function<QString(int)>;
  explicit CMessageRecordModel(TextOfRow text, QObject* parent = nullptr)
      : QAbstractListModel(parent), text(std::move(text)) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows; }
  QVariant data(const QModelIndex& index, int role) const override;
  void SetRowCount(int count);
  void AppendRow();
  void RepaintRows(int first, int last);
  // Every row's size: the list's one column is that wide whatever a record's length.
  void SetRowSize(const QSize& size) { rowSize = size; }

 private:
  TextOfRow text;
  int rows = 0;
  QSize rowSize;
};

// The view of a text messaging service: the records of the current data set's session, one row each, in a
// fixed-pitch list that asks only for the rows it paints; the service's log on a second tab; the table of
// its transmission ports below. The list's selection is kept in the records' selected flags.
class TBasicTextMessagingFrame : public TDisplayFrame {
  Q_OBJECT

 public:
  TBasicTextMessagingFrame(CBasicTextMessaging& messaging, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TBasicTextMessagingFrame() override;

  void RefreshAll() override;
  void ShowNewRecords() override;
  void ApplyConfiguration() override {}
  void SelectDataSet(int id) override { RefreshRecords(); }
  void OnDataSetAdded(int id) override { RefreshRecords(); }
  void OnDataSetRemoved(int id) override { RefreshRecords(); }
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;

  void RefreshRecords();
  void TransmitSelectedRecords();
  // Row i's text: the record's display text with tabs, line feeds and carriage returns as blanks.
  QString RowText(int row) const;
  void MenuItemTextConfigurationClick();
  void ListViewDblClick() { autoScroll = true; }
  bool IsAutoScroll() const { return autoScroll; }

  QLabel* LabelInstructions;
  QTabWidget* PageControl1;
  QWidget* TabSheetMessages;
  QWidget* TabSheetLog;
  QListView* ListView;
  QSplitter* Splitter;
  QGroupBox* GroupBoxDataTransmissionPorts;
  QMenu* PopupMenuText;
  TLogFrame* LogFrame;
  TBasicTextTransportsFrame* TransportsFrame;

 private:
  CBasicTextMessaging::SessionPtr CurrentSession() const;
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void ScrollToEnd();
  bool eventFilter(QObject* watched, QEvent* event) override;

  CBasicTextMessaging& messaging;
  CDataSetManager* manager;
  CMessageRecordModel* model;
  bool autoScroll = true;
};
