#pragma once
#include "probes/probe_drop_configuration_screens.h"

// The Qt screens of the probe drop configurations: the manager's list frame with its settings tabs and the
// edit dialog "Probe Drop Configuration". RegisterProbeDropConfigurationScreens installs them (the program
// does so at start-up).
class CQtProbeDropConfigurationScreens : public CProbeDropConfigurationScreens {
 public:
  CSystemComponentFrame* CreateManagerFrame(CProbeDropConfigurationManager& manager) override;
  bool EditInDialog(CProbeDropConfiguration& workingCopy, CVerudUvizezApplication* application) override;
};

void RegisterProbeDropConfigurationScreens();
