#pragma once
#include "framework/veruduvizez_displayenvironment.h"

// The display environment on the screen: program-modal message boxes captioned with the program title, and
// the dialogs of the probe drop configurations, each made and freed within its call.
class CVerudUvizezVCLDisplayEnvironment : public CVerudUvizezDisplayEnvironment {
 public:
  void ShowMessage(std::string text) override;
  void ShowMessage(const char* text) override;
  bool AskYesNo(std::string text) override;
  bool AskYesNo(const char* text) override;
  bool EditProbeDropConfiguration(CProbeDropConfiguration* configuration,
                                  CVerudUvizezApplication* application) override;
  bool ShowProbeDropConfigurationManager(CProbeDropConfigurationManager* manager) override;
  bool SelectProbeDropConfiguration(CProbeDropConfigurationManager* manager, std::string& name) override;
};
