/*
 * Plays the user for code that opens dialogs. The yes/no kinds of question draw on one queue of
 * answers and text inputs on another, while a single log keeps the order across all kinds. A test
 * fills the public fields first, runs its code and then reads the log.
 */
#pragma once
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/user_interaction.h"

namespace pelagon_test {

// A CDialogInterface that answers from a script and records what it was asked; installs itself for its
// lifetime. Questions answer false and inputs cancel once the script is empty.
class CScriptedDialogs : public CDialogInterface {
 public:
  // The previous interface comes back in the destructor, so nested instances must end in the
  // reverse order of their creation.
  CScriptedDialogs() : previous_(SetDialogInterface(this)) {}
  ~CScriptedDialogs() override { SetDialogInterface(previous_); }

  void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
  bool AskYesNo(const std::string& text) override { return Answer("yesno: " + text); }
  bool AskOkCancel(const std::string& text) override { return Answer("okcancel: " + text); }
  bool AskYesNoOrDontAsk(const std::string& text, const std::string& valueName) override {
    // A suppressed question counts as yes. It uses up no answer and leaves no line in the log.
    if (suppressed.count(valueName)) return true;
    return Answer("dontask: " + text);
  }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& text) override {
    shown.push_back("input: " + caption + "|" + prompt + "|" + text);
    if (inputs.empty()) return std::nullopt;
    // An entry may itself be empty, which scripts a cancel between two real inputs.
    std::optional<std::string> next = inputs.front();
    inputs.pop_front();
    return next;
  }
  std::string SelectFolder(const std::string& title) override {
    shown.push_back("folder: " + title);
    return folder;
  }
  void MinimizeMainForm() override { shown.push_back("minimize"); }

  std::deque<bool> answers;
  std::deque<std::optional<std::string>> inputs;
  std::set<std::string> suppressed;
  std::string folder;
  std::vector<std::string> shown;

 private:
  bool Answer(const std::string& question) {
    // Logged before the queue is looked at, so a question without a scripted answer still shows
    // up.
    shown.push_back(question);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  CDialogInterface* previous_;
};

}  // namespace pelagon_test
