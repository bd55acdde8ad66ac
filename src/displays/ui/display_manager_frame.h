#pragma once
#include "displays/display_manager.h"
#include "framework/ui/system_component_list.h"

// The displays' list: name and type per row, in display order, with the default-set command.
class TDisplayManagerFrame : public TNavigableSystemComponentFrame {
  Q_OBJECT

 public:
  TDisplayManagerFrame(CNavigableSystemComponentFrame* navigableCallbacks, CSystemComponentFrame* callbacks);
  void SetType(int id, const QString& type);
  // Selects the row below the display's row (the one above when it is the last) and scrolls to it, then
  // deletes the display's row.
};

class CDisplayManagerFrame : public CNavigableSystemComponentFrameImpl<CDisplay, CDisplayManager> {
  using Base = CNavigableSystemComponentFrameImpl<CDisplay, CDisplayManager>;

 public:
  explicit CDisplayManagerFrame(CDisplayManager* manager);
  void FillList() override;
  void OnAdd() override;
  void OnRemove() override;
  void OnConfigure() override;
  void OnRename() override;
  bool ConfirmReplaceWithDefaultSet() override;

  static constexpr const char* kReplaceQuestion =
      "This will replace all existing displays with the default set of displays.\n\nAre you sure you want to do this?";

 protected:
  TNavigableSystemComponentFrame* CreateFrameWidget() override { return new TDisplayManagerFrame(this, this); }

 private:
  void WriteTypes();
  void FocusList();
};
