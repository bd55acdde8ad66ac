#include "foundation/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>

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

}  // namespace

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
