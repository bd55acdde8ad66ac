#pragma once
#include <deque>

#include "probes/probe_record_field_column.h"
#include "probes/xbtair/probe_xbtair_record.h"

namespace VerudUvizez::XBTAir::Wrappers {

using VerudUvizez::Wrappers::CRecordFieldColumn;
using VerudUvizez::Wrappers::ValueKey;

// The family base every column below derives from: the key at a position, the record's acquisition time,
// is defined once here.
using CXBTAir = VerudUvizez::Wrappers::CRecordColumn<CXBTAirRecord>;
using R = CXBTAirRecord;

// The air-launched XBT columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordFieldColumn<R, 0, &R::GetAcquisitionTime>;
using CDropTime = CRecordFieldColumn<R, 1, &R::GetDropTime, ValueKey::FromWindowStart>;
using CDepth = CRecordFieldColumn<R, 3, &R::GetDepth, ValueKey::Interpolated>;
using CDepthCustom = CRecordFieldColumn<R, 5, &R::GetDepthCustom, ValueKey::Interpolated>;
using CTemperature = CRecordFieldColumn<R, 9, &R::GetTemperature>;
using CTemperatureValidated = CRecordFieldColumn<R, 15, &R::GetTemperatureNoiseReduced>;
using CTemperatureAveraged = CRecordFieldColumn<R, 16, &R::GetTemperatureAveraged>;
using CSoundVelocity = CRecordFieldColumn<R, 11, &R::GetSoundVelocity>;
using CSoundVelocityAveraged = CRecordFieldColumn<R, 23, &R::GetSoundVelocityAveraged>;
using CSalinity = CRecordFieldColumn<R, 12, &R::GetSalinity>;
using CSalinityAveraged = CRecordFieldColumn<R, 24, &R::GetSalinityAveraged>;
using CDensity = CRecordFieldColumn<R, 13, &R::GetDensity>;
using CDensityAveraged = CRecordFieldColumn<R, 25, &R::GetDensityAveraged>;
using CFrequency = CRecordFieldColumn<R, 14, &R::GetFrequency>;
using CInputPower = CRecordFieldColumn<R, 30, &R::GetInputPower>;
using CSignalPower = CRecordFieldColumn<R, 31, &R::GetSignalPower>;

// A new column of the given data element id over the records; null for an id no air-launched XBT column
// answers.
CDataWrapper* NewColumn(int dataId, const std::deque<CXBTAirRecord>& records);

}  // namespace VerudUvizez::XBTAir::Wrappers
