#pragma once
#include "probes/probe_chunked_records.h"
#include "probes/probe_record_field_column.h"
#include "probes/xbp/probe_xbp_record.h"

namespace VerudUvizez::XBP::Wrappers {

using Records = CChunkedRecords<CXBPRecord>;

// Every XBP column is keyed by acquisition time.
class CXBP : public VerudUvizez::Wrappers::CRecordColumn<CXBPRecord, Records> {
 public:
  using CRecordColumn::CRecordColumn;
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
// over the reduced records. Null for any other id.
CDataWrapper* NewColumn(int dataId, const Records& records, const Records& reduced);

}  // namespace VerudUvizez::XBP::Wrappers
