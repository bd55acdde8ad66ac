#pragma once
#include <deque>

#include "probes/probe_record_field_column.h"
#include "probes/xsv/probe_xsv_record.h"

namespace VerudUvizez::XSV::Wrappers {

using VerudUvizez::Wrappers::CRecordFieldColumn;
using VerudUvizez::Wrappers::ValueKey;

// The family base every column below derives from: the key at a position, the record's acquisition time,
// is defined once here.
using CXSV = VerudUvizez::Wrappers::CRecordColumn<CXSVRecord>;

// The XSV columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordFieldColumn<CXSVRecord, 0, &CXSVRecord::GetAcquisitionTime>;
using CDropTime = CRecordFieldColumn<CXSVRecord, 1, &CXSVRecord::GetDropTime, ValueKey::FromWindowStart>;
using CDepth = CRecordFieldColumn<CXSVRecord, 3, &CXSVRecord::GetDepth, ValueKey::Interpolated>;
using CDepthCustom = CRecordFieldColumn<CXSVRecord, 5, &CXSVRecord::GetDepthCustom, ValueKey::Interpolated>;
using CSoundVelocity = CRecordFieldColumn<CXSVRecord, 11, &CXSVRecord::GetSoundVelocity>;
using CSoundVelocityAveraged = CRecordFieldColumn<CXSVRecord, 23, &CXSVRecord::GetSoundVelocityAveraged>;
using CFrequency = CRecordFieldColumn<CXSVRecord, 14, &CXSVRecord::GetFrequency>;
using CInputPower = CRecordFieldColumn<CXSVRecord, 30, &CXSVRecord::GetInputPower>;
using CSignalPower = CRecordFieldColumn<CXSVRecord, 31, &CXSVRecord::GetSignalPower>;

// A new column of the given data element id over the records; null for an id no XSV column answers.
CDataWrapper* NewColumn(int dataId, const std::deque<CXSVRecord>& records);

}  // namespace VerudUvizez::XSV::Wrappers
