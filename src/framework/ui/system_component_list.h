#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_column_widths.h"
#include "foundation/user_interaction.h"
#include "framework/navigable_system_component.h"
#include "framework/system_component.h"
#include "framework/ui/system_component_frame.h"

// The list-frame behaviour every manager shares: rows from the manager, each command forwarded to the
// manager operation that carries it out. Managers derive and add their own columns or controls.
// LoadFrame, ApplyFrame and FillRow, as the manager frames' own operations are also called, are FillList,
// ApplyChanges and UpdateItem here: the names of the list-frame interface they override.
template <class T, class Manager = CSystemComponent<T>, class Frame = TSystemComponentFrame>
class CSystemComponentListFrame : public CSystemComponentFrame {
 public:
  explicit CSystemComponentListFrame(Manager* manager) : manager(manager) {}
  ~CSystemComponentListFrame() override { delete frame; }

  TSystemComponentFrame* GetFrame() override {
    if (!frame) frame = CreateFrameWidget();
    return frame;
  }

  void FillList() override {
    GetFrame()->ListView->clear();
    for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it) UpdateItem(**it);
    // The plain list is sorted by caption; the frames of their own kinds keep their own order.
    if constexpr (std::is_same_v<Frame, TSystemComponentFrame>)
      frame->ListView->sortItems(0, Qt::AscendingOrder);
    else
      frame->SortRows();
    KeepDesignedColumnWidths(*frame->ListView);
  }

  void ApplyChanges() override {}

  void ShowInCloseDialog() override {
    FillList();
    TSystemComponentContainerFormClose dialog(GetFrame());
    dialog.setWindowTitle(ToQt(manager->GetCaption()));
    dialog.exec();
    ApplyChanges();
  }

  bool ShowInOKCancelDialog() override {
    FillList();
    TSystemComponentContainerFormOKCancel dialog(GetFrame());
    dialog.setWindowTitle(ToQt(manager->GetCaption()));
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) ApplyChanges();
    return ok;
  }

  // The new element's row is appended and selected; the rows are not sorted again.
  void OnAdd() override {
    if (auto element = manager->NewElementInteractive()) {
      UpdateItem(*element);
      frame->SelectId(element->GetId());
      frame->ListView->setFocus();
    }
  }

  // The row below the removed one, else the one above, becomes the selected row.
  void OnRemove() override {
    const int id = GetFrame()->SelectedId();
    const std::string name = manager->GetElementName(id);
    if (name.empty()) return;
    if (!ConfirmYesNo("Remove " + name + "?")) return;
    QTreeWidget* list = frame->ListView;
    const int index = list->indexOfTopLevelItem(list->currentItem());
    QTreeWidgetItem* neighbour = list->topLevelItem(index + 1);
    if (!neighbour && index > 0) neighbour = list->topLevelItem(index - 1);
    const int neighbourId = neighbour ? neighbour->data(0, Qt::UserRole).toInt() : 0;
    if (manager->RemoveWithFile(name)) {
      if (neighbourId != 0) {
        frame->SelectId(neighbourId);
        list->scrollToItem(list->currentItem());
      }
      frame->RemoveRow(id);
    }
    list->setFocus();
  }

  void OnConfigure() override {
    const std::string name = manager->GetElementName(GetFrame()->SelectedId());
    if (name.empty()) return;
    if (manager->ConfigureElement(name))
      if (auto element = manager->FindByName(name)) UpdateItem(*element);
    frame->ListView->setFocus();
  }

  void OnRename() override {
    const int id = GetFrame()->SelectedId();
    const std::string name = manager->GetElementName(id);
    if (name.empty()) return;
    if (auto element = manager->RenameInteractive(name)) {
      UpdateItem(*element);
      frame->ListView->setFocus();
    }
  }

  void OnMakeDefault() override {
    const int id = GetFrame()->SelectedId();
    const std::string name = manager->GetElementName(id);
    const std::string former = manager->GetDefaultElementName();
    if (name.empty() || name == former) return;
    if (manager->SetDefaultElementName(name)) {
      if (auto old = manager->FindByName(former)) UpdateItem(*old);
      if (auto element = manager->FindByName(name)) UpdateItem(*element);
    }
  }

  void OnListDoubleClick() override { OnConfigure(); }

 protected:
  virtual Frame* CreateFrameWidget() {
    if constexpr (std::is_constructible_v<Frame, CSystemComponentFrame*>)
      return new Frame(this);
    else
      return nullptr;  // the derived list frame makes its own
  }

  static QString ToQt(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

  // One row of an element: its caption with the default marker, its type in the second cell (shown where the
  // list has a "Type" column), its id; the row becomes the selected one, so after a fill the row filled last
  // is selected. A manager's frame that shows more per row overrides this.
  virtual void ShowElement(T& element, QTreeWidgetItem* item) {
    if (!item) return;
    std::string caption = element.GetName();
    const std::string defaultName = manager->GetDefaultElementName();
    if (manager->MarksDefaultElement() && !defaultName.empty() && caption == defaultName) caption += " (default)";
    item->setText(0, ToQt(caption));
    item->setText(1, ToQt(element.GetTypeName()));
    item->setData(0, Qt::UserRole, element.GetId());
    GetFrame()->ListView->setCurrentItem(item);
    item->setSelected(true);
  }

  // The row of the element (added when it has none), filled by ShowElement.
  void UpdateItem(T& element) {
    ShowElement(element, GetFrame()->SetRow(element.GetId(), QString()));
    KeepDesignedColumnWidths(*GetFrame()->ListView);
  }

  Manager* manager;
  Frame* frame = nullptr;
};

