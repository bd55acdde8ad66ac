#include "displays/ui/datatabulator_frame.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include <QPainter>
#include <QPalette>

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QVBoxLayout>

#include "dataset/data_set.h"
#include "displays/ui/datatabulator_forms.h"
#include "displays/ui/display_qt_canvas.h"
#include "displays/veruduvizez_display_container.h"
#include "foundation/paths.h"
#include "foundation/ui/foundation_column_widths.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_font_dialog.h"
#include "foundation/ui/foundation_sideways_keeper.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"

// ---- Model

// The table's rows and one more, which stays empty below them.
int TDataTabulatorModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : frame->GetShownRowCount() + 1;
}

Qt::ItemFlags TDataTabulatorModel::flags(const QModelIndex& index) const {
  if (index.isValid() && index.row() >= frame->GetShownRowCount()) return Qt::ItemIsEnabled;
  return QAbstractTableModel::flags(index);
}

int TDataTabulatorModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : frame->GetColumnCount();
}

QVariant TDataTabulatorModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (index.row() >= frame->GetShownRowCount()) return role == Qt::BackgroundRole ? QVariant(QColor(200, 200, 200)) : QVariant();
  switch (role) {
    case Qt::DisplayRole: return frame->CellText(index.column(), index.row());
    case Qt::FontRole: return frame->TableFont();
    case Qt::ForegroundRole: return frame->TableFontColor();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole: return QColor(200, 200, 200);
    default: return {};
  }
}

QVariant TDataTabulatorModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  return frame->HeaderText(section);
}

// ---- Header

TDataTabulatorHeader::TDataTabulatorHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsMovable(true);
  connect(this, &QHeaderView::sectionMoved, this, &TDataTabulatorHeader::SectionDragged);
}

void TDataTabulatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  // A grey face with white centred text, a black frame, then a silver edge at the top and left and a grey one
  // at the right and bottom; each line stops one pixel short of its end point.
  const int left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
  const QString text =
      model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(rect, QColor(0x80, 0x80, 0x80));
  // The header is always in the grid's own font, whatever font the table's values have.
  painter->setFont(parentWidget() ? parentWidget()->font() : font());
  const QFontMetrics metrics(painter->font());
  const int w = metrics.horizontalAdvance(text), h = metrics.height();
  painter->setClipRect(rect);
  painter->setPen(Qt::white);
  painter->drawText(left + (right - left) / 2 - w / 2, top + (bottom - top) / 2 - h / 2 + metrics.ascent(), text);
  painter->setPen(Qt::black);
  painter->drawRect(left, top, rect.width() - 1, rect.height() - 1);
  painter->setPen(QColor(0xC0, 0xC0, 0xC0));
  painter->drawLine(right - 1, top + 1, left + 1, top + 1);
  if (bottom - 1 >= top + 1) painter->drawLine(left, top + 1, left, bottom - 1);
  painter->setPen(QColor(0x80, 0x80, 0x80));
  if (bottom - 2 >= top + 2) painter->drawLine(right - 1, top + 2, right - 1, bottom - 2);
  painter->drawLine(right - 1, bottom - 1, left + 1, bottom - 1);
  painter->restore();
}

void TDataTabulatorHeader::SectionDragged(int, int oldVisualIndex, int newVisualIndex) {
  // The widths by place as the drag left them; the sections themselves go back to their places.
  QList<int> widths;
  for (int v = 0; v < count(); ++v) widths.push_back(sectionSize(logicalIndex(v)));
  const QSignalBlocker quiet(this);
  moveSection(newVisualIndex, oldVisualIndex);
  for (int c = 0; c < count(); ++c) resizeSection(c, widths[c]);
  viewport()->update();
}

// ---- Cells

void TDataTabulatorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // Once the table is filled its value cells have no vertical lines between them, only a line under each row:
  // the view draws both kinds of line or neither, so the row lines are drawn here.
  const auto* view = qobject_cast<const QTableView*>(option.widget);
  if (view && !view->showGrid()) {
    const QRgb grid = static_cast<QRgb>(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view));
    painter->save();
    painter->setPen(QColor(grid));
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
  }
  // The selected cell gets a dotted yellow border, one pixel in three, so that it stays visible on any
  // highlight colour; the left edge only in the first column and the right edge only in the last.
  if (!(option.state & QStyle::State_Selected) || !index.model() || index.model()->rowCount() <= 1) return;
  const QRect& r = option.rect;
  const int right = r.x() + r.width();
  const int bottom = r.y() + r.height();
  painter->save();
  painter->setPen(QColor(Qt::yellow));
  for (int x = r.x(); x < right; x += 3) {
    painter->drawPoint(x, r.y());
    painter->drawPoint(x, bottom - 1);
  }
  const bool first = index.column() == 0;
  const bool last = index.column() == index.model()->columnCount() - 1;
  // The right edge's dots go on the cell's own last pixel column: the view repaints only the cell when the
  // selection moves on, so dots one pixel further right would stay behind.
  for (int y = r.y(); y < bottom - 1; y += 3) {
    if (first) painter->drawPoint(r.x(), y);
    if (last) painter->drawPoint(right - 1, y);
  }
  painter->restore();
}

