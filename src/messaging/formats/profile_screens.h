#pragma once

class CBasicTextMessaging;
class CDisplayContainerView;
class CPelagonASCIIMessaging;

// The screens of the profile formats as their core sees them, registered by pelagon_ui at start-up.
class CProfileMessagingScreens {
 public:
  virtual ~CProfileMessagingScreens() = default;
  // The ASCII family's configuration form, modal; it stores its controls whichever way it is closed.
  virtual void RunASCIIConfigurationForm(CPelagonASCIIMessaging& service) = 0;
  // A profile format's window content (its list of drops with their drop attributes) with its message frame
  // already in it, owned by the caller.
  virtual CDisplayContainerView* CreateContainerFrame(CBasicTextMessaging& service) = 0;
};

// Returns the previous one; null removes it.
CProfileMessagingScreens* SetProfileMessagingScreens(CProfileMessagingScreens* screens);
CProfileMessagingScreens* GetProfileMessagingScreens();
