/*
 * Turns a data element id into a freshly allocated column over the given records, with one switch
 * case per id that has a column type. Ids 11 and 20 both give CSoundVelocity, whose template id is
 * 11, so a column asked for as 20 is of the type built for 11. Nothing here keeps the pointer: the
 * caller owns it and must handle null.
 */
#include "probes/xbt/probe_xbt_record_wrappers.h"

namespace VerudUvizez::XBT::Wrappers {

CDataWrapper* NewColumn(int dataId, const Records& records) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records);
    case 1: return new CDropTime(records);
    case 3: return new CDepth(records);
    case 4: return new CDepthIGOSS(records);
    case 5: return new CDepthCustom(records);
    case 6: return new CResistance(records);
    case 9: return new CTemperature(records);
    case 11:
    case 20: return new CSoundVelocity(records);  // 20 reads the plain sound velocity
    case 12: return new CSalinity(records);
    case 13: return new CDensity(records);
    case 15: return new CTemperatureNoiseReduced(records);
    case 16: return new CTemperatureAveraged(records);
    case 23: return new CSoundVelocityAveraged(records);
    case 24: return new CSalinityAveraged(records);
    case 25: return new CDensityAveraged(records);
    case 32: return new CResistanceCal(records);
    case 33: return new CTemperatureCal(records);
    case 34: return new CTemperatureCalAveraged(records);
    case 35: return new CTemperatureCalNoiseReduced(records);
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XBT::Wrappers
