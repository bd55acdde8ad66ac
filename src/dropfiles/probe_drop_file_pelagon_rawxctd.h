#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "dropfiles/probe_drop_file.h"

// The words of a raw XCTD file: lines of at least 132 characters with commas at 32, 65, 98 and 131; the
// first and the fourth field are 32 binary digits each ("1" sets the bit, most significant first).
class CXCTDTSKRawXCTDFile {
 public:
  // Reads the file; one that cannot be opened or is larger than a raw XCTD file can be leaves both
  // sequences as they were and answers false with the reason.
  // It answers because a failed read must say why: a missing file would look like an empty drop.
  bool Read(const std::string& path, std::string& error);
  // The lines of a file already read (both sequences emptied first).
  // Read's parse split off so that the reader's tests and fuzz target can feed bytes without a file.
  void ReadBytes(const std::string& bytes);
  // The words the reader replays; the second sequence is kept but nothing reads it.
  const std::deque<std::uint32_t>& FirstWords() const { return first; }

 private:
  // They grow at their end without moving what they hold: a long file is not copied again and again.
  std::deque<std::uint32_t> first;
  std::deque<std::uint32_t> second;
};

// A raw XCTD file (".raw_xctd") replayed as the frame words of an XCTD-01 drop, whole frames
// one word per point. A file without one frame line is refused with its reason: opened, a missing, foreign or
// emptied file would show as an empty drop whose read had gone well. Other lines that are no frame line are
// passed over without a message.
class CPelagonRawXCTDTSKFile : public CProbeDropFile {
 public:
  static std::string FileExtension() { return ".raw_xctd"; }
  static std::string FileDescription() { return "Pelagon raw XCTD data"; }
  static constexpr const char* kProbeName = "XCTD-01 TSK Air-launched";

  void Read(CProgressDisplay& progress, const std::string& path) override;
  // Read's parse on bytes held in memory, for the tests and the fuzz target, which have no file to open.
  void ReadBytes(const std::string& path, const std::string& bytes);
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  std::string GetFileName() override { return path; }
  std::string GetProbeTypeName() override { return kProbeName; }
  std::string GetSequenceNumber() override { return {}; }
  std::string GetProbeSerialNumber() override { return {}; }
  std::uint32_t GetPointCount() override { return static_cast<std::uint32_t>(file.FirstWords().size()); }
  bool HasRawXCTDFrames() override { return true; }
  bool AreXCTDFramesSynchronized() override { return true; }
  std::int64_t GetXCTDFrameAt(int point) override;
  std::string GetReadError() override { return readError; }

 private:
  void CheckFrames();

  std::string path;
  std::string readError;
  CXCTDTSKRawXCTDFile file;
};
