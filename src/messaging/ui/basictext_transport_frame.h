#pragma once
#include <QMenu>
#include <QTreeWidget>
#include <QWidget>

#include "messaging/basictext.h"

namespace TransportsFrameTexts {
inline constexpr const char* kStillTransmitting =
    "This transmission port is still transmitting data.\n\nThe port may be disabled once the transmission is complete.";
inline constexpr const char* kClearQuestion =
    "Are you sure you want to clear the data from this port?\n\nThis will end the transmission of data.";
}  // namespace TransportsFrameTexts

// The live table of one service's transmission ports: connection, whether the worker runs, bytes queued and
// sent, launches and the status message. The ports push every change through the update operations. A row
// belongs to the port whose name is its caption.
class TBasicTextTransportsFrame : public QWidget, public CTransportsFrameInterface {
  Q_OBJECT

 public:
  enum Column { kName, kConnection, kEnabled, kBytesQueued, kBytesSent, kLaunches, kStatus, kColumns };

  explicit TBasicTextTransportsFrame(CBasicTextMessaging& messaging, QWidget* parent = nullptr);
  ~TBasicTextTransportsFrame() override;

  void ShowTransports();
  void UpdateTransportStatus(CMessagingTransport& port) override;
  void UpdateTransportCounters(CMessagingTransport& port) override;
  void UpdateTransportQueued(CMessagingTransport& port) override;
  void UpdateTransportLaunches(CMessagingTransport& port) override;
  void SetTransportItem(QTreeWidgetItem* row, CMessagingTransport& port);
  QTreeWidgetItem* FindTransportItem(CMessagingTransport& port) const;

  // The popup menu's handlers, on the selected row's port.
  void PopupMenuTransmissionPortsPopup();
  void MenuItemEnableClick();
  void MenuItemClearAllDataClick();
  void MenuItemPropertiesClick();

  QTreeWidget* ListViewTransports;
  QMenu* PopupMenuTransmissionPorts;
  QAction* MenuItemEnable;
  QAction* MenuItemClearAllData;
  QAction* MenuItemProperties;

 private:
  std::shared_ptr<CMessagingTransport> SelectedPort() const;

  CBasicTextMessaging& messaging;
};
