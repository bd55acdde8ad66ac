/*
 * Keeps the navigator tree as numbered nodes and tells a view about changes as they are made.
 * Calls come in through the facade at the end and go on to the tree model, which looks up an
 * element's node number and changes the node map and child lists between a Begin and an End call
 * of the view. Mouse events take the way back, from node number to element. Elements are held as
 * bare pointers and called later, so an element has to be removed before it is destroyed.
 */
#include "framework/system_navigator.h"

#include <algorithm>

namespace {
// Used when no view is given: its callbacks do nothing and its image calls return -1, so view_ is
// never null and needs no check.
CNavigatorTreeView g_noView;
}

CTreeviewNavigator::CTreeviewNavigator(CNavigatorTreeView* view) : view_(view ? view : &g_noView) {}

// Any number but 0 must have a node here, because at() throws for an unknown one; the const
// overload returns null instead.
std::vector<int>& CTreeviewNavigator::ChildrenOf(int parentNumber) {
  return parentNumber == 0 ? roots_ : nodes_.at(parentNumber).children;
}

const std::vector<int>* CTreeviewNavigator::ChildrenOf(int parentNumber) const {
  if (parentNumber == 0) return &roots_;
  auto it = nodes_.find(parentNumber);
  return it == nodes_.end() ? nullptr : &it->second.children;
}

int CTreeviewNavigator::ChildCount(int parentNumber) const {
  const auto* children = ChildrenOf(parentNumber);
  return children ? static_cast<int>(children->size()) : 0;
}

int CTreeviewNavigator::ChildAt(int parentNumber, int row) const {
  const auto* children = ChildrenOf(parentNumber);
  if (!children || row < 0 || row >= static_cast<int>(children->size())) return 0;
  return (*children)[row];
}

int CTreeviewNavigator::ParentOf(int number) const {
  auto it = nodes_.find(number);
  return it == nodes_.end() ? 0 : it->second.parent;
}

// The row is not stored but searched among the siblings, so inserts and moves have no row numbers
// to keep up to date.
int CTreeviewNavigator::RowOf(int number) const {
  auto it = nodes_.find(number);
  if (it == nodes_.end()) return -1;
  const auto* siblings = ChildrenOf(it->second.parent);
  auto pos = std::find(siblings->begin(), siblings->end(), number);
  return static_cast<int>(pos - siblings->begin());
}

std::string CTreeviewNavigator::TextOf(int number) const {
  auto it = nodes_.find(number);
  return it == nodes_.end() ? std::string() : it->second.text;
}

int CTreeviewNavigator::ImageOf(int number) const {
  auto it = nodes_.find(number);
  return it == nodes_.end() ? -1 : it->second.image;
}

bool CTreeviewNavigator::IsExpanded(int number) const {
  auto it = nodes_.find(number);
  return it != nodes_.end() && it->second.expanded;
}

// A record in elementByNode_ can outlive its node, so the node itself is checked first.
CSystemNavigatorElement* CTreeviewNavigator::ElementOf(int number) const {
  if (!HasNode(number)) return nullptr;
  auto it = elementByNode_.find(number);
  return it == elementByNode_.end() ? nullptr : it->second;
}

int CTreeviewNavigator::NodeOf(CSystemNavigatorElement* element) const { return FindNodeOfElement(element); }

// Walks the records in ascending node number, so for an element added twice the older node is
// found first.
int CTreeviewNavigator::FindNodeOfElement(CSystemNavigatorElement* element) const {
  // The element's first record decides; a record whose node is gone (after Clear) means no node.
  for (const auto& [number, e] : elementByNode_)
    if (e == element) return FindNodeByNumber(number) ? number : 0;
  return 0;
}

// The view is asked once per icon name and the index is reused, so nodes with the same icon share
// one image. An empty name gives -1, no image.
int CTreeviewNavigator::GetImageIndex(CSystemNavigatorElement* element) {
  std::string name = element->GetIconName();
  if (name.empty()) return -1;
  auto it = imageIndexByIconName_.find(name);
  if (it != imageIndexByIconName_.end()) return it->second;
  int index = AddIconResource(name);
  // A failed load is not remembered, so the next node with that icon tries again.
  if (index != -1) imageIndexByIconName_[name] = index;
  return index;
}

// Expects a row from 0 to the number of siblings. Caption and image are fetched before
// BeginInsertNode, so no call into the element falls between Begin and End. With siblings 4 and 7,
// inserting node 9 at row 1 gives 4, 9, 7.
int CTreeviewNavigator::NewNode(CSystemNavigatorElement* element, int parent, int row) {
  Node node;
  node.parent = parent;
  node.text = element->GetCaption();
  node.image = GetImageIndex(element);
  // Counts up and is not set back by Clear, so the first node is 1, 0 stays free for the invisible
  // root, and an old number never comes to mean another node.
  int number = ++lastNodeNumber_;
  view_->BeginInsertNode(parent, row);
  nodes_[number] = std::move(node);
  auto& siblings = ChildrenOf(parent);
  siblings.insert(siblings.begin() + row, number);
  // Recorded before EndInsertNode, because the view may ask for the new node during that call.
  elementByNode_[number] = element;
  view_->EndInsertNode();
  return number;
}

