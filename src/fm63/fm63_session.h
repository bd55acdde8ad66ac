#pragma once
#include <string>
#include <vector>

#include "messaging/basictext_session.h"

class CDataSet;
class CDataWrapper;
class CWMOFM63Messaging;

// The drop attributes the FM 63 message reads.
namespace FM63Attributes {
inline constexpr int kTerminalDepth = 1008;
inline constexpr int kLaunchIndex = 1009;
inline constexpr int kTerminationIndex = 1010;
inline constexpr int kYear = 1011;  // to 1015: month, day, hour, minute
inline constexpr int kLatitude = 1018;
inline constexpr int kLongitude = 1019;
inline constexpr int kXSV = 2001;
inline constexpr int kOceanDepth = 2119;
inline constexpr int kUsesIGOSSFallRate = 2200;
inline constexpr int kDeviceTypeName = 3001;
inline constexpr int kTemperature = 9, kSoundVelocity = 11, kDepth = 3;
}  // namespace FM63Attributes

// One probe drop as one WMO FM 63 message (JJYY, JJVV, or VELO for a sound-velocity drop). The message is
// built once, when the drop's first and last data records are known, from the drop's significant levels:
// section 1 (identifier, date, time, position), section 2 (instrument, depth/value groups), section 3
// (water depth and current, when the service includes it) and section 4 (the ship's identifier). Its code
// groups become records of the service's number of groups per line; a reset builds it again.
//
// Where the code form has a rule the message keeps it, so that no group reports what the drop never had:
// a temperature below zero is 500 plus its tenths (and one of 50 °C or more, whose code would read as a
// sub-zero one, is slashes); a position the drop does not know is slashes, not the 0°N 0°E its missing
// value would give; the recorder code is given only for the ZR40 it names; and the water depth group
// carries the sea's depth, never the probe's rating.
class CWMOFM63Session : public CBasicTextDataSetSession {
 public:
  using Groups = std::vector<std::string>;
  using Levels = std::vector<unsigned>;

  CWMOFM63Session(CWMOFM63Messaging* messaging, CDataSet* dataSet);
  ~CWMOFM63Session() override;

  void Reset() override;
  void Update() override;

  // Section builders (each appends its groups).
  void BuildSection1(Groups& groups);
  bool BuildSection2(Groups& groups, const Levels& levels, CDataWrapper& depth, CDataWrapper& value);
  void BuildSection3(Groups& groups, bool endedWithTerminalGroup);
  void BuildSection4(Groups& groups);
  void BuildLevelGroups(Groups& groups, const Levels& levels, CDataWrapper& depth, CDataWrapper& value);

  // Group texts.
  std::string MakeIdentifierGroup();
  std::string MakeDateGroup() const;
  std::string MakeTimeGroup() const;
  // The fields of the date and time groups: two digits each, "//" (the year's units digit "/") when unknown.
  std::string MakeDayText() const;
  std::string MakeMonthText() const;
  std::string MakeYearDigitText() const;
  std::string MakeHourText() const;
  std::string MakeMinuteText() const;
  std::string MakeSection2IndicatorGroup();
  // The code form's latitude group: MakeLatitudeGroupFM63X or MakeLatitudeGroupFM63XI.
  std::string MakeLatitudeGroup() const;
  // The quadrant and the latitude digits; slashes without a position in range.
  std::string MakeLatitudeGroupFM63X() const;
  std::string MakeLatitudeGroupFM63XI() const;
  std::string MakeLongitudeGroup() const;
  std::string MakeQuadrantText() const;
  std::string MakeInstrumentRecorderGroup();
  std::string MakeInstrumentGroup();
  std::string MakeRecorderCode();
  std::string MakeLevelGroup(double depthInHundred, double value);
  // Sound velocity digits for an XSV drop, else temperature digits.
  std::string MakeValueDigits(double value);
  static std::string MakeDepthDigits(double depthInHundred);
  static std::string MakeTemperatureDigits(double temperature);
  static std::string MakeSoundVelocityDigits(double soundVelocity);
  static std::string MakeHundredsGroup(double offset);
  // Stands in place of MakeTerminalDepthText: the group is the total water depth, and the probe's rated
  // depth (or 0 m when the drop has none) written there would report a wrong depth of the sea floor.
  // Empty when the sea's depth is not known: the group is then left out.
  std::string MakeWaterDepthGroup();
  // The sea-surface current group: method, direction and speed, never measured, so always "/////".
  static std::string MakeSurfaceCurrentGroup();
  static std::string MakeCurrentMethodText() { return "/"; }
  static std::string MakeCurrentDirectionText() { return "//"; }
  static std::string MakeCurrentSpeedText() { return "//"; }

  // Position digits of one coordinate, or slashes of the width.
  static std::string MakeLatitudeTextFM63X(double latitude);
  static std::string MakeLatitudeTextFM63XI(double latitude);
  static std::string MakeLongitudeTextFM63X(double longitude);
  static std::string MakeLongitudeTextFM63XI(double longitude);

 private:
  void ClearState();
  void ReadDropHeader();
  bool BuildMessage();
  bool HasPosition() const;
  bool IsXSV();
  bool AppendTerminalDepthGroup(Groups& groups, const Levels& levels, CDataWrapper& depth);
  void WriteGroupLines(const Groups& groups);
  void WriteLevelListing(const Levels& levels, CDataWrapper& depth, CDataWrapper& value);

  bool messageBuilt = false;
  bool dropHeaderRead = false;
  double latitude;
  double longitude;
  double terminalDepth;
  int year, month, day, hour, minute;
  CDataSet* dataSet;
  CWMOFM63Messaging* messaging;
};
