/*
 * Gives the test process a throw-away HOME and makes further folders inside it. An empty g_home
 * means none is set up yet: UseTemporaryHome then creates one, and MakeTempDir falls back to the
 * system's temporary folder, where the exit handler does not clean up.
 */
#include "support/test_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace pelagon_test {
namespace {
std::string g_home;

void RemoveHome() {
  if (!g_home.empty()) {
    // The error code keeps a failed removal from throwing while the process exits.
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
  }
}
}  // namespace

void UseTemporaryHome() {
  if (!g_home.empty()) return;
  // mkdtemp overwrites the six X in place, so the string holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "pelagon-home-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary HOME");
  g_home = pattern;
  setenv("HOME", g_home.c_str(), 1);
  for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                           "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
    unsetenv(name);
  std::atexit(RemoveHome);
}

const std::string& TemporaryHome() { return g_home; }

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = (g_home.empty() ? std::filesystem::temp_directory_path().string() : g_home) + "/" +
                        prefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

std::string TestDataDir() {
  const char* dir = std::getenv("PELAGON_TEST_DATA");
  return dir ? dir : "tests";
}

}  // namespace pelagon_test
