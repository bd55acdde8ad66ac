#pragma once
#include <deque>

#include "probes/probe_record_column.h"
#include "probes/xbt/probe_xbt_record.h"

namespace VerudUvizez::XBT::Wrappers {

// Every XBT column is keyed by acquisition time.
class CXBT : public VerudUvizez::Wrappers::CRecordColumn<CXBTRecord, std::deque<CXBTRecord>> {
 public:
  using CRecordColumn::CRecordColumn;
  double GetRecordKey(const CXBTRecord& record) const override { return Read(record.GetAcquisitionTime()); }
};

#define PELAGON_XBT_COLUMN(Name, Id, Getter)                                              \
  class Name : public CXBT {                                                             \
   public:                                                                               \
    using CXBT::CXBT;                                                                    \
    CDataWrapper* Clone() const override { return new Name(*this); }                    \
    int GetDataId() const override { return Id; }                                        \
    double GetRecordValue(const CXBTRecord& record) const override {                     \
      return Read(record.Getter());                                                      \
    }                                                                                    \
    double MapValueToTime(double value) const override;                                  \
  };

PELAGON_XBT_COLUMN(CAcquisitionTime, 0, GetAcquisitionTime)
PELAGON_XBT_COLUMN(CDropTime, 1, GetDropTime)
PELAGON_XBT_COLUMN(CDepth, 3, GetDepth)
PELAGON_XBT_COLUMN(CDepthIGOSS, 4, GetDepthIGOSS)
PELAGON_XBT_COLUMN(CDepthCustom, 5, GetDepthCustom)
PELAGON_XBT_COLUMN(CResistance, 6, GetResistance)
PELAGON_XBT_COLUMN(CResistanceCal, 32, GetResistanceCal)
PELAGON_XBT_COLUMN(CTemperature, 9, GetTemperature)
PELAGON_XBT_COLUMN(CTemperatureCal, 33, GetTemperatureCal)
PELAGON_XBT_COLUMN(CTemperatureAveraged, 16, GetTemperatureAveraged)
PELAGON_XBT_COLUMN(CTemperatureCalAveraged, 34, GetTemperatureCalAveraged)
PELAGON_XBT_COLUMN(CTemperatureNoiseReduced, 15, GetTemperatureNoiseReduced)
PELAGON_XBT_COLUMN(CTemperatureCalNoiseReduced, 35, GetTemperatureCalNoiseReduced)
PELAGON_XBT_COLUMN(CSoundVelocity, 11, GetSoundVelocity)
PELAGON_XBT_COLUMN(CSoundVelocityAveraged, 23, GetSoundVelocityAveraged)
PELAGON_XBT_COLUMN(CSalinity, 12, GetSalinity)
PELAGON_XBT_COLUMN(CSalinityAveraged, 24, GetSalinityAveraged)
PELAGON_XBT_COLUMN(CDensity, 13, GetDensity)
PELAGON_XBT_COLUMN(CDensityAveraged, 25, GetDensityAveraged)

#undef PELAGON_XBT_COLUMN

// A new column of the given data element id over the records; null for an id no XBT column answers.
CDataWrapper* NewColumn(int dataId, const std::deque<CXBTRecord>& records);

}  // namespace VerudUvizez::XBT::Wrappers
