/*
 * Supplies error texts, the documents folder and the folder of the executable. The documents
 * lookup goes from the environment to the user-dirs file to a default under the home folder,
 * taking the first that gives a value. Folders are returned with a trailing slash, so a file name
 * can be appended directly.
 */
#include "platform/system.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <string.h>
#include <unistd.h>

#include <climits>

namespace platform {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// A value of ~/.config/user-dirs.dirs: "$HOME/Documents" or an absolute path, in double quotes.
std::string FromUserDirs(const std::string& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (configHome && *configHome ? std::string(configHome) : home + "/.config") +
                           "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // With home /home/user, "$HOME/Documents" has lost its quotes by now and becomes
    // /home/user/Documents.
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // A relative or empty value is skipped, and the search goes on with later lines.
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::string ErrnoText(int err) {
  // A separate locale object leaves the process locale, which other threads share, untouched.
  locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::string text = c ? strerror_l(err, c) : "Unknown error " + std::to_string(err);
  if (c) freelocale(c);
  return text;
}

std::string DocumentsFolder() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return WithSlash(xdg);
  const std::string home = Home();
  std::string fromFile = FromUserDirs(home);
  if (!fromFile.empty()) return WithSlash(fromFile);
  return WithSlash(home + "/Documents");
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so n must bound the string.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<std::size_t>(n));
  // The slash is kept: /opt/app/run gives /opt/app/.
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace platform
