/*
 * Builds the window of one probe drop and keeps it in step with the drop: state bar, information
 * panel, graph and record table. The table model holds just row and column counts and asks the
 * frame for each cell; the graph reads the drop through a data-set manager. New records take the
 * short path through OnNewData, while edits and changes of units or launch time go through
 * Refresh. After construction the creator calls ShowDefaultGraph and then Refresh. A drop being
 * acquired gets a derived frame that adds the state line and a two-stage exit button.
 */
#include "probes/ui/probe_drop_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_sideways_keeper.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "location/location.h"
#include "probes/probe_configuration.h"
#include "framework/veruduvizez_application.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_processing.h"
#include "probes/probe_drop_state_texts.h"
#include "probes/ui/probe_drop_information_form.h"
#include "units/formatter_time.h"
#include "units/units_length.h"
#include "units/units_speed.h"

namespace {

// One caption and value pair takes 35 pixels: the caption 15, the value 15 directly below it at
// kValueOffset, and a gap of 5.
constexpr int kRowPitch = 35;
constexpr int kValueOffset = 15;
// The number of label pairs built for custom fields. Fields beyond the sixteenth get no row in the
// panel, and the loops over the label arrays rely on this bound.
constexpr int kCustomFieldRows = 16;
// The table's height when the window is first laid out. kShownListHeight is its upper limit beside
// the graph, and also the height it gets when a hidden graph is shown again.
constexpr int kListHeight = 200;
constexpr int kShownListHeight = 300;
// Depth grows downwards from 0 at the surface, so a negative top leaves a strip above the surface
// and keeps the start of the curve off the plot's edge.
constexpr double kDepthAxisTop = -25.0;
// The depth axis of a probe that never ends at a depth: below the deepest terminal depth offered (2000 m).
constexpr double kEndlessDepthAxisMaximum = 2100.0;
namespace DataId {
constexpr int Depth = 3, DepthIGOSS = 4, DepthCustom = 5, Temperature = 9, SoundVelocity = 11;
}
bool IsDepthId(int id) { return id == DataId::Depth || id == DataId::DepthIGOSS || id == DataId::DepthCustom; }

// Files hold a coefficient in general notation (six significant digits), and a probe's memory sends the
// model's own: a value that reads as the standard one at that precision is the standard one.
bool ReadsAsStandard(double value, double standard) {
  char a[32];
  char b[32];
  // Comparing the printed texts applies the files' rounding to both sides. 6.4720001 and 6.472
  // both print as "6.472" and count as equal, while 6.473 does not.
  std::snprintf(a, sizeof a, "%g", value);
  std::snprintf(b, sizeof b, "%g", standard);
  return std::strcmp(a, b) == 0;
}

bool HoldsTheStandardFallRate(CProbeConfiguration& configuration) {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  configuration.GetFallRateCoefficients(a, b, c);
  // All three coefficients have to match; a single one that differs makes the fall rate a custom
  // one.
  return ReadsAsStandard(a, configuration.GetStandardCoefficientA()) &&
         ReadsAsStandard(b, configuration.GetStandardCoefficientB()) &&
         ReadsAsStandard(c, configuration.GetStandardCoefficientC());
}

QFont PixelFont(const char* family, int pixels, bool bold) {
  QFont font{QString::fromLatin1(family)};
  // Sizes are in pixels because the panel's rows and the bar's buttons are placed in fixed pixels
  // too.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

TEllipsisLabel* MakeCaption(QWidget* parent, const char* text) {
  auto* label = new TEllipsisLabel(parent);
  label->setFont(PixelFont("Tahoma", 11, true));
  label->SetFullText(QString::fromLatin1(text));
  return label;
}

TEllipsisLabel* MakeValue(QWidget* parent, QFont font) {
  auto* label = new TEllipsisLabel(parent);
  label->setFont(font);
  return label;
}

// 0 degrees is the equator or the Greenwich meridian: only the invalid value says a coordinate is not known.
bool IsMissingCoordinate(double value) { return value == InvalidValue; }
// Without an echo sounder the sea's depth is 0.0: not known, never a sea 0 m deep. The invalid value (the
// depth of a new drop and of a file that has none) is not known either: shown as a number it would read as a
// measured "0.00 m (0.00 ft)".
bool IsMissingOceanDepth(double value) { return value == 0.0 || value == InvalidValue; }

}  // namespace

// ---- TEllipsisLabel

void TEllipsisLabel::SetFullText(const QString& text) {
  // The whole text is kept beside the shown one, since text() may already be cut and could not be
  // restored when the label gets wider. The tooltip gives the whole text even when the label shows
  // an ellipsis.
  fullText = text;
  setToolTip(text);
  Elide();
}

void TEllipsisLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void TEllipsisLabel::Elide() { setText(QFontMetrics(font()).elidedText(fullText, Qt::ElideRight, width())); }

// ---- TStateBarLabel

QRect TStateBarLabel::TextArea() const {
  // A style sheet may set the margins anew, so the buttons on the bar (exit, launch, start) bound the text
  // themselves: it ends left of the leftmost one in the bar's right half.
  QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  // Uses isHidden rather than isVisible, so a button counts before the window is first shown. On a
  // bar 800 wide with margin 5 and no contents margins the area runs from 5 to 794; the exit
  // button at x 640 lies right of the centre and pulls the right edge in to 632.
  for (QObject* child : children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget && !widget->isHidden() && widget->x() > area.center().x())
      area.setRight(std::min(area.right(), widget->x() - 8));
  }
  return area;
}

QString TStateBarLabel::GetShownText() const { return text(); }

QFont TStateBarLabel::GetShownFont() const { return font(); }

// Draws the text itself because it must stay inside TextArea; QLabel's own painting knows nothing
// of the buttons on the bar. A text longer than the area is clipped without an ellipsis, which is
// why FitStateBar widens the view beforehand.
void TStateBarLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(TextArea(), static_cast<int>(alignment() | Qt::TextSingleLine), text());
}

// ---- CProbeDropTableModel

