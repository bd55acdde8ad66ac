#include "foundation/ui/foundation_file_dialogs.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

#include "foundation/paths.h"
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_ui_text.h"

std::string LastDialogFolder;

namespace FoundationUi {

QStringList DialogNameFilters(const std::string& filter) {
  QStringList filters;
  if (filter.empty()) return filters;
  const QStringList parts = ToQString(filter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The description is shown as it is; the patterns ("*.a;*.b") go behind it for the dialog to use.
    const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

void PrepareFileDialog(QFileDialog& dialog, const std::string& title, const std::string& filter) {
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowTitle(ToQString(title));
  // Our own dialog, so that title, filter, folder and chosen type behave alike everywhere; the descriptions
  // already name their patterns.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  const QStringList filters = DialogNameFilters(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // The detail list's size, type and date columns as wide as what they show, the name taking the rest, in a
  // dialog wide enough for all four: at the dialog's own widths they were cut ("18 Dec...:20:26").
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 460));
}

void PresetSaveDialog(QFileDialog& dialog, const std::string& suggestedPath) {
  if (suggestedPath.empty()) {
    if (!LastDialogFolder.empty()) dialog.setDirectory(PathToQString(LastDialogFolder));
    return;
  }
  const std::string folder = GetFolderOfPath(suggestedPath);
  const std::string& initial = FolderExists(folder) ? folder : LastDialogFolder;
  if (!initial.empty()) dialog.setDirectory(PathToQString(initial));
  dialog.selectFile(PathToQString(GetFileNameOfPath(suggestedPath)));
}

qsizetype SelectedTypeIndex(const QFileDialog& dialog) {
  // With the details hidden the dialog reports the filter as shown, without its trailing pattern list.
  const QString selected = dialog.selectedNameFilter();
  const QStringList filters = dialog.nameFilters();
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) return i;
  return -1;
}

// The names in the name box, each in quotes as the dialog writes several (or as the operator typed them).
// Empty when the box holds one name without quotes.
namespace {
QStringList QuotedFileNames(const QFileDialog& dialog) {
  QStringList names;
  const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!edit || !edit->text().contains(u'"')) return names;
  const QStringList tokens = edit->text().split(u'"');
  for (qsizetype i = 1; i < tokens.size(); i += 2)
    if (!tokens[i].isEmpty()) names << tokens[i];
  return names;
}
}  // namespace

std::string ChosenFile(const QFileDialog& dialog) {
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? std::string() : PathFromQString(files.first());
}

}  // namespace FoundationUi

using namespace FoundationUi;

bool SelectFilesToOpen(std::string title, std::vector<std::string>& files, std::string filter) {
  QFileDialog dialog(DialogOwner());
  PrepareFileDialog(dialog, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt selects several files only in the mode that checks each exists (a platform limit).
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (!LastDialogFolder.empty()) dialog.setDirectory(PathToQString(LastDialogFolder));
  if (dialog.exec() != QDialog::Accepted) return false;
  QStringList chosen = dialog.selectedFiles();
  // The dialog answers the files its list selected for the names typed, and its list shows only the chosen
  // type: a name of another type would be dropped without a word. Every name the operator gave counts, in
  // the order given; one that names no file is the reader's to refuse.
  if (const QStringList names = QuotedFileNames(dialog); !names.isEmpty()) {
    chosen.clear();
    for (const QString& name : names) chosen << QDir::cleanPath(dialog.directory().absoluteFilePath(name));
  }
  for (const QString& file : chosen) files.push_back(PathFromQString(file));
  LastDialogFolder = chosen.isEmpty() ? std::string() : GetFolderOfPath(PathFromQString(chosen.first()));
  return true;
}

std::string SelectFileToOpen(std::string title, std::string filter, std::string fileName) {
  QFileDialog dialog(DialogOwner());
  PrepareFileDialog(dialog, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // No check that the file exists: a name typed comes back as typed, for the reader to refuse.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The remembered folder after the preset name: a name with a folder of its own would otherwise move the
  // dialog away from it.
  if (!fileName.empty()) dialog.selectFile(PathToQString(fileName));
  if (!LastDialogFolder.empty()) dialog.setDirectory(PathToQString(LastDialogFolder));
  if (dialog.exec() != QDialog::Accepted) return {};
  return ChosenFile(dialog);
}

std::string SelectFileToSave(std::string title, std::string filter, std::string suggestedPath) {
  QFileDialog dialog(DialogOwner());
  PrepareFileDialog(dialog, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  PresetSaveDialog(dialog, suggestedPath);
  if (dialog.exec() != QDialog::Accepted) return {};
  return ChosenFile(dialog);
}
