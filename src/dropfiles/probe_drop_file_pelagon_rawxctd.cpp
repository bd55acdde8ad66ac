#include "dropfiles/probe_drop_file_pelagon_rawxctd.h"

#include <algorithm>

namespace {

std::uint32_t Word(const std::string& line, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 32; ++i)
    if (line[at + i] == '1') word |= 1u << (31 - i);
  return word;
}

}  // namespace

bool CXCTDTSKRawXCTDFile::Read(const std::string& path, std::string& error,
                               CProbeDropFile::CProgressDisplay* progress) {
  std::string bytes;
  if (!ReadDropFileBytes(path, kMaximumTextDropFileBytes, CPelagonRawXCTDTSKFile::FileDescription(), bytes, error,
                         progress))
    return false;
  ReadBytes(bytes, progress, progress && bytes.size() >= kDropFileBlockBytes);
  return true;
}

void CXCTDTSKRawXCTDFile::ReadBytes(const std::string& bytes, CProbeDropFile::CProgressDisplay* progress,
                                    bool alreadyShown) {
  first.clear();
  second.clear();
  // A count of the bytes read on the progress display: its refreshes let the program answer the operator
  // (and Cancel) while a long file is read. A small file reads too fast to show it.
  const bool shown = progress && bytes.size() >= (1u << 20) && bytes.size() <= kMaximumTextDropFileBytes;
  if (progress) {
    progress->SetCaption("Reading file....");
    progress->SetMaximum(static_cast<int>(std::min<std::size_t>(bytes.size(), kMaximumTextDropFileBytes)));
    progress->SetRefreshStep(64u << 10);
    progress->SetPosition(0);
    if (shown && !alreadyShown) progress->Show();
  }
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (progress && !progress->ShouldContinue()) break;
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    if (progress) progress->Advance(static_cast<std::uint32_t>(std::min(end + 1, bytes.size()) - at));
    at = end + 1;
    if (line.size() < 132 || line[32] != ',' || line[65] != ',' || line[98] != ',' || line[131] != ',') continue;
    first.push_back(Word(line, 0));
    second.push_back(Word(line, 99));
  }
  if (shown) progress->Hide();
}

void CPelagonRawXCTDTSKFile::Read(CProgressDisplay&, const std::string& filePath) {
  path = filePath;
  readError.clear();
  if (file.Read(filePath, readError, nullptr)) CheckFrames();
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
  return file.FirstWords()[static_cast<std::size_t>(point)];
}
