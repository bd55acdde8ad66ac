/*
 * Sets up the manager's two menus and opens its dialog and list frame through the registered
 * messaging screens.
 */
#include "messaging/messaging_manager.h"

#include "messaging/messaging_screens.h"

CMessagingManager::CMessagingManager(CSystemNavigator* navigator, CMessagingFactory& factory)
    : CNavigableSystemComponent<CMessaging>(navigator), parentMenu(this), childMenu(this), factory(factory) {
  parentMenu.Build();
  childMenu.Build();
}

CMessagingManager::~CMessagingManager() = default;

bool CMessagingManager::Configure() {
  // Without registered screens nothing is shown, and the call still returns true.
  if (CMessagingScreens* screens = GetMessagingScreens()) screens->ShowManagerDialog(*this);
  return true;
}

CSystemComponentFrame* CMessagingManager::CreateManagerFrame() {
  CMessagingScreens* screens = GetMessagingScreens();
  return screens ? screens->CreateManagerFrame(*this) : nullptr;
}
