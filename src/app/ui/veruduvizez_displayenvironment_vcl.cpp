#include "app/ui/veruduvizez_displayenvironment_vcl.h"

#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_ui_text.h"

void CVerudUvizezVCLDisplayEnvironment::ShowMessage(std::string text) { FoundationUi::ShowMessageBox(ToQString(text)); }

void CVerudUvizezVCLDisplayEnvironment::ShowMessage(const char* text) { ShowMessage(std::string(text ? text : "")); }

bool CVerudUvizezVCLDisplayEnvironment::AskYesNo(std::string text) { return FoundationUi::AskYesNoBox(ToQString(text)); }

bool CVerudUvizezVCLDisplayEnvironment::AskYesNo(const char* text) { return AskYesNo(std::string(text ? text : "")); }

bool CVerudUvizezVCLDisplayEnvironment::EditProbeDropConfiguration(CProbeDropConfiguration*, CVerudUvizezApplication*) {
  return false;
}

bool CVerudUvizezVCLDisplayEnvironment::ShowProbeDropConfigurationManager(CProbeDropConfigurationManager*) {
  return true;
}

bool CVerudUvizezVCLDisplayEnvironment::SelectProbeDropConfiguration(CProbeDropConfigurationManager*, std::string&) {
  return false;
}