QVariant CProbeDropTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Cells are fetched from the frame when the view asks for them, so nothing is cached here. A
  // changed value becomes visible when dataChanged makes the view ask again.
  if (role == Qt::DisplayRole) return frame.FillListItem(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

QVariant CProbeDropTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return frame.GetColumnHeading(section);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

void CProbeDropTableModel::SetColumnCount(int count) {
  count = std::max(count, 0);
  // Qt wants the first and last index of the change, and the count may change only between the
  // begin and end calls. Going from 3 to 5 columns inserts 3 to 4; going back removes 3 to 4.
  if (count > columns) {
    beginInsertColumns({}, columns, count - 1);
    columns = count;
    endInsertColumns();
  } else if (count < columns) {
    beginRemoveColumns({}, count, columns - 1);
    columns = count;
    endRemoveColumns();
  }
}

void CProbeDropTableModel::GrowRows(int count) {
  // The path for arriving records: it adds rows at the end and leaves the existing ones untouched,
  // so the view does not read them again. A smaller count is ignored here; SetRows handles that.
  if (count <= rows) return;
  beginInsertRows({}, rows, count - 1);
  rows = count;
  endInsertRows();
}

void CProbeDropTableModel::SetRows(int count) {
  count = std::max(count, 0);
  if (count > rows) {
    GrowRows(count);
  } else if (count < rows) {
    beginRemoveRows({}, count, rows - 1);
    rows = count;
    endRemoveRows();
  }
  // Sent even when the count is unchanged, because another unit, data mode or launch time gives
  // the same rows other values. It is skipped for an empty table, which has no corner cells to
  // name.
  if (rows > 0 && columns > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}

void CProbeDropTableModel::HeadingsChanged() {
  if (columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

// ---- TProbeDropFrame: construction

TProbeDropFrame::TProbeDropFrame(CProbeDrop& drop, QWidget* parent)
    : TSystemElementFrame(&drop, parent), drop(drop) {
  // The order of the steps below matters. CreateGraphView needs the popup menu from BuildMenus and
  // the splitter with its placeholder from BuildMain, and LayoutInformationPanel needs the labels
  // and the memo. UseMetricUnits comes last because it walks the graph display and redraws.
  setObjectName(QStringLiteral("TProbeDropFrame"));
  resize(800, 700);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildMenus();
  BuildTop();
  layout->addWidget(PanelTop);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  BuildInformationPanel();
  BuildMain();
  body->addWidget(PanelLeft);
  body->addWidget(PanelMain, 1);
  layout->addLayout(body, 1);
  CreateGraphView();
  LayoutInformationPanel();
  MenuKeepUp->setChecked(true);
  dataMode = 1;
  UseMetricUnits();
}

// The graph display and the graph view go, then the data-set manager (a member) they read the drop through.
TProbeDropFrame::~TProbeDropFrame() {
  // The table's resizes while the graph goes must not reach this half-destroyed frame.
  ListView->removeEventFilter(this);
  // Nor its headers' questions while QWidget hides the children of a frame still shown.
  ListView->setModel(nullptr);
  // LimitTableHeight tests this pointer for null, so a late call finds no graph instead of a
  // widget about to go.
  GraphView = nullptr;
  graphDisplay.reset();
  // The member is cleared before the widget is deleted, so RedrawGraph and ApplyAxisRanges do
  // nothing if they are reached while the widget is being destroyed.
  TGraphGeneratorFrame* graph = graphFrame;
  graphFrame = nullptr;
  delete graph;
}

void TProbeDropFrame::CreateGraphView() {
  // The chain is drop, data-set manager, display, frame. Each holds a pointer to an earlier one,
  // so they are made in this order.
  dataSetManager = std::make_unique<CSingleDataSetManager>(&drop);
  graphFactory = drop.GetApplication()->GetGraphGeneratorFactory();
  graphDisplay = std::make_unique<CGraphGeneratorDisplay>(dataSetManager.get(), graphFactory);
  const QColor face = palette().color(QPalette::Button);
  // TColor keeps red in the lowest byte, then green, then blue. A face of red 212, green 208 and
  // blue 200 becomes 0xC8D0D4.
  graphDisplay->SetGutterColor(static_cast<TColor>(face.red() | face.green() << 8 | face.blue() << 16));
  graphDisplay->SetCurrentDataSet(drop.GetId());
  graphFrame = new TGraphGeneratorFrame(graphDisplay.get(), dataSetManager.get());
  graphFrame->setObjectName(QStringLiteral("GraphView"));
  graphFrame->LabelInstructions->hide();
  // The plot's and the status box's menu is the view's.
  graphFrame->PopupMenu = PopupMenu;
  // Puts the graph in the place of the empty widget from BuildMain; the splitter becomes its
  // parent.
  SetGraphView(graphFrame);
}

void TProbeDropFrame::BuildTop() {
  PanelTop = new TStateBarLabel(this);
  PanelTop->setObjectName(QStringLiteral("PanelTop"));
  PanelTop->setFixedHeight(44);
  // Its border: the frame's polish sets the contents margins anew, the label's own margin stays.
  PanelTop->setMargin(5);
  PanelTop->setFont(PixelFont("Tahoma", 19, true));
  PanelTop->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PanelTop->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PanelTop, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(PanelTop->mapToGlobal(at)); });
  ButtonExit = new QPushButton(QStringLiteral("Exit Probe Drop"), PanelTop);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  ButtonExit->setFont(PixelFont("Tahoma", 13, true));
  ButtonExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  ButtonExit->setIconSize(QSize(24, 24));
  // 150 pixels wide, or the least width that shows either caption whole where Tahoma's substitute is wider:
  // the program's font rule (FormDesign, foundation_form_design.h), by which forms and controls grow only for
  // a wider substitute font.
  int buttonWidth = 150;
  // Measures both captions the button can get, so its width need not change during a drop. The
  // last caption tried stays on the button, which is why "Exit Probe Drop" stands second.
  for (const QString& caption : {QStringLiteral("End Probe Drop"), QStringLiteral("Exit Probe Drop")}) {
    ButtonExit->setText(caption);
    buttonWidth = std::max(buttonWidth, ButtonExit->sizeHint().width());
  }
  // The button is in no layout: it is placed by hand 10 pixels from the right edge, here and again
  // in resizeEvent.
  ButtonExit->setGeometry(width() - buttonWidth - 10, 5, buttonWidth, 33);
  connect(ButtonExit, &QPushButton::clicked, this, &TProbeDropFrame::ButtonExitClick);
}

void TProbeDropFrame::BuildInformationPanel() {
  PanelLeft = new QWidget(this);
  PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
  PanelLeft->setFixedWidth(250);
  auto* leftLayout = new QVBoxLayout(PanelLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(PanelLeft);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The content keeps the size that SetScrollRange gives it; a resizable content would be fitted
  // to the viewport instead.
  ScrollBox->setWidgetResizable(false);
  ScrollContent = new QWidget;
  ScrollContent->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ScrollContent, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(ScrollContent->mapToGlobal(at)); });
  leftLayout->addWidget(ScrollBox);

  const QFont valueFont = PixelFont("Tahoma", 11, false);
  QWidget* box = ScrollContent;
  // Takes the label members by reference and fills them, so one line makes both halves of a row.
  // Positions come later, in LayoutInformationPanel.
  auto row = [&](TEllipsisLabel*& caption, TEllipsisLabel*& value, const char* text) {
    caption = MakeCaption(box, text);
    value = MakeValue(box, valueFont);
  };
  row(LabelProbeTypeNameLabel, LabelProbeTypeName, "Probe Type");
  row(LabelDateTimeLabel, LabelDateTime, "Date/Time (UTC)/Duration of Drop");
  row(LabelFileNameLabel, LabelFileName, "Probe Drop File");
  row(LabelProbeSerialNumberLabel, LabelProbeSerialNumber, "Probe Serial Number");
  row(LabelLatitudeLabel, LabelLatitude, "Latitude");
  row(LabelLongitudeLabel, LabelLongitude, "Longitude");
  row(LabelOceanDepthLabel, LabelOceanDepth, "Ocean Depth");
  row(LabelOperatorNameLabel, LabelOperatorName, "Operator Name");
  row(LabelSequenceNumberLabel, LabelSequenceNumber, "Sequence Number");
  row(LabelDAQDescriptionLabel, LabelDAQDescription, "Device Description");
  row(LabelDAQNameLabel, LabelDAQName, "Device Name/Serial Number");
  for (int i = 0; i < kCustomFieldRows; ++i) {
    // Captions of custom fields are made like values, only bold, because their text changes:
    // ShowCustomField replaces the numbered placeholder with the field's name.
    LabelCustomFieldLabel[i] = MakeValue(box, PixelFont("Tahoma", 11, true));
    LabelCustomFieldLabel[i]->SetFullText(QStringLiteral("Custom Field %1").arg(i + 1));
    LabelCustomField[i] = MakeValue(box, valueFont);
  }
  LabelMemoLabel = MakeCaption(box, "Memo");
  Memo = new QPlainTextEdit(box);
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setFont(PixelFont("Segoe UI", 12, false));
  Memo->setFocusPolicy(Qt::ClickFocus);
  // The height must be set before LayoutInformationPanel runs, which takes Memo->height() as given
  // when it works out the scroll range.
  Memo->resize(Memo->width(), 89);
  ScrollBox->setWidget(ScrollContent);
}

void TProbeDropFrame::BuildMain() {
  PanelMain = new QWidget(this);
  PanelMain->setObjectName(QStringLiteral("PanelMain"));
  auto* layout = new QVBoxLayout(PanelMain);
  layout->setContentsMargins(0, 0, 0, 0);
  SplitterMain = new QSplitter(Qt::Vertical, PanelMain);
  SplitterMain->setHandleWidth(5);
  SplitterMain->setChildrenCollapsible(false);
  GraphView = new QWidget(SplitterMain);  // the graph's place until the displays put theirs in
  GraphView->setObjectName(QStringLiteral("GraphView"));
  GraphView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GraphView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(GraphView->mapToGlobal(at)); });
  ListView = new QTableView(SplitterMain);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListModel = new CProbeDropTableModel(*this, ListView);
  ListView->setModel(ListModel);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->verticalHeader()->hide();
  ListView->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  // The selected row would draw every heading bold, wider than its column was made for.
  ListView->horizontalHeader()->setHighlightSections(false);
  ListView->verticalHeader()->setDefaultSectionSize(QFontMetrics(PixelFont("Segoe UI", 11, false)).height() +
                                                    4);
  ListView->setFont(PixelFont("Segoe UI", 11, false));
  ListView->setWordWrap(false);
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuListView->popup(ListView->viewport()->mapToGlobal(at)); });
  connect(ListView, &QAbstractItemView::doubleClicked, this, &TProbeDropFrame::ListViewDblClick);
  // A view gets a new selection model with setModel, so this connection has to follow that call.
  // It reacts to mouse, keyboard and code alike, and ListViewSelectItem then decides whether the
  // table goes on following new records.
  connect(ListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) ListViewSelectItem(current.row());
          });
  // The frame watches the table's resizes to apply its height limit; see eventFilter and
  // LimitTableHeight.
  ListView->installEventFilter(this);
  // Fixes the order the rest of the class counts on: the graph is index 0, the table index 1, and
  // handle(1) is the bar between them.
  SplitterMain->addWidget(GraphView);
  SplitterMain->addWidget(ListView);
  SplitterMain->setStretchFactor(0, 1);
  SplitterMain->setStretchFactor(1, 0);
  // From the designed height of 700 the bar takes 44, the handle 5 and the table 200, which leaves
  // 451 for the graph.
  SplitterMain->setSizes({700 - 44 - kListHeight - 5, kListHeight});
  layout->addWidget(SplitterMain);
}

