/*
 * Converts ohms to °C with fixed coefficients, needing no configuration object, and strips a
 * record of its launch-dependent values.
 */
#include "probes/xbt/probe_xbt_record.h"

#include <cmath>

#include "probes/xbt/probe_xbt_configuration.h"

double CXBTRecord::ThermistorTemperature(double ohms) {
  return ThermistorEquation(ohms, CXBTProbeConfiguration::kThermistorA, CXBTProbeConfiguration::kThermistorB,
                  CXBTProbeConfiguration::kThermistorC, CXBTProbeConfiguration::kThermistorD);
}

void CXBTRecord::ClearDropValues() {
  dropIndex = -1;
  dropTime = InvalidValue;
  // storedDepth is left alone, so a later SetDropIndex puts it back into depth and depthCustom.
  depth = depthIGOSS = depthCustom = InvalidValue;
  soundVelocity = soundVelocityAveraged = salinity = density = densityAveraged = InvalidValue;
}

