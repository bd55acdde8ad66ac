#pragma once
#include <deque>

#include "probes/frequency/probe_frequency_columns.h"
#include "probes/xbtair/probe_xbtair_record.h"

namespace VerudUvizez::XBTAir::Wrappers {

using VerudUvizez::Wrappers::CRecordColumnOf;
using VerudUvizez::Wrappers::ValueToKey;
using R = CXBTAirRecord;

// The air-launched XBT columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordColumnOf<R, 0, &R::GetAcquisitionTime>;
using CDropTime = CRecordColumnOf<R, 1, &R::GetDropTime, ValueToKey::FromWindowStart>;
using CDepth = CRecordColumnOf<R, 3, &R::GetDepth, ValueToKey::Interpolated>;
using CDepthCustom = CRecordColumnOf<R, 5, &R::GetDepthCustom, ValueToKey::Interpolated>;
using CTemperature = CRecordColumnOf<R, 9, &R::GetTemperature>;
using CTemperatureValidated = CRecordColumnOf<R, 15, &R::GetTemperatureNoiseReduced>;
using CTemperatureAveraged = CRecordColumnOf<R, 16, &R::GetTemperatureAveraged>;
using CSoundVelocity = CRecordColumnOf<R, 11, &R::GetSoundVelocity>;
using CSoundVelocityAveraged = CRecordColumnOf<R, 23, &R::GetSoundVelocityAveraged>;
using CSalinity = CRecordColumnOf<R, 12, &R::GetSalinity>;
using CSalinityAveraged = CRecordColumnOf<R, 24, &R::GetSalinityAveraged>;
using CDensity = CRecordColumnOf<R, 13, &R::GetDensity>;
using CDensityAveraged = CRecordColumnOf<R, 25, &R::GetDensityAveraged>;
using CFrequency = CRecordColumnOf<R, 14, &R::GetFrequency>;
using CInputPower = CRecordColumnOf<R, 30, &R::GetInputPower>;
using CSignalPower = CRecordColumnOf<R, 31, &R::GetSignalPower>;

// A new column of the given data element id over the records; null for an id no air-launched XBT column
// answers.
CDataWrapper* NewColumn(int dataId, const std::deque<CXBTAirRecord>& records);

}  // namespace VerudUvizez::XBTAir::Wrappers
