/*
 * Turns a data element id into a column object that reads one value from each XCP record. The
 * fixed table kColumns pairs every id with a plain reading function and, for drop time and depth,
 * with the kind of key lookup the column supports. NewColumn searches that table and copies the
 * matching row into a CXCPColumn. From then on the column works through its stored function
 * pointer and never returns to the table.
 */
#include "probes/xcp/probe_xcp_record_wrappers.h"

namespace VerudUvizez::XCP::Wrappers {

// Goes by the key kind the column got from its table row. Rows that name none, such as temperature
// or even acquisition time (id 0), have no reverse lookup here and answer the missing value.
double CXCPColumn::MapValueToTime(double value) const {
  switch (key_) {
    case Key::Depth: return MapValueToKey(value, VerudUvizez::Wrappers::ValueKey::Interpolated);
    case Key::DropTime: return MapValueToKey(value, VerudUvizez::Wrappers::ValueKey::FromWindowStart);
    default: return GetMissingValue();
  }
}

namespace {

struct ColumnRow {
  int id;
  CXCPColumn::Value value;
  CXCPColumn::Key key = CXCPColumn::Key::None;
};

using R = CXCPRecord;
const CXCPRawRecord& Raw(const R& r) { return r.GetRawRecord(); }
const CXCPRawRecord& Smooth(const R& r) { return r.GetSmoothedRecord(); }

// Raw channel k and its smoothed twin (id + 14).
template <int k>
double RawValue(const R& r) {
  // The channel is a template argument, so each instantiation is an ordinary function that fits
  // the Value pointer. A lambda capturing k would not convert to one.
  return Raw(r).GetValue(k);
}
template <int k>
double SmoothValue(const R& r) {
  return Smooth(r).GetValue(k);
}

// Rows without a third entry take Key::None from ColumnRow's default. Ids must stay unique,
// because the search stops at the first match.
const ColumnRow kColumns[] = {
    {0, [](const R& r) { return r.GetAcquisitionTime(); }},
    {1, [](const R& r) { return r.GetDropTime(); }, CXCPColumn::Key::DropTime},
    {3, [](const R& r) { return r.GetDepth(); }, CXCPColumn::Key::Depth},
    {9, [](const R& r) { return r.GetTemperature(); }},
    {11, [](const R& r) { return r.GetSoundVelocity(); }},
    {12, [](const R& r) { return r.GetSalinity(); }},
    {13, [](const R& r) { return r.GetDensity(); }},
    {15, [](const R& r) { return r.GetTemperatureNoiseReduced(); }},
    {16, [](const R& r) { return r.GetTemperatureAveraged(); }},
    {4001, [](const R& r) { return r.GetVelocityNorthSouth(); }},
    {4002, [](const R& r) { return r.GetVelocityEastWest(); }},
    {4003, [](const R& r) { return r.GetVelocityError(); }},
    {4005, [](const R& r) { return r.GetRotation(); }},
    {4006, RawValue<CXCPRawRecord::kChannelPowerTemperature>},
    {4007, RawValue<CXCPRawRecord::kChannelPowerEField>},
    {4008, RawValue<CXCPRawRecord::kChannelPowerHField>},
    {4009, RawValue<CXCPRawRecord::kFrequencyTemperature>},
    {4010, RawValue<CXCPRawRecord::kFrequencyEField>},
    {4011, RawValue<CXCPRawRecord::kFrequencyHField>},
    {4012, RawValue<CXCPRawRecord::kDeviationEField>},  // measurement power: the deviation's value
    {4013, RawValue<CXCPRawRecord::kDeviationHField>},
    {4014, RawValue<CXCPRawRecord::kDeviationEField>},
    {4015, RawValue<CXCPRawRecord::kDeviationHField>},
    {4016, RawValue<CXCPRawRecord::kQuadratureComponentEtoH>},
    {4017, RawValue<CXCPRawRecord::kRealComponentEtoH>},
    {4018, [](const R& r) { return Raw(r).GetPhaseAngle(); }},
    {4019, [](const R& r) { return Raw(r).GetCorrectionPower(); }},
    {4020, SmoothValue<CXCPRawRecord::kChannelPowerTemperature>},
    {4021, SmoothValue<CXCPRawRecord::kChannelPowerEField>},
    {4022, SmoothValue<CXCPRawRecord::kChannelPowerHField>},
    {4023, SmoothValue<CXCPRawRecord::kFrequencyTemperature>},
    {4024, SmoothValue<CXCPRawRecord::kFrequencyEField>},
    {4025, SmoothValue<CXCPRawRecord::kFrequencyHField>},
    {4026, SmoothValue<CXCPRawRecord::kDeviationEField>},
    {4027, SmoothValue<CXCPRawRecord::kDeviationHField>},
    {4028, SmoothValue<CXCPRawRecord::kDeviationEField>},
    {4029, SmoothValue<CXCPRawRecord::kDeviationHField>},
    {4030, SmoothValue<CXCPRawRecord::kQuadratureComponentEtoH>},
    {4031, SmoothValue<CXCPRawRecord::kRealComponentEtoH>},
    {4032, [](const R& r) { return Smooth(r).GetPhaseAngle(); }},
    {4033, [](const R& r) { return Smooth(r).GetCorrectionPower(); }},
    {4135, [](const R& r) { return r.GetEffectiveArea(); }},
    // No sample reads as -1, the missing index, as a number.
    {4136, [](const R& r) { return static_cast<double>(Raw(r).GetSampleIndex()); }},
};

}  // namespace

// The column is made with new and no pointer to it is kept here, so deleting it falls to the
// caller.
CDataWrapper* NewColumn(int dataId, const std::deque<CXCPRecord>& records) {
  // The id is replaced before the search, so a column asked for as 5 reports 3 from GetDataId.
  if (dataId == 5) dataId = 3;
  for (const ColumnRow& row : kColumns) {
    if (row.id == dataId) return new CXCPColumn(records, row.id, row.value, row.key);
  }
  // Reached for ids in the table's gaps, for example 4004, so callers must test the result.
  return nullptr;
}

}  // namespace VerudUvizez::XCP::Wrappers
