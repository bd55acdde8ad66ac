#pragma once

class CDisplayContainerView;
class CDisplayViewFrame;
class CWMOBUFRMessaging;

// The BUFR messaging screens as the core sees them, registered by pelagon_ui at start-up (none in the core
// alone: the services then show the profile formats' frames).
class CWMOBUFRScreens {
 public:
  virtual ~CWMOBUFRScreens() = default;
  // The BUFR messaging frame (descriptors, records, log), owned by the caller.
  virtual CDisplayViewFrame* CreateMessagingFrame(CWMOBUFRMessaging& service) = 0;
  // The profile container with the BUFR messaging frame in it, owned by the caller.
  virtual CDisplayContainerView* CreateContainerFrame(CWMOBUFRMessaging& service) = 0;
};

// Returns the previous one; null removes it.
CWMOBUFRScreens* SetWMOBUFRScreens(CWMOBUFRScreens* screens);
CWMOBUFRScreens* GetWMOBUFRScreens();
