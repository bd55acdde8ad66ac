/*
 * Helpers for the XBT tests: an inverse of the thermistor equation, which makes a resistance for a
 * wanted temperature, and a stored drop held in memory. A test fills the drop's public fields and
 * uses it as a CProbeDropFile. The data getters answer from those fields at each call, and a
 * number left at InvalidValue or an empty list stands for something the file does not hold.
 */
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/probe_xbt_record.h"

namespace xbt_test {

// The thermistor resistance that gives a temperature by the default equation (Newton on ln R).
inline double ResistanceFor(double celsius) {
  double l = std::log(7855.160757);
  // Newton steps on f(l) = a + b*l + c*l^2 + d*l^3 - 1/T, with T in kelvin and df its slope. The
  // start is the resistance for 15 °C, so for 15 the first f is already near zero. A fixed 60
  // rounds take the place of a convergence test.
  for (int i = 0; i < 60; ++i) {
    const double a = CXBTProbeConfiguration::kThermistorA, b = CXBTProbeConfiguration::kThermistorB;
    const double c = CXBTProbeConfiguration::kThermistorC, d = CXBTProbeConfiguration::kThermistorD;
    const double f = a + b * l + c * l * l + d * l * l * l - 1.0 / (celsius + 273.15);
    const double df = b + 2 * c * l + 3 * d * l * l;
    l -= f / df;
  }
  return std::exp(l);
}

// A stored drop as a reader gives it.
class CFakeDropFile : public CProbeDropFile {
 public:
  void Read(CProgressDisplay&, const std::string&) override {}
  void WriteDebugDump(CProgressDisplay&, const std::string&) override {}
  std::string GetKindExtension() override { return ".rdf"; }
  std::string GetKindDescription() override { return "stored"; }
  std::string GetProbeTypeName() override { return "T-7"; }
  std::string GetFileName() override { return "stored.rdf"; }
  std::string GetSequenceNumber() override { return "1"; }
  std::string GetProbeSerialNumber() override { return "123"; }
  std::string GetDeviceTypeName() override { return "ZR40"; }
  bool UsesImperialUnits() override { return feet; }
  bool HasResistanceData() override { return !resistances.empty(); }
  bool IsCalibratedTemperatureOnly() override { return false; }
  bool IsUncalibratedTemperatureOnly() override { return true; }
  // Resistances win when both lists are filled, so the temperatures must then be at least as many
  // for each index below this count to be valid in both.
  std::uint32_t GetPointCount() override {
    return static_cast<std::uint32_t>(resistances.empty() ? temperatures.size() : resistances.size());
  }
  double GetResistanceAt(int i) override { return resistances[static_cast<std::size_t>(i)]; }
  double GetTemperatureAt(int i) override { return temperatures[static_cast<std::size_t>(i)]; }
  double GetDepthAt(int i) override { return depths.empty() ? InvalidValue : depths[static_cast<std::size_t>(i)]; }
  double GetTerminalDepth() override { return terminalDepth; }
  double GetDepthCoefficientB() override { return linear; }
  double GetDepthCoefficientC() override { return quadratic; }

  bool feet = false;
  std::vector<double> resistances;
  std::vector<double> temperatures;
  std::vector<double> depths;  // empty: the file stores none
  double terminalDepth = InvalidValue;
  double linear = InvalidValue;
  double quadratic = InvalidValue;
};

}  // namespace xbt_test
