#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"

namespace xbp_test {

// A stored XBP drop: voltages or decelerations, with the settings the file carries.
class CFakeDropFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".dta"; }
  std::string GetKindDescription() override { return "stored"; }
  std::string GetProbeTypeName() override { return "XBP"; }
  std::string GetFileName() override { return "stored.dta"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return "77"; }
  bool UsesImperialUnits() override { return feet; }
  std::uint32_t GetPointCount() override {
    return static_cast<std::uint32_t>(voltages.empty() ? decelerations.size() : voltages.size());
  }
  bool HasXBPVoltageData() override { return !voltages.empty(); }
  bool HasXBPDecelerationData() override { return !decelerations.empty(); }
  double GetXBPVoltageAt(int i) override { return voltages[static_cast<std::size_t>(i)]; }
  double GetXBPDecelerationAt(int i) override { return decelerations[static_cast<std::size_t>(i)]; }
  double GetXBPProbeSensitivity() override { return sensitivity; }
  double GetTerminalDepth() override { return terminalDepth; }
  double GetDepthCoefficientB() override { return linear; }
  double GetDepthCoefficientC() override { return quadratic; }
  double GetXBPSampleRate() override { return rate; }
  double GetDepthAt(int i) override {
    return static_cast<std::size_t>(i) < depths.size() ? depths[static_cast<std::size_t>(i)] : InvalidValue;
  }

  bool feet = false;
  std::vector<double> voltages;
  std::vector<double> decelerations;
  double sensitivity = InvalidValue;
  double terminalDepth = InvalidValue;
  double linear = InvalidValue;
  double quadratic = InvalidValue;
  double rate = InvalidValue;  // samples per second the file states
  std::vector<double> depths;  // of the rows that hold one (export data files), by the standard equation
};

// A floating-scale sample word, written from the word layout (bits 15-2 a two's-complement mantissa, bits
// 1-0 the scale code) apart from the code under test.
inline std::uint32_t SampleWord(std::int32_t mantissa, std::uint32_t scale) {
  return ((static_cast<std::uint32_t>(mantissa) & 0x3FFFu) << 2) | (scale & 3u);
}

}  // namespace xbp_test