void TProbeDropFrame::BuildMenus() {
  PopupMenu = new QMenu(this);
  MenuHideGraphicalDisplay = PopupMenu->addAction(QStringLiteral("Hide Graphical Display"));
  MenuHideTabularDisplay = PopupMenu->addAction(QStringLiteral("Hide Tabular Display"));
  MenuHideProbeDropInformation = PopupMenu->addAction(QStringLiteral("Hide Probe Drop Info"));
  PopupMenu->addSeparator();
  MenuEditProbeDropInformation = PopupMenu->addAction(QStringLiteral("Edit Probe Drop Information..."));
  MenuEditProbeConfiguration = PopupMenu->addAction(QStringLiteral("Edit Probe Configuration..."));
  MenuSaveToFile = PopupMenu->addAction(QStringLiteral("Save Probe Drop To File..."));
  MenuSaveToFile->setVisible(false);
  PopupMenu->addSeparator();
  MenuDisplayOriginalData = PopupMenu->addAction(QStringLiteral("Data: Original "));
  MenuDisplayNoiseReducedData = PopupMenu->addAction(QStringLiteral("Data: Noise Reduced"));
  MenuDisplayAveragedData = PopupMenu->addAction(QStringLiteral("Data: Averaged"));
  PopupMenu->addSeparator();
  MenuUnitsMetric = PopupMenu->addAction(QStringLiteral("Units: Metric"));
  MenuUnitsEnglish = PopupMenu->addAction(QStringLiteral("Units: English"));
  // These items are in no action group. Qt flips the tick of a clicked item by itself, and
  // MenuDataModeClick and MenuUnitsClick then set the ticks of their whole set, so clicking the
  // ticked item cannot leave the set without one.
  for (QAction* item : {MenuDisplayOriginalData, MenuDisplayNoiseReducedData, MenuDisplayAveragedData,
                        MenuUnitsMetric, MenuUnitsEnglish})
    item->setCheckable(true);
  MenuDisplayOriginalData->setChecked(true);
  MenuUnitsMetric->setChecked(true);
  connect(MenuHideGraphicalDisplay, &QAction::triggered, this,
          &TProbeDropFrame::MenuHideGraphicalDisplayClick);
  connect(MenuHideTabularDisplay, &QAction::triggered, this, &TProbeDropFrame::MenuHideTabularDisplayClick);
  connect(MenuHideProbeDropInformation, &QAction::triggered, this,
          &TProbeDropFrame::MenuHideProbeDropInformationClick);
  connect(MenuEditProbeDropInformation, &QAction::triggered, this,
          &TProbeDropFrame::MenuEditProbeDropInformationClick);
  connect(MenuEditProbeConfiguration, &QAction::triggered, this,
          &TProbeDropFrame::MenuEditProbeConfigurationClick);
  connect(MenuSaveToFile, &QAction::triggered, this, [this] { SaveProbeDropToFile(); });
  // The numbers are the values of dataMode: 1 original, 2 noise reduced, 3 averaged. ShowGraph
  // chooses the builder by them.
  connect(MenuDisplayOriginalData, &QAction::triggered, this, [this] { MenuDataModeClick(1); });
  connect(MenuDisplayNoiseReducedData, &QAction::triggered, this, [this] { MenuDataModeClick(2); });
  connect(MenuDisplayAveragedData, &QAction::triggered, this, [this] { MenuDataModeClick(3); });
  connect(MenuUnitsMetric, &QAction::triggered, this, [this] { MenuUnitsClick(false); });
  connect(MenuUnitsEnglish, &QAction::triggered, this, [this] { MenuUnitsClick(true); });

  PopupMenuListView = new QMenu(this);
  MenuSetLaunchTime = PopupMenuListView->addAction(QStringLiteral("Set Launch Time..."));
  MenuResetLaunchTime = PopupMenuListView->addAction(QStringLiteral("Reset Launch Time..."));
  PopupMenuListView->addSeparator();
  MenuKeepUp = PopupMenuListView->addAction(QStringLiteral("Stay At Last Record"));
  MenuKeepUp->setCheckable(true);
  connect(MenuSetLaunchTime, &QAction::triggered, this, &TProbeDropFrame::MenuSetLaunchTimeClick);
  connect(MenuResetLaunchTime, &QAction::triggered, this, &TProbeDropFrame::MenuResetLaunchTimeClick);
}

void TProbeDropFrame::LayoutInformationPanel() {
  // Positions below are relative to the content, and the panel starts again at its top.
  ScrollBox->verticalScrollBar()->setValue(0);
  const int width = PanelLeft->width() - 30;
  int top = 0;
  // Places one pair at the running top and moves on by a row. The eleven fixed rows end at 385,
  // which becomes firstCustomFieldTop. Sixteen custom rows add 560, so the memo's caption stands
  // at 945 and the memo at 960.
  auto place = [&](QWidget* caption, QWidget* value) {
    caption->setGeometry(2, top, width, 15);
    value->setGeometry(2, top + kValueOffset, width, 15);
    top += kRowPitch;
  };
  place(LabelProbeTypeNameLabel, LabelProbeTypeName);
  place(LabelDateTimeLabel, LabelDateTime);
  place(LabelFileNameLabel, LabelFileName);
  place(LabelProbeSerialNumberLabel, LabelProbeSerialNumber);
  place(LabelLatitudeLabel, LabelLatitude);
  place(LabelLongitudeLabel, LabelLongitude);
  place(LabelOceanDepthLabel, LabelOceanDepth);
  place(LabelOperatorNameLabel, LabelOperatorName);
  place(LabelSequenceNumberLabel, LabelSequenceNumber);
  place(LabelDAQDescriptionLabel, LabelDAQDescription);
  place(LabelDAQNameLabel, LabelDAQName);
  firstCustomFieldTop = top;
  for (int i = 0; i < kCustomFieldRows; ++i) place(LabelCustomFieldLabel[i], LabelCustomField[i]);
  LabelMemoLabel->setGeometry(2, top, width, 15);
  Memo->setGeometry(2, top + kValueOffset, width, Memo->height());
  memoTop = Memo->y();
  SetScrollRange(memoTop + Memo->height() + 5);
}

void TProbeDropFrame::SetScrollRange(int range) {
  // The content is 20 pixels narrower than the panel, which leaves room for the vertical scroll
  // bar. Labels start at 2 and are 220 wide in the panel of 250, so they end inside the content's
  // 230.
  ScrollContent->setFixedSize(PanelLeft->width() - 20, range);
}

int TProbeDropFrame::GetInformationScrollRange() const { return ScrollContent->height(); }

void TProbeDropFrame::resizeEvent(QResizeEvent* event) {
  TSystemElementFrame::resizeEvent(event);
  ButtonExit->move(PanelTop->width() - ButtonExit->width() - 10, 5);
}

bool TProbeDropFrame::eventFilter(QObject* watched, QEvent* event) {
  // Just looks at the resize and passes the event on, so the table still handles it itself.
  if (watched == ListView && event->type() == QEvent::Resize) LimitTableHeight();
  return TSystemElementFrame::eventFilter(watched, event);
}

// While graph and table share the area the table is at most 300 pixels high.
void TProbeDropFrame::LimitTableHeight() {
  const bool both = GraphView && !GraphView->isHidden() && !ListView->isHidden();
  // A table that stands alone gets Qt's largest size, or it would stop at 300 pixels and leave the
  // rest of the area empty. Call this after each change of either widget's visibility.
  ListView->setMaximumHeight(both ? kShownListHeight : QWIDGETSIZE_MAX);
}

