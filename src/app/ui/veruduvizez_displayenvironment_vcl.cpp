/*
 * Routes messages and questions either to the program-wide dialog functions or, when no dialog
 * interface is installed, to message boxes of its own, and runs the probe drop configuration
 * dialogs. The overloads taking a C string convert it and join the std::string ones, so the choice
 * of route is made there alone.
 */
#include "app/ui/veruduvizez_displayenvironment_vcl.h"

#include <memory>

#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "probes/probe_drop_configuration.h"
#include "probes/ui/probe_drop_configuration_manager_frame.h"
#include "probes/ui/probe_drop_configuration_select_form.h"

// Through the program's boxes where they are installed: a signalled exit logs them instead of waiting on them.
void CVerudUvizezVCLDisplayEnvironment::ShowMessage(std::string text) {
  // The leading :: is essential: without it the name would resolve to this member, which would
  // call itself without end.
  if (GetDialogInterface()) return ::ShowMessage(text);
  FoundationUi::ShowMessageBox(ToQString(text));
}

// A null pointer becomes an empty text, because constructing a std::string from null is undefined.
void CVerudUvizezVCLDisplayEnvironment::ShowMessage(const char* text) { ShowMessage(std::string(text ? text : "")); }

bool CVerudUvizezVCLDisplayEnvironment::AskYesNo(std::string text) {
  if (GetDialogInterface()) return ::AskYesNo(text);
  return FoundationUi::AskYesNoBox(ToQString(text));
}

bool CVerudUvizezVCLDisplayEnvironment::AskYesNo(const char* text) { return AskYesNo(std::string(text ? text : "")); }

bool CVerudUvizezVCLDisplayEnvironment::EditProbeDropConfiguration(CProbeDropConfiguration* configuration,
                                                                   CVerudUvizezApplication* application) {
  return CProbeDropConfiguration::EditWithDialog(configuration, application);
}

bool CVerudUvizezVCLDisplayEnvironment::ShowProbeDropConfigurationManager(CProbeDropConfigurationManager* manager) {
  // The frame goes on every way out; the dialog writes the tabs back however it was closed.
  CProbeDropConfigurationManagerFrame frame(manager);
  frame.ShowInCloseDialog();
  return true;
}

bool CVerudUvizezVCLDisplayEnvironment::SelectProbeDropConfiguration(CProbeDropConfigurationManager* manager,
                                                                     std::string& name) {
  auto form = std::make_unique<TProbeDropConfigurationSelectForm>(manager);
  // On cancel the caller's name is left untouched; it is written only after the form was accepted.
  if (!form->Execute()) return false;
  name = form->GetSelectedName();
  return true;
}
