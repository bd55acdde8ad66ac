#include "acquisition/zr40_errors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::string HexBytes(const char* prefix, const std::uint8_t* bytes, std::uint32_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string line = prefix;
  for (std::uint32_t i = 0; i < count; ++i) {
    line += digits[bytes[i] >> 4];
    line += digits[bytes[i] & 0x0F];
    line += ' ';
  }
  return line;
}
}  // namespace

CZR40ErrorInCommandFailed::CZR40ErrorInCommandFailed(const std::uint8_t* command, const std::uint8_t* response,
                                                     std::uint32_t writeCount, std::uint32_t readCount)
    : writeCount_(writeCount), readCount_(readCount) {
  if (command) std::memcpy(command_, command, std::min<std::uint32_t>(writeCount, sizeof command_));
  if (response) std::memcpy(response_, response, std::min<std::uint32_t>(readCount, sizeof response_));
}

void CZR40ErrorInCommandFailed::AddOwnMessages() const {
  AddMessage("zr40 command failed");
  AddMessage("write count = " + std::to_string(writeCount_));
  AddMessage("read count = " + std::to_string(readCount_));
  AddMessage(HexBytes("write bytes = ", command_, std::min<std::uint32_t>(writeCount_, 64)));
  AddMessage(HexBytes("read bytes = ", response_, std::min<std::uint32_t>(readCount_, 32)));
}

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string DescribeUnitFailure(const CError& error) {
  const std::vector<std::string> lines = error.Lines();
  // The most telling line first: a break too long to bridge names its loss.
  for (const std::string& line : lines)
    if (StartsWith(line, "link to the unit lost")) return line;
  for (const std::string& line : lines) {
    if (line == "socket error: remote socket closed") return "connection closed by the unit";
    if (line == "socket error: read socket wait timeout") return "no answer from the unit within the time-out";
    if (line == "socket error: write socket wait timeout") return "the unit took no command within the time-out";
    if (line == "serial error: communication has not been established") return "not connected to the unit";
  }
  // A system error: its text, in words ("connection refused").
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (StartsWith(lines[i], "windows error id: ") && lines[i + 1] != "error message not available")
      return Lower(lines[i + 1]);
  for (const std::string& line : lines)
    if (!StartsWith(line, "windows error id: ") && !StartsWith(line, "zr40 command error: ") && !line.empty())
      return line;
  return "unit failure";
}
