/*
 * Keeps a table with one row per transmission port and offers a popup menu acting on the selected
 * one. ShowTransports rebuilds the rows and hands this frame to each port; after that the update
 * methods rewrite single cells. Rows hold no pointer to their port: the name in the first column
 * is the key both ways, from port to row and from selected row to port. The name must therefore be
 * in place before any other cell can be filled.
 */
#include "messaging/ui/basictext_transport_frame.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "foundation/ui/foundation_column_widths.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"

TBasicTextTransportsFrame::TBasicTextTransportsFrame(CBasicTextMessaging& messaging, QWidget* parent)
    : QWidget(parent), messaging(messaging) {
  resize(844, 208);
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(12);
  // Set explicitly because an unset weight would be inherited from the parent, and the group box
  // around this frame uses a bold font.
  tahoma.setBold(false);
  setFont(tahoma);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListViewTransports = new QTreeWidget(this);
  QFont listFont("Tahoma");
  listFont.setPixelSize(13);
  listFont.setBold(false);
  ListViewTransports->setFont(listFont);
  ListViewTransports->setRootIsDecorated(false);
  ListViewTransports->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewTransports->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewTransports->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewTransports->setColumnCount(kColumns);
  ListViewTransports->setHeaderLabels(
      {"Name", "Connection", "Enabled", "Bytes Queued", "Bytes Sent", "Launches", "Status Message"});
  // One width for each column before kStatus, in the order of the Column enum; a column added
  // there needs an entry here, or the loop reads past the array.
  const int widths[] = {75, 225, 65, 85, 70, 100};
  for (int column = 0; column < kStatus; ++column)
    ListViewTransports->setColumnWidth(column,
                                       ColumnWidthFittingHeading(*ListViewTransports->header(), column, widths[column]));
  // The last column stretches; where the others fill the list, it keeps its heading's width.
  ListViewTransports->setColumnWidth(kStatus, ColumnWidthFittingHeading(*ListViewTransports->header(), kStatus, 0));
  ListViewTransports->header()->setStretchLastSection(true);
  layout->addWidget(ListViewTransports);

  PopupMenuTransmissionPorts = new QMenu(this);
  MenuItemEnable = PopupMenuTransmissionPorts->addAction("Enable", this, [this] { MenuItemEnableClick(); });
  MenuItemClearAllData =
      PopupMenuTransmissionPorts->addAction("Clear All Data", this, [this] { MenuItemClearAllDataClick(); });
  PopupMenuTransmissionPorts->addSeparator();
  MenuItemProperties =
      PopupMenuTransmissionPorts->addAction("Configure this Port...", this, [this] { MenuItemPropertiesClick(); });
  ListViewTransports->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListViewTransports, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The caption is set before the menu opens, so it matches the port's state at that moment.
    PopupMenuTransmissionPortsPopup();
    PopupMenuTransmissionPorts->popup(ListViewTransports->viewport()->mapToGlobal(at));
  });
  // Comes last, when the table exists, because the update methods reached through this pointer use
  // it at once.
  messaging.AttachTransportsFrame(this);
}

// Takes back the pointer given in the constructor, so the messaging object does not keep one to a
// destroyed frame.
TBasicTextTransportsFrame::~TBasicTextTransportsFrame() { messaging.DetachTransportsFrame(); }

// Clearing the table also drops the selection, so the first row is selected afterwards and the
// menu has a port to act on. With no ports the table stays empty and nothing is selected.
void TBasicTextTransportsFrame::ShowTransports() {
  ListViewTransports->clear();
  for (auto it = messaging.TransportsBegin(); it != messaging.TransportsEnd(); ++it) {
    // Constructing the item with the tree as parent puts it in the table at once, which
    // SetTransportItem needs: its updates search the table for the row.
    auto* row = new QTreeWidgetItem(ListViewTransports);
    SetTransportItem(row, **it);
    (*it)->SetTransportsFrame(this);
  }
  if (ListViewTransports->selectedItems().isEmpty() && ListViewTransports->topLevelItemCount() > 0) {
    ListViewTransports->setCurrentItem(ListViewTransports->topLevelItem(0));
    ListViewTransports->topLevelItem(0)->setSelected(true);
  }
}

