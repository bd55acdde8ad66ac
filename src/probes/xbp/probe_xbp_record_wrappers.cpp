/*
 * Makes the column object for a data element id, handing it either the full records or the reduced
 * ones. The caller receives a new object and must test for null.
 */
#include "probes/xbp/probe_xbp_record_wrappers.h"

namespace VerudUvizez::XBP::Wrappers {

CDataWrapper* NewColumn(int dataId, const Records& records, const Records& reduced, const double* rowGap) {
  switch (dataId) {
    case 0: return new CAcquisitionTime(records, rowGap);
    case 1: return new CDropTime(records, rowGap);
    case 3: return new CDepth(records, rowGap);
    case 5: return new CDepthCustom(records, rowGap);
    // The same class serves 5000 here and 5010 below; only the record list handed in differs.
    case 5000: return new CDeceleration(records, rowGap);
    case 5001: return new CVoltage(records, rowGap);
    case 5010: return new CDeceleration(reduced, rowGap);
    case 5011: return new CVoltage(reduced, rowGap);
    case 5012: return new CAcquisitionTime(reduced, rowGap);
    case 5013: return new CDropTime(reduced, rowGap);
    case 5014: return new CDepth(reduced, rowGap);
    case 5015: return new CDepthCustom(reduced, rowGap);
    default: return nullptr;
  }
}

}  // namespace VerudUvizez::XBP::Wrappers
