#include "probes/xbp/probe_xbp_record.h"

#include "probes/xbp/probe_xbp_configuration.h"

void CXBPRecord::Reset() {
  acquisitionIndex = 0xFFFFFFFFu;
  dropIndex = -1;
  acquisitionTime = dropTime = depth = customDepth = deceleration = voltage = InvalidValue;
}

void CXBPRecord::ClearDropValues() {
  dropIndex = -1;
  dropTime = depth = customDepth = InvalidValue;
}

void CXBPRecord::ClearSensorValues() { deceleration = voltage = AlternateInvalidValue; }

void CXBPRecord::SetAcquisitionIndex(std::uint32_t index, const CXBPProbeConfiguration& configuration) {
  acquisitionIndex = index;
  acquisitionTime = static_cast<double>(index) / configuration.GetSampleRate();
}

void CXBPRecord::SetDropIndex(std::int32_t index, const CXBPProbeConfiguration& configuration) {
  dropIndex = index;
  const double t = static_cast<double>(index) / configuration.GetSampleRate();
  dropTime = t;
  depth = CXBPProbeConfiguration::StandardDepthAt(t);
  customDepth = configuration.CustomDepthAt(t);
}

void CXBPRecord::SetVoltage(double value, const CXBPProbeConfiguration& configuration) {
  voltage = value;
  UpdateDeceleration(configuration);
}

void CXBPRecord::UpdateDeceleration(const CXBPProbeConfiguration& configuration) {
  if (voltage == InvalidValue) {
    ClearSensorValues();
    return;
  }
  if (voltage == AlternateInvalidValue) return;
  deceleration = configuration.GetGain() * voltage;
}

void CXBPRecord::SetDeceleration(double value, const CXBPProbeConfiguration& configuration) {
  if (value == InvalidValue) {
    ClearSensorValues();
    return;
  }
  voltage = value / configuration.GetGain();
  deceleration = value;
}

bool CXBPRecord::IsAtTerminalDepth(CXBPProbeConfiguration& configuration) const {
  if (IsMissing(depth)) return false;
  return configuration.GetTerminalDepth() <= depth;
}
