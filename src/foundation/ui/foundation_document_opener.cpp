/*
 * Refuses an empty path and makes a relative one absolute against the current directory before
 * building the file URL.
 */
#include "foundation/ui/foundation_document_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "foundation/ui/foundation_ui_text.h"

namespace FoundationUi {

bool OpenDocument(const std::string& path) {
  if (path.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(PathToQString(path)).absoluteFilePath()));
}

}  // namespace FoundationUi
