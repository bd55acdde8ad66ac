/*
 * Turns the text lines of a raw XCTD file into 32-bit words and serves them by index as frames. A
 * path and bytes in memory go through the same line parser. A parse that yields no words then
 * becomes a read error.
 */
#include "dropfiles/probe_drop_file_pelagon_rawxctd.h"

namespace {

// Needs 32 characters from `at` on; any character but '1' counts as 0.
std::uint32_t Word(const std::string& line, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 32; ++i)
    if (line[at + i] == '1') word |= 1u << (31 - i);
  return word;
}

}  // namespace

bool CXCTDTSKRawXCTDFile::Read(const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadDropFileBytes(path, kMaximumTextDropFileBytes, CPelagonRawXCTDTSKFile::FileDescription(), bytes, error))
    return false;
  ReadBytes(bytes);
  return true;
}

void CXCTDTSKRawXCTDFile::ReadBytes(const std::string& bytes) {
  first.clear();
  second.clear();
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    // The length test comes first, so the comma lookups stay inside the line.
    if (line.size() < 132 || line[32] != ',' || line[65] != ',' || line[98] != ',' || line[131] != ',') continue;
    first.push_back(Word(line, 0));
    second.push_back(Word(line, 99));
  }
}

void CPelagonRawXCTDTSKFile::Read(CProgressDisplay&, const std::string& filePath) {
  path = filePath;
  readError.clear();
  // After a failed read the check is skipped: with no words held, its message would replace the
  // reason.
  if (file.Read(filePath, readError)) CheckFrames();
}

void CPelagonRawXCTDTSKFile::ReadBytes(const std::string& filePath, const std::string& bytes) {
  path = filePath;
  readError.clear();
  file.ReadBytes(bytes);
  CheckFrames();
}

void CPelagonRawXCTDTSKFile::CheckFrames() {
  if (file.FirstWords().empty())
    readError = "The file holds no XCTD frame line (a line of four fields of 32 binary digits, each followed by "
                "a comma).";
}

std::int64_t CPelagonRawXCTDTSKFile::GetXCTDFrameAt(int point) {
  if (point < 0 || static_cast<std::size_t>(point) >= file.FirstWords().size()) return 0;
  // The unsigned word widens without a sign: 0x80000000 gives 2147483648.
  return file.FirstWords()[static_cast<std::size_t>(point)];
}
