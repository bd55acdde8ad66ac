#include "foundation/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <vector>

namespace {

std::atomic<unsigned> g_counter{0};

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a temporary file that did not exist before, beside path; -1 when none could be made.
int CreateTemporary(const std::string& path, std::string& temporary) {
  // A bounded number of tries: a name is taken only by a stray file of an earlier run with the same pid.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + ".~" + std::to_string(getpid()) + "-" + std::to_string(g_counter.fetch_add(1));
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

// The rename is only durable once the folder's entry is on disk; a folder that refuses fsync is no reason to
// report the file unwritten.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The writing process of a temporary file named by CreateTemporary; 0 when the name is none of ours.
pid_t TemporaryOwner(const std::string& name) {
  const std::string::size_type mark = name.rfind(".~");
  if (mark == std::string::npos || mark == 0) return 0;
  const char* first = name.data() + mark + 2;
  const char* last = name.data() + name.size();
  long pid = 0;
  auto [afterPid, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || afterPid == first || afterPid == last || *afterPid != '-' || pid <= 0) return 0;
  unsigned long counter = 0;
  auto [end, counterError] = std::from_chars(afterPid + 1, last, counter);
  if (counterError != std::errc() || end == afterPid + 1 || end != last) return 0;
  return static_cast<pid_t>(pid);
}

bool IsProcessGone(pid_t pid) { return pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

unsigned RemoveStaleWholeFileTemporaries(const std::string& folder, int depth) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode))
      folders.push_back(path);
    else if (S_ISREG(info.st_mode) && IsProcessGone(TemporaryOwner(name)))
      files.push_back(path);
  }
  closedir(dir);
  unsigned removed = 0;
  for (const std::string& path : files)
    if (unlink(path.c_str()) == 0) ++removed;
  if (depth > 0)
    for (const std::string& path : folders) removed += RemoveStaleWholeFileTemporaries(path, depth - 1);
  return removed;
}

bool WriteWholeFile(const std::string& path, const std::function<bool(std::ostream&)>& write) {
  if (path.empty()) return false;
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return false;
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  close(fd);

  bool written = false;
  try {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    written = stream.is_open() && write(stream);
    if (written) {
      stream.flush();
      written = stream.good();
    }
    stream.close();
    written = written && !stream.fail() && SyncFile(temporary);
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}
