#pragma once

class CElementFrame;
class CHostRemoteMessaging;

// The screens of the host remote service as its core sees them, registered by pelagon_ui at start-up.
// Without them (the core alone, most tests) the service has no window and configuring it shows nothing.
class CHostRemoteScreens {
 public:
  virtual ~CHostRemoteScreens() = default;
  // The configuration frame in a modal dialog with a "Close" button; every edit is stored at once.
  virtual void RunConfigurationFrame(CHostRemoteMessaging& service) = 0;
  // The service's status view, owned by the caller.
  virtual CElementFrame* CreateStatusFrame(CHostRemoteMessaging& service) = 0;
};

// Returns the previous one; null removes it.
CHostRemoteScreens* SetHostRemoteScreens(CHostRemoteScreens* screens);
CHostRemoteScreens* GetHostRemoteScreens();