void CTreeviewNavigator::Clear() {
  view_->BeginReset();
  nodes_.clear();
  roots_.clear();
  view_->EndReset();
}

void CTreeviewNavigator::AddRoot(CSystemNavigatorElement* element) {
  NewNode(element, 0, static_cast<int>(roots_.size()));
}

// The child goes last under its parent; a parent without a node leaves the tree unchanged.
// treeParentOf_ keeps one parent per child, which Remove follows to take down the subtree.
void CTreeviewNavigator::AddChild(CSystemNavigatorElement* parent, CSystemNavigatorElement* child) {
  int parentNode = FindNodeOfElement(parent);
  if (parentNode == 0) return;
  NewNode(child, parentNode, ChildCount(parentNode));
  treeParentOf_[child] = parent;
  nodes_.at(parentNode).expanded = true;
  // Comes after the insert, when the parent has a row to show.
  view_->ExpandNode(parentNode);
}

void CTreeviewNavigator::InsertBefore(CSystemNavigatorElement* sibling, CSystemNavigatorElement* element) {
  int siblingNode = FindNodeOfElement(sibling);
  if (siblingNode == 0) return;
  int parent = ParentOf(siblingNode);
  // The row is read before the insert, so the new node takes the sibling's place and the sibling
  // moves down by one.
  NewNode(element, parent, RowOf(siblingNode));
  // Recorded under the sibling's tree parent, so that it goes with that parent's subtree.
  auto it = treeParentOf_.find(sibling);
  if (it != treeParentOf_.end()) treeParentOf_[element] = it->second;
}

void CTreeviewNavigator::Select(CSystemNavigatorElement* element) {
  int node = FindNodeOfElement(element);
  if (node != 0) view_->SelectNode(node);
}

// Erasing children leaves the iterator to this node valid, as std::map keeps iterators to other
// entries. The node itself goes last, because the loop reads its child list.
void CTreeviewNavigator::EraseSubtree(int number) {
  auto it = nodes_.find(number);
  if (it == nodes_.end()) return;
  for (int child : it->second.children) EraseSubtree(child);
  nodes_.erase(number);
}

// Parent and row are read, and the view is told, while the node still exists; afterwards neither
// could be found.
void CTreeviewNavigator::DeleteNode(int number) {
  int parent = ParentOf(number);
  int row = RowOf(number);
  view_->BeginRemoveNode(parent, row);
  auto& siblings = ChildrenOf(parent);
  siblings.erase(siblings.begin() + row);
  // Child nodes go with the node, but only its own number leaves the records.
  EraseSubtree(number);
  elementByNode_.erase(number);
  view_->EndRemoveNode();
}

// With B under A and C under B, removing A first removes C, then B, then A itself. Elements serve
// only as keys here; none of their methods is called by this model.
void CTreeviewNavigator::Remove(CSystemNavigatorElement* element) {
  // Children first, deepest first, so whole subtrees go.
  for (;;) {
    // The search starts afresh each time, because the nested Remove erases from the same map and
    // could invalidate a kept iterator.
    auto it = std::find_if(treeParentOf_.begin(), treeParentOf_.end(),
                           [element](const auto& record) { return record.second == element; });
    if (it == treeParentOf_.end()) break;
    CSystemNavigatorElement* child = it->first;
    // Erased before the recursion, so each round leaves one record fewer and the loop ends.
    treeParentOf_.erase(it);
    Remove(child);
  }
  // Menu records go whether the element is the child or the parent in them, so OnContextPopup
  // cannot reach it through one.
  for (auto it = menuParentOf_.begin(); it != menuParentOf_.end();) {
    if (it->first == element || it->second == element)
      it = menuParentOf_.erase(it);
    else
      ++it;
  }
  // An element added twice loses all its nodes.
  for (int node = FindNodeOfElement(element); node != 0; node = FindNodeOfElement(element)) DeleteNode(node);
  treeParentOf_.erase(element);
}

void CTreeviewNavigator::RefreshText(CSystemNavigatorElement* element) {
  int node = FindNodeOfElement(element);
  if (node == 0) return;
  nodes_.at(node).text = element->GetCaption();
  view_->NodeTextChanged(node);
}

