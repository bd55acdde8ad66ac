#pragma once
#include <string>

#include <QList>
#include <QUrl>

// The folder browse dialog: a title, an optional folder preselected when it opens, and the chosen folder as a path
// ending with "/". One selector may run several selections. The Qt dialog's start folder does the
// preselection a browse callback would, and the chosen folder gets its "/" from the free AppendBackslash.
class CDirectorySelector {
 public:
  CDirectorySelector() = default;

  // The chosen folder ending with "/", or an empty text when the operator cancelled or chose something that is
  // not a folder of the file system. The title is a core text; the start folder is a path (empty: none).
  std::string Select(const std::string& title, const std::string& startFolder);

 private:
  std::string startFolder_;
};

namespace FoundationUi {
// The folder a browse dialog reported, ending with "/"; empty unless it is a folder of the file system.
std::string ChosenFolder(const QList<QUrl>& urls);
}  // namespace FoundationUi
