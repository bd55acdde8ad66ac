/*
 * Keeps three things in step: the elements held by the base class, their nodes in the navigator,
 * and displayOrder, a list of names. Changes come in through overrides that combine the base's
 * work with updates to the nodes or the list. Names link the list to the elements, so an entry may
 * stand without an element for a while: at start-up the order is read first, and LoadAll matches
 * it with what was really loaded.
 */
#pragma once
#include <algorithm>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "framework/popup_menu.h"
#include "framework/system_component.h"
#include "framework/system_navigator.h"

// A manager whose elements stand as nodes of the navigator, in a display order that is kept in the
// manager's own settings ("DSPLYORDER") and follows every add, rename, removal and move. AddAllNodes is the
// template's AddToOwnNavigator; the other names follow those of CSystemComponent.
template <class T>
class CNavigableSystemComponent : public CSystemComponent<T> {
  using Base = CSystemComponent<T>;

 public:
  using typename Base::ElementPtr;

  // The navigator is not owned and is used without a null check, so it has to be valid and outlive
  // its use by the manager.
  explicit CNavigableSystemComponent(CSystemNavigator* navigator) : navigator(navigator) {}

  void ShowPopupMenu() override {
    if (CPopupMenu* menu = GetParentMenu()) menu->Popup();
  }

  void ShowChildPopupMenu(CSystemNavigatorElement* child) override {
    CPopupMenu* menu = GetChildMenu();
    if (!menu) return;
    // The node is matched by its caption, so captions must equal element names; PopupFor then
    // keeps the name for the later click.
    ElementPtr element = this->FindByName(child->GetCaption());
    if (element) menu->PopupFor(element->GetName());
  }

  void WriteTo(std::ostream& stream) override {
    // The order section follows the base's data, and ReadFrom reads the two in the same sequence;
    // change both together.
    Base::WriteTo(stream);
    WriteDisplayOrder(stream);
  }

  void ReadFrom(std::istream& stream) override {
    Base::ReadFrom(stream);
    ReadDisplayOrder(stream);
  }

