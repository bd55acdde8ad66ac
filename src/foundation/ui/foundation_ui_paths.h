#pragma once
#include <string>

// The few path rules the dialogs need ("/" separated, folders end with "/").
namespace FoundationUi {

// Everything up to and including the last "/"; empty when there is none.
std::string FolderOfPath(const std::string& path);
// Everything behind the last "/".
std::string FileNameOfPath(const std::string& path);
// Whether the path's extension (from its last "." behind the last "/") equals the given one, ignoring case.
bool PathHasExtension(const std::string& path, const std::string& extension);
bool IsExistingFolder(const std::string& path);
bool IsExistingFile(const std::string& path);

}  // namespace FoundationUi
