/*
 * Routes the core's dialog and shell requests to Qt. Construction installs the object as both
 * interfaces and keeps the ones it displaced, and destruction puts those back. In between,
 * messages and questions have their texts converted and go to the FoundationUi boxes, folder
 * choice goes to CDirectorySelector, and documents go to the desktop.
 */
#include "foundation/ui/foundation_qt_user_interaction.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "foundation/ui/foundation_directory_selector.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_ui_text.h"

using namespace FoundationUi;

CQtUserInteraction::CQtUserInteraction()
    : previousDialogs_(SetDialogInterface(this)), previousShell_(SetShellInterface(this)) {}

// Objects whose lifetimes nest must end in reverse order of creation, or an outdated pointer is
// installed again.
CQtUserInteraction::~CQtUserInteraction() {
  SetDialogInterface(previousDialogs_);
  SetShellInterface(previousShell_);
}

void CQtUserInteraction::ShowMessage(const std::string& text) { ShowMessageBox(ToQString(text)); }
void CQtUserInteraction::ShowError(const std::string& text) { ShowErrorBox(ToQString(text)); }

bool CQtUserInteraction::AskYesNo(const std::string& text) { return AskYesNoBox(ToQString(text)); }

bool CQtUserInteraction::AskOkCancel(const std::string& text) { return AskOkCancelBox(ToQString(text)); }

bool CQtUserInteraction::Confirm(const std::string& text) { return ConfirmBox(ToQString(text)); }

bool CQtUserInteraction::AskYesNoOrDontAsk(const std::string& text, const std::string& valueName) {
  return AskYesNoOrDontAskBox(ToQString(text), valueName);
}

// A cancelled box gives nullopt, so a confirmed empty text stays distinguishable from it.
std::optional<std::string> CQtUserInteraction::InputQuery(const std::string& caption, const std::string& prompt,
                                                          const std::string& text) {
  QString value = ToQString(text);
  if (!InputQueryBox(ToQString(caption), ToQString(prompt), value)) return std::nullopt;
  return ToAnsiString(value);
}

std::string CQtUserInteraction::SelectFolder(const std::string& title) { return CDirectorySelector().Select(title, {}); }
std::string CQtUserInteraction::SelectFolderFrom(const std::string& title, const std::string& startFolder) {
  return CDirectorySelector().Select(title, startFolder);
}

// The qualification is needed: the bare name would find this method and recurse.
void CQtUserInteraction::MinimizeMainForm() { FoundationUi::MinimizeMainForm(); }

bool CQtUserInteraction::OpenDocument(const std::string& path, const std::string& workingFolder) {
  if (path.empty()) return false;
  // Made absolute before the folder changes: with /a current, "x.pdf" means /a/x.pdf even when the
  // working folder is /b.
  const QUrl url = QUrl::fromLocalFile(QFileInfo(PathToQString(path)).absoluteFilePath());
  // The desktop starts its program in the folder current at the request, so the working folder is made
  // current for the request alone (GUI thread, between two events).
  const QString previous = QDir::currentPath();
  // If the folder cannot be entered, the document is still opened, from the current one.
  const bool moved = !workingFolder.empty() && QDir::setCurrent(PathToQString(workingFolder));
  const bool accepted = QDesktopServices::openUrl(url);
  if (moved) QDir::setCurrent(previous);
  return accepted;
}
