#pragma once
#include <cmath>
#include <limits>

#include "bufr_test_support.h"

namespace bufr_test {

// The drop of the golden XBT message: a small profile (its fourth temperature missing), a position, a launch
// time, a T-7 probe with the IGOSS coefficients and a ZR40 recorder.
inline StubDrop GoldenDrop() {
  StubDrop drop;
  drop.depths = {0.65, 10.2, 25.0, 50.37, 75.5};
  drop.temperatures = {18.5, 18.21, 15.06, std::numeric_limits<double>::quiet_NaN(), 11.99};
  drop.hasPosition = true;
  drop.latitude = -35.1234;
  drop.longitude = 150.512;
  drop.hasDate = true;
  drop.year = 2026;
  drop.month = 12;
  drop.day = 17;
  drop.hour = 3;
  drop.minute = 22;
  drop.wmoId = "VRXY7";
  drop.serial = "1234567";
  drop.instrumentType = 7;
  drop.zr40 = true;
  return drop;
}

// Builds the golden message: the drop's values, master table 0 version 19 and a launcher height of 12 m.
inline void FillGoldenMessage(TestMessage& message, StubDrop& drop) {
  message.section1->GetField(14)->SetValue(0);
  message.section1->GetField(22)->SetValue(19);
  message.Member<CFloatValueDescriptor>(33)->SetValue(12.0);  // 0 22 177
  for (const CDescriptorPtr& member : message.dataGroup) member->PullValue(drop);
}

}  // namespace bufr_test
