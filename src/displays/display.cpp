/*
 * Remembers at most one open container per display and passes data-set notifications on to it;
 * with none open, only the current data set is followed. Both ways of showing meet in ShowWith,
 * which creates the container, hosts it and then loads its data sets. CreateFrame uses the same
 * container factory but leaves the remembered one alone.
 */
#include "displays/display.h"

namespace {
CDisplayScreens* displayScreens = nullptr;
}

CDisplayScreens* SetDisplayScreens(CDisplayScreens* screens) {
  CDisplayScreens* previous = displayScreens;
  displayScreens = screens;
  return previous;
}

CDisplayScreens* GetDisplayScreens() { return displayScreens; }

CElementFrame* CDisplay::CreateFrame() {
  CDisplayContainerView* container = CreateContainerFrame();
  return container ? container->AsElementFrame() : nullptr;
}

void CDisplay::Show() { ShowWith(DefaultPlacement::FrameSize); }

void CDisplay::ShowFillingWorkspace() { ShowWith(DefaultPlacement::FillWorkspace); }

void CDisplay::ShowWith(DefaultPlacement placement) {
  if (viewControl) {
    BringWindowToFront();
    return;
  }
  CDisplayContainerView* container = CreateContainerFrame();
  if (!container) return;
  // Remembered before hosting: a container destroyed on the way clears this pointer through
  // DetachViewControl, and setting it afterwards would bring back a dangling one.
  viewControl = container;
  ShowFrameInHostForm(container->AsElementFrame(), placement);
  // Without a host form the window machinery has deleted the container, which detached itself.
  if (viewControl) viewControl->LoadDataSets();
}

void CDisplay::OnDataSetAdded(int id) {
  if (viewControl) viewControl->AddDataSet(id);
  // Only the first data set selects itself; later ones leave the selection as it is. The container
  // has been told of the id before it is selected.
  if (CDataSetManager* manager = GetDataSetManager(); manager && manager->GetDataSetCount() == 1)
    SetCurrentDataSet(id);
}

void CDisplay::OnDataSetRemoved(int id) {
  if (viewControl) viewControl->RemoveDataSet(id);
  if (id != currentDataSet) {
    Refresh();
    return;
  }
  // The manager still holds the data set that goes: the first other one becomes current.
  int next = kNoDataSet;
  if (CDataSetManager* manager = GetDataSetManager()) {
    const unsigned count = manager->GetDataSetCount();
    for (unsigned i = 0; i < count && next == kNoDataSet; ++i) {
      const CDataSet* dataSet = manager->GetDataSetAt(i);
      if (dataSet && dataSet->GetId() != id) next = dataSet->GetId();
    }
  }
  // With 3, 5 and 7 held in that order, removing a current 5 selects 3; removing the last one left
  // selects kNoDataSet.
  SetCurrentDataSet(next);
}

void CDisplay::OnDataSetUpdated(int id) {
  if (viewControl) viewControl->OnDataSetUpdated(id);
}

void CDisplay::OnDataSetChanged(int id) {
  if (viewControl) viewControl->OnDataSetChanged(id);
}

void CDisplay::SetCurrentDataSet(int id) {
  currentDataSet = id;
  if (viewControl) viewControl->SelectDataSet(id);
}

void CDisplay::Refresh() {
  if (viewControl) viewControl->Refresh();
}

void CDisplay::ShowDataSet(int) { Refresh(); }

void CDisplay::HideDataSet(int) { Refresh(); }
