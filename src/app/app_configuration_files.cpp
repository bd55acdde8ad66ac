#include "app/app_configuration_files.h"

#include "foundation/user_interaction.h"

void LoadSettingsFile(CSystemElement& element, const std::string& path, const CFileProblemReport& report) {
  if (!::FileExists(path)) return;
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