void TProbeDropFrame::SetGraphView(QWidget* view) {
  if (!view || view == GraphView) return;
  // Before the view is first shown the splitter has no sizes of its own: the table keeps its designed height.
  const QList<int> sizes =
      isVisible() ? SplitterMain->sizes() : QList<int>{700 - 44 - kListHeight - 5, kListHeight};
  // The hidden state is read before the exchange and set on the new view, so a graph hidden
  // through the menu stays hidden when its widget is replaced.
  const bool hidden = GraphView->isHidden();
  QWidget* old = SplitterMain->replaceWidget(0, view);
  // If the generic graph frame itself is replaced, its pointer is dropped at once; RedrawGraph and
  // ApplyAxisRanges then leave the new view alone.
  if (old == graphFrame) graphFrame = nullptr;
  // Deletion waits for the event loop, so a call that came from an event of the old view can still
  // return into it.
  if (old) old->deleteLater();
  GraphView = view;
  GraphView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GraphView, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& at) { PopupMenu->popup(view->mapToGlobal(at)); });
  GraphView->setHidden(hidden);
  SplitterMain->setSizes(sizes);
}

// ---- The graph

void TProbeDropFrame::RedrawGraph() {
  if (graphFrame) graphFrame->RefreshAll();
}

void TProbeDropFrame::ShowGraph(void (CVerudUvizezGraphGeneratorFactory::*original)(CGraphGeneratorDisplay&),
                                void (CVerudUvizezGraphGeneratorFactory::*noiseReduced)(CGraphGeneratorDisplay&),
                                void (CVerudUvizezGraphGeneratorFactory::*averaged)(CGraphGeneratorDisplay&)) {
  // Any mode other than 2 and 3 takes the original data. The builder sets up the profiles on the
  // display, and ApplyAxisRanges must follow each build to set depth data, limits and units and to
  // redraw.
  auto build = dataMode == 2 ? noiseReduced : dataMode == 3 ? averaged : original;
  (graphFactory->*build)(*graphDisplay);
  ApplyAxisRanges();
}

using GF = CVerudUvizezGraphGeneratorFactory;

void TProbeDropFrame::ShowTemperatureGraph() {
  ShowGraph(&GF::BuildTemperatureVsDepth, &GF::BuildTemperatureNoiseReducedVsDepth, &GF::BuildTemperatureAveragedVsDepth);
}
void TProbeDropFrame::ShowConductivityGraph() {
  ShowGraph(&GF::BuildConductivityVsDepth, &GF::BuildConductivityNoiseReducedVsDepth,
            &GF::BuildConductivityAveragedVsDepth);
}
void TProbeDropFrame::ShowSoundVelocityGraph() {
  ShowGraph(&GF::BuildSoundVelocityVsDepth, &GF::BuildSoundVelocityNoiseReducedVsDepth,
            &GF::BuildSoundVelocityAveragedVsDepth);
}
void TProbeDropFrame::ShowSalinityGraph() {
  // Salinity has no noise-reduced builder here, so mode 2 shows the original curve; density does
  // the same.
  ShowGraph(&GF::BuildSalinityVsDepth, &GF::BuildSalinityVsDepth, &GF::BuildSalinityAveragedVsDepth);
}
void TProbeDropFrame::ShowDensityGraph() {
  ShowGraph(&GF::BuildDensityVsDepth, &GF::BuildDensityVsDepth, &GF::BuildDensityAveragedVsDepth);
}
void TProbeDropFrame::ShowXCTDGraph() {
  ShowGraph(&GF::BuildTemperatureConductivityVsDepth, &GF::BuildTemperatureConductivityNoiseReducedVsDepth,
            &GF::BuildTemperatureConductivityAveragedVsDepth);
}
void TProbeDropFrame::ShowXCPVelocityGraph() {
  // The same builder stands in all three places: the data mode makes no difference to this graph.
  ShowGraph(&GF::BuildXCPVelocityVsDepth, &GF::BuildXCPVelocityVsDepth, &GF::BuildXCPVelocityVsDepth);
}
void TProbeDropFrame::ShowXCPVelocityAndTemperatureGraph() {
  ShowGraph(&GF::BuildXCPVelocityTemperatureVsDepth, &GF::BuildXCPVelocityTemperatureVsDepth,
            &GF::BuildXCPVelocityTemperatureVsDepth);
}
void TProbeDropFrame::ShowXCPTemperatureGraph() {
  ShowGraph(&GF::BuildTemperatureVsDepthBlack, &GF::BuildTemperatureVsDepthBlack, &GF::BuildTemperatureVsDepthBlack);
}
void TProbeDropFrame::ShowXCPRotationGraph() {
  // Built from a data id instead of a named builder, so it bypasses ShowGraph and ignores
  // dataMode. It therefore has to call ApplyAxisRanges itself.
  graphFactory->BuildProfileVsDepth(*graphDisplay, 4005);
  ApplyAxisRanges();
}
void TProbeDropFrame::ShowXBPDecelerationGraph() {
  graphFactory->BuildProfileVsDepth(*graphDisplay, 5010);
  ApplyAxisRanges();
}

double TProbeDropFrame::GetDepthAxisMaximum() const {
  double depth = drop.GetProbeConfiguration().GetTerminalDepth();
  // Beyond a 32-bit whole number of metres (no termination among them) the rule has no integer to cut.
  if (drop.GetProbeConfiguration().IsTerminationDisabled() || !(std::fabs(depth) < 2147483648.0))
    return kEndlessDepthAxisMaximum;
  // The terminal depth is one of the standard equation: a faster fall rate in use ends the curve deeper, and
  // an axis cut at the terminal depth would hide the end of the profile.
  if (const int depthId = GetDepthDataId(); depthId != DataId::Depth) {
    CDataWrapper* depths = drop.GetDataWrapper(depthId);
    // Stays -1 when the drop has no termination index. The end depth is then that of the last
    // record, as it is when the index lies beyond the records.
    int last = -1;
    drop.GetAttributeInt(ProbeDropAttribute::TerminationIndex, &last);
    const unsigned count = depths ? depths->GetRecordCount() : 0;
    if (count > 0) {
      const double end = depths->GetValueAt(last >= 0 && static_cast<unsigned>(last) < count ? static_cast<unsigned>(last)
                                                                                             : count - 1);
      // The record's depth is taken only if it is a real value, deeper than the terminal depth and
      // at most 1,000,000, so a stray value cannot stretch the axis without limit or overflow the
      // cast below.
      if (!IsInvalidOrAlternate(end) && end > depth && end <= 1.0e6) depth = end;
    }
  }
  // Cuts to whole hundreds and adds one hundred, so the axis ends below the drop: 760 gives 800,
  // and an exact 800 gives 900. A faster probe ending at 812.4 also gives 900. The 64-bit type
  // keeps the addition from overflowing near the 32-bit limit.
  const std::int64_t n = static_cast<std::int32_t>(depth);
  return static_cast<double>(n - n % 100 + 100);
}

// The graph builders plot the standard depth; the window's table shows the depth in use, and a graph on the
// other one would show the drop at depths the rest of the window and its files do not give.
int TProbeDropFrame::GetDepthDataId() const {
  CProbeConfiguration& configuration = drop.GetProbeConfiguration();
  // The tests run from the most specific setting down: standard rate in use, then IGOSS, then
  // custom. A special depth is chosen only if the drop has data for it, and the standard depth is
  // the last resort.
  if (configuration.UsesStandardFallRate()) return DataId::Depth;
  if (configuration.HasIGOSSFallRate() && configuration.UsesIGOSSFallRate() && drop.GetDataWrapper(DataId::DepthIGOSS))
    return DataId::DepthIGOSS;
  // A stored drop or a probe that gives the model's own coefficients falls at the standard rate: its depths
  // are no custom ones, whatever tier holds them.
  if (HoldsTheStandardFallRate(configuration)) return DataId::Depth;
  return drop.GetDataWrapper(DataId::DepthCustom) ? DataId::DepthCustom : DataId::Depth;
}

