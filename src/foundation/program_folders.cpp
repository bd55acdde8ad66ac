/*
 * Builds every folder path anew as text from the documents folder and the program title, so a
 * title set later moves the log, data and config folders from the next call on. The title override
 * is the shared state, and a mutex guards its reads and writes. The documents folder is created on
 * demand here; the folders below it are not.
 */
#include "foundation/program_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>

#include "foundation/paths.h"
#include "platform/system.h"

namespace {

std::mutex g_titleMutex;
std::string g_titleOverride;

}  // namespace

std::string GetCommonDocumentsFolder() { return {}; }

// Made when missing, as the shell's lookup does.
std::string GetMyDocumentsFolder() {
  const std::string folder = platform::DocumentsFolder();
  if (!FolderExists(folder)) CreateFolder(folder);
  return folder;
}

std::string GetProgramPath() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the returned length sets the end of the string.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string GetProgramTitle() {
  {
    // The lock covers only the override; the executable's path is read after it is released.
    std::lock_guard<std::mutex> guard(g_titleMutex);
    if (!g_titleOverride.empty()) return g_titleOverride;
  }
  return GetFileTitle(GetProgramPath());
}

void SetProgramTitle(const std::string& title) {
  std::lock_guard<std::mutex> guard(g_titleMutex);
  g_titleOverride = title;
}

std::string GetProgramFolder() { return GetFolderOfPath(GetProgramPath()); }

std::string GetBaseFolder() {
  std::string base = GetCommonDocumentsFolder();
  // With the documents folder "/home/u/Documents" and the title "App" the result is
  // "/home/u/Documents/App/"; without a documents folder it is the program folder, with no title
  // added.
  if (base.empty()) base = GetMyDocumentsFolder();
  if (base.empty()) {
    base = GetProgramFolder();
  } else {
    AppendBackslash(base);
    base += GetProgramTitle();
  }
  AppendBackslash(base);
  return base;
}

std::string GetLogFolder() { return GetBaseFolder() + "log/"; }
std::string GetDataFolder() { return GetBaseFolder() + "data/"; }
std::string GetConfigFolder() { return GetBaseFolder() + "config/"; }

std::string GetBaseSubFolder(const std::string& name) {
  std::string folder = GetBaseFolder() + name;
  AppendBackslash(folder);
  return folder;
}

std::string GetHelpFolder() { return GetProgramFolder() + "help/"; }

std::uint64_t GetFileSize(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  std::uint64_t size = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size = static_cast<std::uint64_t>(st.st_size);
  close(fd);
  return size;
}

std::string GetProgramFileVersion() {
#ifdef PELAGON_VERSION
  return PELAGON_VERSION;
#else
  return {};
#endif
}
