/*
 * Fills a list with one row per data set, and its popup menu assigns transmission ports to a row's
 * session, rebuilds it, sends records or writes them to files. Rows and sessions are tied by the
 * row's id, which is looked up in the service each time, so no session is kept here. A right click
 * selects the row and sets the port ticks before the menu opens; the menu handlers then find their
 * session through that selection. The port entries are rebuilt from the service on each refresh,
 * and a chosen entry leads back to its port by its caption.
 */
#include "messaging/ui/basictext_container_frame.h"

#include <algorithm>
#include <fstream>

#include <QHeaderView>

#include "foundation/ui/foundation_column_widths.h"
#include "foundation/file_filter.h"
#include "foundation/paths.h"
#include "foundation/text_codec.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "messaging/ui/basictext_frame.h"

namespace {

// Writes the session's records to a new file at path; false when the file could not be written whole.
bool SaveSession(CBasicTextSession& session, const std::string& path) {
  // Binary mode writes the bytes as the session produces them, with no line-end translation, and
  // truncation drops the content of an existing file.
  std::ofstream file(path, std::ios::binary | std::ios::out | std::ios::trunc);
  if (!file.is_open()) return false;
  session.WriteRecords(file);
  // Closing flushes the buffered rest and sets the fail state if that does not succeed. It must
  // come before the check, or a disk that fills up at the last block would go unnoticed.
  file.close();
  return !file.fail();
}

}  // namespace

TBasicTextMessagingContainerFrame::TBasicTextMessagingContainerFrame(CBasicTextMessaging* messaging,
                                                                     CDataSetManager* manager, QWidget* parent)
    : TDisplayContainerFrame(messaging, manager, parent), messaging(messaging) {
  ListView->setColumnCount(kColumns);
  ListView->setHeaderLabels({ToQString(messaging->GetDataSetKindName() + " Identifier"), "Serial Number", "Status",
                             "Launch Date/Time", "Transmission Ports", "Part Number", "File Name"});
  // One width per column, in the order of the Column enum. A new column needs an entry here too,
  // because the loop reads up to kColumns.
  const int widths[] = {125, 100, 150, 150, 150, 250, 400};
  for (int column = 0; column < kColumns; ++column)
    ListView->setColumnWidth(column, ColumnWidthFittingHeading(*ListView->header(), column, widths[column]));
  // The range relies on the enum order: the columns between the identifier and the file name are
  // centred. SetDataSetItem uses the same range for the cells.
  for (int column = kSerialNumber; column <= kPartNumber; ++column)
    ListView->headerItem()->setTextAlignment(column, Qt::AlignCenter);

  PopupMenu = new QMenu(this);
  MenuSendOnTransmissionPort = PopupMenu->addMenu("Select Transmission Port");
  PopupMenu->addSeparator();
  MenuRefreshMessages = PopupMenu->addAction("Refresh", this, [this] { MenuRefreshMessagesClick(); });
  MenuSendAllMessages = PopupMenu->addAction("Send all records", this, [this] { MenuSendAllMessagesClick(); });
  MenuSendSelectedMessages =
      PopupMenu->addAction("Send only selected records", this, [this] { MenuSendSelectedMessagesClick(); });
  MenuSendToFile = PopupMenu->addAction("Save to File...", this, [this] { MenuSendToFileClick(); });
  MenuSaveAllToFile = PopupMenu->addAction("Save all to File", this, [this] { MenuSendAllToFileClick(); });
  MenuSaveAllToFile->setToolTip("This will save all drops listed to files");
  // Connected once to the submenu rather than to each entry, so the entries that RebuildSendMenu
  // creates later are served without a connection of their own.
  connect(MenuSendOnTransmissionPort, &QMenu::triggered, this, [this](QAction* item) { MenuTransportClick(item); });

  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates, which itemAt expects; the popup needs it in
  // screen coordinates.
  connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    ListViewMouseDown(ListView->itemAt(at), ListView->viewport()->mapToGlobal(at));
  });
}

void TBasicTextMessagingContainerFrame::SetDisplayFrame(CDisplayViewFrame* frame) {
  // Noted before the base call, which may change the display frame. The split is then set only
  // when a first frame is really taken, so later calls keep the sizes the user has dragged. With a
  // height of 600 and a handle of 5, the messages get 498 and the list 97.
  const bool adopting = frame && !GetDisplayFrame();
  TDisplayContainerFrame::SetDisplayFrame(frame);
  // The list of drops is lower here than in the graphs: the messages take the room.
  if (adopting && GetDisplayFrame() == frame) Splitter->setSizes({std::max(0, height() - 97 - Splitter->handleWidth()), 97});
}

void TBasicTextMessagingContainerFrame::Refresh() {
  TDisplayContainerFrame::Refresh();
  RebuildSendMenu();
}

