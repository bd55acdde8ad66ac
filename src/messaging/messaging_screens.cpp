/*
 * Holds the one registered messaging screens object, which is neither owned nor deleted here.
 */
#include "messaging/messaging_screens.h"


namespace {
CMessagingScreens* installed = nullptr;
}

CMessagingScreens* SetMessagingScreens(CMessagingScreens* screens) {
  CMessagingScreens* previous = installed;
  installed = screens;
  return previous;
}

CMessagingScreens* GetMessagingScreens() { return installed; }
