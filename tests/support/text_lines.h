#pragma once
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A written file's bytes as they are on disk; empty for a file that is not there.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a written text, without their terminators (a last line without one counts too).
inline std::vector<std::string> SplitLines(const std::string& text, const std::string& terminator = "\r\n") {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(terminator, at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + terminator.size();
  }
  return lines;
}
