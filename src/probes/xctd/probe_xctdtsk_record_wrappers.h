#pragma once
#include <vector>

#include "probes/probe_record_column.h"
#include "probes/xctd/probe_xctdtsk_record.h"

namespace VerudUvizez::XCTDTSK::Wrappers {

// Every XCTD column is keyed by acquisition time.
class CXCTDTSK : public VerudUvizez::Wrappers::CRecordColumn<CXCTDTSKRecord, std::vector<CXCTDTSKRecord>> {
 public:
  using CRecordColumn::CRecordColumn;
  double GetRecordKey(const CXCTDTSKRecord& record) const override { return Read(record.GetAcquisitionTime()); }
};

#define PELAGON_XCTD_COLUMN(Name, Id, Getter)                                          \
  class Name : public CXCTDTSK {                                                       \
   public:                                                                             \
    using CXCTDTSK::CXCTDTSK;                                                          \
    CDataWrapper* Clone() const override { return new Name(*this); }                   \
    int GetDataId() const override { return Id; }                                      \
    double GetRecordValue(const CXCTDTSKRecord& record) const override {               \
      return Read(record.Getter());                                                    \
    }                                                                                  \
    double MapValueToTime(double value) const override;                                \
  };

PELAGON_XCTD_COLUMN(CAcquisitionTime, 0, GetAcquisitionTime)
PELAGON_XCTD_COLUMN(CDropTime, 1, GetDropTime)
PELAGON_XCTD_COLUMN(CDepth, 3, GetDepth)
PELAGON_XCTD_COLUMN(CDepthCustom, 5, GetDepth)
PELAGON_XCTD_COLUMN(CTemperature, 9, GetTemperature)
PELAGON_XCTD_COLUMN(CTemperatureNoiseReduced, 15, GetTemperatureNoiseReduced)
PELAGON_XCTD_COLUMN(CTemperatureAveraged, 16, GetTemperatureAveraged)
PELAGON_XCTD_COLUMN(CConductivity, 10, GetConductivity)
PELAGON_XCTD_COLUMN(CConductivityNoiseReduced, 19, GetConductivityNoiseReduced)
PELAGON_XCTD_COLUMN(CConductivityAveraged, 17, GetConductivityAveraged)
PELAGON_XCTD_COLUMN(CSoundVelocity, 11, GetSoundVelocity)
PELAGON_XCTD_COLUMN(CSoundVelocityAveraged, 23, GetSoundVelocityAveraged)
PELAGON_XCTD_COLUMN(CSalinity, 12, GetSalinity)
PELAGON_XCTD_COLUMN(CSalinityAveraged, 24, GetSalinityAveraged)
PELAGON_XCTD_COLUMN(CDensity, 13, GetDensity)
PELAGON_XCTD_COLUMN(CDensityAveraged, 25, GetDensityAveraged)

#undef PELAGON_XCTD_COLUMN

// A new column of the given data element id over the records; null for an id no XCTD column answers.
CDataWrapper* NewColumn(int dataId, const std::vector<CXCTDTSKRecord>& records);

}  // namespace VerudUvizez::XCTDTSK::Wrappers
