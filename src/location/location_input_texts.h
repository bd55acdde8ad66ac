#pragma once
#include <string>

#include "location/location_input_record.h"

// The texts of the location input's live view, made from a copy of the latest fix.

// "48.11730000 (48°07'02.280")"
std::string LocationInputAngleText(double value);
// "545.40 m (1789.37 ft)"
std::string LocationInputAltitudeText(double meters);
// Whether a position of that age is still current.
inline bool IsLocationInputFixCurrent(std::int32_t ageSeconds, std::int32_t limitSeconds) {
  return ageSeconds >= 0 && ageSeconds < limitSeconds;
}
// "2026/12/17 (yyyy/mm/dd)"
std::string LocationInputDateText(const CLocationInputRecord& record);
// "12:35:19 (hh:mm:ss)"
std::string LocationInputTimeText(const CLocationInputRecord& record);
// The depth text when the fix's newest sentence is an accepted DBT or DPT: true and the text ("N/A" when no
// depth is above 0); false for any other sentence, whose depth label keeps its text.
bool LocationInputDepthText(const CLocationInputRecord& record, bool dbtAccepted, bool dptAccepted, std::string& text);
