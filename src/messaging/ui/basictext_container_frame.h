#pragma once
#include <QMenu>

#include "displays/ui/display_frame.h"
#include "messaging/basictext.h"

class TBasicTextMessagingFrame;

// The window of a text messaging service: its message frame above, and below one row per data set with the
// ports assigned to the data set's session and its auto-save file. The rows' popup menu assigns ports,
// rebuilds a session, sends all or the selected records, and saves one or all sessions to files.
class TBasicTextMessagingContainerFrame : public TDisplayContainerFrame {
  Q_OBJECT

 public:
  enum Column { kDataSetId, kSerialNumber, kStatus, kLaunchTime, kPorts, kPartNumber, kFileName, kColumns };

  TBasicTextMessagingContainerFrame(CBasicTextMessaging* messaging, CDataSetManager* manager,
                                    QWidget* parent = nullptr);

  void SetMessagingFrame(TBasicTextMessagingFrame* frame) { messagingFrame = frame; }
  void SetDisplayFrame(CDisplayViewFrame* frame) override;
  void Refresh() override;
  void SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) override;

  virtual std::string GetDataSetIdColumnText(CDataSet* dataSet);
  virtual std::string GetSerialNumberColumnText(CDataSet*) { return {}; }
  virtual std::string GetStatusColumnText(CDataSet*) { return {}; }
  virtual std::string GetLaunchTimeColumnText(CDataSet*) { return {}; }
  virtual std::string GetPartNumberColumnText(CDataSet*) { return {}; }
  virtual std::string GetFileNameColumnText(CDataSet*) { return {}; }

  void RebuildSendMenu();
  void ClearSendMenu();
  static std::string GetMenuItemPortName(const QAction* item);

  // Handlers; each works on the selected row's session and does nothing without one.
  void ListViewMouseDown(QTreeWidgetItem* row, const QPoint& globalPosition);
  void MenuTransportClick(QAction* item);
  void MenuRefreshMessagesClick();
  void MenuSendAllMessagesClick();
  void MenuSendSelectedMessagesClick();
  void MenuSendToFileClick();
  void MenuSendAllToFileClick();

  QMenu* PopupMenu;
  QMenu* MenuSendOnTransmissionPort;
  QAction* MenuRefreshMessages;
  QAction* MenuSendAllMessages;
  QAction* MenuSendSelectedMessages;
  QAction* MenuSendToFile;
  QAction* MenuSaveAllToFile;

 private:
  CBasicTextMessaging::SessionPtr SelectedSession() const;

  CBasicTextMessaging* messaging;
  TBasicTextMessagingFrame* messagingFrame = nullptr;
};
