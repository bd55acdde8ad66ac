/*
 * Supplies the Qt list frame and edit dialog for probe drop configurations behind an interface the
 * rest of the program calls.
 */
#include "probes/ui/probe_drop_configuration_screens_qt.h"

#include "probes/ui/probe_drop_configuration_frame.h"
#include "probes/ui/probe_drop_configuration_manager_frame.h"

CSystemComponentFrame* CQtProbeDropConfigurationScreens::CreateManagerFrame(CProbeDropConfigurationManager& manager) {
  return new CProbeDropConfigurationManagerFrame(&manager);
}

bool CQtProbeDropConfigurationScreens::EditInDialog(CProbeDropConfiguration& workingCopy,
                                                    CVerudUvizezApplication* application) {
  return EditProbeDropConfigurationInDialog(workingCopy, application);
}

void RegisterProbeDropConfigurationScreens() {
  // A static object, because the pointer handed over here stays in use after this function
  // returns.
  static CQtProbeDropConfigurationScreens screens;
  SetProbeDropConfigurationScreens(&screens);
}
