/*
 * Opens the first command-line argument as a probe drop file and silently passes over one that
 * names no regular file.
 */
#include "framework/veruduvizez_application.h"

#include <filesystem>
#include <system_error>

void CVerudUvizezApplication::OpenCommandLineFile(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return;
  const std::string& path = arguments.front();
  std::error_code error;
  if (!path.empty() && std::filesystem::is_regular_file(path, error)) OpenProbeDropFile(path);
}