void TProbeDropFrame::FollowDepthInUse() {
  if (!graphDisplay) return;
  const int depth = GetDepthDataId();
  // Looks for one profile on a depth that is no longer in use. If there is none, the axis limits
  // stay as they are, so an ordinary Refresh does not undo the scaling the operator sees. One
  // mismatch is enough, since ApplyAxisRanges handles all profiles.
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it) {
    const int vertical = (*it)->GetConfiguration().GetVerticalDataId();
    // Other depths for every record: the axes start again as for a new graph.
    if (IsDepthId(vertical) && vertical != depth) return ApplyAxisRanges();
  }
}

void TProbeDropFrame::ApplyAxisRanges() {
  if (!graphFrame) return;
  // The profiles on the display are given the frame's plot area below, so that their curves are
  // scaled to the place where the frame draws them.
  const CProfile::TPlotRect rectangle = graphFrame->GetPlotRectangle();
  const int depth = GetDepthDataId();
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it)
    if (CProfileConfiguration& c = (*it)->GetConfiguration(); IsDepthId(c.GetVerticalDataId()))
      c.SetVerticalData(depth);
  const double maximum = GetDepthAxisMaximum();
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it) {
    CProfile& profile = **it;
    profile.SetPlotRectangle(rectangle.Left, rectangle.Top, rectangle.Right, rectangle.Bottom);
    // Both limits are in metres whichever units are shown; the conversion applied at the end
    // changes the display, not these numbers.
    profile.GetConfiguration().SetVerticalMinimum(kDepthAxisTop);
    profile.GetConfiguration().SetVerticalMaximum(maximum);
    profile.GetConfiguration().SetName(std::string());
  }
  // Comes last because the conversions look at the vertical data id set above, and because both
  // calls end in RedrawGraph, which shows everything changed here.
  if (IsEnglishUnits())
    ApplyEnglishConversions();
  else
    ApplyMetricConversions();
}

void TProbeDropFrame::ResetDepthAxes() {
  if (!graphDisplay) return;
  const double maximum = GetDepthAxisMaximum();
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it) {
    CProfileConfiguration& c = (*it)->GetConfiguration();
    // The default scaling is applied first, so that the depth limits set after it are the ones
    // that hold. They belong to this drop and follow its terminal depth.
    c.ApplyDefaultScaling();
    c.SetVerticalMinimum(kDepthAxisTop);
    c.SetVerticalMaximum(maximum);
  }
  RedrawGraph();
}

void TProbeDropFrame::ApplyMetricConversions() { ApplyConversions(false); }
void TProbeDropFrame::ApplyEnglishConversions() { ApplyConversions(true); }

void TProbeDropFrame::ApplyConversions(bool english) {
  if (!graphDisplay) return;
  // The unit objects are made just to ask for their ids, which is what a profile stores as its
  // conversion.
  const int temperature = english ? CFahrenheit().GetId() : CCelsius().GetId();
  const int speed = english ? CFeetPerSecond().GetId() : CMetersPerSecond().GetId();
  const int length = english ? CFeet().GetId() : CMeters().GetId();
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it) {
    CProfileConfiguration& c = (*it)->GetConfiguration();
    // Only temperature, sound velocity and the depths have a metric and an English form here.
    // Profiles of other data, such as salinity, keep the conversion they have.
    if (c.GetHorizontalDataId() == DataId::Temperature) c.SetHorizontalConversion(temperature);
    if (c.GetHorizontalDataId() == DataId::SoundVelocity) c.SetHorizontalConversion(speed);
    if (IsDepthId(c.GetVerticalDataId())) c.SetVerticalConversion(length);
  }
  RedrawGraph();
}

void TProbeDropFrame::UseMetricUnits() {
  // Records the choice and converts the graph. Table headings and cells are not touched here, so a
  // caller that changes the units of a filled window also has to call Refresh, as MenuUnitsClick
  // does.
  displayUnits = 1;
  ApplyMetricConversions();
}

void TProbeDropFrame::UseEnglishUnits() {
  displayUnits = 2;
  ApplyEnglishConversions();
}

QMenu* TProbeDropFrame::AddGraphMenu(const QString& title, const std::vector<GraphChoice>& choices) {
  QMenu* menu = PopupMenu->addMenu(title);
  // The action group and graphChoices run in parallel: index i in one belongs to index i in the
  // other. A call replaces both, and the items find their function through the index, so a view
  // should have one such menu.
  graphItems = new QActionGroup(this);
  graphItems->setExclusive(true);
  graphChoices.clear();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    QAction* item = menu->addAction(choices[i].caption);
    item->setCheckable(true);
    graphItems->addAction(item);
    graphChoices.push_back(choices[i].show);
    connect(item, &QAction::triggered, this, [this, item, i] {
      graphChoices[i]();
      item->setChecked(true);
    });
  }
  // Setting the tick does not raise triggered, so no graph is drawn yet; ShowCheckedGraph draws
  // the ticked one when it is called.
  if (QAction* first = GetGraphItem(0)) first->setChecked(true);
  return menu;
}

QAction* TProbeDropFrame::AddDefaultScalingItem() {
  QAction* item = PopupMenu->addAction(QStringLiteral("Set Default Scaling"));
  connect(item, &QAction::triggered, this, &TProbeDropFrame::ResetDepthAxes);
  return item;
}

QAction* TProbeDropFrame::GetGraphItem(int index) const {
  // Also answers null before AddGraphMenu has run, so callers must test the result.
  if (!graphItems || index < 0 || index >= graphItems->actions().size()) return nullptr;
  return graphItems->actions().at(index);
}

void TProbeDropFrame::ShowCheckedGraph() {
  // A view without a graph menu shows temperature. With a menu the ticked item decides, and the
  // first choice steps in if none is ticked.
  if (graphChoices.empty()) {
    ShowTemperatureGraph();
    return;
  }
  const QList<QAction*> items = graphItems->actions();
  for (int i = 0; i < items.size(); ++i) {
    if (items[i]->isChecked()) {
      graphChoices[static_cast<std::size_t>(i)]();
      return;
    }
  }
  graphChoices.front()();
}

// ---- Headings and formats

QString TProbeDropFrame::Heading(ProbeDropQuantity quantity) const {
  return ToQString(GetProbeDropHeading(quantity, IsEnglishUnits()));
}

QString TProbeDropFrame::Cell(ProbeDropCell cell, double value) const {
  return ToQString(FormatProbeDropCell(cell, value, IsEnglishUnits()));
}

QString TProbeDropFrame::FormatValue1(double value) { return ToQString(FormatProbeDropValue(value, 1)); }
QString TProbeDropFrame::FormatValue2(double value) { return ToQString(FormatProbeDropValue(value, 2)); }
QString TProbeDropFrame::FormatValue3(double value) { return ToQString(FormatProbeDropValue(value, 3)); }
QString TProbeDropFrame::FormatValue6(double value) { return ToQString(FormatProbeDropValue(value, 6)); }
QString TProbeDropFrame::FormatTime1(double seconds) { return ToQString(FormatProbeDropTime(seconds, 1)); }
QString TProbeDropFrame::FormatTime2(double seconds) { return ToQString(FormatProbeDropTime(seconds, 2)); }
QString TProbeDropFrame::FormatTime3(double seconds) { return ToQString(FormatProbeDropTime(seconds, 3)); }

// ---- Rows and columns

int TProbeDropFrame::GetRecordCount() {
  // Data id 0 holds the times, and its record count is taken as the length of the whole table. A
  // drop without that data counts as empty.
  CDataWrapper* times = drop.GetDataWrapper(0);
  return times ? static_cast<int>(times->GetRecordCount()) : 0;
}

QString TProbeDropFrame::GetAcquisitionTimeText(int row) {
  CDataWrapper* times = drop.GetDataWrapper(0);
  // Rows outside the data give an empty text, which MenuSetLaunchTimeClick takes as a reason to
  // stop.
  if (!times || row < 0 || static_cast<unsigned>(row) >= times->GetRecordCount()) return {};
  return FormatTime1(times->GetValueAt(static_cast<unsigned>(row)));
}

