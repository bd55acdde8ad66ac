/*
 * Passes messages, questions and folder choices on to two process-wide interface pointers that
 * stay null until something is installed. Each call looks at the pointer anew, so an
 * implementation can be swapped between calls. Without dialogs, input boxes fall back to their
 * default text and folder choices to an empty one. The pointers have no lock and own nothing, so
 * whoever installs an object must take it out again before destroying it.
 */
#include "foundation/user_interaction.h"

#include <iostream>

#include "foundation/paths.h"

namespace {
CDialogInterface* g_dialogs = nullptr;
CShellInterface* g_shell = nullptr;
}  // namespace

CDialogInterface* SetDialogInterface(CDialogInterface* dialogs) {
  // Handing back the old pointer lets a caller restore it afterwards, for instance around a
  // scripted test.
  CDialogInterface* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}
CDialogInterface* GetDialogInterface() { return g_dialogs; }

CShellInterface* SetShellInterface(CShellInterface* shell) {
  CShellInterface* previous = g_shell;
  g_shell = shell;
  return previous;
}
CShellInterface* GetShellInterface() { return g_shell; }

// Null becomes an empty text, because a std::string must not be built from null; the explicit
// std::string also selects the other overload instead of calling this one again.
void ShowMessage(const char* text) { ShowMessage(std::string(text ? text : "")); }

void ShowError(const std::string& text) {
  if (g_dialogs)
    g_dialogs->ShowError(text);
  else
    std::cerr << text << std::endl;
}

void ShowMessage(const std::string& text) {
  if (g_dialogs)
    g_dialogs->ShowMessage(text);
  else
    std::cerr << text << std::endl;
}

bool AskYesNo(const char* text) { return AskYesNo(std::string(text ? text : "")); }
bool AskYesNo(const std::string& text) { return g_dialogs && g_dialogs->AskYesNo(text); }
bool AskOkCancel(const std::string& text) { return g_dialogs && g_dialogs->AskOkCancel(text); }
bool ConfirmYesNo(const std::string& text) { return g_dialogs && g_dialogs->Confirm(text); }

bool AskYesNoOrDontAsk(const std::string& text) {
  return g_dialogs && g_dialogs->AskYesNoOrDontAsk(text, DontAskValueName);
}

std::string InputTextBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  if (!g_dialogs) return defaultText;
  // A cancelled box and a default confirmed unchanged look the same to the caller; InputQueryText
  // tells them apart.
  return g_dialogs->InputQuery(caption, prompt, defaultText).value_or(defaultText);
}

std::string InputTextBox(const char* caption, const char* prompt, const char* defaultText) {
  return InputTextBox(std::string(caption ? caption : ""), std::string(prompt ? prompt : ""),
                      std::string(defaultText ? defaultText : ""));
}

std::string InputText(std::string caption, std::string prompt, std::string defaultText) {
  return InputTextBox(caption, prompt, defaultText);
}

bool InputQueryText(const std::string& caption, const std::string& prompt, std::string& text) {
  if (!g_dialogs) return false;
  std::optional<std::string> result = g_dialogs->InputQuery(caption, prompt, text);
  if (!result) return false;
  text = std::move(*result);
  return true;
}

std::string SelectFolder(const std::string& title) {
  std::string folder = g_dialogs ? g_dialogs->SelectFolder(title) : std::string();
  // Runs on the empty text of a cancelled choice too, and has to leave it empty, since callers
  // read that as "cancelled".
  AppendBackslash(folder);
  return folder;
}

std::string SelectFolder(const std::string& title, const std::string& startFolder) {
  std::string folder = g_dialogs ? g_dialogs->SelectFolderFrom(title, startFolder) : std::string();
  AppendBackslash(folder);
  return folder;
}

void MinimizeMainForm() {
  if (g_dialogs) g_dialogs->MinimizeMainForm();
}
