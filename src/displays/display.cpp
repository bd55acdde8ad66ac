#include "displays/display.h"

void CDisplay::Show() {
  if (GetFrame()) {
    BringWindowToFront();
    return;
  }
  ShowFillingWorkspace();
}

void CDisplay::SetCurrentDataSet(int id) {
  currentDataSet = id;
  if (CDisplayView* view = GetView()) view->OnCurrentDataSetChanged(id);
}

void CDisplay::OnDataSetAdded(int id) {
  if (CDisplayView* view = GetView()) view->OnDataSetAdded(id);
  CDataSetManager* manager = GetDataSetManager();
  if (manager && manager->GetDataSetCount() == 1) SetCurrentDataSet(id);
}

void CDisplay::OnDataSetRemoved(int id) {
  if (CDisplayView* view = GetView()) view->OnDataSetRemoved(id);
  if (id != currentDataSet) {
    RefreshFrame();
    return;
  }
  int next = kNoDataSet;
  if (CDataSetManager* manager = GetDataSetManager()) {
    for (unsigned i = 0; i < manager->GetDataSetCount(); ++i) {
      const CDataSet* dataSet = manager->GetDataSetAt(i);
      if (dataSet && dataSet->GetId() != id) {
        next = dataSet->GetId();
        break;
      }
    }
  }
  SetCurrentDataSet(next);
}

void CDisplay::OnDataSetUpdated(int id) {
  if (CDisplayView* view = GetView()) view->OnDataSetUpdated(id);
}

void CDisplay::OnDataSetChanged(int id) {
  if (CDisplayView* view = GetView()) view->OnDataSetChanged(id);
}
