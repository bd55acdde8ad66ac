/*
 * Shows the records of the current data set's session in a list whose model holds a row count and
 * no text; when a row is painted, its text is fetched from the session through RowText. Data set
 * notifications carry an id and act only if it is the current one: an update appends rows, a
 * change also repaints the visible ones. Both paths end by scrolling to the last row while
 * autoScroll is true. The user's selection steers that flag and is written back to the session's
 * records, where a later transmission of the selected records finds it. The session is looked up
 * anew for each operation and may be null.
 */
#include "messaging/ui/basictext_frame.h"

#include <QEvent>
#include <QVBoxLayout>

#include "foundation/ui/foundation_log_frame.h"
#include "foundation/ui/foundation_ui_text.h"
#include "messaging/ui/basictext_transport_frame.h"

// The size role is answered only once SetRowSize has given a valid size; before that it falls
// through to an empty value and the view works out its own. Roles other than these two get
// nothing, so fonts and colours come from the list itself.
QVariant CMessageRecordModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows) return {};
  if (role == Qt::SizeHintRole && rowSize.isValid()) return rowSize;
  if (role != Qt::DisplayRole) return {};
  return text(index.row());
}

// Announces the exact range that appears or goes, with the count changed between the begin and end
// calls as Qt's model protocol demands. Going from 3 rows to 5 inserts rows 3 to 4; going from 5
// to 2 removes rows 2 to 4. An equal count returns early, since an empty range must not be
// announced.
void CMessageRecordModel::SetRowCount(int count) {
  if (count == rows) return;
  if (count > rows) {
    beginInsertRows(QModelIndex(), rows, count - 1);
    rows = count;
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), count, rows - 1);
    rows = count;
    endRemoveRows();
  }
}

void CMessageRecordModel::AppendRow() { SetRowCount(rows + 1); }

// Asks the view to repaint without touching the count. The range is cut to the existing rows: with
// 10 rows, 8 to 20 becomes 8 to 9, while 12 to 20 becomes 12 to 9 and emits nothing.
void CMessageRecordModel::RepaintRows(int first, int last) {
  if (rows == 0) return;
  first = std::max(first, 0);
  last = std::min(last, rows - 1);
  if (first <= last) emit dataChanged(index(first), index(last), {Qt::DisplayRole});
}

TBasicTextMessagingFrame::TBasicTextMessagingFrame(CBasicTextMessaging& messaging, CDataSetManager* manager,
                                                   QWidget* parent)
    : TDisplayFrame(parent), messaging(messaging), manager(manager) {
  resize(869, 627);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelInstructions = new QLabel(
      "Each panel has a popup menu with associated functions. Right click over the panel to access the popup menu.",
      this);
  LabelInstructions->setAlignment(Qt::AlignCenter);
  // A sentence: in a view narrower than it (one that fills a small workspace) it takes a second line instead
  // of losing both ends.
  LabelInstructions->setWordWrap(true);
  LabelInstructions->setAutoFillBackground(true);
  LabelInstructions->setStyleSheet("QLabel { background-color: black; color: white; }");
  QFont instructions("Tahoma");
  instructions.setPixelSize(11);
  instructions.setItalic(true);
  LabelInstructions->setFont(instructions);
  layout->addWidget(LabelInstructions);

  Splitter = new QSplitter(Qt::Vertical, this);
  PageControl1 = new QTabWidget(Splitter);
  QFont tabFont("Tahoma");
  tabFont.setPixelSize(15);
  PageControl1->tabBar()->setFont(tabFont);
  TabSheetMessages = new QWidget;
  TabSheetLog = new QWidget;
  PageControl1->addTab(TabSheetMessages, "Messaging");
  PageControl1->addTab(TabSheetLog, "Log");

  ListView = new QListView(TabSheetMessages);
  QFont fixed("Lucida Console");
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPixelSize(11);
  ListView->setFont(fixed);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view measures one row and uses that size for all, so a long list is laid out without
  // asking for every record's text.
  ListView->setUniformItemSizes(true);
  ListView->setAccessibleName("VESK Messages");
  model = new CMessageRecordModel([this](int row) { return RowText(row); }, this);
  // One column 2000 pixels wide: with every row as large as the first, a longer record than the first would
  // otherwise be cut at the list's edge with no way to scroll to its end.
  model->SetRowSize(QSize(2000, ListView->fontMetrics().height()));
  ListView->setModel(model);
  auto* messagesLayout = new QVBoxLayout(TabSheetMessages);
  messagesLayout->setContentsMargins(0, 0, 0, 0);
  messagesLayout->addWidget(ListView);
  // This has to follow setModel, which gives the list a new selection model; a connection made
  // earlier would listen to the old one.
  connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            SelectionChanged(selected, deselected);
          });
  // A double-click anywhere in the list counts, below its last row too; the view's own signal knows rows only.
  ListView->viewport()->installEventFilter(this);

  PopupMenuText = new QMenu(this);
  PopupMenuText->addAction("Configure...", this, [this] { MenuItemTextConfigurationClick(); });
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuText->popup(ListView->viewport()->mapToGlobal(at)); });

  LogFrame = new TLogFrame(messaging.GetLog(), TabSheetLog);
  auto* logLayout = new QVBoxLayout(TabSheetLog);
  logLayout->setContentsMargins(0, 0, 0, 0);
  logLayout->addWidget(LogFrame);

  GroupBoxDataTransmissionPorts = new QGroupBox("Data Transmission Ports", Splitter);
  QFont bold = GroupBoxDataTransmissionPorts->font();
  bold.setBold(true);
  GroupBoxDataTransmissionPorts->setFont(bold);
  TransportsFrame = new TBasicTextTransportsFrame(messaging, GroupBoxDataTransmissionPorts);
  auto* groupLayout = new QVBoxLayout(GroupBoxDataTransmissionPorts);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  groupLayout->addWidget(TransportsFrame);
  // Adding both widgets explicitly fixes their order, tabs at index 0 and ports at index 1, which
  // the stretch factor and the sizes below rely on. Extra height goes to the tabs.
  Splitter->addWidget(PageControl1);
  Splitter->addWidget(GroupBoxDataTransmissionPorts);
  Splitter->setHandleWidth(5);
  Splitter->setStretchFactor(0, 1);
  Splitter->setSizes({500, 119});
  layout->addWidget(Splitter, 1);
}