// ---- Frame

TDataTabulatorFrame::TDataTabulatorFrame(CDataTabulatorDisplay* display, CDataSetManager* manager, QWidget* parent)
    : TDisplayFrame(parent), mDisplay(display), mDataSetManager(manager) {
  QFont frameFont(QStringLiteral("Lucida Console"));
  frameFont.setPixelSize(19);
  setFont(frameFont);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The title and the hint line tell a newcomer where the table's options are (the right mouse button).
  LabelTitle = new QLabel(QStringLiteral("Data Tabulator"), this);
  LabelDirections = new QLabel(QStringLiteral("Click the right mouse button to access options"), this);
  for (QLabel* label : {LabelTitle, LabelDirections}) {
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setItalic(true);
    label->setFont(font);
    // 13 pixels, or what the substituted font needs to show its line whole.
    label->setFixedHeight(std::max(13, QFontMetrics(font).height()));
    layout->addWidget(label);
  }
  Grid = new QTableView(this);
  {
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(11);
    Grid->setFont(gridFont);
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    Grid->setPalette(palette);
  }
  mModel = new TDataTabulatorModel(this);
  mModel->setParent(this);
  Grid->setHorizontalHeader(new TDataTabulatorHeader(Grid));
  Grid->horizontalHeader()->setFont(Grid->font());
  Grid->setModel(mModel);
  Grid->setItemDelegate(new TDataTabulatorCellDelegate(Grid));
  Grid->verticalHeader()->hide();
  // Rows of 16 pixels hold the grid's 11-pixel text whole; the header's own minimum would make them taller.
  Grid->verticalHeader()->setMinimumSectionSize(16);
  Grid->verticalHeader()->setDefaultSectionSize(16);
  Grid->setShowGrid(true);  // until the table is first filled
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(Grid);

  PopupMenu = new QMenu(this);
  MenuItemStayWithLast = PopupMenu->addAction(QStringLiteral("Stay with last row"));
  MenuItemStayWithLast->setCheckable(true);
  MenuItemStayWithLast->setChecked(true);
  connect(MenuItemStayWithLast, &QAction::triggered, this, [this] { MenuItemStayWithLastClick(); });
  MenuItemWriteToFile = PopupMenu->addAction(QStringLiteral("Write to File..."));
  connect(MenuItemWriteToFile, &QAction::triggered, this, [this] { MenuItemWriteToFileClick(); });
  MenuFont = PopupMenu->addAction(QStringLiteral("Set Font..."));
  connect(MenuFont, &QAction::triggered, this, [this] { MenuFontClick(); });
  PopupMenu->addSeparator();
  MenuItemConfiguration = PopupMenu->addAction(QStringLiteral("Configure..."));
  connect(MenuItemConfiguration, &QAction::triggered, this, [this] { MenuItemConfigurationClick(); });
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(Grid->viewport()->mapToGlobal(at)); });
  // A double click anywhere in the grid, header and empty space included, toggles "Stay with last row".
  Grid->viewport()->installEventFilter(this);
  Grid->horizontalHeader()->viewport()->installEventFilter(this);
  Rebuild();
}

TDataTabulatorFrame::~TDataTabulatorFrame() {
  mCurrentRowHandler.reset();
  mBasis.reset();
  mColumns.clear();
}

bool TDataTabulatorFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick &&
      (watched == Grid->viewport() || watched == Grid->horizontalHeader()->viewport())) {
    GridDblClick();
    return true;
  }
  return TDisplayFrame::eventFilter(watched, event);
}

void TDataTabulatorFrame::GridDblClick() { MenuItemStayWithLastClick(); }

CDataSet* TDataTabulatorFrame::CurrentDataSet() const {
  if (!mDataSetManager || !mDisplay) return nullptr;
  return mDataSetManager->GetDataSetById(mDisplay->GetCurrentDataSet());
}

