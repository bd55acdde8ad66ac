#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "foundation/invalid_value.h"

namespace frequency_test {

// A stored XSV or air-launched XBT drop as a reader gives it: one entry per row in each column used (an
// empty column reads as missing).
class CFakeFrequencyDropFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".dta"; }
  std::string GetKindDescription() override { return "stored"; }
  std::string GetProbeTypeName() override { return probeName; }
  std::string GetFileName() override { return "stored.dta"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return "77"; }
  bool UsesImperialUnits() override { return feet; }
  bool GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) override {
    year = 2024, month = 3, day = 7;
    return true;
  }
  bool GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) override {
    hour = 10, minute = 0, second = 0;
    return true;
  }
  std::uint32_t GetPointCount() override { return rows; }
  double GetDepthAt(int i) override { return At(depths, i); }
  double GetTemperatureAt(int i) override { return At(temperatures, i); }
  double GetSoundVelocityAt(int i) override { return At(velocities, i); }
  double GetAirXBTFrequencyAt(int i) override { return At(frequencies, i); }
  double GetXSVFrequencyAt(int i) override { return At(frequencies, i); }
  double GetTerminalDepth() override { return terminalDepth; }
  double GetDepthCoefficientB() override { return linear; }
  double GetDepthCoefficientC() override { return quadratic; }

  std::string probeName = "XSV-01";
  bool feet = false;
  std::uint32_t rows = 0;
  std::vector<double> depths, temperatures, velocities, frequencies;
  double terminalDepth = InvalidValue;
  double linear = InvalidValue;
  double quadratic = InvalidValue;

 private:
  static double At(const std::vector<double>& column, int i) {
    return static_cast<std::size_t>(i) < column.size() ? column[static_cast<std::size_t>(i)] : InvalidValue;
  }
};

// The XSV frequency that gives a sound velocity with the default coefficients.
inline double XSVFrequencyFor(double soundVelocity) { return soundVelocity / (6.656325 + soundVelocity * 3.008e-05); }

// The air-launched XBT frequency that gives a temperature, by Newton's method on the polynomial written out
// here (not the code under test).
inline double AXBTFrequencyFor(double celsius) {
  const double a[6] = {-126.662, 0.219954, -0.000170596, 7.70534e-08, -1.79581e-11, 1.73823e-15};
  double f = 2000.0;
  for (int n = 0; n < 60; ++n) {
    double t = 0, slope = 0;
    for (int k = 0; k < 6; ++k) {
      t += a[k] * std::pow(f, k);
      if (k > 0) slope += k * a[k] * std::pow(f, k - 1);
    }
    f -= (t - celsius) / slope;
  }
  return f;
}

}  // namespace frequency_test