std::string TBasicTextMessagingContainerFrame::GetDataSetIdColumnText(CDataSet* dataSet) { return dataSet->GetName(); }

void TBasicTextMessagingContainerFrame::SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) {
  row->setText(kDataSetId, ToQString(GetDataSetIdColumnText(&dataSet)));
  row->setText(kSerialNumber, ToQString(GetSerialNumberColumnText(&dataSet)));
  const std::string status = GetStatusColumnText(&dataSet);
  row->setText(kLaunchTime, ToQString(GetLaunchTimeColumnText(&dataSet)));
  row->setText(kPartNumber, ToQString(GetPartNumberColumnText(&dataSet)));
  for (int column = kSerialNumber; column <= kPartNumber; ++column) row->setTextAlignment(column, Qt::AlignCenter);
  // The lookup may give no session for a data set; the row then shows no ports.
  if (auto session = messaging->FindSession(static_cast<std::uint32_t>(RowId(row)))) {
    row->setText(kPorts, ToQString(session->GetTransportsText()));
    std::string file = session->GetFileName();
    // Only this session type can owe an automatic save; for others the cast gives null and the
    // plain file name stands. If the session has no file name yet, the owed name is shown, for
    // example "drop1.txt (not saved: write failed)".
    auto* dataSetSession = dynamic_cast<CBasicTextDataSetSession*>(session.get());
    // The bare name of a file whose writing failed would pass for a saved file: a failure shown as success.
    if (dataSetSession && dataSetSession->IsAutoSaveOwed())
      file = (file.empty() ? dataSetSession->GetOwedFileName() : file) + " (not saved: write failed)";
    row->setText(kFileName, PathToQString(file));
  } else {
    row->setText(kPorts, QString());
  }
  row->setText(kStatus, ToQString(status));
  // The overridable text only fills a cell that is still empty, so a file name from the session
  // takes precedence.
  if (row->text(kFileName).isEmpty()) row->setText(kFileName, ToQString(GetFileNameColumnText(&dataSet)));
}

void TBasicTextMessagingContainerFrame::ClearSendMenu() { MenuSendOnTransmissionPort->clear(); }

void TBasicTextMessagingContainerFrame::RebuildSendMenu() {
  ClearSendMenu();
  // Without ports the submenu is greyed out instead of opening empty.
  if (messaging->TransportsBegin() == messaging->TransportsEnd()) {
    MenuSendOnTransmissionPort->setEnabled(false);
    return;
  }
  MenuSendOnTransmissionPort->setEnabled(true);
  for (auto it = messaging->TransportsBegin(); it != messaging->TransportsEnd(); ++it) {
    QAction* item = MenuSendOnTransmissionPort->addAction(ToQString((*it)->GetName()));
    item->setCheckable(true);
    // The ticks belong to a row, not to the service, so they start cleared and ListViewMouseDown
    // sets them for the clicked row.
    item->setChecked(false);
  }
}

// Takes the first '&' out of the caption, since Qt marks a menu shortcut letter with it: "&COM1"
// gives "COM1". The result is the key for HasTransport and FindTransport, which would not match
// with the marker left in.
std::string TBasicTextMessagingContainerFrame::GetMenuItemPortName(const QAction* item) {
  QString caption = item->text();
  const int marker = caption.indexOf('&');
  if (marker >= 0) caption.remove(marker, 1);
  return ToAnsiString(caption);
}

// Gives null when no row is selected or the row has no session, so callers must check. With
// several rows selected, the first in the list counts.
CBasicTextMessaging::SessionPtr TBasicTextMessagingContainerFrame::SelectedSession() const {
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  if (selected.isEmpty()) return nullptr;
  return messaging->FindSession(static_cast<std::uint32_t>(RowId(selected.front())));
}

void TBasicTextMessagingContainerFrame::ListViewMouseDown(QTreeWidgetItem* row, const QPoint& globalPosition) {
  if (!row) return;
  // The menu handlers read the selection and not the click position, so the clicked row has to be
  // selected before the menu opens.
  ListView->setCurrentItem(row);
  row->setSelected(true);
  if (auto session = messaging->FindSession(static_cast<std::uint32_t>(RowId(row)))) {
    // Refresh resets the session and builds it again, so it is not offered while its acquisition
    // is running.
    MenuRefreshMessages->setEnabled(!session->IsAcquisitionRunning());
    for (QAction* item : MenuSendOnTransmissionPort->actions())
      item->setChecked(session->HasTransport(GetMenuItemPortName(item)));
  }
  PopupMenu->popup(globalPosition);
}

