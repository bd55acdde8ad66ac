/*
 * Supplies the displays with their Qt windows through one stateless object that builds the
 * container, graph and manager frames on request. RegisterDisplayScreens installs it and then adds
 * the data tabulator's screens; UnregisterDisplayScreens takes both back in the reverse order.
 */
#include "displays/ui/display_screens_qt.h"

#include "displays/graph/graphgenerator.h"
#include "displays/ui/datatabulator_frame.h"
#include "displays/ui/display_frame.h"
#include "displays/ui/display_manager_frame.h"
#include "displays/ui/graphgenerator_configuration_frame.h"
#include "displays/ui/graphgenerator_frame.h"

namespace {

class CDisplayScreensQt : public CDisplayScreens {
 public:
  CDisplayContainerView* CreateContainerFrame(CDisplay& display, CDataSetManager& manager) override {
    return new TDisplayContainerFrame(&display, &manager);
  }
  CDisplayViewFrame* CreateGraphFrame(CGraphGeneratorDisplay& display, CDataSetManager& manager) override {
    return new TGraphGeneratorFrame(&display, &manager);
  }
  bool ConfigureGraph(CGraphGeneratorDisplay& display) override {
    ShowGraphConfiguration(display);
    return true;
  }
  CSystemComponentFrame* CreateManagerFrame(CDisplayManager& manager) override {
    return new CDisplayManagerFrame(&manager);
  }
  void ShowManager(CDisplayManager& manager) override {
    CDisplayManagerFrame frame(&manager);
    frame.ShowInCloseDialog();
  }
};

CDisplayScreensQt displayScreens;

}  // namespace

void RegisterDisplayScreens() {
  SetDisplayScreens(&displayScreens);
  RegisterDataTabulatorScreens();
}

void UnregisterDisplayScreens() {
  UnregisterDataTabulatorScreens();
  // Cleared only while this object is still the registered one, so screens that someone else has
  // set in the meantime stay in place.
  if (GetDisplayScreens() == &displayScreens) SetDisplayScreens(nullptr);
}
