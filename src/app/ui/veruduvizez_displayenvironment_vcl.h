#pragma once
#include "app/veruduvizez_displayenvironment.h"

// The display environment on the screen: program-modal message boxes captioned with the program title.
class CVerudUvizezVCLDisplayEnvironment : public CVerudUvizezDisplayEnvironment {
 public:
  void ShowMessage(std::string text) override;
  void ShowMessage(const char* text) override;
  bool AskYesNo(std::string text) override;
  bool AskYesNo(const char* text) override;
  // The probe drop configuration dialogs come with the probe drop configurations; until then there is
  // nothing to edit or choose.
  bool EditProbeDropConfiguration(CProbeDropConfiguration* configuration,
                                  CVerudUvizezApplication* application) override;
  bool ShowProbeDropConfigurationManager(CProbeDropConfigurationManager* manager) override;
  bool SelectProbeDropConfiguration(CProbeDropConfigurationManager* manager, std::string& name) override;
};
