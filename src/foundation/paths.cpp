/*
 * Splits and edits path texts, and asks the file system about files and folders. The text
 * functions work on the string alone, while the others call stat, opendir, mkdir or unlink and
 * turn a failure into false or an unchanged list. ExtensionStart is the shared rule for where an
 * extension begins, and CreateFolder builds on FolderExists, which builds on FileExists. Opening a
 * document is passed to the installed shell interface.
 */
#include "foundation/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/user_interaction.h"

namespace {

constexpr char kSeparator = '/';

// Position of the last "." after the last separator, or npos.
std::string::size_type ExtensionStart(const std::string& path) {
  const std::string::size_type slash = path.rfind(kSeparator);
  const std::string::size_type from = slash == std::string::npos ? 0 : slash + 1;
  const std::string::size_type dot = path.rfind('.');
  // In "dir.d/file" the last dot is at 3 but the name starts at 6, so the dot belongs to the
  // folder and there is no extension.
  return (dot != std::string::npos && dot >= from) ? dot : std::string::npos;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDirectory(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
  // examined does not.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string GetFolderOfPath(const std::string& path) {
  const std::string::size_type slash = path.rfind(kSeparator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetFileNameOfPath(const std::string& path) {
  // A colon is no separator: here it is an ordinary character of a file name ("a:b.edf"), and cutting there
  // would name the wrong file (a drive letter does not exist on this platform).
  const std::string::size_type slash = path.rfind(kSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileTitle(const std::string& path) {
  const std::string name = GetFileNameOfPath(path);
  // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
  const std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileExtension(const std::string& path) {
  const std::string::size_type dot = ExtensionStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string StripFileExtension(const std::string& path) {
  const std::string::size_type dot = ExtensionStart(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

void SetFileExtension(std::string& path, const std::string& extension) {
  if (extension.empty()) return;
  path = StripFileExtension(path);
  if (extension.front() != '.') path += '.';
  path += extension;
}

bool HasFileExtension(const std::string& path, const std::string& extension) {
  const std::string::size_type dot = path.rfind('.');
  if (dot == std::string::npos) return extension.empty();
  const std::string tail = path.substr(dot);
  // Equal lengths are required before the loop, which indexes both texts with one counter.
  if (tail.size() != extension.size()) return false;
  for (std::string::size_type i = 0; i < tail.size(); ++i)
    if (AsciiLower(tail[i]) != AsciiLower(extension[i])) return false;
  return true;
}

void AppendBackslash(std::string& path) {
  // An empty path means the current folder; a separator added to it would turn it into the root.
  if (!path.empty() && path.back() != kSeparator) path += kSeparator;
}

bool FileExists(const std::string& path) {
  std::string name = path;
  // stat refuses a regular file's name with a "/" behind it, so one is dropped. The path "/"
  // becomes empty and is answered false.
  if (!name.empty() && name.back() == kSeparator) name.pop_back();
  if (name.empty()) return false;
  struct stat st {};
  return stat(name.c_str(), &st) == 0;
}

bool FolderExists(const std::string& path) {
  if (path.size() < 2) return false;
  std::string name = path;
  if (name.back() == kSeparator) name.pop_back();
  return FileExists(name);
}

void ListFilesInFolder(std::vector<std::string>& list, const std::string& folder) {
  std::string prefix = folder;
  AppendBackslash(prefix);
  // opendir fails on an empty name, so the current folder is opened as "." while the prefix stays
  // empty and the names stay bare.
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = prefix + name;
    // A link whose target is missing is not a directory by this test, so it is listed.
    if (IsDirectory(prefix.empty() ? name : full)) continue;
    list.push_back(full);
  }
  closedir(dir);
}

bool CreateFolder(const std::string& folder) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  while (start <= folder.size()) {
    std::string::size_type end = folder.find(kSeparator, start);
    if (end == std::string::npos) end = folder.size();
    // Empty pieces are dropped, so "/a//b/" gives "a" and "b".
    if (end > start) pieces.push_back(folder.substr(start, end - start));
    start = end + 1;
  }
  // Covers "" and "/", and guarantees that front() below has a character to read.
  if (pieces.empty()) return false;
  // An absolute path stays absolute: its levels are never taken relative to the current folder.
  std::string level = folder.front() == kSeparator ? std::string(1, kSeparator) : std::string();
  bool done = false;
  for (const std::string& piece : pieces) {
    level += piece;
    level += kSeparator;
    // Levels are made from the outside in, "/a/" before "/a/b/", because mkdir needs the parent. A
    // failed level does not stop the loop; its result is overwritten by the next. The separator at
    // the end of level gives even a one-letter folder the two characters FolderExists asks for.
    done = FolderExists(level) || mkdir(level.c_str(), 0777) == 0;
  }
  return done;
}

// Since the directory test follows links, a link to a folder is refused as well.
bool DeleteFileAtPath(const std::string& path) { return !IsDirectory(path) && unlink(path.c_str()) == 0; }

bool OpenWithShell(const char* path, const char* workingFolder) {
  CShellInterface* shell = GetShellInterface();
  return shell != nullptr && shell->OpenDocument(path ? path : "", workingFolder ? workingFolder : "");
}
