/*
 * Puts the navigator tree on screen through Qt. An adapter answers Qt's model queries straight
 * from the tree and turns the tree's Begin and End calls into Qt's row notifications; the view
 * widget passes mouse events back by node number. Each model index carries the node number as its
 * internal id and is looked up again at use, so an index whose node is gone resolves to 0.
 */
#include "framework/ui/navigator_tree.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>

#include "foundation/text_codec.h"

CNavigatorItemModel::CNavigatorItemModel(QObject* parent) : QAbstractItemModel(parent) {}

QModelIndex CNavigatorItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (!tree_ || column != 0 || row < 0) return {};
  const int parentNumber = NodeOfIndex(parent);
  // Without this check, a parent index whose node is gone would count as the invisible root and be
  // given the root nodes as children.
  if (parent.isValid() && parentNumber == 0) return {};
  const int number = tree_->ChildAt(parentNumber, row);
  return number == 0 ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(number));
}

// For a root node ParentOf gives 0, which IndexOfNode turns into the invalid index, Qt's sign for
// top level.
QModelIndex CNavigatorItemModel::parent(const QModelIndex& child) const {
  const int number = NodeOfIndex(child);
  if (number == 0) return {};
  return IndexOfNode(tree_->ParentOf(number));
}

int CNavigatorItemModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (!tree_ || parent.column() > 0) return 0;
  if (!parent.isValid()) return tree_->ChildCount(0);
  const int number = NodeOfIndex(parent);
  return number == 0 ? 0 : tree_->ChildCount(number);
}

int CNavigatorItemModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CNavigatorItemModel::data(const QModelIndex& index, int role) const {
  const int number = NodeOfIndex(index);
  if (number == 0) return {};
  // The conversion is needed because fromStdString reads its input as UTF-8.
  if (role == Qt::DisplayRole) return QString::fromStdString(Cp1252ToUtf8(tree_->TextOf(number)));
  if (role == Qt::DecorationRole) {
    const int image = tree_->ImageOf(number);
    if (image >= 0 && image < images_.size()) return images_[image];
  }
  return {};
}

// HasNode comes first because RowOf gives -1 for an unknown number. The row is worked out at each
// call, so it is right after a move too.
QModelIndex CNavigatorItemModel::IndexOfNode(int number) const {
  if (!tree_ || number == 0 || !tree_->HasNode(number)) return {};
  return createIndex(tree_->RowOf(number), 0, static_cast<quintptr>(number));
}

int CNavigatorItemModel::NodeOfIndex(const QModelIndex& index) const {
  if (!tree_ || !index.isValid() || index.model() != this) return 0;
  const int number = static_cast<int>(index.internalId());
  return tree_->HasNode(number) ? number : 0;
}

// Called before the tree changes, as Qt requires. One node is one row, hence the same first and
// last row; parent 0 becomes the invalid index, Qt's root.
void CNavigatorItemModel::BeginInsertNode(int parentNumber, int row) {
  beginInsertRows(IndexOfNode(parentNumber), row, row);
}

void CNavigatorItemModel::BeginRemoveNode(int parentNumber, int row) {
  beginRemoveRows(IndexOfNode(parentNumber), row, row);
}

// Qt rejects a move whose destination is the row itself or the one after it. The tree's moves
// always pass the row minus one, such as 3 to 2, so they are not rejected.
void CNavigatorItemModel::BeginMoveNode(int parentNumber, int row, int destination) {
  const QModelIndex parent = IndexOfNode(parentNumber);
  beginMoveRows(parent, row, row, parent, destination);
}

void CNavigatorItemModel::NodeTextChanged(int number) {
  const QModelIndex index = IndexOfNode(number);
  if (index.isValid()) emit dataChanged(index, index, {Qt::DisplayRole});
}

// Tries the extensions in order and keeps the first usable icon. images_ is only appended to, so
// indexes stored in nodes stay valid.
int CNavigatorItemModel::AddIconResource(const std::string& name) {
  const QString base = QStringLiteral(":/icons/") + QString::fromStdString(name);
  for (const char* ext : {".svg", ".png", ".ico"}) {
    const QString path = base + QLatin1String(ext);
    // An icon made of a name that is not there still asks every image reader about it, at each node.
    if (!QFile::exists(path)) continue;
    QIcon icon(path);
    // An icon that lists no sizes is still accepted if it can draw a 16 by 16 pixmap; one that
    // fails both tests leads to the next extension.
    if (!icon.availableSizes().isEmpty() || !icon.pixmap(16, 16).isNull()) {
      images_.push_back(icon);
      return images_.size() - 1;
    }
  }
  return -1;
}

// Nothing is compared with earlier images: the same bitmap added twice gets two indexes.
int CNavigatorItemModel::AddImage(const std::vector<std::uint8_t>& bitmap) {
  QPixmap picture;
  if (bitmap.empty() || !picture.loadFromData(bitmap.data(), static_cast<uint>(bitmap.size()))) return -1;
  images_.push_back(QIcon(picture));
  return images_.size() - 1;
}

TSystemNavigatorTree::TSystemNavigatorTree(CSystemNavigator* navigator, QWidget* parent)
    : QTreeView(parent), model_(new CNavigatorItemModel(this)) {
  // The order matters: this call creates the tree, SetTree hands it to the item model, and only
  // then does the view attach. SetTree sends no reset, so an attached view would not notice the
  // new tree.
  navigator->SetTreeView(model_);
  model_->SetTree(navigator->GetTreeModel());
  setModel(model_);
  header()->hide();
  // A name wider than the pane shows whole behind a horizontal scroll bar instead of being cut with points.
  header()->setStretchLastSection(false);
  // Has to follow setModel, because the header has no section 0 before a model with a column is
  // set.
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model_, &CNavigatorItemModel::ExpandRequested, this, [this](const QModelIndex& index) { expand(index); });
  // Selecting from code only moves the current item; the element's OnOpen comes from the mouse
  // release.
  connect(model_, &CNavigatorItemModel::SelectRequested, this,
          [this](const QModelIndex& index) { setCurrentIndex(index); });
}

void TSystemNavigatorTree::mousePressEvent(QMouseEvent* event) {
  // A right press leaves the selection alone: the node under the mouse is not selected before its menu.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}

// Goes by the node under the mouse at release, after Qt has done its own handling. Over empty
// space the number is 0 and nothing opens.
void TSystemNavigatorTree::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  if (CTreeviewNavigator* tree = model_->Tree())
    tree->OnMouseUp(event->button() == Qt::LeftButton, model_->NodeOfIndex(indexAt(event->position().toPoint())));
}

// Goes by the current item, not the mouse position. Qt sends a release after each of the two
// presses, so OnOpen may run both before and after this.
void TSystemNavigatorTree::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (CTreeviewNavigator* tree = model_->Tree()) tree->OnDoubleClick(model_->NodeOfIndex(currentIndex()));
}

void TSystemNavigatorTree::contextMenuEvent(QContextMenuEvent* event) {
  if (CTreeviewNavigator* tree = model_->Tree()) tree->OnContextPopup(model_->NodeOfIndex(indexAt(event->pos())));
}
