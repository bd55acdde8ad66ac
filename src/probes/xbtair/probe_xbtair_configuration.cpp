/*
 * Creates the copies, drops and built-in prototype of the air-launched XBT configuration and runs
 * its dialog through one editor function shared by all instances. Both dialog paths hand that
 * function a clone, and only an accepted edit is copied back. Until SetEditor has installed one,
 * Configure answers false and ShowReadOnly 0.
 */
#include "probes/xbtair/probe_xbtair_configuration.h"

#include "probes/xbtair/probe_xbtair_drop.h"

namespace {
CXBTAirProbeConfiguration::Editor xbtAirEditor = nullptr;
}  // namespace

void CXBTAirProbeConfiguration::SetEditor(Editor e) { xbtAirEditor = e; }

std::unique_ptr<CXBTAirProbeConfiguration> CXBTAirProbeConfiguration::CloneXBTAir() const {
  auto copy = std::make_unique<CXBTAirProbeConfiguration>();
  copy->SetName(GetName());
  copy->CopySettings(*this);
  return copy;
}

bool CXBTAirProbeConfiguration::Configure() {
  if (xbtAirEditor == nullptr) return false;
  auto working = CloneXBTAir();
  // A refusal returns before the two copies below, so name and settings are taken over together or
  // not at all.
  if (!xbtAirEditor(*working, false)) return false;
  SetName(working->GetName());
  CopySettings(*working);
  return true;
}

int CXBTAirProbeConfiguration::ShowReadOnly() {
  if (xbtAirEditor == nullptr) return 0;
  auto copy = CloneXBTAir();  // nothing the dialog does can reach this configuration
  return xbtAirEditor(*copy, true) ? 1 : 0;
}

std::shared_ptr<CProbeDrop> CXBTAirProbeConfiguration::CreateProbeDrop(CVerudUvizezApplication* application) {
  return std::make_shared<CXBTAirProbeDrop>(application, *this);
}

std::shared_ptr<CProbeDropAcquisition> CXBTAirProbeConfiguration::CreateProbeDropAcquisition(
    CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) {
  return std::make_shared<CXBTAirProbeDropAcquisition>(application, *this, dropConfiguration);
}

std::unique_ptr<CXBTAirProbeConfiguration> NewXBTAirPrototype() {
  auto prototype = std::make_unique<CXBTAirProbeConfiguration>();
  prototype->SetName("AXBT (Air-launched)");
  return prototype;
}