// Fills a whole row by way of the same updates the ports use. The name is written first, since
// each of those updates finds its row by that text; on a row still unnamed they would change
// nothing.
void TBasicTextTransportsFrame::SetTransportItem(QTreeWidgetItem* row, CMessagingTransport& port) {
  row->setText(kName, ToQString(port.GetName()));
  row->setTextAlignment(kName, Qt::AlignLeft | Qt::AlignVCenter);
  for (int column = kConnection; column < kStatus; ++column) row->setTextAlignment(column, Qt::AlignCenter);
  UpdateTransportStatus(port);
  UpdateTransportCounters(port);
  UpdateTransportLaunches(port);
}

// A linear search that returns the first row with the port's name, so names have to be distinct
// for each port to reach its own row. Null when the port has no row, which the update methods take
// as nothing to do.
QTreeWidgetItem* TBasicTextTransportsFrame::FindTransportItem(CMessagingTransport& port) const {
  const QString name = ToQString(port.GetName());
  for (int i = 0; i < ListViewTransports->topLevelItemCount(); ++i)
    if (ListViewTransports->topLevelItem(i)->text(kName) == name) return ListViewTransports->topLevelItem(i);
  return nullptr;
}

void TBasicTextTransportsFrame::UpdateTransportStatus(CMessagingTransport& port) {
  QTreeWidgetItem* row = FindTransportItem(port);
  if (!row) return;
  row->setText(kConnection, ToQString(port.GetCommunicationSettingsText()));
  row->setText(kStatus, ToQString(port.GetStatusMessage()));
  row->setText(kEnabled, port.IsEnabled() ? "Enabled" : "Disabled");
}

// Refreshes the queued bytes along with the sent ones, so both columns move together;
// UpdateTransportQueued alone serves changes to the queue.
void TBasicTextTransportsFrame::UpdateTransportCounters(CMessagingTransport& port) {
  QTreeWidgetItem* row = FindTransportItem(port);
  if (!row) return;
  row->setText(kBytesSent, QString::number(port.GetBytesSent()));
  UpdateTransportQueued(port);
}

void TBasicTextTransportsFrame::UpdateTransportQueued(CMessagingTransport& port) {
  if (QTreeWidgetItem* row = FindTransportItem(port))
    row->setText(kBytesQueued, QString::number(static_cast<qint32>(port.GetBytesQueued())));
}

void TBasicTextTransportsFrame::UpdateTransportLaunches(CMessagingTransport& port) {
  if (QTreeWidgetItem* row = FindTransportItem(port)) row->setText(kLaunches, ToQString(port.GetLaunchesText()));
}

// Null without a selection or when the service finds no port of that name. The shared pointer
// keeps the port alive while a handler has a question or a configuration open.
std::shared_ptr<CMessagingTransport> TBasicTextTransportsFrame::SelectedPort() const {
  const QList<QTreeWidgetItem*> selected = ListViewTransports->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return messaging.FindTransport(ToAnsiString(selected.front()->text(kName)));
}

// The caption names the action and not the state: an enabled port offers "Disable". With nothing
// selected it keeps its last text.
void TBasicTextTransportsFrame::PopupMenuTransmissionPortsPopup() {
  if (ListViewTransports->selectedItems().isEmpty()) return;
  auto port = SelectedPort();
  MenuItemEnable->setText(port && port->IsEnabled() ? "Disable" : "Enable");
}

// Turns the port to its other state, but an enabled port with data still queued is left running
// and the user is told why.
void TBasicTextTransportsFrame::MenuItemEnableClick() {
  auto port = SelectedPort();
  if (!port) return;
  if (port->IsEnabled() && port->HasQueuedData()) {
    ::ShowMessage(TransportsFrameTexts::kStillTransmitting);
    return;
  }
  // The row follows when the port's worker reports that it opened or closed.
  if (port->IsEnabled())
    port->Disable();
  else
    port->Enable();
}

// An empty queue returns before the question, so the user is asked only when there is something to
// lose.
void TBasicTextTransportsFrame::MenuItemClearAllDataClick() {
  auto port = SelectedPort();
  if (!port || !port->HasQueuedData()) return;
  if (!::AskYesNo(TransportsFrameTexts::kClearQuestion)) return;
  port->ClearQueue();
  // The row is looked up after the question and not before, as a rebuild of the table in the
  // meantime would have deleted the earlier item.
  if (QTreeWidgetItem* row = FindTransportItem(*port)) SetTransportItem(row, *port);
}

void TBasicTextTransportsFrame::MenuItemPropertiesClick() {
  auto port = SelectedPort();
  if (!port) return;
  port->Configure();
  if (QTreeWidgetItem* row = FindTransportItem(*port)) SetTransportItem(row, *port);
}
