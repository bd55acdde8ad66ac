#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dataset/data_set_manager.h"
#include "framework/screen_registry.h"
#include "framework/system_component.h"

class CDisplay;
class CGraphGeneratorDisplay;
class CDisplayManager;
class CSystemComponentFrame;

// A display's view (the graph, a table): what it hears from the container that holds it. Ids are the
// run-time ids of data sets.
class CDisplayViewFrame {
 public:
  virtual ~CDisplayViewFrame() = default;
  // Rebuilds the whole view from the display's state.
  virtual void RefreshAll() = 0;
  // Adds what is new since the last drawing.
  virtual void ShowNewRecords() = 0;
  // Takes over a changed display configuration.
  virtual void ApplyConfiguration() = 0;
  virtual void SelectDataSet(int id) {}
  virtual void OnDataSetAdded(int id) {}
  virtual void OnDataSetRemoved(int id) {}
  virtual void OnDataSetUpdated(int id) {}
  virtual void OnDataSetChanged(int id) {}
};

// The element frame a display shows in its window: its view above the list of data sets. It tells the
// display through CDisplay::DetachViewControl when it is destroyed.
class CDisplayContainerView {
 public:
  virtual ~CDisplayContainerView() = default;
  // The same object as the window machinery holds it.
  virtual CElementFrame* AsElementFrame() = 0;
  // Redraws the view.
  virtual void Refresh() = 0;
  // Adopts the view (once; a second view is ignored and stays the caller's).
  virtual void SetDisplayFrame(CDisplayViewFrame* frame) = 0;
  virtual CDisplayViewFrame* GetDisplayFrame() const = 0;
  virtual void EnableDataSetCheckBoxes() = 0;
  virtual void LoadDataSets() = 0;
  virtual void SelectDataSet(int id) = 0;
  virtual void AddDataSet(int id) = 0;
  virtual void RemoveDataSet(int id) = 0;
  virtual void OnDataSetUpdated(int id) = 0;
  virtual void OnDataSetChanged(int id) = 0;
};

// The base of every data display: follows the data sets of one data-set manager, keeps the one shown in
// front, and passes every notification to its open container.
class CDisplay : public CDataSetMessageHandler {
 public:
  // The current data set while there is none.
  static constexpr int kNoDataSet = -1;

  CDisplay() = default;

  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "DISPLAYICON"; }
  void Show() override;
  // The element's way of showing its window filling the workspace; ShowFullSize is its name here.
  void ShowFillingWorkspace() override;
  void ShowFullSize() { ShowFillingWorkspace(); }
  // The window machinery's frame; not remembered as the view control.
  CElementFrame* CreateFrame() override;

  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;

  virtual void SetCurrentDataSet(int id);
  virtual void Refresh();
  virtual void ShowDataSet(int id);
  virtual void HideDataSet(int id);
  virtual CDisplayViewFrame* CreateViewFrame() = 0;
  virtual CDisplayContainerView* CreateContainerFrame() = 0;
  virtual CDataSetManager* GetDataSetManager() = 0;

  int GetCurrentDataSet() const { return currentDataSet; }
  CDisplayContainerView* GetViewControl() const { return viewControl; }
  void DetachViewControl() { viewControl = nullptr; }

 private:
  void ShowWith(DefaultPlacement placement);

  int currentDataSet = kNoDataSet;
  CDisplayContainerView* viewControl = nullptr;
};

// How the display manager makes displays: the default set, the kinds of its "New" dialog, a display of a
// kind and a display for a stored file.
class CDisplayFactory {
 public:
  virtual ~CDisplayFactory() = default;
  virtual void ReplaceWithDefaultSet(CSystemComponent<CDisplay>& manager) = 0;
  virtual void GetTypes(CNewElementDialog& form) = 0;
  virtual std::shared_ptr<CDisplay> CreateByTypeId(int kindId) = 0;
  virtual std::shared_ptr<CDisplay> CreateByFileType(const std::string& path) = 0;
};

// The screens of the displays as the core sees them; pelagon_ui registers its implementation at start-up.
class CDisplayScreens {
 public:
  virtual ~CDisplayScreens() = default;
  // A container bound to the display and manager, without a view yet.
  virtual CDisplayContainerView* CreateContainerFrame(CDisplay& display, CDataSetManager& manager) = 0;
  virtual CDisplayViewFrame* CreateGraphFrame(CGraphGeneratorDisplay& display, CDataSetManager& manager) = 0;
  // The graph's configuration dialog; returns when it closes.
  virtual bool ConfigureGraph(CGraphGeneratorDisplay& display) = 0;
  virtual CSystemComponentFrame* CreateManagerFrame(CDisplayManager& manager) = 0;
  virtual void ShowManager(CDisplayManager& manager) = 0;
};

CDisplayScreens* SetDisplayScreens(CDisplayScreens* screens);
CDisplayScreens* GetDisplayScreens();
