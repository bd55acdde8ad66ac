#pragma once

class CBasicTextMessaging;
class CDisplayContainerView;
class CNMEA0183Messaging;
class CPelagonASCIIMessaging;
class CPelagonBinaryMessaging;

// The screens of the profile formats as their core sees them, registered by pelagon_ui at start-up.
class CProfileMessagingScreens {
 public:
  virtual ~CProfileMessagingScreens() = default;
  // The ASCII family's configuration form, modal; it stores its controls whichever way it is closed.
  virtual void RunASCIIConfigurationForm(CPelagonASCIIMessaging& service) = 0;
  // The transmission page with the choice of how XCTD and XCP drops go out; modal, stores on any close.
  virtual void RunNMEA0183ConfigurationForm(CNMEA0183Messaging&) {}
  virtual void RunBinaryConfigurationForm(CPelagonBinaryMessaging&) {}
  // The transmission page alone, worded with the service's own names (the BUFR-built services); modal.
  virtual void RunTransmissionConfigurationForm(CBasicTextMessaging&) {}
  // A profile format's window content (its list of drops with their drop attributes) with its message frame
  // already in it, owned by the caller.
  virtual CDisplayContainerView* CreateContainerFrame(CBasicTextMessaging& service) = 0;
};

// Returns the previous one; null removes it.
CProfileMessagingScreens* SetProfileMessagingScreens(CProfileMessagingScreens* screens);
CProfileMessagingScreens* GetProfileMessagingScreens();
