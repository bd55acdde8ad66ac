/*
 * Keeps the one registered screens object and manages the frame that a configuration holds. Show
 * and GetOrCreate have the screens make the frame, and the other operations pass on to it. Without
 * screens no frame comes about, and the holder's operations then do nothing or give a neutral
 * answer.
 */
#include "devices/comm_screens.h"

#include <atomic>

namespace {
// Not owned: nothing here deletes the object, so it has to be unregistered before it goes away.
std::atomic<CCommScreens*> g_commScreens{nullptr};
}

void SetCommScreens(CCommScreens* screens) { g_commScreens.store(screens); }
CCommScreens* GetCommScreens() { return g_commScreens.load(); }

bool RunCommDialog(CDeviceConfiguration& configuration) {
  CCommScreens* screens = GetCommScreens();
  return screens != nullptr && screens->RunDialog(configuration);
}

void CCommFrameHolder::Show(CDeviceConfiguration& configuration, QWidget* parent, bool fill, bool load) {
  Destroy();
  CCommScreens* screens = GetCommScreens();
  if (!screens) return;
  frame_ = screens->CreateFrame(configuration);
  if (!frame_) return;
  frame_->SetParent(parent, fill);
  if (load) frame_->FillFromConfiguration();
}

void CCommFrameHolder::ShowInParent(CDeviceConfiguration& configuration, QWidget* parent, bool fill, bool load) {
  if (!frame_) {
    Show(configuration, parent, fill, load);
    return;
  }
  // fill and load count only for a new frame; values already typed into this one stay.
  frame_->SetParent(parent, true);
}

void CCommFrameHolder::Destroy() {
  if (!frame_) return;
  // Taken off its parent first, since a Qt parent widget deletes its children and this frame
  // belongs to frame_.
  frame_->SetParent(nullptr, false);
  frame_.reset();
}

void CCommFrameHolder::Hide() {
  if (frame_) frame_->SetParent(nullptr, false);
}

bool CCommFrameHolder::Load() {
  if (frame_) frame_->FillFromConfiguration();
  return true;
}

// Without a frame nothing was edited, so there is nothing to refuse.
bool CCommFrameHolder::Validate() { return frame_ ? frame_->StoreToConfiguration() : true; }

void CCommFrameHolder::BringToFront() {
  if (frame_) frame_->BringToFront();
}

void CCommFrameHolder::Enable() {
  if (frame_) frame_->EnableControls();
}

void CCommFrameHolder::Disable() {
  if (frame_) frame_->DisableControls();
}

QWidget* CCommFrameHolder::GetOrCreate(CDeviceConfiguration& configuration) {
  if (!frame_) {
    CCommScreens* screens = GetCommScreens();
    if (!screens) return nullptr;
    frame_ = screens->CreateFrame(configuration);
    if (!frame_) return nullptr;
    frame_->FillFromConfiguration();
  }
  return frame_->GetWidget();
}

QWidget* CCommFrameHolder::GetWidget() const { return frame_ ? frame_->GetWidget() : nullptr; }