void TDataTabulatorFrame::Rebuild() {
  CDataTabulatorConfiguration& configuration = mDisplay->GetConfiguration();
  CDataSet* dataSet = CurrentDataSet();
  mModel->BeginReset();
  mBasis = std::make_unique<CColumn>(configuration.GetBasisColumn(), dataSet);
  mCurrentRowHandler = configuration.GetRowHandler();
  mCurrentRowHandler->SetDataSet(dataSet);
  mColumns.clear();
  for (CDataColumnIterator it = configuration.GetDataColumns(); !it.IsAtEnd(); it.Next())
    mColumns.emplace_back(it.Current(), dataSet);
  mTableFont = ToQFont(configuration.GetFont());
  mTableFontColor = CanvasColor(static_cast<TColor>(configuration.GetFont().GetColor()));
  mShownRows = mCurrentRowHandler->GetRowCount();
  mModel->EndReset();
  // As wide as the header text and 7 pixels; values are not measured.
  QFontMetrics metrics(Grid->font());
  for (int c = 0; c < GetColumnCount(); ++c) Grid->setColumnWidth(c, metrics.horizontalAdvance(HeaderText(c)) + 2 + 5);
}

void TDataTabulatorFrame::RefreshAll() {
  // Not active while the container re-parents the frame.
  if (!IsActive()) return;
  CDataSet* dataSet = CurrentDataSet();
  mModel->BeginReset();
  // The basis column stays as the last rebuild bound it: its values come from the row handler.
  for (CColumn& column : mColumns) column.SetDataSet(dataSet);
  mCurrentRowHandler = mDisplay->GetConfiguration().GetRowHandler();
  mCurrentRowHandler->SetDataSet(dataSet);
  mShownRows = mCurrentRowHandler->GetRowCount();
  mModel->EndReset();
  Grid->setShowGrid(false);
}

void TDataTabulatorFrame::ShowNewRecords() {
  const int count = mCurrentRowHandler ? mCurrentRowHandler->GetRowCount() : 0;
  // Rows are never lost here; the values of rows that exist are formatted anew when they are next drawn.
  if (count <= mShownRows) return;
  const int from = mShownRows;
  mShownRows = count;
  mModel->Grow(from, count - 1);
  if (mStayWithLastRow) {
    const CSidewaysPositionKeeper sideways(Grid);
    Grid->setCurrentIndex(mModel->index(count - 1, 0));
    Grid->scrollToBottom();
  }
}

QString TDataTabulatorFrame::CellText(int column, int row) const {
  if (!mCurrentRowHandler || row < 0) return {};
  if (column == 0) return mBasis ? ToQString(mBasis->FormatValue(mCurrentRowHandler->GetBasisValue(row))) : QString();
  if (column > static_cast<int>(mColumns.size())) return {};
  auto it = mColumns.begin();
  std::advance(it, column - 1);
  return ToQString(it->GetCellText(mCurrentRowHandler->GetRowKey(row)));
}

QString TDataTabulatorFrame::HeaderText(int column) const {
  const CDataTabulatorConfiguration& configuration = mDisplay->GetConfiguration();
  if (column == 0) return ToQString(configuration.GetBasisColumn().GetHeader());
  CDataColumnIterator it = configuration.GetDataColumns();
  for (int c = 1; c < column && !it.IsAtEnd(); ++c) it.Next();
  if (column < 1 || it.IsAtEnd()) return {};
  return ToQString(it.Current().GetHeader());
}

void TDataTabulatorFrame::MenuItemStayWithLastClick() {
  mStayWithLastRow = !mStayWithLastRow;
  MenuItemStayWithLast->setChecked(mStayWithLastRow);
}

bool TDataTabulatorFrame::WriteToFile(std::string path) {
  if (path.empty() || !mCurrentRowHandler) return false;
  const std::string chosen = path;
  SetFileExtension(path, ".txt");
  // The chosen file is replaced as chosen; a file of the name ".txt" gave it was never chosen, and would be
  // lost unasked.
  if (path != chosen && FileExists(path) &&
      !::AskYesNo(GetFileNameOfPath(path) + "\n\nalready exists. Should this file be overwritten?"))
    return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool written = WriteTableFile(path, mDisplay->GetConfiguration(), *mCurrentRowHandler, CurrentDataSet());
  QApplication::restoreOverrideCursor();
  // Unreported, a table that was not written would look written.
  if (!written) ::ShowMessage("The table could not be written to " + path + ".");
  return written;
}