// The name the list frame of one manager goes by.
template <class T, class Manager = CSystemComponent<T>, class Frame = TSystemComponentFrame>
using CSystemComponentFrameImpl = CSystemComponentListFrame<T, Manager, Frame>;

// The list frame of a navigable manager: rows in display order, moved with Move Up and Move Down.
template <class T, class Manager = CNavigableSystemComponent<T>>
class CNavigableSystemComponentListFrame : public CSystemComponentListFrame<T, Manager, TNavigableSystemComponentFrame>,
                                           public CNavigableSystemComponentFrame {
  using Base = CSystemComponentListFrame<T, Manager, TNavigableSystemComponentFrame>;

 public:
  using Base::Base;

  void OnMoveUp() override { Move(true); }
  void OnMoveDown() override { Move(false); }
  // Every navigable list (the displays', the messaging services') gives "Make Default Item" the default-set
  // operation of "Set Up Default Set...": one operation answers both buttons, and no row becomes the default.
  void OnMakeDefault() override { OnSetUpDefaultSet(); }

  void OnSetUpDefaultSet() override {
    if (!ConfirmReplaceWithDefaultSet()) return;
    this->manager->CreateDefaultSet();
    this->FillList();
  }

  // Rows in display order; an element missing from the order compares equal with every row.
  int Compare(int id1, int id2) override {
    const int p1 = this->manager->GetDisplayIndex(this->manager->GetElementName(id1));
    if (p1 == -1) return 0;
    const int p2 = this->manager->GetDisplayIndex(this->manager->GetElementName(id2));
    if (p2 == -1) return 0;
    return p1 < p2 ? -1 : (p1 > p2 ? 1 : 0);
  }

 protected:
  TNavigableSystemComponentFrame* CreateFrameWidget() override {
    return new TNavigableSystemComponentFrame(this, this);
  }

 private:
  void Move(bool up) {
    const std::string name = this->manager->GetElementName(this->GetFrame()->SelectedId());
    if (name.empty()) return;
    if (up ? this->manager->MoveUp(name) : this->manager->MoveDown(name)) this->frame->SortRows();
  }
};

// The name the list frame of one navigable manager goes by.
template <class T, class Manager = CNavigableSystemComponent<T>>
using CNavigableSystemComponentFrameImpl = CNavigableSystemComponentListFrame<T, Manager>;
