/*
 * Turns failures of unit commands into text: a command error keeps clipped copies of the bytes
 * exchanged and lists them in hex, and a separate function reduces an error's lines to one phrase.
 * That function sees only the text, so its prefixes must match what the errors write. It prefers
 * the system's words after a code, then a plain line, then a fixed phrase.
 */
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
  // The copies are clipped but the counts stay whole: a read count of 600 stores 512 bytes, lists
  // 32 and still reports 600. A null pointer leaves its buffer zeroed.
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

}  // namespace

std::string DescribeUnitFailure(const CError& error) {
  const std::vector<std::string> lines = error.Lines();
  // The system's words for the first code among the lines: "Connection refused" reads "connection refused".
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!StartsWith(lines[i], "windows error id: ")) continue;
    std::string words = lines[i + 1];
    // Only the first code counts: without usable words the search ends and the loop below decides.
    if (words.empty() || words == "error message not available") break;
    // A second capital suggests an abbreviation, which keeps its first letter.
    if (words.size() >= 2 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z'))
      words[0] = static_cast<char>(words[0] - 'A' + 'a');
    return words;
  }
  for (const std::string& line : lines)
    if (!StartsWith(line, "windows error id: ") && !StartsWith(line, "zr40 command error: ") && !line.empty())
      return line;
  return "unit failure";
}
