#pragma once
#include <string>

#include "dataset/data_set_manager.h"

// What a display's open window (its container frame, which is also its element frame) hears from the
// display, on the GUI thread.
class CDisplayView {
 public:
  virtual ~CDisplayView() = default;
  virtual void OnDataSetAdded(int id) {}
  virtual void OnDataSetRemoved(int id) {}
  virtual void OnDataSetUpdated(int id) {}
  virtual void OnDataSetChanged(int id) {}
  virtual void OnCurrentDataSetChanged(int id) {}
};

// The base of every display page (graphs, tables, messaging services): a receiver of its data-set manager's
// news with a current data set (the one it shows in front) and at most one open window, its container frame.
class CDisplay : public CDataSetMessageHandler {
 public:
  static constexpr int kNoDataSet = -1;

  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "DISPLAYICON"; }
  // The window fills the workspace the first time; later it is brought to the front.
  void Show() override;
  CElementFrame* CreateFrame() override { return CreateContainerFrame(); }

  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;

  virtual CElementFrame* CreateContainerFrame() = 0;
  virtual CDataSetManager* GetDataSetManager() = 0;

  int GetCurrentDataSet() const { return currentDataSet; }
  void SetCurrentDataSet(int id);

 protected:
  CDisplayView* GetView() const { return dynamic_cast<CDisplayView*>(GetFrame()); }

 private:
  int currentDataSet = kNoDataSet;
};
