#include "foundation/ui/foundation_directory_selector.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "foundation/paths.h"
#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_ui_text.h"

std::string CDirectorySelector::Select(const std::string& title, const std::string& startFolder) {
  startFolder_ = startFolder;
  QFileDialog dialog(DialogOwner(), ToQString(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (!startFolder_.empty()) {
    // Passed whole, however long: cut to 259 characters it would preselect another folder, which an OK at
    // once would then choose. The start folder shows selected in its parent, so that accepting at once keeps it.
    const QDir start(PathToQString(startFolder_));
    QDir parent = start;
    if (parent.cdUp()) {
      dialog.setDirectory(parent);
      dialog.selectFile(start.dirName());
    } else {
      dialog.setDirectory(start);
    }
  }
  if (dialog.exec() != QDialog::Accepted) return {};

  return FoundationUi::ChosenFolder(dialog.selectedUrls());
}

namespace FoundationUi {

std::string ChosenFolder(const QList<QUrl>& urls) {
  // Only a real folder of the file system is a choice; anything else counts as cancel.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
  const QString local = urls.first().toLocalFile();
  if (local.isEmpty() || !QFileInfo(local).isDir()) return {};
  std::string folder = PathFromQString(QDir::cleanPath(QFileInfo(local).absoluteFilePath()));
  AppendBackslash(folder);
  return folder;
}

}  // namespace FoundationUi
