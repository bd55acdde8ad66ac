/*
 * Checks the range test for date and time parts and the reading of the PC clock, and that attempts
 * to set the clock are refused.
 */
#include "foundation/pc_clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

TEST(PcClockTest, ValidDateTimes) {
  struct Case {
    int y, mo, d, h, mi, s;
    bool valid;
  };
  // Each part is held to its own range, with years from 2000 to 10000. The day is not matched to
  // the month, so 31 February passes.
  const Case cases[] = {
      {2000, 1, 1, 0, 0, 0, true},    {10000, 12, 31, 23, 59, 59, true}, {2023, 2, 31, 12, 0, 0, true},
      {1999, 1, 1, 0, 0, 0, false},   {10001, 1, 1, 0, 0, 0, false},     {2020, 0, 1, 0, 0, 0, false},
      {2020, 13, 1, 0, 0, 0, false},  {2020, 1, 0, 0, 0, 0, false},      {2020, 1, 32, 0, 0, 0, false},
      {2020, 1, 1, 24, 0, 0, false},  {2020, 1, 1, 0, 60, 0, false},     {2020, 1, 1, 0, 0, 60, false},
      {-2020, 1, 1, 0, 0, 0, false},  {2020, -1, 1, 0, 0, 0, false},     {2020, 1, 1, -1, 0, 0, false},
      {2020, 1, 1, 0, -1, 0, false},  {2020, 1, 1, 0, 0, -1, false},     {2020, 1, -1, 0, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.valid) << c.y << "-" << c.mo << "-" << c.d << " "
                                                                          << c.h << ":" << c.mi << ":" << c.s;
}

TEST(PcClockTest, ReadingWorksAndSettingIsOff) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::time_t before = std::time(nullptr);
  ASSERT_TRUE(GetPcSystemTime(y, mo, d, h, mi, s));
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the parts as UTC, so the result must lie between the two clock readings around
  // the call. Local time would miss that span in any zone with an offset.
  const std::time_t read = timegm(&tm);
  EXPECT_GE(read, before);
  EXPECT_LE(read, std::time(nullptr));
  ASSERT_TRUE(GetPcLocalTime(y, mo, d, h, mi, s));
  EXPECT_TRUE(IsValidDateTime(y, mo, d, h, mi, s));

  EXPECT_FALSE(IsPcClockSettingEnabled());
  EXPECT_FALSE(SetPcSystemTime(2024, 1, 1, 0, 0, 0));
  EXPECT_FALSE(SetPcLocalTime(2024, 1, 1, 0, 0, 0));
  // Parts that are out of range are refused in the same way as good ones.
  EXPECT_FALSE(SetPcSystemTime(1999, 13, 0, 0, 0, 0));
}

}  // namespace
