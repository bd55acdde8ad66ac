#pragma once
#include <string>
#include <vector>

#include "probes/probe_drop_information.h"

// The termination message and the load phases a drop stores, which no operation of the drop reads back: the
// tests read them here.
struct CProbeDropInformationTestAccess {
  static std::string TerminationMessage(const CProbeDropInformation& information) {
    return information.terminationMessage;
  }
  static const std::vector<std::string>& ProbeLoadPhases(const CProbeDropInformation& information) {
    return information.phases;
  }
};

inline std::string TerminationMessageOf(const CProbeDropInformation& information) {
  return CProbeDropInformationTestAccess::TerminationMessage(information);
}
inline const std::vector<std::string>& ProbeLoadPhasesOf(const CProbeDropInformation& information) {
  return CProbeDropInformationTestAccess::ProbeLoadPhases(information);
}
