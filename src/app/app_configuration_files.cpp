#include "app/app_configuration_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/met_file_io.h"
#include "foundation/user_interaction.h"

std::string SetAsideDamagedSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {};
  in.close();
  std::string fault;
  if (MetFileIO::CheckRecords(bytes, fault)) return {};
  // An earlier damaged file of the same name is kept too.
  std::string aside = path + ".damaged";
  for (int n = 2; ::FileExists(aside) && n < 100; ++n) aside = path + ".damaged" + std::to_string(n);
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  std::string reason = "The file is damaged: " + fault + ". ";
  reason += error ? "It could not be set aside (" + error.message() + ") and will be written anew at exit."
                  : "It is kept as " + GetFileNameOfPath(aside) + "; its settings start from their defaults.";
  return reason;
}

void LoadSettingsFile(CSystemElement& element, const std::string& path, const CFileProblemReport& report) {
  if (!::FileExists(path)) return;
  if (const std::string damaged = SetAsideDamagedSettingsFile(path); !damaged.empty()) {
    if (report) report(path, damaged);
    return;
  }
  try {
    element.LoadFromFile(path);
  } catch (...) {
    if (report) report(path, GetExceptionText(std::current_exception()));
  }
}

bool WriteSettingsFile(CSystemElement& element, const std::string& path) {
  if (WriteSystemElementFile(element, path)) return true;
  ::ShowMessage("The settings file " + GetFileNameOfPath(path) + " could not be written.");
  return false;
}
