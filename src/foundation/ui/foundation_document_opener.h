#pragma once
#include <string>

namespace FoundationUi {

// Opens a document (a path) with the program the desktop associates with it. True when the desktop accepted it.
// The path goes to the desktop as a file URL, never through a shell command line.
bool OpenDocument(const std::string& path);

}  // namespace FoundationUi
