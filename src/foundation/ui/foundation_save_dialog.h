#pragma once
#include <string>

#include "foundation/file_filter.h"

// A save dialog over the file types of a filter: it preselects the type of the suggested path, appends the chosen
// type's extension to a name that lacks it, and asks before an existing file is overwritten. The chosen path, or an
// empty text when the operator cancelled or declined to overwrite.
std::string SelectFileToSaveWithFilter(const std::string& title, const MetFileIO::CFileFilter& filter,
                                       const std::string& suggestedPath);

// True when the file may be written: it does not exist, or the operator agreed to overwrite it.
bool ConfirmOverwrite(const std::string& path);
