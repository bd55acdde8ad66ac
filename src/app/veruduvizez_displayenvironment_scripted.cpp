/*
 * Stands in for interactive dialogs: questions, edits and selections each consume the front of
 * their own queue, while counters and lists record the calls.
 */
#include "app/veruduvizez_displayenvironment_scripted.h"

namespace {
// Leaves value untouched when the script is empty, so callers set their default first.
template <class T>
bool Next(std::deque<T>& script, T& value) {
  if (script.empty()) return false;
  value = script.front();
  script.pop_front();
  return true;
}
}  // namespace

bool CScriptedDisplayEnvironment::AskYesNo(std::string text) {
  questions.push_back(text);
  bool answer = false;
  return Next(answers, answer) && answer;
}

bool CScriptedDisplayEnvironment::EditProbeDropConfiguration(CProbeDropConfiguration*, CVerudUvizezApplication*) {
  ++edits;
  bool answer = false;
  return Next(editAnswers, answer) && answer;
}

bool CScriptedDisplayEnvironment::ShowProbeDropConfigurationManager(CProbeDropConfigurationManager*) {
  ++managerShows;
  return true;
}

bool CScriptedDisplayEnvironment::SelectProbeDropConfiguration(CProbeDropConfigurationManager*, std::string& name) {
  std::string chosen;
  // An empty name still uses up its script entry.
  if (!Next(selections, chosen) || chosen.empty()) return false;
  name = chosen;
  return true;
}
