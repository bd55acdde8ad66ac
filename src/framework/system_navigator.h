#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Anything shown as a node of the navigator tree.
class CSystemNavigatorElement {
 public:
  virtual ~CSystemNavigatorElement() = default;
  virtual void ShowPopupMenu() = 0;
  virtual void ShowChildPopupMenu(CSystemNavigatorElement* child) = 0;
  virtual void OnOpen() = 0;
  virtual void OnDoubleClick() = 0;
  virtual std::string GetCaption() = 0;
  virtual std::string GetIconName() { return {}; }
};

// The screen side of the navigator tree: told of every change of the tree so that a view over it stays in
// step, and asked for the images. Node number 0 stands for the invisible root above the root nodes.
class CNavigatorTreeView {
 public:
  virtual ~CNavigatorTreeView() = default;
  virtual void BeginInsertNode(int parentNumber, int row) {}
  virtual void EndInsertNode() {}
  virtual void BeginRemoveNode(int parentNumber, int row) {}
  virtual void EndRemoveNode() {}
  // Moves one row under the same parent; `destination` counts rows before the move, as a model move does.
  virtual void BeginMoveNode(int parentNumber, int row, int destination) {}
  virtual void EndMoveNode() {}
  virtual void BeginReset() {}
  virtual void EndReset() {}
  virtual void NodeTextChanged(int number) {}
  virtual void ExpandNode(int number) {}
  virtual void SelectNode(int number) {}
  // Adds the program's icon of that name to the view's images: its index, or -1 when there is none.
  virtual int AddIconResource(const std::string& name) { return -1; }
  virtual int AddBitmapResource(const std::string& name) { return -1; }
  // Adds a bitmap, given as the bytes of its image file, to the view's images: its index, or -1 when the
  // bytes are no image.
  virtual int AddImage(const std::vector<std::uint8_t>& bitmap) { return -1; }
};

// The interface of a navigator implementation.
class CSystemNavigatorImpl {
 public:
  virtual ~CSystemNavigatorImpl() = default;
  virtual void Clear() = 0;
  virtual void AddRoot(CSystemNavigatorElement* element) = 0;
  virtual void AddChild(CSystemNavigatorElement* parent, CSystemNavigatorElement* child) = 0;
  virtual void InsertBefore(CSystemNavigatorElement* sibling, CSystemNavigatorElement* element) = 0;
  virtual void Select(CSystemNavigatorElement* element) = 0;
  virtual void Remove(CSystemNavigatorElement* element) = 0;
  virtual void RefreshText(CSystemNavigatorElement* element) = 0;
  virtual void MoveUp(CSystemNavigatorElement* element) = 0;
  virtual void MoveDown(CSystemNavigatorElement* element) = 0;
  virtual void SetParent(CSystemNavigatorElement* element, CSystemNavigatorElement* parent) = 0;
  virtual void RefreshTexts() = 0;
  virtual int AddImage(const std::vector<std::uint8_t>& bitmap) = 0;
  virtual int AddBitmapResource(const std::string& name) = 0;
  virtual int AddIconResource(const std::string& name) = 0;
};

// The tree model of the navigator: numbered nodes, each showing one element. The tree lives here; a view
// (CNavigatorTreeView) shows it and hands its mouse events back by node number.
class CTreeviewNavigator : public CSystemNavigatorImpl {
 public:
  explicit CTreeviewNavigator(CNavigatorTreeView* view);

  void Clear() override;
  void AddRoot(CSystemNavigatorElement* element) override;
  void AddChild(CSystemNavigatorElement* parent, CSystemNavigatorElement* child) override;
  void InsertBefore(CSystemNavigatorElement* sibling, CSystemNavigatorElement* element) override;
  void Select(CSystemNavigatorElement* element) override;
  void Remove(CSystemNavigatorElement* element) override;
  void RefreshText(CSystemNavigatorElement* element) override;
  void MoveUp(CSystemNavigatorElement* element) override;
  void MoveDown(CSystemNavigatorElement* element) override;
  void SetParent(CSystemNavigatorElement* element, CSystemNavigatorElement* parent) override;
  void RefreshTexts() override;
  int AddImage(const std::vector<std::uint8_t>& bitmap) override;
  int AddBitmapResource(const std::string& name) override;
  int AddIconResource(const std::string& name) override;

  // Mouse events of the view, by node number (0: no node there).
  void OnMouseUp(bool leftButton, int nodeNumber);
  void OnDoubleClick(int selectedNodeNumber);
  void OnContextPopup(int nodeNumber);

  // Read access for the view. Parent 0 is the invisible root.
  int ChildCount(int parentNumber) const;
  int ChildAt(int parentNumber, int row) const;  // 0 when out of range
  int ParentOf(int number) const;                // 0 for a root node or an unknown number
  int RowOf(int number) const;                   // -1 for an unknown number
  bool HasNode(int number) const { return nodes_.count(number) != 0; }
  std::string TextOf(int number) const;
  int ImageOf(int number) const;
  bool IsExpanded(int number) const;
  CSystemNavigatorElement* ElementOf(int number) const;
  int NodeOf(CSystemNavigatorElement* element) const;  // 0 when the element has no node
  int LastNodeNumber() const { return lastNodeNumber_; }

 private:
  struct Node {
    int parent = 0;
    std::vector<int> children;
    std::string text;
    int image = -1;
    bool expanded = false;
  };
  int FindNodeOfElement(CSystemNavigatorElement* element) const;
  // Null when no node has the number.
  Node* FindNodeByNumber(int number);
  const Node* FindNodeByNumber(int number) const;
  int GetImageIndex(CSystemNavigatorElement* element);
  std::vector<int>& ChildrenOf(int parentNumber);
  const std::vector<int>* ChildrenOf(int parentNumber) const;
  int NewNode(CSystemNavigatorElement* element, int parent, int row);
  void DeleteNode(int number);
  void EraseSubtree(int number);

  int lastNodeNumber_ = 0;
  std::map<int, CSystemNavigatorElement*> elementByNode_;
  std::map<std::string, int> imageIndexByIconName_;
  std::map<CSystemNavigatorElement*, CSystemNavigatorElement*> treeParentOf_;
  std::map<CSystemNavigatorElement*, CSystemNavigatorElement*> menuParentOf_;
  CNavigatorTreeView* view_;
  std::map<int, Node> nodes_;
  std::vector<int> roots_;
};

// The navigator facade that the application holds and hands to every navigable manager. Every operation
// but SetTreeView does nothing until a tree view was given.
class CSystemNavigator {
 public:
  CSystemNavigator();
  ~CSystemNavigator();
  CSystemNavigator(const CSystemNavigator&) = delete;
  CSystemNavigator& operator=(const CSystemNavigator&) = delete;

  void SetTreeView(CNavigatorTreeView* view);
  void AddRoot(CSystemNavigatorElement* element);
  void AddChild(CSystemNavigatorElement* parent, CSystemNavigatorElement* child);
  void Remove(CSystemNavigatorElement* element);
  void MoveUp(CSystemNavigatorElement* element);
  void MoveDown(CSystemNavigatorElement* element);
  void SetParent(CSystemNavigatorElement* element, CSystemNavigatorElement* parent);
  void RefreshTexts();

  // The tree model, for the view that shows it; null before SetTreeView.
  CTreeviewNavigator* GetTreeModel() const { return model_; }

 private:
  std::unique_ptr<CSystemNavigatorImpl> implementation_;
  CTreeviewNavigator* model_ = nullptr;
};