void TDataTabulatorFrame::MenuItemWriteToFileClick() {
  const std::string path = SelectFileToSave("Save As", "Text files (*.txt)|*.TXT", "");
  if (!path.empty()) WriteToFile(path);
}

void TDataTabulatorFrame::MenuFontClick() {
  if (!EditWithDialog(mDisplay->GetConfiguration().GetFont())) return;
  mTableFont = ToQFont(mDisplay->GetConfiguration().GetFont());
  mTableFontColor = CanvasColor(static_cast<TColor>(mDisplay->GetConfiguration().GetFont().GetColor()));
  Grid->viewport()->update();
}

void TDataTabulatorFrame::MenuItemConfigurationClick() {
  // The dialog's result closes and reopens this window; that happens after the menu's handler has returned,
  // never under it. A window closed meanwhile cancels the request.
  QPointer<TDataTabulatorFrame> guard(this);
  CDataTabulatorDisplay* display = mDisplay;
  QTimer::singleShot(0, qApp, [guard, display] {
    if (!guard) return;
    // Cancelled, the window stays: its columns are made anew and its rows reset.
    if (!display->Configure() && guard) {
      guard->Rebuild();
      guard->RefreshAll();
    }
  });
}

// ---- Drop container

TVerudUvizezDisplayContainerFrame::TVerudUvizezDisplayContainerFrame(CDisplay* display, CDataSetManager* manager,
                                                                     QWidget* parent)
    : TDisplayContainerFrame(display, manager, parent) {
  SetUpDropListColumns();
}

void TVerudUvizezDisplayContainerFrame::SetUpDropListColumns() {
  ListView->clear();
  ListView->setColumnCount(6);
  ListView->setHeaderLabels({QStringLiteral("Probe Drop ID"), QStringLiteral("Serial Number"),
                             QStringLiteral("Date/Time of Drop"), QStringLiteral("Drop Status"),
                             QStringLiteral("Probe Type"), QStringLiteral("File Name")});
  const int widths[] = {100, 100, 150, 150, 150};
  for (int c = 0; c < 5; ++c) ListView->setColumnWidth(c, widths[c]);
  for (int c = 1; c < 5; ++c) ListView->headerItem()->setTextAlignment(c, Qt::AlignCenter);
  KeepDesignedColumnWidths(*ListView);
}

void TVerudUvizezDisplayContainerFrame::SetDataSetItem(QTreeWidgetItem* row, CDataSet& dataSet) {
  FillDropListItem(row, dataSet);
}

void TVerudUvizezDisplayContainerFrame::FillDropListItem(QTreeWidgetItem* row, CDataSet& dataSet) {
  row->setText(0, ToQString(DropIdColumnText(dataSet)));
  row->setText(1, ToQString(SerialNumberColumnText(dataSet)));
  row->setText(2, ToQString(DropDateTimeColumnText(dataSet)));
  row->setText(3, ToQString(DropStatusColumnText(dataSet)));
  row->setText(4, ToQString(ProbeTypeColumnText(dataSet)));
  row->setText(5, ToQString(FileNameColumnText(dataSet)));
  for (int c = 1; c < 5; ++c) row->setTextAlignment(c, Qt::AlignCenter);
}

// ---- Screens

namespace {

class CDataTabulatorScreensQt : public CDataTabulatorScreens {
 public:
  CDisplayViewFrame* CreateTableFrame(CDataTabulatorDisplay& display, CDataSetManager& manager) override {
    return new TDataTabulatorFrame(&display, &manager);
  }
  CDisplayContainerView* CreateDropContainerFrame(CDisplay& display, CDataSetManager& manager) override {
    return new TVerudUvizezDisplayContainerFrame(&display, &manager);
  }
  bool ConfigureTable(CDataTabulatorConfiguration& configuration) override {
    return ShowTableConfiguration(configuration);
  }
  bool ConfigureIntervals(CRowHandlerForSpecificIntervals& handler) override { return ShowIntervalsForm(handler); }
  bool ConfigureLevels(CRowHandlerForUserDefinedIntervals& handler) override { return ShowLevelsForm(handler); }
};

CDataTabulatorScreensQt tableScreens;

}  // namespace

void RegisterDataTabulatorScreens() { SetDataTabulatorScreens(&tableScreens); }

void UnregisterDataTabulatorScreens() {
  if (GetDataTabulatorScreens() == &tableScreens) SetDataTabulatorScreens(nullptr);
}
