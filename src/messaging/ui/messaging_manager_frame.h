#pragma once
#include "framework/ui/system_component_list.h"
#include "messaging/messaging_manager.h"

// The list of messaging services with their type: add, remove, configure, rename, reorder, and replace them
// all by the default set.
class TMessagingManagerFrame : public TNavigableSystemComponentFrame {
  Q_OBJECT

 public:
  TMessagingManagerFrame(CNavigableSystemComponentFrame* navigableCallbacks, CSystemComponentFrame* callbacks,
                         QWidget* parent = nullptr);
};

// CreateFrameWidget, the hook through which the shared list frame's GetFrame creates and owns every
// manager's widget, stands for creating the frame in the constructor and overriding GetFrame.
class CMessagingManagerFrame : public CNavigableSystemComponentFrameImpl<CMessaging, CMessagingManager> {
  using Base = CNavigableSystemComponentFrameImpl<CMessaging, CMessagingManager>;

 public:
  explicit CMessagingManagerFrame(CMessagingManager* manager) : Base(manager) { GetFrame(); }

  bool ConfirmReplaceWithDefaultSet() override;

 protected:
  TNavigableSystemComponentFrame* CreateFrameWidget() override {
    return new TMessagingManagerFrame(this, this);
  }
};

// Makes the messaging screens reachable from the core for the rest of the run.
void RegisterMessagingScreens();
void UnregisterMessagingScreens();
