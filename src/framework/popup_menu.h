#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/screen_registry.h"

template <class T>
class CNavigableSystemComponent;

// A context menu of the navigator that remembers the element for which it was opened. The items are built
// once; each click runs its action with the element name of the last opening. An item is only its caption
// and its action here, so AddItem makes, captions and appends it in one (there is no separate NewItem).
class CPopupMenu {
 public:
  CPopupMenu() = default;
  virtual ~CPopupMenu() = default;
  CPopupMenu(const CPopupMenu&) = delete;
  CPopupMenu& operator=(const CPopupMenu&) = delete;

  virtual void Build() = 0;

  void Popup() {
    elementName.clear();
    Open();
  }
  void PopupFor(const std::string& name) {
    elementName = name;
    Open();
  }
  std::string GetName() const { return elementName; }

  const std::vector<std::string>& GetCaptions() const { return captions; }
  // Runs the item at that position as if it had been clicked.
  void Click(int index) {
    if (index >= 0 && index < static_cast<int>(actions.size()) && actions[index]) actions[index]();
  }

 protected:
  void AddItem(const std::string& caption, std::function<void()> action) {
    captions.push_back(caption);
    actions.push_back(std::move(action));
  }
  void AddSeparator() { AddItem("-", nullptr); }

 private:
  void Open() {
    if (CPopupMenuPresenter* presenter = CScreenRegistry::GetPopupMenuPresenter())
      presenter->Popup(captions, [this](int index) { Click(index); });
  }

  std::vector<std::string> captions;
  std::vector<std::function<void()>> actions;
  std::string elementName;
};

// The menu of a navigable manager's own node.
template <class T>
class CDefaultParentPopupMenu : public CPopupMenu {
 public:
  explicit CDefaultParentPopupMenu(CNavigableSystemComponent<T>* manager) : manager(manager) {}
  void Build() override {
    AddItem("Configure...", [this] { manager->Configure(); });
  }

 private:
  CNavigableSystemComponent<T>* manager;
};

// The menu of an element node.
template <class T>
class CDefaultChildPopupMenu : public CPopupMenu {
 public:
  explicit CDefaultChildPopupMenu(CNavigableSystemComponent<T>* manager) : manager(manager) {}
  void Build() override {
    AddItem("Remove", [this] { manager->RemoveInteractive(GetName()); });
    AddItem("Rename", [this] { manager->RenameInteractive(GetName()); });
    AddSeparator();
    AddItem("Configure...", [this] { manager->ConfigureElement(GetName()); });
  }

 private:
  CNavigableSystemComponent<T>* manager;
};
