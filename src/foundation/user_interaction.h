#pragma once
#include <optional>
#include <string>

// The core's way to the operator's message boxes, questions and input boxes, and to the desktop's
// programs. The screens install their implementations at start-up; tests install scripted ones. Texts are
// Windows-1252. Every box belongs to the window in front (the modal dialog when there is one), is modal for
// the whole program and carries the program title (GetProgramTitle) as its caption. GUI thread only.
class CDialogInterface {
 public:
  virtual ~CDialogInterface() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // A failure the program could not handle: an error box (error icon). Where no box is shown (boxes logged,
  // scripted tests) it is a message like any other.
  virtual void ShowError(const std::string& text) { ShowMessage(text); }
  // True when Yes (respectively OK) was pressed; closing the box answers false.
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual bool AskOkCancel(const std::string& text) = 0;
  // A confirmation before something is deleted: Yes/No under the caption "Confirm" with a question icon.
  virtual bool Confirm(const std::string& text) { return AskYesNo(text); }
  // Yes/No with a check box that suppresses every question asked under valueName from then on; a
  // suppressed question answers Yes without showing anything. The choice is kept per user.
  virtual bool AskYesNoOrDontAsk(const std::string& text, const std::string& valueName) = 0;
  // An input box started with text: the edited text when OK was pressed, nullopt when cancelled or closed.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& text) = 0;
  // The chosen folder, or an empty text when cancelled (or when the choice has no file-system path).
  virtual std::string SelectFolder(const std::string& title) = 0;
  // The same with startFolder selected when the dialog opens.
  virtual std::string SelectFolderFrom(const std::string& title, const std::string& startFolder) {
    return SelectFolder(title);
  }
  virtual void MinimizeMainForm() = 0;
};

// Opens documents and folders with the program the desktop associates with them; never a shell command
// line built from the path.
class CShellInterface {
 public:
  virtual ~CShellInterface() = default;
  // True when the desktop accepted the request; does not wait for the started program.
  virtual bool OpenDocument(const std::string& path, const std::string& workingFolder) = 0;
};

// The installed implementations (not owned; null when none). Each setter returns the previous one.
CDialogInterface* SetDialogInterface(CDialogInterface* dialogs);
CDialogInterface* GetDialogInterface();
CShellInterface* SetShellInterface(CShellInterface* shell);
CShellInterface* GetShellInterface();

// The value name under which AskYesNoOrDontAsk keeps its "don't ask again" choice: one name for every
// question asked through it.
inline constexpr const char* DontAskValueName = "{Tarnell-9a61-4398-bfbc-b02102c77e8a}";

// Without an installed implementation a message goes to stderr and every question answers false.
void ShowMessage(const char* text);
void ShowMessage(const std::string& text);
void ShowError(const std::string& text);
bool AskYesNo(const char* text);
bool AskYesNo(const std::string& text);
bool AskOkCancel(const std::string& text);
bool ConfirmYesNo(const std::string& text);
bool AskYesNoOrDontAsk(const std::string& text);
// The confirmed text, or the default when the box was cancelled or closed.
std::string InputTextBox(const char* caption, const char* prompt, const char* defaultText);
std::string InputTextBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
std::string InputText(std::string caption, std::string prompt, std::string defaultText);
// The box starts with text; afterwards text holds the box's value (unchanged when cancelled). True on OK.
bool InputQueryText(const std::string& caption, const std::string& prompt, std::string& text);
// The chosen folder ending with "/", or an empty text when cancelled.
std::string SelectFolder(const std::string& title);
// The same, opening at a folder: the component managers' choice of their configuration folder starts at the
// folder in use.
std::string SelectFolder(const std::string& title, const std::string& startFolder);
void MinimizeMainForm();
