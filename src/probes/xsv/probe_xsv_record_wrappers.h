#pragma once
#include <deque>

#include "probes/frequency/probe_frequency_columns.h"
#include "probes/xsv/probe_xsv_record.h"

namespace VerudUvizez::XSV::Wrappers {

using VerudUvizez::Wrappers::CRecordColumnOf;
using VerudUvizez::Wrappers::ValueToKey;

// The XSV columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordColumnOf<CXSVRecord, 0, &CXSVRecord::GetAcquisitionTime>;
using CDropTime = CRecordColumnOf<CXSVRecord, 1, &CXSVRecord::GetDropTime, ValueToKey::FromWindowStart>;
using CDepth = CRecordColumnOf<CXSVRecord, 3, &CXSVRecord::GetDepth, ValueToKey::Interpolated>;
using CDepthCustom = CRecordColumnOf<CXSVRecord, 5, &CXSVRecord::GetDepthCustom, ValueToKey::Interpolated>;
using CSoundVelocity = CRecordColumnOf<CXSVRecord, 11, &CXSVRecord::GetSoundVelocity>;
using CSoundVelocityAveraged = CRecordColumnOf<CXSVRecord, 23, &CXSVRecord::GetSoundVelocityAveraged>;
using CFrequency = CRecordColumnOf<CXSVRecord, 14, &CXSVRecord::GetFrequency>;
using CInputPower = CRecordColumnOf<CXSVRecord, 30, &CXSVRecord::GetInputPower>;
using CSignalPower = CRecordColumnOf<CXSVRecord, 31, &CXSVRecord::GetSignalPower>;

// A new column of the given data element id over the records; null for an id no XSV column answers.
CDataWrapper* NewColumn(int dataId, const std::deque<CXSVRecord>& records);

}  // namespace VerudUvizez::XSV::Wrappers
