/*
 * Formats the numbers of a location record as display strings, with lengths in metres first and
 * converted to other units beside them. The functions hold no state and only read the record. The
 * depth text depends on which sentence was merged last, so it can decline and leave the caller's
 * string untouched.
 */
#include "location/location_input_texts.h"

#include <cstdio>

#include "location/location.h"
#include "units/units_length.h"

namespace {

// The format must take exactly three ints. Even three 11-character values fit the date and time
// layouts in 64 bytes.
std::string Printed(const char* format, int a, int b, int c) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

}  // namespace

std::string LocationInputAngleText(double value) {
  return FormatDecimalDegrees(value) + " (" + FormatLatLonDMS(value) + ")";
}

std::string LocationInputAltitudeText(double meters) {
  return FormatAltitude(meters) + " m (" + FormatAltitude(CFeet().ConvertFromBase(meters)) + " ft)";
}

// A record that never received a date prints 0000/00/00.
std::string LocationInputDateText(const CLocationInputRecord& record) {
  return Printed("%04d/%02d/%02d (yyyy/mm/dd)", record.GetYear(), record.GetMonth(), record.GetDay());
}

std::string LocationInputTimeText(const CLocationInputRecord& record) {
  return Printed("%02d:%02d:%02d (hh:mm:ss)", record.GetHour(), record.GetMinute(), record.GetSecond());
}

bool LocationInputDepthText(const CLocationInputRecord& record, bool dbtAccepted, bool dptAccepted, std::string& text) {
  const int kind = record.GetKind();
  if (kind != CLocationInputRecord::kDBT && kind != CLocationInputRecord::kDPT) return false;
  const CFeet feet;
  std::string made;
  const double meters = record.GetDepthMeters();
  if (dbtAccepted && kind == CLocationInputRecord::kDBT) {
    const double inFeet = record.GetDepthFeet();
    const double fathoms = record.GetDepthFathoms();
    // An empty field was parsed as 0, so a missing unit is derived from the other: 0 m and 10 ft
    // start from 3.048 m. Both if-chains need metres or feet above 0, which keeps the parentheses
    // paired.
    if (meters > 0)
      made += FormatOceanDepth(meters) + " m (";
    else if (inFeet > 0)
      made += FormatOceanDepth(feet.ConvertToBase(inFeet)) + " m (";
    if (inFeet > 0)
      made += FormatOceanDepth(inFeet) + " ft)";
    else if (meters > 0)
      made += FormatOceanDepth(feet.ConvertFromBase(meters)) + " ft)";
    if (fathoms > 0) made += " (" + FormatOceanDepth(fathoms) + " Fathoms)";
  }
  // Feet and fathoms are not used here: merging a DPT leaves those of an earlier DBT in place.
  if (dptAccepted && kind == CLocationInputRecord::kDPT) {
    const double offset = record.GetDepthOffset();
    // Either part may stand alone; the parenthesis goes with the offset only when both are there.
    if (meters > 0 && offset > 0)
      made += FormatOceanDepth(meters) + " m (offset " + FormatOceanDepth(offset) + ")";
    else if (meters > 0)
      made += FormatOceanDepth(meters) + " m";
    else if (offset > 0)
      made += "offset " + FormatOceanDepth(offset);
  }
  text = made.empty() ? "N/A" : made;
  return true;
}

