#pragma once
#include <vector>

#include "probes/probe_record_field_column.h"
#include "probes/xctd/probe_xctdtsk_record.h"

namespace VerudUvizez::XCTDTSK::Wrappers {

using VerudUvizez::Wrappers::CRecordFieldColumn;
using VerudUvizez::Wrappers::ValueKey;
using R = CXCTDTSKRecord;
using Records = std::vector<R>;

// The base of every XCTD column.
using CXCTDTSK = VerudUvizez::Wrappers::CRecordColumn<R, Records>;

// The XCTD columns by data element id, each keyed by acquisition time.
using CAcquisitionTime = CRecordFieldColumn<R, 0, &R::GetAcquisitionTime, ValueKey::None, Records>;
using CDropTime = CRecordFieldColumn<R, 1, &R::GetDropTime, ValueKey::FromWindowStart, Records>;
using CDepth = CRecordFieldColumn<R, 3, &R::GetDepth, ValueKey::Interpolated, Records>;
using CDepthCustom = CRecordFieldColumn<R, 5, &R::GetDepth, ValueKey::Interpolated, Records>;
using CTemperature = CRecordFieldColumn<R, 9, &R::GetTemperature, ValueKey::None, Records>;
using CTemperatureNoiseReduced = CRecordFieldColumn<R, 15, &R::GetTemperatureNoiseReduced, ValueKey::None, Records>;
using CTemperatureAveraged = CRecordFieldColumn<R, 16, &R::GetTemperatureAveraged, ValueKey::None, Records>;
using CConductivity = CRecordFieldColumn<R, 10, &R::GetConductivity, ValueKey::None, Records>;
using CConductivityNoiseReduced = CRecordFieldColumn<R, 19, &R::GetConductivityNoiseReduced, ValueKey::None, Records>;
using CConductivityAveraged = CRecordFieldColumn<R, 17, &R::GetConductivityAveraged, ValueKey::None, Records>;
using CSoundVelocity = CRecordFieldColumn<R, 11, &R::GetSoundVelocity, ValueKey::None, Records>;
using CSoundVelocityAveraged = CRecordFieldColumn<R, 23, &R::GetSoundVelocityAveraged, ValueKey::None, Records>;
using CSalinity = CRecordFieldColumn<R, 12, &R::GetSalinity, ValueKey::None, Records>;
using CSalinityAveraged = CRecordFieldColumn<R, 24, &R::GetSalinityAveraged, ValueKey::None, Records>;
using CDensity = CRecordFieldColumn<R, 13, &R::GetDensity, ValueKey::None, Records>;
using CDensityAveraged = CRecordFieldColumn<R, 25, &R::GetDensityAveraged, ValueKey::None, Records>;

// A new column of the given data element id over the records; null for an id no XCTD column answers.
CDataWrapper* NewColumn(int dataId, const std::vector<CXCTDTSKRecord>& records);

}  // namespace VerudUvizez::XCTDTSK::Wrappers