void TProbeDropFrame::SynchroniseColumns() {
  const int count = std::max(GetColumnCount(), 0);
  ListModel->SetColumnCount(count);
  // Announced even when the number of columns is the same, since a change of units gives the
  // columns other headings.
  ListModel->HeadingsChanged();
  // Widths the operator dragged go back to these at the next notification.
  for (int i = 0; i < count; ++i) ListView->setColumnWidth(i, i <= 2 ? 110 : (i == 7 || i == 8) ? 125 : 135);
  ListView->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

QString TProbeDropFrame::FillListItem(int row, int column) { return GetCellText(row, column); }

void TProbeDropFrame::GrowListToRecordCount() {
  // Used while records arrive: rows are added, but a smaller count above zero is left for
  // UpdateListCount, which also marks all cells as changed. A drop without records empties the
  // table at once.
  const int n = GetRecordCount();
  if (n <= 0)
    ListModel->SetRows(0);
  else
    ListModel->GrowRows(n);
}

void TProbeDropFrame::UpdateListCount() {
  const int n = GetRecordCount();
  ListModel->SetRows(n <= 0 ? 0 : n);
}

int TProbeDropFrame::SelectedRow() const {
  // Single selection means there is at most one row; -1 stands for none, and the callers test for
  // it.
  const QModelIndexList rows = ListView->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

bool TProbeDropFrame::IsStayingAtLastRecord() const { return MenuKeepUp->isChecked(); }

void TProbeDropFrame::SelectLastRecord() {
  const int last = ListModel->rowCount() - 1;
  if (last < 0) return;
  // Lives until the function returns, so it spans both the selection and the scrolling below.
  const CSidewaysPositionKeeper sideways(ListView);
  // Raises currentRowChanged when the row is new. ListViewSelectItem then compares it with the
  // model's row count, finds the last row and keeps "Stay At Last Record" ticked. The model must
  // therefore have grown before this call.
  ListView->selectRow(last);
  // Partly visible is enough: the table scrolls only for a row it does not show at all.
  const QRect row = ListView->visualRect(ListModel->index(last, 0));
  if (row.bottom() < 0 || row.top() >= ListView->viewport()->height())
    ListView->scrollTo(ListModel->index(last, 0), QAbstractItemView::EnsureVisible);
  SelectRecord(last);
}

void TProbeDropFrame::OnNewData() {
  // Columns come before rows, so that new rows are shown with the right set of columns. This path
  // leaves out the information panel apart from the position, and lets the graph add its new
  // records instead of redrawing it, as it runs during the drop.
  SynchroniseColumns();
  GrowListToRecordCount();
  if (MenuKeepUp->isChecked() && ListModel->rowCount() > 0) SelectLastRecord();
  ShowPosition();
  if (graphFrame) graphFrame->ShowNewRecords();
}

void TProbeDropFrame::Refresh() {
  // The full renewal. Unlike OnNewData it marks the existing cells as changed and fills the whole
  // information panel.
  SynchroniseColumns();
  UpdateListCount();
  if (MenuKeepUp->isChecked() && ListModel->rowCount() > 0) {
    SelectLastRecord();
  } else if (const int row = SelectedRow(); row >= 0) {
    // When the table is not following, the record the operator selected is shown again, since its
    // values may now read differently.
    SelectRecord(row);
  }
  ShowProbeDropInformation();
  ShowPosition();
  // Runs before the redraw, as an edited configuration may have put another depth in use.
  FollowDepthInUse();
  RedrawGraph();
}

// ---- Information panel

void TProbeDropFrame::SetInformationText(TEllipsisLabel* label, const QString& text) {
  // An empty text is replaced by the common text for missing data, so a caption does not stand
  // above a blank line.
  label->SetFullText(text.isEmpty() ? missingText : text);
}

void TProbeDropFrame::ShowProbeDropInformation() {
  CProbeConfiguration& probe = drop.GetProbeConfiguration();
  const CProbeDropProcessing& processing = drop.GetProcessing();
  CProbeDropInformation& information = drop.GetInformation();

  // The short probe name is the configuration's display name: the probe model as the operator knows it.
  SetInformationText(LabelProbeTypeName, ToQString(probe.GetShortProbeName()));
  SetInformationText(LabelProbeSerialNumber, ToQString(information.GetProbeSerialNumber()));
  SetInformationText(LabelFileName, ToQString(information.GetFileName()));
  SetInformationText(LabelOperatorName, ToQString(information.GetOperatorName()));
  SetInformationText(LabelSequenceNumber, ToQString(information.GetSequenceNumber()));

  const double duration = processing.GetDropDuration();
  // The invalid value (a drop time not known) is a tiny positive number: taken as a duration it would show
  // "00:00" for a drop whose duration nobody knows.
  const std::string dateTime =
      duration > 0 && !IsInvalidValue(duration)
          ? JoinInformationTexts({information.GetDropDateText(), information.GetDropTimeOfDayText(),
                                  CFormatterMinsSecs().Format(duration)})
          : JoinInformationTexts({information.GetDropDateText(), information.GetDropTimeOfDayText()});
  SetInformationText(LabelDateTime, ToQString(dateTime));
  SetInformationText(
      LabelDAQDescription,
      ToQString(JoinInformationTexts({information.GetDeviceTypeName(), information.GetDevicePartNumber()})));
  SetInformationText(
      LabelDAQName,
      ToQString(JoinInformationTexts({information.GetDeviceName(), information.GetDeviceSerialNumber()})));

  const CCustomFieldManager& fields = information.GetCustomFields();
  // The count goes through int so that it can be compared with the number of rows. All sixteen
  // rows are visited each time, because rows that are no longer needed have to be hidden.
  const int count = static_cast<int>(fields.GetCount());
  for (int i = 0; i < kCustomFieldRows; ++i) ShowCustomField(i, fields);

  // The memo moves up to close the gap left by hidden rows. With three custom fields its caption
  // stands at 385 + 3 * 35 = 490 and the memo at 505; more than sixteen fields count as sixteen.
  const int k = std::min(count, kCustomFieldRows);
  LabelMemoLabel->move(LabelMemoLabel->x(), firstCustomFieldTop + kRowPitch * k);
  Memo->move(Memo->x(), LabelMemoLabel->y() + kValueOffset);
  // Lines are appended below, so the old text must go first or each Refresh would add the memo
  // again.
  Memo->clear();
  if (information.GetMemoLineCount() == 0) {
    LabelMemoLabel->hide();
    Memo->hide();
    SetScrollRange(firstCustomFieldTop + kRowPitch * k);
  } else {
    LabelMemoLabel->show();
    Memo->show();
    for (int i = 0; i < information.GetMemoLineCount(); ++i)
      Memo->appendPlainText(ToQString(information.GetMemoLine(i)));
    SetScrollRange(memoTop + Memo->height() + 10);
  }
}

void TProbeDropFrame::ShowCustomField(int row, const CCustomFieldManager& fields) {
  // A row beyond the field count is hidden without clearing its labels; their old texts come back
  // only after being set anew here.
  const bool shown = row < static_cast<int>(fields.GetCount());
  if (shown) {
    LabelCustomFieldLabel[row]->SetFullText(ToQString(fields.GetName(static_cast<unsigned>(row))));
    SetInformationText(LabelCustomField[row], ToQString(fields.GetValue(static_cast<unsigned>(row))));
  }
  LabelCustomFieldLabel[row]->setVisible(shown);
  LabelCustomField[row]->setVisible(shown);
}

void TProbeDropFrame::SetPositionText(TEllipsisLabel* label, double value) {
  // Shows the coordinate in both notations, degrees with minutes and seconds first and the decimal
  // form in brackets.
  label->SetFullText(IsMissingCoordinate(value)
                         ? missingText
                         : ToQString(FormatLatLonDMS(value) + " (" + FormatLatLonDecimal(value) + ")"));
}

void TProbeDropFrame::SetOceanDepthText(double depth) {
  // Gives metres and feet together whatever units the menu has chosen. A depth of 100 m comes with
  // about 328 ft in brackets.
  LabelOceanDepth->SetFullText(IsMissingOceanDepth(depth)
                                   ? missingText
                                   : ToQString(FormatDepthNumber(depth) + " m (" +
                                               FormatDepthNumber(CFeet().ConvertFromBase(depth)) + " ft)"));
}

void TProbeDropFrame::ShowPosition() {
  const CProbeDropInformation& information = drop.GetInformation();
  SetPositionText(LabelLatitude, information.GetLatitude());
  SetPositionText(LabelLongitude, information.GetLongitude());
  SetOceanDepthText(information.GetOceanDepth());
}

// ---- State texts

QString TProbeDropFrame::GetStateText(CProbeDropAcquisition& acquisition) {
  switch (acquisition.GetState()) {
    case StateVerifyingLaunch:
      return GetVerifyingLaunchText(acquisition);
    // Records lost on their way from the unit are missing from its file and its messages: the state line says
    // so after the termination text (which stays the reason alone), or the drop would look whole.
    case StateTerminated:
      return ToQString(
          JoinInformationTexts({ToAnsiString(GetTerminationText(acquisition)), acquisition.GetLostRecordsNote()}));
    case StateError:
      return GetErrorText(acquisition);
    default:
      // Records lost on their way from the unit are missing from the drop: said while it runs, as at its end.
      return ToQString(
          JoinInformationTexts({GetFixedStateText(acquisition.GetState()), acquisition.GetLostRecordsNote()}));
  }
}

void TProbeDropFrame::FitStateBar(CProbeDropAcquisition& acquisition) {
  // Once in its window the view is as wide as the operator makes it.
  if (parentWidget() != nullptr) return;
  auto* bar = dynamic_cast<TStateBarLabel*>(PanelTop);
  if (bar == nullptr) return;
  // The bar's lines that the drop can show: its states and every way it ends. Tahoma's substitute font is
  // wider, and at the designed 800 pixels "Probe drop terminated: probe has exceeded terminal depth" was cut
  // at the exit button, with nothing to say that more followed. The view grows by the program's font rule
  // (FormDesign, foundation_form_design.h): to the least width that shows its texts whole, never below its
  // design.
  std::vector<QString> texts = {GetVerifyingLaunchText(acquisition)};
  // Measures each text that can appear, not the current one, so the width does not have to change
  // when the state does.
  for (int state = 0; state <= 8; ++state) texts.push_back(ToQString(GetFixedStateText(state)));
  for (int reason = 1; reason <= 8; ++reason) texts.push_back(ToQString(::GetTerminationText(reason)));
  const QFontMetrics metrics(bar->font());
  int longest = 0;
  for (const QString& text : texts) longest = std::max(longest, metrics.horizontalAdvance(text));
  // The layout may not have sized the bar yet, and TextArea depends on its width, so the bar first
  // gets the width of the view.
  bar->resize(width(), bar->height());
  // Everything that is not text area stays, and the longest text is added with one spare pixel. At
  // 800 wide with a text area of 628, a text of 700 needs 800 - 628 + 700 + 1 = 873. The view then
  // grows by 73, and a button at 640 moves to 713.
  const int needed = width() - bar->TextArea().width() + longest + 1;
  if (needed <= width()) return;
  const int grow = needed - width();
  // The bar's buttons stand at its right: they move with its edge.
  for (QObject* child : bar->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget->x() > bar->width() / 2) widget->move(widget->x() + grow, widget->y());
  }
  resize(needed, height());
  bar->resize(needed, bar->height());
}

void TProbeDropFrame::FitGraphStatus() {
  // Works before the view has a parent, and needs the profiles: call it after the graph is built,
  // or only the label's width is counted.
  if (parentWidget() != nullptr || !graphDisplay) return;
  // The status box's lines in the graph's face (8-point Tahoma, 11 pixels): a bold label, then per profile a
  // bold value, its units, a bold value and its units. With many profiles (the XCP's velocities and
  // temperature) the "Last Value:" line ran past the window's right edge. The view grows by the program's
  // font rule (FormDesign, foundation_form_design.h): to the least width that shows its texts whole, never
  // below its design.
  const QFontMetrics plain(PixelFont("Tahoma", 11, false)), bold(PixelFont("Tahoma", 11, true));
  const auto widest = [&bold](const std::vector<std::string>& texts) {
    int most = 0;
    for (const std::string& text : texts) most = std::max(most, bold.horizontalAdvance(ToQString(text)));
    return most;
  };
  // Starts with the longer label and adds for each profile the widest value it may show on either
  // axis, the units and small gaps.
  int line = 2 + bold.horizontalAdvance(QStringLiteral("Closest Value: "));
  for (auto it = graphDisplay->ProfilesBegin(); it != graphDisplay->ProfilesEnd(); ++it) {
    const CProfileConfiguration& c = (*it)->GetConfiguration();
    // A value with its fraction can be wider than the axis ends ("-98.77" beside "-100").
    const double hLow = c.GetHorizontalMinimum(), hHigh = c.GetHorizontalMaximum();
    const double vLow = c.GetVerticalMinimum(), vHigh = c.GetVerticalMaximum();
    // Both ends of each axis are measured, as the wider text may be at either end: "-100" is
    // longer than "40". The smaller gaps separate a value from its units, the larger ones end a
    // pair.
    line +=
        widest({c.FormatHorizontalValue(hLow), c.FormatHorizontalValue(hHigh),
                c.FormatHorizontalValue(hLow * 0.987654), c.FormatHorizontalValue(hHigh * 0.987654), "//"}) +
        2 + plain.horizontalAdvance(ToQString(c.GetHorizontalUnitsText())) + 4 +
        widest({c.FormatVerticalValue(vLow), c.FormatVerticalValue(vHigh),
                c.FormatVerticalValue(vLow * 0.987654), c.FormatVerticalValue(vHigh * 0.987654), "//"}) +
        2 + plain.horizontalAdvance(ToQString(c.GetVerticalUnitsText())) + 4;
  }
  // The graph stands right of the information panel, with a few pixels of frame round its status box.
  const int needed = PanelLeft->width() + line + 12;
  if (needed <= width()) return;
  const int grow = needed - width();
  if (auto* bar = dynamic_cast<TStateBarLabel*>(PanelTop)) {
    bar->resize(width(), bar->height());
    for (QObject* child : bar->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget != nullptr && widget->x() > bar->width() / 2) widget->move(widget->x() + grow, widget->y());
    }
    bar->resize(needed, bar->height());
  }
  resize(needed, height());
}

