#pragma once
#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>
#include <QVector>

#include "framework/system_navigator.h"

// Shows the core's navigator tree model to Qt views; it copies nothing but the icons.
class CNavigatorItemModel : public QAbstractItemModel, public CNavigatorTreeView {
  Q_OBJECT

 public:
  explicit CNavigatorItemModel(QObject* parent = nullptr);
  void SetTree(CTreeviewNavigator* tree) { tree_ = tree; }
  CTreeviewNavigator* Tree() const { return tree_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  QModelIndex IndexOfNode(int number) const;
  int NodeOfIndex(const QModelIndex& index) const;

  // CNavigatorTreeView
  void BeginInsertNode(int parentNumber, int row) override;
  void EndInsertNode() override { endInsertRows(); }
  void BeginRemoveNode(int parentNumber, int row) override;
  void EndRemoveNode() override { endRemoveRows(); }
  void BeginMoveNode(int parentNumber, int row, int destination) override;
  void EndMoveNode() override { endMoveRows(); }
  void BeginReset() override { beginResetModel(); }
  void EndReset() override { endResetModel(); }
  void NodeTextChanged(int number) override;
  void ExpandNode(int number) override { emit ExpandRequested(IndexOfNode(number)); }
  void SelectNode(int number) override { emit SelectRequested(IndexOfNode(number)); }
  int AddIconResource(const std::string& name) override;
  int AddBitmapResource(const std::string& name) override { return AddIconResource(name); }
  int AddImage(const std::vector<std::uint8_t>& bitmap) override;

 signals:
  void ExpandRequested(const QModelIndex& index);
  void SelectRequested(const QModelIndex& index);

 private:
  CTreeviewNavigator* tree_ = nullptr;
  QVector<QIcon> images_;
};

// The navigator tree of the main window: a tree view over the navigator's model that hands its mouse
// events back to the model (left click opens, double click, context menu of the node under the mouse).
class TSystemNavigatorTree : public QTreeView {
  Q_OBJECT

 public:
  // Gives the navigator its tree; the navigator must outlive this view.
  explicit TSystemNavigatorTree(CSystemNavigator* navigator, QWidget* parent = nullptr);
  CNavigatorItemModel* ItemModel() const { return model_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CNavigatorItemModel* model_;
};
