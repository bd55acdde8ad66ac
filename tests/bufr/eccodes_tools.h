#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bufr_test {

// Runs a shell command and gives its output and exit status.
inline int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  return pclose(pipe);
}

inline bool HaveBufrDump() {
  std::string output;
  return RunCommand("command -v bufr_dump", output) == 0;
}

// Debian's python3-eccodes lives with the system's python.
inline bool HavePythonEcCodes() {
  std::string output;
  return RunCommand("/usr/bin/python3 -c 'import eccodes'", output) == 0;
}

// bufr_dump's plain output of a file: every value of each key (the "#n#" rank dropped), in message order.
inline std::map<std::string, std::vector<std::string>> EcCodesValues(const std::filesystem::path& file) {
  std::map<std::string, std::vector<std::string>> values;
  std::string output;
  const int status = RunCommand("bufr_dump -p '" + file.string() + "'", output);
  EXPECT_EQ(status, 0) << output.substr(0, 2000);
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    if (key.size() > 1 && key[0] == '#') key = key.substr(key.find('#', 1) + 1);
    std::string value = line.substr(eq + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    values[key].push_back(value);
  }
  return values;
}

}  // namespace bufr_test
