/*
 * Creates the column object that presents one field of the XCTD records, chosen by data element
 * id.
 */
#include "probes/xctd/probe_xctdtsk_record_wrappers.h"

namespace VerudUvizez::XCTDTSK::Wrappers {

// Each case must name the column whose template id in the header is the same number. Ids 3 and 5
// both read the depth. The object comes from a plain new, so the caller has to see to its
// deletion.
CDataWrapper* NewColumn(int dataId, const std::vector<CXCTDTSKRecord>& records) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records);
    case 1: return new CDropTime(records);
    case 3: return new CDepth(records);
    case 5: return new CDepthCustom(records);
    case 9: return new CTemperature(records);
    case 10: return new CConductivity(records);
    case 11: return new CSoundVelocity(records);
    case 12: return new CSalinity(records);
    case 13: return new CDensity(records);
    case 15: return new CTemperatureNoiseReduced(records);
    case 16: return new CTemperatureAveraged(records);
    case 17: return new CConductivityAveraged(records);
    case 19: return new CConductivityNoiseReduced(records);
    case 23: return new CSoundVelocityAveraged(records);
    case 24: return new CSalinityAveraged(records);
    case 25: return new CDensityAveraged(records);
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XCTDTSK::Wrappers
