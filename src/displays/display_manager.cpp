/*
 * Passes the making of displays to the display factory and the opening of screens to the
 * registered CDisplayScreens. Either may be missing: the creating methods then return null and the
 * others do nothing.
 */
#include "displays/display_manager.h"


CDisplayManager::CDisplayManager(CSystemNavigator* navigator, CDisplayFactory* factory)
    : CNavigableSystemComponent<CDisplay>(navigator), parentMenu(this), childMenu(this), displayFactory(factory) {
  // The menus receive this manager while it is still being constructed; they are built here, once
  // all members, the factory pointer included, are set.
  parentMenu.Build();
  childMenu.Build();
}

bool CDisplayManager::Configure() {
  if (CDisplayScreens* screens = GetDisplayScreens()) screens->ShowManager(*this);
  // True even when no screens are registered.
  return true;
}

void CDisplayManager::GetTypes(CNewElementDialog& form) {
  if (displayFactory) displayFactory->GetTypes(form);
}

bool CDisplayManager::CreateDefaultSet() {
  if (displayFactory) displayFactory->ReplaceWithDefaultSet(*this);
  return true;
}

CSystemComponentFrame* CDisplayManager::CreateManagerFrame() {
  CDisplayScreens* screens = GetDisplayScreens();
  return screens ? screens->CreateManagerFrame(*this) : nullptr;
}

std::shared_ptr<CDisplay> CDisplayManager::NewElement(int kindId) {
  return displayFactory ? displayFactory->CreateByTypeId(kindId) : nullptr;
}

std::shared_ptr<CDisplay> CDisplayManager::NewElementFromFile(std::string path) {
  return displayFactory ? displayFactory->CreateByFileType(path) : nullptr;
}
