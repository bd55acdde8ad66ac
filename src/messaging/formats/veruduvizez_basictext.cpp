/*
 * Takes the drop list from the screens that GetProfileMessagingScreens returns, or the base
 * class's frame when it returns null.
 */
#include "messaging/formats/veruduvizez_basictext.h"

#include "dataset/data_set.h"
#include "messaging/formats/profile_screens.h"

CDisplayContainerView* CVerudUvizezBasicTextMessaging::CreateContainerFrame() {
  if (CProfileMessagingScreens* screens = GetProfileMessagingScreens()) return screens->CreateContainerFrame(*this);
  return CBasicTextMessaging::CreateContainerFrame();
}

