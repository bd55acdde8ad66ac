/*
 * Builds the column object for a data element id over a family's records. Each case number repeats
 * the id in that column's alias in the header, so the two must change together. The object comes
 * from plain new and is not kept here, so releasing it falls to the caller.
 */
#include "probes/xbtair/probe_xbtair_record_wrappers.h"

namespace VerudUvizez::XBTAir::Wrappers {

CDataWrapper* NewColumn(int dataId, const std::deque<CXBTAirRecord>& records) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records);
    case 1: return new CDropTime(records);
    case 3: return new CDepth(records);
    case 5: return new CDepthCustom(records);
    case 9: return new CTemperature(records);
    case 11: return new CSoundVelocity(records);
    case 12: return new CSalinity(records);
    case 13: return new CDensity(records);
    case 14: return new CFrequency(records);
    case 15: return new CTemperatureValidated(records);
    case 16: return new CTemperatureAveraged(records);
    case 23: return new CSoundVelocityAveraged(records);
    case 24: return new CSalinityAveraged(records);
    case 25: return new CDensityAveraged(records);
    case 30: return new CInputPower(records);
    case 31: return new CSignalPower(records);
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XBTAir::Wrappers
