#include "app/app_configuration_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/met_file_io.h"
#include "foundation/user_interaction.h"

namespace {

// The whole file, or false and the system's reason (a folder in its place, a read error).
bool ReadSettingsBytes(const std::string& path, std::string& bytes, std::string& reason) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  char chunk[65536];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  const bool failed = std::ferror(file) != 0;
  const int err = errno;
  std::fclose(file);
  if (failed) reason = err != 0 ? std::strerror(err) : "read error";
  return !failed;
}

}  // namespace

std::string SetAsideDamagedSettingsFile(const std::string& path) {
  std::string bytes, fault;
  // A file that cannot be read is set aside too: left in its place, the file written at exit would replace
  // what the operator had there.
  std::string reason;
  if (!ReadSettingsBytes(path, bytes, fault))
    reason = "The file cannot be read: " + fault + ". ";
  else if (!MetFileIO::CheckRecords(bytes, fault))
    reason = "The file is damaged: " + fault + ". ";
  else
    return {};
  // An earlier damaged file of the same name is kept too.
  std::string aside = path + ".damaged";
  for (int n = 2; ::FileExists(aside) && n < 100; ++n) aside = path + ".damaged" + std::to_string(n);
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  reason += error ? "It could not be set aside (" + error.message() + ") and will be written anew at exit."
                  : "It is kept as " + GetFileNameOfPath(aside) + "; its settings start from their defaults.";
  return reason;
}

void LoadSettingsFile(CSystemElement& element, const std::string& path, const CFileProblemReport& report) {
  if (!::FileExists(path)) return;
  try {
    if (const std::string damaged = SetAsideDamagedSettingsFile(path); !damaged.empty()) {
      if (report) report(path, damaged);
      return;
    }
    element.LoadFromFile(path);
  } catch (...) {
    // Raised on, one bad file would end every start before the window, and no setting could be reached again.
    if (report) report(path, GetExceptionText(std::current_exception()));
  }
}

bool WriteSettingsFile(CSystemElement& element, const std::string& path) {
  if (WriteSystemElementFile(element, path)) return true;
  // Skipped silently, the settings of the run would be lost at exit with no trace anywhere.
  ::ShowMessage("The settings file " + GetFileNameOfPath(path) + " could not be written.");
  return false;
}
