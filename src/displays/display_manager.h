#pragma once
#include <memory>
#include <string>

#include "displays/display.h"
#include "framework/navigable_system_component.h"
#include "framework/popup_menu.h"

// The application's displays ("Displays"): one file per display in the displays folder beside the
// manager's own "displays.cfg"; displays are made through the application's display factory.
class CDisplayManager : public CNavigableSystemComponent<CDisplay> {
 public:
  static constexpr const char* kFolder = "displays/";
  static constexpr const char* kFileName = "displays.cfg";

  CDisplayManager(CSystemNavigator* navigator, CDisplayFactory* factory);
  ~CDisplayManager() override = default;

  std::string GetIconName() override { return "Z_DISPLAYMANAGERICON"; }
  bool Configure() override;
  void GetTypes(CNewElementDialog& form) override;
  bool CreateDefaultSet() override;
  CSystemComponentFrame* CreateManagerFrame() override;
  std::shared_ptr<CDisplay> NewElement(int kindId) override;
  std::shared_ptr<CDisplay> NewElementFromFile(std::string path) override;
  CPopupMenu* GetParentMenu() override { return &parentMenu; }
  CPopupMenu* GetChildMenu() override { return &childMenu; }

  CDisplayFactory* GetDisplayFactory() const { return displayFactory; }

 private:
  CDefaultParentPopupMenu<CDisplay> parentMenu;
  CDefaultChildPopupMenu<CDisplay> childMenu;
  CDisplayFactory* displayFactory;
};
