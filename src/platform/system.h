#pragma once
#include <string>

namespace platform {

// strerror text of an errno value in the C locale, whatever the process locale is.
std::string ErrnoText(int err);

// The user's documents folder, ending with "/": XDG_DOCUMENTS_DIR, else its line in
// ~/.config/user-dirs.dirs, else ~/Documents.
std::string DocumentsFolder();

// Folder of the running executable, ending with "/".
std::string ExecutableFolder();

}  // namespace platform
