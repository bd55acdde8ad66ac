#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Path texts and file-system operations shared by the whole program. "/" is the only folder separator;
// folder texts end with "/"; an extension is written with its leading "." (".cfg"). None of these reports an
// error: a failure is a false answer or an empty text.

// Up to and including the last "/"; empty when there is none.
std::string GetFolderOfPath(const std::string& path);
// After the last "/"; the whole path when there is none.
std::string GetFileNameOfPath(const std::string& path);
// The file name without its extension.
std::string GetFileTitle(const std::string& path);
// From the last "." of the file name on; empty when the file name has none.
std::string GetFileExtension(const std::string& path);
// The path without the extension of its file name.
std::string StripFileExtension(const std::string& path);
// Replaces the extension of the path's file name; "csv" and ".csv" both give one point. An empty extension
// changes nothing.
void SetFileExtension(std::string& path, const std::string& extension);
// The text from the last "." of the whole path equals the extension, ignoring ASCII letter case; a path
// without "." matches only the empty extension.
bool HasFileExtension(const std::string& path, const std::string& extension);
// Appends the folder separator "/" unless the path is empty or ends with one.
void AppendBackslash(std::string& path);

// The name exists (a file or a folder); the name is taken literally, never as a pattern: as a pattern a
// name with "*" or "?" would be answered true although no file has that name, and a caller would open it.
bool FileExists(const std::string& path);
// At least two characters and, without one final "/", FileExists.
bool FolderExists(const std::string& path);
// Appends the full path of every file (not folder) in the folder, unsorted; an empty folder text lists the
// current folder with bare names.
void ListFilesInFolder(std::vector<std::string>& list, const std::string& folder);
// Creates every missing level; a leading "/" is kept. The outcome of the last level only.
bool CreateFolder(const std::string& folder);
bool DeleteFileAtPath(const std::string& path);
// Opens the file or folder with the program the desktop associates with it (through the installed
// CShellInterface; false when none is installed or it refuses).
bool OpenWithShell(const char* path, const char* workingFolder);