void TBasicTextMessagingContainerFrame::MenuTransportClick(QAction* item) {
  auto session = SelectedSession();
  if (!item || !session) return;
  const std::string name = GetMenuItemPortName(item);
  // The session's own port list decides between adding and removing. Qt has already flipped the
  // tick of a checkable entry by now, so the tick cannot tell the earlier state.
  if (session->HasTransport(name)) {
    session->RemoveTransport(name);
    item->setChecked(false);
  } else {
    if (auto port = messaging->FindTransport(name)) session->AddTransport(port);
    item->setChecked(true);
  }
  // A session was found through the selection, so there is a first selected row to update; only
  // its port cell is rewritten.
  ListView->selectedItems().front()->setText(kPorts, ToQString(session->GetTransportsText()));
}

void TBasicTextMessagingContainerFrame::MenuSendAllMessagesClick() {
  if (auto session = SelectedSession()) session->TransmitAllRecords();
}

void TBasicTextMessagingContainerFrame::MenuSendSelectedMessagesClick() {
  // The records are those selected in the message frame, not the rows of this list. The frame is
  // null until SetMessagingFrame is called.
  if (messagingFrame) messagingFrame->TransmitSelectedRecords();
}

void TBasicTextMessagingContainerFrame::MenuRefreshMessagesClick() {
  auto session = SelectedSession();
  if (!session) return;
  // Reset has to precede Update, which brings the session up to date again; the frame is redrawn
  // last so that it shows the rebuilt records.
  session->Reset();
  session->Update();
  if (messagingFrame) messagingFrame->RefreshRecords();
}

void TBasicTextMessagingContainerFrame::MenuSendToFileClick() {
  auto session = SelectedSession();
  if (!session) return;
  const std::string extension = messaging->GetSavedMessagesExtension();
  const std::string typeName = messaging->GetTypeName();
  MetFileIO::CFileFilterElement element;
  element.SetExtension(extension);
  element.SetDescription(typeName);
  MetFileIO::CFileFilter filter;
  filter.Add(element);
  std::string path = SelectFileToSave("Save " + typeName, filter.GetDialogFilter(), "");
  if (path.empty()) return;
  // The extension is appended as the service gives it, with no dot added, and only when the path
  // lacks it.
  if (!HasFileExtension(path, extension)) path += extension;
  // Overwritten without a question, as the dialog offered. An unwritten file is told: nothing else would
  // show it, and the operator would take the messages for saved.
  if (!SaveSession(*session, path)) ::ShowMessage("The file " + path + " could not be written.");
}

void TBasicTextMessagingContainerFrame::MenuSendAllToFileClick() {
  std::string folder = messaging->GetAutoSaveFolder();
  const std::string extension = messaging->GetSavedMessagesExtension();
  const std::string typeName = messaging->GetTypeName();
  const std::string caption = "Saving All probe drops as:  " + typeName;
  const std::string prompt = "All probe drops will be saved as " + extension +
                             " files inside the following directory.\n\n" +
                             "(Warning: Files will not be saved if user does not\n" +
                             "   have access permissions for this directory.)\n\n" +
                             "(Warning: Any existing files that match will be overwritten.)";
  // Asks until an existing folder is entered; declining the prompt is the way out and writes
  // nothing.
  for (;;) {
    if (!InputQueryText(caption, prompt, folder)) return;
    // Trailing blanks and separators are cut so that the one added below is not doubled:
    // "/data/drops/ " becomes "/data/drops". The last character is kept, so a lone "/" survives.
    while (folder.size() > 1 && (folder.back() == ' ' || folder.back() == '/' || folder.back() == '\\'))
      folder.pop_back();
    if (FolderExists(folder)) break;
    // The notice takes the place of the entered path in the input field, so the next prompt shows
    // it there.
    folder = "Directory does not exist. Please re-enter";
  }
  folder += "/";
  int written = 0, failed = 0;
  // Goes through the rows as listed, whatever is selected. A failed write is counted and the loop
  // goes on, so three rows with one failure report 2 files saved and 1 not written.
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
    // A row without a session ends the saving there, and no closing message is shown.
    auto session = messaging->FindSession(static_cast<std::uint32_t>(RowId(ListView->topLevelItem(i))));
    if (!session) return;
    // The whole drop name goes through the name-to-file function: "T5/20" and "T6/20" stay two files, where the
    // name's file title alone ("20") would write the second over the first.
    std::string path = folder + NameToFileName(session->GetName());
    if (!HasFileExtension(path, extension)) path += extension;
    if (SaveSession(*session, path))
      ++written;
    else
      ++failed;
  }
  // The files written are counted and the failures named: counting rows would report a failed write as saved.
  std::string message = "Saved " + std::to_string(written) + " " + extension + " files to: \n\n" + folder;
  if (failed > 0) message += "\n\n" + std::to_string(failed) + " files could not be written.";
  ::ShowMessage(message);
}
