/*
 * Picks the column type for a data element id and builds it over the given records.
 */
#include "probes/xsv/probe_xsv_record_wrappers.h"

namespace VerudUvizez::XSV::Wrappers {

CDataWrapper* NewColumn(int dataId, const std::deque<CXSVRecord>& records) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records);
    case 1: return new CDropTime(records);
    case 3: return new CDepth(records);
    case 5: return new CDepthCustom(records);
    case 11: return new CSoundVelocity(records);
    case 14: return new CFrequency(records);
    case 23: return new CSoundVelocityAveraged(records);
    case 30: return new CInputPower(records);
    case 31: return new CSignalPower(records);
    // Id 20 would end here too, so CXSVProbeDrop turns it into 11 before it calls.
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XSV::Wrappers
