#pragma once
#include <functional>
#include <ostream>
#include <string>

// The one way the program writes a file whole (settings, element files, saved and exported files). The bytes
// go to a new file beside the target ("<name>.~<pid>-<n>", same folder, so that the rename stays on one file
// system); once the writer has finished and the stream is flushed and synced to disk, that file is renamed
// over the target. Until then the old file stays as it was: a crash, a full disk or a writer that fails
// half-way leaves the old file whole and, at worst, a stray temporary file.
//
// write gets a binary stream and answers whether it wrote everything; false, a failed stream or an exception
// abandons the new file (an exception is passed on after the temporary file is removed). An existing target
// keeps its permission bits. Answers true when the target now holds the new bytes.
bool WriteWholeFile(const std::string& path, const std::function<bool(std::ostream&)>& write);

// Removes the temporary files of this writer that a killed process left in folder and in its sub-folders
// (down to depth levels): files named "<name>.~<pid>-<n>" whose process is gone. A running program's files
// are left alone. Answers how many were removed.
unsigned RemoveStaleWholeFileTemporaries(const std::string& folder, int depth = 2);
