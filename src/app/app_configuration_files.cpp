#include "app/app_configuration_files.h"

void LoadSettingsFile(CSystemElement& element, const std::string& path, const CFileProblemReport& report) {
  if (!::FileExists(path)) return;
  try {
    element.LoadFromFile(path);
  } catch (...) {
    if (report) report(path, GetExceptionText(std::current_exception()));
  }
}
