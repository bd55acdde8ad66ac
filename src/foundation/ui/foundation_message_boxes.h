#pragma once
#include <string>

#include <QString>

// The modal boxes through which the system talks to the operator. Every box has the program title as its caption,
// belongs to the window in front (an ownerless box can open behind a modal dialog, where it blocks every window
// unseen) and blocks the whole application until answered; closing a box counts as No or Cancel.
// ShowMessage, AskYesNo (their forms for the class library's text): ShowMessageBox, AskYesNoBox, taking Qt's text.
namespace FoundationUi {

QString ProgramTitleText();

void ShowMessageBox(const QString& text);
// An OK box with the error icon.
void ShowErrorBox(const QString& text);
bool AskYesNoBox(const QString& text);
bool AskOkCancelBox(const QString& text);
// Yes/No before something is deleted: caption "Confirm", question icon.
bool ConfirmBox(const QString& text);
// A yes/no question with a check box that suppresses every question of the value name from then on; a suppressed
// question answers yes at once. The choice is kept per user.
bool AskYesNoOrDontAskBox(const QString& text, const std::string& valueName);
// Whether the operator has switched the questions of the value name off.
bool IsDontAskAgainSet(const std::string& valueName);

// The text the operator confirmed, or the default when the box was cancelled or closed.
QString InputTextBox(const QString& caption, const QString& prompt, const QString& defaultText);
// Starts with the text; on OK the text takes the box's value and the result is true; otherwise it stays.
bool InputQueryBox(const QString& caption, const QString& prompt, QString& text);

// Minimises the application's main window, if there is one.
void MinimizeMainForm();

}  // namespace FoundationUi