  void LoadFromFile(std::string path) override {
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open() || stream.fail()) {
      // A file that cannot be opened is no failure: elements already present still get their place
      // in the order.
      CompleteDisplayOrder();
      return;
    }
    ReadFrom(stream);
  }

  void RegisterElements(MetFileIO::CFileReader& reader) override {
    // The reader is given the address of displayOrder itself, so the manager must stay alive while
    // it reads, and the filtering of ReadDisplayOrder does not apply.
    reader.AddElement(std::make_unique<MetFileIO::CFileElementStringList>("DSPLYORDER", &displayOrder));
  }

  void AddToNavigator(CSystemNavigator*) override {
    CompleteDisplayOrder();
    CSystemElement* parent = GetTreeParent();
    for (const std::string& name : displayOrder) {
      ElementPtr element = this->FindByName(name);
      // An entry whose element is not loaded gets no node but keeps its place in the list.
      if (!element) continue;
      navigator->AddChild(parent, element.get());
      navigator->SetParent(element.get(), parent);
      element->AddToNavigator(navigator);
    }
  }

  ElementPtr AddElement(ElementPtr element) override {
    ElementPtr added = Base::AddElement(element);
    // From here on the base's answer counts, not the argument; when it is null, tree and order
    // stay untouched.
    if (!added) return added;
    CSystemElement* parent = GetTreeParent();
    navigator->AddChild(parent, added.get());
    navigator->SetParent(added.get(), parent);
    added->AddToNavigator(navigator);
    if (added->IsWindowOpen()) added->Show();
    // A name already known from the stored order keeps its place there; only a new one goes to the
    // end.
    if (!Contains(added->GetName())) displayOrder.push_back(added->GetName());
    return added;
  }

  ElementPtr RenameToDefaultName(std::string name) override {
    ElementPtr result = Base::RenameToDefaultName(name);
    if (result) {
      auto it = Find(name);
      // Overwriting the entry in place lets the element keep its position under the new name.
      if (it != displayOrder.end()) *it = result->GetName();
    }
    navigator->RefreshTexts();
    return result;
  }

  ElementPtr RenameInteractive(std::string name) override {
    ElementPtr result = Base::RenameInteractive(name);
    navigator->RefreshTexts();
    return result;
  }

  bool RenameElement(std::string oldName, std::string newName) override {
    bool ok = Base::RenameElement(oldName, newName);
    if (ok) {
      auto it = Find(oldName);
      if (it != displayOrder.end()) *it = newName;
      navigator->RefreshTexts();
    }
    return ok;
  }

  bool RemoveElement(std::string name) override {
    ElementPtr element = this->FindByName(name);
    if (!element) return false;
    // The node goes first, while the element behind the raw pointer is certain to exist.
    navigator->Remove(element.get());
    EraseEntry(name);
    return Base::RemoveElement(name);
  }

  bool RemoveById(int id) override {
    ElementPtr element = this->FindById(id);
    if (!element) return false;
    navigator->Remove(element.get());
    // The list knows names only, so the name is taken from the element before the base removes it.
    EraseEntry(element->GetName());
    return Base::RemoveById(id);
  }

  bool RemoveWithFile(std::string name) override {
    ElementPtr element = this->FindByName(name);
    if (!element) return false;
    navigator->Remove(element.get());
    return Base::RemoveWithFile(name);
  }

  bool RemoveWithFileById(int id) override {
    ElementPtr element = this->FindById(id);
    if (!element) return false;
    navigator->Remove(element.get());
    return Base::RemoveWithFileById(id);
  }

  void LoadAll() override {
    Base::LoadAll();
    // Only after loading can stale names be told from pending ones. With a stored order of A, B, C
    // and loaded elements A, C, D, this leaves A, C, and the next step makes it A, C, D.
    DropUnknownFromDisplayOrder();
    CompleteDisplayOrder();
  }

  // Names the stored order keeps for elements that did not come (or that a damaged file made up) go: a Move
  // Up or Move Down would otherwise swap a shown element with one that has no row, and the list would not move.
  void DropUnknownFromDisplayOrder() {
    displayOrder.remove_if([this](const std::string& name) { return !this->NameExists(name); });
  }

  // Nodes hang below the manager's own node unless a derived class names another parent.
  virtual CSystemElement* GetTreeParent() { return this; }
  virtual void AddAllNodes() { AddToNavigator(navigator); }
  virtual void RemoveAllNodes() {
    // Only the nodes go; displayOrder stays, so AddAllNodes can rebuild them in the same order.
    for (auto it = this->Begin(); it != this->End(); ++it) navigator->Remove(it->get());
  }
  virtual CPopupMenu* GetParentMenu() { return nullptr; }
  virtual CPopupMenu* GetChildMenu() { return nullptr; }

  void CompleteDisplayOrder() {
    for (const auto& element : this->elements)
      if (!Contains(element->GetName())) displayOrder.push_back(element->GetName());
  }

  bool MoveUp(const std::string& name) {
    auto it = Find(name);
    if (it == displayOrder.end() || it == displayOrder.begin()) return false;
    // Swaps the names, not the list nodes: moving C up in A, B, C gives A, C, B. The navigator
    // then makes the same move for the element, if it is loaded.
    std::iter_swap(it, std::prev(it));
    if (ElementPtr element = this->FindByName(name)) navigator->MoveUp(element.get());
    return true;
  }

  bool MoveDown(const std::string& name) {
    auto it = Find(name);
    if (it == displayOrder.end()) return false;
    // The last entry has no successor, and swapping with end() would be undefined.
    if (std::next(it) != displayOrder.end()) std::iter_swap(it, std::next(it));
    if (ElementPtr element = this->FindByName(name)) navigator->MoveDown(element.get());
    return true;
  }

  int GetDisplayIndex(const std::string& name) const {
    auto it = std::find(displayOrder.begin(), displayOrder.end(), name);
    return it == displayOrder.end() ? -1 : static_cast<int>(std::distance(displayOrder.begin(), it));
  }

  const std::list<std::string>& GetDisplayOrder() const { return displayOrder; }

  void WriteDisplayOrder(std::ostream& stream) { MetFileIO::WriteElementList(stream, displayOrder, "DSPLYORDER"); }

  void ReadDisplayOrder(std::istream& stream) {
    // Read into a scratch list first, so that each name can be checked before it enters
    // displayOrder.
    std::list<std::string> stored;
    MetFileIO::CFileReader reader;
    reader.AddElement(std::make_unique<MetFileIO::CFileElementStringList>("DSPLYORDER", &stored));
    reader.Read(stream);
    // Read before the elements are loaded (as at start-up), the stored names are kept for the elements to
    // come: dropping them there, the order the operator arranged would be lost at every start (lost data);
    // LoadAll then drops those that none took.
    const bool holdsNone = this->GetElementCount() == 0;
    // Contains also filters repeats within the stored list: A, B, A adds A and B once each.
    for (const std::string& name : stored)
      if ((holdsNone || this->NameExists(name)) && !Contains(name)) displayOrder.push_back(name);
    // Elements that the stored order does not mention follow at the end.
    CompleteDisplayOrder();
  }

 protected:
  CSystemNavigator* GetNavigator() const { return navigator; }

 private:
  std::list<std::string>::iterator Find(const std::string& name) {
    // Finds the first match only, which is enough as long as names are unique in the list.
    return std::find(displayOrder.begin(), displayOrder.end(), name);
  }
  bool Contains(const std::string& name) const {
    return std::find(displayOrder.begin(), displayOrder.end(), name) != displayOrder.end();
  }
  void EraseEntry(const std::string& name) {
    auto it = Find(name);
    if (it != displayOrder.end()) displayOrder.erase(it);
  }

  // Names rather than pointers, so that places can be held for elements still to be loaded. Each
  // push_back in this class is guarded by Contains to keep entries unique.
  std::list<std::string> displayOrder;
  CSystemNavigator* navigator;
};
