#pragma once

#include "probes/probe_chunked_records.h"
#include "probes/probe_record_field_column.h"
#include "probes/xbt/probe_xbt_record.h"

namespace VerudUvizez::XBT::Wrappers {

using VerudUvizez::Wrappers::CRecordFieldColumn;
using VerudUvizez::Wrappers::ValueKey;
using R = CXBTRecord;
using Records = CChunkedRecords<R>;
// The keyed XBT column every column below derives from (its key is the record's acquisition time).
using CXBT = VerudUvizez::Wrappers::CDataWrapper<R, Records>;

// The XBT columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordFieldColumn<R, 0, &R::GetAcquisitionTime, ValueKey::None, Records>;
using CDropTime = CRecordFieldColumn<R, 1, &R::GetDropTime, ValueKey::FromWindowStart, Records>;
using CDepth = CRecordFieldColumn<R, 3, &R::GetDepth, ValueKey::Interpolated, Records>;
using CDepthIGOSS = CRecordFieldColumn<R, 4, &R::GetDepthIGOSS, ValueKey::Interpolated, Records>;
using CDepthCustom = CRecordFieldColumn<R, 5, &R::GetDepthCustom, ValueKey::Interpolated, Records>;
using CResistance = CRecordFieldColumn<R, 6, &R::GetResistance, ValueKey::None, Records>;
using CResistanceCal = CRecordFieldColumn<R, 32, &R::GetResistanceCal, ValueKey::None, Records>;
using CTemperature = CRecordFieldColumn<R, 9, &R::GetTemperature, ValueKey::None, Records>;
using CTemperatureCal = CRecordFieldColumn<R, 33, &R::GetTemperatureCal, ValueKey::None, Records>;
using CTemperatureAveraged = CRecordFieldColumn<R, 16, &R::GetTemperatureAveraged, ValueKey::None, Records>;
using CTemperatureCalAveraged = CRecordFieldColumn<R, 34, &R::GetTemperatureCalAveraged, ValueKey::None, Records>;
using CTemperatureNoiseReduced = CRecordFieldColumn<R, 15, &R::GetTemperatureNoiseReduced, ValueKey::None, Records>;
using CTemperatureCalNoiseReduced = CRecordFieldColumn<R, 35, &R::GetTemperatureCalNoiseReduced, ValueKey::None, Records>;
using CSoundVelocity = CRecordFieldColumn<R, 11, &R::GetSoundVelocity, ValueKey::None, Records>;
using CSoundVelocityAveraged = CRecordFieldColumn<R, 23, &R::GetSoundVelocityAveraged, ValueKey::None, Records>;
using CSalinity = CRecordFieldColumn<R, 12, &R::GetSalinity, ValueKey::None, Records>;
using CSalinityAveraged = CRecordFieldColumn<R, 24, &R::GetSalinityAveraged, ValueKey::None, Records>;
using CDensity = CRecordFieldColumn<R, 13, &R::GetDensity, ValueKey::None, Records>;
using CDensityAveraged = CRecordFieldColumn<R, 25, &R::GetDensityAveraged, ValueKey::None, Records>;

// A new column of the given data element id over the records; null for an id no XBT column answers.
CDataWrapper* NewColumn(int dataId, const Records& records);

}  // namespace VerudUvizez::XBT::Wrappers
