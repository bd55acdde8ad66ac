#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/screen_registry.h"

template <class T>
class CNavigableSystemComponent;

// One item of a menu: its caption and what a click on it runs; a separator has the caption "-" and no
// action.
struct CMenuItem {
  std::string Caption;
  std::function<void()> OnClick;
};

// A context menu of the navigator that remembers the element for which it was opened. The items are built
// once; each click runs its action with the element name of the last opening.
class CPopupMenu {
 public:
  CPopupMenu() = default;
  virtual ~CPopupMenu() = default;
  CPopupMenu(const CPopupMenu&) = delete;
  CPopupMenu& operator=(const CPopupMenu&) = delete;

  virtual void Build() = 0;

  // A new item owned by the menu, not yet shown in it.
  CMenuItem* NewItem() {
    ownedItems.push_back(std::make_unique<CMenuItem>());
    return ownedItems.back().get();
  }
  // Appends the item at the end of the menu.
  void AddItem(CMenuItem* item) {
    if (item) items.push_back(item);
  }

  void Popup() {
    elementName.clear();
    Open();
  }
  void PopupFor(const std::string& name) {
    elementName = name;
    Open();
  }
  std::string GetName() const { return elementName; }

  std::vector<std::string> GetCaptions() const {
    std::vector<std::string> captions;
    for (const CMenuItem* item : items) captions.push_back(item->Caption);
    return captions;
  }
  // Runs the item at that position as if it had been clicked.
  void Click(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (const std::function<void()> action = items[index]->OnClick) action();
  }

 protected:
  // NewItem, caption and action, AddItem.
  void AddItem(const std::string& caption, std::function<void()> action) {
    CMenuItem* item = NewItem();
    item->Caption = caption;
    item->OnClick = std::move(action);
    AddItem(item);
  }
  void AddSeparator() { AddItem("-", nullptr); }

 private:
  void Open() {
    if (CPopupMenuPresenter* presenter = CScreenRegistry::GetPopupMenuPresenter())
      presenter->Popup(GetCaptions(), [this](int index) { Click(index); });
  }

  std::vector<std::unique_ptr<CMenuItem>> ownedItems;
  std::vector<CMenuItem*> items;
  std::string elementName;
};

// The menu of a navigable manager's own node.
template <class T>
class CDefaultParentPopupMenu : public CPopupMenu {
 public:
  explicit CDefaultParentPopupMenu(CNavigableSystemComponent<T>* manager) : manager(manager) {}
  void Build() override {
    AddItem("Configure...", [this] { OnConfigureClick(); });
  }

 private:
  void OnConfigureClick() { manager->Configure(); }

  CNavigableSystemComponent<T>* manager;
};

// The menu of an element node.
template <class T>
class CDefaultChildPopupMenu : public CPopupMenu {
 public:
  explicit CDefaultChildPopupMenu(CNavigableSystemComponent<T>* manager) : manager(manager) {}
  void Build() override {
    AddItem("Remove", [this] { OnRemoveClick(); });
    AddItem("Rename", [this] { OnRenameClick(); });
    AddSeparator();
    AddItem("Configure...", [this] { OnConfigureClick(); });
  }

 private:
  void OnRemoveClick() { manager->RemoveInteractive(GetName()); }
  void OnRenameClick() { manager->RenameInteractive(GetName()); }
  void OnConfigureClick() { manager->ConfigureElement(GetName()); }

  CNavigableSystemComponent<T>* manager;
};
