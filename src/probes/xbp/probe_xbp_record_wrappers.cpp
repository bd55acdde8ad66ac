#include "probes/xbp/probe_xbp_record_wrappers.h"

namespace VerudUvizez::XBP::Wrappers {

CDataWrapper* NewColumn(int dataId, const Records& records, const Records& reduced) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records);
    case 1: return new CDropTime(records);
    case 3: return new CDepth(records);
    case 5: return new CDepthCustom(records);
    case 5000: return new CDeceleration(records);
    case 5001: return new CVoltage(records);
    case 5010: return new CDeceleration(reduced);
    case 5011: return new CVoltage(reduced);
    case 5012: return new CAcquisitionTime(reduced);
    case 5013: return new CDropTime(reduced);
    case 5014: return new CDepth(reduced);
    case 5015: return new CDepthCustom(reduced);
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XBP::Wrappers
