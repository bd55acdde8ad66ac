/*
 * Runs the save dialog and turns the operator's choice into a path ready for writing. The filter's
 * types supply the preselection before the dialog opens and the extension after it closes. The
 * overwrite question comes last, through ConfirmOverwrite, and a refusal returns the same empty
 * text as a cancelled dialog.
 */
#include "foundation/ui/foundation_save_dialog.h"

#include <QFileDialog>

#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/paths.h"
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_ui_text.h"

using namespace FoundationUi;

std::string SelectFileToSaveWithFilter(const std::string& title, const MetFileIO::CFileFilter& filter,
                                       const std::string& suggestedPath) {
  const auto& types = filter.Elements();
  QFileDialog dialog(DialogOwner());
  PrepareFileDialog(dialog, title, filter.GetDialogFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  PresetSaveDialog(dialog, suggestedPath);
  const QStringList nameFilters = dialog.nameFilters();
  if (!suggestedPath.empty()) {
    // The last type whose extension the suggestion has is preselected.
    qsizetype preselected = -1;
    // The index into types also serves as the index into nameFilters, so both lists must keep the
    // same order.
    for (std::size_t i = 0; i < types.size(); ++i)
      if (HasFileExtension(suggestedPath, types[i].GetExtension())) preselected = static_cast<qsizetype>(i);
    if (preselected >= 0 && preselected < nameFilters.size()) dialog.selectNameFilter(nameFilters[preselected]);
  }
  if (dialog.exec() != QDialog::Accepted) return {};

  std::string path = ChosenFile(dialog);
  const qsizetype chosenType = SelectedTypeIndex(dialog);
  // With the type ".txt" chosen, "report" becomes "report.txt", while "report.txt" stays as it is.
  if (!path.empty() && chosenType >= 0 && static_cast<std::size_t>(chosenType) < types.size()) {
    const std::string extension = types[static_cast<std::size_t>(chosenType)].GetExtension();
    if (!HasFileExtension(path, extension)) path += extension;
  }
  // Asked only now because the added extension can turn a new name into that of an existing file.
  if (path.empty() || !ConfirmOverwrite(path)) return {};
  return path;
}

bool ConfirmOverwrite(const std::string& path) {
  if (!FileExists(path)) return true;
  // Paths are file-system bytes: they go into the question as they are, not as core texts.
  const QString question = PathToQString(GetFileNameOfPath(path)) + QStringLiteral("\n\nalready exists in folder\n\n") +
                           PathToQString(GetFolderOfPath(path)) + QStringLiteral("\n\nShould this file be overwritten?");
  return AskYesNoBox(question);
}