// The filter goes first, so that no viewport event reaches eventFilter during the teardown. The
// two inner frames are deleted here and not left to Qt's deletion of children, so the ports table
// detaches from the messaging object while this frame's own members still exist.
TBasicTextMessagingFrame::~TBasicTextMessagingFrame() {
  ListView->viewport()->removeEventFilter(this);
  delete LogFrame;
  delete TransportsFrame;
}

// The double-click is only observed: the event is passed on, so the list still handles it in its
// usual way.
bool TBasicTextMessagingFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView->viewport() && event->type() == QEvent::MouseButtonDblClick) ListViewDblClick();
  return TDisplayFrame::eventFilter(watched, event);
}

// Null when no data set is current or when the service has no session for it. The sentinel is
// tested before the cast, as it is no id to look up.
CBasicTextMessaging::SessionPtr TBasicTextMessagingFrame::CurrentSession() const {
  const int id = messaging.GetCurrentDataSet();
  if (id == CDisplay::kNoDataSet) return nullptr;
  return messaging.FindSession(static_cast<std::uint32_t>(id));
}

// The row is checked against the session and not against the model, because the two counts are
// brought into line only by the refresh methods. A row without a record gives an empty string.
QString TBasicTextMessagingFrame::RowText(int row) const {
  auto session = CurrentSession();
  if (!session || row < 0 || static_cast<std::size_t>(row) >= session->GetRecords().size()) return {};
  std::string text(session->GetRecords()[static_cast<std::size_t>(row)].GetDisplayText());
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return ToQString(text);
}

void TBasicTextMessagingFrame::ScrollToEnd() {
  if (autoScroll && model->rowCount() > 0) ListView->scrollTo(model->index(model->rowCount() - 1));
}

void TBasicTextMessagingFrame::RefreshAll() {
  TransportsFrame->ShowTransports();
  RefreshRecords();
}

// Brings the count into line with the session and repaints what is visible. The repaint is needed
// because another session may have the same number of records, in which case SetRowCount announces
// nothing and the old text would stay on screen.
void TBasicTextMessagingFrame::RefreshRecords() {
  auto session = CurrentSession();
  const int n = session ? static_cast<int>(session->GetRecords().size()) : 0;
  model->SetRowCount(n);
  if (n > 0) {
    // The row at the top is -1 if none is there, hence the clamp to 0. With a viewport 400 pixels
    // high and rows of 13, visible is 30; from top row 10 the rows 10 to 40 are repainted, one
    // more than fit whole, which covers a row cut at the bottom.
    const int top = ListView->indexAt(QPoint(0, 0)).row();
    const int visible = ListView->viewport()->height() / std::max(1, ListView->sizeHintForRow(0));
    model->RepaintRows(std::max(top, 0), std::max(top, 0) + visible);
    ScrollToEnd();
  }
}

// The cheap path for growth: 5 rows and 8 records give three appended rows, and rows already shown
// are not repainted. With a session present it never removes rows; RefreshRecords does that.
void TBasicTextMessagingFrame::ShowNewRecords() {
  auto session = CurrentSession();
  if (!session) {
    model->SetRowCount(0);
    return;
  }
  const int n = static_cast<int>(session->GetRecords().size());
  while (model->rowCount() < n) model->AppendRow();
  ScrollToEnd();
}

void TBasicTextMessagingFrame::OnDataSetUpdated(int id) {
  if (id == messaging.GetCurrentDataSet()) ShowNewRecords();
}

void TBasicTextMessagingFrame::OnDataSetChanged(int id) {
  if (id == messaging.GetCurrentDataSet()) RefreshRecords();
}

// Carries only the difference over to the records' flags, deselected rows before selected ones.
// The highest newly selected row decides autoScroll: of 10 rows, selecting row 9 turns it on and
// selecting row 4 turns it off, so that new records do not pull the list away from what is being
// read. A pure deselection leaves last at -1 and the flag as it was.
void TBasicTextMessagingFrame::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  auto session = CurrentSession();
  if (!session) return;
  for (const QItemSelectionRange& range : deselected)
    for (int i = range.top(); i <= range.bottom(); ++i) session->SelectRecord(false, static_cast<std::size_t>(i));
  int last = -1;
  for (const QItemSelectionRange& range : selected) {
    for (int i = range.top(); i <= range.bottom(); ++i) session->SelectRecord(true, static_cast<std::size_t>(i));
    last = std::max(last, range.bottom());
  }
  if (last >= 0) autoScroll = last == model->rowCount() - 1;
}

void TBasicTextMessagingFrame::TransmitSelectedRecords() {
  if (auto session = CurrentSession()) session->TransmitSelectedRecords();
}

// Everything is refreshed whatever came of the configuration, as its outcome is not reported here.
void TBasicTextMessagingFrame::MenuItemTextConfigurationClick() {
  messaging.Configure();
  RefreshAll();
}