// Only the two numbers in the sibling list change places; children hang on the node number and
// move along. The first row stays where it is.
void CTreeviewNavigator::MoveUp(CSystemNavigatorElement* element) {
  int node = FindNodeOfElement(element);
  if (node == 0) return;
  int parent = ParentOf(node);
  int row = RowOf(node);
  if (row == 0) return;
  view_->BeginMoveNode(parent, row, row - 1);
  auto& siblings = ChildrenOf(parent);
  std::swap(siblings[row], siblings[row - 1]);
  view_->EndMoveNode();
}

// Expressed to the view as the next sibling moving up: for a node at row 1, row 2 moves to
// destination 1. Moving the node itself would need destination 3, as destinations count rows
// before the move.
void CTreeviewNavigator::MoveDown(CSystemNavigatorElement* element) {
  int node = FindNodeOfElement(element);
  if (node == 0) return;
  int parent = ParentOf(node);
  int row = RowOf(node);
  auto& siblings = ChildrenOf(parent);
  if (row + 1 >= static_cast<int>(siblings.size())) return;
  // The next sibling goes before the node.
  view_->BeginMoveNode(parent, row + 1, row);
  std::swap(siblings[row], siblings[row + 1]);
  view_->EndMoveNode();
}

// Affects only who shows the context menu, not the place in the tree. A second call replaces the
// parent, which OnContextPopup calls without a null check.
void CTreeviewNavigator::SetParent(CSystemNavigatorElement* element, CSystemNavigatorElement* parent) {
  menuParentOf_[element] = parent;
}

CTreeviewNavigator::Node* CTreeviewNavigator::FindNodeByNumber(int number) {
  auto it = nodes_.find(number);
  return it == nodes_.end() ? nullptr : &it->second;
}

const CTreeviewNavigator::Node* CTreeviewNavigator::FindNodeByNumber(int number) const {
  auto it = nodes_.find(number);
  return it == nodes_.end() ? nullptr : &it->second;
}

// Goes through the node records, so an element with two nodes gets both refreshed, where
// RefreshText updates just one.
void CTreeviewNavigator::RefreshTexts() {
  for (const auto& [number, element] : elementByNode_) {
    Node* node = FindNodeByNumber(number);
    if (!node) continue;
    node->text = element->GetCaption();
    view_->NodeTextChanged(number);
  }
}

int CTreeviewNavigator::AddImage(const std::vector<std::uint8_t>& bitmap) { return view_->AddImage(bitmap); }

int CTreeviewNavigator::AddBitmapResource(const std::string& name) { return view_->AddBitmapResource(name); }

int CTreeviewNavigator::AddIconResource(const std::string& name) { return view_->AddIconResource(name); }

void CTreeviewNavigator::OnMouseUp(bool leftButton, int nodeNumber) {
  if (!leftButton) return;
  if (CSystemNavigatorElement* element = ElementOf(nodeNumber)) element->OnOpen();
}

void CTreeviewNavigator::OnDoubleClick(int selectedNodeNumber) {
  if (CSystemNavigatorElement* element = ElementOf(selectedNodeNumber)) element->OnDoubleClick();
}

void CTreeviewNavigator::OnContextPopup(int nodeNumber) {
  CSystemNavigatorElement* element = ElementOf(nodeNumber);
  if (!element) return;
  auto it = menuParentOf_.find(element);
  if (it != menuParentOf_.end())
    it->second->ShowChildPopupMenu(element);
  else
    element->ShowPopupMenu();
}

CSystemNavigator::CSystemNavigator() = default;
CSystemNavigator::~CSystemNavigator() = default;

// Each call builds a new, empty tree and destroys the previous one, so pointers from GetTreeModel
// must be fetched again. model_ only borrows what implementation_ owns; it is taken before the
// move empties the local pointer.
void CSystemNavigator::SetTreeView(CNavigatorTreeView* view) {
  auto model = std::make_unique<CTreeviewNavigator>(view);
  model_ = model.get();
  implementation_ = std::move(model);
}

// Without a tree the call is dropped, not queued: elements added before SetTreeView do not appear
// later.
void CSystemNavigator::AddRoot(CSystemNavigatorElement* element) {
  if (implementation_) implementation_->AddRoot(element);
}
void CSystemNavigator::AddChild(CSystemNavigatorElement* parent, CSystemNavigatorElement* child) {
  if (implementation_) implementation_->AddChild(parent, child);
}
void CSystemNavigator::Remove(CSystemNavigatorElement* element) {
  if (implementation_) implementation_->Remove(element);
}
void CSystemNavigator::MoveUp(CSystemNavigatorElement* element) {
  if (implementation_) implementation_->MoveUp(element);
}
void CSystemNavigator::MoveDown(CSystemNavigatorElement* element) {
  if (implementation_) implementation_->MoveDown(element);
}
void CSystemNavigator::SetParent(CSystemNavigatorElement* element, CSystemNavigatorElement* parent) {
  if (implementation_) implementation_->SetParent(element, parent);
}
void CSystemNavigator::RefreshTexts() {
  if (implementation_) implementation_->RefreshTexts();
}