QString TProbeDropFrame::GetErrorText(CProbeDropAcquisition& acquisition) {
  return ToQString(GetErrorStateText(acquisition.GetErrorDescription()));
}

QString TProbeDropFrame::GetVerifyingLaunchText(CProbeDropAcquisition&) {
  return QStringLiteral("Verifying launch...");
}

QString TProbeDropFrame::GetTerminationText(CProbeDrop& ended) {
  return ToQString(::GetTerminationText(ended.GetInformation()));
}

// ---- Menus and events

void TProbeDropFrame::ButtonExitClick() { drop.RequestRemove(); }

void TProbeDropFrame::MenuHideGraphicalDisplayClick() {
  if (!GraphView->isHidden()) {
    GraphView->hide();
    SplitterMain->handle(1)->hide();
    // The other display's menu item is disabled while this one is hidden, so the operator cannot
    // hide both and face an empty area.
    MenuHideTabularDisplay->setEnabled(false);
    MenuHideGraphicalDisplay->setText(QStringLiteral("Show Graphical Data"));
  } else {
    GraphView->show();
    SplitterMain->handle(1)->show();
    MenuHideTabularDisplay->setEnabled(true);
    MenuHideGraphicalDisplay->setText(QStringLiteral("Hide Graphical Data"));
    const int total = SplitterMain->height();
    // Gives the table its 300 pixels and the graph the rest. The lower bound of 1 keeps the
    // graph's size positive in a window less than 300 high.
    SplitterMain->setSizes({std::max(total - kShownListHeight, 1), kShownListHeight});
  }
  // Runs after the visibility has changed: a table left alone loses its limit, and one beside the
  // graph gets it back.
  LimitTableHeight();
}

void TProbeDropFrame::MenuHideTabularDisplayClick() {
  if (!ListView->isHidden()) {
    ListView->hide();
    SplitterMain->handle(1)->hide();
    // The mirror of the rule in MenuHideGraphicalDisplayClick: the graph cannot be hidden while
    // the table is.
    MenuHideGraphicalDisplay->setEnabled(false);
    MenuHideTabularDisplay->setText(QStringLiteral("Show Tabular Data"));
  } else {
    ListView->show();
    SplitterMain->handle(1)->show();
    MenuHideGraphicalDisplay->setEnabled(true);
    MenuHideTabularDisplay->setText(QStringLiteral("Hide Tabular Data"));
  }
  LimitTableHeight();
}

void TProbeDropFrame::MenuHideProbeDropInformationClick() {
  if (!PanelLeft->isHidden()) {
    PanelLeft->hide();
    MenuHideProbeDropInformation->setText(QStringLiteral("Display Probe Drop Info"));
  } else {
    PanelLeft->show();
    MenuHideProbeDropInformation->setText(QStringLiteral("Hide Probe Drop Info"));
  }
}

