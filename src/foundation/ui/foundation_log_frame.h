#pragma once
#include <cstddef>

#include <QAbstractListModel>
#include <QWidget>

#include "foundation/log.h"
#include "foundation/ui/foundation_hyperlink_label.h"

class QLabel;
class QListView;

// The latest lines of a log, read on demand: the list holds no copies.
class CLogLinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit CLogLinesModel(CLog& log, QObject* parent = nullptr) : QAbstractListModel(parent), log_(log) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Takes the log's line count and redraws the rows, whose lines may have moved up.
  void Refresh();

 private:
  CLog& log_;
  int count_ = 0;
};

// Shows the recent lines of one event log; beneath the list, how many lines it holds at most and the log file's
// path, which opens the file when clicked. While following, the newest line is selected and shown after every
// refresh; a click on an older line stops that, a click on the last line or a double click resumes it.
class TLogFrame : public QWidget, public CLogFrameInterface {
  Q_OBJECT
 public:
  // The log outlives the frame. The frame is attached only when the log is open and has no frame yet.
  explicit TLogFrame(CLog& log, QWidget* parent = nullptr);
  ~TLogFrame() override;

  void UpdateLabels() override;
  void Refresh() override;

  void ListViewLogClick();
  void ListViewLogDblClick();
  void LabelLogFileLocationLocationClick();

  bool IsFollowing() const { return follow_; }

  QListView* ListViewLog() const { return listViewLog_; }
  QLabel* LabelNumberOfMessages() const { return labelNumberOfMessages_; }
  QLabel* LabelLogFileLocationLocationLabel() const { return labelLogFileLocationLocationLabel_; }
  CClickableLabel* LabelLogFileLocationLocation() const { return labelLogFileLocationLocation_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowLastLine();

  CLog& log_;
  QListView* listViewLog_;
  CLogLinesModel* model_;
  QLabel* labelNumberOfMessages_;
  QLabel* labelLogFileLocationLocationLabel_;
  CClickableLabel* labelLogFileLocationLocation_;
  CHyperlinkLabelHandler* linkLook_;
  bool follow_ = true;
};
