/*
 * Unsets a record's drop values, works its voltage back from a given deceleration, and tests its
 * depth against the terminal depth.
 */
#include "probes/xbp/probe_xbp_record.h"

#include "probes/xbp/probe_xbp_configuration.h"

void CXBPRecord::ClearDropValues() {
  dropIndex = -1;
  dropTime = depth = customDepth = InvalidValue;
}

void CXBPRecord::SetDeceleration(double value, const CXBPProbeConfiguration& configuration) {
  if (value == InvalidValue) {
    ClearSensorValues();
    return;
  }
  // Undoes UpdateDeceleration: gain times this voltage is the deceleration again.
  voltage = value / configuration.GetGain();
  deceleration = value;
}

bool CXBPRecord::IsAtTerminalDepth(CXBPProbeConfiguration& configuration) const {
  if (IsMissing(depth)) return false;
  return configuration.GetTerminalDepth() <= depth;
}
