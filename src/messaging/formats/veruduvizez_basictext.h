#pragma once
#include <string>

// The drop list texts are those of every display's drop list.
#include "displays/veruduvizez_display_container.h"
#include "foundation/invalid_value.h"
#include "messaging/basictext.h"

// Words shared by the profile formats.
namespace ProfileMessageTexts {
inline constexpr const char* kDataSetIdCaption = "probe drop ID";
inline constexpr const char* kKindName = "Probe Drop";
inline constexpr const char* kKindPluralName = "Probe Drops";
}  // namespace ProfileMessageTexts

// The base of every format that turns a probe drop into messages: a missing number is the program-wide
// invalid value (compared by equality, so never a NaN) and a missing integer is -1. The caption words are
// the framework's until a format gives its own (kDataSetIdCaption: NMEA 0183, FM 63).
class CVerudUvizezBasicTextMessaging : public CBasicTextMessaging {
 public:
  double GetInvalidDouble() override { return InvalidValue; }
  int GetInvalidInteger() override { return -1; }
  bool IsInvalidDouble(const double& value) override { return value == InvalidValue; }
  bool IsInvalidInteger(int value) override { return value == -1; }
  // The view and the drop list are the same for every profile format, so they are given once here as each
  // format's own view-frame and container-frame operations.
  CDisplayViewFrame* CreateViewFrame() override { return CBasicTextMessaging::CreateViewFrame(); }
  // The list of the service's probe drops with their drop attributes, beside the records.
  CDisplayContainerView* CreateContainerFrame() override;
};
