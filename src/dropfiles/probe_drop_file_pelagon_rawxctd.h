#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"

// The words of a raw XCTD file: lines of at least 132 characters with commas at 32, 65, 98 and 131; the
// first and the fourth field are 32 binary digits each ("1" sets the bit, most significant first).
class CXCTDTSKRawXCTDFile {
 public:
  // Reads the file; one that cannot be opened leaves both sequences as they were.
  void Read(const std::string& path);
  void ReadBytes(const std::string& bytes);
  const std::vector<std::uint32_t>& FirstWords() const { return first; }
  const std::vector<std::uint32_t>& SecondWords() const { return second; }

 private:
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> second;
};

// A raw XCTD file (".raw_xctd") replayed as the frame words of an air-launched XCTD-01 drop, whole frames
// one word per point.
class CPelagonRawXCTDTSKFile : public CProbeDropFile {
 public:
  static std::string FileExtension() { return ".raw_xctd"; }
  static std::string FileDescription() { return "Pelagon raw XCTD data"; }
  static constexpr const char* kProbeName = "XCTD-01 TSK Air-launched";

  void Read(CProgressDisplay& progress, const std::string& path) override;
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

 private:
  std::string path;
  CXCTDTSKRawXCTDFile file;
};
