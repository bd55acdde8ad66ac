/*
 * Splits paths at the last slash, compares extensions and asks the file system what exists. The
 * text functions never touch the disk.
 */
#include "foundation/ui/foundation_ui_paths.h"

#include <sys/stat.h>

#include <strings.h>

namespace FoundationUi {

// Keeps the slash, so folder plus file name gives the path back: "/a/b.txt" splits into "/a/" and
// "b.txt".
std::string FolderOfPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOfPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PathHasExtension(const std::string& path, const std::string& extension) {
  const std::string name = FileNameOfPath(path);
  const auto dot = name.rfind('.');
  const std::string own = dot == std::string::npos ? std::string() : name.substr(dot);
  // The extension is expected with its dot, and case is ignored. Comparing sizes first keeps
  // ".txt" from matching ".txtx".
  return own.size() == extension.size() && strncasecmp(own.c_str(), extension.c_str(), own.size()) == 0;
}

// stat follows symbolic links, so a link to a folder counts.
bool IsExistingFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsExistingFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace FoundationUi
