/*
 * Builds the texts and coefficient helpers that the probe families share from the virtual getters
 * and setters each family implements, so the values a family reports show up here unchanged.
 */
#include "probes/probe_configuration.h"

#include "dataset/artifacts_interface.h"
#include "foundation/file_filter.h"

CProbeConfiguration::~CProbeConfiguration() = default;

std::string CProbeConfiguration::GetTerminalDepthText() { return GeneralValueText(GetTerminalDepth()); }

std::string CProbeConfiguration::GetFallRateEquationText() {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  GetFallRateCoefficients(a, b, c);
  const auto term = [](double value, const char* power) {
    // The sign becomes the operator and only the magnitude is formatted: c = -0.002 gives " -
    // 0.002" before the power, not " + -0.002".
    const bool negative = value < 0.0;
    return std::string(negative ? " - " : " + ") + GeneralValueText(negative ? -value : value) + "\xB7t" + power;
  };
  return GeneralValueText(a) + term(b, "") + term(c, "\xB2");
}

bool CProbeConfiguration::SetCustomCoefficientsInTurn(double a, double b, double c) {
  return SetCustomCoefficientA(a) && SetCustomCoefficientB(b) && SetCustomCoefficientC(c);
}

// A family may build GetFallRateCoefficients on this, but not its single getters: they are called
// here and would recurse.
void CProbeConfiguration::GetEffectiveCoefficients(double& a, double& b, double& c) {
  a = GetFallRateCoefficientA();
  b = GetFallRateCoefficientB();
  c = GetFallRateCoefficientC();
}

void CProbeConfiguration::AddFileFilters(MetFileIO::CFileFilter& filter) {
  filter.Add(MetFileIO::CFileFilterElement(GetProbeFileExtension(), GetTypeName()));
}
