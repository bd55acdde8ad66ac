/*
 * Holds the process-wide pointer through which the core reaches the registered screens, null until
 * one is set.
 */
#include "messaging/formats/profile_screens.h"

namespace {
CProfileMessagingScreens* current = nullptr;
}

CProfileMessagingScreens* SetProfileMessagingScreens(CProfileMessagingScreens* screens) {
  CProfileMessagingScreens* previous = current;
  current = screens;
  return previous;
}

CProfileMessagingScreens* GetProfileMessagingScreens() { return current; }
