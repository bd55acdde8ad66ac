#pragma once

class CProbeDropConfiguration;
class CProbeDropConfigurationManager;
class CSystemComponentFrame;
class CVerudUvizezApplication;

// The screens of the probe drop configurations as the core sees them. pelagon_ui implements this interface
// and registers it with SetProbeDropConfigurationScreens at start-up; without it (the core alone, most tests)
// no frame is made and no dialog runs. The selection dialog and the manager's Close dialog are reached
// through the display environment instead.
class CProbeDropConfigurationScreens {
 public:
  virtual ~CProbeDropConfigurationScreens() = default;
  // The manager's list frame with its settings tabs (CProbeDropConfigurationManagerFrame), owned by the
  // caller; null when there is none.
  virtual CSystemComponentFrame* CreateManagerFrame(CProbeDropConfigurationManager& manager) = 0;
  // The modal dialog "Probe Drop Configuration" (probe configuration and acquisition unit) on the given
  // configuration, which the core makes as a working copy: on OK the dialog stores its choices into it and
  // answers true; on Cancel it leaves it alone and answers false.
  virtual bool EditInDialog(CProbeDropConfiguration& workingCopy, CVerudUvizezApplication* application) = 0;
};

void SetProbeDropConfigurationScreens(CProbeDropConfigurationScreens* screens);
CProbeDropConfigurationScreens* GetProbeDropConfigurationScreens();
