#pragma once
#include <string>

class CProbeDropConfiguration;
class CProbeDropConfigurationManager;
class CVerudUvizezApplication;

// The core's one way to the operator: messages, yes/no questions and the dialogs of the probe drop
// configurations. The program entry owns the one implementation; the application only borrows it.
// Texts are Windows-1252. GUI thread only; each call returns when the operator has closed its window.
class CVerudUvizezDisplayEnvironment {
 public:
  virtual ~CVerudUvizezDisplayEnvironment() = default;
  virtual void ShowMessage(std::string text) = 0;
  virtual void ShowMessage(const char* text) = 0;
  virtual bool AskYesNo(std::string text) = 0;
  virtual bool AskYesNo(const char* text) = 0;
  // True when the operator accepted the edit with OK; on Cancel the configuration is unchanged.
  virtual bool EditProbeDropConfiguration(CProbeDropConfiguration* configuration,
                                          CVerudUvizezApplication* application) = 0;
  // Always true.
  virtual bool ShowProbeDropConfigurationManager(CProbeDropConfigurationManager* manager) = 0;
  // True on OK, with name set to the chosen configuration's name; name is untouched otherwise.
  virtual bool SelectProbeDropConfiguration(CProbeDropConfigurationManager* manager, std::string& name) = 0;
};
