#include "foundation/ui/foundation_log_frame.h"

#include "foundation/ui/foundation_form_design.h"

#include <algorithm>
#include <string>

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "foundation/paths.h"
#include "foundation/ui/foundation_ui_text.h"

int CLogLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant CLogLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  std::string line;
  if (!log_.GetLine(static_cast<std::size_t>(index.row()), line)) return {};
  return ToQString(line);
}

void CLogLinesModel::Refresh() {
  const int count = static_cast<int>(log_.GetLineCount());
  if (count > count_) {
    beginInsertRows({}, count_, count - 1);
    count_ = count;
    endInsertRows();
  } else if (count < count_) {
    beginRemoveRows({}, count, count_ - 1);
    count_ = count;
    endRemoveRows();
  }
  // A full display buffer keeps its size while its lines move up: every row may show another line now.
  if (count_ > 0) emit dataChanged(index(0), index(count_ - 1), {Qt::DisplayRole});
}

TLogFrame::TLogFrame(CLog& log, QWidget* parent) : QWidget(parent), log_(log) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(367, 331)});

  listViewLog_ = new QListView(this);
  listViewLog_->setFrameShape(QFrame::NoFrame);
  listViewLog_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listViewLog_->setSelectionMode(QAbstractItemView::SingleSelection);
  listViewLog_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listViewLog_->setUniformItemSizes(true);
  QFont listFont(QStringLiteral("Lucida Console"));
  listFont.setStyleHint(QFont::TypeWriter);
  listFont.setPixelSize(11);
  listViewLog_->setFont(listFont);
  model_ = new CLogLinesModel(log, this);
  listViewLog_->setModel(model_);
  listViewLog_->viewport()->installEventFilter(this);

  auto* panel = new QWidget(this);
  labelNumberOfMessages_ = new QLabel(panel);
  labelLogFileLocationLocationLabel_ = new QLabel(panel);
  labelLogFileLocationLocation_ = new CClickableLabel(panel);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  // Three lines of 13 pixels (a panel of 39). A substitute font taller than the design's grows them to its
  // height, by the program-wide font rule (foundation_form_design.h): a 13-pixel line would cut its text.
  const int lineHeight = std::max(13, labelNumberOfMessages_->fontMetrics().height());
  for (QLabel* label : {labelNumberOfMessages_, labelLogFileLocationLocationLabel_,
                        static_cast<QLabel*>(labelLogFileLocationLocation_)}) {
    label->setFixedHeight(lineHeight);
    panelLayout->addWidget(label);
  }
  panel->setFixedHeight(3 * lineHeight);
  labelLogFileLocationLocation_->setMinimumHeight(lineHeight);
  labelLogFileLocationLocation_->setMaximumHeight(QWIDGETSIZE_MAX);
  // The path takes the width it is given (a longer one is cut at the edge), rather than widening the frame to it.
  labelLogFileLocationLocation_->setSizePolicy(QSizePolicy::Ignored,
                                               labelLogFileLocationLocation_->sizePolicy().verticalPolicy());
  connect(labelLogFileLocationLocation_, &CClickableLabel::clicked, this,
          &TLogFrame::LabelLogFileLocationLocationClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(listViewLog_, 1);
  layout->addWidget(panel);

  linkLook_ = new CHyperlinkLabelHandler(labelLogFileLocationLocation_);
  log_.AttachFrame(this);
}

TLogFrame::~TLogFrame() { log_.DetachFrame(); }

void TLogFrame::UpdateLabels() {
  labelNumberOfMessages_->setText(
      QStringLiteral("Up to %1  messages are displayed above.").arg(static_cast<qulonglong>(log_.GetCapacity())));
  labelLogFileLocationLocation_->setText(PathToQString(log_.GetFileName()));
  labelLogFileLocationLocationLabel_->setText(QStringLiteral("For the complete log file, see:"));
  Refresh();
}

void TLogFrame::Refresh() {
  model_->Refresh();
  if (follow_) ShowLastLine();
}

void TLogFrame::ShowLastLine() {
  const int count = model_->rowCount();
  if (count == 0) return;
  const QModelIndex last = model_->index(count - 1);
  listViewLog_->setCurrentIndex(last);
  // A line that is partly in view counts as shown.
  if (!listViewLog_->viewport()->rect().intersects(listViewLog_->visualRect(last)))
    listViewLog_->scrollTo(last, QAbstractItemView::EnsureVisible);
}

void TLogFrame::ListViewLogClick() {
  const QModelIndexList selected = listViewLog_->selectionModel()->selectedIndexes();
  const int row = selected.isEmpty() ? -1 : selected.first().row();
  follow_ = row == model_->rowCount() - 1;
  if (follow_) ShowLastLine();
}

void TLogFrame::ListViewLogDblClick() {
  follow_ = true;
  ShowLastLine();
}

void TLogFrame::LabelLogFileLocationLocationClick() {
  const std::string path = PathFromQString(labelLogFileLocationLocation_->text());
  if (!FileExists(path)) return;
  OpenWithShell(path.c_str(), GetFolderOfPath(path).c_str());
}

bool TLogFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == listViewLog_->viewport()) {
    // The list selects on the press; the click acts on the release, after it. A double click first selects the
    // row under the mouse again, so its action waits until the list has done that.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      ListViewLogClick();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      QMetaObject::invokeMethod(this, [this] { ListViewLogDblClick(); }, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, event);
}
