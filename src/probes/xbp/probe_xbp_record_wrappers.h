#pragma once
#include "probes/probe_chunked_records.h"
#include "probes/probe_record_field_column.h"
#include "probes/xbp/probe_xbp_record.h"

namespace VerudUvizez::XBP::Wrappers {

using Records = CChunkedRecords<CXBPRecord>;

// Every XBP column is keyed by acquisition time. Over the rows of a stored drop (inflection points, the
// reduced records), two rows next to each other are neighbours however far apart their times lie: with the
// two seconds of a live drop's gap, a graph of inflection points many seconds apart draws no line at all.
class CXBP : public VerudUvizez::Wrappers::CRecordColumn<CXBPRecord, Records> {
 public:
  // rowGap: the processing's widest step between stored rows (0 for a live drop), read when asked, so that
  // a column made before the rows came follows them.
  explicit CXBP(const Records& records, const double* rowGap = nullptr) : CRecordColumn(records), rowGap(rowGap) {}
  double GetGapTolerance() const override {
    const double tolerance = CRecordColumn::GetGapTolerance();
    return rowGap && *rowGap > tolerance ? *rowGap : tolerance;
  }

 private:
  const double* rowGap;
};

using VerudUvizez::Wrappers::CFieldColumn;
using VerudUvizez::Wrappers::ValueKey;
using CAcquisitionTime = CFieldColumn<CXBP, CXBPRecord, 0, &CXBPRecord::GetAcquisitionTime>;
using CDropTime = CFieldColumn<CXBP, CXBPRecord, 1, &CXBPRecord::GetDropTime, ValueKey::FromWindowStart>;
using CDepth = CFieldColumn<CXBP, CXBPRecord, 3, &CXBPRecord::GetDepth, ValueKey::Interpolated>;
using CDepthCustom = CFieldColumn<CXBP, CXBPRecord, 5, &CXBPRecord::GetCustomDepth, ValueKey::Interpolated>;
using CDeceleration = CFieldColumn<CXBP, CXBPRecord, 5010, &CXBPRecord::GetDeceleration, ValueKey::None, true>;
using CVoltage = CFieldColumn<CXBP, CXBPRecord, 5011, &CXBPRecord::GetVoltage, ValueKey::None, true>;

// The XBP columns by the drop's data element ids: 0, 1, 3, 5, 5000 and 5001 over every record, 5010 to 5015
// over the reduced records, with the stored rows' gap (CXBP). Null for any other id.
CDataWrapper* NewColumn(int dataId, const Records& records, const Records& reduced, const double* rowGap = nullptr);

}  // namespace VerudUvizez::XBP::Wrappers
