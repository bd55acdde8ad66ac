/*
 * Checks the display texts for depth, date, time, angle and altitude. Sentence bodies pass through
 * Parsed into a fresh record, which the depth, date and time functions read; angle and altitude
 * take plain numbers.
 */
#include "location/location_input_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "location/location_test_support.h"

namespace location_input_texts_test {

namespace {

CLocationInputRecord Parsed(const std::string& body) {
  CLocationInputRecord record;
  const std::string sentence = location_test::Sentence(body);
  bool done = false;
  // Only the last result survives, so the record must report completion on the sentence's final
  // character.
  for (char c : sentence) done = record.PutCharacter(c);
  EXPECT_TRUE(done) << sentence;
  return record;
}

TEST(LocationInputTexts, DepthTextFollowsTheNewestDepthSentence) {
  struct Case {
    const char* body;
    bool dbt, dpt;
    bool shown;
    const char* text;
  };
  // Zero counts as absent: 32.8 ft alone gives 32.8 * 0.3048 = 10.00 m. When both are sent,
  // neither is recomputed: 10.5 m would convert to 34.45 ft, yet 34.40 is expected.
  const Case cases[] = {
      {"SDDBT,34.4,f,10.5,M,,F", true, false, true, "10.50 m (34.40 ft)"},
      {"SDDBT,32.8,f,0,M,0,F", true, false, true, "10.00 m (32.80 ft)"},
      {"SDDBT,0,f,20.0,M,10.9,F", true, false, true, "20.00 m (65.62 ft) (10.90 Fathoms)"},
      {"SDDBT,0,f,0,M,0,F", true, false, true, "N/A"},
      {"SDDPT,12.3,0.5", false, true, true, "12.30 m (offset 0.50)"},
      {"SDDPT,12.3,0", false, true, true, "12.30 m"},
      {"SDDPT,0,0.5", false, true, true, "offset 0.50"},
      {"SDDPT,0,0", false, true, true, "N/A"},
      {"SDDPT,12.3,0.5", false, false, true, "N/A"},
      {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true, true, false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(LocationInputDepthText(Parsed(c.body), c.dbt, c.dpt, text), c.shown) << c.body;
    EXPECT_EQ(text, c.text) << c.body;
  }
}

TEST(LocationInputTexts, PositionDateAndTimeTexts) {
  const CLocationInputRecord rmc = Parsed("GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E");
  EXPECT_EQ(LocationInputDateText(rmc), "1998/09/13 (yyyy/mm/dd)");
  EXPECT_EQ(LocationInputTimeText(rmc), "08:18:36 (hh:mm:ss)");
  // The literal is split after \xB0 because the hex escape would otherwise swallow the digits 51.
  // 0.86083333 * 60 = 51.65 minutes, and 0.65 * 60 = 39 seconds.
  EXPECT_EQ(LocationInputAngleText(-37.86083333333), "-37.86083333 (-37\xB0" "51'39.000\")");
  EXPECT_EQ(LocationInputAltitudeText(545.4), "545.40 m (1789.37 ft)");
  // Unlike depth, a zero altitude is a real value, not N/A.
  EXPECT_EQ(LocationInputAltitudeText(0), "0.00 m (0.00 ft)");
}

}  // namespace

}  // namespace location_input_texts_test
