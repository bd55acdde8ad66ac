#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/veruduvizez_displayenvironment.h"

// A display environment without a screen: it records every message and question and answers from a
// script. An unscripted question answers No, an unscripted dialog is cancelled.
class CScriptedDisplayEnvironment : public CVerudUvizezDisplayEnvironment {
 public:
  void ShowMessage(std::string text) override { messages.push_back(text); }
  void ShowMessage(const char* text) override { messages.push_back(text ? text : ""); }
  bool AskYesNo(std::string text) override;
  bool AskYesNo(const char* text) override { return AskYesNo(std::string(text ? text : "")); }
  bool EditProbeDropConfiguration(CProbeDropConfiguration* configuration,
                                  CVerudUvizezApplication* application) override;
  bool ShowProbeDropConfigurationManager(CProbeDropConfigurationManager* manager) override;
  bool SelectProbeDropConfiguration(CProbeDropConfigurationManager* manager, std::string& name) override;

  // Answers of the coming questions, in order.
  std::deque<bool> answers;
  // Answers of the coming edit dialogs (true: OK) and selections (a name: OK with it; empty: Cancel).
  std::deque<bool> editAnswers;
  std::deque<std::string> selections;

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  int edits = 0;
  int managerShows = 0;
};
