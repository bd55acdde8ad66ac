#pragma once

class CBasicTextMessaging;
class CBasicTextSession;
class CMessagingManager;
class CSystemComponentFrame;

// The messaging screens as the core sees them, registered by pelagon_ui at start-up. Without them (the core
// alone, most tests) no dialog runs.
class CMessagingScreens {
 public:
  virtual ~CMessagingScreens() = default;
  // A new list frame of the manager, owned by the caller.
  virtual CSystemComponentFrame* CreateManagerFrame(CMessagingManager& manager) = 0;
  // The manager's list frame in a modal dialog with a "Close" button.
  virtual void ShowManagerDialog(CMessagingManager& manager) = 0;
  // The service's configuration form, modal.
  virtual void RunConfigurationForm(CBasicTextMessaging& service) = 0;
  // The port selection form for a new real-time session, modal; assigns the ports checked on OK.
  virtual void SelectTransports(CBasicTextMessaging& service, CBasicTextSession& session) = 0;
};

// Returns the previous one; null removes it.
CMessagingScreens* SetMessagingScreens(CMessagingScreens* screens);
CMessagingScreens* GetMessagingScreens();