void TProbeDropFrame::MenuEditProbeDropInformationClick() {
  // The window is renewed only when the edit reports true.
  if (drop.EditInformation()) Refresh();
}

void TProbeDropFrame::MenuEditProbeConfigurationClick() {
  if (drop.EditProbeConfiguration()) Refresh();
}

void TProbeDropFrame::MenuDataModeClick(int mode) {
  MenuDisplayOriginalData->setChecked(mode == 1);
  MenuDisplayNoiseReducedData->setChecked(mode == 2);
  MenuDisplayAveragedData->setChecked(mode == 3);
  // Must be set before ShowDefaultGraph, because ShowGraph reads it to choose the builder.
  // UpdateListCount then makes the table ask for all its cells again, even if the number of rows
  // is the same.
  dataMode = mode;
  ShowDefaultGraph();
  UpdateListCount();
}

void TProbeDropFrame::MenuUnitsClick(bool english) {
  MenuUnitsMetric->setChecked(!english);
  MenuUnitsEnglish->setChecked(english);
  if (english)
    UseEnglishUnits();
  else
    UseMetricUnits();
  // The graph is already converted by now; this renews the headings, the cells and the values of
  // the selected record.
  Refresh();
}

void TProbeDropFrame::MenuSetLaunchTimeClick() {
  // The row is read once, before the question. The record that was confirmed is then the one set,
  // even if the selection moves to a newer record meanwhile.
  const int row = SelectedRow();
  if (row < 0) return;
  const QString time = GetAcquisitionTimeText(row);
  if (time.isEmpty()) return;
  if (!ConfirmYesNo("Set the launch time to the record at " + ToAnsiString(time) + " seconds")) return;
  drop.SetLaunchRecord(row);
  Refresh();
  // Refresh may have shown the last record when the table follows new data, so the chosen record
  // is shown again after it.
  SelectRecord(row);
}

void TProbeDropFrame::MenuResetLaunchTimeClick() {
  // The command needs a selected row although the reset itself does not use it; the row serves to
  // show that record again afterwards.
  if (SelectedRow() < 0 || !AskYesNo("Reset the launch time?")) return;
  drop.ResetLaunch();
  Refresh();
  if (const int row = SelectedRow(); row >= 0) SelectRecord(row);
}

// The table jumps to the end at the next OnNewData or Refresh, not at the double click itself.
void TProbeDropFrame::ListViewDblClick() { MenuKeepUp->setChecked(true); }

void TProbeDropFrame::ListViewSelectItem(int row) {
  const int count = ListModel->rowCount();
  if (count <= 0 || row < 0) return;
  // Selecting an earlier record stops the following, and selecting the last one resumes it. With
  // 500 rows, row 499 sets the tick and row 498 clears it.
  MenuKeepUp->setChecked(row == count - 1);
}

void TProbeDropFrame::ApplyDropConfiguration(CProbeDropConfiguration& configuration) {
  if (!configuration.ShowsGraphicalDisplay()) {
    // The click handler is a toggle, so the graph is first made visible; the toggle then surely
    // hides it and sets the menu texts to match.
    GraphView->show();
    MenuHideGraphicalDisplayClick();
  } else if (!configuration.ShowsTabularDisplay()) {
    ListView->show();
    MenuHideTabularDisplayClick();
  }
  // Sets the panel to the opposite of what is wanted and lets the toggle turn it round.
  // ShowsInformation true hides it here, and the next line shows it with the right menu text.
  PanelLeft->setVisible(!configuration.ShowsInformation());
  MenuHideProbeDropInformationClick();
  // trigger() acts like a click, so the handler sets the ticks, rebuilds the graph and renews the
  // table. Noise-reduced data is not offered by this choice.
  if (configuration.UsesSecondDataFormat())
    MenuDisplayAveragedData->trigger();
  else
    MenuDisplayOriginalData->trigger();
  if (configuration.UsesSecondDisplayUnits())
    MenuUnitsEnglish->trigger();
  else
    MenuUnitsMetric->trigger();
}

// ---- CExitButtonHandler

CExitButtonHandler::CExitButtonHandler(CProbeDropAcquisition& acquisition, QPushButton* button)
    : acquisition(acquisition), button(button), shownRunning(!acquisition.IsActive()) {
  // Removes all receivers of the button's click, among them TProbeDropFrame::ButtonExitClick.
  // Otherwise one click would both end the drop and ask for its removal.
  QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
  connect(button, &QPushButton::clicked, this, &CExitButtonHandler::OnClick);
  // shownRunning starts as the opposite of the real state, so this first call gets past the early
  // return and sets caption and icon.
  Update();
}

void CExitButtonHandler::Update() {
  const bool running = acquisition.IsActive();
  // Update runs with each batch of new data; the button is touched only when the state has
  // changed.
  if (running == shownRunning) return;
  button->setText(running ? QStringLiteral("End Probe Drop") : QStringLiteral("Exit Probe Drop"));
  button->setIcon(
      button->style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_DialogCloseButton));
  shownRunning = running;
}

void CExitButtonHandler::OnClick() {
  // The state is asked for anew instead of relying on the caption, since a drop may have ended by
  // itself. The first click on a running drop ends it and keeps the window open; a click after
  // that closes it.
  if (!acquisition.IsActive()) {
    acquisition.RequestClose();
    return;
  }
  acquisition.TerminateByOperator();
  acquisition.RefreshFrame();
  Update();
}

// ---- TProbeDropAcquisitionFrame

TProbeDropAcquisitionFrame::TProbeDropAcquisitionFrame(CProbeDropAcquisition& acquisition, QWidget* parent)
    : TProbeDropFrame(acquisition, parent), acquisition(acquisition), exitButton(acquisition, ButtonExit) {
  // The base constructor has made the button and the bar, and exitButton has already taken the
  // button over, so the state can be shown here.
  ShowState();
}

void TProbeDropAcquisitionFrame::PlaceReadouts(std::initializer_list<QWidget*> readouts) {
  // Cuts the scroll area off below the last fixed row: its value starts at 10 * 35 + 15 = 365, is
  // 15 high, and 10 more give 390. Custom fields and the memo are reached by scrolling.
  ScrollBox->setFixedHeight(LabelDAQName->y() + LabelDAQName->height() + 10);
  auto* layout = qobject_cast<QVBoxLayout*>(PanelLeft->layout());
  if (!layout) return;
  int at = 0;
  // The readouts go in front of the scroll area in the order given, and the stretch after them
  // pushes the scroll area to the bottom of the panel.
  for (QWidget* readout : readouts) layout->insertWidget(at++, readout);
  layout->insertStretch(at);
}

void TProbeDropAcquisitionFrame::ShowState() {
  // The fitting comes first so that the bar is wide enough before the text is set. Repeated calls
  // change nothing once the view is wide enough or has a parent.
  FitStateBar(acquisition);
  PanelTop->setText(GetStateText(acquisition));
  exitButton.Update();
}

void TProbeDropAcquisitionFrame::OnNewData() {
  // The records are taken in first, then the state line and button follow, as these records may
  // have ended the drop.
  TProbeDropFrame::OnNewData();
  ShowState();
}

void TProbeDropAcquisitionFrame::Refresh() {
  TProbeDropFrame::Refresh();
  ShowState();
}

// ---- Registration

void RegisterProbeDropScreens() {
  CScreenRegistry::RegisterFrame(CProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The acquisition is tested first because it is a probe drop as well and would also pass the
    // second test. An element of another kind gives null.
    if (auto* acquisition = dynamic_cast<CProbeDropAcquisition*>(element)) {
      frame = new TProbeDropAcquisitionFrame(*acquisition);
      frame->ShowDefaultGraph();
      frame->Refresh();
      // Comes last: it works through the menu handlers, which rebuild the graph and renew the
      // table. Only drops being acquired have it applied; others open with the displays the
      // constructor set up.
      frame->ApplyDropConfiguration(acquisition->GetConfiguration());
    } else if (auto* drop = dynamic_cast<CProbeDrop*>(element)) {
      frame = new TProbeDropFrame(*drop);
      frame->ShowDefaultGraph();
      frame->Refresh();
    }
    return frame;
  });
  CProbeDropInformation::SetEditDialog(&EditProbeDropInformation);
}
